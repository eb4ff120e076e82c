#include "ui/Menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

#include "ui/Core.h"
#include "ui/Form.h"

namespace ui {

namespace {
// Menus of the bar that share an access key ("&File", "&Favorites"): Qt takes them in turn, one
// a press, starting after the menu it has highlighted, and remembers the turn across openings.
// Entering the bar by the letter (Alt+F from the window, Alt alone then F, Alt+F after Esc has
// closed a menu and left the bar highlighted) opens the first of them; only inside an open
// menu of the bar does the letter move on, as Qt does.
class SharedAccessKeys : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* bar = qobject_cast<QMenuBar*>(watched);
        if (!bar || menuOpen(bar))
            return false;
        QKeySequence key;
        if (e->type() == QEvent::Shortcut) {
            const auto* se = static_cast<QShortcutEvent*>(e);
            if (!se->isAmbiguous())
                return false;
            key = se->key();
        } else if (e->type() == QEvent::KeyPress) {
            // The bar has the keyboard after Alt alone or after Esc: a letter, with Alt or none.
            const auto* ke = static_cast<QKeyEvent*>(e);
            const Qt::KeyboardModifiers mods = ke->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
            if ((mods != Qt::NoModifier && mods != Qt::AltModifier) || ke->text().size() != 1)
                return false;
            key = QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(ke->text().at(0).toUpper().unicode())));
        } else {
            return false;
        }
        const QList<QAction*> actions = bar->actions();
        int first = -1, sharing = 0;
        for (int i = 0; i < actions.size(); ++i) {
            QAction* a = actions[i];
            if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == key) {
                if (first < 0)
                    first = i;
                ++sharing;
            }
        }
        // A letter typed into the bar that names one menu only is Qt's to open.
        if (first < 0 || (e->type() == QEvent::KeyPress && sharing < 2))
            return false;
        // What the bar does for a menu's own access key.
        QMetaObject::invokeMethod(bar, "_q_internalShortcutActivated", Qt::DirectConnection, Q_ARG(int, first));
        return true;
    }

private:
    static bool menuOpen(const QMenuBar* bar)
    {
        const QAction* a = bar->activeAction();
        return a && a->menu() && a->menu()->isVisible();
    }
};
} // namespace

Menu::Menu(Form* form, Menu* parent, const QString& name, int index)
    : QObject(parent ? static_cast<QObject*>(parent) : static_cast<QObject*>(form)), form_(form), parent_(parent), index_(index)
{
    setObjectName(name);
}

Menu* Menu::createTopLevel(Form* form, const QString& name, const QString& caption, bool visible)
{
    auto* m = new Menu(form, nullptr, name, -1);
    m->caption_ = caption;
    m->submenu_ = new QMenu(caption, form);
    // A menu is a window of its own and does not take its form's font.
    m->submenu_->setFont(defaultFont());
    m->action_ = m->submenu_->menuAction();
    form->menuBar()->addAction(m->action_);
    static SharedAccessKeys* sharedKeys = new SharedAccessKeys;
    form->menuBar()->installEventFilter(sharedKeys);
    m->visible_ = visible;
    m->action_->setVisible(visible);
    m->updateMenuBar();
    return m;
}

void Menu::updateMenuBar()
{
    if (parent_ || !form_)
        return;
    // The bar shows only while one of its menus is visible, as the original's did.
    bool any = false;
    for (QAction* a : form_->menuBar()->actions())
        any = any || a->isVisible();
    form_->menuBar()->setVisible(any);
}

void Menu::connectAction()
{
    QObject::connect(action_, &QAction::triggered, this, [this] {
        // The program sets check marks itself.
        action_->setChecked(checked_);
        fireClick();
    });
}

Menu* Menu::add(const QString& name, const QString& caption, const QString& shortcut, int index)
{
    ensureSubmenu();
    auto* m = new Menu(form_, this, name, index);
    m->action_ = new QAction(m);
    submenu_->addAction(m->action_);
    m->connectAction();
    m->setCaption(caption);
    if (!shortcut.isEmpty())
        m->setShortcut(shortcut);
    items_.push_back(m);
    return m;
}

void Menu::ensureSubmenu()
{
    if (submenu_)
        return;
    // An item that gets items of its own becomes a sub-menu in its place.
    submenu_ = new QMenu(caption_, parent_ ? parent_->submenu_ : nullptr);
    submenu_->setFont(defaultFont());
    QAction* newAction = submenu_->menuAction();
    newAction->setVisible(visible_);
    newAction->setEnabled(enabled_);
    if (parent_ && parent_->submenu_) {
        parent_->submenu_->insertAction(action_, newAction);
        parent_->submenu_->removeAction(action_);
    }
    delete action_;
    action_ = newAction;
}

void Menu::setCaption(const QString& caption)
{
    caption_ = caption;
    if (submenu_)
        submenu_->setTitle(caption);
    // A separator is a line only: Qt's styles would write its text beside the line.
    const bool separator = caption == QLatin1String("-");
    action_->setSeparator(separator);
    action_->setText(separator ? QString() : caption);
}

void Menu::setVisible(bool on)
{
    visible_ = on;
    action_->setVisible(on);
    updateMenuBar();
}

void Menu::setEnabled(bool on)
{
    enabled_ = on;
    action_->setEnabled(on);
}

void Menu::setChecked(bool on)
{
    checked_ = on;
    action_->setCheckable(on);
    action_->setChecked(on);
}

void Menu::setShortcut(const QString& keys)
{
    shortcut_ = keys;
    action_->setShortcut(QKeySequence(keys));
    // Shortcuts work while the form is active, even with the menu bar hidden.
    if (form_ && !keys.isEmpty() && !form_->actions().contains(action_))
        form_->addAction(action_);
}

Menu* Menu::find(const QString& name, int index) const
{
    for (Menu* m : items_) {
        if (m->Name() == name && (index < 0 || m->index_ == index))
            return m;
        if (Menu* found = m->find(name, index))
            return found;
    }
    return nullptr;
}

QStringList Menu::visibleCaptions() const
{
    QStringList out;
    for (Menu* m : items_)
        if (m->visible_)
            out << m->caption_;
    return out;
}

void Menu::fireClick()
{
    if (Click)
        runUserEvent(form_, Click);
}

void Menu::execPopup(const QPoint& globalPos, Menu* defaultItem)
{
    if (!submenu_)
        return;
    submenu_->setDefaultAction(defaultItem ? defaultItem->action_ : nullptr);
    submenu_->exec(globalPos);
    submenu_->setDefaultAction(nullptr);
}

} // namespace ui
