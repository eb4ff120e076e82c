#include "ui/Keys.h"

#include <QKeyEvent>

#include "ui/Constants.h"

namespace ui {

namespace {
// Shifted digits of the US layout, for events without a scan code.
int digitForShiftedSymbol(int key)
{
    switch (key) {
    case Qt::Key_Exclam: return vbKey1;
    case Qt::Key_At: return vbKey2;
    case Qt::Key_NumberSign: return vbKey3;
    case Qt::Key_Dollar: return vbKey4;
    case Qt::Key_Percent: return vbKey5;
    case Qt::Key_AsciiCircum: return vbKey6;
    case Qt::Key_Ampersand: return vbKey7;
    case Qt::Key_Asterisk: return vbKey8;
    case Qt::Key_ParenLeft: return vbKey9;
    case Qt::Key_ParenRight: return vbKey0;
    default: return 0;
    }
}
} // namespace

int shiftFromModifiers(Qt::KeyboardModifiers mods)
{
    int s = 0;
    if (mods & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (mods & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (mods & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

int keyCodeFor(int key, Qt::KeyboardModifiers mods, quint32 scan)
{
    const bool keypad = mods & Qt::KeypadModifier;
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return vbKeyNumpad0 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return vbKeyMultiply;
        case Qt::Key_Plus: return vbKeyAdd;
        case Qt::Key_Minus: return vbKeySubtract;
        case Qt::Key_Period: case Qt::Key_Comma: return vbKeyDecimal;
        case Qt::Key_Slash: return vbKeyDivide;
        default: break; // navigation keys of the keypad (NumLock off) share the main codes
        }
    } else {
        // The digit row by its physical key, whatever Shift makes of it (X11 keycodes 10..19).
        if (scan >= 10 && scan <= 19)
            return scan == 19 ? vbKey0 : vbKey1 + int(scan - 10);
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return vbKey0 + (key - Qt::Key_0);
        if (int d = digitForShiftedSymbol(key))
            return d;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return vbKeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Clear: return vbKeyClear;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Pause: return vbKeyPause;
    case Qt::Key_CapsLock: return vbKeyCapital;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Select: return vbKeySelect;
    case Qt::Key_Printer: return vbKeyPrint;
    case Qt::Key_Execute: return vbKeyExecute;
    case Qt::Key_Print: return vbKeySnapshot;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    case Qt::Key_Help: return vbKeyHelp;
    case Qt::Key_NumLock: return vbKeyNumlock;
    case Qt::Key_ScrollLock: return vbKeyScrollLock;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return vbKeySemicolon;
    case Qt::Key_Equal: case Qt::Key_Plus: return vbKeyEquals;
    case Qt::Key_Comma: case Qt::Key_Less: return vbKeyComma;
    case Qt::Key_Minus: case Qt::Key_Underscore: return vbKeyMinus;
    case Qt::Key_Period: case Qt::Key_Greater: return vbKeyPeriod;
    case Qt::Key_Slash: case Qt::Key_Question: return vbKeySlash;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return vbKeyBackquote;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return vbKeyLBracket;
    case Qt::Key_Backslash: case Qt::Key_Bar: return vbKeyBackslash;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return vbKeyRBracket;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return vbKeyQuote;
    default: return 0;
    }
}

int keyCodeFromEvent(const QKeyEvent& e)
{
    return keyCodeFor(e.key(), e.modifiers(), e.nativeScanCode());
}

int keyAsciiFromEvent(const QKeyEvent& e)
{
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
