// Operators: Boolean, real, currency, string, set, Variant and class operations, and comparisons.
#include "platform/script/run_p.h"

#include "platform/script/classes.h"
#include "platform/script/exceptionclasses.h"
#include "platform/script/fpchecks.h"
#include "platform/script/scriptref.h"
#include "platform/script/variantops.h"

#include "platform/rtl/exception.h"

#include <cmath>
#include <type_traits>

namespace vt::script {

namespace {

// And and Or short-circuit, so B is not evaluated once A decides the result. Any other token
// computes xor and always evaluates both. Results are 0 or 1.
class BoolBinNode final : public Expr {
public:
    BoolBinNode(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
        : Expr(t, pos), Op(op), A(std::move(a)), B(std::move(b))
    {
    }
    qint64 EvalInt(Ctx& c) const override
    {
        switch (Op) {
        case Tok::KwAnd: return A->EvalInt(c) != 0 && B->EvalInt(c) != 0;
        case Tok::KwOr: return A->EvalInt(c) != 0 || B->EvalInt(c) != 0;
        default: return (A->EvalInt(c) != 0) != (B->EvalInt(c) != 0);
        }
    }
    bool IsConst() const override { return A->IsConst() && B->IsConst(); }
    Tok Op;
    ExprP A, B;
};

class BoolNotNode final : public Expr {
public:
    BoolNotNode(ExprP a, const SrcPos& pos) : Expr(a->T, pos), A(std::move(a)) {}
    qint64 EvalInt(Ctx& c) const override { return A->EvalInt(c) == 0; }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

// 0/0 and NaN/0 raise EInvalidOp, and any other value divided by 0 raises EZeroDivide. Every other
// quotient is passed to CheckedFloat together with both operands.
double FloatDivide(double x, double y)
{
    if (y == 0) {
        if (x == 0 || std::isnan(x))
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    }
    return CheckedFloat(x / y, x, y);
}

template <IOp Op>
class FloatBinNode final : public Expr {
public:
    FloatBinNode(ExprP a, ExprP b, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)), B(std::move(b)) {}
    // A is evaluated before B. Any op other than Add, Sub or Mul divides.
    double EvalFloat(Ctx& c) const override
    {
        const double a = A->EvalFloat(c);
        const double b = B->EvalFloat(c);
        if constexpr (Op == IOp::Add)
            return CheckedFloat(a + b, a, b);
        else if constexpr (Op == IOp::Sub)
            return CheckedFloat(a - b, a, b);
        else if constexpr (Op == IOp::Mul)
            return CheckedFloat(a * b, a, b);
        else
            return FloatDivide(a, b);
    }
    bool IsConst() const override { return A->IsConst() && B->IsConst(); }
    ExprP A, B;
};

class FloatNegNode final : public Expr {
public:
    FloatNegNode(ExprP a, const SrcPos& pos) : Expr(a->T, pos), A(std::move(a)) {}
    double EvalFloat(Ctx& c) const override { return -A->EvalFloat(c); }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

// Evaluates a Currency expression into its scaled qint64 form.
qint64 ReadCurr(Ctx& c, const Expr& e)
{
    qint64 v = 0;
    e.EvalInto(c, &v);
    return v;
}

// a / b rounded to nearest, halves to even (the FPU's rule that Currency arithmetic follows).
__int128 RoundDiv(__int128 a, __int128 b)
{
    // The signs are normalised so that b > 0. q then truncates toward zero, and r takes a's sign.
    // For example, 7/2 gives q 3 and r 1, a tie with q odd, so the result is 4. 5/2 stays 2, and
    // -7/2 becomes -4.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) {
        r = -r;
        const __int128 twice = 2 * r;
        if (twice > b || (twice == b && (q & 1)))
            --q;
    } else {
        const __int128 twice = 2 * r;
        if (twice > b || (twice == b && (q & 1)))
            ++q;
    }
    return q;
}

class CurrBinNode final : public Expr {
public:
    CurrBinNode(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
        : Expr(t, pos), Op(op), A(std::move(a)), B(std::move(b))
    {
    }
    void EvalInto(Ctx& c, void* dst) const override
    {
        // Both operands are read before the operation. Plus and Minus are computed in __int128 and
        // checked by CheckedCurrency. Any token other than Plus, Minus or Star divides.
        const qint64 a = ReadCurr(c, *A), b = ReadCurr(c, *B);
        qint64 r = 0;
        switch (Op) {
        case Tok::Plus: r = CheckedCurrency(__int128(a) + b); break;
        case Tok::Minus: r = CheckedCurrency(__int128(a) - b); break;
        // A product of scaled values is divided by the scale once. For example, 2.5 * 1.5 is 25000
        // * 15000 = 375000000, divided by 10000 gives 37500, which is 3.75.
        case Tok::Star: r = CheckedCurrency(RoundDiv(__int128(a) * b, 10000)); break;
        default:
            if (b == 0)
                throw EZeroDivide(QStringLiteral("Floating point division by zero"));
            // The dividend is scaled up before dividing. For example, 1 / 3 is 10000 * 10000 /
            // 30000, which rounds to 3333, that is 0.3333.
            r = CheckedCurrency(RoundDiv(__int128(a) * 10000, b));
            break;
        }
        *static_cast<qint64*>(dst) = r;
    }
    bool IsConst() const override { return A->IsConst() && B->IsConst(); }
    Tok Op;
    ExprP A, B;
};

class CurrNegNode final : public Expr {
public:
    CurrNegNode(ExprP a, const SrcPos& pos) : Expr(a->T, pos), A(std::move(a)) {}
    // The negation is done in __int128, so negating the lowest qint64 reaches CheckedCurrency
    // without overflowing first.
    void EvalInto(Ctx& c, void* dst) const override { *static_cast<qint64*>(dst) = CheckedCurrency(-__int128(ReadCurr(c, *A))); }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

// Needs only ==, != and < from V. Greater, LessEq and GreaterEq are built from <, and any token
// not listed is treated as >=.
template <typename V>
bool Relate(Tok op, const V& a, const V& b)
{
    switch (op) {
    case Tok::Eq: return a == b;
    case Tok::NotEq: return a != b;
    case Tok::Less: return a < b;
    case Tok::Greater: return b < a;
    case Tok::LessEq: return !(b < a);
    default: return !(a < b);
    }
}

template <CmpKind K>
class CmpNode final : public Expr {
public:
    CmpNode(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
        : Expr(t, pos), Op(op), A(std::move(a)), B(std::move(b))
    {
    }
    qint64 EvalInt(Ctx& c) const override
    {
        if constexpr (K == CmpKind::Int)
            return Relate(Op, A->EvalInt(c), B->EvalInt(c));
        else if constexpr (K == CmpKind::UInt)
            return Relate(Op, quint64(A->EvalInt(c)), quint64(B->EvalInt(c)));
        else if constexpr (K == CmpKind::Float)
            return Relate(Op, A->EvalFloat(c), B->EvalFloat(c));
        else if constexpr (K == CmpKind::Curr)
            return Relate(Op, ReadCurr(c, *A), ReadCurr(c, *B));
        else if constexpr (K == CmpKind::Str) {
            // Strings compare case-sensitively by code unit. The compare result is then related to
            // 0 with the same operator.
            const int r = A->EvalStr(c).compare(B->EvalStr(c), Qt::CaseSensitive);
            return Relate(Op, r, 0);
        } else if constexpr (K == CmpKind::Set) {
            SetVal a, b;
            A->EvalInto(c, &a);
            B->EvalInto(c, &b);
            // A set is held in the four words of W. sub holds when a has no bit outside b, and sup
            // when b has no bit outside a.
            bool sub = true;  // a <= b
            bool sup = true;  // a >= b
            for (int i = 0; i < 4; ++i) {
                sub = sub && (a.W[i] & ~b.W[i]) == 0;
                sup = sup && (b.W[i] & ~a.W[i]) == 0;
            }
            // LessEq gives the subset test. Any token other than Eq, NotEq or LessEq gives the
            // superset test.
            switch (Op) {
            case Tok::Eq: return a == b;
            case Tok::NotEq: return !(a == b);
            case Tok::LessEq: return sub;
            default: return sup;
            }
        } else if constexpr (K == CmpKind::Ref) {
            // References are compared by address, for class and non-class operands alike.
            return Relate(Op, RefOf(c, *A), RefOf(c, *B));
        } else if constexpr (K == CmpKind::Proc) {
            ProcVal a, b;
            A->EvalInto(c, &a);
            B->EvalInto(c, &b);
            // Two procedure values are equal only when both Code and Data match. Any token other
            // than Eq tests inequality.
            const bool eq = a.Code == b.Code && a.Data == b.Data;
            return Op == Tok::Eq ? eq : !eq;
        } else {
            Variant a, b;
            A->EvalInto(c, &a);
            B->EvalInto(c, &b);
            return VarCompareOp(Op, a, b);
        }
    }
    static const void* RefOf(Ctx& c, const Expr& e)
    {
        if (e.T->Kind == TypeKind::Class) {
            // The pointer, as Delphi compares it: a freed object is still not nil, and still itself.
            TScriptRef r;
            e.EvalInto(c, &r);
            return r.Address();
        }
        void* p = nullptr;
        e.EvalInto(c, &p);
        return p;
    }
    bool IsConst() const override { return A->IsConst() && B->IsConst(); }
    Tok Op;
    ExprP A, B;
};

// Integer comparisons, one node class per relation so that evaluating one does not dispatch on
// the operator; a local Integer operand is read in place, and a constant right operand is kept.
enum class Rel : quint8 { Eq, Ne, Lt, Gt, Le, Ge };

template <Rel R>
inline bool Holds(qint64 a, qint64 b)
{
    if constexpr (R == Rel::Eq)
        return a == b;
    else if constexpr (R == Rel::Ne)
        return a != b;
    else if constexpr (R == Rel::Lt)
        return a < b;
    else if constexpr (R == Rel::Gt)
        return a > b;
    else if constexpr (R == Rel::Le)
        return a <= b;
    else
        return a >= b;
}

// The operands are read in place where they are locals, constants or Integer elements indexed by
// a local (while A[i] < p do ...), the left one first as always.
template <Rel R>
constexpr quint8 RelMask()
{
    // The bits are lt 1, eq 2 and gt 4, so Le is 3 and Ne is 5. The mask is handed to CmpIntBase
    // along with the two operand sources.
    constexpr quint8 lt = 1, eq = 2, gt = 4;
    if constexpr (R == Rel::Eq)
        return eq;
    else if constexpr (R == Rel::Ne)
        return lt | gt;
    else if constexpr (R == Rel::Lt)
        return lt;
    else if constexpr (R == Rel::Gt)
        return gt;
    else if constexpr (R == Rel::Le)
        return lt | eq;
    else
        return gt | eq;
}

// The relation and each operand's source are template arguments, so ReadInt<SA> and ReadInt<SB>
// pick their way of reading at compile time.
template <Rel R, IntSrc SA, IntSrc SB>
class CmpIntNode final : public CmpIntBase {
public:
    CmpIntNode(IntRead a, IntRead b, const Type* t, const SrcPos& pos)
        : CmpIntBase(std::move(a), std::move(b), SA, SB, RelMask<R>(), t, pos)
    {
    }
    qint64 EvalInt(Ctx& c) const override
    {
        // The left operand is read into a local first, so it is always evaluated before the right
        // one.
        const qint64 a = ReadInt<SA>(c, A);
        return Holds<R>(a, ReadInt<SB>(c, B));
    }
    bool IsConst() const override
    {
        // Only an operand that evaluates itself can be a constant on the left.
        return SA == IntSrc::Any && A.E->IsConst() && (SB == IntSrc::Const || (SB == IntSrc::Any && B.E->IsConst()));
    }
};

template <Rel R>
ExprP MakeCmpIntR(ExprP a, ExprP b, const Type* boolT, const SrcPos& pos)
{
    // A constant on the left is rare: it evaluates itself.
    const bool leftConst = a->IsConst();
    // IntSource fills ra and rb and returns each operand's source. A constant left operand is
    // stored whole, with the source Any.
    IntRead ra, rb;
    const IntSrc sa = leftConst ? (ra.E = std::move(a), IntSrc::Any) : IntSource(std::move(a), ra, false);
    const IntSrc sb = IntSource(std::move(b), rb, true);
    // The nested WithIntSrc calls turn the two run-time sources into compile-time values that
    // select one CmpIntNode instantiation.
    return WithIntSrc<false>(sa, [&](auto ka) {
        return WithIntSrc(sb, [&](auto kb) -> ExprP {
            return std::make_unique<CmpIntNode<R, decltype(ka)::value, decltype(kb)::value>>(std::move(ra), std::move(rb),
                                                                                             boolT, pos);
        });
    });
}

ExprP MakeCmpInt(Tok op, ExprP a, ExprP b, const Type* boolT, const SrcPos& pos)
{
    // PeelRetype is applied to both operands before their sources are classified.
    a = PeelRetype(std::move(a));
    b = PeelRetype(std::move(b));
    switch (op) {
    case Tok::Eq: return MakeCmpIntR<Rel::Eq>(std::move(a), std::move(b), boolT, pos);
    case Tok::NotEq: return MakeCmpIntR<Rel::Ne>(std::move(a), std::move(b), boolT, pos);
    case Tok::Less: return MakeCmpIntR<Rel::Lt>(std::move(a), std::move(b), boolT, pos);
    case Tok::Greater: return MakeCmpIntR<Rel::Gt>(std::move(a), std::move(b), boolT, pos);
    case Tok::LessEq: return MakeCmpIntR<Rel::Le>(std::move(a), std::move(b), boolT, pos);
    default: return MakeCmpIntR<Rel::Ge>(std::move(a), std::move(b), boolT, pos);
    }
}

// The parts lie right after the node (NodeMemoryWithTrailing).
class ConcatNode final : public Expr {
public:
    // Allocates the node together with room for the part pointers in one block and constructs the
    // node there. The constructor moves the parts into that trailing room.
    static ExprP Make(std::vector<ExprP>&& parts, const Type* t, const SrcPos& pos)
    {
        void* p = NodeMemoryWithTrailing<ConcatNode>(parts.size() * sizeof(ExprP));
        return ExprP(::new (p) ConcatNode(std::move(parts), t, pos));
    }
    ~ConcatNode() override
    {
        // The trailing ExprP parts live outside the node's members, so they are destroyed
        // explicitly here.
        DestroyTrailingItems<ExprP>(this, FCount);
    }
    QString EvalStr(Ctx& c) const override
    {
        const ExprP* parts = TrailingItems<ExprP>(this);
        // Parts are evaluated left to right. Before each append, the combined length is checked
        // against kMaxStringChars.
        QString r = parts[0]->EvalStr(c);
        for (quint32 i = 1; i < FCount; ++i) {
            const QString p = parts[i]->EvalStr(c);
            if (qint64(r.size()) + p.size() > kMaxStringChars)
                RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), Pos);
            r += p;
        }
        return r;
    }
    bool IsConst() const override
    {
        const ExprP* parts = TrailingItems<ExprP>(this);
        for (quint32 i = 0; i < FCount; ++i)
            if (!parts[i]->IsConst())
                return false;
        return true;
    }

private:
    quint32 FCount;  // in the room the base leaves after its position

