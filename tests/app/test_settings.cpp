// Reading corvala.ini into the setting variables.
#include "app/MainModule.h"
#include "app/Settings.h"
#include "app/SystemHelpers.h"
#include "TestMachine.h"
#include "platform/Files.h"
#include "platform/System.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <map>

using platform::False;
using platform::True;

namespace {

// Writes a settings file on a test machine, runs LoadSettings and checks the global variables it
// fills. Most keys go through one table test: a KeyCase gives the text in the file and the
// expected result, and variables() maps the key name to a function that reads its variable as
// text. The remaining tests cover what a single key cannot show, such as missing or damaged files,
// folders made on the way, and list slots. Variables persist between two loads in one test, so a
// later load has to overwrite what an earlier one left.
class SettingsTest : public corvtest::MachineTest {
protected:
    void SetUp() override
    {
        ResetModuleVariables();
        // Set after the reset, which empties this path. LoadSettings finds both the settings file
        // and the SLIDES folder through it.
        gAppPath = machine.programDir();
        // A fixed screen: 1024 x 768 pixels at 96 dpi = 15360 x 11520 twips.
        platform::DisplayOverride display;
        // The upper limits of ToolbarX and ToolbarY are worked out from the screen size, so the
        // numbers expected for them hold only for this display.
        display.width = 1024;
        display.height = 768;
        display.dpi = 96;
        platform::setDisplayOverride(display);
    }
    void TearDown() override
    {
        // An empty override gives up the fixed screen, which would otherwise stay in force for
        // later tests in the process.
        platform::setDisplayOverride({});
        ResetModuleVariables();
    }

    // The path as the host system knows it. The program sees the same folder as a drive path in
    // gAppPath, so the two forms must not be mixed.
    QString iniHost() const { return machine.hostProgramDir() + "/corvala.ini"; }

