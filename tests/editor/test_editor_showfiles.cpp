// The editor's commands on the show as a whole: the duplicate check, renaming and deleting a
// show (also through their dialogs), and copying or moving source pictures.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "EditorTest.h"
#include "NoFileOverride.h"
#include "OtherVolume.h"
#include "RecordingLauncher.h"

#include "editor/DeleteSlideFrm.h"
#include "editor/FindSlideFrm.h"
#include "editor/frmRenameShow.h"
#include "editor/frmSlideCopyImages.h"
#include "editor/frmSlideDup.h"
#include "folderpicker/FolderPicker.h"
#include "filetools/WaitCopyFrm.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "slideshow/SlideImage.h"
#include "ui/Controls.h"
#include "ui/LongList.h"

namespace editortest {
namespace {

// Drives the editor's commands that act on a show file or on source pictures, with real keys and
// clicks. A test first queues what the user will answer: a function for a modal form by its name,
// then the message box answers in the order the boxes appear. It then triggers the command, which
// runs those functions before it returns. After that it compares the recorded boxes, the files on
// the pretend machine, the editor's controls and the program's globals. The globals and the box
// record carry over within a test, so loops put them back at the start of a round.
class ShowFilesTest : public EditorTest {
protected:
    // The base fixture comes first, then C:\Shows is made, and the editor opens last. Tests
    // therefore start with a loaded editor and an empty show folder; a drive that a test adds
    // later is not in the open editor's drive list until the editor is opened again.
    void SetUp() override
    {
        EditorTest::SetUp();
        machine.makeDir(QStringLiteral("C:\\Shows"));
        open();
    }
    // QFile::exists follows links, so it answers false for a link whose target is gone. The second
    // half catches that case by asking for the link's own target, so EXPECT_FALSE(exists(x))
    // proves that neither a file nor a leftover link lies there.
    bool exists(const QString& path) { return QFile::exists(machine.host(path)) || QFile::symLinkTarget(machine.host(path)) != QString(); }
    // The first path is what the link points to, the second is where the link is made, and both
    // are drive paths turned into host paths. The ASSERT leaves only this helper when it fails, so
    // the calling test is marked as failed but runs on.
    void link(const QString& target, const QString& linkPath)
    {
        ASSERT_TRUE(QFile::link(machine.host(target), machine.host(linkPath)));
    }
    // A version 1.5 show file with these entries and sound settings.
    void writeShow(const QString& path, const QStringList& entries, int soundMode = 0, const QString& sound = {})
    {
        // These are the twelve header lines that come before the slides: two for the format, the
        // sound mode, the sound file and eight settings. The count matters because a reader finds
        // the first slide by its position, on the thirteenth line.
        QStringList lines = {"\"Corvala Slide Show\"", "\"Version 1.5\"", QString::number(soundMode), "\"" + sound + "\"",
                             "0", "0", "5", "0", "0", "0", "1", "0"};
        // Each slide takes two lines, the quoted entry and an empty quoted description, so a show
        // with one entry has 14 lines. The entry goes in as it is given, which lets tests write
        // "/" separators, "..", folders and repeated files.
        for (const QString& e : entries)
            lines << "\"" + e + "\"" << "\"\"";
        platform::writeTextLines(path, lines);
    }
    // Queues n OK answers for boxes that are still to come, so it has to run before the key or
    // click that raises them.
    static void ok(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            UiSeams::answerMsgBox(ui::kOK);
    }
    // Clicks the row with this name, ignoring letter case, and takes the first match from the top.
    // Tests with two files that differ only in case therefore look up the row themselves with an
    // exact comparison. A name that is not listed is recorded as a failure and the test goes on
    // without a selection.
    static void pickIn(ui::ListBox* list, const QString& name)
    {
        // In a list with multiple selection a click can add to what is already selected, so the
        // old selection goes first and just the named row remains. A single selection list needs
        // no clearing, because a click there replaces the selection.
        if (list->MultiSelect() != ui::kMultiSelectNone)
            list->setAllSelected(false);
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i).compare(name, Qt::CaseInsensitive) == 0)
                return clickItem(list, i);
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }
};

// ---- Duplicates ------------------------------------------------------------------------------

TEST_F(ShowFilesTest, DuplicatesAreFoundOnceInOrderAndSelectedOnOk)
{
    // The caption names the show, and its folder is where relative entries are looked up: "a.jpg"
    // below stands for C:\Shows\a.jpg.
    ed().setFilenameCaption(QStringLiteral("C:\\Shows\\Trip.cvq"));
    // Rows 0, 2 and 5 come down to C:\SHOWS\A.JPG and rows 1 and 4 to C:\SHOWS\B.JPG. Row 3 has a
    // ".." step and row 6 has no partner, so both stay out of the result. The files themselves are
    // not created here; the check works on the names.
    show({"a.jpg", "b.jpg", "C:\\Shows\\A.JPG", "C:\\Other\\..\\Shows\\b.jpg", "b.JPG", "a.jpg", "c.jpg"});
    QStringList listed;
    // The function runs while the dialog is open inside the key press further down, so it must be
    // registered before that key. It fills "listed" by reference, and the list is complete once
    // the key call returns.
    UiSeams::answerModalForm(QStringLiteral("frmSlideDup"), [&](ui::Form& f) {
        auto& d = static_cast<frmSlideDup&>(f);
        listed = d.List1->Items();
        EXPECT_EQ(d.CheckSelectDup->Value(), 0);
        QTest::mouseClick(d.CheckSelectDup, Qt::LeftButton, {}, QPoint(8, d.CheckSelectDup->height() / 2));
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    key(ed().ListView, Qt::Key_F2, Qt::ShiftModifier);
    // The spelling with a step to a parent folder is another picture, as the key rule says.
    EXPECT_EQ(listed, (QStringList{"C:\\SHOWS\\A.JPG", "C:\\SHOWS\\B.JPG"}));
    // Five rows are selected although two names were listed: OK selects the first occurrence of a
    // picture as well as its repeats.
    EXPECT_EQ(ed().ListView->SelectedIndices(), (QList<int>{0, 1, 2, 4, 5}));
    EXPECT_EQ(gSelectDuplicates, platform::True);

    // Closing by the frame selects nothing but keeps the option.
    ed().ListView->setAllSelected(false);
    UiSeams::answerModalForm(QStringLiteral("frmSlideDup"), [](ui::Form& f) {
        // The tick made in the first run is there when the dialog opens again, which shows that
        // the option is read from the global and not reset with the form.
        EXPECT_EQ(static_cast<frmSlideDup&>(f).CheckSelectDup->Value(), 1);
        f.close();
    });
    key(ed().ListView, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_TRUE(ed().ListView->SelectedIndices().isEmpty());
    EXPECT_EQ(gSelectDuplicates, platform::True);
}

// Entries below the show's folder, at the drive's root or written with "/" are keyed by the
// file the player shows, and Preview opens that file.
TEST_F(ShowFilesTest, DuplicatesOfEntriesReadAsThePlayerReadsThem)
{
    // The picture measures 9 by 4, an unusual size, so that the preview can be recognised by its
    // size as this very file.
    QImage img(9, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    machine.makeDir(QStringLiteral("C:\\Small"));
    ASSERT_TRUE(img.save(machine.host(QStringLiteral("C:\\Small\\b.bmp")), "BMP"));
    ed().setFilenameCaption(QStringLiteral("C:\\Shows\\Trip.cvq"));
    // Elsewhere, so that a look-up from the current folder would miss.
    platform::Drives::setCurrentDir(gAppPath + QStringLiteral("SLIDES\\"));
    // Set beforehand so that OK selects the duplicates without a click on the check box.
    gSelectDuplicates = platform::True;
    // Rows 0 and 2 are keyed below the show's folder as C:\SHOWS\PICS\A.JPG, where "/" counts as
    // "\". Rows 1, 4 and 5 are C:\SMALL\B.BMP, because a leading "\" means the root of the show's
    // drive. Row 3 has no partner.
    show({"Pics\\a.jpg", "\\Small\\b.bmp", "pics/A.jpg", "x.jpg", "\\small\\B.BMP", "C:\\Small\\b.bmp"});
    QStringList listed;
    UiSeams::answerModalForm(QStringLiteral("frmSlideDup"), [&](ui::Form& f) {
        auto& d = static_cast<frmSlideDup&>(f);
        listed = d.List1->Items();
        // Row 1 is the key C:\SMALL\B.BMP, the one of the two listed names for which this test
        // made a file, so Preview has a picture to open.
        clickItem(d.List1, 1);
        // A form opened from within another form's function needs its own function queued before
        // the click that opens it. The click on the image closes the view, and only then does the
        // Preview click return to this dialog.
        UiSeams::answerModalForm(QStringLiteral("FullViewFrm"), [](ui::Form& view) {
            auto& v = static_cast<FullViewFrm&>(view);
            EXPECT_TRUE(v.Image1->hasPicture());
            EXPECT_EQ(v.Image1->ownSize(), QSize(9, 4));
            QTest::mouseClick(v.Image1, Qt::LeftButton, {}, QPoint(1, 1));
        });
        QTest::mouseClick(d.CmdPreview, Qt::LeftButton);
        EXPECT_FALSE(FullViewFrm::isLoaded());
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    key(ed().ListView, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(listed, (QStringList{"C:\\SHOWS\\PICS\\A.JPG", "C:\\SMALL\\B.BMP"}));
    EXPECT_EQ(ed().ListView->SelectedIndices(), (QList<int>{0, 1, 2, 4, 5}));
    // An entry that could not be found or opened would have raised a message box, so an empty
    // record shows that both the check and the preview went through without one.
    EXPECT_TRUE(boxes().empty());
}

// Covers the three ways the check ends without its dialog (an empty list, one slide, no two alike)
// and then the untitled show, which has no folder of its own for its relative entries.
TEST_F(ShowFilesTest, DuplicateCheckMessagesAndTheUntitledShow)
{
    const QString title = QStringLiteral("Corvala - [Check For Duplicate Slides]");
    // One OK for each of the three runs that follow. They raise one box apiece, so the boxes can
    // be read back by index in the same order.
    ok(3);
    key(ed().ListView, Qt::Key_F2, Qt::ShiftModifier);
    show({"C:\\Pics\\a.jpg"});
    key(ed().ListView, Qt::Key_F2, Qt::ShiftModifier);
    show({"C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg"});
    key(ed().ListView, Qt::Key_F2, Qt::ShiftModifier);
    // An ASSERT, because the lines below index the record and would read past its end if a box
    // were missing.
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].prompt, "There is nothing in the View List, unable to check for duplicate slides...");
    EXPECT_EQ(boxes()[1].prompt, "There is only one item in the View List, no need to check for duplicate slides...");
    EXPECT_EQ(boxes()[2].prompt, "No duplicate files were found in the current slide show...");
    for (const auto& b : boxes())
        EXPECT_EQ(b.title, title);

    // Relative entries of the untitled show lie where View Image finds them, in the folder of
    // the show loaded or saved last, and are selected by the key they were found with.
    gSelectDuplicates = platform::True;
    gLastSlideShow = QStringLiteral("C:\\Shows\\old.cvq");
    // With the last show in C:\Shows, rows 0 and 2 both become C:\SHOWS\X.JPG and are selected,
    // while row 1 stands alone. If the key used for finding differed from the one used for
    // selecting, the list would be right and the selection empty.
    show({"x.jpg", "C:\\Pics\\a.jpg", "X.JPG"});
    UiSeams::answerModalForm(QStringLiteral("frmSlideDup"), [](ui::Form& f) {
        auto& d = static_cast<frmSlideDup&>(f);
        EXPECT_EQ(d.List1->Items(), QStringList{"C:\\SHOWS\\X.JPG"});
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    key(ed().ListView, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(ed().ListView->SelectedIndices(), (QList<int>{0, 2}));
}

// ---- Renaming a show -------------------------------------------------------------------------

TEST_F(ShowFilesTest, RenameInTheEditorMovesEveryBookToTheNewName)
{
    const QString old = QStringLiteral("C:\\Shows\\Trip.cvq");
    writeShow(old, {"C:\\Pics\\a.jpg"});
    ed().setFilenameCaption(old);
    show({"C:\\Pics\\a.jpg"});
    // The rename is refused while there are unsaved changes, so the flag has to be down before the
    // key is pressed.
    gSlideShowChanged = platform::False;
    // The setting names the show in another letter case on purpose. There is one such file in the
    // folder, so this spelling finds it and must be carried to the new name too.
    platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", "c:\\shows\\TRIP.CVQ");
    gRecentShow[1] = old;
    gLastSlideShow = old;
    // Typed without an extension; the renamed file is expected as Holiday.cvq, so the command adds
    // it.
    UiSeams::answerInputBox(QStringLiteral("Holiday"));
    key(ed().ListView, Qt::Key_F3, Qt::ShiftModifier);
    const QString now = QStringLiteral("C:\\Shows\\Holiday.cvq");
    EXPECT_TRUE(exists(now));
    EXPECT_FALSE(exists(old));
    EXPECT_EQ(ed().lblFilename->Caption(), now);
    EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), now);
    EXPECT_EQ(gRecentShow[1], now);
    // The old name must be replaced where it stood. If the new name were just put on top, the old
    // one would slide down to the second place and point to a file that is gone.
    EXPECT_NE(gRecentShow[2], old);
    EXPECT_EQ(gLastSlideShow, now);
    EXPECT_EQ(gSlideShowChanged, platform::False);
    ASSERT_EQ(UiSeams::inputBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::inputBoxes()[0].prompt, "Enter a new name for the slide show:\r\n\r\nC:\\Shows\\Trip.cvq");
    EXPECT_EQ(UiSeams::inputBoxes()[0].defaultText, "Trip");
    EXPECT_TRUE(boxes().empty());
}

// Goes through the refusals in two parts: first those that come before a name is asked for, then
// those about the typed name. In the end both show files and the editor's caption must be as they
// were.
TEST_F(ShowFilesTest, RenameInTheEditorRefusals)
{
    // Untitled, empty and with slides; then unsaved changes.
    ok(3);
    key(ed().ListView, Qt::Key_F3, Qt::ShiftModifier);
    show({"C:\\Pics\\a.jpg"});
    key(ed().ListView, Qt::Key_F3, Qt::ShiftModifier);
    ed().setFilenameCaption(QStringLiteral("C:\\Shows\\Trip.cvq"));
    // Both files must really exist. Trip.cvq is the show to rename, and Taken.cvq is the name that
    // the last row of the table collides with.
    writeShow(QStringLiteral("C:\\Shows\\Trip.cvq"), {"C:\\Pics\\a.jpg"});
    writeShow(QStringLiteral("C:\\Shows\\Taken.cvq"), {"C:\\Pics\\a.jpg"});
    gSlideShowChanged = platform::True;
    key(ed().ListView, Qt::Key_F3, Qt::ShiftModifier);
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].prompt, "A slide show has not been opened yet, nothing to rename.\r\n\r\n"
                                 "Open the slide show you would like to rename and then try again...");
    EXPECT_EQ(boxes()[1].prompt, "Unable to rename file, the current slide show has not been saved yet.\r\n\r\n"
                                 "Click the \"Save As...\" button to give this slide show a name...");
    EXPECT_EQ(boxes()[2].prompt, "You should save the current changes to the slide show before renaming it's data file...");

    // With the changes flag down, the command now gets as far as the input box, so the rows below
    // test the typed name and nothing earlier.
    gSlideShowChanged = platform::False;
    // Letter case is ignored in the last two rows: "TRIP" is the current name itself, and
    // "taken.CVQ" is the existing Taken.cvq. They get different messages, so the comparison with
    // the current name has to come before the look for an existing file.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"x/y", "You may not include a path in the filename, unable to rename slide show..."},
        {"C:y", "You may not include a path in the filename, unable to rename slide show..."},
        {"..", "The filename may not start with a period (.), unable to rename slide show..."},
        {"what?", "The filename may not contain an asterisk (*) or a question mark (?), unable to rename slide show..."},
        {"TRIP", "The new filename is the same as the current one, unable to rename slide show..."},
        {"taken.CVQ", "The filename that was specified already exists, unable to rename slide show..."},
    };
    for (const auto& c : cases) {
        // Each row uses up one input box answer and one OK. An answer left over would be given to
        // the next row and make its result misleading.
        UiSeams::answerInputBox(QString::fromLatin1(c.typed));
        ok();
        key(ed().ListView, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(lastPrompt(), c.message) << c.typed;
        EXPECT_EQ(boxes().back().title, "Corvala - [Rename Slide Show]");
    }
    // The first 20 characters are the first header line with its quotes: 18 letters and spaces
    // plus two quote marks.
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Shows\\Taken.cvq")).left(20), "\"Corvala Slide Show\"");
    EXPECT_TRUE(exists(QStringLiteral("C:\\Shows\\Trip.cvq")));
    EXPECT_EQ(ed().lblFilename->Caption(), "C:\\Shows\\Trip.cvq");
}

// The dialog starts in the folder of the last show but on the first file there, so the text box
// begins with One.cvq although Two.cvq was the last show. The rename follows the row that is
// picked, and it must move the last show along while the screen saver's show, which names One.cvq,
// stays.
TEST_F(ShowFilesTest, RenameDialogRenamesTheChosenShowAfterItsQuestion)
{
    writeShow(QStringLiteral("C:\\Shows\\One.cvq"), {"C:\\Pics\\a.jpg"});
    writeShow(QStringLiteral("C:\\Shows\\Two.cvq"), {"C:\\Pics\\a.jpg"});
    gLastSlideShow = QStringLiteral("C:\\Shows\\Two.cvq");
    platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", "C:\\Shows\\One.cvq");
    UiSeams::answerModalForm(QStringLiteral("frmRenameShow"), [&](ui::Form& f) {
        auto& d = static_cast<frmRenameShow&>(f);
        EXPECT_EQ(d.Dir1->Path(), "C:\\Shows");
        EXPECT_EQ(d.txtFilename->text(), "One.cvq"); // the first file, filled at load
        // Picking a row also writes its name into the text box, so the new name has to be typed
        // after the pick or it would be overwritten.
        pickIn(d.File1, QStringLiteral("Two.cvq"));
        EXPECT_EQ(d.txtFilename->text(), "Two.cvq");
        d.txtFilename->setText(QStringLiteral("Three"));
        UiSeams::answerMsgBox(ui::kYes);
        QTest::mouseClick(d.CmdRename, Qt::LeftButton);
    });
    // Showing the form as modal runs the queued function and returns when the dialog has closed.
    // The checks below therefore see the finished rename.
    frmRenameShow::instance().Show(ui::kModal);
    EXPECT_FALSE(frmRenameShow::isLoaded());
    EXPECT_TRUE(exists(QStringLiteral("C:\\Shows\\Three.cvq")));
    EXPECT_FALSE(exists(QStringLiteral("C:\\Shows\\Two.cvq")));
    EXPECT_EQ(lastPrompt(), "You are about to rename:\r\n\r\nTwo.cvq\r\n\r\n   -- to --\r\n\r\nThree.cvq\r\n\r\n\r\nAre you sure?");
    EXPECT_EQ(gLastSlideShow, "C:\\Shows\\Three.cvq");
    EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), "C:\\Shows\\One.cvq");
}

// C:\RS2 holds saver.cvq and SAVER.CVQ, two shows. Renaming saver.cvq to day.cvq carries the
// screen saver's show, the last show and the recent shows only where they named that very file;
// where they named SAVER.CVQ they stay on it.
TEST_F(ShowFilesTest, RenameCarriesOnlyWhatNamedThatVeryShow)
{
    const QString kSaver = QStringLiteral("C:\\RS2\\saver.cvq"), kTwin = QStringLiteral("C:\\RS2\\SAVER.CVQ");
    const QString kDay = QStringLiteral("C:\\RS2\\day.cvq"), kOther = QStringLiteral("C:\\Shows\\Other.cvq");
    for (const QString& named : {kTwin, kSaver}) {
        SCOPED_TRACE(named.toStdString());
        // By host path: a drive path would find the first file again in any letter case.
        QDir(machine.host(QStringLiteral("C:\\RS2"))).removeRecursively();
        // makeDir hands back the host path. The two files are then written through it, since on
        // the host names that differ in case are two separate files.
        const QString folder = machine.makeDir(QStringLiteral("C:\\RS2"));
        machine.writeHostFile(folder + "/saver.cvq", "lower");
        machine.writeHostFile(folder + "/SAVER.CVQ", "upper");
        platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", named);
        gLastSlideShow = named;
        // The list is emptied for each round, because the rename of the round before has left its
        // own entries in it.
        gRecentShow = {};
        gRecentShow[1] = named;
        gRecentShow[2] = kOther;
        UiSeams::answerModalForm(QStringLiteral("frmRenameShow"), [&](ui::Form& f) {
            auto& d = static_cast<frmRenameShow&>(f);
            ASSERT_EQ(d.Dir1->Path(), "C:\\RS2");
            // indexOf compares letter case, so this is the row of the lower case file. pickIn
            // would take whichever of the two is listed first.
            const int row = int(d.File1->Items().indexOf(QStringLiteral("saver.cvq")));
            ASSERT_GE(row, 0);
            clickItem(d.File1, row);
            d.txtFilename->setText(QStringLiteral("day"));
            UiSeams::answerMsgBox(ui::kYes);
            QTest::mouseClick(d.CmdRename, Qt::LeftButton);
        });
        frmRenameShow::instance().Show(ui::kModal);
        EXPECT_FALSE(frmRenameShow::isLoaded());
        EXPECT_EQ(corvtest::treeOf(machine.host(QStringLiteral("C:\\RS2"))), QStringList({"/SAVER.CVQ=upper", "/day.cvq=lower"}));
        // The renamed file is saver.cvq, so the books follow it in the round where they named
        // saver.cvq and stay put in the round where they named SAVER.CVQ.
        const bool carried = named == kSaver;
        EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), carried ? kDay : kTwin);
        EXPECT_EQ(gLastSlideShow, carried ? kDay : kTwin);
        const QStringList recent = {gRecentShow[1], gRecentShow[2], gRecentShow[3]};
        // When the first place named saver.cvq, day.cvq takes over that place and Other.cvq keeps
        // the second. When it named the twin, day.cvq is a new entry on top, so the twin moves
        // from place 1 to 2 and Other.cvq from 2 to 3.
        EXPECT_EQ(recent, carried ? QStringList({kDay, kOther, ""}) : QStringList({kDay, kTwin, kOther}));
    }
}

