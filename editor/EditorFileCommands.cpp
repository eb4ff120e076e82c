// The slide show editor's commands on the files behind its lists: deleting and renaming
// source pictures, the file explorer on a folder, and the four information boxes.
#include <QDir>
#include <QLocale>
#include <optional>

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "editor/EditorUi.h"
#include "editor/ShowFiles.h"
#include "editor/SlideList.h"
#include "editor/SlideLoadFrm.h"
#include "filetools/FileChecks.h"
#include "mainwindow/MainViewFrm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/MsgBox.h"

using editorui::msg;
using platform::ignoreErrors;

namespace {

const QString kTitle = QStringLiteral("Corvala");
const QString kRenameTitle = QStringLiteral("Corvala - [Rename Image]");
const QString kSeparator = QStringLiteral("_____________________");

// Commands that call this must call pointerDefault on each way out, early returns included,
// because nothing restores the pointer automatically. DoEvents lets the new pointer appear before
// the slow work begins.
void hourglass()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

void pointerDefault() { ui::Screen::setMousePointer(ui::kDefault); }

// The file manager on a folder, the folder one argument. Throws Error when the folder's drive
// is not ready or no file manager can be started.
void startExplorer(const QString& folder)
{
    // An empty folder opens the user's home directory instead of handing the file manager an empty
    // argument.
    const QString host = folder.isEmpty() ? QDir::homePath() : platform::toHost(folder);
    if (platform::startHostProgram(platform::HostProgram::FileExplorer, {host}) <= 0)
        throw platform::Error(platform::err::FileNotFound, QStringLiteral("file manager"));
}

// Runs startExplorer and turns its Error into a critical box: the caller's failure sentence, a
// blank line, then the reason. Callers therefore need no error handling of their own for a folder
// that cannot be opened.
void explore(const QString& folder, const QString& failure)
{
    try {
        startExplorer(folder);
    } catch (const platform::Error& e) {
        msg(failure + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kCritical);
    }
}

// Formats the length of the file with the caller's pattern, so 1234567 under "###,##0" reads
// "1,234,567 bytes". The fallback replaces the whole text, without the "bytes" suffix, when the
// length cannot be read.
QString sizeText(const QString& path, const QString& pattern, const QString& fallback)
{
    try {
        const qint64 n = platform::FileLen(path);
        return platform::Format(double(n), pattern) + QStringLiteral(" bytes");
    } catch (const platform::Error&) {
        return fallback;
    }
}

// Uses the short date and time format of the system locale. The fallback is the caller's choice:
// pictureInfoBox passes a word to print, while mnuSlideShowInfo_Click passes an empty string and
// tests for it.
QString dateText(const QString& path, const QString& fallback)
{
    try {
        return QLocale::system().toString(platform::FileDateTime(path), QLocale::ShortFormat);
    } catch (const platform::Error&) {
        return fallback;
    }
}

// Returns whether the size could be read, so that an empty file (true, 0) stays distinct from a
// missing one (false). On false *size is left as it was, which is why callers set it to 0 first.
bool readSize(const QString& path, qint64* size)
{
    // A missing file is the common case in a show's check: asked without raising an error.
    if (!platform::fileExists(path))
        return false;
    try {
        *size = platform::FileLen(path);
        return true;
    } catch (const platform::Error&) {
        // Still needed after the existence check: the file can disappear or become unreadable
        // between the two calls.
        return false;
    }
}

} // namespace

// The caption of lblFilename is where the editor keeps the path of the open show. An untitled show
// has only a placeholder name there, so it has no folder and gives an empty string.
QString SlideLoadFrm::ShowFolder() const { return IsUntitled() ? QString() : slidelist::folderPart(lblFilename->Caption()); }

// The trailing backslash is part of the contract: callers build a full path by appending a bare
// file name.
QString SlideLoadFrm::SourceFolder() const { return platform::withBackslash(File1->Path()); }

// Points the given rows at the new path; one picture may stand in several rows. The row numbers
// must come from the list as it is now, since a row added or removed in between would shift them.
// Marking the show as changed is left to the caller.
void SlideLoadFrm::RenameSlides(const QList<int>& rows, const QString& newPath)
{
    for (int row : rows)
        ListView->setList(row, newPath); // the description stays with its slide
}

