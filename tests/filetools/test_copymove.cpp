// Copy Image(s) and Move Image(s), driven with real clicks and keys.
#include <QTimer>

#include "FileToolsTest.h"
#include "NoFileOverride.h"
#include "filetools/CopyImagesFrm.h"
#include "filetools/WaitCopyFrm.h"
#include "platform/Error.h"

using namespace filetest;

namespace {

class CopyMoveTest : public FileToolsTest {
protected:
    void SetUp() override
    {
        FileToolsTest::SetUp();
        pictures("C:\\src\\", {"a.jpg", "b.jpg", "c.jpg"});
        machine.makeDir("C:\\dst");
        gCurrentImage = QStringLiteral("C:\\src\\a.jpg");
        gLastCopyToPath = QStringLiteral("C:\\dst\\");
    }
    CopyMoveImagesFrm& open(bool move)
    {
        CopyMoveImagesFrm& f = move ? static_cast<CopyMoveImagesFrm&>(frmMoveImages::instance())
                                    : static_cast<CopyMoveImagesFrm&>(frmCopyImages::instance());
        f.Show();
        QCoreApplication::processEvents();
        return f;
    }
    static bool loaded(bool move) { return move ? frmMoveImages::isLoaded() : frmCopyImages::isLoaded(); }
    static void selectAll(CopyMoveImagesFrm& f) { click(f.CmdAll); }
    // C:\src and C:\dst emptied by their host paths: the machine's own helpers look names up
    // without regard to case, and these tests hold names that differ only in case.
    void emptySourceAndTarget()
    {
        const QString c = machine.hostDrive(QChar('C'));
        for (const char* d : {"src", "dst"}) {
            QDir(c + "/" + d).removeRecursively();
            QDir().mkpath(c + "/" + d);
        }
    }
    // The dialog from C:\src to C:\dst with every file picked, no picture shown.
    CopyMoveImagesFrm& openOnEveryFile(bool move)
    {
        gCurrentImage.clear();
        UiSeams::reset();
        CopyMoveImagesFrm& f = open(move);
        f.Dir1->setPath("C:\\src");
        f.Dir2->setPath("C:\\dst");
        selectAll(f);
        return f;
    }
};

TEST_F(CopyMoveTest, LoadOpensTheCurrentPictureAndTheLastDestination)
{
    CopyMoveImagesFrm& f = open(false);
    EXPECT_EQ(f.Caption(), "Copy Image(s)");
    EXPECT_EQ(f.Dir1->Path(), "C:\\src");
    EXPECT_EQ(f.Dir2->Path(), "C:\\dst");
    EXPECT_EQ(f.File1->ListIndex(), 0);
    EXPECT_TRUE(f.File1->Selected(0));
    EXPECT_EQ(f.File1->SelCount(), 1);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    f.Unload();
    settle();

    // A last destination that is gone: the source folder, without a word.
    gLastCopyToPath = QStringLiteral("C:\\GONE\\");
    CopyMoveImagesFrm& g = open(true);
    EXPECT_EQ(g.Caption(), "Move Image(s)");
    EXPECT_EQ(g.Dir2->Path(), "C:\\src");
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

// Both dialogs over the same three pictures: every file confirmed, one replaced.
TEST_F(CopyMoveTest, RunCopiesOrMovesTheSelectionAndReplacesWhenAsked)
{
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        QDir(machine.host("C:\\src")).removeRecursively();
        QDir(machine.host("C:\\dst")).removeRecursively();
        pictures("C:\\src\\", {"a.jpg", "b.jpg", "c.jpg"});
        machine.writeFile("C:\\dst\\B.JPG", "old b");
        gCurrentImage = QStringLiteral("C:\\src\\a.jpg");
        UiSeams::reset();

        CopyMoveImagesFrm& f = open(move);
        selectAll(f);
        UiSeams::answerMsgBox(ui::kYes); // confirmation
        if (move)
            UiSeams::answerMsgBox(ui::kOK); // the current picture stays
        UiSeams::answerMsgBox(ui::kYes); // replace b
        click(f.CmdCopy);
        settle();

        const QString verb = move ? "Move" : "Copy";
        QStringList expected = {verb + " 3 files to the following directory?\r\n\r\nC:\\dst\\",
                                "The following file already exists in the destination folder:\r\n\r\nC:\\dst\\B.JPG\r\n\r\n"
                                "Its name differs only in letter case from the source file:\r\n\r\nC:\\src\\b.jpg\r\n\r\n"
                                "Replace this file with the one in the source folder?"};
        if (move)
            expected.insert(1, "Unable to move the file:\r\n\r\nC:\\src\\a.jpg\r\n\r\n...image is currently open.");
        EXPECT_EQ(prompts(), expected);
        EXPECT_EQ(UiSeams::msgBoxes().at(0).buttons, ui::kYesNo + ui::kQuestion);
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kYesNoCancel + ui::kQuestion);
        EXPECT_FALSE(loaded(move));
        EXPECT_FALSE(WaitCopyFrm::isLoaded());
        EXPECT_EQ(gLastCopyToPath, "C:\\dst\\");
        EXPECT_EQ(machine.readFile("C:\\dst\\B.JPG"), QByteArray("bytes of b.jpg"));
        EXPECT_EQ(machine.readFile("C:\\dst\\c.jpg"), QByteArray("bytes of c.jpg"));
        if (move) {
            EXPECT_EQ(hostEntries("C:\\dst\\"), QStringList({"B.JPG", "c.jpg"}));
            EXPECT_EQ(hostEntries("C:\\src\\"), QStringList({"a.jpg"}));
        } else {
            EXPECT_EQ(hostEntries("C:\\dst\\"), QStringList({"B.JPG", "a.jpg", "c.jpg"}));
            EXPECT_EQ(machine.readFile("C:\\dst\\a.jpg"), QByteArray("bytes of a.jpg"));
            EXPECT_EQ(hostEntries("C:\\src\\").size(), 3);
        }
    }
}