// ---- Deleting a show -------------------------------------------------------------------------

TEST_F(ShowFilesTest, AHostileShowTakesOnlyTheListedPicturesAlong)
{
    machine.writeFile(QStringLiteral("C:\\Secret\\notes.txt"), "keep");
    machine.writeFile(QStringLiteral("C:\\Elsewhere\\pic.jpg"), "keep");
    machine.makeDir(QStringLiteral("C:\\Shows\\folder.jpg"));
    machine.writeFile(QStringLiteral("C:\\Shows\\own.jpg"), "x");
    machine.writeFile(QStringLiteral("C:\\Shows\\cur.jpg"), "x");
    machine.makeDir(QStringLiteral("C:\\Links"));
    link(QStringLiteral("C:\\Elsewhere\\pic.jpg"), QStringLiteral("C:\\Links\\pic.jpg"));
    const QString show = QStringLiteral("C:\\Shows\\Hostile.cvq");
    // Eight entries lead to two listed files. The text file, by either path, the folder and the
    // show itself are not listed, own.jpg counts once in spite of its two spellings, and cur.jpg
    // gets a box of its own. The sound setting names the text file too, and no question about a
    // sound file follows.
    writeShow(show,
              {"C:\\Secret\\notes.txt", "folder.jpg", "C:\\Links\\pic.jpg", "cur.jpg", "Hostile.cvq", "own.jpg", "C:\\SHOWS\\OWN.JPG",
               "C:\\Elsewhere\\..\\Secret\\notes.txt"},
              1, QStringLiteral("C:\\Secret\\notes.txt"));
    // Makes cur.jpg the picture that is open at the moment, which is the reason given for leaving
    // it in place.
    gCurrentImage = QStringLiteral("C:\\Shows\\cur.jpg");
    // With the recycle bin off, deletes are for good and the first question carries an extra line
    // that says so.
    gUseRecycleBin = platform::False;
    // The editor's own state, which the read must leave alone.
    gSlideFile[0] = QStringLiteral("C:\\Pics\\a.jpg");
    gSlideDescription[0] = QStringLiteral("mine");
    gSoundMode = 2;
    gSlideShowChanged = platform::True;
    gLastSlideShow.clear();
    gRecentShow[1] = QStringLiteral("C:\\Shows\\Other.cvq");

    UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), [&](ui::Form& f) {
        auto& d = static_cast<DeleteSlideFrm&>(f);
        EXPECT_EQ(d.Dir1->Path() + "\\", gAppPath); // no last show: the program folder
        d.Dir1->setPath(QStringLiteral("C:\\Shows"));
        pickIn(d.File1, QStringLiteral("Hostile.cvq"));
        // In order: delete the show, delete its pictures, the notice about cur.jpg, the total, and
        // the end box.
        for (int a : {ui::kYes, ui::kYes, ui::kOK, ui::kOK, ui::kOK})
            UiSeams::answerMsgBox(a);
        key(d.File1, Qt::Key_Delete);
    });
    key(ed().ListView, Qt::Key_Delete, Qt::ShiftModifier);

    ASSERT_EQ(boxes().size(), 5u);
    EXPECT_EQ(boxes()[0].prompt, "Delete the selected slide show file?\r\n\r\nC:\\Shows\\Hostile.cvq\r\n\r\n"
                                 "(Deleted file(s) will NOT be stored in the recycle bin!)");
    EXPECT_EQ(boxes()[1].prompt, "Delete ALL of the images referenced in this slide show file?\r\n\r\n"
                                 "(You may want to open the slide show to check the images that it contains first.)\r\n\r\n"
                                 "Files to be deleted: 2\r\nC:\\Links\\pic.jpg   (outside the slide show folder)\r\nC:\\Shows\\own.jpg");
    EXPECT_EQ(boxes()[2].prompt, "Unable to delete file:\r\n\r\ncur.jpg\r\n\r\nImage is currently open...");
    EXPECT_EQ(boxes()[3].prompt, "A total of 2 images were deleted...");
    EXPECT_EQ(boxes()[4].prompt, "The selected slide show has been deleted...");
    EXPECT_FALSE(exists(show));
    EXPECT_FALSE(exists(QStringLiteral("C:\\Shows\\own.jpg")));
    // A link is deleted as a link: the listed name C:\Links\pic.jpg is gone while the file it
    // pointed to still has its content, as the next check shows.
    EXPECT_FALSE(exists(QStringLiteral("C:\\Links\\pic.jpg")));
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Elsewhere\\pic.jpg")), "keep");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Secret\\notes.txt")), "keep");
    EXPECT_TRUE(exists(QStringLiteral("C:\\Shows\\folder.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("C:\\Shows\\cur.jpg")));
    // No trace of the read.
    EXPECT_EQ(gSlideFile[0], "C:\\Pics\\a.jpg");
    EXPECT_EQ(gSlideDescription[0], "mine");
    EXPECT_EQ(gSoundMode, 2);
    EXPECT_EQ(gSlideShowChanged, platform::True);
    EXPECT_EQ(gLastSlideShow, "");
    EXPECT_EQ(gRecentShow[1], "C:\\Shows\\Other.cvq");
    // The list may not have been written at all, in which case the open fails and the check
    // passes. If it exists, reading the show in order to delete it must not have put the show
    // there.
    QFile recent(platform::recentlyUsedFile());
    EXPECT_FALSE(recent.open(QIODevice::ReadOnly) && recent.readAll().contains("Hostile"));
}

// Four of the six entries lead to files of the program, Windows or System folders, by a full path,
// through a linked folder or in another letter case. They must be missing from the question and
// still have their content afterwards. The other two are listed by the place where they really
// lie, which decides whether they are marked as outside.
TEST_F(ShowFilesTest, AHostileShowNeverReachesTheProgramsFilesAndShowsWhereFilesReallyLie)
{
    const QString prog = gAppPath;
    for (const char* f : {"CORVMAIN.ICO", "CVQ.ICO"})
        machine.writeFile(prog + f, "program file");
    machine.writeFile(QStringLiteral("C:\\WINDOWS\\Corvala.bmp"), "windows file");
    machine.writeFile(QStringLiteral("C:\\WINDOWS\\SYSTEM\\logo.bmp"), "system file");
    machine.writeFile(QStringLiteral("C:\\Other\\o5.bmp"), "elsewhere");
    machine.writeFile(QStringLiteral("C:\\Shows\\in\\pic.bmp"), "inside");
    // Folders of the show's folder that are links: to the program folder and to another folder.
    link(prog, QStringLiteral("C:\\Shows\\prog"));
    // An entry through this link looks as if it were inside the show's folder. The question must
    // name C:\Other\o5.bmp instead and mark it as outside.
    link(QStringLiteral("C:\\Other"), QStringLiteral("C:\\Shows\\sublink"));
    const QString show = QStringLiteral("C:\\Shows\\Hostile.cvq");
    writeShow(show, {prog + "CORVMAIN.ICO", "prog\\CVQ.ICO", "C:\\WINDOWS\\Corvala.bmp", "C:\\windows\\system\\LOGO.BMP",
                     "sublink\\o5.bmp", "in\\pic.bmp"});
    gUseRecycleBin = platform::False;
    UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), [&](ui::Form& f) {
        auto& d = static_cast<DeleteSlideFrm&>(f);
        d.Dir1->setPath(QStringLiteral("C:\\Shows"));
        pickIn(d.File1, QStringLiteral("Hostile.cvq"));
        // Show, pictures, total, end. No sound is set, and the two links keep the folder from
        // being empty, so there is no question about a sound file or about removing the folder.
        for (int a : {ui::kYes, ui::kYes, ui::kOK, ui::kOK})
            UiSeams::answerMsgBox(a);
        key(d.File1, Qt::Key_Delete);
    });
    key(ed().ListView, Qt::Key_Delete, Qt::ShiftModifier);

    ASSERT_EQ(boxes().size(), 4u);
    EXPECT_EQ(boxes()[1].prompt, "Delete ALL of the images referenced in this slide show file?\r\n\r\n"
                                 "(You may want to open the slide show to check the images that it contains first.)\r\n\r\n"
                                 "Files to be deleted: 2\r\nC:\\Other\\o5.bmp   (outside the slide show folder)\r\n"
                                 "C:\\Shows\\in\\pic.bmp");
    // No is the answer Enter gives.
    EXPECT_EQ(boxes()[1].buttons, ui::kYesNo + ui::kQuestion + ui::kDefaultButton2);
    EXPECT_EQ(boxes()[2].prompt, "A total of 2 images were deleted...");
    for (const char* f : {"CORVMAIN.ICO", "CVQ.ICO"})
        EXPECT_EQ(machine.readFile(prog + f), "program file");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\WINDOWS\\Corvala.bmp")), "windows file");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\WINDOWS\\SYSTEM\\logo.bmp")), "system file");
    EXPECT_FALSE(exists(QStringLiteral("C:\\Other\\o5.bmp")));
    EXPECT_FALSE(exists(QStringLiteral("C:\\Shows\\in\\pic.bmp")));
    // The file reached through the link is deleted, but the link to its folder stays.
    EXPECT_TRUE(exists(QStringLiteral("C:\\Shows\\sublink")));
}

