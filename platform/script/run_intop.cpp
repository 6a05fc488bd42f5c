// Integer arithmetic: + - * div mod and or xor shl shr, negation and not, with the nodes that
// read local Integers from their slots and store into one in place.
#include "platform/script/run_p.h"

#include <limits>
#include <type_traits>

namespace vt::script {

namespace {

// Computes a binary integer operation in the width R and returns it as a qint64. Both operands are
// evaluated as qint64, and the cast back through R sign-extends or zero-extends the result. Add,
// Sub and Mul go through the unsigned type U so that overflow wraps instead of being undefined.
// For example, with R = qint32, 2147483647 + 1 comes back as -2147483648.
template <IOp Op, typename R>
class IntBinNode final : public Expr {
public:
    IntBinNode(ExprP a, ExprP b, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)), B(std::move(b)) {}
    qint64 EvalInt(Ctx& c) const override
    {
        using U = std::make_unsigned_t<R>;
        const qint64 a = A->EvalInt(c);
        const qint64 b = B->EvalInt(c);
        // And, Or and Xor act on all 64 bits and then truncate to R. Shift counts are masked to
        // the width, so with R = qint32 a count of 33 shifts by 1. Shr converts through U, so it
        // shifts in zeros even for a signed R: in qint32, -8 shr 1 gives 2147483644.
        if constexpr (Op == IOp::Add)
            return qint64(R(U(a) + U(b)));
        else if constexpr (Op == IOp::Sub)
            return qint64(R(U(a) - U(b)));
        else if constexpr (Op == IOp::Mul)
            return qint64(R(U(a) * U(b)));
        else if constexpr (Op == IOp::Div || Op == IOp::Mod) {
            // The divisor is tested in the operation's width, not in 64 bits. With R = qint32, b =
            // 4294967296 truncates to 0 and raises, even though the qint64 value is nonzero.
            if (R(b) == 0)
                RaiseScriptError(ErDivideByZero, QStringLiteral("Division by zero"), Pos);
            if constexpr (std::is_signed_v<R>) {
                // Only signed widths reach this branch. For a divisor of -1 the quotient is formed
                // by unsigned negation, and the remainder is always 0.
                if (R(b) == -1) {
                    // The lowest value has no opposite: the processor's division faults on it, which
                    // the run-time library raises as an integer overflow (for mod as well).
                    if (R(a) == std::numeric_limits<R>::min())
                        RaiseScriptError(ErMathError, QStringLiteral("Integer overflow"), Pos);
                    // For example, with qint32, a = 5 gives U(0) - 5, which is -5. The one value
                    // whose negation cannot be represented has already raised above.
                    return Op == IOp::Div ? qint64(R(U(0) - U(a))) : 0;
                }
            }
            // C++ division truncates toward zero, so -7 div 2 is -3 and -7 mod 2 is -1: the
            // remainder takes the dividend's sign.
            return Op == IOp::Div ? qint64(R(R(a) / R(b))) : qint64(R(R(a) % R(b)));
        } else if constexpr (Op == IOp::And)
            return qint64(R(a & b));
        else if constexpr (Op == IOp::Or)
            return qint64(R(a | b));
        else if constexpr (Op == IOp::Xor)
            return qint64(R(a ^ b));
        else if constexpr (Op == IOp::Shl)
            return qint64(R(U(a) << (b & (sizeof(R) * 8 - 1))));
        else
            return qint64(R(U(R(a)) >> (b & (sizeof(R) * 8 - 1))));
    }
    double EvalFloat(Ctx& c) const override
    {
        // For quint64, the 64-bit result is reinterpreted as unsigned before the conversion. A
        // value above qint64's range therefore becomes a large positive double rather than a
        // negative one.
        if constexpr (std::is_same_v<R, quint64>)
            return double(quint64(EvalInt(c)));
        else
            return double(EvalInt(c));
    }
    // The node counts as constant only when both operand subtrees are constant.
    bool IsConst() const override { return A->IsConst() && B->IsConst(); }
    ExprP A, B;
};

// The same operation with a constant right operand (i * 3, x mod 1000003), and with a local
// Integer variable on the left: the commonest shapes in loops, one call fewer each.
template <IOp Op, typename R>
inline qint64 IntOp(qint64 a, qint64 b)
{
    using U = std::make_unsigned_t<R>;
    // Same arithmetic as IntBinNode without the divisor checks. Its Div and Mod callers only ever
    // receive a constant divisor that MakeIntBinR has already screened in the width R.
    if constexpr (Op == IOp::Add)
        return qint64(R(U(a) + U(b)));
    else if constexpr (Op == IOp::Sub)
        return qint64(R(U(a) - U(b)));
    else if constexpr (Op == IOp::Mul)
        return qint64(R(U(a) * U(b)));
    else if constexpr (Op == IOp::Div)
        return qint64(R(R(a) / R(b)));  // b is neither 0 nor -1 here
    else if constexpr (Op == IOp::Mod)
        return qint64(R(R(a) % R(b)));
    else if constexpr (Op == IOp::And)
        return qint64(R(a & b));
    else if constexpr (Op == IOp::Or)
        return qint64(R(a | b));
    else if constexpr (Op == IOp::Xor)
        return qint64(R(a ^ b));
    else if constexpr (Op == IOp::Shl)
        return qint64(R(U(a) << (b & (sizeof(R) * 8 - 1))));
    else
        return qint64(R(U(R(a)) >> (b & (sizeof(R) * 8 - 1))));
}

// K is the right operand, evaluated once when the node is built. Only the left subtree is
// evaluated at run time.
template <IOp Op, typename R>
class IntBinConstNode final : public Expr {
public:
    IntBinConstNode(ExprP a, qint64 k, const Type* t, const SrcPos& pos) : Expr(t, pos), A(std::move(a)), K(k) {}
    // No divide check is needed: MakeIntBinR builds this node for Div or Mod only when K, taken in
    // the width R, is neither 0 nor -1.
    qint64 EvalInt(Ctx& c) const override { return IntOp<Op, R>(A->EvalInt(c), K); }
    // R is never quint64 here, because MakeIntBinR keeps quint64 off the constant path. A plain
    // signed conversion is therefore enough.
    double EvalFloat(Ctx& c) const override { return double(EvalInt(c)); }
    bool IsConst() const override { return A->IsConst(); }
    ExprP A;
    qint64 K;
};

// x := a op b and x := a op k, all of them local Integers: the operands are read from their
// slots and the result stored in place, by one node.
template <IOp Op>
class StoreLocalsOpStmt final : public Stmt {
public:
    // Off, OffA and OffB are byte offsets into the frame's locals block c.L. The statement is
    // built only by IntBinLocalsNode::StoreToLocalInt32, so Op is never Div or Mod here.
    StoreLocalsOpStmt(int off, int a, int b, const SrcPos& pos) : Stmt(pos), Off(off), OffA(a), OffB(b) {}
    Flow Exec(Ctx& c) const override
    {
        // Records this statement's position in the runner before anything is evaluated.
        c.R->At = &Pos;
        // Both slots are read as qint32 and sign-extended before the result is stored. Off may
        // therefore equal OffA or OffB, as in i := i + n. The result is truncated back to 32 bits.
        const qint64 a = *reinterpret_cast<const qint32*>(c.L + OffA);
        const qint64 b = *reinterpret_cast<const qint32*>(c.L + OffB);
        *reinterpret_cast<qint32*>(c.L + Off) = qint32(IntOp<Op, qint32>(a, b));
        return Flow::Normal;
    }
    int Off, OffA, OffB;
};

template <IOp Op>
class StoreLocalConstOpStmt final : public Stmt {
public:
    // K is kept as qint64, and IntOp<Op, qint32> truncates it to 32 bits when computing.
    StoreLocalConstOpStmt(int off, int a, qint64 k, const SrcPos& pos) : Stmt(pos), Off(off), OffA(a), K(k) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        const qint64 a = *reinterpret_cast<const qint32*>(c.L + OffA);
        *reinterpret_cast<qint32*>(c.L + Off) = qint32(IntOp<Op, qint32>(a, K));
        return Flow::Normal;
    }
    int Off, OffA;
    qint64 K;
};

