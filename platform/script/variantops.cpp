#include "platform/script/variantops.h"

#include "platform/script/fpchecks.h"
#include "platform/script/scripterror.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

#include <cmath>
#include <limits>

namespace vt::script {

namespace {

enum class Num { Int, Curr, Float, Date };

bool IsStr(const Variant& v)
{
    return VarIsStr(v);
}

bool IsIntLike(TVarType t)
{
    return VarTypeIsInteger(t) || t == varBoolean || t == varEmpty;
}

// The numeric class of a value; text is looked at for what it holds.
Num ClassOf(const Variant& v)
{
    const TVarType t = v.VarType();
    if (IsIntLike(t))
        return Num::Int;
    if (t == varCurrency)
        return Num::Curr;
    if (t == varDate)
        return Num::Date;
    if (IsStr(v)) {
        qint64 i;
        if (TryStrToInt64(v.ToString(), i))
            return Num::Int;
    }
    return Num::Float;
}

bool Wide(const Variant& v)
{
    return v.VarType() == varInt64 || v.VarType() == varUInt64 || v.VarType() == varLongWord || IsStr(v);
}

[[noreturn]] void InvalidOp()
{
    throw EVariantError(QStringLiteral("Invalid variant operation"));
}

Variant IntResult(qint64 r, const Variant& a, const Variant& b)
{
    if (!Wide(a) && !Wide(b) && r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max())
        return Variant(int(r));
    return Variant(static_cast<long long>(r));
}

}  // namespace

Variant VarBinaryOp(Tok op, const Variant& a, const Variant& b)
{
    if (a.IsArray() || b.IsArray() || a.IsByRef() || b.IsByRef())
        InvalidOp();
    if (a.IsNull() || b.IsNull())
        return Null();
    if (op == Tok::Plus && (IsStr(a) || a.IsEmpty()) && (IsStr(b) || b.IsEmpty()) && !(a.IsEmpty() && b.IsEmpty()))
        return Variant(a.ToString() + b.ToString());
    const bool bools = a.VarType() == varBoolean && b.VarType() == varBoolean;
    switch (op) {
    case Tok::KwAnd:
    case Tok::KwOr:
    case Tok::KwXor: {
        if (bools) {
            const bool x = a.ToBoolean(), y = b.ToBoolean();
            return Variant(op == Tok::KwAnd ? (x && y) : op == Tok::KwOr ? (x || y) : (x != y));
        }
        const qint64 x = a.ToInt64(), y = b.ToInt64();
        return IntResult(op == Tok::KwAnd ? (x & y) : op == Tok::KwOr ? (x | y) : (x ^ y), a, b);
    }
    case Tok::KwShl:
    case Tok::KwShr: {
        const quint64 x = quint64(a.ToInt64());
        const int n = int(b.ToInt64() & 63);
        return IntResult(op == Tok::KwShl ? qint64(x << n) : qint64(x >> n), a, b);
    }
    case Tok::KwDiv:
    case Tok::KwMod: {
        const qint64 x = a.ToInt64(), y = b.ToInt64();
        if (y == 0)
            RaiseScriptError(ErDivideByZero, QStringLiteral("Division by zero"), SrcPos());
        if (y == -1)
            return IntResult(op == Tok::KwDiv ? qint64(0 - quint64(x)) : 0, a, b);
        return IntResult(op == Tok::KwDiv ? x / y : x % y, a, b);
    }
    case Tok::Slash: {
        const double y = b.ToDouble();
        const double x = a.ToDouble();
        if (y == 0) {
            if (x == 0 || std::isnan(x))
                throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
            throw EZeroDivide(QStringLiteral("Floating point division by zero"));
        }
        return Variant(CheckedFloat(x / y, x, y));
    }
    case Tok::Plus:
    case Tok::Minus:
    case Tok::Star: break;
    default: InvalidOp();
    }
    const Num ca = ClassOf(a), cb = ClassOf(b);
    if (ca == Num::Int && cb == Num::Int) {
        const quint64 x = quint64(a.ToInt64()), y = quint64(b.ToInt64());
        const qint64 r = qint64(op == Tok::Plus ? x + y : op == Tok::Minus ? x - y : x * y);
        return IntResult(r, a, b);
    }
    if ((ca == Num::Curr || cb == Num::Curr) && ca != Num::Float && cb != Num::Float && ca != Num::Date && cb != Num::Date) {
        const Currency x = a.ToCurrency(), y = b.ToCurrency();
        if (op == Tok::Star) {
            Currency product;
            if (!TryFloatToCurr(x.ToDouble() * y.ToDouble(), product))
                RaiseFloatOverflow();
            return Variant(product);
        }
        return Variant(Currency::FromScaled(CheckedCurrency(op == Tok::Plus ? __int128(x.Scaled()) + y.Scaled()
                                                                             : __int128(x.Scaled()) - y.Scaled())));
    }
    const double x = a.ToDouble(), y = b.ToDouble();
    const double r = CheckedFloat(op == Tok::Plus ? x + y : op == Tok::Minus ? x - y : x * y, x, y);
    if ((ca == Num::Date) != (cb == Num::Date) && op != Tok::Star)
        return Variant::FromDate(r);
    return Variant(r);
}

Variant VarUnaryOp(Tok op, const Variant& a)
{
    if (a.IsNull())
        return Null();
    if (a.IsArray() || a.IsByRef())
        InvalidOp();
    if (op == Tok::KwNot) {
        if (a.VarType() == varBoolean)
            return Variant(!a.ToBoolean());
        return IntResult(~a.ToInt64(), a, a);
    }
    switch (ClassOf(a)) {
    case Num::Int: return IntResult(qint64(0 - quint64(a.ToInt64())), a, a);
    case Num::Curr: return Variant(Currency::FromScaled(-a.ToCurrency().Scaled()));
    case Num::Date: return Variant::FromDate(-a.ToDouble());
    case Num::Float: break;
    }
    return Variant(-a.ToDouble());
}

bool VarCompareOp(Tok op, const Variant& a, const Variant& b)
{
    switch (op) {
    case Tok::Eq: return a == b;
    case Tok::NotEq: return a != b;
    case Tok::Less: return a < b;
    case Tok::Greater: return a > b;
    case Tok::LessEq: return a <= b;
    case Tok::GreaterEq: return a >= b;
    default: InvalidOp();
    }
}

}  // namespace vt::script
