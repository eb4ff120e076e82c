#include "ui/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHideEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <cmath>

#include "platform/Help.h"
#include "platform/WindowTable.h"
#include "ui/Controls.h"
#include "ui/HelpWindow.h"
#include "ui/Keys.h"
#include "ui/Menu.h"
#include "ui/TypeAhead.h"
#include "ui/X11Hints.h"

namespace ui {

namespace {
std::vector<Form*>& registry()
{
    static std::vector<Form*> forms;
    return forms;
}
Form* g_active = nullptr;
std::function<void()> g_lastFormUnloaded;
// Counts the forms shown, so that a modal dialog knows which ones it opened.
quint64 g_showSerial = 0;
} // namespace

quint64 Form::showSerialNow() { return g_showSerial; }

void setLastFormUnloadedHandler(std::function<void()> handler) { g_lastFormUnloaded = std::move(handler); }

std::vector<Form*> Forms() { return registry(); }

Form* findForm(const QString& name)
{
    for (Form* f : registry())
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

Form* Screen::ActiveForm() { return g_active; }

void destroyAllForms()
{
    const auto forms = registry();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        (*it)->destroyWithoutHandlers();
}

// The client area: mouse, clicks and drops of the form itself.
class FormClient : public QWidget {
public:
    explicit FormClient(Form* f) : QWidget(f), form_(f)
    {
        setMouseTracking(true);
        setAutoFillBackground(true);
        // A click on the bare form leaves the focus with the control that has it.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        pressed_ = true;
        send(e, [&](float x, float y, int s) { form_->Form_MouseDown(buttonFromQt(e->button()), s, x, y); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const bool inside = pressed_ && rect().contains(e->position().toPoint());
        pressed_ = false;
        send(e, [&](float x, float y, int s) { form_->Form_MouseUp(buttonFromQt(e->button()), s, x, y); });
        if (inside && e->button() == Qt::LeftButton)
            runUserEvent(form_, [this] { form_->Form_Click(); });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        send(e, [&](float x, float y, int s) { form_->Form_MouseMove(buttonsFromQt(e->buttons()), s, x, y); });
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { runUserEvent(form_, [this] { form_->Form_DblClick(); }); }
    void dragEnterEvent(QDragEnterEvent* e) override { offer(e); }
    void dragMoveEvent(QDragMoveEvent* e) override { offer(e); }
    void offer(QDragMoveEvent* e)
    {
        if (form_->OLEDropMode() == kOLEDropManual && e->mimeData() && e->mimeData()->hasUrls())
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override
    {
        DataObject data = dataFromMime(e->mimeData());
        int effect = kDropEffectCopy;
        const float x = float(e->position().x() * form_->unitsPerPixelX());
        const float y = float(e->position().y() * form_->unitsPerPixelY());
        runUserEvent(form_, [&] {
            form_->Form_OLEDragDrop(data, effect, buttonsFromQt(e->buttons()), shiftFromModifiers(e->modifiers()), x, y);
        });
        e->acceptProposedAction();
    }

private:
    template <class F>
    void send(QMouseEvent* e, F&& f)
    {
        const float x = float(e->position().x() * form_->unitsPerPixelX());
        const float y = float(e->position().y() * form_->unitsPerPixelY());
        const int s = shiftFromModifiers(e->modifiers());
        runUserEvent(form_, [&] { f(x, y, s); });
    }
    Form* form_;
    bool pressed_ = false;
};

namespace {
// What identifies a key from its press to its release, whatever Shift did meanwhile.
int keyIdentity(const QKeyEvent& e)
{
    if (e.nativeScanCode() != 0)
        return 0x1000000 | int(e.nativeScanCode() & 0xFFFF);
    if (const int code = keyCodeFromEvent(e))
        return code;
    return 0x2000000 | (e.key() & 0xFFFFFF);
}
} // namespace

// Notes every key that goes down in a form, also those a shortcut takes before any widget
// sees the press.
class KeyDownWatch : public QObject {
public:
    static void install()
    {
        static KeyDownWatch* watch = nullptr;
        if (!watch && qApp) {
            watch = new KeyDownWatch;
            watch->moveToThread(qApp->thread());
            qApp->installEventFilter(watch);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
            if (auto* w = qobject_cast<QWidget*>(watched))
                if (auto* f = qobject_cast<Form*>(w->window()))
                    f->keysDown_.insert(keyIdentity(*static_cast<QKeyEvent*>(e)));
        }
        return false;
    }
};

Form::Form(const QString& name, QWidget* parent) : QMainWindow(parent)
{
    KeyDownWatch::install();
    // After the watch, so that it sees a held key only when it is handled.
    typeahead::install();
    setObjectName(name);
    setWindowTitle(name);
    setFont(defaultFont());
    client_ = new FormClient(this);
    setCentralWidget(client_);
    setBackColor(backColor_);
    resize(400, 300);
}

Form::~Form()
{
    if (loaded_) {
        auto& r = registry();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
        if (clearSlot_)
            clearSlot_();
        if (hwnd_)
            platform::unregisterWindow(hwnd_);
    }
    if (g_active == this)
        g_active = nullptr;
}

// ---- Life cycle -----------------------------------------------------------------------------

void Form::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    registry().push_back(this);
    // Loaded windows are found by caption from other processes, hidden or not.
    hwnd_ = platform::registerWindow(Caption());
    QPointer<Form> self(this);
    loading_ = true;
    try {
        Form_Load();
    } catch (...) {
        if (self)
            self->loading_ = false;
        throw;
    }
    if (self)
        loading_ = false;
}

void Form::recordOwners(Form* opener)
{
    // Shown again from one of its own handlers (hidden by a command that then changed its
    // mind): it still belongs to the window it belonged to.
    if (opener == this)
        return;
    owners_.clear();
    if (opener) {
        owners_.emplace_back(opener);
        for (const QPointer<Form>& o : opener->owners_)
            if (o && o != this)
                owners_.push_back(o);
    }
    // A window opened through this one before it was shown (the navigator comes up while the
    // view loads) belongs, through it, to the windows it belongs to now.
    for (Form* f : registry()) {
        auto it = f == this ? f->owners_.end() : std::find(f->owners_.begin(), f->owners_.end(), this);
        if (it == f->owners_.end())
            continue;
        f->owners_.erase(it + 1, f->owners_.end());
        for (const QPointer<Form>& o : owners_)
            if (o && o != f)
                f->owners_.push_back(o);
    }
}

Form* Form::OwnerOnScreen() const
{
    for (const QPointer<Form>& o : owners_)
        if (o && o != this && o->loaded_ && o->isVisible() && !o->givingWay_)
            return o.data();
    return nullptr;
}

Form* Form::onScreenFor(Form* form)
{
    if (!form)
        return nullptr;
    if (form->loaded_ && form->isVisible() && !form->givingWay_)
        return form;
    return form->OwnerOnScreen();
}

void Form::showWindow(Form* owner)
{
    const bool firstShow = shownSerial_ == 0;
    shownSerial_ = ++g_showSerial;
    // The window manager keeps the form above its owner only, so that what the form opens
    // in turn (help, a full view) can come above it.
    winId();
    if (QWindow* w = windowHandle()) {
        QWindow* ownerWindow = nullptr;
        if (owner && owner != this) {
            owner->winId();
            ownerWindow = owner->windowHandle();
        }
        w->setTransientParent(ownerWindow);
    }
    focusFirstInTabOrder(firstShow);
    prepareNativeWindow();
    if (isHidden())
        placeOverOwner(owner);
    show();
    writeOwnerHint(this);
    // Help left open that belongs to this window again comes up with it.
    helpFollowsOwner(this);
    raise();
    activateWindow();
    adoptWaitingWindows();
    typeahead::windowShown();
}

namespace {
// A window of its own or a dialog, shown neither minimised, maximised nor full screen, that the
// window manager frames.
bool framedNormally(const QWidget* w)
{
    return !(w->windowFlags() & Qt::FramelessWindowHint) && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)
        && !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        && !(w->windowHandle() && w->windowHandle()->parent());
}
} // namespace

void Form::placeOverOwner(Form* owner)
{
    // A window that takes the place of one giving way is placed as the window manager places
    // a window on a screen without that one: centred.
    const bool inPlace = !owner && std::any_of(registry().begin(), registry().end(), [this](const Form* f) {
        return f != this && f->givingWay_ && f->isVisible();
    });
    // The window manager's own placement depends on whether it has read the owner hint yet,
    // which is written only after the window is mapped: the place is given, not left to it.
    if ((!owner && !inPlace) || owner == this || testAttribute(Qt::WA_Moved) || !framedNormally(this)) {
        sizeForTheFrameToCome();
        return;
    }
    // A sizable form larger than the work area is cut to it first.
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    const QMargins guess = decoration();
    if (!hasFixedBorder() && !area.isEmpty())
        setWindowSize(size().boundedTo(area.size().shrunkBy(guess)));
    // Its frame, as the window manager draws it, over the owner's frame as the X server has it.
    // Without the server's word, the frame Qt knows of a window on screen: the layer's own guess
    // of it may differ in position and size by the margins it has not learnt yet.
    const QRect over = inPlace ? (screen() ? screen()->geometry() : QRect())
                               : outerFrameOnScreen(owner).value_or(owner->isVisible() ? owner->frameGeometry() : owner->outerRect());
    if (over.isEmpty())
        return;
    // Until the frame exists the place stands as asked; the client keeps its size.
    pendingOuter_ = placeFrameCentred(this, over, guess);
    pendingClient_ = true;
}

void Form::sizeForTheFrameToCome()
{
    if (!pendingOuter_.isValid() || pendingClient_ || !framedNormally(this))
        return;
    const auto m = frameToCome(this);
    if (!m || *m == decoration())
        return;
    frameToCome_ = m;
    setWindowSize(pendingOuter_.size().shrunkBy(*m).expandedTo(QSize(0, 0)));
}

void Form::adoptWaitingWindows()
{
    // A window shown before its owner was (the navigator comes up as the show starts, before
    // the view is on screen) is given to the owner now, and kept above it.
    QWindow* const mine = windowHandle();
    for (Form* f : registry()) {
        QWindow* const w = f != this && f->isVisible() ? f->windowHandle() : nullptr;
        if (!w || !mine || w->transientParent() == mine || f->OwnerOnScreen() != this)
            continue;
        w->setTransientParent(mine);
        writeOwnerHint(f);
        f->raise();
    }
}

bool Form::offersMinimise() const
{
    const Qt::WindowFlags f = windowFlags();
    if (modal_ || (f & Qt::FramelessWindowHint))
        return false;
    if (hasFixedBorder() || (f & Qt::CustomizeWindowHint))
        return bool(f & Qt::WindowMinimizeButtonHint);
    return true;
}

void Form::setTabOrder(std::initializer_list<QWidget*> order)
{
    tabOrder_.assign(order.begin(), order.end());
    for (size_t i = 1; i < tabOrder_.size(); ++i)
        QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
}

void Form::focusFirstInTabOrder(bool firstShow)
{
    // A SetFocus in Form_Load is refused while the form is hidden; the platform then gives the
    // focus to the first control of the tab order that can take it, not to Qt's first widget.
    const auto usable = [this](QWidget* w) { return w && w->window() == this && w->isEnabled() && w->isVisibleTo(this); };
    const auto takes = [&](QWidget* w) { return usable(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy(); };
    if (QWidget* box = typedTextBox_.data(); firstShow && takes(box)) {
        if (auto* line = qobject_cast<QLineEdit*>(box); line && !line->hasSelectedText())
            line->selectAll();
        else if (auto* area = qobject_cast<QPlainTextEdit*>(box); area && !area->textCursor().hasSelection())
            area->selectAll();
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* f = focusWidget(); f && f != this && f != client_ && usable(f))
        return;
    std::vector<QWidget*> order(tabOrder_.begin(), tabOrder_.end());
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        order.push_back(w);
    for (QWidget* w : order)
        if (takes(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void Form::prepareNativeWindow()
{
    // A new native window (first show, or new flags) needs the watch for its frame and the
    // hints Qt does not keep.
    winId();
    if (QWindow* w = windowHandle(); w && w != watchedWindow_) {
        w->installEventFilter(this);
        watchedWindow_ = w;
    }
    if (!showInTaskbar_)
        setSkipTaskbarAndPager(this, true);
    applyBorderHints();
}

void Form::fireActivate()
{
    if (g_active == this || !loaded_)
        return;
    g_active = this;
    const ActingIn in(this);
    // A handler like any other: keys typed into the form while it lets events run (a show
    // placing its first picture) wait until it has returned, rather than meet a form that is
    // still setting itself up.
    const typeahead::CommandScope running;
    Form_Activate();
}

void Form::Show(int modal, Form* owner)
{
    QPointer<Form> self(this);
    Load();
    if (!self || !loaded_)
        throw platform::Error(364, QStringLiteral("Object was unloaded"));
    if (modal != kModal) {
        // A window that stands on its own (it can be minimised) belongs to nobody; a modeless
        // dialog, a tool window or a full-screen view belongs to the window it was opened from.
        if (isHidden() || owner)
            opener_ = owner ? owner : actingForm();
        if (!owner && offersMinimise())
            owners_.clear();
        else if (isHidden() || owner)
            recordOwners(owner ? owner : actingForm());
        showWindow(OwnerOnScreen());
        fireActivate();
        return;
    }
    if (!isHidden())
        throw platform::Error(400, QStringLiteral("Form already displayed; can't show modally"));
    opener_ = owner ? owner : actingForm();
    recordOwners(opener_);
    owner = OwnerOnScreen();
    // The caller waits in the form's loop and goes on with its own forms afterwards.
    const ProgramFrame frame;
    modal_ = true;
    auto finish = [&] {
        if (!self)
            return;
        self->modal_ = false;
        self->modalLoop_ = nullptr;
        self->setWindowModality(Qt::NonModal);
    };
    if (const auto& handler = modalFormHandler()) {
        // As on a desktop, the form is the active window while it is answered: keys sent to
        // it must not meet the shortcuts of the window beneath, whose activation the platform
        // takes away only later. Afterwards that window is made active again, quietly: its
        // Form_Activate does not run inside the caller's Show.
        const QPointer<QWidget> beneath = QApplication::activeWindow();
        const auto giveBack = [&] {
            if (!beneath || beneath == this || !beneath->isVisible() || QApplication::activeWindow() == beneath)
                return;
            Form* const was = g_active;
            g_active = qobject_cast<Form*>(beneath.data());
            QApplication::setActiveWindow(beneath);
            g_active = was;
        };
        try {
            showWindow(owner);
            fireActivate();
            if (self && loaded_)
                QApplication::setActiveWindow(this);
            if (self && loaded_) {
                const typeahead::LoopScope waits(this);
                handler(*this);
            }
        } catch (...) {
            finish();
            giveBack();
            throw;
        }
        finish();
        // The caller goes on only once the form is out of sight, whatever the test did.
        if (self && loaded_ && !isHidden())
            hide();
        giveBack();
        return;
    }
    if (!interactiveDisplay()) {
        // Nobody could ever answer it: refuse rather than wait for ever.
        qWarning("ui: modal form %s shown without a seam on a non-interactive display", qPrintable(Name()));
        finish();
        if (self && loaded_)
            hide();
        return;
    }
    // The window to give the activation back to: the one the user worked in.
    const QPointer<QWidget> opener = QApplication::activeWindow() ? QApplication::activeWindow() : owner;
    const quint64 shownBefore = g_showSerial;
    keepModalWindowsInSight();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop_ = &loop;
    try {
        showWindow(owner);
        keepHelpUsableOver(this);
        fireActivate();
    } catch (...) {
        finish();
        throw;
    }
    if (self && loaded_ && !isHidden()) {
        const typeahead::LoopScope waits(this);
        loop.exec(QEventLoop::DialogExec);
    }
    finish();
    if (self)
        releaseHelpFrom(this);
    if (self && loaded_ && !isHidden())
        return;
    // A window the dialog opened on its way out keeps the activation it was given.
    for (Form* f : Forms())
        if (f != self && f->isVisible() && f->shownSerial_ > shownBefore)
            return;
    returnActivationTo(opener);
}

void Form::Hide()
{
    hide();
}

void Form::setVisible(bool visible)
{
    // The keyboard goes from a window on its way out to the one that takes over before the
    // window leaves the screen: keys typed meanwhile then reach the program, which knows
    // whose they are, instead of nothing while the window manager chooses the next window.
    if (!visible && isVisible() && !changingFlags_)
        handKeyboardOn(this, opener_.data());
    QMainWindow::setVisible(visible);
}

void Form::hideEvent(QHideEvent* e)
{
    QMainWindow::hideEvent(e);
    // A window shown again gets a new frame.
    if (!e->spontaneous()) {
        if (frameKnown_ && !pendingOuter_.isValid()) {
            // It comes back where it was.
            pendingOuter_ = frameGeometry();
            setAttribute(Qt::WA_Moved);
        }
        frameKnown_ = false;
        frameWaited_ = false;
        frameToCome_.reset();
    }
    // Minimising (spontaneous) and flag changes are no hiding of the form.
    if (changingFlags_ || e->spontaneous())
        return;
    // Help left open over it goes to the window it belongs to next.
    releaseHelpFrom(this);
    bringBackMinimisedOwners();
    if (g_active == this)
        g_active = nullptr;
    if (modalLoop_)
        modalLoop_->quit();
}

bool Form::Unload(int unloadMode)
{
    if (!loaded_ || unloading_)
        return true;
    unloading_ = true;
    QPointer<Form> self(this);
    int cancel = 0;
    try {
        Form_QueryUnload(cancel, unloadMode);
        if (self && cancel == 0)
            Form_Unload(cancel);
    } catch (...) {
        if (self)
            self->unloading_ = false;
        throw;
    }
    if (!self)
        return true;
    unloading_ = false;
    if (cancel != 0)
        return false;
    destroyNow();
    return true;
}

void Form::destroyNow()
{
    if (!loaded_)
        return;
    loaded_ = false;
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (clearSlot_) {
        clearSlot_();
        clearSlot_ = nullptr;
    }
    if (hwnd_) {
        platform::unregisterWindow(hwnd_);
        hwnd_ = 0;
    }
    if (g_active == this)
        g_active = nullptr;
    if (modalLoop_)
        modalLoop_->quit();
    hide();
    // A form that waits for the running handlers to end stays out of sight and still.
    if (deleteWhenNoFrame(this))
        for (QObject* o : findChildren<QObject*>())
            if (auto* t = dynamic_cast<Timer*>(o))
                t->setEnabled(false);
    if (r.empty() && g_lastFormUnloaded)
        g_lastFormUnloaded();
}

void Form::destroyWithoutHandlers() { destroyNow(); }

// ---- Properties -----------------------------------------------------------------------------

void Form::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    if (hwnd_)
        platform::setWindowCaption(hwnd_, caption);
}

int Form::WindowState() const
{
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized)
        return kMinimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return kMaximized;
    return kNormal;
}

void Form::setWindowState(int state)
{
    switch (state) {
    case kNormal: {
        const bool restoring = frameKnown_ && isVisible() && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        const QSize before = size();
        QMainWindow::setWindowState(Qt::WindowNoState);
        // The window manager gives back the old place and size later, and would undo a Move
        // made before it did: wait for it, briefly.
        if (restoring) {
            const ProgramFrame frame;
            QElapsedTimer waited;
            waited.start();
            while (size() == before && waited.elapsed() < 500) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                QThread::msleep(5);
            }
        }
        break;
    }
    case kMinimized:
        minimisedByProgram_ = true;
        QMainWindow::setWindowState(Qt::WindowMinimized);
        break;
    case kMaximized: QMainWindow::setWindowState(Qt::WindowMaximized); break;
    default: throw platform::Error(platform::err::InvalidPropertyValue);
    }
}

namespace {
// The frame the window manager last gave a normal, decorated form: the best guess for a
// window whose own frame does not exist yet.
QMargins g_lastDecoration;

QMargins marginsOf(const QWidget* w)
{
    const QWindow* win = w->windowHandle();
    return win ? win->frameMargins() : QMargins();
}
} // namespace

QMargins Form::decoration() const
{
    if (frameKnown_ && isVisible())
        return marginsOf(this);
    if (windowFlags() & Qt::FramelessWindowHint)
        return {};
    return frameToCome_.value_or(g_lastDecoration);
}

QRect Form::outerRect() const
{
    if (pendingOuter_.isValid())
        return pendingOuter_;
    const QRect g = geometry();
    if (frameKnown_ && isVisible())
        return g.marginsAdded(marginsOf(this));
    // A window out of sight: its frame comes back as it was, at the position Qt keeps.
    const QMargins m = decoration();
    return QRect(QWidget::pos(), g.size().grownBy(m));
}

double Form::reported(int i, int pixels, double twipsPerPixel) const
{
    return asked_[i].pixels == pixels ? asked_[i].twips : pixels * twipsPerPixel;
}

double Form::Left() const { return reported(0, outerRect().x(), Screen::TwipsPerPixelX()); }
double Form::Top() const { return reported(1, outerRect().y(), Screen::TwipsPerPixelY()); }
double Form::Width() const { return reported(2, outerRect().width(), Screen::TwipsPerPixelX()); }
double Form::Height() const { return reported(3, outerRect().height(), Screen::TwipsPerPixelY()); }

namespace {
int menuBarHeight(const QMainWindow* w)
{
    QWidget* mb = w->menuWidget();
    if (!mb || mb->isHidden())
        return 0;
    return mb->sizeHint().height();
}
} // namespace

void Form::setLeft(double twips) { Move(twips, Top()); }
void Form::setTop(double twips) { Move(Left(), twips); }
void Form::setWidth(double twips)
{
    // A size alone gives the form no place: it still opens over its owner.
    const bool placed = testAttribute(Qt::WA_Moved);
    Move(Left(), Top(), twips, Height());
    setAttribute(Qt::WA_Moved, placed);
}

void Form::setHeight(double twips)
{
    const bool placed = testAttribute(Qt::WA_Moved);
    Move(Left(), Top(), Width(), twips);
    setAttribute(Qt::WA_Moved, placed);
}

QRect Form::insideWorkArea(const QRect& outer) const
{
    // Only a decorated window of its own, as the program places it; a frameless view covers the
    // panels on purpose, and a tool window (a toolbar over the full-screen view) may lie anywhere.
    const Qt::WindowType type = windowType();
    if ((type != Qt::Window && type != Qt::Dialog) || (windowFlags() & Qt::FramelessWindowHint)
        || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        || (windowHandle() && windowHandle()->parent()))
        return outer;
    const QScreen* s = QGuiApplication::screenAt(outer.topLeft());
    if (!s)
        s = screen();
    const QRect area = s ? s->availableGeometry() : QRect();
    if (area.isEmpty())
        return outer;
    QRect r = outer;
    if (!hasFixedBorder())
        r.setSize(r.size().boundedTo(area.size()));
    // A window larger than the area keeps its title bar in sight: its corner at the area's.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

void Form::Move(double left, double top, double width, double height)
{
    // The outer rectangle asked for; the frame's share comes off before Qt's client size.
    const QRect current = outerRect();
    const QRect asked(twipsToPixelsX(left), twipsToPixelsY(top),
                      width < 0 ? current.width() : std::max(0, twipsToPixelsX(width)),
                      height < 0 ? current.height() : std::max(0, twipsToPixelsY(height)));
    asked_[0] = {left, asked.x()};
    asked_[1] = {top, asked.y()};
    if (width >= 0)
        asked_[2] = {width, asked.width()};
    if (height >= 0)
        asked_[3] = {height, asked.height()};
    // The frame lies inside the work area wherever the program places it: 0, 0 under a top
    // panel would put the title and menu bars beneath the panel, out of reach.
    const QRect outer = insideWorkArea(asked);
    const QMargins m = decoration();
    const int w = std::max(0, outer.width() - m.left() - m.right());
    const int h = std::max(0, outer.height() - m.top() - m.bottom());
    // Until the frame exists the request stands as asked; it is applied again once it does.
    pendingOuter_ = frameKnown_ && isVisible() ? QRect() : outer;
    pendingClient_ = false;
    move(outer.topLeft());
    if (w != QMainWindow::width() || h != QMainWindow::height())
        setWindowSize(QSize(w, h));
}

void Form::setClientArea(double width, double height)
{
    const QSize client(std::max(0, twipsToPixelsX(width)), std::max(0, twipsToPixelsY(height) + menuBarHeight(this)));
    asked_[2] = {};
    asked_[3] = {};
    if (pendingOuter_.isValid()) {
        // A place asked for before the frame exists keeps its corner; the size is the client's.
        pendingOuter_.setSize(client.grownBy(decoration()));
        pendingClient_ = true;
    }
    setWindowSize(client);
}

bool Form::hasFixedBorder() const
{
    return !(windowFlags() & (Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint))
        && (windowFlags() & Qt::WindowType_Mask) == Qt::Window;
}

void Form::setWindowSize(QSize size)
{
    if (hasFixedBorder())
        setFixedSize(size);
    else
        resize(size);
}

void Form::applyBorderHints()
{
    if (!hasFixedBorder())
        return;
    // Equal minimum and maximum sizes: the window manager offers neither resizing nor
    // maximising; the title bar keeps the buttons the form asked for.
    // A modal dialog offers no minimise: it would leave its owner blocked with nothing in sight.
    setFixedSize(size());
    setFixedBorderHints(this, !modal_ && bool(windowFlags() & Qt::WindowMinimizeButtonHint),
                        bool(windowFlags() & Qt::WindowCloseButtonHint));
}

void Form::frameArrived()
{
    if (frameKnown_ || !isVisible())
        return;
    const QMargins m = marginsOf(this);
    // A window manager frames a window before showing it but may tell the frame's size a
    // moment later: a corner placed before then puts the title bar above the screen. The frame
    // is waited for briefly; a window that gets none is placed as it is.
    if (m.isNull() && !(windowFlags() & Qt::FramelessWindowHint) && !frameWaited_
        && QGuiApplication::platformName() == QLatin1String("xcb")) {
        frameWaited_ = true;
        QTimer::singleShot(200, this, [this] { frameArrived(); });
        return;
    }
    frameWaited_ = false;
    frameKnown_ = true;
    frameToCome_.reset();
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (normal && !(windowFlags() & Qt::FramelessWindowHint) && !m.isNull())
        g_lastDecoration = m;
    const QRect want = pendingOuter_;
    pendingOuter_ = QRect();
    if (!want.isValid() || !normal)
        return;
    const QSize client = pendingClient_ ? size() : want.size().shrunkBy(m).expandedTo(QSize(0, 0));
    pendingClient_ = false;
    if (client != size())
        setWindowSize(client);
    // A form the program gave no place stays where the window manager put it.
    if (!testAttribute(Qt::WA_Moved))
        return;
    if (frameGeometry().topLeft() != want.topLeft())
        move(want.topLeft());
    // A place asked for inside the work area stays inside it, title bar included, whatever
    // the window manager's timing made of the move above.
    const QRect area = screen() ? screen()->availableGeometry() : QRect();
    if (area.contains(want.topLeft()))
        QTimer::singleShot(300, this, [this, area] {
            const auto frame = outerFrameOnScreen(this);
            if (!frame || !frameKnown_ || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
                return;
            const QPoint shift(std::max(0, area.left() - frame->left()), std::max(0, area.top() - frame->top()));
            if (!shift.isNull() && windowHandle())
                windowHandle()->setPosition(windowHandle()->position() + shift);
        });
}

bool Form::eventFilter(QObject* watched, QEvent* e)
{
    // The first exposure of the window: the window manager has framed it by now.
    if (watched == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed())
        frameArrived();
    return QMainWindow::eventFilter(watched, e);
}

void Form::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (!frameKnown_ && isVisible() && !marginsOf(this).isNull())
        frameArrived();
}

double Form::unitsPerPixelX() const { return scaleMode_ == kPixels ? 1.0 : Screen::TwipsPerPixelX(); }
double Form::unitsPerPixelY() const { return scaleMode_ == kPixels ? 1.0 : Screen::TwipsPerPixelY(); }

double Form::ScaleWidth() const { return QMainWindow::width() * unitsPerPixelX(); }
double Form::ScaleHeight() const { return std::max(0, QMainWindow::height() - menuBarHeight(this)) * unitsPerPixelY(); }

void Form::setShowInTaskbar(bool on)
{
    showInTaskbar_ = on;
    if (!isHidden())
        setSkipTaskbarAndPager(this, !on);
}

bool Form::TopMost() const { return windowFlags() & Qt::WindowStaysOnTopHint; }

void Form::setTopMost(bool on)
{
    if (TopMost() == on)
        return;
    const bool visible = !isHidden();
    changingFlags_ = true;
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (visible) {
        prepareNativeWindow();
        show();
        writeOwnerHint(this);
    }
    changingFlags_ = false;
}

void Form::setBackColor(long color)
{
    backColor_ = color;
    QPalette p = client_->palette();
    p.setColor(QPalette::Window, toQColor(color));
    client_->setPalette(p);
}

void Form::setOLEDropMode(int mode)
{
    dropMode_ = mode;
    client_->setAcceptDrops(mode == kOLEDropManual);
}

void Form::setFormMousePointer(int pointer)
{
    if (pointer == kDefault)
        client_->unsetCursor();
    else
        client_->setCursor(Qt::ArrowCursor);
}

void Form::SetFocus()
{
    if (isHidden() || !isEnabled())
        throw platform::Error(platform::err::InvalidCall);
    activateWindow();
    client_->setFocus(Qt::OtherFocusReason);
}

long SetWindowPos(qint64 hwnd, qint64 insertAfter, int x, int y, int cx, int cy, int flags)
{
    Form* target = nullptr;
    for (Form* f : Forms())
        if (f->hWnd() == hwnd)
            target = f;
    if (!target)
        return 0;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST)
            target->setTopMost(true);
        else if (insertAfter == HWND_NOTOPMOST)
            target->setTopMost(false);
        else if (insertAfter == HWND_TOP)
            target->raise();
    }
    if (!(flags & SWP_NOMOVE))
        target->move(x, y);
    if (!(flags & SWP_NOSIZE))
        target->resize(cx, cy);
    if (flags & SWP_SHOWWINDOW)
        target->show();
    if (flags & SWP_HIDEWINDOW)
        target->hide();
    return 1;
}

// ---- Menus ----------------------------------------------------------------------------------

Menu* Form::addMenu(const QString& name, const QString& caption, bool visible)
{
    Menu* m = Menu::createTopLevel(this, name, caption, visible);
    menus_.push_back(m);
    return m;
}

Menu* Form::menu(const QString& name) const
{
    for (Menu* m : menus_) {
        if (m->Name() == name)
            return m;
        if (Menu* found = m->find(name))
            return found;
    }
    return nullptr;
}

void Form::PopupMenu(Menu* menu, double x, double y, Menu* defaultItem)
{
    if (!menu)
        return;
    const bool atMouse = x < -1e299 || y < -1e299;
    PopupRequest req;
    req.menu = menu;
    req.form = this;
    req.defaultItem = defaultItem;
    if (atMouse) {
        const QPoint p = client_->mapFromGlobal(QCursor::pos());
        req.x = p.x() * unitsPerPixelX();
        req.y = p.y() * unitsPerPixelY();
    } else {
        req.x = x;
        req.y = y;
    }
    if (const auto& handler = popupHandler()) {
        if (Menu* chosen = handler(req))
            chosen->fireClick();
        return;
    }
    if (!interactiveDisplay()) {
        qWarning("ui: popup menu %s shown without a seam on a non-interactive display", qPrintable(menu->Name()));
        return;
    }
    const QPoint local(int(std::lround(req.x / unitsPerPixelX())), int(std::lround(req.y / unitsPerPixelY())));
    menu->execPopup(client_->mapToGlobal(local), defaultItem);
}

// ---- Events ---------------------------------------------------------------------------------

void Form::closeEvent(QCloseEvent* e)
{
    e->ignore();
    if (!loaded_)
        return;
    runUserEvent(this, [this] { Unload(kFormControlMenu); });
}

void Form::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (loaded_)
        runUserEvent(this, [this] { Form_Resize(); });
}

void Form::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && loaded_) {
        const auto* sc = static_cast<QWindowStateChangeEvent*>(e);
        if (!(windowState() & Qt::WindowMinimized))
            minimisedByProgram_ = false;
        // Minimising and restoring keep the size, so no resize event tells the form.
        if ((windowState() & Qt::WindowMinimized) || (sc->oldState() & Qt::WindowMinimized))
            runUserEvent(this, [this] { Form_Resize(); });
        // A window without a minimise box never stays minimised: Cancel and the like stay in reach.
        if ((windowState() & Qt::WindowMinimized) && !offersMinimise())
            bringBackSoon(this);
    }
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) {
        if (!loaded_ || isHidden()) {
            // The platform may deliver the activation of show() after the form was hidden or
            // unloaded (so on the offscreen display, where nothing else takes it). A form out
            // of sight must not stay the application's active window holding the focus: Qt
            // would keep pointing at it until it is deleted.
            const bool handled = QMainWindow::event(e);
            if (QApplication::activeWindow() == this) {
                QApplication::setActiveWindow(nullptr);
                restoreActivationSoon();
            }
            return handled;
        }
        if (g_active != this)
            runUserEvent(this, [this] { fireActivate(); });
    }
    if (e->type() == QEvent::WindowDeactivate)
        keysDown_.clear();
    return QMainWindow::event(e);
}

