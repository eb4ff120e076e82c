// Reading and writing slide show files.
#include <QFile>
#include <QTimer>
#include <sys/stat.h>

#include "NoFileOverride.h"
#include "SlideTestSupport.h"
#include "filetools/WaitCopyFrm.h"
#include "platform/Files.h"
#include "slideshow/SlideItemReader.h"
#include "slideshow/SlideShowFile.h"

using corvtest::UiSeams;
using namespace slidetest;

namespace {

// A version 1.5 file is joined from three pieces here: these two identification lines, ten
// settings lines, then a path and a description per slide. Tests swap, shorten or extend one piece
// to reach a particular outcome, so a change to this text changes the input of each test that uses
// it. The results are read back from the g... globals that the loader fills.
const QByteArray Header15 = "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n";
// Settings lines 3..12: sound 1, file, track 3, loop, 7 s, random, names, descriptions, loop, gif.
const QByteArray Settings15 = "1\r\n\"C:\\Music\\a.wav\"\r\n3\r\n-1\r\n7\r\n0\r\n-1\r\n-1\r\n0\r\n-1\r\n";

// Entries are numbered from 0, so a name tells the index it should load into: slides15(2) yields
// p0.jpg, d, p1.jpg, d, one item per line.
QByteArray slides15(int count, const QByteArray& description = "d")
{
    QByteArray out;
    // An estimate only. With the default description the longest entry used, p29999.jpg, takes 19
    // bytes; longer descriptions just make the array grow.
    out.reserve(count * 24);
    for (int i = 0; i < count; ++i)
        out += "\"p" + QByteArray::number(i) + ".jpg\"\r\n\"" + description + "\"\r\n";
    return out;
}

// Fixture for reading: a test writes bytes to one path, loads that path and then checks the
// globals and the message boxes collected so far.
class LoadTest : public SlideTest {
protected:
    QString show = QStringLiteral("C:\\Shows\\a.cvq");
    // Loops call this again for the same path, so each case counts on the former content being
    // replaced.
    void write(const QByteArray& bytes) { machine.writeFile(show, bytes); }
};

TEST_F(LoadTest, ReadsVersion15WithAllSettingsAndSlides)
{
    // The first slide has both items on one line and the second has them on two, which must read
    // alike. The comma inside quotes belongs to the text, and the quoted empty string is a
    // description that is present but empty.
    write(Header15 + Settings15 + "\"C:\\Pics\\one.jpg\",\"first, with a comma\"\r\n\"sub\\two.gif\"\r\n\"\"\r\n");
    // Set beforehand so that the check for 0 below proves the load itself clears the flag.
    gSlideShowChanged = platform::True;
    EXPECT_TRUE(LoadSlideShowFile(show));

    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(gSoundMode, 1);
    EXPECT_EQ(gSoundFile, "C:\\Music\\a.wav");
    EXPECT_EQ(gCDTrack, 3);
    EXPECT_EQ(gSoundLoop, -1);
    EXPECT_EQ(gSlideInterval, 7);
    EXPECT_EQ(gRandomSlides, 0);
    EXPECT_EQ(gShowFilenames, -1);
    EXPECT_EQ(gShowDescription, -1);
    EXPECT_EQ(gLoopSlideShow, 0);
    EXPECT_EQ(gAnimateGIF89, -1);
    EXPECT_EQ(gSlideFile[0], "C:\\Pics\\one.jpg");
    EXPECT_EQ(gSlideDescription[0], "first, with a comma");
    EXPECT_EQ(gSlideFile[1], "sub\\two.gif");
    EXPECT_EQ(gSlideDescription[1], "");
    // An empty path after the last slide is how the end of the list shows in the array.
    EXPECT_TRUE(gSlideFile[2].isEmpty());
    EXPECT_EQ(gLastSlideShow, show);
    EXPECT_EQ(gRecentShow[1], show);
    EXPECT_EQ(gSlideShowChanged, 0);
    EXPECT_EQ(gReturnText, "Slide Show");
}

TEST_F(LoadTest, ConvertsVersion1X)
{
    write("\"Corvala Slide Show\"\r\n\"Version 1.X\"\r\n0\r\n\"\"\r\n0\r\n0\r\n12\r\n-1\r\n0\r\n\"a.jpg\"\r\n\"b.jpg\"\r\n");
    // The two settings seeded here are absent from the old format and are treated differently: the
    // description flag is forced to 0, while the GIF flag keeps its earlier value, -1 here and 0
    // in ConvertedVersion1XIsSavedAsVersion15.
    gAnimateGIF89 = platform::True;
    gShowDescription = platform::True;
    // The old format brings no descriptions, so text left from an earlier show would attach itself
    // to the new slide unless the load clears it.
    gSlideDescription[0] = QStringLiteral("stale");
    // The answer has to be in place before the load, because the box opens and is answered inside
    // that call.
    UiSeams::answerMsgBox(ui::kOK);
    LoadSlideShowFile(show);

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].buttons, 64);
    EXPECT_EQ(boxes()[0].title, "Corvala");
    EXPECT_EQ(boxes()[0].prompt, "This Slide Show file was created with an earlier version of Corvala.\r\n\r\nNOTE:\r\n\r\n"
                                 "When the file is saved, it will be stored in the new format...");
    EXPECT_EQ(gSlideInterval, 12);
    EXPECT_EQ(gRandomSlides, -1);
    EXPECT_EQ(gShowDescription, 0);
    EXPECT_EQ(gLoopSlideShow, -1);
    EXPECT_EQ(gAnimateGIF89, -1);
    EXPECT_EQ(gSlideFile[1], "b.jpg");
    EXPECT_TRUE(gSlideDescription[0].isEmpty());
    // The file on disk is still in the old format, so a converted show counts as changed until it
    // is saved.
    EXPECT_EQ(gSlideShowChanged, -1);

    // As screen saver: no note, and the show does not count as changed.
    gScreenSaverMode = platform::True;
    LoadSlideShowFile(show);
    // The count is still the one from the first load, so the second load opened no box.
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(gSlideShowChanged, 0);
    EXPECT_EQ(gReturnText, "Screen Saver");
}

