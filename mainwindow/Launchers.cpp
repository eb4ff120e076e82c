// The commands of the main window that open another window: one mechanism (RunLauncher)
// and one table of launchers.
#include "mainwindow/Launchers.h"

#include "app/AdvancedFrm.h"
#include "app/MainModule.h"
#include "app/PreferencesFrm.h"
#include "app/SystemHelpers.h"
#include "browse/OpenFrm.h"
#include "browse/ThumbChoosers.h"
#include "browse/frmThumbnail.h"
#include "editor/DeleteSlideFrm.h"
#include "editor/FindSlideFrm.h"
#include "editor/SlideLoadFrm.h"
#include "editor/frmRenameShow.h"
#include "filetools/CopyImagesFrm.h"
#include "filetools/DeleteFolderFrm.h"
#include "filetools/DeleteImgFrm.h"
#include "filetools/FindImageFrm.h"
#include "filetools/RenameImgFrm.h"
#include "filetools/frmCopyFloppy.h"
#include "filetools/frmDeleteFloppy.h"
#include "filetools/frmDiskcopy.h"
#include "filetools/frmDuplicateFiles.h"
#include "filetools/frmPutOnFloppy.h"
#include "folderpicker/frmFavFolder.h"
#include "folderpicker/frmQuickFolders.h"
#include "imagefiles/Favorites.h"
#include "mainwindow/MainViewFrm.h"
#include "mainwindow/SysInfoFrm.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmTip.h"
#include "package/DelPackageFrm.h"
#include "package/PackageFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Core.h"
#include "ui/Form.h"
#include "ui/MsgBox.h"
#include "ui/TypeAhead.h"
#include "ui/X11Hints.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>

using platform::ignoreErrors;

namespace launch {

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Step 6: look at the root of the current drive; a drive that cannot be read gives way to
// the program's drive, so the dialog's drive list opens on a drive that answers.
void fallBackToProgramDrive()
{
    ignoreErrors([] {
        if (!gAppPath.isEmpty())
            platform::Drives::setCurrentDrive(gAppPath.at(0));
    });
}

void drivePrime()
{
    try {
        gReturnText = platform::Dir(QString(platform::Drives::currentDrive()) + QStringLiteral(":\\*"), platform::Normal);
    } catch (const platform::Error&) {
        fallBackToProgramDrive();
    }
}

// The floppy check: true when the dialog may open. Asks for a disk until one can be read or
// the user cancels; with needFiles an empty disk is refused too.
bool floppyCheck(bool needFiles, const QString& verb)
{
    for (;;) {
        QString found;
        try {
            found = platform::Dir(gDefaultFloppy + QStringLiteral("*"), platform::Normal);
        } catch (const platform::Error&) {
            gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("Insert a disk into floppy drive ") + gDefaultFloppy +
                                                            QStringLiteral(" and then press the OK button to continue."),
                                                        ui::kInformation + ui::kOKCancel, kTitle));
            if (gMsgAnswer == ui::kOK)
                continue;
            return false;
        }
        if (!needFiles) {
            gReturnText = found;
            return true;
        }
        if (found.isEmpty()) {
            ignoreErrors([&] {
                ui::MsgBox(QStringLiteral("There are no files on the floppy disk to ") + verb + QStringLiteral(".") + gCrLfCrLf +
                               QStringLiteral("Insert another disk and then try again..."),
                           ui::kInformation, kTitle);
            });
            return false;
        }
        return true;
    }
}

// The question before a command that may put a found picture in place of an unsaved one.
bool unsavedPictureQuestion()
{
    gMsgAnswer = ui::kYes;
    if (CurrentPictureIsUnsaved())
        gMsgAnswer = static_cast<qint16>(ui::MsgBox(QStringLiteral("The current file has not been saved.") + gCrLfCrLf +
                                                        QStringLiteral("Discard changes and continue?"),
                                                    ui::kQuestion + ui::kYesNo, kTitle));
    return gMsgAnswer == ui::kYes;
}

