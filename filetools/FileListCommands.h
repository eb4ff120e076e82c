#pragma once
// File-list commands that the copy dialogs share: the Delete key on the focused file, and the
// start and drop of a drag of files onto the destination folder list.
#include <QtGlobal>

namespace ui {
class FileListBox;
class ListBox;
}

namespace filetools {
class ListDrag;

// The Delete key: deletes the focused file through the shell (never the current picture),
// then re-reads the list with its first entry current.
void deleteFocusedFile(ui::FileListBox& list);

// A press with Shift (the focused file), Ctrl (the selection) or Alt (every file) starts a
// drag of that kind; any other press is left to the list.
void beginFileDrag(ui::ListBox& list, ListDrag& drag, int Shift, qint16& kind);

// A drop: the selection the drag's kind carries; true when there is something to copy.
bool dropSelection(ui::ListBox& list, qint16 kind);

} // namespace filetools