    // Writes [Tessaly] with the given lines (CRLF) and loads the settings.
    void load(const QStringList& lines)
    {
        QByteArray data = "[Tessaly]\r\n";
        for (const QString& l : lines)
            data += l.toUtf8() + "\r\n";
        // The file is replaced as a whole, so keys from an earlier load() in the same test are
        // gone and fall back to their defaults.
        machine.writeHostFile(iniHost(), data);
        LoadSettings();
    }
};

// Takes 64 bits so that the 16-bit and the long variables both fit. A True variable comes out as
// "-1".
QString num(qint64 v) { return QString::number(v); }

// Every key's variable as text, so one table can hold all kinds.
const std::map<QString, std::function<QString()>>& variables()
{
    // Built once, but its functions read the globals when called, so the same map gives fresh
    // values after another load. A key needs an entry here before it can be used in a KeyCase.
    static const std::map<QString, std::function<QString()>> vars = {
        {"Color256Msg", [] { return num(gColor256Msg); }},
        {"UseRecycleBin", [] { return num(gUseRecycleBin); }},
        {"UseRecentDocuments", [] { return num(gUseRecentDocuments); }},
        {"QualityJPG", [] { return num(gQualityJPG); }},
        {"RotateAngle", [] { return num(gRotateAngle); }},
        {"RotateDirection", [] { return num(gRotateDirection); }},
        {"RotatePreserve", [] { return num(gRotatePreserve); }},
        {"MouseSensitivity", [] { return num(gMouseSensitivity); }},
        {"CdRomDriveLetter", [] { return gCdRomDriveLetter; }},
        {"DefaultFloppy", [] { return gDefaultFloppy; }},
        {"MainPosX", [] { return num(gMainPosX); }},
        {"MainSizeX", [] { return num(gMainSizeX); }},
        {"MainSizeY", [] { return num(gMainSizeY); }},
        {"NewImageX", [] { return num(gNewImageX); }},
        {"NewImageY", [] { return num(gNewImageY); }},
        {"BackColorR", [] { return num(gBackColorR); }},
        {"DeleteUntitled", [] { return num(gDeleteUntitled); }},
        {"SoundMode", [] { return num(gSoundMode); }},
        {"SoundFile", [] { return gSoundFile; }},
        {"CDTrack", [] { return num(gCDTrack); }},
        {"SlideInterval", [] { return num(gSlideInterval); }},
        {"LoopSlideShow", [] { return num(gLoopSlideShow); }},
        {"ToolbarX", [] { return num(gToolbarX); }},
        {"ToolbarY", [] { return num(gToolbarY); }},
        {"PasswordDelay", [] { return num(gPasswordDelay); }},
        {"ImageLastDisplayed", [] { return num(gImageLastDisplayed); }},
        {"BackgroundColor", [] { return num(gBackgroundColor); }},
        {"StartupDialog", [] { return num(gStartupDialog); }},
        {"StretchImages", [] { return num(gStretchImages); }},
        {"KeepRecent", [] { return num(gKeepRecent); }},
        {"LastCopyToPath", [] { return gLastCopyToPath; }},
        {"ThumbnailExtension", [] { return gThumbnailExtension; }},
        {"OpenPreviewTimer", [] { return num(gOpenPreviewTimer); }},
        {"LastSlideShow", [] { return gLastSlideShow; }},
        {"Recent3", [] { return gRecent3; }},
        {"RecentShow1", [] { return gRecentShow[1]; }},
        {"FavoriteFile1", [] { return gFavoriteFile[1]; }},
        {"QuickFolder1", [] { return gQuickFolder1; }},
        {"QuickFolderPath1", [] { return gQuickFolderPath1; }},
    };
    return vars;
}

// One line of the settings file and what must come of it. A null value leaves the line out, while
// "" writes the key with nothing after the equals sign; some keys treat the two alike, and the
// tables state both where it matters. The expected text has the form variables() returns, so a
// boolean is "-1" or "0".
struct KeyCase {
    const char* key;
    const char* value; // nullptr: the key is missing
    QString expected;
};

// The test framework prints a parameter through this operator, so a failing row reads like
// "QualityJPG=11 -> 8" rather than a dump of bytes. It must stay in the namespace of KeyCase to be
// found.
std::ostream& operator<<(std::ostream& os, const KeyCase& c)
{
    return os << c.key << "=" << (c.value ? c.value : "<missing>") << " -> " << c.expected.toStdString();
}

// Adds the parameter to the existing fixture, so a table row runs as a test of its own, with fresh
// variables and a fresh machine.
class KeyTableTest : public SettingsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTableTest, ReadsTheValue)
{
    const KeyCase& c = GetParam();
    // Another key keeps the section non-empty when the key itself is missing.
    QStringList lines{"Unrelated=1"};
    // Only a null pointer skips the line; an empty string still writes "Key=".
    if (c.value)
        lines << QString("%1=%2").arg(c.key, QString::fromUtf8(c.value));
    load(lines);
    const auto it = variables().find(c.key);
    // Stops here for a key without an entry in variables(), since the next line would use the end
    // iterator.
    ASSERT_NE(it, variables().end()) << c.key;
    EXPECT_EQ(it->second(), c.expected);
}

// The texts that num() gives for the program's True, which is -1, and its False.
const QString T = "-1";
const QString F = "0";

// The keys fall into two groups by the word they are compared with, after trimming and without
// regard to case. A key tested for FALSE stays True for anything else, so UseRecycleBin=0 means
// True. A key tested for TRUE is False for any other text, so RotatePreserve=-1 is False although
// -1 is the value of True in memory. An empty value counts as a missing key: StretchImages= gives
// True, while StretchImages=yes gives False.
INSTANTIATE_TEST_SUITE_P(Booleans, KeyTableTest, ::testing::Values(
    // FALSE test: False only for the text FALSE.
    KeyCase{"Color256Msg", nullptr, T}, KeyCase{"Color256Msg", "", T}, KeyCase{"Color256Msg", "no", T},
    KeyCase{"Color256Msg", "false", F}, KeyCase{"Color256Msg", "  FaLsE  ", F}, KeyCase{"UseRecycleBin", "0", T},
    KeyCase{"UseRecentDocuments", "False", F}, KeyCase{"DeleteUntitled", "False", F}, KeyCase{"LoopSlideShow", "x", T},
    // TRUE test: True only for the text TRUE; a missing key takes its default.
    KeyCase{"RotatePreserve", nullptr, F}, KeyCase{"RotatePreserve", "True", T}, KeyCase{"RotatePreserve", "-1", F},
    KeyCase{"StretchImages", nullptr, T}, KeyCase{"StretchImages", "", T}, KeyCase{"StretchImages", "yes", F},
    KeyCase{"StretchImages", "true", T}, KeyCase{"KeepRecent", "", T}, KeyCase{"KeepRecent", "yes", F},
    KeyCase{"KeepRecent", "TRUE", T}));

