// Opening pictures from the recent and favorites items, Reload Image and Temporary File.
#include "QStringPrint.h"
#include "editing/EditTest.h"

#include "app/RecentLists.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

namespace {

using corvtest::UiSeams;
using edittest::pattern;
using edittest::rgb32;

// Fixture for opening pictures from the menu lists. The tests set the recent or favorites globals,
// refresh the menu and click an item, then compare the current picture, the caption, the lists and
// the message boxes.
class ListOpen : public edittest::EditTest {
protected:
    // Recent entries 1..3 on C:, the middle one shown through the File menu's item.
    void recent(const QStringList& paths)
    {
        // value() gives an empty string past the end of the list, so a shorter list also clears
        // the remaining entries up to the third. gRecent4 is left alone.
        gRecent1 = paths.value(0);
        gRecent2 = paths.value(1);
        gRecent3 = paths.value(2);
        UpdateRecentMenu();
    }
    // Includes the fourth entry, so that a test also notices a path moved into it.
    QStringList recentList() { return {gRecent1, gRecent2, gRecent3, gRecent4}; }
    // The state after a failed open: no current path, a bare caption, and the commands that need a
    // picture disabled or hidden. The frame stays visible, and the pointer must be back to normal.
    void checkNoPicture()
    {
        EXPECT_EQ(gCurrentImage, "");
        EXPECT_EQ(frm().Caption(), "Corvala");
        EXPECT_FALSE(frm().mnuSaveCopy->Enabled());
        EXPECT_FALSE(frm().mnuEdit->Visible());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        EXPECT_TRUE(frm().picFrame->Visible());
    }
};

TEST_F(ListOpen, RecentItemOpensWithoutMovingTheList)
{
    open(pattern(8, 8));
    const QString b = picture("C:\\Other\\b.bmp", 5, 7);
    const QString c = picture("C:\\Other\\c.bmp", 3, 3);
    recent({QString::fromLatin1(kPicture), b, c});
    gUseRecentDocuments = platform::True;
    frm().mnuLast2->fireClick();
    EXPECT_EQ(gCurrentImage, b);
    EXPECT_EQ(gCurrentImageName, "b.bmp");
    EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Other\\b.bmp]");
    // The size differs from the 8 x 8 picture opened first, so it shows that the picture itself
    // changed and not only the path.
    EXPECT_EQ(shown().size(), QSize(5, 7));
    EXPECT_EQ(recentList(), QStringList({QString::fromLatin1(kPicture), b, c, ""}));
    // Opening a picture also makes its folder the current one on that drive.
    EXPECT_EQ(platform::Drives::currentDir(QChar('C')), "C:\\Other");
    EXPECT_TRUE(frm().mnuSaveCopy->Enabled());
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(ListOpen, MissingRecentFileShowsTheDefaultPictureAndLeavesTheList)
{
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        // Each pass ends with no picture, so the next one has to open one again.
        open(pattern(8, 8));
        const QString gone = "C:\\Pics\\gone.bmp";
        recent({QString::fromLatin1(kPicture), gone, "C:\\x.bmp"});
        gKeepRecent = keep ? platform::True : platform::False;
        UiSeams::answerMsgBox(ui::kOK);
        frm().mnuLast2->fireClick();
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
                  "Unable to open the recent file:\r\n\r\nC:\\Pics\\gone.bmp\r\n\r\nFile not found...");
        EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKOnly + ui::kCritical);
        EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala");
        checkNoPicture();
        // With gKeepRecent on, the missing entry is dropped and C:\x.bmp moves up from third to
        // second. With it off, the list stays as it was.
        if (keep)
            EXPECT_EQ(recentList(), QStringList({QString::fromLatin1(kPicture), "C:\\x.bmp", "", ""}));
        else
            EXPECT_EQ(recentList(), QStringList({QString::fromLatin1(kPicture), gone, "C:\\x.bmp", ""}));
        // Clears the recorded boxes so the second pass again finds exactly one.
        UiSeams::reset();
    }
}

