// The editor's commands on the picture files behind its lists: delete and rename in the source
// list, the file explorer, and the information boxes, through the keys a person presses.
#include <QFile>

#include "EditorTest.h"
#include "RecordingLauncher.h"

#include "editor/ShowFiles.h"
#include "platform/Paths.h"
#include "platform/Shell.h"

namespace editortest {
namespace {

using corvtest::RecordingLauncher;

// Runs the editor's delete, rename, explore and information commands by key or click, then checks
// the files of the test machine, the global show state and the wording of the boxes. SetUp lays
// out a show folder with pictures in it and below it, and links that let one picture be reached by
// several paths. A typical test fills the View List, points the source panel at a folder, picks a
// row, queues the answers and presses the key last, because the command runs to its end before the
// key press returns.
class FileCmdTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // A placeholder that is not a readable show. SetUp only names it in the caption;
        // readShow() writes real show text over it where a test needs one loaded.
        machine.writeFile(QStringLiteral("C:\\Shows\\Trip.cvq"), "x");
        machine.writeFile(QStringLiteral("C:\\Shows\\bare.jpg"), "x");
        machine.writeFile(QStringLiteral("C:\\Shows\\sub\\deep.jpg"), "x");
        // C:\Alias is C:\Pics by another way; C:\Links\c.jpg is a link to C:\Pics\c.jpg.
        link(QStringLiteral("C:\\Pics"), QStringLiteral("C:\\Alias"));
        // The link is created inside this folder, so the folder has to exist first.
        machine.makeDir(QStringLiteral("C:\\Links"));
        link(QStringLiteral("C:\\Pics\\c.jpg"), QStringLiteral("C:\\Links\\c.jpg"));
        open();
        // Bare and relative entries are found from the folder of this caption, so bare.jpg means
        // C:\Shows\bare.jpg.
        ed().setFilenameCaption(QStringLiteral("C:\\Shows\\Trip.cvq"));
    }
    void link(const QString& target, const QString& linkPath)
    {
        // A failed assertion leaves only this helper; the caller goes on with its next line.
        ASSERT_TRUE(QFile::link(machine.host(target), machine.host(linkPath)));
    }
    // A drive path also finds a file whose letter case differs, so a true result does not prove
    // the exact spelling on disk.
    bool exists(const QString& path) { return QFile::exists(machine.host(path)); }
    // Selects exactly the source file of that name (a click on it).
    void pick(const QString& name)
    {
        ed().File1->setAllSelected(false);
        // The comparison respects letter case, which lets a test choose x.jpg while X.JPG is
        // listed as well.
        for (int i = 0; i < ed().File1->ListCount(); ++i)
            if (ed().File1->List(i) == name)
                return clickItem(ed().File1, i);
        // Records the failure without stopping the test, which then carries on with no row
        // selected.
        ADD_FAILURE() << "no source file " << name.toStdString();
    }
    // Queues one OK for each box the coming step will raise. The number must match, since TearDown
    // verifies the answers.
    static void ok(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            UiSeams::answerMsgBox(ui::kOK);
    }
    // Every way a show may name a picture, each paired with the file it names.
    struct Naming {
        const char* entry;
        const char* folder;
        const char* name;
    };
    // The show holds the entry, while the source panel opens the folder and picks the name. Names
    // are spelled as on disk because pick() respects case: the entry E.BMP is paired with e.bmp.
    static constexpr Naming kNamings[] = {
        {"C:\\Pics\\a.jpg", "C:\\Pics", "a.jpg"},       // absolute
        {"bare.jpg", "C:\\Shows", "bare.jpg"},           // bare, in the show's folder
        {"sub\\deep.jpg", "C:\\Shows\\sub", "deep.jpg"}, // a subfolder of the show's folder
        {"C:\\Alias\\b.jpg", "C:\\Pics", "b.jpg"},       // another spelling of the folder
        {"C:\\Links\\c.jpg", "C:\\Pics", "c.jpg"},       // a link to the picture
        {"c:\\pics\\E.BMP", "C:\\Pics", "e.bmp"},        // another letter case
    };
};

