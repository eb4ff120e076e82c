#include "ui/Controls.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QUrl>
#include <cmath>

#include "platform/Error.h"
#include "platform/Paths.h"
#include "ui/Keys.h"

namespace ui {

namespace {
void check16(int v)
{
    if (v < -32768 || v > 32767)
        throw platform::Error(platform::err::Overflow);
}

QString withoutMnemonics(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

bool hasAccessKey(const QString& s)
{
    for (int i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != QLatin1Char('&'))
            continue;
        if (s[i + 1] != QLatin1Char('&'))
            return true;
        ++i;
    }
    return false;
}

Qt::Alignment alignmentFor(int a)
{
    switch (a) {
    case kRightJustify: return Qt::AlignRight;
    case kCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}
} // namespace

QWidget* containerFor(QWidget* parent)
{
    if (auto* f = dynamic_cast<Form*>(parent))
        return f->client();
    return parent;
}

void stackAsLightweight(QWidget* w)
{
    QWidget* parent = w->parentWidget();
    if (!parent)
        return;
    // Children are listed bottom to top: go just under the lowest windowed sibling.
    for (QObject* o : parent->children()) {
        auto* sibling = qobject_cast<QWidget*>(o);
        if (!sibling || sibling == w || sibling->isWindow())
            continue;
        const auto* c = dynamic_cast<const Control*>(sibling);
        if (c && c->isLightweight())
            continue;
        w->stackUnder(sibling);
        return;
    }
}

bool clickOnAccessKey(QAbstractButton* button, QEvent* e)
{
    if (e->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(e)->isAmbiguous())
        return false;
    if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
        button->setFocus(Qt::ShortcutFocusReason);
    button->click();
    return true;
}

int buttonFromQt(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
    }
}

int buttonsFromQt(Qt::MouseButtons b)
{
    int r = 0;
    if (b & Qt::LeftButton)
        r |= kLeftButton;
    if (b & Qt::RightButton)
        r |= kRightButton;
    if (b & Qt::MiddleButton)
        r |= kMiddleButton;
    return r;
}

// ---- Control ------------------------------------------------------------------------------

Control::Control(QWidget* self) : self_(self)
{
    hwnd_ = assignHandle(self);
    self->setMouseTracking(true);
}

Control::~Control() = default;

Form* Control::form() const { return dynamic_cast<Form*>(self_->window()); }

double Control::unitsPerPixelX() const { return Screen::TwipsPerPixelX(); }
double Control::unitsPerPixelY() const { return Screen::TwipsPerPixelY(); }

namespace {
// Units per pixel of the container a control's geometry is measured in, on one axis: its
// form's scale, its container control's, or twips.
double containerUnits(const QWidget* self, bool horizontal)
{
    QWidget* p = self->parentWidget();
    if (auto* f = p ? dynamic_cast<Form*>(p->parentWidget()) : nullptr; f && f->client() == p)
        return horizontal ? f->unitsPerPixelX() : f->unitsPerPixelY();
    if (auto* c = dynamic_cast<Control*>(p))
        return horizontal ? c->unitsPerPixelX() : c->unitsPerPixelY();
    return horizontal ? Screen::TwipsPerPixelX() : Screen::TwipsPerPixelY();
}
} // namespace

double Control::containerUnitsX() const { return containerUnits(self_, true); }
double Control::containerUnitsY() const { return containerUnits(self_, false); }

double Control::Left() const { return self_->x() * containerUnitsX(); }
double Control::Top() const { return self_->y() * containerUnitsY(); }
double Control::Width() const { return self_->width() * containerUnitsX(); }
double Control::Height() const { return self_->height() * containerUnitsY(); }

void Control::setLeft(double v) { self_->move(int(std::lround(v / containerUnitsX())), self_->y()); }
void Control::setTop(double v) { self_->move(self_->x(), int(std::lround(v / containerUnitsY()))); }

void Control::setWidth(double v)
{
    if (v < 0)
        throw platform::Error(platform::err::InvalidPropertyValue);
    self_->resize(int(std::lround(v / containerUnitsX())), self_->height());
}

void Control::setHeight(double v)
{
    if (v < 0)
        throw platform::Error(platform::err::InvalidPropertyValue);
    self_->resize(self_->width(), int(std::lround(v / containerUnitsY())));
}

void Control::Move(double left, double top, double width, double height)
{
    const double ux = containerUnitsX(), uy = containerUnitsY();
    const int w = width < 0 ? self_->width() : int(std::lround(width / ux));
    const int h = height < 0 ? self_->height() : int(std::lround(height / uy));
    self_->setGeometry(int(std::lround(left / ux)), int(std::lround(top / uy)), w, h);
}

bool Control::Visible() const { return !self_->isHidden(); }
bool Control::Enabled() const { return self_->isEnabled(); }

void Control::SetFocus()
{
    // The original refuses focus for a control that cannot take it.
    if (!self_->isEnabled() || !self_->isVisible())
        throw platform::Error(platform::err::InvalidCall);
    self_->setFocus(Qt::OtherFocusReason);
}

QString Control::ToolTipText() const { return self_->toolTip(); }
void Control::setToolTipText(const QString& text) { self_->setToolTip(text); }

void Control::setOLEDropMode(int mode)
{
    dropMode_ = mode;
    self_->setAcceptDrops(mode == kOLEDropManual);
}

void Control::setFontName(const QString& name)
{
    QFont f = self_->font();
    f.setFamily(name);
    self_->setFont(f);
}

void Control::setFontSize(double points)
{
    QFont f = self_->font();
    f.setPointSizeF(points);
    self_->setFont(f);
}

void Control::setFontBold(bool bold)
{
    QFont f = self_->font();
    f.setBold(bold);
    self_->setFont(f);
}

bool Control::FontBold() const { return self_->font().bold(); }

void Control::setForeColor(long color)
{
    foreColor_ = color;
    // Enabled only: a disabled caption keeps the application's engraved grey.
    QPalette p = self_->palette();
    const QColor c = toQColor(color);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(g, role, c);
    self_->setPalette(p);
}

void Control::setBackColor(long color)
{
    backColor_ = color;
    QPalette p = self_->palette();
    const QColor c = toQColor(color);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    self_->setPalette(p);
    self_->setAutoFillBackground(true);
}

bool Control::handleKeyPress(QKeyEvent* e)
{
    Form::KeyHandlers h;
    h.keyDown = &KeyDown;
    h.keyPress = &KeyPress;
    h.helpContextId = helpContextId_;
    h.isCommandButton = isCommandButton();
    h.button = dynamic_cast<CommandButton*>(this);
    if (Form* f = form())
        return f->routeKeyPress(e, h);
    int code = keyCodeFromEvent(*e);
    if (KeyDown && code) {
        fire([&] { KeyDown(code, shiftFromModifiers(e->modifiers())); });
        if (code == 0)
            return true;
    }
    return false;
}

void Control::handleKeyRelease(QKeyEvent* e)
{
    bool consumed = false;
    if (Form* f = form())
        consumed = f->routeKeyRelease(e, &KeyUp);
    e->setAccepted(consumed);
}

void Control::handleMouse(QMouseEvent* e, int kind)
{
    const float x = float(e->position().x() * unitsPerPixelX());
    const float y = float(e->position().y() * unitsPerPixelY());
    const int shift = shiftFromModifiers(e->modifiers());
    switch (kind) {
    case MousePress:
        pressedInside_ = true;
        if (MouseDown)
            fire([&] { MouseDown(buttonFromQt(e->button()), shift, x, y); });
        break;
    case MouseRelease: {
        const bool inside = pressedInside_ && self_->rect().contains(e->position().toPoint());
        pressedInside_ = false;
        if (MouseUp)
            fire([&] { MouseUp(buttonFromQt(e->button()), shift, x, y); });
        if (firesOwnClick() && inside && e->button() == Qt::LeftButton && Click)
            fire(Click);
        break;
    }
    case MouseMoveKind:
        if (MouseMove)
            fire([&] { MouseMove(buttonsFromQt(e->buttons()), shift, x, y); });
        break;
    case MouseDouble:
        if (DblClick)
            fire(DblClick);
        break;
    }
}

namespace {
bool hasFiles(const QMimeData* m)
{
    if (!m || !m->hasUrls())
        return false;
    for (const QUrl& u : m->urls())
        if (u.isLocalFile())
            return true;
    return false;
}
} // namespace

void Control::handleDragEnter(QDragMoveEvent* e)
{
    if (dropMode_ == kOLEDropManual && hasFiles(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

DataObject dataFromMime(const QMimeData* m)
{
    DataObject d;
    if (!m)
        return d;
    // Host paths become drive paths; a file outside every drive stays empty, which the
    // program reports as a name it could not get. A dropped name comes from outside, in any
    // letter case: it names the file its folders spell so.
    for (const QUrl& u : m->urls())
        if (u.isLocalFile())
            d.files.append(platform::spelledAsOnDisk(platform::toWindows(u.toLocalFile())));
    return d;
}

void Control::handleDrop(QDropEvent* e)
{
    if (dropMode_ != kOLEDropManual) {
        e->ignore();
        return;
    }
    DataObject data = dataFromMime(e->mimeData());
    int effect = kDropEffectCopy;
    const float x = float(e->position().x() * unitsPerPixelX());
    const float y = float(e->position().y() * unitsPerPixelY());
    if (OLEDragDrop)
        fire([&] { OLEDragDrop(data, effect, buttonsFromQt(e->buttons()), shiftFromModifiers(e->modifiers()), x, y); });
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

// ---- Command button -----------------------------------------------------------------------

CommandButton::CommandButton(QWidget* parent, const QString& caption) : ControlT<QPushButton>(parent)
{
    setCaption(caption);
    setAutoDefault(false);
    QObject::connect(this, &QAbstractButton::clicked, this, [this] {
        if (Click)
            fire(Click);
    });
}

CommandButton::~CommandButton() = default;

void CommandButton::setCaption(const QString& caption)
{
    caption_ = caption;
    setText(caption);
}

void CommandButton::setDefault(bool on)
{
    default_ = on;
    if (Form* f = form())
        f->setDefaultButton(this, on);
    else
        QPushButton::setDefault(on);
}

void CommandButton::focusInEvent(QFocusEvent* e)
{
    if (Form* f = form())
        f->drawDefaultButton(this);
    ControlT<QPushButton>::focusInEvent(e);
}

void CommandButton::focusOutEvent(QFocusEvent* e)
{
    // The focus going to another control gives the form's default button back its look; a
    // window in front (a box, a menu) leaves the look as it is, for the focus comes back here.
    const Qt::FocusReason r = e->reason();
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
        if (Form* f = form())
            f->drawDefaultButton(nullptr);
    ControlT<QPushButton>::focusOutEvent(e);
}

void CommandButton::setCancel(bool on)
{
    cancel_ = on;
    if (Form* f = form())
        f->setCancelButton(this, on);
}

void CommandButton::setValue(bool on)
{
    if (on && Click)
        Click();
}

// ---- Label --------------------------------------------------------------------------------

Label::Label(QWidget* parent, const QString& caption) : ControlT<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
    QLabel::setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCaption(caption);
    stackAsLightweight(this);
}

void Label::setCaption(const QString& caption)
{
    caption_ = caption;
    applyText();
}

void Label::applyText()
{
    // QLabel shows and grabs an access key only while it has a buddy; the control that takes
    // the focus is looked up when the key comes (see event()), so the label stands in itself.
    const bool accessKey = useMnemonic_ && hasAccessKey(caption_);
    setBuddy(accessKey ? this : nullptr);
    setText(accessKey || !useMnemonic_ ? caption_ : withoutMnemonics(caption_));
    if (autoSize_)
        adjustSize();
}

void Label::setAlignment(int a)
{
    alignment_ = a;
    QLabel::setAlignment(alignmentFor(a) | Qt::AlignTop);
}

void Label::setAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        adjustSize();
}

void Label::setBackStyle(int style) { setAutoFillBackground(style == 1); }

void Label::setBackColor(long color)
{
    Control::setBackColor(color);
}

void Label::setForeColor(long color) { Control::setForeColor(color); }

void Label::setUseMnemonic(bool on)
{
    useMnemonic_ = on;
    applyText();
}

bool Label::event(QEvent* e)
{
    if (e->type() != QEvent::Shortcut)
        return ControlT<QLabel>::event(e);
    // A label takes no focus: its access key moves it to the next control in the tab order
    // that can take it, without clicking that control.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() == window() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(window()) && !w->focusProxy()) {
            w->setFocus(Qt::ShortcutFocusReason);
            break;
        }
    }
    return true;
}

// ---- Text box -----------------------------------------------------------------------------

TextBox::TextBox(QWidget* parent, const QString& text) : ControlT<QLineEdit>(parent)
{
    QLineEdit::setMaxLength(65535);
    QLineEdit::setText(text);
    QObject::connect(this, &QLineEdit::textChanged, this, [this] {
        if (Change)
            fire(Change);
    });
    const auto forget = [this] { kept_ = {}; };
    QObject::connect(this, &QLineEdit::textChanged, this, forget);
    QObject::connect(this, &QLineEdit::selectionChanged, this, forget);
    QObject::connect(this, &QLineEdit::cursorPositionChanged, this, forget);
}

// The box keeps its selection while the focus is elsewhere, only out of sight, and shows it
// again when code gives it the focus back: a dialog that selects its text and later returns
// the focus there has the digits typed next replace it. Qt drops the selection instead.
void TextBox::focusOutEvent(QFocusEvent* e)
{
    KeptSelection kept;
    if (hasSelectedText()) {
        kept.cursor = cursorPosition();
        kept.anchor = kept.cursor == selectionStart() ? selectionEnd() : selectionStart();
    }
    QLineEdit::focusOutEvent(e);
    kept_ = kept;
    // LostFocus after, so that what it does to the text or the selection wins.
    if (LostFocus)
        fire(LostFocus);
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    const KeptSelection kept = kept_;
    ControlT<QLineEdit>::focusInEvent(e);
    // Tab and access keys select the whole text as ever; a click places the caret itself.
    const Qt::FocusReason r = e->reason();
    if (kept.anchor >= 0 && r != Qt::TabFocusReason && r != Qt::BacktabFocusReason && r != Qt::ShortcutFocusReason &&
        !hasSelectedText() && hasFocus()) {
        setCursorPosition(kept.anchor);
        cursorForward(true, kept.cursor - kept.anchor);
    }
    kept_ = {};
}

void TextBox::setMaxLength(int n)
{
    if (n < 0)
        throw platform::Error(platform::err::InvalidPropertyValue);
    maxLength_ = n;
    QLineEdit::setMaxLength(n == 0 ? 65535 : n);
}

int TextBox::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TextBox::setSelStart(int start)
{
    if (start < 0)
        throw platform::Error(platform::err::InvalidPropertyValue);
    setCursorPosition(std::min(start, int(text().size())));
}

int TextBox::SelLength() const { return int(selectedText().size()); }

void TextBox::setSelLength(int length)
{
    if (length < 0)
        throw platform::Error(platform::err::InvalidPropertyValue);
    const int start = SelStart();
    const int n = std::min(length, int(text().size()) - start);
    if (n <= 0)
        setCursorPosition(start);
    else
        setSelection(start, n);
}

void TextBox::setSelText(const QString& t) { insert(t); }

void TextBox::setPasswordChar(const QString& c) { setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password); }

