// Find Image(s) and Search For Duplicate Files: the walks over a drive, the results, and what
// the user does with a listed file.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "mainwindow/test_launch_support.h"

#include "app/SystemHelpers.h"
#include "filetools/DriveWalk.h"
#include "filetools/DuplicateTable.h"
#include "filetools/FindImageFrm.h"
#include "filetools/ResultList.h"
#include "filetools/frmDuplicateFiles.h"
#include "platform/Files.h"
#include "platform/Mounts.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/LongList.h"

// Readable failures: texts and lists of texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// An empty list prints as {""}, just like a list holding one empty text. Both printers stand
// outside the unnamed namespace because the test library looks them up in the namespace of the
// printed type, which for these is the global one.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "{\"" << l.join("\", \"").toStdString() << "\"}"; }

namespace {

using namespace mwtest;

const QString kFindTitle = QStringLiteral("Corvala - [Find Image(s)]");

// A 2 x 2 uncompressed 24-bit TGA picture.
QByteArray tinyTga()
{
    // The header takes 18 bytes, and those left at zero mean no identification text, no colour map
    // and an origin of zero. Width and height are 16-bit values with the low byte first, so
    // setting bytes 12 and 14 alone gives 2 by 2. Four pixels of three bytes follow, 30 bytes in
    // all.
    QByteArray b(18, '\0');
    b[2] = 2;
    b[12] = 2;
    b[14] = 2;
    b[16] = 24;
    for (int i = 0; i < 4; ++i)
        b.append("\x10\x80\xf0", 3);
    return b;
}

// The fixture stands in for the user at the shell's delete question: the handler notes each path
// in shellAsked and replies with shellAnswer. The two dialogs are opened through finder() and
// duplicates(), and their searches run inside the click on Find. Whatever has to happen during a
// search is therefore queued before that click, as a box answer or a timer.
class FinderTest : public ShownWindowTest {
protected:
    void SetUp() override
    {
        ShownWindowTest::SetUp();
        gUseRecycleBin = False;
        // The handler captures this fixture and is held outside it, so TearDown() has to take it
        // away before the fixture ends.
        platform::setDeleteConfirmHandler([this](const QString& path, bool) {
            shellAsked << path;
            return shellAnswer;
        });
        ui::Screen::setMousePointer(ui::kDefault);
    }
    void TearDown() override
    {
        platform::setDeleteConfirmHandler({});
        ShownWindowTest::TearDown();
    }
    void file(const QString& winPath, const QByteArray& data = "x") { machine.writeFile(winPath, data); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // Passing the number of boxes seen so far gives only the later ones, so a test can leave out
    // what its preparation raised.
    static QStringList prompts(size_t from = 0)
    {
        QStringList out;
        for (size_t i = from; i < UiSeams::msgBoxes().size(); ++i)
            out << UiSeams::msgBoxes()[i].prompt;
        return out;
    }
    static void settle()
    {
        // A closed dialog is destroyed by a deferred delete, which processEvents() outside an
        // event loop does not deliver. Without this line isLoaded() could still report a dialog
        // that has been closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The drive is given in lower case, which is why paths listed by Find Image(s) begin with c:
    // in the expectations, while those from the duplicate search begin with C:.
    FindImageFrm& finder(const QString& text)
    {
        FindImageFrm& f = FindImageFrm::instance();
        f.Show();
        f.Drive1->setDrive("c:");
        f.txtSearch->setText(text);
        return f;
    }
    frmDuplicateFiles& duplicates()
    {
        frmDuplicateFiles& f = frmDuplicateFiles::instance();
        f.Show();
        return f;
    }
    // Selects exactly the drives whose entries start with these roots.
    static void selectDrives(frmDuplicateFiles& f, const QStringList& roots)
    {
        for (int i = 0; i < f.ListDrives->ListCount(); ++i)
            f.ListDrives->setSelected(i, roots.contains(f.ListDrives->List(i).left(3)));
    }
    QStringList shellAsked;
    bool shellAnswer = true;
};

// ---- Find Image(s) ---------------------------------------------------------------------------

TEST_F(FinderTest, FindMatchesPartOfTheNameWithCaseAndListsEveryMatchSorted)
{
    file("C:\\Pics\\SUNSET.JPG");
    file("C:\\Pics\\sunset2.bmp");
    file("C:\\Pics\\Old\\a sunset.gif");
    file("C:\\Pics\\sunset.txt");
    file("C:\\zz\\Sunset3.jpg");
    // A link back to the root: walked neither twice nor for ever.
    QFile::link(machine.host("C:\\"), machine.host("C:\\Pics") + "/loop");
    // A wildcard at the front is dropped and the rest is sought as a part of the name, with case.
    // "?unset" becomes "unset", which is in "a sunset.gif", "sunset2.bmp" and "Sunset3.jpg" but
    // not in "SUNSET.JPG". The file sunset.txt contains it too and is left out as no image.
    // boxAfter is the text the search leaves in the box.
    struct Case {
        const char* text;
        QStringList listed;
        const char* boxAfter;
    } cases[] = {
        {"sunset", {"c:\\Pics\\Old\\a sunset.gif", "c:\\Pics\\sunset2.bmp"}, "sunset"},
        {"*.jpg", {"c:\\zz\\Sunset3.jpg"}, ".jpg"},   // ".jpg" in lower case only
        {"SUNSET2", {}, "SUNSET2"},
        {"?unset", {"c:\\Pics\\Old\\a sunset.gif", "c:\\Pics\\sunset2.bmp", "c:\\zz\\Sunset3.jpg"}, "unset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        UiSeams::reset();
        FindImageFrm& f = finder(QString::fromLatin1(c.text));
        // Only a search without a match raises a box; a successful one reports through the caption
        // alone.
        if (c.listed.isEmpty())
            UiSeams::answerMsgBox(ui::kOK);
        click(f.CmdFind);
        EXPECT_EQ(f.ListFiles->Items(), c.listed);
        EXPECT_EQ(f.txtSearch->Text(), c.boxAfter);
        if (c.listed.isEmpty()) {
            EXPECT_EQ(prompts(), QStringList{"Unable to find filenames matching the specified file pattern..."});
            EXPECT_EQ(UiSeams::msgBoxes()[0].title, kFindTitle);
        } else {
            EXPECT_EQ(f.PicFound->Caption(), "Found a total of: " + QString::number(c.listed.size()) + " images on " + f.Drive1->Drive());
            EXPECT_EQ(f.ListFiles->ListIndex(), 0);
        }
        EXPECT_TRUE(f.CmdFind->isEnabled() && f.CmdCancel->isEnabled() && f.ListFiles->isEnabled());
        f.Unload();
        settle();
    }
}

TEST_F(FinderTest, FindRefusesColonsAndBackslashesAndAsksAboutAnEmptyText)
{
    file("C:\\Pics\\one.jpg");
    FindImageFrm& f = finder("a:b");
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdFind);
    // The cursor is put at the offending character: the colon in "a:b" has index 1.
    EXPECT_EQ(f.txtSearch->SelStart(), 1);
    f.txtSearch->setText("x\\y");
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdFind);
    f.txtSearch->setText("");
    UiSeams::answerMsgBox(ui::kNo);
    click(f.CmdFind);
    EXPECT_EQ(prompts(), QStringList({"You may not use a colon (:) in the file pattern to find...",
                                      "You may not use a backslash (\\) in the file pattern to find...",
                                      "Nothing was entered...\r\n\r\nFind ALL image files on " + f.Drive1->Drive() + "?"}));
    // None of the three attempts got as far as a search, so the list is empty and the caption is
    // still the one from before any search.
    EXPECT_EQ(f.ListFiles->ListCount(), 0);
    EXPECT_EQ(f.PicFound->Caption(), "Searching for images...");
    // Blanks count as nothing entered. After Yes the search takes every image, and the box shows
    // "*" in place of the blanks.
    f.txtSearch->setText("  ");
    UiSeams::answerMsgBox(ui::kYes);
    click(f.CmdFind);
    EXPECT_EQ(f.ListFiles->Items(), QStringList{"c:\\Pics\\one.jpg"});
    EXPECT_EQ(f.txtSearch->Text(), "*");
}

// Presses a button once the window's status line starts with the text.
void clickWhenStatus(ui::Label* status, QWidget* button, const QString& text)
{
    // The function returns at once and the check runs whenever the search lets events through.
    // While the text is not there yet, the check queues itself again. The lambda copies its
    // pointers and the text because the arguments are gone by the time it runs; both widgets must
    // live until the text appears, as nothing else ends the chain.
    QTimer::singleShot(0, [=] {
        if (status->Caption().startsWith(text))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            clickWhenStatus(status, button, text);
    });
}

TEST_F(FinderTest, CancelStopsTheFindAndListsWhatWasFound)
{
    // Enough folders that the walk lets events run.
    for (int i = 0; i < 3000; ++i)
        machine.makeDir(QStringLiteral("C:\\tree\\f%1").arg(i, 4, 10, QLatin1Char('0')));
    // Every third folder gets a picture, 1,000 in all, so a list with more than none and fewer
    // than 1,000 entries proves that the search stopped part of the way.
    for (int i = 0; i < 3000; i += 3)
        file(QStringLiteral("C:\\tree\\f%1\\p.jpg").arg(i, 4, 10, QLatin1Char('0')));
    FindImageFrm& f = finder("*");
    // This has to come before the click on Find, which returns only when the search is over.
    clickWhenStatus(f.PicFound, f.CmdCancel, "Found: ");
    click(f.CmdFind);
    EXPECT_TRUE(FindImageFrm::isLoaded());
    EXPECT_EQ(f.PicFound->Caption(), "Find Image(s) was canceled...");
    EXPECT_GT(f.ListFiles->ListCount(), 0);
    EXPECT_LT(f.ListFiles->ListCount(), 1000);
    // Cancel has two roles, stopping a running search and closing the dialog. It must be enabled
    // again after a stop, or the second click could not close the dialog.
    EXPECT_TRUE(f.CmdCancel->isEnabled());
    EXPECT_FALSE(f.searching());
    // Without a search Cancel closes the dialog.
    click(f.CmdCancel);
    settle();
    EXPECT_FALSE(FindImageFrm::isLoaded());
}

TEST_F(FinderTest, EscOrCancelRightAfterFindStopsTheSearchAndKeepsTheDialog)
{
    file("C:\\Pics\\one.jpg");
    file("C:\\Pics\\two.jpg");
    struct Case {
        const char* name;
        std::function<void(FindImageFrm&)> press;
    } cases[] = {
        {"Esc", [](FindImageFrm& f) { QTest::keyClick(f.txtSearch, Qt::Key_Escape); }},
        {"Cancel", [](FindImageFrm& f) { click(f.CmdCancel); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiSeams::reset();
        FindImageFrm& f = finder("*");
        // Results on the screen, then Find again with the key or the click coming while the
        // first events run, as the old results go.
        click(f.CmdFind);
        ASSERT_EQ(f.ListFiles->ListCount(), 2);
        // A timer of zero fires the first time the search lets events run, which is before any
        // file has been found.
        QTimer::singleShot(0, [&] { c.press(f); });
        // A search stopped this early has nothing to list and ends like one without a match, with
        // the same box.
        UiSeams::answerMsgBox(ui::kOK);
        click(f.CmdFind);
        settle();
        ASSERT_TRUE(FindImageFrm::isLoaded());
        EXPECT_EQ(f.ListFiles->ListCount(), 0);
        EXPECT_EQ(f.PicFound->Caption(), "Unable to find filenames matching the specified file pattern...");
        EXPECT_EQ(prompts(), QStringList{"Unable to find filenames matching the specified file pattern..."});
        EXPECT_FALSE(f.searching());
        EXPECT_TRUE(f.CmdCancel->isEnabled());
        // The next search runs whole, and Cancel without a search closes the dialog.
        click(f.CmdFind);
        // The stop must not outlast the search it was meant for, so this one finds both files
        // again.
        EXPECT_EQ(f.ListFiles->ListCount(), 2);
        click(f.CmdCancel);
        settle();
        EXPECT_FALSE(FindImageFrm::isLoaded());
    }
}

TEST_F(FinderTest, ACancelThatComesBeforeARefusedTextLeavesTheDialogReady)
{
    FindImageFrm& f = finder("a:b");
    // The press arrives while Find is being handled, but the colon is refused and no search
    // begins. The press may neither close the dialog nor remain pending; only the later click on
    // Cancel, with Find no longer at work, closes it.
    QTimer::singleShot(0, [&] { click(f.CmdCancel); });
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdFind);
    settle();
    ASSERT_TRUE(FindImageFrm::isLoaded());
    EXPECT_EQ(prompts(), QStringList{"You may not use a colon (:) in the file pattern to find..."});
    EXPECT_FALSE(f.searching());
    EXPECT_TRUE(f.CmdCancel->isEnabled());
    click(f.CmdCancel);
    settle();
    EXPECT_FALSE(FindImageFrm::isLoaded());
}

// The row's centre, in the list's viewport.
QPoint rowCentre(ui::LongListBox* list, int row) { return list->visualRect(list->model()->index(row, 0)).center(); }

TEST_F(FinderTest, TheResultListsTooltipNamesTheRowJustClickedAndCtrlClickKeepsTheRow)
{
    file("C:\\Pics\\a.jpg");
    file("C:\\Pics\\b.jpg");
    file("C:\\Pics\\c.jpg");
    FindImageFrm& f = finder("*");
    click(f.CmdFind);
    ASSERT_EQ(f.ListFiles->ListCount(), 3);
    EXPECT_EQ(f.ListFiles->ToolTipText(), "c:\\Pics\\a.jpg");
    // The cases run on one list and build on each other, so a Ctrl click meets the row that the
    // case before it selected. The last one repeats Ctrl on row 1, where an ordinary toggle would
    // leave nothing selected.
    struct Case {
        int row;
        Qt::KeyboardModifiers keys;
        int selected;
    } cases[] = {
        {2, Qt::NoModifier, 2},
        {2, Qt::ControlModifier, 2},   // Ctrl on the selected row: it stays selected
        {1, Qt::ControlModifier, 1},
        {1, Qt::ControlModifier, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("row %1, keys %2").arg(c.row).arg(int(c.keys)).toStdString());
        QTest::qWait(QApplication::doubleClickInterval() + 10); // a click, not a double click
        QTest::mouseClick(f.ListFiles->viewport(), Qt::LeftButton, c.keys, rowCentre(f.ListFiles, c.row));
        EXPECT_EQ(f.ListFiles->ListIndex(), c.selected);
        // The current row and the selection are separate things in an item view, so both are
        // checked: the index above and exactly one selected row here.
        EXPECT_EQ(f.ListFiles->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(f.ListFiles->ToolTipText(), f.ListFiles->List(c.selected));
    }
}

// A click in the empty part below the rows, with or without Ctrl, keeps the selected row for
// the commands that act on it.
TEST_F(FinderTest, AClickBelowTheRowsKeepsTheRowTheCommandsActOn)
{
    file("C:\\one\\a.jpg");
    file("C:\\two\\a.jpg");
    file("C:\\one\\b.jpg");
    file("C:\\two\\b.jpg");
    auto clickBelowTheRows = [](ui::LongListBox* list, Qt::KeyboardModifiers keys) {
        const QPoint empty(10, list->viewport()->height() - 4);
        // This makes sure that the point really lies below the four rows and not on the last one.
        // A failed assertion leaves only the lambda, not the test around it.
        ASSERT_FALSE(list->indexAt(empty).isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, empty);
    };
    for (Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        SCOPED_TRACE(int(keys));
        FindImageFrm& find = finder("*");
        click(find.CmdFind);
        ASSERT_EQ(find.ListFiles->ListCount(), 4);
        // Row 1 is not the row that a search selects by itself, so a click that fell back to the
        // first row would be noticed.
        find.ListFiles->setListIndex(1);
        const QString row = find.ListFiles->List(1);
        clickBelowTheRows(find.ListFiles, keys);
        EXPECT_EQ(find.ListFiles->ListIndex(), 1);
        EXPECT_EQ(find.ListFiles->ToolTipText(), row);
        // The refusal lets the test see which path the key acts on while keeping the file. All
        // four files are needed again by the duplicate search below and by the second round.
        shellAnswer = false;
        QTest::keyClick(find.ListFiles, Qt::Key_Delete);
        EXPECT_EQ(shellAsked.value(shellAsked.size() - 1), row);
        find.Unload();
        settle();

        frmDuplicateFiles& dup = duplicates();
        UiSeams::answerMsgBox(ui::kOK);
        click(dup.CmdFind);
        ASSERT_EQ(dup.ListFiles->ListCount(), 4);
        dup.ListFiles->setListIndex(2);
        clickBelowTheRows(dup.ListFiles, keys);
        EXPECT_EQ(dup.ListFiles->ListIndex(), 2);
        UiSeams::answerMsgBox(ui::kOK);
        click(dup.CmdShowPath);
        EXPECT_TRUE(prompts().last().startsWith("Complete path to selected image file:\r\n\r\n" + dup.ListFiles->List(2)))
            << prompts().last().toStdString();
        dup.Unload();
        settle();
    }
}

TEST_F(FinderTest, TheDeleteKeyRemovesAnEntryOnlyWhenItsFileIsGone)
{
    file("C:\\Pics\\a.jpg");
    file("C:\\Pics\\b.jpg");
    file("C:\\Pics\\c.jpg");
    FindImageFrm& f = finder("*");
    click(f.CmdFind);
    ASSERT_EQ(f.ListFiles->ListCount(), 3);
    // The last row is chosen so that its removal also shows where the selection goes: from row 2
    // to row 1, the new last row.
    f.ListFiles->setListIndex(2);
    shellAnswer = false;
    QTest::keyClick(f.ListFiles, Qt::Key_Delete);
    EXPECT_EQ(f.ListFiles->ListCount(), 3);
    shellAnswer = true;
    QTest::keyClick(f.ListFiles, Qt::Key_Delete);
    EXPECT_EQ(f.ListFiles->Items(), QStringList({"c:\\Pics\\a.jpg", "c:\\Pics\\b.jpg"}));
    EXPECT_EQ(f.ListFiles->ListIndex(), 1);
    EXPECT_EQ(f.PicFound->Caption(), "Found a total of: 2 images on " + f.Drive1->Drive());
    EXPECT_FALSE(platform::fileExists("C:\\Pics\\c.jpg"));
    // The shown picture (its drive letter in upper case, the row's in lower) is that very file.
    gCurrentImage = "C:\\Pics\\b.jpg";
    UiSeams::answerMsgBox(ui::kOK);
    QTest::keyClick(f.ListFiles, Qt::Key_Delete);
    EXPECT_EQ(prompts(), QStringList{"Unable to delete this file, image is currently open..."});
    // The shell was asked twice, once for the refused and once for the accepted delete of c.jpg.
    // The current picture is turned away before the shell is asked.
    EXPECT_EQ(shellAsked.size(), 2);
}

// C:\Tw holds A.BMP and a.bmp, two files that both finders list. Delete on a.bmp's row takes
// a.bmp only, also while A.BMP is the current picture, and the row goes; a row whose file went
// behind the program's back is gone, and its twin is never asked about nor deleted.
TEST_F(FinderTest, DeleteInTheResultsTakesTheListedFileNeverItsCaseTwin)
{
    // Each case opens its dialog, runs the search and hands back the list, so the same steps serve
    // both finders. The list belongs to the dialog and is valid until that is unloaded at the end
    // of the round.
    struct Case {
        const char* what;
        std::function<ui::LongListBox*()> search;
    } cases[] = {
        {"Find Image(s)", [&] {
             FindImageFrm& f = finder("*");
             click(f.CmdFind);
             return f.ListFiles;
         }},
        {"Search For Duplicate Files", [&] {
             frmDuplicateFiles& f = duplicates();
             UiSeams::answerMsgBox(ui::kOK);
             click(f.CmdFind);
             return f.ListFiles;
         }},
    };
    const QString folder = machine.hostDrive('C') + "/Tw/";
    QStringList failures; // the shell's own boxes
    // The handler writes to a local list by reference, so it is taken away again at the end of the
    // test, before that list goes out of scope.
    platform::setDeleteFailureHandler([&](const QString&, const QString& text) { failures << text; });
    const auto rowOf = [](ui::LongListBox* list, const QString& name) {
        // The comparison minds case, and the backslash in front ties it to the whole file name, so
        // "a.bmp" finds neither A.BMP nor a longer name with the same ending. With no such row the
        // result is -1.
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i).endsWith("\\" + name))
                return i;
        return -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // By host path: a drive path finds A.BMP for a.bmp.
        machine.writeHostFile(folder + "A.BMP", "upper");
        machine.writeHostFile(folder + "a.bmp", "lower");
        ui::LongListBox* list = c.search();
        ASSERT_EQ(list->ListCount(), 2);
        // The current picture differs from the row to be deleted only in case. A check that
        // ignored case would refuse a.bmp as the open picture.
        gCurrentImage = "C:\\Tw\\A.BMP";
        shellAsked.clear();
        list->setListIndex(rowOf(list, "a.bmp"));
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_EQ(shellAsked.size(), 1);
        EXPECT_FALSE(QFileInfo::exists(folder + "a.bmp"));
        EXPECT_EQ(machine.readHostFile(folder + "A.BMP"), "upper");
        EXPECT_EQ(list->ListCount(), 1);
        EXPECT_EQ(rowOf(list, "a.bmp"), -1);

        // A row whose file went says so and touches nothing else, nor does one whose folder went
        // while a folder of another spelling holds a file of that name.
        gCurrentImage.clear();
        // The list still holds only the row for A.BMP. Its file now goes and a.bmp comes back, so
        // a lookup that ignored case would hit the wrong file.
        machine.writeHostFile(folder + "a.bmp", "lower again");
        ASSERT_TRUE(QFile::remove(folder + "A.BMP"));
        list->setListIndex(rowOf(list, "A.BMP"));
        const QString gone = list->List(list->ListIndex());
        failures.clear();
        QTest::keyClick(list, Qt::Key_Delete);
        // The count is still 1 from the delete before: a missing file is reported as a failure
        // without the shell's question. The row goes all the same.
        EXPECT_EQ(shellAsked.size(), 1);
        EXPECT_EQ(failures, QStringList{"Cannot delete '" + gone + "': File not found."});
        EXPECT_EQ(machine.readHostFile(folder + "a.bmp"), "lower again");
        EXPECT_EQ(list->ListCount(), 0);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        UiSeams::reset();

        // The second half repeats this with two folders, TW and Tw, that differ only in case and
        // hold files of the same name. Removing TW leaves its row without a folder, so the message
        // says "Path not found" where the missing file gave "File not found".
        const QString upper = machine.hostDrive('C') + "/TW/";
        machine.writeHostFile(upper + "x.bmp", "upper folder");
        machine.writeHostFile(folder + "x.bmp", "its twin");
        list = c.search();
        ASSERT_EQ(list->ListCount(), 2);
        int row = -1;
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->List(i).endsWith("\\TW\\x.bmp"))
                row = i;
        ASSERT_GE(row, 0);
        ASSERT_TRUE(QDir(upper).removeRecursively());
        list->setListIndex(row);
        const QString goneFolder = list->List(row);
        shellAsked.clear();
        failures.clear();
        QTest::keyClick(list, Qt::Key_Delete);
        EXPECT_TRUE(shellAsked.isEmpty());
        EXPECT_EQ(failures, QStringList{"Cannot delete '" + goneFolder + "': Path not found."});
        EXPECT_EQ(machine.readHostFile(folder + "x.bmp"), "its twin");
        EXPECT_EQ(list->ListCount(), 1);
        // The next finder expects exactly two files after its own preparation, so the folder, the
        // dialog and the recorded boxes all have to go before the next round.
        ASSERT_TRUE(QDir(folder).removeRecursively());
        if (FindImageFrm::isLoaded())
            FindImageFrm::instance().Unload();
        if (frmDuplicateFiles::isLoaded())
            frmDuplicateFiles::instance().Unload();
        settle();
        UiSeams::reset();
    }
    platform::setDeleteFailureHandler({});
}

TEST_F(FinderTest, OpeningAFoundTgaImportsItAsTheTemporaryPicture)
{
    file("C:\\Pics\\shot.tga", tinyTga());
    FindImageFrm& f = finder("shot");
    click(f.CmdFind);
    click(f.CmdOpen);
    settle();
    const QString temp = GetTempDir() + "Untitled.BMP";
    // A TGA file is not shown under its own name: the import writes a bitmap to the temporary
    // folder, and that bitmap becomes the current picture. The drive's current folder still
    // follows the file that was picked, as checked below.
    EXPECT_EQ(gCurrentImage, temp);
    EXPECT_EQ(frm().Caption(), "Corvala - [" + temp + "]");
    EXPECT_EQ(frm().MainImage->Picture().size(), QSize(2, 2));
    EXPECT_TRUE(platform::fileExists(temp));
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Pics");
    EXPECT_FALSE(FindImageFrm::isLoaded());
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(FinderTest, AFoundPictureThatCannotBeReadLeavesNoCurrentPicture)
{
    // Two ways to fail: broken.tga is there but is no picture, and gone.jpg disappears between the
    // search and the opening. Both must end in one box, with no current picture, a plain title and
    // the dialog closed.
    for (const char* name : {"broken.tga", "gone.jpg"}) {
        SCOPED_TRACE(name);
        const QString path = QStringLiteral("C:\\Pics\\") + QLatin1String(name);
        file(path, "not a picture");
        UiSeams::reset();
        FindImageFrm& f = finder(QString::fromLatin1(name));
        click(f.CmdFind);
        ASSERT_EQ(f.ListFiles->ListCount(), 1);
        // The file is removed only after the search, since it must be in the list to be opened.
        if (QLatin1String(name) == QLatin1String("gone.jpg"))
            QFile::remove(machine.host(path));
        UiSeams::answerMsgBox(ui::kOK);
        click(f.CmdOpen);
        settle();
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.startsWith("Unable to open the selected file.\r\n\r\n"));
        EXPECT_EQ(UiSeams::msgBoxes()[0].title, kFindTitle);
        EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kCritical);
        EXPECT_TRUE(gCurrentImage.isEmpty());
        EXPECT_EQ(frm().Caption(), "Corvala");
        EXPECT_FALSE(platform::fileExists(GetTempDir() + "Untitled.BMP"));
        EXPECT_FALSE(FindImageFrm::isLoaded());
    }
}

