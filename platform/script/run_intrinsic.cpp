// The System unit's routines that the compiler builds in: Length, High, Low, Succ, Pred, Odd, Abs,
// Sqr, Assigned, Copy, and the statements Inc, Dec, SetLength, Delete, Insert, Include, Exclude.
#include "platform/script/run_p.h"

#include "platform/script/fpchecks.h"
#include "platform/script/scriptref.h"
#include "platform/script/variantops.h"

#include <cmath>

namespace vt::script {

namespace {

// A String is read through its address when it has one, and otherwise evaluated into a temporary.
// A dynamic array's length comes from the pointer stored at its address, and an open array's from
// its Count. Every other kind gives 0.
qint64 LengthOfValue(Ctx& c, const Expr& a)
{
    switch (a.T->Kind) {
    case TypeKind::String:
        if (const void* p = a.Address(c))
            return static_cast<const QString*>(p)->size();
        return a.EvalStr(c).size();
    case TypeKind::DynArray: return DynLength(*static_cast<DynArray**>(a.Address(c)));
    case TypeKind::OpenArray: return static_cast<const OpenArrayVal*>(a.Address(c))->Count;
    default: return 0;
    }
}

// Length, High or Low, as a class of its own each: the base leaves no room for a member that says
// which.
template <Intrinsic W>
class LengthNode final : public Expr {
public:
    LengthNode(ExprP a, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)) {}
    qint64 EvalInt(Ctx& c) const override
    {
        const qint64 n = LengthOfValue(c, *A);
        if constexpr (W == Intrinsic::Length) {
            return n;
        } else {
            // Strings are 1-based and arrays 0-based. High('abc') is 3 and Low is 1. A 3-element
            // array has High 2 and Low 0, and an empty array has High -1.
            const bool str = A->T->Kind == TypeKind::String;
            if constexpr (W == Intrinsic::High)
                return str ? n : n - 1;
            else
                return str ? 1 : 0;
        }
    }
    ExprP A;
};

class SuccPredNode final : public Expr {
public:
    SuccPredNode(ExprP a, bool succ, const Type* t, const SrcPos& pos) : Expr(t, pos), Succ(succ), A(std::move(a)) {}
    // The stepped value is passed through FitOrd for the node's type T before it is returned.
    qint64 EvalInt(Ctx& c) const override { return FitOrd(T, A->EvalInt(c) + (Succ ? 1 : -1)); }
    bool IsConst() const override { return A->IsConst(); }
    bool Succ;
    ExprP A;
};

class OddNode final : public Expr {
public:
    OddNode(ExprP a, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)) {}
    // Tests the low bit, which also works for negatives in two's complement: -3 & 1 is 1.
    qint64 EvalInt(Ctx& c) const override { return (A->EvalInt(c) & 1) != 0; }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
};

class AbsSqrNode final : public Expr {
public:
    AbsSqrNode(ExprP a, bool sqr, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)), Sqr(sqr) {}
    // The ordinal path uses unsigned arithmetic so that overflow wraps instead of being undefined.
    // Negating the lowest qint64 leaves it unchanged. Both Sqr and Abs results go through FitOrd.
    qint64 EvalInt(Ctx& c) const override
    {
        const qint64 v = A->EvalInt(c);
        if (Sqr)
            return FitOrd(T, qint64(quint64(v) * quint64(v)));
        return FitOrd(T, v < 0 ? qint64(0 - quint64(v)) : v);
    }
    double EvalFloat(Ctx& c) const override
    {
        // An ordinal result is converted from EvalInt. A real Sqr is passed to CheckedFloat
        // together with its operand, while Abs uses fabs.
        if (T->IsOrdinal())
            return double(EvalInt(c));
        const double v = A->EvalFloat(c);
        return Sqr ? CheckedFloat(v * v, v) : std::fabs(v);
    }
    void EvalInto(Ctx& c, void* dst) const override
    {
        // Currency values are scaled 64-bit integers, so a square carries the scale twice and is
        // divided by 10000. For example, 1.5 is held as 15000, and 15000 * 15000 / 10000 = 22500,
        // which is 2.25. std::round rounds halves away from zero.
        if (T->Kind == TypeKind::Currency) {
            qint64 v = 0;
            A->EvalInto(c, &v);
            if (Sqr) {
                const double sq = std::round(double(v) * double(v) / 10000.0);
                // The square is never negative, so only the upper bound (2^63) is tested. Written
                // as !(sq < ...), the test also raises on a NaN.
                if (!(sq < 9223372036854775808.0))
                    RaiseFloatOverflow();
                *static_cast<qint64*>(dst) = qint64(sq);
            } else {
                *static_cast<qint64*>(dst) = CheckedCurrency(v < 0 ? -__int128(v) : __int128(v));
            }
            return;
        }
        // For a Variant, Sqr multiplies through VarBinaryOp. Abs compares with Variant(0) and
        // negates through VarUnaryOp.
        if (T->Kind == TypeKind::Variant) {
            Variant v;
            A->EvalInto(c, &v);
            if (Sqr)
                *static_cast<Variant*>(dst) = VarBinaryOp(Tok::Star, v, v);
            else
                *static_cast<Variant*>(dst) = v < Variant(0) ? VarUnaryOp(Tok::Minus, v) : v;
            return;
        }
        // Any other type kind takes the base class's EvalInto.
        Expr::EvalInto(c, dst);
    }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
    bool Sqr;
};

