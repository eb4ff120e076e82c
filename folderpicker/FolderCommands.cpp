/*
 * Carries out folder commands for the dialogs: showing the My Documents folder in a directory
 * list, opening a folder in the host's file explorer, and calling up a help topic. The functions
 * do not call one another, but they share the screen pointer: openMyDocuments sets the hourglass
 * and puts the default back on each return, and exploreFolder does nothing unless the pointer is
 * the default one.
 */
#include "folderpicker/FolderCommands.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Help.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

namespace folderpicker {

namespace {
const QString kTitle = QStringLiteral("Corvala");
}

void openMyDocuments(ui::DirListBox& dir)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    QString folder;
    // The first three characters of the Windows directory are its drive root: C:\WINDOWS gives
    // C:\My Documents.
    platform::ignoreErrors([&] { folder = platform::Left(GetWindowsDir(), 3) + QStringLiteral("My Documents"); });
    if (!platform::pathExists(folder)) {
        // Starting from No means that a message box that fails counts as a refusal, and no folder
        // is created.
        int answer = ui::kNo;
        platform::ignoreErrors([&] {
            answer = ui::MsgBox(QStringLiteral("The following directory does not exist:") + gCrLfCrLf + folder +
                                               gCrLfCrLf + QStringLiteral("Would you like to create it now?"),
                                ui::kQuestion + ui::kYesNo, kTitle);
        });
        gMsgAnswer = qint16(answer);
        if (answer != ui::kYes) {
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        }
        try {
            platform::MkDir(folder);
        } catch (const platform::Error& e) {
            ui::MsgBox(QStringLiteral("Unable to create My Documents directory") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kExclamation, kTitle);
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        }
    }
    try {
        dir.setPath(folder);
    } catch (const platform::Error&) {
        ui::MsgBox(QStringLiteral("Unable to change current directory to your My Documents folder..."), ui::kInformation, kTitle);
    }
    ui::Screen::setMousePointer(ui::kDefault);
}

void exploreFolder(const QString& folder)
{
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    // Gathers both forms of failure, a zero result and a thrown error, for the one message below;
    // still empty means the explorer was started.
    QString why;
    try {
        // The folder goes to the explorer as one argument, never inside a command string.
        if (platform::startHostProgram(platform::HostProgram::FileExplorer, {platform::toHost(folder)}) == 0)
            why = platform::errorText(platform::err::FileNotFound);
    } catch (const platform::Error& e) {
        why = e.description();
    }
    if (!why.isEmpty())
        ui::MsgBox(QStringLiteral("Error, unable to start Windows Explorer to show selected directory.") + gCrLfCrLf + why +
                       QStringLiteral("..."),
                   ui::kCritical, kTitle);
}

void showHelpTopic(int contextId)
{
    platform::ignoreErrors([&] {
        // A refused call leaves 0 in gApiResult, but one that throws leaves the earlier value
        // there; neither shows a message.
        gApiResult = platform::WinHelp(gMainHwnd, gAppHelpFile, platform::HELP_CONTEXT, contextId) ? 1 : 0;
    });
}

} // namespace folderpicker