// The main window leaves the screen once the newest window shown since `shownBefore` is on it,
// handing it the keyboard on the way.
void leaveForNextWindow(MainViewFrm& f, quint64 shownBefore)
{
    QPointer<ui::Form> next;
    for (ui::Form* w : ui::Forms())
        if (w != &f && w->isVisible() && w->shownSerial() > shownBefore && (!next || w->shownSerial() > next->shownSerial()))
            next = w;
    if (next && next->windowHandle()) {
        // The window manager maps it a moment later; until then it cannot take the keyboard.
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.start(2000);
        while (next && next->isVisible() && next->windowHandle() && !next->windowHandle()->isExposed() && deadline.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Closed already (keys typed at once): it has shown the main window again.
        if (!next || !next->isVisible())
            return;
        ui::handKeyboardOn(&f, next);
    }
    f.Hide();
    ui::DoEvents();
}

} // namespace

void SetMainTopmost(MainViewFrm& f, bool on)
{
    gApiResult = static_cast<qint32>(
        ui::SetWindowPos(f.hWnd(), on ? ui::HWND_TOPMOST : ui::HWND_NOTOPMOST, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE));
}

void LeaveTopmost(MainViewFrm& f)
{
    if (gTopMostWindow)
        SetMainTopmost(f, false);
}

void TakeTopmost(MainViewFrm& f)
{
    if (gTopMostWindow)
        SetMainTopmost(f, true);
}

bool CurrentPictureIsUnsaved()
{
    const QString untitled = QStringLiteral("Untitled.BMP");
    QString temp;
    ignoreErrors([&] { temp = GetTempDir(); });
    return gCurrentImage == temp + untitled || gCurrentImage == gAppPath + untitled;
}

bool RunLauncher(MainViewFrm& f, const Spec& spec, const std::function<After()>& open)
{
    const unsigned s = spec.steps;
    if ((s & Guard) && ui::Screen::MousePointer() != ui::kDefault)
        return false;
    if (s & Hourglass) {
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
    }
    if (s & LeaveTop)
        LeaveTopmost(f);

    bool go = true;
    switch (spec.check) {
    case PreCheck::None: break;
    case PreCheck::FloppyHasFiles: go = floppyCheck(true, QString::fromLatin1(spec.floppyVerb)); break;
    case PreCheck::FloppyReadable: go = floppyCheck(false, {}); break;
    case PreCheck::UnsavedPicture: go = unsavedPictureQuestion(); break;
    }

    After after = After::Finish;
    // Hidden first, the main window would take the keyboard along, and keys typed before the
    // window manager focused the next window would reach no window of the program.
    const bool handOver = go && (s & HideMain) && (s & HandOver) && f.windowHandle()
                          && QGuiApplication::focusWindow() == f.windowHandle();
    const quint64 shownBefore = ui::Form::showSerialNow();
    // The window taking its place belongs to nobody, as with the main window hidden.
    f.setGivingWay(handOver);
    const auto gaveWay = qScopeGuard([&f] { f.setGivingWay(false); });
    if (go) {
        if ((s & HideMain) && !handOver) {
            f.Hide();
            ui::DoEvents();
        }
        if (s & DrivePrime) {
            drivePrime();
            // The drive prime's handler also covers the opening: the program's drive
            // becomes current and the command goes on.
            try {
                after = open();
            } catch (const platform::Error&) {
                fallBackToProgramDrive();
            }
        } else {
            after = open();
        }
    }
    if (handOver)
        leaveForNextWindow(f, shownBefore);
    if (after == After::WindowTookOver)
        return go;
    if (s & TakeTop)
        TakeTopmost(f);
    if (s & DefaultPointer)
        ui::Screen::setMousePointer(ui::kDefault);
    return go;
}

QStringList& pendingWindowLog()
{
    static QStringList log;
    return log;
}

