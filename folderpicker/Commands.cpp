// New Folder and the selection commands of the file lists.
#include "app/MainModule.h"
#include "folderpicker/FolderPicker.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/Core.h"
#include "ui/FileControls.h"
#include "ui/ListControls.h"
#include "ui/MsgBox.h"

namespace folderpicker {

namespace {

const QString kTitle = QStringLiteral("Corvala");

// Sets the default pointer again however the command ends.
struct BusyPointer {
    BusyPointer()
    {
        ui::Screen::setMousePointer(ui::kHourglass);
        ui::DoEvents();
    }
    ~BusyPointer() { ui::Screen::setMousePointer(ui::kDefault); }
};

int countOf16(int listCount) { return qMin(listCount, 32767); }

enum class Change { Select, Unselect, Reverse };

// The selection loop over the first ListCount (16-bit) items, as one change of the list: an
// item-by-item loop grows with the square of a long list. gCounter ends where that loop left it.
void changeEvery(ui::ListBox& list, Change change)
{
    const int n = countOf16(list.ListCount());
    if (n > 0)
        gCounter = qint16(n - 1);
    switch (change) {
    case Change::Select: list.setAllSelected(true, n); break;
    case Change::Unselect: list.setAllSelected(false, n); break;
    case Change::Reverse: list.invertSelection(n); break;
    }
}

bool hasControlCharacter(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

} // namespace

QString folderNameProblem(const QString& cleaned)
{
    if (cleaned.isEmpty())
        return QStringLiteral("A folder name was not entered, try again...");
    if (cleaned.contains(QLatin1Char('\\')))
        return QStringLiteral("You may not use the \\ character in a folder name, enter folder name again...");
    if (cleaned.contains(QLatin1Char(':')))
        return QStringLiteral("You may not use the : character in a folder name, enter folder name again...");
    // Names that would leave the target folder or name it again.
    if (cleaned.contains(QLatin1Char('/')))
        return QStringLiteral("You may not use the / character in a folder name, enter folder name again...");
    if (cleaned == QLatin1String(".") || cleaned == QLatin1String(".."))
        return QStringLiteral("A folder may not be named . or .., enter folder name again...");
    if (hasControlCharacter(cleaned))
        return QStringLiteral("You may not use control characters in a folder name, enter folder name again...");
    return {};
}

void newFolder(ui::DirListBox& target, const QString& title)
{
    gReturnText = QStringLiteral("New Folder");
    for (;;) {
        const int failed = platform::ignoreErrors([&] {
            gReturnText = ui::InputBox(QStringLiteral("Enter the name of the folder to create:"), title, gReturnText);
        });
        if (failed || gReturnText.isEmpty())
            return;
        QString name = platform::Trim(gReturnText);
        if (name.startsWith(QLatin1Char('\\')))
            name.remove(0, 1);
        if (name.endsWith(QLatin1Char('\\')))
            name.chop(1);
        gReturnText = name;
        const QString problem = folderNameProblem(name);
        if (problem.isEmpty())
            break;
        platform::ignoreErrors([&] { ui::MsgBox(problem, ui::kExclamation, title); });
    }

    BusyPointer busy;
    try {
        // The typed name passes the door: "dst" where Dst is there is Dst, which exists, never a
        // second folder beside it.
        const QString path = platform::spelledAsOnDisk(target.Path(), gReturnText);
        platform::MkDir(path);
        target.setPath(path);
    } catch (const platform::Error& e) {
        ui::MsgBox(QStringLiteral("Unable to create folder.") + gCrLfCrLf + e.description() + QStringLiteral("..."),
                   ui::kCritical, title);
    }
}

void selectAll(ui::ListBox& list, const SelectionSpec& spec)
{
    if (list.ListCount() == 0) {
        ui::MsgBox(spec.allEmpty, ui::kInformation, kTitle);
        return;
    }
    if (spec.variant == SelectionVariant::Thumbnail) {
        changeEvery(list, Change::Select);
        return;
    }
    BusyPointer busy;
    changeEvery(list, Change::Select);
}

void selectNone(ui::ListBox& list, const SelectionSpec& spec)
{
    if (spec.variant == SelectionVariant::Thumbnail) {
        if (list.ListCount() == 0) {
            ui::MsgBox(spec.noneEmpty, ui::kInformation, kTitle);
            return;
        }
        changeEvery(list, Change::Unselect);
        return;
    }
    BusyPointer busy;
    changeEvery(list, Change::Unselect);
}

void inverseSelection(ui::ListBox& list, const SelectionSpec& spec)
{
    if (spec.variant == SelectionVariant::Thumbnail) {
        if (list.ListCount() == 0) {
            ui::MsgBox(spec.inverseEmpty, ui::kInformation, kTitle);
            return;
        }
        changeEvery(list, Change::Reverse);
        return;
    }
    BusyPointer busy;
    changeEvery(list, Change::Reverse);
}

void dragSelect(ui::ListBox& list, int Button)
{
    // The left button alone; the item under the pointer is the list's current item.
    if (Button != ui::kLeftButton || list.ListCount() < 1)
        return;
    const int current = list.ListIndex();
    if (current >= 0)
        list.setSelected(current, true);
}

} // namespace folderpicker
