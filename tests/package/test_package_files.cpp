// The package variables in [Package], the package's settings and setup files, and the
// program-file table.
#include "PackageTest.h"
#include "package/PackageFiles.h"
#include "platform/Profile.h"

using namespace packagetest;

namespace {

// The fixture names the one corvala.ini in the program folder that package settings are loaded
// from and saved to. Text goes in as raw bytes, so each test decides the line ends and spacing
// itself.
class PackageFilesTest : public PackageTest {
protected:
    QString ini() const { return machine.programDir() + "corvala.ini"; }
    void putIni(const QByteArray& text) { machine.writeFile(ini(), text); }
};

TEST_F(PackageFilesTest, MissingSectionGivesTheDefaults)
{
    // The file exists and holds another section, so the defaults checked below come from the
    // missing [Package] section and not from a missing file.
    putIni("[Tessaly]\r\nStretchImages=True\r\n");
    LoadPackageSettings();
    EXPECT_EQ(gPackageName, "Untitled");
    EXPECT_EQ(gPackageSize, "Unknown");
    EXPECT_EQ(gPackageSource, "");
    EXPECT_EQ(gPackageDestination, "");
    EXPECT_EQ(gPackageScreenSaver, platform::False);
    // Of the three flags, this one alone defaults to True, so a loader that treats a missing flag
    // as False would fail here.
    EXPECT_EQ(gPackageDefaultSaver, platform::True);
    EXPECT_EQ(gPackageShortcut, platform::False);
}

TEST_F(PackageFilesTest, ValuesAreReadTrimmedWholeAndFlagsByTheirWord)
{
    // 3 + 300 + 9 = 312 characters, well past the 127 at which a cut would show.
    const QString longPath = "C:\\" + QString(300, QChar('x')) + "\\show.cvq";
    // A flag changes only on the word true or false, in any letter case; anything else keeps that
    // flag's default. So "no" leaves PackageDefaultSaver True, "yes" leaves PackageScreenSaver
    // False, and "-1" is not read as True although that is the value in memory. An empty name or
    // size also falls back to its default.
    struct Case {
        QByteArray section;
        QString name, source, size;
        qint16 saver, defaultSaver, shortcut;
    } cases[] = {
        {"PackageName=  My Show  \r\nPackageSize= 9.5 \r\nPackageScreenSaver=true\r\nPackageDefaultSaver=no\r\nPackageShortcut=TRUE\r\n",
         "My Show", "", "9.5", platform::True, platform::True, platform::True},
        {"PackageName=\r\nPackageSize=\r\nPackageScreenSaver=yes\r\nPackageDefaultSaver=fAlSe\r\nPackageShortcut=-1\r\n",
         "Untitled", "", "Unknown", platform::False, platform::False, platform::False},
        {"PackageSource=" + longPath.toUtf8() + "\r\nPackageDefaultSaver=\r\n", "Untitled", longPath, "Unknown", platform::False,
         platform::True, platform::False},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section.toStdString());
        // The file is replaced for each case but the package variables carry over, so every load
        // has to reset them: the second case leaves gPackageDefaultSaver False, and the third
        // expects True from an empty value.
        putIni("[Package]\r\n" + c.section);
        LoadPackageSettings();
        EXPECT_EQ(gPackageName, c.name);
        EXPECT_EQ(gPackageSource, c.source); // read whole: no cut at 127 characters
        EXPECT_EQ(gPackageSize, c.size);
        EXPECT_EQ(gPackageScreenSaver, c.saver);
        EXPECT_EQ(gPackageDefaultSaver, c.defaultSaver);
        EXPECT_EQ(gPackageShortcut, c.shortcut);
    }
}

