// The floppy dialogs: Copy From Floppy, Copy To Floppy, Delete On Floppy and Floppy To Floppy,
// on the test machine's floppy A: (a folder with the capacity of a 1.44 MB disk). Taking the
// disk out removes the folder; another disk is other content in it.
#include <QTimer>
#include <sys/stat.h>

#include "FileToolsTest.h"
#include "app/SystemHelpers.h"
#include "filetools/WaitCopyFrm.h"
#include "filetools/frmCopyFloppy.h"
#include "filetools/frmDeleteFloppy.h"
#include "filetools/frmDiskcopy.h"
#include "filetools/frmPutOnFloppy.h"
#include "platform/Error.h"
#include "platform/Text.h"

// Readable failures: texts and lists of texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// An empty list prints as {""}, the same as a list holding one empty text, so a failure that shows
// {""} may mean either. Both overloads stand in the global namespace, where the Qt types live,
// because googletest finds PrintTo through the namespace of its argument.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

using namespace filetest;

namespace {

// Shared by Copy From Floppy and Floppy To Floppy when the disk can't be read at activation.
// Delete On Floppy has its own wording, and it uses that wording for a failed refresh too.
const QString kUnreadableCopy = QStringLiteral("Floppy drive A:\\ could not be read, unable to copy files...");
const QString kUnreadableDelete =
    QStringLiteral("Unable to read files from floppy disk.\r\n\r\nMake sure disk is inserted and try again...");
// Shown when the copy itself finds the drive empty after the list was filled. It comes up again
// after each OK until a disk is back or the user cancels.
const QString kNoDisk = QStringLiteral("A disk could not be found in Floppy Drive A:\\\r\n\r\nInsert disk and then try again...");

// Gives each test a fresh disk in A:, a destination folder on C: and helpers that change the disk
// under an open dialog. A disk is a host folder: its contents are the files, its absence means no
// disk, and its permission bits are the write-protect tab. Answers to message boxes are queued
// before the click that raises them, because the box comes up while the click is still being
// handled.
class FloppyTest : public FileToolsTest {
protected:
    // The base set-up comes first, since everything after it works on the machine. The disk holds
    // three pictures and one text file, so a listing of three names also shows that the text file
    // was filtered out.
    void SetUp() override
    {
        FileToolsTest::SetUp();
        gDefaultFloppy = QStringLiteral("A:\\");
        // The host path behind A:, needed wherever a test goes round the emulated drive: changing
        // permissions, removing the folder or asking whether it exists.
        floppy = machine.hostDrive(QChar('A'));
        insertDisk({{"a.jpg", "disk one a"}, {"b.jpg", "disk one b"}, {"c.gif", "disk one c"}, {"notes.txt", "text"}});
        machine.makeDir("C:\\dst");
        gLastCopyToPath = QStringLiteral("C:\\dst\\");
    }
    // A test may end with the folder still write-protected, and entries of such a folder can't be
    // removed. Write permission therefore returns before the base cleans up. If the disk was
    // ejected, the chmod simply fails and its result is ignored.
    void TearDown() override
    {
        ::chmod(QFile::encodeName(floppy).constData(), 0755);
        FileToolsTest::TearDown();
    }
    // Puts another disk in the drive: exactly these files.
    void insertDisk(const QList<QPair<QString, QByteArray>>& files)
    {
        ::chmod(QFile::encodeName(floppy).constData(), 0755);
        // The chmod before this is needed after writeProtect: without write permission on the
        // folder its files could not be removed, and the old disk's files would stay among the new
        // ones.
        QDir(floppy).removeRecursively();
        QDir().mkpath(floppy);
        for (const auto& f : files)
            machine.writeFile("A:\\" + f.first, f.second);
    }
    // Leaves no folder at all, which is different from insertDisk with an empty list: that one is
    // a readable disk without files, and the dialogs report the two differently.
    void ejectDisk()
    {
        ::chmod(QFile::encodeName(floppy).constData(), 0755);
        QDir(floppy).removeRecursively();
    }
    // Mode 0555 keeps the folder readable, so listings still work, but creating, renaming or
    // removing an entry fails with "Permission denied". This relies on the tests running as an
    // ordinary user, since permission bits don't hold root back.
    void writeProtect() { ::chmod(QFile::encodeName(floppy).constData(), 0555); }
    static QStringList items(const ui::ListBox* l) { return l->Items(); }
    template <class F>
    F& open()
    {
        // The dialogs read the disk at activation, so events are processed once after Show; when
        // this returns the list is filled, or the unreadable disk has been reported. Options such
        // as gThumbnailExtension or gCurrentImage must be set before the call.
        F& f = F::instance();
        f.Show();
        QCoreApplication::processEvents();
        return f;
    }
    // Selects these rows of Delete On Floppy and deletes them, Yes to the question.
    void deleteRows(frmDeleteFloppy& f, const QStringList& rows)
    {
        // Rows are found by name, so the tests don't depend on the order of the list. Each name
        // must be in it, since indexOf gives -1 for a name it can't find.
        for (const QString& n : rows)
            f.File1->setSelected(f.File1->Items().indexOf(n), true);
        // One Yes is enough here because a run without failures asks a single question. Tests that
        // expect a further box queue their own answers and don't use this helper.
        UiSeams::answerMsgBox(ui::kYes);
        click(f.CmdCopy);
        settle();
    }
    QString floppy;
};

// ---- Shared floppy access --------------------------------------------------------------------

TEST_F(FloppyTest, EveryFloppyDialogListsThePicturesOfTheRoot)
{
    // A picture one folder down must not turn up in any of the lists, which shows that the dialogs
    // read the root alone and don't descend.
    machine.writeFile("A:\\sub\\deep.jpg", "not in the root");
    EXPECT_EQ(items(open<frmCopyFloppy>().File1), QStringList({"a.jpg", "b.jpg", "c.gif"}));
    EXPECT_EQ(items(open<frmDiskcopy>().File1), QStringList({"a.jpg", "b.jpg", "c.gif"}));
    frmDeleteFloppy& d = open<frmDeleteFloppy>();
    EXPECT_EQ(items(d.File1), QStringList({"a.jpg", "b.jpg", "c.gif"}));
    EXPECT_EQ(d.lblMsg->Caption(), "Contents of Floppy Drive A:\\");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(FloppyTest, AnUnreadableDiskIsReportedOnceAtActivationAndClosesTheDialog)
{
    // The dialogs are different types without a common way to ask whether they are loaded, so each
    // case carries one function to open its dialog and one to query it.
    struct Case {
        const char* dialog;
        std::function<ui::Form&()> open;
        std::function<bool()> loaded;
        QString message;
        int icon;
    } cases[] = {
        {"copy", [this]() -> ui::Form& { return open<frmCopyFloppy>(); }, [] { return frmCopyFloppy::isLoaded(); },
         kUnreadableCopy, ui::kExclamation},
        {"diskcopy", [this]() -> ui::Form& { return open<frmDiskcopy>(); }, [] { return frmDiskcopy::isLoaded(); },
         kUnreadableCopy, ui::kExclamation},
        {"delete", [this]() -> ui::Form& { return open<frmDeleteFloppy>(); }, [] { return frmDeleteFloppy::isLoaded(); },
         kUnreadableDelete, ui::kInformation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Needed in each round before the dialog opens, so that the first read at activation
        // already fails.
        ejectDisk();
        // Clears what earlier rounds recorded, so the count of one below belongs to this dialog
        // alone.
        UiSeams::reset();
        UiSeams::answerMsgBox(ui::kOK);
        // The returned reference is dropped on purpose: the dialog closes itself during the failed
        // activation, so it must not be used afterwards.
        c.open();
        settle();
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, c.message);
        // The comparison is exact. The icon value alone means a plain OK box; a box with OK and
        // Cancel would carry ui::kOKCancel added to it.
        EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, c.icon);
        EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala");
        EXPECT_FALSE(c.loaded());
        // The hourglass of the unload: the main window's command resets it.
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kHourglass);
        // The pointer is shared by all windows. Left as an hourglass, it would make the next
        // round's check pass without the dialog having done anything.
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

// A failed read after the dialog is open is treated differently from one at activation: the
// message appears, the list is emptied, but the dialog stays loaded and the pointer returns to
// normal, so the user can put in a disk and try again.
TEST_F(FloppyTest, ReadAnotherDiskReportsAMissingDiskAndFillsTheListLater)
{
    frmCopyFloppy& c = open<frmCopyFloppy>();
    frmDeleteFloppy& d = open<frmDeleteFloppy>();
    // Both dialogs are already open with filled lists at this point, so the empty lists below
    // prove that the failed refresh cleared them.
    ejectDisk();
    UiSeams::answerMsgBox(ui::kOK);
    click(c.CmdNewDisk);
    UiSeams::answerMsgBox(ui::kOK);
    click(d.CmdRefresh);
    // The same failure gives two texts: the copy dialog has a special one for the refresh, while
    // the delete dialog repeats its activation text.
    EXPECT_EQ(prompts(), QStringList({"Unable to refresh file list.\r\n\r\nDevice unavailable...", kUnreadableDelete}));
    EXPECT_EQ(c.File1->ListCount(), 0);
    EXPECT_EQ(d.File1->ListCount(), 0);
    EXPECT_TRUE(frmCopyFloppy::isLoaded() && frmDeleteFloppy::isLoaded());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    insertDisk({{"new.bmp", "b"}});
    click(c.CmdNewDisk);
    click(d.CmdRefresh);
    EXPECT_EQ(items(c.File1), QStringList{"new.bmp"});
    EXPECT_EQ(items(d.File1), QStringList{"new.bmp"});
    // Still the two messages from the empty drive: the successful refreshes added none.
    EXPECT_EQ(UiSeams::msgBoxes().size(), 2u);
}

// ---- Copy From Floppy ------------------------------------------------------------------------

TEST_F(FloppyTest, CopyFromFloppyCopiesTheSelectionAndAsksBeforeReplacing)
{
    // One of the three names already exists with other content, so exactly one replace question is
    // expected, and the content shows afterwards whether the file was really replaced.
    machine.writeFile("C:\\dst\\b.jpg", "old b");
    frmCopyFloppy& f = open<frmCopyFloppy>();
    EXPECT_EQ(f.Caption(), "Copy Image(s) From Floppy Drive");
    // The folder box holds the path without a closing backslash although the stored path has one.
    // The prompts and gLastCopyToPath show it with the backslash again.
    EXPECT_EQ(f.Dir2->Path(), "C:\\dst");
    click(f.CmdAll);
    // The first Yes confirms the whole copy and the second replaces b.jpg. The order of the queue
    // must follow the order of the boxes.
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kYes);
    click(f.CmdCopy);
    settle();
    EXPECT_EQ(prompts(), QStringList({"Copy 3 files to the following directory?\r\n\r\nC:\\dst\\",
                                      "The following file already exists in the destination folder:\r\n\r\nC:\\dst\\b.jpg"
                                      "\r\n\r\nReplace this file with the one on the floppy?"}));
    EXPECT_EQ(hostEntries("C:\\dst\\"), QStringList({"a.jpg", "b.jpg", "c.gif"}));
    EXPECT_EQ(machine.readFile("C:\\dst\\b.jpg"), QByteArray("disk one b"));
    EXPECT_FALSE(frmCopyFloppy::isLoaded());
    EXPECT_FALSE(WaitCopyFrm::isLoaded());
    EXPECT_EQ(gLastCopyToPath, "C:\\dst\\");
}

TEST_F(FloppyTest, CopyFromFloppyRefusalsKeepTheDialogOpen)
{
    // Three refusals run one after another in the same dialog: nothing selected, source equal to
    // destination, and No to the confirmation. Each leaves the dialog usable for the next.
    frmCopyFloppy& f = open<frmCopyFloppy>();
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdCopy);
    // The destination is moved onto the floppy itself, so that source and destination are the same
    // path. The drive is switched before the folder, here and on the way back to C:.
    f.Drive2->setDrive("a:");
    f.Dir2->setPath("A:\\");
    click(f.CmdAll);
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdCopy);
    // One file: the confirmation names it; No leaves everything as it was.
    f.Drive2->setDrive("c:");
    f.Dir2->setPath("C:\\dst");
    // All three rows are still selected from the step before. Without clearing them the
    // confirmation would count files instead of naming one.
    click(f.CmdNone);
    // Row 1 is b.jpg, the second of a.jpg, b.jpg and c.gif.
    f.File1->setSelected(1, true);
    UiSeams::answerMsgBox(ui::kNo);
    click(f.CmdCopy);
    EXPECT_EQ(prompts(), QStringList({"No source files are selected, nothing to copy...",
                                      "The source and destination paths are the same, no need to copy images to selected destination...",
                                      "Copy the file:\r\n\r\nb.jpg\r\n\r\n...to the following directory?\r\n\r\nC:\\dst\\"}));
    EXPECT_TRUE(frmCopyFloppy::isLoaded());
    EXPECT_TRUE(hostEntries("C:\\dst\\").isEmpty());
    // The pointer is normal because the dialog stayed open; a dialog that unloads after a copy
    // leaves the hourglass.
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(FloppyTest, CopyFromFloppyWhenTheDiskChangedAfterListing)
{
    // Each answer pairs a button with an action that runs while its box is open, which is how a
    // disk changes hands in the middle of a copy. In the first case the first OK does nothing, so
    // the same message returns; the second OK puts the disk back and the copy goes through. In the
    // last case a.jpg is copied from the other disk before the missing b.jpg ends the run, and it
    // stays in the destination.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<int, std::function<void()>>> answers; // after the confirmation
        QStringList messages;                                       // after the confirmation
        QStringList copied;
    } cases[] = {
        {"taken out, then put back", [this] { ejectDisk(); },
         {{ui::kOK, {}}, {ui::kOK, [this] { insertDisk({{"a.jpg", "disk one a"}, {"b.jpg", "disk one b"}}); }}},
         {kNoDisk, kNoDisk}, {"a.jpg", "b.jpg"}},
        {"taken out, then cancelled", [this] { ejectDisk(); }, {{ui::kCancel, {}}}, {kNoDisk}, {}},
        {"swapped for an empty disk", [this] { insertDisk({}); }, {{ui::kOK, {}}},
         {"There are no files on the floppy disk to copy.\r\n\r\nInsert correct disk and then try again..."}, {}},
        {"swapped for a disk without b.jpg", [this] { insertDisk({{"a.jpg", "other a"}}); }, {{ui::kOK, {}}},
         {"Aborting, unable to copy the file:\r\n\r\nA:\\b.jpg\r\n\r\nFile not found..."}, {"a.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The destination starts empty in each round; files left from the round before would bring
        // up replace questions that no answer was queued for.
        QDir(machine.host("C:\\dst")).removeRecursively();
        machine.makeDir("C:\\dst");
        insertDisk({{"a.jpg", "disk one a"}, {"b.jpg", "disk one b"}});
        UiSeams::reset();
        frmCopyFloppy& f = open<frmCopyFloppy>();
        // The selection is made while the first disk is in, and the change comes after it, so the
        // dialog goes into the copy with names that may no longer be on the disk.
        click(f.CmdAll);
        c.change();
        UiSeams::answerMsgBox(ui::kYes);
        for (const auto& a : c.answers)
            UiSeams::answerMsgBox(a.first, a.second);
        click(f.CmdCopy);
        settle();
        // The argument skips the confirmation, which is the same in each case, and compares the
        // boxes after it.
        EXPECT_EQ(prompts(1), c.messages);
        EXPECT_EQ(hostEntries("C:\\dst\\"), c.copied);
        EXPECT_FALSE(frmCopyFloppy::isLoaded());
        EXPECT_FALSE(WaitCopyFrm::isLoaded());
        // Each of these endings, including the cancelled and aborted ones, unloads the dialog, and
        // that leaves the hourglass as it does after an unreadable disk.
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kHourglass);
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

TEST_F(FloppyTest, DeleteKeyDeletesTheFocusedFloppyFile)
{
    frmCopyFloppy& f = open<frmCopyFloppy>();
    // This moves the focus row without selecting it: the Delete key acts on the row with the
    // focus, here b.jpg.
    f.File1->setListIndex(1);
    key(f.File1, Qt::Key_Delete);
    // In this dialog the deletion goes through the shell, unlike Delete On Floppy, whose test
    // expects the same list to be empty.
    EXPECT_EQ(shellAsked, QStringList{"A:\\b.jpg"});
    EXPECT_EQ(items(f.File1), QStringList({"a.jpg", "c.gif"}));
    EXPECT_FALSE(QFileInfo::exists(floppy + "/b.jpg"));
}

TEST_F(FloppyTest, DeleteKeyOnAWriteProtectedFloppyIsRefusedWithTheReason)
{
    // The handler set below refers to this local list, so it must be removed before the test
    // returns. The loop uses EXPECT checks, which go on after a failure; an ASSERT there would
    // return early and leave the handler pointing at a list that is gone.
    QStringList failures;
    platform::setDeleteFailureHandler([&](const QString&, const QString& text) { failures << text; });
    // With and without the recycle bin the outcome must be the same: one failure naming the file
    // and the reason, and the file still on the disk and in the list.
    for (const qint16 recycle : {platform::True, platform::False}) {
        failures.clear();
        gUseRecycleBin = recycle;
        writeProtect();
        frmCopyFloppy& f = open<frmCopyFloppy>();
        f.File1->setListIndex(1);
        key(f.File1, Qt::Key_Delete);
        EXPECT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.value(0).contains("'A:\\b.jpg'") && failures.value(0).contains("Permission denied"))
            << failures.value(0).toStdString();
        EXPECT_EQ(machine.readFile("A:\\b.jpg"), "disk one b");
        EXPECT_EQ(items(f.File1), QStringList({"a.jpg", "b.jpg", "c.gif"}));
        // The dialog survives the refusal, so it is closed here to let the second round open a
        // fresh one that lists the disk again.
        f.Unload();
        settle();
    }
    platform::setDeleteFailureHandler({});
}

// ---- Copy To Floppy --------------------------------------------------------------------------

TEST_F(FloppyTest, CopyToFloppyChecksTheSizeAndFreeSpaceBeforeAnythingIsWritten)
{
    // The cases are built around the dialog's own limit, so they keep testing the boundary if the
    // constant changes.
    const qint64 limit = frmPutOnFloppy::kFloppyLimit;
    const QString tooLargeMany = "The selected files are too large too fit on a 1.4 megabyte floppy disk.\r\n\r\n"
                                 "Reduce the number of files to copy and then try again...";
    const QString tooLargeOne = "The selected file is too large too fit on a 1.4 megabyte floppy disk.\r\n\r\nUnable to copy file...";
    const QString noRoomOne = "There is not enough room on the destination disk to fit the selected file.\r\n\r\n"
                              "Free some space and then try again...";
    const QString full = "The current floppy disk may be full, un-formatted or not present in the drive.\r\n\r\n"
                         "Insert another disk and then try again...";
    // A larger medium, so that the size limit is met before the free space; free space counts
    // whole clusters of 4,096 bytes.
    const qint64 capacity = 4 * 1024 * 1024;
    QList<platform::DriveInfo> drives = platform::Drives::table();
    for (platform::DriveInfo& d : drives)
        if (d.letter == QChar('A'))
            d.capacity = capacity;
    platform::Drives::setTable(drives);
    // Two limits are tried from both sides. For the size limit, limit - 1000 plus 1000 is exactly
    // the limit and passes, while limit - 999 plus 1000 is one byte over; the sum counts, not the
    // single file. For the free space, 8,192 bytes fit into two free clusters and 8,193 don't.
    // With nothing free at all the message is the one about a full or missing disk, even for a
    // file of 10 bytes.
    struct Case {
        const char* what;
        QList<qint64> sizes;
        qint64 onDisk;      // bytes already on the floppy
        QString refusal;    // "" passes to the confirmation
    } cases[] = {
        {"exactly the limit", {limit - 1000, 1000}, 0, ""},
        {"one byte over, several", {limit - 999, 1000}, 0, tooLargeMany},
        {"one byte over, one", {limit + 1}, 0, tooLargeOne},
        {"free space exactly", {8192}, capacity - 8192, ""},
        {"free space one short", {8193}, capacity - 8192, noRoomOne},
        {"full disk", {10}, capacity, full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insertDisk({});
        // The filler is not a picture and lies on the destination, so it uses up space without
        // becoming part of the selection.
        if (c.onDisk)
            machine.writeFile("A:\\fill.bin", QByteArray(c.onDisk, 'f'));
        // Without this, p1.jpg from a case with two files would still be there in a case with one,
        // and Select All would add its size.
        QDir(machine.host("C:\\src")).removeRecursively();
        QStringList names;
        for (int i = 0; i < c.sizes.size(); ++i) {
            names << QStringLiteral("p%1.jpg").arg(i);
            machine.writeFile("C:\\src\\" + names.last(), QByteArray(c.sizes[i], 'p'));
        }
        // The dialog takes both its starting folder and its first selected row from this path, so
        // it has to be set before the dialog opens.
        gCurrentImage = "C:\\src\\p0.jpg";
        UiSeams::reset();
        frmPutOnFloppy& f = open<frmPutOnFloppy>();
        EXPECT_EQ(f.Dir1->Path(), "C:\\src");
        EXPECT_TRUE(f.File1->Selected(0));   // the current picture is preselected
        click(f.CmdAll);
        // A case that passes the checks is stopped with No at the confirmation, so no case copies
        // anything; a refusal needs just an OK.
        UiSeams::answerMsgBox(c.refusal.isEmpty() ? ui::kNo : ui::kOK);
        click(f.CmdCopy);
        const QString shown = prompts().value(0);
        if (c.refusal.isEmpty())
            EXPECT_TRUE(shown.startsWith(names.size() == 1 ? "Copy the file:" : "Copy 2 files to floppy disk A:\\ ?")) << shown.toStdString();
        else
            EXPECT_EQ(shown, c.refusal);
        EXPECT_TRUE(frmPutOnFloppy::isLoaded());
        // Apart from the filler the disk must be empty, whichever way the case ended.
        EXPECT_EQ(hostEntries("A:\\"), c.onDisk ? QStringList{"fill.bin"} : QStringList{});
        f.Unload();
        settle();
    }
}

TEST_F(FloppyTest, CopyToFloppyFailuresKeepWholeFilesOnly)
{
    pictures("C:\\src\\", {"a.jpg", "b.jpg", "c.jpg"});
    // In the second case a.jpg is written first, then the question about b.jpg comes up, and while
    // it is open the filler takes up the room. The replacement fails, the old b.jpg survives with
    // its content, a.jpg stays and c.jpg is not reached.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::pair<int, std::function<void()>>> answers; // after the confirmation
        QString message;
        QStringList onDisk;
    } cases[] = {
        {"write-protected", [this] { writeProtect(); }, {},
         "Aborting, unable to copy the file:\r\n\r\nA:\\a.jpg\r\n\r\nPermission denied...", {}},
        // Another program fills the disk while the replace question is open.
        {"fills up in the middle", [this] { machine.writeFile("A:\\b.jpg", "old b"); },
         {{ui::kYes, [this] { machine.writeFile("A:\\fill.bin", QByteArray(frmPutOnFloppy::kFloppyLimit - 20, 'f')); }}},
         "Aborting, unable to copy the file:\r\n\r\nA:\\b.jpg\r\n\r\nDisk full...", {"a.jpg", "b.jpg", "fill.bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insertDisk({});
        UiSeams::reset();
        // With no current picture the dialog has no folder to start from, so the source folder is
        // set by hand after it opens.
        gCurrentImage.clear();
        frmPutOnFloppy& f = open<frmPutOnFloppy>();
        f.Dir1->setPath("C:\\src");
        click(f.CmdAll);
        // The disk is prepared after the dialog is open but before the copy starts, so the old
        // b.jpg is there in time to raise the replace question.
        c.prepare();
        UiSeams::answerMsgBox(ui::kYes);
        for (const auto& a : c.answers)
            UiSeams::answerMsgBox(a.first, a.second);
        // Answers the failure message, which comes last, so it is queued behind the case's own
        // answers.
        UiSeams::answerMsgBox(ui::kOK);
        click(f.CmdCopy);
        settle();
        // The last box is checked because the number of boxes differs: two when write-protected,
        // three when the replace question comes in between.
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, c.message);
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kCritical);
        ::chmod(QFile::encodeName(floppy).constData(), 0755);
        EXPECT_EQ(hostEntries("A:\\"), c.onDisk);
        if (c.onDisk.contains("b.jpg"))
            EXPECT_EQ(machine.readFile("A:\\b.jpg"), QByteArray("old b"));
        EXPECT_FALSE(frmPutOnFloppy::isLoaded());
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

// ---- Delete On Floppy ------------------------------------------------------------------------

TEST_F(FloppyTest, DeleteOnFloppyDeletesForGoodWithTheThumbnailFiles)
{
    // The expected names stand in the order hostEntries gives them, capitals before small letters.
    // In the star case abc.jpg must be left: taken as a pattern, a*.jpg would match it as well.
    struct Case {
        const char* what;
        bool thumbnails;
        const char* ext;
        QStringList select;
        QString question;
        QStringList left;
    } cases[] = {
        {"one, no thumbnails", false, "THM", {"PICT0001.JPG"},
         "You are about to delete the file:\r\n\r\nA:\\PICT0001.JPG\r\n\r\nAre you sure?",
         {"PICT0001.BMP", "PICT0001.THM", "PICT0001.txt", "a*.jpg", "abc.jpg", "x.jpg"}},
        {"one, THM", true, "THM", {"PICT0001.JPG"},
         "You are about to delete the file:\r\n\r\nA:\\PICT0001.JPG\r\n\r\nThumbnail files deleted with it:\r\nA:\\PICT0001.THM"
         "\r\n\r\nAre you sure?",
         {"PICT0001.BMP", "PICT0001.txt", "a*.jpg", "abc.jpg", "x.jpg"}},
        // Any extension: the files of that base that are not pictures; the other picture stays.
        {"one, any extension", true, "?", {"PICT0001.JPG"},
         "You are about to delete the file:\r\n\r\nA:\\PICT0001.JPG\r\n\r\nThumbnail files deleted with it:\r\nA:\\PICT0001.THM"
         "\r\nA:\\PICT0001.txt\r\n\r\nAre you sure?",
         {"PICT0001.BMP", "a*.jpg", "abc.jpg", "x.jpg"}},
        // A name with a star is a name, not a pattern; a read-only file goes without a question.
        {"a star and a read-only file", false, "?", {"a*.jpg", "x.jpg"},
         "You are about to delete 2 files from Floppy Drive A:\\\r\n\r\nAre you sure?",
         {"PICT0001.BMP", "PICT0001.JPG", "PICT0001.THM", "PICT0001.txt", "abc.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insertDisk({{"PICT0001.JPG", "j"}, {"PICT0001.BMP", "b"}, {"PICT0001.THM", "t"}, {"PICT0001.txt", "x"},
                    {"a*.jpg", "s"}, {"abc.jpg", "a"}, {"x.jpg", "r"}});
        // Set after the disk is filled and before the deletion. The read-only file must go with
        // the rest, without a second question.
        platform::SetAttr("A:\\x.jpg", platform::ReadOnly);
        // The dialog picks up both options when it opens, which the check box and the extension
        // box confirm below.
        gThumbnailDelete = platform::CBoolInt(c.thumbnails);
        gThumbnailExtension = QString::fromLatin1(c.ext);
        UiSeams::reset();
        frmDeleteFloppy& f = open<frmDeleteFloppy>();
        EXPECT_EQ(f.CheckDelThumbnail->Value(), c.thumbnails ? 1 : 0);
        EXPECT_EQ(f.txtExt->Text(), c.ext);
        deleteRows(f, c.select);
        EXPECT_EQ(prompts(), QStringList{c.question});
        EXPECT_EQ(hostEntries("A:\\"), c.left);
        EXPECT_FALSE(frmDeleteFloppy::isLoaded());
        EXPECT_TRUE(shellAsked.isEmpty());   // never through the shell or the trash
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

// The thumbnail files are named before anything goes, and exactly those go. The extension is
// typed or stored in any case and finds the companion as the disk spells it; beside a case twin
// each picture has its own, the one whose base is spelled as the picture's (A.THM for A.BMP,
// a.thm for a.bmp), whatever case the extension has; a picture without one takes its
// thumbnail in any case (dsc2.jpg, DSC2.THM).
TEST_F(FloppyTest, DeleteOnFloppyDeletesExactlyTheThumbnailFilesItNames)
{
    // The six files are two pictures that differ only in case, each with its own thumbnail, and
    // DSC1 with one. For A.BMP the question names A.THM, so four files remain; for both twins it
    // names both thumbnails, and the two DSC1 files remain. An entry in the question must match a
    // missing file on the disk, and nothing else may be missing.
    struct Case {
        const char* what;
        const char* stored;
        const char* typed; // keys typed into the extension box, or nothing
        QStringList select;
        QString question;
        QStringList left;
        // Empty unless a case gives it, as the last one does with a picture and a thumbnail whose
        // bases are spelled in different case.
        QList<QPair<QString, QByteArray>> extra = {}; // on the disk beside the six files
    } cases[] = {
        {"any extension, A.BMP", "?", nullptr, {"A.BMP"},
         "You are about to delete the file:\r\n\r\nA:\\A.BMP\r\n\r\nThumbnail files deleted with it:\r\nA:\\A.THM"
         "\r\n\r\nAre you sure?",
         {"DSC1.JPG", "DSC1.THM", "a.bmp", "a.thm"}},
        {"any extension, a.bmp", "?", nullptr, {"a.bmp"},
         "You are about to delete the file:\r\n\r\nA:\\a.bmp\r\n\r\nThumbnail files deleted with it:\r\nA:\\a.thm"
         "\r\n\r\nAre you sure?",
         {"A.BMP", "A.THM", "DSC1.JPG", "DSC1.THM"}},
        {"any extension, both", "?", nullptr, {"A.BMP", "a.bmp"},
         "You are about to delete 2 files from Floppy Drive A:\\\r\n\r\nThumbnail files deleted with them:\r\nA:\\A.THM"
         "\r\nA:\\a.thm\r\n\r\nAre you sure?",
         {"DSC1.JPG", "DSC1.THM"}},
        {"stored in another case", "thm", nullptr, {"DSC1.JPG"},
         "You are about to delete the file:\r\n\r\nA:\\DSC1.JPG\r\n\r\nThumbnail files deleted with it:\r\nA:\\DSC1.THM"
         "\r\n\r\nAre you sure?",
         {"A.BMP", "A.THM", "a.bmp", "a.thm"}},
        {"typed in another case", "?", "thm", {"DSC1.JPG"},
         "You are about to delete the file:\r\n\r\nA:\\DSC1.JPG\r\n\r\nThumbnail files deleted with it:\r\nA:\\DSC1.THM"
         "\r\n\r\nAre you sure?",
         {"A.BMP", "A.THM", "a.bmp", "a.thm"}},
        {"THM stored, a.bmp", "THM", nullptr, {"a.bmp"},
         "You are about to delete the file:\r\n\r\nA:\\a.bmp\r\n\r\nThumbnail files deleted with it:\r\nA:\\a.thm"
         "\r\n\r\nAre you sure?",
         {"A.BMP", "A.THM", "DSC1.JPG", "DSC1.THM"}},
        {"THM typed, a.bmp", "?", "THM", {"a.bmp"},
         "You are about to delete the file:\r\n\r\nA:\\a.bmp\r\n\r\nThumbnail files deleted with it:\r\nA:\\a.thm"
         "\r\n\r\nAre you sure?",
         {"A.BMP", "A.THM", "DSC1.JPG", "DSC1.THM"}},
        {"thm stored, A.BMP", "thm", nullptr, {"A.BMP"},
         "You are about to delete the file:\r\n\r\nA:\\A.BMP\r\n\r\nThumbnail files deleted with it:\r\nA:\\A.THM"
         "\r\n\r\nAre you sure?",
         {"DSC1.JPG", "DSC1.THM", "a.bmp", "a.thm"}},
        {"Thm typed, both", "?", "Thm", {"A.BMP", "a.bmp"},
         "You are about to delete 2 files from Floppy Drive A:\\\r\n\r\nThumbnail files deleted with them:\r\nA:\\A.THM"
         "\r\nA:\\a.thm\r\n\r\nAre you sure?",
         {"DSC1.JPG", "DSC1.THM"}},
        {"THM stored, no thumbnail of the same base", "THM", nullptr, {"dsc2.jpg"},
         "You are about to delete the file:\r\n\r\nA:\\dsc2.jpg\r\n\r\nThumbnail files deleted with it:\r\nA:\\DSC2.THM"
         "\r\n\r\nAre you sure?",
         {"A.BMP", "A.THM", "DSC1.JPG", "DSC1.THM", "a.bmp", "a.thm"},
         {{"dsc2.jpg", "j"}, {"DSC2.THM", "d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The twins need a host file system that tells A.BMP from a.bmp; on one that doesn't, the
        // second file would overwrite the first.
        insertDisk(QList<QPair<QString, QByteArray>>{{"A.BMP", "B"}, {"a.bmp", "b"}, {"A.THM", "T"}, {"a.thm", "t"}, {"DSC1.JPG", "j"}, {"DSC1.THM", "d"}}
                   + c.extra);
        gThumbnailDelete = platform::True;
        gThumbnailExtension = QString::fromLatin1(c.stored);
        UiSeams::reset();
        frmDeleteFloppy& f = open<frmDeleteFloppy>();
        if (c.typed) {
            f.txtExt->SetFocus();
            // The box already holds the stored "?". Selecting it first makes the typed text
            // replace it.
            f.txtExt->selectAll();
            QTest::keyClicks(f.txtExt, QString::fromLatin1(c.typed));
            // An ASSERT, because the dialog filters keys in this box: if the text did not arrive
            // as typed, the deletion below would be testing another case.
            ASSERT_EQ(f.txtExt->Text(), c.typed);
        }
        deleteRows(f, c.select);
        EXPECT_EQ(prompts(), QStringList{c.question});
        EXPECT_EQ(hostEntries("A:\\"), c.left);
        EXPECT_FALSE(frmDeleteFloppy::isLoaded());
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

TEST_F(FloppyTest, DeleteOnFloppyKeepsTheCurrentPictureAndTheOptions)
{
    insertDisk({{"a.jpg", "a"}, {"b.jpg", "b"}});
    // The drive letter is in lower case while the list shows A:\a.jpg. The open picture must be
    // recognised all the same.
    gCurrentImage = "a:\\a.jpg";
    frmDeleteFloppy& f = open<frmDeleteFloppy>();
    // The extension box: a wildcard turns it into "?", a letter then replaces the "?".
    f.txtExt->setText("THM");
    f.txtExt->SetFocus();
    QTest::keyClick(f.txtExt, Qt::Key_Period);
    EXPECT_EQ(f.txtExt->Text(), "?");
    // The j replaces the "?" and the p is then added behind it, which gives "jp".
    QTest::keyClicks(f.txtExt, "jp");
    EXPECT_EQ(f.txtExt->Text(), "jp");
    // Blanks stand for no extension at all. After the dialog has closed, the option holds "?" and
    // not the blanks.
    f.txtExt->setText("   ");
    click(f.CmdSelectAll);
    // Yes to the deletion, then OK to the message about the open picture. That message doesn't end
    // the run: a.jpg is kept, and b.jpg after it is still deleted.
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdCopy);
    settle();
    EXPECT_EQ(prompts(), QStringList({"You are about to delete 2 files from Floppy Drive A:\\\r\n\r\nAre you sure?",
                                      "Unable to delete:\r\n\r\nA:\\a.jpg\r\n\r\nImage is currently open..."}));
    EXPECT_EQ(hostEntries("A:\\"), QStringList{"a.jpg"});
    EXPECT_EQ(gThumbnailExtension, "?");
    EXPECT_EQ(gThumbnailDelete, 0);
}

// Delete On Floppy lets events run between files too: the dialog is busy while it runs, and
// its Cancel or Esc stops the run after the file under way.
TEST_F(FloppyTest, DeleteOnFloppyStopsAfterTheFileUnderWayOnCancel)
{
    gCurrentImage.clear();
    // Both ways of stopping must behave alike, so the same disk and the same moment are used for
    // each.
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Cancel");
        insertDisk({{"a.jpg", "a"}, {"b.jpg", "b"}, {"c.jpg", "c"}, {"d.jpg", "d"}, {"e.jpg", "e"}});
        gThumbnailDelete = 0;
        UiSeams::reset();
        frmDeleteFloppy& f = open<frmDeleteFloppy>();
        click(f.CmdSelectAll);
        // The watch is set up while the question is open, before the first file goes. It fires
        // once b.jpg has disappeared, so a.jpg and b.jpg are deleted and the other three must
        // remain.
        UiSeams::answerMsgBox(ui::kYes, [&] {
            whenGone("A:\\b.jpg", [&] {
                click(f.CmdSelectNone); // refused while the run goes on
                if (esc)
                    key(f.File1, Qt::Key_Escape);
                else
                    click(f.CmdCancel);
            });
        });
        click(f.CmdCopy);
        settle();
        // Just the opening question: a run that is stopped by the user ends without a further
        // message.
        EXPECT_EQ(prompts(), QStringList{"You are about to delete 5 files from Floppy Drive A:\\\r\n\r\nAre you sure?"});
        EXPECT_EQ(hostEntries("A:\\"), QStringList({"c.jpg", "d.jpg", "e.jpg"}));
        EXPECT_FALSE(frmDeleteFloppy::isLoaded());
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

TEST_F(FloppyTest, DeleteOnAWriteProtectedFloppyFailsWithItsMessage)
{
    // The dialog still opens and lists the files, since the folder can be read; the refusal comes
    // with the deletion itself.
    writeProtect();
    frmDeleteFloppy& f = open<frmDeleteFloppy>();
    f.File1->setSelected(0, true);
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdCopy);
    settle();
    // The second box, after the confirmation. Using value gives an empty text if that box is
    // absent, so the check fails instead of the test breaking off.
    EXPECT_EQ(prompts().value(1), "Unable to delete the selected file.\r\n\r\nPermission denied...");
    EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kCritical);
    EXPECT_EQ(hostEntries("A:\\").size(), 4);
}

// ---- Floppy To Floppy ------------------------------------------------------------------------

// The test's temporary folder, with an unsaved picture the copy must not touch.
class DiskcopyTest : public FloppyTest {
protected:
    // The second file in the temporary folder has the same name as a picture on the disk. Staging
    // straight into that folder, or clearing it by name afterwards, would destroy it and be
    // noticed.
    void SetUp() override
    {
        FloppyTest::SetUp();
        temp = GetTempDir();
        machine.writeFile(temp + "Untitled.BMP", "unsaved picture");
        machine.writeFile(temp + "a.jpg", "someone else's a");
    }
    // Used after each way a copy can end. The files are compared by name and content, and folders
    // are looked for separately, so even an empty staging folder left behind makes the check fail.
    void expectTempUntouched()
    {
        EXPECT_EQ(hostEntries(temp), QStringList({"Untitled.BMP", "a.jpg"}));
        EXPECT_EQ(QDir(machine.host(temp)).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
        EXPECT_EQ(machine.readFile(temp + "Untitled.BMP"), QByteArray("unsaved picture"));
        EXPECT_EQ(machine.readFile(temp + "a.jpg"), QByteArray("someone else's a"));
    }
    // Ends with a backslash, as names are appended to it directly.
    QString temp;
};

TEST_F(DiskcopyTest, TheSelectionReachesTheSecondDiskAndTheStagingFolderGoes)
{
    frmDiskcopy& f = open<frmDiskcopy>();
    EXPECT_EQ(f.Caption(), "Copy Images From Floppy To Floppy");
    click(f.CmdAll);
    UiSeams::answerMsgBox(ui::kOK);   // source disk
    UiSeams::answerMsgBox(ui::kYes);  // confirmation
    QString staged;
    // When this box opens, staging is complete and writing has not begun. It is the moment to look
    // at the staged files, note the folder's path before it is removed, and swap the disks.
    UiSeams::answerMsgBox(ui::kOK, [&] {
        staged = f.stagingFolder();
        EXPECT_EQ(hostEntries(staged), QStringList({"a.jpg", "b.jpg", "c.gif"}));
        // The second disk spells the name B.JPG where the source has b.jpg, so the replace
        // question has to mention the difference in case. keep.txt is not part of the copy and
        // must survive.
        insertDisk({{"B.JPG", "old b on disk two"}, {"keep.txt", "k"}});
    });
    UiSeams::answerMsgBox(ui::kYes);  // replace b
    click(f.CmdCopy);
    settle();
    EXPECT_EQ(prompts(), QStringList({"Make sure the SOURCE disk is inserted and then press the OK button to continue.",
                                      "Copy 3 files to another floppy disk?",
                                      "Insert the DESTINATION disk and then press the OK button to continue.",
                                      "The following file already exists on the destination floppy:\r\n\r\nB.JPG\r\n\r\n"
                                      "Its name differs only in letter case from the source file:\r\n\r\nb.jpg\r\n\r\n"
                                      "Replace this file with the one from the source disk?"}));
    // The staging folder lies below the temporary folder, and its path comes in capitals, so the
    // expected beginning is put in capitals too.
    EXPECT_TRUE(staged.startsWith(platform::UCase(temp)));
    // The replaced file keeps the spelling of the second disk, B.JPG, while its content comes from
    // the first.
    EXPECT_EQ(hostEntries("A:\\"), QStringList({"B.JPG", "a.jpg", "c.gif", "keep.txt"}));
    EXPECT_EQ(machine.readFile("A:\\a.jpg"), QByteArray("disk one a"));
    EXPECT_EQ(machine.readFile("A:\\B.JPG"), QByteArray("disk one b"));
    expectTempUntouched();
    EXPECT_FALSE(frmDiskcopy::isLoaded());
    EXPECT_FALSE(WaitCopyFrm::isLoaded());
}

// a.jpg and A.JPG on the source disk meet in the staging folder: the second is skipped there,
// and its note names the temporary folder for what it is, and the file that went there.
TEST_F(DiskcopyTest, TwoNamesThatDifferOnlyInCaseStageOnceWithANoteOnTheTemporaryFolder)
{
    // Written through the host path, so that it stands beside a.jpg under exactly this name. With
    // b.jpg and c.gif that makes four pictures.
    machine.writeHostFile(floppy + "/A.JPG", "disk one A");
    frmDiskcopy& f = open<frmDiskcopy>();
    click(f.CmdAll);
    ASSERT_EQ(f.File1->SelCount(), 4);
    // The test doesn't assume which twin is listed first. Whichever it is gets staged, and the
    // other is skipped; all later expectations are built from these two names.
    const QString first = f.File1->List(0), second = f.File1->List(1);
    ASSERT_EQ((QStringList{first, second}).join(",").toLower(), "a.jpg,a.jpg");
    UiSeams::answerMsgBox(ui::kOK);  // source disk
    UiSeams::answerMsgBox(ui::kYes); // confirmation
    QString staged;
    // The note appears during staging, before the destination prompt, so its answer stands ahead
    // of that one in the queue.
    UiSeams::answerMsgBox(ui::kOK, [&] { staged = f.stagingFolder(); }); // the note
    UiSeams::answerMsgBox(ui::kOK, [&] { insertDisk({}); });             // destination disk
    click(f.CmdCopy);
    settle();
    const QStringList shown = prompts();
    // An ASSERT, because the lines below read the third and fourth box by index.
    ASSERT_EQ(shown.size(), 4) << shown.join("|").toStdString();
    EXPECT_EQ(shown[2], "The following file already exists in the temporary folder:\r\n\r\n" + staged + first +
                            "\r\n\r\nIt was copied there a moment ago from:\r\n\r\nA:\\" + first +
                            "\r\n\r\nIt is not replaced, so this file is skipped:\r\n\r\nA:\\" + second);
    // The note offers OK and Cancel. Here OK skips the second twin and lets the copy go on.
    EXPECT_EQ(UiSeams::msgBoxes()[2].buttons, ui::kOKCancel + ui::kExclamation);
    EXPECT_EQ(shown[3], "Insert the DESTINATION disk and then press the OK button to continue.");
    // Sorted because the place of the first twin depends on its spelling: A.JPG and a.jpg both
    // come before b.jpg, but the expected order shouldn't rest on that.
    QStringList written = {"b.jpg", "c.gif", first};
    written.sort();
    EXPECT_EQ(hostEntries("A:\\"), written);
    // The content shows that the second twin did not overwrite the first on its way through the
    // staging folder.
    EXPECT_EQ(machine.readHostFile(floppy + "/" + first), first == "a.jpg" ? QByteArray("disk one a") : QByteArray("disk one A"));
    expectTempUntouched();
    EXPECT_FALSE(frmDiskcopy::isLoaded());
}

TEST_F(DiskcopyTest, EveryEndingRemovesTheStagingFolder)
{
    // The first answer in each case belongs to the destination prompt, and its action swaps,
    // protects or removes the disk. The two replace cases differ in what follows: Cancel ends the
    // run, so b.jpg is not written, while No skips a.jpg alone and b.jpg still arrives.
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::function<void()>>> afterConfirmation;
        QString lastMessage;
        QStringList secondDisk;   // "" no second disk was put in
    } cases[] = {
        {"cancel at the destination prompt", {{ui::kCancel, {}}}, "Insert the DESTINATION disk and then press the OK button to continue.",
         {}},
        {"cancel at a replace question",
         {{ui::kOK, [this] { insertDisk({{"a.jpg", "old"}}); }}, {ui::kCancel, {}}},
         "The following file already exists on the destination floppy:\r\n\r\na.jpg\r\n\r\nReplace this file with the one from the source disk?",
         {"a.jpg"}},
        {"no to a replace question", {{ui::kOK, [this] { insertDisk({{"a.jpg", "old"}}); }}, {ui::kNo, {}}},
         "The following file already exists on the destination floppy:\r\n\r\na.jpg\r\n\r\nReplace this file with the one from the source disk?",
         {"a.jpg", "b.jpg"}},
        {"write-protected destination", {{ui::kOK, [this] { insertDisk({}); writeProtect(); }}, {ui::kOK, {}}},
         "Aborting, unable to write the destination file:\r\n\r\na.jpg\r\n\r\nPermission denied...", {}},
        {"no destination disk", {{ui::kOK, [this] { ejectDisk(); }}, {ui::kOK, {}}},
         "Aborting, unable to write the destination file:\r\n\r\na.jpg\r\n\r\nDevice unavailable...", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insertDisk({{"a.jpg", "disk one a"}, {"b.jpg", "disk one b"}});
        UiSeams::reset();
        frmDiskcopy& f = open<frmDiskcopy>();
        click(f.CmdAll);
        // OK to the source prompt and Yes to the confirmation, the same in each case; the case's
        // own answers follow.
        UiSeams::answerMsgBox(ui::kOK);
        UiSeams::answerMsgBox(ui::kYes);
        for (const auto& a : c.afterConfirmation)
            UiSeams::answerMsgBox(a.first, a.second);
        click(f.CmdCopy);
        settle();
        EXPECT_EQ(prompts().last(), c.lastMessage);
        expectTempUntouched();
        EXPECT_FALSE(frmDiskcopy::isLoaded());
        EXPECT_FALSE(WaitCopyFrm::isLoaded());
        ::chmod(QFile::encodeName(floppy).constData(), 0755);
        // A single answer means the run was cancelled at the destination prompt, before any swap,
        // so the source files are still in the drive. With the disk taken out there is no folder
        // to compare, and the check is passed over.
        if (c.afterConfirmation.size() == 1)
            EXPECT_EQ(hostEntries("A:\\"), QStringList({"a.jpg", "b.jpg"}));   // still the source disk
        else if (QDir(floppy).exists())
            EXPECT_EQ(hostEntries("A:\\"), c.secondDisk);
        // Both replace cases must leave the old content, whether the question was cancelled or
        // answered No.
        if (c.secondDisk.contains("a.jpg"))
            EXPECT_EQ(machine.readFile("A:\\a.jpg"), QByteArray("old"));
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

// Presses Cancel in the progress window once it shows the given text.
void cancelAt(const QString& text)
{
    // Looks once per turn of the event loop and starts itself again until the text shows. It
    // returns at once and relies on the copy letting events run between files. The text must match
    // part of the window's message, because nothing else ends the repetition.
    QTimer::singleShot(0, [text] {
        // The loaded check comes first so that the window is asked for only when it exists; the
        // timer already runs before the copy has opened it.
        if (WaitCopyFrm::isLoaded() && WaitCopyFrm::instance().isVisible() &&
            WaitCopyFrm::instance().lblMsg->Caption().contains(text)) {
            QTest::mouseClick(WaitCopyFrm::instance().CmdCancel, Qt::LeftButton);
            return;
        }
        cancelAt(text);
    });
}

TEST_F(DiskcopyTest, CancelWhileStagingOrWritingEndsWithTheMessageAndNoStagingFolder)
{
    const QString cancelled = QStringLiteral("File copy was canceled, all files were not copied...");
    // Cancel is pressed while b.jpg, the second of three files, is under way. In the writing case
    // a.jpg is done and b.jpg is finished, so the second disk holds those two and not c.gif.
    struct Case {
        const char* what;
        bool writing;
        QStringList secondDisk;
    } cases[] = {{"staging", false, {}}, {"writing", true, {"a.jpg", "b.jpg"}}};  // the file under way is finished
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insertDisk({{"a.jpg", "disk one a"}, {"b.jpg", "disk one b"}, {"c.gif", "c"}});
        UiSeams::reset();
        frmDiskcopy& f = open<frmDiskcopy>();
        click(f.CmdAll);
        UiSeams::answerMsgBox(ui::kOK);
        UiSeams::answerMsgBox(ui::kYes);
        if (c.writing) {
            // Watching starts at the destination prompt, when staging is over. The text says
            // "writing" here and "copying" in the other case, which keeps the two phases apart.
            UiSeams::answerMsgBox(ui::kOK, [this] {
                insertDisk({});
                cancelAt(QStringLiteral("is writing the file:\r\n\r\nb.jpg"));
            });
        } else {
            // Staging starts soon after the confirmation, with no box in between to hang the watch
            // on, so it is started before the click.
            cancelAt(QStringLiteral("is copying the file:\r\n\r\nb.jpg"));
        }
        // Answers the message that the copy was cancelled, the last box in both cases.
        UiSeams::answerMsgBox(ui::kOK);
        click(f.CmdCopy);
        settle();
        EXPECT_EQ(prompts().last(), cancelled);
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kExclamation);
        expectTempUntouched();
        EXPECT_FALSE(frmDiskcopy::isLoaded());
        // When staging is cancelled no second disk is ever put in, so there is nothing to compare.
        if (c.writing)
            EXPECT_EQ(hostEntries("A:\\"), c.secondDisk);
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

} // namespace
