#pragma once
// Commands that the Favorite Folder and Browse Quick Folder dialogs share.
#include <QString>

namespace ui {
class DirListBox;
}

namespace folderpicker {

// Opens "My Documents" on the Windows folder's drive in the folder list, offering to create it.
void openMyDocuments(ui::DirListBox& dir);
// Starts the file explorer on a folder (guarded by the busy pointer).
void exploreFolder(const QString& folder);
// Help topic of the program's help file.
void showHelpTopic(int contextId);

} // namespace folderpicker
