#pragma once
// The base of every window: the toolkit's form life cycle on a Qt main window.
//
// One instance per class, created and loaded on first use (ui::instance<T>() or
// T::instance() for classes that also derive from ui::SingleForm<T>); isLoaded<T>() never
// creates. Load runs Form_Load once. Show(kModal) runs a nested event loop until the form
// is hidden or unloaded; in tests the modal seam answers instead. Unload asks
// Form_QueryUnload (which may cancel), runs Form_Unload (which may cancel too) and then
// destroys the instance; the next use creates a new one.
//
// Geometry is in twips: Left/Top/Width/Height are the outer window, ScaleWidth/ScaleHeight
// the client area below the menu bar in the form's ScaleMode (twips or pixels). Controls
// are children of client().
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/Error.h"
#include "ui/Constants.h"
#include "ui/Core.h"

class QEventLoop;
class QWindow;

namespace ui {

class Menu;
class Control;
class CommandButton;

// The data of a drop: the dropped files as drive paths, first at index 1.
struct DataObject {
    QStringList files;
    int FilesCount() const { return int(files.size()); }
    QString Files(int index) const { return files.value(index - 1); }
    bool GetFormat(int format) const { return format == kCFFiles && !files.isEmpty(); }
};
using DropHandler = std::function<void(DataObject& Data, int& Effect, int Button, int Shift, float X, float Y)>;

class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    QString Name() const { return objectName(); }

    // ---- Life cycle ----
    void Load();                          // runs Form_Load once
    bool Loaded() const { return loaded_; }
    // The owner is the window the person acted in to open the form: the one named, else the
    // form whose event is being handled (ui::actingForm). A modal form, and a modeless one that
    // offers no minimise (a dialog, a tool window, a full-screen view), belongs to it; a window
    // with a minimise box (the main window, the editor) stands on its own.
    void Show(int modal = kModeless, Form* owner = nullptr);
    void Hide();
    // Returns false when Form_QueryUnload or Form_Unload cancelled.
    bool Unload(int unloadMode = kFormCode);
    // What the close box does: Form_QueryUnload with kFormControlMenu, then as Unload.
    bool closeByUser() { return Unload(kFormControlMenu); }
    bool isModal() const { return modal_; }
    // Hidden or unloading since it was last shown: it takes no more keys.
    bool closing() const { return shownSerial_ != 0 && (isHidden() || unloading_ || !loaded_); }
    // When it was last shown, among all forms (0: never), and the count of shows so far.
    quint64 shownSerial() const { return shownSerial_; }
    static quint64 showSerialNow();
    // The window it belongs to now: the owner recorded when it was shown, or, once that has
    // closed (hidden or unloaded), that window's own owner, and so on; nullptr when none is
    // on screen.
    Form* OwnerOnScreen() const;
    // The window on screen that stands for `form`: the form itself while it is on screen,
    // else its owner on screen.
    static Form* onScreenFor(Form* form);
    // While it gives way to a window that takes its place (it stays on screen only until that
    // window shows, to hand it the keyboard), it counts as gone to the windows shown meanwhile.
    void setGivingWay(bool on) { givingWay_ = on; }
    // The owners recorded when it was shown, nearest first.
    const std::vector<QPointer<Form>>& ownerChain() const { return owners_; }
    // The window acted in to open it, also for a window that stands on its own and so belongs
    // to nobody (what it opened, help, goes back there once it has closed).
    Form* opener() const { return opener_.data(); }