class AssignedNode final : public Expr {
public:
    AssignedNode(ExprP a, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)) {}
    // A class reference is tested with IsNil, and a procedure value by its Code pointer only,
    // ignoring Data. Any other kind is read as a raw pointer.
    qint64 EvalInt(Ctx& c) const override
    {
        switch (A->T->Kind) {
        case TypeKind::Class: {
            TScriptRef r;
            A->EvalInto(c, &r);
            return !r.IsNil();
        }
        case TypeKind::Proc: {
            ProcVal p;
            A->EvalInto(c, &p);
            return p.Code != nullptr;
        }
        default: {
            void* p = nullptr;
            A->EvalInto(c, &p);
            return p != nullptr;
        }
        }
    }
    ExprP A;
};

class CopyStrNode final : public Expr {
public:
    CopyStrNode(ExprP s, ExprP i, ExprP n, const Type* t, const SrcPos& pos)
        : Expr(t, pos), S(std::move(s)), I(std::move(i)), N(std::move(n))
    {
    }
    QString EvalStr(Ctx& c) const override
    {
        // Without a count, the count is int's maximum, which takes the rest of the string. Both
        // values are clamped to half of int's range before narrowing, so a 64-bit value such as
        // 2^40 becomes a large int instead of wrapping.
        const qint64 i = I->EvalInt(c);
        const qint64 n = N ? N->EvalInt(c) : std::numeric_limits<int>::max();
        const int ii = int(std::clamp<qint64>(i, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
        const int nn = int(std::clamp<qint64>(n, std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2));
        if (const void* p = S->Address(c))
            return vt::Copy(*static_cast<const QString*>(p), ii, nn);
        return vt::Copy(S->EvalStr(c), ii, nn);
    }
    bool IsConst() const override { return S->IsConst() && I->IsConst() && (!N || N->IsConst()); }
    ExprP S, I, N;
};

class CopyArrayNode final : public Expr {
public:
    CopyArrayNode(ExprP a, ExprP i, ExprP n, const SrcPos& pos)
        : Expr(a->T, pos), A(std::move(a)), I(std::move(i)), N(std::move(n))
    {
    }
    void EvalInto(Ctx& c, void* dst) const override
    {
        // A missing index starts at 0, and a missing count uses qint64's maximum halved, which
        // takes the rest of the array.
        const DynArray* a = *static_cast<DynArray**>(A->Address(c));
        const qint64 from = I ? I->EvalInt(c) : 0;
        const qint64 count = N ? N->EvalInt(c) : std::numeric_limits<qint64>::max() / 2;
        // The copy is built before dst's old array is released. If dst is the same variable as A
        // (a := Copy(a, 1, 2)), the source is still alive while it is read.
        DynArray* r = DynCopyRange(a, T->Elem, from, count);
        DynRelease(*static_cast<DynArray**>(dst));
        *static_cast<DynArray**>(dst) = r;
    }
    ExprP A, I, N;
};

// ---- statements ----

class IncDecStmt final : public Stmt {
public:
    IncDecStmt(ExprP v, ExprP n, bool inc, const SrcPos& pos) : Stmt(pos), V(std::move(v)), N(std::move(n)), Inc(inc) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // The amount is evaluated before the variable's address is taken. Both paths add in
        // unsigned arithmetic, so the value wraps: Inc on an Integer holding 2147483647 gives
        // -2147483648.
        const qint64 n = N ? N->EvalInt(c) : 1;
        void* p = V->Address(c);
        const Type* t = V->T;
        if (t->Int == IntKind::S32)
            *static_cast<qint32*>(p) = qint32(quint32(*static_cast<qint32*>(p)) + quint32(Inc ? n : -n));
        else
            WriteOrd(t, p, qint64(quint64(ReadOrd(t, p)) + quint64(Inc ? n : -n)));
        return Flow::Normal;
    }
    ExprP V, N;
    bool Inc;
};

class SetLengthStmt final : public Stmt {
public:
    SetLengthStmt(ExprP v, ExprP n, const SrcPos& pos) : Stmt(pos), V(std::move(v)), N(std::move(n)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // A negative length becomes 0. Strings are checked against kMaxStringChars before
        // resizing.
        const qint64 n = std::max<qint64>(0, N->EvalInt(c));
        void* p = V->Address(c);
        if (V->T->Kind == TypeKind::String) {
            if (n > kMaxStringChars)
                RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), Pos);
            QString& s = *static_cast<QString*>(p);
            const qsizetype old = s.size();
            s.resize(qsizetype(n));
            // The added characters are set to QChar(0), because QString::resize leaves them
            // uninitialised. SetLength(s, 5) on 'ab' leaves 'ab' followed by three #0 characters.
            for (qsizetype i = old; i < s.size(); ++i)
                s[i] = QChar(0);
        } else {
            // A dynamic array is resized through DynSetLength, which receives the element type.
            DynSetLength(*static_cast<DynArray**>(p), V->T->Elem, n);
        }
        return Flow::Normal;
    }
    ExprP V, N;
};

