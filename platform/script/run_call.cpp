// Calls: script routines, host routines and members, the engine's own routines, procedure values,
// and the argument passing they share.
#include "platform/script/run_p.h"

#include "platform/script/callcontext.h"
#include "platform/script/classes.h"
#include "platform/script/engineglobals.h"
#include "platform/script/scriptref.h"

#include "platform/rtl/inuse.h"

namespace vt::script {

// Read by CallHost after a forwarded host routine raises. While true, the exception is raised
// again with its message passed through ScriptErrorText. While false, it is dropped and the call
// returns normally. CallHost sets it back to true whenever a forwarded call returns, so clearing
// it affects only the next forwarded call.
bool ScriptErrorForwarding = true;
// Set by CallHost to the binding's record, and only for property reads and writes; other calls
// leave it as it was.
const TPSExternalProcRec* CurrentExternalProc = nullptr;
// For a property write, points at the argument list built from the call context while the host
// routine runs. For a property read it is null, and ClearArgs nulls it again when a write leaves
// CallHost, even through an exception.
const TPSArgumentList* CurrentArguments = nullptr;

// Puts a fixed header line before the message; CallHost uses it for exceptions forwarded out of
// host routines.
QString ScriptErrorText(const QString& AMessage)
{
    return QStringLiteral("Script Hatası :\r\n") + AMessage;
}

namespace {

// The dynamic-array blocks an address argument lies in, kept alive until the call returns so the
// callee cannot free the memory its var parameter points into.
struct Pins {
    // Each entry had its reference count raised by ArgW::Write, and the destructor releases each
    // one once. The blocks therefore live exactly as long as the Pins object, which every caller
    // keeps on the stack around the callee's run.
    std::vector<DynArray*> Blocks;
    ~Pins()
    {
        for (DynArray* a : Blocks)
            DynRelease(a);
    }
};

// How one argument gets into the callee's argument block. Most arguments are values of a simple
// type, so a writer is only the expression and one word: the kind of the argument in its low
// bits, above them the parameter type (ordinals, reals) or the dynamic arrays to keep alive (an
// address argument that lies in one).
class ArgW {
public:
    // All seven values fit in the three bits of kKindMask, which leaves the rest of FBits for a
    // pointer.
    enum Kind : quint8 { Int32, Ord, Float, Str, Generic, Pointer, Open };
    ExprP E;

    explicit ArgW(ArgSpec&& a) : E(std::move(a.E))
    {
        // The kind is picked in order: pass mode first (pointer, open array), then the parameter
        // type. For example, an Integer (S32) parameter becomes Int32 with nothing above it, so
        // Write stores it with one 32-bit store. A Byte parameter becomes Ord and keeps its Type
        // pointer above, so WriteOrd stores the right width.
        const Type* pt = a.ParamT;
        Kind k = Generic;
        if (a.Pass == PassKind::Pointer)
            k = Pointer;
        else if (a.Pass == PassKind::OpenArray)
            k = Open;
        else if (pt->IsOrdinal())
            k = pt->Int == IntKind::S32 ? Int32 : Ord;
        else if (pt->Kind == TypeKind::Float)
            k = Float;
        else if (pt->Kind == TypeKind::String)
            k = Str;
        // The writer stores by the parameter's own type (or as 32 bits), so an ordinal-to-ordinal
        // retype in between changes nothing and can be dropped.
        if (k == Int32 || k == Ord)
            E = PeelRetype(std::move(E));  // read by EvalInt alone
        quintptr above = 0;
        if (k == Ord || k == Float)
            above = reinterpret_cast<quintptr>(pt);
        else if (k == Pointer && !a.Pins.empty())
            above = reinterpret_cast<quintptr>(new NodeList<const Expr*>(std::move(a.Pins)));
        FBits = above | k;
    }
    // The moved-from writer becomes Generic with nothing above, so only one writer ever deletes
    // the pin list.
    ArgW(ArgW&& o) noexcept : E(std::move(o.E)), FBits(o.FBits) { o.FBits = Generic; }
    ArgW& operator=(ArgW&&) = delete;
    ~ArgW() { delete PinBases(); }

    Kind K() const { return Kind(FBits & kKindMask); }

