// The slide show editor's commands on the show file and on its pictures as a whole: the
// duplicate check, renaming and deleting the show, and copying or moving source pictures.
#include "app/MainModule.h"
#include "editor/EditorUi.h"
#include "editor/ShowFiles.h"
#include "editor/DeleteSlideFrm.h"
#include "editor/SlideFileDialogs.h"
#include "editor/frmRenameShow.h"
#include "editor/frmSlideCopyImages.h"
#include "editor/frmSlideDup.h"
#include "ui/MsgBox.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/FileControls.h"
#include "editor/SlideList.h"
#include "editor/SlideLoadFrm.h"
#include "slideshow/SlideShowFile.h"
#include "ui/ListControls.h"

using editorui::msg;
using platform::ignoreErrors;

void SlideLoadFrm::ResetShow()
{
    ListView->Clear();
    ClearSlideList();
    lblNumSlides->setCaption(slidelist::countCaption(0));
    lblFilename->setCaption(QStringLiteral("Untitled.cvq"));
    gSlideShowChanged = platform::False;
}

// ---- Duplicate check ------------------------------------------------------------------------

void SlideLoadFrm::mnuCheckDuplicate_Click()
{
    if (busy())
        return;
    const QString title = QStringLiteral("Corvala - [Check For Duplicate Slides]");
    const int n = ListView->ListCount();
    if (n == 0) {
        msg(QStringLiteral("There is nothing in the View List, unable to check for duplicate slides..."), ui::kInformation, title);
        return;
    }
    if (n == 1) {
        msg(QStringLiteral("There is only one item in the View List, no need to check for duplicate slides..."), ui::kInformation, title);
        return;
    }
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    const QStringList found = showfiles::findDuplicates(Entries(), [this](const QString& e) { return ResolveSlideEntry(e); });
    if (found.isEmpty()) {
        msg(QStringLiteral("No duplicate files were found in the current slide show..."), ui::kInformation, title);
    } else {
        ignoreErrors([&] {
            frmSlideDup& d = frmSlideDup::instance();
            d.List1->setItems(found);
            d.Show(ui::kModal);
        });
    }
    ignoreErrors([this] { ListView->SetFocus(); });
    ui::Screen::setMousePointer(ui::kDefault);
}

// ---- Renaming the show ----------------------------------------------------------------------

void SlideLoadFrm::mnuRenameShow_Click()
{
    if (busy())
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    const auto done = [] { ui::Screen::setMousePointer(ui::kDefault); };
    if (IsUntitled()) {
        if (ListView->ListCount() == 0)
            msg(QStringLiteral("A slide show has not been opened yet, nothing to rename.") + gCrLfCrLf
                + QStringLiteral("Open the slide show you would like to rename and then try again..."));
        else
            msg(QStringLiteral("Unable to rename file, the current slide show has not been saved yet.") + gCrLfCrLf
                + QStringLiteral("Click the \"Save As...\" button to give this slide show a name..."));
        return done();
    }
    if (gSlideShowChanged) {
        msg(QStringLiteral("You should save the current changes to the slide show before renaming it's data file..."));
        return done();
    }
    const QString path = lblFilename->Caption();
    const QString folder = slidelist::folderPart(path);
    const QString oldName = slidelist::namePart(path);
    const QString title = QStringLiteral("Corvala - [Rename Slide Show]");
    QString newName = ui::InputBox(QStringLiteral("Enter a new name for the slide show:") + gCrLfCrLf + path, title, oldName.left(oldName.size() - 4));
    if (newName.isEmpty())
        return done();
    // A typed name that finds a file in any letter case names that file.
    newName = showfiles::typedName(folder, showfiles::withShowExtension(newName));
    if (const QString why = showrename::refusal(folder, oldName, newName); !why.isEmpty()) {
        msg(why, ui::kInformation, title);
        return done();
    }
    try {
        showrename::renameShow(folder, oldName, newName);
        lblFilename->setCaption(folder + newName);
    } catch (const platform::Error& e) {
        showrename::reportFailure(newName, e.description());
    }
    done();
}

// ---- Deleting a show ----------------------------------------------------------------------

void SlideLoadFrm::mnuDeleteShow_Click()
{
    // Not while a save writes the show and copies its pictures.
    if (busy())
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    ignoreErrors([] { slideload::drivePrime(); });
    // The editor's own file, by identity: once it is gone its path may find a twin whose name
    // differs only in letter case (SAVER.CVQ for saver.cvq), which is another show.
    const auto own = IsUntitled() ? std::nullopt : platform::namedEntry(lblFilename->Caption());
    {
        // The dialog hides while it deletes: the editor stays busy until it is done.
        const BusyScope deleting(*this);
        ignoreErrors([] { DeleteSlideFrm::instance().Show(ui::kModal); });
    }
    // The dialog may have taken files or the folder the panel shows: a folder that is gone
    // opens its drive afresh.
    if (platform::folderExists(Dir1->Path()))
        ignoreErrors([this] {
            Dir1->Refresh();
            File1->Refresh();
        });
    else
        ignoreErrors([this] { Drive1_Change(); });
    // The editor's own show is gone: start afresh.
    if (!IsUntitled()) {
        const auto now = platform::namedEntry(lblFilename->Caption());
        if (!own || !now || !(*now == *own))
            ResetShow();
    }
    ui::Screen::setMousePointer(ui::kDefault);
}

// ---- Copying and moving source pictures ------------------------------------------------------

void SlideLoadFrm::mnuCopyFiles_Click() { copyOrMoveFiles(false); }
void SlideLoadFrm::mnuMoveFiles_Click() { copyOrMoveFiles(true); }

void SlideLoadFrm::copyOrMoveFiles(bool move)
{
    if (busy())
        return;
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    const QString word = move ? QStringLiteral("move") : QStringLiteral("copy");
    if (File1->ListCount() == 0) {
        msg(QStringLiteral("There are no files in the source directory, nothing to ") + word + QStringLiteral("..."));
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    const int count = int(File1->SelectedIndices().size());
    if (count == 0) {
        msg(QStringLiteral("No source files are selected, nothing to ") + word + QStringLiteral("..."));
        ui::Screen::setMousePointer(ui::kDefault);
        return;
    }
    // The dialog hides while it copies or moves, and a move renames slides: the editor stays
    // busy until it is done.
    const BusyScope copying(*this);
    ignoreErrors([&] {
        frmSlideCopyImages& d = frmSlideCopyImages::instance();
        d.lblNumSelected->setCaption(platform::Format(double(count), QStringLiteral("###,###")));
        if (move)
            d.setMoveMode();
        d.Show(ui::kModal);
    });
    ui::Screen::setMousePointer(ui::kDefault);
}