// ---- Search For Duplicate Files --------------------------------------------------------------

TEST(DuplicateTable, GroupsByTheSecondFileAndListsTheLatestFirst)
{
    filetools::DuplicateTable t;
    t.add("C:\\A\\", {"x.bmp"});
    t.add("C:\\B\\", {"X.BMP", "y.gif"});
    t.add("C:\\E\\", {});
    t.add("C:\\C\\", {"x.Bmp", "Y.GIF", "x.gif"});
    // Names are compared without case but with their extension. The three spellings of x.bmp and
    // the two of y.gif make 5 duplicates. x.gif stands alone, so it counts among the 6 files but
    // not among the duplicates, and the empty folder E adds to neither.
    EXPECT_EQ(t.dupCount(), 5);
    EXPECT_EQ(t.fileCount(), 6);
    // The listing stays as it was when the table is cleared for the next search.
    const filetools::PathListing listing = t.list();
    t.clear();
    // A group takes its place when its second file arrives: x.bmp does so in folder B and y.gif
    // only in C, so x.bmp leads. Within a group the file added last comes first, hence C, B, A.
    EXPECT_EQ(listing.toList(), QStringList({"C:\\C\\x.Bmp", "C:\\B\\X.BMP", "C:\\A\\x.bmp", "C:\\C\\Y.GIF", "C:\\B\\y.gif"}));
    EXPECT_EQ(t.dupCount(), 0);
    EXPECT_EQ(t.fileCount(), 0);
}

