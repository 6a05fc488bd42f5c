// Statements: blocks, branches, loops, exception handling.
#include "platform/script/run_p.h"

#include "platform/script/classes.h"
#include "platform/script/exceptionclasses.h"
#include "platform/script/scriptref.h"

#include <exception>

namespace vt::script {

namespace {

// The statements lie right after the node (NodeMemoryWithTrailing): a block is made once and
// never changes.
class BlockStmt final : public Stmt {
public:
    // Sizes the memory for body.size() statement pointers after the node and builds the node in
    // it. The constructor moves each pointer out of body, so body's elements are left empty. An
    // empty body gives a block with a count of 0 that runs nothing.
    static StmtP Make(std::vector<StmtP>&& body, const SrcPos& pos)
    {
        void* p = NodeMemoryWithTrailing<BlockStmt>(body.size() * sizeof(StmtP));
        return StmtP(::new (p) BlockStmt(std::move(body), pos));
    }
    // Ends exactly FCount items, the number the constructor placed.
    ~BlockStmt() override
    {
        DestroyTrailingItems<StmtP>(this, FCount);
    }
    // Runs the statements in order. The first flow other than Normal (Break, Exit or any other)
    // stops the block and is passed up unchanged to the enclosing loop or routine.
    Flow Exec(Ctx& c) const override
    {
        const StmtP* s = TrailingItems<StmtP>(this);
        const StmtP* const end = s + FCount;
        for (; s != end; ++s) {
            const Flow f = (*s)->Exec(c);
            if (f != Flow::Normal)
                return f;
        }
        return Flow::Normal;
    }

private:
    quint32 FCount;  // in the room the base leaves after its position

