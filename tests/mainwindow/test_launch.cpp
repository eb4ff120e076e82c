// The commands that open other windows: the steps every launcher shares, its table, the floppy
// check, the unsaved-picture question and the drive prime.
#include "test_launch_support.h"

#include "app/SystemHelpers.h"
#include "editor/SlideLoadFrm.h"
#include "mainwindow/frmAbout.h"
#include "package/PackageFrm.h"
#include "platform/Error.h"
#include "platform/Paths.h"

#include <QDir>
#include <QTest>
#include <set>

namespace mwtest {
namespace {

using launch::AllSpecs;
using launch::Spec;

// Windows of this build; the launchers of the others open the stand-in message.
const std::set<QString> BuiltWindows = {"frmAbout", "frmPreferences", "SysInfoFrm", "frmTip",
                                        "frmAdvanced", "frmFavFolder", "frmQuickFolders", "frmCopyImages",
                                        "frmMoveImages", "DeleteImgFrm", "RenameImgFrm", "DeleteFolderFrm",
                                        "OpenFrm", "frmThumbFolder", "frmThumbSelect", "DelPackageFrm",
                                        "frmCopyFloppy", "frmPutOnFloppy", "frmDeleteFloppy", "frmDiskcopy",
                                        "FindImageFrm", "frmDuplicateFiles",
                                        "frmFavorites",
                                        "FindSlideFrm", "frmRenameShow", "DeleteSlideFrm"};

// Runs the menu commands that open other windows and compares window order, visibility, pointer,
// messages and opened forms with what the launcher table promises. Answers for dialogs are queued
// through UiSeams before a command runs, and a DialogProbe notes how the main window stood when a
// dialog came up. The editor and the package dialog are modeless, so the helpers find them by
// their loaded state and close them through their cancel buttons.
class LaunchTest : public ShownWindowTest {
protected:
    void SetUp() override
    {
        ShownWindowTest::SetUp();
        // The floppy rows with the FloppyHasFiles check show a message instead of their window
        // when A: holds no file, so the loops over AllSpecs need this one.
        machine.writeFile(QStringLiteral("A:\\photo.jpg"), "x");
    }
    static QString window(const Spec& s) { return QString::fromLatin1(s.window); }
    // Queues the answer that closes the window the launcher opens.
    static void expectWindow(const Spec& s)
    {
        if (window(s) == QLatin1String("SlideLoadFrm")) {
            // The editor is modeless; Load Slide Show then opens its load dialog.
            if (QLatin1String(s.item) == QLatin1String("mnuOpenSlideShow"))
                UiSeams::answerModalForm(QStringLiteral("LoadSlideFile"));
            return;
        }
        if (window(s) == QLatin1String("PackageFrm"))
            return; // modeless too
        // A window outside BuiltWindows is answered as a message box, so a window that gets built
        // has to be added to that set or its launcher is given the wrong kind of answer.
        if (BuiltWindows.count(window(s)))
            UiSeams::answerModalForm(window(s));
        else
            UiSeams::answerMsgBox(ui::kOK);
    }
    // The window the launcher opened, as the probe saw it.
    static bool opened(const DialogProbe& p, const Spec& s)
    {
        // Modeless windows do not pass through the modal handler that the probe wraps, so their
        // loaded state takes the place of a recorded moment.
        if (window(s) == QLatin1String("SlideLoadFrm"))
            return SlideLoadFrm::isLoaded();
        if (window(s) == QLatin1String("PackageFrm"))
            return PackageFrm::isLoaded();
        // The match may stand anywhere in the list, because a message shown before the window is
        // recorded as well.
        for (const DialogMoment& m : p.seen)
            if (m.what == window(s) || m.what.contains(QStringLiteral("window is not available")))
                return true;
        return false;
    }
    // Closes the editor or the package dialog a launcher opened (the editor unchanged, so it
    // asks nothing).
    static void closeEditor()
    {
        // Does nothing when neither window is loaded, so a loop may call it after any row. The
        // click on the real button matters: the window's own closing has to give the main window
        // its visibility and topmost state back.
        if (SlideLoadFrm::isLoaded())
            QTest::mouseClick(SlideLoadFrm::instance().CmdCancel, Qt::LeftButton);
        if (PackageFrm::isLoaded())
            QTest::mouseClick(PackageFrm::instance().CmdCancel, Qt::LeftButton);
    }
    // Looks at what is loaded now, so it has to be asked after the click and before closeEditor;
    // otherwise it answers false for an editor row too.
    static bool replacesMainWindow() { return SlideLoadFrm::isLoaded() || PackageFrm::isLoaded(); }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
    // checks.
    void click(const Spec& s)
    {
        ui::Menu* m = item(QString::fromLatin1(s.item));
        ASSERT_NE(m, nullptr) << s.item;
        ASSERT_TRUE(m->Click) << s.item << " has no handler";
        m->Click();
    }
};

TEST_F(LaunchTest, TableCoversTheLaunchersOfTheMenus)
{
    // The loops over AllSpecs would simply run over fewer or more rows, so the fixed count is what
    // notices a row that was dropped or added.
    EXPECT_EQ(AllSpecs().size(), 29u);
    for (const Spec& s : AllSpecs())
        EXPECT_NE(item(QString::fromLatin1(s.item)), nullptr) << s.item;
}

TEST_F(LaunchTest, WhileBusyGuardedLaunchersDoNothingAndTheOthersOpen)
{
    for (const Spec& s : AllSpecs()) {
        SCOPED_TRACE(s.item);
        setTopmost(true, true);
        ui::Screen::setMousePointer(ui::kHourglass);
        // No answer is queued for a guarded row, since it must not open anything. A row without
        // the guard, such as mnuDeletePackage, has to open even under the hourglass.
        const bool guarded = s.steps & launch::Guard;
        if (!guarded)
            expectWindow(s);
        DialogProbe probe;
        click(s);
        if (guarded) {
            // The guard has to act before the other steps: the pointer, the topmost state and the
            // visibility must all be as they were set before the click.
            EXPECT_TRUE(probe.seen.empty());
            EXPECT_EQ(ui::Screen::MousePointer(), ui::kHourglass);
            EXPECT_TRUE(frm().TopMost());
            EXPECT_TRUE(frm().Visible());
        } else {
            EXPECT_TRUE(opened(probe, s));
        }
        closeEditor();
        UiSeams::verifyAllAnswered();
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

TEST_F(LaunchTest, EachLauncherLeavesTopmostForItsWindowAndEndsOnTopWithTheDefaultPointer)
{
    for (const Spec& s : AllSpecs()) {
        SCOPED_TRACE(s.item);
        // Both the setting and the window are switched on, because a launcher lowers the window
        // only while the setting is on.
        setTopmost(true, true);
        expectWindow(s);
        // A new probe for each row starts with an empty list, and its destructor puts the wrapped
        // handlers back, so probes do not pile up on each other.
        DialogProbe probe;
        click(s);
        // For a modal row this also proves that at least one moment was recorded, which front()
        // below depends on.
        ASSERT_TRUE(opened(probe, s));
        if (replacesMainWindow()) {
            // The editor stands in the main window's place until it closes.
            EXPECT_FALSE(frm().TopMost());
            EXPECT_FALSE(frm().Visible());
            closeEditor();
        } else {
            // The first moment was taken while the launcher was still running, so it shows the
            // state between leaving and retaking topmost, which can't be seen after the click.
            EXPECT_FALSE(probe.seen.front().mainTopmost);
            // Only the windows that take the main window's place hide it.
            EXPECT_EQ(probe.seen.front().mainVisible, !(s.steps & launch::HideMain));
        }
        // Rows without closing steps must end the same way. mnuThumbnailBrowse, for one, has
        // neither a take-topmost nor a default-pointer step, so both states have to be restored
        // outside its row.
        EXPECT_TRUE(frm().TopMost());
        EXPECT_TRUE(frm().Visible());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        UiSeams::verifyAllAnswered();
    }
}

TEST_F(LaunchTest, WithTopmostOffNoLauncherChangesTheWindowOrder)
{
    for (const Spec& s : AllSpecs()) {
        SCOPED_TRACE(s.item);
        setTopmost(false, true); // on top for another reason: no call may take that away
        expectWindow(s);
        DialogProbe probe;
        click(s);
        if (replacesMainWindow()) {
            // Checked before closeEditor, since closing could raise the window again and hide a
            // change made by the launcher.
            EXPECT_TRUE(frm().TopMost());
            closeEditor();
        } else {
            ASSERT_FALSE(probe.seen.empty());
            EXPECT_TRUE(probe.seen.front().mainTopmost);
        }
        EXPECT_TRUE(frm().TopMost());
        UiSeams::verifyAllAnswered();
    }
}

// The steps themselves, around a window that plays the pointer handshake: it shows the
// default pointer while open and the hourglass again as it closes.
TEST_F(LaunchTest, PointerHandshakeFollowsTheSteps)
{
    using namespace launch;
    // The third row has no Hourglass step, so the window opens under the default pointer, and with
    // no DefaultPointer step the hourglass it sets while closing remains.
    struct Case {
        unsigned steps;
        int pointerAtOpen;
        int pointerAfter;
    } cases[] = {
        {Guard | Hourglass | Topmost | DefaultPointer, ui::kHourglass, ui::kDefault},
        {Guard | Hourglass | Topmost, ui::kHourglass, ui::kHourglass},   // the window's activation ends it
        {Guard | Topmost, ui::kDefault, ui::kHourglass},
    };
    for (const Case& c : cases) {
        // The cases carry the Guard step and may end on the hourglass, as the second does. Without
        // this reset the next case would be turned away as busy and its callback would not run.
        ui::Screen::setMousePointer(ui::kDefault);
        const Spec spec{"mnuTest", "TestFrm", c.steps};
        int atOpen = -1;
        EXPECT_TRUE(RunLauncher(frm(), spec, [&] {
            atOpen = ui::Screen::MousePointer();
            ui::Screen::setMousePointer(ui::kHourglass);
            return After::Finish;
        }));
        EXPECT_EQ(atOpen, c.pointerAtOpen) << c.steps;
        EXPECT_EQ(ui::Screen::MousePointer(), c.pointerAfter) << c.steps;
    }
    // A window that takes over finishes the steps itself.
    setTopmost(true, true);
    ui::Screen::setMousePointer(ui::kDefault);
    // These are the steps of the first case, which ended with the default pointer. Here only the
    // callback's return value differs, and the closing steps must be left out.
    const Spec spec{"mnuTest", "TestFrm", Guard | Hourglass | Topmost | DefaultPointer};
    RunLauncher(frm(), spec, [] { return After::WindowTookOver; });
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kHourglass);
    EXPECT_FALSE(frm().TopMost());
}

TEST_F(LaunchTest, DrivePrimeFallsBackToTheProgramDrive)
{
    // The drive is added and made current before its folder goes away, so D: is still the current
    // drive when the prime tries to read it.
    const QString host = machine.addDrive(QChar('D'), platform::DriveType::Fixed);
    platform::Drives::setCurrentDrive(QChar('D'));
    QDir(host).removeRecursively(); // the disk is gone: the drive is not ready
    UiSeams::answerModalForm(QStringLiteral("DelPackageFrm"));
    frm().mnuDeletePackage_Click();
    // The failed prime must not stop the command: the form still opens, and the current drive
    // becomes the one that holds the program.
    EXPECT_EQ(UiSeams::modalForms(), QStringList{"DelPackageFrm"});
    EXPECT_EQ(platform::Drives::currentDrive(), gAppPath.at(0));

    // A readable drive: its first root file is kept.
    machine.writeFile(QStringLiteral("C:\\first.txt"), "x");
    platform::Drives::setCurrentDrive(QChar('C'));
    UiSeams::answerModalForm(QStringLiteral("FindImageFrm"));
    frm().mnuFindImage_Click();
    // The prime leaves its find in gReturnText. Only the presence of text is checked, not the file
    // name.
    EXPECT_FALSE(gReturnText.isEmpty());

    // The handler covers the opening too.
    machine.addDrive(QChar('E'), platform::DriveType::Fixed);
    platform::Drives::setCurrentDrive(QChar('E'));
    // Unlike D: above, the folder of E: stays in place and the callback itself throws. RunLauncher
    // has to catch the error, switch to the program's drive and still restore the default pointer,
    // although no After value was returned.
    const Spec spec{"mnuTest", "TestFrm", launch::Hourglass | launch::DrivePrime | launch::DefaultPointer};
    EXPECT_NO_THROW(launch::RunLauncher(frm(), spec, []() -> launch::After {
        throw platform::Error(platform::err::DeviceUnavailable);
    }));
    EXPECT_EQ(platform::Drives::currentDrive(), gAppPath.at(0));
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

TEST_F(LaunchTest, FloppyCheck)
{
    const QString insert = QStringLiteral("Insert a disk into floppy drive A:\\ and then press the OK button to continue.");
    const QString again = QStringLiteral("\r\n\r\nInsert another disk and then try again...");
    // Without a disk, OK repeats the question and Cancel ends the command, so the answers OK, OK,
    // Cancel produce three insert prompts and no window.
    struct Case {
        const char* item;
        bool diskIn;
        bool files;
        std::vector<int> answers;
        QStringList prompts;   // expected messages, in order
        const char* window;    // "" none opened
    } cases[] = {
        {"mnuCopyFromFloppy", true, false, {ui::kOK}, {"There are no files on the floppy disk to copy." + again}, ""},
        {"mnuDiskcopyFloppy", true, false, {ui::kOK}, {"There are no files on the floppy disk to copy." + again}, ""},
        {"mnuDelImgOnFloppy", true, false, {ui::kOK}, {"There are no files on the floppy disk to delete." + again}, ""},
        {"mnuCopyFromFloppy", false, false, {ui::kOK, ui::kOK, ui::kCancel}, {insert, insert, insert}, ""},
        {"mnuCopyImgToFloppy", false, false, {ui::kCancel}, {insert}, ""},
        {"mnuCopyImgToFloppy", true, false, {}, {}, "frmPutOnFloppy"},   // an empty disk will do
        {"mnuDiskcopyFloppy", true, true, {}, {}, "frmDiskcopy"},
    };
    const QString floppy = machine.hostDrive(QChar('A'));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.diskIn ? " disk" : " no disk") + (c.files ? " files" : ""));
        // Clears what SetUp or the previous case left. A missing folder stands for an empty drive,
        // and an existing folder without files for a blank disk.
        QDir(floppy).removeRecursively();
        if (c.diskIn)
            QDir().mkpath(floppy);
        if (c.files)
            machine.writeFile(QStringLiteral("A:\\photo.jpg"), "x");
        setTopmost(true, true);
        launch::pendingWindowLog().clear();
        for (int a : c.answers)
            UiSeams::answerMsgBox(a);
        if (*c.window)
            UiSeams::answerModalForm(QString::fromLatin1(c.window));
        // The UiSeams records grow through the whole test, so the sizes before the click mark
        // where this case's entries begin.
        const size_t before = UiSeams::msgBoxes().size();
        const qsizetype formsBefore = UiSeams::modalForms().size();
        item(QString::fromLatin1(c.item))->Click();
        QStringList shown;
        for (size_t i = before; i < UiSeams::msgBoxes().size(); ++i) {
            const auto& b = UiSeams::msgBoxes()[i];
            if (b.prompt.contains(QStringLiteral("window is not available")))
                continue;
            shown << b.prompt;
            EXPECT_EQ(b.title, "Corvala");
            // The value is the sum of icon and button set: only the insert question offers Cancel,
            // while the message about missing files carries the icon alone.
            EXPECT_EQ(b.buttons, b.prompt == insert ? ui::kInformation + ui::kOKCancel : ui::kInformation);
        }
        EXPECT_EQ(shown, c.prompts);
        // With no window expected the new part of the list must be empty, so a form that opens
        // after a refused check fails too.
        EXPECT_EQ(UiSeams::modalForms().mid(formsBefore), *c.window ? QStringList{c.window} : QStringList{});
        // These hold for the refused commands as well: a check that ends the command early must
        // not leave the hourglass or a lowered window behind.
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
        EXPECT_TRUE(frm().TopMost());
        UiSeams::verifyAllAnswered();
    }
}

TEST_F(LaunchTest, FindersAskBeforeAnUnsavedPictureCanBeReplaced)
{
    const QString question = QStringLiteral("The current file has not been saved.\r\n\r\nDiscard changes and continue?");
    // The name alone does not raise the question. Untitled.BMP counts as unsaved in the temporary
    // folder and in the program folder, while the same name in C:\Pics opens the finder at once.
    struct Case {
        QString current;
        std::vector<int> answers;
        bool asked;
        bool opens;
    } cases[] = {
        {GetTempDir() + "Untitled.BMP", {ui::kNo}, true, false},
        {GetTempDir() + "Untitled.BMP", {ui::kYes}, true, true},
        {gAppPath + "Untitled.BMP", {ui::kNo}, true, false},
        {GetTempDir() + "untitled.bmp", {}, false, true},   // the comparison is exact
        {"C:\\Pics\\Untitled.BMP", {}, false, true},
    };
    const struct {
        const char* item;
        const char* window;
    } finders[] = {{"mnuFindImage", "FindImageFrm"}, {"mnuSearchDuplicate", "frmDuplicateFiles"}};
    for (const auto& finder : finders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(finder.item) + " " + c.current.toStdString());
            setTopmost(true, true);
            // Only the path is set; no picture is loaded or changed, so the question follows from
            // the path.
            gCurrentImage = c.current;
            for (int a : c.answers)
                UiSeams::answerMsgBox(a);
            if (c.opens)
                UiSeams::answerModalForm(QString::fromLatin1(finder.window));
            const size_t before = UiSeams::msgBoxes().size();
            const qsizetype formsBefore = UiSeams::modalForms().size();
            item(QString::fromLatin1(finder.item))->Click();
            // The size is compared first because the index is valid only if a box was added.
            const bool asked = UiSeams::msgBoxes().size() > before && UiSeams::msgBoxes()[before].prompt == question;
            EXPECT_EQ(asked, c.asked);
            if (c.asked) {
                EXPECT_EQ(UiSeams::msgBoxes()[before].buttons, ui::kQuestion + ui::kYesNo);
            }
            EXPECT_EQ(UiSeams::modalForms().size() - formsBefore, c.opens ? 1 : 0);
            EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
            EXPECT_TRUE(frm().TopMost());
            UiSeams::verifyAllAnswered();
        }
    }
}