// The program, Windows and System folders are known however a show reaches them: through a bind
// mount of the program folder (root only; that part is skipped elsewhere) or another drive letter.
TEST_F(ShowFilesTest, TheProgramsFoldersAreKnownThroughABindMountAndAnotherDrive)
{
    const QString prog = gAppPath;
    for (const char* f : {"CORVMAIN.ICO", "CVQ.ICO"})
        machine.writeFile(prog + f, "program file");
    machine.writeFile(QStringLiteral("C:\\WINDOWS\\SYSTEM\\logo.bmp"), "system file");
    machine.writeFile(QStringLiteral("C:\\Shows\\pic.bmp"), "picture");
    machine.writeFile(QStringLiteral("C:\\Shows\\keep.txt"), "keeps the folder");
    // Drive P: has the program folder as its root and W: the Windows folder. "P:\CORVMAIN.ICO" is
    // thus a program file although neither its drive letter nor its path resembles the program's
    // path, so comparing spellings would not recognise it.
    platform::DriveInfo p;
    p.letter = 'P';
    p.hostRoot = machine.host(prog);
    machine.addDrive(p);
    platform::DriveInfo w;
    w.letter = 'W';
    w.hostRoot = machine.host(QStringLiteral("C:\\WINDOWS"));
    machine.addDrive(w);
    // The same folder mounted a second time is not a link, so resolving links does not lead back
    // to the program's path. The object is held in a local variable so that it lives until the end
    // of the test.
    const corvtest::BindMount bound(machine.host(prog), machine.makeDir(QStringLiteral("C:\\PB")));
    QStringList entries = {"P:\\CORVMAIN.ICO", "W:\\SYSTEM\\logo.bmp", "pic.bmp"};
    // The entry is added only if the mount worked, since otherwise C:\PB is a plain empty folder.
    // The expected question is the same either way: one file, pic.bmp.
    if (bound.ok())
        entries << "C:\\PB\\CVQ.ICO";
    const QString show = QStringLiteral("C:\\Shows\\Bound.cvq");
    writeShow(show, entries);
    gUseRecycleBin = platform::False;
    UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), [&](ui::Form& f) {
        auto& d = static_cast<DeleteSlideFrm&>(f);
        d.Dir1->setPath(QStringLiteral("C:\\Shows"));
        pickIn(d.File1, QStringLiteral("Bound.cvq"));
        for (int a : {ui::kYes, ui::kYes, ui::kOK, ui::kOK})
            UiSeams::answerMsgBox(a);
        key(d.File1, Qt::Key_Delete);
    });
    key(ed().ListView, Qt::Key_Delete, Qt::ShiftModifier);

    ASSERT_EQ(boxes().size(), 4u);
    EXPECT_TRUE(boxes()[1].prompt.endsWith("Files to be deleted: 1\r\nC:\\Shows\\pic.bmp")) << boxes()[1].prompt.toStdString();
    for (const char* f : {"CORVMAIN.ICO", "CVQ.ICO"})
        EXPECT_EQ(machine.readFile(prog + f), "program file");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\WINDOWS\\SYSTEM\\logo.bmp")), "system file");
    EXPECT_FALSE(exists(QStringLiteral("C:\\Shows\\pic.bmp")));
    // The skip comes after the checks on purpose. The part with the drive letters has been tested
    // by then, and a failure found there still makes the test fail.
    if (!bound.ok())
        GTEST_SKIP() << "no bind mount here: the drive letters alone were tried";
}

// Follows a delete through its full chain of questions (show, pictures, sound, empty folder) for
// the show that the editor has open. The editor must come back untitled, with no slides, no
// descriptions and no pending change, so that it does not go on showing a file that is gone.
TEST_F(ShowFilesTest, DeletingTheEditorsOwnShowResetsTheEditor)
{
    machine.writeFile(QStringLiteral("C:\\Shows\\Mine\\pic.jpg"), "x");
    machine.writeFile(QStringLiteral("C:\\Shows\\Mine\\tune.wav"), "x");
    const QString path = QStringLiteral("C:\\Shows\\Mine\\Mine.cvq");
    writeShow(path, {"pic.jpg"}, 1, QStringLiteral("tune.wav"));
    // The dialog opens in the folder of the last show with that show selected, so the function
    // below can press Delete without picking a row.
    gLastSlideShow = path;
    gUseRecycleBin = platform::False;
    ed().setFilenameCaption(path);
    show({"pic.jpg"}, {"described"});
    UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), [&](ui::Form& f) {
        auto& d = static_cast<DeleteSlideFrm&>(f);
        EXPECT_EQ(d.File1->List(d.File1->ListIndex()), "Mine.cvq"); // the last show, selected
        // Yes: show, pictures; OK: total; Yes: sound; Yes: the empty folder; OK: done.
        for (int a : {ui::kYes, ui::kYes, ui::kOK, ui::kYes, ui::kYes, ui::kOK})
            UiSeams::answerMsgBox(a);
        QTest::mouseClick(d.CmdDelete, Qt::LeftButton);
    });
    key(ed().ListView, Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(boxes().size(), 6u);
    EXPECT_EQ(boxes()[3].prompt, "Delete the slide show sound file also?\r\n\r\nC:\\Shows\\Mine\\tune.wav");
    EXPECT_EQ(boxes()[4].prompt, "This slide show folder is now empty:\r\n\r\nC:\\Shows\\Mine\\\r\n\r\nRemove this directory?");
    EXPECT_FALSE(exists(QStringLiteral("C:\\Shows\\Mine")));
    EXPECT_EQ(ed().lblFilename->Caption(), "Untitled.cvq");
    EXPECT_EQ(ed().ListView->ListCount(), 0);
    EXPECT_EQ(ed().lblNumSlides->Caption(), "Zero slides (images) total...");
    // The descriptions are kept apart from the list control, so clearing the list alone would
    // leave "described" behind for the next first slide.
    EXPECT_EQ(gSlideDescription[0], "");
    EXPECT_EQ(gSlideShowChanged, platform::False);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    // The deleted show is no longer the last one: the next dialog starts in the program
    // folder, without a word about a missing folder.
    EXPECT_EQ(gLastSlideShow, "");
    UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), [&](ui::Form& f) {
        EXPECT_EQ(static_cast<DeleteSlideFrm&>(f).Dir1->Path() + "\\", gAppPath);
        static_cast<DeleteSlideFrm&>(f).Unload();
    });
    key(ed().ListView, Qt::Key_Delete, Qt::ShiftModifier);
    // The count is the same as after the delete, so the second opening raised no box of its own.
    EXPECT_EQ(boxes().size(), 6u);
}

// C:\RS2 holds saver.cvq and SAVER.CVQ. Deleting saver.cvq from the editor resets the editor,
// empties the last show and drops the recent show only where they named that very file; where
// they named SAVER.CVQ, which stays, they stay too.
TEST_F(ShowFilesTest, DeletingAShowLeavesWhatNamedItsCaseTwin)
{
    const QString kSaver = QStringLiteral("C:\\RS2\\saver.cvq"), kTwin = QStringLiteral("C:\\RS2\\SAVER.CVQ");
    gUseRecycleBin = platform::False;
    for (const QString& named : {kTwin, kSaver}) {
        SCOPED_TRACE(named.toStdString());
        // Each under a name of its own first: a drive path would find the other in any letter case.
        QDir(machine.host(QStringLiteral("C:\\RS2"))).removeRecursively();
        const QString folder = machine.makeDir(QStringLiteral("C:\\RS2"));
        // The shows have no entries, so the pictures question does not come up and two answers are
        // enough below. The twin that stays also keeps the folder from being empty.
        for (const char* n : {"SAVER.CVQ", "saver.cvq"}) {
            writeShow(QStringLiteral("C:\\RS2\\new.cvq"), {});
            ASSERT_TRUE(QFile::rename(folder + "/new.cvq", folder + "/" + n));
        }
        ed().setFilenameCaption(named);
        show({"C:\\Pics\\a.jpg"});
        gSlideShowChanged = platform::False;
        gLastSlideShow = named;
        platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", named);
        gRecentShow = {};
        gRecentShow[1] = kSaver;
        gRecentShow[2] = kTwin;
        UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), [&](ui::Form& f) {
            auto& d = static_cast<DeleteSlideFrm&>(f);
            // "C:\RS2\" is 7 characters long, so mid(7) leaves the bare file name. The dialog must
            // have selected the file with exactly this spelling, not its twin.
            ASSERT_EQ(d.File1->List(d.File1->ListIndex()), named.mid(7)); // the last show, by its own name
            clickItem(d.File1, int(d.File1->Items().indexOf(QStringLiteral("saver.cvq"))));
            UiSeams::answerMsgBox(ui::kYes);
            UiSeams::answerMsgBox(ui::kOK);
            QTest::mouseClick(d.CmdDelete, Qt::LeftButton);
        });
        key(ed().ListView, Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_FALSE(DeleteSlideFrm::isLoaded());
        EXPECT_EQ(lastPrompt(), "The selected slide show has been deleted...");
        EXPECT_EQ(QDir(machine.host(QStringLiteral("C:\\RS2"))).entryList(QDir::Files), QStringList({"SAVER.CVQ"}));
        const bool itself = named == kSaver;
        EXPECT_EQ(ed().lblFilename->Caption(), itself ? "Untitled.cvq" : kTwin);
        EXPECT_EQ(ed().ListView->ListCount(), itself ? 0 : 1);
        EXPECT_EQ(gLastSlideShow, itself ? "" : kTwin);
        // The screen saver's show is forgotten as the last show is: no twin takes its place.
        EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), itself ? "" : kTwin);
        // The recent shows held saver.cvq first and SAVER.CVQ second. In both rounds the first
        // goes and the twin moves up from place 2 to 1, because the recent list does not depend on
        // which show the editor had open.
        EXPECT_EQ(QStringList({gRecentShow[1], gRecentShow[2]}), QStringList({kTwin, ""}));
    }
}

