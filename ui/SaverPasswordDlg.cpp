/*
 * Supplies the screen saver password service with its dialogs: one asks for the password, one
 * changes it, and a message reports a failed save. installSaverPasswordDialogs registers three
 * callbacks. The first two show a form modally and wait; the buttons only set accepted and hide
 * the form, so the callback can still read the text boxes. It then empties them, unloads the form
 * and returns the text, or nullopt when the user gave none.
 */
#include "ui/SaverPasswordDlg.h"

#include <QPointer>

#include "platform/Registry.h"
#include "platform/SaverPassword.h"
#include "ui/MsgBox.h"

namespace ui {

namespace {

const QString Title = QStringLiteral("Screen Saver Password");

void fixedDialog(Form* f, double width, double height)
{
    // CustomizeWindowHint drops the default window buttons, so only the title and the close button
    // named here remain. Width and height come in twips.
    f->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                      | Qt::WindowStaysOnTopHint);
    f->setFixedSize(twipsToPixelsX(width), twipsToPixelsY(height));
}

// The left edge and width suit a box with its label beside it; only the top differs from row to
// row. The form, as parent, owns the box.
TextBox* passwordBox(Form* f, double top)
{
    auto* t = new TextBox(f);
    t->Move(2160, top, 2900, 315);
    t->setPasswordChar(QStringLiteral("*"));
    t->setMaxLength(128);
    return t;
}

void wipe(TextBox* t)
{
    if (t)
        t->setText(QString());
}

} // namespace

// ---- Asking for the password ----------------------------------------------------------------

SaverPasswordDlg::SaverPasswordDlg() : Form(QStringLiteral("SaverPasswordDlg"))
{
    fixedDialog(this, 5000, 1700);
    lblPrompt = new Label(this, QStringLiteral("Type your screen saver password:"));
    lblPrompt->Move(240, 240, 4500, 255);
    txtPassword = passwordBox(this, 600);
    // Replaces the place given by passwordBox, because here the prompt stands above the box and
    // the box can use the full width.
    txtPassword->Move(240, 600, 4460, 315);
    CmdOK = new CommandButton(this, QStringLiteral("OK"));
    CmdOK->Move(2300, 1100, 1100, 375);
    CmdOK->setDefault(true);
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel = new CommandButton(this, QStringLiteral("Cancel"));
    CmdCancel->Move(3600, 1100, 1100, 375);
    CmdCancel->setCancel(true);
    CmdCancel->Click = [this] { CmdCancel_Click(); };
}

void SaverPasswordDlg::Form_Load()
{
    setCaption(Title);
    // Reset at each load, so a form closed by its title bar button counts as cancelled and an
    // earlier OK does not carry over.
    accepted = false;
}

void SaverPasswordDlg::CmdOK_Click()
{
    accepted = true;
    // Hidden rather than unloaded: askPassword reads txtPassword after Show returns and does the
    // unloading itself.
    Hide();
}

void SaverPasswordDlg::CmdCancel_Click()
{
    accepted = false;
    Hide();
}

// ---- Changing it ----------------------------------------------------------------------------

SaverPasswordChangeDlg::SaverPasswordChangeDlg() : Form(QStringLiteral("SaverPasswordChangeDlg"))
{
    fixedDialog(this, 5400, 2500);
    lblOld = new Label(this, QStringLiteral("&Old password:"));
    lblOld->Move(240, 300, 1860, 255);
    txtOld = passwordBox(this, 240);
    lblNew = new Label(this, QStringLiteral("&New password:"));
    lblNew->Move(240, 760, 1860, 255);
    txtNew = passwordBox(this, 700);
    lblConfirm = new Label(this, QStringLiteral("&Confirm new password:"));
    lblConfirm->Move(240, 1220, 1860, 255);
    txtConfirm = passwordBox(this, 1160);
    CmdOK = new CommandButton(this, QStringLiteral("OK"));
    CmdOK->Move(2660, 1800, 1100, 375);
    CmdOK->setDefault(true);
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel = new CommandButton(this, QStringLiteral("Cancel"));
    CmdCancel->Move(3960, 1800, 1100, 375);
    CmdCancel->setCancel(true);
    CmdCancel->Click = [this] { CmdCancel_Click(); };
}