INSTANTIATE_TEST_SUITE_P(Numbers, KeyTableTest, ::testing::Values(
    // Range with a replacement value.
    KeyCase{"QualityJPG", "11", "8"}, KeyCase{"QualityJPG", "0", "0"}, KeyCase{"QualityJPG", "10", "10"},
    KeyCase{"QualityJPG", "-1", "8"}, KeyCase{"QualityJPG", "abc", "8"}, KeyCase{"QualityJPG", "6.5", "6"},
    KeyCase{"QualityJPG", "7.5", "8"}, KeyCase{"QualityJPG", " 3 ", "3"},
    KeyCase{"RotateAngle", "0", "180"}, KeyCase{"RotateAngle", "1", "1"}, KeyCase{"RotateAngle", "181", "180"},
    KeyCase{"RotateAngle", "90", "90"},
    KeyCase{"MouseSensitivity", "25", "4"}, KeyCase{"MouseSensitivity", "20", "20"}, KeyCase{"MouseSensitivity", "x", "4"},
    // Clamps; a value outside 16 bits is not a number.
    KeyCase{"NewImageX", "3", "4"}, KeyCase{"NewImageX", "20000", "10000"}, KeyCase{"NewImageX", "40000", "640"},
    KeyCase{"NewImageX", "abc", "640"}, KeyCase{"NewImageX", "-40000", "640"}, KeyCase{"NewImageX", "4.5", "4"},
    KeyCase{"NewImageY", "x", "480"}, KeyCase{"NewImageY", nullptr, "480"},
    KeyCase{"BackColorR", "300", "255"}, KeyCase{"BackColorR", "-2", "0"}, KeyCase{"BackColorR", "128", "128"},
    KeyCase{"SlideInterval", "90", "60"}, KeyCase{"SlideInterval", "-3", "0"}, KeyCase{"SlideInterval", "x", "5"},
    KeyCase{"SlideInterval", nullptr, "5"}, KeyCase{"CDTrack", "150", "100"}, KeyCase{"CDTrack", "7", "7"},
    KeyCase{"OpenPreviewTimer", "0", "1"}, KeyCase{"OpenPreviewTimer", "9000", "5000"},
    KeyCase{"OpenPreviewTimer", "junk", "500"},
    // Longs carry no range; other number forms are not numbers.
    KeyCase{"MainPosX", "-120", "-120"}, KeyCase{"MainPosX", "1e3", "0"}, KeyCase{"MainPosX", "&H10", "0"},
    KeyCase{"MainPosX", "1,000", "0"}, KeyCase{"MainPosX", "$5", "0"}, KeyCase{"MainSizeX", "100000", "100000"},
    KeyCase{"MainSizeX", "3000000000", "9510"}, KeyCase{"MainSizeY", "abc", "7110"},
    KeyCase{"MainSizeY", "2147483647", "2147483647"},
    // Toolbar position stays on a 15360 x 11520 twip screen.
    KeyCase{"ToolbarX", "-100", "0"}, KeyCase{"ToolbarX", "20000", "12150"}, KeyCase{"ToolbarX", "500", "500"},
    KeyCase{"ToolbarX", "x", "0"}, KeyCase{"ToolbarY", "20000", "10185"}, KeyCase{"ToolbarY", "10185", "10185"},
    // A slide index 0..30000; anything else starts at the first slide.
    KeyCase{"ImageLastDisplayed", "30001", "0"}, KeyCase{"ImageLastDisplayed", "30000", "30000"},
    KeyCase{"ImageLastDisplayed", "12", "12"}, KeyCase{"ImageLastDisplayed", "-5", "0"},
    KeyCase{"ImageLastDisplayed", "abc", "0"}, KeyCase{"ImageLastDisplayed", "40000", "0"}));

