#include "ui/LongCommand.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

namespace {
bool isClickKey(int key) { return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter; }
} // namespace

// Takes the form's input for as long as the command runs. Installed on the application, so it
// sees an event before the control it is for, and before the form's own key routing.
class LongCommand::Filter : public QObject {
public:
    Filter(Form& form, LongCommand& run) : form_(&form), run_(run) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!watched->isWidgetType() || !form_)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != form_)
            return false;
        switch (e->type()) {
        case QEvent::Close:
            if (w != form_)
                return false;
            // The close box is a Cancel: the command closes the form when it ends.
            e->ignore();
            run_.cancelled_ = true;
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape && !(k->modifiers() & ~Qt::KeypadModifier)) {
                if (e->type() == QEvent::KeyPress)
                    run_.cancelled_ = true;
                return true;
            }
            // The focused Cancel clicks with Space and Enter, as always; any other key is refused.
            return !(isClickKey(k->key()) && isCancel(w));
        }
        case QEvent::Shortcut:
            // Only Cancel's access key, which clicks the button; the run stops now.
            if (!isCancel(w))
                return true;
            run_.cancelled_ = true;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return !isCancel(w);
        case QEvent::Wheel: // a wheel over the drive list chooses a drive
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
        }
    }

private:
    bool isCancel(const QWidget* w) const
    {
        QWidget* cancel = run_.cancel_.data();
        return cancel && (w == cancel || cancel->isAncestorOf(w));
    }

    QPointer<Form> form_;
    LongCommand& run_;
};

namespace {
struct Busy {
    QPointer<Form> form;
    bool all = true; // every input; else clicks and the keys listed
    std::vector<QKeyCombination> keys;
    bool longCommand = false; // a LongCommand's: its close box is its Cancel
};

std::vector<Busy>& busyForms()
{
    static std::vector<Busy> forms;
    return forms;
}
} // namespace

bool closeCancelsLongCommand(const QWidget* window)
{
    const auto& forms = busyForms();
    return window && std::any_of(forms.begin(), forms.end(), [window](const Busy& b) { return b.longCommand && b.form == window; });
}

bool answeredWhileRunning(const QWidget* window, const QEvent* e)
{
    // The innermost command of the form decides.
    for (auto it = busyForms().rbegin(); it != busyForms().rend(); ++it) {
        if (!it->form || it->form != window)
            continue;
        const QEvent::Type t = e->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride)
            return true;
        const auto* k = static_cast<const QKeyEvent*>(e);
        const QKeyCombination typed(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key()));
        if (it->all)
            return true;
        for (const QKeyCombination& c : it->keys)
            if (c == typed)
                return true;
        return false;
    }
    return false;
}

TakesInputWhileRunning::TakesInputWhileRunning(Form& form)
{
    busyForms().push_back(Busy{&form, true, {}});
}

TakesInputWhileRunning::TakesInputWhileRunning(Form& form, std::initializer_list<QKeyCombination> keys)
{
    busyForms().push_back(Busy{&form, false, std::vector<QKeyCombination>(keys)});
}

TakesInputWhileRunning::~TakesInputWhileRunning() { busyForms().pop_back(); }

LongCommand::LongCommand(Form& form, CommandButton* cancel) : cancel_(cancel), input_(form)
{
    Screen::setMousePointer(kHourglass);
    if (cancel_) {
        // Every way of pressing the button (mouse, Space, Enter, access key) now only asks.
        click_ = std::move(cancel_->Click);
        cancel_->Click = [this] { cancelled_ = true; };
    }
    filter_ = new Filter(form, *this);
    busyForms().back().longCommand = true;
}

LongCommand::~LongCommand()
{
    delete filter_;
    if (cancel_)
        cancel_->Click = std::move(click_);
}

} // namespace ui
