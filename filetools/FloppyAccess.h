#pragma once
// What the floppy dialogs share: the listing of the floppy root at load, the report of an
// unreadable disk at activation, Read Another Disk, the disk check with its retry or cancel
// question, and the per-file copy loop under the copy progress window that their copy
// commands run.
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {
class FileListBox;
class Form;
}

namespace filetools::floppy {

// The picture pattern of the floppy lists.
QString pattern();

// Lists the floppy root (gDefaultFloppy) into the list; false when the disk cannot be read.
bool listRoot(ui::FileListBox& list);

// Which message a dialog shows for an unreadable disk.
enum class Kind { Copy, Delete };

// At activation: when the disk could not be read at load, hides the dialog, reports it and
// unloads the dialog; true when it did.
bool reportUnreadable(ui::Form& dialog, bool unreadable, Kind kind);

// Read Another Disk: lists the floppy root again; a disk that cannot be read is reported
// with the message of the dialog's kind (`refreshError`: the system's error text).
void readAnotherDisk(ui::FileListBox& list, Kind kind);

// The disk check after a confirmed copy: the first name in the floppy root ("" for an empty
// disk), asking to insert a disk until one can be read; nullopt when the user cancelled.
std::optional<QString> checkDisk();

// Unloading a floppy dialog: the hourglass, until the main window's command resets it.
void unloading();

// Copies files under the copy progress window (which the caller has loaded and shown): per
// file it lets events run, stops on the window's Cancel, shows the file's name, settles an
// entry of that name by the copies' clash rule (asking only when `askReplace`), and copies.
struct CopyLoop {
    QString source;          // folders ending in "\"
    QString destination;
    QStringList names;
    QString perFile = QStringLiteral(" is copying the file:");
    bool askReplace = true;
    QString replaceIntro = QStringLiteral("The following file already exists in the destination folder:");
    bool replaceNamesFolder = true; // the question shows destination + name (else the name)
    QString replaceTail;     // "Replace this file with the one on the floppy?"
};
struct LoopEnd {
    enum How { Done, Declined, Cancelled, Failed } how = Done;
    QString name;            // the file that failed
    QString path;            // the file the failure is about (its source or its target)
    QString error;           // the system's reason
    QStringList copied;      // the entries written, as the destination spells them
};
LoopEnd copyLoop(const CopyLoop& loop);

// The first steps of a copy command: the list's names that are selected, or nullopt after the
// message for an empty list (`emptyText`) or for no selection (the default pointer then set).
std::optional<QStringList> selectionToCopy(const ui::FileListBox& list, const QString& emptyText);

// The confirmation: "Copy the file:" + the name + `oneTail`, or "Copy " + the count +
// `manyTail`. False after No (the default pointer then set).
bool confirmCopy(const QStringList& names, const QString& oneTail, const QString& manyTail);

// Loads and shows the copy progress window with its first text, and lets events run.
void showProgress(const QString& text);

// Unloads the progress window if it is there, and lets events run.
void closeProgress();

// The names selected in a list, in list order.
QStringList selectedNames(const ui::FileListBox& list);

} // namespace filetools::floppy
