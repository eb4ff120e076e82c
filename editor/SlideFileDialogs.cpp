// The load and save dialogs of slide show files, and the steps the two load dialogs share.
#include "editor/SlideFileDialogs.h"
#include "slideshow/SaverSetup.h"

#include <tuple>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "editor/EditorUi.h"
#include "editor/ShowFiles.h"
#include "editor/SlideList.h"
#include "editor/SlideLoadFrm.h"
#include "filetools/FileChecks.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "slideshow/SlideShowFile.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/MsgBox.h"

using editorui::button;
using editorui::msg;
using platform::ignoreErrors;

namespace {

// Offers two dialogs that load a slide show, by browsing or from the recent list, and one that
// saves it. The load dialogs share the slideload steps: startIn points the panel at a folder,
// deleteShowFile serves the Delete key, and loadIntoEditor reads a file into the global slide
// arrays and hands the entries to the editor. In screen saver mode the chosen path goes to
// ChooseSaverShow instead. Each load dialog reports through gMsgAnswer as it unloads, where 1 asks
// for the other load dialog. The save dialog takes its proposal from gSaveAsPath, which must be
// set before it loads.
ui::Label* label(ui::Form* f, const char* name, const char* caption, const char* tip = "")
{
    return editorui::label(f, name, QString::fromUtf8(caption), QString::fromUtf8(tip));
}

// Stands for a show that has no file yet. It is compared with the editor's caption and with
// gSaveAsPath, so it must stay the very text they hold for such a show.
const QString kUntitled = QStringLiteral("Untitled.cvq");

// The panel's drive, folder and file list with their labels, and the buttons on the right.
void layoutDialog(ui::Form* f, FolderPicker& p, ui::Label* driveLabel, ui::Label* dirLabel, ui::Label* fileLabel,
                  const QList<ui::CommandButton*>& buttons)
{
    driveLabel->Move(120, 90, 2400, 240);
    p.layoutPane(1, 120, 345, 3360, 1800, 0);
    dirLabel->Move(120, 750, 2400, 240);
    p.Dir1->Move(120, 1005, 3360, 1800);
    fileLabel->Move(3660, 90, 2640, 240);
    p.File1->Move(3660, 345, 2640, 2460);
    double y = 345;
    // The buttons stand 495 apart, at 345, 840 and 1335 for the three that each caller passes.
    for (ui::CommandButton* b : buttons) {
        b->Move(6480, y, 1320, 405);
        y += 495;
    }
    f->setClientArea(7950, 2925);
    f->setFixedSize(f->size());
}

// A new screen saver show starts at its first slide.
void resetResumePoint()
{
    ignoreErrors([] {
        gApiResult = platform::WritePrivateProfileString(QStringLiteral("Tessaly"), QStringLiteral("ImageLastDisplayed"),
                                                         QStringLiteral("0"), gAppPath + QStringLiteral("CORVALA.INI"))
                         ? 1
                         : 0;
    });
    // Outside the ignored block, so the value in memory starts over even when the INI file cannot
    // be written.
    gImageLastDisplayed = 0;
}

} // namespace

// ---- Shared steps -----------------------------------------------------------------------------

