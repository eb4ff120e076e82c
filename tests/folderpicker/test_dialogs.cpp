// Favorite Folder, Select Quick Folders and Browse Quick Folder.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "PickerTest.h"
#include "RecordingHelp.h"
#include "RecordingLauncher.h"
#include "app/SystemHelpers.h"
#include "folderpicker/frmBrowseQuick.h"
#include "folderpicker/frmFavFolder.h"
#include "folderpicker/frmQuickFolders.h"
#include "platform/Help.h"
#include "ui/PictureBox.h"

using namespace pickertest;

namespace {

class DialogTest : public PickerTest {
protected:
    void SetUp() override
    {
        PickerTest::SetUp();
        machine.makeDir("C:\\Fav\\Sub");
        machine.makeDir("C:\\Pics");
        InitHelp(0);
    }
    // Runs Browse Quick Folder inside a handler that plays the user's part.
    void onBrowse(std::function<void(frmBrowseQuick&)> user)
    {
        ui::setModalFormHandler([this, user](ui::Form& f) {
            auto* b = dynamic_cast<frmBrowseQuick*>(&f);
            // The assertion leaves only this lambda, which is enough to keep a form of the wrong
            // type from being dereferenced below.
            ASSERT_NE(b, nullptr);
            browseCaptions << b->Caption();
            user(*b);
        });
    }
    QStringList browseCaptions;
};

// This is 53 characters long, 54 with a closing backslash, so it exceeds the 40 characters allowed
// for a name.
const QString kLong = "C:\\A folder with a rather long name\\and more below it";

} // namespace

// ---- Favorite Folder -------------------------------------------------------------------------

TEST_F(DialogTest, FavoriteFolderShowsTheFolderAndItsDriveSpace)
{
    // The lower-case drive letter is deliberate: the path label shows the stored text unchanged,
    // while the free space label shows the drive as C:\.
    gFavoriteFolder = "c:\\Fav";
    frmFavFolder& f = frmFavFolder::instance();
    EXPECT_EQ(f.Caption(), "Favorite Folder");
    EXPECT_EQ(f.HelpContextID(), 970);
    EXPECT_EQ(f.lblPath->Caption(), "c:\\Fav");
    EXPECT_EQ(f.Dir1->Path().toUpper(), "C:\\FAV");
    EXPECT_EQ(f.lblSpace->Caption(), "Free Space on Drive C:\\  =");
    // The amount depends on the machine, so only its form is checked: digits in groups of three
    // with a comma, point, space or no-break space between them, as in "1,234,567 bytes...".
    EXPECT_TRUE(QRegularExpression("^\\d{1,3}([,. \\x{a0}]\\d{3})* bytes\\.\\.\\.$").match(f.lblFreeSpace->Caption()).hasMatch())
        << f.lblFreeSpace->Caption().toStdString();
    EXPECT_TRUE(f.CmdOK->Default());
    EXPECT_TRUE(f.CmdCancel->Cancel());
    EXPECT_EQ(f.CmdNewFolder->Caption(), "&New Folder");
    EXPECT_NE(f.CmdFF2, nullptr);
    EXPECT_EQ(f.CmdFF, nullptr);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    f.CmdOK_Click();
    EXPECT_FALSE(frmFavFolder::isLoaded());
    // Compared in upper case because the list may return the path with a different drive letter
    // case than the stored one.
    EXPECT_EQ(gFavoriteFolder.toUpper(), "C:\\FAV") << "OK without touching the lists keeps the folder";
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kHourglass) << "the opener sets the default pointer";
}

TEST_F(DialogTest, FavoriteFolderOkTakesTheListPathAsItIs)
{
    gFavoriteFolder = "C:\\Fav";
    frmFavFolder::instance().Dir1->setPath("C:\\Fav\\Sub");
    // OK stores the path and unloads the dialog, so the next instance() call loads a new one that
    // starts from the value just stored.
    frmFavFolder::instance().CmdOK_Click();
    EXPECT_EQ(gFavoriteFolder, "C:\\Fav\\Sub");

    frmFavFolder::instance().Dir1->setPath("A:\\");
    frmFavFolder::instance().CmdOK_Click();
    EXPECT_EQ(gFavoriteFolder, "A:\\") << "only a root ends in a backslash";

    frmFavFolder::instance().Dir1->setPath("C:\\Pics");
    frmFavFolder::instance().CmdCancel_Click();
    // Cancel drops the move to C:\Pics, so the value from the previous OK remains.
    EXPECT_EQ(gFavoriteFolder, "A:\\");
}

