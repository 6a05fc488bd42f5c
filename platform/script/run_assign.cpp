// Assignments: a value stored into a variable, an element or a field (into a local Integer or
// string through its slot), a character of a string or an element of a Variant array; and
// appending to a string.
#include "platform/script/run_p.h"

namespace vt::script {

namespace {

class AssignStmt final : public Stmt {
public:
    AssignStmt(ExprP t, ExprP v, const SrcPos& pos) : Stmt(pos), T(std::move(t)), V(std::move(v)) {}
    Flow Exec(Ctx& c) const override
    {
        // The position is set before anything is evaluated, so an error raised while evaluating
        // reports this statement.
        c.R->At = &Pos;
        // The target's address is taken as an argument before EvalInto evaluates the value into
        // it.
        V->EvalInto(c, T->Address(c));
        return Flow::Normal;
    }
    ExprP T, V;
};

class AssignOrdStmt final : public Stmt {
public:
    AssignOrdStmt(ExprP t, ExprP v, const SrcPos& pos) : Stmt(pos), T(std::move(t)), V(std::move(v)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // The value is evaluated before the target's address is taken.
        const qint64 v = V->EvalInt(c);
        // WriteOrd stores v at the width of the target's type.
        WriteOrd(T->T, T->Address(c), v);
        return Flow::Normal;
    }
    ExprP T, V;
};

// An Integer stored through an address (an element, a field, a global).
class AssignInt32Stmt final : public Stmt {
public:
    AssignInt32Stmt(ExprP t, ExprP v, const SrcPos& pos) : Stmt(pos), T(std::move(t)), V(std::move(v)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        const qint64 v = V->EvalInt(c);
        *static_cast<qint32*>(T->Address(c)) = qint32(v);
        return Flow::Normal;
    }
    ExprP T, V;
};

// An Integer local given a value read in place where it can be (a local, a literal, an element).
template <IntSrc S>
class AssignLocalInt32Stmt final : public Stmt {
public:
    AssignLocalInt32Stmt(int off, IntRead v, const SrcPos& pos) : Stmt(pos), Off(off), V(std::move(v)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        *reinterpret_cast<qint32*>(c.L + Off) = qint32(ReadInt<S>(c, V));
        return Flow::Normal;
    }
    int Off;
    IntRead V;
};

// An Integer element indexed by a local (A[i] := ...): the value first, then the index check.
template <IntSrc T, IntSrc S>
class AssignElemInt32Stmt final : public Stmt {
public:
    AssignElemInt32Stmt(IntRead t, IntRead v, const SrcPos& pos) : Stmt(pos), Target(std::move(t)), V(std::move(v)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // The value is read first, so an index error comes only after the value has been
        // evaluated.
        const qint32 v = qint32(ReadInt<S>(c, V));
        *IntElemAddress<T>(c, Target) = v;
        return Flow::Normal;
    }
    IntRead Target, V;
};

class AssignFloatStmt final : public Stmt {
public:
    AssignFloatStmt(ExprP t, ExprP v, const SrcPos& pos) : Stmt(pos), T(std::move(t)), V(std::move(v)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        const double v = V->EvalFloat(c);
        WriteFloat(T->T, T->Address(c), v);
        return Flow::Normal;
    }
    ExprP T, V;
};

class AssignStrStmt final : public Stmt {
public:
    AssignStrStmt(ExprP t, ExprP v, const SrcPos& pos) : Stmt(pos), T(std::move(t)), V(std::move(v)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // The value is evaluated into a temporary before the target's address is taken, then moved
        // in.
        QString v = V->EvalStr(c);
        *static_cast<QString*>(T->Address(c)) = std::move(v);
        return Flow::Normal;
    }
    ExprP T, V;
};

// A local string variable (Result, most often): its slot is known, so no variable node is kept.
class AssignLocalStrStmt final : public Stmt {
public:
    AssignLocalStrStmt(int off, ExprP v, const SrcPos& pos) : Stmt(pos), Off(off), V(std::move(v)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        QString v = V->EvalStr(c);
        *reinterpret_cast<QString*>(c.L + Off) = std::move(v);
        return Flow::Normal;
    }
    int Off;  // first: it fits in the room the base leaves after its position
    ExprP V;
};

class AppendStmt final : public Stmt {
public:
    AppendStmt(ExprP t, std::vector<ExprP> parts, const SrcPos& pos) : Stmt(pos), T(std::move(t)), Parts(std::move(parts)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        for (const ExprP& p : Parts) {
            const QString v = p->EvalStr(c);
            // The address is fetched again after each part is evaluated. For example, a string of
            // 10 characters and a part of 5 raise an error if 15 exceeds kMaxStringChars, before
            // anything is appended.
            QString& s = *static_cast<QString*>(T->Address(c));
            if (qint64(s.size()) + v.size() > kMaxStringChars)
                RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), Pos);
            s += v;
        }
        return Flow::Normal;
    }
    ExprP T;
    NodeList<ExprP> Parts;
};