// Folders that differ only in letter case lie side by side: each command acts on the folders
// the lists show, never on their upper-case namesakes.
TEST_F(CopyMoveTest, FoldersThatDifferOnlyInCaseAreNeverMixedUp)
{
    struct Case {
        const char* what;
        bool move;
        bool upperHoldsA; // PICS holds an a.jpg of its own (else it is empty)
    } cases[] = {
        {"move from Pics with PICS beside it", true, true},
        {"copy from Pics with an empty PICS beside it", false, false},
    };
    // The test machine's own helpers look names up without regard to case: host paths here.
    const QString c = machine.hostDrive(QChar('C'));
    const auto list = [&](const char* folder) {
        return QDir(c + "/" + folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    };
    const auto read = [&](const QString& rel) { return machine.readHostFile(c + "/" + rel); };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const char* d : {"Pics", "PICS", "Out", "OUT"}) {
            QDir(c + "/" + d).removeRecursively();
            QDir().mkpath(c + "/" + d);
        }
        machine.writeHostFile(c + "/Pics/a.jpg", "bytes of a.jpg");
        machine.writeHostFile(c + "/Pics/shown.jpg", "shown");
        if (k.upperHoldsA)
            machine.writeHostFile(c + "/PICS/a.jpg", "the other a");
        gCurrentImage = QStringLiteral("C:\\Pics\\shown.jpg");
        gLastCopyToPath = QStringLiteral("C:\\Out\\");
        UiSeams::reset();
        CopyMoveImagesFrm& f = open(k.move);
        selectAll(f);
        UiSeams::answerMsgBox(ui::kYes);
        if (k.move)
            UiSeams::answerMsgBox(ui::kOK); // the shown picture stays
        click(f.CmdCopy);
        settle();
        EXPECT_EQ(prompts().value(0).toStdString(),
                  std::string(k.move ? "Move" : "Copy") + " 2 files to the following directory?\r\n\r\nC:\\Out\\");
        EXPECT_EQ(read("Out/a.jpg"), "bytes of a.jpg");
        EXPECT_EQ(list("OUT"), QStringList());
        EXPECT_EQ(list("PICS"), k.upperHoldsA ? QStringList({"a.jpg"}) : QStringList());
        if (k.upperHoldsA)
            EXPECT_EQ(read("PICS/a.jpg"), "the other a");
        EXPECT_EQ(list("Pics"), k.move ? QStringList({"shown.jpg"}) : QStringList({"a.jpg", "shown.jpg"}));
        EXPECT_EQ(gLastCopyToPath, "C:\\Out\\");
    }
}