void SaverPasswordChangeDlg::Form_Load()
{
    setCaption(QStringLiteral("Change Screen Saver Password"));
    accepted = false;
}

// Either refusal empties the boxes concerned, explains and leaves the form open with accepted
// still false. The old password is checked first, so a mismatch in the new one is reported only
// after that passes.
void SaverPasswordChangeDlg::CmdOK_Click()
{
    // The check is skipped when no password is set, as txtOld is then hidden, or when no check
    // function was given.
    if (hasPassword && checkOld && !checkOld(txtOld->Text())) {
        wipe(txtOld);
        MsgBox(QStringLiteral("The old password you typed is not correct.\r\n\r\nType it again..."), kExclamation, Title);
        return;
    }
    // The comparison is exact, including upper and lower case. Two empty boxes match, so an empty
    // new password gets through and is returned as an empty string, not as nullopt.
    if (txtNew->Text() != txtConfirm->Text()) {
        wipe(txtNew);
        wipe(txtConfirm);
        MsgBox(QStringLiteral("The new password and its confirmation do not match.\r\n\r\nType them again..."),
               kExclamation, Title);
        return;
    }
    accepted = true;
    Hide();
}

void SaverPasswordChangeDlg::CmdCancel_Click()
{
    accepted = false;
    Hide();
}

// ---- The services' dialogs ------------------------------------------------------------------

void installSaverPasswordDialogs()
{
    platform::SaverPasswordDialogs d;
    d.askPassword = [](qint64) -> std::optional<QString> {
        auto& dlg = SaverPasswordDlg::instance();
        // The form may be destroyed while the modal Show waits. The QPointer then turns null, and
        // the callback leaves before touching dlg again.
        QPointer<SaverPasswordDlg> self(&dlg);
        dlg.Show(kModal);
        if (!self)
            return std::nullopt;
        // Stays nullopt on cancel, which the caller can tell from an empty password typed and
        // confirmed with OK.
        std::optional<QString> typed;
        if (dlg.accepted)
            typed = dlg.txtPassword->Text();
        // The text is copied out first, then cleared from the control, and only then is the form
        // unloaded.
        wipe(dlg.txtPassword);
        dlg.Unload();
        return typed;
    };
    d.changePassword = [](qint64, bool hasPassword,
                          const std::function<bool(const QString&)>& checkOld) -> std::optional<QString> {
        auto& dlg = SaverPasswordChangeDlg::instance();
        QPointer<SaverPasswordChangeDlg> self(&dlg);
        // Set before Show, because CmdOK_Click reads both while Show is still waiting.
        dlg.hasPassword = hasPassword;
        dlg.checkOld = checkOld;
        // Without a password there is nothing to confirm, so the first row is hidden.
        dlg.lblOld->setVisible(hasPassword);
        dlg.txtOld->setVisible(hasPassword);
        dlg.Show(kModal);
        if (!self)
            return std::nullopt;
        std::optional<QString> chosen;
        if (dlg.accepted)
            chosen = dlg.txtNew->Text();
        wipe(dlg.txtOld);
        wipe(dlg.txtNew);
        wipe(dlg.txtConfirm);
        dlg.Unload();
        return chosen;
    };
    d.notStored = [](qint64) {
        // Names the file, adds the reason for the refusal if there is one, and ends by saying
        // whether a password is still in force.
        MsgBox(QStringLiteral("The new password could not be stored in:\r\n\r\n") + platform::registryFile()
                   + (platform::saverPasswordRefusal().isEmpty() ? QString() : "\r\n\r\n" + platform::saverPasswordRefusal())
                   + (platform::saverPasswordIsSet() ? QStringLiteral("\r\n\r\nThe old password is still in force...")
                                                     : QStringLiteral("\r\n\r\nThe screen saver still has no password...")),
               kExclamation, Title);
    };
    // The callbacks capture nothing, so they stay valid after this function returns.
    platform::setSaverPasswordDialogs(std::move(d));
}

} // namespace ui
