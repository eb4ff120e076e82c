// The favorites list: adding with its slot rules, clearing, the removal dialog, and the list
// played or saved as a slide show.
#include "QStringPrint.h"
#include "editing/EditTest.h"

#include "app/RecentLists.h"
#include "editor/SlideFileDialogs.h"
#include "imagefiles/Favorites.h"
#include "slideshow/FullViewFrm.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"

#include <QFile>
#include <unistd.h>

namespace {

using corvtest::UiSeams;
using edittest::pattern;

// Fixture for the favorites tests. gFavoriteFile is used from index 1 to FavoriteFileCount and an
// empty string marks a free slot, while the menu items and the lists returned here count from 0,
// so slot k sits at position k - 1: slot 9 is entry 8 of slotList().
class Favorites : public edittest::EditTest {
public:
    // Copies slots 1 to FavoriteFileCount and leaves out index 0 of the array. Free slots come
    // back as empty strings, so gaps stay visible to the caller.
    QStringList slotList()
    {
        QStringList out;
        for (int k = 1; k <= FavoriteFileCount; ++k)
            out << gFavoriteFile[size_t(k)];
        return out;
    }
    // Writes just the slots named and leaves the others as they were, then rebuilds the menu so
    // that it matches the array. An empty list therefore only refreshes the menu.
    void setSlots(std::initializer_list<std::pair<int, QString>> used)
    {
        for (auto& [k, p] : used)
            gFavoriteFile[size_t(k)] = p;
        UpdateFavoritesMenu();
    }
    // The visible favorites items' captions, in menu order.
    QStringList items()
    {
        // Hidden items are skipped, so a position in the result equals slot - 1 only while no
        // lower slot is free. With slots 2 and 9 used, the result has two entries, at 0 and 1.
        QStringList out;
        for (int i = 0; i < FavoriteFileCount; ++i)
            if (frm().mnuFavoritesList(i)->Visible())
                out << frm().mnuFavoritesList(i)->Caption();
        return out;
    }
    void add() { frm().mnuFavoritesAdd->fireClick(); }
    static QString title() { return "Corvala - [Add To Favorite Files List]"; }
};

TEST_F(Favorites, AddFillsTheLowestFreeSlotAndKeepsGaps)
{
    open(pattern(4, 4));
    // Slot 3 is the gap. Slots 6 to 20 are free as well, so a picture landing in slot 3 shows that
    // the lowest free slot is taken rather than the one after the last used.
    setSlots({{1, "C:\\1.bmp"}, {2, "C:\\2.bmp"}, {4, "C:\\4.bmp"}, {5, "C:\\5.bmp"}});
    add();
    EXPECT_EQ(gFavoriteFile[3], QString::fromLatin1(kPicture));
    // Slots 1 to 5 are now all filled, so the visible items have no gap before slot 3 and its
    // caption is at index 2.
    EXPECT_EQ(items().at(2), QString::fromLatin1(kPicture));
    EXPECT_TRUE(frm().mnuFavoritesLine1->Visible());
    EXPECT_TRUE(frm().mnuOrganize->Enabled());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(Favorites, AddRefusals)
{
    // One refusal: setUp brings the list into the state that makes adding fail, and prompt is the
    // exact message expected. The fixture is passed in because the lambdas capture nothing.
    struct Case {
        const char* name;
        std::function<void(Favorites&)> setUp;
        const char* prompt;
    };
    const Case cases[] = {
        {"duplicate under a drive letter in lower case", [](Favorites& t) { t.setSlots({{7, "c:\\Pics\\p.bmp"}}); },
         "This file is already in your favorites list..."},
        {"full list",
         [](Favorites& t) {
             // Fills slots 1 to 20 with f1.bmp to f20.bmp. None of them is the open picture, so
             // the refusal can't come from the duplicate rule. The array is written directly, and
             // setSlots({}) afterwards brings the menu up to date.
             for (int k = 1; k <= FavoriteFileCount; ++k)
                 gFavoriteFile[size_t(k)] = QStringLiteral("C:\\f%1.bmp").arg(k);
             t.setSlots({});
         },
         "Your favorites list is full, only 20 items may be added at one time.\r\n\r\nRemove an item or clear the list "
         "and try again..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // setSlots doesn't empty slots it isn't given, so entries from the previous case would
        // remain without this.
        gFavoriteFile.fill(QString());
        open(pattern(4, 4));
        c.setUp(*this);
        // Taken after setUp, so the comparison below covers just what add() does.
        const QStringList before = slotList();
        // The answer has to be queued before the click, because the message box opens and is
        // answered while the click is being handled.
        UiSeams::answerMsgBox(ui::kOK);
        add();
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, c.prompt);
        EXPECT_EQ(UiSeams::msgBoxes()[0].title, title());
        EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKOnly + ui::kInformation + ui::kMsgBoxHelpButton);
        EXPECT_EQ(UiSeams::msgBoxes()[0].context, 880);
        EXPECT_EQ(slotList(), before);
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        // Drops the recorded boxes, so that the next case again counts from zero and finds its own
        // box at index 0.
        UiSeams::reset();
    }
}

TEST_F(Favorites, TheTemporaryPictureIsRefusedAndNoPictureDoesNothing)
{
    open(pattern(4, 4));
    // Rotating is an edit, which turns the shown picture into the temporary one. The assertion
    // below makes sure of that before the refusal is tested.
    frm().mnu90CW_Click();
    ASSERT_EQ(gCurrentImage, tempUntitled());
    UiSeams::answerMsgBox(ui::kOK);
    add();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "You may not add \"Untitled.BMP\" (a temporary image) to your favorites list...");
    // QStringList(20) holds 20 null strings. Qt compares a null string equal to an empty one, so
    // this means that no slot is in use.
    EXPECT_EQ(slotList(), QStringList(20));