CommandButton* Form::cancelButton() const { return cancelButton_.data(); }

void Form::keyPressEvent(QKeyEvent* e)
{
    if (!routeKeyPress(e, KeyHandlers{}))
        QMainWindow::keyPressEvent(e);
    e->accept();
}

void Form::keyReleaseEvent(QKeyEvent* e)
{
    if (!routeKeyRelease(e, nullptr))
        QMainWindow::keyReleaseEvent(e);
    e->accept();
}

bool Form::routeKeyPress(QKeyEvent* e, const KeyHandlers& h)
{
    int code = keyCodeFromEvent(*e);
    const int shift = shiftFromModifiers(e->modifiers());
    // Enter clicks the focused command button or else the default button; Esc the cancel
    // button. The key goes no further then.
    if (code == kKeyReturn && !(shift & (kCtrlMask | kAltMask))) {
        CommandButton* target = h.isCommandButton ? h.button : defaultButton_.data();
        if (target && target->isEnabled() && target->isVisible()) {
            if (target->Click)
                target->fire(target->Click);
            return true;
        }
    }
    if (code == kKeyEscape && shift == 0 && cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible()) {
        CommandButton* b = cancelButton_.data();
        if (b->Click)
            b->fire(b->Click);
        return true;
    }
    if (code != 0 && keyPreview_) {
        runUserEvent(this, [&] { Form_KeyDown(code, shift); });
        if (code == 0)
            return true;
    }
    if (code != 0 && h.keyDown && *h.keyDown) {
        runUserEvent(this, [&] { (*h.keyDown)(code, shift); });
        if (code == 0)
            return true;
    }
    // The form's own key: it acts on it (at the release) whichever control has the focus.
    if (code != 0 && formKeys_.contains(code))
        return true;
    if (code == kKeyF1 && shift == 0) {
        const int context = h.helpContextId ? h.helpContextId : helpContextId_;
        if (context) {
            showHelp(context);
            return true;
        }
    }
    int ascii = keyAsciiFromEvent(*e);
    if (ascii != 0 && keyPreview_) {
        runUserEvent(this, [&] { Form_KeyPress(ascii); });
        if (ascii == 0)
            return true;
    }
    if (ascii != 0 && h.keyPress && *h.keyPress) {
        runUserEvent(this, [&] { (*h.keyPress)(ascii); });
        if (ascii == 0)
            return true;
    }
    return false;
}