TEST_F(LoadTest, CutsLongDescriptionsTo200Characters)
{
    // 250 characters go in and the first 200 are kept, without a message or a failure.
    write(Header15 + Settings15 + slides15(1, QByteArray(250, 'x')));
    LoadSlideShowFile(show);
    EXPECT_EQ(gSlideDescription[0], QString(200, 'x'));
}

// The 30,000 slides fill indexes 0 to 29999, and index 30000 has to stay empty as the end mark.
// The message depends on whether a further entry follows, not on the limit being reached: 30001
// entries bring it up, exactly 30000 do not.
TEST_F(LoadTest, StopsAt30000SlidesWithTheLimitMessageWhenMoreFollow)
{
    const struct {
        int count;
        QByteArray tail;
        bool told;
    } cases[] = {
        {30005, {}, true},
        {30001, {}, true},
        {30000, {}, false},         // nothing remains to be ignored
        {30000, "\r\n\r\n", false}, // blank lines are no entries
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        write(Header15 + Settings15 + slides15(c.count) + c.tail);
        // Left in place, this text would look like one more slide after the last, so the load has
        // to clear the slot in all four cases.
        gSlideFile[30000] = QStringLiteral("stale");
        // Boxes pile up over the whole loop, so each case compares with the count taken just
        // before its own load.
        const size_t before = boxes().size();
        if (c.told)
            UiSeams::answerMsgBox(ui::kOK);
        // Reaching the limit is not a failure: the call still returns true and the show is
        // recorded as the last one opened.
        EXPECT_TRUE(LoadSlideShowFile(show));
        ASSERT_EQ(boxes().size(), before + (c.told ? 1 : 0));
        if (c.told) {
            EXPECT_EQ(boxes().back().prompt, "The maximum of 30,000 slides has been loaded. Any remaining images in the "
                                             "Slide Show file will be ignored...");
            EXPECT_EQ(boxes().back().buttons, 4144);
        }
        EXPECT_EQ(gSlideFile[29999], "p29999.jpg");
        EXPECT_TRUE(gSlideFile[30000].isEmpty());
        EXPECT_EQ(gLastSlideShow, show);
    }
}

// A path must be followed by a description, even an empty one. Here the third path is the last
// item, so the read of its description runs past the end and the load returns false.
TEST_F(LoadTest, FileEndingAfterAPathReportsTheDataFailure)
{
    write(Header15 + Settings15 + slides15(2) + "\"last.jpg\"\r\n");
    // A known old value shows that a failed load does not record the show as the last one.
    gLastSlideShow = QStringLiteral("C:\\old.cvq");
    UiSeams::answerMsgBox(ui::kOK);
    EXPECT_FALSE(LoadSlideShowFile(show));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, "An error occurred while reading Slide Show data.\r\n\r\nInput past end of file...");
    EXPECT_EQ(boxes()[0].buttons, 4112);
    // The path was stored before the read of its description failed, so after a false return the
    // globals hold the part of the list read so far.
    EXPECT_EQ(gSlideFile[2], "last.jpg");
    EXPECT_TRUE(gSlideDescription[2].isEmpty());
    EXPECT_EQ(gLastSlideShow, "C:\\old.cvq");
    EXPECT_TRUE(gRecentShow[1].isEmpty());
}