// Find Slide Show(s) lists saver.cvq and SAVER.CVQ; the Delete key on saver.cvq takes its own
// recent entry and, when it was the screen saver's show, empties that setting. The twin's entry
// and a screen saver's show that named the twin stay.
TEST_F(ShowFilesTest, FindsDeleteForgetsThatVeryShowAndKeepsItsTwin)
{
    const QString d = machine.addDrive(QChar('D'), platform::DriveType::Fixed);
    const QString kSaver = QStringLiteral("D:\\RS\\saver.cvq"), kTwin = QStringLiteral("D:\\RS\\SAVER.CVQ");
    gUseRecycleBin = platform::False;
    // This handler answers the shell's own question about a delete, which does not come through
    // the queued message boxes. It stays in force until it is replaced.
    platform::setDeleteConfirmHandler([](const QString&, bool) { return true; });
    for (const QString& named : {kTwin, kSaver}) {
        SCOPED_TRACE(named.toStdString());
        QDir(d + "/RS").removeRecursively();
        machine.writeHostFile(d + "/RS/saver.cvq", "lower");
        machine.writeHostFile(d + "/RS/SAVER.CVQ", "upper");
        platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", named);
        // The last show names the twin here, so the dialog starts on drive D: in both rounds,
        // whichever show the screen saver names.
        gLastSlideShow = kTwin;
        gRecentShow = {};
        gRecentShow[1] = kTwin;
        gRecentShow[2] = kSaver;
        FindSlideFrm& f = FindSlideFrm::instance();
        f.Show();
        click(f.CmdFind);
        // The search result holds both spellings, and the case sensitive indexOf picks the one to
        // delete.
        const int row = int(f.ListFiles->Items().indexOf(kSaver));
        ASSERT_GE(row, 0) << f.ListFiles->Items().join(' ').toStdString();
        f.ListFiles->setListIndex(row);
        key(f.ListFiles, Qt::Key_Delete);
        EXPECT_EQ(corvtest::treeOf(d + "/RS"), QStringList({"/SAVER.CVQ=upper"}));
        EXPECT_EQ(QStringList({gRecentShow[1], gRecentShow[2]}), QStringList({kTwin, ""}));
        EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), named == kSaver ? "" : kTwin);
        // The form is shown without being modal, so it stays loaded after the delete. It is closed
        // here so that the next round opens it anew.
        f.Unload();
    }
    // Takes the handler away again, since it is set for the whole process and would answer yes for
    // tests that run later.
    platform::setDeleteConfirmHandler({});
}

// Delete Slide Show makes the show's folder current and may remove it: that drive then opens
// at its root wherever a drive is chosen or a dialog starts on it, without a word of a drive
// that is not available.
TEST_F(ShowFilesTest, ADriveWhoseCurrentFolderWasRemovedOpensAtItsRoot)
{
    machine.addDrive(QChar('D'), platform::DriveType::Fixed);
    machine.makeDir(QStringLiteral("D:\\Keep"));
    // The editor lists the drives as they are when it opens.
    ed().Unload();
    open();
    writeShow(QStringLiteral("D:\\Keep\\Keep.cvq"), {"C:\\Pics\\a.jpg"});
    // A file in the root of D: lets the editor cases prove that the root's files are really shown,
    // and not merely that the path reads D:\.
    machine.writeFile(QStringLiteral("D:\\top.jpg"), "x");
    enum Host { DeleteDialog, RenameDialog, EditorsDriveList, EditorsOwnDelete };
    const struct Case {
        const char* what;
        Host host;
    } cases[] = {{"Delete Slide Show", DeleteDialog},
                 {"Rename Slide Show", RenameDialog},
                 {"the editor's drive list", EditorsDriveList},
                 {"the editor, after its Delete Slide Show", EditorsOwnDelete}};
    // Every round builds D:\Trip again, deletes it together with its show, and then opens D: in
    // one of the four ways. The folder must be gone by then, because the test is about a drive
    // whose current folder no longer exists.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A show whose folder goes with it: show, pictures (OK to the total), folder, done.
        machine.writeFile(QStringLiteral("D:\\Trip\\pic.jpg"), "x");
        writeShow(QStringLiteral("D:\\Trip\\Trip.cvq"), {"pic.jpg"});
        gLastSlideShow = QStringLiteral("D:\\Trip\\Trip.cvq");
        ui::Screen::setMousePointer(ui::kDefault);
        UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), [&](ui::Form& f) {
            for (int a : {ui::kYes, ui::kYes, ui::kOK, ui::kYes, ui::kOK})
                UiSeams::answerMsgBox(a);
            key(static_cast<DeleteSlideFrm&>(f).File1, Qt::Key_Delete);
        });
        if (c.host == EditorsOwnDelete) {
            // Points the editor's own folder list at the folder that is about to be removed, so
            // that after the delete the panel has to find another place by itself.
            source(QStringLiteral("D:\\Trip"));
            key(ed().ListView, Qt::Key_Delete, Qt::ShiftModifier);
        } else {
            DeleteSlideFrm::instance().Show(ui::kModal);
        }
        ASSERT_FALSE(exists(QStringLiteral("D:\\Trip")));
        gLastSlideShow = QStringLiteral("D:\\Keep\\Keep.cvq");
        // The dialog shown here leaves the hourglass to its opener.
        ui::Screen::setMousePointer(ui::kDefault);
        // Remembers how many boxes the delete itself raised. The comparison at the end of the
        // round then shows that opening the drive added none.
        const size_t shown = boxes().size();

        // Both dialogs are folder pickers, so one function serves for either. The dynamic_cast to
        // a reference throws if a form is not a picker, and Escape closes the dialog so that Show
        // can return.
        const auto startsOnTheLastShow = [](ui::Form& f) {
            auto& p = dynamic_cast<FolderPicker&>(f);
            EXPECT_EQ(p.Drive1->Drive().left(2), "d:");
            EXPECT_EQ(p.Dir1->Path(), "D:\\Keep");
            EXPECT_EQ(p.File1->List(p.File1->ListIndex()), "Keep.cvq");
            QTest::keyClick(&f, Qt::Key_Escape);
        };
        switch (c.host) {
        case DeleteDialog:
            UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), startsOnTheLastShow);
            DeleteSlideFrm::instance().Show(ui::kModal);
            break;
        case RenameDialog:
            UiSeams::answerModalForm(QStringLiteral("frmRenameShow"), startsOnTheLastShow);
            frmRenameShow::instance().Show(ui::kModal);
            break;
        case EditorsDriveList:
            // The drive list holds A:, C:, D:; the arrow key chooses D: as a person would.
            ASSERT_EQ(ed().Drive1->Drive().left(2), "c:");
            ed().Drive1->setFocus();
            key(ed().Drive1, Qt::Key_Down);
            EXPECT_EQ(ed().Dir1->Path(), "D:\\");
            break;
        case EditorsOwnDelete:
            // The panel showed the removed folder: its drive opens afresh.
            EXPECT_EQ(ed().Dir1->Path(), "D:\\");
            break;
        }
        if (c.host == EditorsDriveList || c.host == EditorsOwnDelete) {
            EXPECT_EQ(ed().Drive1->Drive().left(2), "d:");
            // The root holds top.jpg and, after Trip is gone, the single folder Keep. These three
            // checks fail if the panel still shows lists from the removed folder.
            EXPECT_EQ(ed().File1->Items(), QStringList{"top.jpg"});
            EXPECT_EQ(ed().Dir1->List(0), "D:\\Keep");
            EXPECT_EQ(ed().Dir1->ListCount(), 1);
        }
        EXPECT_EQ(boxes().size(), shown) << lastPrompt().toStdString();
    }
}

// Delete Slide Show, opened on a show and run with real keys: what is listed and what goes.
class DeleteShowTest : public ShowFilesTest {
protected:
    // The blank line between the paragraphs of a box. The expected texts below are put together
    // with it.
    static inline const QString kB = QStringLiteral("\r\n\r\n");
    void SetUp() override
    {
        ShowFilesTest::SetUp();
        gUseRecycleBin = platform::False;
    }
    // Opens Delete Slide Show on the show (the last show: its folder, its file selected) and
    // presses Delete in the file list; the boxes get these answers.
    void deleteShow(const QString& show, const QList<int>& answers)
    {
        // The last show decides where the dialog opens, so setting it replaces any picking of
        // folder and file. The function checks that the dialog really stands on this show before
        // it presses Delete. The answers are used in list order, and the call returns when the
        // dialog is through.
        gLastSlideShow = show;
        UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), [&](ui::Form& f) {
            auto& d = static_cast<DeleteSlideFrm&>(f);
            // The helper adds the backslash only where it is missing, so the comparison also holds
            // for a show in a drive's root.
            EXPECT_EQ(platform::withBackslash(d.Dir1->Path()) + d.File1->List(d.File1->ListIndex()), show);
            for (int a : answers)
                UiSeams::answerMsgBox(a);
            key(d.File1, Qt::Key_Delete);
        });
        DeleteSlideFrm::instance().Show(ui::kModal);
    }
    // The texts of the boxes recorded so far, oldest first. Tests that delete in a loop reset the
    // record in each round, or the texts of earlier rounds would come first.
    static QStringList prompts()
    {
        QStringList out;
        for (const auto& b : boxes())
            out << b.prompt;
        return out;
    }
    // Builds the expected question, with the number taken from the list itself, so that a wrong
    // count and a wrong name both show up as a difference in the text.
    static QString picturesQuestion(const QStringList& listed)
    {
        return "Delete ALL of the images referenced in this slide show file?" + kB +
               "(You may want to open the slide show to check the images that it contains first.)" + kB +
               "Files to be deleted: " + QString::number(listed.size()) + "\r\n" + listed.join("\r\n");
    }
};

