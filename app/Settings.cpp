// Reading the settings file into the setting variables.
#include "app/Settings.h"

#include "app/MainModule.h"
#include "app/SystemHelpers.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <optional>

using platform::False;
using platform::True;

// The name is appended with no separator, so gAppPath must already end in a backslash; Main adds
// one before it calls LoadSettings.
QString SettingsFilePath()
{
    return gAppPath + SettingsFileName;
}

namespace {

// One key's value, whole: values are not cut to a fixed buffer, so a long path survives a
// read and the next write unchanged. An unreadable file reads as empty, like a missing key.
QString readValue(const QString& file, const QString& key)
{
    QString value;
    // When the read throws, value keeps its initial empty string, so callers need no error path of
    // their own.
    platform::ignoreErrors([&] { value = platform::GetPrivateProfileString(SettingsSection, key, QString(), file); });
    // The length lands in the shared gApiResult, so 0 there means missing, empty or unreadable
    // alike.
    gApiResult = static_cast<qint32>(value.size());
    return value;
}

// Typed access to one settings file. Every getter goes through value(), which asks for the key
// anew on each call; nothing is cached. Two fallbacks must be kept apart: `missing` applies when
// the key is absent or empty, while `otherwise` or `notNumber` applies when there is text that
// cannot be used. LoadSettings passes different values for the two in places.
class Reader {
public:
    explicit Reader(QString file) : file_(std::move(file)) {}

    // The value of a key; nullopt when it is missing or empty (the key's default applies).
    std::optional<QString> value(const QString& key) const
    {
        const QString v = readValue(file_, key);
        if (v.isEmpty())
            return std::nullopt;
        return v;
    }

    // True only for the text TRUE, in any case.
    qint16 trueTest(const QString& key, qint16 missing) const
    {
        // The default counts only for a missing key. StretchImages has the default True, yet a
        // file with "1" or "yes" gives False, because only TRUE matches.
        const auto v = value(key);
        if (!v)
            return missing;
        return platform::UCase(platform::Trim(*v)) == QLatin1String("TRUE") ? True : False;
    }

    // False only for the text FALSE, in any case.
    qint16 falseTest(const QString& key, qint16 missing) const
    {
        // The mirror image of trueTest: unrecognised text such as "0" or "no" gives True, whatever
        // the default is.
        const auto v = value(key);
        if (!v)
            return missing;
        return platform::UCase(platform::Trim(*v)) == QLatin1String("FALSE") ? False : True;
    }

    // A 16-bit number; text that is not one (or lies outside 16 bits) gives notNumber.
    std::optional<qint16> integer(const QString& key) const
    {
        const auto v = value(key);
        if (!v)
            return std::nullopt;
        return platform::toInt16(*v);
    }

    // A number outside lo..hi is replaced by otherwise, not moved to the nearer bound:
    // QualityJPG=12 with the range 0 to 10 gives 8. Use integerClamp where the nearer bound is
    // wanted.
    qint16 integerElse(const QString& key, qint16 missing, qint16 lo, qint16 hi, qint16 otherwise) const
    {
        const auto v = value(key);
        if (!v)
            return missing;
        const qint16 n = platform::toInt16(*v).value_or(otherwise);
        return (n < lo || n > hi) ? otherwise : n;
    }

    // A number outside lo..hi moves to the nearer bound, but one that does not fit 16 bits counts
    // as no number. NewImageX=20000 therefore gives 10000, while NewImageX=40000 gives notNumber,
    // 640. The bounds are applied to notNumber as well.
    qint16 integerClamp(const QString& key, qint16 missing, qint16 notNumber, qint16 lo, qint16 hi) const
    {
        const auto v = value(key);
        if (!v)
            return missing;
        const qint16 n = platform::toInt16(*v).value_or(notNumber);
        return n < lo ? lo : (n > hi ? hi : n);
    }

    // There is no range check here: window positions may be negative, and a caller that needs
    // limits applies them itself, as the toolbar steps do.
    qint32 longValue(const QString& key, qint32 missing, qint32 notNumber) const
    {
        const auto v = value(key);
        if (!v)
            return missing;
        return platform::toInt32(*v).value_or(notNumber);
    }

    // The trimmed value compared exactly with "0".."last"; other text gives otherwise.
    qint16 choice(const QString& key, qint16 missing, const QStringList& choices, qint16 otherwise) const
    {
        const auto v = value(key);
        if (!v)
            return missing;
        // The position in the list is the result, so choices must stand in the order of their
        // numbers, starting with "0". The comparison is on text: "01" is not "1" and gives
        // otherwise.
        const qsizetype i = choices.indexOf(platform::Trim(*v));
        return i < 0 ? otherwise : static_cast<qint16>(i);
    }

