#include "platform/rtl/ansi.h"

#include <array>

namespace vt {

namespace {

// Windows-1254 bytes 0x80..0x9F; 0 marks a byte with no character.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0,      0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178};

// Where Windows-1254 differs from Latin-1 in 0xA0..0xFF.
char16_t TurkishAt(unsigned char b)
{
    switch (b) {
    case 0xD0: return 0x011E;  // Ğ
    case 0xDD: return 0x0130;  // İ
    case 0xDE: return 0x015E;  // Ş
    case 0xF0: return 0x011F;  // ğ
    case 0xFD: return 0x0131;  // ı
    case 0xFE: return 0x015F;  // ş
    default: return b;
    }
}

char16_t ToUnicode(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xA0)
        // Unassigned bytes map to the C1 control of the same number, as Windows does, so that
        // enciphered text carried as ANSI survives the round trip.
        return kHigh[b - 0x80] ? kHigh[b - 0x80] : char16_t(b);
    return TurkishAt(b);
}

// The byte for a character, or -1 when the code page has none.
int FromUnicode(char16_t c)
{
    if (c < 0x80)
        return c;
    switch (c) {
    case 0x011E: return 0xD0;
    case 0x0130: return 0xDD;
    case 0x015E: return 0xDE;
    case 0x011F: return 0xF0;
    case 0x0131: return 0xFD;
    case 0x015F: return 0xFE;
    default: break;
    }
    if (c >= 0xA0 && c <= 0xFF) {
        // The six Latin-1 letters that Windows-1254 gave to Turkish ones have no byte.
        if (c == 0xD0 || c == 0xDD || c == 0xDE || c == 0xF0 || c == 0xFD || c == 0xFE)
            return -1;
        return c;
    }
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] == 0)
        return c;
    return -1;
}

}  // namespace

QByteArray ToAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A surrogate pair is one character and becomes one "?".
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        const int b = FromUnicode(ch.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString FromAnsi(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (int i = 0; i < bytes.size(); ++i)
        d[i] = QChar(ToUnicode(static_cast<unsigned char>(bytes.at(i))));
    return out;
}

bool IsAnsiRepresentable(const QString& text)
{
    for (QChar ch : text)
        if (FromUnicode(ch.unicode()) < 0)
            return false;
    return true;
}

}  // namespace vt