TEST_F(FileCmdTest, DeleteRefusesEveryPictureTheShowNamesHoweverItIsSpelled)
{
    for (const Naming& n : kNamings) {
        SCOPED_TRACE(n.entry);
        // The entry goes in through the loading code, not show(), so it takes the spelling that
        // loading gives it, as in real use.
        readShow(QStringLiteral("C:\\Shows\\Trip.cvq"), {QString::fromLatin1(n.entry)});
        source(QString::fromLatin1(n.folder));
        pick(QString::fromLatin1(n.name));
        // One answer only: the refusal comes in place of a confirmation, not after it.
        ok();
        key(ed().File1, Qt::Key_Delete);
        EXPECT_EQ(lastPrompt(), "Unable to delete this file, image is in the currently open slide show.\r\n\r\n"
                                "Remove this file from the View List and then try again...");
        EXPECT_TRUE(exists(QString::fromLatin1(n.folder) + "\\" + n.name));
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
    // A picture the show does not name goes after the shell's own question.
    show({"C:\\Pics\\a.jpg"});
    source(QStringLiteral("C:\\Pics"));
    pick(QStringLiteral("f.jpg"));
    // With the recycle bin off, the handler below must be told that the file is not going to the
    // trash.
    gUseRecycleBin = platform::False;
    QStringList asked;
    // Stands in for the shell's question and agrees to it, noting each path it is asked about.
    platform::setDeleteConfirmHandler([&](const QString& path, bool toTrash) {
        asked << path;
        EXPECT_FALSE(toTrash);
        return true;
    });
    key(ed().File1, Qt::Key_Delete);
    // The handler is shared by the program and refers to the local list, so it must be removed
    // before this test returns.
    platform::setDeleteConfirmHandler({});
    EXPECT_EQ(asked, QStringList{"C:\\Pics\\f.jpg"});
    EXPECT_FALSE(exists(QStringLiteral("C:\\Pics\\f.jpg")));
    // C:\Pics lists six pictures, as notes.txt is not one; five remain, which also shows that the
    // list was read again.
    EXPECT_EQ(ed().File1->ListCount(), 5);
}

// C:\Twins holds X.JPG and x.jpg. A source row whose file went after the listing is gone: the
// Delete key, alone or with several rows, never deletes the twin in its place.
TEST_F(FileCmdTest, DeleteOfARowWhoseFileWentLeavesItsCaseTwin)
{
    gUseRecycleBin = platform::False;
    QStringList asked;
    platform::setDeleteConfirmHandler([&](const QString& path, bool) {
        asked << path;
        return true;
    });
    show({"C:\\Pics\\a.jpg"});
    for (bool several : {false, true}) {
        SCOPED_TRACE(several ? "several rows" : "one row");
        asked.clear();
        // By host path: a drive path finds X.JPG for x.jpg.
        const QString twins = machine.hostDrive('C') + "/Twins/";
        // The files are written anew in each round, because the round before removed x.jpg. The
        // two spellings stay apart only on a host file system that respects letter case.
        machine.writeHostFile(twins + "X.JPG", "upper");
        machine.writeHostFile(twins + "x.jpg", "lower");
        machine.writeHostFile(twins + "y.jpg", "y");
        source(QStringLiteral("C:\\Twins"));
        // In the second round the panel is already on C:\Twins, so the list is made to take in the
        // rewritten files.
        ed().File1->Refresh();
        pick(QStringLiteral("x.jpg"));
        if (several) {
            // Ctrl adds y.jpg to the selection; a plain click would replace x.jpg.
            clickItem(ed().File1, ed().File1->Items().indexOf("y.jpg"), Qt::ControlModifier);
            UiSeams::answerMsgBox(ui::kYes); // delete all?
        }
        // Removed after the row is selected and with no refresh, so the list still shows a file
        // that is gone.
        ASSERT_TRUE(QFile::remove(twins + "x.jpg"));
        key(ed().File1, Qt::Key_Delete);
        // Holds in both rounds: one row has no file left to ask about, and with several rows the
        // single question before the batch replaces the one for each file.
        EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
        EXPECT_EQ(machine.readHostFile(twins + "X.JPG"), "upper");
        // With several rows the missing file does not stop the batch, so y.jpg still goes; with
        // one row it was never selected.
        EXPECT_EQ(exists(QStringLiteral("C:\\Twins\\y.jpg")), !several);
    }
    platform::setDeleteConfirmHandler({});
}

TEST_F(FileCmdTest, DeleteOfSeveralKeepsTheCurrentPictureAndStopsOnCancel)
{
    gUseRecycleBin = platform::False;
    // Makes b.jpg the open picture, which the batch must skip.
    gCurrentImage = QStringLiteral("C:\\Pics\\b.jpg");
    show({"C:\\Pics\\c.jpg"});
    source(QStringLiteral("C:\\Pics"));
    // In list order, a.jpg is deleted, b.jpg is refused and OK moves on, c.jpg is refused and
    // Cancel ends the batch. The later files d.gif and e.bmp stay although nothing protects them.
    ed().File1->setAllSelected(true);
    UiSeams::answerMsgBox(ui::kYes);    // delete all?
    UiSeams::answerMsgBox(ui::kOK);     // b.jpg is open
    UiSeams::answerMsgBox(ui::kCancel); // c.jpg is in the show: stop
    key(ed().File1, Qt::Key_Delete);
    // Fatal on a wrong count, because the next checks index into the boxes.
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].prompt, "Are you sure you want to delete ALL of the selected files?\r\n\r\n"
                                 "(Files will NOT be stored in the recycle bin.)");
    EXPECT_EQ(boxes()[0].title, "Corvala - [Delete Files]");
    EXPECT_EQ(boxes()[1].prompt, "Unable to delete file:\r\n\r\nC:\\Pics\\b.jpg\r\n\r\nImage is currently open...");
    EXPECT_FALSE(exists(QStringLiteral("C:\\Pics\\a.jpg")));
    for (const char* kept : {"C:\\Pics\\b.jpg", "C:\\Pics\\c.jpg", "C:\\Pics\\d.gif", "C:\\Pics\\e.bmp"})
        EXPECT_TRUE(exists(QString::fromLatin1(kept))) << kept;
}

