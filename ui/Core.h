#pragma once
// Program-wide services of the toolkit: the screen object (mouse pointer, size, twips),
// one pass of the event loop, colours, End, and the seams through which every blocking
// dialog and the end of the program pass, so that tests can answer them.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/Constants.h"

class QObject;
class QWidget;

namespace ui {

class Form;
class Menu;

// The monotonic clock in milliseconds: the clock X stamps input with.
qint64 monotonicMs();

// ---- Screen -----------------------------------------------------------------------------
class Screen {
public:
    // The program-wide mouse pointer: one value (0 default, 11 hourglass), shown as the
    // application's override cursor. Setting the value it already has changes nothing.
    static int MousePointer();
    static void setMousePointer(int pointer);
    // When the pointer took the value it has, in milliseconds of the monotonic clock.
    static qint64 MousePointerSince();

    static double TwipsPerPixelX();
    static double TwipsPerPixelY();
    static double Width();   // twips
    static double Height();  // twips

    // Hides or shows the mouse pointer (the system's cursor display count crossing 0).
    static void setCursorVisible(bool visible);

    // The form that is active within the program (nullptr when none).
    static Form* ActiveForm();
};

// The application object: its title (the default title of message boxes) and help file
// (the file F1 opens at a window's help context id).
class App {
public:
    static QString Title();
    static void setTitle(const QString& title);
    static QString HelpFile();
    static void setHelpFile(const QString& drivePath);
};

// Connects the platform layer to this one at program start: help calls open the help
// window, and the cursor display count hides and shows the mouse pointer. It also sets the
// controls' style (ui/Style.h).
void installPlatformHandlers();
// The shell's own boxes of a delete: its question before it and its failure box after (part of
// the above).
void installDeleteBoxes();
// The error box of a failed sound command (part of the above).
void installSoundErrorBox();

// One pass of the event loop: pending events are handled, then control returns.
// Returns the number of loaded forms, as the original did.
int DoEvents();

// For loops over many items: lets events run only when a display frame is due (the first
// call always runs), so a window under an X server is repainted and Cancel is seen about
// every kEventCadenceMs, not once per item. Returns whether events ran.
inline constexpr int kEventCadenceMs = 40;
bool DoEventsWhenDue();
// The cadence in force (tests set 0): for loops that keep their own clock, such as a walk
// whose results come from a worker.
int eventCadenceMs();

// ---- Program frames ---------------------------------------------------------------------
// Program code that may hold a form while events run: a handler, a DoEvents pass, a modal
// form or box waiting for its answer. While any frame is open, an unloaded form is only
// hidden and stopped; it is deleted once the outermost frame has ended, so code that holds
// it across DoEvents never touches a deleted object.
class ProgramFrame {
public:
    ProgramFrame();
    ~ProgramFrame();
    ProgramFrame(const ProgramFrame&) = delete;
    ProgramFrame& operator=(const ProgramFrame&) = delete;
};
// Deletes the object (from the event loop) at once when no frame is open, else when the
// last one ends; returns true when it has to wait.
bool deleteWhenNoFrame(QObject* object);

// ---- Fonts ------------------------------------------------------------------------------
// The font of forms and message boxes unless a control sets its own: the window layouts
// were measured in an 8-point sans serif; Liberation Sans has the metrics they fit.
QFont defaultFont();

// ---- Colours ----------------------------------------------------------------------------
// 0x00BBGGRR; values with the top bit set are system colours (0x8000000F button face).
QColor toQColor(long color);
long fromQColor(const QColor& c);
constexpr long RGB(int r, int g, int b) { return long(r & 0xFF) | (long(g & 0xFF) << 8) | (long(b & 0xFF) << 16); }

// ---- Twips ------------------------------------------------------------------------------
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);

// ---- Pictures ---------------------------------------------------------------------------
// The toolkit's LoadPicture: a drive path to a picture; "" gives the empty picture.
// Loaded by content through the imaging layer; throws platform::Error (53 file not found,
// 481 invalid picture, 68 drive not ready).
QImage LoadPicture(const QString& path = {});

