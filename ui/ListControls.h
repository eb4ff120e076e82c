#pragma once
// List box and combo box with the toolkit's semantics: items counted from 0, ListIndex -1
// for none, ItemData beside each item, Sorted lists ordered without regard to case.
// In a multi-selection list ListIndex is the item with the focus, apart from Selected(i).
// Click runs when the user changes the current item or the selection, and when code sets
// ListIndex to another item.
#include <QComboBox>
#include <QListWidget>

#include "ui/Controls.h"

namespace ui {

// What a click or key does to a single-selection list: Ctrl selects as a plain click does, and
// a click in the empty part below the rows selects nothing, so the list never loses its
// selected row to the user as Qt's views would (Ctrl+click, Ctrl+Space, the empty part).
QItemSelectionModel::SelectionFlags singleSelectionCommand(QItemSelectionModel::SelectionFlags qtCommand, const QModelIndex& index,
                                                           const QEvent* event);

class ListBox : public ControlT<QListWidget> {
public:
    explicit ListBox(QWidget* parent);

    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const;            // "" outside the list
    void setList(int index, const QString& text);
    int ListCount() const { return count(); }
    int ListIndex() const;
    void setListIndex(int index);             // -1 .. ListCount-1, else Error 380
    bool Selected(int index) const;
    void setSelected(int index, bool on);
    int SelCount() const;
    long ItemData(int index) const;
    void setItemData(int index, long data);
    int NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }
    void setSorted(bool on);
    int MultiSelect() const { return multiSelect_; }
    void setMultiSelect(int mode);
    int TopIndex() const;
    void setTopIndex(int index);
    QString Text() const;

    // Batch work for long lists (defined in ListBatch.cpp): one model change each instead
    // of one per item. None of them runs Click.
    QStringList Items() const;
    void setItems(const QStringList& items);             // replaces every item, none selected
    void insertItems(int index, const QStringList& items); // before index (ListCount appends)
    // Removes the items at these indices (any order, duplicates ignored); the survivors keep
    // their selection, and the current item its place when it survives.
    void removeItems(QList<int> indices);
    QList<int> SelectedIndices() const;                  // ascending
    void setSelectedIndices(const QList<int>& indices, bool on); // in a multi-selection list
    // Every item, or the first `count` items when count >= 0, selected, unselected or
    // reversed, as one change however long the list and however split its selection.
    void setAllSelected(bool on, int count = -1);
    void invertSelection(int count = -1);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    bool mouseDownAfterPress() const override { return multiSelect_ == kMultiSelectNone; }
    void checkIndex(int index) const;         // Error 381 outside the list

private:
    struct Snapshot {
        int current;
        QList<int> selected;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    // Makes exactly these rows (ascending, distinct) the selection, in one change.
    void replaceSelection(const QList<int>& rows);
    void afterUserInput(const Snapshot& before);
    int sortedPosition(const QString& text) const;
    bool sorted_ = false;
    int multiSelect_ = kMultiSelectNone;
    int newIndex_ = -1;
};

class ComboBox : public ControlT<QComboBox> {
public:
    // Style 0 drop-down combo (editable), 1 simple combo (editable), 2 drop-down list.
    explicit ComboBox(QWidget* parent, int style = 0);

    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const;
    void setList(int index, const QString& text);
    int ListCount() const { return count(); }
    int ListIndex() const { return currentIndex(); }
    void setListIndex(int index);
    long ItemData(int index) const;
    void setItemData(int index, long data);
    int NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }
    void setSorted(bool on) { sorted_ = on; }
    int Style() const { return style_; }
    QString Text() const { return currentText(); }
    // In a drop-down list the text must name an item (else Error 383).
    void setText(const QString& text);

    std::function<void()> Change;   // the edit text changed (editable styles)

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int style_;
    bool sorted_ = false;
    int newIndex_ = -1;
    bool codeChange_ = false;
    QKeyEvent* routed_ = nullptr;
};

} // namespace ui