namespace slideload {

void drivePrime()
{
    // Looks into the root of the current drive, such as "C:\*". The name found overwrites
    // gReturnText, so an answer kept there is lost; a drive that cannot be read raises nothing.
    ignoreErrors([] { gReturnText = platform::Dir(QString(platform::Drives::currentDrive()) + QStringLiteral(":\\*"), platform::Normal); });
}

void startIn(FolderPicker& panel, const QString& path)
{
    // Goes from the surest place to the most specific: the program folder, its SLIDES folder, then
    // the folder of path. Each step ignores its own errors, so a folder that is missing leaves the
    // panel where an earlier step put it. An empty path ends at SLIDES.
    ignoreErrors([] { platform::Drives::setCurrentDrive(gAppPath.at(0)); });
    ignoreErrors([&] { panel.Drive1->setDrive(platform::Left(gAppPath, 2)); });
    ignoreErrors([] { platform::Drives::setCurrentDir(gAppPath); });
    ignoreErrors([&] { panel.Dir1->setPath(gAppPath); });
    ignoreErrors([] { platform::Drives::setCurrentDir(gAppPath + QStringLiteral("SLIDES\\")); });
    ignoreErrors([&] { panel.Dir1->setPath(gAppPath + QStringLiteral("SLIDES\\")); });
    if (path.isEmpty())
        return;
    // The drive is set before the folder, so the folder has the last word. For "D:\Shows\a.cvq"
    // the name takes 5 of 14 characters, and the first 9 give "D:\Shows\".
    ignoreErrors([&] { panel.Drive1->setDrive(platform::Left(path, 2)); });
    const QString name = slidelist::namePart(path);
    ignoreErrors([&] { panel.Dir1->setPath(platform::Left(path, path.size() - name.size())); });
    // The row of that very show: saver.cvq and SAVER.CVQ side by side are two shows.
    const int found = panel.fileRowOf(path);
    if (found >= 0)
        ignoreErrors([&] { panel.File1->setListIndex(found); });
    else if (panel.File1->ListCount() > 0)
        ignoreErrors([&] { panel.File1->setListIndex(0); });
}

bool floppyQuestion(const QString& path)
{
    // Only a path on A: or B: asks for a disk: "a:\beach.cvq" gives "A:\" here. For other paths
    // the answer is true without a box.
    const QString drive = platform::UCase(platform::Left(path, 3));
    if (drive != QLatin1String("A:\\") && drive != QLatin1String("B:\\"))
        return true;
    return msg(QStringLiteral("Insert the disk that contains the file:") + gCrLfCrLf + platform::Mid(path, 4) + gCrLfCrLf
                   + QStringLiteral("...into Floppy Drive ") + drive + gCrLfCrLf + QStringLiteral("Press the \"OK\" button to continue."),
               ui::kOKCancel + ui::kInformation)
           == ui::kOK;
}

void deleteShowFile(const QString& path, bool selected)
{
    // Asked first: once the file is gone its path may find a twin (SAVER.CVQ for saver.cvq).
    const showfiles::ShowFollowers followers(path);
    try {
        // A QString is thrown as a signal and carries no text. It tells the caller that nothing
        // was deleted and that the user has been told, so the caller only has to leave its list
        // alone.
        if (!selected)
            throw QString();
        ShellDeleteFileExact(path, platform::True);
    } catch (const QString&) {
        msg(QStringLiteral("Unable to delete file by pressing the delete key, nothing is selected in the file list..."));
        throw;
    } catch (const platform::Error& e) {
        msg(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kExclamation);
        // Turns the platform error into the same signal, since the callers catch only QString. A
        // throw from one handler is not caught by the handler beside it, so a single box appears.
        throw QString();
    }
    // gone() is also false when path named no entry before the deletion; then only the recent list
    // is checked for a file that is missing.
    ignoreErrors([&] {
        if (followers.gone())
            followers.forget();
        else
            RemoveRecentShowIfMissing(path);
    });
}

// True only when the editor is open and the file was read. The reading writes straight into the
// global arrays and settings, so what a failure must leave alone is copied first and put back
// afterwards.
bool loadIntoEditor(const QString& path)
{
    if (!SlideLoadFrm::isLoaded())
        return false;
    SlideLoadFrm& editor = SlideLoadFrm::instance();
    // What a failed read must not touch: the descriptions and the slide settings.
    const int n = std::min(editor.ListView->ListCount(), SlideListLast + 1);
    QStringList descriptions;
    descriptions.reserve(n);
    for (int i = 0; i < n; ++i)
        descriptions.append(gSlideDescription[i]);
    const auto settings = std::make_tuple(gSoundMode, gSoundFile, gCDTrack, gSoundLoop, gSlideInterval, gRandomSlides,
                                          gShowFilenames, gShowDescription, gLoopSlideShow, gAnimateGIF89);
    // Kept too, so a failed read does not alter whether the editor's show counts as changed.
    const qint16 changed = gSlideShowChanged;
    if (!LoadSlideShowFile(path)) {
        // The copies go back after the clearing, so what it empties is filled again. The file
        // entries are not restored here: the editor's rows are left untouched by a failed read.
        ClearSlideList();
        for (int i = 0; i < n; ++i)
            gSlideDescription[i] = descriptions[i];
        // The order must match the make_tuple call above. Two swapped settings of like type would
        // compile and trade their values.
        std::tie(gSoundMode, gSoundFile, gCDTrack, gSoundLoop, gSlideInterval, gRandomSlides, gShowFilenames, gShowDescription,
                 gLoopSlideShow, gAnimateGIF89) = settings;
        gSlideShowChanged = changed;
        return false;
    }
    QStringList entries;
    // The first empty slot ends the show: with slots 0 to 2 filled, three entries are taken. The
    // index test comes first, so a full array is not read past SlideListLast.
    for (int i = 0; i <= SlideListLast && !gSlideFile[i].isEmpty(); ++i)
        entries.append(gSlideFile[i]);
    // The entries come from outside: they take their spelling here, once.
    editor.setShow(slidelist::keptEntries(entries, slidelist::folderPart(path)));
    // LoadSlideFile::Form_Load reads this caption back to find the folder and row to start on.
    editor.lblFilename->setCaption(path);
    editor.UpdateCount();
    return true;
}

} // namespace slideload