    // ---- Properties ----
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption);
    int WindowState() const;
    void setWindowState(int state);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    // Width and height < 0 keep the current value.
    void Move(double left, double top, double width = -1, double height = -1);
    // Sizes the client area (below any menu bar) in twips; the frame comes on top of it.
    void setClientArea(double width, double height);
    // A fixed border: the form offers no maximise button (setWindowFlag with
    // Qt::WindowMaximizeButtonHint off). It cannot be resized by the user and offers
    // minimise only where it keeps Qt::WindowMinimizeButtonHint; code still sizes it.
    bool hasFixedBorder() const;
    // Whether the title bar offers minimise: not for a modal form, a frameless one, or one
    // whose border leaves the minimise box out.
    bool offersMinimise() const;
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode) { scaleMode_ = mode == kPixels ? kPixels : kTwips; }
    double ScaleWidth() const;
    double ScaleHeight() const;
    double unitsPerPixelX() const;
    double unitsPerPixelY() const;
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }
    // Keys (virtual-key codes, any modifier) that the form's own key handlers act on whichever
    // control has the focus, as a menu's shortcut is the form's: no control uses them for
    // itself first (a drop-down list would open on F4 and keep the key from the form).
    void setFormKeys(std::initializer_list<int> keyCodes) { formKeys_ = QSet<int>(keyCodes); }
    int HelpContextID() const { return helpContextId_; }
    void setHelpContextID(int id) { helpContextId_ = id; }
    // False keeps the window out of the task bar and the pager.
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool on);
    bool TopMost() const;
    void setTopMost(bool on);
    long BackColor() const { return backColor_; }
    void setBackColor(long color);
    bool Visible() const { return !isHidden(); }
    bool Enabled() const { return isEnabled(); }
    int OLEDropMode() const { return dropMode_; }
    void setOLEDropMode(int mode);
    // The handle in the cross-process window table (0 while not loaded).
    qint64 hWnd() const { return hwnd_; }
    // The form's own mouse pointer over its client area.
    void setFormMousePointer(int pointer);
    void SetFocus();
    // The tab order of the controls that take the focus, first to last; the form opens with the
    // focus on the first of them that can take it. Qt's focus chain is a ring, so its order
    // alone cannot say which control comes first.
    void setTabOrder(std::initializer_list<QWidget*> order);
    using QWidget::setTabOrder;
    // The box the dialog exists to take a typed text in (a name to save or rename under, a text
    // to search for): the form opens with the focus there, wherever the box stands in the tab
    // order, and with its text selected, so that what is typed at once replaces it. A selection
    // made by the form's own loading stands; without one the whole text is selected.
    void setTypedTextBox(QWidget* box) { typedTextBox_ = box; }

    QWidget* client() const { return client_; }

    // ---- Menus ----
    // A menu of the menu bar; hidden ones serve only as popup menus.
    Menu* addMenu(const QString& name, const QString& caption, bool visible = true);
    Menu* menu(const QString& name) const;
    // Shows a popup menu at (x, y) in the form's scale units (client coordinates; the
    // mouse position when omitted) with a bold default item. The chosen item's Click runs
    // before this returns.
    void PopupMenu(Menu* menu, double x = -1e300, double y = -1e300, Menu* defaultItem = nullptr);

    // ---- Event handlers (override in windows) ----
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
    virtual void Form_Unload(int& Cancel) {}
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}
    virtual void Form_KeyDown(int& KeyCode, int Shift) {}
    virtual void Form_KeyUp(int& KeyCode, int Shift) {}
    virtual void Form_KeyPress(int& KeyAscii) {}
    virtual void Form_MouseDown(int Button, int Shift, float X, float Y) {}
    virtual void Form_MouseMove(int Button, int Shift, float X, float Y) {}
    virtual void Form_MouseUp(int Button, int Shift, float X, float Y) {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_OLEDragDrop(DataObject& Data, int& Effect, int Button, int Shift, float X, float Y) {}
    // An in-window drag (ui/Drag.h) dropped on the form itself, not on one of its controls.
    virtual void Form_DragDrop(Control* Source, float X, float Y) {}

    // ---- For the controls ----
    // Routes a key press that reached a control (or the form): default and cancel buttons,
    // key preview, the control's own handlers, F1 help. Returns true when consumed.
    struct KeyHandlers {
        std::function<void(int&, int)>* keyDown = nullptr;
        std::function<void(int&)>* keyPress = nullptr;
        int helpContextId = 0;
        bool isCommandButton = false;
        CommandButton* button = nullptr;
    };
    bool routeKeyPress(QKeyEvent* e, const KeyHandlers& h);
    bool routeKeyRelease(QKeyEvent* e, std::function<void(int&, int)>* keyUp);
    void setDefaultButton(CommandButton* b, bool on);
    // Draws the button Enter presses as the default one: `focused`, the command button that has
    // the focus, else the form's default button.
    void drawDefaultButton(CommandButton* focused);
    void setCancelButton(CommandButton* b, bool on);
    CommandButton* cancelButton() const;
    void showHelp(int contextId);

    // Internal: the per-class slot cleared when the instance goes.
    void attachSlot(std::function<void()> clear) { clearSlot_ = std::move(clear); }
    // Internal: destroys the form without any handler (End).
    void destroyWithoutHandlers();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void setVisible(bool visible) override;
    void moveEvent(QMoveEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    friend class FormClient;
    void showWindow(Form* owner);
    // A form the program gave no place opens centred over its owner, inside the work area.
    void placeOverOwner(Form* owner);
    // A size asked for before the window shows fits the frame the window manager says it will
    // draw, not the last frame seen: resized once on the screen, the window can meet the
    // manager's own first sizing of it, and keep the wrong one.
    void sizeForTheFrameToCome();
    void adoptWaitingWindows();
    // Records the owners of a form being shown: `opener` and the chain it belongs to.
    void recordOwners(Form* opener);
    // A window going out of sight brings back the owners the window manager minimised with it.
    void bringBackMinimisedOwners();
    // Restores those of the owners (nearest first) that are minimised, but for a late look
    // those the program minimised itself; the nearest takes the activation.
    static void restoreMinimised(const std::vector<QPointer<Form>>& owners, bool byWindowManagerOnly);
    // Where the focus opens: on first showing, the typed-text box; else, with no control
    // focused, the first control of the tab order that can take it.
    void focusFirstInTabOrder(bool firstShow);
    void prepareNativeWindow();
    // The outer rectangle in pixels: the window with its decorations.
    QRect outerRect() const;
    // The decoration around the client area: the window manager's frame once it is known,
    // else the last frame any form had.
    QMargins decoration() const;
    // Once the frame exists: the outer geometry the program asked for before is applied.
    void frameArrived();
    // The outer rectangle asked for, moved (and a sizable window cut) into the work area.
    QRect insideWorkArea(const QRect& outer) const;
    void fireActivate();
    void destroyNow();
    // Resizes the window (pixels, without its frame), also when its border is fixed.
    void setWindowSize(QSize size);
    void applyBorderHints();
    // Keys that went down in this form and are not yet up: a release of any other key (its
    // press went to another window) is not the form's.
    friend class KeyDownWatch;
    QSet<int> keysDown_;
    quint64 shownSerial_ = 0; // when the form was last shown, among all forms
    // The window acted in to open it, then that window's owners, nearest first.
    std::vector<QPointer<Form>> owners_;
    QPointer<Form> opener_;
    QWidget* client_ = nullptr;
    bool loaded_ = false;
    bool givingWay_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool modal_ = false;
    bool changingFlags_ = false;
    bool frameKnown_ = false;
    bool frameWaited_ = false; // the frame's size was not told at the first exposure
    std::optional<QMargins> frameToCome_; // the frame the window manager will draw, until it has
    bool showInTaskbar_ = true;
    bool minimisedByProgram_ = false; // WindowState set to minimised, not yet restored
    QPointer<QWindow> watchedWindow_;
    QRect pendingOuter_; // asked for before the frame was known (pixels), invalid when none
    bool pendingClient_ = false; // its size was set as a client size: the frame adds to it
    // The outer left, top, width and height last set in twips, and the pixels they became:
    // while the window keeps those pixels it reports the twips as set, so a size that is no
    // whole number of pixels (a minimum-size snap) does not read back smaller than set.
    struct Asked {
        double twips = 0;
        int pixels = -1;
    };
    Asked asked_[4];
    double reported(int i, int pixels, double twipsPerPixel) const;
    bool keyPreview_ = false;
    QSet<int> formKeys_;
    int helpContextId_ = 0;
    int scaleMode_ = kTwips;
    int dropMode_ = kOLEDropNone;
    long backColor_ = kButtonFace;
    qint64 hwnd_ = 0;
    QEventLoop* modalLoop_ = nullptr;
    std::vector<QPointer<QWidget>> tabOrder_;
    QPointer<QWidget> typedTextBox_;
    QPointer<CommandButton> defaultButton_;
    QPointer<CommandButton> cancelButton_;
    std::vector<Menu*> menus_;
    std::function<void()> clearSlot_;
};

// Loaded forms in load order.
std::vector<Form*> Forms();
// Called (once per unload) when the last loaded form has been unloaded: the program's end.
void setLastFormUnloadedHandler(std::function<void()> handler);
// The loaded form of that name (class name such as "WaitFrm"), nullptr when none; never creates.
Form* findForm(const QString& name);

// HWND_TOPMOST (-1) and HWND_NOTOPMOST (-2) on one of our forms; returns non-zero on success.
enum : qint64 { HWND_TOP = 0, HWND_BOTTOM = 1, HWND_TOPMOST = -1, HWND_NOTOPMOST = -2 };
enum : int { SWP_NOSIZE = 1, SWP_NOMOVE = 2, SWP_NOZORDER = 4, SWP_NOACTIVATE = 0x10, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80 };
long SetWindowPos(qint64 hwnd, qint64 insertAfter, int x, int y, int cx, int cy, int flags);

// ---- Single instance per class ----
template <class T>
T*& formSlot()
{
    static T* instance = nullptr;
    return instance;
}

// The class's one instance, created and loaded on first use.
template <class T>
T& instance()
{
    T*& slot = formSlot<T>();
    if (!slot) {
        T* f = new T();
        slot = f;
        f->attachSlot([] { formSlot<T>() = nullptr; });
        f->Load();
        if (formSlot<T>() != f) // unloaded itself while loading
            throw platform::Error(364, QStringLiteral("Object was unloaded"));
    }
    return *slot;
}

template <class T>
bool isLoaded()
{
    return formSlot<T>() != nullptr;
}

// Mix-in for `MainViewFrm::instance()` and `MainViewFrm::isLoaded()`.
template <class T>
struct SingleForm {
    static T& instance() { return ui::instance<T>(); }
    static bool isLoaded() { return ui::isLoaded<T>(); }
};

} // namespace ui