// These values are compared as text, not as numbers, so StartupDialog=1.0 and SoundMode=02 match
// no choice. For StartupDialog the two ways to miss differ: without the key it is 1, but an
// unknown value such as 7 gives 4.
INSTANTIATE_TEST_SUITE_P(Choices, KeyTableTest, ::testing::Values(
    KeyCase{"StartupDialog", nullptr, "1"}, KeyCase{"StartupDialog", "7", "4"}, KeyCase{"StartupDialog", "3", "3"},
    KeyCase{"StartupDialog", "0", "0"}, KeyCase{"StartupDialog", "1.0", "4"},
    KeyCase{"BackgroundColor", "6", "0"}, KeyCase{"BackgroundColor", "5", "5"},
    KeyCase{"PasswordDelay", "5", "0"}, KeyCase{"PasswordDelay", "4", "4"},
    KeyCase{"RotateDirection", "2", "0"}, KeyCase{"RotateDirection", "1", "1"},
    KeyCase{"SoundMode", "3", "0"}, KeyCase{"SoundMode", "2", "2"}, KeyCase{"SoundMode", "02", "0"}));

INSTANTIATE_TEST_SUITE_P(Texts, KeyTableTest, ::testing::Values(
    KeyCase{"ThumbnailExtension", nullptr, "?"}, KeyCase{"ThumbnailExtension", "jpeg", "jpe"},
    KeyCase{"ThumbnailExtension", ".jp", "?"}, KeyCase{"ThumbnailExtension", "   ", "?"},
    KeyCase{"ThumbnailExtension", "b*", "?"}, KeyCase{"ThumbnailExtension", "a\\b", "?"},
    KeyCase{"ThumbnailExtension", "bmp", "bmp"}, KeyCase{"ThumbnailExtension", "gi f", "?"},
    KeyCase{"DefaultFloppy", nullptr, "A:\\"}, KeyCase{"DefaultFloppy", "b", "B:\\"},
    KeyCase{"DefaultFloppy", "a:", "A:\\"}, KeyCase{"DefaultFloppy", "C:\\", "A:\\"},
    KeyCase{"DefaultFloppy", "b:\\", "b:\\"}, KeyCase{"DefaultFloppy", "B:\\x", "A:\\"},
    KeyCase{"CdRomDriveLetter", "E", ""}, KeyCase{"CdRomDriveLetter", "E:", "E:"},
    KeyCase{"CdRomDriveLetter", "E:\\", "E:\\"}, KeyCase{"CdRomDriveLetter", "E:\\CD", ""},
    KeyCase{"SoundFile", "  C:\\Music\\a.mid  ", "C:\\Music\\a.mid"},
    KeyCase{"Recent3", "anything at all", "anything at all"},
    // Recent shows need a colon, the .CVQ ending and more than 7 characters.
    KeyCase{"RecentShow1", "C:\\a.cvq", "C:\\a.cvq"}, KeyCase{"RecentShow1", "C:\\.cvq", ""},
    KeyCase{"RecentShow1", "shows\\holiday.cvq", ""}, KeyCase{"RecentShow1", "C:\\shows\\a.txt", ""},
    KeyCase{"FavoriteFile1", "C:\\a.bmp", "C:\\a.bmp"}, KeyCase{"FavoriteFile1", "C:\\a.bm", ""},
    KeyCase{"FavoriteFile1", "pictures\\a.bmp", ""},
    KeyCase{"QuickFolderPath1", "C:\\Pics", "C:\\Pics\\"}, KeyCase{"QuickFolderPath1", "C:\\Pics\\", "C:\\Pics\\"},
    KeyCase{"QuickFolderPath1", nullptr, ""},
    KeyCase{"QuickFolder1", "Holiday pictures from the summer of 99  and more!!", "Holiday pictures from the summer of 99"},
    KeyCase{"QuickFolder1", "  Pics  ", "Pics"}));