void TextBox::setAlignment(int a) { QLineEdit::setAlignment(alignmentFor(a) | Qt::AlignVCenter); }

// ---- Check box ----------------------------------------------------------------------------

CheckBox::CheckBox(QWidget* parent, const QString& caption) : ControlT<QCheckBox>(parent)
{
    setCaption(caption);
    QObject::connect(this, &QAbstractButton::clicked, this, [this] {
        if (Click)
            fire(Click);
    });
}

void CheckBox::setCaption(const QString& caption)
{
    caption_ = caption;
    setText(caption);
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return kChecked;
    case Qt::PartiallyChecked: return kGrayed;
    default: return kUnchecked;
    }
}

void CheckBox::setValue(int v)
{
    if (v < 0 || v > 2)
        throw platform::Error(platform::err::InvalidPropertyValue);
    if (v == Value())
        return;
    if (v == kGrayed)
        setTristate(true);
    setCheckState(v == kChecked ? Qt::Checked : v == kGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    if (Click)
        Click();
}

void CheckBox::nextCheckState()
{
    // A click checks a grayed box and toggles otherwise; the user never makes it grayed.
    const bool check = checkState() != Qt::Checked;
    setTristate(false);
    setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

// ---- Option button ------------------------------------------------------------------------

OptionButton::OptionButton(QWidget* parent, const QString& caption) : ControlT<QRadioButton>(parent)
{
    setCaption(caption);
    // Tab stops at the selected option of a group only; a click still gives any the focus.
    QObject::connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (!on || !parentWidget())
            return;
        for (QObject* o : parentWidget()->children())
            if (auto* b = dynamic_cast<OptionButton*>(o))
                b->setFocusPolicy(b == this ? Qt::StrongFocus : Qt::ClickFocus);
    });
    QObject::connect(this, &QAbstractButton::clicked, this, [this] {
        if (Click)
            fire(Click);
    });
}

