// The Help menu: topics, search and contents, the web pages, and the help file itself.
#include "test_main_fixture.h"

#include "AllForms.h"
#include "RecordingHelp.h"
#include "RecordingLauncher.h"
#include "mainwindow/HelpCommands.h"
#include "platform/Help.h"
#include "ui/HelpWindow.h"

#include <QMap>
#include <QSet>
#include <QTest>

namespace mwtest {
namespace {

using corvtest::RecordingHelp;
using corvtest::RecordingLauncher;

// Help calls and started programs are recorded, so the tests can check which topic or web page was
// asked for without a help window or a browser opening.
class HelpCommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(loads());
        // The records are cleared once the window has loaded, so that they hold only what a test's
        // own commands did.
        RecordingHelp::clear();
        RecordingLauncher::instance().setInstalled({"xdg-open"});
        RecordingLauncher::instance().clear();
    }
    // Writes one value to the settings file. The address functions pick it up on their next call,
    // without the window being loaded again.
    void put(const QString& key, const QString& value)
    {
        platform::WritePrivateProfileString(SettingsSection, key, value, SettingsFilePath());
    }
    // Joins the arguments of all recorded starts in order. A browser start carries just the
    // address, so the list reads as one address for each page opened.
    QStringList openedUrls()
    {
        QStringList urls;
        for (const auto& c : RecordingLauncher::instance().calls())
            urls << c.args;
        return urls;
    }
};

TEST_F(HelpCommandsTest, TopicsOpenEvenWhileBusy)
{
    // The hourglass stays on for the whole test: these four commands work while the program is
    // busy, unlike Help Contents.
    ui::Screen::setMousePointer(ui::kHourglass);
    frm().mnuFaq_Click();
    frm().mnuGettingStarted_Click();
    frm().mnuHelpCreateShow_Click();
    frm().mnuHelpSearch_Click();
    const auto calls = RecordingHelp::calls();
    // Four commands make five calls, because Search makes two: it opens topic 10 and then asks for
    // the keyword search.
    ASSERT_EQ(calls.size(), 5);
    // In the order of the clicks above: 410, 1080 and 220 for the first three, then 10 from
    // Search.
    const qint64 topics[] = {410, 1080, 220, 10};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].command, platform::HELP_CONTEXT);
        EXPECT_EQ(calls[i].data, topics[i]);
        EXPECT_EQ(calls[i].helpFile, gAppHelpFile);
        EXPECT_EQ(calls[i].owner, gMainHwnd);
    }
    EXPECT_EQ(calls[4].command, platform::HELP_PARTIALKEY);
    EXPECT_EQ(calls[4].data, 0);
    // If the help file name were empty, the comparisons in the loop could pass without proving
    // anything.
    EXPECT_FALSE(gAppHelpFile.isEmpty());
}

TEST_F(HelpCommandsTest, ContentsHasTheBusyGuardAndMinimisesWhenTopMost)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    frm().mnuHelpContents_Click();
    // Nothing was opened while busy, so the single call counted below belongs to the second click.
    EXPECT_TRUE(RecordingHelp::calls().isEmpty());

    ui::Screen::setMousePointer(ui::kDefault);
    gTopMostWindow = True;
    frm().mnuHelpContents_Click();
    ASSERT_EQ(RecordingHelp::calls().size(), 1);
    EXPECT_EQ(RecordingHelp::calls()[0].command, platform::HELP_CONTENTS);
    EXPECT_EQ(frm().WindowState(), ui::kMinimized);
}

TEST_F(HelpCommandsTest, WebPagesUseTheirAddressSettings)
{
    // With nothing in the settings file each address falls back to its default, and the caption of
    // the maker's page falls back to its address.
    EXPECT_EQ(ProductWebAddress(), DefaultProductWebAddress);
    EXPECT_EQ(MakerWebAddress(), DefaultMakerWebAddress);
    EXPECT_EQ(UpgradeWebAddress(), DefaultUpgradeWebAddress);
    EXPECT_EQ(MakerWebCaption(), DefaultMakerWebAddress);
    frm().mnuWebSite_Click();
    frm().mnuMainWebSite_Click();
    EXPECT_EQ(openedUrls(), (QStringList{DefaultProductWebAddress, DefaultMakerWebAddress}));

    // The two settings act apart: WebSite changes where the product page leads, while
    // MainWebSiteCaption changes only the text shown for the maker's page.
    put(QStringLiteral("WebSite"), QStringLiteral("https://pictures.example.org/corvala"));
    put(QStringLiteral("MainWebSiteCaption"), QStringLiteral("&Our Home Page"));
    RecordingLauncher::instance().clear();
    frm().mnuWebSite_Click();
    EXPECT_EQ(openedUrls(), QStringList{"https://pictures.example.org/corvala"});
    EXPECT_EQ(MakerWebCaption(), "&Our Home Page");
    EXPECT_TRUE(UiSeams::msgBoxes().empty());
}