    // Private, so a block is only made through Make: the memory must already hold room for the
    // trailing pointers.
    BlockStmt(std::vector<StmtP>&& body, const SrcPos& pos) : Stmt(pos), FCount(quint32(body.size()))
    {
        PlaceTrailingItems<StmtP>(this, body);
    }
};
// Fails to compile if the count no longer fits in the room the base leaves, which would break the
// trailing layout's sizing.
static_assert(sizeof(BlockStmt) == sizeof(Stmt), "the count lies in the room the base leaves");

class ExprStmt final : public Stmt {
public:
    ExprStmt(ExprP e, const SrcPos& pos) : Stmt(pos), E(std::move(e)) {}
    Flow Exec(Ctx& c) const override
    {
        // Set before evaluating, so an error raised inside the expression reports this statement's
        // position.
        c.R->At = &Pos;
        // The result is thrown away. Ordinal and Float kinds go through the scalar calls and need
        // no buffer. Void writes no value, so it gets no destination. Any other kind (strings,
        // records and so on) lands in a TypedValue of its type, which is ended when the case is
        // left.
        switch (E->T->Kind) {
        case TypeKind::Boolean:
        case TypeKind::Integer:
        case TypeKind::Char:
        case TypeKind::AnsiChar:
        case TypeKind::Enum: E->EvalInt(c); break;
        case TypeKind::Float: E->EvalFloat(c); break;
        case TypeKind::Void: E->EvalInto(c, nullptr); break;
        default: {
            TypedValue tmp(E->T);
            E->EvalInto(c, tmp.Data());
            break;
        }
        }
        return Flow::Normal;
    }
    ExprP E;
};

class IfStmt final : public Stmt {
public:
    IfStmt(ExprP cond, StmtP t, StmtP e, const SrcPos& pos) : Stmt(pos), Cond(std::move(cond)), Then(std::move(t)), Else(std::move(e)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // Any nonzero value counts as true. A missing branch yields Normal.
        if (Cond->EvalInt(c))
            return Then ? Then->Exec(c) : Flow::Normal;
        return Else ? Else->Exec(c) : Flow::Normal;
    }
    ExprP Cond;
    StmtP Then, Else;
};

class WhileStmt final : public Stmt {
public:
    WhileStmt(ExprP cond, StmtP body, const SrcPos& pos) : Stmt(pos), Cond(std::move(cond)), Body(std::move(body)) {}
    Flow Exec(Ctx& c) const override
    {
        // Tick runs once per turn, before the condition is tested.
        for (;;) {
            c.R->Tick();
            c.R->At = &Pos;
            if (!Cond->EvalInt(c))
                return Flow::Normal;
            if (Body) {
                // A null body is an empty loop. Break ends the loop normally, Exit goes up, and
                // any other flow starts the next turn.
                const Flow f = Body->Exec(c);
                if (f == Flow::Break)
                    return Flow::Normal;
                if (f == Flow::Exit)
                    return f;
            }
        }
    }
    ExprP Cond;
    StmtP Body;
};

class RepeatStmt final : public Stmt {
public:
    RepeatStmt(StmtP body, ExprP cond, const SrcPos& pos) : Stmt(pos), Body(std::move(body)), Cond(std::move(cond)) {}
    Flow Exec(Ctx& c) const override
    {
        for (;;) {
            c.R->Tick();
            // The body runs before the first test, so it always runs at least once.
            const Flow f = Body->Exec(c);
            if (f == Flow::Break)
                return Flow::Normal;
            if (f == Flow::Exit)
                return f;
            // The body has moved At elsewhere, so it is pointed back at the condition before the
            // condition is evaluated.
            c.R->At = &Cond->Pos;
            if (Cond->EvalInt(c))
                return Flow::Normal;
        }
    }
    StmtP Body;
    ExprP Cond;
};

// If, while and repeat over an Integer comparison test it in place: no call for the condition.
template <IntSrc SA, IntSrc SB>
class IfCmpStmt final : public Stmt {
public:
    IfCmpStmt(ExprP cond, StmtP t, StmtP e, const SrcPos& pos)
        : Stmt(pos), Cond(std::move(cond)), Then(std::move(t)), Else(std::move(e))
    {
    }
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // TestInt reads both operands in place through the sources fixed by SA and SB, so the
        // condition costs no virtual call.
        if (TestInt<SA, SB>(c, K()))
            return Then ? Then->Exec(c) : Flow::Normal;
        return Else ? Else->Exec(c) : Flow::Normal;
    }
    ExprP Cond;
    // MakeOnCompare creates this class only when Cond is a CmpIntBase. The node is kept so that it
    // stays owned and so its fields can be read.
    const CmpIntBase& K() const { return static_cast<const CmpIntBase&>(*Cond); }
    StmtP Then, Else;
};

template <IntSrc SA, IntSrc SB>
class WhileCmpStmt final : public Stmt {
public:
    WhileCmpStmt(ExprP cond, StmtP body, const SrcPos& pos)
        : Stmt(pos), Cond(std::move(cond)), Body(std::move(body))
    {
    }
    Flow Exec(Ctx& c) const override
    {
        for (;;) {
            c.R->Tick();
            c.R->At = &Pos;
            if (!TestInt<SA, SB>(c, K()))
                return Flow::Normal;
            if (Body) {
                const Flow f = Body->Exec(c);
                if (f == Flow::Break)
                    return Flow::Normal;
                if (f == Flow::Exit)
                    return f;
            }
        }
    }
    ExprP Cond;
    const CmpIntBase& K() const { return static_cast<const CmpIntBase&>(*Cond); }
    StmtP Body;
};

// while <Integer comparison> do Inc(i) (or Dec): the scan of an array for a bound, stepped in
// place.
template <IntSrc SA, IntSrc SB>
class WhileCmpStepStmt final : public Stmt {
public:
    WhileCmpStepStmt(ExprP cond, StmtP body, int off, quint32 step, const SrcPos& pos)
        : Stmt(pos), Cond(std::move(cond)), Body(std::move(body)), Off(off), Step(step)
    {
    }
    Flow Exec(Ctx& c) const override
    {
        // The body is never executed: it is known to be only Inc or Dec of the local at Off, so
        // its effect is applied here directly.
        const CmpIntBase& k = static_cast<const CmpIntBase&>(*Cond);
        for (;;) {
            c.R->Tick();
            c.R->At = &Pos;
            if (!TestInt<SA, SB>(c, k))
                return Flow::Normal;
            // At points at the step statement while the step takes effect, as it would if the
            // statement ran.
            c.R->At = &Body->Pos;
            // The addition is unsigned, so it wraps modulo 2^32 and never overflows a signed type.
            // For example, a step of 0xFFFFFFFF takes one off.
            auto* p = reinterpret_cast<qint32*>(c.L + Off);
            *p = qint32(quint32(*p) + Step);
        }
    }
    ExprP Cond;
    StmtP Body;
    int Off;
    quint32 Step;
};

template <IntSrc SA, IntSrc SB>
class RepeatCmpStmt final : public Stmt {
public:
    RepeatCmpStmt(StmtP body, ExprP cond, const SrcPos& pos)
        : Stmt(pos), Body(std::move(body)), Cond(std::move(cond))
    {
    }
    Flow Exec(Ctx& c) const override
    {
        for (;;) {
            c.R->Tick();
            const Flow f = Body->Exec(c);
            if (f == Flow::Break)
                return Flow::Normal;
            if (f == Flow::Exit)
                return f;
            c.R->At = &Cond->Pos;
            if (TestInt<SA, SB>(c, K()))
                return Flow::Normal;
        }
    }
    StmtP Body;
    ExprP Cond;
    const CmpIntBase& K() const { return static_cast<const CmpIntBase&>(*Cond); }
};

// Makes S<SA, SB> for an Integer comparison cond; null when cond is not one.
template <template <IntSrc, IntSrc> class S, typename... A>
StmtP MakeOnCompare(const ExprP& cond, A&&... args)
{
    // The cast also serves as the test. The result is null for any other condition, and the caller
    // then keeps the generic statement.
    const auto* k = dynamic_cast<const CmpIntBase*>(cond.get());
    if (!k)
        return nullptr;
    // The first source is expanded without a Const case (WithIntSrc<false>) and the second with
    // one. That gives 4 × 5 = 20 classes per statement kind.
    return WithIntSrc<false>(k->SrcA, [&](auto ka) {
        return WithIntSrc(k->SrcB, [&](auto kb) -> StmtP {
            // k was taken before this point, so moving cond into the new node through args leaves
            // k pointing at the same comparison, which is now owned by the node.
            return std::make_unique<S<decltype(ka)::value, decltype(kb)::value>>(std::forward<A>(args)...);
        });
    });
}

// One class per direction and per kind of control variable, so that a turn of the loop decides
// nothing but whether to go on.
struct NoVar {};

// A bound of a for loop, read once as the loop starts: a constant or a local is kept in place
// rather than as a node of its own.
inline qint64 ReadBound(Ctx& c, const IntRead& r, IntSrc s)
{
    // Unlike the comparison nodes, the source is switched on at run time here. This happens only
    // once per loop start, not once per turn.
    switch (s) {
    case IntSrc::Const: return ReadInt<IntSrc::Const>(c, r);
    case IntSrc::Local: return ReadInt<IntSrc::Local>(c, r);
    case IntSrc::ElemG: return ReadInt<IntSrc::ElemG>(c, r);
    case IntSrc::ElemL: return ReadInt<IntSrc::ElemL>(c, r);
    default: return ReadInt<IntSrc::Any>(c, r);
    }
}

// Fixed: both bounds are constants that fit 32 bits (for i := 1 to 3), kept as the two numbers.
template <bool Down, bool Local32, bool Fixed>
class ForStmt final : public Stmt {
    struct Sources {
        IntSrc From, To;
    };
    struct NoSources {};
    using Bound = std::conditional_t<Fixed, qint32, IntRead>;

public:
    // Off is read from v even when Local32 is false; in that case only V is used to write the
    // variable.
    ForStmt(ExprP v, IntRead&& from, IntSrc srcFrom, IntRead&& to, IntSrc srcTo, StmtP body, const SrcPos& pos)
        : Stmt(pos), Off(v->LocalOffset()), Body(std::move(body))
    {
        // MakeFor chooses Fixed only when both constants pass its 32-bit check, so this narrowing
        // loses nothing.
        if constexpr (Fixed) {
            Q_ASSERT(srcFrom == IntSrc::Const && srcTo == IntSrc::Const);
            From = qint32(from.K);
            To = qint32(to.K);
        } else {
            From = std::move(from);
            To = std::move(to);
            Src = Sources{srcFrom, srcTo};
        }
        // A local Integer's slot is written directly: its variable node is not kept.
        if constexpr (!Local32)
            V = std::move(v);
    }
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        qint64 from, to;
        if constexpr (Fixed) {
            from = From;
            to = To;
        } else {
            // The start is read before the end. A bound that changes during the loop does not
            // change the number of turns.
            from = ReadBound(c, From, Src.From);
            to = ReadBound(c, To, Src.To);
        }
        // An empty range (for example for i := 5 to 3) returns without running the body or writing
        // the variable.
        if (Down ? from < to : from > to)
            return Flow::Normal;
        for (qint64 i = from;; Down ? --i : ++i) {
            c.R->Tick();
            // The variable is written from i on every turn. If the body assigns to the variable,
            // the next turn overwrites it and the count of turns stays the same.
            if constexpr (Local32)
                *reinterpret_cast<qint32*>(c.L + Off) = qint32(i);
            else
                WriteOrd(V->T, V->Address(c), i);
            if (Body) {
                const Flow f = Body->Exec(c);
                if (f == Flow::Break)
                    return Flow::Normal;
                if (f == Flow::Exit)
                    return f;
            }
            // The test comes after the body and uses equality, so i never steps past to. A bound
            // at the end of the variable's range therefore never needs a value beyond it. Example:
            // for i := 1 to 3 runs i = 1, 2, 3 and stops at i == 3.
            if (i == to)
                return Flow::Normal;
        }
    }
    int Off;  // first: it fits in the room the base leaves after its position
    Bound From, To;
    StmtP Body;
    // With no_unique_address the empty alternatives take no room.
    [[no_unique_address]] std::conditional_t<Fixed, NoSources, Sources> Src;
    [[no_unique_address]] std::conditional_t<Local32, NoVar, ExprP> V;
};
// Off sits in the room the base leaves. The two qint32 bounds take 8 bytes and the body pointer
// takes 8, which gives 16.
static_assert(sizeof(ForStmt<false, true, true>) == sizeof(Stmt) + 16, "a counted loop is its base, its bounds and its body");