TEST_F(DialogTest, FavoriteFolderThatNoLongerExists)
{
    // Gives the list a known place to fall back on: it opens on the current directory when the
    // stored folder is gone. The label still shows the stored path, and no message appears.
    platform::Drives::setCurrentDir("C:\\Pics");
    gFavoriteFolder = "C:\\Removed";
    frmFavFolder& f = frmFavFolder::instance();
    EXPECT_EQ(f.Dir1->Path(), "C:\\Pics");
    EXPECT_EQ(f.lblPath->Caption(), "C:\\Removed");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DialogTest, MyDocumentsOpensOrOffersToCreateTheFolder)
{
    const QString myDocs = "C:\\My Documents";
    const QString question = "The following directory does not exist:\r\n\r\n" + myDocs + "\r\n\r\nWould you like to create it now?";
    frmFavFolder& f = frmFavFolder::instance();

    f.CmdMyDocuments_Click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(f.Dir1->Path(), myDocs);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    // Gone: No changes nothing, Yes creates it.
    f.Dir1->setPath("C:\\Pics");
    QFile::remove(machine.hostDrive('C') + "/My Documents");
    // If the folder were still there, the click would simply open it and the question tested below
    // would never be asked.
    ASSERT_FALSE(platform::pathExists(myDocs));
    // Needed because an unanswered box returns OK, which is neither of the two answers this
    // question offers.
    msgAnswers.push_back(ui::kNo);
    f.CmdMyDocuments_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, question);
    EXPECT_EQ(boxes[0].buttons, ui::kQuestion + ui::kYesNo);
    EXPECT_EQ(gMsgAnswer, ui::kNo);
    EXPECT_EQ(f.Dir1->Path(), "C:\\Pics");
    EXPECT_FALSE(platform::pathExists(myDocs));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    msgAnswers.push_back(ui::kYes);
    f.CmdMyDocuments_Click();
    EXPECT_TRUE(platform::folderExists(myDocs));
    EXPECT_EQ(f.Dir1->Path(), myDocs);

    // A file in its place: it exists, but the list cannot open it.
    boxes.clear();
    // Moves the list off the folder before it is deleted, and gives the last check a known path
    // that must survive the failure.
    f.Dir1->setPath("C:\\Pics");
    QDir(machine.hostDrive('C') + "/My Documents").removeRecursively();
    machine.writeFile(myDocs, "not a folder");
    // A file with that name counts as existing, so the offer to create the folder is skipped and
    // the failure comes only when the list tries to change to it.
    f.CmdMyDocuments_Click();
    EXPECT_EQ(prompts(), QStringList({"Unable to change current directory to your My Documents folder..."}));
    EXPECT_EQ(f.Dir1->Path(), "C:\\Pics");
}

TEST_F(DialogTest, ExploreStartsTheExplorerWithTheFolderAsAnArgument)
{
    auto& launcher = corvtest::RecordingLauncher::instance();
    frmFavFolder& f = frmFavFolder::instance();
    f.Dir1->setPath("C:\\Fav\\Sub");
    f.CmdExplore_Click();
    ASSERT_EQ(launcher.calls().size(), 1);
    EXPECT_EQ(launcher.calls()[0].args.last(), machine.host("C:\\Fav\\Sub"));
    EXPECT_TRUE(frmFavFolder::isLoaded());

    ui::Screen::setMousePointer(ui::kHourglass);
    f.CmdExplore_Click();
    EXPECT_EQ(launcher.calls().size(), 1) << "busy: nothing happens";
    // The hourglass makes the command return at once, so without this reset the failure case below
    // would show no box.
    ui::Screen::setMousePointer(ui::kDefault);

    // From here on a launch fails with a file-not-found error, whose text ends up in the message.
    launcher.setNothingInstalled();
    f.CmdExplore_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error, unable to start Windows Explorer to show selected directory.\r\n\r\n" +
                                   desc(platform::err::FileNotFound) + "...");
    EXPECT_EQ(boxes[0].buttons, ui::kCritical);
}