class StrCharWriteStmt final : public Stmt {
public:
    StrCharWriteStmt(ExprP s, ExprP i, ExprP v, const SrcPos& pos) : Stmt(pos), S(std::move(s)), I(std::move(i)), V(std::move(v)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        const qint64 i = I->EvalInt(c);
        qint64 v = V->EvalInt(c);
        // An AnsiChar is converted through FromAnsi to its UTF-16 unit; an empty conversion yields
        // 0.
        if (V->T->Kind == TypeKind::AnsiChar) {
            const QString u = FromAnsi(QByteArray(1, char(v)));
            v = u.isEmpty() ? 0 : u[0].unicode();
        }
        QString& s = *static_cast<QString*>(S->Address(c));
        // The index is 1-based: 1 writes s[0] and s.size() writes the last character, while 0 or
        // anything past the end raises an error.
        if (i < 1 || i > s.size())
            RaiseScriptError(ErOutOfRange, TextIndexOutOfRange(i), Pos);
        s[qsizetype(i - 1)] = QChar(char16_t(v));
        return Flow::Normal;
    }
    ExprP S, I, V;
};

class VariantIndexWriteStmt final : public Stmt {
public:
    VariantIndexWriteStmt(ExprP b, std::vector<ExprP> idx, ExprP v, const SrcPos& pos)
        : Stmt(pos), B(std::move(b)), Idx(std::move(idx)), V(std::move(v))
    {
    }
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        Variant value;
        // The value is evaluated into a temporary Variant before the base address is taken.
        V->EvalInto(c, &value);
        Variant* target = static_cast<Variant*>(B->Address(c));
        Set(*target, 0, value, c);
        return Flow::Normal;
    }
    void Set(Variant& v, size_t level, const Variant& value, Ctx& c) const
    {
        const qint64 n = Idx[level]->EvalInt(c);
        // Each level's index is 0-based and must fall within that level's array.
        if (!v.IsArray() || n < 0 || n >= v.ArrayCount())
            RaiseScriptError(ErOutOfRange, TextIndexOutOfRange(n), Pos);
        if (level + 1 == Idx.size()) {
            v.SetAt(int(n), value);
            return;
        }
        // At returns a copy, so the inner array is changed recursively and written back. For
        // a[1][2] := x, level 0 reads a[1], level 1 sets its element 2, and a[1] is then replaced.
        Variant inner = v.At(int(n));
        Set(inner, level + 1, value, c);
        v.SetAt(int(n), inner);
    }
    ExprP B;
    std::vector<ExprP> Idx;
    ExprP V;
};

}  // namespace

// The store node is picked by the target's type, from the most specialised form to the generic
// EvalInto store.
StmtP MakeAssign(ExprP target, ExprP value, const SrcPos& pos)
{
    const Type* t = target->T;
    if (t->IsOrdinal()) {
        const int off = target->LocalOffset();
        // LocalOffset is non-negative only for true locals, not var parameters.
        if (off >= 0 && t->Int == IntKind::S32) {
            value = PeelRetype(std::move(value));
            // The value node may provide its own fused statement; if so, it replaces the generic
            // local store.
            if (StmtP fused = value->StoreToLocalInt32(off, pos))
                return fused;
            IntRead v;
            const IntSrc s = IntSource(std::move(value), v, false);
            // WithIntSrc turns the runtime source kind into a template argument for
            // AssignLocalInt32Stmt.
            return WithIntSrc(s, [&](auto k) -> StmtP {
                return std::make_unique<AssignLocalInt32Stmt<decltype(k)::value>>(off, std::move(v), pos);
            });
        }
        if (t->Int == IntKind::S32) {
            IntRead at;
            const IntSrc st = IntSource(std::move(target), at, false);
            // Only element targets get the specialised node; otherwise at.E carries the target
            // expression on to AssignInt32Stmt.
            if (st == IntSrc::ElemG || st == IntSrc::ElemL) {
                IntRead v;
                const IntSrc s = IntSource(PeelRetype(std::move(value)), v, false);
                return WithIntSrc(s, [&](auto k) -> StmtP {
                    if (st == IntSrc::ElemG)
                        return std::make_unique<AssignElemInt32Stmt<IntSrc::ElemG, decltype(k)::value>>(std::move(at),
                                                                                                      std::move(v), pos);
                    return std::make_unique<AssignElemInt32Stmt<IntSrc::ElemL, decltype(k)::value>>(std::move(at),
                                                                                                  std::move(v), pos);
                });
            }
            return std::make_unique<AssignInt32Stmt>(std::move(at.E), std::move(value), pos);
        }
        return std::make_unique<AssignOrdStmt>(std::move(target), std::move(value), pos);
    }
    if (t->Kind == TypeKind::Float)
        return std::make_unique<AssignFloatStmt>(std::move(target), std::move(value), pos);
    // A local string is stored through its frame slot, so no variable node is kept.
    if (t->Kind == TypeKind::String) {
        if (const int off = target->LocalOffset(); off >= 0)
            return std::make_unique<AssignLocalStrStmt>(off, std::move(value), pos);
        return std::make_unique<AssignStrStmt>(std::move(target), std::move(value), pos);
    }
    // Every other type (records, variants and so on) is stored through EvalInto.
    return std::make_unique<AssignStmt>(std::move(target), std::move(value), pos);
}

StmtP MakeAppend(ExprP target, std::vector<ExprP> parts, const SrcPos& pos)
{
    return std::make_unique<AppendStmt>(std::move(target), std::move(parts), pos);
}

StmtP MakeStrCharWrite(ExprP str, ExprP index, ExprP value, const SrcPos& pos)
{
    return std::make_unique<StrCharWriteStmt>(std::move(str), std::move(index), std::move(value), pos);
}

StmtP MakeVariantIndexWrite(ExprP base, std::vector<ExprP> index, ExprP value, const SrcPos& pos)
{
    return std::make_unique<VariantIndexWriteStmt>(std::move(base), std::move(index), std::move(value), pos);
}

}  // namespace vt::script