// Lines that are blank or hold only spaces are skipped at the end and do not start an entry. A
// quoted empty string is different: it counts as an item, as the empty path in
// RoundTripsItsOwnOutput shows.
TEST_F(LoadTest, TrailingBlankLinesEndTheFile)
{
    write(Header15 + Settings15 + slides15(2) + "\r\n\r\n  \r\n");
    LoadSlideShowFile(show);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(gSlideFile[1], "p1.jpg");
    EXPECT_TRUE(gSlideFile[2].isEmpty());
}

TEST_F(LoadTest, ItemsMayShareALineAndLinesMayEndInLfOrCr)
{
    // Items end at a comma or at a line end, whichever comes first, so both header items and all
    // ten settings can share lines. The line ends here are LF, a lone CR, then LF again.
    write("\"Corvala Slide Show\",\"Version 1.5\"\n1,\"s.mid\",0,0,5,0,0,0,-1,0\r\"a.jpg\",\"x\"\n");
    LoadSlideShowFile(show);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(gSoundFile, "s.mid");
    EXPECT_EQ(gSlideInterval, 5);
    EXPECT_EQ(gSlideFile[0], "a.jpg");
    EXPECT_EQ(gSlideDescription[0], "x");
}

TEST_F(LoadTest, ReadsWindows1252AndUtf8Text)
{
    // The first slide's bytes E9 and 80 are not valid UTF-8 and are read as Windows-1252, while
    // the second slide's are well-formed UTF-8. Both sit in one file, so the encoding cannot be
    // decided once for the whole file. In these literals a hex escape swallows every hex digit
    // after it, so the next character must not be one.
    write(Header15 + Settings15 + "\"caf\xE9.jpg\"\r\n\"\x80 5\"\r\n\"\xC3\xA9t\xC3\xA9.jpg\"\r\n\"\xE2\x82\xAC\"\r\n");
    LoadSlideShowFile(show);
    EXPECT_EQ(gSlideFile[0], QString::fromUtf8("café.jpg"));
    EXPECT_EQ(gSlideDescription[0], QString::fromUtf8("€ 5"));
    EXPECT_EQ(gSlideFile[1], QString::fromUtf8("été.jpg"));
    EXPECT_EQ(gSlideDescription[1], QString::fromUtf8("€"));
}

// One refused file with the box it must bring up; the name only labels failures and picks the
// cases that get the extra interval check.
struct BadFile {
    const char* name;
    QByteArray bytes;
    QString prompt;
    int buttons;
};

// Each refusal must show exactly one box, return false, leave the slide list empty and keep the
// last show. Content that is not a usable show and errors met while reading the header differ in
// both text and button value.
TEST_F(LoadTest, RefusesBadFilesWithTheirMessages)
{
    const QString notValid = QStringLiteral(
        "The selected file is not a valid Corvala Slide Show file...\r\n\r\n"
        "Filenames with .CVQ in the last 4 positions are normally associated with Corvala files.");
    const QString headerError = QStringLiteral("An error occurred while reading the Slide Show file header.\r\n\r\n");
    QByteArray binary(3 * 1024 * 1024, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) & 0xFF);
    // The header text is compared with its case. The truncated file stops after two of the ten
    // settings, and 70000 does not fit in 16 bits. An unknown version under a correct first line
    // gets its own message, which quotes the version found.
    const std::vector<BadFile> cases = {
        {"header case", "\"corvala slide show\"\r\n\"Version 1.5\"\r\n", notValid, 4144},
        {"binary", binary, notValid, 4144},
        {"empty", "", headerError + "Input past end of file...", 4112},
        {"truncated header", Header15 + "1\r\n\"x\"\r\n", headerError + "Input past end of file...", 4112},
        {"number too large", Header15 + "70000\r\n", headerError + "Overflow...", 4112},
        {"not a number", Header15 + "loud\r\n", headerError + "Type mismatch...", 4112},
        {"other release", "\"Corvala Slide Show\"\r\n\"Version 2.0\"\r\n",
         "The selected Slide Show file was created with a different release (Version 2.0) of Corvala.\r\n\r\n"
         "You are currently running:\tVersion: "
             + ProgramVersionText() + "\r\n\r\nUnable to open this Slide Show...",
         4144},
    };
    for (const auto& c : cases) {
        write(c.bytes);
        // The cases share the globals, so the list is emptied first; otherwise the check on the
        // first slide could see an earlier case's data.
        ClearSlideList();
        // A marker value: a file refused for its first two lines must not have touched the
        // settings, which the last check of the loop confirms for two such cases.
        gSlideInterval = 42;
        gLastSlideShow = QStringLiteral("C:\\old.cvq");
        const size_t before = boxes().size();
        UiSeams::answerMsgBox(ui::kOK);
        EXPECT_FALSE(LoadSlideShowFile(show)) << c.name;
        ASSERT_EQ(boxes().size(), before + 1) << c.name;
        EXPECT_EQ(boxes().back().prompt, c.prompt) << c.name;
        EXPECT_EQ(boxes().back().buttons, c.buttons) << c.name;
        EXPECT_EQ(boxes().back().title, "Corvala") << c.name;
        EXPECT_TRUE(gSlideFile[0].isEmpty()) << c.name;
        EXPECT_EQ(gLastSlideShow, "C:\\old.cvq") << c.name;
        if (QByteArray(c.name) == "other release" || QByteArray(c.name) == "header case")
            EXPECT_EQ(gSlideInterval, 42) << c.name;
    }
}