TEST(FinderTables, KeepTheFirstFilesMetUpToTheirSize)
{
    // 2,001 folders of 100 namesakes: the tables fill within the last folder.
    filetools::DuplicateTable dups;
    filetools::PathSorter sorter;
    QStringList names;
    for (int i = 0; i < 100; ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    // The loop includes 2000, so 200,100 files are offered. The 2,000 full folders hold 200,000,
    // and the expectations below let in p0.jpg of the last folder but not p1.jpg, which puts the
    // limit at 200,001. What comes after that is dropped, not swapped for earlier files.
    for (int f = 0; f <= 2000; ++f) {
        const QString folder = QStringLiteral("C:\\f%1\\").arg(f, 4, 10, QLatin1Char('0'));
        dups.add(folder, names);
        sorter.add(folder, names);
    }
    EXPECT_EQ(dups.fileCount(), filetools::kFinderMaxFiles);
    EXPECT_EQ(sorter.size(), filetools::kFinderMaxFiles);
    for (const QStringList& listed : {dups.list().toList(), sorter.sorted().toList()}) {
        EXPECT_EQ(listed.size(), filetools::kFinderMaxFiles);
        EXPECT_TRUE(listed.contains(QStringLiteral("C:\\f2000\\p0.jpg")));
        EXPECT_FALSE(listed.contains(QStringLiteral("C:\\f2000\\p1.jpg")));
    }
}

TEST(PathSorter, OrdersAsTheSortedListDoesAcrossBlocks)
{
    // Enough paths for several blocks sorted apart; equal paths but for case keep the order
    // added, as the list box's own ordering did.
    filetools::PathSorter sorter;
    QStringList added;
    // The numbers are chosen to make many ties: 37 subfolder names, two spellings of the folder
    // above and 500 file numbers are shared by 70,000 paths. Some paths are therefore equal but
    // for case and some are fully equal.
    for (int f = 0; f < 700; ++f) {
        const QString folder = QStringLiteral("C:\\%1\\Sub%2\\").arg(f % 2 ? "Pics" : "PICS").arg(f % 37);
        QStringList names;
        for (int i = 0; i < 100; ++i)
            names << QStringLiteral("%1%2.jpg").arg(i % 3 ? "pic" : "PIC").arg((f * 7 + i) % 500);
        sorter.add(folder, names);
        for (const QString& n : names)
            added << folder + n;
    }
    // The same rule is tried on letters outside ASCII. The two file names differ only in case, so
    // the lower-case one, added first, must stay first.
    sorter.add(QStringLiteral("C:\\\u00c4rger\\"), {QStringLiteral("\u00e9t\u00e9.jpg"), QStringLiteral("\u00c9T\u00c9.jpg")});
    added << QStringLiteral("C:\\\u00c4rger\\\u00e9t\u00e9.jpg") << QStringLiteral("C:\\\u00c4rger\\\u00c9T\u00c9.jpg");
    EXPECT_EQ(sorter.size(), added.size());
    QStringList expected = added;
    // The reference result comes from a plain stable sort of all paths in the order added.
    // Stability is essential, because it is what fixes the order of paths that compare as equal.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Comparing inside EXPECT_TRUE keeps a failure short; the other form would print two lists of
    // 70,002 paths.
    EXPECT_TRUE(sorter.sorted().toList() == expected);
}

TEST_F(FinderTest, TheSearchListsTheExampleInItsOrder)
{
    file("C:\\A\\x.bmp");
    file("C:\\B\\X.BMP");
    file("C:\\B\\y.gif");
    file("C:\\C\\x.Bmp");
    file("C:\\C\\Y.GIF");
    frmDuplicateFiles& f = duplicates();
    EXPECT_EQ(f.ListDrives->Items(), QStringList({"A:\\  [Removable]", "C:\\  [Fixed Disk]"}));
    // The fixed disk is selected from the start and the floppy is not, so the search below runs on
    // C: alone.
    EXPECT_EQ(f.ListDrives->SelectedIndices(), QList<int>{1});
    EXPECT_EQ(f.picStatus->Caption(), " Select drive(s) to examine and then press the Search button...");
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdFind);
    // The folders are walked as A, B, C, which gives the same groups and the same order as the
    // table does by itself when it is filled in that order.
    EXPECT_EQ(f.ListFiles->Items(), QStringList({"C:\\C\\x.Bmp", "C:\\B\\X.BMP", "C:\\A\\x.bmp", "C:\\C\\Y.GIF", "C:\\B\\y.gif"}));
    EXPECT_EQ(f.picStatus->Caption(), " Selected drive(s) have been searched, 5 duplicate files were found...");
    EXPECT_EQ(prompts(), QStringList{"You are about to search the selected drive(s) for duplicate files...\r\n\r\n"
                                     "This could take several minutes to complete."});
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKCancel + ui::kInformation);
    EXPECT_EQ(f.CmdFind->Caption(), "&Search");
    EXPECT_TRUE(f.CmdClose->isEnabled());
}