// ---- Load (browse) ----------------------------------------------------------------------------

LoadSlideFile::LoadSlideFile()
    : ui::Form(QStringLiteral("LoadSlideFile")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("LoadSlideFile")))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    Label3 = label(this, "Label3", "Select Drive:");
    Label4 = label(this, "Label4", "Select Directory:");
    Label5 = label(this, "Label5", "Select Slide Show File:");
    CmdOK = button(this, "CmdOK", "&OK", "Click here to load selected slide show.");
    CmdCancel = button(this, "CmdCancel", "&Cancel", "Don't load a slide show.");
    CmdRecent = button(this, "CmdRecent", "&Recent", "Show a list of previously opened slide shows.");
    CmdOK->setDefault(true);
    CmdCancel->setCancel(true);
    // CmdFF, Drive1 and File1 belong to the FolderPicker base, which is built before this body
    // runs.
    CmdFF->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));
    Drive1->setToolTipText(QStringLiteral("Click to select drive."));
    layoutDialog(this, *this, Label3, Label4, Label5, {CmdOK, CmdCancel, CmdRecent});
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdRecent->Click = [this] { CmdRecent_Click(); };
    File1->DblClick = [this] { File1_DblClick(); };
    File1->KeyUp = [this](int& k, int s) { File1_KeyUp(k, s); };
    setCaption(QStringLiteral("Load - Corvala Slide Show  (.cvq)"));
}

void LoadSlideFile::Form_Load()
{
    gMsgAnswer = 0;
    mSwitch = false;
    QString p;
    // The starting point is the show in use: the screen saver's in saver mode, otherwise the
    // editor's. Without an editor, or with an untitled show in it, the last show is taken; if that
    // is empty too, startIn stays in SLIDES.
    if (gScreenSaverMode) {
        p = SaverSetup::instance().lblCurrentFile->Caption();
    } else if (SlideLoadFrm::isLoaded()) {
        p = SlideLoadFrm::instance().lblFilename->Caption();
        if (p == kUntitled)
            p = gLastSlideShow;
    } else {
        p = gLastSlideShow;
    }
    slideload::startIn(*this, p);
}

void LoadSlideFile::Form_Activate() { ui::Screen::setMousePointer(ui::kDefault); }

// Only the switch button asks for the other dialog: the answers of boxes shown meanwhile (an
// OK is 1 too) are no request.
void LoadSlideFile::Form_Unload(int&) { gMsgAnswer = mSwitch ? 1 : 0; }

void LoadSlideFile::CmdOK_Click()
{
    if (File1->ListCount() == 0) {
        msg(QStringLiteral("There are no slide show files in the selected directory to load..."));
        return;
    }
    if (File1->ListIndex() < 0) {
        msg(QStringLiteral("Select a slide show file to load first..."));
        return;
    }
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    // The path is joined from folder and row, so the folder needs its closing backslash; the drive
    // root must not get a second one.
    gSelectedFolder = platform::withBackslash(Dir1->Path());
    const QString chosen = gSelectedFolder + File1->List(File1->ListIndex());
    // The saver only notes which show to play and starts it from the first slide. The editor reads
    // the file now, and the dialog closes whether or not that succeeds.
    if (gScreenSaverMode) {
        ChooseSaverShow(chosen);
        resetResumePoint();
    } else
        slideload::loadIntoEditor(chosen);
    ui::Screen::setMousePointer(ui::kDefault);
    Unload();
}

void LoadSlideFile::CmdCancel_Click() { Unload(); }

void LoadSlideFile::CmdRecent_Click()
{
    // Must be set before Unload, because Form_Unload turns it into the answer.
    mSwitch = true;
    Unload();
}