// Nothing is written first, so the folder is absent as well and the reason is a missing path, not
// a missing file. The recent entry is seeded to show that the failed load removes it.
TEST_F(LoadTest, MissingFileIsReportedAndDroppedFromTheRecentShows)
{
    gRecentShow[1] = show;
    UiSeams::answerMsgBox(ui::kOK);
    EXPECT_FALSE(LoadSlideShowFile(show));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt.toStdString(), "Unable to open Slide Show file.\r\n\r\nC:\\Shows\\a.cvq\r\n\r\nPath not found...");
    EXPECT_EQ(boxes()[0].buttons, 4112);
    EXPECT_TRUE(gRecentShow[1].isEmpty());
}

TEST_F(LoadTest, ShowsThatCannotBeReadAreNamedWithTheSystemsReason)
{
    // Devices, pipes and folders are refused before any read (a pipe would wait); a file the
    // user may not read says so.
    const QString pipe = QStringLiteral("C:\\Shows\\pipe.cvq");
    const QString locked = QStringLiteral("C:\\Shows\\locked.cvq");
    // Writing any file first creates the Shows folder, which mkfifo needs because it does not
    // create parent folders.
    write(Header15);
    ASSERT_EQ(::mkfifo(QFile::encodeName(machine.host(pipe)).constData(), 0600), 0);
    machine.makeHostDir(machine.host("C:\\Shows\\folder.cvq"));
    machine.writeFile(locked, Header15 + Settings15);
    // Mode 0 takes away all permissions, so opening the file fails although it exists and its
    // content is valid as far as it goes.
    ASSERT_EQ(::chmod(QFile::encodeName(machine.host(locked)).constData(), 0), 0);
    // Mapping a drive letter to the host's /dev lets Y:\zero name a real device through an
    // ordinary looking path.
    machine.addDrive(platform::DriveInfo{QLatin1Char('Y'), QStringLiteral("/dev")});
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {QStringLiteral("Y:\\zero"), QStringLiteral("Not a regular file (a device, pipe or socket)")},
        {pipe, QStringLiteral("Not a regular file (a device, pipe or socket)")},
        {QStringLiteral("C:\\Shows\\folder.cvq"), QStringLiteral("Path/File access error")},
        {locked, QStringLiteral("Permission denied")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const size_t before = boxes().size();
        UiSeams::answerMsgBox(ui::kOK);
        {
            // Permission bits do not hold back a privileged process, so the locked file gives its
            // reason only while they apply. The braces end this object's life right after the
            // load, before the checks run.
            corvtest::NoFileOverride asUser;
            EXPECT_FALSE(LoadSlideShowFile(c.path));
        }
        ASSERT_EQ(boxes().size(), before + 1);
        EXPECT_EQ(boxes().back().prompt, "Unable to open Slide Show file.\r\n\r\n" + c.path + "\r\n\r\n" + c.reason + "...");
        EXPECT_EQ(gSlideFile[0], QString());
    }
}