bool Form::routeKeyRelease(QKeyEvent* e, std::function<void(int&, int)>* keyUp)
{
    if (e->isAutoRepeat())
        return false;
    if (!keysDown_.remove(keyIdentity(*e)))
        return true;
    int code = keyCodeFromEvent(*e);
    const int shift = shiftFromModifiers(e->modifiers());
    if (code != 0 && keyPreview_) {
        runUserEvent(this, [&] { Form_KeyUp(code, shift); });
        if (code == 0)
            return true;
    }
    if (code != 0 && keyUp && *keyUp) {
        runUserEvent(this, [&] { (*keyUp)(code, shift); });
        if (code == 0)
            return true;
    }
    return false;
}

void Form::setDefaultButton(CommandButton* b, bool on)
{
    if (on)
        defaultButton_ = b;
    else if (defaultButton_ == b)
        defaultButton_ = nullptr;
    drawDefaultButton(dynamic_cast<CommandButton*>(focusWidget()));
}

void Form::drawDefaultButton(CommandButton* focused)
{
    CommandButton* drawn = focused ? focused : defaultButton_.data();
    for (QPushButton* p : findChildren<QPushButton*>())
        if (auto* b = dynamic_cast<CommandButton*>(p))
            b->QPushButton::setDefault(b == drawn);
}

