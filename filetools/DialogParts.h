#pragma once
// Pieces the one-pane file tools (Delete Image(s), Rename Image(s), Delete Empty Folder) build
// alike: the pane with its labels, the decorative picture and the column of command, Cancel and
// Help buttons.
#include <QApplication>
#include <QLabel>
#include <QStyle>

#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/MsgBox.h"
#include "app/MainModule.h"

namespace filetools {

// A decorative picture at (left, top) twips, 480 twips square, from the style's icons.
inline QLabel* addPicture(ui::Form* f, QStyle::StandardPixmap icon, double left, double top, const QString& tip)
{
    auto* image = new QLabel(f->client());
    const int side = ui::twipsToPixelsX(480);
    image->setPixmap(QApplication::style()->standardIcon(icon).pixmap(side, side));
    image->setGeometry(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), side, side);
    image->setToolTip(tip);
    image->show();
    return image;
}

// The drive, folder and file pane with its three labels, the file list's label given.
template <class F>
void layoutFilePane(F* f, const QString& fileLabel)
{
    f->Label2 = new ui::Label(f, QStringLiteral("Select Drive:"));
    f->Label2->Move(240, 120, 3855, 255);
    f->Label3 = new ui::Label(f, QStringLiteral("Select Directory:"));
    f->Label3->Move(240, 780, 3855, 255);
    f->layoutPane(1, 240, 405, 3855, 1815);
    f->Dir1->Move(240, 1050, 3855, 1815);
    f->Label4 = new ui::Label(f, fileLabel);
    f->Label4->Move(240, 2925, 3855, 255);
    f->File1->Move(240, 3210, 3855, 2100);
}

// The command (the default button), Cancel and Help, one under another from `top`, each wired
// to the form's handler of the same name.
template <class F>
void addCommandColumn(F* f, ui::CommandButton*& command, const QString& caption, const QString& tip,
                      void (F::*handler)(), const QString& cancelTip, double top)
{
    command = new ui::CommandButton(f, caption);
    command->setToolTipText(tip);
    command->setDefault(true);
    f->CmdCancel = new ui::CommandButton(f, QStringLiteral("&Cancel"));
    f->CmdCancel->setToolTipText(cancelTip);
    f->CmdCancel->setCancel(true);
    f->CmdHelp = new ui::CommandButton(f, QStringLiteral("Help"));
    double y = top;
    for (ui::CommandButton* b : {command, f->CmdCancel, f->CmdHelp}) {
        b->Move(4320, y, 1335, 495);
        y += 600;
    }
    command->Click = [f, handler] { (f->*handler)(); };
    f->CmdCancel->Click = [f] { f->CmdCancel_Click(); };
    f->CmdHelp->Click = [f] { f->CmdHelp_Click(); };
}

// The full path of the current picture as its label holds it, for the dialogs whose path
// label is clicked.
inline void showCompletePath(const QString& path)
{
    ui::MsgBox(QStringLiteral("Complete path to current image file:") + gCrLfCrLf + path, ui::kOKOnly + ui::kInformation,
               QStringLiteral("Corvala"));
}

} // namespace filetools
