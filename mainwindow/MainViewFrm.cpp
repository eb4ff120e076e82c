// The main window: controls, menus, loading, first activation and closing.
#include "mainwindow/MainViewFrm.h"
#include "mainwindow/frmTip.h"
#include "mainwindow/HelpCommands.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SaveSettings.h"
#include "app/SystemHelpers.h"
#include "mainwindow/Launchers.h"
#include "mainwindow/PendingCommands.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/MsgBox.h"
#include "ui/PictureBox.h"

#include <QFont>
#include <QPainter>

using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Smallest saved size that is restored, and the default placement (twips).
constexpr double MinSavedWidth = 4565;
constexpr double MinSavedHeight = 4645;
constexpr double DefaultWidth = 9510;
constexpr double DefaultHeight = 7110;

// The built-in picture shown when there is no current picture: 201 x 167 pixels, 16 colours.
QImage defaultPicture()
{
    QImage image(201, 167, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0x40, 0x40));
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // Leaves a margin of 4 pixels on every side: the outline runs from 4 to 196 of 0 to 200
    // across, and from 4 to 162 of 0 to 166 down.
    p.drawRect(4, 4, 192, 158);
    p.fillRect(20, 30, 161, 90, QColor(0x00, 0x00, 0x80));
    p.fillRect(20, 30, 161, 90, QBrush(QColor(0x00, 0x80, 0x80), Qt::Dense6Pattern));
    p.setPen(QColor(0xFF, 0xFF, 0x00));
    p.drawEllipse(130, 40, 30, 30);
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRect(0, 124, 201, 36), Qt::AlignCenter, QStringLiteral("Corvala"));
    p.end();
    return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);
}

QString upper(const QString& s) { return platform::UCase(s); }

} // namespace

// ---- Shared rules ---------------------------------------------------------------------------

bool IsPictureFileName(const QString& path)
{
    static const char* const endings[] = {".BMP", ".DIB", ".JPG", ".JIF", ".JPE", ".JPEG", ".GIF",
                                          ".WMF", ".EMF", ".ICO", ".RLE", ".CUR"};
    // Judges the name alone and does not touch the disk. The endings include their dot, so
    // "C:\CAT.JPG" matches but "C:\CATJPG" does not.
    const QString u = upper(path);
    for (const char* e : endings) {
        const QString ending = QString::fromLatin1(e);
        if (platform::Right(u, int(ending.size())) == ending)
            return true;
    }
    return false;
}

// Maps the background setting to a colour. A value outside 0 to 4, negative ones included, gives
// the dark grey of the default case.
long BackgroundColorFor(int index)
{
    switch (index) {
    case 0: return 0x000000;
    case 1: return 0xFFFFFF;
    case 2: return ui::kButtonFace;
    case 3: return 0x400000;
    case 4: return 0x000040;
    default: return 0x404040;
    }
}

// The saved placement is used whole or not at all: one failing test discards position and size
// together. A window at x = 6000 with a width of 9510 ends at 15510, so on a screen 15360 wide it
// opens at 0, 0 with the default size. The sums are made in double, since two large 32-bit values
// could overflow.
WindowPlacement StartPlacement(bool saveWindowSize, qint32 x, qint32 y, qint32 w, qint32 h, double screenWidth,
                               double screenHeight)
{
    const bool fits = saveWindowSize && x >= 0 && y >= 0 && w >= MinSavedWidth && h >= MinSavedHeight &&
                      double(x) + double(w) <= screenWidth && double(y) + double(h) <= screenHeight;
    if (fits)
        return {double(x), double(y), double(w), double(h)};
    return {0, 0, DefaultWidth, DefaultHeight};
}

// ---- Construction ---------------------------------------------------------------------------

MainViewFrm::MainViewFrm() : ui::Form(QStringLiteral("MainViewFrm"))
{
    setCaption(kTitle);
    setBackColor(0x808080);
    setKeyPreview(true);
    createControls();
    createMenus();
    // Comes after createControls() because Form_Resize uses the frame, the bars and the button
    // through their pointers.
    Move(0, 0, DefaultWidth, DefaultHeight);
}

