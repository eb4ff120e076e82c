#pragma once
// A single-selection list box for lists of a drive's worth of entries (the finders' results).
// Its rows cost the window nothing per item: no item objects and no copy of each text, which
// is asked for only when a row is shown or read. It keeps the list box's semantics: items
// counted from 0, ListIndex -1 for none, Click when the user changes the current item and when
// code sets ListIndex to another item.
#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <functional>
#include <vector>

#include "ui/Controls.h"

namespace ui {

class LongListBox : public ControlT<QListView> {
public:
    using RowText = std::function<QString(qsizetype)>;
    explicit LongListBox(QWidget* parent);

    // Replaces every item, none selected: item i reads text(i).
    void setRows(qsizetype count, RowText text);
    // Any list with size() and at(i), shared rather than copied (a QStringList, say).
    template <class List>
    void setItems(List items)
    {
        const qsizetype n = items.size();
        setRows(n, [items = std::move(items)](qsizetype i) { return QString(items.at(i)); });
    }
    void Clear() { setRows(0, {}); }
    QStringList Items() const;
    void RemoveItem(int index);
    QString List(int index) const;             // "" outside the list
    int ListCount() const { return rows_->rowCount(); }
    int ListIndex() const;
    void setListIndex(int index);              // -1 .. ListCount-1, else Error 380
    QString Text() const { return List(ListIndex()); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override;
    bool mouseDownAfterPress() const override { return true; }

private:
    class Rows : public QAbstractListModel {
    public:
        using QAbstractListModel::QAbstractListModel;
        void reset(qsizetype count, RowText text);
        void remove(int row);
        QString text(int row) const { return text_(order_[size_t(row)]); }
        int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(order_.size()); }
        QVariant data(const QModelIndex& index, int role) const override;

    private:
        RowText text_;
        std::vector<qint32> order_;   // what each row shows, as rows are removed
    };
    void clickIfMoved(int before);
    Rows* rows_;
};

} // namespace ui