TEST_F(CopyMoveTest, ReplaceQuestionNoSkipsAndCancelStopsQuietly)
{
    // A dangling link in the destination is an entry too: asked about, never written through.
    QFile::link(machine.host("C:\\") + "/nowhere", machine.host("C:\\dst") + "/a.jpg");
    machine.writeFile("C:\\dst\\b.jpg", "old b");
    struct Case {
        int answer;
        QStringList copied;
    } cases[] = {
        {ui::kNo, {"a.jpg", "b.jpg", "c.jpg"}},  // a skipped (still the link), b skipped, c copied
        {ui::kCancel, {"a.jpg", "b.jpg"}},       // stops at a
    };
    for (const Case& c : cases) {
        QFile::remove(machine.host("C:\\dst") + "/c.jpg");
        UiSeams::reset();
        CopyMoveImagesFrm& f = open(false);
        selectAll(f);
        UiSeams::answerMsgBox(ui::kYes);
        UiSeams::answerMsgBox(c.answer);
        if (c.answer == ui::kNo)
            UiSeams::answerMsgBox(ui::kNo);
        click(f.CmdCopy);
        settle();
        EXPECT_EQ(hostEntries("C:\\dst\\"), c.copied) << c.answer;
        EXPECT_TRUE(QFileInfo(machine.host("C:\\dst") + "/a.jpg").isSymLink());
        EXPECT_EQ(machine.readFile("C:\\dst\\b.jpg"), QByteArray("old b"));
        EXPECT_FALSE(frmCopyImages::isLoaded());
        EXPECT_FALSE(prompts().join("|").contains("canceled")) << c.answer;
    }
}

TEST_F(CopyMoveTest, ChecksBeforeTheRunLeaveTheDialogOpen)
{
    machine.makeDir("C:\\empty");
    QFile::link(machine.host("C:\\src"), machine.host("C:\\") + "/srclink");
    struct Case {
        const char* what;
        const char* source;
        const char* destination;
        bool select;
        const char* message;
    } cases[] = {
        {"no files", "C:\\empty", "C:\\dst", false,
         "There are no files in the selected source directory, nothing to copy..."},
        {"none selected", "C:\\src", "C:\\dst", false, "No files are selected, nothing to copy..."},
        {"same folder, drive letter in lower case", "C:\\src", "c:\\src", true,
         "The source and destination paths are the same, no need to copy images to selected destination..."},
        {"same folder through a link", "C:\\src", "C:\\srclink", true,
         "The source and destination paths are the same, no need to copy images to selected destination..."},
    };
    CopyMoveImagesFrm& f = open(false);
    for (const Case& c : cases) {
        const size_t mark = shownSoFar();
        f.Dir1->setPath(c.source);
        f.Dir2->setPath(c.destination);
        click(f.CmdNone);
        if (c.select)
            click(f.CmdAll);
        UiSeams::answerMsgBox(ui::kOK);
        click(f.CmdCopy);
        EXPECT_EQ(prompts(mark), QStringList{c.message}) << c.what;
        EXPECT_TRUE(frmCopyImages::isLoaded()) << c.what;
        EXPECT_TRUE(f.isVisible()) << c.what;
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault) << c.what;
    }
    // No to the confirmation: nothing copied, the dialog stays.
    const size_t mark = shownSoFar();
    f.Dir2->setPath("C:\\dst");
    UiSeams::answerMsgBox(ui::kNo);
    click(f.CmdCopy);
    EXPECT_TRUE(prompts(mark).value(0).startsWith("Copy 3 files"));
    EXPECT_TRUE(frmCopyImages::isLoaded());
    EXPECT_TRUE(hostEntries("C:\\dst\\").isEmpty());
    EXPECT_EQ(gLastCopyToPath, "C:\\dst\\");
}

// Presses Cancel in the progress window once it shows the given file.
void cancelAt(const QString& name)
{
    QTimer::singleShot(0, [name] {
        if (WaitCopyFrm::isLoaded() && WaitCopyFrm::instance().isVisible() &&
            WaitCopyFrm::instance().lblMsg->Caption().endsWith(name)) {
            QTest::mouseClick(WaitCopyFrm::instance().CmdCancel, Qt::LeftButton);
            return;
        }
        cancelAt(name);
    });
}

TEST_F(CopyMoveTest, CancelInTheProgressWindowKeepsWholeFilesOnly)
{
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        QDir(machine.host("C:\\src")).removeRecursively();
        QDir(machine.host("C:\\dst")).removeRecursively();
        pictures("C:\\src\\", {"a.jpg", "b.jpg", "c.jpg"});
        machine.makeDir("C:\\dst");
        gCurrentImage.clear();
        UiSeams::reset();
        CopyMoveImagesFrm& f = open(move);
        f.Dir1->setPath("C:\\src");
        selectAll(f);
        UiSeams::answerMsgBox(ui::kYes);
        UiSeams::answerMsgBox(ui::kOK);
        cancelAt("b.jpg"); // b's step still completes: cancelling is tested before each file
        click(f.CmdCopy);
        settle();
        EXPECT_EQ(prompts().back(), move ? "Move was canceled, all files were not moved..."
                                         : "Filecopy was canceled, all files were not copied...");
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kExclamation);
        EXPECT_EQ(hostEntries("C:\\dst\\"), QStringList({"a.jpg", "b.jpg"}));
        EXPECT_EQ(machine.readFile("C:\\dst\\b.jpg"), QByteArray("bytes of b.jpg"));
        EXPECT_EQ(hostEntries("C:\\src\\"), move ? QStringList({"c.jpg"}) : QStringList({"a.jpg", "b.jpg", "c.jpg"}));
        EXPECT_FALSE(WaitCopyFrm::isLoaded());
        EXPECT_FALSE(loaded(move));
    }
}

