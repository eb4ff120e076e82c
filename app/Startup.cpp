#include "app/Startup.h"

#include <QDir>
#include <QFileInfo>
#include <new>
#include <optional>

#include "app/Handover.h"
#include "app/MainModule.h"
#include "app/ProgramFolderCheck.h"
#include "app/Settings.h"
#include "app/StartupChecks.h"
#include "app/SystemHelpers.h"
#include "mainwindow/WaitFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

using namespace platform;

namespace {

QString g_rawCommandLine;

const QString kTitle = QStringLiteral("Corvala");
const QString kSaverSetupCaption = QStringLiteral("Corvala - [Screen Saver Settings]");

// Words of the command line that name no file, with or without one leading "/".
bool isCommandWord(QString a)
{
    if (a.startsWith(QLatin1Char('/')))
        a = a.mid(1);
    static const QStringList words = {
        QStringLiteral("C"), QStringLiteral("SCRNSAVE"), QStringLiteral("HELP"), QStringLiteral("?"),
        QStringLiteral("H"), QStringLiteral("ABOUT"), QStringLiteral("A"), QStringLiteral("SHOW"),
        QStringLiteral("S"), QStringLiteral("SLIDE"), QStringLiteral("SLIDES"), QStringLiteral("OPEN"),
        QStringLiteral("O"), QStringLiteral("THUMBNAIL"), QStringLiteral("T")};
    return words.contains(a, Qt::CaseInsensitive);
}

bool isDrivePath(const QString& a)
{
    return a.size() >= 2 && a.at(1) == QLatin1Char(':') && a.at(0).isLetter() && a.at(0).unicode() < 128;
}

QString hostToDrivePath(const QString& hostPath, const QString& original)
{
    const QString win = toWindows(QDir::cleanPath(hostPath));
    return win.isEmpty() ? original : win;
}

QString convertArgument(const QString& a, const QString& cwd)
{
    // The screen saver handler passes "SCRNSAVE <show file>" as one argument.
    if (a.startsWith(QStringLiteral("SCRNSAVE ")) ) {
        int i = 8;
        while (i < a.size() && a.at(i) == QLatin1Char(' '))
            ++i;
        return a.left(i) + convertArgument(a.mid(i), cwd);
    }
    if (a.isEmpty() || isCommandWord(a) || isDrivePath(a))
        return a;
    if (a.startsWith(QLatin1Char('/'))) {
        // "/C" and the keywords are switches; "/home/x/a.jpg" is a host path.
        const bool nested = a.indexOf(QLatin1Char('/'), 1) > 0;
        if (nested || QFileInfo::exists(a))
            return hostToDrivePath(a, a);
        return a;
    }
    if (a.contains(QLatin1Char(':')) || a.startsWith(QStringLiteral("\\\\")))
        return a;
    // A relative name is typed, in any letter case and with either separator ("Cur\cur.bmp",
    // "\Pics\a.jpg" from the working folder's drive): on a drive it is the file its folders
    // spell so; a name that finds no file stays as typed.
    QString win;
    if (a.startsWith(QLatin1Char('\\'))) {
        const QString here = toWindows(QDir::cleanPath(cwd));
        if (here.isEmpty())
            return a;
        win = platform::fullPath(here.left(2) + a);
    } else {
        QString relative = a;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        win = toWindows(QDir::cleanPath(QDir(cwd).absoluteFilePath(relative)));
    }
    if (win.isEmpty())
        return a;
    const QString spelled = platform::spelledAsOnDisk(win);
    bool found = false;
    platform::ignoreErrors([&] { found = platform::fileExists(spelled) || platform::folderExists(spelled); });
    return found || a.toUpper().endsWith(QStringLiteral(".CVQ")) ? spelled : a;
}

// Reports an error of a start-up step; start-up goes on with the next step.
void reportStartupError(const QString& systemText)
{
    ui::MsgBox(QStringLiteral("An error occurred while starting Corvala, will try to continue anyway.") + gCrLfCrLf
                   + systemText + QStringLiteral("..."),
               ui::kSystemModal + ui::kCritical + ui::kOKOnly, kTitle);
}

// Runs one step of start-up under the start-up error handling. Returns false when it failed.
template <class F>
bool step(F&& f)
{
    try {
        f();
        return true;
    } catch (const Error& e) {
        reportStartupError(e.description());
    } catch (const std::bad_alloc&) {
        reportStartupError(errorText(err::OutOfMemory));
    } catch (const std::exception&) {
        reportStartupError(errorText(err::InvalidCall));
    }
    return false;
}

void endStartup()
{
    UnloadWaitFrm();
    ui::End();
}

void letEventsRun() { ui::DoEvents(); }

} // namespace

QString Command() { return g_rawCommandLine; }
void setCommandLine(const QString& rawCommandLine) { g_rawCommandLine = rawCommandLine; }

QString buildCommandLine(const QStringList& args, const QString& hostWorkingDir)
{
    QStringList out;
    out.reserve(args.size());
    for (const QString& a : args)
        out.append(convertArgument(a, hostWorkingDir));
    return out.join(QLatin1Char(' '));
}

