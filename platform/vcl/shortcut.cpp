/*
 * Converts between Qt keys and the class library's shortcut form: a virtual key in the low byte,
 * with scShift, scCtrl and scAlt bits above it. Letters, digits and F1 to F24 map by arithmetic;
 * every other key goes through kKeys, whose names also drive ShortCutToText and TextToShortCut.
 * KeyCharOf gives the character a key event types, with control keys as control characters.
 */
#include "platform/vcl/shortcut.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace vt::vcl {

namespace {

// Qt key, virtual key, the class library's name of the key where it is not its letter.
struct TKeyEntry {
    int Qt;
    int Vk;
    const char* Name;
};

// Return and Enter both map to VK_RETURN; only Return has a name, and it comes first, so text and
// QtKeyOf use Qt::Key_Return. Entries with a null name map keys only and have no text form.
const std::array kKeys = {
    TKeyEntry{Qt::Key_Backspace, VK_BACK, "BkSp"},   TKeyEntry{Qt::Key_Tab, VK_TAB, "Tab"},
    TKeyEntry{Qt::Key_Return, VK_RETURN, "Enter"},   TKeyEntry{Qt::Key_Enter, VK_RETURN, nullptr},
    TKeyEntry{Qt::Key_Escape, VK_ESCAPE, "Esc"},     TKeyEntry{Qt::Key_Space, VK_SPACE, "Space"},
    TKeyEntry{Qt::Key_PageUp, VK_PRIOR, "PgUp"},     TKeyEntry{Qt::Key_PageDown, VK_NEXT, "PgDn"},
    TKeyEntry{Qt::Key_End, VK_END, "End"},           TKeyEntry{Qt::Key_Home, VK_HOME, "Home"},
    TKeyEntry{Qt::Key_Left, VK_LEFT, "Left"},        TKeyEntry{Qt::Key_Up, VK_UP, "Up"},
    TKeyEntry{Qt::Key_Right, VK_RIGHT, "Right"},     TKeyEntry{Qt::Key_Down, VK_DOWN, "Down"},
    TKeyEntry{Qt::Key_Insert, VK_INSERT, "Ins"},     TKeyEntry{Qt::Key_Delete, VK_DELETE, "Del"},
    TKeyEntry{Qt::Key_Asterisk, 106, nullptr},       TKeyEntry{Qt::Key_Plus, 107, nullptr},
    TKeyEntry{Qt::Key_Minus, 109, nullptr},          TKeyEntry{Qt::Key_Slash, 111, nullptr},
};

// This order fixes the text as Shift+, then Ctrl+, then Alt+.
const std::array<std::pair<const char*, int>, 3> kModifiers = {
    std::pair{"Shift+", scShift}, std::pair{"Ctrl+", scCtrl}, std::pair{"Alt+", scAlt}};

QString KeyName(int vk)
{
    // Digits and capitals name themselves; virtual key 65 gives "A".
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return QString(QChar(vk));
    // Virtual keys from VK_F1 to VK_F1 + 23 are named F1 to F24.
    if (vk >= VK_F1 && vk <= VK_F1 + 23)
        return QStringLiteral("F%1").arg(vk - VK_F1 + 1);
    for (const TKeyEntry& k : kKeys)
        if (k.Vk == vk && k.Name)
            return QString::fromLatin1(k.Name);
    return QString();
}

}  // namespace

TShortCut ShortCut(int AKey, Qt::KeyboardModifiers AShift)
{
    // Only the low byte of AKey is kept; for example, 'S' with Ctrl gives 'S' | scCtrl.
    int result = AKey & 0xFF;
    if (AShift & Qt::ShiftModifier)
        result |= scShift;
    if (AShift & Qt::ControlModifier)
        result |= scCtrl;
    if (AShift & Qt::AltModifier)
        result |= scAlt;
    return TShortCut(result);
}

