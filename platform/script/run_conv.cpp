// Conversions between types.
#include "platform/script/run_p.h"

#include "platform/script/convert.h"

#include <cmath>

namespace vt::script {

namespace {

class IntToFloatNode final : public Expr {
public:
    IntToFloatNode(ExprP a, const Type* t) : Expr(t, a->Pos), A(std::move(a)) {}
    double EvalFloat(Ctx& c) const override
    {
        const qint64 v = A->EvalInt(c);
        // A U64 value stored in qint64 is read back as unsigned, so -1 becomes
        // 18446744073709551615 and then about 1.8446744073709552e19.
        return A->T->Int == IntKind::U64 ? double(quint64(v)) : double(v);
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class ToCurrencyNode final : public Expr {
public:
    ToCurrencyNode(ExprP a, const Type* t) : Expr(t, a->Pos), A(std::move(a)) {}
    void EvalInto(Ctx& c, void* dst) const override
    {
        if (A->T->IsOrdinal()) {
            *static_cast<qint64*>(dst) = A->EvalInt(c) * 10000;
            return;
        }
        Currency v;
        // Non-ordinal sources go through TryFloatToCurr, and a value it rejects raises EInvalidOp.
        if (!TryFloatToCurr(A->EvalFloat(c), v))
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        *static_cast<qint64*>(dst) = v.Scaled();
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class CurrToFloatNode final : public Expr {
public:
    CurrToFloatNode(ExprP a, const Type* t) : Expr(t, a->Pos), A(std::move(a)) {}
    double EvalFloat(Ctx& c) const override
    {
        qint64 v = 0;
        A->EvalInto(c, &v);
        // The scaled value is divided back, so 12345 becomes 1.2345.
        return double(v) / 10000.0;
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class OrdConvNode final : public Expr {
public:
    OrdConvNode(ExprP a, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)) {}
    // FitOrd brings the value into target type T's representation.
    qint64 EvalInt(Ctx& c) const override { return FitOrd(T, A->EvalInt(c)); }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class FloatToIntNode final : public Expr {
public:
    FloatToIntNode(ExprP a, bool round, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)), Round(round) {}
    qint64 EvalInt(Ctx& c) const override
    {
        if (A->T->Kind == TypeKind::Currency) {
            qint64 v = 0;
            A->EvalInto(c, &v);
            if (!Round)
                return v / 10000;
            // Halves to even, as Delphi rounds Currency.
            qint64 q = v / 10000, r = v % 10000;
            // The remainder takes the dividend's sign. For example, 25000 gives q=2, r=5000 and
            // stays 2; 35000 gives q=3 (odd), so 4. -35000 gives q=-3, r=-5000 and goes to -4,
            // while -25000 stays -2.
            if (r > 5000 || (r == 5000 && (q & 1)))
                ++q;
            else if (r < -5000 || (r == -5000 && (q & 1)))
                --q;
            return q;
        }
        const double v = A->EvalFloat(c);
        // nearbyint follows the current rounding mode, which by default rounds halves to even, so
        // 2.5 gives 2.
        const double r = Round ? std::nearbyint(v) : std::trunc(v);
        // NaN fails both comparisons and raises. The upper bound is exclusive because 2^63 does
        // not fit in qint64.
        if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        return qint64(r);
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
    bool Round;
};

class CharToStrNode final : public Expr {
public:
    CharToStrNode(ExprP a, const Type* t) : Expr(t, a->Pos), A(std::move(a)) {}
    QString EvalStr(Ctx& c) const override
    {
        const qint64 v = A->EvalInt(c);
        // An AnsiChar is decoded through FromAnsi; any other char value is taken as one UTF-16
        // code unit, cut to 16 bits.
        if (A->T->Kind == TypeKind::AnsiChar)
            return FromAnsi(QByteArray(1, char(v)));
        return QString(QChar(char16_t(v)));
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class ToAnsiNode final : public Expr {
public:
    ToAnsiNode(ExprP a, const Type* t) : Expr(t, a->Pos), A(std::move(a)) {}
    QString EvalStr(Ctx& c) const override
    {
        QString s = A->EvalStr(c);
        // Strings that ToAnsi can represent come back unchanged. Others are round-tripped, so
        // characters the ansi form cannot hold are replaced by whatever ToAnsi produces.
        if (!IsAnsiRepresentable(s))
            s = FromAnsi(ToAnsi(s));
        return s;
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class AnsiCharToCharNode final : public Expr {
public:
    AnsiCharToCharNode(ExprP a, const Type* t) : Expr(t, a->Pos), A(std::move(a)) {}
    qint64 EvalInt(Ctx& c) const override
    {
        const QString s = FromAnsi(QByteArray(1, char(A->EvalInt(c))));
        // A byte that decodes to nothing gives 0.
        return s.isEmpty() ? 0 : s[0].unicode();
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class CharToAnsiCharNode final : public Expr {
public:
    CharToAnsiCharNode(ExprP a, const Type* t) : Expr(t, a->Pos), A(std::move(a)) {}
    qint64 EvalInt(Ctx& c) const override
    {
        const QByteArray b = ToAnsi(QString(QChar(char16_t(A->EvalInt(c)))));
        // A character that encodes to nothing gives 0; otherwise its first byte, read as unsigned.
        return b.isEmpty() ? 0 : quint8(b[0]);
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

// The same value seen as a type of the same representation.
class RetypeNode final : public Expr {
public:
    RetypeNode(ExprP a, const Type* t) : Expr(t, a->Pos), A(std::move(a)) {}
    qint64 EvalInt(Ctx& c) const override { return A->EvalInt(c); }
    double EvalFloat(Ctx& c) const override { return A->EvalFloat(c); }
    QString EvalStr(Ctx& c) const override { return A->EvalStr(c); }
    void EvalInto(Ctx& c, void* dst) const override
    {
        // The value is stored in T's own layout, so an ordinal is written at T's width.
        if (T->IsOrdinal())
            WriteOrd(T, dst, A->EvalInt(c));
        else if (T->Kind == TypeKind::Float)
            WriteFloat(T, dst, A->EvalFloat(c));
        else
            A->EvalInto(c, dst);
    }
    // An address is given only when both types have the same size; otherwise this is null and the
    // node is not an lvalue.
    void* Address(Ctx& c) const override { return T->Size == A->T->Size ? A->Address(c) : nullptr; }
    bool IsLValue() const override { return A->IsLValue() && T->Size == A->T->Size; }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class ToVariantNode final : public Expr {
public:
    ToVariantNode(ExprP a, const Type* t) : Expr(t, a->Pos), A(std::move(a)) {}
    void EvalInto(Ctx& c, void* dst) const override
    {
        const Type* at = A->T;
        // Chars are kept out of this branch. Other ordinals are written in their own layout into a
        // zeroed 16-byte buffer. Anything else is converted from its address when it has one, or
        // else from a temporary of its type.
        if (at->IsOrdinal() && at->Kind != TypeKind::Char && at->Kind != TypeKind::AnsiChar) {
            alignas(16) quint8 buf[16] = {};
            WriteOrd(at, buf, A->EvalInt(c));
            *static_cast<Variant*>(dst) = ValueToVariant(at, buf);
            return;
        }
        if (at->Kind == TypeKind::String) {
            *static_cast<Variant*>(dst) = Variant(A->EvalStr(c));
            return;
        }
        if (const void* p = A->Address(c)) {
            *static_cast<Variant*>(dst) = ValueToVariant(at, p);
            return;
        }
        TypedValue v(at);
        A->EvalInto(c, v.Data());
        *static_cast<Variant*>(dst) = ValueToVariant(at, v.Data());
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class FromVariantNode final : public Expr {
public:
    FromVariantNode(ExprP a, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)) {}
    void EvalInto(Ctx& c, void* dst) const override
    {
        Variant v;
        A->EvalInto(c, &v);
        // VariantToValue converts the Variant into T's layout at dst.
        VariantToValue(v, T, dst);
    }
    ExprP A;
};

class ProcValueNode final : public Expr {
public:
    ProcValueNode(const RoutineInfo* r, const Type* t, const SrcPos& pos) : Expr(t, pos), R(r) {}
    // The value always refers to the same routine, so it is constant.
    void EvalInto(Ctx&, void* dst) const override { *static_cast<ProcVal*>(dst) = ProcVal{R, nullptr}; }
    bool IsConst() const override { return true; }
    const RoutineInfo* R;
};

}  // namespace

ExprP MakeIntToFloat(ExprP a, const Type* t)
{
    return std::make_unique<IntToFloatNode>(std::move(a), t);
}

ExprP MakeToCurrency(ExprP a, const Type* t)
{
    return std::make_unique<ToCurrencyNode>(std::move(a), t);
}

ExprP MakeCurrToFloat(ExprP a, const Type* t)
{
    return std::make_unique<CurrToFloatNode>(std::move(a), t);
}

ExprP MakeOrdConv(ExprP a, const Type* t, const SrcPos& pos)
{
    return std::make_unique<OrdConvNode>(std::move(a), t, pos);
}

ExprP MakeFloatToInt(ExprP a, bool round, const Type* t, const SrcPos& pos)
{
    return std::make_unique<FloatToIntNode>(std::move(a), round, t, pos);
}

ExprP MakeCharToStr(ExprP a, const Type* t)
{
    return std::make_unique<CharToStrNode>(std::move(a), t);
}

ExprP MakeToAnsi(ExprP a, const Type* t)
{
    return std::make_unique<ToAnsiNode>(std::move(a), t);
}

ExprP MakeAnsiCharToChar(ExprP a, const Type* t)
{
    return std::make_unique<AnsiCharToCharNode>(std::move(a), t);
}

ExprP MakeCharToAnsiChar(ExprP a, const Type* t)
{
    return std::make_unique<CharToAnsiCharNode>(std::move(a), t);
}

ExprP MakeRetype(ExprP a, const Type* t)
{
    return std::make_unique<RetypeNode>(std::move(a), t);
}

ExprP PeelRetype(ExprP e)
{
    // Strips a chain of retypes while both sides are ordinal, stopping at the first retype to or
    // from a non-ordinal type.
    while (auto* r = dynamic_cast<RetypeNode*>(e.get())) {
        if (!r->T->IsOrdinal() || !r->A->T->IsOrdinal())
            break;
        e = std::move(r->A);
    }
    return e;
}

ExprP MakeToVariant(ExprP a, const Type* t)
{
    return std::make_unique<ToVariantNode>(std::move(a), t);
}

ExprP MakeFromVariant(ExprP a, const Type* t, const SrcPos& pos)
{
    return std::make_unique<FromVariantNode>(std::move(a), t, pos);
}

ExprP MakeProcValue(const RoutineInfo* r, const Type* t, const SrcPos& pos)
{
    return std::make_unique<ProcValueNode>(r, t, pos);
}

}  // namespace vt::script