void Form::setCancelButton(CommandButton* b, bool on)
{
    if (on)
        cancelButton_ = b;
    else if (cancelButton_ == b)
        cancelButton_ = nullptr;
}

void Form::showHelp(int contextId)
{
    const QString file = App::HelpFile();
    if (file.isEmpty())
        return;
    // F1 is asked in this window: the help belongs to it.
    const ActingIn in(this);
    platform::WinHelp(hWnd(), file, platform::HELP_CONTEXT, contextId);
}

void Form::restoreMinimised(const std::vector<QPointer<Form>>& owners, bool byWindowManagerOnly)
{
    Form* nearest = nullptr;
    for (const QPointer<Form>& o : owners) {
        if (!o || !o->loaded_ || !o->isVisible() || (byWindowManagerOnly && o->minimisedByProgram_))
            continue;
        if (o->windowState() & Qt::WindowMinimized) {
            o->QWidget::setWindowState(o->windowState() & ~Qt::WindowMinimized);
            o->show();
            if (!nearest)
                nearest = o.data();
        }
    }
    if (nearest) {
        nearest->raise();
        nearest->activateWindow();
    }
}

void Form::bringBackMinimisedOwners()
{
    // The window manager minimises a window together with the windows it belongs to. One that
    // goes while minimised, or one that offers no minimise (so it was minimised only with its
    // owners, or it would have come back at once), leaves nobody to bring them back.
    std::vector<QPointer<Form>> minimised, shown;
    for (const QPointer<Form>& o : owners_)
        if (o && o != this && o->loaded_ && o->isVisible())
            (o->windowState() & Qt::WindowMinimized ? minimised : shown).push_back(o);
    if ((windowState() & Qt::WindowMinimized) || !offersMinimise())
        restoreMinimised(minimised, false);
    // A minimise the window manager was asked for before the window went may reach it, and
    // the owners minimised with it, only afterwards: those are brought back once it has. The
    // window's frame stays on the screen until the manager has handled its going, and a
    // minimise asked for meanwhile reaches it after the first answer: a second round trip
    // brings back those too.
    if (!shown.empty()) {
        const auto bringBack = [shown] { restoreMinimised(shown, true); };
        afterWindowManager(qApp, [bringBack] {
            bringBack();
            afterWindowManager(qApp, bringBack);
        });
    }
}

} // namespace ui
