// The Preferences dialog: what it shows, what OK stores, the clearing buttons and help.
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "RecordingHelp.h"
#include "ProgramFixture.h"
#include "UiSeams.h"
#include "app/MainModule.h"
#include "app/PreferencesFrm.h"
#include "app/Settings.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Help.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/Core.h"
#include "ui/Form.h"

#include <QCoreApplication>
#include <QFile>
#include <sys/stat.h>

using corvtest::UiSeams;
using platform::False;
using platform::True;

namespace {

// Fixture for the dialog. A test sets the globals first and then calls dlg(), which loads the form
// from them; OK and Cancel unload it, so the next dlg() reads the globals afresh. A global changed
// while the form is loaded is not what these tests expect to see in it.
class PrefsTest : public corvtest::ProgramTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so that the values below are set on top of whatever it leaves
        // behind.
        ProgramTest::SetUp();
        // With this flag False the dialog would open with CheckRecent ticked and both list buttons
        // disabled.
        gKeepRecent = True;
        gAppHelpFile = gAppPath + QStringLiteral("CORVMAIN.HLP");
        // An arbitrary window handle that the help test expects to get back as the owner.
        gMainHwnd = 77;
    }
    // The reference belongs to the form loaded at that moment. Take a new one after OK or Cancel,
    // since both unload it.
    frmPreferences& dlg() { return frmPreferences::instance(); }
    QString ini(const QString& key)
    {
        // The default text tells a key that was never written from one stored with an empty value.
        return platform::GetPrivateProfileString(SettingsSection, key, QStringLiteral("<missing>"), SettingsFilePath());
    }
    int selectedColor()
    {
        // Gives the zero-based position of the first selected button, the same numbering as
        // gBackgroundColor: Option1 is 0 and Option6 is 5. With none selected the answer is -1,
        // which no test expects.
        frmPreferences& d = dlg();
        const ui::OptionButton* options[] = {d.Option1, d.Option2, d.Option3, d.Option4, d.Option5, d.Option6};
        for (int i = 0; i < 6; ++i)
            if (options[i]->Value())
                return i;
        return -1;
    }
    int selectedStartup()
    {
        // These names already count from zero, so OptionStartup3 is startup choice 3, whereas
        // colour 3 is Option4.
        frmPreferences& d = dlg();
        const ui::OptionButton* options[] = {d.OptionStartup0, d.OptionStartup1, d.OptionStartup2, d.OptionStartup3,
                                             d.OptionStartup4};
        for (int i = 0; i < 5; ++i)
            if (options[i]->Value())
                return i;
        return -1;
    }
};

TEST_F(PrefsTest, ShowsTheSettingsAndTheDesignTexts)
{
    gWindowMaximized = True;
    gViewFullScreen = True;
    gDisplayLastOpened = True;
    gClearClipboard = True;
    frmPreferences& d = dlg();
    EXPECT_EQ(d.Caption(), "Preferences");
    EXPECT_EQ(d.HelpContextID(), 270);
    EXPECT_EQ(d.CheckMaximize->Value(), ui::kChecked);
    EXPECT_EQ(d.CheckViewFull->Value(), ui::kChecked);
    EXPECT_EQ(d.CheckDisplayLast->Value(), ui::kChecked);
    EXPECT_EQ(d.CheckClipboard->Value(), ui::kChecked);
    // CheckRecent has the reverse sense of its setting: it is unticked here because SetUp made
    // gKeepRecent True. The other boxes follow flags that this test does not turn on.
    for (ui::CheckBox* off : {d.CheckSaveSize, d.CheckStretch, d.CheckEnlarge, d.CheckResizeForm, d.CheckClickOpen,
                              d.CheckDelUntitled, d.CheckRecent})
        EXPECT_EQ(off->Value(), ui::kUnchecked) << off->Caption().toStdString();
    EXPECT_EQ(d.CheckRecent->Caption(), "Don't keep rece&nt files lists.");
    EXPECT_EQ(d.OptionStartup1->Caption(), "Display \"&About Corvala\" dialog.");
    EXPECT_EQ(d.Option6->Caption(), "Dark Brown");
    EXPECT_EQ(d.lblColor->ToolTipText(), "Select a color to preview it here.");
    EXPECT_TRUE(d.CmdOK->Default());
    EXPECT_TRUE(d.CmdCancel->Cancel());
    EXPECT_EQ(d.CmdOK->ToolTipText(), "Save changes.");
    EXPECT_EQ(d.CmdCancel->ToolTipText(), "Don't save changes.");
    // The button depends on gKeepRecent and not on whether the list holds anything; an empty list
    // is dealt with when it is clicked.
    EXPECT_TRUE(d.CmdClearList->isEnabled());
}