TEST_F(FileCmdTest, RenameRewritesEverySlideOfTheFileAndFollowsTheCurrentPicture)
{
    // The show lies in C:\Pics, so the first four entries name one file: in full, bare, through
    // the linked folder and in capitals. The fifth is another picture and must keep its bare
    // spelling.
    readShow(QStringLiteral("C:\\Pics\\Trip.cvq"), {"C:\\Pics\\a.jpg", "a.jpg", "C:\\Alias\\a.jpg", "C:\\PICS\\A.JPG", "b.jpg"});
    for (int i = 0; i < 5; ++i)
        gSlideDescription[i] = "d" + QString::number(i);
    gCurrentImage = QStringLiteral("C:\\Pics\\a.jpg");
    gFavoriteFile[3] = QStringLiteral("C:\\Pics\\a.jpg");
    source(QStringLiteral("C:\\Pics"));
    pick(QStringLiteral("a.jpg"));
    // Typed without an extension, the name takes the old one in capitals, so a.jpg becomes
    // Sunset.JPG.
    UiSeams::answerInputBox(QStringLiteral("Sunset"));
    UiSeams::answerMsgBox(ui::kOK);
    key(ed().File1, Qt::Key_F11, Qt::AltModifier);
    EXPECT_TRUE(exists(QStringLiteral("C:\\Pics\\Sunset.JPG")));
    EXPECT_FALSE(exists(QStringLiteral("C:\\Pics\\a.jpg")));
    const QString now = QStringLiteral("C:\\Pics\\Sunset.JPG");
    // Each renamed slide now holds the full new path, even the one that was bare before.
    EXPECT_EQ(entries(), (QStringList{now, now, now, now, "b.jpg"}));
    // The descriptions are matched to slides by index alone, so the rewrite must neither move nor
    // drop an entry.
    EXPECT_EQ(descriptions(5), (QStringList{"d0", "d1", "d2", "d3", "d4"}));
    EXPECT_EQ(gSlideShowChanged, platform::True);
    EXPECT_EQ(gCurrentImage, now);
    EXPECT_EQ(gFavoriteFile[3], now);
    EXPECT_EQ(gRecent1, now);
    ASSERT_EQ(UiSeams::inputBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::inputBoxes()[0].prompt, "Enter a new name for the file:\r\n\r\nC:\\Pics\\a.jpg");
    EXPECT_EQ(UiSeams::inputBoxes()[0].defaultText, "a.jpg");
    // Only one notice was answered, so four rewritten slides are reported by one box and not by
    // four.
    EXPECT_EQ(lastPrompt(), "The old filename was in the current slide show, the entry for this slide was updated as a result...");
    EXPECT_EQ(boxes().back().title, "Corvala - [Rename Image]");
}

