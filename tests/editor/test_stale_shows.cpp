// The slide show windows by the exact rule: a row, list or box whose file went (its folder
// renamed or removed outside the program) says so and touches nothing else, whatever a twin
// spelled otherwise beside it holds; the editor's own show is that very file; and a name from
// outside (typed, written by hand elsewhere) still finds the one file its folders spell so.
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

#include "EditorTest.h"

#include "app/RecentLists.h"
#include "editor/DeleteSlideFrm.h"
#include "editor/FindSlideFrm.h"
#include "editor/frmRenameShow.h"
#include "editor/frmSlideCopyImages.h"
#include "ui/LongList.h"
#include "package/DelPackageFrm.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "slideshow/BrowseWavFrm.h"
#include "slideshow/SaverSetup.h"

namespace editortest {
namespace {

// Two line ends leave one blank line between the parts of a box's text, so "a" + kB + "b" reads as
// two paragraphs. The expected texts must match to the character.
const QString kB = QStringLiteral("\r\n\r\n");

// Helpers and data are public because the row actions are lambdas that take a StaleShowsTest&,
// some of them written in the free function copyRowOf, where protected members are out of reach.
// The twins differ in letter case alone, so the tests need a host file system that keeps C:\PICS
// and C:\Pics as two folders.
class StaleShowsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        gUseRecycleBin = platform::False;
        // Deletes that ask through the shell get a yes at once and leave nothing in prompts().
        // That is why the Delete key rows of the Load dialog and the sound chooser expect just a
        // "shell: ..." text.
        platform::setDeleteConfirmHandler([](const QString&, bool) { return true; });
        platform::setDeleteFailureHandler([this](const QString&, const QString& text) { shellBoxes << text; });
    }
    void TearDown() override
    {
        platform::setDeleteConfirmHandler({});
        // The failure handler holds this fixture's pointer, so it must be dropped before the
        // fixture dies; otherwise a later failed delete would write to a destroyed list.
        platform::setDeleteFailureHandler({});
        EditorTest::TearDown();
    }

public:
    corvtest::TestMachine& m() { return machine; }
    void write(const QString& path, const QByteArray& data) { machine.writeFile(path, data); }
    // "SLIDES" is the program's own folder.
    QString hostOf(const QString& winFolder) const
    {
        if (winFolder == QLatin1String("SLIDES"))
            return machine.hostProgramDir() + "/SLIDES";
        // mid(3) drops the drive part, so "C:\\Tf\\Pics" becomes "Tf/Pics" under drive C's host
        // folder. The drive letter itself is not looked at: a D: path would land on C, which is
        // why the Find row builds its own path from hostDrive('D').
        return machine.hostDrive(QChar('C')) + "/" + QString(winFolder.mid(3)).replace('\\', '/');
    }
    // A folder's tree or a file's bytes.
    QStringList snap(const QString& win) const
    {
        // A name that begins with SLIDES is taken below the program's folder: "SLIDES\\SAVER.CVQ"
        // becomes hostProgramDir() + "/SLIDES/SAVER.CVQ". Other names go through the machine's own
        // mapping.
        const QString host = win.startsWith(QLatin1String("SLIDES")) ? machine.hostProgramDir() + "/" + QString(win).replace('\\', '/') : machine.host(win);
        // A file gives a list of one string, so folders and files can be compared the same way,
        // joined into one text.
        return QFileInfo(host).isDir() ? corvtest::treeOf(host) : QStringList{QString::fromUtf8(machine.readHostFile(host))};
    }
    // Outside the program, as a shell would.
    void removeOutside(const QString& winFolder) { ASSERT_TRUE(QDir(hostOf(winFolder)).removeRecursively()); }
    // A failed ASSERT in this void helper returns from the helper alone; the calling row carries
    // on with the failure recorded.
    void renameOutside(const QString& from, const QString& to) { ASSERT_TRUE(QDir().rename(hostOf(from), hostOf(to))); }
    QStringList shellBoxes; // the shell's own failure box
    // What was said: the program's boxes, and the shell's failure box as "shell: ...".
    QStringList prompts() const
    {
        QStringList out;
        // Shell texts come first here whatever the real order was, since the two kinds are kept in
        // separate lists. A row that expects both must list the shell's first.
        for (const QString& b : shellBoxes)
            out << "shell: " + b;
        for (const auto& b : boxes())
            out << b.prompt;
        return out;
    }
};