    QString text(const QString& key, const QString& missing = QString()) const
    {
        const auto v = value(key);
        if (!v)
            return missing;
        return platform::Trim(*v);
    }

    // A file or folder named in the settings file, as its folders spell it: the file may have
    // been written by hand or by an older program in another letter case.
    QString path(const QString& key, const QString& missing = QString()) const
    {
        // The default goes through the same respelling as a value from the file, so the result may
        // differ in letter case from the `missing` that was passed in.
        return platform::spelledAsOnDisk(text(key, missing));
    }

private:
    QString file_;
};

// The end is included: digitChoices(2) gives "0", "1", "2", three choices.
QStringList digitChoices(int last)
{
    QStringList list;
    for (int i = 0; i <= last; ++i)
        list << QString::number(i);
    return list;
}

// Text of another form gives an empty string, which DetectMediaDevices later takes as "not set"
// and replaces with the first CD-ROM drive it finds.
QString cdRomDriveLetter(QString v)
{
    // "E:" and "E:\" only.
    if (v.size() > 3 || platform::Mid(v, 2, 1) != QLatin1String(":"))
        return QString();
    return v;
}

// Brings the short forms to a full root: "b" and "b:" become "B:\". A value that is already a root
// keeps its own letter case, and everything else, such as "C:\", falls back to "A:\".
QString defaultFloppy(QString v)
{
    const QString caps = platform::UCase(v);
    if (caps == QLatin1String("A") || caps == QLatin1String("A:"))
        v = QStringLiteral("A:\\");
    else if (caps == QLatin1String("B") || caps == QLatin1String("B:"))
        v = QStringLiteral("B:\\");
    const QString now = platform::UCase(v);
    if (now != QLatin1String("A:\\") && now != QLatin1String("B:\\"))
        v = QStringLiteral("A:\\");
    return v;
}

QString thumbnailExtension(QString v)
{
    if (v.isEmpty())
        return QStringLiteral("?");
    // The cut comes before the character check, so only the first three characters count: "JPEG"
    // becomes "JPE", "JPG*" passes as "JPG", but ".JPG" is cut to ".JP" and gives "?" because of
    // its dot.
    v = platform::Left(v, 3);
    for (const QChar c : {QChar('*'), QChar('\\'), QChar(' '), QChar('.')}) {
        if (v.contains(c))
            return QStringLiteral("?");
    }
    return v;
}

// Keeps a toolbar coordinate on the screen: not below 0, not beyond the screen less the
// toolbar's own extent.
qint32 toolbarCoordinate(qint32 v, qint64 screenTwips, qint32 extent)
{
    if (v < 0)
        v = 0;
    // With a screen 15360 twips wide and an extent of 3210 the limit is 12150, so a position of
    // 14000 saved on a larger screen comes back as 12150 and the toolbar stays within reach.
    const qint64 limit = screenTwips - extent;
    if (v > limit)
        v = static_cast<qint32>(limit);
    return v;
}

// The length test wants a name before the extension: "C:\.CVQ" has exactly 7 characters and is
// dropped, "C:\A.CVQ" has 8 and stays. A rejected entry becomes empty, and its slot in the list is
// kept.
QString recentShow(const QString& v)
{
    const bool ok = v.contains(QLatin1Char(':')) && platform::UCase(platform::Right(v, 4)) == QLatin1String(".CVQ")
        && v.size() > 7;
    return ok ? v : QString();
}

// Same length rule as recentShow, but with no demand on the extension.
QString favoriteFile(const QString& v)
{
    return (v.contains(QLatin1Char(':')) && v.size() > 7) ? v : QString();
}

// An unset folder stays empty instead of going through withBackslash, so it can still be told from
// a real path.
QString quickFolderPath(const QString& v)
{
    return v.isEmpty() ? v : platform::withBackslash(v);
}

// A check that throws counts as "not there", which lets the choice of the favourite folder move on
// to its next candidate.
bool exists(const QString& path)
{
    bool found = false;
    platform::ignoreErrors([&] { found = platform::pathExists(path); });
    return found;
}

} // namespace