TEST_F(FileCmdTest, RenameNamesAndRefusals)
{
    machine.writeFile(QStringLiteral("C:\\Pics\\Beach.jpeg"), "x");
    // The rows build on each other: Beach.jpeg becomes Sunset.JPEG, then dusk.jpeg, then
    // Dawn.JPEG, and the refusals after that are tried on Dawn.JPEG. That is why DAWN.jpeg counts
    // as the same name; changing the order changes the expected results.
    struct Case {
        const char* typed;
        const char* result;  // the new file, or "" when refused
        const char* message; // the refusal
    } cases[] = {
        {"Sunset", "Sunset.JPEG", ""},
        {"dusk.jpeg", "dusk.jpeg", ""},
        {"Dawn.JPEG", "Dawn.JPEG", ""},
        {"C:\\x", "", "You may not include a path in the filename, unable to rename file..."},
        {"up/x", "", "You may not include a path in the filename, unable to rename file..."},
        {"..", "", "The filename may not start with a period (.), unable to rename file..."},
        {".", "", "The filename may not start with a period (.), unable to rename file..."},
        {"bad\x01name", "", "The filename may not hold control characters, unable to rename file..."},
        {"star*?", "", "The filename may not contain an asterisk (*) or a question mark (?), unable to rename file..."},
        {"DAWN.jpeg", "", "The new filename is the same as the current one, unable to rename file..."},
        {"a.jpeg", "", ""},
        {"A", "", ""},
    };
    // The last two meet files: a.jpeg is made first, then A.JPEG would be the same name.
    machine.writeFile(QStringLiteral("C:\\Pics\\a.jpeg"), "x");
    QString current = QStringLiteral("Beach.jpeg");
    source(QStringLiteral("C:\\Pics"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The list is read again so that pick() can find the file under the name the previous row
        // gave it.
        ed().File1->Refresh();
        pick(current);
        UiSeams::answerInputBox(QString::fromLatin1(c.typed));
        // An empty result marks a refusal, which raises one box; a successful rename raises none,
        // so an answer queued for it would be left over.
        if (!*c.result)
            ok();
        // The boxes add up over the whole loop, so the count is taken first to see what this row
        // alone raised.
        const size_t before = boxes().size();
        key(ed().File1, Qt::Key_F11, Qt::AltModifier);
        if (*c.result) {
            EXPECT_EQ(boxes().size(), before);
            EXPECT_TRUE(exists("C:\\Pics\\" + QString::fromLatin1(c.result)));
            EXPECT_FALSE(exists("C:\\Pics\\" + current));
            current = QString::fromLatin1(c.result);
            continue;
        }
        ASSERT_EQ(boxes().size(), before + 1);
        // A refused row with no message of its own is one where the new name meets an existing
        // file.
        if (*c.message)
            EXPECT_EQ(lastPrompt(), c.message);
        else
            EXPECT_EQ(lastPrompt(), "The filename that was specified already exists, unable to rename file...");
        EXPECT_TRUE(exists("C:\\Pics\\" + current));
    }
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Pics\\a.jpeg")), "x");
}

TEST_F(FileCmdTest, ExploreOpensTheFileManagerOnOneFolderArgument)
{
    RecordingLauncher::instance().setInstalled({"xdg-open"});
    // The launcher is a single shared object, so calls recorded earlier are dropped before
    // counting.
    RecordingLauncher::instance().clear();
    source(QStringLiteral("C:\\Pics"));
    machine.makeDir(QStringLiteral("C:\\Small"));
    show({"sub\\deep.jpg", "C:\\Pics\\a.jpg", "bare.jpg", "\\Small\\b.jpg", "sub/deep.jpg"});
    // With Shift, the key opens the source panel's folder from the source list and the show's own
    // folder from the View List. With Ctrl, below, it opens the folder of the current slide.
    key(ed().File1, Qt::Key_F8, Qt::ShiftModifier);
    key(ed().ListView, Qt::Key_F8, Qt::ShiftModifier);
    // Each slide's folder as the player finds its file.
    for (int row : {1, 0, 2, 3, 4}) {
        ed().ListView->setListIndex(row);
        key(ed().ListView, Qt::Key_F8, Qt::ControlModifier);
    }
    const auto calls = RecordingLauncher::instance().calls();
    const QString shows = platform::toHost(QStringLiteral("C:\\Shows\\"));
    const QString sub = platform::toHost(QStringLiteral("C:\\Shows\\sub\\"));
    // In order: the source folder, the show's folder, then slides 1, 0, 2, 3 and 4. The source
    // folder comes without a closing separator and the others with one.
    const QStringList expected = {platform::toHost(QStringLiteral("C:\\Pics")), shows, platform::toHost(QStringLiteral("C:\\Pics\\")),
                                  sub, shows, platform::toHost(QStringLiteral("C:\\Small\\")), sub};
    ASSERT_EQ(calls.size(), expected.size());
    // Comparing with a list of one proves that the path travels as a single argument and is not
    // split or joined with options.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(calls[i].args, QStringList{expected[i]}) << i;

    // The untitled show has no folder to show.
    ed().setFilenameCaption(QStringLiteral("Untitled.cvq"));
    show({});
    // Two answers for the two key presses: one is refused for want of a saved show, the other for
    // want of slides.
    ok(2);
    key(ed().ListView, Qt::Key_F8, Qt::ShiftModifier);
    key(ed().ListView, Qt::Key_F8, Qt::ControlModifier);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].prompt, "The current slide show has not been saved, no folder to browse...");
    EXPECT_EQ(boxes()[1].prompt, "There are no slides in the View List, unable to browse image folder...");
    // The count is unchanged, so neither refusal started the file manager.
    EXPECT_EQ(RecordingLauncher::instance().calls().size(), expected.size());
}