TEST_F(CopyMoveTest, FailuresAbortWithTheSystemTextAndLoseNothing)
{
    // The box names the file the failure is about: the target that could not be written, or
    // the source that could not be read; a folder in the way is called a folder.
    struct Case {
        const char* what;
        bool move;
        std::function<void()> prepare;
        const char* destination;
        const char* failed;
        QString reason;
        QStringList destinationAfter;
    };
    const QString folderReason = "A folder of this name is in the way (Path/File access error)";
    const Case cases[] = {
        {"read-only folder", false, [this] { ::chmod(QFile::encodeName(machine.host("C:\\dst")).constData(), 0555); },
         "C:\\dst", "C:\\dst\\a.jpg", "Permission denied", {}},
        {"read-only file", true, [] { platform::SetAttr("C:\\dst\\a.jpg", platform::ReadOnly); }, "C:\\dst",
         "C:\\dst\\a.jpg", "Path/File access error", {"a.jpg"}},
        {"read-only file, copy", false, [] { platform::SetAttr("C:\\dst\\a.jpg", platform::ReadOnly); }, "C:\\dst",
         "C:\\dst\\a.jpg", "Path/File access error", {"a.jpg"}},
        {"folder in the way", false, [this] { machine.makeDir("C:\\dst\\a.jpg"); }, "C:\\dst", "C:\\dst\\a.jpg",
         folderReason, {}},
        {"source removed after listing", false, [this] { QFile::remove(machine.host("C:\\src\\b.jpg")); }, "C:\\dst",
         "C:\\src\\b.jpg", "File not found", {"a.jpg"}},
        {"full floppy", true, [this] { machine.writeFile("A:\\fill.bin", QByteArray(1457664 - 5, 'f')); }, "A:\\",
         "A:\\a.jpg", "Disk full", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(machine.host("C:\\src")).removeRecursively();
        ::chmod(QFile::encodeName(machine.host("C:\\dst")).constData(), 0755);
        QDir(machine.host("C:\\dst")).removeRecursively();
        QFile::remove(machine.host("A:\\fill.bin"));
        pictures("C:\\src\\", {"a.jpg", "b.jpg", "c.jpg"});
        machine.makeDir("C:\\dst");
        if (c.destinationAfter == QStringList{"a.jpg"} && QString(c.failed).startsWith("C:\\dst"))
            machine.writeFile("C:\\dst\\a.jpg", "old a");
        gCurrentImage.clear();
        UiSeams::reset();
        CopyMoveImagesFrm& f = open(c.move);
        f.Dir1->setPath("C:\\src");
        f.Drive2->setDrive(QString(c.destination).left(2));
        f.Dir2->setPath(c.destination);
        selectAll(f);
        c.prepare();
        UiSeams::answerMsgBox(ui::kYes);
        // Asked about a file in the way, never about a folder.
        if (QFileInfo(machine.host("C:\\dst\\a.jpg")).isFile())
            UiSeams::answerMsgBox(ui::kYes);
        UiSeams::answerMsgBox(ui::kOK);
        {
            // As an ordinary user: the system's own answer decides.
            const corvtest::NoFileOverride asUser;
            click(f.CmdCopy);
            settle();
        }
        const QString verb = c.move ? "move" : "copy";
        EXPECT_EQ(prompts().back(),
                  "Aborting, unable to " + verb + " the file:\r\n\r\n" + QString(c.failed) + "\r\n\r\n" + c.reason + "...");
        if (c.reason == folderReason) {
            EXPECT_FALSE(prompts().join("|").contains("Replace this file"));
        }
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kCritical);
        EXPECT_FALSE(WaitCopyFrm::isLoaded());
        EXPECT_FALSE(loaded(c.move));
        QStringList after = hostEntries(QString(c.destination).endsWith("\\") ? c.destination : QString(c.destination) + "\\");
        after.removeAll("fill.bin");
        EXPECT_EQ(after, c.destinationAfter);
        if (c.destinationAfter == QStringList{"a.jpg"} && QString(c.failed).startsWith("C:\\dst")) {
            EXPECT_EQ(machine.readFile("C:\\dst\\a.jpg"), QByteArray("old a"));
        }
        // Every source that was not handled is still there.
        EXPECT_TRUE(platform::fileExists("C:\\src\\c.jpg"));
    }
    ::chmod(QFile::encodeName(machine.host("C:\\dst")).constData(), 0755);
}