void Main()
{
    // 1. Busy until the window that takes over says otherwise.
    ui::Screen::setMousePointer(ui::kHourglass);
    letEventsRun();

    // 2. A start by the screen saver handler: one show at a time, no Please Wait window.
    const QString raw = Command();
    // Start-up acts in the Please Wait window while it shows: its boxes belong to it and lie
    // above it. Once it has gone, they belong to no window.
    std::optional<ui::ActingIn> inWait;
    if (Left(raw, 8) == QStringLiteral("SCRNSAVE")) {
        if (!WindowNotFound(ScreenSaverCaption))
            ui::End();
        ReadSaverPasswordSetting();
    } else {
        WaitFrm& wait = WaitFrm::instance();
        wait.lblMsg->setCaption(QStringLiteral("Loading Corvala, please wait..."));
        letEventsRun();
        wait.Show(ui::kModeless);
        inWait.emplace(&wait);
        letEventsRun();
    }

    // 3. From here on every failing step is reported and start-up goes on.
    step([] {
        gCrLf = QStringLiteral("\r\n");
        gCrLfCrLf = gCrLf + gCrLf;
    });
    step([] {
        gAppPath = toWindows(programFolder());
        if (Right(gAppPath, 1) != QStringLiteral("\\"))
            gAppPath += QStringLiteral("\\");
    });
    step([] { LoadSettings(); });
    // The screen saver starts with nobody at the screen: the word is kept for the user's own starts.
    if (Left(raw, 8) != QStringLiteral("SCRNSAVE"))
        step([] { WarnIfSettingsCannotBeKept(); });
    letEventsRun();
    step([] { CheckDisplayColors(); });
    letEventsRun();
    step([] { DetectMediaDevices(); });
    letEventsRun();
    step([] { InitHelp(0); });
    letEventsRun();
    step([] { CheckRegistryPath(); });
    letEventsRun();
    step([] { ReadOsVersion(); });

    gCommandLine = raw;
    if (Left(gCommandLine, 1) == QStringLiteral("/"))
        gCommandLine = Mid(gCommandLine, 2);
    gShowStartedDirect = False;
    gScreenSaverMode = False;
    gMouseMoves = 0;

    if (!gCommandLine.isEmpty()) {
        if (Left(gCommandLine, 8) == QStringLiteral("SCRNSAVE")) {
            gCommandLine = Trim(Mid(gCommandLine, 9));
            gScreenSaverMode = True;
        }
        // A picture or show named in any letter case is the file its folders spell so.
        if (isDrivePath(gCommandLine))
            gCommandLine = platform::spelledAsOnDisk(gCommandLine);

        // Screen Saver Settings: one at a time, and never beside a running screen saver show.
        if (UCase(Trim(gCommandLine)) == QStringLiteral("C")) {
            bool running = false;
            step([&] { running = !WindowNotFound(ScreenSaverCaption) || !WindowNotFound(kSaverSetupCaption); });
            if (running)
                endStartup();
            gScreenSaverMode = True;
            UnloadWaitFrm();
            step([] { ShowSaverSetupModal(); });
            ui::End();
        }

        if (UCase(Right(gCommandLine, 4)) == QStringLiteral(".CVQ")) {
            const QString drive = UCase(Left(gCommandLine, 3));
            if (drive == QStringLiteral("A:\\") || drive == QStringLiteral("B:\\")) {
                if (gCommandLine.size() <= 7) {
                    step([] {
                        ui::MsgBox(gCommandLine + QStringLiteral(" is not a valid filename..."),
                                   ui::kSystemModal + ui::kInformation + ui::kOKOnly, kTitle);
                    });
                    endStartup();
                }
                bool empty = false;
                step([&] { empty = Dir(Left(gCommandLine, 3) + QStringLiteral("*.*")).isEmpty(); });
                if (empty) {
                    const QString q = QStringLiteral("\"");
                    step([&] {
                        gMsgAnswer = qint16(ui::MsgBox(
                            QStringLiteral("Please be sure the disk that contains the file:") + gCrLfCrLf
                                + Mid(gCommandLine, 4) + gCrLfCrLf + QStringLiteral("...is in Floppy Drive ") + drive
                                + gCrLfCrLf + QStringLiteral("Press the ") + q + QStringLiteral("OK") + q
                                + QStringLiteral(" button to continue."),
                            ui::kSystemModal + ui::kInformation + ui::kOKCancel, kTitle));
                    });
                    if (gMsgAnswer == ui::kCancel)
                        endStartup();
                }
            }

            step([] { LoadSlideShowFile(gCommandLine); });

            if (gSlideFile[0].isEmpty()) {
                step([] {
                    if (gScreenSaverMode != False)
                        ui::MsgBox(QStringLiteral("There are no pictures in this screen saver to view..."),
                                   ui::kSystemModal + ui::kInformation + ui::kOKOnly, kTitle);
                    else
                        ui::MsgBox(QStringLiteral("There are no pictures in this slide show to view..."),
                                   ui::kInformation + ui::kOKOnly, kTitle);
                });
                endStartup();
            }

            // The player resolves relative picture names against the show's folder.
            step([] { Drives::setCurrentDrive(Left(gCommandLine, 2).at(0)); });
            gCurrentImageName = gCommandLine;
            while (InStr(gCurrentImageName, QStringLiteral("\\")) > 0)
                gCurrentImageName = Mid(gCurrentImageName, InStr(gCurrentImageName, QStringLiteral("\\")) + 1);
            step([] { Drives::setCurrentDir(Left(gCommandLine, int(gCommandLine.size() - gCurrentImageName.size()))); });
            gFullViewIsShow = True;
            gShowStartedDirect = True;

            UnloadWaitFrm();
            step([] { ShowFullViewFrm(); });
            return;
        }

        if (gScreenSaverMode != False)
            endStartup();
    }

    step([] { ShowMainViewFrm(); });
}
