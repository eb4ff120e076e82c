#pragma once
// The main window's commands that open another window all run the same steps in the same
// order; each launcher names the steps it uses, an optional pre-check, and what opens the
// window. RunLauncher performs them:
//
//   1 busy guard      return at once while the mouse pointer is not the default
//   2 hourglass       pointer 11, let events run once
//   3 leave topmost   when gTopMostWindow is on
//   4 pre-check       floppy check or probe, unsaved-picture question; may skip to 8
//   5 hide            hide the main window, let events run (modeless windows that replace it)
//   6 drive prime     look up the root of the current drive; a drive that cannot be read is
//                     replaced by the program's drive (also when the opening fails)
//   7 open            the window (a modal one returns when it closes)
//   8 take topmost    when gTopMostWindow is on
//   9 default pointer
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class MainViewFrm;

namespace launch {

enum Step : unsigned {
    Guard = 1u << 0,
    Hourglass = 1u << 1,
    LeaveTop = 1u << 2,
    TakeTop = 1u << 3,
    HideMain = 1u << 4,
    DrivePrime = 1u << 5,
    DefaultPointer = 1u << 6,
    // With HideMain: while the main window has the keyboard, it leaves the screen once the
    // window that takes its place shows, and hands the keyboard to it.
    HandOver = 1u << 7,
    Topmost = LeaveTop | TakeTop,
};

enum class PreCheck {
    None,
    FloppyHasFiles,   // the disk must be readable and hold files
    FloppyReadable,   // the disk must be readable (an empty one will do)
    UnsavedPicture,   // the question before a command that may replace the current picture
};

// What the opening step tells the launcher: go on with steps 8 and 9, or stop there (the
// opened window took over and finishes those steps itself).
enum class After { Finish, WindowTookOver };

struct Spec {
    const char* item;          // the menu item whose click handler this is
    const char* window;        // the window it opens (its class name)
    unsigned steps;            // Step flags
    PreCheck check = PreCheck::None;
    const char* floppyVerb = "copy"; // "There are no files on the floppy disk to <verb>."
};

// Runs the steps of `spec` around `open` (step 7). Returns true when `open` ran.
bool RunLauncher(MainViewFrm& f, const Spec& spec, const std::function<After()>& open);

// The window-order call on the main window (HWND_TOPMOST or HWND_NOTOPMOST), result in
// gApiResult; the bracket helpers make it only while gTopMostWindow is on.
void SetMainTopmost(MainViewFrm& f, bool on);
void LeaveTopmost(MainViewFrm& f);
void TakeTopmost(MainViewFrm& f);

// The current picture is the unsaved temporary picture "Untitled.BMP" (exact comparison).
bool CurrentPictureIsUnsaved();

// The steps' table: a launcher's steps by its menu item name; nullptr when none.
const Spec* FindSpec(const QString& item);
// Every launcher's spec, in menu order.
const std::vector<Spec>& AllSpecs();

// Windows that are not part of this build yet open this stand-in instead: it tells the user
// so, and plays the window's part of the pointer handshake (and, for a window that replaces
// the main window, shows the main window again as that window's closing would).
void OpenPendingWindow(const QString& window, const QString& caption, bool replacesMainWindow,
                       bool hourglassWhenClosed = true);
// Windows opened through the stand-in since the last clear (for tests and the log).
QStringList& pendingWindowLog();

} // namespace launch