TEST_F(CopyMoveTest, DeleteKeyDeletesOnlyTheFocusedEntry)
{
    CopyMoveImagesFrm& f = open(false);
    // a.jpg is the current picture: refused.
    UiSeams::answerMsgBox(ui::kOK);
    key(f.File1, Qt::Key_Delete);
    EXPECT_EQ(prompts(), QStringList{"Unable to delete this file, image is currently open..."});
    EXPECT_TRUE(shellAsked.isEmpty());

    QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, itemPoint(f.File1, 2)); // c selected and focused
    QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, itemPoint(f.File1, 1)); // b selected and focused
    key(f.File1, Qt::Key_Delete);
    EXPECT_EQ(shellAsked, QStringList{"C:\\src\\b.jpg"});
    EXPECT_EQ(hostEntries("C:\\src\\"), QStringList({"a.jpg", "c.jpg"}));
    EXPECT_EQ(shownSoFar(), 1u);
    EXPECT_EQ(f.File1->ListIndex(), 0);
}

// A drag as the window system delivers it: press, move and release at points of the window,
// each reaching the control that lies there (or the drag's grab).
void dragInWindow(QWidget* from, QPoint at, QWidget* to, QPoint drop, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    QWindow* window = from->window()->windowHandle();
    QTest::mousePress(window, button, keys, from->mapTo(from->window(), at));
    QTest::mouseMove(window, to->mapTo(to->window(), drop));
    QTest::mouseRelease(window, button, {}, to->mapTo(to->window(), drop));
}

// Drags from the file list: the key at the press picks what goes.
TEST_F(CopyMoveTest, DragOntoTheDestinationRunsTheCommandForTheDragKind)
{
    struct Case {
        const char* what;
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        const char* confirmation;
        QList<bool> selectedAfter;
    } cases[] = {
        {"Shift: the pressed entry only", Qt::LeftButton, Qt::ShiftModifier,
         "Copy the file:\r\n\r\nc.jpg\r\n\r\n...to the following directory?\r\n\r\nC:\\dst\\", {false, false, true}},
        {"Shift with the right button", Qt::RightButton, Qt::ShiftModifier,
         "Copy the file:\r\n\r\nc.jpg\r\n\r\n...to the following directory?\r\n\r\nC:\\dst\\", {false, false, true}},
        {"Ctrl: the selection and the pressed entry", Qt::LeftButton, Qt::ControlModifier,
         "Copy 2 files to the following directory?\r\n\r\nC:\\dst\\", {true, false, true}},
        {"Alt: every entry", Qt::LeftButton, Qt::AltModifier, "Copy 3 files to the following directory?\r\n\r\nC:\\dst\\",
         {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiSeams::reset();
        CopyMoveImagesFrm& f = open(false); // a.jpg selected on load
        UiSeams::answerMsgBox(ui::kNo);
        dragInWindow(f.File1->viewport(), itemPoint(f.File1, 2), f.Dir2->viewport(), QPoint(5, 5), c.button, c.keys);
        EXPECT_EQ(prompts(), QStringList{c.confirmation});
        // The drop is an event of the dialog: its question belongs to the dialog.
        EXPECT_EQ(UiSeams::msgBoxes().back().owner, f.Name());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.File1->Selected(i), c.selectedAfter[i]) << i;
        EXPECT_TRUE(frmCopyImages::isLoaded());
        EXPECT_TRUE(hostEntries("C:\\dst\\").isEmpty());
        f.Unload();
        settle();
    }
}

TEST_F(CopyMoveTest, DragEndsOnEveryReleaseAndPlainPressesStayClicks)
{
    CopyMoveImagesFrm& f = open(false);
    // Released over a button, over the source lists, or outside every window: nothing runs.
    for (QWidget* w : {static_cast<QWidget*>(f.CmdInverse), static_cast<QWidget*>(f.CmdFF),
                       static_cast<QWidget*>(f.File1->viewport()), static_cast<QWidget*>(f.Dir1->viewport()), static_cast<QWidget*>(nullptr)}) {
        if (w) {
            dragInWindow(f.File1->viewport(), itemPoint(f.File1, 1), w, QPoint(2, 2), Qt::LeftButton, Qt::ControlModifier);
        } else {
            QTest::mousePress(f.File1->viewport(), Qt::LeftButton, Qt::ControlModifier, itemPoint(f.File1, 1));
            QTest::mouseRelease(f.File1->viewport(), Qt::LeftButton, {}, QPoint(-500, -500));
        }
        EXPECT_TRUE(UiSeams::msgBoxes().empty());
    }
    EXPECT_TRUE(f.File1->Selected(1));
    // Two keys at once, or none: an ordinary click that toggles the entry.
    for (Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier), Qt::KeyboardModifiers()}) {
        const bool before = f.File1->Selected(2);
        QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, keys, itemPoint(f.File1, 2));
        EXPECT_NE(f.File1->Selected(2), before);
        QTest::mouseRelease(f.Dir2->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(UiSeams::msgBoxes().empty());
    }
    EXPECT_TRUE(hostEntries("C:\\dst\\").isEmpty());
}

