// Statements.
#include "platform/script/checker.h"

#include "platform/script/compiler.h"

namespace vt::script {

namespace {

// Checks each statement of a routine's tree and builds the checked statement nodes through the
// Make builders. CheckStmt sends each statement kind to Condition, CheckAssign, CheckExprStmt,
// CheckFor, CheckCase, CheckWith or CheckTry, and these call CheckStmt again for nested bodies.
// The checker's FScope and FLoops are changed only through ScopeGuard and LoopGuard, so both come
// back as they were when a check throws. A CompileAbort is caught at each statement, which then
// becomes nullptr, until the error count reaches kMaxErrors; after that it is thrown on and ends
// the routine.
constexpr int kMaxErrors = 20;

// Counts loops around the statement being checked, for Break and Continue.
struct LoopGuard {
    // Raises the count on construction and lowers it in the destructor, so FLoops stays balanced
    // even when Fail throws out of a loop body.
    explicit LoopGuard(int& n) : N(n) { ++N; }
    ~LoopGuard() { --N; }
    int& N;
};

}  // namespace

// Makes s the innermost scope, with the current one as its parent, and restores the saved scope on
// destruction; nested guards must be destroyed in reverse order of creation.
struct ScopeGuard {
    ScopeGuard(Checker& c, Scope& s) : C(c), Saved(c.FScope)
    {
        s.Parent = c.FScope;
        c.FScope = &s;
    }
    ~ScopeGuard() { C.FScope = Saved; }
    Checker& C;
    Scope* Saved;
};

// A Variant condition is coerced to BOOLEAN, to be converted at run time; any other type that is
// not BOOLEAN fails.
ExprP Checker::Condition(const AExpr& e)
{
    ExprP x = CheckExpr(e);
    if (x->T->Kind == TypeKind::Variant)
        return Coerce(std::move(x), TS.TBoolean, e.Pos);
    if (x->T->Kind != TypeKind::Boolean)
        Fail(e.Pos, QStringLiteral("Type of expression must be BOOLEAN"));
    return x;
}

// Null results, from empty statements or from failed ones that CheckStmt swallowed, are left out,
// so an empty list gives an empty block.
StmtP Checker::CheckStmtList(const std::vector<AStmtP>& list, const SrcPos& pos)
{
    std::vector<StmtP> out;
    for (const AStmtP& s : list)
        if (StmtP r = CheckStmt(*s))
            out.push_back(std::move(r));
    return MakeBlock(std::move(out), pos);
}

StmtP Checker::CheckStmt(const AStmt& s)
{
    try {
        switch (s.K) {
        case AStmt::Empty: return nullptr;
        case AStmt::Compound: return CheckStmtList(s.Body, s.Pos);
        case AStmt::Assign: return CheckAssign(s);
        case AStmt::Expr: return CheckExprStmt(s);
        case AStmt::If: {
            ExprP c = Condition(*s.Value);
            StmtP t = s.Then ? CheckStmt(*s.Then) : nullptr;
            StmtP e = s.Else ? CheckStmt(*s.Else) : nullptr;
            return MakeIf(std::move(c), std::move(t), std::move(e), s.Pos);
        }
        case AStmt::While: {
            ExprP c = Condition(*s.Value);
            // The guard lives until MakeWhile returns, so the body is checked with the loop
            // counted; the condition is checked before the guard and is not counted.
            LoopGuard loop(FLoops);
            return MakeWhile(std::move(c), s.Then ? CheckStmt(*s.Then) : nullptr, s.Pos);
        }
        case AStmt::Repeat: {
            StmtP body;
            {
                LoopGuard loop(FLoops);
                body = CheckStmtList(s.Body, s.Pos);
            }
            return MakeRepeat(std::move(body), Condition(*s.Value), s.Pos);
        }
        case AStmt::For: return CheckFor(s);
        case AStmt::Case: return CheckCase(s);
        case AStmt::With: return CheckWith(s);
        case AStmt::TryExcept:
        case AStmt::TryFinally: return CheckTry(s);
        case AStmt::Raise: {
            // A raise with no object builds a raise node with no value.
            if (!s.Value)
                return MakeRaise(nullptr, s.Pos);
            ExprP e = CheckExpr(*s.Value);
            // The raised value must be a class that inherits from Exception.
            if (e->T->Kind != TypeKind::Class || !e->T->Class->InheritsFrom(QStringLiteral("Exception")))
                Fail(s.Value->Pos, QStringLiteral("Exception object expected"));
            return MakeRaise(std::move(e), s.Pos);
        }
        default: break;
        }
        Fail(s.Pos, QStringLiteral("Statement expected"));
    } catch (const CompileAbort&) {
        // Report further errors of the routine, up to a limit.
        if (FMsgs.ErrorCount() >= kMaxErrors)
            throw;
        return nullptr;
    }
}

// A call takes its callee from Kids[0] and its arguments from the rest. A bare name or member is
// accepted as a statement only when it does not stand for a plain non-procedure value, a property
// or a type. A procedure-typed value is then called with no arguments.
StmtP Checker::CheckExprStmt(const AStmt& s)
{
    const AExpr& e = *s.Value;
    Operand callee;
    std::vector<const AExpr*> args;
    if (e.K == AExpr::Call) {
        callee = CheckOperand(*e.Kids[0]);
        for (size_t i = 1; i < e.Kids.size(); ++i)
            args.push_back(e.Kids[i].get());
    } else if (e.K == AExpr::Ident || e.K == AExpr::Member) {
        callee = CheckOperand(e);
        const bool procValue = callee.K == Operand::Value && callee.E->T->Kind == TypeKind::Proc;
        if ((callee.K == Operand::Value && !procValue) || callee.K == Operand::Property || callee.K == Operand::TypeRef)
            Fail(e.Pos, QStringLiteral("Statement expected but expression found"));
    } else {
        Fail(e.Pos, QStringLiteral("Statement expected but expression found"));
    }
    StmtP asStmt;
    // CallOperand may build a whole statement itself through asStmt; that statement is returned in
    // place of wrapping the call.
    ExprP call = CallOperand(std::move(callee), args, e.Pos, &asStmt);
    if (asStmt)
        return asStmt;
    return MakeExprStmt(std::move(call), s.Pos);
}

// An indexed target goes one of five ways: an indexed property, a class's default property, one
// character of a string, an element of a Variant, or an ordinary element through IndexOf.
StmtP Checker::CheckAssign(const AStmt& s)
{
    const AExpr& t = *s.Target;
    const SrcPos pos = s.Pos;
    // Deferred so the value is checked only after the target, with the target's type passed as a
    // hint and then coerced to it.
    auto value = [&](const Type* target) { return Coerce(CheckExpr(*s.Value, target), target, s.Value->Pos); };

    Operand target;
    std::vector<const AExpr*> index;
    if (t.K == AExpr::Index) {
        target = CheckOperand(*t.Kids[0]);
        for (size_t i = 1; i < t.Kids.size(); ++i)
            index.push_back(t.Kids[i].get());
        if (target.K == Operand::Property && !target.Prop->Index.empty()) {
            // The position is copied first because target is moved into the call.
            const SrcPos at = target.Pos;
            return WriteProperty(std::move(target), index, CheckExpr(*s.Value, target.Prop->T), at);
        }
        ExprP base = ToValue(std::move(target));
        const Type* bt = base->T;
        if (bt->Kind == TypeKind::Class) {
            const TPSPropertyDecl* p = bt->Class->FindDefaultProperty();
            if (!p)
                Fail(t.Pos, QStringLiteral("Class '%1' has no default property").arg(bt->Class->Name));
            Operand prop;
            prop.K = Operand::Property;
            prop.Prop = p;
            prop.Class = bt->Class;
            prop.E = std::move(base);
            prop.Pos = t.Pos;
            return WriteProperty(std::move(prop), index, CheckExpr(*s.Value, p->T), pos);
        }
        // The index is coerced to Int64, and the value to AnsiChar or Char, chosen by the string's
        // kind.
        if (bt->Kind == TypeKind::String && index.size() == 1) {
            if (!base->IsLValue())
                Fail(t.Pos, QStringLiteral("Left side cannot be assigned to"));
            const Type* ct = bt->Str == StrKind::Ansi ? TS.TAnsiChar : TS.TChar;
            return MakeStrCharWrite(std::move(base), Coerce(CheckExpr(*index[0]), TS.TInt64, index[0]->Pos), value(ct), pos);
        }
        if (bt->Kind == TypeKind::Variant) {
            if (!base->IsLValue())
                Fail(t.Pos, QStringLiteral("Left side cannot be assigned to"));
            std::vector<ExprP> idx;
            for (const AExpr* a : index)
                idx.push_back(Coerce(CheckExpr(*a), TS.TInteger, a->Pos));
            return MakeVariantIndexWrite(std::move(base), std::move(idx), value(TS.TVariant), pos);
        }
        Operand v;
        v.K = Operand::Value;
        v.E = std::move(base);
        v.Pos = t.Pos;
        target = IndexOf(std::move(v), t);
    } else if (t.K == AExpr::Ident || t.K == AExpr::Member) {
        target = CheckOperand(t);
    } else {
        Fail(t.Pos, QStringLiteral("Left side cannot be assigned to"));
    }

    // A property's value is only checked here with the property's type as a hint; WriteProperty
    // gets it uncoerced.
    switch (target.K) {
    case Operand::Property: {
        const Type* pt = target.Prop->T;
        const SrcPos at = target.Pos;
        return WriteProperty(std::move(target), {}, CheckExpr(*s.Value, pt), at);
    }
    case Operand::Automation:
        CheckExpr(*s.Value);
        return MakeExprStmt(MakeAutomationCall(target.Name, TS.TVariant, pos), pos);
    // This path is taken only inside a function whose own routine is among those the name denotes;
    // the value then goes to the result slot at ResultOffset, and any other case ends in the error
    // below.
    case Operand::RoutineSet:
        // Assigning to the function's own name sets its result.
        if (FRoutine && FRoutine->Sig->Result && t.K == AExpr::Ident &&
            std::find(target.Routines.begin(), target.Routines.end(), FRoutine) != target.Routines.end()) {
            const Type* rt = FRoutine->Sig->Result;
            return MakeAssign(MakeVar(VarWhere::Local, FRoutine->Layout.ResultOffset, rt, pos), value(rt), pos);
        }
        break;
    case Operand::Value: {
        ExprP dst = std::move(target.E);
        if (!dst->IsLValue())
            Fail(t.Pos, QStringLiteral("Left side cannot be assigned to"));
        const Type* dt = dst->T;
        // s := s + ... appends in place.
        const AExpr& v = *s.Value;
        // Only a plain name target qualifies. The loop walks the left spine of the plus chain: s
        // := s + a + b parses as ((s + a) + b), collects b then a, and the reverse gives a, b. The
        // leftmost operand must be the target's own name, compared without case.
        if (dt->Kind == TypeKind::String && t.K == AExpr::Ident && v.K == AExpr::Binary && v.Op == Tok::Plus) {
            std::vector<const AExpr*> leaves;
            const AExpr* cur = &v;
            while (cur->K == AExpr::Binary && cur->Op == Tok::Plus) {
                leaves.push_back(cur->Kids[1].get());
                cur = cur->Kids[0].get();
            }
            if (cur->K == AExpr::Ident && cur->Name.compare(t.Name, Qt::CaseInsensitive) == 0) {
                std::reverse(leaves.begin(), leaves.end());
                std::vector<ExprP> parts;
                bool allStr = true;
                for (const AExpr* l : leaves) {
                    parts.push_back(CheckExpr(*l));
                    const Type* pt = parts.back()->T;
                    allStr = allStr && (pt->Kind == TypeKind::String || pt->IsCharLike());
                }
                // A part that is neither a string nor char-like makes the whole statement a plain
                // assignment, with its value checked again through value.
                if (allStr) {
                    for (ExprP& p : parts) {
                        // A part's position is packed and must be unpacked into a SrcPos before
                        // Coerce.
                        const SrcPos at = FProg.Source.Unpack(p->Pos);
                        p = Coerce(std::move(p), dt, at);
                    }
                    return MakeAppend(std::move(dst), std::move(parts), pos);
                }
            }
        }
        return MakeAssign(std::move(dst), value(dt), pos);
    }
    default: break;
    }
    Fail(t.Pos, QStringLiteral("Left side cannot be assigned to"));
}

// The control variable must be an assignable ordinal, and both bounds are coerced to its type.
// Only the body is counted as inside the loop.
StmtP Checker::CheckFor(const AStmt& s)
{
    ExprP v = CheckExpr(*s.Target);
    if (!v->IsLValue() || !v->T->IsOrdinal())
        Fail(s.Target->Pos, QStringLiteral("For loop control variable must be an ordinal variable"));
    const Type* t = v->T;
    ExprP from = Coerce(CheckExpr(*s.Value, t), t, s.Value->Pos);
    ExprP to = Coerce(CheckExpr(*s.Value2, t), t, s.Value2->Pos);
    LoopGuard loop(FLoops);
    StmtP body = s.Then ? CheckStmt(*s.Then) : nullptr;
    return MakeFor(std::move(v), std::move(from), std::move(to), s.Downto, std::move(body), s.Pos);
}

// A string selector takes its labels as string ranges, with no order or overlap check. An ordinal
// selector reads each bound as qint64. It checks that lo is not above hi and that the label does
// not overlap any earlier one in any arm: 1..5 and then 3 gives 3 <= 5 and 3 >= 1, so a duplicate.
StmtP Checker::CheckCase(const AStmt& s)
{
    ExprP sel = CheckExpr(*s.Value);
    const Type* st = sel->T;
    const bool text = st->Kind == TypeKind::String;
    if (!text && !st->IsOrdinal())
        Fail(s.Value->Pos, QStringLiteral("Ordinal or string type required"));
    std::vector<CaseArm> arms;
    std::vector<std::pair<qint64, qint64>> seen;
    for (const ACaseArm& a : s.Arms) {
        CaseArm arm;
        for (const AExprP& l : a.Labels) {
            const AExpr& lo = l->K == AExpr::Range ? *l->Kids[0] : *l;
            const AExpr& hi = l->K == AExpr::Range ? *l->Kids[1] : *l;
            if (text) {
                auto a1 = ConstValue(lo, TS.TString);
                auto a2 = ConstValue(hi, TS.TString);
                arm.Texts.emplace_back(*static_cast<const QString*>(a1->Data()), *static_cast<const QString*>(a2->Data()));
                continue;
            }
            auto v1 = ConstValue(lo, st);
            auto v2 = ConstValue(hi, st);
            const qint64 x = ReadOrd(st, v1->Data()), y = ReadOrd(st, v2->Data());
            if (x > y)
                Fail(l->Pos, QStringLiteral("Lower bound greater than upper bound"));
            for (const auto& [p, q] : seen)
                if (x <= q && y >= p)
                    Fail(l->Pos, QStringLiteral("Duplicate case label"));
            seen.emplace_back(x, y);
            arm.Ranges.emplace_back(x, y);
        }
        arm.Body = a.Body ? CheckStmt(*a.Body) : nullptr;
        arms.push_back(std::move(arm));
    }
    // An empty else list gives no otherwise branch, not an empty block.
    StmtP otherwise = s.ElseBody.empty() ? nullptr : CheckStmtList(s.ElseBody, s.Pos);
    if (text)
        return MakeCaseStr(std::move(sel), std::move(arms), std::move(otherwise), s.Pos);
    return MakeCaseOrd(std::move(sel), std::move(arms), std::move(otherwise), s.Pos);
}

// A record that can be assigned to is reached through a pointer slot. A record or class value that
// cannot is copied into a temporary. The scope for each object keeps its type and slot, and its
// guard stays open, so each later object and the body are checked with the earlier scopes in
// place.
StmtP Checker::CheckWith(const AStmt& s)
{
    // One nested with per object: each opens its members as names for the rest.
    struct Level {
        ExprP Obj;
        int Slot;
        bool ByAddress;
        std::unique_ptr<Scope> S;
    };
    std::vector<Level> levels;
    std::vector<std::unique_ptr<ScopeGuard>> guards;
    for (const AExprP& o : s.WithObjs) {
        ExprP e = CheckExpr(*o);
        const Type* t = e->T;
        Level l;
        // Held by unique_ptr so the scope's address, now stored as FScope, stays fixed while
        // levels grows.
        l.S = std::make_unique<Scope>();
        l.S->WithType = t;
        if (t->Kind == TypeKind::Record && e->IsLValue()) {
            l.ByAddress = true;
            l.Slot = FFrame->AddPointer();
            l.S->WithIsPointer = true;
        } else if (t->Kind == TypeKind::Record || t->Kind == TypeKind::Class) {
            l.ByAddress = false;
            l.Slot = AddTemp(t);
        } else {
            Fail(o->Pos, QStringLiteral("Record, object or class type required"));
        }
        l.S->WithOffset = l.Slot;
        l.Obj = std::move(e);
        guards.push_back(std::make_unique<ScopeGuard>(*this, *l.S));
        levels.push_back(std::move(l));
    }
    StmtP body = s.Then ? CheckStmt(*s.Then) : nullptr;
    while (!guards.empty())
        guards.pop_back();  // innermost first, so each restores the scope around it
    // Wrapped from the last object to the first, so with a, b do X becomes With(a, With(b, X)).
    for (size_t i = levels.size(); i-- > 0;)
        body = MakeWith(std::move(levels[i].Obj), levels[i].Slot, levels[i].ByAddress, std::move(body), s.Pos);
    return body;
}

// A finally statement checks both lists. A bare except gives one handler with no class. Each typed
// handler needs a class that is marked as an exception class or inherits from TObject.
StmtP Checker::CheckTry(const AStmt& s)
{
    StmtP body = CheckStmtList(s.Body, s.Pos);
    if (s.K == AStmt::TryFinally)
        return MakeTryFinally(std::move(body), CheckStmtList(s.Body2, s.Pos), s.Pos);
    std::vector<Handler> handlers;
    if (s.BareExcept) {
        Handler h;
        h.Body = CheckStmtList(s.Body2, s.Pos);
        handlers.push_back(std::move(h));
        return MakeTryExcept(std::move(body), std::move(handlers), nullptr, s.Pos);
    }
    for (const AHandler& ah : s.Handlers) {
        Handler h;
        const Type* t = ResolveTypeName(ah.TypeName, ah.Pos);
        if (t->Kind != TypeKind::Class || !(t->Class->ExceptionClass || t->Class->InheritsFrom(QStringLiteral("TObject"))))
            Fail(ah.Pos, QStringLiteral("Exception class expected"));
        h.Class = t->Class;
        // The guard is declared after the scope, so it is destroyed first and FScope is restored
        // before the scope goes away at the end of each handler.
        Scope scope;
        ScopeGuard guard(*this, scope);
        if (!ah.VarName.isEmpty()) {
            // The handler's variable gets a local temporary slot and is marked used.
            h.VarOffset = AddTemp(t);
            Symbol* v = Declare(scope, ah.VarName, Symbol::Var, ah.Pos);
            v->T = t;
            v->Where = VarWhere::Local;
            v->Offset = h.VarOffset;
            v->Used = true;
        }
        h.Body = ah.Body ? CheckStmt(*ah.Body) : nullptr;
        handlers.push_back(std::move(h));
    }
    StmtP otherwise = s.ElseBody.empty() ? nullptr : CheckStmtList(s.ElseBody, s.Pos);
    return MakeTryExcept(std::move(body), std::move(handlers), std::move(otherwise), s.Pos);
}

}  // namespace vt::script
