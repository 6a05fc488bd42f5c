#pragma once
// Delphi runs with the floating-point unit's overflow, invalid-operation and zero-divide traps
// on (only underflow and precision loss pass silently): an operation on finite operands whose
// result does not fit a Double raises EOverflow, one without a NaN operand that yields no number
// (INF - INF, 0 * INF, Sqrt(-1)) raises EInvalidOp. Currency arithmetic whose result leaves the
// type's range raises EOverflow as well rather than wrapping. The checks cost one compare where
// the result is finite.

#include "platform/rtl/exception.h"

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace vt {

// Delphi's EOverflow, "Floating point overflow"; only the script engine's arithmetic raises it.
VT_DECLARE_EXCEPTION(EOverflow, EMathError);

}  // namespace vt

namespace vt::script {

[[noreturn]] inline void RaiseFloatOverflow()
{
    throw EOverflow(QStringLiteral("Floating point overflow"));
}

[[noreturn]] inline void RaiseFloatInvalid()
{
    throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
}

// r, the result of an operation on a and b (b left 0 for an operation on one operand).
inline double CheckedFloat(double r, double a, double b = 0)
{
    if (std::isfinite(r)) [[likely]]
        return r;
    if (std::isnan(r)) {
        if (!std::isnan(a) && !std::isnan(b))
            RaiseFloatInvalid();
    } else if (std::isfinite(a) && std::isfinite(b)) {
        RaiseFloatOverflow();
    }
    return r;
}

// A scaled Currency result computed wider than the type.
inline qint64 CheckedCurrency(__int128 scaled)
{
    if (scaled > __int128(std::numeric_limits<qint64>::max()) || scaled < __int128(std::numeric_limits<qint64>::min()))
        RaiseFloatOverflow();
    return qint64(scaled);
}

}  // namespace vt::script