// A quick Ctrl+click whose release comes in while the press is still handled (the press lets
// events run): the drag ends where the button went up, and the next click is the user's.
TEST_F(CopyMoveTest, AModifierClickReleasedWhileItsPressIsHandledLeavesNoDragBehind)
{
    const QString twoFiles = QStringLiteral("Copy 2 files to the following directory?\r\n\r\nC:\\dst\\");
    for (const bool overDestination : {false, true}) {
        SCOPED_TRACE(overDestination ? "released over the destination" : "released on the entry");
        UiSeams::reset();
        CopyMoveImagesFrm& f = open(false); // a.jpg selected on load
        QWindow* window = f.windowHandle();
        QWidget* to = overDestination ? f.Dir2->viewport() : f.File1->viewport();
        const QPoint at = overDestination ? QPoint(5, 5) : itemPoint(f.File1, 2);
        QTimer::singleShot(0, [&] { QTest::mouseRelease(window, Qt::LeftButton, {}, to->mapTo(&f, at)); });
        if (overDestination)
            UiSeams::answerMsgBox(ui::kNo);
        QTest::mousePress(window, Qt::LeftButton, Qt::ControlModifier, f.File1->viewport()->mapTo(&f, itemPoint(f.File1, 2)));
        EXPECT_EQ(prompts(), overDestination ? QStringList{twoFiles} : QStringList{});
        // The next click on Copy runs it.
        UiSeams::answerMsgBox(ui::kNo);
        click(f.CmdCopy);
        EXPECT_EQ(prompts().value(prompts().size() - 1), twoFiles);
        EXPECT_EQ(prompts().size(), overDestination ? 2 : 1);
        EXPECT_TRUE(hostEntries("C:\\dst\\").isEmpty());
        f.Unload();
        settle();
    }
}

} // namespace

// Names that differ only in letter case: a question names the entry as the folder spells it,
// and a file this run wrote a moment ago is never replaced (moving A.BMP and a.bmp together
// would otherwise destroy the first; a move keeps nothing in the trash).
TEST_F(CopyMoveTest, NamesThatDifferOnlyInCaseNeverReplaceWhatTheRunWrote)
{
    const QString c = machine.hostDrive(QChar('C'));
    const auto list = [&](const char* folder) {
        return QDir(c + "/" + folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    };
    struct Case {
        const char* what;
        bool move;
        bool bothInSource; // else only a.bmp, with A.BMP in the destination before the run
        int answer;        // to the clash's box
    } cases[] = {
        {"move both, skip the second", true, true, ui::kOK},
        {"copy both, skip the second", false, true, ui::kOK},
        {"move both, stop at the second", true, true, ui::kCancel},
        {"copy onto an older A.BMP", false, false, ui::kYes},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        emptySourceAndTarget();
        machine.writeHostFile(c + "/src/a.bmp", "bytes of a.bmp");
        if (k.bothInSource)
            machine.writeHostFile(c + "/src/A.BMP", "bytes of A.BMP");
        else
            machine.writeHostFile(c + "/dst/A.BMP", "older A.BMP");
        CopyMoveImagesFrm& f = openOnEveryFile(k.move);
        ASSERT_EQ(f.File1->ListCount(), k.bothInSource ? 2 : 1);
        const QString first = f.File1->List(0), second = f.File1->List(f.File1->ListCount() - 1);
        const size_t before = shownSoFar();
        UiSeams::answerMsgBox(ui::kYes);
        UiSeams::answerMsgBox(k.answer);
        click(f.CmdCopy);
        settle();
        const QStringList asked = prompts(before);
        ASSERT_EQ(asked.size(), 2) << asked.join("|").toStdString();
        if (k.bothInSource) {
            const QString verb = k.move ? "moved" : "copied";
            EXPECT_EQ(asked[1], "The following file already exists in the destination folder:\r\n\r\nC:\\dst\\" + first +
                                    "\r\n\r\nIt was " + verb + " there a moment ago from:\r\n\r\nC:\\src\\" + first +
                                    "\r\n\r\nIt is not replaced, so this file is skipped:\r\n\r\nC:\\src\\" + second);
            EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kOKCancel + ui::kExclamation);
            EXPECT_EQ(list("dst"), QStringList({first}));
            EXPECT_EQ(machine.readHostFile(c + "/dst/" + first), "bytes of " + first.toUtf8());
            EXPECT_EQ(list("src"), k.move ? QStringList({second}) : QStringList({"A.BMP", "a.bmp"}));
        } else {
            EXPECT_EQ(asked[1], "The following file already exists in the destination folder:\r\n\r\nC:\\dst\\A.BMP\r\n\r\n"
                                "Its name differs only in letter case from the source file:\r\n\r\nC:\\src\\a.bmp\r\n\r\n"
                                "Replace this file with the one in the source folder?");
            EXPECT_EQ(list("dst"), QStringList({"A.BMP"}));
            EXPECT_EQ(machine.readHostFile(c + "/dst/A.BMP"), "bytes of a.bmp");
        }
        EXPECT_FALSE(loaded(k.move));
        EXPECT_FALSE(WaitCopyFrm::isLoaded());
    }
}

