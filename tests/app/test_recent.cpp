// The recent lists and the two list menus of the main window.
#include <gtest/gtest.h>

#include "TestMachine.h"
#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/Form.h"

#include <QDir>
#include <QFile>

namespace {

// Gathers the seven separate variables in list order, newest first. Unused places stay in as empty
// texts, so the result has seven entries whatever the list holds.
QStringList recentList()
{
    return {gRecent1, gRecent2, gRecent3, gRecent4, gRecent5, gRecent6, gRecent7};
}

// Fixture for the list routines. It loads no main window; a test that needs the menus asks for one
// itself. Recent Documents are off by default, so only the test that turns them on writes to the
// system's list.
class RecentTest : public corvtest::MachineTest {
protected:
    void SetUp() override
    {
        ResetModuleVariables();
        gAppPath = machine.programDir();
        gKeepRecent = platform::True;
        gUseRecentDocuments = platform::False;
    }
    void TearDown() override
    {
        // The forms go before the variables are cleared, so no window is left showing lists that
        // have been emptied beneath it.
        ui::destroyAllForms();
        ResetModuleVariables();
    }
    // An existing picture file on C:.
    QString existing(const QString& name)
    {
        // Adding to the list does not look at the disk, so most tests use invented paths. Removal
        // does look, which is why a kept entry needs a real file.
        const QString path = QStringLiteral("C:\\Pics\\") + name;
        machine.writeFile(path, "x");
        return path;
    }
};

TEST_F(RecentTest, AddKeepsNewestFirstAndDropsTheEighth)
{
    for (int i = 1; i <= 8; ++i) {
        // A named variable is needed because AddRecentFile takes the text by reference and may
        // rewrite it.
        QString p = QStringLiteral("C:\\P\\%1.bmp").arg(i);
        AddRecentFile(p);
    }
    EXPECT_EQ(recentList(), (QStringList{"C:\\P\\8.bmp", "C:\\P\\7.bmp", "C:\\P\\6.bmp", "C:\\P\\5.bmp", "C:\\P\\4.bmp",
                                         "C:\\P\\3.bmp", "C:\\P\\2.bmp"}));
}

TEST_F(RecentTest, AddUpperCasesTheDriveLetterUnlessAlreadyListed)
{
    QString p = QStringLiteral("c:\\pics\\a.bmp");
    AddRecentFile(p);
    EXPECT_EQ(p, "C:\\pics\\a.bmp");
    EXPECT_EQ(gRecent1, "C:\\pics\\a.bmp");

    QString other = QStringLiteral("d:\\b.bmp");
    AddRecentFile(other);
    // Listed in another case: no change to the list nor to the caller's text.
    QString again = QStringLiteral("c:\\PICS\\A.BMP");
    AddRecentFile(again);
    // A path already listed is not moved to the front either: a.bmp stays second, behind the later
    // b.bmp.
    EXPECT_EQ(again, "c:\\PICS\\A.BMP");
    EXPECT_EQ(recentList().mid(0, 2), (QStringList{"D:\\b.bmp", "C:\\pics\\a.bmp"}));
}

TEST_F(RecentTest, NothingJoinsWithKeepRecentOffOrAnEmptyPath)
{
    QString empty;
    AddRecentFile(empty);
    gKeepRecent = platform::False;
    QString p = QStringLiteral("c:\\a.bmp");
    AddRecentFile(p);
    // The caller's drive letter is left in lower case too, so the switch is tested before the path
    // is changed.
    EXPECT_EQ(p, "c:\\a.bmp");
    EXPECT_TRUE(gRecent1.isEmpty());
}

TEST_F(RecentTest, RecentDocumentsGetTheFileEvenWithKeepRecentOff)
{
    gUseRecentDocuments = platform::True;
    gKeepRecent = platform::False;
    QString p = existing(QStringLiteral("doc.bmp"));
    // The two switches are independent: the system's list gets the file although the program's own
    // list is off.
    AddRecentFile(p);
    QFile list(platform::recentlyUsedFile());
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_TRUE(list.readAll().contains("doc.bmp"));
}

TEST_F(RecentTest, ShowsJoinOnlyAsFullPathsLongerThanSeven)
{
    // C:\a.cv has exactly 7 characters and is refused, while C:\ab.cvq has 9 and joins. show.cvq
    // is long enough at 8 but is not a full path.
    struct Case {
        const char* path;
        bool joins;
    } cases[] = {{"show.cvq", false}, {"C:\\a.cv", false}, {"C:\\ab.cvq", true}, {"", false}};
    for (const Case& c : cases) {
        gRecentShow.fill(QString());
        QString p = QString::fromLatin1(c.path);
        AddRecentShow(p);
        EXPECT_EQ(!gRecentShow[1].isEmpty(), c.joins) << c.path;
    }
    gRecentShow.fill(QString());
    // Slots 1 to 20 are used, so the 21st show pushes out the first and leaves 2.cvq in slot 20.
    for (int i = 1; i <= 21; ++i) {
        QString p = QStringLiteral("c:\\shows\\%1.cvq").arg(i);
        AddRecentShow(p);
    }
    EXPECT_EQ(gRecentShow[1], "C:\\shows\\21.cvq");
    EXPECT_EQ(gRecentShow[20], "C:\\shows\\2.cvq");
    QString listed = QStringLiteral("C:\\SHOWS\\5.CVQ");
    AddRecentShow(listed);
    EXPECT_EQ(gRecentShow[1], "C:\\shows\\21.cvq");
}

TEST_F(RecentTest, RemoveDropsOnlyTheFirstMissingEntry)
{
    const QString kept = existing(QStringLiteral("kept.bmp"));
    gRecent1 = QStringLiteral("C:\\gone.bmp");
    gRecent2 = kept;
    // Filled in directly, because AddRecentFile would refuse the same path in another case.
    // Removal stops after the first match, so this second spelling stays, as does other.bmp, which
    // was not asked about.
    gRecent3 = QStringLiteral("c:\\GONE.bmp");
    gRecent4 = QStringLiteral("C:\\other.bmp");
    RemoveRecentIfMissing(QStringLiteral("C:\\gone.bmp"));
    EXPECT_EQ(recentList(), (QStringList{kept, "c:\\GONE.bmp", "C:\\other.bmp", "", "", "", ""}));

    // A file that exists stays.
    RemoveRecentIfMissing(kept);
    EXPECT_EQ(gRecent1, kept);
}

TEST_F(RecentTest, RemoveKeepsEntriesOfADriveThatIsNotReady)
{
    machine.addDrive(QChar('E'), platform::DriveType::Removable);
    const QString host = machine.hostDrive(QChar('E'));
    // The letter remains but the drive is not ready, so nothing can be said about the file and its
    // entry is kept.
    QDir(host).removeRecursively();
    gRecent1 = QStringLiteral("E:\\card.jpg");
    RemoveRecentIfMissing(gRecent1);
    EXPECT_EQ(gRecent1, "E:\\card.jpg");
}

TEST_F(RecentTest, RemoveShowMovesLaterEntriesUp)
{
    gRecentShow[1] = QStringLiteral("C:\\a.cvq");
    gRecentShow[2] = QStringLiteral("C:\\missing.cvq");
    gRecentShow[3] = QStringLiteral("C:\\b.cvq");
    gRecentShow[20] = QStringLiteral("C:\\last.cvq");
    RemoveRecentShowIfMissing(QStringLiteral("c:\\MISSING.cvq"));
    EXPECT_EQ(gRecentShow[2], "C:\\b.cvq");
    // Each later slot moves up by one, empty ones included, so the last entry goes from 20 to 19.
    EXPECT_EQ(gRecentShow[19], "C:\\last.cvq");
    EXPECT_TRUE(gRecentShow[20].isEmpty());
    gKeepRecent = platform::False;
    // This file does not exist either, yet the entry stays because gKeepRecent is off.
    RemoveRecentShowIfMissing(QStringLiteral("C:\\a.cvq"));
    EXPECT_EQ(gRecentShow[1], "C:\\a.cvq");
}

TEST_F(RecentTest, CaptionsShortenPathsOverSixtyCharacters)
{
    const QString sixty = QStringLiteral("C:\\") + QString(53, QLatin1Char('a')) + QStringLiteral(".bmp");
    ASSERT_EQ(sixty.size(), 60);
    // Putting one letter after the root gives 4 + 57 = 61 characters, one over the limit. The
    // caption then keeps the last 57 after three dots, 60 in all; recent items have two leading
    // blanks on top of that.
    const QString sixtyOne = QStringLiteral("C:\\b") + sixty.mid(3);
    EXPECT_EQ(RecentItemCaption(sixty), "  " + sixty);
    EXPECT_EQ(FavoriteItemCaption(sixty), sixty);
    EXPECT_EQ(RecentItemCaption(sixtyOne), "  ..." + sixtyOne.right(57));
    EXPECT_EQ(FavoriteItemCaption(sixtyOne), "..." + sixtyOne.right(57));
}

TEST_F(RecentTest, MenusFollowTheLists)
{
    // Creates the main window, which has to exist before the menu updates can show anything.
    MainViewFrm& f = MainViewFrm::instance();
    gRecent1.clear();
    UpdateRecentMenu();
    EXPECT_FALSE(f.mnuFileLine3->Visible());
    EXPECT_TRUE(f.mnuFileLine2->Visible());
    for (int k = 1; k <= 7; ++k)
        EXPECT_FALSE(f.mnuLast(k)->Visible());

    QString p = QStringLiteral("C:\\one.bmp");
    AddRecentFile(p);
    // No separate menu update is called here; AddRecentFile refreshes the menu itself.
    EXPECT_TRUE(f.mnuFileLine3->Visible());
    EXPECT_TRUE(f.mnuLast1->Visible());
    EXPECT_EQ(f.mnuLast1->Caption(), "  C:\\one.bmp");
    EXPECT_FALSE(f.mnuLast2->Visible());

    gFavoriteFile[1] = QStringLiteral("C:\\f1.bmp");
    gFavoriteFile[3] = QStringLiteral("C:\\f3.bmp");
    UpdateFavoritesMenu();
    EXPECT_TRUE(f.mnuFavoritesList(0)->Visible());
    // Menu items count from 0 and the list from 1, so entry 3 is item 2. The empty entry 2 hides
    // its own item and the later ones do not move up.
    EXPECT_FALSE(f.mnuFavoritesList(1)->Visible());
    EXPECT_EQ(f.mnuFavoritesList(2)->Caption(), "C:\\f3.bmp");
    EXPECT_TRUE(f.mnuFavoritesLine1->Visible());
    EXPECT_TRUE(f.mnuOrganize->Enabled());

    gFavoriteFile.fill(QString());
    UpdateFavoritesMenu();
    EXPECT_FALSE(f.mnuFavoritesLine1->Visible());
    EXPECT_FALSE(f.mnuOrganize->Enabled());
}

TEST_F(RecentTest, ListRoutinesNeverCreateTheMainWindow)
{
    QString p = QStringLiteral("C:\\one.bmp");
    AddRecentFile(p);
    UpdateFavoritesMenu();
    // Asking for instance() would create the window, so the menu code has to get by without it
    // when none is loaded. The list itself is still updated.
    EXPECT_FALSE(MainViewFrm::isLoaded());
    EXPECT_EQ(gRecent1, "C:\\one.bmp");
}

} // namespace
