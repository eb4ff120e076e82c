// Batch operations of the list box: whole-list refills, block inserts, removal of many
// items and selection changes as one model change, so that lists of tens of thousands of
// items stay quick.
#include <QItemSelection>
#include <QSignalBlocker>
#include <algorithm>
#include <iterator>
#include <numeric>

#include "platform/Error.h"
#include "ui/ListControls.h"

namespace ui {

namespace {

// Contiguous runs of ascending, distinct rows as one selection.
QItemSelection rangesOf(const QAbstractItemModel* model, const QList<int>& rows)
{
    // Rows 2, 3, 4, 7 become two ranges, 2..4 and 7..7. Unsorted or repeated rows would break the
    // runs into needless or overlapping ranges.
    QItemSelection sel;
    int i = 0;
    while (i < rows.size()) {
        int j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        sel.select(model->index(rows[i], 0), model->index(rows[j], 0));
        i = j + 1;
    }
    return sel;
}

QList<int> sortedUnique(QList<int> rows, int count)
{
    // With count 5, the rows 4, 1, 9, 1, -1 come out as 1, 4. Sorting must come before
    // std::unique, which drops only neighbouring duplicates.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [count](int r) { return r < 0 || r >= count; }), rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

QStringList ListBox::Items() const
{
    QStringList out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.append(item(i)->text());
    return out;
}

void ListBox::setItems(const QStringList& items)
{
    // Painting is held back until the list is complete, so the user never sees it empty or half
    // filled.
    setUpdatesEnabled(false);
    clear();
    addItems(items);
    newIndex_ = items.isEmpty() ? -1 : int(items.size()) - 1;
    setUpdatesEnabled(true);
}

void ListBox::insertItems(int index, const QStringList& items)
{
    // An index equal to count() is allowed and appends. The check comes before the empty test, so
    // a bad index throws even with nothing to insert.
    if (index < 0 || index > count())
        throw platform::Error(platform::err::InvalidCall);
    if (items.isEmpty())
        return;
    QListWidget::insertItems(index, items);
    // The last item inserted counts as the new one: three items put in at 2 take rows 2 to 4, and
    // newIndex_ becomes 4.
    newIndex_ = index + int(items.size()) - 1;
}

void ListBox::removeItems(QList<int> indices)
{
    const int n = count();
    indices = sortedUnique(std::move(indices), n);
    if (indices.isEmpty())
        return;
    // Few rows: remove them one by one from the end; many: rebuild the list once.
    if (indices.size() <= 16) {
        // Going from the highest row down keeps the lower row numbers valid. takeItem hands the
        // item over to the caller, which must delete it.
        for (auto it = indices.crbegin(); it != indices.crend(); ++it)
            delete takeItem(*it);
        return;
    }
    // Selection and current item are read now because clear() below wipes both.
    const QList<int> selectedBefore = SelectedIndices();
    const int current = ListIndex();
    QStringList keep;
    keep.reserve(n - indices.size());
    QList<int> keepSelected;
    int newCurrent = -1;
    int r = 0; // next row to remove
    int removedBefore = 0;
    int s = 0; // next selected row
    for (int i = 0; i < n; ++i) {
        if (r < indices.size() && indices[r] == i) {
            ++r;
            ++removedBefore;
            continue;
        }
        // Skips selected rows that were removed; both lists ascend, so one pass through the items
        // is enough.
        while (s < selectedBefore.size() && selectedBefore[s] < i)
            ++s;
        // A survivor moves up by the number of rows removed before it: with 1 and 3 removed, row 4
        // lands at 2.
        const int at = i - removedBefore;
        if (s < selectedBefore.size() && selectedBefore[s] == i)
            keepSelected.append(at);
        // If the current item is itself removed, this is never reached and newCurrent stays -1.
        if (i == current)
            newCurrent = at;
        keep.append(item(i)->text());
    }
    // Silences the list's own signals during the rebuild. The model and the selection model are
    // separate objects and still keep the view up to date.
    const QSignalBlocker block(this);
    setUpdatesEnabled(false);
    clear();
    addItems(keep);
    // NoUpdate moves the focus without selecting anything; the selection is restored separately
    // below.
    if (newCurrent >= 0)
        selectionModel()->setCurrentIndex(model()->index(newCurrent, 0), QItemSelectionModel::NoUpdate);
    if (!keepSelected.isEmpty() && multiSelect_ != kMultiSelectNone)
        selectionModel()->select(rangesOf(model(), keepSelected), QItemSelectionModel::Select);
    else if (!keepSelected.isEmpty())
        selectionModel()->select(model()->index(keepSelected.first(), 0), QItemSelectionModel::ClearAndSelect);
    setUpdatesEnabled(true);
}

QList<int> ListBox::SelectedIndices() const
{
    // Walks the ranges rather than testing each item. Ranges come in no promised order, hence the
    // sort.
    QList<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ListBox::replaceSelection(const QList<int>& rows)
{
    // The selection model compares an old and a new selection range by range, which grows
    // with the square of the ranges: clearing first lets each step compare with an empty one.
    selectionModel()->clearSelection();
    if (!rows.isEmpty())
        selectionModel()->select(rangesOf(model(), rows), QItemSelectionModel::Select);
}

void ListBox::setSelectedIndices(const QList<int>& indices, bool on)
{
    const QList<int> rows = sortedUnique(indices, count());
    if (rows.isEmpty())
        return;
    // Both lists must be ascending for the set operations. With 1, 2, 5 selected and rows 2, 3
    // given, on yields 1, 2, 3, 5 and off yields 1, 5.
    const QList<int> before = SelectedIndices();
    QList<int> after;
    if (on)
        std::set_union(before.begin(), before.end(), rows.begin(), rows.end(), std::back_inserter(after));
    else
        std::set_difference(before.begin(), before.end(), rows.begin(), rows.end(), std::back_inserter(after));
    // An unchanged selection is left alone, which spares the view a clear and a reselect.
    if (after != before)
        replaceSelection(after);
}

void ListBox::setAllSelected(bool on, int n)
{
    // A negative n means the whole list, and an n beyond the end is cut to the count.
    n = n < 0 ? count() : std::min(n, count());
    if (n <= 0)
        return;
    // The whole list is a single range, so no row list needs to be built.
    if (n == count()) {
        selectionModel()->clearSelection();
        if (on)
            selectionModel()->select(QItemSelection(model()->index(0, 0), model()->index(n - 1, 0)),
                                     QItemSelectionModel::Select);
        return;
    }
    // Going through setSelectedIndices leaves the rows from n on as they were.
    QList<int> rows(n);
    std::iota(rows.begin(), rows.end(), 0);
    setSelectedIndices(rows, on);
}

void ListBox::invertSelection(int n)
{
    n = n < 0 ? count() : std::min(n, count());
    if (n <= 0)
        return;
    const QList<int> before = SelectedIndices();
    QList<int> after;
    after.reserve(count());
    auto s = before.cbegin();
    for (int r = 0; r < count(); ++r) {
        const bool selected = s != before.cend() && *s == r;
        if (selected)
            ++s;
        // Rows below n flip and the others keep their state. With five items, n = 3 and rows 1 and
        // 4 selected, the result is 0, 2, 4.
        if (selected != (r < n))
            after.append(r);
    }
    replaceSelection(after);
}

} // namespace ui
