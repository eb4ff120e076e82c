#pragma once
// Dragging files from a dialog's file list onto one drop target of the same dialog (the
// destination folder list), the way the file dialogs copy by dragging.
//
// The dialog keeps the procedure (which keys start which kind of drag, what a drop does);
// this class is the mechanism: it watches presses on the list, carries the drag icon, and
// ends every drag on the release, wherever it happens:
//
//     drag = new filetools::ListDrag(File1, [this](int b, int s, float x, float y) { File1_MouseDown(b, s, x, y); });
//     drag->setDropTarget(Dir2, [this] { Dir2_DragDrop(); });
//     // in File1_MouseDown, after the checks: mDragKind = ...; drag->begin(icon);
//     // in Dir2_DragDrop: if (filetools::ListDrag::prepareSelection(*File1, mDragKind)) CmdCopy_Click();
//
// A release over the drop target runs its handler; a release anywhere else (another control,
// outside the dialog, outside the program) only ends the drag, and the list goes back to
// ordinary clicks.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>

namespace ui {
class ListBox;
}

namespace filetools {

class ListDrag : public QObject {
public:
    // What a drag carries: the focused entry, the selection, or every entry.
    enum Kind : qint16 { ItemDrag = 0, SelectionDrag = 1, AllFilesDrag = 2 };

    // The handler runs for a press on the list (toolkit button and shift values, position
    // in twips) after the press has made the entry under the pointer the focused one. When
    // it calls begin(), the press belongs to the drag and the list never sees it.
    using PressHandler = std::function<void(int Button, int Shift, float X, float Y)>;
    ListDrag(ui::ListBox* source, PressHandler onPress);
    ~ListDrag() override;

    void setDropTarget(QWidget* target, std::function<void()> onDrop);

    // Starts the drag; the icon follows the pointer (a null icon: the drag outline cursor).
    void begin(const QPixmap& icon);
    bool dragging() const { return dragging_; }

    // The selection a drop makes for a kind of drag, as the drop handlers need it: every
    // entry, the selection unchanged, or only the focused entry. False when an item drag has
    // no focused entry (nothing to do).
    static bool prepareSelection(ui::ListBox& list, int kind);

    // The drag icon of the file lists: stacked pages with an arrow.
    static QPixmap filesIcon(int size = 32);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void end(QObject* receiver, const QPointF& globalPos);
    void dropAt(QObject* receiver, const QPointF& globalPos);
    ui::ListBox* source_;
    PressHandler onPress_;
    QPointer<QWidget> target_;
    std::function<void()> onDrop_;
    bool dragging_ = false;
    bool inPress_ = false;
    // The press's release came while the press was still handled (a DoEvents in the handler).
    bool releasedInPress_ = false;
    QPointF releaseAt_;
    bool pressTaken_ = false;
};

} // namespace filetools
