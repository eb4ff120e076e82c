#pragma once
// Menus of a form: the menu bar's menus, their items and sub-menus, and popup menus.
// Captions mark access keys with "&"; a caption "-" makes a separator. Items of a control
// array share a name and differ by Index. Click runs when the user chooses the item (from
// the menu bar, a popup menu or its shortcut); checking is left to the program, as it was.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QPoint;

namespace ui {

class Form;

class Menu : public QObject {
public:
    // A menu of the form's menu bar (hidden menus serve as popup menus only).
    static Menu* createTopLevel(Form* form, const QString& name, const QString& caption, bool visible);

    // Adds an item at the end; index >= 0 makes it element `index` of a control array.
    // A shortcut is a key sequence such as "Ctrl+O", "F5", "Del".
    Menu* add(const QString& name, const QString& caption, const QString& shortcut = {}, int index = -1);

    QString Name() const { return objectName(); }
    int Index() const { return index_; }
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool Visible() const { return visible_; }
    void setVisible(bool on);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool Checked() const { return checked_; }
    void setChecked(bool on);
    QString Shortcut() const { return shortcut_; }
    void setShortcut(const QString& keys);
    bool isSeparator() const { return caption_ == QLatin1String("-"); }

    Form* form() const { return form_; }
    Menu* parentMenu() const { return parent_; }
    const std::vector<Menu*>& items() const { return items_; }
    // An item below this menu by name (and array index), searched at every depth.
    Menu* find(const QString& name, int index = -1) const;
    // Captions of the visible items in order; separators as "-".
    QStringList visibleCaptions() const;

    std::function<void()> Click;
    // Runs Click as the user's choice would (errors reported, not thrown).
    void fireClick();

    // Qt objects behind the menu (for the popup and tests).
    QAction* action() const { return action_; }
    QMenu* qmenu() const { return submenu_; }
    // Shows this menu as a popup at a global position with a bold default item; the
    // chosen item's Click runs before this returns.
    void execPopup(const QPoint& globalPos, Menu* defaultItem);

private:
    Menu(Form* form, Menu* parent, const QString& name, int index);
    void ensureSubmenu();
    void connectAction();
    void updateMenuBar();
    Form* form_;
    Menu* parent_;
    int index_;
    QString caption_;
    QString shortcut_;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    QAction* action_ = nullptr;
    QMenu* submenu_ = nullptr;
    std::vector<Menu*> items_;
};

} // namespace ui