// The left operand is read from its slot alone, so its variable node is not kept.
template <IOp Op, typename R>
class IntBinLocalConstNode final : public Expr {
public:
    // Only the variable's slot offset is taken from a. MakeIntBinR frees the variable node itself
    // when it returns.
    IntBinLocalConstNode(const Expr& a, qint64 k, const Type* t, const SrcPos& pos)
        : Expr(t, pos), Off(a.LocalOffset()), K(k)
    {
    }
    // The slot is read as a qint32 even when R is wider. IsLocalInt32 has already ensured that the
    // variable is a 32-bit signed Integer.
    qint64 EvalInt(Ctx& c) const override { return IntOp<Op, R>(*reinterpret_cast<const qint32*>(c.L + Off), K); }
    double EvalFloat(Ctx& c) const override { return double(EvalInt(c)); }
    // Lets an assignment x := local op k become a single statement, but only when the operation
    // itself is 32-bit signed. Every other width takes the base class's path.
    StmtP StoreToLocalInt32(int off, const SrcPos& pos) const override
    {
        if constexpr (std::is_same_v<R, qint32>)
            return std::make_unique<StoreLocalConstOpStmt<Op>>(off, Off, K, pos);
        else
            return Expr::StoreToLocalInt32(off, pos);
    }
    int Off;
    // In the operation's width: a 32-bit operation reads no more of its operand, and the node
    // keeps to the size of the base and two 32-bit members.
    std::conditional_t<sizeof(R) == 4, R, qint64> K;
};

