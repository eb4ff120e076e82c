// Writers of the settings file and the exit tasks.
#include "app/SaveSettings.h"

#include <functional>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/Settings.h"
#include "app/SystemHelpers.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "ui/Constants.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <cmath>

namespace {

// The first write of a writer that failed: false, with the system's reason.
struct Outcome {
    // It starts as true, so a run without any failure reports success with an empty reason.
    bool saved = true;
    QString reason;
};
// Shared by the write helpers below: saveBatch resets it, noteFailure fills it, and saveBatch
// reads it once the batch is committed.
Outcome g_outcome;

void noteFailure()
{
    // The first failure wins; later ones, including a failed commit, do not replace its reason.
    if (!g_outcome.saved)
        return;
    g_outcome.saved = false;
    g_outcome.reason = platform::profileWriteRefusal();
    // The general file access text stands in when the profile layer gives no reason of its own.
    if (g_outcome.reason.isEmpty())
        g_outcome.reason = platform::errorText(platform::err::PathFileAccess);
}

void writeKey(const QString& key, const QString& value)
{
    // It starts as false, so a write that raises an error counts as failed just like one that
    // returns false. gApiResult keeps the result of the latest write only.
    bool ok = false;
    platform::ignoreErrors([&] { ok = platform::WritePrivateProfileString(SettingsSection, key, value, SettingsFilePath()); });
    gApiResult = ok ? 1 : 0;
    if (!ok)
        noteFailure();
}

// A run of writes replaces the file once; a failed replacement fails the last result.
void commitWrites(platform::ProfileBatch& batch)
{
    if (!batch.commit()) {
        gApiResult = 0;
        noteFailure();
    }
}

// Makes `writes` as one batch: false when the settings file does not take them, with the reason.
bool saveBatch(QString* reason, const std::function<void()>& writes)
{
    // Without this reset an earlier failure would make noteFailure return at once, and this run
    // would report the old result.
    g_outcome = {};
    // The writers are not handed the batch, so it has to exist before they run and be committed
    // after the last of them.
    platform::ProfileBatch batch(SettingsFilePath());
    writes();
    commitWrites(batch);
    // The caller may pass null. Otherwise its string is always set, and a success empties any text
    // left from an earlier call.
    if (reason)
        *reason = g_outcome.reason;
    return g_outcome.saved;
}

// Booleans are True only for the program's True (-1); any other value is written "False".
void writeBool(const QString& key, qint16 value)
{
    writeKey(key, value == platform::True ? QStringLiteral("True") : QStringLiteral("False"));
}

void writeNumber(const QString& key, qint64 value)
{
    writeKey(key, QString::number(value));
}

void writeText(const QString& key, const QString& value)
{
    writeKey(key, value);
}

qint64 twipsValue(double twips)
{
    // The cast alone would cut off the fraction; rounding first takes 1500.7 to 1501.
    return static_cast<qint64>(platform::roundHalfEven(twips));
}

bool clipboardHoldsPicture()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may give no data object at all, which counts as no picture.
    return data && data->hasImage();
}

void writeWindowGeometry()
{
    if (!ui::isLoaded<MainViewFrm>())
        return;
    MainViewFrm& f = MainViewFrm::instance();
    // In any other window state the four keys are not written, so the file keeps the position and
    // size of the last save in the normal state.
    if (f.WindowState() != ui::kNormal)
        return;
    writeNumber(QStringLiteral("MainPosX"), twipsValue(f.Left()));
    writeNumber(QStringLiteral("MainPosY"), twipsValue(f.Top()));
    writeNumber(QStringLiteral("MainSizeX"), twipsValue(f.Width()));
    writeNumber(QStringLiteral("MainSizeY"), twipsValue(f.Height()));
}

void askAboutClipboard()
{
    // The clipboard is left untouched in these cases: the option is off, or the program runs in a
    // mode where no question should appear.
    if (!gClearClipboard || gScreenSaverMode || gShowStartedDirect)
        return;
    if (!clipboardHoldsPicture())
        return;
    // No empties the clipboard: Esc keeps the picture.
    gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("There is an image on the clipboard.") + gCrLfCrLf +
                                                    QStringLiteral("Do you want this data to be available to other applications?"),
                                                ui::kQuestion + ui::kYesNo + ui::kEscAnswersYes, QStringLiteral("Corvala")));
    // Only an explicit No clears the clipboard; any other answer leaves the picture there.
    if (gMsgAnswer == ui::kNo) {
        QGuiApplication::clipboard()->clear();
        ui::DoEvents();
    }
}

} // namespace