OptionButton* OptionButton::neighbour(bool forward) const
{
    const auto step = [forward](const QWidget* w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget* w = step(this); w && w != this; w = step(w)) {
        auto* o = dynamic_cast<OptionButton*>(w);
        if (o && o->parentWidget() == parentWidget() && o->isEnabled() && o->isVisibleTo(window()))
            return o;
    }
    return nullptr;
}

// Every arrow key moves to the next option of the group (Down and Right) or the previous one
// (Up and Left) in the tab order, round past the ends, and chooses it. Qt would look for a
// neighbour on the screen in the arrow's direction only. The focus goes there first and Click
// runs after, as after a mouse click, so that a Click sending the focus elsewhere (back to the
// text box the option qualifies) keeps it there.
void OptionButton::keyPressEvent(QKeyEvent* e)
{
    const int k = e->key();
    if (k != Qt::Key_Up && k != Qt::Key_Down && k != Qt::Key_Left && k != Qt::Key_Right) {
        ControlT<QRadioButton>::keyPressEvent(e);
        return;
    }
    if (!handleKeyPress(e)) {
        if (const QPointer<OptionButton> next = neighbour(k == Qt::Key_Down || k == Qt::Key_Right)) {
            next->setFocus(Qt::TabFocusReason);
            if (next)
                next->click();
        }
    }
    e->accept();
}