void LoadSlideFile::File1_DblClick() { CmdOK_Click(); }

void LoadSlideFile::File1_KeyUp(int& KeyCode, int)
{
    if (KeyCode != ui::kKeyDelete)
        return;
    // Without a selection the path stays empty and deleteShowFile shows the message instead of
    // deleting.
    const bool selected = File1->ListCount() > 0 && File1->ListIndex() >= 0;
    const QString path = selected ? platform::withBackslash(File1->Path()) + File1->List(File1->ListIndex()) : QString();
    try {
        slideload::deleteShowFile(path, selected);
    } catch (const QString&) {
        return;
    }
    ignoreErrors([this] {
        // Reads the folder again, so the deleted file leaves the list, and selects the first row
        // if there is one.
        File1->Refresh();
        if (File1->ListCount() > 0)
            File1->setListIndex(0);
    });
}

// ---- Load (recent) ----------------------------------------------------------------------------

LoadRecentFile::LoadRecentFile() : ui::Form(QStringLiteral("LoadRecentFile"))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    Label2 = label(this, "Label2", "Recent Slide Show Files:");
    ListRecent = new ui::ListBox(this);
    ListRecent->setObjectName(QStringLiteral("ListRecent"));
    CmdOK = button(this, "CmdOK", "&OK", "Click here to load selected slide show.");
    CmdCancel = button(this, "CmdCancel", "&Cancel", "Don't load a slide show.");
    CmdBrowse = button(this, "CmdBrowse", "&Browse", "Browse entire system for slide show files.");
    CmdOK->setDefault(true);
    CmdCancel->setCancel(true);
    Label2->Move(120, 90, 4000, 240);
    ListRecent->Move(120, 345, 6120, 2460);
    double y = 345;
    for (ui::CommandButton* b : {CmdOK, CmdCancel, CmdBrowse}) {
        b->Move(6420, y, 1320, 405);
        y += 495;
    }
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdBrowse->Click = [this] { CmdBrowse_Click(); };
    ListRecent->DblClick = [this] { ListRecent_DblClick(); };
    ListRecent->KeyDown = [this](int& k, int s) { ListRecent_KeyDown(k, s); };
    setCaption(QStringLiteral("Load Slide Show - [Recent Files]"));
    setClientArea(7890, 2925);
    setFixedSize(size());
}

void LoadRecentFile::fillList()
{
    // The slots count from 1 and empty ones are skipped, so a row is not a slot number: with slots
    // 1 and 3 filled, slot 3 becomes row 1. The handlers therefore work with the row's text.
    QStringList shows;
    for (int i = 1; i <= RecentShowCount; ++i)
        if (!gRecentShow[i].isEmpty())
            shows.append(gRecentShow[i]);
    ListRecent->setItems(shows);
    if (ListRecent->ListCount() > 0)
        ListRecent->setListIndex(0);
}

void LoadRecentFile::Form_Load()
{
    gMsgAnswer = 0;
    mSwitch = false;
    fillList();
}

void LoadRecentFile::Form_Activate() { ui::Screen::setMousePointer(ui::kDefault); }

// As in the browse dialog, the answer is written last, since each box shown by msg overwrites
// gMsgAnswer.
void LoadRecentFile::Form_Unload(int&) { gMsgAnswer = mSwitch ? 1 : 0; }

void LoadRecentFile::CmdOK_Click()
{
    if (ListRecent->ListCount() == 0) {
        msg(QStringLiteral("There are no slide shows in the recent files list to load..."));
        return;
    }
    if (ListRecent->ListIndex() < 0) {
        msg(QStringLiteral("Select a slide show file to load first..."));
        return;
    }
    const QString chosen = ListRecent->List(ListRecent->ListIndex());
    // Declining the disk question leaves the dialog open with its selection.
    if (!slideload::floppyQuestion(chosen))
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    if (gScreenSaverMode) {
        // Only the drive letter is raised: "d:\Shows\a.cvq" becomes "D:\Shows\a.cvq".
        gReturnText = platform::UCase(platform::Left(chosen, 1)) + chosen.mid(1);
        ChooseSaverShow(gReturnText);
        resetResumePoint();
    } else {
        slideload::loadIntoEditor(chosen);
    }
    ui::Screen::setMousePointer(ui::kDefault);
    Unload();
}

void LoadRecentFile::CmdCancel_Click() { Unload(); }