TEST_F(HelpCommandsTest, ABrowserThatCannotStartIsReportedOnce)
{
    gTopMostWindow = True;
    RecordingLauncher::instance().setNothingInstalled();
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuMainWebSite_Click();
    // Exactly one message: the failed start must not be reported a second time on its way back to
    // the menu command.
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "Unable to start your web browser to view the following web site:\r\n" + DefaultMakerWebAddress);
    EXPECT_EQ(UiSeams::msgBoxes()[0].icon(), ui::kExclamation);
    // A result under 32 stands for a failed start here, whereas the floppy programs are checked
    // for a result above 0.
    EXPECT_LT(gApiResult, 32);
}

TEST_F(HelpCommandsTest, CheckForUpgradeAsksFirst)
{
    // No comes first, so the empty address list shows that nothing is opened before the question
    // is answered.
    UiSeams::answerMsgBox(ui::kNo);
    frm().mnuCheckForUpgrade_Click();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt,
              "Corvala can check the World Wide Web for a newer version of this program.\r\n\r\nNOTE:\r\nYou must have a "
              "modem and a connection to the INTERNET for this feature to work.\r\n\r\nCheck for upgrade now?");
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kQuestion + ui::kYesNo);
    EXPECT_TRUE(openedUrls().isEmpty());

    UiSeams::answerMsgBox(ui::kYes);
    frm().mnuCheckForUpgrade_Click();
    EXPECT_EQ(openedUrls(), QStringList{DefaultUpgradeWebAddress});

    RecordingLauncher::instance().setNothingInstalled();
    // Two answers are queued in the order they are used: Yes to the question, then OK to the
    // message that the browser did not start.
    UiSeams::answerMsgBox(ui::kYes);
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuCheckForUpgrade_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt,
              "Unable to start your web browser to view the Corvala \"version\" web page:\r\n" + DefaultUpgradeWebAddress);

    // Busy: nothing at all.
    ui::Screen::setMousePointer(ui::kHourglass);
    // An unchanged count shows that the busy check comes before the question. No answer is queued
    // for this click.
    const size_t shown = UiSeams::msgBoxes().size();
    frm().mnuCheckForUpgrade_Click();
    EXPECT_EQ(UiSeams::msgBoxes().size(), shown);
}

// Every context id that a window, a Help button, a message box or a help command opens.
const int kContextIds[] = {10,  200, 220, 240, 270, 280, 370, 410, 560,  570,  640,  660,  670,  690,
                           710, 780, 840, 850, 860, 880, 890, 900, 920,  960,  970,  1030, 1050, 1060,
                           1080, 1100, 1130, 1140, 1190, 1240, 1250, 1260, 1270, 1310, 1320, 1330, 1350};

TEST_F(HelpCommandsTest, TheHelpFileHasATopicForEveryContextId)
{
    // The help file has to be put in the program folder first, as read() looks for it under
    // gAppPath.
    machine.installProgramFile(QStringLiteral("CORVMAIN.HLP"));
    const ui::HelpDocument doc = ui::HelpDocument::read(gAppPath + QStringLiteral("CORVMAIN.HLP"));
    EXPECT_EQ(doc.title, "Corvala Help");
    QSet<int> ids;
    for (const ui::HelpTopic& t : doc.topics) {
        // Topics are looked up by their id, so two with the same id could not both be reached.
        EXPECT_FALSE(ids.contains(t.id)) << "topic " << t.id << " twice";
        ids.insert(t.id);
        EXPECT_FALSE(t.title.isEmpty()) << t.id;
        // A topic of 80 characters or fewer counts as a stub and fails.
        EXPECT_GT(t.text.size(), 80) << t.id;
        EXPECT_FALSE(t.keywords.isEmpty()) << t.id;
    }
    // This runs one way only: an id from the table without a topic fails, while the file may hold
    // topics that the table does not name.
    for (int id : kContextIds)
        EXPECT_NE(doc.find(id), nullptr) << "no topic " << id;
}

TEST_F(HelpCommandsTest, TheHelpWindowOpensTheFileAtTopicsContentsAndSearch)
{
    machine.installProgramFile(QStringLiteral("CORVMAIN.HLP"));
    ui::HelpWindow* w = ui::HelpWindow::open(gAppPath + QStringLiteral("CORVMAIN.HLP"));
    // The same id that the menu's How to Create a Slide Show command, mnuHelpCreateShow_Click,
    // asks for.
    w->showContext(220);
    EXPECT_EQ(w->shownTitle(), "How to Create a Slide Show");
    w->showContents();
    w->showSearch();
    EXPECT_TRUE(w->searchShown());
    // Only the presence of matches is checked, so topics can be added without changing this test.
    EXPECT_FALSE(w->searchKeywords(QStringLiteral("slide")).isEmpty());
    EXPECT_FALSE(w->searchKeywords(QStringLiteral("screen saver")).isEmpty());
    // Closes the help window, so that it does not stay open into the next test.
    ui::HelpWindow::quit();
}