    // An empty path stands for no picture. No answer is queued, and the box count below stays at
    // 1, which is the box from the first half.
    gCurrentImage.clear();
    add();
    EXPECT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(slotList(), QStringList(20));
}

TEST_F(Favorites, ClearAsksFirst)
{
    open(pattern(4, 4));
    setSlots({{2, "C:\\2.bmp"}, {9, "C:\\9.bmp"}});
    UiSeams::answerMsgBox(ui::kNo);
    frm().mnuFavoritesClear->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Remove all of the images from your favorite files list?");
    EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala - [Clear Favorite Files List]");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kYesNo + ui::kQuestion + ui::kMsgBoxHelpButton);
    EXPECT_EQ(UiSeams::msgBoxes()[0].context, 900);
    // After No, both entries are still on the menu. The second click below then goes through the
    // same question with Yes.
    EXPECT_EQ(items().size(), 2);
    UiSeams::answerMsgBox(ui::kYes);
    frm().mnuFavoritesClear->fireClick();
    EXPECT_EQ(slotList(), QStringList(20));
    EXPECT_TRUE(items().isEmpty());
    // With the last entry gone, the separator is hidden and Organize is disabled, the reverse of
    // what adding a file leads to.
    EXPECT_FALSE(frm().mnuFavoritesLine1->Visible());
    EXPECT_FALSE(frm().mnuOrganize->Enabled());
}

