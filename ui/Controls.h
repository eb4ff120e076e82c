#pragma once
// Controls with the toolkit's behaviour on Qt widgets. Each control is the Qt widget itself
// (a QPushButton, a QLineEdit, ...) plus the toolkit's properties and events:
//   - geometry in the container's units (twips, or pixels inside a pixel-scaled picture box);
//   - events as std::function members named like the handlers (Click, MouseDown, KeyDown,
//     Change, OLEDragDrop); program code assigns them in its window's constructor;
//   - keys pass the form first when it has KeyPreview (Form_KeyDown may consume them).
// Pass the form (or a container control) as the parent; a form places the control in its
// client area.
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QTimer>
#include <functional>
#include <type_traits>

#include "ui/Form.h"
#include "ui/Keys.h"

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

namespace ui {

// The container a control goes into: a form's client area, else the widget itself.
QWidget* containerFor(QWidget* parent);
// Mouse button numbers of the toolkit (1 left, 2 right, 4 middle).
int buttonFromQt(Qt::MouseButton b);
int buttonsFromQt(Qt::MouseButtons b);
// The files of a drop as drive paths.
DataObject dataFromMime(const QMimeData* m);
// Puts a lightweight control (label, frame, image) beneath every windowed sibling and above
// the lightweight ones made before it: the original drew those on their container, so a
// later label never covers a list or a button. Their constructors call it.
void stackAsLightweight(QWidget* w);
// A button's access key presses it at once, before the next key is handled: Qt clicks only
// after a press shown for 100 ms, and an Enter typed meanwhile pressed the default button
// instead (a dialog answered without the option just chosen, a question answered Yes after
// Alt+N). An option or check box takes the focus. True when `e` was that key, now handled.
// Every button of the layer's forms and boxes goes through it.
bool clickOnAccessKey(QAbstractButton* button, QEvent* e);

class Control {
public:
    explicit Control(QWidget* self);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    QWidget* widget() const { return self_; }
    Form* form() const;
    // Drawn on its container rather than being a window of its own (see stackAsLightweight).
    virtual bool isLightweight() const { return false; }

    // Geometry in the container's units.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    // Width and height < 0 keep the current value.
    void Move(double left, double top, double width = -1, double height = -1);

    bool Visible() const;
    bool Enabled() const;
    void SetFocus();
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    int HelpContextID() const { return helpContextId_; }
    void setHelpContextID(int id) { helpContextId_ = id; }
    QString Tag;
    qint64 hWnd() const { return hwnd_; }
    int OLEDropMode() const { return dropMode_; }
    void setOLEDropMode(int mode);
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setFontBold(bool bold);
    bool FontBold() const;
    long ForeColor() const { return foreColor_; }
    virtual void setForeColor(long color);
    long BackColor() const { return backColor_; }
    virtual void setBackColor(long color);

    // Units of this control's own coordinates (mouse events, and children if a container).
    virtual double unitsPerPixelX() const;
    virtual double unitsPerPixelY() const;

    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int Button, int Shift, float X, float Y)> MouseDown;
    std::function<void(int Button, int Shift, float X, float Y)> MouseMove;
    std::function<void(int Button, int Shift, float X, float Y)> MouseUp;
    std::function<void(int& KeyCode, int Shift)> KeyDown;
    std::function<void(int& KeyCode, int Shift)> KeyUp;
    std::function<void(int& KeyAscii)> KeyPress;
    DropHandler OLEDragDrop;

    // In-window drag of a control (Drag.cpp). With DragMode automatic a press begins the
    // drag; Drag(kBeginDrag) begins one from code. The drag follows the mouse with DragIcon
    // (the default outline when null) and ends at the button's release: the control (or the
    // form) under the pointer gets DragDrop with the source and the position in its units.
    int DragMode() const { return dragMode_; }
    void setDragMode(int mode) { dragMode_ = mode; }
    void Drag(int action = kBeginDrag);
    QPixmap DragIcon;
    std::function<void(Control* Source, float X, float Y)> DragDrop;

    // Runs an event as the user would start it (errors reported, not thrown).
    void fire(const std::function<void()>& event) { runUserEvent(self_, event); }

protected:
    double containerUnitsX() const;
    double containerUnitsY() const;
    // Event plumbing for ControlT; each returns true when the event was handled here.
    bool handleKeyPress(QKeyEvent* e);
    void handleKeyRelease(QKeyEvent* e);
    void handleMouse(QMouseEvent* e, int kind);
    void handleDragEnter(QDragMoveEvent* e);
    void handleDrop(QDropEvent* e);
    virtual bool firesOwnClick() const { return false; }
    virtual bool isCommandButton() const { return false; }
    // A single-selection list runs MouseDown once its press has selected the row under the
    // pointer, so the handler reads the row just clicked.
    virtual bool mouseDownAfterPress() const { return false; }