void OpenPendingWindow(const QString& window, const QString& caption, bool replacesMainWindow, bool hourglassWhenClosed)
{
    pendingWindowLog().append(window);
    qInfo("Corvala: the window %s is not part of this build yet", qPrintable(window));
    // As the window would: the default pointer once it is ready ...
    ui::Screen::setMousePointer(ui::kDefault);
    ui::MsgBox(QStringLiteral("The ") + caption + QStringLiteral(" window is not available in this version of Corvala..."),
               ui::kInformation, kTitle);
    if (replacesMainWindow) {
        // ... and what its closing does: the main window comes back, on top again where set.
        if (ui::isLoaded<MainViewFrm>()) {
            MainViewFrm& f = MainViewFrm::instance();
            ignoreErrors([&] { f.Show(); });
            TakeTopmost(f);
        }
        ui::Screen::setMousePointer(ui::kDefault);
    } else if (hourglassWhenClosed) {
        ui::Screen::setMousePointer(ui::kHourglass);
    }
}

// ---- The table -------------------------------------------------------------------------------

namespace {

// A dialog under the busy guard, hourglass and topmost bracket; its own load puts the pointer back.
constexpr unsigned GuardedDialog = Guard | Hourglass | Topmost;
// The same, with the pointer put back once the dialog has closed.
constexpr unsigned GuardedDialogThenPointer = GuardedDialog | DefaultPointer;
// A dialog with drive and folder lists: the current drive primed first.
constexpr unsigned GuardedDriveDialog = GuardedDialogThenPointer | DrivePrime;
// A drive dialog that opens even while the hourglass shows (no busy guard).
constexpr unsigned UnguardedDriveDialog = Hourglass | Topmost | DrivePrime | DefaultPointer;
// A modeless window that takes the main window's place and finishes the steps itself.
constexpr unsigned ReplacesMainWindow = Guard | Hourglass | LeaveTop | HideMain;

} // namespace

const std::vector<Spec>& AllSpecs()
{
    static const std::vector<Spec> specs = {
        // File menu
        {"mnuOpen", "OpenFrm", GuardedDriveDialog, PreCheck::UnsavedPicture},
        {"mnuFindImage", "FindImageFrm", UnguardedDriveDialog, PreCheck::UnsavedPicture},
        {"mnuSearchDuplicate", "frmDuplicateFiles", UnguardedDriveDialog, PreCheck::UnsavedPicture},
        {"mnuThumbnailBrowse", "frmThumbFolder", Guard | Hourglass | LeaveTop},
        {"mnuThumbnailSelect", "frmThumbSelect", Guard | Hourglass | LeaveTop},
        {"mnuFileCopyImages", "frmCopyImages", GuardedDriveDialog},
        {"mnuCopyFromFloppy", "frmCopyFloppy", GuardedDialogThenPointer, PreCheck::FloppyHasFiles, "copy"},
        {"mnuCopyImgToFloppy", "frmPutOnFloppy", GuardedDialogThenPointer, PreCheck::FloppyReadable},
        {"mnuDiskcopyFloppy", "frmDiskcopy", GuardedDialogThenPointer, PreCheck::FloppyHasFiles, "copy"},
        {"mnuDeleteImages", "DeleteImgFrm", GuardedDialog | DrivePrime},
        {"mnuDelImgOnFloppy", "frmDeleteFloppy", Hourglass | Topmost | DefaultPointer, PreCheck::FloppyHasFiles, "delete"},
        {"mnuDelEmptyFolder", "DeleteFolderFrm", GuardedDriveDialog},
        {"mnuMoveImages", "frmMoveImages", GuardedDriveDialog},
        {"mnuRenameImg", "RenameImgFrm", GuardedDriveDialog},
        // Slide Show menu
        {"mnuSlideShow", "SlideLoadFrm", ReplacesMainWindow | HandOver | DrivePrime},
        {"mnuOpenSlideShow", "SlideLoadFrm", ReplacesMainWindow | HandOver},
        {"mnuFindSlideShow", "FindSlideFrm", UnguardedDriveDialog},
        {"mnuRenameShow", "frmRenameShow", UnguardedDriveDialog},
        {"mnuDeleteSlideShow", "DeleteSlideFrm", UnguardedDriveDialog},
        {"mnuPackage", "PackageFrm", ReplacesMainWindow | HandOver | DrivePrime},
        {"mnuDeletePackage", "DelPackageFrm", UnguardedDriveDialog},
        // Favorites menu
        {"mnuFavoritesRemove", "frmFavorites", GuardedDialogThenPointer},
        {"mnuFavoriteFolder", "frmFavFolder", GuardedDialogThenPointer},
        {"mnuQuickFolders", "frmQuickFolders", GuardedDialogThenPointer},
        // Options menu
        {"mnuPref", "frmPreferences", GuardedDialog},
        {"mnuAdvancedSettings", "frmAdvanced", GuardedDialogThenPointer},
        // Help menu
        {"mnuAbout", "frmAbout", GuardedDialog},
        {"mnuSysInfo", "SysInfoFrm", GuardedDialog},
        {"mnuTipOfDay", "frmTip", Guard | Topmost},
    };
    return specs;
}

