// Every row of the host table, driven through the component on a test host: its controls,
// and each favorite-folder button, quick-folder menu and New Folder acting on its own pane.
#include "PickerTest.h"
#include "folderpicker/frmQuickFolders.h"

using namespace pickertest;
using folderpicker::FileList;
using folderpicker::HostRow;

namespace {

// Checks the host table as a whole, then runs one parameterised test for each of its rows on a
// test host built from that row. That test compares the host's controls with the row's flags and
// drives each present pane by right click, menu handler and left click, then New Folder and the
// selection buttons. The order counts: a pane's last step leaves its list on C:\Fav, and the New
// Folder step expects its result below that folder. Popups, captions, input boxes and messages are
// recorded in members shared by the steps, so the counts hold only because the pane loop clears
// its records.
class HostTableTest : public PickerTest, public ::testing::WithParamInterface<HostRow> {};

ui::DirListBox* dirOf(TestHost& h, int pane) { return pane == 1 ? h.Dir1 : h.Dir2; }

} // namespace

TEST(HostTable, NamesEveryWindowOnce)
{
    const auto& t = folderpicker::hostTable();
    // A new row needs this count raised as well as an entry of its own in the expected table.
    EXPECT_EQ(t.size(), 27u);
    QStringList names;
    for (const HostRow& r : t) {
        EXPECT_FALSE(names.contains(r.host)) << r.host.toStdString();
        names << r.host;
        EXPECT_TRUE(r.pane1.present || r.pane2.present) << r.host.toStdString();
    }
    // The two lookups treat an unlisted name differently: hostRow throws, while selectionSpec
    // returns null for a window without selection buttons.
    EXPECT_THROW(folderpicker::hostRow("NoSuchFrm"), std::out_of_range);
    EXPECT_NE(folderpicker::selectionSpec("frmDiskcopy"), nullptr);
    EXPECT_NE(folderpicker::selectionSpec("frmDeleteFloppy"), nullptr);
    EXPECT_EQ(folderpicker::selectionSpec("OpenFrm"), nullptr);
}