    // Evaluates the argument in the caller's context c and stores it at f + off in the callee's
    // block. pins may be null only when no writer carries pin bases, because the Pointer case
    // pushes into it.
    void Write(Ctx& c, quint8* f, int off, Pins* pins) const
    {
        void* dst = f + off;
        switch (K()) {
        case Int32: *static_cast<qint32*>(dst) = qint32(E->EvalInt(c)); return;
        case Ord: WriteOrd(Above<Type>(), dst, E->EvalInt(c)); return;
        case Float: WriteFloat(Above<Type>(), dst, E->EvalFloat(c)); return;
        case Str: *static_cast<QString*>(dst) = E->EvalStr(c); return;
        case Generic: E->EvalInto(c, dst); return;
        case Pointer:
            if (const NodeList<const Expr*>* bases = PinBases()) {
                // Each dynamic array the address lies in gains a reference before the address is
                // taken. The memory then stays valid even if the callee resizes or clears the
                // variable that held it.
                for (const Expr* b : *bases) {
                    DynArray* a = *static_cast<DynArray**>(b->Address(c));
                    DynAddRef(a);
                    pins->Blocks.push_back(a);
                }
            }
            *static_cast<void**>(dst) = E->Address(c);
            return;
        // An open array is passed as data pointer, length and element type. For example, a dynamic
        // array of 5 elements gives {Data(), 5, Elem}, and a static array uses its type's Count.
        // Any other source is taken to be an open array already, such as a received open-array
        // parameter passed on, and is copied as it is.
        case Open: {
            auto* o = static_cast<OpenArrayVal*>(dst);
            void* src = E->Address(c);
            switch (E->T->Kind) {
            case TypeKind::DynArray: {
                DynArray* a = *static_cast<DynArray**>(src);
                *o = OpenArrayVal{a ? a->Data() : nullptr, DynLength(a), E->T->Elem};
                return;
            }
            case TypeKind::StaticArray: *o = OpenArrayVal{src, E->T->Count(), E->T->Elem}; return;
            default: *o = *static_cast<OpenArrayVal*>(src); return;
            }
        }
        }
    }

private:
    static constexpr quintptr kKindMask = 7;
    // Both pointers kept above the kind must have their three low bits clear, so their types must
    // align to more than 7.
    static_assert(alignof(Type) > kKindMask && alignof(NodeList<const Expr*>) > kKindMask,
                  "the kind lies in bits a pointer to either leaves clear");
    quintptr FBits;

