#pragma once
// What the files of the field classes share and nobody else needs: how driver values and Variants
// are read alike by several kinds.

#include "platform/db/fields.h"
#include "platform/rtl/formatsettings.h"

#include <QVariant>

#include <cmath>

namespace vt::db {

// Drivers hand numbers over as text with a dot.
inline const TFormatSettings& DriverSettings()
{
    static const TFormatSettings settings = [] {
        TFormatSettings fs = TFormatSettings::EnglishUS();
        fs.DecimalSeparator = QLatin1Char('.');
        fs.ThousandSeparator = QLatin1Char(',');
        return fs;
    }();
    return settings;
}

inline bool IsTextVariant(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
           v.typeId() == QMetaType::QChar;
}

inline bool Empty(const Variant& v)
{
    return v.IsNull() || v.IsEmpty();
}

// Rounds half to even, as Delphi's Round; false when the result is no 64-bit integer.
inline bool RoundToInt64(double value, qint64& result)
{
    if (!std::isfinite(value))
        return false;
    const double r = std::nearbyint(value);
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return false;
    result = qint64(r);
    return true;
}

}  // namespace vt::db
