/*
 * Examines the machine at start-up and leaves the findings in global variables: colour depth,
 * window frame size, sound devices, CD-ROM drive, the registered program path, system version and
 * the screen saver's password switch. Main runs the checks one after another once LoadSettings has
 * filled gAppPath and the settings they consult; only the password switch is read earlier, on a
 * screen saver start. The colour and registry checks can end the program. gApiResult, gReturnText
 * and gMsgAnswer are shared scratch variables that the next check overwrites, so their values must
 * be used at once.
 */
#include "app/StartupChecks.h"

#include "app/MainModule.h"
#include "app/Settings.h"
#include "app/SystemHelpers.h"
#include "mainwindow/WaitFrm.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/Sound.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "platform/WindowTable.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

using namespace platform;

namespace {

const QString kTitle = QStringLiteral("Corvala");
constexpr int kDisplayHelpContext = 1320;
constexpr int kRegistryHelpContext = 410;

// A function and not a constant like its neighbours, because gAppPath is filled only while Main
// runs, after constants of this kind are initialised.
QString programHelpFile() { return gAppPath + QStringLiteral("CORVMAIN.HLP"); }

} // namespace

void CheckDisplayColors()
{
    // Starting from 0 means that a failed query counts as too few colours and ends the program
    // below.
    int bitsPerPixel = 0;
    ignoreErrors([&] {
        bitsPerPixel = GetDeviceCaps(BITSPIXEL);
        gApiResult = 1; // the information context is given back at once
    });

    if (bitsPerPixel < 8) {
        // The Please Wait window goes first so that it does not stay up beside the final message.
        // The box has its own ignoreErrors, so ui::End is reached even when the box cannot be
        // shown.
        UnloadWaitFrm();
        ignoreErrors([] {
            ui::MsgBox(QStringLiteral("Corvala requires at least 256 colors, unable to start program..."),
                       ui::kSystemModal + ui::kInformation + ui::kOKOnly + ui::kMsgBoxHelpButton, kTitle,
                       programHelpFile(), kDisplayHelpContext);
        });
        ui::End();
    }

    // Exactly 8 bits per pixel is 2^8 = 256 colours; deeper displays skip the question.
    if (bitsPerPixel == 8 && gColor256Msg != False) {
        ignoreErrors([] {
            const QString q = QStringLiteral("\"");
            const QString prompt = QStringLiteral("This computer appears to be running in 256 color mode.") + gCrLf
                + QStringLiteral("( Press ") + q + QStringLiteral("Cancel") + q
                + QStringLiteral(" to stop showing this message in the future. )") + gCrLfCrLf
                + QStringLiteral("NOTE: Corvala performs best with more than 256 colors, you may need to adjust your "
                                 "current display settings to get photo-realistic image quality...")
                + gCrLfCrLf + QStringLiteral("Show the ") + q + QStringLiteral("Display Properties") + q
                + QStringLiteral(" dialog after the program starts, so you can make changes?");
            // Cancel writes the setting that hides this question for good: Esc answers No.
            gMsgAnswer = qint16(ui::MsgBox(prompt, ui::kInformation + ui::kYesNoCancel + ui::kMsgBoxHelpButton + ui::kEscAnswersNo,
                                           kTitle, programHelpFile(), kDisplayHelpContext));
        });
        if (gMsgAnswer == ui::kYes) {
            gShowDisplaySettings = True;
        } else if (gMsgAnswer == ui::kNo) {
            gShowDisplaySettings = False;
        } else if (gMsgAnswer == ui::kCancel) {
            // Only the file changes: this run keeps its setting.
            ignoreErrors([] {
                // At the next start falseTest reads this text as False, and the condition above
                // then skips the question.
                gApiResult = WritePrivateProfileString(SettingsSection, QStringLiteral("Color256Msg"),
                                                       QStringLiteral("False"), SettingsFilePath()) ? 1 : 0;
            });
            gShowDisplaySettings = False;
        }
    }

    // The metric is one border in pixels; times 2 covers both sides. A border of 4 pixels at 15
    // twips per pixel gives 4 * 15 * 2 = 120. Width and height are guarded separately, so one can
    // fail without the other.
    ignoreErrors([] { gFrameWidth = CLng(GetSystemMetrics(SM_CXFRAME) * ui::Screen::TwipsPerPixelX() * 2); });
    ignoreErrors([] { gFrameHeight = CLng(GetSystemMetrics(SM_CYFRAME) * ui::Screen::TwipsPerPixelY() * 2); });
}

// Runs after LoadSettings because it corrects two of its results: gSoundMode and
// gCdRomDriveLetter.
void DetectMediaDevices()
{
    gApiResult = waveOutGetNumDevs();
    if (gApiResult == 0) {
        gHasWaveOut = False;
        // Without a wave device the sound mode read from the file is overruled in memory; nothing
        // is written to the file here.
        gSoundMode = 0;
    } else {
        gHasWaveOut = True;
    }
    gHasMidiOut = CBoolInt(midiOutGetNumDevs() >= 1);

    gReturnText = FindCdRomDrive();
    gHasCdRom = CBoolInt(!gReturnText.isEmpty());
    // A drive letter from the settings wins, even if it differs from the drive just found. Without
    // either one the variable stays empty.
    if (gCdRomDriveLetter.isEmpty())
        gCdRomDriveLetter = gReturnText;
}