void OptionButton::setCaption(const QString& caption)
{
    caption_ = caption;
    setText(caption);
}

void OptionButton::setValue(bool on)
{
    if (on == isChecked())
        return;
    if (on) {
        setChecked(true);
        if (Click)
            Click();
    } else {
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    }
}

// ---- Frame --------------------------------------------------------------------------------

Frame::Frame(QWidget* parent, const QString& caption) : ControlT<QGroupBox>(parent)
{
    setCaption(caption);
    // Opaque: a picture beneath the frame shows only outside it. Until a colour of its own is
    // set it takes its container's, as the system's button face matched the dialogs' grey.
    setAutoFillBackground(true);
    if (parentWidget())
        for (const QObject* o : parentWidget()->children())
            if (o != this)
                earlier_.insert(o);
    stackAsLightweight(this);
}

bool Frame::event(QEvent* e)
{
    // Its controls are known by the first show: a frame holding windowed controls is stacked
    // as a window made when it was, above the windowed siblings made before it.
    if (e->type() == QEvent::Show && !restacked_ && parentWidget() && !isLightweight()) {
        restacked_ = true;
        QWidget* firstLater = nullptr;
        for (QObject* o : parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(o);
            if (!sibling || sibling == this || sibling->isWindow() || earlier_.contains(o))
                continue;
            const auto* c = dynamic_cast<const Control*>(sibling);
            if (c && c->isLightweight())
                continue;
            firstLater = sibling;
            break;
        }
        if (firstLater)
            stackUnder(firstLater);
        else
            raise();
        earlier_.clear();
    }
    return ControlT<QGroupBox>::event(e);
}