TEST_P(HostTableTest, ControlsButtonsAndMenusServeTheirPanes)
{
    const HostRow& row = GetParam();
    machine.makeDir("C:\\Fav");
    for (int k = 1; k <= 4; ++k)
        machine.makeDir("C:\\Q" + QString::number(k));
    machine.makeDir("C:\\W1");
    gFavoriteFolder = "C:\\Fav";
    gQuickFolder1 = "Q1", gQuickFolder2 = "Q2", gQuickFolder3 = "Q3", gQuickFolder4 = "Q4";
    gQuickFolderPath1 = "C:\\Q1\\", gQuickFolderPath2 = "C:\\Q2\\", gQuickFolderPath3 = "C:\\Q3\\", gQuickFolderPath4 = "C:\\Q4\\";
    // Only the first entry is changed in the dialog, so item 1 tells the two sources apart (W1
    // against Q1), while item 2 leads to C:\Q2 from either.
    const bool fromDialog = row.quick == folderpicker::QuickSource::QuickFoldersDialog;
    if (fromDialog) {
        // The working copy, not the stored folders.
        frmQuickFolders& q = frmQuickFolders::instance();
        q.txtName1->setText("W1");
        q.lblPath1->setCaption("C:\\W1\\");
    }

    TestHost& h = host(row.host);

    // Controls of the row.
    EXPECT_EQ(h.Drive1 != nullptr, row.pane1.present);
    EXPECT_EQ(h.Dir1 != nullptr, row.pane1.present);
    EXPECT_EQ(h.Drive2 != nullptr, row.pane2.present);
    EXPECT_EQ(h.Dir2 != nullptr, row.pane2.present);
    ASSERT_EQ(h.File1 != nullptr, row.fileList != FileList::None);
    if (h.File1) {
        if (!row.pattern.isEmpty()) {
            EXPECT_EQ(h.File1->Pattern(), row.pattern);
        }
        EXPECT_EQ(h.File1->MultiSelect(), row.multiSelect ? ui::kMultiSelectSimple : ui::kMultiSelectNone);
    }

    for (int pane = 1; pane <= 2; ++pane) {
        const folderpicker::Pane& spec = pane == 1 ? row.pane1 : row.pane2;
        if (!spec.present)
            continue;
        SCOPED_TRACE(pane);
        // The button is found by the name in the row, not by the pane number: frmMoveImages has
        // CmdFF2 on pane 1 and CmdFF on pane 2.
        ui::CommandButton* button = spec.button == "CmdFF" ? h.CmdFF : h.CmdFF2;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), spec.button);
        EXPECT_EQ(button->Caption(), "&FF");
        EXPECT_EQ(button->ToolTipText(), "Change directory to your Favorite Folder.");
        EXPECT_EQ((pane == 1 ? h.Drive1 : h.Drive2)->ToolTipText(), spec.driveTip);
        ui::DirListBox* mine = dirOf(h, pane);
        // 3 - pane turns 1 into 2 and 2 into 1. The result is null for a host with a single pane,
        // hence the checks before each use.
        ui::DirListBox* other = dirOf(h, 3 - pane);
        const QString otherBefore = other ? other->Path() : QString();

        // Right click: the pane's own menu with the close item as default; item 2 opens quick folder 2 here.
        ui::Menu* expectedMenu = spec.menu == 1 ? h.mnuPopup : h.mnuPopup2;
        ASSERT_NE(expectedMenu, nullptr);
        // Index 3 is quick folder 2, because the close item and the separator take 0 and 1 and
        // quick folder 1 is at 2.
        popupChoice = [&](const ui::PopupRequest& r) { return r.menu->items()[3]; };
        button->MouseDown(ui::kRightButton, 0, 0, 0);
        ASSERT_EQ(popups.size(), 1u);
        EXPECT_EQ(popups.back().menu, expectedMenu);
        EXPECT_EQ(popups.back().defaultItem, spec.menu == 1 ? h.mnuCloseMenu : h.mnuCloseMenu2);
        EXPECT_EQ(mine->Path(), "C:\\Q2");
        if (other) {
            EXPECT_EQ(other->Path(), otherBefore);
        }

        // Item 1 through its handler: from the dialog's working copy in the quick-folder browser.
        if (spec.menu == 1)
            h.mnuFolder1_Click();
        else
            h.mnuFolder12_Click();
        EXPECT_EQ(mine->Path(), fromDialog ? "C:\\W1" : "C:\\Q1");
        // These captions were recorded at the right click above, as calling the handler opens no
        // menu. value(2) gives an empty string if the list is too short, so the test fails without
        // stopping.
        EXPECT_EQ(popupCaptions.back().value(2), fromDialog ? "W1" : "Q1");

        // Left click: the favorite folder, no menu.
        button->Click();
        EXPECT_EQ(mine->Path(), "C:\\Fav");
        // Still the one popup of the right click, which shows that the left click added none.
        EXPECT_EQ(popups.size(), 1u);
        if (other) {
            EXPECT_EQ(other->Path(), otherBefore);
        }
        popups.clear();
        popupCaptions.clear();
    }

    // New Folder on the row's target list, under the row's title.
    const auto& nf = row.newFolder;
    ui::CommandButton* newButton = nf.handler == "CmdNew" ? h.CmdNew : h.CmdNewFolder;
    if (nf.handler.isEmpty()) {
        EXPECT_EQ(h.CmdNew, nullptr);
        EXPECT_EQ(h.CmdNewFolder, nullptr);
    } else {
        ASSERT_NE(newButton, nullptr);
        EXPECT_EQ(newButton->Caption(), nf.caption);
        EXPECT_EQ(newButton->ToolTipText(), nf.tip);
        ui::DirListBox* target = dirOf(h, nf.pane);
        ASSERT_NE(target, nullptr);
        // The answer has to be queued before the click, since the input box is answered while the
        // click is being handled.
        inputAnswers.push_back(QString("Made"));
        newButton->Click();
        ASSERT_EQ(inputs.size(), 1u);
        EXPECT_EQ(inputs[0].title, nf.title);
        // "Made" is joined to C:\Fav, where the left click in the pane loop left this list.
        EXPECT_EQ(target->Path(), "C:\\Fav\\Made");
        EXPECT_TRUE(platform::folderExists("C:\\Fav\\Made"));
    }

    // Selection buttons.
    const auto& sel = row.selection;
    const bool hasSel = sel.variant != folderpicker::SelectionVariant::None;
    EXPECT_EQ(h.CmdInverse != nullptr, hasSel);
    if (hasSel) {
        // The row decides which pair of buttons exists, CmdSelectAll and CmdSelectNone or CmdAll
        // and CmdNone; CmdInverse is common to both.
        ui::CommandButton* all = sel.selectNames ? h.CmdSelectAll : h.CmdAll;
        ui::CommandButton* none = sel.selectNames ? h.CmdSelectNone : h.CmdNone;
        ASSERT_NE(all, nullptr);
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(all->Caption(), "Select &All");
        EXPECT_EQ(none->Caption(), sel.noneCaption);
        EXPECT_EQ(all->ToolTipText(), sel.allTip);
        EXPECT_EQ(h.CmdInverse->Caption(), "&Inverse");
        EXPECT_EQ(h.CmdInverse->ToolTipText(), "Inverse selections.");
    }
    EXPECT_TRUE(boxes.empty()) << prompts().join(" | ").toStdString();
    EXPECT_EQ(ui::Screen::MousePointer(), ui::kDefault);
}

// The host name becomes the test's name. GoogleTest accepts only letters, digits and underscores
// there and needs each name to be unique, so a repeated host would break the registration.
INSTANTIATE_TEST_SUITE_P(Rows, HostTableTest, ::testing::ValuesIn(folderpicker::hostTable()),
                         [](const ::testing::TestParamInfo<HostRow>& info) { return info.param.host.toStdString(); });
