#pragma once
// Small pieces the editor's windows share: a message box titled "Corvala" whose answer also goes
// to gMsgAnswer, and named buttons and labels with their tooltips.
#include <QString>

#include "app/MainModule.h"
#include "ui/Controls.h"
#include "ui/MsgBox.h"

namespace editorui {

inline int msg(const QString& text, int style = ui::kInformation, const QString& title = QStringLiteral("Corvala"))
{
    const int answer = ui::MsgBox(text, style, title);
    gMsgAnswer = qint16(answer);
    return answer;
}

inline ui::CommandButton* button(ui::Form* f, const char* name, const char* caption, const char* tip)
{
    auto* b = new ui::CommandButton(f, QString::fromUtf8(caption));
    b->setObjectName(QString::fromLatin1(name));
    if (*tip)
        b->setToolTipText(QString::fromUtf8(tip));
    return b;
}

inline ui::Label* label(ui::Form* f, const char* name, const QString& caption, const QString& tip = {})
{
    auto* l = new ui::Label(f, caption);
    l->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        l->setToolTipText(tip);
    return l;
}

} // namespace editorui