void Frame::setBackColor(long color)
{
    // The window colour alone: the frame's text boxes and lists keep their own white.
    backColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color));
    setPalette(p);
    setAutoFillBackground(true);
}

bool Frame::isLightweight() const
{
    for (QObject* o : children())
        if (const auto* c = dynamic_cast<const Control*>(o); c && !c->isLightweight())
            return false;
    return true;
}

void Frame::setCaption(const QString& caption)
{
    caption_ = caption;
    setTitle(caption);
}

// ---- Scroll bar ---------------------------------------------------------------------------

ScrollBar::ScrollBar(QWidget* parent, Qt::Orientation orientation) : ControlT<QScrollBar>(parent)
{
    setOrientation(orientation);
    setTracking(false);
    // The wheel turned over a bar gives it the focus as a click does: the person works on the
    // bar, and Enter then answers the form's default button.
    setFocusPolicy(Qt::WheelFocus);
    sync();
    QObject::connect(this, &QAbstractSlider::valueChanged, this, [this](int v) {
        if (!syncing_)
            valueFromUser(v);
    });
    QObject::connect(this, &QAbstractSlider::sliderMoved, this, [this](int v) {
        if (syncing_)
            return;
        value_ = v;
        if (Scroll)
            fire(Scroll);
    });
}

