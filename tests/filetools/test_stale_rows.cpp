// Rows, lists and boxes whose entry went from under them while a window showed it: a folder
// removed outside, its case twin (or a file's) left beside it. Each window says so with its
// own message and touches nothing: no file of the twin (nor any other) changes, nothing goes
// to the trash. A name typed into a window still finds the one spelling there is.
#include "imagefiles/QStringPrint.h"
#include "editing/EditTest.h"

#include "browse/OpenFrm.h"
#include "browse/ThumbChoosers.h"
#include "browse/frmThumbnail.h"
#include "filetools/CopyImagesFrm.h"
#include "filetools/DeleteFolderFrm.h"
#include "filetools/DeleteImgFrm.h"
#include "filetools/FindImageFrm.h"
#include "filetools/SaveCopyFrm.h"
#include "filetools/frmDuplicateFiles.h"
#include "filetools/frmMoveCurrentImg.h"
#include "imagefiles/ExportFrm.h"
#include "imagefiles/frmImportImage.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/LongList.h"
#include "ui/PictureBox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <time.h>

// GoogleTest finds PrintTo by argument-dependent lookup, which searches the namespace of the list
// type, so this stands outside the unnamed namespace. A list of a and b prints as {"a", "b"}; an
// empty list prints as {""}, the same as a list holding one empty string.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

