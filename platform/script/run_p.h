#pragma once
// What the runner's sources share: reading and writing ordinals in their storage, the base of
// nodes that evaluate through an address, and the engine's error texts.

#include "platform/script/nodes.h"
#include "platform/script/runner.h"
#include "platform/script/values.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace vt::script {

// Memory for a node of class N that keeps a list fixed when it is made right after itself: bytes
// more than the class, so the list needs no handle and no allocation of its own. N places the
// items in its constructor (placement new on this memory) and reaches them with TrailingItems.
template <typename N>
inline void* NodeMemoryWithTrailing(size_t bytes)
{
    static_assert(alignof(N) <= 8 && sizeof(N) % 8 == 0, "the items follow the node at an eight-byte boundary");
    return NodeArena::New(sizeof(N) + bytes);
}

// The items a node made in NodeMemoryWithTrailing keeps after itself.
template <typename T, typename N>
inline T* TrailingItems(N* node)
{
    static_assert(alignof(T) <= 8);
    return reinterpret_cast<T*>(node + 1);
}
template <typename T, typename N>
inline const T* TrailingItems(const N* node)
{
    static_assert(alignof(T) <= 8);
    return reinterpret_cast<const T*>(node + 1);
}

// Makes a node's trailing items from the elements of from, each moved into an item of type T.
template <typename T, typename N, typename S>
inline void PlaceTrailingItems(N* node, std::vector<S>& from)
{
    T* items = TrailingItems<T>(node);
    for (size_t i = 0; i < from.size(); ++i)
        ::new (items + i) T(std::move(from[i]));
}

// Ends a node's count trailing items (from its destructor).
template <typename T, typename N>
inline void DestroyTrailingItems(N* node, size_t count)
{
    T* items = TrailingItems<T>(node);
    for (size_t i = 0; i < count; ++i)
        items[i].~T();
}

// The arithmetic operators, as arguments of the templates of the Integer and real operator nodes.
enum class IOp { Add, Sub, Mul, Div, Mod, And, Or, Xor, Shl, Shr };

// A node whose value lies at an address; evaluation reads it from there.
class AddrNode : public Expr {
public:
    AddrNode(const Type* t, CodePos pos, bool lvalue, int slot = 0)
        : Expr(t, pos), FLValue(lvalue), FSlot(quint32(slot))
    {
        Q_ASSERT(slot >= 0);
    }
    bool IsLValue() const override { return FLValue; }
    qint64 EvalInt(Ctx& c) const override { return ReadOrd(T, Address(c)); }
    double EvalFloat(Ctx& c) const override;
    QString EvalStr(Ctx& c) const override;
    void EvalInto(Ctx& c, void* dst) const override { CopyValue(T, dst, Address(c)); }

protected:
    // A variable's offset in its frame or area (or its index among the host's pointers).
    int Slot() const { return int(FSlot); }

private:
    // Both share the room the base leaves after the position: a variable, the commonest node,
    // takes no more than the base.
    quint32 FLValue : 1;
    quint32 FSlot : 31;
};

// What a reader of EvalInt alone may take in place of e: a retyped ordinal reads the same number
// as what it retypes, so the widening Integer -> Int64 around an index or an operand drops out.
ExprP PeelRetype(ExprP e);

// Where an Integer operand comes from, for the nodes that read their operands in place instead
// of through a call: a local variable, a constant, or an Integer element of a dynamic array that
// is a global (ElemG) or a local (ElemL), indexed by a local Integer (A[i] in loops). Any: the
// operand evaluates itself.
enum class IntSrc : quint8 { Any, Local, Const, ElemG, ElemL };
struct IntRead {
    ExprP E;  // the operand; null for a constant and a local
    union {
        struct {
            qint32 Off;     // the local; the array variable
            qint32 IdxOff;  // the local index
        } At;
        qint64 K;  // the constant
    };
};
// How e can be read in place; r takes e (a constant drops it). Only a literal counts as a
// constant unless allowConst, which takes any expression that needs no frame.
IntSrc IntSource(ExprP e, IntRead& r, bool allowConst);

