/*
 * Gives Qt's list widget and combo box the toolkit's item, index and event rules. Changes made by
 * code and changes made by the user take separate paths: setListIndex calls Click directly when
 * the index changes, while user input in the list is judged by comparing a snapshot taken before
 * Qt handles the event with one taken after. In the combo box, codeChange_ is raised around
 * changes made by code, so the text handler can tell them from typing. Inserting an item also
 * records its row in newIndex_. Most members throw platform::Error for a bad index, but List gives
 * an empty text.
 */
#include "ui/ListControls.h"

#include <QLineEdit>
#include <algorithm>

#include "platform/Error.h"

namespace ui {

namespace {
// The role under which list box items keep their ItemData. The combo box uses Qt's default user
// role instead.
constexpr int ItemDataRole = Qt::UserRole + 1;
constexpr int InvalidIndex = 381; // invalid property array index
} // namespace

QItemSelectionModel::SelectionFlags singleSelectionCommand(QItemSelectionModel::SelectionFlags qtCommand, const QModelIndex& index,
                                                           const QEvent* event)
{
    // The user's click or key in the empty part below the rows (index invalid) selects no row,
    // so it keeps the one selected; Qt would clear it on the button's release.
    if (!index.isValid())
        return event && event->isInputEvent() ? QItemSelectionModel::NoUpdate : qtCommand;
    if (qtCommand & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return qtCommand;
}

// ---- List box -------------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : ControlT<QListWidget>(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one row and reuse its size, which keeps long lists quick; all rows
    // must therefore have the same height.
    setUniformItemSizes(true);
}

void ListBox::checkIndex(int index) const
{
    if (index < 0 || index >= count())
        throw platform::Error(InvalidIndex, QStringLiteral("Invalid property array index"));
}

int ListBox::sortedPosition(const QString& text) const
{
    // A binary search for the first row that sorts after the text, so equal texts keep the order
    // they were added in. In apple, Bob, bob, cat the text BOB goes to row 3. The list must
    // already be in this order.
    int lo = 0, hi = count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (item(mid)->text().compare(text, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void ListBox::AddItem(const QString& text, int index)
{
    // -1 means no position was given, and count() appends.
    if (index > count() || index < -1)
        throw platform::Error(platform::err::InvalidCall);
    // A sorted list places the item itself and ignores the index, which must still be in range.
    const int pos = sorted_ ? sortedPosition(text) : (index < 0 ? count() : index);
    auto* it = new QListWidgetItem(text);
    it->setData(ItemDataRole, qlonglong(0));
    insertItem(pos, it);
    newIndex_ = pos;
}

void ListBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw platform::Error(platform::err::InvalidCall);
    delete takeItem(index);
}

void ListBox::Clear()
{
    clear();
    newIndex_ = -1;
}

QString ListBox::List(int index) const
{
    // Text() relies on this: with no item chosen it passes -1 and gets an empty text.
    if (index < 0 || index >= count())
        return QString();
    return item(index)->text();
}

void ListBox::setList(int index, const QString& text)
{
    checkIndex(index);
    item(index)->setText(text);
}

int ListBox::ListIndex() const
{
    // In a single-selection list the selected row counts, not the focus: a row can have the focus
    // while none is selected, and the answer is then -1.
    if (multiSelect_ == kMultiSelectNone) {
        const auto sel = selectionModel()->selectedIndexes();
        return sel.isEmpty() ? -1 : sel.first().row();
    }
    const QModelIndex cur = selectionModel()->currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

void ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw platform::Error(platform::err::InvalidPropertyValue);
    // Must be read before anything moves, since the test at the end compares against it.
    const int before = ListIndex();
    if (multiSelect_ == kMultiSelectNone) {
        if (index < 0) {
            clearSelection();
            // Clearing the selection leaves Qt's current item in place, so it is reset separately.
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        } else {
            selectionModel()->setCurrentIndex(model()->index(index, 0), QItemSelectionModel::ClearAndSelect);
        }
    } else {
        // The focus item moves; the selection stays as it was.
        selectionModel()->setCurrentIndex(index < 0 ? QModelIndex() : model()->index(index, 0), QItemSelectionModel::NoUpdate);
    }
    if (index >= 0)
        scrollToItem(item(index));
    // Runs last, so the handler already sees the new index. Setting the same index again runs no
    // Click.
    if (index != before && Click)
        Click();
}

bool ListBox::Selected(int index) const
{
    checkIndex(index);
    return item(index)->isSelected();
}

void ListBox::setSelected(int index, bool on)
{
    checkIndex(index);
    // Goes through setListIndex, so Click runs when the selected row changes. Unselecting a row
    // that is not the selected one does nothing.
    if (multiSelect_ == kMultiSelectNone) {
        if (on)
            setListIndex(index);
        else if (ListIndex() == index)
            setListIndex(-1);
        return;
    }
    item(index)->setSelected(on);
}

int ListBox::SelCount() const { return int(selectedItems().size()); }

long ListBox::ItemData(int index) const
{
    checkIndex(index);
    return long(item(index)->data(ItemDataRole).toLongLong());
}

void ListBox::setItemData(int index, long data)
{
    checkIndex(index);
    item(index)->setData(ItemDataRole, qlonglong(data));
}

void ListBox::setSorted(bool on)
{
    // Turning sorting off leaves the items in their present order; later additions go where the
    // caller asks.
    sorted_ = on;
    if (!on)
        return;
    // A stable, case-blind order, as the original kept it.
    QList<QListWidgetItem*> items;
    // Items are taken out rather than deleted, so the same objects return with their ItemData.
    while (count())
        items.append(takeItem(0));
    // Being stable, it turns b, B, a into a, b, B: texts that differ only in case keep their
    // order.
    std::stable_sort(items.begin(), items.end(), [](QListWidgetItem* a, QListWidgetItem* b) {
        return a->text().compare(b->text(), Qt::CaseInsensitive) < 0;
    });
    for (auto* it : items)
        addItem(it);
}

void ListBox::setMultiSelect(int mode)
{
    if (mode < 0 || mode > 2)
        throw platform::Error(platform::err::InvalidPropertyValue);
    multiSelect_ = mode;
    setSelectionMode(mode == kMultiSelectSimple ? QAbstractItemView::MultiSelection
                     : mode == kMultiSelectExtended ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
}

int ListBox::TopIndex() const
{
    // Asks for the row just inside the top left corner. If no item lies there, the answer is 0, or
    // -1 for an empty list.
    const QModelIndex i = indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : (count() ? 0 : -1);
}

void ListBox::setTopIndex(int index)
{
    checkIndex(index);
    // A row near the end may stop below the top, because the view does not scroll past its last
    // item.
    scrollToItem(item(index), QAbstractItemView::PositionAtTop);
}

QString ListBox::Text() const { return List(ListIndex()); }

ListBox::Snapshot ListBox::snapshot() const
{
    Snapshot s;
    s.current = ListIndex();
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        s.selected.append(i.row());
    // Selected indexes come in no fixed order, while snapshots are compared position by position;
    // without the sort equal selections could look different.
    std::sort(s.selected.begin(), s.selected.end());
    return s;
}

void ListBox::afterUserInput(const Snapshot& before)
{
    // Simple multi-selection: a click on an item always toggles it, which counts as a change.
    if (!(snapshot() == before) && Click)
        fire(Click);
}

void ListBox::mousePressEvent(QMouseEvent* e)
{
    // Has to be taken before the base class handles the press, which is what changes the
    // selection.
    const Snapshot before = snapshot();
    ControlT<QListWidget>::mousePressEvent(e);
    afterUserInput(before);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const auto qt = ControlT<QListWidget>::selectionCommand(index, event);
    return multiSelect_ == kMultiSelectNone ? singleSelectionCommand(qt, index, event) : qt;
}

void ListBox::keyPressEvent(QKeyEvent* e)
{
    const Snapshot before = snapshot();
    ControlT<QListWidget>::keyPressEvent(e);
    afterUserInput(before);
}

// ---- Combo box ------------------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent, int style) : ControlT<QComboBox>(parent), style_(style)
{
    // Style 2 is not editable and so has no line edit; the block below is skipped for it.
    setEditable(style != 2);
    // Otherwise Enter in the edit field would add the typed text as a new item.
    setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* le = lineEdit()) {
        le->installEventFilter(this);
        // Change runs for both kinds of edit: through fire when the user typed, directly when
        // codeChange_ says that code set the text.
        QObject::connect(le, &QLineEdit::textChanged, this, [this] {
            if (Change && !codeChange_)
                fire(Change);
            else if (Change)
                Change();
        });
    }
    // Qt emits activated for the user's choices, not for setCurrentIndex, so this does not double
    // the Click that setListIndex runs.
    QObject::connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        if (Click)
            fire(Click);
    });
}

void ComboBox::AddItem(const QString& text, int index)
{
    if (index > count() || index < -1)
        throw platform::Error(platform::err::InvalidCall);
    int pos = index < 0 ? count() : index;
    if (sorted_) {
        pos = 0;
        // Stops at the first item that sorts after the text, so equal texts stay in the order
        // added, as in the list box.
        while (pos < count() && itemText(pos).compare(text, Qt::CaseInsensitive) <= 0)
            ++pos;
    }
    // Saved before the insertion, because Qt makes the first item put into an empty combo box
    // current and copies its text into the edit field.
    const QString keep = style_ != 2 ? currentText() : QString();
    codeChange_ = true;
    insertItem(pos, text, qlonglong(0));
    // Adding items never picks one, and leaves the edit text alone.
    if (count() == 1 && style_ != 2) {
        // Dropping the current item empties the edit field, so the saved text must be put back
        // after it, not before.
        setCurrentIndex(-1);
        setEditText(keep);
    } else if (count() == 1) {
        setCurrentIndex(-1);
    }
    codeChange_ = false;
    newIndex_ = pos;
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        throw platform::Error(platform::err::InvalidCall);
    // Removing the current item can rewrite the edit text; the flag marks that as a change by
    // code.
    codeChange_ = true;
    removeItem(index);
    codeChange_ = false;
}

void ComboBox::Clear()
{
    codeChange_ = true;
    clear();
    codeChange_ = false;
    newIndex_ = -1;
}

QString ComboBox::List(int index) const { return index < 0 || index >= count() ? QString() : itemText(index); }

void ComboBox::setList(int index, const QString& text)
{
    if (index < 0 || index >= count())
        throw platform::Error(InvalidIndex);
    setItemText(index, text);
}

void ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        throw platform::Error(platform::err::InvalidPropertyValue);
    // Choosing the item already current changes nothing and runs no Click.
    if (index == currentIndex())
        return;
    codeChange_ = true;
    setCurrentIndex(index);
    codeChange_ = false;
    // The flag is down again by now, so the handler does not run as part of a change by code.
    if (Click)
        Click();
}

