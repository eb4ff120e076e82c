// The Delete key and the file drag of the copy dialogs.
#include "filetools/FileListCommands.h"

#include "app/MainModule.h"
#include "app/RecentLists.h"
#include "app/SystemHelpers.h"
#include "filetools/FileChecks.h"
#include "filetools/ListDrag.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Controls.h"
#include "ui/FileControls.h"
#include "ui/MsgBox.h"

using platform::ignoreErrors;

namespace filetools {

// Deletes the focused entry of a file list and carries a drag from the key press to the drop. The
// deletion refuses the current picture, goes through the shell and then re-reads the list. For a
// drag, beginFileDrag turns the modifier key into a kind, which the caller keeps through the
// reference, and dropSelection reads that kind to build the selection, so the same value must last
// from press to drop.
void deleteFocusedFile(ui::FileListBox& list)
{
    const QString title = QStringLiteral("Corvala");
    try {
        if (list.ListCount() == 0 || list.ListIndex() == -1) {
            ui::MsgBox(QStringLiteral("Unable to delete file by pressing the delete key, nothing is selected in the file list..."),
                       ui::kInformation, title);
            return;
        }
        const QString path = platform::withBackslash(list.Path()) + list.List(list.ListIndex());
        if (isCurrentPicture(path)) {
            ui::MsgBox(QStringLiteral("Unable to delete this file, image is currently open..."), ui::kInformation, title);
            ui::Screen::setMousePointer(ui::kDefault);
            return;
        }
        ShellDeleteFileExact(path, platform::True);
        // An error in this tidying is swallowed; otherwise the catch below would report it as a
        // failed deletion.
        ignoreErrors([&] {
            RemoveRecentIfMissing(path);
            list.Refresh();
            if (list.ListCount() > 0)
                list.setListIndex(0);
        });
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to delete the selected file.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kExclamation, title);
    }
}

void beginFileDrag(ui::ListBox& list, ListDrag& drag, int Shift, qint16& kind)
{
    if (list.ListCount() == 0)
        return;
    // The mask must equal one modifier exactly: Ctrl and Shift held together start no drag, and
    // kind keeps its earlier value.
    if (Shift != ui::kShiftMask && Shift != ui::kCtrlMask && Shift != ui::kAltMask)
        return;
    // The focused entry is always part of what is dragged.
    const int index = list.ListIndex();
    if (index != -1 && !list.Selected(index)) {
        list.setSelected(index, true);
        ui::DoEvents();
    }
    QPixmap icon = ListDrag::filesIcon();
    if (Shift == ui::kShiftMask) {
        kind = ListDrag::ItemDrag;
    } else if (Shift == ui::kCtrlMask) {
        kind = ListDrag::SelectionDrag;
    } else {
        kind = ListDrag::AllFilesDrag;
        icon = QPixmap();
    }
    drag.begin(icon);
}

bool dropSelection(ui::ListBox& list, qint16 kind)
{
    // Stays false when an error ends the block early, so a preparation that failed reads as
    // nothing to copy.
    bool run = false;
    ignoreErrors([&] {
        // Only an ItemDrag passes the focused index through gMsgAnswer, and it must be there
        // before prepareSelection runs.
        if (kind == ListDrag::ItemDrag)
            gMsgAnswer = qint16(list.ListIndex());
        run = ListDrag::prepareSelection(list, kind);
    });
    return run;
}

} // namespace filetools