TEST_F(Favorites, RemoveDialog)
{
    open(pattern(4, 4));
    // The same path is in slots 4 and 9 on purpose, to show which of two equal entries a removal
    // takes. The gaps make row numbers differ from slot numbers.
    setSlots({{2, "C:\\a.bmp"}, {4, "c:\\Pics\\p.bmp"}, {9, "c:\\Pics\\p.bmp"}, {12, "C:\\z.bmp"}});
    // The callback runs while the dialog is open, which is during the menu click further down, so
    // it has to be registered before that click.
    UiSeams::answerModalForm("frmFavorites", [](ui::Form& form) {
        auto& d = static_cast<frmFavorites&>(form);
        // Free slots get no row: rows 0 to 3 stand for slots 2, 4, 9 and 12.
        EXPECT_EQ(d.ListRemove->Items(), QStringList({"C:\\a.bmp", "c:\\Pics\\p.bmp", "c:\\Pics\\p.bmp", "C:\\z.bmp"}));
        // The current picture is preselected (first equal row, case aside).
        EXPECT_EQ(d.ListRemove->SelectedIndices(), QList<int>({1}));
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        // Nothing selected: the dialog stays.
        d.ListRemove->setSelected(1, false);
        UiSeams::answerMsgBox(ui::kOK);
        QTest::mouseClick(d.CmdRemove, Qt::LeftButton);
        EXPECT_TRUE(frmFavorites::isLoaded());
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Select a file to remove from the list and then try again...");
        // No to the question: rows and selection kept.
        d.ListRemove->setSelected(0, true);
        // Row 2 was built from slot 9, but its text also equals slot 4. The slots checked after
        // the dialog show which one is emptied.
        d.ListRemove->setSelected(2, true);
        UiSeams::answerMsgBox(ui::kNo);
        QTest::mouseClick(d.CmdRemove, Qt::LeftButton);
        EXPECT_TRUE(frmFavorites::isLoaded());
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Remove the selected file(s) from your favorites list?");
        EXPECT_EQ(d.ListRemove->SelectedIndices(), QList<int>({0, 2}));
        // Yes: each selected row empties the first slot equal to it, in place.
        UiSeams::answerMsgBox(ui::kYes);
        QTest::mouseClick(d.CmdRemove, Qt::LeftButton);
        EXPECT_FALSE(frmFavorites::isLoaded());
    });
    frm().mnuFavoritesRemove->fireClick();
    // Row 0 empties slot 2. Row 2 empties slot 4, the first slot with that text, so slot 9
    // survives at index 8 and slot 12 at index 11. Nothing moves up to close the gaps.
    QStringList expected(20);
    expected[8] = "c:\\Pics\\p.bmp";
    expected[11] = "C:\\z.bmp";
    EXPECT_EQ(slotList(), expected);
    EXPECT_EQ(items(), QStringList({"c:\\Pics\\p.bmp", "C:\\z.bmp"}));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(Favorites, RemoveDialogCancelAndDoubleClick)
{
    open(pattern(4, 4));
    setSlots({{3, "C:\\far\\away\\b.bmp"}});
    UiSeams::answerModalForm("frmFavorites", [](ui::Form& form) {
        auto& d = static_cast<frmFavorites&>(form);
        // The only entry is not the open picture, so no row is preselected.
        EXPECT_EQ(d.ListRemove->SelCount(), 0);
        UiSeams::answerMsgBox(ui::kOK);
        // visualItemRect gives viewport coordinates, and item views take their mouse events on the
        // viewport, so the double click goes there and not to the list widget itself.
        const QRect row = d.ListRemove->visualItemRect(d.ListRemove->item(0));
        QTest::mouseDClick(d.ListRemove->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Complete path to selected file:\r\n\r\nC:\\far\\away\\b.bmp");
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    frm().mnuFavoritesRemove->fireClick();
    // Cancel leaves the slot as it was.
    EXPECT_EQ(gFavoriteFile[3], "C:\\far\\away\\b.bmp");
}

TEST_F(Favorites, ViewAndSaveTakeTheUsedSlotsInOrder)
{
    open(pattern(4, 4));
    // Empty list: the boxes and nothing else.
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuViewFavorites->fireClick();
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuSaveFavoritesAsShow->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 2u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "You don't have any files in your favorites list.\r\n\r\nNothing to view, add "
                                             "files to your favorite files list and then try again...");
    EXPECT_EQ(UiSeams::msgBoxes()[1].prompt, "You don't have any files in your favorites list.\r\n\r\nNothing to save, add "
                                             "files to your favorite files list and then try again...");
    EXPECT_FALSE(FullViewFrm::isLoaded());

    const QString a = picture("C:\\F\\a.bmp", 3, 3), b = picture("C:\\F\\b.bmp", 3, 3), c = picture("C:\\G\\c.bmp", 3, 3);
    setSlots({{2, a}, {7, b}, {19, c}});
    // Leftovers of an earlier show: description 1 lies inside the coming three-picture show and
    // file 5 beyond its end. Both must be blank after the list is loaded, which is checked at the
    // end of the test.
    gSlideDescription[1] = "old";
    gSlideFile[5] = "old";
    UiSeams::answerModalForm("SaveSlideFile", [](ui::Form& form) {
        auto& d = static_cast<SaveSlideFile&>(form);
        EXPECT_EQ(d.txtFilename->Text(), "Untitled.cvq");
        // The show goes into the root of C:, so the pictures' relative paths keep their folder, as
        // in F\a.bmp.
        d.Dir1->setPath("C:\\");
        d.txtFilename->setText("favs.cvq");
        UiSeams::answerMsgBox(ui::kYes);
        QTest::mouseClick(d.CmdOK, Qt::LeftButton);
    });
    frm().mnuSaveFavoritesAsShow->fireClick();
    EXPECT_EQ(gSlideCount, 3);
    EXPECT_TRUE(gSaveFromArray);
    EXPECT_EQ(gLastSlideShow, "C:\\favs.cvq");
    // Only the end of the file is compared below, so what precedes the entries is not checked
    // here.
    const QString show = QString::fromLatin1(machine.readFile("C:\\favs.cvq"));
    // Stored relative to the show's folder, in slot order, with empty descriptions.
    EXPECT_TRUE(show.endsWith("\"F\\a.bmp\"\r\n\"\"\r\n\"F\\b.bmp\"\r\n\"\"\r\n\"G\\c.bmp\"\r\n\"\"\r\n"))
        << show.toStdString();
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    frm().mnuViewFavorites->fireClick();
    // Slide arrays count from 0 and have no gaps: slots 2, 7 and 19 become slides 0, 1 and 2.
    EXPECT_EQ(gSlideFile[0], a);
    EXPECT_EQ(gSlideFile[1], b);
    EXPECT_EQ(gSlideFile[2], c);
    EXPECT_EQ(gSlideFile[3], "");
    EXPECT_EQ(gSlideFile[5], "");
    EXPECT_EQ(gSlideDescription[1], "");
    EXPECT_TRUE(gFullViewIsShow);
    EXPECT_TRUE(gShowStartedDirect);
    EXPECT_TRUE(FullViewFrm::isLoaded());
}

TEST_F(Favorites, ShiftOneAndTwoPlayAndSave)
{
    open(pattern(4, 4));
    UiSeams::answerMsgBox(ui::kOK);
    // Shift+1 and Shift+2 arrive as the characters they type on a US keyboard, ! and @. The list
    // is empty, so each command stops at its own message, which is enough to tell which one ran.
    key(Qt::Key_Exclam, Qt::ShiftModifier);
    UiSeams::answerMsgBox(ui::kOK);
    key(Qt::Key_At, Qt::ShiftModifier);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 2u);
    EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.contains("Nothing to view"));
    EXPECT_TRUE(UiSeams::msgBoxes()[1].prompt.contains("Nothing to save"));
}

// A rename carries the first slot whose own path names the renamed file (its drive letter in
// either case); a slot naming another file (a.jpg beside A.JPG, a hard link, a folder's case
// twin that is not there) stays.
TEST_F(Favorites, RenameTakesTheFirstSlotNamingThatVeryFile)
{
    open(pattern(4, 4), "C:\\x\\old.jpg", "JPG");
    // On a case-sensitive host this is a second file beside old.jpg. It is written by host path,
    // which fixes the exact spelling of its name.
    machine.writeHostFile(machine.hostDrive('C') + "/x/OLD.JPG", "another picture");
    ASSERT_TRUE(QFile::link(machine.host("C:\\x\\old.jpg"), machine.host("C:\\x\\soft.jpg")));
    // link() returns 0 on success. A hard link is the same file under another name, so comparing
    // file identity instead of paths would wrongly match slot 3.
    ASSERT_EQ(::link(machine.host("C:\\x\\old.jpg").toLocal8Bit().constData(),
                     machine.host("C:\\x\\hard.jpg").toLocal8Bit().constData()), 0);
    // Slot 6 is the first that names the file, with just the drive letter's case differing. Slot 5
    // differs in the folder's case, and slot 8 matches exactly but comes later, so it keeps the
    // old path.
    setSlots({{2, "C:\\x\\OLD.JPG"}, {3, "C:\\x\\hard.jpg"}, {4, "C:\\x\\soft.jpg"}, {5, "C:\\X\\old.jpg"},
              {6, "c:\\x\\old.jpg"}, {8, "C:\\x\\old.jpg"}});
    // Typed without an extension; the new path gets .JPG.
    UiSeams::answerInputBox("new");
    frm().mnuRenameCurrentImg->fireClick();
    EXPECT_EQ(gCurrentImage, "C:\\x\\new.JPG");
    // mid(1, 7) covers slots 2 to 8. The empty string is slot 7, which was never filled.
    EXPECT_EQ(slotList().mid(1, 7), QStringList({"C:\\x\\OLD.JPG", "C:\\x\\hard.jpg", "C:\\x\\soft.jpg", "C:\\X\\old.jpg",
                                                 "C:\\x\\new.JPG", "", "C:\\x\\old.jpg"}));
    // Slots 1 and 7 are hidden, so index 4 among the visible items is slot 6.
    EXPECT_EQ(items().at(4), "C:\\x\\new.JPG");
}

// cur.bmp and CUR.BMP side by side, CUR.BMP shown: it is added though cur.bmp is a favourite,
// and Remove Favorite File(s) starts on its own row, so Remove takes its slot, not the twin's.
TEST_F(Favorites, TheShownPicturesOwnSlotNeverItsCaseTwins)
{
    open(pattern(4, 4), "C:\\Cur\\CUR.BMP");
    machine.writeHostFile(machine.hostDrive('C') + "/Cur/cur.bmp", "the twin");
    setSlots({{1, "C:\\Cur\\cur.bmp"}});
    add();
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    ASSERT_EQ(slotList().mid(0, 2), QStringList({"C:\\Cur\\cur.bmp", "C:\\Cur\\CUR.BMP"}));
    // Filled inside the callback and checked once the dialog has closed, hence the capture by
    // reference.
    QList<int> preselected;
    UiSeams::answerModalForm("frmFavorites", [&](ui::Form& form) {
        auto& d = static_cast<frmFavorites&>(form);
        preselected = d.ListRemove->SelectedIndices();
        UiSeams::answerMsgBox(ui::kYes);
        QTest::mouseClick(d.CmdRemove, Qt::LeftButton);
    });
    frm().mnuFavoritesRemove->fireClick();
    // Row 1 is the shown picture's own entry in slot 2; row 0 is the twin. A match that ignored
    // case would have selected row 0 and removed the wrong entry.
    EXPECT_EQ(preselected, QList<int>({1}));
    EXPECT_EQ(slotList().mid(0, 2), QStringList({"C:\\Cur\\cur.bmp", ""}));
    EXPECT_EQ(machine.readFile("C:\\Cur\\cur.bmp"), "the twin");
}

} // namespace