// ---- End --------------------------------------------------------------------------------
// Stops the program at once: every loaded form is destroyed without its closing handlers
// and the process ends. Tests replace the ending through setEndHandler; their handler
// normally throws EndSignal so that the code after End does not run.
[[noreturn]] void End();
// Thrown by test End handlers. Not a std::exception, so "errors ignored" blocks let it pass.
struct EndSignal {};
using EndHandler = std::function<void()>;
void setEndHandler(EndHandler handler);
// Destroys every loaded form without running its handlers (part of End).
void destroyAllForms();

// ---- Seams for blocking dialogs ---------------------------------------------------------
struct MsgBoxRequest {
    QString prompt;
    int buttons = 0;      // style flags as passed, without our own Esc flags
    QString title;
    QString helpFile;
    int context = 0;
    // The window the box belongs to and opens over; nullptr: none (the middle of the screen).
    Form* owner = nullptr;
    // The answer of Esc and of the close box (kCancel .. kNo); 0: they do nothing, the box stays.
    int escape = 0;
};
struct InputBoxRequest {
    QString prompt;
    QString title;
    QString defaultText;
    Form* owner = nullptr;
};
struct PopupRequest {
    Menu* menu = nullptr;
    double x = 0, y = 0;          // in the form's scale units, client coordinates
    Menu* defaultItem = nullptr;
    Form* form = nullptr;
};

// A handler answers instead of the real dialog. nullptr restores the real dialog.
using MsgBoxHandler = std::function<int(const MsgBoxRequest&)>;
using InputBoxHandler = std::function<std::optional<QString>(const InputBoxRequest&)>; // nullopt = Cancel
using ModalFormHandler = std::function<void(Form&)>;   // the form is loaded and shown; the handler closes it
using PopupHandler = std::function<Menu*(const PopupRequest&)>; // the chosen item, nullptr = none
void setMsgBoxHandler(MsgBoxHandler h);
void setInputBoxHandler(InputBoxHandler h);
void setModalFormHandler(ModalFormHandler h);
void setPopupHandler(PopupHandler h);
const MsgBoxHandler& msgBoxHandler();
const InputBoxHandler& inputBoxHandler();
const ModalFormHandler& modalFormHandler();
const PopupHandler& popupHandler();

// Whether real dialogs can be answered at all (false on the offscreen platform, where a
// blocking dialog without a seam would wait forever: it is then refused and reported).
bool interactiveDisplay();
// Tests that exercise the real nested loops say the display is interactive; nullopt: decide.
void setInteractiveDisplay(std::optional<bool> interactive);

// ---- Handler errors ---------------------------------------------------------------------
// Runs an event handler that the user (not program code) started. An error that the
// handler leaves unhandled is reported in a message box instead of reaching the event loop.
// The handler is taken by value: its DoEvents may delete the control that holds it.
// `where` is the object whose event it is (a form, a control, a menu item, a timer): its
// window is the window the person acted in while the handler runs.
void runUserEvent(QObject* where, std::function<void()> handler);
void runUserEvent(std::function<void()> handler);

// ---- The window the person acted in -----------------------------------------------------
// What a box, a help window or a window opened now belongs to: the window whose event (a key,
// a mouse button, a menu item, a timer's tick, an activation) the program is handling, set
// where the layer dispatches that event, never guessed from what is active. nullptr outside
// every event (start-up).
QWidget* actingWindow();
Form* actingForm();
// Makes the window of `where` the window acted in for its lifetime.
class ActingIn {
public:
    explicit ActingIn(QObject* where);
    ~ActingIn();
    ActingIn(const ActingIn&) = delete;
    ActingIn& operator=(const ActingIn&) = delete;
};

// ---- Handles ----------------------------------------------------------------------------
// Numeric handles of controls (forms use their window-table handle).
qint64 assignHandle(QWidget* w);
QWidget* widgetFromHandle(qint64 hwnd);

} // namespace ui