namespace {

using corvtest::UiSeams;
using edittest::pattern;

// A PCX file of one 2 x 2 picture, 8 bits with a palette.
QByteArray tinyPcx()
{
    // The finished file has 901 bytes: a header of 128, 4 of pixels, 1 marker and 768 of palette.
    // Header bytes not set below stay zero.
    QByteArray b(128, '\0');
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    // The maximum is inclusive and the minimum stays 0, so 1 gives a width of 1 - 0 + 1 = 2; the
    // height comes out the same way.
    b[8] = 1;  // xmax
    b[10] = 1; // ymax
    b[65] = 1; // planes
    b[66] = 2; // bytes per line
    // Two rows of 2 bytes in one plane. PCX run-length coding treats bytes this small as plain
    // pixels, so they need no count in front.
    b.append("\x01\x02\x03\x04", 4);
    // A PCX reader looks for this marker 769 bytes before the end of the file, so nothing may be
    // appended after the 256 triplets.
    b.append('\x0c');
    for (int i = 0; i < 256; ++i)
        b.append(QByteArray(3, char(i)));
    return b;
}

// Fixture for lists that have gone stale. A test lets a window list a folder, makes a change
// through outside(), which then records the disk, and goes on clicking in the window; comparing
// that record with a second one shows what the program did by itself. The helpers build and remove
// folders by host path, so names differing just in case stay apart. This needs a host file system
// that is case-sensitive.
class StaleRows : public edittest::EditTest {
protected:
    void SetUp() override
    {
        EditTest::SetUp();
        gUseRecycleBin = platform::True; // a delete would show in the trash
        // Every delete is confirmed here without a question, so a delete that goes wrong shows up
        // in the trash or in shellSaid instead of waiting for an answer.
        platform::setDeleteConfirmHandler([](const QString&, bool) { return true; });
        platform::setDeleteFailureHandler([this](const QString&, const QString& text) { shellSaid << text; });
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // count on the main window being loaded.
        ASSERT_TRUE(loads());
    }
    void TearDown() override
    {
        // The failure handler holds this fixture's address, so both handlers are taken out before
        // the fixture goes away.
        platform::setDeleteConfirmHandler({});
        platform::setDeleteFailureHandler({});
        EditTest::TearDown();
    }
    QString hostC() const { return machine.hostDrive('C'); }
    // Every file (with its bytes) and folder on C: and in the trash.
    QMap<QString, QByteArray> everything() const
    {
        QMap<QString, QByteArray> out;
        // A root that does not exist yields no entries. With no trash folder at the first take,
        // anything that lands there later is reported as new.
        for (const QString& root : {hostC(), machine.hostDataDir() + "/Trash"}) {
            // Hidden and system entries are asked for as well; without these flags QDirIterator
            // would pass over dot files, and a change to one would go unseen.
            QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo fi = it.nextFileInfo();
                QFile f(fi.filePath());
                // Folders get a fixed text so that one made or removed counts as a change even
                // when it is empty. A file that cannot be opened is recorded as "?" and still
                // keeps its key.
                out.insert(fi.filePath(), fi.isDir() ? QByteArray("<folder>") : (f.open(QIODevice::ReadOnly) ? f.readAll() : "?"));
            }
        }
        return out;
    }
    // What differs between two takes of everything, by host path.
    static QStringList changes(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b)
    {
        // The first pass reports entries that vanished or hold other bytes, the second those that
        // were added. A file moved to the trash therefore gives two lines, one "gone:" and one
        // "new:", and the maps' key order keeps the result stable.
        QStringList out;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()))
                out << "gone: " + it.key();
            else if (b.value(it.key()) != it.value())
                out << "changed: " + it.key();
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!a.contains(it.key()))
                out << "new: " + it.key();
        return out;
    }
    // The change made outside the program while the window shows its list; what is on the
    // disks then must stay so.
    void outside(const std::function<void()>& change)
    {
        // The record is taken after the change, so the removal itself is not counted against the
        // program. Filling it also marks that the test got this far.
        change();
        before = everything();
    }
    // Gone from outside. The folder that held it gets a time of its own, an hour back: the
    // change shows whatever the clock's grain, to any look-up that goes by folder times.
    void removeFolder(const char* name)
    {
        // A failed ASSERT in a helper leaves the helper and not the test: the folder time is then
        // left alone, the failure is recorded and the caller carries on.
        ASSERT_TRUE(QDir(hostC() + "/" + name).removeRecursively());
        markChanged(hostC() + "/" + name);
    }
    void removeFile(const char* name)
    {
        ASSERT_TRUE(QFile::remove(hostC() + "/" + name));
        markChanged(hostC() + "/" + name);
    }
    static void markChanged(const QString& gone)
    {
        // For "PICS" this is the root of drive C:, for "Art/X.PCX" it is the Art folder: the
        // directory whose entry list has changed.
        const QString parent = QFileInfo(gone).absolutePath();
        struct timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        // utimensat takes the access time first and the modification time second; both are set to
        // the same moment, 3600 seconds back.
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(parent).constData(), times, 0), 0);
    }
    // Writes BMP data whatever the extension says, so twins("b.jpg") makes BMP files named b.jpg.
    // The height is fixed at 3 and the width tells which file was read; both turn up again in the
    // expected text of the thumbnail information row.
    void hostPicture(const char* name, int width)
    {
        QImage img(width, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString host = hostC() + "/" + name;
        machine.makeHostDir(QFileInfo(host).absolutePath());
        ASSERT_TRUE(img.save(host, "BMP"));
    }
    // Made by its host path: the twins' setup asks nothing of the layer under test.
    void folder(const char* name) { machine.makeHostDir(hostC() + "/" + name); }
    // The two folders of one name in either case, the pictures `name` in both (told apart by
    // their width).
    void twins(const char* name)
    {
        // Width 11 marks the folder that the rows remove, width 22 the twin that stays.
        hostPicture(qPrintable(QString("PICS/") + name), 11);
        hostPicture(qPrintable(QString("Pics/") + name), 22);
    }
    static void click(QWidget* w, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(w, b); }
    // Save Copy or Export BMP: a folder chosen in the list, what happens to it meanwhile, a
    // name typed, the dialog's button pressed; a dialog left open is closed.
    template <class Dialog, class Button>
    static void saveInto(ui::Form& form, const char* folder, const std::function<void()>& meanwhile,
                         const char* typed, Button button)
    {
        // The cast is unchecked, so the form name given to answerModalForm must belong to the same
        // Dialog type.
        auto& d = static_cast<Dialog&>(form);
        d.Dir1->setPath(folder);
        // Runs after the folder is chosen and before the name is typed, so the dialog already
        // holds the path when the folder disappears.
        meanwhile();
        d.txtFilename->setText(typed);
        click(d.*button);
        if (Dialog::isLoaded())
            d.Unload();
    }
    // The row must exist. The position is computed from the item at the time of the click, and the
    // list is not refreshed first.
    static void clickRow(QListWidget* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // A click on the result row of that text.
    static void clickResult(ui::LongListBox* list, const QString& text)
    {
        // The comparison is case-sensitive, so "C:\PICS\dup.bmp" is not mistaken for the row of
        // its twin under "C:\Pics".
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i) == text) {
                // A row outside the visible part has a rectangle beyond the viewport and the click
                // would miss it, so it is scrolled into view first.
                list->scrollTo(list->model()->index(i, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(i, 0)).center());
                // Confirms that the click really selected the row; otherwise the test would go on
                // with another file.
                ASSERT_EQ(list->ListIndex(), i);
                return;
            }
        FAIL() << "no row " << text.toStdString();
    }
    static void settle()
    {
        // Plain processEvents does not deliver deferred deletes posted outside an event loop, so
        // they are sent explicitly. Without this a form closed with deleteLater would live on into
        // the next step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    template <class F>
    static F& shown()
    {
        F& f = F::instance();
        f.Show();
        QCoreApplication::processEvents();
        return f;
    }
    // The current picture, a file no row names.
    void showPicture() { open(pattern(4, 4), "C:\\Work\\b.jpg", "JPG"); }

    // The take made by the latest outside(). Left empty, it means that the scenario never reached
    // its change.
    QMap<QString, QByteArray> before;
    // Texts given to the delete failure handler; these do not pass through the program's own
    // message boxes.
    QStringList shellSaid;
};