void LoadRecentFile::CmdBrowse_Click()
{
    mSwitch = true;
    Unload();
}

void LoadRecentFile::ListRecent_DblClick() { CmdOK_Click(); }

void LoadRecentFile::ListRecent_KeyDown(int& KeyCode, int)
{
    if (KeyCode != ui::kKeyDelete)
        return;
    const bool selected = ListRecent->ListCount() > 0 && ListRecent->ListIndex() >= 0;
    const QString path = selected ? ListRecent->List(ListRecent->ListIndex()) : QString();
    try {
        slideload::deleteShowFile(path, selected);
    } catch (const QString&) {
        return;
    }
    // The deletion has already changed the recent slots, so the list is built from them again.
    ignoreErrors([this] { fillList(); });
}

// ---- Save ---------------------------------------------------------------------------------------

QString ShowNameProblem(const QString& name)
{
    // An empty result means the name may be used; otherwise it is a sentence that the save dialog
    // puts into its message.
    const filetools::NameProblem problem = filetools::newNameProblem(name);
    return problem == filetools::NameProblem::None ? QString() : filetools::nameProblemText(problem) + QStringLiteral(".");
}

SaveSlideFile::SaveSlideFile()
    : ui::Form(QStringLiteral("SaveSlideFile")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("SaveSlideFile")))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    Label3 = label(this, "Label3", "Select Drive:");
    Label4 = label(this, "Label4", "Select Directory:");
    Label2 = label(this, "Label2", "Existing Slide Show Files:");
    Label5 = label(this, "Label5", "Slide Show &Filename:", "Enter a filename in the box below.");
    txtFilename = new ui::TextBox(this);
    txtFilename->setObjectName(QStringLiteral("txtFilename"));
    txtFilename->setToolTipText(QStringLiteral("Enter a filename."));
    txtFilename->setMaxLength(50);
    setTypedTextBox(txtFilename);
    File1->setToolTipText(QStringLiteral("This lists the slide show files in the selected directory."));
    CmdFF->setToolTipText(QStringLiteral("Change directory to your Favorite Folder."));
    CmdOK = button(this, "CmdOK", "&Save", "Click here to save slide show.");
    CmdCancel = button(this, "CmdCancel", "&Cancel", "Don't save slide show.");
    CmdOK->setDefault(true);
    CmdCancel->setCancel(true);
    layoutDialog(this, *this, Label3, Label4, Label2, {CmdOK, CmdCancel, CmdNew});
    // Has to follow layoutDialog, which gives the list its full height. Shortened to end at 2145,
    // it leaves room for the label at 2235 and the name box, which ends at 2805 like the folder
    // list.
    File1->Move(3660, 345, 2640, 1800);
    Label5->Move(3660, 2235, 2640, 240);
    txtFilename->Move(3660, 2490, 2640, 315);
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    File1->Click = [this] { File1_Click(); };
    // textEdited comes from the user's own editing and not from setText, so a proposed name or one
    // picked from the list does not count as typed.
    connect(txtFilename, &QLineEdit::textEdited, this, [this] { mTyped = true; });
    setCaption(QStringLiteral("Save - Corvala Slide Show  (.cvq)"));
}

void SaveSlideFile::Form_Load()
{
    slideload::startIn(*this, QString());
    mTyped = false;
    mKeptPath.clear();
    // A show with a file is proposed under its own name and folder, and mKeptPath remembers that
    // exact path for CmdOK_Click.
    if (gSaveAsPath != kUntitled) {
        const QString name = slidelist::namePart(gSaveAsPath);
        txtFilename->setText(name);
        mKeptPath = gSaveAsPath;
        ignoreErrors([&] { Drive1->setDrive(platform::Left(gSaveAsPath, 2)); });
        ignoreErrors([&] { Dir1->setPath(platform::Left(gSaveAsPath, gSaveAsPath.size() - name.size())); });
        if (const int found = fileRowOf(gSaveAsPath); found >= 0)
            ignoreErrors([&] { File1->setListIndex(found); });
    } else {
        // mKeptPath stays empty here, so this proposal is later looked up in the folder as a typed
        // name is. The folder of the last show is offered when there is one.
        txtFilename->setText(kUntitled);
        if (!gLastSlideShow.isEmpty()) {
            ignoreErrors([&] { Drive1->setDrive(platform::Left(gLastSlideShow, 2)); });
            ignoreErrors([&] { Dir1->setPath(slidelist::folderPart(gLastSlideShow)); });
        }
    }
    txtFilename->setSelStart(0);
    txtFilename->setSelLength(txtFilename->Text().size());
}