class CaseOrdStmt final : public Stmt {
public:
    CaseOrdStmt(ExprP sel, std::vector<CaseArm> arms, StmtP otherwise, const SrcPos& pos)
        : Stmt(pos), Sel(std::move(sel)), Arms(std::move(arms)), Otherwise(std::move(otherwise))
    {
    }
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // Arms are tried in order, with ranges inclusive at both ends. The first arm with a
        // matching range wins, even when a later arm also matches.
        const qint64 v = Sel->EvalInt(c);
        for (const CaseArm& a : Arms)
            for (const auto& [lo, hi] : a.Ranges)
                if (v >= lo && v <= hi)
                    return a.Body ? a.Body->Exec(c) : Flow::Normal;
        return Otherwise ? Otherwise->Exec(c) : Flow::Normal;
    }
    ExprP Sel;
    std::vector<CaseArm> Arms;
    StmtP Otherwise;
};

class CaseStrStmt final : public Stmt {
public:
    CaseStrStmt(ExprP sel, std::vector<CaseArm> arms, StmtP otherwise, const SrcPos& pos)
        : Stmt(pos), Sel(std::move(sel)), Arms(std::move(arms)), Otherwise(std::move(otherwise))
    {
    }
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        const QString v = Sel->EvalStr(c);
        for (const CaseArm& a : Arms)
            for (const auto& [lo, hi] : a.Texts)
                if (lo == hi ? v == lo : (v.compare(lo) >= 0 && v.compare(hi) <= 0))
                    return a.Body ? a.Body->Exec(c) : Flow::Normal;
        return Otherwise ? Otherwise->Exec(c) : Flow::Normal;
    }
    ExprP Sel;
    std::vector<CaseArm> Arms;
    StmtP Otherwise;
};