MainViewFrm::~MainViewFrm() = default;

// Builds the controls, gives them their starting sizes and then connects their events. The sizes
// of the frame, bars and button are provisional; Form_Resize computes the real ones.
void MainViewFrm::createControls()
{
    // Created in tab order: the focus sink first.
    PictureTemp = new ui::PictureBox(this);
    PictureTemp->setBorderStyle(0);
    PictureTemp->setAutoSize(true);
    PictureTemp->Move(-3000, -3000, 2655, 2415);

    picFrame = new ui::PictureBox(this);
    picFrame->setBorderStyle(0);
    picFrame->setBackColor(0xC0C0C0);
    picFrame->Move(0, 0, 9135, 6255);

    // A child of the frame, not of the window: the frame clips the picture, and scrolling is done
    // by giving it a negative Left or Top.
    MainImage = new ui::PictureBox(picFrame);
    MainImage->setBorderStyle(0);
    MainImage->setAutoSize(true);
    MainImage->setBackColor(0x000000);
    MainImage->setForeColor(0xFFFFFF);
    MainImage->Move(0, 0, 2340, 1980);

    CmdFullScreen = new ui::CommandButton(this, QStringLiteral("F"));
    CmdFullScreen->setFontName(QStringLiteral("MS Serif"));
    CmdFullScreen->setFontSize(6.75);
    CmdFullScreen->setFontBold(true);
    CmdFullScreen->setToolTipText(QStringLiteral("Full Screen View"));
    CmdFullScreen->Move(9120, 6240, 228, 228);

    vsbPict = new ui::VScrollBar(this);
    vsbPict->Move(9120, 0, 228, 6255);
    vsbPict->setSmallChange(90);
    hsbPict = new ui::HScrollBar(this);
    hsbPict->Move(0, 6240, 9135, 228);
    hsbPict->setSmallChange(90);

    // The three picture boxes are tab stops, first in the tab order before the corner button.
    for (ui::PictureBox* box : {PictureTemp, picFrame, MainImage})
        box->setFocusPolicy(Qt::StrongFocus);

    // Hidden, and used as the store from which Form_Load and showDefaultPicture() copy the
    // built-in picture.
    ImageDefault = new ui::Image(this);
    ImageDefault->setPicture(defaultPicture());
    ImageDefault->setVisible(false);

    // The frame, the picture and the window accept dropped files (handled with the drop commands).
    setOLEDropMode(ui::kOLEDropManual);
    picFrame->setOLEDropMode(ui::kOLEDropManual);
    MainImage->setOLEDropMode(ui::kOLEDropManual);

    // Handlers are connected after the set-up above, so that the first moves and property changes
    // do not run them while controls are still missing.
    MainImage->MouseDown = [this](int b, int s, float x, float y) { MainImage_MouseDown(b, s, x, y); };
    MainImage->MouseMove = [this](int b, int s, float x, float y) { MainImage_MouseMove(b, s, x, y); };
    MainImage->MouseUp = [this](int b, int s, float x, float y) { MainImage_MouseUp(b, s, x, y); };
    MainImage->Resize = [this] { MainImage_Resize(); };
    MainImage->Change = [this] { MainImage_Change(); };
    picFrame->MouseUp = [this](int b, int s, float x, float y) { picFrame_MouseUp(b, s, x, y); };
    MainImage->OLEDragDrop = [this](ui::DataObject& d, int& e, int b, int s, float x, float y) {
        MainImage_OLEDragDrop(d, e, b, s, x, y);
    };
    picFrame->OLEDragDrop = [this](ui::DataObject& d, int& e, int b, int s, float x, float y) {
        picFrame_OLEDragDrop(d, e, b, s, x, y);
    };
    PictureTemp->Resize = [this] { PictureTemp_Resize(); };
    hsbPict->Change = [this] { hsbPict_Change(); };
    vsbPict->Change = [this] { vsbPict_Change(); };
    hsbPict->Scroll = [this] { hsbPict_Scroll(); };
    vsbPict->Scroll = [this] { vsbPict_Scroll(); };
    hsbPict->GotFocus = [this] { hsbPict_GotFocus(); };
    vsbPict->GotFocus = [this] { vsbPict_GotFocus(); };
    CmdFullScreen->Click = [this] { CmdFullScreen_Click(); };
    CmdFullScreen->MouseUp = [this](int b, int s, float x, float y) { CmdFullScreen_MouseUp(b, s, x, y); };
}