// Loading keeps entry texts as they stand: no path is resolved, checked for existence or opened,
// so names that climb upwards or lie on an unknown drive load without a message.
TEST_F(LoadTest, HostilePathsAreOnlyStoredNeverFollowed)
{
    const QByteArray longPath = "\"" + QByteArray(100000, 'a') + "\"\r\n\"\"\r\n";
    write(Header15 + Settings15 + "\"..\\..\\..\\etc\\passwd\"\r\n\"\"\r\n\"Z:\\dev\\zero\"\r\n\"\"\r\n" + longPath);
    LoadSlideShowFile(show);
    // No box also means that the cut line did not upset the pairing: the rest of it is skipped and
    // the empty string after it is still read as its description.
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(gSlideFile[0], "..\\..\\..\\etc\\passwd");
    EXPECT_EQ(gSlideFile[1], "Z:\\dev\\zero");
    // An overlong line is cut where no path could reach.
    EXPECT_LE(gSlideFile[2].size(), 4096);
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

TEST_F(LoadTest, AnEntryNamesOneFileWhateverItsSeparators)
{
    // The player's reading, with the show's folder as the current folder: D:'s current folder
    // is D:'s own.
    machine.addDrive(QChar('D'), platform::DriveType::Fixed);
    // D: needs a current folder of its own, because D:a.bmp has no leading backslash and so
    // resolves against it, giving D:\Cur\a.bmp.
    machine.makeDir(QStringLiteral("D:\\Cur"));
    platform::Drives::setCurrentDir(QStringLiteral("D:\\Cur"));
    // Both separators count alike, and dots are resolved without climbing above the root: five
    // steps up from C:\Shows\x still give C:\a.bmp. C:pics/a.bmp uses the show's folder because
    // that lies on the same drive. Network paths and an empty entry give an empty result.
    const struct {
        QString entry, path;
    } cases[] = {
        {"pics/photo.bmp", "C:\\Shows\\x\\pics\\photo.bmp"},
        {"pics\\photo.bmp", "C:\\Shows\\x\\pics\\photo.bmp"},
        {"./pics/./a.bmp", "C:\\Shows\\x\\pics\\a.bmp"},
        {"pics/../a.bmp", "C:\\Shows\\x\\a.bmp"},
        {"../../../../../a.bmp", "C:\\a.bmp"},
        {"/Root\\a.bmp", "C:\\Root\\a.bmp"},
        {"c:/Other//a.bmp", "C:\\Other\\a.bmp"},
        {"C:pics/a.bmp", "C:\\Shows\\x\\pics\\a.bmp"},
        {"D:a.bmp", "D:\\Cur\\a.bmp"},
        {"D:\\..\\a.bmp", "D:\\a.bmp"},
        {"\\\\server\\share\\a.bmp", ""},
        {"//server/share/a.bmp", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlideEntryPath(c.entry, QStringLiteral("C:\\Shows\\x")), c.path) << c.entry.toStdString();
}

// Fixture for writing. Slide paths come from the linked editor's items, or from gSlideFile when
// gSaveFromArray is set; descriptions come from gSlideDescription in both cases, and gSlideCount
// says how many to write.
class SaveTest : public SlideTest {
protected:
    FakeEditor editor;
    QString folder = QStringLiteral("C:\\Shows\\");
    void SetUp() override
    {
        SlideTest::SetUp();
        machine.makeDir(folder);
        // The link is a pointer to this fixture's own member, through which a save reads the items
        // and writes back the relative names and the new file name.
        setSlideEditorLink(&editor);
        // These values reappear in the text built by header(), so the two have to be changed
        // together.
        gSoundMode = 1;
        gSlideInterval = 9;
        gLoopSlideShow = platform::True;
    }
    QByteArray file(const QString& name = QStringLiteral("a.cvq")) { return machine.readFile(folder + name); }
    // Builds the twelve lines expected for the state made in SetUp: interval 9 and loop -1 are
    // fixed here, and only the sound mode and sound file vary.
    static QByteArray header(const QByteArray& sound, int soundMode = 1)
    {
        return "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n" + QByteArray::number(soundMode) + "\r\n\"" + sound
               + "\"\r\n0\r\n0\r\n9\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n";
    }
};

TEST_F(SaveTest, ShowWithoutSlidesIsTheTwelveHeaderLines)
{
    gSlideCount = 0;
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
    EXPECT_EQ(file(), header(""));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(WaitCopyFrm::isLoaded());
    EXPECT_EQ(gLastSlideShow, "C:\\Shows\\a.cvq");
    EXPECT_EQ(editor.filename, "C:\\Shows\\a.cvq");
    EXPECT_EQ(gRecentShow[1], "C:\\Shows\\a.cvq");
}

// The editor's items are kept names, spelled as their folders spell them: one inside the show's
// folder so spelled is written relative to it (another spelling is another folder).
TEST_F(SaveTest, EditorItemsInsideTheFolderBecomeRelative)
{
    // A picture already inside the show's folder needs no copy, so both settings must give the
    // same file.
    for (qint16 saveSlides : {platform::False, platform::True}) {
        // Set again on each pass, because the save before has replaced the item with its relative
        // name.
        editor.items = {QStringLiteral("C:\\Shows\\sub\\b.jpg")};
        machine.writeFile(QStringLiteral("C:\\Shows\\sub\\b.jpg"), "b");
        gSaveSlides = saveSlides;
        gSlideCount = 1;
        gSlideDescription[0] = QStringLiteral("a, b");
        gSlideShowChanged = platform::True;
        SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
        EXPECT_EQ(file(), header("") + "\"sub\\b.jpg\"\r\n\"a, b\"\r\n");
        EXPECT_EQ(editor.items, QStringList{"sub\\b.jpg"});
        EXPECT_EQ(gSlideShowChanged, 0);
    }
}

// The first save keeps the full path in the file and copies nothing. The second starts from the
// same item, copies the picture beside the show and shortens both the written entry and the
// editor's item to c.jpg.
TEST_F(SaveTest, OutsidePicturesAreCopiedOnlyWithSaveSlides)
{
    machine.writeFile(QStringLiteral("C:\\Pics\\c.jpg"), "picture c");
    editor.items = {QStringLiteral("C:\\Pics\\c.jpg")};
    gSlideCount = 1;
    gSaveSlides = platform::False;
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
    EXPECT_TRUE(file().contains("\"C:\\Pics\\c.jpg\""));
    EXPECT_FALSE(platform::fileExists(QStringLiteral("C:\\Shows\\c.jpg")));

    gSaveSlides = platform::True;
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
    EXPECT_TRUE(file().contains("\r\n\"c.jpg\"\r\n"));
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Shows\\c.jpg")), "picture c");
    EXPECT_EQ(editor.items, QStringList{"c.jpg"});
}

// Unlike a slide, a sound file inside the show's folder keeps its full path until gSaveSlides is
// set. The mode is 1 throughout, from SetUp.
TEST_F(SaveTest, SoundFileIsRelativeOnlyWithSaveSlidesAndSoundMode1)
{
    gSoundFile = QStringLiteral("C:\\Shows\\music.mid");
    gSlideCount = 0;
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
    EXPECT_EQ(file(), header("C:\\Shows\\music.mid"));
    gSaveSlides = platform::True;
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
    EXPECT_EQ(file(), header("music.mid"));
    EXPECT_EQ(gSoundFile, "music.mid");
}

TEST_F(SaveTest, RoundTripsItsOwnOutput)
{
    gSaveFromArray = platform::True;
    gSoundMode = 2;
    gSoundFile = QStringLiteral("D:\\x.wav");
    gCDTrack = 99;
    gSoundLoop = platform::True;
    gSlideInterval = 60;
    gRandomSlides = platform::True;
    gShowFilenames = platform::True;
    gShowDescription = platform::True;
    gLoopSlideShow = platform::False;
    gAnimateGIF89 = platform::True;
    // The texts cover commas inside quotes, a character outside Windows-1252, an empty description
    // and an empty path. None of the paths lies in the show's folder, so none is shortened and the
    // same strings must come back.
    const QStringList files = {"C:\\Pics\\a b.jpg", "rel\\c,d.gif", "D:\\\u00e9\u4e2d.bmp", ""};
    const QStringList descriptions = {"with, comma", "", "\u20ac and \u4e2d", "empty path"};
    for (int i = 0; i < files.size(); ++i) {
        gSlideFile[i] = files[i];
        gSlideDescription[i] = descriptions[i];
    }
    // The count includes the entry with the empty path, so the save goes by this number and does
    // not stop at an empty slot.
    gSlideCount = qint16(files.size());
    SaveSlideShowFile(folder, QStringLiteral("r.cvq"));
    ASSERT_TRUE(boxes().empty());
    EXPECT_EQ(editor.filename, "Untitled.cvq"); // saving from the array leaves the editor alone

    // Clearing the state first means that the values checked below can only have come from the
    // file.
    ResetModuleVariables();
    gCrLfCrLf = QStringLiteral("\r\n\r\n");
    LoadSlideShowFile(folder + "r.cvq");
    ASSERT_TRUE(boxes().empty());
    EXPECT_EQ(gSoundMode, 2);
    EXPECT_EQ(gSoundFile, "D:\\x.wav");
    EXPECT_EQ(gCDTrack, 99);
    EXPECT_EQ(gSoundLoop, -1);
    EXPECT_EQ(gSlideInterval, 60);
    EXPECT_EQ(gRandomSlides, -1);
    EXPECT_EQ(gShowFilenames, -1);
    EXPECT_EQ(gShowDescription, -1);
    EXPECT_EQ(gLoopSlideShow, 0);
    EXPECT_EQ(gAnimateGIF89, -1);
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(gSlideFile[i], files[i]) << i;
        EXPECT_EQ(gSlideDescription[i], descriptions[i]) << i;
    }
}

// The seven old settings grow to ten: descriptions 0, loop -1 and GIF 0 are added, each slide
// gains a description line, and the path inside the folder becomes a.jpg. Saving also clears the
// changed flag set by the conversion.
TEST_F(SaveTest, ConvertedVersion1XIsSavedAsVersion15)
{
    machine.writeFile(folder + "old.cvq", "\"Corvala Slide Show\"\r\n\"Version 1.X\"\r\n0\r\n\"\"\r\n0\r\n0\r\n4\r\n0\r\n0\r\n\"C:\\Shows\\a.jpg\"\r\n");
    UiSeams::answerMsgBox(ui::kOK);
    LoadSlideShowFile(folder + "old.cvq");
    gSaveFromArray = platform::True;
    gSlideCount = 1;
    SaveSlideShowFile(folder, QStringLiteral("old.cvq"));
    EXPECT_EQ(file("old.cvq"),
              "\"Corvala Slide Show\"\r\n\"Version 1.5\"\r\n0\r\n\"\"\r\n0\r\n0\r\n4\r\n0\r\n0\r\n0\r\n-1\r\n0\r\n\"a.jpg\"\r\n\"\"\r\n");
    EXPECT_EQ(gSlideShowChanged, 0);
}

// The first item would become x.jpg in a finished save. It must keep its full path here, so the
// editor's items may be rewritten only once nothing can stop the save any more.
TEST_F(SaveTest, CancelLeavesTheOldFileAndTheShowState)
{
    machine.writeFile(folder + "a.cvq", "old show");
    machine.writeFile(QStringLiteral("C:\\Pics\\c.jpg"), "c");
    editor.items = {QStringLiteral("C:\\Shows\\x.jpg"), QStringLiteral("C:\\Pics\\c.jpg")};
    gSlideCount = 2;
    gSaveSlides = platform::True;
    gSlideShowChanged = platform::True;
    gLastSlideShow = QStringLiteral("C:\\before.cvq");
    // The user presses Cancel as soon as the window lets events run.
    QTimer::singleShot(0, [] {
        // The zero timer fires when the save first processes events, and the window exists only
        // during the save. If no window were up, nothing would be clicked and the check for the
        // cancel box would fail.
        if (WaitCopyFrm::isLoaded())
            WaitCopyFrm::instance().CmdCancel->click();
    });
    UiSeams::answerMsgBox(ui::kOK);
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, "Save was canceled before it could complete, the slide show file was left as it was...");
    EXPECT_EQ(boxes()[0].buttons, 48);
    EXPECT_FALSE(WaitCopyFrm::isLoaded());
    EXPECT_EQ(file(), "old show");
    EXPECT_EQ(editor.items[0], "C:\\Shows\\x.jpg");
    EXPECT_EQ(editor.filename, "Untitled.cvq");
    EXPECT_EQ(gSlideShowChanged, -1);
    EXPECT_EQ(gLastSlideShow, "C:\\before.cvq");
}

