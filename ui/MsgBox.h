#pragma once
// Message boxes and input boxes with the original's styles and answers. Each call goes
// through one seam (ui::setMsgBoxHandler / setInputBoxHandler in Core.h): tests answer
// there; otherwise the real box is shown and the caller waits for it.
#include <QString>

#include "ui/Constants.h"

namespace ui {

class Form;

// buttons: a style (kOKOnly .. kRetryCancel) + an icon (kCritical, kQuestion,
// kExclamation, kInformation) + a default button (kDefaultButton2, 3) + kSystemModal
// + kMsgBoxHelpButton, and our own kEscAnswersYes, kEscAnswersNo or kEscDoesNothing where the
// style's own Esc answer would lose something. The Help button (and F1) opens the help file at
// the context id without closing the box. An empty title gives the application's title. Returns kOK .. kNo.
// A box belongs to the window the person acted in (ui::actingForm), or to the one named;
// when that window has closed, to its owner on screen (Form::onScreenFor). It opens over the
// middle of that window.
int MsgBox(const QString& prompt, int buttons = kOKOnly, const QString& title = {},
           const QString& helpFile = {}, int context = 0);
int MsgBox(Form* owner, const QString& prompt, int buttons = kOKOnly, const QString& title = {},
           const QString& helpFile = {}, int context = 0);

// Text typed by the user; "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});
QString InputBox(Form* owner, const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// The answer a box gives without a choice (the default button), used where nobody can answer.
int defaultAnswer(int buttons);

} // namespace ui