TEST_F(FinderTest, ADriveInsideAnotherIsWalkedOnce)
{
    // Z: is the machine's whole folder, C:'s folder inside it, as / holds C: on a real system.
    platform::DriveInfo z;
    z.letter = QChar('Z');
    // Both drives reach the same two files, C: directly and Z: through the folder above it.
    z.hostRoot = machine.hostRoot();
    z.type = platform::DriveType::Fixed;
    machine.addDrive(z);
    file("C:\\one\\photo.jpg", "first");
    file("C:\\two\\photo.jpg", "second");
    frmDuplicateFiles& f = duplicates();
    selectDrives(f, {"C:\\", "Z:\\"});
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdFind);
    // Each file appears once and under C:. Walking the shared part for both drives would list four
    // entries and offer a file as a duplicate of itself.
    EXPECT_EQ(f.ListFiles->Items(), QStringList({"C:\\two\\photo.jpg", "C:\\one\\photo.jpg"}));
    EXPECT_EQ(f.picStatus->Caption(), " Selected drive(s) have been searched, 2 duplicate files were found...");
}

TEST(MountTable, KernelViewsAreLeftOutAndStorageIsWalked)
{
    // In this kernel format the third field is the device as major:minor, and the file system type
    // follows the lone dash. Between the mount options and the dash stand zero or more optional
    // fields: none for /proc, one for /home and two for the cgroup line. The type thus has to be
    // found from the dash and not by counting fields. A line that does not fit is passed over.
    const QByteArray mountinfo = "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
                                 "23 27 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,mode=755\n"
                                 "25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
                                 "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                                 "40 31 0:37 / /sys/fs/cgroup/systemd rw shared:9 master:2 - cgroup cgroup rw,name=systemd\n"
                                 "50 27 8:17 / /home rw,relatime shared:1 - xfs /dev/sdb1 rw\n"
                                 "51 27 0:45 / /mnt/share rw - nfs4 srv:/x rw\n"
                                 "52 27 0:46 / /run/user/1000/doc rw - fuse.portal portal rw\n"
                                 "53 27 0:47 / /var/lib/docker/x/merged rw - overlay overlay rw\n"
                                 "54 27 0:48 / /misc rw - autofs systemd-1 rw\n"
                                 "a broken line\n";
    const platform::MountTable t = platform::MountTable::parse(mountinfo);
    // What decides is the type and not whether a disk lies behind it: tmpfs and overlay hold files
    // and are walked, while proc, cgroup and autofs are not. Device 0:99 is in no line. Its type
    // is empty and it is walked all the same, so an unknown file system is not lost from the
    // search.
    const struct {
        unsigned major, minor;
        const char* type;
        bool walked;
    } cases[] = {{0, 20, "proc", false},     {0, 6, "devtmpfs", false},   {0, 23, "tmpfs", true},  {254, 0, "ext4", true},
                 {0, 37, "cgroup", false},   {8, 17, "xfs", true},        {0, 45, "nfs4", true},   {0, 46, "fuse.portal", false},
                 {0, 47, "overlay", true},   {0, 48, "autofs", false},    {0, 99, "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // makedev() packs the two numbers the way stat() reports them in st_dev, which is the form
        // the table is asked with.
        const quint64 dev = makedev(c.major, c.minor);
        EXPECT_EQ(t.type(dev), QLatin1String(c.type));
        EXPECT_EQ(t.walkable(dev), c.walked);
    }
    // This machine's own table names the device of its root.
    struct stat root;
    ASSERT_EQ(::stat("/", &root), 0);
    EXPECT_FALSE(platform::MountTable::current().type(quint64(root.st_dev)).isEmpty());
}

// A drive with file systems mounted inside it (needs root: skipped otherwise).
class MountedDriveTest : public FinderTest {
protected:
    void TearDown() override
    {
        // The mounts are undone last first, since a later one may depend on an earlier one, and
        // before the base class tears down the drive they sit in. MNT_DETACH takes a mount out of
        // the tree even while something still uses it.
        for (auto it = mounted_.crbegin(); it != mounted_.crend(); ++it)
            ::umount2(QFile::encodeName(*it).constData(), MNT_DETACH);
        FinderTest::TearDown();
    }
    // Mounts a file system at a folder of drive C:; "" when it worked, else the reason.
    QString mountAt(const QString& winFolder, const char* type, const QString& source = {}, unsigned long flags = 0)
    {
        const QString host = machine.makeDir(winFolder);
        const QByteArray src = source.isEmpty() ? QByteArray(type) : QFile::encodeName(source);
        // errno is read right after the failed call, before another call can change it. Only a
        // mount that worked is recorded, so TearDown() unmounts nothing else.
        if (::mount(src.constData(), QFile::encodeName(host).constData(), type, flags, nullptr) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        mounted_ << host;
        return {};
    }

private:
    QStringList mounted_;
};

TEST_F(MountedDriveTest, FileSystemsMountedInsideADriveAreSearchedButKernelViewsAndSecondViewsAreNot)
{
    file("C:\\Pics\\a.jpg", "on the root file system");
    // A home partition, a kernel view, and the Pics folder shown a second time.
    for (const auto& [folder, type, source, flags] :
         {std::tuple{"C:\\Home", "tmpfs", QString(), 0ul}, std::tuple{"C:\\Kernel", "proc", QString(), 0ul},
          std::tuple{"C:\\Again", "none", machine.host("C:\\Pics"), static_cast<unsigned long>(MS_BIND)}}) {
        const QString why = mountAt(QString::fromLatin1(folder), type, source, flags);
        // Leaving at this point is fine for the mounts already made, because TearDown() also runs
        // after a skip and undoes them.
        if (!why.isEmpty())
            GTEST_SKIP() << "cannot mount " << type << " (" << why.toStdString() << "); the decisions are tested by MountTable";
    }
    // These files have to be written after the mount. Put there earlier, they would lie hidden
    // under the mounted file system and the search could not see them.
    file("C:\\Home\\pics\\a.jpg", "on the home partition");
    file("C:\\Home\\pics\\beach.jpg");

    const QStringList walked = platform::listWalkFolders("C:\\");
    EXPECT_TRUE(walked.contains("Home") && walked.contains("Again") && walked.contains("Pics"));
    EXPECT_FALSE(walked.contains("Kernel"));
    // The same read with a table that calls the home partition a kernel view leaves it out.
    struct stat home;
    ASSERT_EQ(::stat(QFile::encodeName(machine.host("C:\\Home")).constData(), &home), 0);
    // The made-up table has one line, which gives the home partition's real device the type sysfs.
    // The reader now leaves Home out and takes Kernel in, because the proc device is missing from
    // this table and unknown devices are walked. So the decision comes from the table and not from
    // the folder.
    const QByteArray fake = QByteArray("1 1 ") + QByteArray::number(major(home.st_dev)) + ':' +
                            QByteArray::number(minor(home.st_dev)) + " / /x rw - sysfs sysfs rw\n";
    const auto read = platform::WalkReader("*.jpg", platform::MountTable::parse(fake)).read(machine.host("C:\\"));
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->folders.contains("Home"));
    EXPECT_TRUE(read->folders.contains("Kernel"));

    // Pics is met first as Again, then never again: one file, one entry.
    FindImageFrm& find = finder("*");
    click(find.CmdFind);
    // Again comes before Pics in the walk and shows the same folder, so a.jpg is listed under
    // Again and Pics is not entered a second time.
    EXPECT_EQ(find.ListFiles->Items(), QStringList({"c:\\Again\\a.jpg", "c:\\Home\\pics\\a.jpg", "c:\\Home\\pics\\beach.jpg"}));
    find.Unload();
    settle();

    frmDuplicateFiles& dup = duplicates();
    UiSeams::answerMsgBox(ui::kOK);
    click(dup.CmdFind);
    // The two files named a.jpg are separate files on different file systems and so form a pair,
    // with the later one, from Home, first. beach.jpg has no partner but is still counted, which
    // makes three files in the table.
    EXPECT_EQ(dup.ListFiles->Items(), QStringList({"C:\\Home\\pics\\a.jpg", "C:\\Again\\a.jpg"}));
    EXPECT_EQ(dup.table().fileCount(), 3);
}

TEST_F(FinderTest, LinksToFilesAndBrokenLinksAreNeitherDuplicatesNorImages)
{
    file("C:\\a\\photo.jpg", "picture");
    file("C:\\c\\other.gif");
    file("C:\\d\\OTHER.GIF");
    const QString b = machine.host("C:\\") + "/b";
    ASSERT_TRUE(QDir().mkpath(b));
    // The first link leads to a real picture and the second to nothing. Their names match real
    // files in other folders, so if links counted, photo.jpg would become a pair and other.gif a
    // group of three.
    ASSERT_TRUE(QFile::link(machine.host("C:\\a\\photo.jpg"), b + "/photo.jpg"));
    ASSERT_TRUE(QFile::link(b + "/nothing", b + "/other.gif"));
    frmDuplicateFiles& f = duplicates();
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdFind);
    // The link is no second copy of a/photo.jpg: deleting "the duplicate" would lose the picture.
    EXPECT_EQ(f.ListFiles->Items(), QStringList({"C:\\d\\OTHER.GIF", "C:\\c\\other.gif"}));
    // Three real files remain: photo.jpg, other.gif and OTHER.GIF. The links are not even counted.
    EXPECT_EQ(f.table().fileCount(), 3);
    f.Unload();
    settle();

    FindImageFrm& find = finder("*");
    click(find.CmdFind);
    EXPECT_EQ(find.ListFiles->Items(), QStringList({"c:\\a\\photo.jpg", "c:\\c\\other.gif", "c:\\d\\OTHER.GIF"}));
    EXPECT_EQ(find.PicFound->Caption(), "Found a total of: 3 images on " + find.Drive1->Drive());
}

