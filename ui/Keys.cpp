/*
 * Translates Qt key events into the key codes, shift mask and character codes the program's key
 * handlers read. An event is unpacked into key, modifiers and scan code, then matched in a fixed
 * order: keypad, digit row, letters, function keys, and last a table of single keys. The order
 * matters, because a keypad sign and its main-row twin carry the same Qt key. Character codes take
 * a separate path that first rules out Alt chords. Nothing here keeps state, and 0 is the answer
 * for a key without a code or character.
 */
#include "ui/Keys.h"

#include <QKeyEvent>

#include "ui/Constants.h"

namespace ui {

namespace {
// Shifted digits of the US layout, for events without a scan code.
int digitForShiftedSymbol(int key)
{
    switch (key) {
    case Qt::Key_Exclam: return kKey1;
    case Qt::Key_At: return kKey2;
    case Qt::Key_NumberSign: return kKey3;
    case Qt::Key_Dollar: return kKey4;
    case Qt::Key_Percent: return kKey5;
    case Qt::Key_AsciiCircum: return kKey6;
    case Qt::Key_Ampersand: return kKey7;
    case Qt::Key_Asterisk: return kKey8;
    case Qt::Key_ParenLeft: return kKey9;
    case Qt::Key_ParenRight: return kKey0;
    default: return 0;
    }
}
} // namespace

int shiftFromModifiers(Qt::KeyboardModifiers mods)
{
    // The bits add up, so Shift+Alt gives 1 + 4 = 5. Other modifiers, such as Meta or the keypad
    // flag, leave the mask unchanged.
    int s = 0;
    if (mods & Qt::ShiftModifier)
        s |= kShiftMask;
    if (mods & Qt::ControlModifier)
        s |= kCtrlMask;
    if (mods & Qt::AltModifier)
        s |= kAltMask;
    return s;
}

int keyCodeFor(int key, Qt::KeyboardModifiers mods, quint32 scan)
{
    const bool keypad = mods & Qt::KeypadModifier;
    if (keypad) {
        // With NumLock on, keypad 3 gives kKeyNumpad0 + 3, a different code from the 3 of the
        // digit row.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return kKeyNumpad0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return kKeyMultiply;
        case Qt::Key_Plus: return kKeyAdd;
        case Qt::Key_Minus: return kKeySubtract;
        case Qt::Key_Period: case Qt::Key_Comma: return kKeyDecimal;
        case Qt::Key_Slash: return kKeyDivide;
        default: break; // navigation keys of the keypad (NumLock off) share the main codes
        }
    } else {
        // The digit row by its physical key, whatever Shift makes of it (X11 keycodes 10..19).
        if (scan >= 10 && scan <= 19)
            return scan == 19 ? kKey0 : kKey1 + int(scan - 10);
        // Reached when the scan code is 0 or outside 10..19; the key itself must then tell the
        // digit.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return kKey0 + (key - Qt::Key_0);
        // Without a usable scan code Shift+1 arrives as Key_Exclam and still gives kKey1. A 0
        // means the key is no shifted digit, and the search goes on below.
        if (int d = digitForShiftedSymbol(key))
            return d;
    }
    // Qt reports the same key for a small and a capital letter, so C gives kKeyA + 2 with or
    // without Shift.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return kKeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return kKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return kKeyBack;
    // Qt turns Shift+Tab into Key_Backtab; both share one code, and the shift mask tells them
    // apart.
    case Qt::Key_Tab: case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Clear: return kKeyClear;
    case Qt::Key_Return: case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Shift: return kKeyShift;
    case Qt::Key_Control: return kKeyControl;
    case Qt::Key_Alt: return kKeyMenu;
    case Qt::Key_Pause: return kKeyPause;
    case Qt::Key_CapsLock: return kKeyCapital;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Select: return kKeySelect;
    case Qt::Key_Printer: return kKeyPrint;
    case Qt::Key_Execute: return kKeyExecute;
    case Qt::Key_Print: return kKeySnapshot;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Help: return kKeyHelp;
    case Qt::Key_NumLock: return kKeyNumlock;
    case Qt::Key_ScrollLock: return kKeyScrollLock;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return kKeySemicolon;
    // Key_Plus here comes from the main keys, since the keypad's plus has already returned above.
    // The same holds for minus, comma, period and slash.
    case Qt::Key_Equal: case Qt::Key_Plus: return kKeyEquals;
    case Qt::Key_Comma: case Qt::Key_Less: return kKeyComma;
    case Qt::Key_Minus: case Qt::Key_Underscore: return kKeyMinus;
    case Qt::Key_Period: case Qt::Key_Greater: return kKeyPeriod;
    case Qt::Key_Slash: case Qt::Key_Question: return kKeySlash;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return kKeyBackquote;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return kKeyLBracket;
    case Qt::Key_Backslash: case Qt::Key_Bar: return kKeyBackslash;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return kKeyRBracket;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return kKeyQuote;
    default: return 0;
    }
}

int keyCodeFromEvent(const QKeyEvent& e)
{
    return keyCodeFor(e.key(), e.modifiers(), e.nativeScanCode());
}

bool isAltChord(const QKeyEvent& e)
{
    const Qt::KeyboardModifiers m = e.modifiers();
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::GroupSwitchModifier)))
        return false;
    const QString t = e.text();
    // Alt+Enter carries a control character, which is not printable, so it is no chord and
    // keyAsciiFromEvent still gives 13 for it.
    return !t.isEmpty() && t.at(0).isPrint();
}

int keyAsciiFromEvent(const QKeyEvent& e)
{
    if (isAltChord(e))
        return 0;
    // These keys are answered by key, not by text, so their codes hold whatever text the modifiers
    // make the event carry.
    switch (e.key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    default: break;
    }
    const QString t = e.text();
    if (t.isEmpty())
        return 0;
    return t.at(0).unicode();
}

} // namespace ui
