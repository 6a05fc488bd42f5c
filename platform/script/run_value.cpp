// Constants, variables, fields, elements and the defaults every node falls back on.
#include "platform/script/run_p.h"

#include "platform/script/scriptref.h"

namespace vt::script {

Expr::~Expr() = default;
Stmt::~Stmt() = default;

// Evaluates into a zeroed 16-byte buffer and reads it back as an ordinal of type T. For ordinal
// kinds the default EvalInt and EvalInto call each other, so every node of ordinal type must
// override at least one of them.
qint64 Expr::EvalInt(Ctx& c) const
{
    alignas(16) quint8 buf[16] = {};
    EvalInto(c, buf);
    return ReadOrd(T, buf);
}

double Expr::EvalFloat(Ctx& c) const
{
    // Currency is held as a 64-bit integer scaled by 10000, so a stored 12345 comes back as
    // 1.2345.
    if (T->Kind == TypeKind::Currency) {
        qint64 v = 0;
        EvalInto(c, &v);
        return double(v) / 10000.0;
    }
    if (T->IsOrdinal())
        return double(EvalInt(c));
    alignas(16) quint8 buf[16] = {};
    EvalInto(c, buf);
    return ReadFloat(T, buf);
}

QString Expr::EvalStr(Ctx& c) const
{
    // A char-like value is a single code unit, so an ordinal of 65 gives the one-character string
    // "A".
    if (T->IsCharLike())
        return QString(QChar(char16_t(EvalInt(c))));
    QString s;
    EvalInto(c, &s);
    return s;
}

void Expr::EvalInto(Ctx& c, void* dst) const
{
    // A scalar is stored by calling the typed evaluator for its kind. Other kinds have no default
    // and reach the internal error, so their nodes must override EvalInto.
    switch (T->Kind) {
    case TypeKind::Boolean:
    case TypeKind::Integer:
    case TypeKind::Char:
    case TypeKind::AnsiChar:
    case TypeKind::Enum: WriteOrd(T, dst, EvalInt(c)); return;
    case TypeKind::Float: WriteFloat(T, dst, EvalFloat(c)); return;
    case TypeKind::String: *static_cast<QString*>(dst) = EvalStr(c); return;
    default: break;
    }
    RaiseScriptError(erCustomError, QStringLiteral("Internal error: no value"), Pos);
}

// Null means the node has no storage of its own, and StrCharNode tests for this before reading a
// string in place.
void* Expr::Address(Ctx&) const
{
    return nullptr;
}

double AddrNode::EvalFloat(Ctx& c) const
{
    // A Float is read straight from its storage; any other kind, Currency included, takes the Expr
    // path.
    if (T->Kind == TypeKind::Float)
        return ReadFloat(T, Address(c));
    return Expr::EvalFloat(c);
}

QString AddrNode::EvalStr(Ctx& c) const
{
    if (T->Kind == TypeKind::String)
        return *static_cast<const QString*>(Address(c));
    return Expr::EvalStr(c);
}

QString TextIndexOutOfRange(qint64 index)
{
    return QStringLiteral("Index out of range (%1)").arg(index);
}

void RaiseIndexOutOfRange(qint64 index, CodePos pos)
{
    RaiseScriptError(ErOutOfRange, TextIndexOutOfRange(index), pos);
}

QString TextNilObject()
{
    return QStringLiteral("Object reference is nil");
}

QString TextFreedObject()
{
    return QStringLiteral("Object has been freed");
}

void* LiveObject(Ctx&, const void* refSlot, CodePos pos)
{
    // The slot holds a TScriptRef. A non-null Get yields the object; otherwise the error text
    // tells a nil reference apart from one whose object has been freed.
    const TScriptRef& r = *static_cast<const TScriptRef*>(refSlot);
    if (void* p = r.Get())
        return p;
    RaiseScriptError(erNullPointerException, r.IsNil() ? TextNilObject() : TextFreedObject(), pos);
}

namespace {

// ---- constants ----

class ConstIntNode final : public Expr {
public:
    // EvalFloat is given directly so that a float context skips the buffer. IntSource recognises
    // this exact class as a literal.
    ConstIntNode(const Type* t, qint64 v, CodePos pos) : Expr(t, pos), V(v) {}
    qint64 EvalInt(Ctx&) const override { return V; }
    double EvalFloat(Ctx&) const override { return double(V); }
    bool IsConst() const override { return true; }
    qint64 V;
};

class ConstFloatNode final : public Expr {
public:
    ConstFloatNode(const Type* t, double v, CodePos pos) : Expr(t, pos), V(v) {}
    double EvalFloat(Ctx&) const override { return V; }
    bool IsConst() const override { return true; }
    double V;
};

class ConstStrNode final : public Expr {
public:
    ConstStrNode(const Type* t, const QString& v, CodePos pos) : Expr(t, pos), V(v) {}
    QString EvalStr(Ctx&) const override { return V; }
    void EvalInto(Ctx&, void* dst) const override { *static_cast<QString*>(dst) = V; }
    bool IsConst() const override { return true; }
    QString V;
};

class ConstValueNode final : public AddrNode {
public:
    // The node shares ownership of the value, keeping it alive while the node exists; it is built
    // not assignable.
    ConstValueNode(std::shared_ptr<TypedValue> v, CodePos pos) : AddrNode(v->T, pos, false), V(std::move(v)) {}
    void* Address(Ctx&) const override { return const_cast<void*>(V->Data()); }
    bool IsConst() const override { return true; }
    std::shared_ptr<TypedValue> V;
};

class NilNode final : public Expr {
public:
    using Expr::Expr;
    qint64 EvalInt(Ctx&) const override { return 0; }
    // Whatever the destination held is finalized before it is reinitialized, so the slot ends in
    // the type's initial state.
    void EvalInto(Ctx&, void* dst) const override
    {
        FinalizeValue(T, dst);
        InitValue(T, dst);
    }
    bool IsConst() const override { return true; }
};

// ---- variables ----

template <VarWhere W>
inline void* VarAddress(Ctx& c, int off, CodePos pos)
{
    // W is fixed per node, so only one branch is compiled. Local and Global add a byte offset to
    // their area, and LocalRef follows a pointer stored in the local slot. The host case uses off
    // as an index into PointerVars and raises when that entry is unbound.
    if constexpr (W == VarWhere::Local)
        return c.L + off;
    else if constexpr (W == VarWhere::Global)
        return c.G + off;
    else if constexpr (W == VarWhere::LocalRef)
        return *reinterpret_cast<void**>(c.L + off);
    else {
        void* p = c.R->PointerVars[size_t(off)];
        if (!p)
            RaiseScriptError(erNullPointerException, QStringLiteral("Pointer variable is not bound"), pos);
        return p;
    }
}

template <VarWhere W>
class VarNode : public AddrNode {
public:
    // The offset is stored in the base's slot, not in a field of its own; the size check after the
    // class enforces this.
    VarNode(const Type* t, int off, const SrcPos& pos, bool lvalue) : AddrNode(t, pos, lvalue, off) {}
    void* Address(Ctx& c) const override { return VarAddress<W>(c, Off(), Pos); }
    // Only an assignable local reports its offset. The -1 given for every other variable keeps
    // IntSource and the dynamic-array fast paths from reading a slot directly.
    int LocalOffset() const override { return W == VarWhere::Local && this->IsLValue() ? Off() : -1; }
    int Off() const { return Slot(); }
};
static_assert(sizeof(VarNode<VarWhere::Local>) == sizeof(Expr) + 8, "a variable node adds no more than its slot to its base");

template <VarWhere W, typename S>
class OrdVarNode final : public VarNode<W> {
public:
    using VarNode<W>::VarNode;
    // The slot is read as its exact C++ type and widened, so a byte holding 200 gives 200 as U8
    // but -56 as S8.
    qint64 EvalInt(Ctx& c) const override { return *static_cast<const S*>(VarAddress<W>(c, this->Off(), this->Pos)); }
};

template <VarWhere W>
class DoubleVarNode final : public VarNode<W> {
public:
    using VarNode<W>::VarNode;
    double EvalFloat(Ctx& c) const override { return *static_cast<const double*>(VarAddress<W>(c, this->Off(), this->Pos)); }
};

template <VarWhere W>
ExprP MakeVarT(int off, const Type* t, const SrcPos& pos, bool lvalue)
{
    // Each IntKind not listed is read as 64 bits.
    if (t->IsOrdinal()) {
        switch (t->Int) {
        case IntKind::S8: return std::make_unique<OrdVarNode<W, qint8>>(t, off, pos, lvalue);
        case IntKind::U8: return std::make_unique<OrdVarNode<W, quint8>>(t, off, pos, lvalue);
        case IntKind::S16: return std::make_unique<OrdVarNode<W, qint16>>(t, off, pos, lvalue);
        case IntKind::U16: return std::make_unique<OrdVarNode<W, quint16>>(t, off, pos, lvalue);
        case IntKind::S32: return std::make_unique<OrdVarNode<W, qint32>>(t, off, pos, lvalue);
        case IntKind::U32: return std::make_unique<OrdVarNode<W, quint32>>(t, off, pos, lvalue);
        default: return std::make_unique<OrdVarNode<W, qint64>>(t, off, pos, lvalue);
        }
    }
    // Single floats and all non-scalar types get the plain node and the generic AddrNode reads.
    if (t->Kind == TypeKind::Float && !t->Single)
        return std::make_unique<DoubleVarNode<W>>(t, off, pos, lvalue);
    return std::make_unique<VarNode<W>>(t, off, pos, lvalue);
}

// ---- fields and elements ----

class FieldNode final : public AddrNode {
public:
    FieldNode(ExprP base, const Field& f, const SrcPos& pos)
        : AddrNode(f.T, pos, base->IsLValue()), Base(std::move(base)), Off(f.Offset) {}
    // The field lies at its byte offset from the base's storage, and it is assignable just when
    // the base is.
    void* Address(Ctx& c) const override { return static_cast<char*>(Base->Address(c)) + Off; }
    void DynBases(std::vector<const Expr*>& out) const override { Base->DynBases(out); }
    ExprP Base;
    int Off;
};

class StaticIndexNode final : public AddrNode {
public:
    StaticIndexNode(ExprP base, ExprP index, const SrcPos& pos)
        : AddrNode(base->T->Elem, pos, base->IsLValue()), Base(std::move(base)), Index(std::move(index))
    {
    }
    void* Address(Ctx& c) const override
    {
        // The index is checked against the declared bounds before the base's address is taken.
        // With bounds 5..9 and 4-byte elements, index 7 lands 8 bytes in and index 10 raises.
        const qint64 i = Index->EvalInt(c);
        const Type* at = Base->T;
        if (i < at->Low || i > at->High)
            RaiseScriptError(ErOutOfRange, TextIndexOutOfRange(i), Pos);
        return static_cast<char*>(Base->Address(c)) + (i - at->Low) * T->Size;
    }
    void DynBases(std::vector<const Expr*>& out) const override { Base->DynBases(out); }
    ExprP Base, Index;
};

// An element of a dynamic array. The array variable is read in place when it is a local or a
// global (the commonest shapes), and so is a local Integer index; an element of Integer is read
// without going through its type.
enum class DynBase : quint8 { Any, Local, Global };

template <DynBase B, bool I32, bool LocalIdx>
class DynIndexNode final : public AddrNode {
public:
    // Off is the array variable's slot and is unused for DynBase::Any. IdxOff is the index's
    // LocalOffset, and the node is assignable whatever its base.
    DynIndexNode(ExprP base, ExprP index, int off, const SrcPos& pos)
        : AddrNode(base->T->Elem, pos, true), Base(std::move(base)), Index(std::move(index)), Off(off),
          IdxOff(Index->LocalOffset())
    {
    }
    DynArray* Array(Ctx& c) const
    {
        // The variable holds a DynArray pointer, and a null pointer is treated as an empty array,
        // so any access raises out of range.
        if constexpr (B == DynBase::Local)
            return *reinterpret_cast<DynArray**>(c.L + Off);
        else if constexpr (B == DynBase::Global)
            return *reinterpret_cast<DynArray**>(c.G + Off);
        else
            return *static_cast<DynArray**>(Base->Address(c));
    }
    qint64 IndexValue(Ctx& c) const
    {
        if constexpr (LocalIdx)
            return *reinterpret_cast<const qint32*>(c.L + IdxOff);
        else
            return Index->EvalInt(c);
    }
    void* Address(Ctx& c) const override
    {
        DynArray* a = Array(c);
        const qint64 i = IndexValue(c);
        // The cast to unsigned lets one test reject both negatives and indexes past the end, since
        // -1 becomes a huge value. With Length 3, only 0, 1 and 2 pass.
        if (!a || quint64(i) >= quint64(a->Length))
            RaiseIndexOutOfRange(i, Pos);
        return static_cast<char*>(a->Data()) + i * T->Size;
    }
    qint64 EvalInt(Ctx& c) const override
    {
        // This is the same check as in Address, after which the element is read as qint32 without
        // going through T.
        if constexpr (I32) {
            DynArray* a = Array(c);
            const qint64 i = IndexValue(c);
            if (!a || quint64(i) >= quint64(a->Length))
                RaiseIndexOutOfRange(i, Pos);
            return static_cast<const qint32*>(a->Data())[i];
        } else {
            return AddrNode::EvalInt(c);
        }
    }
    void DynBases(std::vector<const Expr*>& out) const override
    {
        // The base's own dynamic bases go first and the base itself last, so for a[i][j] the
        // variable a precedes the element array a[i].
        Base->DynBases(out);
        out.push_back(Base.get());
    }
    ExprP Base, Index;
    int Off, IdxOff;
};

template <DynBase B, bool I32>
ExprP MakeDynIndexE(ExprP base, ExprP index, int off, const SrcPos& pos)
{
    const Expr& i = *index;
    // The direct index read applies only to an assignable local of 32-bit signed Integer, which
    // matches the qint32 read in IndexValue.
    if (i.LocalOffset() >= 0 && i.T->IsOrdinal() && i.T->Int == IntKind::S32)
        return std::make_unique<DynIndexNode<B, I32, true>>(std::move(base), std::move(index), off, pos);
    return std::make_unique<DynIndexNode<B, I32, false>>(std::move(base), std::move(index), off, pos);
}

template <DynBase B>
ExprP MakeDynIndexB(ExprP base, ExprP index, int off, const SrcPos& pos)
{
    const Type* e = base->T->Elem;
    if (e->IsOrdinal() && e->Int == IntKind::S32)
        return MakeDynIndexE<B, true>(std::move(base), std::move(index), off, pos);
    return MakeDynIndexE<B, false>(std::move(base), std::move(index), off, pos);
}

class OpenIndexNode final : public AddrNode {
public:
    OpenIndexNode(ExprP base, ExprP index, const SrcPos& pos)
        : AddrNode(base->T->Elem, pos, base->IsLValue()), Base(std::move(base)), Index(std::move(index))
    {
    }
    void* Address(Ctx& c) const override
    {
        // The base's storage is an OpenArrayVal, and indexes run from 0 to Count - 1.
        const OpenArrayVal* a = static_cast<const OpenArrayVal*>(Base->Address(c));
        const qint64 i = Index->EvalInt(c);
        if (i < 0 || i >= a->Count)
            RaiseScriptError(ErOutOfRange, TextIndexOutOfRange(i), Pos);
        return static_cast<char*>(a->Data) + i * T->Size;
    }
    ExprP Base, Index;
};

class StrCharNode final : public Expr {
public:
    StrCharNode(ExprP base, ExprP index, const Type* t, const SrcPos& pos)
        : Expr(t, pos), Base(std::move(base)), Index(std::move(index))
    {
    }
    qint64 EvalInt(Ctx& c) const override
    {
        // A string with storage is read in place without a copy; one without storage is evaluated
        // first.
        if (const void* a = Base->Address(c))
            return At(c, *static_cast<const QString*>(a));
        const QString s = Base->EvalStr(c);
        return At(c, s);
    }
    qint64 At(Ctx& c, const QString& s) const
    {
        const qint64 i = Index->EvalInt(c);
        // String positions are 1-based: in "abc", index 3 gives 'c', and 0 or 4 raise.
        if (i < 1 || i > s.size())
            RaiseScriptError(ErOutOfRange, TextIndexOutOfRange(i), Pos);
        const char16_t ch = s[i - 1].unicode();
        // An AnsiChar is the first byte ToAnsi produces for the character, or '?' when it produces
        // none, widened as unsigned.
        if (T->Kind == TypeKind::AnsiChar) {
            const QByteArray b = ToAnsi(QString(QChar(ch)));
            return quint8(b.isEmpty() ? '?' : b[0]);
        }
        return ch;
    }
    ExprP Base, Index;
};

class VariantIndexNode final : public Expr {
public:
    VariantIndexNode(ExprP base, std::vector<ExprP> index, const SrcPos& pos)
        : Expr(base->T, pos), Base(std::move(base)), Index(std::move(index))
    {
    }
    void EvalInto(Ctx& c, void* dst) const override
    {
        Variant v;
        Base->EvalInto(c, &v);
        // Each index descends one level, so v[1, 2] takes element 1 and then element 2 of that.
        // The element is copied into item before v is overwritten, and a non-array level or an
        // index outside 0..ArrayCount-1 raises.
        for (const ExprP& i : Index) {
            const qint64 n = i->EvalInt(c);
            if (!v.IsArray() || n < 0 || n >= v.ArrayCount())
                RaiseScriptError(ErOutOfRange, TextIndexOutOfRange(n), Pos);
            Variant item = v.At(int(n));
            v = item;
        }
        *static_cast<Variant*>(dst) = v;
    }
    ExprP Base;
    std::vector<ExprP> Index;
};

class TempNode final : public AddrNode {
public:
    TempNode(ExprP inner, int off) : AddrNode(inner->T, inner->Pos, false), Inner(std::move(inner)), Off(off) {}
    void* Address(Ctx& c) const override
    {
        // An rvalue gets an address by being evaluated into the frame slot at Off. The inner
        // expression runs again on every Address call.
        void* p = c.L + Off;
        Inner->EvalInto(c, p);
        return p;
    }
    ExprP Inner;
    int Off;
};

}  // namespace

IntSrc IntSource(ExprP e, IntRead& r, bool allowConst)
{
    r.E = nullptr;
    r.K = 0;
    if (const auto* k = dynamic_cast<const ConstIntNode*>(e.get())) {
        r.K = k->V;
        return IntSrc::Const;
    }
    // With allowConst, any other constant node is evaluated once on a scratch runner that has no
    // local or global area, so such a node must not read one.
    if (allowConst && e->IsConst()) {
        Runner run;
        Ctx c{nullptr, nullptr, &run};
        r.K = e->EvalInt(c);
        return IntSrc::Const;
    }
    IntSrc s = IntSrc::Any;
    // These shapes return only offsets in r.At: the array slot and the index slot, or a plain
    // local's slot with -1.
    if (e->LocalOffset() >= 0 && e->T->IsOrdinal() && e->T->Int == IntKind::S32) {
        // Read from its slot alone: the variable node is not kept.
        r.At = {e->LocalOffset(), -1};
        return IntSrc::Local;
    } else if (const auto* d = dynamic_cast<const DynIndexNode<DynBase::Global, true, true>*>(e.get())) {
        r.At = {d->Off, d->IdxOff};
        s = IntSrc::ElemG;
    } else if (const auto* l = dynamic_cast<const DynIndexNode<DynBase::Local, true, true>*>(e.get())) {
        r.At = {l->Off, l->IdxOff};
        s = IntSrc::ElemL;
    }
    r.E = std::move(e);
    return s;
}

ExprP MakeConstInt(const Type* t, qint64 v, CodePos pos)
{
    return std::make_unique<ConstIntNode>(t, v, pos);
}

ExprP MakeConstFloat(const Type* t, double v, CodePos pos)
{
    return std::make_unique<ConstFloatNode>(t, v, pos);
}

ExprP MakeConstStr(const Type* t, const QString& v, CodePos pos)
{
    return std::make_unique<ConstStrNode>(t, v, pos);
}

ExprP MakeConstValue(std::shared_ptr<TypedValue> v, CodePos pos)
{
    return std::make_unique<ConstValueNode>(std::move(v), pos);
}

ExprP MakeNil(const Type* t, CodePos pos)
{
    return std::make_unique<NilNode>(t, pos);
}

std::shared_ptr<TypedValue> EvalConst(const Expr& e)
{
    // The value is evaluated on a scratch runner with null areas, so e must be constant.
    auto v = std::make_shared<TypedValue>(e.T);
    Runner r;
    Ctx c{nullptr, nullptr, &r};
    e.EvalInto(c, v->Data());
    return v;
}

ExprP MakeVar(VarWhere where, int offset, const Type* t, const SrcPos& pos, bool assignable)
{
    switch (where) {
    case VarWhere::Local: return MakeVarT<VarWhere::Local>(offset, t, pos, assignable);
    case VarWhere::Global: return MakeVarT<VarWhere::Global>(offset, t, pos, assignable);
    case VarWhere::LocalRef: return MakeVarT<VarWhere::LocalRef>(offset, t, pos, assignable);
    case VarWhere::HostPointer: return MakeVarT<VarWhere::HostPointer>(offset, t, pos, assignable);
    }
    return nullptr;
}

ExprP MakeField(ExprP base, const Field& f, const SrcPos& pos)
{
    return std::make_unique<FieldNode>(std::move(base), f, pos);
}

ExprP MakeStaticIndex(ExprP base, ExprP index, const SrcPos& pos)
{
    return std::make_unique<StaticIndexNode>(std::move(base), std::move(index), pos);
}

ExprP MakeDynIndex(ExprP base, ExprP index, const SrcPos& pos)
{
    // The index is peeled first, so the local Integer test in MakeDynIndexE sees the expression
    // that PeelRetype returns.
    index = PeelRetype(std::move(index));
    // A local or global variable base lets the node read the array pointer from that slot; the
    // cast also matches the VarNode subclasses. Any other base, with offset -1, goes through its
    // Address.
    if (const auto* v = dynamic_cast<const VarNode<VarWhere::Local>*>(base.get()))
        return MakeDynIndexB<DynBase::Local>(std::move(base), std::move(index), v->Off(), pos);
    if (const auto* v = dynamic_cast<const VarNode<VarWhere::Global>*>(base.get()))
        return MakeDynIndexB<DynBase::Global>(std::move(base), std::move(index), v->Off(), pos);
    return MakeDynIndexB<DynBase::Any>(std::move(base), std::move(index), -1, pos);
}

ExprP MakeOpenIndex(ExprP base, ExprP index, const SrcPos& pos)
{
    return std::make_unique<OpenIndexNode>(std::move(base), std::move(index), pos);
}

ExprP MakeStrChar(ExprP base, ExprP index, const Type* charType, const SrcPos& pos)
{
    return std::make_unique<StrCharNode>(std::move(base), std::move(index), charType, pos);
}

ExprP MakeVariantIndex(ExprP base, std::vector<ExprP> index, const SrcPos& pos)
{
    return std::make_unique<VariantIndexNode>(std::move(base), std::move(index), pos);
}

ExprP MakeTemp(ExprP inner, int offset)
{
    // The offset names a frame slot that the node overwrites each time it is addressed.
    return std::make_unique<TempNode>(std::move(inner), offset);
}

}  // namespace vt::script
