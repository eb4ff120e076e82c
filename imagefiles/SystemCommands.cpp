// The File > System commands: the system's property sheets and the program's own Screen
// Saver Settings, each started as a program of its own.
#include "app/MainModule.h"
#include "editing/EditFrame.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Process.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"
#include "ui/TypeAhead.h"

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");

void propertySheet(const QString& commandLine, const QString& what)
{
    // Zero stands for failure. It is set first because Shell may throw, which leaves the variable
    // as it was; without the reset an earlier command's result would pass for success.
    gApiResult = 0;
    ignoreErrors([&] { gApiResult = static_cast<qint32>(platform::Shell(commandLine, 1)); });
    // Only a started program has a number to hand on.
    if (gApiResult != 0)
        ui::typeahead::typedAheadGoesToAnotherProgram(gApiResult);
    if (gApiResult == 0)
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("An error occurred while trying to open the ") + what + QStringLiteral(" dialog..."),
                       ui::kOKOnly + ui::kInformation, kTitle);
        });
}

} // namespace

void MainViewFrm::mnuDisplayProperties_Click()
{
    propertySheet(QStringLiteral("rundll32.exe shell32.dll,Control_RunDLL desk.cpl,@0,3"), QStringLiteral("display properties"));
}

void MainViewFrm::mnuMultimediaProperties_Click()
{
    propertySheet(QStringLiteral("rundll32.exe shell32.dll,Control_RunDLL mmsys.cpl,,0"), QStringLiteral("multimedia properties"));
}

void MainViewFrm::mnuSetScreenSaver_Click()
{
    // The same control panel file as in mnuDisplayProperties_Click; the last number of the command
    // line and the dialog's name in the error text differ.
    propertySheet(QStringLiteral("rundll32.exe shell32.dll,Control_RunDLL desk.cpl,@0,1"),
                  QStringLiteral("screen saver properties"));
}

void MainViewFrm::mnuSSaverSettings_Click()
{
    if (editing::busy())
        return;
    // The file name is appended directly, so gAppPath has to end in a backslash.
    const QString commandLine = gAppPath + QStringLiteral("CORVMAIN.EXE /C");
    try {
        // Shell is not wrapped in ignoreErrors as in propertySheet: its error goes to the catch
        // below, where the box shows the command line and the reason.
        gApiResult = static_cast<qint32>(platform::Shell(commandLine, 1));
        ui::typeahead::typedAheadGoesToAnotherProgram(gApiResult);
        // The settings come in front: a window that stays on top would hide them.
        if (gTopMostWindow)
            setWindowState(ui::kMinimized);
    } catch (const platform::Error& e) {
        // The box is shown between LeaveTopmost and TakeTopmost; its own errors are ignored so
        // that the second call is still reached.
        launch::LeaveTopmost(*this);
        ignoreErrors([&] {
            ui::MsgBox(QStringLiteral("Unable to start Corvala to show the screen saver settings.") + gCrLfCrLf + commandLine +
                           gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kOKOnly + ui::kCritical, kTitle);
        });
        launch::TakeTopmost(*this);
        ignoreErrors([this] { setWindowState(ui::kNormal); });
    }
}