TEST_F(PackageFilesTest, SavingWritesTheSevenKeysInOrderAndKeepsTheRest)
{
    // PackageShortcut is already in the file with the opposite value. Saving must change it where
    // it stands, ahead of the six keys that are then appended, and leave [Tessaly] alone.
    putIni("[Tessaly]\r\nStretchImages=True\r\n[Package]\r\nPackageShortcut=True\r\n");
    gPackageName = "Beach";
    gPackageSource = "C:\\Shows\\beach.cvq";
    gPackageDestination = "D:\\Pack\\";
    gPackageSize = "";
    gPackageScreenSaver = platform::True;
    gPackageDefaultSaver = 1; // only -1 is True
    gPackageShortcut = platform::False;
    SavePackageSettings();
    EXPECT_EQ(machine.readFile(ini()),
              "[Tessaly]\r\nStretchImages=True\r\n[Package]\r\nPackageShortcut=False\r\nPackageName=Beach\r\n"
              "PackageSource=C:\\Shows\\beach.cvq\r\nPackageDestination=D:\\Pack\\\r\nPackageSize=\r\n"
              "PackageScreenSaver=True\r\nPackageDefaultSaver=False\r\n");
    // Read back as written.
    LoadPackageSettings();
    EXPECT_EQ(gPackageDestination, "D:\\Pack\\");
    // An empty size does not survive the round trip: it is written as "PackageSize=" and loads as
    // the default.
    EXPECT_EQ(gPackageSize, "Unknown");
}

