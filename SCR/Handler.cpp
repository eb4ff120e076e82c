// The handler's start-up and command line.
#include "SCR/Handler.h"

#include <QCoreApplication>
#include <atomic>
#include <csignal>

#include "SCR/LocateFrm.h"
#include "SCR/PreviewFrm.h"
#include "SCR/ScrModule.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/SaverPassword.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/WindowTable.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/MsgBox.h"

using platform::Error;

namespace {

// Written by the signal handler and polled in RunAndWait's loop, hence atomic. 0 stands for "no
// signal yet", which cannot clash because real signal numbers start at 1.
std::atomic<int> g_signal{0};
std::atomic<bool> g_waiting{false};

// While CorvMain runs, a signal ends both programs at the next look; otherwise it ends this
// one as it would have without a handler.
extern "C" void onEndSignal(int sig)
{
    // Only the number is stored here. Unloading a window or ending through ui::End is not allowed
    // inside a signal handler, so RunAndWait does both from its loop.
    if (g_waiting.load()) {
        g_signal.store(sig);
        return;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

QString readSetting(const QString& key)
{
    QString value;
    // An error leaves value empty, so the caller sees a failed read and a missing entry alike.
    platform::ignoreErrors([&] { value = platform::GetSetting(kProgramKeyApp, kProgramKeySection, key, QString()); });
    return value;
}

void writeSetting(const QString& key, const QString& value)
{
    // A write that fails goes unnoticed and the start-up carries on; the globals keep the value
    // for this run.
    platform::ignoreErrors([&] { platform::SaveSetting(kProgramKeyApp, kProgramKeySection, key, value); });
}

int handlerMsg(const QString& text, int style) { return ui::MsgBox(text, style, kHandlerCaption); }

const QString kChooseShow = QStringLiteral("Use the screen saver configuration dialog to choose a screen saver file...");

// The 8.3 form of a folder (the folder itself when it has none), upper-cased, with its trailing "\".
QString shortFolder(const QString& folder)
{
    const QString s = platform::GetShortPath(folder);
    // Upper case lets CheckInstallFolder compare folders with a plain ==, whatever case the paths
    // were given in.
    return platform::UCase(s.isEmpty() ? platform::withBackslash(platform::Trim(folder)) : s);
}

// The number at the start of a text after the switch, blanks ignored; 0 when there is none.
qint32 leadingNumber(const QString& text)
{
    qint32 n = 0;
    // A conversion that raises an error leaves n at 0, the same answer as a text without a number.
    platform::ignoreErrors([&] { n = platform::CLng(platform::Val(text)); });
    return n;
}

} // namespace

[[noreturn]] void QuitHandler()
{
    // Must come before Unload: PreviewFrm::Form_Unload terminates the process behind
    // gProcessHandle while this is unset.
    gQuitting = platform::True;
    if (PreviewFrm::isLoaded())
        PreviewFrm::instance().Unload();
    ui::End();
}

void InstallHandlerSignals()
{
    struct sigaction sa {};
    // The flags stay zero, so the handler remains installed after a signal and the same signal is
    // held back while it runs. That is why onEndSignal restores SIG_DFL before it raises the
    // signal again: the raised one then takes the default action once the handler returns.
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

void CheckInstallFolder()
{
    // Needs gAppPath, which HandleSaverCommand sets before it calls this.
    const QString own = shortFolder(gAppPath);
    const QString sys = shortFolder(platform::GetSystemDirectory());
    const QString win = shortFolder(platform::GetWindowsDirectory());
    if (own != sys && own != win) {
        handlerMsg("Unable to start program..." + gCrLfCrLf
                       + "Run CORVMAIN.EXE to start Corvala.  This file is used by setup to install the screen saver "
                         "handler and is not meant to be run from the command line.",
                   ui::kCritical);
        ui::End();
    }
}

void RunAndWait(const QString& program, const QStringList& args)
{
    QString exe;
    int failure = 0;
    try {
        // An error here becomes code 21 in the message below. An empty result skips the start and
        // is told as code 2, like a launcher that could not start the program.
        exe = platform::hostProgramFor(program);
    } catch (const Error&) {
        failure = 21; // device not ready
    }
    if (!failure && !exe.isEmpty()) {
        gProcessHandle = platform::launcher().start(exe, args);
        gApiResult = gProcessHandle > 0 ? 1 : 0;
    }
    // When no start was tried, the handle still holds the 0 from HandleSaverCommand, so this one
    // test covers every failure. It is set back to exactly 0 because Form_Unload takes any other
    // value for a handle it has to close.
    if (gProcessHandle <= 0) {
        gProcessHandle = 0;
        handlerMsg("Unable to start Corvala." + gCrLfCrLf + "Error: " + QString::number(failure ? failure : 2),
                   ui::kCritical + ui::kSystemModal);
        return;
    }
    // The wait handles no events, as the system's did; a signal ends both programs.
    g_waiting = true;
    // The wait is cut into short slices so that g_signal is looked at between them; one unlimited
    // wait would leave a stored signal unanswered until the program ended by itself.
    while (!platform::launcher().wait(gProcessHandle, 100)) {
        if (g_signal.load() != 0) {
            if (PreviewFrm::isLoaded())
                PreviewFrm::instance().Unload(); // without gQuitting: ends CorvMain
            ui::End();
        }
    }
    // From here a signal takes its default action again, since nothing polls g_signal any more.
    g_waiting = false;
    gApiResult = platform::WAIT_OBJECT_0;
}

void HandleSaverCommand(const QString& commandLine, const QString& appFolder)
{
    // 1-5: state, the hidden window, line breaks.
    gCommandLine = commandLine.isEmpty() ? QStringLiteral("/C") : commandLine;
    // The functions called below read gAppPath and gCommandLine instead of taking arguments, so
    // both are set before any of them runs.
    gAppPath = platform::withBackslash(appFolder);
    gProcessHandle = 0;
    gQuitting = platform::False;
    platform::ignoreErrors([] { PreviewFrm::instance(); });
    ui::DoEvents();
    gCrLf = QStringLiteral("\r\n");
    // Both line breaks must be ready before the install-folder check, the first step that can show
    // a message.
    gCrLfCrLf = gCrLf + gCrLf;

    // 6.
    platform::ignoreErrors([] { CheckInstallFolder(); });

    // 7, 8: password change and preview are answered before the marker test.
    const QString sw = platform::UCase(platform::Left(gCommandLine, 2));
    if (sw == QStringLiteral("/A")) {
        // For "/A 1234" the text after the switch yields 1234, the window that owns the password
        // dialog; "/A" alone yields 0.
        gPasswordParent = leadingNumber(platform::Mid(gCommandLine, 3));
        gApiResult = platform::PwdChangePasswordA(QStringLiteral("SCRSAVE"), gPasswordParent, 0, 0);
        QuitHandler();
    }
    if (sw == QStringLiteral("/P")) {
        StartPreview();
        return;
    }

    // 9: another handler shows a message or the Locate dialog.
    if (!platform::WindowNotFound(kHandlerCaption))
        QuitHandler();

    // 10, 11: CorvMain's folder.
    gExePath = readSetting(QStringLiteral("EXEPath"));
    // A failed read lands here too, so the user can still point to the folder by hand.
    if (gExePath.isEmpty()) {
        handlerMsg("Unable to locate Corvala executable." + gCrLfCrLf
                       + "ERROR: Path to .exe was not found in the system registry...",
                   ui::kCritical + ui::kSystemModal);
        ui::DoEvents();
        // The dialog is modal and answers through gExePath, which is empty again if the user gives
        // up.
        ShowLocateFrm();
        if (gExePath.isEmpty())
            QuitHandler();
        // Stored as the dialog gave it. The "\" is added afterwards, so a path from the registry
        // and one from the dialog are treated alike.
        writeSetting(QStringLiteral("EXEPath"), gExePath);
    }
    gExePath = platform::withBackslash(gExePath);

    // 12: EXEPath is forgotten only when its folder could be read and CorvMain is not there.
    try {
        if (!platform::programPresent(gExePath, kMainProgramName)) {
            handlerMsg("Unable to locate Corvala executable, you may need to setup this software again." + gCrLfCrLf
                           + "ERROR: Path did not point to the program file...",
                       ui::kCritical + ui::kSystemModal);
            writeSetting(QStringLiteral("EXEPath"), QString());
            QuitHandler();
        }
    } catch (const Error& e) {
        handlerMsg("Unable to start Corvala..." + gCrLfCrLf + e.description() + "...", ui::kCritical + ui::kSystemModal);
        QuitHandler();
    }

    // 13.
    gCurrentSaver = platform::spelledAsOnDisk(readSetting(QStringLiteral("CurrentSaver")));

    // 14-17: every error is told and the next step runs.
    auto reported = [](const std::function<void()>& step) {
        try {
            // A step that fails is told and then left behind, so control still reaches QuitHandler
            // at the end.
            step();
        } catch (const Error& e) {
            handlerMsg("Unable to start Corvala..." + gCrLfCrLf + e.description() + "...",
                       ui::kCritical + ui::kSystemModal);
        }
    };
    const QString program = gExePath + kMainProgramName;
    if (sw == QStringLiteral("/C") || gCurrentSaver.isEmpty()) {
        // The whole command line is compared here, not just the switch: "/S" alone gets the first
        // message, while "/S 5" gets the second. "/C" gets neither. The settings dialog is started
        // in all three cases.
        if (platform::UCase(gCommandLine) == QStringLiteral("/S"))
            handlerMsg("A screen saver has not been selected, nothing to preview." + gCrLfCrLf + kChooseShow,
                       ui::kInformation + ui::kSystemModal);
        else if (sw != QStringLiteral("/C"))
            handlerMsg("Unable to activate screen saver, a file has not been selected." + gCrLfCrLf + kChooseShow,
                       ui::kInformation + ui::kSystemModal);
        reported([&] { RunAndWait(program, {QStringLiteral("/C")}); });
    } else {
        // CurrentSaver is emptied only when its folder could be read and the file is gone.
        bool missing = false;
        // Tells "the file is gone" from "the folder could not be read". If Dir raises an error,
        // known stays false, so neither branch below runs and CurrentSaver is kept.
        bool known = false;
        reported([&] {
            missing = platform::Dir(gCurrentSaver, platform::Normal).isEmpty();
            known = true;
        });
        if (known && missing) {
            handlerMsg("The currently selected screen saver file appears to be missing:" + gCrLfCrLf + gCurrentSaver
                           + gCrLfCrLf + "You will need to open your screen saver properties dialog and press the "
                           + "\"Settings\""
                           + " button to select a different screen saver file.  See your operating system "
                             "documentation for more information on selecting screen savers.",
                       ui::kExclamation + ui::kSystemModal);
            // With the entry emptied, the next start finds no show and opens the settings dialog
            // instead.
            writeSetting(QStringLiteral("CurrentSaver"), QString());
        } else if (known && platform::WindowNotFound(kSaverShowCaption)) {
            // Reached only while no window titled kSaverShowCaption is open, so a repeated call
            // does not start a second show. The path is its own argument and stays whole even with
            // blanks in it.
            reported([&] { RunAndWait(program, {QStringLiteral("SCRNSAVE"), gCurrentSaver}); });
        }
    }

    // 18.
    QuitHandler();
}