TEST_F(FinderTest, AFloppyWithoutADiskAsksAndIsSkipped)
{
    // Removing the host folder behind A: is how the test takes the disk out of the drive.
    QDir(machine.hostDrive(QChar('A'))).removeRecursively();
    frmDuplicateFiles& f = duplicates();
    click(f.CmdRemovable);
    EXPECT_EQ(f.ListDrives->SelectedIndices(), QList<int>{0});
    const QString ask = "Unable to search A:\\  [Removable] for duplicate files.\r\n\r\n"
                        "Insert a disk in the selected drive and then try again...";
    // Three answers are needed: OK to start, Retry to the first request for a disk, and Cancel to
    // the second, which skips the drive. prompts(1) below leaves out the starting question and so
    // shows the same request twice.
    UiSeams::answerMsgBox(ui::kOK);
    UiSeams::answerMsgBox(ui::kRetry);
    UiSeams::answerMsgBox(ui::kCancel);
    click(f.CmdFind);
    EXPECT_EQ(prompts(1), QStringList({ask, ask}));
    EXPECT_EQ(UiSeams::msgBoxes()[1].buttons, ui::kRetryCancel + ui::kInformation);
    EXPECT_EQ(f.ListFiles->ListCount(), 0);
    // A kind without a drive deselects every entry.
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdCDROM);
    EXPECT_EQ(prompts().last(), "A CD-ROM drive could not be found on your system...");
    EXPECT_EQ(f.ListDrives->SelCount(), 0);
}