TEST_F(FileCmdTest, PictureTypesByTheEndOfThePath)
{
    machine.writeFile(QStringLiteral("C:\\Pics\\anim.gif"), "GIF89a....");
    machine.writeFile(QStringLiteral("C:\\Pics\\empty.gif"), "");
    // Four bytes are too few for the six of a GIF signature, so the answer falls back on the
    // extension, as it does for the empty and the missing file.
    machine.writeFile(QStringLiteral("C:\\Pics\\short.gif"), "GIF8");
    // Only the GIF rows depend on content. The x files do not exist, so their types come from the
    // ending alone, in whatever letter case, and the .pcx row expects the RLE text.
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"C:\\Pics\\anim.gif", "Graphics Interchange Format (GIF89a)"},
        {"C:\\Pics\\gone.gif", "Graphics Interchange Format (.GIF)"},
        {"C:\\Pics\\empty.gif", "Graphics Interchange Format (.GIF)"},
        {"C:\\Pics\\short.gif", "Graphics Interchange Format (.GIF)"},
        {"C:\\Pics\\x.jpeg", "JPEG (.JPG, .JIF, .JPE or .JPEG)"},
        {"C:\\Pics\\x.Jpe", "JPEG (.JPG, .JIF, .JPE or .JPEG)"},
        {"C:\\Pics\\x.wmf", "Windows Meta File (.WMF)"},
        {"C:\\Pics\\x.emf", "Enhanced Metafile (.EMF)"},
        {"C:\\Pics\\x.ico", "Windows Icon (.ICO)"},
        {"C:\\Pics\\x.bmp", "Windows Bitmap (.BMP)"},
        {"C:\\Pics\\x.dib", "Device Independent Bitmap (.DIB)"},
        {"C:\\Pics\\x.cur", "Mouse Cursor (.CUR)"},
        {"C:\\Pics\\x.pcx", "RLE4 or RLE8 Compressed Bitmap (.RLE)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(showfiles::pictureTypeText(QString::fromLatin1(c.path)), c.type) << c.path;
}

TEST_F(FileCmdTest, ImageInformationOfASlideAndOfAMissingFile)
{
    // Placed in the show's folder so that the bare entry finds it; 1234 bytes is long enough to
    // need a thousands separator.
    machine.writeFile(QStringLiteral("C:\\Shows\\big.bmp"), QByteArray(1234, 'x'));
    show({"gone.jpg", "big.bmp"});
    ed().ListView->setListIndex(-1);
    ok(2);
    key(ed().ListView, Qt::Key_F11); // no current slide: the first one
    // A missing file still gets the full box: its size and date are Unknown, but the type can be
    // told from the name.
    EXPECT_EQ(lastPrompt(), "Complete path to image file:\r\n\r\nC:\\Shows\\gone.jpg\r\n_____________________\r\n\r\n"
                            "File size = Unknown\r\nFile date and time = Unknown\r\nFile type = JPEG (.JPG, .JIF, .JPE or .JPEG)");
    EXPECT_EQ(boxes().back().title, "Corvala - [Image Information]");
    ed().ListView->setListIndex(1);
    key(ed().ListView, Qt::Key_F11);
    EXPECT_TRUE(lastPrompt().contains("C:\\Shows\\big.bmp\r\n")) << lastPrompt().toStdString();
    EXPECT_TRUE(lastPrompt().contains("File size = 1,234 bytes\r\n"));
    EXPECT_TRUE(lastPrompt().endsWith("File type = Windows Bitmap (.BMP)"));
}