TEST_F(PrefsTest, ColourAndStartupChoicesOutsideTheTablesShowAndStoreTheLastEntry)
{
    // Each case pairs a stored value with the entry shown for it, colour first and startup second.
    // {9, 5, 7, 4} stores colour 9 and shows 5, stores startup 7 and shows 4. Negative values go
    // to the last entry as well, not to the first: -1 shows colour 5 and -2 shows startup 4.
    struct Case {
        qint16 color;
        int shownColor;
        qint16 startup;
        int shownStartup;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 4, 4}, {9, 5, 7, 4}, {-1, 5, -2, 4}};
    for (const Case& c : cases) {
        gBackgroundColor = c.color;
        gStartupDialog = c.startup;
        // Loads a new form from the two globals just set. This works on each turn because the OK
        // at the end of the previous one unloaded the form.
        dlg();
        EXPECT_EQ(selectedColor(), c.shownColor) << c.color;
        EXPECT_EQ(dlg().lblColor->BackColor(), BackgroundColorFor(c.shownColor)) << c.color;
        EXPECT_EQ(selectedStartup(), c.shownStartup) << c.startup;
        dlg().CmdOK_Click();
        EXPECT_FALSE(frmPreferences::isLoaded());
        // OK stores what is shown and not what was read, so a value outside the table is replaced:
        // colour 9 becomes 5 both in the global and in the settings file.
        EXPECT_EQ(gBackgroundColor, c.shownColor);
        EXPECT_EQ(gStartupDialog, c.shownStartup);
        EXPECT_EQ(ini(QStringLiteral("BackgroundColor")), QString::number(c.shownColor));
        EXPECT_EQ(ini(QStringLiteral("StartupDialog")), QString::number(c.shownStartup));
    }
}

TEST_F(PrefsTest, OkCopiesEveryBoxAndWritesThePreferenceKeys)
{
    // These two start as True so that the False values checked after OK must have come from the
    // boxes.
    gDeleteUntitled = True;
    gStretchImages = True;
    frmPreferences& d = dlg();
    d.CheckDelUntitled->setValue(ui::kUnchecked);
    d.CheckStretch->setValue(ui::kGrayed); // greyed counts as not ticked
    d.CheckEnlarge->setValue(ui::kChecked);
    d.CheckSaveSize->setValue(ui::kChecked);
    d.CheckResizeForm->setValue(ui::kChecked);
    d.CheckClickOpen->setValue(ui::kChecked);
    // Option4 and OptionStartup3 both stand for value 3, because the colour buttons are named from
    // 1 and the startup buttons from 0.
    d.Option4->setValue(true);
    d.OptionStartup3->setValue(true);
    // Sets up a busy pointer as if left from before the dialog appeared; activating the form has
    // to put it back to the default.
    ui::Screen::setMousePointer(ui::kHourglass);
    d.Form_Activate();
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    d.CmdOK_Click();

    EXPECT_EQ(gDeleteUntitled, False);
    EXPECT_EQ(gStretchImages, False);
    EXPECT_EQ(gEnlargeImages, True);
    EXPECT_EQ(gSaveWindowSize, True);
    EXPECT_EQ(gAutosizeWindow, True);
    EXPECT_EQ(gClickScreenOpen, True);
    EXPECT_EQ(gBackgroundColor, 3);
    EXPECT_EQ(gStartupDialog, 3);
    // CheckRecent was not touched and is unticked, which means the lists are kept. The file stores
    // the setting in the same sense as gKeepRecent, not in that of the box.
    EXPECT_EQ(gKeepRecent, True);
    // Flags are written as the words True and False, not as numbers.
    EXPECT_EQ(ini(QStringLiteral("DeleteUntitled")), "False");
    EXPECT_EQ(ini(QStringLiteral("EnlargeImages")), "True");
    EXPECT_EQ(ini(QStringLiteral("AutosizeWindow")), "True");
    EXPECT_EQ(ini(QStringLiteral("KeepRecent")), "True");
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    EXPECT_FALSE(frmPreferences::isLoaded());
}