// Each row pairs a way of writing an entry with the file it must come down to. Entries that lead
// to the same picture again, to a folder or to a program file are left out of the question, and
// what is deleted must be the same set as what was listed.
TEST_F(DeleteShowTest, EntriesAreReadAsThePlayerReadsThemAndOnlyTheListedFilesGo)
{
    // The show lies three folders down; b\b is a link to the program folder, lnk one to C:\Other.
    const QString F = QStringLiteral("C:\\Shows\\x\\b\\");
    const QString show = F + "Trip.cvq";
    for (const char* f : {"CORVMAIN.ICO", "CVQ.ICO"})
        machine.writeFile(gAppPath + f, "program file");
    // A file of the same name in the show's own folder. An entry such as "b/CORVMAIN.ICO" must not
    // be cut down to its last part and taken for this one.
    machine.writeFile(F + "CORVMAIN.ICO", "decoy");
    link(gAppPath, F + "b");
    // The next two files tell two readings of "lnk/../five.bmp" apart. By spelling, ".." cancels
    // "lnk" and gives this file; if the link were followed first, C:\Other and then its parent
    // would give C:\five.bmp.
    machine.writeFile(F + "five.bmp", "by spelling");
    machine.writeFile(QStringLiteral("C:\\five.bmp"), "through the link");
    machine.writeFile(QStringLiteral("C:\\Other\\o.bmp"), "x");
    link(QStringLiteral("C:\\Other"), F + "lnk");
    machine.writeFile(F + "sounds\\tune.wav", "x");
    const QString outside = QStringLiteral("   (outside the slide show folder)");
    struct Row {
        QString entry;
        QString listed; // "" = not listed
        QString file;   // the file the row is about: gone when listed, else unchanged
    } rows[] = {
        {"pics/photo.bmp", F + "pics\\photo.bmp", F + "pics\\photo.bmp"},
        {"b/CORVMAIN.ICO", "", gAppPath + "CORVMAIN.ICO"},
        {"b\\CVQ.ICO", "", gAppPath + "CVQ.ICO"},
        {"../../../Corvala/CORVMAIN.ICO", "", gAppPath + "CORVMAIN.ICO"},
        {"..\\..\\..\\..\\..\\Corvala\\CVQ.ICO", "", gAppPath + "CVQ.ICO"}, // never past the root
        {"pics\\two.bmp", F + "pics\\two.bmp", F + "pics\\two.bmp"},
        {"./pics/./three.bmp", F + "pics\\three.bmp", F + "pics\\three.bmp"},
        {"pics/../four.bmp", F + "four.bmp", F + "four.bmp"},
        {"lnk/../five.bmp", F + "five.bmp", F + "five.bmp"}, // ".." by spelling, not out of the link
        {"lnk/o.bmp", "C:\\Other\\o.bmp" + outside, "C:\\Other\\o.bmp"},
        {"C:/Elsewhere/e.bmp", "C:\\Elsewhere\\e.bmp" + outside, "C:\\Elsewhere\\e.bmp"},
        {"/Root/r.bmp", "C:\\Root\\r.bmp" + outside, "C:\\Root\\r.bmp"},
        {"PICS/PHOTO.BMP", "", ""}, // the same file again
        {"pics/", "", ""},
    };
    QStringList entries, listed;
    for (const Row& r : rows) {
        entries << r.entry;
        if (!r.listed.isEmpty())
            listed << r.listed;
        // Creates the files that are to be deleted, unless the lines above made them already with
        // content that matters, as for five.bmp. The program's files are among the rows that are
        // not listed, so they are not touched.
        if (!r.listed.isEmpty() && !exists(r.file))
            machine.writeFile(r.file, "x");
    }
    writeShow(show, entries, 1, QStringLiteral("sounds/tune.wav"));

    // Show, pictures, the total, Yes to the sound file, end. The total of 8 is the number of rows
    // with a listed name: photo, two, three, four, five, o, e and r.
    deleteShow(show, {ui::kYes, ui::kYes, ui::kOK, ui::kYes, ui::kOK});

    EXPECT_EQ(prompts(), QStringList({"Delete the selected slide show file?" + kB + show + kB +
                                          "(Deleted file(s) will NOT be stored in the recycle bin!)",
                                      picturesQuestion(listed), "A total of 8 images were deleted...",
                                      "Delete the slide show sound file also?" + kB + F + "sounds\\tune.wav",
                                      "The selected slide show has been deleted..."}));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entry.toStdString());
        if (r.file.isEmpty())
            continue;
        // A row that is not listed but names a file is in each case one of the two program files,
        // so their one known content can be compared here.
        if (!r.listed.isEmpty())
            EXPECT_FALSE(exists(r.file));
        else
            EXPECT_EQ(machine.readFile(r.file), "program file");
    }
    EXPECT_EQ(machine.readFile(F + "CORVMAIN.ICO"), "decoy");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\five.bmp")), "through the link");
    // The link folders are still there, although a file reached through one of them was deleted.
    EXPECT_TRUE(exists(F + "lnk"));
    EXPECT_TRUE(exists(F + "b"));
    EXPECT_FALSE(exists(F + "sounds\\tune.wav"));
    EXPECT_FALSE(exists(show));
}

// Two pictures, the sound file and the show all refuse to go, with and without the recycle bin.
// Each failure is told once with its reason and none of them stops the later steps: the sound is
// still asked about, and the show file is still tried.
TEST_F(DeleteShowTest, EachFileThatCannotBeDeletedIsOneBoxWithItsReason)
{
    // A read-only folder refuses every delete, even for root, into the trash or for good.
    const QString F = QStringLiteral("C:\\Shows\\ro\\");
    const QString show = F + "Trip.cvq";
    for (bool recycle : {false, true}) {
        SCOPED_TRACE(recycle);
        // Clears the record and the queue, so that prompts() holds this round alone.
        UiSeams::reset();
        gUseRecycleBin = recycle ? platform::True : platform::False;
        for (const char* f : {"a.bmp", "b.bmp", "tune.wav"})
            machine.writeFile(F + f, "x");
        writeShow(show, {"a.bmp", "b.bmp"}, 1, QStringLiteral("tune.wav"));
        const QByteArray host = QFile::encodeName(machine.host(F));
        // Mode 0555 leaves the folder readable but takes away the right to write in it, and
        // removing a name is a write to the folder, not to the file. The mode goes back to 0755
        // right after the delete so that the next round can write its files.
        ASSERT_EQ(::chmod(host.constData(), 0555), 0);
        // Nine answers for nine boxes: the show, the pictures, go on after a.bmp, go on after
        // b.bmp, the total of 0, the sound, its failure, the failure of the show file, and the
        // end.
        deleteShow(show, {ui::kYes, ui::kYes, ui::kYes, ui::kYes, ui::kOK, ui::kYes, ui::kOK, ui::kOK, ui::kOK});
        ::chmod(host.constData(), 0755);

        const auto failed = [&](const QString& name) {
            return "The following image could not be deleted:" + kB + F + name + kB + "Permission denied..." + kB +
                   "Attempt to delete the remaining images?";
        };
        // The two rounds differ in the first question alone: the warning about the recycle bin is
        // there when files would be deleted for good.
        EXPECT_EQ(prompts(), QStringList({"Delete the selected slide show file?" + kB + show +
                                              (recycle ? QString() : kB + "(Deleted file(s) will NOT be stored in the recycle bin!)"),
                                          picturesQuestion({F + "a.bmp", F + "b.bmp"}), failed("a.bmp"), failed("b.bmp"),
                                          "A total of 0 images were deleted...",
                                          "Delete the slide show sound file also?" + kB + F + "tune.wav",
                                          "The slide show sound file could not be deleted:" + kB + F + "tune.wav" + kB + "Permission denied...",
                                          "The slide show file (.CVQ) could not be deleted:" + kB + show + kB + "Permission denied...",
                                          "The selected slide show has not been deleted..." + kB +
                                              "(Some files were not removed due to error(s).)"}));
        for (const char* f : {"a.bmp", "b.bmp", "tune.wav", "Trip.cvq"})
            EXPECT_TRUE(exists(F + f)) << f;
    }
}