    template <typename T>
    T* Above() const
    {
        return reinterpret_cast<T*>(FBits & ~kKindMask);
    }
    NodeList<const Expr*>* PinBases() const { return K() == Pointer ? Above<NodeList<const Expr*>>() : nullptr; }
};
// An expression pointer plus one tagged word; growing this would enlarge every stored argument
// list.
static_assert(sizeof(ArgW) == 2 * sizeof(void*));

// Moves each spec into a writer, which leaves the entries of args moved-from. *anyPins becomes
// true when any spec carries pin bases.
std::vector<ArgW> Writers(std::vector<ArgSpec>& args, bool* anyPins)
{
    std::vector<ArgW> out;
    out.reserve(args.size());
    *anyPins = false;
    for (ArgSpec& a : args) {
        *anyPins = *anyPins || !a.Pins.empty();
        out.emplace_back(std::move(a));
    }
    return out;
}

// Runs a script routine with the arguments and hands its result slot to take.
template <typename F>
auto RunScript(Ctx& c, const RoutineInfo* r, const NodeList<ArgW>& args, bool anyPins, CodePos pos, F&& take)
{
    // EnterCall is matched by LeaveCall in Leave's destructor, so the call depth is restored even
    // when the body or an argument raises.
    Runner& run = *c.R;
    run.EnterCall(pos);
    struct Leave {
        Runner& R;
        ~Leave() { R.LeaveCall(); }
    } leave{run};
    FrameGuard frame(run, r->Layout, r->Layout.Size);
    // The two branches differ only in whether a Pins object exists. The pinned arrays are released
    // only after the body has run, when pins goes out of scope; without pins, writers get null and
    // nothing is built or destroyed. Arguments are evaluated in the caller's context before the
    // callee's context exists.
    if (anyPins) {
        Pins pins;
        for (size_t i = 0; i < args.size(); ++i)
            args[i].Write(c, frame.F, r->Layout.ParamOffsets[i], &pins);
        Ctx callee{frame.F, c.G, &run};
        r->Body->Exec(callee);
    } else {
        for (size_t i = 0; i < args.size(); ++i)
            args[i].Write(c, frame.F, r->Layout.ParamOffsets[i], nullptr);
        Ctx callee{frame.F, c.G, &run};
        r->Body->Exec(callee);
    }
    // Points the runner's current position back at the call site after the callee has moved it.
    run.At = &pos;
    // The result is taken while the FrameGuard still holds the frame, so take reads live memory.
    return take(frame.F + r->Layout.ResultOffset);
}

// A call node: its result is read out of the slot that holds the callee's result.
template <typename Derived>
class ResultReader : public Expr {
public:
    using Expr::Expr;
    qint64 EvalInt(Ctx& c) const override
    {
        // EvalInt always runs the call and reads the slot as an ordinal of T. The other evaluators
        // fall back to Expr's behaviour when T does not match them. EvalStr moves the string out
        // of the slot, leaving it empty.
        return static_cast<const Derived*>(this)->Run(c, [this](void* p) { return ReadOrd(T, p); });
    }
    double EvalFloat(Ctx& c) const override
    {
        if (T->Kind != TypeKind::Float)
            return Expr::EvalFloat(c);
        return static_cast<const Derived*>(this)->Run(c, [this](void* p) { return ReadFloat(T, p); });
    }
    QString EvalStr(Ctx& c) const override
    {
        if (T->Kind != TypeKind::String)
            return Expr::EvalStr(c);
        return static_cast<const Derived*>(this)->Run(c, [](void* p) { return std::move(*static_cast<QString*>(p)); });
    }
    void EvalInto(Ctx& c, void* dst) const override
    {
        if (T->Kind == TypeKind::Void) {
            // A Void call still runs; its taker reads nothing.
            static_cast<const Derived*>(this)->Run(c, [](void*) { return 0; });
            return;
        }
        static_cast<const Derived*>(this)->Run(c, [this, dst](void* p) {
            CopyValue(T, dst, p);
            return 0;
        });
    }
};

class CallScriptNode final : public ResultReader<CallScriptNode> {
public:
    // The general path for script routines: every argument goes through its ArgW writer, and pins
    // are made only when AnyPins is set.
    CallScriptNode(const RoutineInfo* r, std::vector<ArgW> args, bool anyPins, const Type* t, const SrcPos& pos)
        : ResultReader(t, pos), R(r), Args(std::move(args)), AnyPins(anyPins)
    {
    }
    template <typename F>
    auto Run(Ctx& c, F&& take) const
    {
        return RunScript(c, R, Args, AnyPins, Pos, take);
    }
    const RoutineInfo* R;
    NodeList<ArgW> Args;
    bool AnyPins = false;
};

// A routine of Integer arguments by value and an Integer result (Result) or none (recursive
// arithmetic, helpers and recursive procedures called in loops): the arguments go straight into
// the frame and the result straight out of it, in a node of its own so that the call path
// carries nothing the general one needs.
template <bool Result>
class CallScriptIntNode final : public Expr {
public:
    CallScriptIntNode(const RoutineInfo* r, std::vector<ArgW> args, const Type* t, const SrcPos& pos)
        : Expr(t, pos), R(r), Layout(r->Layout)
    {
        // Only the expressions are kept. MakeCallScript picks this node only when every writer is
        // Int32 and none has pins. Layout refers to r->Layout, so the RoutineInfo must outlive the
        // node.
        Args.reserve(args.size());
        std::vector<ExprP> in;
        in.reserve(args.size());
        for (ArgW& a : args)
            in.push_back(std::move(a.E));
        Args = std::move(in);
    }
    qint64 EvalInt(Ctx& c) const override { return Run(c); }
    void EvalInto(Ctx& c, void* dst) const override
    {
        if constexpr (Result)
            *static_cast<qint32*>(dst) = qint32(Run(c));
        else
            Run(c);
    }
    qint64 Run(Ctx& c) const
    {
        Runner& run = *c.R;
        run.EnterCall(Pos);
        struct Leave {
            Runner& R;
            ~Leave() { R.LeaveCall(); }
        } leave{run};
        FrameGuard frame(run, Layout, Layout.Size);
        const int* off = Layout.ParamOffsets.data();
        // The arguments are written in order to consecutive entries of ParamOffsets, each as a
        // 32-bit store of its EvalInt.
        for (const ExprP& a : Args)
            *reinterpret_cast<qint32*>(frame.F + *off++) = qint32(a->EvalInt(c));
        Ctx callee{frame.F, c.G, &run};
        R->Body->Exec(callee);
        run.At = &Pos;
        if constexpr (Result)
            return *reinterpret_cast<const qint32*>(frame.F + Layout.ResultOffset);
        else
            return 0;
    }
    const RoutineInfo* R;
    const FrameLayout& Layout;
    NodeList<ExprP> Args;
};

namespace {

// Marks the object a host call works on and the objects passed to it in use (TInUse).
TInUse MarkObjectsOf(const TPSCallContext& ctx)
{
    // Keeps the object called on and up to kMost class arguments. n starts at 1 for Self, and the
    // loop adds while n <= 8, so at most 9 slots are used, the array's size. For example, Self
    // plus 10 object arguments marks Self and the first 8. Arguments that are not class values, or
    // whose data is null, are skipped.
    constexpr int kMost = 8;
    const void* objects[kMost + 1] = {};
    std::size_t n = 0;
    objects[n++] = ctx.Self().Get();
    for (int i = 0; i < ctx.Count() && n <= kMost; ++i) {
        const TPSValueRef p = ctx.Param(i);
        if (p.Kind() == TypeKind::Class && p.Data())
            objects[n++] = static_cast<const TScriptRef*>(p.Data())->Get();
    }
    return TInUse(objects, n);
}

}  // namespace

// Calls a host binding: the current member for property helpers, and the forwarding rules for
// host procedures.
void CallHost(Ctx& c, int import, const ImportDecl& d, TPSCallContext& ctx)
{
    const ImportBinding& b = c.R->Imports[size_t(import)];
    // Every host call gets the executer and the binding's record in its context.
    ctx.SetExec(c.R->Exec);
    ctx.SetRecord(b.Rec);
    const bool prop = d.K == ImportDecl::PropRead || d.K == ImportDecl::PropWrite;
    // Property helpers publish the record they serve through CurrentExternalProc and start with no
    // argument list.
    if (prop) {
        CurrentExternalProc = b.Rec;
        CurrentArguments = nullptr;
    }
    TPSArgumentList args;
    struct ClearArgs {
        bool On;
        ~ClearArgs()
        {
            if (On)
                CurrentArguments = nullptr;
        }
    } clear{d.K == ImportDecl::PropWrite};
    // For a write, the call context's parameters are copied into args, which CurrentArguments
    // points at until ClearArgs runs.
    if (d.K == ImportDecl::PropWrite) {
        for (int i = 0; i < ctx.Count(); ++i)
            args << ctx.Param(i);
        CurrentArguments = &args;
    }
    // The objects of the call (the one called, those passed) outlive it, whatever a script it
    // runs frees; what waited for the call goes when it ends, and what that raises is the call's.
    TInUse inUse = MarkObjectsOf(ctx);
    // Without forwarding, an exception leaves unchanged and ScriptErrorForwarding is not reset.
    if (!d.Forward) {
        b.Fn(ctx);
        inUse.Leave();
        return;
    }
    try {
        b.Fn(ctx);
        inUse.Leave();
    } catch (const Exception& e) {
        // With forwarding off, the exception is swallowed here and CallHost returns as if the call
        // had succeeded.
        if (ScriptErrorForwarding)
            e.CloneWithMessage(ScriptErrorText(e.Message()))->Raise();
    }
    ScriptErrorForwarding = true;
}

// Adds the object a constructor left in its result to the run's list of made objects.
[[gnu::noinline]] void NoteConstructed(Runner& run, const quint8* result)
{
    // The constructor's result slot holds a TScriptRef; a nil result is not recorded.
    const auto& made = *reinterpret_cast<const TScriptRef*>(result);
    if (!made.IsNil())
        run.ConstructedObjects->push_back(made);
}

TScriptRef LiveSelf(Ctx& c, const Expr& self, CodePos pos)
{
    // Raises erNullPointerException at pos when the reference has no live object. The message
    // differs for a nil reference and for an object that has been freed. Otherwise the live
    // reference is returned.
    TScriptRef r;
    self.EvalInto(c, &r);
    if (!r.Get())
        RaiseScriptError(erNullPointerException, r.IsNil() ? TextNilObject() : TextFreedObject(), pos);
    return r;
}

class CallImportNode final : public ResultReader<CallImportNode> {
public:
    CallImportNode(const Program& prog, int import, ExprP self, std::vector<ArgSpec> args, int blockOff, const SrcPos& pos)
        : ResultReader(prog.Imports[size_t(import)].Sig->Result ? prog.Imports[size_t(import)].Sig->Result : prog.Types->TVoid, pos),
          Import(import), D(prog.Imports[size_t(import)]), Self(std::move(self)), BlockOff(blockOff)
    {
        bool pins;
        // The pin flag is not kept, since Run always builds a Pins object.
        Args = Writers(args, &pins);
    }
    template <typename F>
    auto Run(Ctx& c, F&& take) const
    {
        // The argument block lies at a fixed offset in the caller's frame. The call context reads
        // parameters and the result through the import's layout offsets.
        quint8* block = c.L + BlockOff;
        TPSCallContext ctx(*D.Sig, block, D.Layout.ParamOffsets.data(), D.Layout.ResultOffset);
        // A binding marked NilSelfOk accepts a nil self but still rejects a freed one. Any other
        // binding rejects both through LiveSelf.
        if (Self && c.R->Imports[size_t(Import)].NilSelfOk) {
            TScriptRef s;
            Self->EvalInto(c, &s);
            if (s.IsFreed())
                RaiseScriptError(erNullPointerException, TextFreedObject(), Pos);
            ctx.SetSelf(s);
        } else if (Self) {
            ctx.SetSelf(LiveSelf(c, *Self, Pos));
        }
        // Constructors are given the class name they make.
        if (D.K == ImportDecl::Constructor)
            ctx.SetClassName(D.Class->Name);
        Pins pins;
        for (size_t i = 0; i < Args.size(); ++i)
            Args[i].Write(c, block, D.Layout.ParamOffsets[i], &pins);
        c.R->At = &Pos;
        CallHost(c, Import, D, ctx);
        // A constructed object is recorded only while the run keeps a list of made objects.
        if (D.K == ImportDecl::Constructor && c.R->ConstructedObjects)
            NoteConstructed(*c.R, block + D.Layout.ResultOffset);
        return take(block + D.Layout.ResultOffset);
    }
    int Import;
    const ImportDecl& D;
    ExprP Self;
    NodeList<ArgW> Args;
    int BlockOff;
};

// A call of an engine routine. Plain: a routine called on no object (IntToStr(n)), which keeps
// the offset of its argument block and its count of arguments in the room the base leaves after
// its position; the other form serves engine members (the object it is called on, and for a
// constructor the class it makes) and whatever does not fit the plain one. The arguments' writers
// lie right after the node (NodeMemoryWithTrailing).
template <bool Plain>
class CallNativeNode final : public ResultReader<CallNativeNode<Plain>> {
    using Base = ResultReader<CallNativeNode<Plain>>;

public:
    // In the plain form, the block offset takes 24 bits and the argument count the remaining 8 of
    // one 32-bit word. The count therefore tops out at 255, and an offset of 1 << 24 or more needs
    // the other form.
    static constexpr int kPlainOffsetBits = 24;
    static constexpr size_t kPlainMaxArgs = 255;