bool SavePreferences(QString* reason)
{
    // A key that fails does not stop the ones after it. The result is true only when every write
    // and the final commit succeeded.
    return saveBatch(reason, [] {
        writeBool(QStringLiteral("WindowMaximized"), gWindowMaximized);
        writeBool(QStringLiteral("SaveWindowSize"), gSaveWindowSize);
        writeNumber(QStringLiteral("BackgroundColor"), gBackgroundColor);
        writeNumber(QStringLiteral("StartupDialog"), gStartupDialog);
        writeBool(QStringLiteral("DeleteUntitled"), gDeleteUntitled);
        writeBool(QStringLiteral("ClearClipboard"), gClearClipboard);
        writeBool(QStringLiteral("AutosizeWindow"), gAutosizeWindow);
        writeBool(QStringLiteral("ViewFullScreen"), gViewFullScreen);
        writeBool(QStringLiteral("StretchImages"), gStretchImages);
        writeBool(QStringLiteral("EnlargeImages"), gEnlargeImages);
        writeBool(QStringLiteral("ClickScreenOpen"), gClickScreenOpen);
        writeBool(QStringLiteral("DisplayLastOpened"), gDisplayLastOpened);
        writeBool(QStringLiteral("KeepRecent"), gKeepRecent);
    });
}

bool SaveSlideSettings(QString* reason)
{
    return saveBatch(reason, [] {
        // Any value other than 0 and 1 is saved as "2", so a stray 5 cannot reach the file.
        const QString soundMode = gSoundMode == 0 ? QStringLiteral("0") : gSoundMode == 1 ? QStringLiteral("1") : QStringLiteral("2");
        writeKey(QStringLiteral("SoundMode"), soundMode);
        writeText(QStringLiteral("SoundFile"), gSoundFile);
        writeNumber(QStringLiteral("CDTrack"), gCDTrack);
        writeBool(QStringLiteral("SoundLoop"), gSoundLoop);
        writeNumber(QStringLiteral("SlideInterval"), gSlideInterval);
        writeBool(QStringLiteral("RandomSlides"), gRandomSlides);
        writeBool(QStringLiteral("ShowFilenames"), gShowFilenames);
        writeBool(QStringLiteral("ShowToolbar"), gShowToolbar);
        writeBool(QStringLiteral("AnimateGIF89"), gAnimateGIF89);
        writeBool(QStringLiteral("SaveSlides"), gSaveSlides);
        writeBool(QStringLiteral("ShowDescription"), gShowDescription);
        writeBool(QStringLiteral("LoopSlideShow"), gLoopSlideShow);
    });
}

bool SaveSaverSettings(const QString& show, int passwordDelay, QString* reason)
{
    // The lambda refers to the caller's arguments, which is sound because saveBatch runs it before
    // returning and does not keep it.
    return saveBatch(reason, [&] {
        writeText(QStringLiteral("LastSlideShow"), show);
        // With KeepRecent off the stored RecentShow keys stay as they are here, whereas
        // SaveSettings writes them regardless of that option.
        if (gKeepRecent) {
            for (int i = 1; i <= RecentShowCount; ++i)
                writeText(QStringLiteral("RecentShow") + QString::number(i), gRecentShow[i]);
        }
        writeNumber(QStringLiteral("BackgroundColor"), gBackgroundColor);
        writeBool(QStringLiteral("ResumeLastDisplayed"), gResumeLastDisplayed);
        writeNumber(QStringLiteral("PasswordDelay"), passwordDelay);
    });
}

void TellSettingsNotSaved(const QString& what, const QString& reason, const QString& outcome, const QString& hostFile)
{
    // The file as the person finds it on this machine.
    QString file = hostFile;
    if (file.isEmpty()) {
        // The plain path is set first, so the message still names a file when the conversion to
        // the host's spelling raises an error.
        file = SettingsFilePath();
        platform::ignoreErrors([&] { file = QDir::toNativeSeparators(platform::toHost(platform::spelledAsOnDisk(file))); });
    }
    // The caller's words go in the middle of the sentence: "window colours" gives "The window
    // colours could not be saved in the settings file:". An empty outcome selects the default
    // closing sentence.
    ui::MsgBox(QStringLiteral("The ") + what + QStringLiteral(" could not be saved in the settings file:") + gCrLfCrLf + file
                   + gCrLfCrLf + reason + gCrLfCrLf
                   + (outcome.isEmpty() ? QStringLiteral("The options you chose stay in effect until Corvala is closed...") : outcome),
               ui::kExclamation + ui::kOKOnly, QStringLiteral("Corvala"));
}