class DeleteStmt final : public Stmt {
public:
    DeleteStmt(ExprP s, ExprP i, ExprP n, const SrcPos& pos) : Stmt(pos), S(std::move(s)), I(std::move(i)), N(std::move(n)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        const qint64 i = I->EvalInt(c);
        const qint64 n = N->EvalInt(c);
        QString& s = *static_cast<QString*>(S->Address(c));
        // The index is 1-based. An index outside the string, or a count of 0 or less, does
        // nothing, and the count is clipped at the end. For example, Delete(s, 4, 10) on 'hello'
        // removes 2 characters, leaving 'hel'.
        if (i >= 1 && i <= s.size() && n > 0)
            s.remove(qsizetype(i - 1), qsizetype(std::min<qint64>(n, s.size() - i + 1)));
        return Flow::Normal;
    }
    ExprP S, I, N;
};

class InsertStmt final : public Stmt {
public:
    InsertStmt(ExprP src, ExprP s, ExprP i, const SrcPos& pos) : Stmt(pos), Src(std::move(src)), S(std::move(s)), I(std::move(i)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // Src is evaluated before the index and before the target's address is taken.
        const QString src = Src->EvalStr(c);
        const qint64 i = I->EvalInt(c);
        QString& s = *static_cast<QString*>(S->Address(c));
        if (qint64(s.size()) + src.size() > kMaxStringChars)
            RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), Pos);
        // The 1-based index is clamped to the string, so an index of 1 or less inserts at the
        // start and one past the end appends. Insert('x', 'ab', 9) gives 'abx'.
        s.insert(qsizetype(std::clamp<qint64>(i - 1, 0, s.size())), src);
        return Flow::Normal;
    }
    ExprP Src, S, I;
};

class IncludeStmt final : public Stmt {
public:
    IncludeStmt(ExprP s, ExprP e, bool include, const SrcPos& pos) : Stmt(pos), S(std::move(s)), E(std::move(e)), Include(include) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        const qint64 v = E->EvalInt(c);
        // Set elements are limited to 0..255. A value outside that range raises ErOutOfRange
        // naming the value.
        if (v < 0 || v > 255)
            RaiseScriptError(ErOutOfRange, QStringLiteral("Set element out of range (%1)").arg(v), Pos);
        SetVal& s = *static_cast<SetVal*>(S->Address(c));
        if (Include)
            s.Add(v);
        else
            s.Remove(v);
        return Flow::Normal;
    }
    ExprP S, E;
    bool Include;
};

}  // namespace

