// The System unit's routines the compiler builds in.
#include "platform/script/checker.h"

namespace vt::script {

// Every branch either returns an expression or stores a statement in *asStmt and returns null.
// Fail never returns, so each check that fails ends the call at that point. Routines with a value
// hand their node to Fold, so calls on constants can become constants.
ExprP Checker::CallBuiltin(Intrinsic i, const std::vector<const AExpr*>& args, const SrcPos& pos, StmtP* asStmt)
{
    // Both bounds are inclusive: count(1, 3) accepts one, two or three arguments.
    auto count = [&](size_t lo, size_t hi) {
        if (args.size() < lo)
            Fail(pos, QStringLiteral("Not enough actual parameters"));
        if (args.size() > hi)
            Fail(pos, QStringLiteral("Too many actual parameters"));
    };
    // A null asStmt means the call stands where a value is wanted, as in x := Inc(i), and these
    // routines give none.
    auto statementOnly = [&]() {
        if (!asStmt)
            Fail(pos, QStringLiteral("This routine has no result"));
    };
    // The argument must be an lvalue because the routine writes to it.
    auto variable = [&](const AExpr& a) {
        ExprP e = CheckExpr(a);
        if (!e->IsLValue())
            Fail(a.Pos, QStringLiteral("Variable required"));
        return e;
    };
    auto intArg = [&](const AExpr& a) { return Coerce(CheckExpr(a), TS.TInt64, a.Pos); };
    // The type or the value an argument names (High(Integer), High(a)).
    auto typeOrValue = [&](const AExpr& a, ExprP* value) -> const Type* {
        // A type name returns its type and leaves *value null. Any other argument is made a value,
        // and its type is returned.
        Operand op = CheckOperand(a);
        if (op.K == Operand::TypeRef)
            return op.T;
        *value = ToValue(std::move(op));
        return (*value)->T;
    };

    switch (i) {
    case Intrinsic::Length:
    case Intrinsic::High:
    case Intrinsic::Low: {
        count(1, 1);
        ExprP v;
        const Type* t = typeOrValue(*args[0], &v);
        // Length gives an Integer. High and Low of arrays and strings give an Int64.
        const Type* rt = i == Intrinsic::Length ? TS.TInteger : TS.TInt64;
        switch (t->Kind) {
        case TypeKind::StaticArray:
            // The bounds of a static array are part of its type, so the result is a constant and
            // the argument is never evaluated.
            return MakeConstInt(rt, i == Intrinsic::Length ? t->Count() : i == Intrinsic::High ? t->High : t->Low, pos);
        case TypeKind::String:
        case TypeKind::DynArray:
        case TypeKind::OpenArray:
            // A type name such as a dynamic array type has no length to read, so only a value
            // passes here.
            if (!v)
                Fail(pos, QStringLiteral("Variable required"));
            // Arrays are read through their address, so they are made addressable first. A string
            // is passed as the value itself.
            return MakeLengthOf(t->Kind == TypeKind::String ? std::move(v) : Addressable(std::move(v)), i, rt, pos);
        default:
            // For an ordinal type, High and Low are constants of that same type, not Int64. Length
            // of an ordinal falls through to the failure below.
            if (t->IsOrdinal() && i != Intrinsic::Length)
                return MakeConstInt(t, i == Intrinsic::High ? t->High : t->Low, pos);
            Fail(pos, QStringLiteral("Incompatible type for %1").arg(i == Intrinsic::Length ? QStringLiteral("Length") : QStringLiteral("High/Low")));
        }
    }
    case Intrinsic::SizeOf: {
        count(1, 1);
        ExprP v;
        // Only the Size of the named or inferred type is used. The argument's value is built but
        // dropped, so it is never evaluated.
        return MakeConstInt(TS.TInteger, typeOrValue(*args[0], &v)->Size, pos);
    }
    case Intrinsic::Ord: {
        count(1, 1);
        ExprP v = CheckExpr(*args[0]);
        if (!v->T->IsOrdinal())
            Fail(pos, QStringLiteral("Ordinal type required"));
        // A 64-bit ordinal keeps its type; every narrower one gives an Integer.
        const Type* rt = v->T->Is64() ? v->T.get() : TS.TInteger;
        return Fold(MakeOrdConv(std::move(v), rt, pos));
    }
    case Intrinsic::Chr:
        count(1, 1);
        return Fold(MakeOrdConv(intArg(*args[0]), TS.TChar, pos));
    case Intrinsic::Succ:
    case Intrinsic::Pred: {
        count(1, 1);
        ExprP v = CheckExpr(*args[0]);
        if (!v->T->IsOrdinal())
            Fail(pos, QStringLiteral("Ordinal type required"));
        const Type* t = v->T;
        // The type is taken before v is moved, so the result keeps the argument's own type.
        return Fold(MakeSuccPred(std::move(v), i == Intrinsic::Succ, t, pos));
    }
    case Intrinsic::Odd: {
        count(1, 1);
        ExprP v = CheckExpr(*args[0]);
        if (!v->T->IsInteger())
            Fail(pos, QStringLiteral("Integer type required"));
        return Fold(MakeOdd(std::move(v), TS.TBoolean, pos));
    }
    case Intrinsic::Abs:
    case Intrinsic::Sqr: {
        count(1, 1);
        ExprP v = CheckExpr(*args[0]);
        const Type* t = v->T;
        // Integers give Int64 or Integer by width, and every float gives Extended. Currency and
        // Variant keep their type. Anything else leaves rt null and fails.
        const Type* rt = t->IsInteger() ? (t->Is64() ? TS.TInt64 : TS.TInteger)
                         : t->Kind == TypeKind::Float ? TS.TExtended
                         : t->Kind == TypeKind::Currency || t->Kind == TypeKind::Variant ? t
                                                                                          : nullptr;
        if (!rt)
            Fail(pos, QStringLiteral("Numeric type required"));
        return Fold(i == Intrinsic::Abs ? MakeAbs(std::move(v), rt, pos) : MakeSqr(std::move(v), rt, pos));
    }
    case Intrinsic::Round:
    case Intrinsic::Trunc: {
        count(1, 1);
        ExprP v = CheckExpr(*args[0]);
        // A Variant is first made an Extended, so it takes the float path below.
        if (v->T->Kind == TypeKind::Variant)
            v = Coerce(std::move(v), TS.TExtended, pos);
        // An integer needs no rounding; it is only widened to Int64.
        if (v->T->IsInteger())
            return Coerce(std::move(v), TS.TInt64, pos);
        if (v->T->Kind != TypeKind::Float && v->T->Kind != TypeKind::Currency)
            Fail(pos, QStringLiteral("Real type required"));
        return Fold(MakeFloatToInt(std::move(v), i == Intrinsic::Round, TS.TInt64, pos));
    }
    case Intrinsic::Assigned: {
        count(1, 1);
        ExprP v = CheckExpr(*args[0]);
        const TypeKind k = v->T->Kind;
        if (k != TypeKind::Class && k != TypeKind::Proc && k != TypeKind::Pointer && k != TypeKind::DynArray && k != TypeKind::Nil)
            Fail(pos, QStringLiteral("Pointer, object or procedure value required"));
        return MakeAssigned(std::move(v), TS.TBoolean, pos);
    }
    case Intrinsic::Copy: {
        count(1, 3);
        ExprP v = CheckExpr(*args[0]);
        // For a dynamic array, the start and the count are optional. An absent one reaches the
        // node as null.
        if (v->T->Kind == TypeKind::DynArray) {
            ExprP from = args.size() > 1 ? intArg(*args[1]) : nullptr;
            ExprP n = args.size() > 2 ? intArg(*args[2]) : nullptr;
            return MakeCopyArray(Addressable(std::move(v)), std::move(from), std::move(n), pos);
        }
        // A string copy needs at least a start, so the count is checked again here, now with two
        // as the lower bound.
        count(2, 3);
        // Non-string values such as a Char are converted to String. A string argument keeps its
        // own string type.
        const Type* st = v->T->Kind == TypeKind::String ? v->T.get() : TS.TString;
        v = Coerce(std::move(v), st, pos);
        return Fold(MakeCopyStr(std::move(v), intArg(*args[1]), args.size() > 2 ? intArg(*args[2]) : nullptr, st, pos));
    }
    case Intrinsic::Concat: {
        // Each of up to 255 arguments is converted to String.
        count(1, 255);
        std::vector<ExprP> parts;
        for (const AExpr* a : args)
            parts.push_back(Coerce(CheckExpr(*a), TS.TString, a->Pos));
        return Fold(MakeConcat(std::move(parts), TS.TString, pos));
    }
    case Intrinsic::Inc:
    case Intrinsic::Dec: {
        statementOnly();
        // Without a second argument, the step passed to the node is null.
        count(1, 2);
        ExprP v = variable(*args[0]);
        if (!v->T->IsOrdinal())
            Fail(args[0]->Pos, QStringLiteral("Ordinal type required"));
        *asStmt = MakeIncDec(std::move(v), args.size() > 1 ? intArg(*args[1]) : nullptr, i == Intrinsic::Inc, pos);
        return nullptr;
    }
    case Intrinsic::SetLength: {
        statementOnly();
        count(2, 2);
        ExprP v = variable(*args[0]);
        if (v->T->Kind != TypeKind::String && v->T->Kind != TypeKind::DynArray)
            Fail(args[0]->Pos, QStringLiteral("String or dynamic array required"));
        *asStmt = MakeSetLength(std::move(v), intArg(*args[1]), pos);
        return nullptr;
    }
    case Intrinsic::Delete: {
        statementOnly();
        count(3, 3);
        ExprP v = variable(*args[0]);
        if (v->T->Kind != TypeKind::String)
            Fail(args[0]->Pos, QStringLiteral("String variable required"));
        *asStmt = MakeDelete(std::move(v), intArg(*args[1]), intArg(*args[2]), pos);
        return nullptr;
    }
    case Intrinsic::Insert: {
        statementOnly();
        count(3, 3);
        ExprP src = Coerce(CheckExpr(*args[0]), TS.TString, args[0]->Pos);
        ExprP v = variable(*args[1]);
        if (v->T->Kind != TypeKind::String)
            Fail(args[1]->Pos, QStringLiteral("String variable required"));
        // For an Ansi target, the inserted text is converted to that exact type. Otherwise it
        // stays a String.
        if (v->T->Str == StrKind::Ansi)
            src = Coerce(std::move(src), v->T, args[0]->Pos);
        *asStmt = MakeInsert(std::move(src), std::move(v), intArg(*args[2]), pos);
        return nullptr;
    }
    case Intrinsic::Include:
    case Intrinsic::Exclude: {
        statementOnly();
        count(2, 2);
        ExprP v = variable(*args[0]);
        // A set with no element type is rejected here, so Elem can be used safely below.
        if (v->T->Kind != TypeKind::Set || !v->T->Elem)
            Fail(args[0]->Pos, QStringLiteral("Set variable required"));
        // The element is checked with Elem as its expected type, then converted to it.
        ExprP e = Coerce(CheckExpr(*args[1], v->T->Elem), v->T->Elem, args[1]->Pos);
        *asStmt = MakeIncludeExclude(std::move(v), std::move(e), i == Intrinsic::Include, pos);
        return nullptr;
    }
    case Intrinsic::Break:
    case Intrinsic::Continue:
        statementOnly();
        count(0, 0);
        // FLoops counts the loops around the statement being checked. Zero means there is no loop
        // to leave.
        if (FLoops == 0)
            Fail(pos, QStringLiteral("BREAK or CONTINUE outside of a loop"));
        *asStmt = MakeFlow(i == Intrinsic::Break ? Flow::Break : Flow::Continue, pos);
        return nullptr;
    case Intrinsic::Exit: {
        statementOnly();
        count(0, 1);
        std::vector<StmtP> body;
        if (!args.empty()) {
            // The main block has a null FRoutine, and a procedure has no Result, so only a
            // function takes a value.
            if (!FRoutine || !FRoutine->Sig->Result)
                Fail(pos, QStringLiteral("EXIT with a value is only allowed in a function"));
            const Type* rt = FRoutine->Sig->Result;
            // The value is stored into the frame's result slot before the exit flow runs, so the
            // caller reads it there.
            body.push_back(MakeAssign(MakeVar(VarWhere::Local, FRoutine->Layout.ResultOffset, rt, pos),
                                      Coerce(CheckExpr(*args[0], rt), rt, args[0]->Pos), pos));
        }
        body.push_back(MakeFlow(Flow::Exit, pos));
        *asStmt = MakeBlock(std::move(body), pos);
        return nullptr;
    }
    }
    // Reached only by an intrinsic that has no case in the switch.
    Fail(pos, QStringLiteral("Unknown built-in routine"));
}

}  // namespace vt::script