// Fixes the defaults in one place. A changed default in LoadSettings has to be changed here and in
// the table rows for missing or unusable values.
TEST_F(SettingsTest, NoFileGivesEveryDefaultAndCreatesSlides)
{
    // Removed first, so that finding the folder at the end proves LoadSettings made it.
    QDir(machine.hostProgramDir() + "/SLIDES").removeRecursively();
    LoadSettings();

    // The braces copy the variables at this point, so both lists have to stand after LoadSettings.
    for (qint16 v : {gColor256Msg, gUseRecycleBin, gUseRecentDocuments, gDeleteUntitled, gClearClipboard,
                     gAutosizeWindow, gLoopSlideShow, gAnimateGIF89, gStretchImages, gKeepRecent})
        EXPECT_EQ(v, True);
    for (qint16 v : {gRotatePreserve, gImageSizeAspect, gTopMostWindow, gSaveWindowSize, gNewGetsClipboard,
                     gSoundLoop, gRandomSlides, gShowFilenames, gShowDescription, gShowToolbar, gSaveSlides,
                     gResumeLastDisplayed, gWindowMaximized, gViewFullScreen, gEnlargeImages, gClickScreenOpen,
                     gDisplayLastOpened, gThumbnailDelete, gOpenShowPreview, gWallpaperStretch, gWallpaperAspect,
                     gSelectDuplicates})
        EXPECT_EQ(v, False);
    EXPECT_EQ(gQualityJPG, 8);
    EXPECT_EQ(gRotateAngle, 180);
    EXPECT_EQ(gMouseSensitivity, 4);
    EXPECT_EQ(gMainPosX, 0);
    EXPECT_EQ(gMainSizeX, 9510);
    EXPECT_EQ(gMainSizeY, 7110);
    EXPECT_EQ(gNewImageX, 640);
    EXPECT_EQ(gNewImageY, 480);
    EXPECT_EQ(gSlideInterval, 5);
    EXPECT_EQ(gStartupDialog, 1);
    EXPECT_EQ(gOpenPreviewTimer, 500);
    EXPECT_EQ(gDefaultFloppy, "A:\\");
    EXPECT_EQ(gThumbnailExtension, "?");
    // gAppPath ends with a backslash, so the folder name is appended directly. The resulting
    // default carries no backslash at its end.
    EXPECT_EQ(gFavoriteFolder, gAppPath + "SLIDES");
    EXPECT_TRUE(gCurrentImage.isEmpty());
    EXPECT_TRUE(gCdRomDriveLetter.isEmpty());
    for (const QString& s : {gRecent1, gRecent7, gQuickFolder1, gQuickFolderPath4})
        EXPECT_TRUE(s.isEmpty());
    // Slots are numbered like their keys, from 1 to 20, so index 0 takes no part.
    for (int k = 1; k <= 20; ++k) {
        EXPECT_TRUE(gRecentShow[k].isEmpty());
        EXPECT_TRUE(gFavoriteFile[k].isEmpty());
    }
    EXPECT_TRUE(QFileInfo(machine.hostProgramDir() + "/SLIDES").isDir());
}

// The unusable value stands between two good ones, which shows that the loader goes on after it
// and does not throw away what it has already read.
TEST_F(SettingsTest, ABadNumberAffectsOnlyItsOwnKey)
{
    load({"MainSizeX=12000", "MainSizeY=abc", "NewImageX=800"});
    EXPECT_EQ(gMainSizeX, 12000);
    EXPECT_EQ(gMainSizeY, 7110);
    EXPECT_EQ(gNewImageX, 800);
}

TEST_F(SettingsTest, KeysAndSectionMatchWithoutRegardToCaseInAnyOrder)
{
    // Written by hand because load() fixes the spelling of the file name and the section. Here the
    // file name is in capitals too, and the QualityJPG=2 in the other section must not win over
    // the 3.
    machine.writeHostFile(machine.hostProgramDir() + "/CORVALA.INI",
                          "[other]\r\nQualityJPG=2\r\n[tessaly]\r\nqualityjpg=3\r\nSLIDEINTERVAL=9\r\n");
    LoadSettings();
    EXPECT_EQ(gQualityJPG, 3);
    EXPECT_EQ(gSlideInterval, 9);
}

// The first path has 3 + 200 + 1 = 204 characters and the second 3 + 150 + 4 = 157; both must
// arrive without loss.
TEST_F(SettingsTest, LongValuesArriveWhole)
{
    // Longer than any fixed buffer: cutting it would also cut it in the file at the next save.
    const QString longPath = "C:\\" + QString(200, QChar('p')) + "\\";
    load({"LastCopyToPath=" + longPath, "LastSlideShow=C:\\" + QString(150, QChar('s')) + ".cvq"});
    EXPECT_EQ(gLastCopyToPath, longPath);
    EXPECT_EQ(gLastSlideShow.size(), 157);
}

