// An installed program folder is usually not the user's to write: every setting, the recent
// lists, the favorites and the SLIDES folder would then be lost without a word. Start-up says
// so once instead.
#include "app/ProgramFolderCheck.h"

#include "app/MainModule.h"
#include "app/Settings.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "ui/Constants.h"
#include "ui/MsgBox.h"

#include <QDir>

void WarnIfSettingsCannotBeKept()
{
    const QString file = SettingsFilePath();
    const platform::ProfileWriteBlock block = platform::profileWriteBlock(file);
    if (block == platform::ProfileWriteBlock::None)
        return;
    QString text;
    if (block == platform::ProfileWriteBlock::Folder) {
        text = QStringLiteral("Corvala cannot write to its program folder:") + gCrLfCrLf
            + QDir::toNativeSeparators(platform::toHost(gAppPath)) + gCrLfCrLf
            + QStringLiteral("Your settings, the recent lists, the favorites and the window position will not be "
                             "kept, and no SLIDES folder can be made there.")
            + gCrLfCrLf
            + QStringLiteral("To keep them, copy the whole program folder to a place where you may write (such as "
                             "your home folder) and start Corvala from that copy.");
    } else {
        text = QStringLiteral("Corvala cannot write its settings file:") + gCrLfCrLf
            + QDir::toNativeSeparators(platform::toHost(file)) + gCrLfCrLf
            + QStringLiteral("Your settings, the recent lists, the favorites and the window position will not be "
                             "kept.")
            + gCrLfCrLf + QStringLiteral("To keep them, make this file writable (it is read-only now).");
    }
    ui::MsgBox(text, ui::kExclamation + ui::kOKOnly, QStringLiteral("Corvala"));
}
