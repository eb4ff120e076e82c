// The floppy root, its listing, the disk check and the copy loop of the floppy dialogs.
#include "filetools/FloppyAccess.h"

#include "app/MainModule.h"
#include "filetools/FileChecks.h"
#include "filetools/WaitCopyFrm.h"
#include "folderpicker/FolderPicker.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/Form.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace filetools::floppy {

namespace {
// Lists the floppy root, checks that a disk is there and copies named files for the floppy
// dialogs. No state is kept between calls: the drive comes from gDefaultFloppy, answers go to
// gMsgAnswer, and a cancelled copy shows in gCopyCancelled. A copy command goes through
// selectionToCopy, confirmCopy and checkDisk, then showProgress, copyLoop and closeProgress.
// copyLoop shows no closing message; it hands its outcome back in a LoopEnd for the caller to
// report.
const QString kTitle = QStringLiteral("Corvala");

QString unreadableDeleteText()
{
    return QStringLiteral("Unable to read files from floppy disk.") + gCrLfCrLf +
           QStringLiteral("Make sure disk is inserted and try again...");
}
} // namespace

QString pattern() { return folderpicker::allPictureTypes(); }

bool listRoot(ui::FileListBox& list)
{
    try {
        list.setPath(gDefaultFloppy);
        return true;
    } catch (const platform::Error&) {
        // A list that keeps another disk's names would offer files that are not there.
        list.Clear();
        return false;
    }
}

bool reportUnreadable(ui::Form& dialog, bool unreadable, Kind kind)
{
    // The flag is what the caller noted at load; the disk is not read again here.
    if (!unreadable)
        return false;
    // Hidden first, with events run, so that the dialog is off the screen while the message waits
    // for its answer.
    dialog.Hide();
    ui::DoEvents();
    if (kind == Kind::Copy)
        ui::MsgBox(QStringLiteral("Floppy drive ") + gDefaultFloppy + QStringLiteral(" could not be read, unable to copy files..."),
                   ui::kExclamation, kTitle);
    else
        ui::MsgBox(unreadableDeleteText(), ui::kInformation, kTitle);
    dialog.Unload();
    return true;
}

void readAnotherDisk(ui::FileListBox& list, Kind kind)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    try {
        list.setPath(gDefaultFloppy);
        // The path may be the one already set, so Refresh follows to have the names read from the
        // disk that is now in the drive.
        list.Refresh();
        if (kind == Kind::Delete)
            ui::DoEvents();
    } catch (const platform::Error& e) {
        list.Clear();
        if (kind == Kind::Copy) {
            ui::MsgBox(QStringLiteral("Unable to refresh file list.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                       ui::kInformation, kTitle);
        } else {
            ui::MsgBox(unreadableDeleteText(), ui::kInformation, kTitle);
            ui::DoEvents();
        }
    }
    // Stands after the try block so that the pointer is reset after a good read and after a
    // reported failure alike.
    ui::Screen::setMousePointer(ui::kDefault);
}

std::optional<QString> checkDisk()
{
    for (;;) {
        try {
            // An empty disk is a success: the optional then holds "", so callers must test whether
            // it has a value, not whether the text is empty.
            return platform::Dir(gDefaultFloppy + QStringLiteral("*"), platform::Normal);
        } catch (const platform::Error&) {
            gMsgAnswer = qint16(ui::MsgBox(QStringLiteral("A disk could not be found in Floppy Drive ") + gDefaultFloppy + gCrLfCrLf +
                                               QStringLiteral("Insert disk and then try again..."),
                                           ui::kOKCancel + ui::kInformation, kTitle));
            // OK falls out of the handler and the loop reads the drive again; there is no limit on
            // the number of tries.
            if (gMsgAnswer != ui::kOK)
                return std::nullopt;
        }
    }
}

void unloading()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
}

