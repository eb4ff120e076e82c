#pragma once
// Pieces the file dialogs build alike: the one-pane tools' pane with its labels, the decorative
// picture and the column of command, Cancel and Help buttons; the sunken panel behind a pane; the
// two-pane copy dialogs' frames.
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

// The sunken panel behind a pane, in twips; name (when given) is its object name.
inline ui::Label* addSunkenPanel(ui::Form* f, double left, double top, double width, double height, const QString& name = {})
{
    auto* panel = new ui::Label(f);
    if (!name.isEmpty())
        panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->Move(left, top, width, height);
    return panel;
}

// A label in a copy dialog's frame, at the frame's inner left, in the plain (not bold) font.
inline ui::Label* addFrameLabel(ui::Frame* frame, const QString& caption, double top)
{
    auto* label = new ui::Label(frame, caption);
    label->Move(240, top, 3855, 255);
    label->setFontBold(false);
    return label;
}

// The two-pane copy dialogs' back: the grey ground, the source frame (its caption given) on the
// left and the destination frame with its drive and folder labels on the right. The panes'
// controls lie over the frames; the frames only draw the captions and lines.
template <class F>
void addCopyFrames(F* f, const QString& sourceCaption)
{
    f->lblBack = new ui::Label(f);
    f->lblBack->Move(0, 0, 9375, 6735);
    f->lblBack->setBackColor(ui::RGB(192, 192, 192));
    f->lblBack->setBackStyle(1);
    f->Frame1 = new ui::Frame(f, sourceCaption);
    f->Frame1->Move(240, 240, 4335, 6255);
    f->Frame2 = new ui::Frame(f, QStringLiteral("Select Destination Folder:"));
    f->Frame2->Move(4800, 240, 4335, 5565);
    for (ui::Frame* frame : {f->Frame1, f->Frame2})
        frame->setFontBold(true);
    f->Label1 = addFrameLabel(f->Frame2, QStringLiteral("Select Drive:"), 390);
    f->Label2 = addFrameLabel(f->Frame2, QStringLiteral("Select Directory:"), 1020);
    for (QWidget* w : {static_cast<QWidget*>(f->Frame2), static_cast<QWidget*>(f->Frame1), static_cast<QWidget*>(f->lblBack)})
        w->lower();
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

// The top line of the dialogs that work on the current picture: "Current filename:" and the
// path label (its caption until the form loads given), each wired to the form's click handler.
template <class F>
void addCurrentPathLine(F* f, const QString& pathCaption)
{
    const QString tip = QStringLiteral("Shows path of the image currently being displayed.");
    f->lblCurMsg = new ui::Label(f, QStringLiteral("Current filename:"));
    f->lblCurMsg->setToolTipText(tip);
    f->lblCurMsg->Move(240, 120, 1500, 255);
    f->lblCurrent = new ui::Label(f, pathCaption);
    f->lblCurrent->setUseMnemonic(false);
    f->lblCurrent->setToolTipText(tip);
    f->lblCurrent->Move(1800, 120, 3855, 255);
    f->lblCurrent->Click = [f] { f->lblCurrent_Click(); };
    f->lblCurMsg->Click = [f] { f->lblCurMsg_Click(); };
}

} // namespace filetools