// The handler that runs now, with the exception it caught and the object the script was given
// for it. A bare "raise" re-raises that object as the handler left it (a changed Message goes
// with it), as Delphi re-raises the handler's own object.
struct ActiveHandler {
    // The exception the handler caught. It is null when a std::exception that is not an Exception
    // was caught.
    const Exception* Caught;
    // The script's copy of the exception. It is empty when the handler names no variable.
    const TScriptRef* Obj;
    ActiveHandler* Outer;
};
// Each thread has its own chain. Nested handlers link to the one outside them through Outer.
thread_local ActiveHandler* tActiveHandler = nullptr;

class TryExceptStmt final : public Stmt {
public:
    TryExceptStmt(StmtP body, std::vector<Handler> handlers, StmtP otherwise, const SrcPos& pos)
        : Stmt(pos), Body(std::move(body)), Handlers(std::move(handlers)), Otherwise(std::move(otherwise))
    {
    }
    Flow Exec(Ctx& c) const override
    {
        try {
            return Body ? Body->Exec(c) : Flow::Normal;
        } catch (const Exception& e) {
            return Handle(c, &e);
        } catch (const ScriptStopped&) {
            throw;
        } catch (const std::exception&) {
            // A foreign exception has no script object. Only a handler with no class can take it.
            return Handle(c, nullptr);
        }
    }
    // Runs inside the catch clause, so "raise;" in a handler throws the exception again.
    Flow Handle(Ctx& c, const Exception* e) const
    {
        for (const Handler& h : Handlers) {
            // A handler whose class names an exception class needs an Exception of that class. A
            // handler with a class but no exception class takes any Exception but not a foreign
            // exception. A handler with no class takes everything.
            if (h.Class && h.Class->ExceptionClass && (!e || !h.Class->ExceptionClass->Is(*e)))
                continue;
            if (h.Class && !h.Class->ExceptionClass && !e)
                continue;
            // The script gets its own clone, written to the handler's variable. The caught
            // exception itself is never handed to it.
            TScriptRef obj;
            if (h.VarOffset >= 0 && e) {
                obj = TScriptRef::Adopt<Exception>(e->CloneWithMessage(e->Message()).release());
                *reinterpret_cast<TScriptRef*>(c.L + h.VarOffset) = obj;
            }
            // The handler's object goes with the handler, as Delphi frees it.
            struct FreeAfter {
                TScriptRef& O;
                ~FreeAfter() { O.Free(); }
            } freeAfter{obj};
            // leave is destroyed before freeAfter. The chain is restored first and the object is
            // freed after, whether the body returns or throws.
            ActiveHandler active{e, &obj, tActiveHandler};
            tActiveHandler = &active;
            struct Leave {
                ActiveHandler& A;
                ~Leave() { tActiveHandler = A.Outer; }
            } leave{active};
            // Only the first matching handler runs.
            return h.Body ? h.Body->Exec(c) : Flow::Normal;
        }
        if (Otherwise)
            return Otherwise->Exec(c);
        // Handle runs inside the catch clause, so this rethrows the exception that no handler
        // took.
        throw;
    }
    StmtP Body;
    std::vector<Handler> Handlers;
    StmtP Otherwise;
};