// Builds the menus from two lists of macro rows. MainMenu.h creates the items and fills the member
// pointers; MainViewCommands.h then connects the clicks through those pointers, so the order of
// the two includes matters.
void MainViewFrm::createMenus()
{
    // Finds a parent by name, first through menu() and then below each top menu; a top menu
    // without a pointer yet is skipped. The result can be null and the macros use it unchecked, so
    // a parent's row has to stand before the rows of its children.
    auto byName = [this](const char* name) -> ui::Menu* {
        ui::Menu* found = menu(QString::fromLatin1(name));
        for (ui::Menu* top : {mnuFile, mnuEdit, mnuSlideShowMenu, mnuFavorites, mnuOptions, mnuHelp})
            if (!found && top)
                found = top->find(QString::fromLatin1(name));
        return found;
    };
#define MENU_BAR(name, caption) name = addMenu(QStringLiteral(#name), QString::fromUtf8(caption), true);
#define MENU_ITEM(parent, name, caption, shortcut, visible)                                                   \
    name = byName(#parent)->add(QStringLiteral(#name), QString::fromUtf8(caption), QString::fromLatin1(shortcut)); \
    if (!(visible))                                                                                            \
        name->setVisible(false);
// The items of an array go into mFavoritesItems whatever the array's name, so a second array would
// mix with the favorites. They are added in index order, which mnuFavoritesList() relies on. The
// number used as caption is just a starting text.
#define MENU_ARRAY(parent, name, count)                                                                 \
    for (int i = 0; i < (count); ++i)                                                                   \
        mFavoritesItems.push_back(byName(#parent)->add(QStringLiteral(#name), QString::number(i + 1), {}, i));
#include "mainwindow/MainMenu.h"

// Each row needs a menu pointer of the same name and a matching _Click method; a row without
// either does not compile.
#define MAINVIEW_COMMAND(item) item->Click = [this] { item##_Click(); };
#include "mainwindow/MainViewCommands.h"
#undef MAINVIEW_COMMAND
    for (ui::Menu* item : mFavoritesItems)
        item->Click = [this, item] { mnuFavoritesList_Click(item->Index()); };
}

// Numbers run from 1 to 7; any other number raises the subscript error.
ui::Menu* MainViewFrm::mnuLast(int number) const
{
    switch (number) {
    case 1: return mnuLast1;
    case 2: return mnuLast2;
    case 3: return mnuLast3;
    case 4: return mnuLast4;
    case 5: return mnuLast5;
    case 6: return mnuLast6;
    case 7: return mnuLast7;
    default: throw platform::Error(platform::err::SubscriptOutOfRange);
    }
}

// The index starts at 0, unlike the number given to mnuLast(). The negative test comes before the
// cast to size_t, which would turn -1 into a huge index.
ui::Menu* MainViewFrm::mnuFavoritesList(int index) const
{
    if (index < 0 || index >= int(mFavoritesItems.size()))
        throw platform::Error(platform::err::SubscriptOutOfRange);
    return mFavoritesItems[size_t(index)];
}

// ---- Small helpers --------------------------------------------------------------------------

void MainViewFrm::setTopMost(bool on)
{
    launch::SetMainTopmost(*this, on);
}

// Clears the current picture's name even when setting the default picture fails. The window's
// caption is left alone.
void MainViewFrm::showDefaultPicture()
{
    ignoreErrors([this] { MainImage->setPicture(ImageDefault->Picture()); });
    gCurrentImage.clear();
}

// ---- Loading --------------------------------------------------------------------------------

// Reads gCommandLine: a picture name (true, *loadPicture set) or a keyword. Ends the program
// for the help keywords and for a floppy name without a file or a cancelled disk prompt.
bool MainViewFrm::interpretCommandLine(bool* loadPicture)
{
    *loadPicture = false;
    // A name with a picture ending is tested before the keywords. The file need not exist: a
    // failed load is dealt with in loadStartPicture().
    if (IsPictureFileName(gCommandLine)) {
        gCurrentImage = gCommandLine;
        const QString drive = upper(platform::Left(gCommandLine, 3));
        if (drive == QLatin1String("A:\\") || drive == QLatin1String("B:\\")) {
            // Seven characters is the drive root plus an ending such as ".JPG" with no name before
            // it: "A:\.JPG" is refused, "A:\X.JPG" with eight goes on.
            if (gCommandLine.size() <= 7) {
                ui::MsgBox(gCurrentImage + QStringLiteral(" is not a valid filename..."), ui::kInformation + ui::kOKOnly,
                           kTitle);
                ui::End();
            }
            QString found;
            // An error and an empty listing are treated alike: both lead to the disk prompt. The
            // user is asked once; after OK the disk is not checked again, and a file that still
            // cannot be read ends in the default picture.
            const int error = ignoreErrors(
                [&] { found = platform::Dir(platform::Left(gCommandLine, 3) + QStringLiteral("*.*"), platform::Normal); });
            if (error != 0 || found.isEmpty()) {
                const QString q = QStringLiteral("\"");
                gMsgAnswer = static_cast<qint16>(ui::MsgBox(
                    QStringLiteral("Insert the disk that contains the file:") + gCrLfCrLf + platform::Mid(gCommandLine, 4) +
                        gCrLfCrLf + QStringLiteral("...into Floppy Drive ") + drive + gCrLfCrLf + QStringLiteral("Press the ") +
                        q + QStringLiteral("OK") + q + QStringLiteral(" button to continue."),
                    ui::kInformation + ui::kOKCancel, kTitle));
                if (gMsgAnswer == ui::kCancel)
                    ui::End();
            }
        }
        *loadPicture = true;
        return true;
    }
    const QString u = upper(gCommandLine);
    if (gCommandLine == QLatin1String("?") || u == QLatin1String("HELP") || u == QLatin1String("H")) {
        ui::MsgBox(QStringLiteral("Start the program normally (don't pass command line parameters) and press the F1 key "
                                  "to view help on this product..."),
                   ui::kInformation + ui::kOKOnly, kTitle);
        ui::End();
    }
    // The request is just recorded here; Form_Activate carries it out once the window is active,
    // and its numbers there must match these. An unknown word shows a message and leaves the 0
    // that Form_Load has set.
    if (u == QLatin1String("ABOUT") || u == QLatin1String("A"))
        mStartupCommand = 1;
    else if (u == QLatin1String("SHOW") || u == QLatin1String("S") || u == QLatin1String("SLIDE") ||
             u == QLatin1String("SLIDE SHOW") || u == QLatin1String("SLIDES"))
        mStartupCommand = 2;
    else if (u == QLatin1String("OPEN") || u == QLatin1String("O"))
        mStartupCommand = 3;
    else if (u == QLatin1String("THUMBNAIL") || u == QLatin1String("T"))
        mStartupCommand = 4;
    else
        ui::MsgBox(QStringLiteral("An invalid command (") + gCommandLine + QStringLiteral(") was passed at the command prompt..."),
                   ui::kExclamation + ui::kOKOnly, kTitle);
    return false;
}

// Loads gCurrentImage into MainImage; on failure the default picture and no current picture.
bool MainViewFrm::loadStartPicture()
{
    try {
        MainImage->setPicture(ui::LoadPicture(gCurrentImage));
    } catch (const platform::Error&) {
        showDefaultPicture();
        return false;
    }
    // Reached after a successful load, so a broken file neither appears in the caption nor enters
    // the recent list. A failure to update that list does not undo the load.
    setCaption(QStringLiteral("Corvala - [") + gCurrentImage + QStringLiteral("]"));
    ignoreErrors([] { AddRecentFile(gCurrentImage); });
    return true;
}

// Prepares the window before it is first used: default picture, menus, placement, then the start
// picture and the commands that depend on it. Most steps ignore their own errors, so that one bad
// setting does not keep the window from opening. Dialogs requested at start-up wait for
// Form_Activate.
void MainViewFrm::Form_Load()
{
    bool pictureShown = false;
    ignoreErrors([this] {
        mFirstActivate = true;
        gFullViewIsGif = platform::False;
        setCaption(kTitle);
        MainImage->setPicture(ImageDefault->Picture());
        mnuMainWebSite->setCaption(MakerWebCaption());
    });
    ignoreErrors([this] { InitHelp(hWnd()); });
    ui::DoEvents();
    // The list is emptied before the menu is filled from it, otherwise old entries would still
    // show.
    if (!gKeepRecent)
        ClearRecentFiles();
    ignoreErrors([] { UpdateRecentMenu(); });
    ui::DoEvents();
    ignoreErrors([] { UpdateFavoritesMenu(); });
    ui::DoEvents();

    ignoreErrors([this] {
        const WindowPlacement p = StartPlacement(gSaveWindowSize != 0, gMainPosX, gMainPosY, gMainSizeX, gMainSizeY,
                                                 ui::Screen::Width(), ui::Screen::Height());
        // The normal placement is set before maximizing, so that the window has a sensible size to
        // return to when it is restored.
        Move(p.left, p.top, p.width, p.height);
        if (gWindowMaximized)
            setWindowState(ui::kMaximized);
    });
    ui::DoEvents();
    ignoreErrors([this] { picFrame->setBackColor(BackgroundColorFor(gBackgroundColor)); });
    mStartupCommand = 0;

    // A command line takes precedence over reopening the last picture: with any text on it, even
    // an unknown word, the branch below is skipped.
    if (!gCommandLine.isEmpty()) {
        bool load = false;
        interpretCommandLine(&load);
        if (load)
            pictureShown = loadStartPicture();
    } else if (gDisplayLastOpened && !gCurrentImage.isEmpty()) {
        pictureShown = loadStartPicture();
    }

    ui::DoEvents();
    if (!gCurrentImage.isEmpty()) {
        // Done before the name may be cleared further down, so the current drive and folder follow
        // the last picture even when it is not shown.
        ignoreErrors([] { platform::Drives::setCurrentDrive(platform::Left(gCurrentImage, 2).at(0)); });
        // For "C:\Pics\Cat.bmp" the last backslash is at 7: the folder is the first 8 characters,
        // "C:\Pics\", and the name is "Cat.bmp". Without a backslash the result is -1, which gives
        // an empty folder and the whole text as the name.
        const int slash = int(gCurrentImage.lastIndexOf(QLatin1Char('\\')));
        ignoreErrors([&] { platform::Drives::setCurrentDir(platform::Left(gCurrentImage, slash + 1)); });
        gCurrentImageName = gCurrentImage.mid(slash + 1);
    }
    // Drops a name left from earlier when reopening is off and the command line did not ask for
    // it. Case is ignored, as it is in file names on Windows.
    if (gCurrentImage.compare(gCommandLine, Qt::CaseInsensitive) != 0 && !gDisplayLastOpened)
        gCurrentImage.clear();
    // A keyword or an unknown word with DisplayLastOpened on leaves the last picture's name
    // without its picture: nothing is shown, so there is no current picture.
    if (!pictureShown)
        gCurrentImage.clear();
    // Has to follow both clearing steps, so that the image commands are enabled just when a
    // picture is really shown.
    if (gCurrentImage.isEmpty())
        ignoreErrors([] { DisableImageCommands(); });
    else
        ignoreErrors([] { EnableImageCommands(); });
    ui::DoEvents();

    ignoreErrors([this] {
        if (gTopMostWindow) {
            mnuTopmost->setChecked(true);
            setTopMost(true);
        } else {
            mnuTopmost->setChecked(false);
        }
    });
    // mnuExit_Click and launchers with the busy guard do nothing while another pointer is set, so
    // start-up has to end with the default one.
    ui::Screen::setMousePointer(ui::kDefault);
}

// ---- First activation -----------------------------------------------------------------------

void MainViewFrm::Form_Activate()
{
    if (!mFirstActivate)
        return;
    // Cleared before any work, because the dialogs and DoEvents calls below can activate the
    // window again and would start all of this a second time.
    mFirstActivate = false;
    ignoreErrors([] {
        for (ui::Form* f : ui::Forms()) {
            // The loop ends right after the unload, since the list of open forms may have changed
            // by then.
            if (f->Name() == QLatin1String("WaitFrm")) {
                f->Unload();
                ui::DoEvents();
                break;
            }
        }
    });

    if (gShowDisplaySettings) {
        ignoreErrors([this] { setWindowState(ui::kMinimized); });
        ui::DoEvents();
        // Set to 0 first, so that a Shell call that throws is seen as a failure below and not as
        // an older call's result.
        gApiResult = 0;
        ignoreErrors([] {
            gApiResult = static_cast<qint32>(
                platform::Shell(QStringLiteral("rundll32.exe shell32.dll,Control_RunDLL desk.cpl,@0,3"), 1));
        });
        if (gApiResult == 0) {
            ignoreErrors([] {
                ui::MsgBox(QStringLiteral("An error occurred while trying to open the display properties dialog..."),
                           ui::kInformation + ui::kOKOnly, kTitle);
            });
            ui::DoEvents();
            ignoreErrors([this] { setWindowState(ui::kNormal); });
        }
        // Tips and start-up dialogs are skipped on this path, also when the display dialog could
        // not be opened.
        return;
    }

    ignoreErrors([this] {
        // A value that is not a number counts as on.
        if (ReadShowTipsAtStartup() != 0) {
            // A topmost main window could cover the tip, so it gives up that place while the modal
            // window is open and takes it back afterwards.
            if (gTopMostWindow)
                setTopMost(false);
            frmTip::instance().Show(ui::kModal);
            if (gTopMostWindow)
                setTopMost(true);
        }
    });

    ignoreErrors([this] {
        // A request can come from the saved setting or from the command line, and the first match
        // in the order below wins; only one window opens. With a setting of 2 and the word
        // THUMBNAIL (4) the slide show opens. A first run opens the About window whatever was
        // asked.
        const auto wants = [this](int request) { return gStartupDialog == request || mStartupCommand == request; };
        if (wants(1) || gFirstRun)
            mnuAbout_Click();
        else if (wants(2))
            mnuSlideShow_Click();
        else if (wants(3))
            mnuOpen_Click();
        else if (wants(4))
            mnuThumbnailBrowse_Click();
    });
}

// ---- Closing --------------------------------------------------------------------------------

void MainViewFrm::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The name is joined directly to each folder, so both folder strings must end in a backslash
    // for the test to match. The comparison is exact, including case.
    const QString untitled = QStringLiteral("Untitled.BMP");
    if (gCurrentImage == GetTempDir() + untitled || gCurrentImage == gAppPath + untitled) {
        gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("The current file has not been saved.") + gCrLfCrLf +
                                                        QStringLiteral("Discard changes and exit?"),
                                                    ui::kQuestion + ui::kYesNo, kTitle));
        // Setting Cancel keeps the window open. With Yes it stays as it was and closing goes on.
        if (gMsgAnswer == ui::kNo)
            Cancel = 1;
    }
}

// Saving has to come before ui::End(), which ends the program. Cancel is not set here, so
// Form_QueryUnload is the place to stop a close.
void MainViewFrm::Form_Unload(int& Cancel)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    CloseHelp();
    SaveSettings();
    ui::End();
}

// Leaves through Unload() and not ui::End(), so that the question about an unsaved picture is
// asked and the settings are saved. While the pointer shows that a command is busy, the click is
// ignored.
void MainViewFrm::mnuExit_Click()
{
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    Unload();
}
