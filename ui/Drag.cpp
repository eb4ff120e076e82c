// The in-window drag of controls: an application event filter follows the mouse while a
// drag runs and turns the button's release into a DragDrop on whatever lies under it.
#include "ui/Drag.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

namespace {

class DragFilter : public QObject {
public:
    Control* source = nullptr;
    QPointer<QWidget> sourceWidget;

    void begin(Control* c)
    {
        if (source)
            stop();
        source = c;
        sourceWidget = c->widget();
        const QCursor cursor = c->DragIcon.isNull() ? QCursor(Qt::DragMoveCursor) : QCursor(c->DragIcon);
        // The offscreen platform of the tests has no mouse grab; events name their widget there.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            sourceWidget->grabMouse(cursor);
        qApp->installEventFilter(this);
    }

    // A drag whose button went up before it began ends at once where it went up, as it would
    // have had the release come a moment later.
    void endAlready(Control* c, const QPoint& global)
    {
        if (source)
            stop();
        source = c;
        sourceWidget = c->widget();
        dropAt(nullptr, global);
    }

    void stop()
    {
        qApp->removeEventFilter(this);
        if (sourceWidget && QWidget::mouseGrabber() == sourceWidget)
            sourceWidget->releaseMouse();
        source = nullptr;
        sourceWidget = nullptr;
    }

    // Drops on whatever lies at the global position: the first of our controls there, or
    // the form when no control takes it.
    void dropAt(QWidget* receiver, const QPoint& global)
    {
        Control* from = source;
        QWidget* fromWidget = sourceWidget;
        stop();
        if (!fromWidget)
            return;
        QWidget* target = nullptr;
        // A release sent straight to another widget names it; one that reached the source
        // through its mouse grab does not.
        if (receiver && receiver != fromWidget && !fromWidget->isAncestorOf(receiver))
            target = receiver;
        else
            target = QApplication::widgetAt(global);
        if (!target)
            target = receiver;
        for (QWidget* w = target; w; w = w->parentWidget()) {
            if (auto* form = qobject_cast<Form*>(w)) {
                const QPointF p = form->client()->mapFromGlobal(QPointF(global));
                runUserEvent(form, [&] {
                    form->Form_DragDrop(from, float(p.x() * form->unitsPerPixelX()), float(p.y() * form->unitsPerPixelY()));
                });
                return;
            }
            if (auto* c = dynamic_cast<Control*>(w)) {
                if (c->DragDrop) {
                    const QPointF p = w->mapFromGlobal(QPointF(global));
                    const auto handler = c->DragDrop;
                    runUserEvent(w, [&] {
                        handler(from, float(p.x() * c->unitsPerPixelX()), float(p.y() * c->unitsPerPixelY()));
                    });
                }
                return;
            }
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!source || !o->isWidgetType())
            return false;
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true; // the drag owns the mouse until it ends
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            dropAt(static_cast<QWidget*>(o), me->globalPosition().toPoint());
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
                stop();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

DragFilter& filter()
{
    static DragFilter* f = new DragFilter;
    return *f;
}

} // namespace

Control* dragSource() { return filter().source; }

void Control::Drag(int action)
{
    DragFilter& f = filter();
    switch (action) {
    case kBeginDrag:
        if (!self_->isVisible() || !self_->isEnabled())
            break;
        if (press_.inPress)
            press_.dragTookIt = true;
        // Left running, such a drag would wait for a release that has been and take the next
        // click or Esc meant for something else (a message box's answer).
        if (press_.inPress && press_.released)
            f.endAlready(this, press_.releaseAt);
        else
            f.begin(this);
        break;
    case kEndDrag:
        if (f.source == this)
            f.dropAt(nullptr, QCursor::pos());
        break;
    default:
        if (f.source == this)
            f.stop();
        break;
    }
}

bool Control::pressStartedDrag()
{
    if (dragMode_ == kAutomatic && !filter().source)
        Drag(kBeginDrag);
    return filter().source == this || press_.dragTookIt;
}

void Control::noteRelease(const QMouseEvent* e)
{
    if (press_.inPress) {
        press_.released = true;
        press_.releaseAt = e->globalPosition().toPoint();
    }
}

} // namespace ui