TEST_F(PrefsTest, CancelChangesNothing)
{
    gEnlargeImages = False;
    frmPreferences& d = dlg();
    d.CheckEnlarge->setValue(ui::kChecked);
    d.Option2->setValue(true);
    d.CmdCancel_Click();
    EXPECT_FALSE(frmPreferences::isLoaded());
    EXPECT_EQ(gEnlargeImages, False);
    EXPECT_EQ(gBackgroundColor, 0);
    // The key is still absent, so Cancel wrote nothing at all, not even the old value.
    EXPECT_EQ(ini(QStringLiteral("EnlargeImages")), "<missing>");
}

TEST_F(PrefsTest, PreviewLabelStepsThroughTheColoursAndBack)
{
    gBackgroundColor = 2;
    frmPreferences& d = dlg();
    // From colour 2, six clicks pass through each colour once: up to 5, round to 0 and back to 2.
    const int expected[] = {3, 4, 5, 0, 1, 2};
    for (int e : expected) {
        // A click on the label also moves the selection of the option buttons, so OK would store
        // the colour being previewed.
        d.lblColor_Click();
        EXPECT_EQ(selectedColor(), e);
        EXPECT_EQ(d.lblColor->BackColor(), BackgroundColorFor(e));
    }
}

TEST_F(PrefsTest, NotKeepingRecentListsDisablesTheListButtonsAndOkEmptiesBothLists)
{
    gKeepRecent = False;
    gRecent1 = QStringLiteral("C:\\a.bmp");
    gRecentShow[3] = QStringLiteral("C:\\SLIDES\\x.cvq");
    frmPreferences& d = dlg();
    // The ticked box means that lists are not kept, so it shows the opposite of gKeepRecent.
    EXPECT_EQ(d.CheckRecent->Value(), ui::kChecked);
    EXPECT_FALSE(d.CmdClearList->isEnabled());
    EXPECT_FALSE(d.CmdClearRecentShow->isEnabled());
    // This button stays available because it concerns the system's Recent Documents and not the
    // program's own lists.
    EXPECT_TRUE(d.CmdRecentDocs->isEnabled());
    d.CmdOK_Click();
    EXPECT_EQ(gKeepRecent, False);
    EXPECT_TRUE(gRecent1.isEmpty());
    EXPECT_TRUE(gRecentShow[3].isEmpty());
    EXPECT_EQ(ini(QStringLiteral("KeepRecent")), "False");

    // Unticking brings nothing back.
    frmPreferences& again = dlg();
    again.CheckRecent->setValue(ui::kUnchecked);
    // The button follows the box as soon as it is unticked, before OK has changed gKeepRecent.
    EXPECT_TRUE(again.CmdClearList->isEnabled());
    again.CmdOK_Click();
    EXPECT_EQ(gKeepRecent, True);
    EXPECT_TRUE(gRecent1.isEmpty());
}

TEST_F(PrefsTest, ClearRecentFilesAsksUnlessEmptyAndActsAtOnce)
{
    frmPreferences& d = dlg();
    // Empty: a notice, and the button is disabled all the same.
    UiSeams::answerMsgBox(ui::kOK);
    // The answer has to be lined up before the click, because the handler shows the message box
    // and needs the reply before it can return.
    d.CmdClearList_Click();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, "The recent files list is already empty...");
    EXPECT_EQ(UiSeams::msgBoxes()[0].icon(), ui::kInformation);
    EXPECT_EQ(UiSeams::msgBoxes()[0].title, "Corvala");
    EXPECT_FALSE(d.CmdClearList->isEnabled());

    // The notice disabled the button, so it is switched on again by hand; otherwise the check
    // after No would find it disabled for the wrong reason.
    d.CmdClearList->setEnabled(true);
    // The entry sits in the last of the seven places with the others empty, so the test for an
    // empty list has to look at all of them.
    gRecent7 = QStringLiteral("C:\\g.bmp");
    UiSeams::answerMsgBox(ui::kNo);
    d.CmdClearList_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Clear the recent files list?");
    EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kQuestion + ui::kYesNo);
    EXPECT_EQ(gRecent7, "C:\\g.bmp");
    EXPECT_TRUE(d.CmdClearList->isEnabled());

    UiSeams::answerMsgBox(ui::kYes);
    d.CmdClearList_Click();
    // The list is emptied by the Yes itself, without waiting for OK.
    EXPECT_TRUE(gRecent7.isEmpty());
    EXPECT_FALSE(d.CmdClearList->isEnabled());

    // Cancel afterwards keeps the list empty.
    d.CmdCancel_Click();
    EXPECT_TRUE(gRecent7.isEmpty());
}