// Any intrinsic other than High or Low builds Length.
ExprP MakeLengthOf(ExprP a, Intrinsic which, const Type* t, const SrcPos& pos)
{
    switch (which) {
    case Intrinsic::High: return std::make_unique<LengthNode<Intrinsic::High>>(std::move(a), t, pos);
    case Intrinsic::Low: return std::make_unique<LengthNode<Intrinsic::Low>>(std::move(a), t, pos);
    default: return std::make_unique<LengthNode<Intrinsic::Length>>(std::move(a), t, pos);
    }
}

ExprP MakeSuccPred(ExprP a, bool succ, const Type* t, const SrcPos& pos)
{
    return std::make_unique<SuccPredNode>(std::move(a), succ, t, pos);
}

ExprP MakeOdd(ExprP a, const Type* boolT, const SrcPos& pos)
{
    return std::make_unique<OddNode>(std::move(a), boolT, pos);
}

ExprP MakeAbs(ExprP a, const Type* t, const SrcPos& pos)
{
    return std::make_unique<AbsSqrNode>(std::move(a), false, t, pos);
}

ExprP MakeSqr(ExprP a, const Type* t, const SrcPos& pos)
{
    return std::make_unique<AbsSqrNode>(std::move(a), true, t, pos);
}

ExprP MakeAssigned(ExprP a, const Type* boolT, const SrcPos& pos)
{
    return std::make_unique<AssignedNode>(std::move(a), boolT, pos);
}

ExprP MakeCopyStr(ExprP s, ExprP index, ExprP count, const Type* t, const SrcPos& pos)
{
    return std::make_unique<CopyStrNode>(std::move(s), std::move(index), std::move(count), t, pos);
}

ExprP MakeCopyArray(ExprP a, ExprP index, ExprP count, const SrcPos& pos)
{
    return std::make_unique<CopyArrayNode>(std::move(a), std::move(index), std::move(count), pos);
}

namespace {

// Inc(i) and Dec(i) of a local Integer, the step of most hand-written loops: the variable's slot
// is known, so neither its address nor a step is evaluated.
class IncDecLocalInt32Stmt final : public Stmt {
public:
    // Dec is stored as quint32(-1), which under wraparound addition subtracts 1.
    IncDecLocalInt32Stmt(const Expr& v, bool inc, const SrcPos& pos)
        : Stmt(pos), Off(v.LocalOffset()), Step(inc ? 1u : quint32(-1))
    {
    }
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        auto* p = reinterpret_cast<qint32*>(c.L + Off);
        *p = qint32(quint32(*p) + Step);
        return Flow::Normal;
    }
    int Off;
    quint32 Step;
};

}  // namespace

// Lets other code recognise a local Inc or Dec step and read its slot offset and step. Any other
// statement, including an IncDecStmt, gives false and leaves off and step untouched.
bool IsLocalStep(const Stmt& s, int& off, quint32& step)
{
    const auto* d = dynamic_cast<const IncDecLocalInt32Stmt*>(&s);
    if (!d)
        return false;
    off = d->Off;
    step = d->Step;
    return true;
}

StmtP MakeIncDec(ExprP var, ExprP amount, bool inc, const SrcPos& pos)
{
    // The slot path is taken only when there is no amount and the variable is a local S32. The
    // variable node is freed once its offset has been copied.
    if (!amount && var->LocalOffset() >= 0 && var->T->IsOrdinal() && var->T->Int == IntKind::S32)
        return std::make_unique<IncDecLocalInt32Stmt>(*var, inc, pos);
    return std::make_unique<IncDecStmt>(std::move(var), std::move(amount), inc, pos);
}

StmtP MakeSetLength(ExprP var, ExprP len, const SrcPos& pos)
{
    return std::make_unique<SetLengthStmt>(std::move(var), std::move(len), pos);
}

StmtP MakeDelete(ExprP str, ExprP index, ExprP count, const SrcPos& pos)
{
    return std::make_unique<DeleteStmt>(std::move(str), std::move(index), std::move(count), pos);
}

StmtP MakeInsert(ExprP src, ExprP str, ExprP index, const SrcPos& pos)
{
    return std::make_unique<InsertStmt>(std::move(src), std::move(str), std::move(index), pos);
}

StmtP MakeIncludeExclude(ExprP set, ExprP elem, bool include, const SrcPos& pos)
{
    return std::make_unique<IncludeStmt>(std::move(set), std::move(elem), include, pos);
}

}  // namespace vt::script