TEST_F(ListOpen, FloppyPathAsksForTheDisk)
{
    open(pattern(8, 8));
    const QString onFloppy = picture("A:\\Pics\\f.bmp", 4, 4);
    // The same file twice, with the drive letter in lower and in upper case. The first entry shows
    // that a small a: counts as the floppy drive too.
    recent({"a:\\Pics\\f.bmp", onFloppy});
    // The path is shown without its drive, and the drive is named separately in upper case, even
    // for the entry spelt a:.
    const QString question = "Insert the disk that contains the file:\r\n\r\nPics\\f.bmp\r\n\r\n...into Floppy Drive "
                             "A:\\\r\n\r\nPress the \"OK\" button to continue.";
    // Cancel: nothing changes.
    UiSeams::answerMsgBox(ui::kCancel);
    frm().mnuLast1->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, question);
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKCancel + ui::kInformation);
    EXPECT_EQ(gCurrentImage, QString::fromLatin1(kPicture));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    // OK with the disk in: opened.
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuLast1->fireClick();
    // The path keeps the spelling of the list entry, small drive letter included.
    EXPECT_EQ(gCurrentImage, "a:\\Pics\\f.bmp");
    // OK with no disk in the drive: the failure path with the drive's error.
    QDir(machine.hostDrive(QChar('A'))).removeRecursively();
    // Two answers are queued: one for the request to insert the disk, one for the error that
    // follows because the drive's folder is gone.
    UiSeams::answerMsgBox(ui::kOK);
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuLast2->fireClick();
    // The four boxes are the cancelled question, the accepted one, the question for the second
    // entry and its failure, so the error is at index 3.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 4u);
    EXPECT_TRUE(UiSeams::msgBoxes()[3].prompt.startsWith("Unable to open the recent file:\r\n\r\nA:\\Pics\\f.bmp\r\n\r\n"));
    EXPECT_TRUE(UiSeams::msgBoxes()[3].prompt.endsWith("Device unavailable...")) << UiSeams::msgBoxes()[3].prompt.toStdString();
    checkNoPicture();
}

TEST_F(ListOpen, OtherDrivesNeverAsk)
{
    open(pattern(8, 8));
    const QString b = picture("C:\\A\\b.bmp", 2, 2);
    recent({b});
    // No answer is queued, and none is needed: a path on C: opens without a question.
    frm().mnuLast1->fireClick();
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
    EXPECT_EQ(gCurrentImage, b);
}

TEST_F(ListOpen, FavoriteOpensAndAMissingOneStaysInTheList)
{
    open(pattern(8, 8));
    const QString b = picture("C:\\Fav\\b.bmp", 6, 2);
    // Slots count from 1 and menu items from 0, so slot 3 is opened through item 2 and slot 5
    // through item 4.
    gFavoriteFile[3] = b;
    gFavoriteFile[5] = "C:\\Fav\\gone.bmp";
    UpdateFavoritesMenu();
    gRecent1 = QString::fromLatin1(kPicture);
    // The missing file is in both lists, so one failed open shows how each list treats it.
    gRecent2 = "C:\\Fav\\gone.bmp";
    UpdateRecentMenu();
    frm().mnuFavoritesList(2)->fireClick();
    EXPECT_EQ(gCurrentImage, b);
    EXPECT_EQ(shown().size(), QSize(6, 2));
    EXPECT_EQ(gRecent2, "C:\\Fav\\gone.bmp"); // not added to the recent list

    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuFavoritesList(4)->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "Unable to open file from your favorites list:\r\n\r\nC:\\Fav\\gone.bmp\r\n\r\nFile not found...");
    checkNoPicture();
    // A favorite stays even when its file is missing; it has to be removed by the user.
    EXPECT_EQ(gFavoriteFile[5], "C:\\Fav\\gone.bmp");
    EXPECT_EQ(gRecent2, ""); // the vanished file left the recent list
}

TEST_F(ListOpen, UnsavedPictureIsAskedAboutFirst)
{
    open(pattern(8, 8));
    const QString b = picture("C:\\Other\\b.bmp", 5, 7);
    recent({b});
    frm().mnu90CW_Click(); // an edit: the picture is now the unsaved temporary one
    // Kept so that the check after No can tell that the unsaved picture is still the current one.
    const QString temp = gCurrentImage;
    ASSERT_EQ(temp, tempUntitled());
    UiSeams::answerMsgBox(ui::kNo);
    frm().mnuLast1->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "The current file has not been saved.\r\n\r\nDiscard changes and continue?");
    EXPECT_EQ(gCurrentImage, temp);
    // The same click again, this time agreeing to discard the changes, so the open goes through.
    UiSeams::answerMsgBox(ui::kYes);
    frm().mnuLast1->fireClick();
    EXPECT_EQ(gCurrentImage, b);
}