class TryFinallyStmt final : public Stmt {
public:
    TryFinallyStmt(StmtP body, StmtP fin, const SrcPos& pos) : Stmt(pos), Body(std::move(body)), Fin(std::move(fin)) {}
    Flow Exec(Ctx& c) const override
    {
        Flow f;
        try {
            f = Body ? Body->Exec(c) : Flow::Normal;
        } catch (...) {
            // When the body throws, Fin runs and its flow is ignored; the exception then
            // continues.
            if (Fin)
                Fin->Exec(c);
            throw;
        }
        if (Fin) {
            // On a normal exit, a Break or Exit from Fin replaces the body's flow.
            const Flow g = Fin->Exec(c);
            if (g != Flow::Normal)
                return g;
        }
        return f;
    }
    StmtP Body, Fin;
};

class RaiseStmt final : public Stmt {
public:
    RaiseStmt(ExprP obj, const SrcPos& pos) : Stmt(pos), Obj(std::move(obj)) {}
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        if (!Obj) {
            // There is a current exception only while a catch clause is active, which here means
            // inside Handle.
            if (!std::current_exception())
                RaiseScriptError(erCustomError, QStringLiteral("Re-raising an exception is only allowed in an exception handler"), Pos);
            try {
                // The exception is rethrown only so that its type and identity can be examined.
                throw;
            } catch (const Exception& x) {
                const ActiveHandler* h = tActiveHandler;
                // When the handler that caught this very exception still holds a live object, a
                // clone of that object is raised, carrying any Message the handler set. Otherwise
                // the original goes on unchanged.
                if (h && h->Caught == &x && h->Obj->Get()) {
                    const auto* seen = static_cast<const Exception*>(h->Obj->Get());
                    seen->CloneWithMessage(seen->Message())->Raise();
                }
                throw;
            }
        }
        TScriptRef r;
        Obj->EvalInto(c, &r);
        // A nil reference and a freed object get different texts.
        if (!r.Get())
            RaiseScriptError(erNullPointerException, r.IsNil() ? TextNilObject() : TextFreedObject(), Pos);
        // The object's C++ type must be Exception itself.
        if (!r.CppType() || *r.CppType() != typeid(Exception))
            RaiseScriptError(erInvalidCast, QStringLiteral("Only exception objects can be raised"), Pos);
        // The raised object belongs to the raise from now on.
        const std::unique_ptr<Exception> copy = static_cast<Exception*>(r.Get())->CloneWithMessage(
            static_cast<Exception*>(r.Get())->Message());
        // The script's object is freed. From this point the raise owns only the copy.
        r.Free();
        copy->Raise();
        return Flow::Normal;
    }
    ExprP Obj;
};

