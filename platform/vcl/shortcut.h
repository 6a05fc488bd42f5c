#pragma once
// Delphi's shortcuts: a 16-bit number holding a Windows virtual-key code in the low byte and
// the modifier bits scShift, scCtrl and scAlt (Esc is 27, Ctrl+F2 is 0x4071), with their text
// form ("Ctrl+F2", "Shift+Ctrl+Alt+A", "PgUp"), and their mapping to Qt's keys.

#include <QKeySequence>
#include <QString>

class QKeyEvent;

namespace vt::vcl {

using TShortCut = quint16;
enum : int { scNone = 0, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000 };

// Windows virtual-key codes the framework names.
enum : int {
    VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33,
    VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
    VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_F12 = 123
};

// The shortcut of AKey (a virtual-key code) with the modifiers of AShift.
TShortCut ShortCut(int AKey, Qt::KeyboardModifiers AShift = Qt::NoModifier);
// The text form: modifiers as "Shift+", "Ctrl+", "Alt+" in that order, then the key's name;
// empty for scNone or a key without a name.
QString ShortCutToText(TShortCut AShortCut);
// The shortcut a text names (modifier names and key names compared without regard to case);
// scNone for an empty text or one that names no key.
TShortCut TextToShortCut(const QString& AText);

// The virtual-key code of a Qt key, or 0 for a key without one.
int VirtualKeyOf(int AQtKey);
// The Qt key of a virtual-key code, or 0.
int QtKeyOf(int AVirtualKey);
// The key sequence Qt binds for a shortcut (empty for scNone).
QKeySequence ShortCutToKeySequence(TShortCut AShortCut);
// The shortcut of a key press (scNone for a key without a virtual-key code).
TShortCut ShortCutOf(const QKeyEvent& AEvent);
// The character Windows sends for a key press (WM_CHAR): the typed character, 8 for Backspace,
// 13 for Enter, 27 for Escape, 9 for Tab, and for Ctrl with a letter its control character
// (Ctrl+V is 22) whatever text the window system gave; a null character for none.
QChar KeyCharOf(const QKeyEvent& AEvent);

}  // namespace vt::vcl