template <IOp Op, typename R>
class IntBinLocalNode final : public Expr {
public:
    IntBinLocalNode(const Expr& a, ExprP b, const Type* t, const SrcPos& pos)
        : Expr(t, pos), Off(a.LocalOffset()), B(std::move(b))
    {
    }
    // The left operand is read before B is evaluated, which keeps the same left-to-right order as
    // IntBinNode.
    qint64 EvalInt(Ctx& c) const override
    {
        const qint64 a = *reinterpret_cast<const qint32*>(c.L + Off);
        return IntOp<Op, R>(a, B->EvalInt(c));
    }
    double EvalFloat(Ctx& c) const override { return double(EvalInt(c)); }
    int Off;
    ExprP B;
};

// Both operands local Integers (i + n): both are read from their slots.
template <IOp Op, typename R>
class IntBinLocalsNode final : public Expr {
public:
    IntBinLocalsNode(const Expr& a, const Expr& b, const Type* t, const SrcPos& pos)
        : Expr(t, pos), OffA(a.LocalOffset()), OffB(b.LocalOffset())
    {
    }
    qint64 EvalInt(Ctx& c) const override
    {
        return IntOp<Op, R>(*reinterpret_cast<const qint32*>(c.L + OffA), *reinterpret_cast<const qint32*>(c.L + OffB));
    }
    double EvalFloat(Ctx& c) const override { return double(EvalInt(c)); }
    // For a 32-bit signed operation, fuses x := a op b into a StoreLocalsOpStmt. Every other width
    // falls back to the base class.
    StmtP StoreToLocalInt32(int off, const SrcPos& pos) const override
    {
        if constexpr (std::is_same_v<R, qint32>)
            return std::make_unique<StoreLocalsOpStmt<Op>>(off, OffA, OffB, pos);
        else
            return Expr::StoreToLocalInt32(off, pos);
    }
    int OffA, OffB;
};

// True only for an expression that has a slot (LocalOffset() >= 0) and whose type is ordinal with
// IntKind S32.
bool IsLocalInt32(const Expr& e)
{
    return e.LocalOffset() >= 0 && e.T->IsOrdinal() && e.T->Int == IntKind::S32;
}

// Chooses the cheapest node for the operands. The order is: a constant right operand, then two
// local Integers, then a local left operand, and otherwise the general IntBinNode.
template <IOp Op, typename R>
ExprP MakeIntBinR(ExprP a, ExprP b, const Type* t, const SrcPos& pos)
{
    constexpr bool divides = Op == IOp::Div || Op == IOp::Mod;
    // quint64 operations never take the constant path.
    if (b->IsConst() && !std::is_same_v<R, quint64>) {
        // The constant is evaluated at build time with a throwaway Runner and a context with no
        // frame. This is enough because b->IsConst() holds.
        Runner r;
        Ctx c{nullptr, nullptr, &r};
        const qint64 k = b->EvalInt(c);
        // Div and Mod with a constant 0 or -1 fall through to IntBinNode, which raises or handles
        // the case at run time. For an unsigned R, -1 truncates to a large ordinary divisor, for
        // example 4294967295 in quint32.
        if (!divides || (R(k) != 0 && !(std::is_signed_v<R> && R(k) == R(-1)))) {
            if (IsLocalInt32(*a))
                return std::make_unique<IntBinLocalConstNode<Op, R>>(*a, k, t, pos);
            return std::make_unique<IntBinConstNode<Op, R>>(std::move(a), k, t, pos);
        }
    }
    // Div and Mod never use the local-operand nodes, because IntOp does not check the divisor.
    if (!divides && IsLocalInt32(*a) && IsLocalInt32(*b))
        return std::make_unique<IntBinLocalsNode<Op, R>>(*a, *b, t, pos);
    if (!divides && IsLocalInt32(*a))
        return std::make_unique<IntBinLocalNode<Op, R>>(*a, std::move(b), t, pos);
    return std::make_unique<IntBinNode<Op, R>>(std::move(a), std::move(b), t, pos);
}