void SaveSlideFile::Form_Activate() { ui::Screen::setMousePointer(ui::kDefault); }

void SaveSlideFile::File1_Click()
{
    ignoreErrors([this] {
        if (File1->ListIndex() < 0)
            return;
        txtFilename->setText(File1->List(File1->ListIndex()));
        // A picked row means that very file, so it becomes the kept path and earlier typing no
        // longer counts.
        mKeptPath = platform::withBackslash(File1->Path()) + txtFilename->Text();
        mTyped = false;
        txtFilename->setSelStart(0);
        txtFilename->setSelLength(txtFilename->Text().size());
        txtFilename->SetFocus();
    });
}

void SaveSlideFile::CmdCancel_Click() { Unload(); }

void SaveSlideFile::CmdOK_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    QString name = platform::Trim(txtFilename->Text());
    txtFilename->setText(name);
    // An early return over a bad name goes through here, as the hourglass set above would
    // otherwise stay on.
    auto stay = [this] {
        ignoreErrors([this] { txtFilename->SetFocus(); });
        ui::Screen::setMousePointer(ui::kDefault);
    };
    if (name.isEmpty()) {
        msg(QStringLiteral("You forgot to enter a filename..."));
        stay();
        return;
    }
    if (const QString problem = ShowNameProblem(name); !problem.isEmpty()) {
        msg(QStringLiteral("Unable to save the slide show as:") + gCrLfCrLf + name + gCrLfCrLf + problem + gCrLfCrLf
            + QStringLiteral("Enter another filename and then try again..."));
        stay();
        return;
    }
    // "Beach" becomes "Beach.cvq" and "Beach.txt" becomes "Beach.txt.cvq", while "Beach.CVQ" stays
    // as typed.
    if (platform::UCase(platform::Right(name, 4)) != QLatin1String(".CVQ")) {
        name += QStringLiteral(".cvq");
        txtFilename->setText(name);
    }
    gSelectedFolder = platform::withBackslash(Dir1->Path());
    // A typed name that finds a show in any letter case names that show: the question, the
    // file written, the caption, the recent shows and the last show all name that very file.
    // The name the program proposed is the show it keeps, taken exactly: once gone it is saved
    // anew, whatever its case twin holds.
    const bool kept = !mTyped && gSelectedFolder + name == mKeptPath;
    // With beach.cvq in the folder, a typed "BEACH" has become "BEACH.cvq" and now takes the
    // spelling "beach.cvq". A kept name whose folder was changed in the panel no longer equals
    // mKeptPath and is looked up the same way.
    if (const QString spelled = kept ? name : showfiles::typedName(gSelectedFolder, name); spelled != name) {
        name = spelled;
        txtFilename->setText(name);
    }
    const QString target = gSelectedFolder + name;
    // If the check itself fails, this stays false and the user gets the plain question about the
    // name.
    bool exists = false;
    ignoreErrors([&] { exists = platform::fileExists(target); });
    const QString question = exists ? QStringLiteral("The following filename already exists:") + gCrLfCrLf + target + gCrLfCrLf
                                          + QStringLiteral("Replace this file?")
                                    : QStringLiteral("About to save the slide show as:") + gCrLfCrLf + target + gCrLfCrLf
                                          + QStringLiteral("Is this filename OK?");
    if (msg(question, ui::kYesNo + ui::kQuestion) != ui::kYes) {
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // Both answers write the show, and No also turns copying off for good: Esc chooses neither.
    if (gSaveSlides && msg(QStringLiteral("Save a copy of all images in the slide show directory?"),
                           ui::kYesNo + ui::kQuestion + ui::kEscDoesNothing)
                           != ui::kYes)
        gSaveSlides = platform::False;
    Hide();
    ui::DoEvents();
    QString folder = gSelectedFolder;
    // The open editor writes its own show unless gSaveFromArray is set; with that flag, or without
    // an editor, SaveSlideShowFile does the writing.
    if (!gSaveFromArray && SlideLoadFrm::isLoaded())
        SlideLoadFrm::instance().WriteShow(folder, name);
    else
        SaveSlideShowFile(folder, name);
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::kDefault);
    Unload();
}