TEST_F(DialogTest, HelpButtonsOpenTheirTopics)
{
    frmFavFolder::instance().CmdHelp_Click();
    frmQuickFolders::instance().CmdHelp_Click();
    // Both dialogs report to the same record, in click order. The first number is the context ID
    // that the Favorite Folder form itself carries.
    const auto calls = corvtest::RecordingHelp::calls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].command, platform::HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 970);
    EXPECT_EQ(calls[0].helpFile, gAppHelpFile);
    EXPECT_EQ(calls[1].data, 1050);
}

// ---- Quick folders ---------------------------------------------------------------------------

TEST_F(DialogTest, QuickFoldersLoadTheWorkingCopyWithNamesSelected)
{
    // Set before instance(), because the form copies the stored names and paths into its controls
    // when it loads.
    gQuickFolder2 = "Pictures";
    gQuickFolderPath2 = "C:\\Pics\\";
    frmQuickFolders& q = frmQuickFolders::instance();
    EXPECT_EQ(q.Caption(), "Select Quick Folders");
    EXPECT_EQ(q.txtName2->Text(), "Pictures");
    EXPECT_EQ(q.lblPath2->Caption(), "C:\\Pics\\");
    EXPECT_EQ(q.txtName2->SelStart(), 0);
    // The selection covers all 8 letters of Pictures, so typing replaces the name.
    EXPECT_EQ(q.txtName2->SelLength(), 8);
    EXPECT_EQ(q.txtName1->MaxLength(), 40);
    EXPECT_EQ(q.CmdBrowse3->Caption(), "Bro&wse");
    EXPECT_EQ(q.CmdClear4->ToolTipText(), "Stop using quick folder 4.");
}

TEST_F(DialogTest, NameWithoutPathIsRefusedNamingTheFirstOffender)
{
    // A complete pair in slot 4 shows that a refused OK leaves stored folders alone. Slots 1 and 2
    // both lack a path, and only the lower number is reported.
    gQuickFolder4 = "Stored";
    gQuickFolderPath4 = "C:\\Pics\\";
    frmQuickFolders& q = frmQuickFolders::instance();
    q.txtName1->setText("First");
    q.txtName2->setText("Second");
    q.CmdOK_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "A shortcut name for \"Quick Folder 1\" was entered but a directory was not selected.\r\n\r\n"
                               "Press the Browse button to select a folder and then try again...");
    EXPECT_EQ(boxes[0].buttons, ui::kInformation);
    EXPECT_TRUE(frmQuickFolders::isLoaded());
    // The check comes before the storing, so the refused name does not reach the global.
    EXPECT_TRUE(gQuickFolder1.isEmpty());
    EXPECT_EQ(gQuickFolder4, "Stored");
}

TEST_F(DialogTest, BrowseFillsPathAndEmptyNameAndOkStoresThem)
{
    // The folder must exist, or the browser's list could not be set to it.
    machine.makeDir(kLong);
    frmQuickFolders& q = frmQuickFolders::instance();
    onBrowse([](frmBrowseQuick& b) {
        EXPECT_EQ(b.Dir1->Path(), "C:\\") << "an empty path leaves the lists where they open";
        b.Dir1->setPath(kLong);
        b.CmdOK_Click();
    });
    q.CmdBrowse3_Click();
    EXPECT_EQ(browseCaptions, QStringList({"Select Quick Folder 3"}));
    EXPECT_FALSE(frmBrowseQuick::isLoaded());
    EXPECT_EQ(gQuickFolderIndex, 3);
    // The browser returns a folder with a closing backslash, although the list path has none.
    EXPECT_EQ(q.lblPath3->Caption(), kLong + "\\");
    // The empty name takes the path, cut to the 40 characters the text box allows. The cut falls
    // just after "and ", so the closing space is part of the expected name.
    EXPECT_EQ(q.txtName3->Text(), (kLong + "\\").left(40));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);

    // Emptied again: OK puts the path back as the name.
    q.txtName3->setText("");
    q.CmdOK_Click();
    EXPECT_FALSE(frmQuickFolders::isLoaded());
    // OK applies the same cut of 40 to the name it fills in, while the path is stored at full
    // length.
    EXPECT_EQ(gQuickFolder3, (kLong + "\\").left(40));
    EXPECT_EQ(gQuickFolderPath3, kLong + "\\");
    // A slot with neither name nor path is accepted and stays empty.
    EXPECT_TRUE(gQuickFolder1.isEmpty());
    EXPECT_TRUE(gQuickFolderPath1.isEmpty());
}