// The editor's Move File(s) and Copy File(s) on a row whose folder went: the same steps.
template <class Row>
Row copyRowOf(const char* window, const char* menu, const QString& verb, const QString& notFound)
{
    // Row is a type local to the test below, so it comes in as a template argument. The braces
    // fill its fields by position (window, lay, kept, act, boxes) and leave then empty; reordering
    // Row's fields breaks this. With verb "move" the first expected box starts "OK to move the
    // file:".
    return {window,
            [](StaleShowsTest& t) {
                // Just the C:\\PICS side is written here. Its twin C:\\Pics is expected to be
                // there already, and kept watches that it stays as it was.
                t.write("C:\\PICS\\a.jpg", "upper");
                // Gives the target folder known contents, so a twin's picture copied into it would
                // show as a second file in the snapshot.
                t.write("C:\\Dest\\keep.txt", "k");
                t.source("C:\\PICS");
            },
            {"C:\\Pics", "C:\\Dest"},
            [menu](StaleShowsTest& t) {
                t.clickItem(t.ed().File1, 0);
                // The row is chosen first and its folder removed after, so the list still offers a
                // file that is no longer there.
                t.removeOutside("C:\\PICS");
                // The answers are queued before the click that needs them, because a modal form
                // does not return control to the test until it closes. Yes goes to the question
                // and OK to the failure box after it.
                UiSeams::answerModalForm("frmSlideCopyImages", [](ui::Form& form) {
                    auto& d = static_cast<frmSlideCopyImages&>(form);
                    d.Dir1->setPath("C:\\Dest");
                    UiSeams::answerMsgBox(ui::kYes);
                    UiSeams::answerMsgBox(ui::kOK);
                    QTest::mouseClick(d.CmdCopy, Qt::LeftButton);
                });
                t.ed().mnuMenu1->find(menu)->Click();
            },
            {"OK to " + verb + " the file:" + kB + "a.jpg" + kB + "...to the following directory?" + kB + "C:\\Dest\\",
             "Aborting, unable to " + verb + " the file:" + kB + "C:\\PICS\\a.jpg" + kB + notFound + "..."}};
}