TEST_F(PrefsTest, ClearRecentSlideShows)
{
    frmPreferences& d = dlg();
    UiSeams::answerMsgBox(ui::kOK);
    d.CmdClearRecentShow_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "The recent slide show list is already empty...");
    EXPECT_FALSE(d.CmdClearRecentShow->isEnabled());

    d.CmdClearRecentShow->setEnabled(true);
    // Slot 20 is the last one, so both the test for an empty list and the clearing have to reach
    // the end of the array.
    gRecentShow[20] = QStringLiteral("C:\\SLIDES\\last.cvq");
    UiSeams::answerMsgBox(ui::kNo);
    d.CmdClearRecentShow_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Clear the recent slide show list?");
    EXPECT_FALSE(gRecentShow[20].isEmpty());

    UiSeams::answerMsgBox(ui::kYes);
    d.CmdClearRecentShow_Click();
    EXPECT_TRUE(gRecentShow[20].isEmpty());
    EXPECT_FALSE(d.CmdClearRecentShow->isEnabled());
}

TEST_F(PrefsTest, ClearRecentDocumentsOnlyAfterYes)
{
    frmPreferences& d = dlg();
    UiSeams::answerMsgBox(ui::kNo);
    d.CmdRecentDocs_Click();
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "Clear the Recent Documents located in your Start menu?");
    // No leaves the button enabled so the user can change their mind; only the Yes below disables
    // it.
    EXPECT_TRUE(d.CmdRecentDocs->isEnabled());
    UiSeams::answerMsgBox(ui::kYes);
    d.CmdRecentDocs_Click();
    EXPECT_FALSE(d.CmdRecentDocs->isEnabled());
}

TEST_F(PrefsTest, HelpOpensTopic270)
{
    dlg().CmdHelp_Click();
    const auto calls = corvtest::RecordingHelp::calls();
    ASSERT_EQ(calls.size(), 1);
    // Owner and help file come from gMainHwnd and gAppHelpFile as SetUp set them, without any
    // InitHelp call. The topic number equals the form's HelpContextID.
    EXPECT_EQ(calls[0].owner, 77);
    EXPECT_EQ(calls[0].helpFile, gAppHelpFile);
    EXPECT_EQ(calls[0].command, platform::HELP_CONTEXT);
    EXPECT_EQ(calls[0].data, 270);
    EXPECT_EQ(gApiResult, 1);
}

TEST_F(PrefsTest, OkAppliesWindowStateAndColourToTheMainWindow)
{
    // Stored before the main window is created and shown, so that the startup tips stay off while
    // the test works with the window.
    platform::SaveSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"), QStringLiteral("Show Tips at Startup"),
                          QStringLiteral("0"));
    MainViewFrm& main = MainViewFrm::instance();
    main.Show();
    main.setWindowState(ui::kMaximized);

    // Unticking Maximize restores the window at 0, 0.
    gWindowMaximized = True;
    frmPreferences& d = dlg();
    d.CheckMaximize->setValue(ui::kUnchecked);
    d.Option5->setValue(true);
    d.CmdOK_Click();
    EXPECT_EQ(gWindowMaximized, False);
    EXPECT_EQ(main.WindowState(), ui::kNormal);
    // Option5 is colour 4. The frame takes the new colour during OK, without the main window being
    // loaded again.
    EXPECT_EQ(main.picFrame->BackColor(), BackgroundColorFor(4));

    // Ticking it maximises at once.
    frmPreferences& again = dlg();
    again.CheckMaximize->setValue(ui::kChecked);
    again.CmdOK_Click();
    EXPECT_EQ(gWindowMaximized, True);
    EXPECT_EQ(main.WindowState(), ui::kMaximized);
}

