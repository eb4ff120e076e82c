// Dragging files from a file list onto the destination folder list.
#include "filetools/ListDrag.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Error.h"
#include "ui/Core.h"
#include "ui/Controls.h"
#include "ui/ListControls.h"

namespace filetools {

namespace {
bool isInside(QObject* o, const QWidget* w)
{
    for (; o; o = o->parent())
        if (o == w)
            return true;
    return false;
}
}

ListDrag::ListDrag(ui::ListBox* source, PressHandler onPress)
    : QObject(source), source_(source), onPress_(std::move(onPress))
{
    source_->viewport()->installEventFilter(this);
}

ListDrag::~ListDrag()
{
    if (dragging_) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

void ListDrag::setDropTarget(QWidget* target, std::function<void()> onDrop)
{
    target_ = target;
    onDrop_ = std::move(onDrop);
}

void ListDrag::begin(const QPixmap& icon)
{
    if (dragging_ || !inPress_)
        return;
    pressTaken_ = true;
    // The button is up already: the drag ends where it went up, and waits for no release that
    // has been (it would take the next click, on a button or a message box, for its end).
    if (releasedInPress_) {
        dropAt(nullptr, releaseAt_);
        return;
    }
    dragging_ = true;
    QApplication::setOverrideCursor(icon.isNull() ? QCursor(Qt::DragCopyCursor) : QCursor(icon, 0, 0));
    // Every release reaches us, also one outside the dialog (the list holds the pointer).
    source_->viewport()->grabMouse();
    qApp->installEventFilter(this);
}

void ListDrag::end(QObject* receiver, const QPointF& globalPos)
{
    dragging_ = false;
    source_->viewport()->releaseMouse();
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    dropAt(receiver, globalPos);
}

void ListDrag::dropAt(QObject* receiver, const QPointF& globalPos)
{
    // The control under the pointer: the receiver of the release unless the list's grab
    // took it, then the widget at the pointer.
    QObject* under = receiver;
    if (!under || isInside(under, source_))
        under = QApplication::widgetAt(globalPos.toPoint());
    // The drop is an event of the dialog it ends in: what it opens (the copy's question)
    // belongs to that dialog, not to the window the dialog was opened from.
    if (target_ && under && isInside(under, target_) && onDrop_)
        ui::runUserEvent(target_, onDrop_);
}

bool ListDrag::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (dragging_) {
        // The window gets each mouse event before the widget it goes to: leave it be, or the
        // release would end the drag without reaching the control under the pointer.
        if (!watched->isWidgetType())
            return false;
        if (t == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            end(watched, me->globalPosition());
            return true;
        }
        // Presses, moves and double clicks belong to the drag until it ends.
        if (t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonDblClick)
            return true;
        return false;
    }
    if (watched != source_->viewport())
        return false;
    if (t == QEvent::MouseButtonRelease && inPress_) {
        releasedInPress_ = true;
        releaseAt_ = static_cast<QMouseEvent*>(event)->globalPosition();
        return false;
    }
    if (t != QEvent::MouseButtonPress)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    // The press first makes the entry under the pointer the focused one, without touching
    // the selection, so the drag starts from the entry pressed on.
    if (QListWidgetItem* item = source_->itemAt(me->position().toPoint()))
        source_->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    int shift = 0;
    if (me->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (me->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (me->modifiers() & Qt::AltModifier)
        shift |= 4;
    inPress_ = true;
    releasedInPress_ = false;
    pressTaken_ = false;
    if (onPress_) {
        const ui::ActingIn in(source_);
        const float x = float(me->position().x() * source_->unitsPerPixelX());
        const float y = float(me->position().y() * source_->unitsPerPixelY());
        platform::ignoreErrors([&] { onPress_(ui::buttonFromQt(me->button()), shift, x, y); });
    }
    inPress_ = false;
    return pressTaken_;
}

bool ListDrag::prepareSelection(ui::ListBox& list, int kind)
{
    switch (kind) {
    case AllFilesDrag:
        list.setAllSelected(true);
        return true;
    case SelectionDrag:
        return true;
    default: {
        const int kept = list.ListIndex();
        if (kept == -1)
            return false;
        list.setAllSelected(false);
        list.setListIndex(kept);
        list.setSelected(kept, true);
        return true;
    }
    }
}

QPixmap ListDrag::filesIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(Qt::black, 1));
    for (int k = 2; k >= 0; --k) {
        p.setBrush(k == 0 ? Qt::white : QColor(224, 224, 224));
        p.drawRect(QRectF(10.5 + 3 * k, 2.5 + 3 * k, 14, 18));
    }
    // The arrow pointer at the top left, where the pointer's hot spot is.
    const QPointF arrow[] = {{0, 0}, {0, 12}, {3, 9}, {6, 14}, {8, 13}, {5, 8}, {9, 8}};
    p.setBrush(Qt::white);
    p.drawPolygon(arrow, 7);
    return pm;
}

} // namespace filetools