void ScrollBar::sync()
{
    syncing_ = true;
    setRange(std::min(min_, max_), std::max(min_, max_));
    setInvertedAppearance(min_ > max_);
    setSingleStep(small_);
    setPageStep(large_);
    QScrollBar::setValue(value_);
    syncing_ = false;
}

void ScrollBar::valueFromUser(int v)
{
    if (v == value_ && v == firedValue_)
        return;
    value_ = v;
    firedValue_ = v;
    if (Change)
        fire(Change);
}

void ScrollBar::setValue(int v)
{
    check16(v);
    if (v < std::min(min_, max_) || v > std::max(min_, max_))
        throw platform::Error(platform::err::InvalidPropertyValue);
    if (v == value_)
        return;
    value_ = v;
    firedValue_ = v;
    sync();
    if (Change)
        Change();
}

namespace {
int clampTo(int v, int a, int b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }

// SmallChange and LargeChange: 16-bit and at least 1.
void checkStep(int v)
{
    check16(v);
    if (v < 1)
        throw platform::Error(platform::err::InvalidPropertyValue);
}
} // namespace

void ScrollBar::keepValueInRange()
{
    const int nv = clampTo(value_, min_, max_);
    const bool changed = nv != value_;
    value_ = nv;
    sync();
    if (changed) {
        firedValue_ = nv;
        if (Change)
            Change();
    }
}

void ScrollBar::setMin(int v)
{
    check16(v);
    min_ = v;
    keepValueInRange();
}

void ScrollBar::setMax(int v)
{
    check16(v);
    max_ = v;
    keepValueInRange();
}

void ScrollBar::setSmallChange(int v)
{
    checkStep(v);
    small_ = v;
    sync();
}

void ScrollBar::setLargeChange(int v)
{
    checkStep(v);
    large_ = v;
    sync();
}

void ScrollBar::keyPressEvent(QKeyEvent* e)
{
    const bool routed = handleKeyPress(e);
    e->accept(); // never propagate: the form has already seen the key
    if (routed)
        return;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QScrollBar::keyPressEvent(e);
        e->accept();
        return;
    }
    // Steps count from Min toward Max, also on a bar whose Min exceeds its Max.
    const int toMax = min_ <= max_ ? 1 : -1;
    int target;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: target = value_ - toMax * small_; break;
    case Qt::Key_Right:
    case Qt::Key_Down: target = value_ + toMax * small_; break;
    case Qt::Key_PageUp: target = value_ - toMax * large_; break;
    case Qt::Key_PageDown: target = value_ + toMax * large_; break;
    case Qt::Key_Home: target = min_; break;
    case Qt::Key_End: target = max_; break;
    default:
        QScrollBar::keyPressEvent(e);
        e->accept();
        return;
    }
    // Through the bar itself, so that Change fires as for a click on an arrow.
    QScrollBar::setValue(clampTo(target, min_, max_));
}

void ScrollBar::paintEvent(QPaintEvent* e)
{
    QScrollBar::paintEvent(e);
    if (!hasFocus())
        return;
    // A bar with the focus shows it on its thumb.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this).adjusted(2, 2, -2, -2);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
}

// ---- Timer --------------------------------------------------------------------------------

Timer::Timer(QObject* parent, int intervalMs, bool enabled) : QObject(parent), interval_(intervalMs), enabled_(enabled)
{
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (running_ || !OnTimer)
            return;
        running_ = true;
        // The handler's DoEvents may delete the form that owns this timer (runUserEvent keeps
        // its own copy of the handler): touch this timer afterwards only if it still exists.
        const QPointer<Timer> self(this);
        runUserEvent(this, OnTimer);
        if (self)
            running_ = false;
    });
    restart();
}

void Timer::setInterval(int ms)
{
    if (ms < 0 || ms > 65535)
        throw platform::Error(platform::err::InvalidPropertyValue);
    interval_ = ms;
    restart();
}

void Timer::setEnabled(bool on)
{
    enabled_ = on;
    restart();
}

void Timer::restart()
{
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

} // namespace ui
