// The main window's menu bar: tree, captions, shortcuts, hidden items and the run-time states.
#include <QMenu>

#include "test_launch_support.h"

namespace mwtest {
namespace {

using MenuBarTest = ShownWindowTest;

TEST_F(MenuBarTest, ShortcutsAreExactlyTheTablesOnes)
{
    const struct {
        const char* item;
        const char* shortcut;
    } cases[] = {
        {"mnuUndo", "Ctrl+X"},          {"mnuImportPalette", "Ctrl+Z"}, {"mnuAbout", "Ctrl+A"},
        {"mnuDiskcopyFloppy", "Ctrl+O"}, {"mnuOpen", "F2"},             {"mnuPackage", "Ctrl+S"},
        {"mnuTipOfDay", "Ctrl+P"},      {"mnuCopyFromFloppy", "Ctrl+F"}, {"mnuClear", "Del"},
        {"mnuDelEmptyFolder", "Alt+Backspace"}, {"mnuDeleteImages", "Shift+Ins"},
        {"mnuDelImgOnFloppy", "Ctrl+Ins"}, {"mnuDeleteCurrentImage", "Shift+Del"},
        {"mnuTempFile", "Shift+Ctrl+F6"}, {"mnuAdvancedSettings", "Shift+Ctrl+F12"},
        {"mnuFullScreen", "F5"}, {"mnuAnimatedGIF", "Ctrl+F5"}, {"mnuImageSize", "F11"}, {"mnuTopmost", "Ctrl+F12"},
        // Keys in brackets belong to the key handler, not the menu.
        {"mnuExit", ""}, {"mnu90CW", ""}, {"mnu25Smaller", ""}, {"mnuCrop", ""}, {"mnuViewFavorites", ""},
        {"mnuSaveFavoritesAsShow", ""},
    };
    for (const auto& c : cases) {
        ui::Menu* m = item(QString::fromLatin1(c.item));
        ASSERT_NE(m, nullptr) << c.item;
        EXPECT_EQ(m->Shortcut(), c.shortcut) << c.item;
    }
    EXPECT_EQ(item("mnuExit")->Caption(), "E&xit          [Escape Key]");
    EXPECT_EQ(item("mnu90CW")->Caption(), QString::fromUtf8("90\u00B0 CW          [Alt+Right Arrow]"));
    EXPECT_EQ(item("mnuFilp")->Caption(), "Flip");
}

TEST_F(MenuBarTest, TheMenusInOrderAndTheirItems)
{
    EXPECT_EQ(frm().mnuOptions->visibleCaptions(),
              (QStringList{"&Full Screen View", "&View Animated GIF", "-", "&Image Information", "-", "&Preferences",
                           "&Advanced Settings", "-", "&Topmost Window"}));
    EXPECT_EQ(frm().mnuSlideShowMenu->visibleCaptions(),
              (QStringList{"Slide Show &Editor", "-", "&Load Slide Show", "&Find Slide Show(s)", "-",
                           "&View Favorites As Slide Show          [! Key]", "&Save Favorites As Slide Show          [@ Key]",
                           "-", "&Rename Slide Show", "&Delete Slide Show", "-", "Slide Show Package"}));
    // Hidden at design and never shown: two placeholders and the separator between them.
    for (const char* name : {"mnuGetDesktopPattern", "mnuImportLine", "mnuImportPalette"})
        EXPECT_FALSE(item(name)->Visible()) << name;
    EXPECT_EQ(item("mnuImport")->visibleCaptions(),
              (QStringList{"Get Desktop &Wallpaper", "Capture Entire &Desktop", "-", "Import TG&A", "Import PC&X", "-",
                           "&Temporary File"}));
    // Menus are windows of their own; they still show the forms' face, sub-menus too.
    for (const char* name : {"mnuSlideShowMenu", "mnuImport"})
        EXPECT_EQ(item(name)->qmenu()->font().family().toStdString(), "Liberation Sans") << name;
    // The favorites are one control array of twenty.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(frm().mnuFavoritesList(i)->Name(), "mnuFavoritesList");
        EXPECT_EQ(frm().mnuFavoritesList(i)->Index(), i);
    }
}

TEST_F(MenuBarTest, WithoutAPictureTheEditMenuGoesAndPictureCommandsAreGrey)
{
    ASSERT_TRUE(gCurrentImage.isEmpty());
    EXPECT_FALSE(frm().mnuEdit->Visible());
    for (const char* name : {"mnuSaveCopy", "mnuExploreFolder", "mnuImageSize", "mnuFullScreen", "mnuAnimatedGIF",
                             "mnuExportBMP", "mnuExportJPG", "mnuSetWallpaper", "mnuDeleteCurrentImage", "mnuImportPalette",
                             "mnuFavoritesAdd", "mnuRenameCurrentImg", "mnuMoveCurrentImg"})
        EXPECT_FALSE(item(name)->Enabled()) << name;
    // No recent pictures: the slots and the separator below them go, the one above stays.
    EXPECT_TRUE(item("mnuFileLine2")->Visible());
    EXPECT_FALSE(item("mnuFileLine3")->Visible());
    EXPECT_FALSE(item("mnuLast1")->Visible());
    // No favorites: Organize is grey and the slots are hidden.
    EXPECT_FALSE(item("mnuOrganize")->Enabled());
    EXPECT_FALSE(item("mnuFavoritesLine1")->Visible());
    EXPECT_FALSE(frm().mnuFavoritesList(0)->Visible());

    // A picture dropped on the window brings them back; View Animated GIF only for a GIF.
    const QString a = picture("C:\\Pics\\a.bmp", 10, 10);
    ui::DataObject data{{a}};
    int effect = 1;
    frm().MainImage_OLEDragDrop(data, effect, 1, 0, 0, 0);
    EXPECT_TRUE(frm().mnuEdit->Visible());
    EXPECT_TRUE(item("mnuFullScreen")->Enabled());
    EXPECT_FALSE(item("mnuAnimatedGIF")->Enabled());
    EXPECT_TRUE(item("mnuLast1")->Visible());
    EXPECT_TRUE(item("mnuFileLine3")->Visible());
}

} // namespace
} // namespace mwtest