QString ShortCutToText(TShortCut AShortCut)
{
    const QString name = KeyName(AShortCut & 0xFF);
    // A key with no name gives an empty text, even when modifiers are set.
    if (name.isEmpty())
        return QString();
    QString text;
    for (const auto& [prefix, bit] : kModifiers)
        if (AShortCut & bit)
            text += QLatin1String(prefix);
    return text + name;
}

TShortCut TextToShortCut(const QString& AText)
{
    QString rest = AText;
    int shift = 0;
    // Prefixes are stripped in any order and any case until none matches. For "alt+ctrl+S", the
    // first pass strips Alt+, the second Ctrl+, and the result is 'S' | scCtrl | scAlt.
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, bit] : kModifiers) {
            if (rest.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
                shift |= bit;
                rest = rest.mid(qsizetype(qstrlen(prefix)));
                found = true;
            }
        }
    }
    if (rest.isEmpty())
        return scNone;
    // Tries every virtual key from 1 to 255 through KeyName, so the first key with that name wins;
    // "Enter" resolves to VK_RETURN.
    for (int vk = 1; vk < 256; ++vk) {
        const QString name = KeyName(vk);
        if (!name.isEmpty() && name.compare(rest, Qt::CaseInsensitive) == 0)
            return TShortCut(vk | shift);
    }
    return scNone;
}

int VirtualKeyOf(int AQtKey)
{
    if ((AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9) || (AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z))
        return AQtKey;  // Qt's letter and digit keys are their ASCII capitals, as are Windows'
    if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F24)
        return VK_F1 + (AQtKey - Qt::Key_F1);
    // Every other key goes through kKeys; a Qt key not listed there gives 0.
    for (const TKeyEntry& k : kKeys)
        if (k.Qt == AQtKey)
            return k.Vk;
    return 0;
}

int QtKeyOf(int AVirtualKey)
{
    if ((AVirtualKey >= '0' && AVirtualKey <= '9') || (AVirtualKey >= 'A' && AVirtualKey <= 'Z'))
        return AVirtualKey;
    if (AVirtualKey >= VK_F1 && AVirtualKey <= VK_F1 + 23)
        return Qt::Key_F1 + (AVirtualKey - VK_F1);
    for (const TKeyEntry& k : kKeys)
        if (k.Vk == AVirtualKey)
            return k.Qt;
    return 0;
}

QKeySequence ShortCutToKeySequence(TShortCut AShortCut)
{
    // A virtual key with no Qt counterpart gives an empty sequence, and its modifiers are dropped.
    const int key = QtKeyOf(AShortCut & 0xFF);
    if (!key)
        return QKeySequence();
    Qt::KeyboardModifiers modifiers;
    if (AShortCut & scShift)
        modifiers |= Qt::ShiftModifier;
    if (AShortCut & scCtrl)
        modifiers |= Qt::ControlModifier;
    if (AShortCut & scAlt)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

TShortCut ShortCutOf(const QKeyEvent& AEvent)
{
    const int vk = VirtualKeyOf(AEvent.key());
    // A key with no virtual key gives scNone, whatever the modifiers.
    return vk ? ShortCut(vk, AEvent.modifiers()) : TShortCut(scNone);
}

QChar KeyCharOf(const QKeyEvent& AEvent)
{
    const int key = AEvent.key();
    const Qt::KeyboardModifiers mods = AEvent.modifiers();
    // AltGr comes as Ctrl+Alt on Windows: only Ctrl without Alt makes a control character.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(char16_t(key - Qt::Key_A + 1));
    switch (key) {
    case Qt::Key_Backspace: return QChar(u'\b');
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(u'\r');
    case Qt::Key_Escape: return QChar(char16_t(27));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar(u'\t');
    default: break;
    }
    const QString text = AEvent.text();
    // A key with no text, or whose text starts with DEL (0x7F), gives a null character.
    return text.isEmpty() || text[0] == QChar(0x7F) ? QChar() : text[0];
}

}  // namespace vt::vcl
