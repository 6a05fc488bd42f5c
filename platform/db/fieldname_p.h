#pragma once
// Field, definition and parameter names compared as Delphi compares them, without case under the
// Turkish collation (AnsiSameText), at the cost of a plain comparison where the names are
// ASCII. Not part of the public face.

#include "platform/rtl/sysutils.h"

#include <QString>

namespace vt::db {

// AnsiSameText(a, b). The collation holds two texts equal exactly when their AnsiLowerCase forms
// are, which have the UTF-16 length of the texts: texts of two lengths differ, and so do two
// ASCII letters that are not each other's case. Only where a unit beyond ASCII differs from its
// counterpart ("İD" and "id") does the collation decide.
inline bool SameFieldName(const QString& a, const QString& b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const char16_t* p = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* q = reinterpret_cast<const char16_t*>(b.utf16());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = p[i];
        char16_t y = q[i];
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return AnsiSameText(a, b);
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace vt::db