// Returns the root of the first CD-ROM drive in the order of the system's list, such as "E:\", or
// an empty string when there is none.
QString FindCdRomDrive()
{
    constexpr int kBufferChars = 150;
    // 150 characters are ample: 26 drive letters at four characters each take 104.
    const QString list = GetLogicalDriveStrings().left(kBufferChars);
    gApiResult = list.size();
    if (gApiResult == 0)
        return {};
    // Entries of four characters: "C:\" and a NUL; an empty entry ends the list.
    for (int pos = 0; pos + 3 <= list.size() && list.at(pos) != QChar(0); pos += 4) {
        const QString root = list.mid(pos, 3);
        if (GetDriveType(root) == int(DriveType::CdRom))
            return root;
    }
    return {};
}

// Its boxes and registry calls are not guarded here. An error leaves the routine at once, skipping
// the first-run test at the end, and is reported by the step in Main that called it.
void CheckRegistryPath()
{
    gReturnText = GetSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("EXEPath"), QString());
    if (gReturnText.isEmpty()) {
        ui::MsgBox(QStringLiteral("The path to this program was not found in the system registry, Corvala features "
                                  "may not have worked properly as a result.")
                       + gCrLfCrLf + QStringLiteral("Registry entries have been updated..."),
                   ui::kExclamation + ui::kOKOnly + ui::kMsgBoxHelpButton, kTitle, programHelpFile(),
                   kRegistryHelpContext);
        SaveSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("EXEPath"), gAppPath);
    } else {
        // gAppPath ends in a backslash, so the registered path needs one too before they can be
        // compared.
        if (Right(gReturnText, 1) != QStringLiteral("\\"))
            gReturnText += QStringLiteral("\\");
        const QString appPath = UCase(gAppPath);
        // Two spellings are accepted, since the registry may hold a long path while gAppPath is in
        // the short 8.3 form. Letter case is ignored in both comparisons.
        const bool same = UCase(GetShortPath(gReturnText)) == appPath || UCase(gReturnText) == appPath;
        if (!same) {
            gMsgAnswer = qint16(ui::MsgBox(
                QStringLiteral("The path to this program is not the same as the path found in the system registry, "
                               "Corvala may have been re-installed and/or moved.")
                    + gCrLfCrLf + gAppPath + QStringLiteral("CORVMAIN.EXE") + gCrLfCrLf
                    + QStringLiteral("Do you want to make this your default one?"),
                ui::kQuestion + ui::kYesNoCancel + ui::kMsgBoxHelpButton, kTitle, programHelpFile(),
                kRegistryHelpContext));
            // Yes registers this copy, No leaves the registry as it is and start-up continues,
            // Cancel ends the program.
            if (gMsgAnswer == ui::kYes) {
                SaveSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("EXEPath"), gAppPath);
            } else if (gMsgAnswer == ui::kCancel) {
                UnloadWaitFrm();
                ui::End();
            }
        }
    }

    gReturnText = GetSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("ProgramRun"), QStringLiteral("0"));
    if (gReturnText != QStringLiteral("1")) {
        gFirstRun = True;
        // Written as soon as the first run is noticed, so gFirstRun is True for this run and False
        // from the next start on.
        SaveSetting(ProgramKeyApp, ProgramKeySection, QStringLiteral("ProgramRun"), QStringLiteral("1"));
    } else {
        gFirstRun = False;
    }
}

void ReadOsVersion()
{
    ignoreErrors([] {
        // GetVersionEx expects the caller to fill in the structure's size beforehand.
        gOsVersion.size = 148;
        gApiResult = GetVersionEx(gOsVersion) ? 1 : 0;
    });
    ignoreErrors([] { gPlatformId = gOsVersion.platformId; });
}

void ReadSaverPasswordSetting()
{
    constexpr qint32 kSuccess = 0, kFileNotFound = 2;
    QString text;
    gApiResult = kSuccess; // the desktop key always opens
    const auto value = registryQuery(kDesktopKey, kScreenSaveUsePassword);
    gApiResult = value ? kSuccess : kFileNotFound;
    if (value && value->type == REG_SZ) {
        text = value->text;
        // Registry text may carry its closing NUL along; without the cut, "0" followed by NUL
        // would not equal "0" and the password would count as on.
        const int nul = text.indexOf(QChar(0));
        if (nul >= 0)
            text.truncate(nul);
    }
    gApiResult = kSuccess; // key closed
    // A missing value, a value of another type or a failed read counts as on.
    gSaverUsesPassword = CBoolInt(text != QStringLiteral("0"));
}