// The computation width comes from the result type. U8, U16 and U32 are computed in quint32, and
// any kind not listed is computed in qint32.
template <IOp Op>
ExprP MakeIntBinT(ExprP a, ExprP b, const Type* t, const SrcPos& pos)
{
    switch (t->Int) {
    case IntKind::U64: return MakeIntBinR<Op, quint64>(std::move(a), std::move(b), t, pos);
    case IntKind::S64: return MakeIntBinR<Op, qint64>(std::move(a), std::move(b), t, pos);
    case IntKind::U32:
    case IntKind::U16:
    case IntKind::U8: return MakeIntBinR<Op, quint32>(std::move(a), std::move(b), t, pos);
    default: return MakeIntBinR<Op, qint32>(std::move(a), std::move(b), t, pos);
    }
}

// Neg gives two's-complement negation through unsigned arithmetic; otherwise the node gives
// bitwise not. For example, not 0 in quint32 is 4294967295, and negating -2147483648 in qint32
// leaves it unchanged.
template <typename R>
class IntUnaryNode final : public Expr {
public:
    IntUnaryNode(bool neg, ExprP a, const Type* t, const SrcPos& pos) : Expr(t, pos), Neg(neg), A(std::move(a)) {}
    qint64 EvalInt(Ctx& c) const override
    {
        using U = std::make_unsigned_t<R>;
        const qint64 a = A->EvalInt(c);
        return Neg ? qint64(R(U(0) - U(a))) : qint64(R(~U(a)));
    }
    bool IsConst() const override { return A->IsConst(); }
    bool Neg;
    ExprP A;
};

}  // namespace

// Any token not listed builds a Shr node.
ExprP MakeIntBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos)
{
    switch (op) {
    case Tok::Plus: return MakeIntBinT<IOp::Add>(std::move(a), std::move(b), t, pos);
    case Tok::Minus: return MakeIntBinT<IOp::Sub>(std::move(a), std::move(b), t, pos);
    case Tok::Star: return MakeIntBinT<IOp::Mul>(std::move(a), std::move(b), t, pos);
    case Tok::KwDiv: return MakeIntBinT<IOp::Div>(std::move(a), std::move(b), t, pos);
    case Tok::KwMod: return MakeIntBinT<IOp::Mod>(std::move(a), std::move(b), t, pos);
    case Tok::KwAnd: return MakeIntBinT<IOp::And>(std::move(a), std::move(b), t, pos);
    case Tok::KwOr: return MakeIntBinT<IOp::Or>(std::move(a), std::move(b), t, pos);
    case Tok::KwXor: return MakeIntBinT<IOp::Xor>(std::move(a), std::move(b), t, pos);
    case Tok::KwShl: return MakeIntBinT<IOp::Shl>(std::move(a), std::move(b), t, pos);
    default: return MakeIntBinT<IOp::Shr>(std::move(a), std::move(b), t, pos);
    }
}

// Any token other than Minus builds a bitwise not.
ExprP MakeIntUnary(Tok op, ExprP a, const Type* t, const SrcPos& pos)
{
    const bool neg = op == Tok::Minus;
    switch (t->Int) {
    case IntKind::S64: return std::make_unique<IntUnaryNode<qint64>>(neg, std::move(a), t, pos);
    case IntKind::U64: return std::make_unique<IntUnaryNode<quint64>>(neg, std::move(a), t, pos);
    case IntKind::U32:
    case IntKind::U16:
    case IntKind::U8: return std::make_unique<IntUnaryNode<quint32>>(neg, std::move(a), t, pos);
    default: return std::make_unique<IntUnaryNode<qint32>>(neg, std::move(a), t, pos);
    }
}

}  // namespace vt::script