    QWidget* self_;
    qint64 hwnd_ = 0;
    int helpContextId_ = 0;
    int dropMode_ = kOLEDropNone;
    long foreColor_ = kWindowText;
    long backColor_ = kButtonFace;
    bool pressedInside_ = false;
    int dragMode_ = kManual;
    // A drag that begins during a press takes the press: the widget's own handling is skipped.
    bool pressStartedDrag();
    // The press being handled, and its release when that came meanwhile (a DoEvents in
    // MouseDown lets it in): a drag begun then has already ended.
    struct PressState {
        bool inPress = false;
        bool released = false;
        bool dragTookIt = false;
        QPoint releaseAt;   // global
    };
    PressState press_;
    class PressScope {
    public:
        explicit PressScope(Control& c) : c_(c), outer_(c.press_) { c_.press_ = {true, false, false, {}}; }
        ~PressScope() { c_.press_ = outer_; }
        PressScope(const PressScope&) = delete;
        PressScope& operator=(const PressScope&) = delete;

    private:
        Control& c_;
        PressState outer_;
    };
    void noteRelease(const QMouseEvent* e);
};

enum MouseKind { MousePress = 0, MouseRelease = 1, MouseMoveKind = 2, MouseDouble = 3 };

// A Qt widget with the toolkit's events.
template <class Base>
class ControlT : public Base, public Control {
public:
    explicit ControlT(QWidget* parent) : Base(containerFor(parent)), Control(this) { Base::show(); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // An Alt chord that is no access key is the form's to see, never typing.
        if (!handleKeyPress(e) && !isAltChord(*e))
            Base::keyPressEvent(e);
        e->accept(); // never propagate: the form has already seen the key
    }
    bool event(QEvent* e) override
    {
        if constexpr (std::is_base_of_v<QAbstractButton, Base>) {
            if (clickOnAccessKey(this, e))
                return true;
        }
        return Base::event(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        handleKeyRelease(e);
        if (e->isAccepted())
            return;
        Base::keyReleaseEvent(e);
        e->accept();
    }
    // Mouse events stop at the control under the pointer: Qt would pass an event the base
    // widget ignores on to the container and the form, running their handlers as well.
    void mousePressEvent(QMouseEvent* e) override
    {
        const PressScope press(*this);
        const bool after = mouseDownAfterPress();
        if (!inDoubleClick_ && !after)
            handleMouse(e, MousePress);
        if (!pressStartedDrag())
            Base::mousePressEvent(e);
        if (!inDoubleClick_ && after)
            handleMouse(e, MousePress);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        noteRelease(e);
        if constexpr (std::is_base_of_v<QAbstractButton, Base>) {
            // MouseUp runs before Click; a focus change inside MouseUp makes Qt drop the
            // press, but the click still happened.
            const bool clicks = e->button() == Qt::LeftButton && this->isDown() && this->hitButton(e->position().toPoint());
            handleMouse(e, MouseRelease);
            const bool dropped = clicks && !this->isDown();
            Base::mouseReleaseEvent(e);
            if (dropped)
                this->click();
        } else {
            handleMouse(e, MouseRelease);
            Base::mouseReleaseEvent(e);
        }
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        handleMouse(e, MouseMoveKind);
        Base::mouseMoveEvent(e);
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // The second press of a double click comes as this event alone: it gives DblClick, and
        // its release MouseUp, but no second MouseDown or Click. Buttons click again, as a press.
        inDoubleClick_ = !std::is_base_of_v<QAbstractButton, Base>;
        Base::mouseDoubleClickEvent(e);
        inDoubleClick_ = false;
        handleMouse(e, MouseDouble);
        e->accept();
    }
    void focusInEvent(QFocusEvent* e) override
    {
        Base::focusInEvent(e);
        if (GotFocus)
            fire(GotFocus);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        Base::focusOutEvent(e);
        if (LostFocus)
            fire(LostFocus);
    }
    void dragEnterEvent(QDragEnterEvent* e) override { handleDragEnter(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { handleDragEnter(e); }
    void dropEvent(QDropEvent* e) override { handleDrop(e); }

private:
    bool inDoubleClick_ = false;
};

// ---- Command button -----------------------------------------------------------------------
class CommandButton : public ControlT<QPushButton> {
public:
    explicit CommandButton(QWidget* parent, const QString& caption = {});
    ~CommandButton() override;
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool Default() const { return default_; }
    void setDefault(bool on);   // Enter clicks it
    bool Cancel() const { return cancel_; }
    void setCancel(bool on);    // Esc clicks it
    // Setting Value to true clicks the button, as the user would.
    void setValue(bool on);

protected:
    bool isCommandButton() const override { return true; }
    // While it has the focus it is drawn as the default button: Enter presses it.
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QString caption_;
    bool default_ = false;
    bool cancel_ = false;
};

// ---- Label ----------------------------------------------------------------------------------
class Label : public ControlT<QLabel> {
public:
    explicit Label(QWidget* parent, const QString& caption = {});
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    bool WordWrap() const { return wordWrap(); }
    void setWordWrap(bool on) { QLabel::setWordWrap(on); }
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    void setBackStyle(int style); // 0 transparent, 1 opaque
    void setBackColor(long color) override;
    void setForeColor(long color) override;
    // "&" marks an access key unless UseMnemonic is off; "&&" is a literal "&".
    void setUseMnemonic(bool on);
    bool isLightweight() const override { return true; }

protected:
    bool firesOwnClick() const override { return true; }
    bool event(QEvent* e) override;

private:
    void applyText();
    QString caption_;
    int alignment_ = kLeftJustify;
    bool autoSize_ = false;
    bool useMnemonic_ = true;
};

// ---- Text box -------------------------------------------------------------------------------
class TextBox : public ControlT<QLineEdit> {
public:
    explicit TextBox(QWidget* parent, const QString& text = {});
    QString Text() const { return text(); }
    void setText(const QString& t) { QLineEdit::setText(t); }
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int n);      // 0 = no limit
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const { return selectedText(); }
    void setSelText(const QString& text);
    bool Locked() const { return isReadOnly(); }
    void setLocked(bool on) { setReadOnly(on); }
    void setPasswordChar(const QString& c);
    void setAlignment(int a);

    std::function<void()> Change;  // the text changed, by the user or by code

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int maxLength_ = 0;
    // The selection the box had when the focus left it, until text or selection change.
    struct KeptSelection {
        int anchor = -1;
        int cursor = -1;
    } kept_;
};

// ---- Check box ------------------------------------------------------------------------------
class CheckBox : public ControlT<QCheckBox> {
public:
    explicit CheckBox(QWidget* parent, const QString& caption = {});
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    int Value() const;             // 0 unchecked, 1 checked, 2 grayed
    void setValue(int v);          // fires Click when the value changes

protected:
    void nextCheckState() override;

private:
    QString caption_;
};

// ---- Option button --------------------------------------------------------------------------
// Option buttons with the same container form one group.
class OptionButton : public ControlT<QRadioButton> {
public:
    explicit OptionButton(QWidget* parent, const QString& caption = {});
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool Value() const { return isChecked(); }
    void setValue(bool on);        // true selects it (the others of the group clear) and fires Click

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The next (or previous) option of the group in the tab order, round past the ends.
    OptionButton* neighbour(bool forward) const;
    QString caption_;
};

// ---- Frame ----------------------------------------------------------------------------------
class Frame : public ControlT<QGroupBox> {
public:
    explicit Frame(QWidget* parent, const QString& caption = {});
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // A frame drawn as a panel; one that holds windowed controls is a window of its own.
    bool isLightweight() const override;
    // Fills the whole frame, caption row included.
    void setBackColor(long color) override;

protected:
    bool event(QEvent* e) override;

private:
    QString caption_;
    // The siblings made before this frame: it lies above the windowed ones among them once
    // it turns out to hold windowed controls.
    QSet<const QObject*> earlier_;
    bool restacked_ = false;
};

// ---- Scroll bars ----------------------------------------------------------------------------
// Min, Max, Value, SmallChange and LargeChange are 16-bit: a value outside -32768..32767
// raises Error 6 (overflow); Value outside Min..Max, or SmallChange/LargeChange outside
// 1..32767, raise Error 380 (invalid property value). Min may exceed Max (reversed bar).
// A new Min or Max that leaves Value outside moves Value and fires Change.
// A bar takes the focus by Tab, by a click and by the wheel; while it has it, the arrows step SmallChange
// and Page Up/Down LargeChange (Left, Up and Page Up toward Min), Home and End go to Min and Max.
class ScrollBar : public ControlT<QScrollBar> {
public:
    ScrollBar(QWidget* parent, Qt::Orientation orientation);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    int SmallChange() const { return small_; }
    int LargeChange() const { return large_; }
    void setMin(int v);
    void setMax(int v);
    void setValue(int v);
    void setSmallChange(int v);
    void setLargeChange(int v);

    std::function<void()> Change;  // Value changed (arrows, page, thumb released, code)
    std::function<void()> Scroll;  // thumb dragged

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void sync();
    void valueFromUser(int v);
    // After a new Min or Max: moves Value inside the range (firing Change) and syncs the bar.
    void keepValueInRange();
    int min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
    int firedValue_ = 0;
    bool syncing_ = false;
};

class HScrollBar : public ScrollBar {
public:
    explicit HScrollBar(QWidget* parent) : ScrollBar(parent, Qt::Horizontal) {}
};
class VScrollBar : public ScrollBar {
public:
    explicit VScrollBar(QWidget* parent) : ScrollBar(parent, Qt::Vertical) {}
};

// ---- Timer ----------------------------------------------------------------------------------
// Fires OnTimer every Interval milliseconds while Enabled and Interval > 0. Setting either
// restarts the count. A handler that lets events run is not entered a second time.
class Timer : public QObject {
public:
    explicit Timer(QObject* parent = nullptr, int intervalMs = 0, bool enabled = true);
    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

    std::function<void()> OnTimer;

private:
    void restart();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
    bool running_ = false;
};

} // namespace ui