TEST_F(PackageFilesTest, SettingsFileHasTheTwentySevenKeysAndOneSectionAfterASecondBuild)
{
    machine.makeDir("C:\\Pack\\");
    gPackageDestination = "C:\\Pack\\";
    // The target already holds a foreign section and a [Tessaly] key that the writer does not set;
    // both have to survive the builds.
    machine.writeFile("C:\\Pack\\corvala.ini", "[Other]\r\nKeep=1\r\n[Tessaly]\r\nRecentShow1=C:\\x.cvq\r\n");
    gBackgroundColor = 3;
    gStartupDialog = 2;
    gStretchImages = platform::True;
    gCDTrack = 4;
    gSlideInterval = 12;
    gLoopSlideShow = platform::True;
    gPasswordDelay = 2;
    // 1 is not platform::True, so SaveSlides is expected as False below.
    gSaveSlides = 1;
    // The sound file is set here to show that its path stays out of the package: the key is
    // expected with an empty value.
    gSoundFile = "C:\\Sound\\a.wav";
    // Modes 0 to 2 are written as they are; values outside that range, such as 7 and -1, become 2.
    struct Mode { qint16 value; const char* text; } modes[] = {{0, "0"}, {1, "1"}, {2, "2"}, {7, "2"}, {-1, "2"}};
    // Five writes go to the same file, so a writer that appended instead of updating would show up
    // as repeated keys or a second [Tessaly].
    for (const Mode& m : modes) {
        gSoundMode = m.value;
        ASSERT_TRUE(WritePackageSettingsFile());
        EXPECT_EQ(platform::GetPrivateProfileString("Tessaly", "SoundMode", "?", "C:\\Pack\\corvala.ini"), m.text) << m.value;
    }
    const QStringList keys = platform::profileSectionKeys("Tessaly", "C:\\Pack\\corvala.ini");
    // RecentShow1 was there first and keeps its place; the 27 written keys follow in this fixed
    // order.
    EXPECT_EQ(keys, QStringList({"RecentShow1", "Color256Msg", "MouseSensitivity", "BackgroundColor", "StartupDialog",
                                 "ViewFullScreen", "StretchImages", "EnlargeImages", "ClickScreenOpen", "DisplayLastOpened",
                                 "DeleteUntitled", "ClearClipboard", "TopMostWindow", "SoundMode", "SoundFile", "CDTrack",
                                 "SoundLoop", "SlideInterval", "RandomSlides", "LoopSlideShow", "ShowFilenames",
                                 "ShowDescription", "ShowToolbar", "PasswordDelay", "SaveSlides", "SelectDuplicates",
                                 "LastOpenedFile", "LastSlideShow"}));
    const QString text = QString::fromUtf8(machine.readFile("C:\\Pack\\corvala.ini"));
    EXPECT_EQ(text.count("[Tessaly]"), 1);
    EXPECT_TRUE(text.startsWith("[Other]\r\nKeep=1\r\n"));
    // The entries ending in \r\n pin an empty value, since the bare key would also match one
    // followed by a path.
    for (const char* line : {"Color256Msg=True", "MouseSensitivity=4", "BackgroundColor=3", "StartupDialog=2", "ViewFullScreen=False",
                             "StretchImages=True", "EnlargeImages=False", "TopMostWindow=False", "SoundFile=\r\n", "CDTrack=4",
                             "SlideInterval=12", "LoopSlideShow=True", "PasswordDelay=2", "SaveSlides=False",
                             "LastOpenedFile=\r\n", "LastSlideShow=\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
}

TEST_F(PackageFilesTest, SetupFileNamesTheShowByItsBareName)
{
    machine.makeDir("C:\\Pack\\");
    gPackageDestination = "C:\\Pack\\";
    gPackageName = "Holiday";
    gPackageSize = "9.5";
    gPackageScreenSaver = platform::False;
    gPackageDefaultSaver = platform::True;
    gPackageShortcut = platform::True;
    ASSERT_TRUE(WritePackageSetupIni("holiday.cvq"));
    // The second write must replace the name within the existing file. The comparison covers the
    // whole file, so a doubled key or section would fail it.
    gPackageName = "Holiday 2";
    ASSERT_TRUE(WritePackageSetupIni("holiday.cvq"));
    EXPECT_EQ(machine.readFile("C:\\Pack\\setup.ini"),
              "[Corvala Setup]\r\nSlideShowFile=holiday.cvq\r\nSlideShowName=Holiday 2\r\nInstallSize=9.5\r\n"
              "ScreenSaver=False\r\nMakeDefaultSaver=True\r\nSlideShowShortcut=True\r\n");
}

TEST_F(PackageFilesTest, AnUnwritableFolderIsReported)
{
    machine.makeDir("C:\\Pack\\");
    gPackageDestination = "C:\\Pack\\";
    // Without write permission on the folder no new file can be created in it. Both writers report
    // this by returning false.
    QFile::setPermissions(machine.host("C:\\Pack"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(WritePackageSetupIni("a.cvq"));
    EXPECT_FALSE(WritePackageSettingsFile());
    // The checks above are EXPECT, which do not leave the test on failure, so the permission is
    // restored either way.
    QFile::setPermissions(machine.host("C:\\Pack"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The build's copies, written from the package layout: name, origin and name in the package.
TEST(PackageProgramFiles, BuildCopiesInTheirOrder)
{
    struct Row { const char* name; package::Origin origin; const char* source; bool optional; };
    using O = package::Origin;
    const Row expected[] = {
        {"CORVMAIN.EXE", O::ProgramFolder, "", false}, {"CORVMAIN.HLP", O::ProgramFolder, "", false},
        {"README.TXT", O::ProgramFolder, "", false},   {"TIPOFDAY.DAT", O::ProgramFolder, "", false},
        {"CVQ.ICO", O::ProgramFolder, "", false},      {"CORVMAIN.ICO", O::ProgramFolder, "", false},
        {"SETUP.EXE", O::ProgramFolder, "", true},     {"SETUP.LST", O::ProgramFolder, "", true},
        {"SETUP1.EXE", O::ProgramFolder, "", true},    {"UN-SETUP.EXE", O::ProgramFolder, "", true},
        {"CORVSCR.SCR", O::SystemFolder, "Corvala Screen Saver.SCR", false},
        {"CORVSCR.DAT", O::SystemThenProgram, "", false},
    };
    const auto copies = package::buildCopies();
    // This must stop the test on a mismatch, because the loop indexes expected by the size of
    // copies.
    ASSERT_EQ(copies.size(), std::size(expected));
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_STREQ(copies[i].name, expected[i].name);
        EXPECT_EQ(copies[i].origin, expected[i].origin) << expected[i].name;
        // EXPECT_STREQ compares the text and tells null from "", so a copy without a source name
        // must carry an empty string.
        EXPECT_STREQ(copies[i].sourceName, expected[i].source);
        EXPECT_EQ(copies[i].optional, expected[i].optional) << expected[i].name;
    }
    // The full table is larger than the 12 build copies; only its size is pinned here, so adding
    // or dropping an entry means changing this number.
    EXPECT_EQ(package::programFiles().size(), 23u);
}

} // namespace
