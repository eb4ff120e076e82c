#pragma once
// Key codes as the program reads them: virtual-key codes independent of Shift (Shift+1 is
// still key 49), the keypad's own codes, and the shift mask 1 Shift, 2 Ctrl, 4 Alt.
#include <Qt>

class QKeyEvent;

namespace ui {

// The virtual-key code of a key event; 0 for keys the original had no code for.
int keyCodeFromEvent(const QKeyEvent& e);
// The same from Qt's key, modifiers and the native scan code (0 when unknown).
int keyCodeFor(int qtKey, Qt::KeyboardModifiers mods, quint32 nativeScanCode = 0);
// 1 Shift + 2 Ctrl + 4 Alt.
int shiftFromModifiers(Qt::KeyboardModifiers mods);
// The character code of a key press for KeyPress (0 when the key gives no character, and for
// an Alt chord).
int keyAsciiFromEvent(const QKeyEvent& e);
// A letter, digit or sign typed with Alt: a command key that types nothing. AltGr, which some
// keyboards need for their characters, is no Alt chord: Qt reports it as no modifier, as
// Qt::GroupSwitchModifier, or as Ctrl+Alt.
bool isAltChord(const QKeyEvent& e);

} // namespace ui
