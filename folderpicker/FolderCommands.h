#pragma once
// Commands that the Favorite Folder and Browse Quick Folder dialogs share.
#include <QString>

#include "ui/Controls.h"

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

// The dialogs' button column from `top` down: OK, Cancel, the picker's New Folder, My Documents,
// Explore and Help, each wired to the form's handler of the same name.
template <class F>
void addChooserButtons(F* f, const QString& okTip, const QString& cancelTip, double top)
{
    f->CmdOK = new ui::CommandButton(f, QStringLiteral("&OK"));
    f->CmdOK->setToolTipText(okTip);
    f->CmdOK->setDefault(true);
    f->CmdCancel = new ui::CommandButton(f, QStringLiteral("&Cancel"));
    f->CmdCancel->setToolTipText(cancelTip);
    f->CmdCancel->setCancel(true);
    f->CmdMyDocuments = new ui::CommandButton(f, QStringLiteral("&My Documents"));
    f->CmdMyDocuments->setToolTipText(QStringLiteral("Change directory to \"My Documents\" folder."));
    f->CmdExplore = new ui::CommandButton(f, QStringLiteral("&Explore"));
    f->CmdExplore->setToolTipText(QStringLiteral("View files in the selected directory."));
    f->CmdHelp = new ui::CommandButton(f, QStringLiteral("Help"));

    double y = top;
    for (ui::CommandButton* b : {f->CmdOK, f->CmdCancel, f->CmdNewFolder, f->CmdMyDocuments, f->CmdExplore, f->CmdHelp}) {
        b->Move(4440, y, 1920, 405);
        y += 495;
    }

    f->CmdOK->Click = [f] { f->CmdOK_Click(); };
    f->CmdCancel->Click = [f] { f->CmdCancel_Click(); };
    f->CmdMyDocuments->Click = [f] { f->CmdMyDocuments_Click(); };
    f->CmdExplore->Click = [f] { f->CmdExplore_Click(); };
    f->CmdHelp->Click = [f] { f->CmdHelp_Click(); };
}

} // namespace folderpicker