long ComboBox::ItemData(int index) const
{
    if (index < 0 || index >= count())
        throw platform::Error(InvalidIndex);
    return long(itemData(index).toLongLong());
}

void ComboBox::setItemData(int index, long data)
{
    if (index < 0 || index >= count())
        throw platform::Error(InvalidIndex);
    // The class name is needed: this method hides Qt's, and a plain call would call itself without
    // end.
    QComboBox::setItemData(index, qlonglong(data));
}

void ComboBox::setText(const QString& text)
{
    if (style_ == 2) {
        // MatchFixedString compares whole texts without regard to case, so "red" finds "Red".
        const int i = findText(text, Qt::MatchFixedString);
        if (i < 0)
            throw platform::Error(383, QStringLiteral("'Text' property is read-only"));
        // Selecting through setListIndex means Click runs if this is another item than the current
        // one.
        setListIndex(i);
        return;
    }
    codeChange_ = true;
    setEditText(text);
    codeChange_ = false;
}

bool ComboBox::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lineEdit() && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Remembered so that keyPressEvent can recognise the same event if it reaches the combo
        // box afterwards.
        routed_ = ke;
        // A key that was handled, or an Alt chord, ends here; returning true keeps it from the
        // edit field, so it types nothing.
        if (handleKeyPress(ke) || isAltChord(*ke)) {
            ke->accept();
            return true;
        }
    }
    return ControlT<QComboBox>::eventFilter(watched, e);
}

void ComboBox::keyPressEvent(QKeyEvent* e)
{
    if (e == routed_) {
        // Already seen by the form on its way through the edit field.
        routed_ = nullptr;
        // Calls Qt's handler directly, past ControlT, so the key is not handled twice. Accepting
        // the event then keeps it from travelling on to the parent.
        QComboBox::keyPressEvent(e);
        e->accept();
        return;
    }
    ControlT<QComboBox>::keyPressEvent(e);
}

} // namespace ui