TEST_F(ListOpen, ReloadBringsBackTheFileAndKeepsThePictureWhenItIsGone)
{
    open(pattern(8, 8));
    // Another picture written under the same name is what Reload shows.
    ASSERT_TRUE(pattern(3, 4).save(machine.host(QString::fromLatin1(kPicture)), "BMP"));
    frm().mnuReloadImage_Click();
    EXPECT_EQ(shown(), rgb32(pattern(3, 4)));
    EXPECT_EQ(gCurrentImage, QString::fromLatin1(kPicture));

    // The file is deleted while its picture is on screen, so the reload has nothing to read.
    QFile::remove(machine.host(QString::fromLatin1(kPicture)));
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuReloadImage->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Unable to reload the current image file.\r\n\r\nFile not found...");
    // Unlike a failed open from a list, a failed reload keeps the picture and its caption, so
    // checkNoPicture() doesn't apply here.
    EXPECT_EQ(shown(), rgb32(pattern(3, 4)));
    EXPECT_EQ(frm().Caption(), "Corvala - [C:\\Pics\\p.bmp]");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_TRUE(frm().picFrame->Visible());
}

TEST_F(ListOpen, ReloadErasesTheSelection)
{
    open(pattern(20, 20));
    drag({2, 2}, {12, 12});
    // Guards the test: without a selection drawn first, the check after the reload would pass for
    // no reason.
    ASSERT_TRUE(frm().mSelectionDrawn);
    frm().mnuReloadImage_Click();
    EXPECT_FALSE(frm().mSelectionDrawn);
    EXPECT_EQ(shown(), rgb32(pattern(20, 20)));
}

TEST_F(ListOpen, TemporaryFile)
{
    open(pattern(8, 8));
    // Neither temporary picture: the message and no picture.
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuTempFile->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "Unable to import Corvala's temporary file.\r\n\r\nImage may have already been deleted and/or moved...");
    checkNoPicture();

    // Only the program folder's: that one.
    const QString app = gAppPath + "Untitled.BMP";
    // The path is joined without adding a separator, so gAppPath must already end in one. The 4 x
    // 3 size tells this picture from the 2 x 5 one used later.
    ASSERT_TRUE(pattern(4, 3).save(machine.host(app), "BMP"));
    frm().mnuTempFile->fireClick();
    EXPECT_EQ(gCurrentImage, app);
    EXPECT_EQ(frm().Caption(), "Corvala - [" + app + "]");
    EXPECT_EQ(shown(), rgb32(pattern(4, 3)));
    EXPECT_TRUE(frm().mnuSaveCopy->Enabled());

    // Already open: only the information.
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuTempFile->fireClick();
    // The first box is the failure at the start of the test. The successful import in between
    // added none, so this one is at index 1.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 2u);
    EXPECT_EQ(UiSeams::msgBoxes()[1].prompt, "The temporary image file that was last created is already open...");
    EXPECT_EQ(UiSeams::msgBoxes()[1].buttons, ui::kOKOnly + ui::kInformation);

    // The temporary folder's comes first.
    open(pattern(8, 8));
    // The program folder's file is still on disk, so both temporary pictures exist now and the
    // result shows which is preferred.
    ASSERT_TRUE(pattern(2, 5).save(machine.host(tempUntitled()), "BMP"));
    frm().mnuTempFile->fireClick();
    EXPECT_EQ(gCurrentImage, tempUntitled());
    EXPECT_EQ(shown(), rgb32(pattern(2, 5)));
}

// An entry spelt in another letter case names another file: when only its case twin is there,
// the entry is gone, and the twin is neither opened nor touched.
TEST_F(ListOpen, AnEntryInAnotherCaseIsNotItsCaseTwin)
{
    open(pattern(8, 8));
    picture("C:\\Cur\\cur.bmp", 4, 4);
    // Read before the click, to be compared byte by byte at the end.
    const QByteArray twin = machine.readFile("C:\\Cur\\cur.bmp");
    // Both the folder and the file name differ in case. No folder CUR exists, which is why the
    // error is "Path not found" and not "File not found".
    recent({"C:\\CUR\\Cur.Bmp"});
    gKeepRecent = platform::False;
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuLast1->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "Unable to open the recent file:\r\n\r\nC:\\CUR\\Cur.Bmp\r\n\r\nPath not found...");
    checkNoPicture();
    // Equal bytes show that the failed open did not write to the twin.
    EXPECT_EQ(machine.readFile("C:\\Cur\\cur.bmp"), twin);
}

} // namespace