// The target already holds a.bmp and A.BMP, two files, while two sources come: each is the
// ordinary question about the entry it would replace, and Yes replaces just that one. Sources
// of those very names meet their own; A.bmp and a.BMP meet A.BMP (as a look-up finds it) and
// then a.bmp, never the A.BMP the run has just written. (What the run wrote under A.BMP says
// nothing about a.bmp, which is an older file.)
TEST_F(CopyMoveTest, ATargetHoldingBothSpellingsAsksAboutEachByItsOwnName)
{
    const QString c = machine.hostDrive(QChar('C'));
    const QString kIntro = "The following file already exists in the destination folder:\r\n\r\nC:\\dst\\";
    const QString kDiffers = "Its name differs only in letter case from the source file:\r\n\r\nC:\\src\\";
    const QString kTail = "Replace this file with the one in the source folder?";
    struct Case {
        const char* what;
        bool ownNames; // the sources are A.BMP and a.bmp, else A.bmp and a.BMP
        bool move;
        int second; // the answer about the second file
    } cases[] = {
        {"copy, replace both", true, false, ui::kYes},
        {"move, replace both", true, true, ui::kYes},
        {"move, keep the second", true, true, ui::kNo},
        {"other spellings: copy, replace both", false, false, ui::kYes},
        {"other spellings: move, keep the second", false, true, ui::kNo},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        emptySourceAndTarget();
        const QStringList sources = k.ownNames ? QStringList{"A.BMP", "a.bmp"} : QStringList{"A.bmp", "a.BMP"};
        for (const QString& n : sources)
            machine.writeHostFile(c + "/src/" + n, "new " + n.toUtf8());
        for (const char* n : {"A.BMP", "a.bmp"})
            machine.writeHostFile(c + "/dst/" + n, QByteArray("old ") + n);
        CopyMoveImagesFrm& f = openOnEveryFile(k.move);
        ASSERT_EQ(f.File1->ListCount(), 2);
        const QString first = f.File1->List(0), second = f.File1->List(1);
        const QString firstTarget = k.ownNames ? first : "A.BMP", secondTarget = k.ownNames ? second : "a.bmp";
        const auto question = [&](const QString& target, const QString& source) {
            return kIntro + target + "\r\n\r\n" + (target == source ? QString() : kDiffers + source + "\r\n\r\n") + kTail;
        };
        const size_t before = shownSoFar();
        for (int a : {int(ui::kYes), int(ui::kYes), k.second})
            UiSeams::answerMsgBox(a);
        click(f.CmdCopy);
        settle();
        const QStringList asked = prompts(before);
        ASSERT_EQ(asked.size(), 3) << asked.join("|").toStdString();
        EXPECT_EQ(asked[1], question(firstTarget, first));
        EXPECT_EQ(asked[2], question(secondTarget, second));
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kYesNoCancel + ui::kQuestion);
        const bool both = k.second == ui::kYes;
        EXPECT_EQ(QDir(c + "/dst").entryList(QDir::Files, QDir::Name), QStringList({"A.BMP", "a.bmp"}));
        EXPECT_EQ(machine.readHostFile(c + "/dst/" + firstTarget), "new " + first.toUtf8());
        EXPECT_EQ(machine.readHostFile(c + "/dst/" + secondTarget), both ? "new " + second.toUtf8() : "old " + secondTarget.toUtf8());
        QStringList left = sources;
        if (k.move)
            left = both ? QStringList() : QStringList({second});
        EXPECT_EQ(QDir(c + "/src").entryList(QDir::Files, QDir::Name), left);
        EXPECT_FALSE(loaded(k.move));
    }
}