// ---- Deleting source pictures -----------------------------------------------------------------

void SlideLoadFrm::mnuDeleteFile_Click()
{
    if (busy())
        return;
    hourglass();
    // Shared by both branches below; when several files are selected, a hint about pressing OK is
    // added to it.
    const QString showMessage = QStringLiteral("Unable to delete this file, image is in the currently open slide show.") + gCrLfCrLf
                                + QStringLiteral("Remove this file from the View List and then try again...");
    try {
        const QList<int> selected = File1->SelectedIndices();
        if (selected.isEmpty()) {
            msg(QStringLiteral("Unable to delete file(s) by pressing the delete key, nothing is selected in the file list..."));
            pointerDefault();
            return;
        }
        // Read once, so that the checks and the deletions below all work on the same folder.
        const QString folder = SourceFolder();
        // Every slide, resolved as the editor opens it and compared by identity too, so no
        // picture of the show goes whatever way its entry spells it.
        const showfiles::EntryIndex slides(Entries(), [this](const QString& e) { return ResolveSlideEntry(e); });
        // A single file is refused outright if it is open or in the show, and is otherwise deleted
        // without a question from this method. It passes True to ShellDeleteFileExact, where the
        // loop for several files, which has already asked once for all of them, passes False.
        if (selected.size() == 1) {
            const QString file = folder + File1->List(selected.first());
            if (filetools::isCurrentPicture(file)) {
                msg(QStringLiteral("Unable to delete this file, image is currently open..."));
                pointerDefault();
                return;
            }
            if (slides.names(file)) {
                msg(showMessage);
                pointerDefault();
                return;
            }
            ShellDeleteFileExact(file, platform::True);
            // The file is already deleted here, so an error while tidying the recent list or the
            // file list must not reach the catch below, which would report that the deletion
            // failed.
            ignoreErrors([&] { RemoveRecentIfMissing(file); });
            ignoreErrors([this] { File1->Refresh(); });
            pointerDefault();
            return;
        }
        QString question = QStringLiteral("Are you sure you want to delete ALL of the selected files?");
        // The question mentions the recycle bin only when it is switched off, because the deletion
        // then cannot be undone from there.
        if (!gUseRecycleBin)
            question += gCrLfCrLf + QStringLiteral("(Files will NOT be stored in the recycle bin.)");
        if (msg(question, ui::kYesNo + ui::kQuestion, QStringLiteral("Corvala - [Delete Files]")) != ui::kYes) {
            pointerDefault();
            return;
        }
        // The names are copied before anything is deleted. List indices would point at other files
        // if the list changed while a message box is open or after a deletion.
        QStringList names;
        for (int i : selected)
            names.append(File1->List(i));
        for (const QString& name : names) {
            const QString file = folder + name;
            if (filetools::isCurrentPicture(file)) {
                // An open picture is skipped with a message, and the loop goes on with the
                // remaining files.
                msg(QStringLiteral("Unable to delete file:") + gCrLfCrLf + file + gCrLfCrLf + QStringLiteral("Image is currently open..."));
                continue;
            }
            if (slides.names(file)) {
                // OK skips this file and continues with the rest. Cancel ends the command, but
                // files deleted earlier in the loop stay deleted, so the list is refreshed before
                // returning.
                if (msg(showMessage + gCrLfCrLf + QStringLiteral("(Press OK to delete any remaining selected files.)"),
                        ui::kOKCancel + ui::kInformation)
                    == ui::kCancel) {
                    pointerDefault();
                    ignoreErrors([this] { File1->Refresh(); });
                    return;
                }
                continue;
            }
            ShellDeleteFileExact(file, platform::False);
            RemoveRecentIfMissing(file);
        }
    } catch (const platform::Error& e) {
        // An Error ends the loop, so the selected files after the failing one are not attempted.
        // Those deleted before it are gone, and the refresh below brings the list up to date.
        msg(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."), ui::kExclamation);
    }
    ignoreErrors([this] { File1->Refresh(); });
    pointerDefault();
}

// ---- Renaming a source picture -------------------------------------------------------------------

void SlideLoadFrm::mnuRenameFile_Click()
{
    // A picture renamed while a save or a move works on the show's files would go from under it.
    if (busy())
        return;
    hourglass();
    // Shows the reason and restores the pointer. It returns nothing, so "return refuse(...)" both
    // reports and leaves the handler.
    const auto refuse = [](const QString& text) {
        msg(text, ui::kInformation, kRenameTitle);
        pointerDefault();
    };
    if (File1->ListCount() == 0)
        return refuse(QStringLiteral("There are no files in the source list to rename..."));
    // Renaming works on the current item, not on the selection, so one file is renamed even when
    // several are selected. A negative index means there is no current item.
    const int current = File1->ListIndex();
    if (current < 0)
        return refuse(QStringLiteral("A file has not been selected in the source list, nothing to rename..."));
    const QString oldName = File1->List(current);
    const QString folder = SourceFolder();
    // The box starts with the old name filled in. An empty answer, whether cancelled or cleared,
    // ends the command without a message.
    QString newName = ui::InputBox(QStringLiteral("Enter a new name for the file:") + gCrLfCrLf + folder + oldName, kRenameTitle, oldName);
    if (newName.isEmpty()) {
        pointerDefault();
        return;
    }
    // A typed name that finds a file in any letter case names that file.
    newName = showfiles::typedName(folder, showfiles::withOldExtension(newName, oldName));
    // An empty refusal means the rename may go ahead. The check comes after the extension and
    // letter case are settled, so it judges the name that will really be used.
    const QString refusal = filetools::renameRefusal(folder, oldName, newName);
    if (!refusal.isEmpty())
        return refuse(refusal);

    const QString oldPath = folder + oldName;
    QString newPath = folder + newName;
    try {
        // Who names the file is asked before it changes its name.
        const QList<int> rows =
            showfiles::EntryIndex(Entries(), [this](const QString& e) { return ResolveSlideEntry(e); }).rowsOfEntry(oldPath);
        // Made from the old path before the rename and given the new path after it. If Name
        // throws, follow is not reached and whatever follows the old path is left alone.
        const filetools::PathFollowers followers(oldPath);
        // The turning point of the method: when this throws, the slide rows, the recent list and
        // the changed flag are all untouched.
        platform::Name(oldPath, newPath); // never replaces a file
        // From here the file has its new name. Each follow-up has its own ignoreErrors, so one
        // that fails neither stops the next nor shows the "Unable to rename" message.
        ignoreErrors([this] { File1->Refresh(); });
        ignoreErrors([&] { RenameSlides(rows, newPath); });
        followers.follow(newPath);
        // Runs after the rename, when the old path no longer leads to the file and its recent
        // entry can be dropped.
        ignoreErrors([&] { RemoveRecentIfMissing(oldPath); });
        ignoreErrors([&] { AddRecentFile(newPath); });
        if (!rows.isEmpty()) {
            // The rows in the list now differ from the saved show file, so the show counts as
            // changed. mnuRenameShow_Click, for one, refuses to work until it has been saved.
            gSlideShowChanged = platform::True;
            msg(QStringLiteral("The old filename was in the current slide show, the entry for this slide was updated as a result..."),
                ui::kInformation, kRenameTitle);
        }
    } catch (const platform::Error& e) {
        msg(QStringLiteral("Unable to rename selected file to: ") + newName + gCrLfCrLf + e.description() + QStringLiteral("..."),
            ui::kCritical, kRenameTitle);
    }
    pointerDefault();
}

// ---- The file explorer ---------------------------------------------------------------------------

void SlideLoadFrm::mnuExploreFolder_Click()
{
    if (busy())
        return;
    explore(File1->Path(), QStringLiteral("Unable to start Windows Explorer to show the current source file folder."));
}

void SlideLoadFrm::mnuExploreShowFolder_Click()
{
    if (busy())
        return;
    // Without this check ShowFolder would return an empty string, and startExplorer would open the
    // home directory instead.
    if (IsUntitled()) {
        msg(QStringLiteral("The current slide show has not been saved, no folder to browse..."));
        return;
    }
    explore(ShowFolder(), QStringLiteral("Unable to start Windows Explorer to show the current slide show folder."));
}

void SlideLoadFrm::mnuExploreSlideFolder_Click()
{
    if (busy())
        return;
    if (ListView->ListCount() == 0) {
        if (IsUntitled()) {
            msg(QStringLiteral("There are no slides in the View List, unable to browse image folder..."));
            return;
        }
        msg(QStringLiteral("There are no slides in the View List, will attempt to browse the slide show's folder instead..."));
        // The untitled case was answered above, so this opens the folder of a saved show. That
        // handler reports its own failure.
        mnuExploreShowFolder_Click();
        return;
    }
    const int current = ListView->ListIndex();
    // Without a current row the first slide is used; the list is known to have at least one.
    const QString entry = ListView->List(current < 0 ? 0 : current);
    // The entry is resolved before its folder is cut off, because the text in the list need not be
    // the full path the editor opens.
    const QString folder = slidelist::folderPart(ResolveSlideEntry(entry));
    explore(folder, QStringLiteral("Unable to start Windows Explorer to show the currently selected image file's folder."));
}

// ---- Information boxes -----------------------------------------------------------------------------

void SlideLoadFrm::pictureInfoBox(const QString& path)
{
    const QString size = sizeText(path, QStringLiteral("###,##0"), QStringLiteral("Unknown"));
    const QString date = dateText(path, QStringLiteral("Unknown"));
    msg(QStringLiteral("Complete path to image file:") + gCrLfCrLf + path + gCrLf + kSeparator + gCrLfCrLf + QStringLiteral("File size = ")
            + size + gCrLf + QStringLiteral("File date and time = ") + date + gCrLf + QStringLiteral("File type = ")
            + showfiles::pictureTypeText(path),
        ui::kInformation, QStringLiteral("Corvala - [Image Information]"));
}

void SlideLoadFrm::mnuShowFileInfo_Click()
{
    if (File1->ListCount() == 0) {
        msg(QStringLiteral("There are no images in the selected directory, unable to show information..."));
        return;
    }
    // Without a current item, the first file.
    const int current = File1->ListIndex();
    pictureInfoBox(SourceFolder() + File1->List(current < 0 ? 0 : current));
}

void SlideLoadFrm::mnuShowImagePath_Click()
{
    if (ListView->ListCount() == 0) {
        msg(QStringLiteral("There are no images in the current slide show, unable to show information..."));
        return;
    }
    const int current = ListView->ListIndex();
    // Resolved first, so the box shows the path the editor would open and not the text of the
    // entry.
    pictureInfoBox(ResolveSlideEntry(ListView->List(current < 0 ? 0 : current)));
}

void SlideLoadFrm::mnuSlideShowInfo_Click()
{
    if (busy())
        return;
    hourglass();
    // Many slides share few folders: each folder is looked up and listed once, until the box.
    std::optional<platform::LookupCache> folders(std::in_place);
    const QString show = lblFilename->Caption();
    qint64 showSize = 0;
    // For an untitled show the caption is not a file path, so the short circuit keeps it from
    // being looked up. showSize then stays 0, and showSized tells this apart from a saved file of
    // zero length.
    const bool showSized = !IsUntitled() && readSize(show, &showSize);
    QString sizeLine, dateLine;
    if (!IsUntitled()) {
        sizeLine = showSized ? QStringLiteral("Slide show file size = ") + platform::Format(double(showSize), QStringLiteral("###,###,##0"))
                                   + QStringLiteral(" bytes")
                             : QStringLiteral("(File size is unknown.)");
        // The empty fallback marks a date that could not be read, which selects the other wording
        // on the next line.
        const QString date = dateText(show, {});
        dateLine = date.isEmpty() ? QStringLiteral("(Unable to get file date and time.)") : QStringLiteral("File date and time = ") + date;
    } else {
        sizeLine = QStringLiteral("(File has not been saved yet.)");
        dateLine = QStringLiteral("(No file date and time.)");
    }
    QString soundName, soundLine;
    // A sound file is listed only when a name is set and the mode is neither 0 nor 2. In the other
    // branch mode 2 gets the CD audio text, and the remaining cases read as no sound file.
    if (!gSoundFile.isEmpty() && gSoundMode != 0 && gSoundMode != 2) {
        soundName = gSoundFile;
        qint64 n = 0;
        soundLine = readSize(gSoundFile, &n) ? QStringLiteral("Sound file size = ") + platform::Format(double(n), QStringLiteral("###,###,##0"))
                                                  + QStringLiteral(" bytes")
                                            : QStringLiteral("(Size of sound file is unknown.)");
    } else {
        soundName = QStringLiteral("None");
        soundLine = gSoundMode == 2 ? QStringLiteral("(CD Audio has been specified.)") : QStringLiteral("(Sound file has not been specified.)");
    }
    // Stays empty when the list has no slides and the show file has no known size; the box then
    // ends with the slide count.
    QString totalLine;
    if (ListView->ListCount() == 0) {
        if (showSized)
            totalLine = QStringLiteral("Total size of slide show = ") + platform::Format(double(showSize), QStringLiteral("###,###,##0"))
                        + QStringLiteral(" bytes");
    } else {
        // Sums in 64 bits, since the pictures of a show can exceed what 32 bits hold. With slides
        // of 100,000 and 250,000 bytes, a third one missing, a show file of 2,000 bytes and no
        // sound file, total is 352,000 and missing is 1.
        qint64 total = 0;
        int missing = 0;
        for (const QString& entry : Entries()) {
            qint64 n = 0;
            if (readSize(ResolveSlideEntry(entry), &n))
                total += n;
            else
                ++missing;
        }
        if (showSized)
            total += showSize;
        qint64 n = 0;
        if (!gSoundFile.isEmpty() && readSize(gSoundFile, &n))
            total += n;
        totalLine = QStringLiteral("Total size of slide show = ") + platform::Format(double(total), QStringLiteral("###,###,##0"))
                    + QStringLiteral(" bytes");
        // Missing slides add nothing to the total, so a line above it says how many were left out.
        // One slide has its own wording; 1200 would read "(1,200 slides are missing.)".
        if (missing == 1)
            totalLine.prepend(QStringLiteral("(One slide is missing.)") + gCrLf);
        else if (missing > 1)
            totalLine.prepend(QStringLiteral("(") + platform::Format(double(missing), QStringLiteral("###,###"))
                              + QStringLiteral(" slides are missing.)") + gCrLf);
    }
    // The optional exists so the cache can end here while the texts built under it stay in scope.
    // Kept any longer, it could hold outdated folder listings while the box waits for the user.
    folders.reset();
    msg(QStringLiteral("Complete path to \"") + kTitle + QStringLiteral("\" slide show file:") + gCrLfCrLf + show + gCrLfCrLf + dateLine
            + gCrLf + sizeLine + gCrLf + kSeparator + gCrLfCrLf + QStringLiteral("Sound file = ") + soundName + gCrLf + soundLine + gCrLf
            + kSeparator + gCrLfCrLf + lblNumSlides->Caption() + gCrLf + totalLine,
        ui::kInformation, QStringLiteral("Corvala - [Slide Show Information]"));
    pointerDefault();
}

void SlideLoadFrm::mnuSourceInfo_Click()
{
    if (busy())
        return;
    hourglass();
    const QString folder = SourceFolder();
    qint64 total = 0;
    const int n = File1->ListCount();
    {
        // The block limits the cache to the loop, so it is gone before the box opens. The files
        // all lie in one folder, which makes repeated lookups there worth saving.
        const platform::LookupCache folders;
        for (int i = 0; i < n; ++i) {
            qint64 size = 0;
            // A file that has vanished since the list was filled adds nothing to the total but is
            // still part of the count, which is taken from the list.
            if (readSize(folder + File1->List(i), &size))
                total += size;
        }
    }
    msg(QStringLiteral("Current source file folder:") + gCrLfCrLf + folder + gCrLf + kSeparator + gCrLfCrLf
            + QStringLiteral("Number of valid files = ") + platform::Format(double(n), QStringLiteral("###,###")) + gCrLf
            + QStringLiteral("Total file size = ") + platform::Format(double(total), QStringLiteral("###,###")) + QStringLiteral(" bytes"),
        ui::kInformation, QStringLiteral("Corvala - [Source Folder Information]"));
    pointerDefault();
}
