/*
 * Backs a list box with a model that keeps one integer per row and asks a caller's function for a
 * text when it is read. Calls by index check the range, then go to that model. For mouse and keys
 * the base view acts first, and the selected row before and after decides whether Click runs.
 */
#include "ui/LongList.h"

#include <QItemSelectionModel>
#include <numeric>

#include "platform/Error.h"
#include "ui/ListControls.h"

namespace ui {

void LongListBox::Rows::reset(qsizetype count, RowText text)
{
    beginResetModel();
    text_ = std::move(text);
    order_.resize(size_t(count));
    std::iota(order_.begin(), order_.end(), 0);
    endResetModel();
}

void LongListBox::Rows::remove(int row)
{
    beginRemoveRows({}, row, row);
    // The function keeps its own numbering: with four rows, removing row 1 leaves {0, 2, 3}, so
    // row 1 now reads text(2).
    order_.erase(order_.begin() + row);
    endRemoveRows();
}

QVariant LongListBox::Rows::data(const QModelIndex& index, int role) const
{
    // After Clear the text function is empty and calling it would throw; with no rows, the row
    // check returns first.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row());
}

LongListBox::LongListBox(QWidget* parent) : ControlT<QListView>(parent), rows_(new Rows(this))
{
    setModel(rows_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one item instead of fetching every text for its layout.
    setUniformItemSizes(true);
}

void LongListBox::setRows(qsizetype count, RowText text) { rows_->reset(count, std::move(text)); }

QStringList LongListBox::Items() const
{
    QStringList out;
    out.reserve(ListCount());
    for (int i = 0; i < ListCount(); ++i)
        out.append(rows_->text(i));
    return out;
}

void LongListBox::RemoveItem(int index)
{
    if (index < 0 || index >= ListCount())
        throw platform::Error(platform::err::InvalidCall);
    rows_->remove(index);
}

QString LongListBox::List(int index) const
{
    return index < 0 || index >= ListCount() ? QString() : rows_->text(index);
}

int LongListBox::ListIndex() const
{
    const auto sel = selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void LongListBox::setListIndex(int index)
{
    if (index < -1 || index >= ListCount())
        throw platform::Error(platform::err::InvalidPropertyValue);
    const int before = ListIndex();
    // Clearing the selection leaves the current index in place, so it is reset separately.
    if (index < 0) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex at = rows_->index(index);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        scrollTo(at);
    }
    // Setting the same index again still scrolls to it but runs no Click.
    if (index != before && Click)
        Click();
}

void LongListBox::clickIfMoved(int before)
{
    if (ListIndex() != before && Click)
        fire(Click);
}

void LongListBox::mousePressEvent(QMouseEvent* e)
{
    // Read before the base handler, which may move the selection.
    const int before = ListIndex();
    ControlT<QListView>::mousePressEvent(e);
    clickIfMoved(before);
}

QItemSelectionModel::SelectionFlags LongListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    return singleSelectionCommand(ControlT<QListView>::selectionCommand(index, event), index, event);
}

void LongListBox::keyPressEvent(QKeyEvent* e)
{
    const int before = ListIndex();
    ControlT<QListView>::keyPressEvent(e);
    clickIfMoved(before);
}

} // namespace ui