// F1 in each window opens its help topic, the one its Help button opens, and nothing where the
// window has none. The main window's F1 is its Help Contents item (tested above).
TEST_F(HelpCommandsTest, F1InEveryWindowOpensItsTopic)
{
    // The number is the topic that F1 must open, and 0 means that F1 must open nothing. A new
    // window needs a row here even if it has no topic.
    const QMap<QString, int> topics = {
        {"frmAbout", 200}, {"frmTip", 1250}, {"WaitFrm", 10}, {"SysInfoFrm", 240}, {"frmPreferences", 270},
        {"frmAdvanced", 920}, {"frmQuickFolders", 1050}, {"frmFavFolder", 970}, {"frmBrowseQuick", 1050},
        {"WaitCopyFrm", 10}, {"SlideOptionsFrm", 370}, {"BrowseWavFrm", 370}, {"frmToolbar", 0}, {"SaverSetup", 1100},
        {"PackageFrm", 860}, {"DelPackageFrm", 0}, {"frmCopyFloppy", 0}, {"frmPutOnFloppy", 660},
        {"frmDeleteFloppy", 0}, {"frmDiskcopy", 670}, {"FindImageFrm", 570}, {"frmDuplicateFiles", 1060},
        {"frmFavorites", 890}, {"SaveCopyFrm", 0}, {"frmMoveCurrentImg", 0}, {"ExportJpgFrm", 0}, {"ExportBmpFrm", 0},
        // The import commands give it the topic of the format they import.
        {"frmImportImage", 0}, {"OpenPaletteFrm", 0}, {"frmSetWallpaper", 1030}, {"frmSlideDup", 220},
        {"frmRenameShow", 1350}, {"DeleteSlideFrm", 850}, {"FindSlideFrm", 840}, {"frmSlideCopyImages", 220},
        {"SlideLoadFrm", 0}, {"LoadSlideFile", 0}, {"SaveSlideFile", 0}, {"LoadRecentFile", 0}, {"frmDescription", 220},
        {"OpenFrm", 0}, {"frmThumbFolder", 1260}, {"frmThumbSelect", 1270}, {"frmRotateImg", 1190}, {"NewImageFrm", 560},
        {"frmImageSize", 1240}, {"BackColorFrm", 960}, {"DeleteImgFrm", 690}, {"RenameImgFrm", 780},
        {"DeleteFolderFrm", 710}, {"frmCopyImages", 640}, {"frmMoveImages", 0},
    };
    // Some of the windows read a disk, so drive A has to exist before the forms are loaded.
    gDefaultFloppy = QStringLiteral("A:\\");
    machine.makeHostDir(machine.hostDrive(QChar('A')));
    // Taken before the forms are loaded, so a form that changed the global name would show up as a
    // fault.
    const QString helpFile = gAppHelpFile;
    std::vector<FormRow> rows = allForms();
    const std::vector<FormRow> more = moreForms();
    rows.insert(rows.end(), more.begin(), more.end());
    // This relies on allForms() giving the main window as its first row. If that order changed,
    // another window would go untested.
    rows.erase(rows.begin()); // the main window
    expectEveryForm(rows, [&](ui::Form& f) {
        QStringList faults;
        // Needed because value() gives 0 for an unknown name, so a window without a row would pass
        // as one that has no help.
        if (!topics.contains(f.Name()))
            return QStringList{f.Name() + QStringLiteral(": no row in the table")};
        // Done for each form, so that a call made for an earlier window or while this one loaded
        // is not counted.
        RecordingHelp::clear();
        // The key goes to the control that has the focus, as it would from the keyboard, so a
        // control that swallows F1 is found too. Without a focus the form itself gets it.
        QWidget* target = f.focusWidget() ? f.focusWidget() : &f;
        QTest::keyClick(target, Qt::Key_F1);
        const int want = topics.value(f.Name());
        const auto calls = RecordingHelp::calls();
        if (want == 0 && !calls.isEmpty())
            faults << QStringLiteral("F1 opened topic %1").arg(calls[0].data);
        // The size is tested first, so calls[0] is never read from an empty list. For frmTip, for
        // example, this wants exactly one HELP_CONTEXT call with 1250 and the program's help file.
        if (want != 0 && (calls.size() != 1 || calls[0].command != platform::HELP_CONTEXT || calls[0].data != want ||
                          calls[0].helpFile != helpFile))
            faults << QStringLiteral("F1 in %1 opened %2, not topic %3")
                          .arg(QString::fromLatin1(target->metaObject()->className()),
                               calls.isEmpty() ? QStringLiteral("nothing") : QString::number(calls[0].data))
                          .arg(want);
        // An empty list means that the window passed.
        return faults;
    });
}

} // namespace
} // namespace mwtest