const Spec* FindSpec(const QString& item)
{
    for (const Spec& s : AllSpecs())
        if (item == QLatin1String(s.item))
            return &s;
    return nullptr;
}

} // namespace launch

// ---- The launchers ---------------------------------------------------------------------------

using launch::After;

namespace {

template <class F>
bool runLauncher(MainViewFrm& f, const char* item, F&& open)
{
    const launch::Spec* spec = launch::FindSpec(QString::fromLatin1(item));
    Q_ASSERT(spec);
    return launch::RunLauncher(f, *spec, std::forward<F>(open));
}

template <class T>
After showModal()
{
    T::instance().Show(ui::kModal);
    return After::Finish;
}

} // namespace

// Windows of this build.
void MainViewFrm::mnuAbout_Click() { runLauncher(*this, "mnuAbout", showModal<frmAbout>); }
void MainViewFrm::mnuPref_Click() { runLauncher(*this, "mnuPref", showModal<frmPreferences>); }
void MainViewFrm::mnuSysInfo_Click() { runLauncher(*this, "mnuSysInfo", showModal<SysInfoFrm>); }
void MainViewFrm::mnuTipOfDay_Click() { runLauncher(*this, "mnuTipOfDay", showModal<frmTip>); }
void MainViewFrm::mnuAdvancedSettings_Click() { runLauncher(*this, "mnuAdvancedSettings", showModal<frmAdvanced>); }
void MainViewFrm::mnuFavoriteFolder_Click() { runLauncher(*this, "mnuFavoriteFolder", showModal<frmFavFolder>); }
void MainViewFrm::mnuQuickFolders_Click() { runLauncher(*this, "mnuQuickFolders", showModal<frmQuickFolders>); }
void MainViewFrm::mnuFavoritesRemove_Click() { runLauncher(*this, "mnuFavoritesRemove", showModal<frmFavorites>); }
// Open Image: the dialog itself opens the chosen picture.
void MainViewFrm::mnuOpen_Click() { runLauncher(*this, "mnuOpen", showModal<OpenFrm>); }
void MainViewFrm::mnuFileCopyImages_Click() { runLauncher(*this, "mnuFileCopyImages", showModal<frmCopyImages>); }
void MainViewFrm::mnuMoveImages_Click() { runLauncher(*this, "mnuMoveImages", showModal<frmMoveImages>); }
// Delete Image(s) leaves the pointer as its dialog left it: the default.
void MainViewFrm::mnuDeleteImages_Click() { runLauncher(*this, "mnuDeleteImages", showModal<DeleteImgFrm>); }
void MainViewFrm::mnuRenameImg_Click() { runLauncher(*this, "mnuRenameImg", showModal<RenameImgFrm>); }
void MainViewFrm::mnuDelEmptyFolder_Click() { runLauncher(*this, "mnuDelEmptyFolder", showModal<DeleteFolderFrm>); }
void MainViewFrm::mnuDeletePackage_Click() { runLauncher(*this, "mnuDeletePackage", showModal<DelPackageFrm>); }
void MainViewFrm::mnuCopyFromFloppy_Click() { runLauncher(*this, "mnuCopyFromFloppy", showModal<frmCopyFloppy>); }
void MainViewFrm::mnuDiskcopyFloppy_Click() { runLauncher(*this, "mnuDiskcopyFloppy", showModal<frmDiskcopy>); }
void MainViewFrm::mnuDelImgOnFloppy_Click() { runLauncher(*this, "mnuDelImgOnFloppy", showModal<frmDeleteFloppy>); }
void MainViewFrm::mnuCopyImgToFloppy_Click() { runLauncher(*this, "mnuCopyImgToFloppy", showModal<frmPutOnFloppy>); }
void MainViewFrm::mnuFindImage_Click() { runLauncher(*this, "mnuFindImage", showModal<FindImageFrm>); }
void MainViewFrm::mnuSearchDuplicate_Click() { runLauncher(*this, "mnuSearchDuplicate", showModal<frmDuplicateFiles>); }
void MainViewFrm::mnuDeleteSlideShow_Click() { runLauncher(*this, "mnuDeleteSlideShow", showModal<DeleteSlideFrm>); }
void MainViewFrm::mnuRenameShow_Click() { runLauncher(*this, "mnuRenameShow", showModal<frmRenameShow>); }