// A picture that cannot be copied stops the whole save. The item before it and the sound path,
// both of which a finished save would shorten, have to stay as they were, and the show does not
// enter the recent list.
TEST_F(SaveTest, FailedPictureCopyLeavesTheOldFileAndRewritesNothing)
{
    machine.writeFile(folder + "a.cvq", "old show");
    // Writing the sound also creates C:\Pics, which is why the missing picture is reported as a
    // missing file and not as a missing path.
    machine.writeFile(QStringLiteral("C:\\Pics\\m.wav"), "sound");
    gSoundFile = QStringLiteral("C:\\Pics\\m.wav");
    editor.items = {QStringLiteral("C:\\Shows\\in.jpg"), QStringLiteral("C:\\Pics\\missing.jpg")};
    gSlideCount = 2;
    gSaveSlides = platform::True;
    UiSeams::answerMsgBox(ui::kOK);
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));

    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt.toStdString(),
              "Unable to copy all images to slide show directory...\r\n\r\nC:\\Pics\\missing.jpg\r\n\r\nFile not found...");
    EXPECT_EQ(boxes()[0].buttons, 16);
    EXPECT_EQ(file(), "old show");
    EXPECT_EQ(editor.items[0], "C:\\Shows\\in.jpg");
    EXPECT_EQ(gSoundFile, "C:\\Pics\\m.wav");
    EXPECT_EQ(gRecentShow[1], "");
}