// One row a window. Each lays out twin folders or files, opens the window, takes the row's
// file away outside the program, acts as a person does and reads the boxes; the twins (and
// what the row's file went to) must be byte for byte as they were.
TEST_F(StaleShowsTest, AGoneRowSaysSoAndTouchesNothingElse)
{
    struct Row {
        const char* window;
        std::function<void(StaleShowsTest&)> lay; // the files, twins included
        QStringList kept;                          // folders no byte of which may change
        std::function<void(StaleShowsTest&)> act;  // opens the window, takes the file away, acts
        QStringList boxes;                         // what was said, in order
        // The default lets a row leave this out; the loop tests for an empty function before
        // calling it.
        std::function<void(StaleShowsTest&)> then = {};
    };
    // The two error texts tell what went: a file missing from a folder that still stands gives
    // this one, as in the Shift+F3 row, while a missing folder gives the next.
    const auto notFound = platform::errorText(platform::err::FileNotFound);
    const auto pathNotFound = platform::errorText(platform::err::PathNotFound); // the row's folder went
    const auto copyRow = copyRowOf<Row>;
    const Row rows[] = {
        {"Delete Slide Show Package",
         [](StaleShowsTest& t) {
             // Both packages get the same files, and the loop at the end relies on it: after
             // C:\\PK is renamed to C:\\PK2, the untouched C:\\pk serves as the pattern for what
             // C:\\PK2 must hold.
             for (const QString P : {"C:\\PK\\", "C:\\pk\\"}) {
                 t.writeShow(P + "SLIDES\\beach.cvq", {"sun.jpg"});
                 t.write(P + "SLIDES\\sun.jpg", "sun");
                 for (const char* f : {"CorvMain", "README.TXT", "corvala.ini"})
                     t.write(P + f, "x");
                 // SlideShowName is where the "Holiday" in the expected question comes from.
                 t.write(P + "setup.ini", "[Corvala Setup]\r\nSlideShowName=Holiday\r\n");
             }
         },
         {"C:\\pk", "C:\\PK2"},
         [](StaleShowsTest& t) {
             DelPackageFrm& f = DelPackageFrm::instance();
             f.Show();
             f.activateWindow();
             // The Alt+D below goes to the form as a keystroke, so the form has to be the active
             // window before the test goes on.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
             f.Dir1->setPath("C:\\PK\\");
             ASSERT_TRUE(f.CmdDelete->isEnabled());
             // Renamed while the question is up; Yes.
             UiSeams::answerMsgBox(ui::kYes, [&t] { t.renameOutside("C:\\PK", "C:\\PK2"); });
             // Answers the second box: by the time Yes is acted on, C:\\PK has no SETUP.INI, and
             // the program must stop there instead of turning to C:\\pk.
             UiSeams::answerMsgBox(ui::kOK);
             QTest::keyClick(&f, Qt::Key_D, Qt::AltModifier);
             EXPECT_TRUE(DelPackageFrm::isLoaded());
             EXPECT_FALSE(f.CmdDelete->isEnabled());
             f.Unload();
         },
         {"You are about to remove the slide show package \"Holiday\" from the directory:" + kB + "C:\\PK\\" + kB + "WARNING:\r\n"
              + "ALL files will be deleted from:" + kB + "C:\\PK\\SLIDES\\" + kB + "Are you sure?",
          "The selected folder is not a complete package directory, SETUP.INI could not be found." + kB
              + "Unable to delete selected package..."}},

        {"Delete Slide Show",
         [](StaleShowsTest& t) {
             for (const QString F : {"C:\\PICS\\", "C:\\Pics\\"})
                 t.writeShow(F + "x.cvq", {"a.jpg", "b.jpg"});
             t.write("C:\\PICS\\a.jpg", "A");
             // The dialog opens on the last show's folder with that show selected; the test sets
             // no folder itself and just checks that x.cvq is the current row.
             gLastSlideShow = "C:\\PICS\\x.cvq";
         },
         {"C:\\Pics"},
         [](StaleShowsTest& t) {
             UiSeams::answerModalForm("DeleteSlideFrm", [&t](ui::Form& form) {
                 auto& f = static_cast<DeleteSlideFrm&>(form);
                 ASSERT_EQ(f.File1->List(f.File1->ListIndex()), "x.cvq");
                 t.removeOutside("C:\\PICS");
                 UiSeams::answerMsgBox(ui::kYes);
                 UiSeams::answerMsgBox(ui::kOK);
                 QTest::keyClick(f.File1, Qt::Key_Delete);
                 EXPECT_TRUE(f.isVisible());
                 // After the failure the list is read again, and the folder that went has nothing
                 // to list. The twin's x.cvq must not turn up in its place.
                 EXPECT_EQ(f.File1->ListCount(), 0);
                 // The form is modal and stays open after the failure, so it must be closed here
                 // for the editor's key call to return.
                 QTest::keyClick(f.CmdCancel, Qt::Key_Escape);
             });
             t.key(t.ed().ListView, Qt::Key_Delete, Qt::ShiftModifier);
         },
         {"Delete the selected slide show file?" + kB + "C:\\PICS\\x.cvq" + kB + "(Deleted file(s) will NOT be stored in the recycle bin!)",
          "The slide show file (.CVQ) could not be deleted:" + kB + "C:\\PICS\\x.cvq" + kB + pathNotFound + "..."},
         [](StaleShowsTest&) { EXPECT_EQ(gLastSlideShow, "C:\\PICS\\x.cvq"); }},

        {"Rename Slide Show",
         [](StaleShowsTest& t) {
             for (const QString F : {"C:\\PICS\\", "C:\\Pics\\"})
                 t.writeShow(F + "x.cvq", {"a.jpg"});
             gLastSlideShow = "C:\\PICS\\x.cvq";
             // Names the show as the screen saver's too, so the checks after the row can tell that
             // a failed rename left both the setting and the last show on x.cvq.
             platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", "C:\\PICS\\x.cvq");
         },
         {"C:\\Pics"},
         [](StaleShowsTest& t) {
             UiSeams::answerModalForm("frmRenameShow", [&t](ui::Form& form) {
                 auto& f = static_cast<frmRenameShow&>(form);
                 t.removeOutside("C:\\PICS");
                 // The box is emptied first so that the typed "y" is the whole name; the question
                 // then shows it as y.cvq, with the extension added.
                 f.txtFilename->setText(QString());
                 QTest::keyClicks(f.txtFilename, "y");
                 UiSeams::answerMsgBox(ui::kYes);
                 UiSeams::answerMsgBox(ui::kOK);
                 QTest::keyClick(f.txtFilename, Qt::Key_Return);
                 EXPECT_TRUE(f.isVisible());
                 QTest::keyClick(f.txtFilename, Qt::Key_Escape);
             });
             frmRenameShow::instance().Show(ui::kModal);
         },
         {"You are about to rename:" + kB + "x.cvq" + kB + "   -- to --" + kB + "y.cvq" + kB + "\r\nAre you sure?",
          "Unable to rename slide show to: y.cvq" + kB + pathNotFound + "..."},
         [](StaleShowsTest&) {
             EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), "C:\\PICS\\x.cvq");
             EXPECT_EQ(gLastSlideShow, "C:\\PICS\\x.cvq");
         }},

        {"the editor's Rename Slide Show (Shift+F3)",
         [](StaleShowsTest& t) {
             t.writeShow("C:\\S\\trip.cvq", {"C:\\Pics\\a.jpg"});
             t.writeShow("C:\\S\\TRIP.CVQ", {"C:\\Pics\\b.jpg", "C:\\Pics\\c.jpg"});
             t.ed().setFilenameCaption("C:\\S\\trip.cvq");
             t.show({"C:\\Pics\\a.jpg"});
             gSlideShowChanged = platform::False;
             platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", "C:\\S\\trip.cvq");
             // The file goes here and not in the act step because C:\\S itself is a kept folder:
             // its snapshot is taken after lay, so it already lacks trip.cvq and has to stay equal
             // through the act.
             ASSERT_TRUE(QFile::remove(t.hostOf("C:\\S\\trip.cvq")));
         },
         {"C:\\S"},
         [](StaleShowsTest& t) {
             UiSeams::answerInputBox(QStringLiteral("Holiday"));
             // Yes is not queued, since this way of renaming asks for a name and no confirmation.
             // The one box is the failure.
             UiSeams::answerMsgBox(ui::kOK);
             t.key(t.ed().ListView, Qt::Key_F3, Qt::ShiftModifier);
         },
         {"Unable to rename slide show to: Holiday.cvq" + kB + notFound + "..."},
         [](StaleShowsTest& t) {
             EXPECT_EQ(t.ed().lblFilename->Caption(), "C:\\S\\trip.cvq");
             EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), "C:\\S\\trip.cvq");
         }},

        copyRow("the editor's Move File(s)", "mnuMoveFiles", "move", pathNotFound),
        copyRow("the editor's Copy File(s)", "mnuCopyFiles", "copy", pathNotFound),

        {"Find Slide Show(s), Open",
         [](StaleShowsTest& t) {
             t.m().addDrive(QChar('D'), platform::DriveType::Fixed);
             for (const QString F : {"D:\\PICS\\", "D:\\Pics\\"})
                 t.write(F + "x.cvq", t.showText({"C:\\Pics\\a.jpg"}));
         },
         {"D:\\Pics"},
         [](StaleShowsTest& t) {
             FindSlideFrm& f = FindSlideFrm::instance();
             f.Show();
             f.Drive1->setDrive("D:");
             t.click(f.CmdFind);
             // indexOf compares letter case, so this picks the D:\\PICS row and not its twin from
             // D:\\Pics.
             const int row = int(f.ListFiles->Items().indexOf("D:\\PICS\\x.cvq"));
             ASSERT_GE(row, 0);
             f.ListFiles->setListIndex(row);
             ASSERT_TRUE(QDir(t.m().hostDrive(QChar('D')) + "/PICS").removeRecursively());
             UiSeams::answerMsgBox(ui::kOK);
             // Two boxes follow one click: the show cannot be opened, and then there is nothing to
             // show.
             UiSeams::answerMsgBox(ui::kOK);
             t.click(f.CmdOpen);
             EXPECT_EQ(gReturnText, "");
             // An empty first slide proves that the twin was not read in its place;
             // D:\\Pics\\x.cvq would have put C:\\Pics\\a.jpg there.
             EXPECT_TRUE(gSlideFile[0].isEmpty());
         },
         {"Unable to open Slide Show file." + kB + "D:\\PICS\\x.cvq" + kB + pathNotFound + "...",
          "This slide show file does not contain any images, nothing to show..."}},

        {"the editor's Load",
         [](StaleShowsTest& t) {
             for (const QString F : {"C:\\PICS\\", "C:\\Pics\\"})
                 t.writeShow(F + "x.cvq", {"C:\\Pics\\a.jpg"});
             gLastSlideShow = "C:\\PICS\\x.cvq";
         },
         {"C:\\Pics"},
         [](StaleShowsTest& t) {
             UiSeams::answerModalForm("LoadSlideFile", [&t](ui::Form& form) {
                 auto& f = static_cast<LoadSlideFile&>(form);
                 ASSERT_EQ(f.File1->List(f.File1->ListIndex()), "x.cvq");
                 t.removeOutside("C:\\PICS");
                 UiSeams::answerMsgBox(ui::kOK);
                 QTest::keyClick(f.File1, Qt::Key_Return);
             });
             t.click(t.ed().CmdLoad);
             // The twin holds one slide, so a count of 0 shows that the load did not fall back on
             // it.
             EXPECT_EQ(t.ed().ListView->ListCount(), 0);
         },
         {"Unable to open Slide Show file." + kB + "C:\\PICS\\x.cvq" + kB + pathNotFound + "..."}},

        {"the Load dialog's Delete key",
         [](StaleShowsTest& t) {
             for (const QString F : {"C:\\PICS\\", "C:\\Pics\\"})
                 t.writeShow(F + "x.cvq", {"C:\\Pics\\a.jpg"});
             gLastSlideShow = "C:\\PICS\\x.cvq";
         },
         {"C:\\Pics"},
         [](StaleShowsTest& t) {
             UiSeams::answerModalForm("LoadSlideFile", [&t](ui::Form& form) {
                 auto& f = static_cast<LoadSlideFile&>(form);
                 t.removeOutside("C:\\PICS");
                 // No box answer is queued: the confirm handler from SetUp says yes, and the
                 // failure arrives through the shell's handler.
                 QTest::keyClick(f.File1, Qt::Key_Delete);
                 EXPECT_EQ(f.File1->ListCount(), 0);
                 QTest::keyClick(f.File1, Qt::Key_Escape);
             });
             t.click(t.ed().CmdLoad);
         },
         {"shell: Cannot delete 'C:\\PICS\\x.cvq': " + pathNotFound + "."}},

        {"the sound chooser's Delete key",
         [](StaleShowsTest& t) {
             // The twins hold different bytes, so the snapshot would show one taking the other's
             // place as well as a deletion.
             t.write("C:\\SND\\ding.wav", "upper");
             t.write("C:\\Snd\\ding.wav", "lower");
         },
         {"C:\\Snd"},
         [](StaleShowsTest& t) {
             BrowseWavFrm& f = BrowseWavFrm::instance();
             f.Show();
             f.Dir1->setPath("C:\\SND");
             ASSERT_EQ(f.File1->ListCount(), 1);
             f.File1->setListIndex(0);
             t.removeOutside("C:\\SND");
             QTest::keyClick(f.File1, Qt::Key_Delete);
             EXPECT_EQ(f.File1->ListCount(), 0);
             f.Unload();
         },
         {"shell: Cannot delete 'C:\\SND\\ding.wav': " + pathNotFound + "."}},

        {"Screen Saver Settings",
         [](StaleShowsTest& t) {
             // Here the show is not removed outside: the program deletes saver.cvq itself, through
             // the Load dialog. The kept entry is therefore the single file SAVER.CVQ and not the
             // folder, whose contents do change.
             t.writeShow(t.m().programDir() + "SLIDES\\saver.cvq", {"C:\\Pics\\a.jpg"});
             t.writeShow(t.m().programDir() + "SLIDES\\SAVER.CVQ", {"C:\\Pics\\b.jpg"});
             platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", t.m().programDir() + "SLIDES\\saver.cvq");
             gScreenSaverMode = platform::True;
         },
         {"SLIDES\\SAVER.CVQ"},
         [](StaleShowsTest& t) {
             SaverSetup& d = SaverSetup::instance();
             d.Show();
             UiSeams::answerModalForm("LoadSlideFile", [](ui::Form& form) {
                 auto& f = static_cast<LoadSlideFile&>(form);
                 ASSERT_EQ(f.File1->List(f.File1->ListIndex()), "saver.cvq");
                 QTest::keyClick(f.File1, Qt::Key_Delete);
                 QTest::keyClick(f.File1, Qt::Key_Escape);
             });
             t.click(d.CmdSelectFile);
             // Changes the interval, so that OK has something to save and must refuse for want of
             // a show.
             QTest::keyClick(d.ComboInterval, Qt::Key_Down);
             UiSeams::answerMsgBox(ui::kOK);
             t.click(d.CmdOK);
             EXPECT_TRUE(SaverSetup::isLoaded());
             // The deleted show leaves the caption empty; showing SAVER.CVQ here would mean that
             // the twin had been taken for it.
             EXPECT_EQ(d.lblCurrentFile->Caption(), "");
             d.Unload();
             // The mode is a global, so it is put back before other rows or tests run.
             gScreenSaverMode = platform::False;
         },
         {"A screen saver file has not been selected yet, unable to save changes..."},
         [](StaleShowsTest& t) {
             EXPECT_FALSE(QFile::exists(t.m().hostProgramDir() + "/SLIDES/saver.cvq"));
             EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), "");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.window);
        UiSeams::reset();
        r.lay(*this);
        // Cleared after lay, so a failure text raised while laying the files does not count as the
        // row's.
        shellBoxes.clear();
        QMap<QString, QStringList> before;
        // C:\\PK2 does not exist until the act renames C:\\PK to it, so there is nothing to record
        // yet.
        for (const QString& k : r.kept)
            if (k != "C:\\PK2")
                before[k] = snap(k);
        r.act(*this);
        // Must come after the act and before the comparison below; without it C:\\PK2 would be
        // compared with an empty list and fail.
        if (r.kept.contains("C:\\PK2"))
            before["C:\\PK2"] = before.value("C:\\pk"); // the renamed package, as its twin was laid
        // Joined into one string, a mismatch in text, number or order of boxes fails once and
        // prints both conversations whole.
        EXPECT_EQ(prompts().join("\n--\n").toStdString(), r.boxes.join("\n--\n").toStdString());
        for (const QString& k : r.kept)
            EXPECT_EQ(snap(k).join('|').toStdString(), before[k].join('|').toStdString()) << k.toStdString();
        if (r.then)
            r.then(*this);
        // A queued answer that no box or form used is a failure too, so a window that skips a
        // question is caught.
        UiSeams::verifyAllAnswered();
    }
}

} // namespace
} // namespace editortest

