// Copy Selected Image(s) / Move Selected Image(s) of the slide show editor.
#include "editor/frmSlideCopyImages.h"

#include <QDir>
#include <QStyle>
#include <optional>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "editor/EditorUi.h"
#include "editor/ShowFiles.h"
#include "editor/SlideLoadFrm.h"
#include "filetools/DialogParts.h"
#include "filetools/FileChecks.h"
#include "filetools/WaitCopyFrm.h"
#include "folderpicker/FolderCommands.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"

using editorui::button;
using editorui::label;
using editorui::msg;
using platform::ignoreErrors;

namespace {

const QString kEditorTitle = QStringLiteral("Corvala - [Slide Show Editor]");

void pointerDefault() { ui::Screen::setMousePointer(ui::kDefault); }

} // namespace

// The form is built as a copy dialog, and setMoveMode turns it into the move dialog. The lists and
// CmdNewFolder come from the FolderPicker base and are only placed here.
frmSlideCopyImages::frmSlideCopyImages()
    : ui::Form(QStringLiteral("frmSlideCopyImages")), FolderPicker(this, folderpicker::hostRow(QStringLiteral("frmSlideCopyImages")))
{
    setCaption(QStringLiteral("Copy Selected Image(s)"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(220);
    lblBack = new ui::Label(this);
    lblBack->setObjectName(QStringLiteral("lblBack"));
    lblBack->Move(0, 0, 6720, 6480);
    Frame1 = new ui::Frame(this, QStringLiteral("Source Folder:"));
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->Move(120, 120, 6480, 1260);
    Frame2 = new ui::Frame(this, QStringLiteral("Select Destination Folder:"));
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->Move(120, 1500, 4680, 4860);
    // The controls are siblings of the frames, not children, so the frames have to lie beneath
    // them. lblBack covers the whole client area and is lowered last, which puts it under the
    // frames too.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame1, lblBack})
        w->lower();
    lblSourcePath = label(this, "lblSourcePath", QStringLiteral("Error getting path..."), QStringLiteral("Click here to show full path to source folder."));
    // Keeps an & in a folder name visible instead of treating it as a shortcut mark.
    lblSourcePath->setUseMnemonic(false);
    lblSourcePath->Move(360, 450, 6000, 255);
    lblMsg = label(this, "lblMsg", QStringLiteral("Number of source files selected ="));
    lblMsg->Move(360, 840, 3300, 255);
    // More than display: CmdCopy_Click compares this caption with "1" to word its question, so it
    // has to hold the bare number.
    lblNumSelected = label(this, "lblNumSelected", QStringLiteral("Error..."));
    lblNumSelected->Move(3720, 840, 1500, 255);
    Label1 = label(this, "Label1", QStringLiteral("Select Drive:"));
    Label1->Move(360, 1800, 3000, 255);
    layoutPane(1, 360, 2070, 4200, 3780);
    Label2 = label(this, "Label2", QStringLiteral("Select Directory:"));
    Label2->Move(360, 2430, 3000, 255);
    Dir1->Move(360, 2700, 4200, 3480);
    Image1 = filetools::addPicture(this, QStyle::SP_DirIcon, 5580, 1620, QString());

    // The caption also carries the mode. CmdCopy_Click treats anything other than exactly "C&opy"
    // as a move, so changing the text here without changing it there would turn copies into moves.
    CmdCopy = button(this, "CmdCopy", "C&opy", "Copy source file(s) to selected destination folder.");
    CmdCopy->setDefault(true);
    CmdCancel = button(this, "CmdCancel", "&Cancel", "Click here to cancel copy file(s).");
    CmdCancel->setCancel(true);
    CmdExplore = button(this, "CmdExplore", "&Explore", "Click here to explore the selected directory.");
    CmdHelp = button(this, "CmdHelp", "Help", "");
    // A step of 540 with a height of 450 leaves 90 between buttons: 2280, 2820, 3360, 3900, 4440.
    double y = 2280;
    for (ui::CommandButton* b : {CmdCopy, CmdCancel, CmdNewFolder, CmdExplore, CmdHelp}) {
        b->Move(4980, y, 1620, 450);
        y += 540;
    }
    CmdCopy->Click = [this] { CmdCopy_Click(); };
    CmdCancel->Click = [this] { CmdCancel_Click(); };
    CmdExplore->Click = [this] { CmdExplore_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    lblSourcePath->Click = [this] { lblSourcePath_Click(); };
    setClientArea(6720, 6480);
}

// Has to be called before the button is clicked, because the new button caption is what selects
// the move; no separate flag exists.
void frmSlideCopyImages::setMoveMode()
{
    CmdCopy->setCaption(QStringLiteral("M&ove"));
    CmdCopy->setToolTipText(QStringLiteral("Move source file(s) to selected destination folder."));
    setCaption(QStringLiteral("Move Selected Image(s)"));
    CmdCancel->setToolTipText(QStringLiteral("Click here to cancel move file(s)."));
}

void frmSlideCopyImages::Form_Load()
{
    // The editor's folder is the source shown at the top and also the first proposal for the
    // destination.
    if (SlideLoadFrm::isLoaded()) {
        SlideLoadFrm& editor = SlideLoadFrm::instance();
        ignoreErrors([&] { lblSourcePath->setCaption(platform::withBackslash(editor.Dir1->Path())); });
        ignoreErrors([&] { Drive1->setDrive(editor.Drive1->Drive()); });
        ignoreErrors([&] { Dir1->setPath(editor.Dir1->Path()); });
    }
    // The destination of the last confirmed run replaces that proposal. If its folder cannot be
    // set, the error is ignored and the form still opens.
    if (!gLastCopyToPath.isEmpty()) {
        ignoreErrors([this] { Drive1->setDrive(platform::Left(gLastCopyToPath, 2)); });
        ignoreErrors([this] { Dir1->setPath(gLastCopyToPath); });
    }
    pointerDefault();
}

void frmSlideCopyImages::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void frmSlideCopyImages::CmdCancel_Click() { Unload(); }

void frmSlideCopyImages::CmdHelp_Click() { ignoreErrors([] { folderpicker::showHelpTopic(220); }); }

void frmSlideCopyImages::lblSourcePath_Click()
{
    msg(QStringLiteral("Complete path to source file(s) folder:") + gCrLfCrLf + lblSourcePath->Caption());
}

void frmSlideCopyImages::CmdExplore_Click()
{
    if (ui::Screen::MousePointer() != ui::kDefault)
        return;
    try {
        // A result of 0 or less is turned into an exception, so a program that does not start and
        // a call that throws end in the same message.
        if (platform::startHostProgram(platform::HostProgram::FileExplorer, {platform::toHost(Dir1->Path())}) <= 0)
            throw platform::Error(platform::err::FileNotFound, QStringLiteral("file manager"));
    } catch (const platform::Error& e) {
        msg(QStringLiteral("Unable to start Windows Explorer to show the selected folder.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
            ui::kCritical);
    }
}

// Closes the progress window before the caller shows its closing message. The global flag is only
// ever raised here: a run without changes must not hide earlier unsaved ones.
void frmSlideCopyImages::endRun(bool changed)
{
    WaitCopyFrm::close();
    ui::DoEvents();
    if (changed)
        gSlideShowChanged = platform::True;
}

// The source stayed where it was, its copy is in place: the question names both and the reason;
// Yes goes on with the next file. The progress window is out of the way while it is open.
bool frmSlideCopyImages::goOnWithSourceKept(const QString& source, const QString& copy, const platform::Error& why)
{
    // Remembered so that the progress window is brought back only if it was there before.
    const bool progress = WaitCopyFrm::isLoaded();
    if (progress) {
        WaitCopyFrm::instance().Hide();
        ui::DoEvents();
    }
    const int answer = msg(QStringLiteral("Error, unable to remove source file:") + gCrLfCrLf + source + gCrLfCrLf + why.description()
                               + gCrLfCrLf + QStringLiteral("It was copied to:") + gCrLfCrLf + copy + gCrLfCrLf
                               + QStringLiteral("Try to move the remaining files anyway?"),
                           ui::kYesNo + ui::kExclamation, kEditorTitle);
    // After No it stays hidden, because the caller ends the run and closes it.
    if (progress && answer == ui::kYes) {
        WaitCopyFrm::instance().Show();
        ui::DoEvents();
    }
    return answer == ui::kYes;
}

// Copies or moves the files selected in the editor. It checks the folders, asks once for the whole
// run, then handles one file at a time: settle a name clash, transfer, and for a move redirect
// slide entries and other recorded paths to the new place. An error ends the run, and files
// already transferred stay where they are.
void frmSlideCopyImages::CmdCopy_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    bool changed = false;
    // The button caption decides the mode; see setMoveMode.
    const bool move = CmdCopy->Caption() != QLatin1String("C&opy");
    const QString word = move ? QStringLiteral("move") : QStringLiteral("copy");
    if (!SlideLoadFrm::isLoaded()) {
        pointerDefault();
        return;
    }
    SlideLoadFrm& editor = SlideLoadFrm::instance();
    // Folders as the lists spell them: on this system another letter case can be another folder.
    const QString source = platform::withBackslash(editor.Dir1->Path());
    const QString destination = platform::withBackslash(Dir1->Path());
    // The same folder by spelling or by identity (another spelling, a link).
    if (filetools::sameFolder(source, destination)) {
        msg(QStringLiteral("The source and destination paths are the same, no need to ") + word + QStringLiteral(" images to selected destination..."),
            ui::kInformation, kEditorTitle);
        pointerDefault();
        return;
    }
    // The last selected name is shown only in the wording for a single file, where it is the one
    // file chosen. An empty selection gives an empty name rather than a bad index.
    const QList<int> selected = editor.File1->SelectedIndices();
    const QString lastName = selected.isEmpty() ? QString() : editor.File1->List(selected.last());
    const QString question = lblNumSelected->Caption() == QLatin1String("1")
                                 ? QStringLiteral("OK to ") + word + QStringLiteral(" the file:") + gCrLfCrLf + lastName + gCrLfCrLf
                                       + QStringLiteral("...to the following directory?") + gCrLfCrLf + destination
                                 : QStringLiteral("OK to ") + word + QStringLiteral(" ") + lblNumSelected->Caption()
                                       + QStringLiteral(" files to the following directory?") + gCrLfCrLf + destination;
    if (msg(question, ui::kYesNo + ui::kQuestion, kEditorTitle) != ui::kYes) {
        pointerDefault();
        return;
    }
    // From here on the form is out of sight, so each way out has to call Unload as well as reset
    // the pointer.
    Hide();
    ui::DoEvents();
    // Remembered as soon as the user agrees, so the folder is proposed again even if the run fails
    // or is canceled.
    gLastCopyToPath = destination;
    // Who names each picture is settled before any of them moves.
    const showfiles::EntryIndex slides(editor.Entries(), [&editor](const QString& e) { return editor.ResolveSlideEntry(e); });
    // The names are taken out of the list before the loop. Row numbers could point at other files
    // once a move has started to empty the folder.
    QStringList names;
    for (int i : selected)
        names.append(editor.File1->List(i));

    // Declared outside the try block so that the handler can still name the file that was being
    // worked on.
    QString current;
    // One object serves the whole run: settleClash consults it for each file, the transfers go
    // through it, and finish closes it.
    platform::FolderCopies into(destination);
    filetools::ClashTexts clashTexts;
    clashTexts.title = kEditorTitle;
    try {
        WaitCopyFrm& w = WaitCopyFrm::instance();
        w.lblMsg->setCaption(QStringLiteral("Corvala is preparing to ") + word + QStringLiteral(" file(s)..."));
        w.Show();
        ui::DoEvents();
        for (const QString& name : names) {
            current = name;
            ui::DoEvents();
            // Looked at between files, after DoEvents has let a click on the progress window
            // through. A file already being transferred is completed, and earlier ones are not
            // undone.
            if (gCopyCancelled) {
                endRun(changed);
                msg(QStringLiteral("The ") + word + QStringLiteral(" file(s) command was canceled..."), ui::kExclamation, kEditorTitle);
                pointerDefault();
                Unload();
                return;
            }
            w.lblMsg->setCaption(QStringLiteral("Corvala") + (move ? QStringLiteral(" is moving the file:") : QStringLiteral(" is copying the file:"))
                                 + gCrLfCrLf + name);
            ui::DoEvents();
            const QString from = source + name;
            // The rule of every copy and move: a folder in the way aborts, what the run wrote
            // stays, Yes replaces exactly the entry the question named.
            const filetools::Clash clash = filetools::settleClash(into, destination, from, name, move, clashTexts);
            if (clash.what == filetools::Clash::Skip)
                continue;
            // Stop leaves only the loop: finish and the normal closing steps still run for the
            // files done so far. Skip just passes over this one file.
            if (clash.what == filetools::Clash::Stop)
                break;
            // Built from the name the clash was settled with, which need not be the source's own
            // name.
            const QString to = destination + clash.name;
            // A copy ends here for this file. The source still exists, so slide entries and
            // recorded paths stay on it.
            if (!move) {
                // Throws for one file under two names: nothing is copied onto itself.
                into.copy(from, clash.name);
                ui::DoEvents();
                continue;
            }
            // Rows and followers are both determined while the file is still at its old path;
            // after the move that path no longer leads to it.
            const QList<int> rows = slides.rowsOfEntry(from);
            const filetools::PathFollowers followers(from);
            // A source that cannot go (the delete's own check) is copied, and the user decides
            // whether the copy stands for it.
            std::optional<platform::Error> stays;
            try {
                // Tested ahead of the transfer, because the outcome decides between a real move
                // and a copy followed by a question.
                platform::checkDeletable(from);
            } catch (const platform::Error& e) {
                stays = e;
            }
            if (stays) {
                into.copy(from, clash.name);
                ui::DoEvents();
                // No ends the run with the slide entries still on the source and the copy left in
                // place. Yes falls through to the update below, so the entries then name the copy
                // although the source remains.
                if (!goOnWithSourceKept(from, to, *stays)) {
                    endRun(changed);
                    pointerDefault();
                    Unload();
                    return;
                }
            } else {
                // One step: the target is replaced, or both files stay as they were.
                into.move(from, clash.name);
                ui::DoEvents();
            }
            // The file is already in its new place, so an error in this bookkeeping is ignored and
            // the loop goes on. changed is set only after RenameSlides has returned.
            ignoreErrors([&] {
                if (!rows.isEmpty()) {
                    editor.RenameSlides(rows, to);
                    changed = true;
                }
                followers.follow(to);
                RemoveRecentIfMissing(from);
            });
        }
        // What was copied is made durable once, for the whole run.
        into.finish();
    } catch (const platform::Error& e) {
        // Comes first so that the progress window does not stand beside the error message, and so
        // that entries changed before the failure still mark the show as changed.
        endRun(changed);
        // The file the failure is about: the source that could not be read, or the target that
        // could not be written (a folder in the way says so).
        const filetools::Failure failure = filetools::failureOf(e, source + current);
        msg(QStringLiteral("Aborting, unable to ") + word + QStringLiteral(" the file:") + gCrLfCrLf + failure.path + gCrLfCrLf
                + failure.reason + QStringLiteral("..."),
            ui::kCritical, kEditorTitle);
        pointerDefault();
        Unload();
        return;
    }
    ui::DoEvents();
    // The editor is taken to the destination folder, after a copy as well as after a move. The
    // drive is the first two characters, D: for D:\Pictures\.
    ignoreErrors([&] { editor.Drive1->setDrive(destination.left(2)); });
    ignoreErrors([&] { editor.Dir1->setPath(destination); });
    ui::DoEvents();
    endRun(changed);
    // Can be true only after a move, since the copy branch goes on to the next file before any
    // entry is touched.
    if (changed)
        msg(QStringLiteral("Some of the selected file(s) were in the current slide show, the entries for this slide were updated as a result..."),
            ui::kInformation, kEditorTitle);
    pointerDefault();
    Unload();
}