// The end box says what became of the show itself: a show file that stays (its folder is
// read-only) was not deleted, whatever went with it; a show that went was deleted, whatever
// stayed. The last show and the recent shows keep a show that stays.
TEST_F(DeleteShowTest, TheEndSaysWhetherTheShowItselfWasDeleted)
{
    const QString F = QStringLiteral("C:\\Shows\\end\\");
    const QString show = F + "Trip.cvq";
    const QString notRemoved = kB + "(Some files were not removed due to error(s).)";
    // The two cases mirror each other. In the first the pictures go and the show stays; in the
    // second the pictures stay, each with a question whether to go on, and the show goes. The
    // closing text must follow the show file, while the remark about files not removed appears
    // both times.
    struct Case {
        const char* what;
        QString readOnly;   // the folder that refuses deletes
        QList<int> answers; // after the two questions
        QStringList said;   // after the two questions
        bool showStays;
    } cases[] = {
        {"the show's folder read-only, the pictures' folder not", F,
         {ui::kOK, ui::kOK, ui::kOK},
         {"A total of 2 images were deleted...", "The slide show file (.CVQ) could not be deleted:" + kB + show + kB + "Permission denied...",
          "The selected slide show has not been deleted..." + notRemoved},
         true},
        {"the pictures' folder read-only, the show's folder not", F + "pics\\",
         {ui::kYes, ui::kYes, ui::kOK, ui::kOK},
         {"The following image could not be deleted:" + kB + F + "pics\\a.bmp" + kB + "Permission denied..." + kB +
              "Attempt to delete the remaining images?",
          "The following image could not be deleted:" + kB + F + "pics\\b.bmp" + kB + "Permission denied..." + kB +
              "Attempt to delete the remaining images?",
          "A total of 0 images were deleted...", "The selected slide show has been deleted..." + notRemoved},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiSeams::reset();
        for (const char* f : {"pics\\a.bmp", "pics\\b.bmp"})
            machine.writeFile(F + f, "x");
        writeShow(show, {"pics/a.bmp", "pics/b.bmp"});
        gRecentShow[1] = show;
        const QByteArray host = QFile::encodeName(machine.host(c.readOnly));
        ASSERT_EQ(::chmod(host.constData(), 0555), 0);
        // The two leading Yes answers are the questions about the show and its pictures, which are
        // the same in both cases. The rest comes from the table, and prompts().mid(2) below skips
        // the same two boxes.
        deleteShow(show, QList<int>{ui::kYes, ui::kYes} + c.answers);
        ::chmod(host.constData(), 0755);

        EXPECT_EQ(prompts().mid(2), c.said);
        EXPECT_EQ(UiSeams::msgBoxes().back().icon(), ui::kExclamation);
        // No answer is left over, so exactly the expected boxes came up and none was missing.
        EXPECT_EQ(UiSeams::pending(), 0);
        EXPECT_EQ(exists(show), c.showStays);
        // The pictures are there exactly when the show is not: in the first case their folder
        // allowed the delete, in the second it refused.
        EXPECT_EQ(exists(F + "pics\\a.bmp"), !c.showStays);
        EXPECT_EQ(gLastSlideShow, c.showStays ? show : QString());
        EXPECT_EQ(std::count(gRecentShow.begin(), gRecentShow.end(), show), c.showStays ? 1 : 0);
        // Takes away what the case left behind, by its host path, so that the next case starts
        // from an empty folder.
        QDir(machine.host(F)).removeRecursively();
    }
}

// The show, or its folder with everything in it, removed outside the program while the pictures
// question is open: each file that was not there to delete is named with what is missing, and
// the end says that files were not removed; the recent shows and the last show lose it still.
TEST_F(DeleteShowTest, FilesThatWentWhileAQuestionWasOpenAreNamedAsNotDeleted)
{
    const QString F = QStringLiteral("C:\\Shows\\went\\");
    const QString show = F + "Trip.cvq";
    const QString gone = QStringLiteral("The selected slide show has been deleted...") + kB + "(Some files were not removed due to error(s).)";
    const auto failed = [&](const QString& name, const QString& why) {
        return "The following image could not be deleted:" + kB + F + name + kB + why + "..." + kB + "Attempt to delete the remaining images?";
    };
    // The reason tells what is missing. With the whole folder gone it is "Path not found" for each
    // file; with the show file alone gone it is "File not found", the pictures are deleted as
    // usual, and the folder that is now empty is offered for removal. The No there keeps the
    // folder.
    struct Case {
        const char* what;
        std::function<void()> outside;
        QList<int> answers; // after the two questions
        QStringList said;   // after the two questions
    } cases[] = {
        {"the folder",
         [&] { ASSERT_TRUE(QDir(machine.host(F)).removeRecursively()); },
         {ui::kYes, ui::kYes, ui::kOK, ui::kOK, ui::kOK},
         {failed("a.bmp", "Path not found"), failed("b.bmp", "Path not found"), "A total of 0 images were deleted...",
          "The slide show file (.CVQ) could not be deleted:" + kB + show + kB + "Path not found...", gone}},
        {"the show",
         [&] { ASSERT_TRUE(QFile::remove(machine.host(show))); },
         {ui::kOK, ui::kOK, ui::kNo, ui::kOK},
         {"A total of 2 images were deleted...", "The slide show file (.CVQ) could not be deleted:" + kB + show + kB + "File not found...",
          "This slide show folder is now empty:" + kB + F + kB + "Remove this directory?", gone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiSeams::reset();
        for (const char* f : {"a.bmp", "b.bmp"})
            machine.writeFile(F + f, "x");
        writeShow(show, {"a.bmp", "b.bmp"});
        gRecentShow[1] = show;
        gLastSlideShow = show;
        // This does not use deleteShow, because one answer here has to carry an action with it,
        // and deleteShow takes plain answers.
        UiSeams::answerModalForm(QStringLiteral("DeleteSlideFrm"), [&](ui::Form& f) {
            auto& d = static_cast<DeleteSlideFrm&>(f);
            UiSeams::answerMsgBox(ui::kYes);
            // The removal is tied to the answer to the pictures question. By then the program has
            // read the show and listed its files, but has not begun to delete them.
            UiSeams::answerMsgBox(ui::kYes, c.outside);
            for (int a : c.answers)
                UiSeams::answerMsgBox(a);
            key(d.File1, Qt::Key_Delete);
        });
        DeleteSlideFrm::instance().Show(ui::kModal);

        EXPECT_EQ(prompts().mid(2), c.said);
        EXPECT_EQ(UiSeams::msgBoxes().back().icon(), ui::kExclamation);
        EXPECT_EQ(UiSeams::pending(), 0);
        // The delete of the show file failed, yet the file is not there any more. The last show
        // and the recent shows must therefore drop it, unlike a show that stays because its folder
        // is read-only.
        EXPECT_EQ(gLastSlideShow, "");
        EXPECT_EQ(std::count(gRecentShow.begin(), gRecentShow.end(), show), 0);
        QDir(machine.host(F)).removeRecursively();
    }
}

// The pictures question names each file as it lies on disk, so with Photo.bmp and photo.bmp
// side by side it says which one an entry "PICS/PHOTO.BMP" takes (the other stays).
TEST_F(DeleteShowTest, ThePicturesQuestionSpellsEachFileAsItLies)
{
    const QString F = QStringLiteral("C:\\Shows\\m\\");
    const QString show = F + "Trip.cvq";
    // Made from the host path so that Photo.bmp and photo.bmp become two files. Through a drive
    // path the second write would find the first file.
    const QString pics = machine.host(QStringLiteral("C:\\Shows")) + "/m/pics/";
    for (const char* n : {"Photo.bmp", "photo.bmp", "cover.jpg"})
        machine.writeHostFile(pics + n, n);
    // Neither entry is spelled like a file on the disk. The question must show Photo.bmp and
    // cover.jpg, the names as they lie there.
    writeShow(show, {"PICS/PHOTO.BMP", "pics/COVER.JPG"});
    // The recent pictures: the twin that stays keeps its entry, whichever spelling asks.
    gRecent1 = F + "pics\\photo.bmp";
    gRecent2 = F + "pics\\Photo.bmp";

    deleteShow(show, {ui::kYes, ui::kYes, ui::kOK, ui::kOK});

    EXPECT_EQ(prompts().value(1), picturesQuestion({F + "pics\\Photo.bmp", F + "pics\\cover.jpg"})) << prompts().join("|").toStdString();
    EXPECT_EQ(QDir(pics).entryList(QDir::Files), QStringList({"photo.bmp"}));
    EXPECT_EQ(prompts().value(2), "A total of 2 images were deleted...");
    // The entry of the deleted Photo.bmp is emptied and that of photo.bmp is kept, so the recent
    // pictures are compared by the file that each one finds and not by the name without regard to
    // case.
    EXPECT_EQ(QStringList({gRecent1, gRecent2}), QStringList({F + "pics\\photo.bmp", ""}));
}

// A show that cannot be read gives no list of pictures or sound, so after the box with the reason
// neither is asked about. The show file itself still goes, since deleting it depends on its
// folder's rights and not on its own.
TEST_F(DeleteShowTest, AnUnreadableShowIsNamedWithTheReasonAndStillDeleted)
{
    const QString show = QStringLiteral("C:\\Shows\\Locked.cvq");
    machine.writeFile(QStringLiteral("C:\\Shows\\keep.txt"), "x");
    writeShow(show, {"keep.txt"});
    ASSERT_EQ(::chmod(QFile::encodeName(machine.host(show)).constData(), 0), 0);
    {
        // Root can read a file whatever its mode says, so the mode of 0 set above would have no
        // effect when the tests run as root. The object stands in a block of its own, so it covers
        // the run of the dialog and not the checks after it.
        corvtest::NoFileOverride asUser;
        deleteShow(show, {ui::kYes, ui::kOK, ui::kOK});
    }
    EXPECT_EQ(prompts(), QStringList({"Delete the selected slide show file?" + kB + show + kB +
                                          "(Deleted file(s) will NOT be stored in the recycle bin!)",
                                      "Unable to open Slide Show file." + kB + show + kB + "Permission denied...",
                                      "The selected slide show has been deleted..."}));
    EXPECT_FALSE(exists(show));
    EXPECT_TRUE(exists(QStringLiteral("C:\\Shows\\keep.txt")));
}

// ---- Copy and move ---------------------------------------------------------------------------

TEST_F(ShowFilesTest, MoveRewritesTheSlidesOfEveryMovedPicture)
{
    machine.makeDir(QStringLiteral("C:\\Dest"));
    // A second way to the same folder: the slide C:\Alias\b.jpg is the picture C:\Pics\b.jpg, and
    // moving that picture must update this slide too.
    link(QStringLiteral("C:\\Pics"), QStringLiteral("C:\\Alias"));
    ed().setFilenameCaption(QStringLiteral("C:\\Pics\\Trip.cvq"));
    // The slides name a.jpg by its full path and relative to the show, b.jpg through the link, and
    // c.jpg, which is not moved. The first three must change and the last must stay as written.
    show({"C:\\Pics\\a.jpg", "a.jpg", "C:\\Alias\\b.jpg", "c.jpg"}, {"d0", "d1", "d2", "d3"});
    gSlideShowChanged = platform::False;
    gCurrentImage = QStringLiteral("C:\\Pics\\b.jpg");
    gFavoriteFile[1] = QStringLiteral("C:\\Pics\\a.jpg");
    source(QStringLiteral("C:\\Pics"));
    pickIn(ed().File1, QStringLiteral("a.jpg"));
    // The Ctrl click adds row 1 to the row just picked, so two files are selected for the move.
    clickItem(ed().File1, 1, Qt::ControlModifier); // b.jpg too
    ASSERT_EQ(ed().File1->SelectedIndices(), (QList<int>{0, 1}));
    UiSeams::answerModalForm(QStringLiteral("frmSlideCopyImages"), [&](ui::Form& f) {
        auto& d = static_cast<frmSlideCopyImages&>(f);
        EXPECT_EQ(d.Caption(), "Move Selected Image(s)");
        EXPECT_EQ(d.lblNumSelected->Caption(), "2");
        d.Dir1->setPath(QStringLiteral("C:\\Dest"));
        UiSeams::answerMsgBox(ui::kYes);
        UiSeams::answerMsgBox(ui::kOK);
        QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
    });
    // The command is started through its menu entry, so the same dialog serves both copy and move,
    // and its caption tells which one it is.
    ed().mnuMenu1->find(QStringLiteral("mnuMoveFiles"))->Click();
    EXPECT_FALSE(exists(QStringLiteral("C:\\Pics\\a.jpg")));
    EXPECT_FALSE(exists(QStringLiteral("C:\\Pics\\b.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("C:\\Dest\\a.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("C:\\Dest\\b.jpg")));
    // The relative "a.jpg" comes back as a full path, because the picture no longer lies in the
    // show's folder. The order and the descriptions stay as they were.
    EXPECT_EQ(entries(), (QStringList{"C:\\Dest\\a.jpg", "C:\\Dest\\a.jpg", "C:\\Dest\\b.jpg", "c.jpg"}));
    EXPECT_EQ(descriptions(4), (QStringList{"d0", "d1", "d2", "d3"}));
    EXPECT_EQ(gSlideShowChanged, platform::True);
    EXPECT_EQ(gCurrentImage, "C:\\Dest\\b.jpg");
    EXPECT_EQ(gFavoriteFile[1], "C:\\Dest\\a.jpg");
    EXPECT_EQ(gLastCopyToPath, "C:\\Dest\\");
    // After the move the editor's folder list stands on the destination.
    EXPECT_EQ(ed().Dir1->Path(), "C:\\Dest");
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].prompt, "OK to move 2 files to the following directory?\r\n\r\nC:\\Dest\\");
    EXPECT_EQ(boxes()[1].prompt,
              "Some of the selected file(s) were in the current slide show, the entries for this slide were updated as a result...");
}

// C:\Cur holds CUR.BMP and cur.bmp, two pictures; C:\HL\y.bmp is a hard link of CUR.BMP. Moving
// or renaming CUR.BMP carries only what names that very file (in any spelling that finds it):
// not cur.bmp, shown in the main window and a favourite, nor the hard link's slide or favourite.
TEST_F(ShowFilesTest, MoveAndRenameCarryOnlyWhatNamesThatVeryFile)
{
    const QString c = machine.hostDrive(QChar('C'));
    struct Case {
        const char* what;
        bool move;
        const char* now; // CUR.BMP's new path
    } cases[] = {
        {"move", true, "C:\\Cur2\\CUR.BMP"},
        {"rename", false, "C:\\Cur\\NEW.BMP"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const char* d : {"/Cur", "/Cur2", "/HL"})
            QDir(c + d).removeRecursively();
        QDir().mkpath(c + "/Cur2");
        QDir().mkpath(c + "/HL");
        machine.writeHostFile(c + "/Cur/CUR.BMP", "yellow");
        machine.writeHostFile(c + "/Cur/cur.bmp", "cyan");
        // The hard link has another path but the same file underneath. Comparing files by their
        // identity on the disk would take y.bmp for CUR.BMP, and the move would then wrongly
        // change its slide and favourite.
        ASSERT_EQ(::link(QFile::encodeName(c + "/Cur/CUR.BMP").constData(), QFile::encodeName(c + "/HL/y.bmp").constData()), 0);
        UiSeams::reset();
        open();
        // The last entry writes the folder in lower case and still finds CUR.BMP, so it must
        // follow. The second differs from the first only in the case of the file name and is
        // another picture, so it must not.
        readShow(QStringLiteral("C:\\Shows\\t.cvq"), {"C:\\Cur\\CUR.BMP", "C:\\Cur\\cur.bmp", "C:\\HL\\y.bmp", "c:\\cur\\CUR.BMP"});
        gCurrentImage = QStringLiteral("C:\\Cur\\cur.bmp");
        gFavoriteFile[1] = QStringLiteral("C:\\Cur\\cur.bmp");
        gFavoriteFile[2] = QStringLiteral("C:\\HL\\y.bmp");
        gFavoriteFile[3] = QStringLiteral("C:\\Cur\\CUR.BMP");
        source(QStringLiteral("C:\\Cur"));
        ed().File1->Refresh();
        ed().File1->setAllSelected(false);
        // An exact search, because pickIn ignores letter case and might click cur.bmp.
        const auto hits = ed().File1->findItems(QStringLiteral("CUR.BMP"), Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_EQ(hits.size(), 1);
        const int row = ed().File1->row(hits[0]);
        clickItem(ed().File1, row);
        ASSERT_EQ(ed().File1->SelectedIndices(), QList<int>{row});
        if (k.move) {
            UiSeams::answerModalForm(QStringLiteral("frmSlideCopyImages"), [&](ui::Form& f) {
                auto& d = static_cast<frmSlideCopyImages&>(f);
                d.Dir1->setPath(QStringLiteral("C:\\Cur2"));
                UiSeams::answerMsgBox(ui::kYes);
                UiSeams::answerMsgBox(ui::kOK); // the slides were updated
                QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
            });
            ed().mnuMenu1->find(QStringLiteral("mnuMoveFiles"))->Click();
        } else {
            // Typed without an extension; the file is expected as NEW.BMP.
            UiSeams::answerInputBox(QStringLiteral("NEW"));
            UiSeams::answerMsgBox(ui::kOK); // the slides were updated
            key(ed().File1, Qt::Key_F11, Qt::AltModifier);
        }
        const QString now = QString::fromLatin1(k.now);
        EXPECT_EQ(machine.readFile(now), "yellow");
        EXPECT_EQ(machine.readHostFile(c + "/Cur/cur.bmp"), "cyan");
        EXPECT_EQ(machine.readHostFile(c + "/HL/y.bmp"), "yellow");
        // The first and last slides now hold the new path in the same spelling, while cur.bmp and
        // the hard link are as they were.
        EXPECT_EQ(entries(), (QStringList{now, "C:\\Cur\\cur.bmp", "C:\\HL\\y.bmp", now}));
        EXPECT_EQ(gCurrentImage, "C:\\Cur\\cur.bmp");
        EXPECT_EQ(gFavoriteFile[1], "C:\\Cur\\cur.bmp");
        EXPECT_EQ(gFavoriteFile[2], "C:\\HL\\y.bmp");
        EXPECT_EQ(gFavoriteFile[3], now);
    }
}

// The copy dialog hides while it moves: commands that arrive meanwhile, after a double click
// in the folder list has reset the pointer, are refused, so every moved slide is renamed.
TEST_F(ShowFilesTest, TheEditorStaysBusyWhileAMoveRuns)
{
    machine.makeDir(QStringLiteral("C:\\Dest"));
    show({"C:\\Pics\\a.jpg", "C:\\Pics\\b.jpg", "C:\\Pics\\c.jpg", "C:\\Pics\\e.bmp"}, {"da", "db", "dc", "de"});
    source(QStringLiteral("C:\\Pics"));
    for (int i : {0, 1, 2})
        ed().File1->setSelected(i, true);
    // Leaves a slide current and selected, so that the Delete key sent during the move would have
    // something to remove if it were let through.
    clickItem(ed().ListView, 0);
    // These three actions run while the progress window is up. The double click resets the
    // pointer, so a check that took the hourglass for the sign of being busy would let the next
    // two through. No function is queued for the options dialog, as it must not open.
    WhileCopying user([&] {
        QListWidget* dirs = ed().Dir1;
        QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, dirs->visualItemRect(dirs->item(0)).center());
        key(ed().ListView, Qt::Key_Delete); // remove the selected slide
        click(ed().CmdOptions);
    });
    UiSeams::answerModalForm(QStringLiteral("frmSlideCopyImages"), [&](ui::Form& f) {
        auto& d = static_cast<frmSlideCopyImages&>(f);
        d.Dir1->setPath(QStringLiteral("C:\\Dest"));
        // The actions start with the Yes to the move question and not before, since a command
        // given earlier would be an ordinary one.
        UiSeams::answerMsgBox(ui::kYes, [&user] { user.start(); });
        UiSeams::answerMsgBox(ui::kOK); // the slides were updated
        QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
    });
    ed().mnuMenu1->find(QStringLiteral("mnuMoveFiles"))->Click();
    user.stop();
    // Without this the test would pass even if the move had finished before a single action was
    // tried.
    EXPECT_GE(user.ran(), 1);
    EXPECT_EQ(entries(), (QStringList{"C:\\Dest\\a.jpg", "C:\\Dest\\b.jpg", "C:\\Dest\\c.jpg", "C:\\Pics\\e.bmp"}));
    // One description more than there are slides is read, and the fifth must be empty: none was
    // shifted or left over.
    EXPECT_EQ(descriptions(5), (QStringList{"da", "db", "dc", "de", ""}));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// A picture that cannot leave its folder (a read-only medium, a read-only folder) is copied and
// the question names it, the reason and its copy: Yes lets its slides name the copy and goes on
// with the next file, No ends the run there with the first copy made.
TEST_F(ShowFilesTest, MoveAsksWhenASourceCannotGoAndSaysWhereItsCopyIs)
{
    const QString kB = QStringLiteral("\r\n\r\n");
    const QString medium = machine.hostRoot() + QStringLiteral("/medium");
    for (const char* n : {"a.jpg", "b.jpg"}) {
        machine.writeHostFile(medium + "/" + n, "on the medium");
        machine.writeFile(QStringLiteral("C:\\Kept\\") + n, "in a read-only folder");
    }
    machine.makeDir(QStringLiteral("C:\\ro"));
    // Mounts the folder a second time at C:\ro as read-only. Files there can be read but not
    // removed, whoever runs the test, which gives a different reason from that of missing rights.
    const corvtest::BindMount readOnly(medium, machine.host(QStringLiteral("C:\\ro")), true);
    if (!readOnly.ok())
        GTEST_SKIP() << "the machine allows no private mount";
    const QByteArray kept = QFile::encodeName(machine.host(QStringLiteral("C:\\Kept")));
    struct Case {
        const char* folder;
        QString reason;
        bool asUser;
    } cases[] = {
        {"C:\\ro", "Read-only file system", false},
        {"C:\\ro", "Read-only file system", true},
        {"C:\\Kept", "Permission denied", false},
        {"C:\\Kept", "Permission denied", true},
    };
    // Two places, with and without root's rights, and both answers make eight rounds. The
    // destination is emptied in each, since a copy left there would raise a question about
    // replacing it.
    for (const Case& c : cases) {
        for (const int answer : {ui::kYes, ui::kNo}) {
            const QString folder = QString::fromLatin1(c.folder);
            SCOPED_TRACE(folder.toStdString() + (c.asUser ? ", as a user" : "") + (answer == ui::kYes ? ", Yes" : ", No"));
            QDir(machine.host(QStringLiteral("C:\\Dest"))).removeRecursively();
            machine.makeDir(QStringLiteral("C:\\Dest"));
            UiSeams::reset();
            const QStringList slides = {folder + "\\a.jpg", folder + "\\b.jpg"};
            show(slides);
            gSlideShowChanged = platform::False;
            source(folder);
            ed().File1->setAllSelected(true);
            ::chmod(kept.constData(), 0555);
            UiSeams::answerModalForm(QStringLiteral("frmSlideCopyImages"), [&](ui::Form& f) {
                auto& d = static_cast<frmSlideCopyImages&>(f);
                d.Dir1->setPath(QStringLiteral("C:\\Dest"));
                UiSeams::answerMsgBox(ui::kYes); // move 2 files?
                UiSeams::answerMsgBox(answer);   // a.jpg stays: go on?
                // After a No the run is over, so there are no more boxes to answer. Queuing them
                // anyway would leave answers behind.
                if (answer == ui::kYes) {
                    UiSeams::answerMsgBox(ui::kYes); // b.jpg stays: go on?
                    UiSeams::answerMsgBox(ui::kOK);  // the slides were updated
                }
                // The object is made only in the rounds run as a user. It lives until the end of
                // this function, so it covers the click that does the work and not the clean-up
                // afterwards.
                std::optional<corvtest::NoFileOverride> user;
                if (c.asUser)
                    user.emplace();
                QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
            });
            ed().mnuMenu1->find(QStringLiteral("mnuMoveFiles"))->Click();
            ::chmod(kept.constData(), 0755);
            const auto question = [&](const char* name) {
                return "Error, unable to remove source file:" + kB + folder + "\\" + name + kB + c.reason + kB + "It was copied to:" + kB +
                       "C:\\Dest\\" + name + kB + "Try to move the remaining files anyway?";
            };
            ASSERT_GE(boxes().size(), 2u);
            EXPECT_EQ(boxes()[1].prompt, question("a.jpg"));
            EXPECT_EQ(boxes()[1].buttons, ui::kYesNo + ui::kExclamation);
            EXPECT_EQ(boxes()[1].title, "Corvala - [Slide Show Editor]");
            const QString copied = machine.readFile(folder + "\\a.jpg");
            EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Dest\\a.jpg")), copied);
            EXPECT_TRUE(exists(folder + "\\a.jpg"));
            EXPECT_TRUE(exists(folder + "\\b.jpg"));
            // Yes gives four boxes: the move, two questions and the notice about the slides. The
            // slides then name the copies although the originals stay. After No there are two
            // boxes, b.jpg is not copied, and the slides, the changes flag and the folder list are
            // as before, even though a copy of a.jpg lies in C:\Dest.
            if (answer == ui::kYes) {
                ASSERT_EQ(boxes().size(), 4u);
                EXPECT_EQ(boxes()[2].prompt, question("b.jpg"));
                EXPECT_EQ(entries(), (QStringList{"C:\\Dest\\a.jpg", "C:\\Dest\\b.jpg"}));
                EXPECT_EQ(gSlideShowChanged, platform::True);
                EXPECT_EQ(ed().Dir1->Path(), "C:\\Dest");
            } else {
                EXPECT_EQ(boxes().size(), 2u);
                EXPECT_FALSE(exists(QStringLiteral("C:\\Dest\\b.jpg")));
                EXPECT_EQ(entries(), slides);
                EXPECT_EQ(gSlideShowChanged, platform::False);
                EXPECT_EQ(ed().Dir1->Path().toUpper(), folder.toUpper());
            }
            EXPECT_FALSE(frmSlideCopyImages::isLoaded());
            EXPECT_FALSE(WaitCopyFrm::isLoaded());
            EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        }
    }
}

// Pics and PICS side by side are two folders: the copy runs into the one the list shows.
TEST_F(ShowFilesTest, AFolderThatDiffersOnlyInCaseIsAnotherFolder)
{
    const QString c = machine.hostDrive(QChar('C'));
    // Made by host path, because a drive path would find the Pics folder that exists already and
    // create nothing.
    QDir().mkpath(c + "/PICS");
    source(QStringLiteral("C:\\Pics"));
    pickIn(ed().File1, QStringLiteral("a.jpg"));
    UiSeams::answerModalForm(QStringLiteral("frmSlideCopyImages"), [&](ui::Form& f) {
        auto& d = static_cast<frmSlideCopyImages&>(f);
        d.Dir1->setPath(QStringLiteral("C:\\PICS"));
        // Makes sure that the dialog stands on the upper case folder; otherwise the copy would go
        // from Pics into Pics and the later checks would say nothing about the two folders.
        ASSERT_EQ(d.Dir1->Path(), "C:\\PICS");
        UiSeams::answerMsgBox(ui::kYes);
        QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
    });
    ed().mnuMenu1->find(QStringLiteral("mnuCopyFiles"))->Click();
    EXPECT_EQ(boxes().at(0).prompt, "OK to copy the file:\r\n\r\na.jpg\r\n\r\n...to the following directory?\r\n\r\nC:\\PICS\\");
    EXPECT_EQ(machine.readHostFile(c + "/PICS/a.jpg"), "x");
    EXPECT_EQ(machine.readHostFile(c + "/Pics/a.jpg"), "x");
}

// C:\Alias is a link to C:\Pics, so moving a.jpg there would copy the file onto itself and then
// delete it. The two paths differ in spelling, so the refusal has to compare the folders they lead
// to.
TEST_F(ShowFilesTest, TheSameFolderByAnotherWayIsRefusedAndNothingIsLost)
{
    link(QStringLiteral("C:\\Pics"), QStringLiteral("C:\\Alias"));
    source(QStringLiteral("C:\\Pics"));
    pickIn(ed().File1, QStringLiteral("a.jpg"));
    for (const char* destination : {"C:\\Alias"}) {
        UiSeams::answerModalForm(QStringLiteral("frmSlideCopyImages"), [&](ui::Form& f) {
            auto& d = static_cast<frmSlideCopyImages&>(f);
            d.Dir1->setPath(QString::fromLatin1(destination));
            ok();
            QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
            // The refusal leaves the dialog open for another choice, so the function has to close
            // it; otherwise the modal call would not return.
            d.Unload();
        });
        ed().mnuMenu1->find(QStringLiteral("mnuMoveFiles"))->Click();
        EXPECT_EQ(lastPrompt(), "The source and destination paths are the same, no need to move images to selected destination...")
            << destination;
        EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Pics\\a.jpg")), "x");
    }
}

// Cancel at the question about b.jpg ends the run there: a.jpg is already copied, b.jpg keeps its
// old content and c.jpg is not reached. The editor still goes to the destination folder and the
// progress window closes, as after a complete run.
TEST_F(ShowFilesTest, CopyAsksBeforeReplacingAndCancelEndsAsIfDone)
{
    machine.writeFile(QStringLiteral("C:\\Dest\\b.jpg"), "old");
    source(QStringLiteral("C:\\Pics"));
    ed().File1->setAllSelected(true);
    UiSeams::answerModalForm(QStringLiteral("frmSlideCopyImages"), [&](ui::Form& f) {
        auto& d = static_cast<frmSlideCopyImages&>(f);
        EXPECT_EQ(d.Caption(), "Copy Selected Image(s)");
        d.Dir1->setPath(QStringLiteral("C:\\Dest"));
        UiSeams::answerMsgBox(ui::kYes);    // copy 6 files?
        UiSeams::answerMsgBox(ui::kCancel); // replace b.jpg? Cancel
        QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
    });
    ed().mnuMenu1->find(QStringLiteral("mnuCopyFiles"))->Click();
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Dest\\a.jpg")), "x");
    EXPECT_EQ(machine.readFile(QStringLiteral("C:\\Dest\\b.jpg")), "old");
    EXPECT_FALSE(exists(QStringLiteral("C:\\Dest\\c.jpg")));
    EXPECT_TRUE(exists(QStringLiteral("C:\\Pics\\a.jpg")));
    EXPECT_EQ(boxes()[1].prompt, "The following file already exists in the destination folder:\r\n\r\nC:\\Dest\\b.jpg\r\n\r\n"
                                 "Replace this file with the one in the source folder?");
    EXPECT_EQ(ed().Dir1->Path(), "C:\\Dest");
    EXPECT_FALSE(WaitCopyFrm::isLoaded());
}

// The editor's copy and move keep the rule of every copy and move: A.BMP and a.bmp going to a
// folder without either, c.bmp to a folder with C.BMP, d.bmp to a folder with a folder D.BMP.
// The second of A.BMP and a.bmp is never written over the first (a move would lose it for
// good), each box names the target as it lies and the source, Yes replaces exactly that
// target, and the folder is one box that ends the run.
TEST_F(ShowFilesTest, CopyAndMoveNeverLoseAPictureToALetterCaseClash)
{
    const QString kIntro = "The following file already exists in the destination folder:\r\n\r\n";
    const QString kDst = QStringLiteral("C:\\CaseDst\\");
    const QString src = machine.host(QStringLiteral("C:\\Case")), dst = machine.host(QStringLiteral("C:\\CaseDst"));
    const auto files = [](const QString& host) { return QDir(host).entryList(QDir::Files, QDir::Name); };
    // A missing file reads as "(none)", so a failed comparison shows whether the file was lost or
    // has the wrong content.
    const auto bytes = [](const QString& host) {
        QFile f(host);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    for (const bool move : {true, false}) {
        SCOPED_TRACE(move ? "move" : "copy");
        QDir(src).removeRecursively();
        QDir(dst).removeRecursively();
        for (const char* n : {"A.BMP", "a.bmp", "c.bmp", "d.bmp"})
            machine.writeHostFile(src + "/" + n, QByteArray("bytes of ") + n);
        // The existing names differ from the source names in letter case. C.BMP is a file that may
        // be replaced after a question; D.BMP is a folder, which a file cannot replace.
        machine.writeFile(kDst + "C.BMP", "old C");
        machine.writeFile(kDst + "D.BMP\\keep.txt", "kept");
        UiSeams::reset();
        source(QStringLiteral("C:\\Case"));
        ed().File1->Refresh();
        ASSERT_EQ(ed().File1->ListCount(), 4) << files(src).join(",").toStdString();
        // Which of A.BMP and a.bmp the list shows first is not assumed. The texts and results
        // below are built from the names in the order in which they are listed and so processed.
        const QString first = ed().File1->List(0), second = ed().File1->List(1);
        show({"C:\\Case\\" + first, "C:\\Case\\" + second});
        pickIn(ed().File1, first);
        // Each click toggles a row of the source list.
        for (int i = 1; i < 4; ++i)
            clickItem(ed().File1, i);
        ASSERT_EQ(ed().File1->SelectedIndices(), (QList<int>{0, 1, 2, 3}));
        UiSeams::answerModalForm(QStringLiteral("frmSlideCopyImages"), [&](ui::Form& f) {
            auto& d = static_cast<frmSlideCopyImages&>(f);
            d.Dir1->setPath(QStringLiteral("C:\\CaseDst"));
            // Yes to the run, OK to the skipped twin, Yes to replacing C.BMP, OK to the box that
            // ends the run at the folder D.BMP.
            for (int a : {ui::kYes, ui::kOK, ui::kYes, ui::kOK})
                UiSeams::answerMsgBox(a);
            QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
        });
        ed().mnuMenu1->find(move ? QStringLiteral("mnuMoveFiles") : QStringLiteral("mnuCopyFiles"))->Click();
        const QString verb = move ? "move" : "copy";
        QStringList shown;
        for (const auto& b : boxes())
            shown << b.prompt;
        ASSERT_EQ(shown.size(), 4) << shown.join("|").toStdString();
        EXPECT_EQ(boxes()[0].prompt, "OK to " + verb + " 4 files to the following directory?\r\n\r\n" + kDst);
        EXPECT_EQ(boxes()[1].prompt, kIntro + kDst + first + "\r\n\r\nIt was " + (move ? "moved" : "copied") + " there a moment ago from:\r\n\r\nC:\\Case\\" +
                                         first + "\r\n\r\nIt is not replaced, so this file is skipped:\r\n\r\nC:\\Case\\" + second);
        EXPECT_EQ(boxes()[1].title, "Corvala - [Slide Show Editor]");
        EXPECT_EQ(boxes()[2].prompt, kIntro + kDst + "C.BMP\r\n\r\nIts name differs only in letter case from the source file:\r\n\r\n"
                                         "C:\\Case\\c.bmp\r\n\r\nReplace this file with the one in the source folder?");
        EXPECT_EQ(boxes()[3].prompt, "Aborting, unable to " + verb + " the file:\r\n\r\n" + kDst + "D.BMP\r\n\r\nA folder of this name is in the way (" +
                                         platform::errorText(platform::err::PathFileAccess) + ")...");
        // The replaced file keeps the spelling it had in the destination, C.BMP, while its content
        // is that of c.bmp. The skipped twin is not there at all.
        QStringList landed = {first, "C.BMP"};
        landed.sort();
        EXPECT_EQ(files(dst), landed);
        EXPECT_EQ(bytes(dst + "/" + first), "bytes of " + first.toUtf8());
        EXPECT_EQ(bytes(dst + "/C.BMP"), "bytes of c.bmp");
        EXPECT_EQ(bytes(dst + "/D.BMP/keep.txt"), "kept");
        // After the move the source still holds the skipped file and d.bmp, whose target was
        // blocked. After a copy all four are there.
        EXPECT_EQ(files(src), move ? QStringList({second, "d.bmp"}) : QStringList({"A.BMP", "a.bmp", "c.bmp", "d.bmp"}));
        EXPECT_EQ(bytes(src + "/" + second), "bytes of " + second.toUtf8());
        // The moved picture's slide names where it went; the skipped one's is unchanged.
        EXPECT_EQ(entries(), move ? QStringList({kDst + first, "C:\\Case\\" + second}) : QStringList({"C:\\Case\\" + first, "C:\\Case\\" + second}));
        EXPECT_FALSE(frmSlideCopyImages::isLoaded());
        EXPECT_FALSE(WaitCopyFrm::isLoaded());
    }
}

// ---- Finding shows ----------------------------------------------------------------------------

TEST_F(ShowFilesTest, FindWalksTheDriveOnceAndListsEveryMatchSubfoldersFirst)
{
    const QString d = machine.addDrive(QChar('D'), platform::DriveType::Fixed);
    machine.makeDir(QStringLiteral("D:\\a\\b"));
    // The shows lie at three depths, so the order of the result tells how the walk goes: D:\a\b
    // first, then D:\a, then the root.
    writeShow(QStringLiteral("D:\\a\\b\\x.cvq"), {"C:\\Pics\\a.jpg"});
    writeShow(QStringLiteral("D:\\a\\trip one.cvq"), {"C:\\Pics\\a.jpg"});
    writeShow(QStringLiteral("D:\\top.cvq"), {"C:\\Pics\\a.jpg"});
    writeShow(QStringLiteral("D:\\TRIP.CVQ"), {"C:\\Pics\\a.jpg"});
    machine.writeFile(QStringLiteral("D:\\a\\notes.txt"), "x");
    // A link back to the drive's root (a loop), and a folder nobody may read.
    ASSERT_TRUE(QFile::link(d, d + "/a/loop"));
    // A search that stopped at the first folder it cannot open would miss the shows outside it.
    machine.writeFile(QStringLiteral("D:\\locked\\hidden.cvq"), "x");
    QFile::setPermissions(machine.host(QStringLiteral("D:\\locked")), {});
    gLastSlideShow = QStringLiteral("D:\\top.cvq");

    FindSlideFrm& f = FindSlideFrm::instance();
    f.Show();
    EXPECT_EQ(f.Drive1->Drive().left(2).toUpper(), "D:");
    EXPECT_EQ(f.txtSearch->text(), "*");
    click(f.CmdFind);
    QStringList found = f.ListFiles->Items();
    // Root may read any folder: the locked one's show is then found too.
    found.removeAll(QStringLiteral("D:\\locked\\hidden.cvq"));
    EXPECT_EQ(found, (QStringList{"D:\\a\\b\\x.cvq", "D:\\a\\trip one.cvq", "D:\\top.cvq", "D:\\TRIP.CVQ"}));
    EXPECT_TRUE(f.Status().startsWith("Found a total of: ")) << f.Status().toStdString();
    // The rights come back so that the folder can be read and cleaned up. From here on its show
    // can be found too, which is why the count is later compared with its own earlier value and
    // not with a fixed number.
    QFile::setPermissions(machine.host(QStringLiteral("D:\\locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Letter case counts; stars and question marks go.
    f.txtSearch->setText(QStringLiteral("*trip?"));
    // "*trip?" is cut down to "trip", which finds "trip one.cvq" and not TRIP.CVQ.
    click(f.CmdFind);
    EXPECT_EQ(f.ListFiles->Items(), QStringList{"D:\\a\\trip one.cvq"});
    EXPECT_EQ(f.txtSearch->text(), "trip");
    EXPECT_EQ(f.Status(), "Found a total of: 1 slide shows on " + f.Drive1->Drive());

    // The Delete key: a file the shell keeps stays listed and counted; one that goes leaves both.
    f.txtSearch->setText(QStringLiteral("*"));
    click(f.CmdFind);
    const qint64 before = f.FoundCount();
    // The first handler refuses the delete and the second allows it, with the same key on the same
    // row. The row and the count may change only when the file has really gone.
    platform::setDeleteConfirmHandler([](const QString&, bool) { return false; });
    f.ListFiles->setListIndex(0);
    key(f.ListFiles, Qt::Key_Delete);
    EXPECT_EQ(f.FoundCount(), before);
    EXPECT_EQ(f.ListFiles->List(0), "D:\\a\\b\\x.cvq");
    platform::setDeleteConfirmHandler([](const QString&, bool) { return true; });
    key(f.ListFiles, Qt::Key_Delete);
    platform::setDeleteConfirmHandler({});
    EXPECT_EQ(f.FoundCount(), before - 1);
    EXPECT_FALSE(exists(QStringLiteral("D:\\a\\b\\x.cvq")));
    EXPECT_EQ(f.ListFiles->List(0), "D:\\a\\trip one.cvq");

    // Open plays the chosen show.
    f.ListFiles->setListIndex(int(f.ListFiles->Items().indexOf(QStringLiteral("D:\\top.cvq"))));
    // Open closes the dialog and leaves its result in globals: the slides are loaded, the return
    // text tells the caller to start the show, and D: has become the current drive.
    click(f.CmdOpen);
    EXPECT_FALSE(FindSlideFrm::isLoaded());
    EXPECT_EQ(gReturnText, "StartSlideShow");
    EXPECT_EQ(gSlideFile[0], "C:\\Pics\\a.jpg");
    EXPECT_EQ(gFullViewIsShow, platform::True);
    EXPECT_EQ(gShowStartedDirect, platform::True);
    EXPECT_EQ(platform::Drives::currentDrive(), QChar('D'));
}

TEST_F(ShowFilesTest, FindShowsItsProgressInTheStatusLine)
{
    const QString d = machine.addDrive(QChar('D'), platform::DriveType::Fixed);
    // Enough folders that the walk lets events run several times on its way.
    for (int i = 0; i < 4000; ++i) {
        // This gives 100 folders with 40 subfolders each and one show in each of those, 4000 in
        // all: i = 85 lands in f2/g5. The temporary QFile creates an empty file and closes it at
        // the end of its statement.
        const QString folder = d + QStringLiteral("/f%1/g%2").arg(i / 40).arg(i % 40);
        QDir().mkpath(folder);
        QFile(folder + QStringLiteral("/s%1.cvq").arg(i)).open(QIODevice::WriteOnly);
    }
    // No such file exists; the setting is here for its drive letter, which makes the dialog start
    // on D:.
    gLastSlideShow = QStringLiteral("D:\\s.cvq");
    FindSlideFrm& f = FindSlideFrm::instance();
    f.Show();
    QStringList seen;
    // The timer can fire only when the search lets events run, so what it records is what a user
    // would see meanwhile. It notes a status only when it differs from the last one.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (seen.isEmpty() || seen.last() != f.Status())
            seen << f.Status();
    });
    probe.start(1);
    click(f.CmdFind);
    probe.stop();
    EXPECT_EQ(f.FoundCount(), 4000);
    const QStringList counts = seen.filter(QRegularExpression("^Found: [0-9,]+ slide shows\\.\\.\\.$"));
    EXPECT_FALSE(counts.isEmpty()) << seen.join(" | ").toStdString();
    // A blank text among those seen would mean that the status line flickers empty between two
    // counts.
    EXPECT_FALSE(seen.contains(QString())) << seen.join(" | ").toStdString();
    EXPECT_EQ(f.Status(), "Found a total of: 4,000 slide shows on " + f.Drive1->Drive());
    // A refused text leaves the search's first status standing.
    f.txtSearch->setText(QStringLiteral("a:b"));
    ok();
    click(f.CmdFind);
    EXPECT_EQ(f.Status(), "Searching for slide shows...");
}

// Refused texts are told with a box and no search is made. A blank text becomes a search for
// everything after a question, and since drive D: holds no show, that search ends with the message
// that nothing was found.
TEST_F(ShowFilesTest, FindRefusesPathPartsAndReportsNothingFound)
{
    machine.addDrive(QChar('D'), platform::DriveType::Fixed);
    gLastSlideShow = QStringLiteral("D:\\x.cvq");
    FindSlideFrm& f = FindSlideFrm::instance();
    f.Show();
    f.txtSearch->setText(QStringLiteral("a:b\\c"));
    ok();
    click(f.CmdFind);
    EXPECT_EQ(lastPrompt(), "You may not use a colon (:) in the file pattern to find...");
    // The text has both a colon and a backslash, and the colon is the one reported. The cursor is
    // put on it: in "a:b\c" it is at position 1, counted from 0.
    EXPECT_EQ(f.txtSearch->SelStart(), 1);
    f.txtSearch->setText(QStringLiteral("ab\\c"));
    ok();
    click(f.CmdFind);
    EXPECT_EQ(lastPrompt(), "You may not use a backslash (\\) in the file pattern to find...");
    f.txtSearch->setText(QStringLiteral("   "));
    // Two boxes follow: the question whether to find everything, then the notice that there is
    // nothing. The text box shows "*" afterwards.
    UiSeams::answerMsgBox(ui::kYes);
    ok();
    click(f.CmdFind);
    EXPECT_EQ(boxes()[2].prompt, "Nothing was entered...\r\n\r\nFind ALL slide show files on " + f.Drive1->Drive() + "?");
    EXPECT_EQ(lastPrompt(), "Unable to find filenames matching the specified file pattern...");
    EXPECT_EQ(f.Status(), "Unable to find filenames matching the specified file pattern...");
    EXPECT_EQ(f.txtSearch->text(), "*");
    click(f.CmdCancel);
    EXPECT_FALSE(FindSlideFrm::isLoaded());
    EXPECT_EQ(gReturnText, "");
}

// Escape has two meanings in this dialog: it stops a running search, but closes the dialog when
// none is running. The key is sent so early in a search that a flag set too late would take it for
// the second meaning.
TEST_F(ShowFilesTest, EscRightAfterFindStopsTheSearchAndKeepsTheDialog)
{
    machine.addDrive(QChar('D'), platform::DriveType::Fixed);
    writeShow(QStringLiteral("D:\\one.cvq"), {"C:\\Pics\\a.jpg"});
    gLastSlideShow = QStringLiteral("D:\\one.cvq");
    FindSlideFrm& f = FindSlideFrm::instance();
    f.Show();
    click(f.CmdFind);
    // The first search must find the show. The empty list after the second one then proves that
    // the search was stopped, and not that there was nothing to find.
    ASSERT_EQ(f.ListFiles->ListCount(), 1);
    // The key comes while the first events of the next search run, as its old results go.
    QTimer::singleShot(0, [&] { QTest::keyClick(f.txtSearch, Qt::Key_Escape); });
    ok();
    click(f.CmdFind);
    ASSERT_TRUE(FindSlideFrm::isLoaded());
    EXPECT_EQ(f.ListFiles->ListCount(), 0);
    EXPECT_EQ(lastPrompt(), "Unable to find filenames matching the specified file pattern...");
    EXPECT_TRUE(f.CmdCancel->isEnabled());
    // A further search finds the show again, so the stop applies to one search and is cleared when
    // the next begins.
    click(f.CmdFind);
    EXPECT_EQ(f.ListFiles->ListCount(), 1);
    click(f.CmdCancel);
    EXPECT_FALSE(FindSlideFrm::isLoaded());
}

} // namespace
} // namespace editortest
