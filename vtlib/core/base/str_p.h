#pragma once
// What TStr's source files share.

#include "platform/rtl/sysutils.h"

#include <QChar>
#include <QString>

namespace vt::strimpl {

// The blank and the characters 9 to 13.
inline bool IsWhite(QChar c)
{
    const char16_t u = c.unicode();
    return u == 32 || (u >= 9 && u <= 13);
}

// Any Unicode decimal digit.
inline bool IsDigit(QChar c)
{
    return c.isDigit();
}

// Each UTF-16 code unit as at least two hex digits.
inline QString HexOf(const QString& s)
{
    QString r;
    r.reserve(s.size() * 2);
    for (const QChar c : s)
        r += IntToHex(int(c.unicode()), 2);
    return r;
}

}  // namespace vt::strimpl