TEST_F(DialogTest, BrowseStartsOnThePathAndReturnsRootsAndUpperCaseLetters)
{
    gQuickFolder1 = "Mine";
    gQuickFolderPath1 = "C:\\Pics\\";
    frmQuickFolders& q = frmQuickFolders::instance();
    onBrowse([](frmBrowseQuick& b) {
        // The stored path ends in a backslash, the list path does not; the browser must open on
        // the folder all the same.
        EXPECT_EQ(b.Dir1->Path(), "C:\\Pics");
        b.Dir1->setPath("A:\\");
        b.CmdOK_Click();
    });
    // Clicking the path label opens the browser just as the Browse button of that slot does.
    q.lblPath1_Click();
    EXPECT_EQ(q.lblPath1->Caption(), "A:\\") << "a root keeps its one backslash";
    EXPECT_EQ(q.txtName1->Text(), "Mine") << "a name is kept";

    onBrowse([](frmBrowseQuick& b) {
        b.Dir1->setPath("c:\\Pics");
        b.CmdOK_Click();
    });
    q.CmdBrowse2_Click();
    // From c:\Pics, the result gets an upper-case drive letter and a closing backslash.
    EXPECT_EQ(q.lblPath2->Caption(), "C:\\Pics\\") << "the drive letter in upper case, the folder as it is spelled";

    // Cancel in the browser leaves the working copy.
    onBrowse([](frmBrowseQuick& b) {
        b.Dir1->setPath("C:\\Fav");
        b.CmdCancel_Click();
    });
    q.CmdBrowse1_Click();
    EXPECT_EQ(q.lblPath1->Caption(), "A:\\");
}

TEST_F(DialogTest, ClearAndCancelKeepTheStoredFoldersApart)
{
    gQuickFolder2 = "Two";
    gQuickFolderPath2 = "C:\\Pics\\";
    gQuickFolder3 = "Three";
    gQuickFolderPath3 = "C:\\Fav\\";

    frmQuickFolders& q = frmQuickFolders::instance();
    // Clearing and browsing change only the controls of the open form. The globals are written by
    // its OK button, so Cancel leaves both edits without effect.
    q.CmdClear2_Click();
    onBrowse([](frmBrowseQuick& b) { b.CmdOK_Click(); });
    q.CmdBrowse4_Click();
    q.CmdCancel_Click();
    EXPECT_EQ(gQuickFolder2, "Two");
    EXPECT_TRUE(gQuickFolderPath4.isEmpty());

    // A new form reads the globals again, so the name cleared in the cancelled form is back.
    frmQuickFolders& again = frmQuickFolders::instance();
    EXPECT_EQ(again.txtName2->Text(), "Two");
    again.CmdClear2_Click();
    EXPECT_TRUE(again.txtName2->Text().isEmpty());
    EXPECT_TRUE(again.lblPath2->Caption().isEmpty());
    // Clearing empties name and path together, so OK does not refuse the slot and stores both as
    // empty. Slot 3 passes through unchanged.
    again.CmdOK_Click();
    EXPECT_TRUE(gQuickFolder2.isEmpty());
    EXPECT_TRUE(gQuickFolderPath2.isEmpty());
    EXPECT_EQ(gQuickFolder3, "Three");
}

TEST_F(DialogTest, BrowserIndexOutsideOneToThreeCountsAsFour)
{
    frmQuickFolders& q = frmQuickFolders::instance();
    // The browser takes its starting folder from this label and writes its result back to it, so
    // the Quick Folders form has to be loaded first.
    q.lblPath4->setCaption("C:\\Fav\\");
    gQuickFolderIndex = 9;
    // Opened directly, because the Browse buttons would set the index to their own slot and
    // overwrite the 9.
    frmBrowseQuick& b = frmBrowseQuick::instance();
    EXPECT_EQ(b.Caption(), "Select Quick Folder 4");
    EXPECT_EQ(b.Dir1->Path(), "C:\\Fav");
    b.Dir1->setPath("C:\\Pics");
    b.CmdOK_Click();
    EXPECT_EQ(q.lblPath4->Caption(), "C:\\Pics\\");
    // The name was empty, so it takes the path, whole this time since 8 characters are within the
    // limit.
    EXPECT_EQ(q.txtName4->Text(), "C:\\Pics\\");
}