// The clash rule with every kind of entry in the way at once: a.bmp already in the target while
// A.BMP and a.bmp both come, C.BMP there for c.bmp, a folder D.BMP for d.bmp. Each box names
// the target as the folder spells it and the source; Yes replaces exactly the target named;
// the second of A.BMP and a.bmp stays where it was; the folder aborts the run in one box.
TEST_F(CopyMoveTest, EveryClashNamesBothFilesAndNothingIsLost)
{
    const QString c = machine.hostDrive(QChar('C'));
    const auto list = [&](const char* folder) {
        return QDir(c + "/" + folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QString kIntro = "The following file already exists in the destination folder:\r\n\r\n";
    const QString kDiffers = "Its name differs only in letter case from the source file:\r\n\r\n";
    const QString kTail = "Replace this file with the one in the source folder?";
    for (const bool move : {true, false}) {
        SCOPED_TRACE(move ? "move" : "copy");
        emptySourceAndTarget();
        for (const char* n : {"A.BMP", "a.bmp", "c.bmp", "d.bmp"})
            machine.writeHostFile(c + "/src/" + n, QByteArray("bytes of ") + n);
        machine.writeHostFile(c + "/dst/a.bmp", "green");
        machine.writeHostFile(c + "/dst/C.BMP", "old C");
        machine.writeHostFile(c + "/dst/D.BMP/keep.txt", "kept");
        CopyMoveImagesFrm& f = openOnEveryFile(move);
        ASSERT_EQ(f.File1->ListCount(), 4);
        const QString first = f.File1->List(0), second = f.File1->List(1);
        ASSERT_EQ(QStringList({first, second, f.File1->List(2), f.File1->List(3)}).join(",").toLower(), "a.bmp,a.bmp,c.bmp,d.bmp");
        const size_t before = shownSoFar();
        for (int a : {ui::kYes, ui::kYes, ui::kOK, ui::kYes, ui::kOK})
            UiSeams::answerMsgBox(a);
        click(f.CmdCopy);
        settle();
        const QString verb = move ? "moved" : "copied";
        const QStringList asked = prompts(before);
        ASSERT_EQ(asked.size(), 5) << asked.join("|").toStdString();
        EXPECT_EQ(asked[1], kIntro + "C:\\dst\\a.bmp\r\n\r\n" + (first == "a.bmp" ? QString() : kDiffers + "C:\\src\\" + first + "\r\n\r\n") +
                                kTail);
        EXPECT_EQ(asked[2], kIntro + "C:\\dst\\a.bmp\r\n\r\nIt was " + verb + " there a moment ago from:\r\n\r\nC:\\src\\" + first +
                                "\r\n\r\nIt is not replaced, so this file is skipped:\r\n\r\nC:\\src\\" + second);
        EXPECT_EQ(asked[3], kIntro + "C:\\dst\\C.BMP\r\n\r\n" + kDiffers + "C:\\src\\c.bmp\r\n\r\n" + kTail);
        EXPECT_EQ(asked[4], QString(move ? "Aborting, unable to move the file:" : "Aborting, unable to copy the file:") +
                                "\r\n\r\nC:\\dst\\D.BMP\r\n\r\nA folder of this name is in the way (" +
                                platform::errorText(platform::err::PathFileAccess) + ")...");
        EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kOKOnly + ui::kCritical);
        EXPECT_EQ(list("dst"), QStringList({"C.BMP", "a.bmp"}));
        EXPECT_EQ(machine.readHostFile(c + "/dst/a.bmp"), "bytes of " + first.toUtf8());
        EXPECT_EQ(machine.readHostFile(c + "/dst/C.BMP"), "bytes of c.bmp");
        EXPECT_EQ(machine.readHostFile(c + "/dst/D.BMP/keep.txt"), "kept");
        EXPECT_EQ(list("src"), move ? QStringList({second, "d.bmp"}) : QStringList({"A.BMP", "a.bmp", "c.bmp", "d.bmp"}));
        EXPECT_EQ(machine.readHostFile(c + "/src/" + second), "bytes of " + second.toUtf8());
        EXPECT_FALSE(loaded(move));
        EXPECT_FALSE(WaitCopyFrm::isLoaded());
    }
}