// Find Slide Show(s): a show chosen in the finder plays at once, and the player then
// finishes the command (pointer and topmost state).
void MainViewFrm::mnuFindSlideShow_Click()
{
    runLauncher(*this, "mnuFindSlideShow", [] {
        // The finder empties gReturnText when it loads and hands back "StartSlideShow".
        gReturnText.clear();
        FindSlideFrm::instance().Show(ui::kModal);
        ui::DoEvents();
        if (gReturnText == QLatin1String("StartSlideShow")) {
            FullViewFrm::instance().Show();
            return After::WindowTookOver;
        }
        return After::Finish;
    });
}

// Windows still to come: each opens the stand-in through the same steps.
// The editor takes the main window's place; its activation ends the hourglass.
void MainViewFrm::mnuSlideShow_Click()
{
    runLauncher(*this, "mnuSlideShow", [] {
        SlideLoadFrm::instance().Show();
        return After::WindowTookOver;
    });
}
// The package dialog takes the main window's place; its loading ends the hourglass.
void MainViewFrm::mnuPackage_Click()
{
    runLauncher(*this, "mnuPackage", [] {
        PackageFrm::instance().Show();
        return After::WindowTookOver;
    });
}
void MainViewFrm::mnuOpenSlideShow_Click()
{
    // The editor, then its Load command once the editor has taken the main window's place
    // and the keyboard: keys typed at once behind the command wait for the load dialog.
    const bool opened = runLauncher(*this, "mnuOpenSlideShow", [] {
        SlideLoadFrm::instance().Show();
        return After::WindowTookOver;
    });
    if (opened && SlideLoadFrm::isLoaded()) {
        // The editor's own command: its dialogs belong to the editor, as from its button.
        const ui::ActingIn in(&SlideLoadFrm::instance());
        SlideLoadFrm::instance().CmdLoad_Click();
    }
}

// Thumbnails: a chooser first; the browser takes the main window's place only when the
// chooser handed pictures back.
void MainViewFrm::mnuThumbnailBrowse_Click()
{
    runLauncher(*this, "mnuThumbnailBrowse", [this] {
        gThumbSource.clear();
        frmThumbFolder::instance().Show(ui::kModal);
        ui::Screen::setMousePointer(ui::kDefault);
        if (gThumbSource.isEmpty()) {
            launch::TakeTopmost(*this);
            return After::Finish;
        }
        Hide();
        ui::DoEvents();
        frmThumbnail::instance().Show();
        return After::WindowTookOver;
    });
}

void MainViewFrm::mnuThumbnailSelect_Click()
{
    runLauncher(*this, "mnuThumbnailSelect", [this] {
        gThumbSource.clear();
        frmThumbSelect::instance().Show(ui::kModal);
        ui::Screen::setMousePointer(ui::kDefault);
        if (gThumbSource != QLatin1String("Selected")) {
            launch::TakeTopmost(*this);
            return After::Finish;
        }
        gThumbSource.clear();
        Hide();
        ui::DoEvents();
        frmThumbnail::instance().Show();
        return After::WindowTookOver;
    });
}