    static ExprP Make(const RoutineInfo* r, ExprP self, std::vector<ArgSpec>&& args, int blockOff, const Type* t,
                      const SrcPos& pos, const QString& className)
    {
        // Memory for the node and args.size() writers after it comes from one allocation. The node
        // is built in place, and its constructor places the writers.
        void* p = NodeMemoryWithTrailing<CallNativeNode>(args.size() * sizeof(ArgW));
        return ExprP(::new (p) CallNativeNode(r, std::move(self), std::move(args), blockOff, t, pos, className));
    }
    ~CallNativeNode() override
    {
        // Destroys the FCount trailing writers, which the node owns.
        DestroyTrailingItems<ArgW>(this, FCount);
    }
    template <typename F>
    auto Run(Ctx& c, F&& take) const
    {
        quint8* block = c.L + FBlockOff;
        TPSCallContext ctx(*R->Sig, block, R->Layout.ParamOffsets.data(), R->Layout.ResultOffset);
        if constexpr (!Plain) {
            // With NilSelfOk, self is passed exactly as evaluated. Otherwise LiveSelf raises on a
            // nil or freed object.
            if (FMember.Self && R->NilSelfOk) {
                TScriptRef s;
                FMember.Self->EvalInto(c, &s);
                ctx.SetSelf(s);
            } else if (FMember.Self) {
                ctx.SetSelf(LiveSelf(c, *FMember.Self, this->Pos));
            }
            if (FMember.ClassName)
                ctx.SetClassName(*FMember.ClassName);
        }
        // Every native call gets the executer and the runner.
        ctx.SetExec(c.R->Exec);
        ctx.SetRunner(c.R);
        Pins pins;
        const ArgW* args = TrailingItems<ArgW>(this);
        for (quint32 i = 0, n = FCount; i < n; ++i)
            args[i].Write(c, block, R->Layout.ParamOffsets[i], &pins);
        c.R->At = &this->Pos;
        R->Native(ctx);
        if constexpr (!Plain) {
            // FMember.ClassName is set only for a constructor, so only those results are recorded.
            if (FMember.ClassName && c.R->ConstructedObjects)
                NoteConstructed(*c.R, block + R->Layout.ResultOffset);
        }
        return take(block + R->Layout.ResultOffset);
    }

private:
    struct MemberParts {
        ExprP Self;
        std::unique_ptr<const QString> ClassName;  // the class a constructor makes; none for other calls
    };
    struct NoParts {};