TEST_F(FileCmdTest, SlideShowInformationCountsMissingSlidesAndEveryFile)
{
    machine.writeFile(QStringLiteral("C:\\Shows\\Trip.cvq"), QByteArray(1000, 'x'));
    machine.writeFile(QStringLiteral("C:\\Shows\\big.bmp"), QByteArray(2000000, 'x'));
    machine.writeFile(QStringLiteral("C:\\Shows\\tune.wav"), QByteArray(500, 'x'));
    // Two of these four files exist. The total is 1,000 for the show file, 2,000,000 for big.bmp,
    // 500 for tune.wav and 1 for bare.jpg, which makes 2,001,501; the missing slides add nothing.
    show({"big.bmp", "gone1.jpg", "C:\\Nowhere\\gone2.jpg", "bare.jpg"});
    // In this mode the box reports CD audio and no sound file, yet the size of the file named in
    // gSoundFile is still part of the total.
    gSoundMode = 2;
    gSoundFile = QStringLiteral("C:\\Shows\\tune.wav");
    ok(2);
    click(ed().lblNumSlides);
    const QString text = lastPrompt();
    // The text is checked in two pieces because the file's date and time, which lie between them,
    // differ from run to run.
    EXPECT_TRUE(text.startsWith("Complete path to \"Corvala\" slide show file:\r\n\r\nC:\\Shows\\Trip.cvq\r\n\r\nFile date and time = "))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\r\nSlide show file size = 1,000 bytes\r\n_____________________\r\n\r\nSound file = None\r\n"
                              "(CD Audio has been specified.)\r\n_____________________\r\n\r\n4 slides (images) total...\r\n"
                              "(2 slides are missing.)\r\nTotal size of slide show = 2,001,501 bytes"))
        << text.toStdString();
    EXPECT_EQ(boxes().back().title, "Corvala - [Slide Show Information]");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    // The untitled, empty show.
    ed().setFilenameCaption(QStringLiteral("Untitled.cvq"));
    show({});
    gSoundMode = 0;
    gSoundFile.clear();
    // The file name label opens the same box as the slide count label. With no slides, the text
    // ends after the count and gives no total size.
    click(ed().lblFilename);
    EXPECT_EQ(lastPrompt(), "Complete path to \"Corvala\" slide show file:\r\n\r\nUntitled.cvq\r\n\r\n(No file date and time.)\r\n"
                            "(File has not been saved yet.)\r\n_____________________\r\n\r\nSound file = None\r\n"
                            "(Sound file has not been specified.)\r\n_____________________\r\n\r\nZero slides (images) total...\r\n");
}

TEST_F(FileCmdTest, SourceFolderInformation)
{
    machine.makeDir(QStringLiteral("C:\\Empty"));
    source(QStringLiteral("C:\\Empty"));
    ok(2);
    key(ed().File1, Qt::Key_F2, Qt::AltModifier);
    // For an empty folder both figures are left blank instead of showing 0, hence the two spaces
    // before "bytes".
    EXPECT_EQ(lastPrompt(), "Current source file folder:\r\n\r\nC:\\Empty\\\r\n_____________________\r\n\r\n"
                            "Number of valid files = \r\nTotal file size =  bytes");
    EXPECT_EQ(boxes().back().title, "Corvala - [Source Folder Information]");
    source(QStringLiteral("C:\\Pics"));
    key(ed().File1, Qt::Key_F2, Qt::AltModifier);
    // Six pictures of one byte each; notes.txt lies in the same folder but adds to neither figure.
    EXPECT_TRUE(lastPrompt().endsWith("Number of valid files = 6\r\nTotal file size = 6 bytes")) << lastPrompt().toStdString();
}

} // namespace
} // namespace editortest