// Clicks a button as the user does: press and release over it.
void clickButton(QWidget* w)
{
    // Events go straight to the widget at its centre and are handled before sendEvent returns.
    // Unlike a direct call of a Click method, this runs the control's own mouse handling as well.
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // The left button is given as the cause but the button state is empty, since that state
    // describes what is still held after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // A click on OK unloads the dialog during this call, so w must not be used after it.
    QApplication::sendEvent(w, &release);
}

TEST_F(PrefsTest, OkMovesTheMainWindowOnlyWhenItRestoresIt)
{
    platform::SaveSetting(QStringLiteral("CorvMain"), QStringLiteral("Settings"), QStringLiteral("Show Tips at Startup"),
                          QStringLiteral("0"));
    MainViewFrm& main = MainViewFrm::instance();
    main.Show();
    main.setWindowState(ui::kNormal);
    main.Move(1500, 1200, 7500, 6000);
    // Lets pending window events run, so that the position read next is the settled one.
    ui::DoEvents();
    // The figures are read back and not taken from the Move call, since the window may not land on
    // exactly the values asked for.
    const double left = main.Left(), top = main.Top(), width = main.Width(), height = main.Height();
    // With a left edge at 0 an unwanted move to 0, 0 could go unnoticed, so the test stops here in
    // that case.
    ASSERT_NE(left, 0);

    // A window in its normal state is neither moved nor resized by OK.
    frmPreferences& d = dlg();
    // The box is unticked but the window is already normal, so there is nothing to restore and OK
    // has to leave its place and size alone.
    d.CheckMaximize->setValue(ui::kUnchecked);
    clickButton(d.CmdOK);
    EXPECT_FALSE(frmPreferences::isLoaded());
    EXPECT_EQ(main.WindowState(), ui::kNormal);
    EXPECT_EQ(main.Left(), left);
    EXPECT_EQ(main.Top(), top);
    EXPECT_EQ(main.Width(), width);
    EXPECT_EQ(main.Height(), height);

    // A minimised window comes back to the normal state with its corner at 0, 0.
    for (int state : {ui::kMinimized}) {
        SCOPED_TRACE(state);
        main.setWindowState(state);
        ui::DoEvents();
        frmPreferences& p = dlg();
        p.CheckMaximize->setValue(ui::kUnchecked);
        clickButton(p.CmdOK);
        EXPECT_FALSE(frmPreferences::isLoaded());
        EXPECT_EQ(main.WindowState(), ui::kNormal);
        EXPECT_EQ(main.Left(), 0);
        EXPECT_EQ(main.Top(), 0);
        // Moves the window off the corner again, so that a further state added to the loop would
        // not start at 0, 0 and pass by chance.
        main.Move(1500, 1200);
    }
}

// A settings file that takes nothing: OK says so, naming the file and the system's reason, and
// the choices still hold for the run.
TEST_F(PrefsTest, OkTellsWhenTheSettingsFileCannotTakeThePreferences)
{
    // Inside this test the local name hides the fixture's ini() function.
    const QString ini = machine.hostProgramDir() + "/corvala.ini";
    const QByteArray before = "[Tessaly]\r\nStretchImages=False\r\n";
    machine.writeHostFile(ini, before);
    ::chmod(QFile::encodeName(ini).constData(), 0444);
    // The file is read-only by now, which makes the save fail. The root user is not held back by
    // these mode bits, so the test needs an ordinary account.
    gStretchImages = False;
    UiSeams::answerMsgBox(ui::kOK);
    frmPreferences& d = dlg();
    // The box starts unticked from gStretchImages, so one click ticks it.
    clickButton(d.CheckStretch);
    clickButton(d.CmdOK);
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    const QString kB = "\r\n\r\n";
    EXPECT_EQ(UiSeams::msgBoxes().back().prompt, "The preferences could not be saved in the settings file:" + kB + ini + kB
                                                     + "Permission denied" + kB
                                                     + "The options you chose stay in effect until Corvala is closed...");
    EXPECT_EQ(UiSeams::msgBoxes().back().buttons, ui::kExclamation + ui::kOKOnly);
    // The failed save neither keeps the dialog open nor undoes the choice: the form is gone and
    // the global holds the new value, while the file is unchanged byte for byte.
    EXPECT_FALSE(frmPreferences::isLoaded());
    EXPECT_EQ(gStretchImages, True);
    EXPECT_EQ(machine.readHostFile(ini), before);
    ::chmod(QFile::encodeName(ini).constData(), 0644);
}

} // namespace
