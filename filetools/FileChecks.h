#pragma once
// The checks that every command copying, moving or renaming the user's pictures shares: the
// same-folder and same-file tests by identity, the existence test that also sees hidden
// entries, the replacing copy and move, the new-name rules and refusals of a rename, and the
// end of a dialog that writes the current picture.
#include <QString>
#include <functional>

namespace platform {
class Error;
}
namespace ui {
class Form;
}

namespace filetools {

// Two folder paths name one folder: the same spelling without regard to case, or the same
// folder reached another way (another spelling, a link).
bool sameFolder(const QString& a, const QString& b);
// A path names the picture the main window shows (gCurrentImage): spelling without regard
// to case, or the same file by identity.
bool isCurrentPicture(const QString& path);
// An entry of that name is in the way: any file, hidden ones and links included.
bool destinationTaken(const QString& path);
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
// A run that copies or moves several files meets, at target, a file it wrote itself a moment
// ago under a name that differs only in letter case: that file is never replaced. Says that
// source is skipped (OK) or lets the user stop the run (Cancel); returns the answer.
int noteCaseClash(const QString& target, const QString& source, bool move);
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
// regard to case, a name already taken (hidden entries and links count).
QString renameRefusal(const QString& folder, const QString& oldName, const QString& newName,
                      BadNameText badName = BadNameText::Own, const QString& what = QStringLiteral("file"));

} // namespace filetools