// One row a window: what the user opens and does, the boxes in order (each starts with its
// text: the system's reason follows some), the shell's own failure boxes.
struct Row {
    const char* window;
    std::function<void()> play;
    // Count and order must match exactly, but each text is compared by its start alone.
    QStringList boxes;
    // Unlike the boxes, these are compared as whole strings.
    QStringList shell;
};

// Most scenarios follow one pattern: list C:\PICS, remove it through outside() while C:\Pics
// stays, then press the button. A look-up that ignored case would land in C:\Pics and either
// succeed or alter a file, so the expected failure box and the empty list of changes together show
// that the exact path was used.
TEST_F(StaleRows, AGoneEntrySaysSoAndNoFileChanges)
{
    const QString openFailed = "Unable to open the selected file.\r\n\r\n";
    const QString searchFirst = "You are about to search the selected drive(s) for duplicate files...";
    const Row rows[] = {
        {"Open Image: Open",
         [this] {
             twins("x.bmp");
             // The handler is registered before the menu command fires, because it has to act
             // while the modal dialog is up.
             UiSeams::answerModalForm("OpenFrm", [this](ui::Form& form) {
                 auto& f = static_cast<OpenFrm&>(form);
                 f.Dir1->setPath("C:\\PICS");
                 outside([&] { removeFolder("PICS"); });
                 // The row can still be clicked although its file is gone: the list shows what it
                 // read when the folder was set.
                 clickRow(f.File1, 0);
                 UiSeams::answerMsgBox(ui::kOK);
                 click(f.CmdOpen);
             });
             frm().mnuOpen->fireClick();
         },
         {openFailed}},
        {"Open Image: Delete",
         [this] {
             twins("x.bmp");
             UiSeams::answerModalForm("OpenFrm", [this](ui::Form& form) {
                 auto& f = static_cast<OpenFrm&>(form);
                 f.Dir1->setPath("C:\\PICS");
                 outside([&] { removeFolder("PICS"); });
                 clickRow(f.File1, 0);
                 // The Delete key goes through the shell's delete, so the failure arrives in
                 // shellSaid and the list of program boxes stays empty.
                 QTest::keyClick(f.File1, Qt::Key_Delete);
                 click(f.CmdCancel);
             });
             frm().mnuOpen->fireClick();
         },
         {},
         {"Cannot move 'C:\\PICS\\x.bmp' to the Recycle Bin: Path not found."}},
        {"Copy Image(s): a gone source row",
         [this] {
             twins("x.bmp");
             folder("dst");
             auto& f = shown<frmCopyImages>();
             f.Dir1->setPath("C:\\PICS");
             f.Dir2->setPath("C:\\dst");
             // All rows are selected before the folder goes, so the copy starts from names that no
             // longer lead to a file.
             click(f.CmdAll);
             outside([&] { removeFolder("PICS"); });
             // Answers are used in the order they are queued: Yes for the question, then OK for
             // the box that reports the abort.
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdCopy);
         },
         {"Copy the file:\r\n\r\nx.bmp\r\n\r\n...to the following directory?\r\n\r\nC:\\dst\\", "Aborting, unable to copy the file:\r\n\r\nC:\\PICS\\x.bmp\r\n\r\n"}},
        {"Move Image(s): a gone source row",
         [this] {
             twins("x.bmp");
             folder("dst");
             // The move window has the same controls as the copy window, down to the button named
             // CmdCopy. A wrong look-up would show twice here, as a file gone from Pics and a new
             // one in dst.
             auto& f = shown<frmMoveImages>();
             f.Dir1->setPath("C:\\PICS");
             f.Dir2->setPath("C:\\dst");
             click(f.CmdAll);
             outside([&] { removeFolder("PICS"); });
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdCopy);
         },
         {"Move the file:\r\n\r\nx.bmp\r\n\r\n...to the following directory?\r\n\r\nC:\\dst\\", "Aborting, unable to move the file:\r\n\r\nC:\\PICS\\x.bmp\r\n\r\n"}},
        {"Copy Image(s): a removed destination",
         [this] {
             // This time the source stays and the destination goes. A copy that slipped into the
             // remaining Dst folder would be reported as a new file.
             hostPicture("src/x.bmp", 5);
             folder("DST");
             folder("Dst");
             auto& f = shown<frmCopyImages>();
             f.Dir1->setPath("C:\\src");
             f.Dir2->setPath("C:\\DST");
             click(f.CmdAll);
             outside([&] { removeFolder("DST"); });
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdCopy);
         },
         {"Copy the file:\r\n\r\nx.bmp\r\n\r\n...to the following directory?\r\n\r\nC:\\DST\\", "Aborting, unable to copy the file:\r\n\r\nC:\\DST\\x.bmp\r\n\r\n"}},
        {"Delete Image(s): a removed empty folder",
         [this] {
             // Both folders are left empty because this window offers to delete a directory just
             // when it holds nothing. If the twin were removed instead, it would appear as
             // "gone:".
             folder("PICS");
             folder("Pics");
             auto& f = shown<DeleteImgFrm>();
             f.Dir1->setPath("C:\\PICS");
             outside([&] { removeFolder("PICS"); });
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdDelete);
         },
         {"This directory is empty:\r\n\r\nC:\\PICS\r\n\r\nWould you like to delete it?",
          "Unable to delete the selected directory.\r\n\r\n"}},
        {"Delete Empty Folder: a removed folder",
         [this] {
             folder("PICS");
             folder("Pics");
             auto& f = shown<DeleteFolderFrm>();
             f.Dir1->setPath("C:\\PICS");
             outside([&] { removeFolder("PICS"); });
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdDelete);
         },
         {"You are about to delete the folder:\r\n\r\nC:\\PICS\r\n\r\nAre you sure?", "Unable to remove the selected folder.\r\n\r\n"}},
        {"Delete Image(s): the Delete key on a removed empty folder",
         [this] {
             folder("PICS");
             folder("Pics");
             auto& f = shown<DeleteImgFrm>();
             f.Dir1->setPath("C:\\PICS");
             outside([&] { removeFolder("PICS"); });
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             // The key takes another way to the same question: its text shows the path with a
             // closing backslash, "C:\PICS\", where the button's text shows "C:\PICS".
             QTest::keyClick(f.Dir1, Qt::Key_Delete);
         },
         {"This directory is empty:\r\n\r\nC:\\PICS\\\r\n\r\nWould you like to delete it?",
          "Unable to delete the selected directory.\r\n\r\n"}},
        {"Delete Empty Folder: the Delete key on a removed folder",
         [this] {
             folder("PICS");
             folder("Pics");
             auto& f = shown<DeleteFolderFrm>();
             f.Dir1->setPath("C:\\PICS");
             outside([&] { removeFolder("PICS"); });
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             QTest::keyClick(f.Dir1, Qt::Key_Delete);
         },
         {"You are about to delete the folder:\r\n\r\nC:\\PICS\r\n\r\nAre you sure?", "Unable to remove the selected folder.\r\n\r\n"}},
        {"Save Copy: into a removed folder",
         [this] {
             showPicture();
             // Pics\b.jpg exists when the name is typed. Had it been taken for the target, the box
             // would ask about replacing a file; the expected question is the one for a new
             // filename.
             twins("b.jpg");
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             UiSeams::answerModalForm("SaveCopyFrm", [this](ui::Form& form) {
                 // The nested lambda delays the removal until saveInto has set the folder; passing
                 // the result of a direct call would remove it too early.
                 saveInto<SaveCopyFrm>(form, "C:\\PICS", [&] { outside([&] { removeFolder("PICS"); }); }, "b.jpg", &SaveCopyFrm::CmdSave);
             });
             frm().mnuSaveCopy->fireClick();
         },
         {"About to save the image as:\r\n\r\nC:\\PICS\\b.jpg\r\n\r\nIs this filename OK?",
          "Unable to save a copy of the image:\r\n\r\nC:\\PICS\\b.jpg\r\n\r\n"}},
        {"Export BMP: into a removed folder",
         [this] {
             showPicture();
             // The twin again holds the very name that is typed, so a question about replacing it
             // would give away a wrong look-up.
             twins("b.bmp");
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             UiSeams::answerModalForm("ExportBmpFrm", [this](ui::Form& form) {
                 saveInto<ExportBmpFrm>(form, "C:\\PICS", [&] { outside([&] { removeFolder("PICS"); }); }, "b.bmp", &ExportBmpFrm::CmdExport);
             });
             frm().mnuExportBMP->fireClick();
         },
         {"About to export the image as:\r\n\r\nC:\\PICS\\b.bmp\r\n\r\nIs this filename OK?",
          "Unable to export image:\r\n\r\nC:\\PICS\\b.bmp\r\n\r\n"}},
        {"Move Current Image: into a removed folder",
         [this] {
             showPicture();
             twins("b.jpg");
             UiSeams::answerModalForm("frmMoveCurrentImg", [this](ui::Form& form) {
                 auto& d = static_cast<frmMoveCurrentImg&>(form);
                 d.Dir1->setPath("C:\\PICS");
                 outside([&] { removeFolder("PICS"); });
                 // One answer is enough, since this dialog asks nothing before it tries the move.
                 // The target name in the message is that of the current picture, b.jpg.
                 UiSeams::answerMsgBox(ui::kOK);
                 click(d.CmdMove);
             });
             frm().mnuMoveCurrentImg->fireClick();
         },
         {"Unable to move current file to:\r\n\r\nC:\\PICS\\b.jpg\r\n\r\n"}},
        {"Import PCX: a gone row beside its case twin",
         [this] {
             machine.writeHostFile(hostC() + "/Art/X.PCX", tinyPcx());
             // The file that remains is a valid picture too. If the import read it by mistake it
             // would succeed, so the failure box can be put down to the missing row.
             machine.writeHostFile(hostC() + "/Art/x.pcx", tinyPcx());
             UiSeams::answerModalForm("frmImportImage", [this](ui::Form& form) {
                 auto& d = static_cast<frmImportImage&>(form);
                 d.Dir1->setPath("C:\\Art");
                 // The order matters: row 0 is X.PCX, the file removed two steps later, and its
                 // twin x.pcx is row 1.
                 ASSERT_EQ(d.File1->Items(), QStringList({"X.PCX", "x.pcx"}));
                 clickRow(d.File1, 0);
                 outside([&] { removeFile("Art/X.PCX"); });
                 UiSeams::answerMsgBox(ui::kOK);
                 click(d.CmdImport);
                 if (frmImportImage::isLoaded())
                     d.Unload();
             });
             frm().mnuImportPCX->fireClick();
         },
         {"Unable to import selected file.\r\n\r\n"}},
        {"Find Image(s): Open",
         [this] {
             twins("sun.bmp");
             auto& f = shown<FindImageFrm>();
             // The drive is given in lower case and the result rows repeat it that way, hence
             // "c:\PICS\sun.bmp" in the look-up below.
             f.Drive1->setDrive("c:");
             f.txtSearch->setText("sun");
             click(f.CmdFind);
             clickResult(f.ListFiles, "c:\\PICS\\sun.bmp");
             outside([&] { removeFolder("PICS"); });
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdOpen);
         },
         {openFailed}},
        {"Duplicate files: Open",
         [this] {
             twins("dup.bmp");
             auto& f = shown<frmDuplicateFiles>();
             // Pressing the search button first brings up the notice about searching the drives;
             // this OK lets the search go ahead.
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdFind);
             clickResult(f.ListFiles, "C:\\PICS\\dup.bmp");
             outside([&] { removeFolder("PICS"); });
             // Yes answers "Open this image?", OK the failure that follows, so three boxes are
             // expected with the notice before the search.
             UiSeams::answerMsgBox(ui::kYes);
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdOpen);
         },
         {searchFirst, "C:\\PICS\\dup.bmp\r\n\r\nOpen this image?", openFailed}},
        {"Duplicate files: Preview",
         [this] {
             twins("dup.bmp");
             auto& f = shown<frmDuplicateFiles>();
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdFind);
             clickResult(f.ListFiles, "C:\\PICS\\dup.bmp");
             outside([&] { removeFolder("PICS"); });
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdPreview);
         },
         {searchFirst, "Unable to view image:\r\n\r\nC:\\PICS\\dup.bmp\r\n\r\n"}},
        {"Duplicate files: Show Info",
         [this] {
             twins("dup.bmp");
             auto& f = shown<frmDuplicateFiles>();
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdFind);
             clickResult(f.ListFiles, "C:\\PICS\\dup.bmp");
             outside([&] { removeFolder("PICS"); });
             // The gone file still gets its information box, with the date and size given as
             // unknown. Real values there would have come from the twin.
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdShowPath);
         },
         {searchFirst, "Complete path to selected image file:\r\n\r\nC:\\PICS\\dup.bmp\r\n\r\n"
              "File date and time = Unknown\r\nFile size = Unknown"}},
        {"Thumbnail Browser: a click on a stale thumbnail",
         [this] {
             twins("t.bmp");
             // The browser's list is filled through its globals, one file of C:\PICS, instead of
             // through a folder dialog.
             gThumbFile[0] = "C:\\PICS\\t.bmp";
             gThumbCount = 1;
             gThumbSource = "C:\\PICS\\";
             gThumbsShown = platform::False;
             frm().Hide();
             frmThumbnail& f = shown<frmThumbnail>();
             outside([&] { removeFolder("PICS"); });
             UiSeams::answerMsgBox(ui::kOK);
             click(f.picPreview[0]);
         },
         {"Unable to open the selected image file.\r\n\r\n"}},
        {"Thumbnail Browser: information on a stale thumbnail",
         [this] {
             twins("t.bmp");
             gThumbFile[0] = "C:\\PICS\\t.bmp";
             gThumbCount = 1;
             gThumbSource = "C:\\PICS\\";
             gThumbsShown = platform::False;
             frm().Hide();
             // The thumbnail is made while the file is still there. That is why the expected text
             // can give 11 x 3 pixels although file size and date are unknown; a width of 22 would
             // point to the twin.
             frmThumbnail& f = shown<frmThumbnail>();
             outside([&] { removeFolder("PICS"); });
             // Names the popup entry to choose; it is queued first because the right click below
             // opens the menu.
             UiSeams::answerPopup(QStringLiteral("mnuShowInfo"));
             UiSeams::answerMsgBox(ui::kOK);
             click(f.picPreview[0], Qt::RightButton);
         },
         {"Image Information:\r\n\r\nC:\\PICS\\t.bmp\r\n_____________________\r\n\r\nImage Size:  (pixels)\r\n\r\n"
          "Width = 11\r\nHeight = 3\r\n_____________________\r\n\r\nFile size = Unknown...\r\nFile date and time = Unknown...\r\n"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.window);
        UiSeams::reset();
        shellSaid.clear();
        before.clear();
        // Some scenarios open a picture. Its path must not linger, or the next one would treat
        // that file as the current image.
        gCurrentImage.clear();
        row.play();
        settle();
        QStringList said;
        for (const auto& b : UiSeams::msgBoxes())
            said << b.prompt;
        EXPECT_EQ(said.size(), row.boxes.size()) << said.join(" | ").toStdString();
        // Bounded by both lengths: a wrong count is reported above and must not turn into an index
        // out of range here.
        for (int i = 0; i < said.size() && i < row.boxes.size(); ++i)
            EXPECT_TRUE(said[i].startsWith(row.boxes[i])) << said[i].toStdString();
        EXPECT_EQ(shellSaid, row.shell);
        // With an empty first take the comparison below would list every file as new, so the
        // scenario stops here with a clearer message.
        ASSERT_FALSE(before.isEmpty()) << "the window never got as far as its list";
        EXPECT_EQ(changes(before, everything()), QStringList());
        // The windows are singletons reached through instance(). Destroying them gives the next
        // scenario fresh lists; the main window goes as well, which is why it is loaded again at
        // the end of the loop.
        ui::destroyAllForms();
        settle();
        // Every folder the scenarios create on C: is named here. A scenario that uses another
        // folder must add it, or its files stay for the next one.
        for (const char* folder : {"PICS", "Pics", "Art", "src", "dst", "DST", "Dst", "Work"})
            QDir(hostC() + "/" + folder).removeRecursively();
        QDir(machine.hostDataDir() + "/Trash").removeRecursively();
        if (!MainViewFrm::isLoaded())
            ASSERT_TRUE(loads());
    }
}