[[noreturn]] void RaiseIndexOutOfRange(qint64 index, CodePos pos);

template <IntSrc S>
inline qint32* IntElemAddress(Ctx& c, const IntRead& r)
{
    static_assert(S == IntSrc::ElemG || S == IntSrc::ElemL);
    const DynArray* a = *reinterpret_cast<DynArray* const*>((S == IntSrc::ElemG ? c.G : c.L) + r.At.Off);
    const qint64 i = *reinterpret_cast<const qint32*>(c.L + r.At.IdxOff);
    if (!a || quint64(i) >= quint64(a->Length)) [[unlikely]]
        RaiseIndexOutOfRange(i, r.E->Pos);
    return static_cast<qint32*>(const_cast<DynArray*>(a)->Data()) + i;
}

template <IntSrc S>
inline qint64 ReadInt(Ctx& c, const IntRead& r)
{
    if constexpr (S == IntSrc::Local)
        return *reinterpret_cast<const qint32*>(c.L + r.At.Off);
    else if constexpr (S == IntSrc::Const)
        return r.K;
    else if constexpr (S == IntSrc::ElemG || S == IntSrc::ElemL)
        return *IntElemAddress<S>(c, r);
    else
        return r.E->EvalInt(c);
}

// Calls make with the source as a compile-time constant (std::integral_constant); without
// WithConst a constant is taken as Any (for places that never see one).
template <bool WithConst = true, typename F>
inline auto WithIntSrc(IntSrc s, F&& make)
{
    switch (s) {
    case IntSrc::Local: return make(std::integral_constant<IntSrc, IntSrc::Local>{});
    case IntSrc::Const:
        if constexpr (WithConst)
            return make(std::integral_constant<IntSrc, IntSrc::Const>{});
        else
            return make(std::integral_constant<IntSrc, IntSrc::Any>{});
    case IntSrc::ElemG: return make(std::integral_constant<IntSrc, IntSrc::ElemG>{});
    case IntSrc::ElemL: return make(std::integral_constant<IntSrc, IntSrc::ElemL>{});
    default: return make(std::integral_constant<IntSrc, IntSrc::Any>{});
    }
}

// An Integer comparison whose operands are read in place (the node classes are per relation and
// per source). Mask holds the outcomes for which the relation holds: bit 0 for a < b, bit 1 for
// a = b, bit 2 for a > b, so that statements that test one directly need no node per relation.
class CmpIntBase : public Expr {
public:
    CmpIntBase(IntRead a, IntRead b, IntSrc sa, IntSrc sb, quint8 mask, const Type* t, const SrcPos& pos)
        : Expr(t, pos), A(std::move(a)), B(std::move(b)), SrcA(sa), SrcB(sb), Mask(mask)
    {
    }
    IntRead A, B;
    IntSrc SrcA, SrcB;
    quint8 Mask;
};

template <IntSrc SA, IntSrc SB>
inline bool TestInt(Ctx& c, const CmpIntBase& k)
{
    const qint64 a = ReadInt<SA>(c, k.A);
    const qint64 b = ReadInt<SB>(c, k.B);
    return (k.Mask >> (int(a > b) - int(a < b) + 1)) & 1;
}

// A statement that only steps an Integer local by one (Inc(i), Dec(j)): its offset and step.
bool IsLocalStep(const Stmt& s, int& off, quint32& step);

// The engine's texts for its run-time errors.
QString TextIndexOutOfRange(qint64 index);
QString TextNilObject();

// The object a reference holds; raises for nil and for freed objects.
void* LiveObject(Ctx& c, const void* refSlot, CodePos pos);

class TScriptRef;
// The class name of a live object as scripts see it.
QString DynamicClassName(const Runner& r, const TScriptRef& o);
// The live object is of the class or a descendant.
bool ObjectIsA(const Runner& r, const TScriptRef& o, const TPSCompileTimeClass* cls);

}  // namespace vt::script
