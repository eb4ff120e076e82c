#pragma once
// CorvMain's main window: shows the current picture in a scrolled frame, carries the menu
// bar from which every other window is opened, and owns the program's orderly end.
//
// One instance for the whole run: MainViewFrm::instance() creates and loads it, and
// MainViewFrm::instance().Show(ui::kModeless) shows it without waiting. Handlers
// of its menu items are defined in the folders of the commands they belong to; the rows of
// MainViewCommands.h declare them. The menu tree is data in MainMenu.h.
#include <QString>
#include <QtGlobal>

#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/Menu.h"
#include "ui/PictureBox.h"

class MainViewFrm : public ui::Form, public ui::SingleForm<MainViewFrm> {
    Q_OBJECT
public:
    MainViewFrm();
    ~MainViewFrm() override;

    // ---- Public procedures (other windows call them) ----
    // Draws or erases (invert mode) the outline of the rectangle (X1, Y1)-(X2, Y2), twips in
    // MainImage.
    void DrawLine(float X1, float Y1, float X2, float Y2);
    // Lays out frame, scroll bars and corner button for the window's and the picture's size.
    void Form_Resize() override;
#define MAINVIEW_COMMAND(item) void item##_Click();
#include "mainwindow/MainViewCommands.h"
#undef MAINVIEW_COMMAND
    // The favorites items (index 0..19 opens slot index + 1).
    void mnuFavoritesList_Click(int Index);

    // ---- Window events ----
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_MouseUp(int Button, int Shift, float X, float Y) override;

    // ---- Control events ----
    void MainImage_MouseDown(int Button, int Shift, float X, float Y);
    void MainImage_MouseMove(int Button, int Shift, float X, float Y);
    void MainImage_MouseUp(int Button, int Shift, float X, float Y);
    void picFrame_MouseUp(int Button, int Shift, float X, float Y);
    // Dropped files: the window, the frame and the picture share MainImage_OLEDragDrop.
    void Form_OLEDragDrop(ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y) override;
    void picFrame_OLEDragDrop(ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y);
    void MainImage_OLEDragDrop(ui::DataObject& Data, int& Effect, int Button, int Shift, float X, float Y);
    void MainImage_Resize();
    void MainImage_Change();
    void PictureTemp_Resize();
    void hsbPict_Change();
    void vsbPict_Change();
    void hsbPict_Scroll();
    void vsbPict_Scroll();
    void hsbPict_GotFocus();
    void vsbPict_GotFocus();
    void CmdFullScreen_Click();
    void CmdFullScreen_MouseUp(int Button, int Shift, float X, float Y);

    // ---- Controls ----
    ui::PictureBox* picFrame = nullptr;    // clips the picture
    ui::PictureBox* MainImage = nullptr;   // the current picture, sized to it
    ui::PictureBox* PictureTemp = nullptr; // off-screen scratch surface and focus sink
    ui::Image* ImageDefault = nullptr;     // the built-in default picture
    ui::HScrollBar* hsbPict = nullptr;
    ui::VScrollBar* vsbPict = nullptr;
    ui::CommandButton* CmdFullScreen = nullptr;

    // ---- Menu items (MainMenu.h) ----
#define MENU_BAR(name, caption) ui::Menu* name = nullptr;
#define MENU_ITEM(parent, name, caption, shortcut, visible) ui::Menu* name = nullptr;
#include "mainwindow/MainMenu.h"
    // The recent-picture items mnuLast1..mnuLast7 by number (1..7).
    ui::Menu* mnuLast(int number) const;
    // The favorites items, index 0..19.
    ui::Menu* mnuFavoritesList(int index) const;

    // ---- Window variables ----
    float mSelStartX = 0, mSelStartY = 0, mSelEndX = 0, mSelEndY = 0;
    bool mSelectionDrawn = false;
    bool mSelecting = false;
    qint16 mStartupCommand = 0;  // 0 none, 1 about, 2 editor, 3 Open Image, 4 thumbnails
    bool mFirstActivate = false;

    // Twips of picture offset per scroll-bar unit on each axis (1 unless the picture's
    // excess over the frame does not fit the bars' 16-bit range).
    double mScrollUnitX = 1;
    double mScrollUnitY = 1;

private:
    void createControls();
    void createMenus();
    void MoveScrollBar(ui::ScrollBar* bar, qint32 amount);
    void setTopMost(bool on);
    // Puts the default picture back and forgets the current picture.
    void showDefaultPicture();
    bool loadStartPicture();
    bool interpretCommandLine(bool* loadPicture);
    // Picture offset for a bar value on one axis.
    double scrollOffset(int value, int max, double unit, double excess) const;
    double mExcessX = 0;
    double mExcessY = 0;
    std::vector<ui::Menu*> mFavoritesItems;
};

// Picture name endings that make a command line a picture file.
bool IsPictureFileName(const QString& path);

// Background colour of the picture frame for an index (0..5; any other gives 5's colour).
long BackgroundColorFor(int index);

// Placement at start: the saved geometry when it is allowed and fits the screen, else the
// default 0, 0, 9510 x 7110 (twips).
struct WindowPlacement {
    double left, top, width, height;
};
WindowPlacement StartPlacement(bool saveWindowSize, qint32 x, qint32 y, qint32 w, qint32 h,
                               double screenWidth, double screenHeight);

// Window size that fits a picture of W x H twips (autosize), from the window's border and
// caption/menu sizes, the screen size and its twips per pixel.
struct WindowSize {
    double width, height;
};
WindowSize AutosizeWindowSize(double W, double H, double frameWidth, double frameHeight,
                              double titleAndMenu, double SW, double SH, double px, double py);

// Enable and disable the commands that need a picture (defined with the edit commands):
// the Edit menu and the corner button are shown and hidden, the others enabled and
// disabled; Enable first resets Undo and enables View Animated GIF only for a ".GIF"
// current picture.
void DisableImageCommands();
void EnableImageCommands();
