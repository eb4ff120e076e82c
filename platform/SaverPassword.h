#pragma once
// The screen saver password services: asking for and checking the screen saver password, and
// changing it. The password is kept only as a salted hash (libcrypt: yescrypt, else SHA-512
// crypt) in the settings store under "Control Panel\desktop", value "ScreenSave_Data";
// it is never stored or logged in the clear.
//
// The dialogs are the ui layer's (ui/SaverPasswordDlg.h installs them); without installed
// dialogs both services fail as a missing password library would.
#include <QString>
#include <functional>
#include <optional>

namespace platform {

inline const QString kScreenSaveData = QStringLiteral("ScreenSave_Data");

// Asks for the password and checks it. Not 0: right (or no password set); 0: wrong or cancelled.
int VerifyScreenSavePwd(qint64 ownerWindow);
// Opens the change dialog for a provider ("SCRSAVE"). 0 when the password was changed;
// not 0 when the dialog was cancelled, the old password was wrong or the service is missing.
int PwdChangePasswordA(const QString& provider, qint64 ownerWindow, int reserved1 = 0, int reserved2 = 0);

// The dialogs: the prompt gives the typed password (nullopt when cancelled); the change
// dialog gets whether a password is set and a checker for the old one, and gives the new
// password (nullopt when cancelled). The change dialog checks the old password and the
// confirmation itself.
struct SaverPasswordDialogs {
    std::function<std::optional<QString>(qint64 owner)> askPassword;
    std::function<std::optional<QString>(qint64 owner, bool hasPassword,
                                         const std::function<bool(const QString&)>& checkOld)>
        changePassword;
    // Tells the user that the chosen password could not be stored (the old one stays in force).
    std::function<void(qint64 owner)> notStored;
};
void setSaverPasswordDialogs(SaverPasswordDialogs dialogs);

// The hash services themselves.
bool saverPasswordIsSet();
bool checkSaverPassword(const QString& password);   // true when none is set
// Stores a new password (empty removes it). False when hashing or storing failed.
bool setSaverPassword(const QString& password);
// Why the last password could not be stored, in the system's words; empty when it was stored
// or the system gave no reason.
QString saverPasswordRefusal();
// A salted crypt(3) hash of a password; empty on failure.
QString hashSaverPassword(const QString& password);

} // namespace platform