// Works in two commits. The options go first; then come the deletions, the pruning of the recent
// pictures and the clipboard question; the lists go last. Nothing is returned: a failure is only
// noted in gApiResult and the shared outcome, and the remaining steps still run.
void SaveSettings()
{
    using platform::ignoreErrors;
    QString temp;
    ignoreErrors([&] { temp = GetTempDir(); });
    // The file name is appended directly, so the temporary folder and gAppPath must both end with
    // a separator.
    const QString tempUntitled = temp + QStringLiteral("Untitled.BMP");
    const QString appUntitled = gAppPath + QStringLiteral("Untitled.BMP");

    platform::ProfileBatch batch(SettingsFilePath());
    // An error while reading the window must not keep the options below from being written.
    ignoreErrors([] { writeWindowGeometry(); });

    writeNumber(QStringLiteral("NewImageX"), gNewImageX);
    writeNumber(QStringLiteral("NewImageY"), gNewImageY);
    writeNumber(QStringLiteral("BackColorR"), gBackColorR);
    writeNumber(QStringLiteral("BackColorG"), gBackColorG);
    writeNumber(QStringLiteral("BackColorB"), gBackColorB);
    writeBool(QStringLiteral("NewGetsClipboard"), gNewGetsClipboard);
    writeNumber(QStringLiteral("ToolbarX"), gToolbarX);
    writeNumber(QStringLiteral("ToolbarY"), gToolbarY);
    writeBool(QStringLiteral("TopMostWindow"), gTopMostWindow);

    // The temporary picture is never reopened at start: keep the last real picture instead.
    if (gCurrentImage != tempUntitled)
        writeText(QStringLiteral("LastOpenedFile"), gCurrentImage);

    writeText(QStringLiteral("LastCopyToPath"), gLastCopyToPath);
    writeText(QStringLiteral("ThumbnailExtension"), gThumbnailExtension);
    writeBool(QStringLiteral("ThumbnailDelete"), gThumbnailDelete);
    writeNumber(QStringLiteral("QualityJPG"), gQualityJPG);
    writeNumber(QStringLiteral("RotateAngle"), gRotateAngle);
    writeNumber(QStringLiteral("RotateDirection"), gRotateDirection);
    writeBool(QStringLiteral("RotatePreserve"), gRotatePreserve);
    writeBool(QStringLiteral("ImageSizeAspect"), gImageSizeAspect);
    writeBool(QStringLiteral("OpenShowPreview"), gOpenShowPreview);
    writeBool(QStringLiteral("WallpaperStretch"), gWallpaperStretch);
    writeBool(QStringLiteral("WallpaperAspect"), gWallpaperAspect);
    writeBool(QStringLiteral("SelectDuplicates"), gSelectDuplicates);
    writeText(QStringLiteral("LastSlideShow"), gLastSlideShow);
    // On disk before the question below, which may wait for the user.
    commitWrites(batch);

    // The undo file goes whatever DeleteUntitled says. Each deletion has its own guard, so an
    // error in one does not prevent the next.
    ignoreErrors([&] { platform::Kill(temp + QStringLiteral("~undo.tmp")); });
    if (gDeleteUntitled) {
        ignoreErrors([&] { platform::Kill(tempUntitled); });
        ignoreErrors([&] { platform::Kill(appUntitled); });
    }
    // Before the lists are written, so a deleted temporary picture never stays in the file.
    ignoreErrors([&] { RemoveRecentIfMissing(tempUntitled); });
    // The entry is dropped only if the file is really gone, so with DeleteUntitled off an existing
    // Untitled.BMP stays listed.
    ignoreErrors([&] { RemoveRecentIfMissing(appUntitled); });

    ignoreErrors([] { askAboutClipboard(); });

    platform::ProfileBatch lists(SettingsFilePath());
    // The globals are read only now, after the pruning and the question, so the file gets the
    // lists as they finally stand.
    const QString recent[7] = {gRecent1, gRecent2, gRecent3, gRecent4, gRecent5, gRecent6, gRecent7};
    // Empty slots are written too; otherwise the old text of a removed entry would remain under
    // its key.
    for (int k = 0; k < 7; ++k)
        writeText(QStringLiteral("Recent%1").arg(k + 1), recent[k]);
    for (int i = 1; i <= RecentShowCount; ++i)
        writeText(QStringLiteral("RecentShow%1").arg(i), gRecentShow[i]);
    // Keys and slots both count from 1, so gFavoriteFile[1] goes to FavoriteFile1.
    for (int i = 1; i <= FavoriteFileCount; ++i)
        writeText(QStringLiteral("FavoriteFile%1").arg(i), gFavoriteFile[i]);
    writeText(QStringLiteral("FavoriteFolder"), gFavoriteFolder);
    // The two arrays run in parallel and must keep the same order: k = 0 writes gQuickFolder1 to
    // QuickFolder1 and gQuickFolderPath1 to QuickFolderPath1.
    const QString* names[4] = {&gQuickFolder1, &gQuickFolder2, &gQuickFolder3, &gQuickFolder4};
    const QString* paths[4] = {&gQuickFolderPath1, &gQuickFolderPath2, &gQuickFolderPath3, &gQuickFolderPath4};
    for (int k = 0; k < 4; ++k) {
        writeText(QStringLiteral("QuickFolder%1").arg(k + 1), *names[k]);
        writeText(QStringLiteral("QuickFolderPath%1").arg(k + 1), *paths[k]);
    }
    // If this commit fails, the options stored by the first one are not affected, since that batch
    // was committed separately.
    commitWrites(lists);
}