class FlowStmt final : public Stmt {
public:
    FlowStmt(Flow f, const SrcPos& pos) : Stmt(pos), F(f) {}
    // Returns its fixed flow (for example Break) for the enclosing loop or routine to act on.
    Flow Exec(Ctx&) const override { return F; }
    Flow F;
};

class WithStmt final : public Stmt {
public:
    WithStmt(ExprP obj, int slot, bool byAddress, StmtP body, const SrcPos& pos)
        : Stmt(pos), Obj(std::move(obj)), Slot(slot), ByAddress(byAddress), Body(std::move(body))
    {
        // The pinned array expressions are collected once, when the statement is built.
        if (ByAddress)
            Obj->DynBases(Pins);
    }
    Flow Exec(Ctx& c) const override
    {
        c.R->At = &Pos;
        // By value: the object is copied into the slot, and the body reads the copy.
        if (!ByAddress) {
            Obj->EvalInto(c, c.L + Slot);
            return Body ? Body->Exec(c) : Flow::Normal;
        }
        struct Keep {
            std::vector<DynArray*> Blocks;
            ~Keep()
            {
                for (DynArray* a : Blocks)
                    DynRelease(a);
            }
        } keep;
        // Each dynamic array that the address passes through gets an extra reference for the
        // length of the body. The address stored at Slot then keeps pointing into a block that is
        // still held. Keep releases the references on any exit, including an exception.
        for (const Expr* b : Pins) {
            DynArray* a = *static_cast<DynArray**>(b->Address(c));
            DynAddRef(a);
            keep.Blocks.push_back(a);
        }
        *reinterpret_cast<void**>(c.L + Slot) = Obj->Address(c);
        return Body ? Body->Exec(c) : Flow::Normal;
    }
    ExprP Obj;
    int Slot;
    bool ByAddress;
    StmtP Body;
    std::vector<const Expr*> Pins;
};

}  // namespace

StmtP MakeBlock(std::vector<StmtP> body, const SrcPos& pos)
{
    // A single statement needs no block and is returned as it is.
    if (body.size() == 1)
        return std::move(body[0]);
    return BlockStmt::Make(std::move(body), pos);
}

StmtP MakeExprStmt(ExprP e, const SrcPos& pos)
{
    return std::make_unique<ExprStmt>(std::move(e), pos);
}

StmtP MakeIf(ExprP cond, StmtP then, StmtP otherwise, const SrcPos& pos)
{
    // An Integer comparison gets a class that tests it in place. Any other condition goes through
    // EvalInt.
    if (dynamic_cast<const CmpIntBase*>(cond.get()))
        return MakeOnCompare<IfCmpStmt>(cond, std::move(cond), std::move(then), std::move(otherwise), pos);
    return std::make_unique<IfStmt>(std::move(cond), std::move(then), std::move(otherwise), pos);
}