// C:\PICS and C:\Pics side by side, a window listing C:\PICS: each way to C:\Pics (the favourite
// folder, a quick folder, the folder list) brings the file list along, and what the window
// then does acts on C:\Pics's file, never on C:\PICS's of the same row.
TEST_F(StaleRows, TheFileListFollowsItsFolderToTheCaseTwin)
{
    // One way of changing folder, written against FolderPicker so that the same steps work in each
    // of the three windows below.
    const struct Road {
        const char* name;
        std::function<void(FolderPicker&)> go;
    } roads[] = {
        {"favourite folder", [](FolderPicker& p) { click(p.CmdFF); }},
        {"quick folder",
         [](FolderPicker& p) {
             // The favourite button does two jobs: a left click goes to the favourite folder, a
             // right click opens the menu from which the first quick folder is picked.
             UiSeams::answerPopup(QStringLiteral("mnuFolder1"));
             click(p.CmdFF, Qt::RightButton);
         }},
        {"folder list",
         [](FolderPicker& p) {
             const auto openRow = [&](const QString& text) {
                 // An exact match keeps the rows for PICS and Pics apart. Folder rows are indented
                 // in the list, so the text searched for includes the two leading spaces.
                 const auto found = p.Dir1->findItems(text, Qt::MatchExactly);
                 ASSERT_EQ(found.size(), 1) << text.toStdString();
                 const QPoint at = p.Dir1->visualItemRect(found[0]).center();
                 QTest::mouseClick(p.Dir1->viewport(), Qt::LeftButton, {}, at);
                 QTest::mouseDClick(p.Dir1->viewport(), Qt::LeftButton, {}, at);
             };
             // The list stands at C:\PICS, so the way to its sibling is up to the root first and
             // then down into Pics.
             openRow("C:\\");
             openRow("  Pics");
         }},
    };
    const struct Window {
        const char* name;
        std::function<void(const Road&)> play;
    } windows[] = {
        {"Open Image: Delete",
         [this](const Road& road) {
             UiSeams::answerModalForm("OpenFrm", [&](ui::Form& form) {
                 auto& f = static_cast<OpenFrm&>(form);
                 f.Dir1->setPath("C:\\PICS");
                 // The folders hold different names, y.bmp in PICS and x.bmp in Pics. A file list
                 // left behind would still show y.bmp in row 0, and the Delete key would take the
                 // wrong file.
                 ASSERT_EQ(f.File1->Items(), QStringList{"y.bmp"});
                 road.go(f);
                 EXPECT_EQ(f.File1->Path(), "C:\\Pics");
                 EXPECT_EQ(f.File1->Items(), QStringList{"x.bmp"});
                 clickRow(f.File1, 0);
                 QTest::keyClick(f.File1, Qt::Key_Delete);
                 click(f.CmdCancel);
             });
             frm().mnuOpen->fireClick();
             // The file in the trash must be x.bmp alone, which shows that the key acted on the
             // folder shown after the change.
             EXPECT_EQ(QDir(machine.hostDataDir() + "/Trash/files").entryList(QDir::Files), QStringList{"x.bmp"});
         }},
        {"Select Folder to Browse",
         [](const Road& road) {
             UiSeams::answerModalForm("frmThumbFolder", [&](ui::Form& form) {
                 auto& f = static_cast<frmThumbFolder&>(form);
                 f.Dir1->setPath("C:\\PICS");
                 road.go(f);
                 EXPECT_EQ(f.lblNumFiles->Caption(), "There is one image file in this folder to browse...");
                 click(f.CmdOK);
             });
             frmThumbFolder::instance().Show(ui::kModal);
             EXPECT_EQ(gThumbSource, "C:\\Pics\\");
             // Each folder holds one picture, so the file name is what tells whether the new
             // folder was read.
             EXPECT_EQ(gThumbFile[0], "C:\\Pics\\x.bmp");
         }},
        {"Select Files",
         [](const Road& road) {
             UiSeams::answerModalForm("frmThumbSelect", [&](ui::Form& form) {
                 auto& f = static_cast<frmThumbSelect&>(form);
                 f.Dir1->setPath("C:\\PICS");
                 road.go(f);
                 EXPECT_EQ(f.File1->Items(), QStringList{"x.bmp"});
                 clickRow(f.File1, 0);
                 click(f.CmdOK);
             });
             frmThumbSelect::instance().Show(ui::kModal);
             EXPECT_EQ(gThumbFile[0], "C:\\Pics\\x.bmp");
             // An empty second slot shows that no other file came along with the selected one.
             EXPECT_EQ(gThumbFile[1], "");
         }},
    };
    // All three settings lead to C:\Pics. The favourite folder is written without a closing
    // backslash and the quick folder path with one; the file list is expected to end at the same
    // path either way.
    gFavoriteFolder = "C:\\Pics";
    gQuickFolder1 = "Pics";
    gQuickFolderPath1 = "C:\\Pics\\";
    // Three windows times three ways make nine runs, each with both folders built anew and the
    // trash emptied afterwards.
    for (const Window& w : windows)
        for (const Road& road : roads) {
            SCOPED_TRACE(std::string(w.name) + ", " + road.name);
            UiSeams::reset();
            hostPicture("PICS/y.bmp", 11);
            hostPicture("Pics/x.bmp", 22);
            // The bytes are kept before the window acts and compared afterwards, so an overwritten
            // y.bmp is noticed as well as a missing one.
            const QByteArray y = machine.readFile("C:\\PICS\\y.bmp");
            w.play(road);
            settle();
            EXPECT_TRUE(UiSeams::msgBoxes().empty());
            EXPECT_EQ(machine.readFile("C:\\PICS\\y.bmp"), y);
            for (const char* folder : {"PICS", "Pics"})
                QDir(hostC() + "/" + folder).removeRecursively();
            QDir(machine.hostDataDir() + "/Trash").removeRecursively();
        }
}