// A sound that cannot be copied is reported but does not stop the save, in contrast to a picture:
// the show is written with the sound's original full path.
TEST_F(SaveTest, FailedSoundCopyKeepsTheOriginalPath)
{
    gSoundFile = QStringLiteral("C:\\Music\\gone.wav");
    gSaveSlides = platform::True;
    gSlideCount = 0;
    UiSeams::answerMsgBox(ui::kOK);
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt.toStdString(), "Unable to copy the sound file to the slide show directory...\r\n\r\nPath not found...");
    EXPECT_EQ(file(), header("C:\\Music\\gone.wav"));
    EXPECT_EQ(gSoundFile, "C:\\Music\\gone.wav");
}

// A copy is compared by content with the file that already has its name. The first picture differs
// from c.jpg and becomes c (2).jpg, the second is identical and reuses c.jpg, the third differs
// from both and becomes c (3).jpg, and the repeated first one shares c (2).jpg.
TEST_F(SaveTest, CopiesNeverReplaceADifferentFileOfTheSameName)
{
    machine.writeFile(folder + "c.jpg", "the show's own c");
    machine.writeFile(QStringLiteral("C:\\A\\c.jpg"), "another c");
    machine.writeFile(QStringLiteral("C:\\B\\c.jpg"), "the show's own c");
    machine.writeFile(QStringLiteral("C:\\D\\c.jpg"), "yet another c");
    editor.items = {QStringLiteral("C:\\A\\c.jpg"), QStringLiteral("C:\\B\\c.jpg"), QStringLiteral("C:\\D\\c.jpg"),
                    QStringLiteral("C:\\A\\c.jpg")};
    gSlideCount = 4;
    gSaveSlides = platform::True;
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
    ASSERT_TRUE(boxes().empty());
    EXPECT_EQ(machine.readFile(folder + "c.jpg"), "the show's own c");
    EXPECT_EQ(machine.readFile(folder + "c (2).jpg"), "another c");
    EXPECT_EQ(machine.readFile(folder + "c (3).jpg"), "yet another c");
    EXPECT_EQ(editor.items, (QStringList{"c (2).jpg", "c.jpg", "c (3).jpg", "c (2).jpg"}));
}

