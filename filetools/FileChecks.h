#pragma once
// The checks that every command copying, moving or renaming the user's pictures shares: the
// same-folder and same-file tests by identity, the existence test that also sees hidden
// entries, the replacing copy and move, the new-name rules and refusals of a rename, and the
// end of a dialog that writes the current picture.
#include <QString>
#include <functional>

namespace platform {
class Error;
class FolderCopies;
}
namespace ui {
class Form;
}

namespace filetools {

// Two folder paths name one folder, by identity (another spelling, a link, another drive letter):
// two folders whose names differ only in letter case are two. Paths of no folder compare by
// spelling without regard to case.
bool sameFolder(const QString& a, const QString& b);
// A path names the picture the main window shows (gCurrentImage): spelling without regard
// to case, or the same file by identity; but of two entries whose names differ only in case
// only the picture's own is it (a listed entry that is gone is not).
bool isCurrentPicture(const QString& path);
// Who follows a file that a rename or a move gives a new path: the current picture and the
// first favourite whose own path names that very entry (platform::namedEntry). Another
// spelling that finds another file, a hard link or a link to it is another picture and stays.
// Asked before the file changes; follow() then carries them to newPath: gCurrentImage with the
// main window's caption, the favourite with the favourites menu.
class PathFollowers {
public:
    explicit PathFollowers(const QString& path);
    bool current() const { return current_; }
    void follow(const QString& newPath) const;

private:
    bool current_ = false;
    int favorite_ = 0; // slot 1..20, 0 for none
};
// An entry of that name is in the way: any file, hidden ones and links included.
bool destinationTaken(const QString& path);
// The same for a name given for a new entry in a kept folder (typed for a rename, or the name a
// moved file takes there): the name passes the door first (platform::spelledAsOnDisk), so an
// entry of that name in another letter case is in the way too. The program never makes a
// second spelling of a name that is there.
bool destinationTaken(const QString& folder, const QString& name);
// Asks before a picture is written to target: whether to replace what is in the way, else
// whether the name is right, under aboutTo ("About to save the image as:"). The answer goes to
// gMsgAnswer; false when the user said No.
bool confirmTarget(const QString& target, const QString& aboutTo);
// What a failure box names: the path the error is about (the target of a write, the source of
// a read; `otherwise` when the error names none) and the system's reason, which says so when a
// folder stands where a file was to be written.
struct Failure {
    QString path, reason;
};
Failure failureOf(const platform::Error& e, const QString& otherwise);
// The box of a failed write: failure (ending in ":"), the path the error is about (else `path`)
// and the reason.
void reportWriteFailure(const QString& failure, const QString& path, const platform::Error& e);
// A folder of the target's name is in the way: its box under failure (ending in ":"), true.
bool reportFolderInTheWay(const QString& failure, const QString& target);
// The one clash rule of every copy and move of a command into one folder (`into`, the drive
// path `destination`): what the run does with a file named `name` (`source`: the file as the
// boxes show it) when an entry of that name stands there in any letter case. The entry it
// meets is the one of exactly its name, else of those whose names differ only in letter case
// the first the run has not written (platform::FolderCopies::onDisk).
// - A folder: throws Error(PathFileAccess) naming it; the run's failure box is the one box.
// - The entry this run wrote (its name as spelt there: a.bmp beside A.BMP is another file): never
//   replaced; a note names that entry, the source that went there and source, which is skipped
//   (OK) or stops the run (Cancel).
// - Any other file: the question (unless !ask) names the target as the folder spells it and,
//   when the spellings differ, the source too; Yes replaces exactly that entry.
// The copy progress window, when loaded, is hidden while a box is open. The answer goes to
// gMsgAnswer.
struct ClashTexts {
    QString title = QStringLiteral("Corvala");
    QString intro = QStringLiteral("The following file already exists in the destination folder:");
    QString tail = QStringLiteral("Replace this file with the one in the source folder?");
    bool namesFolder = true; // the boxes show the target with its folder, else its name alone
    bool ask = true;         // false: a file the run did not write is replaced without a question
};
struct Clash {
    enum What { Write, Skip, Stop } what = Write;
    QString name; // the entry to write: as the folder spells it when one is there
};
Clash settleClash(platform::FolderCopies& into, const QString& destination, const QString& source, const QString& name, bool move,
                  const ClashTexts& texts = {});
// The end of a dialog that writes the current picture's file once its checks passed: the dialog
// hides under the hourglass, write() makes the file (throws platform::Error), and only a written
// file becomes the current picture (main window caption, recent list, then written()); else the
// failure box names the file the error is about (else failurePath). The dialog unloads either way.
void writeAndUnload(ui::Form& dialog, const QString& target, const std::function<void()>& write, const QString& failure,
                    const QString& failurePath, const std::function<void()>& written = {});

// Copies onto the target, replacing it (a link there is replaced, not written through).
// Goes through a temporary name: a failure leaves the old target whole. Throws platform::Error.
void copyReplacing(const QString& source, const QString& target);
// Moves onto the target, replacing it in one step; a failure leaves both files as they were.
void moveReplacing(const QString& source, const QString& target);

// What is wrong with a file name the user typed for a file to be written or renamed.
enum class NameProblem {
    None,
    Path,     // names a folder: ":", "\" or "/"
    Hidden,   // a leading "." hides the file from every list
    Pattern,  // "*" or "?", which patterns match to other files
    Control,  // control characters
};
NameProblem newNameProblem(const QString& name);
// Why a name is refused, as the start of a refusal that the caller ends ("..., unable to
// rename file..."): subject, then what it may not be ("The filename may not start with a
// period (.)"). Empty for None.
QString nameProblemText(NameProblem problem, const QString& subject = QStringLiteral("The filename"));

// How a rename words an unusable name: its own refusal, or the path refusal for every bad name.
enum class BadNameText { Own, AsPath };
// The refusal of a rename in folder of oldName to newName (the caller's extension rule already
// applied), or "" when it may go ahead; what names the renamed thing in the texts ("file",
// "slide show"). Checked in this order: a path or an unusable name, the same name without
// regard to case, a name already taken in any letter case (hidden entries and links count).
QString renameRefusal(const QString& folder, const QString& oldName, const QString& newName,
                      BadNameText badName = BadNameText::Own, const QString& what = QStringLiteral("file"));

} // namespace filetools