// The loader ignores Untitled.BMP in the temporary folder and in the program folder alike,
// although SaveSettings does write the one in the program folder.
TEST_F(SettingsTest, TemporaryPictureIsNeverReopened)
{
    for (const QString& untitled : {GetTempDir() + "Untitled.BMP", gAppPath + "Untitled.BMP"}) {
        load({"LastOpenedFile=" + untitled});
        EXPECT_TRUE(gCurrentImage.isEmpty()) << untitled.toStdString();
    }
    // The comparison is exact: another spelling is an ordinary picture.
    load({"LastOpenedFile=" + gAppPath + "untitled.bmp"});
    EXPECT_EQ(gCurrentImage, gAppPath + "untitled.bmp");
    // Blanks around the path are trimmed before it is used.
    load({"LastOpenedFile=  C:\\Pics\\a.jpg "});
    EXPECT_EQ(gCurrentImage, "C:\\Pics\\a.jpg");
}

TEST_F(SettingsTest, TheLastPictureComesBackAsItsFolderSpellsIt)
{
    // Renamed outside the program, or an older settings file: the file that is there, by its
    // own name, so a delete later reaches it. Where the stored spelling itself is there, that
    // is the file.
    machine.writeHostFile(machine.hostDrive('C') + "/Cur/cur.bmp", "x");
    // Folder and file are both stored in capitals, and both take the spelling found on disk.
    load({"LastOpenedFile=C:\\CUR\\CUR.BMP"});
    EXPECT_EQ(gCurrentImage, "C:\\Cur\\cur.bmp");
    // Two files now differ only in letter case, which needs a host file system that tells them
    // apart. The name spelled exactly as stored wins, while the folder is still corrected from cur
    // to Cur and the drive letter stays small as stored.
    machine.writeHostFile(machine.hostDrive('C') + "/Cur/CUR.BMP", "y");
    load({"LastOpenedFile=c:\\cur\\CUR.BMP"});
    EXPECT_EQ(gCurrentImage, "c:\\Cur\\CUR.BMP");
}

// An entry's position is its key number. A missing or rejected entry, such as RecentShow2 without
// a drive, leaves its slot empty and does not pull the later ones forward. Slot 20 is the last
// one, so the additional RecentShow21 must not disturb it.
TEST_F(SettingsTest, EmptiedListEntriesStayGaps)
{
    load({"Recent1=C:\\a.bmp", "Recent3=C:\\c.bmp", "RecentShow1=C:\\one.cvq", "RecentShow2=bad.cvq",
          "RecentShow3=C:\\three.cvq", "RecentShow20=C:\\last.cvq", "FavoriteFile2=C:\\fav.bmp",
          "FavoriteFile20=C:\\twenty.jpg", "RecentShow21=C:\\extra.cvq"});
    EXPECT_EQ(gRecent1, "C:\\a.bmp");
    EXPECT_TRUE(gRecent2.isEmpty());
    EXPECT_EQ(gRecent3, "C:\\c.bmp");
    EXPECT_EQ(gRecentShow[1], "C:\\one.cvq");
    EXPECT_TRUE(gRecentShow[2].isEmpty());
    EXPECT_EQ(gRecentShow[3], "C:\\three.cvq");
    EXPECT_EQ(gRecentShow[20], "C:\\last.cvq");
    EXPECT_TRUE(gFavoriteFile[1].isEmpty());
    EXPECT_EQ(gFavoriteFile[2], "C:\\fav.bmp");
    EXPECT_EQ(gFavoriteFile[20], "C:\\twenty.jpg");
}

