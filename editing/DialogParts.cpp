// Pieces the editing dialogs share.
#include "editing/DialogParts.h"

#include "app/MainModule.h"
#include "platform/Error.h"
#include "platform/Help.h"
#include "ui/Controls.h"
#include "ui/Form.h"

#include <QApplication>
#include <QFont>
#include <QStyle>

namespace editing {

// Gives the editing dialogs common helpers for sizing, labels, text selection, key filtering,
// icons and help. The functions do not call one another, and the only global any of them writes is
// gApiResult, in showHelpTopic.
void setClientSize(ui::Form& form, double width, double height) { form.setClientArea(width, height); }

ui::Label* boldLabel(ui::Form& form, QWidget* parent, const QString& caption, bool rightAligned)
{
    auto* l = new ui::Label(parent ? parent : &form, caption);
    l->setFontBold(true);
    if (rightAligned)
        l->setAlignment(ui::kRightJustify);
    return l;
}

void selectAll(ui::TextBox* box)
{
    box->setSelStart(0);
    box->setSelLength(int(box->Text().size()));
}

void digitsOnly(int& keyAscii, bool tab)
{
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    // A refused key becomes 0: 'a' (97) is zeroed, '7' (55) stays, and 9 stays only when tab is
    // true.
    if (!digit && keyAscii != 8 && !(tab && keyAscii == 9))
        keyAscii = 0;
}

QImage dialogIcon(int standardPixmap)
{
    return QApplication::style()->standardIcon(QStyle::StandardPixmap(standardPixmap)).pixmap(32, 32).toImage();
}

void showHelpTopic(int context)
{
    // A help failure raises nothing to the caller.
    platform::ignoreErrors([&] {
        gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_CONTEXT, context) ? 1 : 0;
    });
}

} // namespace editing