    ConcatNode(std::vector<ExprP>&& parts, const Type* t, const SrcPos& pos) : Expr(t, pos), FCount(quint32(parts.size()))
    {
        PlaceTrailingItems<ExprP>(this, parts);
    }
};

class SetBinNode final : public Expr {
public:
    SetBinNode(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
        : Expr(t, pos), Op(op), A(std::move(a)), B(std::move(b))
    {
    }
    void EvalInto(Ctx& c, void* dst) const override
    {
        SetVal a, b;
        A->EvalInto(c, &a);
        B->EvalInto(c, &b);
        SetVal& r = *static_cast<SetVal*>(dst);
        // Plus gives the union, Minus the difference, and any other token the intersection. Both
        // operands are copied first, so dst may be one of them.
        for (int i = 0; i < 4; ++i)
            r.W[i] = Op == Tok::Plus ? (a.W[i] | b.W[i]) : Op == Tok::Minus ? (a.W[i] & ~b.W[i]) : (a.W[i] & b.W[i]);
    }
    bool IsConst() const override { return A->IsConst() && B->IsConst(); }
    Tok Op;
    ExprP A, B;
};

class SetInNode final : public Expr {
public:
    SetInNode(ExprP e, ExprP s, const Type* t, const SrcPos& pos) : Expr(t, pos), E(std::move(e)), S(std::move(s)) {}
    qint64 EvalInt(Ctx& c) const override
    {
        // The element is evaluated before the set.
        const qint64 v = E->EvalInt(c);
        SetVal s;
        S->EvalInto(c, &s);
        return s.Has(v);
    }
    bool IsConst() const override { return E->IsConst() && S->IsConst(); }
    ExprP E, S;
};

class SetConsNode final : public Expr {
public:
    SetConsNode(const Type* t, std::vector<std::pair<ExprP, ExprP>> items, const SrcPos& pos)
        : Expr(t, pos), Items(std::move(items))
    {
    }
    void EvalInto(Ctx& c, void* dst) const override
    {
        SetVal s;
        // Each item is a single element (hi null) or an inclusive range. A range with lo > hi,
        // such as [3..1], adds nothing, and every element is checked against 0..255.
        for (const auto& [lo, hi] : Items) {
            const qint64 a = lo->EvalInt(c);
            const qint64 b = hi ? hi->EvalInt(c) : a;
            for (qint64 i = a; i <= b; ++i) {
                if (i < 0 || i > 255)
                    RaiseScriptError(ErOutOfRange, QStringLiteral("Set element out of range (%1)").arg(i), Pos);
                s.Add(i);
            }
        }
        *static_cast<SetVal*>(dst) = s;
    }
    bool IsConst() const override
    {
        for (const auto& [lo, hi] : Items)
            if (!lo->IsConst() || (hi && !hi->IsConst()))
                return false;
        return true;
    }
    std::vector<std::pair<ExprP, ExprP>> Items;
};

class VarBinNode final : public Expr {
public:
    VarBinNode(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
        : Expr(t, pos), Op(op), A(std::move(a)), B(std::move(b))
    {
    }
    void EvalInto(Ctx& c, void* dst) const override
    {
        Variant a, b;
        A->EvalInto(c, &a);
        B->EvalInto(c, &b);
        *static_cast<Variant*>(dst) = VarBinaryOp(Op, a, b);
    }
    Tok Op;
    ExprP A, B;
};

class VarUnaryNode final : public Expr {
public:
    VarUnaryNode(Tok op, ExprP a, const Type* t, const SrcPos& pos) : Expr(t, pos), Op(op), A(std::move(a)) {}
    void EvalInto(Ctx& c, void* dst) const override
    {
        Variant a;
        A->EvalInto(c, &a);
        *static_cast<Variant*>(dst) = VarUnaryOp(Op, a);
    }
    Tok Op;
    ExprP A;
};

class IsNode final : public Expr {
public:
    IsNode(ExprP o, const TPSCompileTimeClass* cls, const Type* t, const SrcPos& pos)
        : Expr(t, pos), O(std::move(o)), Cls(cls)
    {
    }
    qint64 EvalInt(Ctx& c) const override
    {
        TScriptRef r;
        O->EvalInto(c, &r);
        // A nil reference gives false; otherwise the result comes from ObjectIsA.
        return r.Get() && ObjectIsA(*c.R, r, Cls);
    }
    ExprP O;
    const TPSCompileTimeClass* Cls;
};

class ClassCastNode final : public Expr {
public:
    ClassCastNode(ExprP o, const Type* t, bool checked, const SrcPos& pos) : Expr(t, pos), O(std::move(o)), Checked(checked) {}
    void EvalInto(Ctx& c, void* dst) const override
    {
        TScriptRef r;
        O->EvalInto(c, &r);
        // A checked cast raises erInvalidCast only for a non-nil object that is not of the target
        // class. A nil reference always passes, and an unchecked cast never raises.
        if (Checked && r.Get() && !ObjectIsA(*c.R, r, T->Class))
            RaiseScriptError(erInvalidCast, QStringLiteral("Cannot cast an object"), Pos);
        *static_cast<TScriptRef*>(dst) = std::move(r);
    }
    ExprP O;
    bool Checked;
};

class ClassReferenceNode final : public Expr {
public:
    ClassReferenceNode(const TPSCompileTimeClass* cls, const Type* t, const SrcPos& pos) : Expr(t, pos), Cls(cls) {}
    void EvalInto(Ctx& c, void* dst) const override
    {
        // Without a ClassReferenceOf hook the reference is empty, which raises the same error as
        // an unknown class.
        TScriptRef r = c.R->ClassReferenceOf ? c.R->ClassReferenceOf(Cls->Name) : TScriptRef();
        if (!r.Get())
            RaiseScriptError(erInvalidCast, QStringLiteral("Class %1 cannot be passed as a class reference").arg(Cls->Name), Pos);
        *static_cast<TScriptRef*>(dst) = std::move(r);
    }
    const TPSCompileTimeClass* Cls;
};

}  // namespace

QString DynamicClassName(const Runner& r, const TScriptRef& o)
{
    // The host's own name first: a Qt class may stand for a class of another name (QLineEdit for
    // TEdit).
    if (r.ClassNameOf && o.GetQObject()) {
        const QString n = r.ClassNameOf(o);
        if (!n.isEmpty())
            return n;
    }
    // Walks the Qt metaobject chain and returns the first script name the program knows as a
    // class. If none is known, it returns the most-derived type's script name.
    if (QObject* q = o.GetQObject()) {
        for (const QMetaObject* m = q->metaObject(); m; m = m->superClass()) {
            const QString n = ScriptClassNameOf(m);
            if (r.Prog && r.Prog->FindClass(n))
                return n;
        }
        return ScriptClassNameOf(q->metaObject());
    }
    // An Exception reports its own ClassName. Other objects try the host hook, then fall back to
    // TObject.
    if (o.CppType() == &typeid(Exception))
        return static_cast<const Exception*>(o.Get())->ClassName();
    if (r.ClassNameOf) {
        const QString n = r.ClassNameOf(o);
        if (!n.isEmpty())
            return n;
    }
    return QStringLiteral("TObject");
}

bool ObjectIsA(const Runner& r, const TScriptRef& o, const TPSCompileTimeClass* cls)
{
    // An Exception is tested by its class's ExceptionClass when the class has one. Otherwise the
    // Exception matches only TObject, compared case-insensitively.
    if (o.CppType() == &typeid(Exception)) {
        const auto* e = static_cast<const Exception*>(o.Get());
        if (cls->ExceptionClass)
            return cls->ExceptionClass->Is(*e);
        return cls->Name.compare(QLatin1StringView("TObject"), Qt::CaseInsensitive) == 0;
    }
    // A QObject matches when any type in its metaobject chain has the script name cls->Name,
    // compared case-insensitively.
    if (QObject* q = o.GetQObject()) {
        for (const QMetaObject* m = q->metaObject(); m; m = m->superClass())
            if (ScriptClassNameOf(m).compare(cls->Name, Qt::CaseInsensitive) == 0)
                return true;
    }
    // Otherwise the object's dynamic class name is looked up in the program and tested with
    // InheritsFrom. An object whose class is not found matches only TObject.
    const TPSCompileTimeClass* dyn = r.Prog ? r.Prog->FindClass(DynamicClassName(r, o)) : nullptr;
    if (dyn)
        return dyn->InheritsFrom(cls);
    return cls->Name.compare(QLatin1StringView("TObject"), Qt::CaseInsensitive) == 0;
}

ExprP MakeBoolBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
{
    return std::make_unique<BoolBinNode>(op, std::move(a), std::move(b), t, pos);
}

ExprP MakeBoolNot(ExprP a, const SrcPos& pos)
{
    return std::make_unique<BoolNotNode>(std::move(a), pos);
}

ExprP MakeFloatBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
{
    switch (op) {
    case Tok::Plus: return std::make_unique<FloatBinNode<IOp::Add>>(std::move(a), std::move(b), t, pos);
    case Tok::Minus: return std::make_unique<FloatBinNode<IOp::Sub>>(std::move(a), std::move(b), t, pos);
    case Tok::Star: return std::make_unique<FloatBinNode<IOp::Mul>>(std::move(a), std::move(b), t, pos);
    default: return std::make_unique<FloatBinNode<IOp::Div>>(std::move(a), std::move(b), t, pos);
    }
}

ExprP MakeFloatNeg(ExprP a, const SrcPos& pos)
{
    return std::make_unique<FloatNegNode>(std::move(a), pos);
}

ExprP MakeCurrBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
{
    return std::make_unique<CurrBinNode>(op, std::move(a), std::move(b), t, pos);
}

ExprP MakeCurrNeg(ExprP a, const SrcPos& pos)
{
    return std::make_unique<CurrNegNode>(std::move(a), pos);
}

ExprP MakeCompare(Tok op, ExprP a, ExprP b, CmpKind kind, const Type* boolT, const SrcPos& pos)
{
    // Integer comparisons go to MakeCmpInt, which specialises on the relation and the operand
    // sources.
    if (kind == CmpKind::Int)
        return MakeCmpInt(op, std::move(a), std::move(b), boolT, pos);
    switch (kind) {
    case CmpKind::Int: return std::make_unique<CmpNode<CmpKind::Int>>(op, std::move(a), std::move(b), boolT, pos);
    case CmpKind::UInt: return std::make_unique<CmpNode<CmpKind::UInt>>(op, std::move(a), std::move(b), boolT, pos);
    case CmpKind::Float: return std::make_unique<CmpNode<CmpKind::Float>>(op, std::move(a), std::move(b), boolT, pos);
    case CmpKind::Curr: return std::make_unique<CmpNode<CmpKind::Curr>>(op, std::move(a), std::move(b), boolT, pos);
    case CmpKind::Str: return std::make_unique<CmpNode<CmpKind::Str>>(op, std::move(a), std::move(b), boolT, pos);
    case CmpKind::Set: return std::make_unique<CmpNode<CmpKind::Set>>(op, std::move(a), std::move(b), boolT, pos);
    case CmpKind::Ref: return std::make_unique<CmpNode<CmpKind::Ref>>(op, std::move(a), std::move(b), boolT, pos);
    case CmpKind::Proc: return std::make_unique<CmpNode<CmpKind::Proc>>(op, std::move(a), std::move(b), boolT, pos);
    case CmpKind::Variant: return std::make_unique<CmpNode<CmpKind::Variant>>(op, std::move(a), std::move(b), boolT, pos);
    }
    return nullptr;
}

ExprP MakeConcat(std::vector<ExprP> parts, const Type* t, const SrcPos& pos)
{
    return ConcatNode::Make(std::move(parts), t, pos);
}

ExprP MakeSetBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
{
    return std::make_unique<SetBinNode>(op, std::move(a), std::move(b), t, pos);
}

ExprP MakeSetIn(ExprP elem, ExprP set, const Type* boolT, const SrcPos& pos)
{
    return std::make_unique<SetInNode>(std::move(elem), std::move(set), boolT, pos);
}

ExprP MakeSetCons(const Type* t, std::vector<std::pair<ExprP, ExprP>> items, const SrcPos& pos)
{
    return std::make_unique<SetConsNode>(t, std::move(items), pos);
}

ExprP MakeVariantBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
{
    return std::make_unique<VarBinNode>(op, std::move(a), std::move(b), t, pos);
}

ExprP MakeVariantUnary(Tok op, ExprP a, const Type* t, const SrcPos& pos)
{
    return std::make_unique<VarUnaryNode>(op, std::move(a), t, pos);
}

ExprP MakeIs(ExprP obj, const TPSCompileTimeClass* cls, const Type* boolT, const SrcPos& pos)
{
    return std::make_unique<IsNode>(std::move(obj), cls, boolT, pos);
}

ExprP MakeClassCast(ExprP obj, const Type* t, bool checked, const SrcPos& pos)
{
    return std::make_unique<ClassCastNode>(std::move(obj), t, checked, pos);
}

ExprP MakeClassReference(const TPSCompileTimeClass* cls, const Type* t, const SrcPos& pos)
{
    return std::make_unique<ClassReferenceNode>(cls, t, pos);
}

}  // namespace vt::script