// The stored folder is used only if it exists, and then exactly as written, with or without a
// closing backslash. Otherwise the SLIDES folder is chosen, and the program folder if SLIDES can
// be neither found nor made.
TEST_F(SettingsTest, FavoriteFolderFallsBackToSlidesThenProgramFolder)
{
    machine.makeDir("C:\\Pics");
    load({"FavoriteFolder=C:\\Pics"});
    EXPECT_EQ(gFavoriteFolder, "C:\\Pics");
    load({"FavoriteFolder=C:\\Pics\\"});
    EXPECT_EQ(gFavoriteFolder, "C:\\Pics\\");

    load({"FavoriteFolder=C:\\Gone"});
    EXPECT_EQ(gFavoriteFolder, gAppPath + "SLIDES");

    // A file named SLIDES counts as existing.
    QDir(machine.hostProgramDir() + "/SLIDES").removeRecursively();
    machine.writeHostFile(machine.hostProgramDir() + "/SLIDES", "not a folder");
    load({"FavoriteFolder=C:\\Gone"});
    EXPECT_EQ(gFavoriteFolder, gAppPath + "SLIDES");

    // SLIDES cannot be made (the program folder itself is gone): the program folder.
    gAppPath = "C:\\Gone\\";
    // Called directly because load() would write to the old program folder. Under the new path
    // there is no settings file, so no favorite folder is stored either.
    LoadSettings();
    EXPECT_EQ(gFavoriteFolder, "C:\\Gone\\");
}

// Here the settings file exists but names no favorite folder, so making SLIDES does not depend on
// the file being absent.
TEST_F(SettingsTest, SlidesFolderIsCreatedWhenMissing)
{
    QDir(machine.hostProgramDir() + "/SLIDES").removeRecursively();
    load({"QualityJPG=5"});
    EXPECT_TRUE(QFileInfo(machine.hostProgramDir() + "/SLIDES").isDir());
    EXPECT_EQ(gFavoriteFolder, gAppPath + "SLIDES");
}

// Whatever the bytes are, loading must finish and give the same values as no file at all.
TEST_F(SettingsTest, DamagedOrBinaryFileGivesDefaults)
{
    QByteArray binary;
    // A repeatable pattern instead of random data, starting 7, 138, 13. Since 131 is odd, any 256
    // steps in a row produce all byte values once, zero bytes and line ends among them.
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 131 + 7) % 256);
    // The second entry states its length of 27 because it contains zero bytes, where a plain C
    // string would end. In the fourth, the section name has no closing bracket, so the
    // QualityJPG=3 below it belongs to no section and must not be taken.
    const QList<QByteArray> files = {
        binary,
        QByteArray("[Tessaly]\r\nQualityJPG=\0\0\0\xff\xfe", 27) + binary,
        QByteArray("\xff\xfe[\0T\0e\0s\0s\0a\0l\0y\0]\0", 22),
        "[Tessaly\r\nQualityJPG=3\r\n=\r\n==\r\n[",
        QByteArray(100000, '['),
    };
    for (const QByteArray& data : files) {
        // Without the reset, values from the previous file could pass for defaults. It also
        // empties gAppPath, which therefore has to be set again before loading.
        ResetModuleVariables();
        gAppPath = machine.programDir();
        machine.writeHostFile(iniHost(), data);
        LoadSettings();
        EXPECT_EQ(gQualityJPG, 8);
        EXPECT_EQ(gStartupDialog, 1);
        EXPECT_EQ(gStretchImages, True);
        EXPECT_EQ(gDefaultFloppy, "A:\\");
        EXPECT_EQ(gFavoriteFolder, gAppPath + "SLIDES");
    }
}

// A path that exists but cannot be read must behave like a missing file, down to the choice of the
// SLIDES folder.
TEST_F(SettingsTest, UnreadableFileGivesDefaults)
{
    // A folder where the file should be: nothing can be read from it.
    machine.makeHostDir(iniHost());
    LoadSettings();
    EXPECT_EQ(gQualityJPG, 8);
    EXPECT_EQ(gStretchImages, True);
    EXPECT_EQ(gFavoriteFolder, gAppPath + "SLIDES");
}

// The loader replaces the out-of-range 11 by 8 in memory only. Correcting the file is left to the
// next save, so the bytes on disk must stay the same.
TEST_F(SettingsTest, ReadingLeavesTheFileAlone)
{
    load({"QualityJPG=11", "LastCopyToPath=" + QString(300, QChar('x'))});
    const QByteArray before = machine.readHostFile(iniHost());
    LoadSettings();
    EXPECT_EQ(machine.readHostFile(iniHost()), before);
}

} // namespace