TEST_F(SaveTest, EntryNamesCannotReachOutsideTheFolder)
{
    machine.makeDir(QStringLiteral("C:\\Pics"));
    // The part after the last backslash is "..", "." or nothing, and none of these can name a copy
    // in the show's folder, so the save ends with the copy message.
    for (const QString& entry : {QStringLiteral("C:\\Pics\\.."), QStringLiteral("C:\\Pics\\."), QStringLiteral("C:\\Pics\\")}) {
        editor.items = {entry};
        gSlideCount = 1;
        gSaveSlides = platform::True;
        const size_t before = boxes().size();
        UiSeams::answerMsgBox(ui::kOK);
        SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
        ASSERT_EQ(boxes().size(), before + 1) << entry.toStdString();
        EXPECT_TRUE(boxes().back().prompt.startsWith("Unable to copy all images to slide show directory..."));
    }
    // A name with forward slashes keeps only its last part.
    machine.writeFile(QStringLiteral("C:\\Pics\\sub\\e.jpg"), "e");
    // This save still relies on the count of 1 and the gSaveSlides flag left by the loop.
    editor.items = {QStringLiteral("C:\\Pics/sub/e.jpg")};
    SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
    EXPECT_EQ(machine.readFile(folder + "e.jpg"), "e");
    EXPECT_EQ(editor.items, QStringList{"e.jpg"});
}

// Texts are stored between double quotes, one item per line, so a quote or line break inside one
// would end it early when read back. The save refuses such a path or description and leaves the
// existing file as it was.
TEST_F(SaveTest, TextsThatCannotBeStoredAreRefused)
{
    machine.writeFile(folder + "a.cvq", "old show");
    const QString cases[][2] = {{"C:\\Pics\\a\"b.jpg", ""}, {"C:\\Pics\\a.jpg", "line\r\nbreak"}, {"x.jpg", "say \"hi\""}};
    for (const auto& c : cases) {
        editor.items = {c[0]};
        gSlideDescription[0] = c[1];
        gSlideCount = 1;
        const size_t before = boxes().size();
        UiSeams::answerMsgBox(ui::kOK);
        SaveSlideShowFile(folder, QStringLiteral("a.cvq"));
        ASSERT_EQ(boxes().size(), before + 1);
        EXPECT_TRUE(boxes().back().prompt.contains("cannot hold a double quote")) << boxes().back().prompt.toStdString();
        EXPECT_EQ(file(), "old show");
    }
}

TEST_F(SaveTest, MissingFolderAndTooManySlidesFail)
{
    // With no slides to write, the missing folder is the only thing that can fail.
    gSlideCount = 0;
    UiSeams::answerMsgBox(ui::kOK);
    SaveSlideShowFile(QStringLiteral("C:\\Nowhere\\"), QStringLiteral("a.cvq"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt.toStdString(), "Unable to save slide show.\r\n\r\nC:\\Nowhere\\\r\n\r\nPath not found...");

    gSaveFromArray = platform::True;
    // The count asks for more entries than the array can supply, although it still fits the 16-bit
    // counter. Filling each slot with a plain name leaves the index as the only cause of failure.
    gSlideCount = 30002;
    for (int i = 0; i <= SlideListLast; ++i)
        gSlideFile[i] = QStringLiteral("x.jpg");
    UiSeams::answerMsgBox(ui::kOK);
    SaveSlideShowFile(folder, QStringLiteral("big.cvq"));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].prompt, "An error occurred while saving slide show data.\r\n\r\nSubscript out of range...");
    // The failure comes while slide data is being saved, yet no partly written show may be left
    // under the target name.
    EXPECT_FALSE(platform::fileExists(folder + "big.cvq"));
}

} // namespace