    // First: both fit in the room the base leaves after its position.
    quint32 FBlockOff : Plain ? kPlainOffsetBits : 32;
    // FBlockOff and FCount share 32 bits in the plain form, and MakeCallNative chooses that form
    // only when both fit.
    quint32 FCount : Plain ? 32 - kPlainOffsetBits : 32;
    const RoutineInfo* R;
    // NoParts takes no room, so the plain node has no member fields.
    [[no_unique_address]] std::conditional_t<Plain, NoParts, MemberParts> FMember;

    CallNativeNode(const RoutineInfo* r, ExprP self, std::vector<ArgSpec>&& args, int blockOff, const Type* t,
                   const SrcPos& pos, const QString& className)
        : Base(t, pos), FBlockOff(quint32(blockOff)), FCount(quint32(args.size())), R(r)
    {
        // These asserts check that nothing was cut off when the offset and count were stored in
        // the bit-fields.
        Q_ASSERT(blockOff >= 0 && FBlockOff == quint32(blockOff) && FCount == args.size());
        if constexpr (Plain) {
            Q_ASSERT(!self && className.isEmpty());
        } else {
            FMember.Self = std::move(self);
            if (!className.isEmpty())
                FMember.ClassName = std::make_unique<const QString>(className);
        }
        PlaceTrailingItems<ArgW>(this, args);
    }
};

class CallLibraryNode final : public Expr {
public:
    CallLibraryNode(const RoutineInfo* r, const Type* t, const SrcPos& pos) : Expr(t, pos), R(r) {}
    [[noreturn]] void Fail() const
    {
        // Each way of evaluating raises erCouldNotCallProc with the routine's and library's names;
        // nothing is called.
        RaiseScriptError(erCouldNotCallProc,
                         QStringLiteral("Cannot call '%1' of the library '%2': outside libraries cannot be loaded on this platform")
                             .arg(R->Lib->Name, R->Lib->Library),
                         Pos);
    }
    qint64 EvalInt(Ctx&) const override { Fail(); }
    double EvalFloat(Ctx&) const override { Fail(); }
    QString EvalStr(Ctx&) const override { Fail(); }
    void EvalInto(Ctx&, void*) const override { Fail(); }
    const RoutineInfo* R;
};

class AutomationNode final : public Expr {
public:
    AutomationNode(const QString& member, const Type* t, const SrcPos& pos) : Expr(t, pos), Member(member) {}
    [[noreturn]] void Fail() const
    {
        // Each way of evaluating raises erCouldNotCallProc naming the member.
        RaiseScriptError(erCouldNotCallProc,
                         QStringLiteral("Cannot use '%1': automation objects are not available on this platform").arg(Member),
                         Pos);
    }
    qint64 EvalInt(Ctx&) const override { Fail(); }
    double EvalFloat(Ctx&) const override { Fail(); }
    QString EvalStr(Ctx&) const override { Fail(); }
    void EvalInto(Ctx&, void*) const override { Fail(); }
    QString Member;
};

class CallProcValueNode final : public ResultReader<CallProcValueNode> {
public:
    CallProcValueNode(ExprP proc, std::shared_ptr<Signature> sig, std::vector<ArgSpec> args, int blockOff,
                      const Type* t, const SrcPos& pos)
        : ResultReader(t, pos), Proc(std::move(proc)), Sig(std::move(sig)), BlockOff(blockOff)
    {
        Args = Writers(args, &AnyPins);
    }
    template <typename F>
    auto Run(Ctx& c, F&& take) const
    {
        ProcVal pv;
        // The procedure value is evaluated on every call. A value with no code raises
        // erNullPointerException.
        Proc->EvalInto(c, &pv);
        const RoutineInfo* r = pv.Code;
        if (!r)
            RaiseScriptError(erNullPointerException, QStringLiteral("Procedure value is nil"), Pos);
        // Script routines run through RunScript in a frame of their own, with the pin flag
        // computed when the node was built. External ones raise.
        if (r->K == RoutineInfo::Script)
            return RunScript(c, r, Args, AnyPins, Pos, take);
        if (r->K == RoutineInfo::External)
            RaiseScriptError(erCouldNotCallProc,
                             QStringLiteral("Cannot call '%1' of the library '%2': outside libraries cannot be loaded on this platform")
                                 .arg(r->Lib->Name, r->Lib->Library),
                             Pos);
        quint8* block = c.L + BlockOff;
        // Import routines use their import declaration's layout, and engine routines use their
        // own.
        const FrameLayout& layout = r->K == RoutineInfo::Import ? c.R->Prog->Imports[size_t(r->ImportIndex)].Layout : r->Layout;
        TPSCallContext ctx(*r->Sig, block, layout.ParamOffsets.data(), layout.ResultOffset);
        Pins pins;
        for (size_t i = 0; i < Args.size(); ++i)
            Args[i].Write(c, block, layout.ParamOffsets[i], &pins);
        c.R->At = &Pos;
        // Imports go through CallHost, so the property and forwarding rules apply; engine routines
        // are called directly with executer and runner set.
        if (r->K == RoutineInfo::Import) {
            CallHost(c, r->ImportIndex, c.R->Prog->Imports[size_t(r->ImportIndex)], ctx);
        } else {
            ctx.SetExec(c.R->Exec);
            ctx.SetRunner(c.R);
            r->Native(ctx);
        }
        return take(block + layout.ResultOffset);
    }
    ExprP Proc;
    std::shared_ptr<Signature> Sig;
    NodeList<ArgW> Args;
    bool AnyPins = false;
    int BlockOff;
};

class ArrayConsNode final : public AddrNode {
public:
    ArrayConsNode(const Type* t, std::vector<ExprP> items, int off, const SrcPos& pos)
        : AddrNode(t, pos, false), Items(std::move(items)), Off(off)
    {
    }
    void* Address(Ctx& c) const override
    {
        // The dynamic array lives in a slot of the caller's frame at Off. Each evaluation sets its
        // length and then evaluates item i into element i at i * e->Size. For example, three
        // Integers of size 4 land at 0, 4 and 8. The slot's address is returned, so the array
        // outlives the evaluation.
        DynArray*& slot = *reinterpret_cast<DynArray**>(c.L + Off);
        const Type* e = T->Elem;
        DynSetLength(slot, e, qint64(Items.size()));
        for (size_t i = 0; i < Items.size(); ++i)
            Items[i]->EvalInto(c, static_cast<char*>(slot->Data()) + qint64(i) * e->Size);
        return &slot;
    }
    std::vector<ExprP> Items;
    int Off;
};

}  // namespace

namespace {

class OutArgNode final : public Expr {
public:
    // Address clears the variable with ClearForOut before handing it out, so an out parameter
    // always starts cleared. EvalInto reads the variable without clearing it, and DynBases passes
    // on the variable's bases so pinning still sees them.
    explicit OutArgNode(ExprP var) : Expr(var->T, var->Pos), Var(std::move(var)) {}
    void* Address(Ctx& c) const override
    {
        void* p = Var->Address(c);
        ClearForOut(T, p);
        return p;
    }
    void EvalInto(Ctx& c, void* dst) const override { Var->EvalInto(c, dst); }
    bool IsLValue() const override { return true; }
    void DynBases(std::vector<const Expr*>& out) const override { Var->DynBases(out); }
    ExprP Var;
};

}  // namespace

ExprP MakeOutArg(ExprP var)
{
    return std::make_unique<OutArgNode>(std::move(var));
}

ExprP MakeCallScript(const RoutineInfo* r, std::vector<ArgSpec> args, const Type* t, const SrcPos& pos)
{
    // Picks the Integer-only node when no argument needs pins, every writer is Int32, and the
    // result is none or a 32-bit Integer. For example, f(a, b: Integer): Integer gets
    // CallScriptIntNode<true>, while adding a var parameter (kind Pointer) selects CallScriptNode.
    bool anyPins = false;
    std::vector<ArgW> w = Writers(args, &anyPins);
    bool intArgs = !anyPins;
    for (const ArgW& a : w)
        intArgs = intArgs && a.K() == ArgW::Int32;
    if (intArgs && t->Kind == TypeKind::Void)
        return std::make_unique<CallScriptIntNode<false>>(r, std::move(w), t, pos);
    if (intArgs && t->IsOrdinal() && t->Int == IntKind::S32)
        return std::make_unique<CallScriptIntNode<true>>(r, std::move(w), t, pos);
    return std::make_unique<CallScriptNode>(r, std::move(w), anyPins, t, pos);
}

ExprP MakeCallImport(const Program& prog, int import, ExprP self, std::vector<ArgSpec> args, int blockOffset,
                     const SrcPos& pos)
{
    return std::make_unique<CallImportNode>(prog, import, std::move(self), std::move(args), blockOffset, pos);
}

ExprP MakeCallNative(const RoutineInfo* r, ExprP self, std::vector<ArgSpec> args, int blockOffset, const Type* t,
                     const SrcPos& pos, const QString& className)
{
    using PlainNode = CallNativeNode<true>;
    // The plain form needs no self, no class name, at most 255 arguments, and an offset in [0,
    // 2^24).
    if (!self && className.isEmpty() && args.size() <= PlainNode::kPlainMaxArgs && blockOffset >= 0 &&
        blockOffset < (1 << PlainNode::kPlainOffsetBits))
        return PlainNode::Make(r, nullptr, std::move(args), blockOffset, t, pos, className);
    return CallNativeNode<false>::Make(r, std::move(self), std::move(args), blockOffset, t, pos, className);
}

ExprP MakeCallLibrary(const RoutineInfo* r, std::vector<ArgSpec> args, const Type* t, const SrcPos& pos)
{
    // The arguments are dropped, because the node only raises.
    return std::make_unique<CallLibraryNode>(r, t, pos);
}

ExprP MakeCallProcValue(ExprP proc, std::shared_ptr<Signature> sig, std::vector<ArgSpec> args, int blockOffset,
                        const Type* t, const SrcPos& pos)
{
    return std::make_unique<CallProcValueNode>(std::move(proc), std::move(sig), std::move(args), blockOffset, t, pos);
}

ExprP MakeAutomationCall(const QString& member, const Type* t, const SrcPos& pos)
{
    return std::make_unique<AutomationNode>(member, t, pos);
}

ExprP MakeArrayCons(const Type* dynT, std::vector<ExprP> items, int offset, const SrcPos& pos)
{
    return std::make_unique<ArrayConsNode>(dynT, std::move(items), offset, pos);
}

// ---- property writes ----

namespace {

class PropWriteStmt final : public Stmt {
public:
    // When import is negative, D is null and the native routine is called instead of a host
    // binding.
    PropWriteStmt(const Program& prog, int import, const RoutineInfo* native, ExprP self, std::vector<ArgSpec> args,
                  int blockOff, const SrcPos& pos)
        : Stmt(pos), Import(import), D(import >= 0 ? &prog.Imports[size_t(import)] : nullptr), Native(native),
          Self(std::move(self)), BlockOff(blockOff)
    {
        bool pins;
        Args = Writers(args, &pins);
    }
    // Out of line: as the only statement of this file, it is the compiler's guess for every
    // routine body the calls above run, and inlined there it would weigh down every call.
    [[gnu::noinline]] Flow Exec(Ctx& c) const override
    {
        // The position is set before self and arguments are evaluated, so their errors report this
        // statement.
        c.R->At = &Pos;
        quint8* block = c.L + BlockOff;
        const Signature& sig = D ? *D->Sig : *Native->Sig;
        const FrameLayout& layout = D ? D->Layout : Native->Layout;
        TPSCallContext ctx(sig, block, layout.ParamOffsets.data(), layout.ResultOffset);
        // A property write always needs a live self, whatever the binding allows.
        ctx.SetSelf(LiveSelf(c, *Self, Pos));
        Pins pins;
        for (size_t i = 0; i < Args.size(); ++i)
            Args[i].Write(c, block, layout.ParamOffsets[i], &pins);
        if (D) {
            CallHost(c, Import, *D, ctx);
        } else {
            ctx.SetExec(c.R->Exec);
            ctx.SetRunner(c.R);
            Native->Native(ctx);
        }
        return Flow::Normal;
    }
    int Import;
    const ImportDecl* D;
    const RoutineInfo* Native;
    ExprP Self;
    NodeList<ArgW> Args;
    int BlockOff;
};

}  // namespace

StmtP MakePropWrite(const Program& prog, int import, const RoutineInfo* native, ExprP self, std::vector<ArgSpec> args,
                    int blockOffset, const SrcPos& pos)
{
    return std::make_unique<PropWriteStmt>(prog, import, native, std::move(self), std::move(args), blockOffset, pos);
}

}  // namespace vt::script