TEST_F(FinderTest, CancelStopsTheSearchAndTheButtonsComeBackOnceItHasUnwound)
{
    for (int i = 0; i < 3000; ++i)
        file(QStringLiteral("C:\\tree\\f%1\\same.jpg").arg(i, 4, 10, QLatin1Char('0')));
    frmDuplicateFiles& f = duplicates();
    UiSeams::answerMsgBox(ui::kOK);
    UiSeams::answerMsgBox(ui::kOK);   // the close box during the search
    bool closeRefused = false, findDisabled = false;
    // Once the search has found duplicates: the close box first, then Cancel.
    std::function<void()> step = [&] {
        // The check repeats every millisecond until the search runs and has met a second file of
        // the same name. The function captures itself by reference, so it has to outlive its last
        // timer; it does, as the search ends within the test.
        if (!f.searching() || f.table().dupCount() == 0) {
            QTimer::singleShot(1, step);
            return;
        }
        // Closing is refused while the search runs, and the box that says so uses up the second
        // queued OK.
        closeRefused = !f.closeByUser();
        // During a search the Find button serves as Cancel. After this click both buttons stay
        // disabled until the search has unwound, so that no second search can start and the dialog
        // cannot close under the running one.
        QTest::mouseClick(f.CmdFind, Qt::LeftButton);
        findDisabled = !f.CmdFind->isEnabled() && !f.CmdClose->isEnabled();
    };
    QTimer::singleShot(0, step);
    click(f.CmdFind);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(findDisabled);
    EXPECT_EQ(prompts().value(1), "Press the Cancel button to stop searching for files...");
    // A cancelled search goes back to the opening text and reports no number, unlike a finished
    // one.
    EXPECT_EQ(f.picStatus->Caption(), " Select drive(s) to examine and then press the Search button...");
    EXPECT_LT(f.ListFiles->ListCount(), 3000);
    EXPECT_EQ(f.CmdFind->Caption(), "&Search");
    EXPECT_TRUE(f.CmdFind->isEnabled() && f.CmdClose->isEnabled());
    EXPECT_TRUE(frmDuplicateFiles::isLoaded());
}