namespace editortest {
namespace {

// The editor's own show is that very file: Save writes it (a save of a file that went makes it
// anew) and never its twin; in a folder that went, the writer says so and writes nothing.
TEST_F(StaleShowsTest, SaveWritesTheEditorsOwnShowNeverItsTwin)
{
    struct Row {
        const char* what;
        QString show, twin, gone; // gone: what goes outside the program (a file or a folder)
        QStringList boxes;
        bool written;
    } rows[] = {
        {"the show's file went", "C:\\S\\trip.cvq", "C:\\S\\TRIP.CVQ", "C:\\S\\trip.cvq",
         {"About to update the slide show file:" + kB + "C:\\S\\trip.cvq" + kB + "Are you sure?"}, true},
        {"the show's folder went", "C:\\SH\\trip.cvq", "C:\\Sh\\trip.cvq", "C:\\SH",
         {"About to update the slide show file:" + kB + "C:\\SH\\trip.cvq" + kB + "Are you sure?",
          "Unable to save slide show." + kB + "C:\\SH\\" + kB + platform::errorText(platform::err::PathNotFound) + "..."},
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UiSeams::reset();
        writeShow(r.show, {"C:\\Pics\\a.jpg"});
        writeShow(r.twin, {"C:\\Pics\\b.jpg", "C:\\Pics\\c.jpg", "C:\\Pics\\d.gif"});
        const QByteArray twin = machine.readFile(r.twin);
        ed().setFilenameCaption(r.show);
        // The file on disk holds a.jpg alone. Finding e.bmp in it afterwards therefore proves that
        // Save wrote the editor's present list.
        show({"C:\\Pics\\a.jpg", "C:\\Pics\\e.bmp"}); // a slide added since the load
        gSlideShowChanged = platform::True;
        // The ending tells a file from a folder: "C:\\S\\trip.cvq" is removed as one file,
        // "C:\\SH" with all it holds.
        if (r.gone.endsWith(".cvq"))
            ASSERT_TRUE(QFile::remove(machine.host(r.gone)));
        else
            removeOutside(r.gone);
        // One answer for each expected box, Yes to the question and OK to what follows: the first
        // row queues Yes, the second Yes and OK.
        for (size_t i = 0; i < size_t(r.boxes.size()); ++i)
            UiSeams::answerMsgBox(i == 0 ? ui::kYes : ui::kOK);
        click(ed().CmdSave);
        EXPECT_EQ(prompts().join("\n--\n").toStdString(), r.boxes.join("\n--\n").toStdString());
        EXPECT_EQ(machine.readFile(r.twin), twin);
        if (r.written)
            EXPECT_TRUE(machine.readFile(r.show).contains("e.bmp"));
        else
            EXPECT_FALSE(QFileInfo::exists(hostOf("C:\\SH")));
        EXPECT_EQ(ed().lblFilename->Caption(), r.show);
        UiSeams::verifyAllAnswered();
    }
}

// A name typed in Save As takes the folder's spelling where it enters: the question, the file
// written, the caption, the recent shows and the last show name that very file, once.
TEST_F(StaleShowsTest, ANameTypedInSaveAsTakesTheFoldersSpelling)
{
    writeShow("C:\\S\\trip.cvq", {"C:\\Pics\\b.jpg"});
    // Puts the show in the recent list beforehand under the folder's spelling. If the typed "Trip"
    // went in as it stands, it would appear as a second entry beside this one.
    gRecentShow[1] = "C:\\S\\trip.cvq";
    show({"C:\\Pics\\a.jpg"});
    gSlideShowChanged = platform::True;
    UiSeams::answerModalForm("SaveSlideFile", [](ui::Form& form) {
        auto& d = static_cast<SaveSlideFile&>(form);
        d.Dir1->setPath("C:\\S");
        d.txtFilename->setText(QString());
        QTest::keyClicks(d.txtFilename, "Trip");
        UiSeams::answerMsgBox(ui::kYes);
        QTest::keyClick(d.txtFilename, Qt::Key_Return);
    });
    click(ed().CmdSaveAs);
    // The replace question, and not the one for a new file, shows that "Trip" was matched to
    // trip.cvq before the program asked.
    EXPECT_EQ(lastPrompt(), "The following filename already exists:" + kB + "C:\\S\\trip.cvq" + kB + "Replace this file?");
    // Exactly one file may be left; a Trip.cvq beside trip.cvq would mean that the typed spelling
    // had reached the disk.
    EXPECT_EQ(QDir(machine.host("C:\\S")).entryList(QDir::Files), QStringList{"trip.cvq"});
    const QByteArray written = machine.readFile("C:\\S\\trip.cvq");
    EXPECT_TRUE(written.contains("a.jpg") && !written.contains("b.jpg")) << written.toStdString();
    EXPECT_EQ(ed().lblFilename->Caption(), "C:\\S\\trip.cvq");
    EXPECT_EQ(gLastSlideShow, "C:\\S\\trip.cvq");
    EXPECT_EQ(gRecentShow[1], "C:\\S\\trip.cvq");
    // The show already in slot 1 is used again, so slot 2 stays empty.
    EXPECT_EQ(gRecentShow[2], "");
}

// Beside the stale rows, the road in: a name from outside finds the one file its folders spell
// so, in any letter case, where only one spelling exists.
TEST_F(StaleShowsTest, NamesFromOutsideStillFindTheOneFileInAnyCase)
{
    // One absolute and one relative entry, both in the wrong case. The second goes up from
    // C:\\Shows to C:\\PICS\\b.JPG, and with no such folder it settles on C:\\Pics\\b.jpg.
    writeShow("C:\\Shows\\Trip.cvq", {"c:\\pics\\A.JPG", "..\\PICS\\b.JPG"});
    // A show written elsewhere: its entries name the pictures as their folders spell them.
    UiSeams::answerModalForm("LoadSlideFile", [](ui::Form& form) {
        auto& f = static_cast<LoadSlideFile&>(form);
        f.Dir1->setPath("C:\\Shows");
        QTest::keyClick(f.File1, Qt::Key_Return);
    });
    click(ed().CmdLoad);
    EXPECT_EQ(ed().ResolveSlideEntry(ed().ListView->List(0)), "C:\\Pics\\a.jpg");
    EXPECT_EQ(ed().ResolveSlideEntry(ed().ListView->List(1)), "C:\\Pics\\b.jpg");
    // A typed new name finds the show it names: refused as the same name.
    gSlideShowChanged = platform::False;
    // "TRIP" leads to the loaded Trip.cvq itself, so the rename is refused; taken as a new name it
    // would have changed the file's letter case.
    UiSeams::answerInputBox(QStringLiteral("TRIP"));
    UiSeams::answerMsgBox(ui::kOK);
    key(ed().ListView, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(lastPrompt(), "The new filename is the same as the current one, unable to rename slide show...");
    // The screen saver's show as an older settings store spelled it follows a rename.
    platform::SaveSetting("CorvMain", "Settings", "CurrentSaver", "C:\\SHOWS\\trip.CVQ");
    // The setting differs from C:\\Shows\\Trip.cvq in case alone and there is no twin it could
    // mean, so the rename must carry it along. No box answer is queued, as a rename that succeeds
    // says nothing.
    UiSeams::answerInputBox(QStringLiteral("Holiday"));
    key(ed().ListView, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(ed().lblFilename->Caption(), "C:\\Shows\\Holiday.cvq");
    EXPECT_EQ(platform::GetSetting("CorvMain", "Settings", "CurrentSaver"), "C:\\Shows\\Holiday.cvq");
}

} // namespace
} // namespace editortest