StmtP MakeWhile(ExprP cond, StmtP body, const SrcPos& pos)
{
    int off = -1;
    quint32 step = 0;
    // The stepping form is tried first. It needs both an Integer comparison and a body that only
    // steps an Integer local.
    if (dynamic_cast<const CmpIntBase*>(cond.get()) && body && IsLocalStep(*body, off, step))
        return MakeOnCompare<WhileCmpStepStmt>(cond, std::move(cond), std::move(body), off, step, pos);
    if (dynamic_cast<const CmpIntBase*>(cond.get()))
        return MakeOnCompare<WhileCmpStmt>(cond, std::move(cond), std::move(body), pos);
    return std::make_unique<WhileStmt>(std::move(cond), std::move(body), pos);
}

StmtP MakeRepeat(StmtP body, ExprP cond, const SrcPos& pos)
{
    // The body always runs before the first test.
    if (dynamic_cast<const CmpIntBase*>(cond.get()))
        return MakeOnCompare<RepeatCmpStmt>(cond, std::move(body), std::move(cond), pos);
    return std::make_unique<RepeatStmt>(std::move(body), std::move(cond), pos);
}

StmtP MakeFor(ExprP var, ExprP from, ExprP to, bool downto, StmtP body, const SrcPos& pos)
{
    // A 32-bit ordinal local is written straight into its frame slot. Any other control variable
    // is written through its node.
    const bool local32 = var->T->IsOrdinal() && var->T->Int == IntKind::S32 && var->LocalOffset() >= 0;
    // The start first, as the bounds are evaluated.
    IntRead rf, rt;
    const IntSrc sf = IntSource(std::move(from), rf, false);
    const IntSrc st = IntSource(std::move(to), rt, false);
    const auto fits32 = [](const IntRead& r) { return r.K == qint64(qint32(r.K)); };
    // The check is on both bounds. For example, from 1 to 3000000000 fails fits32 and keeps its
    // bounds as IntRead values.
    const bool fixed = sf == IntSrc::Const && st == IntSrc::Const && fits32(rf) && fits32(rt);
    // The three flags choose one of the 2 × 2 × 2 = 8 ForStmt classes at compile time.
    auto make = [&](auto down, auto l32, auto fix) -> StmtP {
        return std::make_unique<ForStmt<decltype(down)::value, decltype(l32)::value, decltype(fix)::value>>(
            std::move(var), std::move(rf), sf, std::move(rt), st, std::move(body), pos);
    };
    auto withFixed = [&](auto down, auto l32) -> StmtP {
        return fixed ? make(down, l32, std::true_type{}) : make(down, l32, std::false_type{});
    };
    auto withLocal = [&](auto down) -> StmtP {
        return local32 ? withFixed(down, std::true_type{}) : withFixed(down, std::false_type{});
    };
    return downto ? withLocal(std::true_type{}) : withLocal(std::false_type{});
}

StmtP MakeCaseOrd(ExprP sel, std::vector<CaseArm> arms, StmtP otherwise, const SrcPos& pos)
{
    return std::make_unique<CaseOrdStmt>(std::move(sel), std::move(arms), std::move(otherwise), pos);
}

StmtP MakeCaseStr(ExprP sel, std::vector<CaseArm> arms, StmtP otherwise, const SrcPos& pos)
{
    return std::make_unique<CaseStrStmt>(std::move(sel), std::move(arms), std::move(otherwise), pos);
}

StmtP MakeTryExcept(StmtP body, std::vector<Handler> handlers, StmtP otherwise, const SrcPos& pos)
{
    return std::make_unique<TryExceptStmt>(std::move(body), std::move(handlers), std::move(otherwise), pos);
}

StmtP MakeTryFinally(StmtP body, StmtP fin, const SrcPos& pos)
{
    return std::make_unique<TryFinallyStmt>(std::move(body), std::move(fin), pos);
}

StmtP MakeRaise(ExprP obj, const SrcPos& pos)
{
    return std::make_unique<RaiseStmt>(std::move(obj), pos);
}

StmtP MakeFlow(Flow f, const SrcPos& pos)
{
    return std::make_unique<FlowStmt>(f, pos);
}

StmtP MakeWith(ExprP obj, int slot, bool byAddress, StmtP body, const SrcPos& pos)
{
    return std::make_unique<WithStmt>(std::move(obj), slot, byAddress, std::move(body), pos);
}

}  // namespace vt::script