LoopEnd copyLoop(const CopyLoop& loop)
{
    WaitCopyFrm& w = WaitCopyFrm::instance();
    LoopEnd end;
    std::optional<platform::FolderCopies> into;
    // Fills the same LoopEnd the loop has been adding to, so a failed run still lists in `copied`
    // what was written before the failure.
    const auto failed = [&](const QString& name, const platform::Error& e) {
        const Failure failure = failureOf(e, loop.source + name);
        end.how = LoopEnd::Failed;
        end.name = name;
        end.path = failure.path;
        end.error = failure.reason;
        return end;
    };
    into.emplace(loop.destination);
    for (const QString& name : loop.names) {
        // Events run when a frame is due, not per file; Cancel is still seen within one frame.
        ui::DoEventsWhenDue();
        // The flag is only read here, so it must be false when the loop starts, or the run ends
        // before its first file.
        if (gCopyCancelled) {
            end.how = LoopEnd::Cancelled;
            return end;
        }
        w.lblMsg->setCaption(kTitle + loop.perFile + gCrLfCrLf + name);
        // Gives the new caption a chance to be painted. A Cancel that arrives here is tested at
        // the top of the next pass, so the current file is still handled.
        ui::DoEventsWhenDue();
        ClashTexts texts;
        texts.intro = loop.replaceIntro;
        texts.tail = loop.replaceTail;
        texts.namesFolder = loop.replaceNamesFolder;
        texts.ask = loop.askReplace;
        try {
            const Clash clash = settleClash(*into, loop.destination, (texts.namesFolder ? loop.source : QString()) + name, name, false, texts);
            // Stop ends the whole run as Declined, while an outcome other than Stop or Write skips
            // just this file and goes on with the next.
            if (clash.what == Clash::Stop) {
                end.how = LoopEnd::Declined;
                return end;
            }
            if (clash.what != Clash::Write)
                continue;
            // The target name is taken from the clash, not from the list, and the same name goes
            // into `copied`.
            into->copy(loop.source + name, clash.name);
            end.copied << clash.name;
        } catch (const platform::Error& e) {
            return failed(name, e);
        }
    }
    // The copies are made durable once, for the whole run.
    try {
        into->finish();
    } catch (const platform::Error& e) {
        // This failure comes after the loop, so the last name stands for the run: index 2 of three
        // names. With no names, value(-1) gives an empty name, where last() would not be allowed.
        return failed(loop.names.value(loop.names.size() - 1), e);
    }
    // `how` is still Done, also when every file was skipped; `copied` is empty then.
    return end;
}

std::optional<QStringList> selectionToCopy(const ui::FileListBox& list, const QString& emptyText)
{
    const QString text = list.ListCount() == 0 ? emptyText : QString();
    const QStringList names = selectedNames(list);
    if (text.isEmpty() && !names.isEmpty())
        return names;
    // An empty list shows `emptyText`; a list of five names with none selected leaves `text` empty
    // and gets the general message.
    ui::MsgBox(text.isEmpty() ? QStringLiteral("No source files are selected, nothing to copy...") : text, ui::kInformation, kTitle);
    ui::Screen::setMousePointer(ui::kDefault);
    return std::nullopt;
}

bool confirmCopy(const QStringList& names, const QString& oneTail, const QString& manyTail)
{
    // One name is spelled out; 12 names give "Copy 12" followed directly by `manyTail`, which must
    // therefore bring its own leading space.
    const QString question = names.size() == 1
                                 ? QStringLiteral("Copy the file:") + gCrLfCrLf + names.last() + gCrLfCrLf + oneTail
                                 : QStringLiteral("Copy ") + platform::Format(double(names.size()), QStringLiteral("###,###")) + manyTail;
    gMsgAnswer = qint16(ui::MsgBox(question, ui::kYesNo + ui::kQuestion, kTitle));
    if (gMsgAnswer != ui::kNo)
        return true;
    ui::Screen::setMousePointer(ui::kDefault);
    return false;
}

void showProgress(const QString& text)
{
    WaitCopyFrm& w = WaitCopyFrm::instance();
    w.lblMsg->setCaption(text);
    w.Show();
    // Lets the window be painted before the caller starts copying.
    ui::DoEvents();
}

void closeProgress()
{
    WaitCopyFrm::close();
    ui::DoEvents();
}

QStringList selectedNames(const ui::FileListBox& list)
{
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.Selected(i))
            out << list.List(i);
    return out;
}

} // namespace filetools::floppy