// A name typed into a window comes from outside: where its folder holds it in one spelling
// only, the typed name in another letter case is that file (the question names it so, and
// Yes replaces it, no second file beside it).
TEST_F(StaleRows, ATypedNameFindsTheOneSpellingThereIs)
{
    const auto saveAs = [](ui::Form& form, const char* typed) {
        // Nothing happens to the folder in the meantime; the empty lambda fills the place where
        // the other tests remove it.
        saveInto<SaveCopyFrm>(form, "C:\\Pics", [] {}, typed, &SaveCopyFrm::CmdSave);
    };
    const auto exportAs = [](ui::Form& form, const char* typed) {
        saveInto<ExportBmpFrm>(form, "C:\\Pics", [] {}, typed, &ExportBmpFrm::CmdExport);
    };
    const struct Case {
        const char* window;
        const char* form;
        // A pointer to the menu member instead of the menu itself, so the table does not depend on
        // a particular main window object; it is applied to frm() when the command fires.
        ui::Menu* MainViewFrm::*command;
        std::function<void(ui::Form&, const char*)> type;
        const char* file;
        const char* typed;
    } cases[] = {
        {"Save Copy", "SaveCopyFrm", &MainViewFrm::mnuSaveCopy, saveAs, "b.jpg", "B.jpg"},
        {"Export BMP", "ExportBmpFrm", &MainViewFrm::mnuExportBMP, exportAs, "b.bmp", "B.Bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        UiSeams::reset();
        showPicture();
        // The text "old" is no picture data, so any real save over it is bound to change the
        // content.
        machine.writeHostFile(hostC() + "/Pics/" + c.file, "old");
        UiSeams::answerModalForm(c.form, [&](ui::Form& form) {
            // One Yes is queued for the replace question, the single box expected.
            UiSeams::answerMsgBox(ui::kYes);
            c.type(form, c.typed);
        });
        (frm().*c.command)->fireClick();
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        // The box must show the spelling on disk, b.jpg, and not the typed B.jpg.
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, QString("The following filename already exists:\r\n\r\nC:\\Pics\\") + c.file +
                                                     "\r\n\r\nReplace this file?");
        // On a case-sensitive host, saving under the typed spelling would leave two files here,
        // b.jpg and B.jpg.
        EXPECT_EQ(QDir(hostC() + "/Pics").entryList(QDir::Files), QStringList{c.file});
        EXPECT_NE(machine.readHostFile(hostC() + "/Pics/" + c.file), "old");
        // Both cases use the folder Pics, and the listing above allows one file, so b.jpg must be
        // gone before the b.bmp case begins.
        QDir(hostC() + "/Pics").removeRecursively();
    }
}

// The shown picture's file went (its folder removed outside): a file of that name in the
// folder's case twin is another file, not the picture, and Delete takes it like any other.
TEST_F(StaleRows, AListedFileIsNotTheShownPictureWhoseFileWent)
{
    hostPicture("PICS/x.bmp", 11);
    hostPicture("Pics/x.bmp", 22);
    // The current picture is named by path alone; its file is removed in the next step while
    // Pics\x.bmp, with the same name, stays.
    gCurrentImage = "C:\\PICS\\x.bmp";
    removeFolder("PICS");
    auto& f = shown<DeleteImgFrm>();
    f.Dir1->setPath("C:\\Pics");
    clickRow(f.File1, 0);
    QTest::keyClick(f.File1, Qt::Key_Delete);
    settle();
    // Taking the listed file for the current picture would bring up a box. None may appear, and
    // the file must leave Pics and turn up in the trash.
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    EXPECT_EQ(QDir(hostC() + "/Pics").entryList(QDir::Files), QStringList());
    EXPECT_EQ(QDir(machine.hostDataDir() + "/Trash/files").entryList(QDir::Files), QStringList{"x.bmp"});
}

} // namespace
