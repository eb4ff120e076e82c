// Found Duplicate Slides.
#include "editor/frmSlideDup.h"

#include "app/MainModule.h"
#include "editor/EditorUi.h"
#include "editor/ShowFiles.h"
#include "editor/SlideLoadFrm.h"
#include "folderpicker/FolderCommands.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "slideshow/FullViewFrm.h"
#include "ui/Controls.h"
#include "ui/ListControls.h"

using editorui::button;
using editorui::label;
using editorui::msg;
using platform::ignoreErrors;

// Lists duplicate pictures by key in List1 and works on them in the editor's show. Preview and OK
// both go from key back to slide through showfiles::rowsOfKeys, with the editor's own
// ResolveSlideEntry, and touch the editor only while it is loaded. The checkbox outlives the
// dialog in gSelectDuplicates, which Form_Load reads and Form_Unload writes.
frmSlideDup::frmSlideDup() : ui::Form(QStringLiteral("frmSlideDup"))
{
    setCaption(QStringLiteral("Found Duplicate Slides"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHelpContextID(220);
    lblMsg = label(this, "lblMsg", QStringLiteral("The current slide show contains the following duplicate files:"));
    lblMsg->Move(120, 120, 6600, 255);
    List1 = new ui::ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->Move(120, 420, 6600, 2340);
    CheckSelectDup = new ui::CheckBox(this, QStringLiteral("&Select all duplicates in View List."));
    CheckSelectDup->setObjectName(QStringLiteral("CheckSelectDup"));
    CheckSelectDup->Move(120, 2850, 6600, 300);
    CmdPreview = button(this, "CmdPreview", "&Preview", "Click here to view the selected image.");
    CmdOK = button(this, "CmdOK", "&OK", "Click here to continue.");
    CmdHelp = button(this, "CmdHelp", "Help", "");
    // Enter previews and Escape acts as OK, so Escape also selects the duplicates when the box is
    // ticked.
    CmdPreview->setDefault(true);
    CmdOK->setCancel(true);
    // The left edges come out at 2340, 3795 and 5250; the last button ends at 6585, inside the
    // client width of 6840.
    double x = 2340;
    for (ui::CommandButton* b : {CmdPreview, CmdOK, CmdHelp}) {
        b->Move(x, 3300, 1335, 405);
        x += 1335 + 120;
    }
    CmdPreview->Click = [this] { CmdPreview_Click(); };
    CmdOK->Click = [this] { CmdOK_Click(); };
    CmdHelp->Click = [this] { CmdHelp_Click(); };
    List1->DblClick = [this] { List1_DblClick(); };
    setClientArea(6840, 3840);
    // Comes after setClientArea, because it freezes whatever size the form has at that moment.
    setFixedSize(size());
}

void frmSlideDup::Form_Load()
{
    CheckSelectDup->setValue(gSelectDuplicates ? 1 : 0);
    ui::Screen::setMousePointer(ui::kDefault);
}

// Saves the option here rather than in CmdOK_Click, so it is kept however the form is unloaded.
void frmSlideDup::Form_Unload(int&)
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    gSelectDuplicates = CheckSelectDup->Value() == 1 ? platform::True : platform::False;
}

void frmSlideDup::CmdPreview_Click()
{
    const int current = List1->ListIndex();
    if (current < 0) {
        msg(QStringLiteral("Select an image to preview and then try again..."));
        return;
    }
    // The key is upper-cased for comparing only: the picture shown is the file the slides with
    // that key name, as the player finds it.
    const QString key = List1->List(current);
    // The key itself stays as the fallback when the editor is not loaded or no slide matches.
    gFullViewImage = key;
    if (SlideLoadFrm::isLoaded()) {
        SlideLoadFrm& editor = SlideLoadFrm::instance();
        const auto resolve = [&editor](const QString& e) { return editor.ResolveSlideEntry(e); };
        const QStringList entries = editor.Entries();
        if (const QList<int> rows = showfiles::rowsOfKeys(entries, {key}, resolve); !rows.isEmpty())
            gFullViewImage = resolve(entries[rows.first()]);
    }
    // Both globals must be set before Show, which is modal and returns only when the view closes.
    gFullViewIsShow = platform::False;
    ignoreErrors([] { FullViewFrm::instance().Show(ui::kModal); });
}

// Shows the key as it stands in the list, without resolving it to the slide's own spelling as the
// preview does.
void frmSlideDup::List1_DblClick()
{
    const int current = List1->ListIndex();
    if (current >= 0)
        msg(QStringLiteral("Complete path to selected file:") + gCrLfCrLf + List1->List(current));
}

void frmSlideDup::CmdOK_Click()
{
    ui::Screen::setMousePointer(ui::kHourglass);
    ui::DoEvents();
    if (CheckSelectDup->Value() == 1 && SlideLoadFrm::isLoaded()) {
        ignoreErrors([this] {
            SlideLoadFrm& editor = SlideLoadFrm::instance();
            // The same key the check found them by, so the untitled show selects what it found.
            const QList<int> rows = showfiles::rowsOfKeys(editor.Entries(), List1->Items(),
                                                          [&editor](const QString& e) { return editor.ResolveSlideEntry(e); });
            // The old selection is cleared only after the rows are found, so an error in the
            // search leaves it alone. Clearing first makes the final selection exactly these rows.
            // Errors are dropped, and the form unloads either way.
            editor.ListView->setAllSelected(false);
            editor.ListView->setSelectedIndices(rows, true);
        });
    }
    Unload();
}

void frmSlideDup::CmdHelp_Click() { ignoreErrors([] { folderpicker::showHelpTopic(220); }); }