TEST_F(FinderTest, ResultCommandsActOnTheSelectedFile)
{
    file("C:\\one\\x.jpg", "12345");
    file("C:\\two\\x.jpg");
    file("C:\\one\\p.pcx");
    file("C:\\two\\P.PCX");
    frmDuplicateFiles& f = duplicates();
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdFind);
    // The pairs are ordered by the arrival of their second file. In folder two P.PCX comes before
    // x.jpg, so its pair leads.
    ASSERT_EQ(f.ListFiles->Items(), QStringList({"C:\\two\\P.PCX", "C:\\one\\p.pcx", "C:\\two\\x.jpg", "C:\\one\\x.jpg"}));
    const size_t mark = UiSeams::msgBoxes().size();
    UiSeams::answerMsgBox(ui::kOK);
    // The list has four entries, but this search leaves none of them selected, unlike Find
    // Image(s), which selects its first row. The preview therefore has nothing to act on yet.
    click(f.CmdPreview);   // nothing selected
    f.ListFiles->setListIndex(0);
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdPreview);
    f.ListFiles->setListIndex(3);
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdShowPath);
    EXPECT_EQ(prompts(mark).value(0), "Select a file to preview and then try again...");
    EXPECT_EQ(prompts(mark).value(1), "Unable to show a preview of a .PCX file, it needs to be imported first.\r\n\r\n"
                                      "Click the \"Open\" button to import this file...");
    EXPECT_TRUE(prompts(mark).value(2).startsWith("Complete path to selected image file:\r\n\r\nC:\\one\\x.jpg\r\n\r\n"
                                                  "File date and time = "));
    EXPECT_TRUE(prompts(mark).value(2).endsWith("\r\nFile size = 5 bytes"));

    // Delete: No in the shell's confirmation keeps the entry; Yes removes it.
    shellAnswer = false;
    // The button and the Delete key are tried in turn and follow the same rule: the entry goes
    // only when the file does.
    click(f.CmdDelete);
    EXPECT_EQ(f.ListFiles->ListCount(), 4);
    shellAnswer = true;
    QTest::keyClick(f.ListFiles, Qt::Key_Delete);
    // C:\two\x.jpg has lost its only partner and still stays in the list, since a delete takes out
    // one row and does not regroup the rest. The selection moves from row 3 to the new last row,
    // 2.
    EXPECT_EQ(f.ListFiles->Items(), QStringList({"C:\\two\\P.PCX", "C:\\one\\p.pcx", "C:\\two\\x.jpg"}));
    EXPECT_EQ(f.ListFiles->ListIndex(), 2);
    EXPECT_FALSE(platform::fileExists("C:\\one\\x.jpg"));
    // Show Info of a file gone since the search.
    QFile::remove(machine.host("C:\\two\\x.jpg"));
    // The date and size are read when the button is pressed, not kept from the search. For a file
    // that has gone, each reads "Unknown" and the box still appears with the full path.
    UiSeams::answerMsgBox(ui::kOK);
    click(f.CmdShowPath);
    EXPECT_EQ(prompts().last(), "Complete path to selected image file:\r\n\r\nC:\\two\\x.jpg\r\n\r\n"
                                "File date and time = Unknown\r\nFile size = Unknown");
}

} // namespace