// Each key is handled in a step of its own, so an error in one leaves that variable as it was and
// the rest are still read. It has to run before CheckDisplayColors and DetectMediaDevices, which
// use or correct values set here.
void LoadSettings()
{
    const Reader r(SettingsFilePath());
    auto step = [](auto&& f) { platform::ignoreErrors(f); };

    step([&] { gColor256Msg = r.falseTest("Color256Msg", True); });
    step([&] { gUseRecycleBin = r.falseTest("UseRecycleBin", True); });
    step([&] { gUseRecentDocuments = r.falseTest("UseRecentDocuments", True); });
    step([&] { gQualityJPG = r.integerElse("QualityJPG", 8, 0, 10, 8); });
    step([&] { gRotateAngle = r.integerElse("RotateAngle", 180, 1, 180, 180); });
    step([&] { gRotateDirection = r.choice("RotateDirection", 0, {"0", "1"}, 0); });
    step([&] { gRotatePreserve = r.trueTest("RotatePreserve", False); });
    step([&] { gImageSizeAspect = r.trueTest("ImageSizeAspect", False); });
    step([&] { gMouseSensitivity = r.integerElse("MouseSensitivity", 4, 1, 20, 4); });
    step([&] { gCdRomDriveLetter = cdRomDriveLetter(r.text("CdRomDriveLetter")); });
    step([&] {
        const auto v = r.value("DefaultFloppy");
        gDefaultFloppy = v ? defaultFloppy(platform::Trim(*v)) : QStringLiteral("A:\\");
    });
    step([&] { gTopMostWindow = r.trueTest("TopMostWindow", False); });
    step([&] { gSaveWindowSize = r.trueTest("SaveWindowSize", False); });
    step([&] { gMainPosX = r.longValue("MainPosX", 0, 0); });
    step([&] { gMainPosY = r.longValue("MainPosY", 0, 0); });
    step([&] { gMainSizeX = r.longValue("MainSizeX", 9510, 9510); });
    step([&] { gMainSizeY = r.longValue("MainSizeY", 7110, 7110); });
    step([&] { gNewImageX = r.integerClamp("NewImageX", 640, 640, 4, 10000); });
    step([&] { gNewImageY = r.integerClamp("NewImageY", 480, 480, 4, 10000); });
    step([&] { gBackColorR = r.integerClamp("BackColorR", 0, 0, 0, 255); });
    step([&] { gBackColorG = r.integerClamp("BackColorG", 0, 0, 0, 255); });
    step([&] { gBackColorB = r.integerClamp("BackColorB", 0, 0, 0, 255); });
    step([&] { gNewGetsClipboard = r.trueTest("NewGetsClipboard", False); });
    step([&] { gDeleteUntitled = r.falseTest("DeleteUntitled", True); });
    step([&] { gClearClipboard = r.falseTest("ClearClipboard", True); });
    step([&] { gAutosizeWindow = r.falseTest("AutosizeWindow", True); });
    step([&] { gSoundMode = r.choice("SoundMode", 0, digitChoices(2), 0); });
    step([&] { gSoundFile = r.path("SoundFile"); });
    step([&] { gCDTrack = r.integerClamp("CDTrack", 0, 0, 0, 100); });
    step([&] { gSoundLoop = r.trueTest("SoundLoop", False); });
    step([&] { gSlideInterval = r.integerClamp("SlideInterval", 5, 5, 0, 60); });
    step([&] { gRandomSlides = r.trueTest("RandomSlides", False); });
    step([&] { gShowFilenames = r.trueTest("ShowFilenames", False); });
    step([&] { gShowDescription = r.trueTest("ShowDescription", False); });
    step([&] { gLoopSlideShow = r.falseTest("LoopSlideShow", True); });
    step([&] { gAnimateGIF89 = r.falseTest("AnimateGIF89", True); });
    step([&] { gShowToolbar = r.trueTest("ShowToolbar", False); });
    // A missing key and text that is no number both give 0; only a usable number is fitted to the
    // present screen. The last argument is the toolbar's extent in this direction.
    step([&] {
        const auto v = r.value("ToolbarX");
        gToolbarX = v ? toolbarCoordinate(platform::toInt32(*v).value_or(0), ScreenWidthTwips(), 3210) : 0;
    });
    step([&] {
        const auto v = r.value("ToolbarY");
        gToolbarY = v ? toolbarCoordinate(platform::toInt32(*v).value_or(0), ScreenHeightTwips(), 1335) : 0;
    });
    step([&] { gSaveSlides = r.trueTest("SaveSlides", False); });
    step([&] { gResumeLastDisplayed = r.trueTest("ResumeLastDisplayed", False); });
    step([&] {
        // A choice on the value in capitals; only the digits match.
        const auto v = r.value("PasswordDelay");
        const qsizetype i = v ? digitChoices(4).indexOf(platform::UCase(platform::Trim(*v))) : 0;
        gPasswordDelay = static_cast<qint16>(i < 0 ? 0 : i);
    });
    step([&] {
        // A slide index: anything that is not one (negative included) starts at the first slide.
        const QString v = platform::UCase(r.text("ImageLastDisplayed"));
        const qint16 n = v.isEmpty() ? 0 : platform::toInt16(v).value_or(0);
        // SlideListLast itself is still a valid index; only numbers beyond it go back to 0.
        gImageLastDisplayed = (n < 0 || n > SlideListLast) ? 0 : n;
    });
    step([&] { gWindowMaximized = r.trueTest("WindowMaximized", False); });
    step([&] { gBackgroundColor = r.choice("BackgroundColor", 0, digitChoices(5), 0); });
    // Three outcomes: a missing key gives 1, "0" to "3" give their own number, and any other text
    // gives 4, which lies outside the listed choices.
    step([&] { gStartupDialog = r.choice("StartupDialog", 1, digitChoices(3), 4); });
    step([&] { gViewFullScreen = r.trueTest("ViewFullScreen", False); });
    step([&] { gStretchImages = r.trueTest("StretchImages", True); });
    step([&] { gEnlargeImages = r.trueTest("EnlargeImages", False); });
    step([&] { gClickScreenOpen = r.trueTest("ClickScreenOpen", False); });
    step([&] { gDisplayLastOpened = r.trueTest("DisplayLastOpened", False); });
    step([&] {
        // The temporary picture is never reopened at start.
        const QString last = r.text("LastOpenedFile");
        const QString untitled = QStringLiteral("Untitled.BMP");
        // The conditional binds more loosely than ||, so a match with either location, the
        // temporary folder or the program folder, empties gCurrentImage.
        gCurrentImage = last == GetTempDir() + untitled || last == gAppPath + untitled ? QString() : platform::spelledAsOnDisk(last);
    });
    step([&] { gLastCopyToPath = r.path("LastCopyToPath"); });
    step([&] {
        const auto v = r.value("ThumbnailExtension");
        gThumbnailExtension = thumbnailExtension(v ? platform::Trim(*v) : QString());
    });
    step([&] { gThumbnailDelete = r.trueTest("ThumbnailDelete", False); });
    step([&] { gOpenShowPreview = r.trueTest("OpenShowPreview", False); });
    step([&] { gOpenPreviewTimer = r.integerClamp("OpenPreviewTimer", 500, 500, 1, 5000); });
    step([&] { gWallpaperStretch = r.trueTest("WallpaperStretch", False); });
    step([&] { gWallpaperAspect = r.trueTest("WallpaperAspect", False); });
    step([&] { gSelectDuplicates = r.trueTest("SelectDuplicates", False); });
    step([&] { gLastSlideShow = r.path("LastSlideShow"); });

    // The program's slide show folder.
    const QString slides = gAppPath + QStringLiteral("SLIDES");
    // Must come before FavoriteFolder is read, since that step falls back to this folder. A
    // failure to create it is ignored here and dealt with there.
    step([&] {
        if (!platform::pathExists(slides))
            platform::MkDir(slides);
    });

    step([&] { gKeepRecent = r.trueTest("KeepRecent", True); });
    // These tables let a loop reach separately named variables. They count from 0 while the keys
    // count from 1, hence k - 1: Recent1 goes to recent[0].
    QString* const recent[] = {&gRecent1, &gRecent2, &gRecent3, &gRecent4, &gRecent5, &gRecent6, &gRecent7};
    for (int k = 1; k <= 7; ++k)
        step([&] { *recent[k - 1] = r.path(QStringLiteral("Recent%1").arg(k)); });
    // Unlike the tables of pointers, gRecentShow and gFavoriteFile are indexed by the key's own
    // number; element 0 is not set here.
    for (int k = 1; k <= RecentShowCount; ++k)
        step([&] { gRecentShow[k] = recentShow(r.path(QStringLiteral("RecentShow%1").arg(k))); });
    for (int k = 1; k <= FavoriteFileCount; ++k)
        step([&] { gFavoriteFile[k] = favoriteFile(r.path(QStringLiteral("FavoriteFile%1").arg(k))); });

    step([&] {
        QString folder = r.path("FavoriteFolder", slides);
        // Candidates in order: the folder from the file, then SLIDES, then gAppPath. If D:\Pics is
        // gone, SLIDES is taken when it exists; if the folder was SLIDES already, the program
        // folder follows at once. gAppPath is taken without a check.
        if (!exists(folder)) {
            if (folder != slides)
                folder = exists(slides) ? slides : gAppPath;
            else
                folder = gAppPath;
        }
        gFavoriteFolder = folder;
    });

    QString* const names[] = {&gQuickFolder1, &gQuickFolder2, &gQuickFolder3, &gQuickFolder4};
    QString* const paths[] = {&gQuickFolderPath1, &gQuickFolderPath2, &gQuickFolderPath3, &gQuickFolderPath4};
    for (int k = 1; k <= 4; ++k) {
        // The second Trim is needed because the cut to 40 characters can fall just behind a blank
        // inside the name.
        step([&] { *names[k - 1] = platform::Trim(platform::Left(r.text(QStringLiteral("QuickFolder%1").arg(k)), 40)); });
        step([&] { *paths[k - 1] = quickFolderPath(r.path(QStringLiteral("QuickFolderPath%1").arg(k))); });
    }
}
