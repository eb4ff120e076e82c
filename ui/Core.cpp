/*
 * Keeps the toolkit's program-wide state in file-level variables and function-local statics: the
 * mouse pointer, the open program frames, the stack of windows being acted in, the widget handles
 * and the replaceable dialog handlers. An event started by the user passes through runUserEvent,
 * which records its window, opens a program frame, runs the handler and turns escaping errors into
 * message boxes. While a frame is open, deleteWhenNoFrame only queues objects, and the end of the
 * outermost frame releases them. End either hands over to an installed handler or tears down the
 * forms and leaves the process.
 */
#include "ui/Core.h"
#include "ui/EventCadence.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <chrono>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "imaging/Picture.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/System.h"
#include "ui/Form.h"
#include "ui/HelpWindow.h"
#include "ui/MsgBox.h"
#include "ui/Style.h"
#include "ui/TypeAhead.h"
#include "ui/X11Hints.h"

namespace ui {

namespace {
int g_pointer = 0;
qint64 g_pointerSince = 0; // when it took that value
EndHandler g_end;
MsgBoxHandler g_msg;
InputBoxHandler g_input;
ModalFormHandler g_modal;
PopupHandler g_popup;

// Values without a case of their own get the plain arrow, so an unknown pointer number still shows
// a usable cursor.
Qt::CursorShape shapeFor(int pointer)
{
    switch (pointer) {
    case kArrow: return Qt::ArrowCursor;
    case kCrosshair: return Qt::CrossCursor;
    case kIbeam: return Qt::IBeamCursor;
    case kSizePointer: case kSizeAll: return Qt::SizeAllCursor;
    case kSizeNESW: return Qt::SizeBDiagCursor;
    case kSizeNS: return Qt::SizeVerCursor;
    case kSizeNWSE: return Qt::SizeFDiagCursor;
    case kSizeWE: return Qt::SizeHorCursor;
    case kUpArrow: return Qt::UpArrowCursor;
    case kHourglass: return Qt::WaitCursor;
    case kNoDrop: return Qt::ForbiddenCursor;
    case kArrowHourglass: return Qt::BusyCursor;
    case kArrowQuestion: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

struct HandleTable {
    // Incremented before use, so the first handle given out is 0x40000001.
    qint64 next = 0x40000000;
    // A QPointer turns null when its widget is destroyed, so a stale handle can be recognised; the
    // entry itself stays until someone looks it up.
    QHash<qint64, QPointer<QWidget>> widgets;
};
HandleTable& handles()
{
    static HandleTable t;
    return t;
}
} // namespace

// ---- App ------------------------------------------------------------------------------

namespace {
QString g_title;
QString g_helpFile;
} // namespace

// An empty title counts as unset, so setting "" brings back the application name.
QString App::Title() { return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title; }
void App::setTitle(const QString& title) { g_title = title; }
QString App::HelpFile() { return g_helpFile; }
void App::setHelpFile(const QString& drivePath) { g_helpFile = drivePath; }

// ---- Screen ---------------------------------------------------------------------------

qint64 monotonicMs()
{
    // A steady clock does not jump when the wall clock is changed; only differences between two
    // readings carry meaning.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {
bool g_cursorHidden = false;
// How many entries applyCursor has on Qt's override cursor stack: 0 or 1 once it returns.
int g_overrides = 0;

// One override cursor at most, from the pointer value and the hidden state.
void applyCursor()
{
    // Qt stacks override cursors, so the old one is popped before a new one is set. Without this,
    // going back to the default pointer would leave an earlier shape showing.
    while (g_overrides > 0) {
        QGuiApplication::restoreOverrideCursor();
        --g_overrides;
    }
    // Hiding wins over the pointer value but leaves it untouched: an hourglass set while the
    // cursor is hidden appears once it is shown again.
    if (g_cursorHidden) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        ++g_overrides;
    } else if (g_pointer != kDefault) {
        QGuiApplication::setOverrideCursor(QCursor(shapeFor(g_pointer)));
        ++g_overrides;
    }
}
} // namespace

int Screen::MousePointer() { return g_pointer; }

qint64 Screen::MousePointerSince() { return g_pointerSince; }

void Screen::setMousePointer(int pointer)
{
    // A value, not a stack: one reset undoes any number of sets.
    if (pointer == g_pointer)
        return;
    // Both values are stored before applyCursor runs, since it takes the shape from g_pointer.
    g_pointer = pointer;
    g_pointerSince = monotonicMs();
    applyCursor();
}

void Screen::setCursorVisible(bool visible)
{
    if (g_cursorHidden == !visible)
        return;
    g_cursorHidden = !visible;
    applyCursor();
}

void installSoundErrorBox()
{
    // System modal, so that it stands above the full-screen view.
    // Titled as the program's own boxes are.
    platform::setMciErrorHandler([](const QString& text) { MsgBox(text, kExclamation | kSystemModal, QStringLiteral("Corvala")); });
}

void installPlatformHandlers()
{
    installControlStyle();
    installHelpWindow();
    platform::setCursorVisibilityHandler([](bool visible) { Screen::setCursorVisible(visible); });
    installDeleteBoxes();
    installSoundErrorBox();
    keepActivationWithInputFocus();
}

void installDeleteBoxes()
{
    // The shell's own question before a delete it was not told to do silently.
    platform::setDeleteConfirmHandler([](const QString& path, bool toTrash) {
        const QString name = platform::fileNamePart(path);
        const QString prompt = toTrash
            ? QStringLiteral("Are you sure you want to send '%1' to the Recycle Bin?").arg(name)
            : QStringLiteral("Are you sure you want to delete '%1'?").arg(name);
        // Only an explicit Yes confirms the delete; every other answer comes back as false.
        return MsgBox(prompt, kYesNo | kQuestion, QStringLiteral("Confirm File Delete")) == kYes;
    });
    // The shell's own box when a delete fails: the file and the system's reason.
    platform::setDeleteFailureHandler(
        [](const QString& title, const QString& text) { MsgBox(text, kOKOnly | kCritical, title); });
}

double Screen::TwipsPerPixelX() { return platform::twipsPerPixelX(); }
double Screen::TwipsPerPixelY() { return platform::twipsPerPixelY(); }
// Pixels times twips per pixel: 1920 pixels at 15 twips each give 28800.
double Screen::Width() { return platform::screenWidthPixels() * TwipsPerPixelX(); }
double Screen::Height() { return platform::screenHeightPixels() * TwipsPerPixelY(); }

QFont defaultFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    return f;
}

int DoEvents()
{
    // Keeps forms that are unloaded during this pass alive until the pass is over, even when no
    // handler is running around it.
    const ProgramFrame frame;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return int(Forms().size());
}

namespace {
int g_eventCadenceMs = kEventCadenceMs;
}

void setEventCadence(int ms) { g_eventCadenceMs = ms; }

int eventCadenceMs() { return g_eventCadenceMs; }

bool DoEventsWhenDue()
{
    // One clock for all callers, so two loops running in turn share the cadence. It is invalid
    // until first started, which is why the first call runs events.
    static QElapsedTimer sinceLast;
    // With a cadence of 0 the elapsed time is never below it, so every call runs events.
    if (sinceLast.isValid() && sinceLast.elapsed() < g_eventCadenceMs)
        return false;
    DoEvents();
    // Restarted after the events, so their own duration does not count: if a pass takes 100 ms at
    // a cadence of 40, the caller still gets 40 ms of work before the next one.
    sinceLast.start();
    return true;
}

// ---- Program frames -------------------------------------------------------------------

namespace {
int g_frames = 0;
// Objects waiting for deletion. One that is destroyed some other way meanwhile leaves a null
// pointer here, which the release loop skips.
std::vector<QPointer<QObject>>& waitingForNoFrame()
{
    static std::vector<QPointer<QObject>> objects;
    return objects;
}
} // namespace

ProgramFrame::ProgramFrame() { ++g_frames; }

ProgramFrame::~ProgramFrame()
{
    // Frames nest: with two open, the inner one takes the count from 2 to 1 and returns, and only
    // the outer one reaches 0 and releases the queue.
    if (--g_frames > 0)
        return;
    // Later, from the event loop: the frame that ends here may still be inside an event of
    // the object's own widgets.
    auto waiting = std::move(waitingForNoFrame());
    // A moved-from vector has unspecified contents, so it is emptied explicitly before new objects
    // are queued in it.
    waitingForNoFrame().clear();
    for (const QPointer<QObject>& o : waiting)
        if (o)
            o->deleteLater();
}

// The object must not be null. Queuing it twice is harmless, because repeated deleteLater calls
// still delete it once.
bool deleteWhenNoFrame(QObject* object)
{
    if (g_frames == 0) {
        object->deleteLater();
        return false;
    }
    waitingForNoFrame().emplace_back(object);
    return true;
}

// ---- Colours --------------------------------------------------------------------------

QColor toQColor(long color)
{
    // A system colour may arrive as a negative long. The mask keeps the low 32 bits: -2147483633
    // becomes 0x8000000F, whose low byte 15 selects the button face.
    const unsigned long c = static_cast<unsigned long>(color) & 0xFFFFFFFFul;
    if (c & 0x80000000ul) {
        // Read at each call, so a system colour follows the palette in force at that moment.
        const QPalette pal = QApplication::palette();
        switch (c & 0xFF) {
        case 5: return pal.color(QPalette::Base);            // window background
        case 8: return pal.color(QPalette::Text);            // window text
        case 12: return pal.color(QPalette::Dark);           // application workspace
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 18: return pal.color(QPalette::ButtonText);
        case 15: default: return pal.color(QPalette::Button); // button face
        }
    }
    // Red sits in the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Alpha is dropped, and a system colour converted by toQColor comes back as a plain RGB value, not
// as its index.
long fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// ---- Twips ----------------------------------------------------------------------------

int twipsToPixelsX(double twips) { return int(std::lround(twips / Screen::TwipsPerPixelX())); }
int twipsToPixelsY(double twips) { return int(std::lround(twips / Screen::TwipsPerPixelY())); }
double pixelsToTwipsX(int pixels) { return pixels * Screen::TwipsPerPixelX(); }
double pixelsToTwipsY(int pixels) { return pixels * Screen::TwipsPerPixelY(); }

// ---- Pictures -------------------------------------------------------------------------

QImage LoadPicture(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    return imaging::loadPictureOrThrow(path);
}

// ---- End ------------------------------------------------------------------------------

void setEndHandler(EndHandler handler) { g_end = std::move(handler); }

void End()
{
    // With a handler installed nothing below runs: the forms and the process stay. Control still
    // never returns to the caller, as either the handler throws or EndSignal is thrown after it.
    if (g_end) {
        g_end();
        // A handler that returns still must not let the caller run on as if nothing happened.
        throw EndSignal{};
    }
    destroyAllForms();
    typeahead::handBackUnreadKeys();
    platform::closeAllSound();
    // _Exit does not flush the C streams, so output still buffered would be lost without this.
    std::fflush(nullptr);
    // At once: no destructors of a half-finished program run (settings are written
    // explicitly before any orderly end).
    std::_Exit(0);
}

// ---- Seams ----------------------------------------------------------------------------

void setMsgBoxHandler(MsgBoxHandler h) { g_msg = std::move(h); }
void setInputBoxHandler(InputBoxHandler h) { g_input = std::move(h); }
void setModalFormHandler(ModalFormHandler h) { g_modal = std::move(h); }
void setPopupHandler(PopupHandler h) { g_popup = std::move(h); }
// These getters return references to the live variables, so a kept reference sees a handler that
// is set later. An empty function means none is installed.
const ModalFormHandler& modalFormHandler() { return g_modal; }
const PopupHandler& popupHandler() { return g_popup; }
const MsgBoxHandler& msgBoxHandler() { return g_msg; }
const InputBoxHandler& inputBoxHandler() { return g_input; }

namespace {
std::optional<bool> g_interactive;
}

void setInteractiveDisplay(std::optional<bool> interactive) { g_interactive = interactive; }

bool interactiveDisplay()
{
    // Tests whether a value is set, not what it is: a stored false also overrides the platform
    // check.
    if (g_interactive)
        return *g_interactive;
    const QString p = QGuiApplication::platformName();
    return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

// ---- Handler errors -------------------------------------------------------------------

namespace {
// The innermost event is at the back. An entry is null when its event named no window or the
// window has been destroyed since.
std::vector<QPointer<QWidget>>& acting()
{
    static std::vector<QPointer<QWidget>> stack;
    return stack;
}

// Starts with the object itself and climbs its parents, so a timer or menu item, which is no
// widget, finds the window of its nearest widget ancestor.
QWidget* windowOf(QObject* o)
{
    for (; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget*>(o)->window();
    return nullptr;
}
} // namespace

// Pushes an entry even when no window is found, so that the destructor's pop always removes its
// own. This relies on the objects ending in reverse order of creation, as scoped locals do.
ActingIn::ActingIn(QObject* where) { acting().emplace_back(windowOf(where)); }
ActingIn::~ActingIn() { acting().pop_back(); }

QWidget* actingWindow()
{
    // The innermost event that names a window: one dispatched without a window (a drag's
    // paint) leaves the person in the window of the event around it.
    const auto& stack = acting();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

// nullptr also when the acting window exists but is not a Form.
Form* actingForm() { return qobject_cast<Form*>(actingWindow()); }

void runUserEvent(QObject* where, std::function<void()> handler)
{
    if (!handler)
        return;
    // Lives until the inner call has returned, so an error box opened there still finds this
    // window as the acting one.
    const ActingIn in(where);
    runUserEvent(std::move(handler));
}

void runUserEvent(std::function<void()> handler)
{
    if (!handler)
        return;
    // Declared outside the try block, so the frame is still open while an error box waits for its
    // answer.
    const ProgramFrame frame;
    // Keys typed meanwhile (a DoEvents inside lets them in) are handled after it, in order.
    const typeahead::CommandScope busy;
    try {
        handler();
    } catch (const EndSignal&) {
        // The test's End handler has recorded the end; nothing runs on.
    } catch (const platform::Error& e) {
        // The description is filled in last, so a "%1" inside its text is not taken for a
        // placeholder.
        MsgBox(QStringLiteral("Run-time error '%1':\n\n%2").arg(e.number()).arg(e.description()), kCritical);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Run-time error:\n\n%1").arg(QString::fromLocal8Bit(e.what())), kCritical);
    }
}

// ---- Handles --------------------------------------------------------------------------

qint64 assignHandle(QWidget* w)
{
    auto& t = handles();
    // Every call takes a fresh number, so a widget registered twice has two handles and both find
    // it.
    const qint64 h = ++t.next;
    t.widgets.insert(h, w);
    return h;
}

QWidget* widgetFromHandle(qint64 hwnd)
{
    auto& t = handles();
    auto it = t.widgets.find(hwnd);
    if (it != t.widgets.end()) {
        // Entries of destroyed widgets are removed here, on lookup, and the search ends without
        // trying the forms.
        if (it->isNull()) {
            t.widgets.erase(it);
            return nullptr;
        }
        return it->data();
    }
    // Forms are not entered by assignHandle's callers as a rule of this lookup; they are matched
    // by their own hWnd, after the table.
    for (Form* f : Forms())
        if (f->hWnd() == hwnd)
            return f;
    return nullptr;
}

} // namespace ui
