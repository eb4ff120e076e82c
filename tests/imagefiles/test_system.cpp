// The File > System commands.
#include "QStringPrint.h"
#include "editing/EditTest.h"

#include "RecordingLauncher.h"

namespace {

using corvtest::RecordingLauncher;
using corvtest::UiSeams;
using edittest::pattern;

class SystemCommands : public edittest::EditTest {};

TEST_F(SystemCommands, PropertySheetsStartTheDesktopsProgramOrSaySo)
{
    // item is the menu name looked up below; what is the wording put in place of %1 in the
    // message.
    struct Case {
        const char* item;
        const char* what;
    } cases[] = {
        {"mnuDisplayProperties", "display properties"},
        {"mnuMultimediaProperties", "multimedia properties"},
        {"mnuSetScreenSaver", "screen saver properties"},
    };
    open(pattern(4, 4));
    auto& rec = RecordingLauncher::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ui::Menu* item = frm().mnuSystem->find(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        rec.clear();
        rec.setInstalled({});
        // Runs while the hourglass shows, too.
        ui::Screen::setMousePointer(ui::kHourglass);
        rec.setNothingInstalled();
        UiSeams::answerMsgBox(ui::kOK);
        item->Click();
        // A count of 1 holds in both halves of a round because the boxes are reset after each
        // half.
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, QStringLiteral("An error occurred while trying to open the %1 dialog...").arg(c.what));
        EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKOnly + ui::kInformation);
        UiSeams::reset();
        // The one program there ends at once with an error (another desktop's panel): the same.
        rec.clear();
        rec.setInstalled({"gnome-control-center"});
        // The program is found and started, so a call is recorded, yet its immediate end counts as
        // a failure and gives the same message.
        rec.setEndingAtOnce({"gnome-control-center"});
        UiSeams::answerMsgBox(ui::kOK);
        item->Click();
        ASSERT_EQ(rec.calls().size(), 1);
        EXPECT_EQ(rec.calls()[0].program, "gnome-control-center");
        ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
        EXPECT_EQ(UiSeams::msgBoxes()[0].prompt, QStringLiteral("An error occurred while trying to open the %1 dialog...").arg(c.what));
        UiSeams::reset();
        // The launcher is a shared instance, so this setting is taken back before the next round.
        rec.setEndingAtOnce({});
        ui::Screen::setMousePointer(ui::kDefault);
    }
}

TEST_F(SystemCommands, ScreenSaverSettingsStartsCorvMainWithC)
{
    open(pattern(4, 4));
    auto& rec = RecordingLauncher::instance();
    // Puts a file of that name in the application folder; the recorded program path must end in
    // it, while the failure message below spells it CORVMAIN.EXE.
    machine.writeFile(gAppPath + "CorvMain", "x");
    rec.clear();
    gTopMostWindow = platform::True;
    frm().mnuSSaverSettings->fireClick();
    ASSERT_EQ(rec.calls().size(), 1);
    EXPECT_TRUE(rec.calls()[0].program.endsWith("CorvMain")) << rec.calls()[0].program.toStdString();
    EXPECT_EQ(rec.calls()[0].args, QStringList{"/C"});
    EXPECT_EQ(frm().WindowState(), ui::kMinimized);

    // Busy: nothing.
    rec.clear();
    // The recorder was just cleared, so the empty list shows that the hourglass stopped this
    // click, unlike the property sheets above, which run under it.
    ui::Screen::setMousePointer(ui::kHourglass);
    frm().mnuSSaverSettings->fireClick();
    EXPECT_TRUE(rec.calls().isEmpty());
    ui::Screen::setMousePointer(ui::kDefault);

    // A start that fails: the message names the command line; the window comes back normal.
    frm().setWindowState(ui::kMaximized);
    rec.setStartsFail(true);
    UiSeams::answerMsgBox(ui::kOK);
    frm().mnuSSaverSettings->fireClick();
    ASSERT_EQ(UiSeams::msgBoxes().size(), 1u);
    // The text after the blank line is not fixed here, so the prompt is compared by its start.
    EXPECT_TRUE(UiSeams::msgBoxes()[0].prompt.startsWith("Unable to start Corvala to show the screen saver settings.\r\n\r\n" +
                                                          gAppPath + "CORVMAIN.EXE /C\r\n\r\n"))
        << UiSeams::msgBoxes()[0].prompt.toStdString();
    EXPECT_EQ(UiSeams::msgBoxes()[0].buttons, ui::kOKOnly + ui::kCritical);
    // The window was maximized before the click, so normal shows that the failure sets this state
    // instead of restoring the earlier one.
    EXPECT_EQ(frm().WindowState(), ui::kNormal);
}

} // namespace