TEST_F(LaunchTest, ThumbnailChooserCancelledKeepsTheMainWindow)
{
    struct Case {
        const char* item;
        const char* chooser;
    } cases[] = {{"mnuThumbnailBrowse", "frmThumbFolder"}, {"mnuThumbnailSelect", "frmThumbSelect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        setTopmost(true, true);
        // An old value is planted so that the empty string afterwards proves it does not survive a
        // cancelled chooser.
        gThumbSource = QStringLiteral("C:\\Old\\");
        // Unloading the form without choosing anything is the cancel.
        UiSeams::answerModalForm(QString::fromLatin1(c.chooser), [](ui::Form& f) { f.Unload(); });
        item(QString::fromLatin1(c.item))->Click();
        EXPECT_TRUE(gThumbSource.isEmpty());
        EXPECT_TRUE(frm().Visible());
        EXPECT_TRUE(frm().TopMost());
        EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
    }
}

TEST_F(LaunchTest, AboutShowsTheBuiltAboutBoxModally)
{
    bool modal = false;
    // The modal state has to be read inside this callback, while the form is open, because the
    // command returns only after the form has been unloaded.
    UiSeams::answerModalForm(QStringLiteral("frmAbout"), [&](ui::Form& f) {
        modal = f.isModal();
        f.Unload();
    });
    frm().mnuAbout_Click();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(ui::isLoaded<frmAbout>());
}

} // namespace
} // namespace mwtest
