// Expressions: names, literals, operators and conversions.
#include "platform/script/checker.h"

#include "platform/script/compiler.h"
#include "platform/script/runner.h"
#include "platform/script/values.h"
#include "platform/script/scripterror.h"

#include <limits>

namespace vt::script {

namespace {

// True for any string type and for any char-like type. CheckBinary and CheckArith use it to decide
// that + means concatenation, and CheckCompare uses it to pick a text comparison.
bool IsStrLike(const Type* t)
{
    return t->Kind == TypeKind::String || t->IsCharLike();
}

// Covers the six comparison operators. CheckBinary uses it to withhold the expected type from the
// left operand, because a comparison always yields Boolean, and to route the pair to CheckCompare.
bool IsRelational(Tok op)
{
    return op == Tok::Eq || op == Tok::NotEq || op == Tok::Less || op == Tok::Greater || op == Tok::LessEq ||
           op == Tok::GreaterEq;
}

// Turns a declared constant's stored value into a constant node by its type. Ordinals are read as
// integers, floats as floats and strings as QString; any other type keeps the whole TypedValue in
// one node.
ExprP ConstNodeOf(const std::shared_ptr<TypedValue>& v, const SrcPos& pos)
{
    const Type* t = v->T;
    if (t->IsOrdinal())
        return MakeConstInt(t, ReadOrd(t, v->Data()), pos);
    if (t->Kind == TypeKind::Float)
        return MakeConstFloat(t, ReadFloat(t, v->Data()), pos);
    if (t->Kind == TypeKind::String)
        return MakeConstStr(t, *static_cast<const QString*>(v->Data()), pos);
    return MakeConstValue(v, pos);
}

// Records, sets, procedural values and void cannot be held in or read out of a variant.
// ConvertCost, CheckArith and CheckCompare reject them whenever the other side is a variant.
bool VariantCompatible(const Type* t)
{
    switch (t->Kind) {
    case TypeKind::Record:
    case TypeKind::Set:
    case TypeKind::Proc:
    case TypeKind::Void: return false;
    default: return true;
    }
}

}  // namespace

// Resolves an AST node to an Operand that may not yet be a value: a type, a routine set or a
// builtin. This lets MemberOf, IndexOf and CallOperand decide what the name means in context;
// ToValue later turns what is left into a value.
Operand Checker::CheckOperand(const AExpr& e)
{
    Operand op;
    op.Pos = e.Pos;
    switch (e.K) {
    case AExpr::IntLit: {
        op.K = Operand::Value;
        // Literal typing: 5 becomes Integer, 3000000000 becomes Int64 because it exceeds the
        // qint32 maximum, and a literal flagged unsigned becomes UInt64 whatever its size.
        const Type* t = e.IntIsUnsigned ? TS.TUInt64
                        : (e.Int >= std::numeric_limits<qint32>::min() && e.Int <= std::numeric_limits<qint32>::max())
                            ? TS.TInteger
                            : TS.TInt64;
        op.E = MakeConstInt(t, e.Int, e.Pos);
        return op;
    }
    case AExpr::RealLit:
        op.K = Operand::Value;
        op.E = MakeConstFloat(TS.TExtended, e.Real, e.Pos);
        return op;
    case AExpr::StrLit:
        op.K = Operand::Value;
        // A one-character literal becomes a Char constant holding its UTF-16 code unit, so 'A' is
        // a Char and 'AB' is a String. An empty literal has size 0 and so is a String.
        op.E = e.Str.size() == 1 ? MakeConstInt(TS.TChar, e.Str[0].unicode(), e.Pos) : MakeConstStr(TS.TString, e.Str, e.Pos);
        return op;
    case AExpr::Nil:
        op.K = Operand::Value;
        op.E = MakeNil(TS.TNil, e.Pos);
        return op;
    case AExpr::Ident: {
        const QString key = Key(e.Name);
        // Scopes are searched from the innermost outward. A with-scope's members therefore shadow
        // names declared in any scope outside it.
        for (Scope* s = FScope; s; s = s->Parent) {
            if (s->WithType) {
                const Type* wt = s->WithType;
                // The with subject sits in a local slot. When WithIsPointer is set, the slot holds
                // a reference to the subject instead of the subject itself, so it is read as
                // LocalRef.
                ExprP base = s->WithIsPointer ? MakeVar(VarWhere::LocalRef, s->WithOffset, wt, e.Pos)
                                              : MakeVar(VarWhere::Local, s->WithOffset, wt, e.Pos);
                if (wt->Kind == TypeKind::Record) {
                    if (const Field* f = wt->FindField(e.Name)) {
                        op.K = Operand::Value;
                        op.E = MakeField(std::move(base), *f, e.Pos);
                        return op;
                    }
                } else if (wt->Class && (wt->Class->FindProperty(e.Name) || !wt->Class->FindMethods(e.Name).empty())) {
                    Operand b;
                    b.K = Operand::Value;
                    b.E = std::move(base);
                    b.Pos = e.Pos;
                    return MemberOf(std::move(b), e.Name, e.Pos);
                }
                // A with-scope is only checked for members, never for its name map, so a miss
                // moves straight to the parent.
                continue;
            }
            const NameRef name = s->Map.value(key);
            if (!name)
                continue;
            Symbol* sym = name.Sym();  // null for a routine
            switch (name.Kind()) {
            case Symbol::Const:
                op.K = Operand::Value;
                op.E = ConstNodeOf(sym->Value, e.Pos);
                return op;
            case Symbol::TypeName:
                DebugClass(e.Name);
                op.K = Operand::TypeRef;
                op.T = sym->T;
                return op;
            case Symbol::Var:
                // Records that the variable was referenced.
                sym->Used = true;
                if (!sym->T->Name.isEmpty())
                    DebugClass(sym->T->Name);
                op.K = Operand::Value;
                // The trailing flag makes the node assignable only when the symbol is not
                // read-only.
                op.E = MakeVar(sym->Where, sym->Offset, sym->T, e.Pos, !sym->ReadOnly);
                return op;
            case Symbol::RoutineSet: {
                op.K = Operand::RoutineSet;
                const RoutineSpan routines = name.Routines();
                // All overloads are kept so that the choice can be made later, against call
                // arguments or an expected procedural type.
                op.Routines.assign(routines.begin(), routines.end());
                op.Name = name.Name();
                return op;
            }
            case Symbol::Builtin:
                op.K = Operand::Builtin;
                op.Intr = sym->Intr;
                op.Name = sym->Name;
                return op;
            }
        }
        // Fail ends checking here; nothing after it in this case returns a value.
        Fail(e.Pos, QStringLiteral("Unknown identifier '%1'").arg(e.Name));
    }
    // The base is resolved as an operand, not a value, so member lookup can see a type name or an
    // object before deciding what the member is.
    case AExpr::Member: return MemberOf(CheckOperand(*e.Kids[0]), e.Name, e.Pos);
    case AExpr::Index: return IndexOf(CheckOperand(*e.Kids[0]), e);
    case AExpr::Call: {
        std::vector<const AExpr*> args;
        for (size_t i = 1; i < e.Kids.size(); ++i)
            args.push_back(e.Kids[i].get());
        op.K = Operand::Value;
        // Kids[0] is the callee and the rest are arguments, passed unchecked so the call can check
        // each against its parameter type. The callee stays an operand so routine sets, builtins
        // and methods can be matched to those arguments.
        op.E = CallOperand(CheckOperand(*e.Kids[0]), args, e.Pos, nullptr);
        return op;
    }
    // CheckSetCons reads Range children directly, so a range reaching this point stands outside
    // any set constructor.
    case AExpr::Range: Fail(e.Pos, QStringLiteral("Range not allowed here"));
    case AExpr::ArrayConst:
    case AExpr::RecordConst: Fail(e.Pos, QStringLiteral("Constant list not allowed here"));
    // Binary, unary and set-constructor nodes are handled by CheckExpr and wrapped here as values.
    default:
        op.K = Operand::Value;
        op.E = CheckExpr(e);
        return op;
    }
}

// The expected type is only a hint passed to binary operators, set constructors and ToValue.
// Callers still coerce the result to the type they need.
ExprP Checker::CheckExpr(const AExpr& e, const Type* expected)
{
    switch (e.K) {
    case AExpr::Binary: return CheckBinary(e, expected);
    case AExpr::Unary: return CheckUnary(e);
    case AExpr::SetCons: return CheckSetCons(e, expected);
    default: return ToValue(CheckOperand(e), expected);
    }
}

// Consumes an operand and yields a value. A bare routine name becomes a procedural value when a
// procedural type is expected, and otherwise it is called with no arguments.
ExprP Checker::ToValue(Operand op, const Type* expected)
{
    switch (op.K) {
    case Operand::Value: return std::move(op.E);
    case Operand::RoutineSet:
        if (expected && expected->Kind == TypeKind::Proc) {
            // The first overload whose parameters and result match the expected signature exactly
            // is taken.
            for (RoutineInfo* r : op.Routines)
                if (SameParams(*r->Sig, *expected->Sig) && SameType(r->Sig->Result, expected->Sig->Result)) {
                    // An imported routine needs an import slot before it can be used as a value,
                    // so the slot index is stored on the routine first.
                    if (r->K == RoutineInfo::Import)
                        r->ImportIndex = ImportFor(ImportDecl::Routine, nullptr, r->Name, r->Sig, r);
                    return MakeProcValue(r, expected, op.Pos);
                }
            Fail(op.Pos, QStringLiteral("Incompatible types: '%1' and '%2'").arg(op.Name, expected->DisplayName()));
        }
        // With no procedural type expected, naming a routine calls it with no arguments. Builtins,
        // methods and properties below are likewise called or read with no arguments.
        return CallRoutines(op.Routines, {}, op.Pos);
    case Operand::Builtin: return CallBuiltin(op.Intr, {}, op.Pos, nullptr);
    case Operand::MethodSet: return CallMethod(std::move(op), {}, op.Pos);
    case Operand::Property: return ReadProperty(std::move(op), {}, op.Pos);
    // An automation name becomes a late-bound call whose result is always a Variant.
    case Operand::Automation: return MakeAutomationCall(op.Name, TS.TVariant, op.Pos);
    case Operand::TypeRef:
        // A class named where an object standing for classes is expected: its class reference.
        if (op.T->Kind == TypeKind::Class && expected && expected->Kind == TypeKind::Class && expected->Class &&
            expected->Class->StandsForClasses && op.T->Class)
            return MakeClassReference(op.T->Class, expected, op.Pos);
        Fail(op.Pos, QStringLiteral("Expression expected but type '%1' found").arg(op.T->DisplayName()));
    case Operand::None: break;
    }
    Fail(op.Pos, QStringLiteral("Expression expected"));
}

// Handles @, not, unary minus and unary plus. Constant operands are folded through Fold.
ExprP Checker::CheckUnary(const AExpr& e)
{
    const AExpr& a = *e.Kids[0];
    // Only routine sets may be addressed. The first overload is used, and it is given a fresh
    // procedural type built from its signature with the size and alignment of ProcVal.
    if (e.Op == Tok::At) {
        Operand op = CheckOperand(a);
        if (op.K != Operand::RoutineSet)
            Fail(e.Pos, QStringLiteral("Only routines can be taken the address of"));
        RoutineInfo* r = op.Routines[0];
        Type* t = TS.New(TypeKind::Proc);
        t->Sig = r->Sig;
        t->Size = sizeof(ProcVal);
        t->Align = alignof(ProcVal);
        t->Base = btProcPtr;
        if (r->K == RoutineInfo::Import)
            r->ImportIndex = ImportFor(ImportDecl::Routine, nullptr, r->Name, r->Sig, r);
        return MakeProcValue(r, t, e.Pos);
    }
    // 2^63 only fits in a literal flagged unsigned, so the negation of exactly that literal is
    // built directly as the Int64 minimum instead of being negated at run time.
    if (e.Op == Tok::Minus && a.K == AExpr::IntLit && a.IntIsUnsigned && quint64(a.Int) == quint64(1) << 63)
        return MakeConstInt(TS.TInt64, std::numeric_limits<qint64>::min(), e.Pos);
    ExprP x = CheckExpr(a);
    const Type* t = x->T;
    // For a variant operand the operator is passed through unchanged and resolved at run time.
    if (t->Kind == TypeKind::Variant)
        return MakeVariantUnary(e.Op == Tok::KwNot ? Tok::KwNot : e.Op, std::move(x), t, e.Pos);
    if (e.Op == Tok::KwNot) {
        if (t->Kind == TypeKind::Boolean)
            return Fold(MakeBoolNot(std::move(x), e.Pos));
        if (t->IsInteger())
            return Fold(MakeIntUnary(Tok::KwNot, std::move(x), IntResultType(t, t), e.Pos));
        Fail(e.Pos, QStringLiteral("Operator not applicable to this operand type"));
    }
    if (!t->IsNumeric())
        Fail(e.Pos, QStringLiteral("Operator not applicable to this operand type"));
    // Unary plus returns the operand untouched: it is not folded and not retyped.
    if (e.Op == Tok::Plus)
        return x;
    if (t->IsInteger()) {
        // Negation result types: any 64-bit type, including UInt64, gives Int64. Cardinal also
        // gives Int64, because -4000000000 does not fit in 32 bits. Everything else gives Integer.
        const Type* rt = t->Is64() ? TS.TInt64 : t->Int == IntKind::U32 ? TS.TInt64 : TS.TInteger;
        return Fold(MakeIntUnary(Tok::Minus, std::move(x), rt, e.Pos));
    }
    if (t->Kind == TypeKind::Currency)
        return Fold(MakeCurrNeg(std::move(x), e.Pos));
    return Fold(MakeFloatNeg(std::move(x), e.Pos));
}

// Result type of binary integer operators. Examples: Int64 with anything gives Int64, but UInt64
// with UInt64 gives UInt64. Cardinal with Integer gives Int64, Cardinal with Byte gives Cardinal,
// and Word with SmallInt gives Integer.
const Type* Checker::IntResultType(const Type* a, const Type* b) const
{
    auto u64 = [](const Type* t) { return t->Int == IntKind::U64; };
    auto is64 = [](const Type* t) { return t->Int == IntKind::S64 || t->Int == IntKind::U64; };
    auto isSigned = [](const Type* t) {
        return t->Int == IntKind::S8 || t->Int == IntKind::S16 || t->Int == IntKind::S32 || t->Int == IntKind::S64;
    };
    if (is64(a) || is64(b))
        return u64(a) && u64(b) ? TS.TUInt64 : TS.TInt64;
    const bool au32 = a->Int == IntKind::U32, bu32 = b->Int == IntKind::U32;
    if ((au32 && isSigned(b)) || (bu32 && isSigned(a)))
        return TS.TInt64;
    if (au32 || bu32)
        return TS.TCardinal;
    return TS.TInteger;
}

ExprP Checker::CheckBinary(const AExpr& e, const Type* expected)
{
    const Tok op = e.Op;
    if (op == Tok::Plus) {
        // A chain a + b + c: texts join in one step; anything else adds from the left.
        std::vector<const AExpr*> leaves;
        const AExpr* cur = &e;
        // The parser nests + to the left, so ((a+b)+c) is walked down its left spine, collecting
        // c, then b, then a; the list is then reversed to a, b, c. In a+(b+c) the right side stays
        // one leaf.
        while (cur->K == AExpr::Binary && cur->Op == Tok::Plus) {
            leaves.push_back(cur->Kids[1].get());
            cur = cur->Kids[0].get();
        }
        leaves.push_back(cur);
        std::reverse(leaves.begin(), leaves.end());
        std::vector<ExprP> parts;
        bool allStr = true;
        for (const AExpr* l : leaves) {
            parts.push_back(CheckExpr(*l));
            allStr = allStr && IsStrLike(parts.back()->T);
        }
        if (allStr) {
            // The join is AnsiString only when every part is an AnsiChar or an ansi string. A
            // single wide part makes the whole result String.
            bool ansi = true;
            for (const ExprP& p : parts)
                ansi = ansi && (p->T->Kind == TypeKind::AnsiChar || (p->T->Kind == TypeKind::String && p->T->Str == StrKind::Ansi));
            const Type* rt = ansi ? TS.TAnsiString : TS.TString;
            for (ExprP& p : parts) {
                // Each part is coerced at its own source position, so a failed conversion points
                // at the offending part.
                const SrcPos at = FProg.Source.Unpack(p->Pos);
                p = Coerce(std::move(p), rt, at);
            }
            return Fold(MakeConcat(std::move(parts), rt, e.Pos));
        }
        // Non-text chains add from the left, checking a+b+c as (a+b)+c and reporting errors at the
        // right leaf's position. A mix such as 1 + 'x' arrives here and fails in CheckArith.
        ExprP acc = std::move(parts[0]);
        for (size_t i = 1; i < parts.size(); ++i)
            acc = CheckArith(Tok::Plus, std::move(acc), std::move(parts[i]), leaves[i]->Pos);
        return acc;
    }
    if (op == Tok::KwIn) {
        ExprP l = CheckExpr(*e.Kids[0]);
        // An ordinal left side supplies a set type as the hint, so in x in [1, 2] the constructor
        // takes x's type as its element type.
        const Type* setT = l->T->IsOrdinal() ? TS.SetOf(l->T) : nullptr;
        ExprP r = CheckExpr(*e.Kids[1], setT);
        if (r->T->Kind == TypeKind::Variant || l->T->Kind == TypeKind::Variant)
            Fail(e.Pos, QStringLiteral("Operator not applicable to this operand type"));
        if (!l->T->IsOrdinal() || r->T->Kind != TypeKind::Set)
            Fail(e.Pos, QStringLiteral("Operator not applicable to this operand type"));
        return Fold(MakeSetIn(std::move(l), std::move(r), TS.TBoolean, e.Pos));
    }
    if (op == Tok::KwIs || op == Tok::KwAs) {
        ExprP l = CheckExpr(*e.Kids[0]);
        Operand r = CheckOperand(*e.Kids[1]);
        if (r.K != Operand::TypeRef || r.T->Kind != TypeKind::Class)
            Fail(e.Kids[1]->Pos, QStringLiteral("Class type expected"));
        if (l->T->Kind != TypeKind::Class && l->T->Kind != TypeKind::Nil)
            Fail(e.Pos, QStringLiteral("Object expected"));
        if (op == Tok::KwIs)
            return MakeIs(std::move(l), r.T->Class, TS.TBoolean, e.Pos);
        // Casting with as to THelper produces an unchecked class cast; every other class gets a
        // checked one.
        const bool helper = r.T->Class->Name.compare(QLatin1StringView("THelper"), Qt::CaseInsensitive) == 0;
        return MakeClassCast(std::move(l), r.T, !helper, e.Pos);
    }
    // The left side gets the expected type only for non-relational operators. The right side gets
    // the left's type when that is a set, so a literal [..] adopts it.
    ExprP l = CheckExpr(*e.Kids[0], IsRelational(op) ? nullptr : expected);
    ExprP r = CheckExpr(*e.Kids[1], l->T->Kind == TypeKind::Set ? l->T : nullptr);
    if (IsRelational(op))
        return CheckCompare(op, std::move(l), std::move(r), e.Pos);
    // and, or and xor are logical only when both sides are Boolean. For integers they fall through
    // to CheckArith as bitwise operators.
    if ((op == Tok::KwAnd || op == Tok::KwOr || op == Tok::KwXor) && l->T->Kind == TypeKind::Boolean &&
        r->T->Kind == TypeKind::Boolean)
        return Fold(MakeBoolBinary(op, std::move(l), std::move(r), TS.TBoolean, e.Pos));
    return CheckArith(op, std::move(l), std::move(r), e.Pos);
}

// Chooses arithmetic by operand kinds in a fixed order: variant, then set, then text
// concatenation, then numeric.
ExprP Checker::CheckArith(Tok op, ExprP a, ExprP b, const SrcPos& pos)
{
    const Type* at = a->T;
    const Type* bt = b->T;
    auto fail = [&]() -> ExprP {
        Fail(pos, QStringLiteral("Incompatible types: '%1' and '%2'").arg(at->DisplayName(), bt->DisplayName()));
    };
    // If either side is a variant, both are converted to Variant and the operation is resolved at
    // run time.
    if (at->Kind == TypeKind::Variant || bt->Kind == TypeKind::Variant) {
        if (!VariantCompatible(at) || !VariantCompatible(bt))
            return fail();
        return MakeVariantBinary(op, Coerce(std::move(a), TS.TVariant, pos), Coerce(std::move(b), TS.TVariant, pos),
                                 TS.TVariant, pos);
    }
    if (at->Kind == TypeKind::Set && bt->Kind == TypeKind::Set) {
        if (op != Tok::Plus && op != Tok::Minus && op != Tok::Star)
            return fail();
        // An empty constructor has no element type, so the result takes the typed side. The
        // compatibility check runs only when both sides are typed.
        const Type* rt = at->Elem ? at : bt;
        if (at->Elem && bt->Elem && ConvertCost(*b, at) < 0)
            return fail();
        return Fold(MakeSetBinary(op, std::move(a), std::move(b), rt, pos));
    }
    // Reached by non-chain callers. Two text operands always join as String here, never as
    // AnsiString.
    if (op == Tok::Plus && IsStrLike(at) && IsStrLike(bt)) {
        std::vector<ExprP> parts;
        parts.push_back(Coerce(std::move(a), TS.TString, pos));
        parts.push_back(Coerce(std::move(b), TS.TString, pos));
        return Fold(MakeConcat(std::move(parts), TS.TString, pos));
    }
    if (!at->IsNumeric() || !bt->IsNumeric())
        return fail();
    switch (op) {
    case Tok::KwDiv:
    case Tok::KwMod:
    case Tok::KwAnd:
    case Tok::KwOr:
    case Tok::KwXor:
    case Tok::KwShl:
    case Tok::KwShr: {
        if (!at->IsInteger() || !bt->IsInteger())
            return fail();
        // Shifts take their result type from the left operand alone, so Byte shl Int64 gives
        // Integer. div, mod and the bitwise operators combine both types.
        const Type* rt = op == Tok::KwShl || op == Tok::KwShr ? IntResultType(at, at) : IntResultType(at, bt);
        return Fold(MakeIntBinary(op, std::move(a), std::move(b), rt, pos));
    }
    case Tok::Slash:
        // / is real division unless the left side is Currency and the right side is Currency or an
        // integer. For example, 7 / 2 gives the Extended value 3.5.
        if (at->Kind == TypeKind::Currency && (bt->Kind == TypeKind::Currency || bt->IsInteger()))
            return Fold(MakeCurrBinary(op, std::move(a), Coerce(std::move(b), TS.TCurrency, pos), TS.TCurrency, pos));
        return Fold(MakeFloatBinary(op, Coerce(std::move(a), TS.TExtended, pos), Coerce(std::move(b), TS.TExtended, pos),
                                    TS.TExtended, pos));
    case Tok::Plus:
    case Tok::Minus:
    case Tok::Star:
        if (at->IsInteger() && bt->IsInteger())
            return Fold(MakeIntBinary(op, std::move(a), std::move(b), IntResultType(at, bt), pos));
        // Currency mixed with integers stays Currency. Any float operand makes the result
        // Extended.
        if ((at->Kind == TypeKind::Currency || at->IsInteger()) && (bt->Kind == TypeKind::Currency || bt->IsInteger()))
            return Fold(MakeCurrBinary(op, Coerce(std::move(a), TS.TCurrency, pos), Coerce(std::move(b), TS.TCurrency, pos),
                                       TS.TCurrency, pos));
        return Fold(MakeFloatBinary(op, Coerce(std::move(a), TS.TExtended, pos), Coerce(std::move(b), TS.TExtended, pos),
                                    TS.TExtended, pos));
    default: return fail();
    }
}

// Picks the comparison kind by operand types. Order matters: integers are matched before other
// ordinals, and ordinals before text.
ExprP Checker::CheckCompare(Tok op, ExprP a, ExprP b, const SrcPos& pos)
{
    const Type* at = a->T;
    const Type* bt = b->T;
    auto fail = [&]() -> ExprP {
        Fail(pos, QStringLiteral("Incompatible types: '%1' and '%2'").arg(at->DisplayName(), bt->DisplayName()));
    };
    const bool eqOnly = op == Tok::Eq || op == Tok::NotEq;
    if (at->Kind == TypeKind::Variant || bt->Kind == TypeKind::Variant) {
        if (!VariantCompatible(at) || !VariantCompatible(bt))
            return fail();
        return MakeCompare(op, Coerce(std::move(a), TS.TVariant, pos), Coerce(std::move(b), TS.TVariant, pos),
                           CmpKind::Variant, TS.TBoolean, pos);
    }
    if (at->IsInteger() && bt->IsInteger()) {
        // The unsigned comparison is used only when both sides are UInt64. UInt64 against Int64
        // compares as signed.
        const CmpKind k = at->Int == IntKind::U64 && bt->Int == IntKind::U64 ? CmpKind::UInt : CmpKind::Int;
        return Fold(MakeCompare(op, std::move(a), std::move(b), k, TS.TBoolean, pos));
    }
    // Char against AnsiChar is excluded here and falls to the text branch below, where both become
    // strings. Other ordinals must share a kind, and enums must share the same base ordinal type.
    if (at->IsOrdinal() && bt->IsOrdinal() && !(at->IsCharLike() && bt->IsCharLike() && at->Kind != bt->Kind)) {
        const Type* ao = at->Ordinal ? at->Ordinal : at;
        const Type* bo = bt->Ordinal ? bt->Ordinal : bt;
        if (at->Kind != bt->Kind || (at->Kind == TypeKind::Enum && ao != bo))
            return fail();
        return Fold(MakeCompare(op, std::move(a), std::move(b), CmpKind::Int, TS.TBoolean, pos));
    }
    // Char and string operands are compared as String, so 'a' = 'abc' compares the texts.
    if (IsStrLike(at) && IsStrLike(bt))
        return Fold(MakeCompare(op, Coerce(std::move(a), TS.TString, pos), Coerce(std::move(b), TS.TString, pos),
                                CmpKind::Str, TS.TBoolean, pos));
    if (at->IsNumeric() && bt->IsNumeric()) {
        if ((at->Kind == TypeKind::Currency || at->IsInteger()) && (bt->Kind == TypeKind::Currency || bt->IsInteger()))
            return Fold(MakeCompare(op, Coerce(std::move(a), TS.TCurrency, pos), Coerce(std::move(b), TS.TCurrency, pos),
                                    CmpKind::Curr, TS.TBoolean, pos));
        return Fold(MakeCompare(op, Coerce(std::move(a), TS.TExtended, pos), Coerce(std::move(b), TS.TExtended, pos),
                                CmpKind::Float, TS.TBoolean, pos));
    }
    if (at->Kind == TypeKind::Set && bt->Kind == TypeKind::Set) {
        // Sets admit every comparison except strict < and >.
        if (op == Tok::Less || op == Tok::Greater)
            return fail();
        return Fold(MakeCompare(op, std::move(a), std::move(b), CmpKind::Set, TS.TBoolean, pos));
    }
    auto refLike = [](const Type* t) {
        return t->Kind == TypeKind::Class || t->Kind == TypeKind::Nil || t->Kind == TypeKind::Pointer;
    };
    // Objects, pointers and nil allow only = and <>, comparing references.
    if (eqOnly && refLike(at) && refLike(bt))
        return MakeCompare(op, std::move(a), std::move(b), CmpKind::Ref, TS.TBoolean, pos);
    // A procedural value compares only with nil or another procedural value. Both sides are
    // coerced to the procedural side's type, which turns nil into a typed nil.
    if (eqOnly && (at->Kind == TypeKind::Proc || bt->Kind == TypeKind::Proc) &&
        (at->Kind == TypeKind::Nil || bt->Kind == TypeKind::Nil || at->Kind == bt->Kind)) {
        const Type* pt = at->Kind == TypeKind::Proc ? at : bt;
        return MakeCompare(op, Coerce(std::move(a), pt, pos), Coerce(std::move(b), pt, pos), CmpKind::Proc, TS.TBoolean, pos);
    }
    // A dynamic array can only be tested against nil.
    if (eqOnly && (at->Kind == TypeKind::DynArray || bt->Kind == TypeKind::DynArray) &&
        (at->Kind == TypeKind::Nil || bt->Kind == TypeKind::Nil))
        return MakeCompare(op, std::move(a), std::move(b), CmpKind::Ref, TS.TBoolean, pos);
    return fail();
}

// Builds a set constructor. The element type comes from the expected set type or, failing that,
// from the first item, and later items are coerced to it.
ExprP Checker::CheckSetCons(const AExpr& e, const Type* expected)
{
    const Type* elem = expected && expected->Kind == TypeKind::Set ? expected->Elem : nullptr;
    std::vector<std::pair<ExprP, ExprP>> items;
    for (const AExprP& k : e.Kids) {
        const AExpr& lo = k->K == AExpr::Range ? *k->Kids[0] : *k;
        ExprP a = CheckExpr(lo, elem);
        if (!a->T->IsOrdinal())
            Fail(lo.Pos, QStringLiteral("Ordinal type required"));
        // With no expected set type, the first item fixes the element type, and integer items
        // default to Byte.
        if (!elem)
            elem = a->T->IsInteger() ? TS.TByte : a->T.get();
        a = Coerce(std::move(a), elem, lo.Pos);
        ExprP b;
        if (k->K == AExpr::Range)
            b = Coerce(CheckExpr(*k->Kids[1], elem), elem, k->Kids[1]->Pos);
        items.emplace_back(std::move(a), std::move(b));
    }
    // [] with no hint gets TEmptySet, which has no element type. CheckArith and ConvertCost treat
    // a missing element type as matching any set.
    const Type* t = elem ? (expected && expected->Kind == TypeKind::Set ? expected : TS.SetOf(elem)) : TS.TEmptySet;
    return Fold(MakeSetCons(t, std::move(items), e.Pos));
}

// Returns -1 when no implicit conversion exists, 0 for the same type, and otherwise a positive
// cost where smaller means a closer match. Coerce and CheckArith use the sign to accept or reject.
int Checker::ConvertCost(const Expr& e, const Type* target) const
{
    const Type* s = e.T;
    if (SameType(s, target))
        return 0;
    const TypeKind sk = s->Kind, tk = target->Kind;
    if (tk == TypeKind::Variant)
        return VariantCompatible(s) ? 10 : -1;
    if (sk == TypeKind::Variant)
        return VariantCompatible(target) && tk != TypeKind::StaticArray ? 12 : -1;
    if (s->IsInteger() && target->IsInteger()) {
        // Integer to Int64 costs 1. Int64 to Integer, or Integer to Cardinal, costs 3, because
        // changing signedness counts as narrowing even at the same size.
        const bool narrow = target->Size < s->Size || (target->IsUnsigned() != s->IsUnsigned());
        return narrow ? 3 : 1;
    }
    if (s->IsInteger() && tk == TypeKind::Float)
        return 5;
    if (s->IsInteger() && tk == TypeKind::Currency)
        return 6;
    if (sk == TypeKind::Float && tk == TypeKind::Float)
        return 1;
    if (sk == TypeKind::Float && tk == TypeKind::Currency)
        return 7;
    if (sk == TypeKind::Currency && tk == TypeKind::Float)
        return 7;
    if (s->IsCharLike() && tk == TypeKind::String)
        return 4;
    if (sk == TypeKind::String && tk == TypeKind::String)
        return 1;
    if (s->IsCharLike() && target->IsCharLike())
        return 2;
    if (sk == TypeKind::Enum && tk == TypeKind::Enum) {
        const Type* so = s->Ordinal ? s->Ordinal : s;
        const Type* to = target->Ordinal ? target->Ordinal : target;
        return so == to ? 1 : -1;
    }
    if ((sk == TypeKind::Integer || sk == TypeKind::Char || sk == TypeKind::Boolean) && sk == tk)
        return 1;
    if (sk == TypeKind::Nil)
        return tk == TypeKind::Class || tk == TypeKind::Pointer || tk == TypeKind::Proc || tk == TypeKind::DynArray ? 1 : -1;
    // Walks up from the source class. The class itself costs 1 and each ancestor step adds 1, so a
    // parent costs 2; a class that is not an ancestor gives -1.
    if (sk == TypeKind::Class && tk == TypeKind::Class) {
        int depth = 1;
        for (const TPSCompileTimeClass* c = s->Class; c; c = c->Parent, ++depth)
            if (c == target->Class)
                return depth;
        return -1;
    }
    if (sk == TypeKind::Set && tk == TypeKind::Set) {
        // A set with no element type, such as [], converts to any set. Otherwise the element base
        // kinds must match, and enums must share a base.
        if (!s->Elem || !target->Elem)
            return 1;
        const Type* se = s->Elem->Ordinal ? s->Elem->Ordinal : s->Elem;
        const Type* te = target->Elem->Ordinal ? target->Elem->Ordinal : target->Elem;
        if (se->Kind != te->Kind || (se->Kind == TypeKind::Enum && se != te))
            return -1;
        return 1;
    }
    if (sk == TypeKind::DynArray && tk == TypeKind::DynArray)
        return SameType(s->Elem, target->Elem) ? 1 : -1;
    if (sk == TypeKind::Proc && tk == TypeKind::Proc)
        return SameParams(*s->Sig, *target->Sig) && SameType(s->Sig->Result, target->Sig->Result) ? 1 : -1;
    if (sk == TypeKind::Record && tk == TypeKind::Record)
        return s == target ? 0 : -1;
    return -1;
}

// Converts e to target or fails. Identical type pointers return e unchanged, and the branches
// below are tried in order, variant first.
ExprP Checker::Coerce(ExprP e, const Type* target, const SrcPos& pos)
{
    const Type* s = e->T;
    if (s == target)
        return e;
    const int cost = ConvertCost(*e, target);
    if (cost < 0)
        Fail(pos, QStringLiteral("Incompatible types: '%1' and '%2'").arg(target->DisplayName(), s->DisplayName()));
    const TypeKind sk = s->Kind, tk = target->Kind;
    if (tk == TypeKind::Variant)
        return MakeToVariant(std::move(e), target);
    if (sk == TypeKind::Variant)
        return MakeFromVariant(std::move(e), target, pos);
    if (target->IsOrdinal() && s->IsOrdinal()) {
        if (sk == TypeKind::AnsiChar && tk == TypeKind::Char)
            return Fold(MakeAnsiCharToChar(std::move(e), target));
        if (sk == TypeKind::Char && tk == TypeKind::AnsiChar)
            return Fold(MakeCharToAnsiChar(std::move(e), target));
        // A constant going into an integer type is evaluated now with a throwaway Runner and
        // range-checked. 300 into a type whose High is 255 fails, and -1 into UInt64 fails unless
        // the source is UInt64 itself.
        if (e->IsConst() && target->Kind == TypeKind::Integer) {
            Runner r;
            Ctx c{nullptr, nullptr, &r};
            const qint64 v = e->EvalInt(c);
            const bool fits = target->Int == IntKind::U64 ? (s->Int == IntKind::U64 || v >= 0) : (v >= target->Low && v <= target->High);
            if (!fits)
                Fail(pos, QStringLiteral("Constant expression violates subrange bounds"));
            return MakeConstInt(target, v, e->Pos);
        }
        // Same kind, no narrowing and no signed-to-unsigned step means the value only needs
        // relabelling. Anything else gets a real ordinal conversion.
        if (target->Size >= s->Size && !(target->IsUnsigned() && !s->IsUnsigned()) && target->Kind == s->Kind)
            return MakeRetype(std::move(e), target);
        return Fold(MakeOrdConv(std::move(e), target, pos));
    }
    if (tk == TypeKind::Float) {
        if (s->IsInteger())
            return Fold(MakeIntToFloat(std::move(e), target));
        if (sk == TypeKind::Currency)
            return Fold(MakeCurrToFloat(std::move(e), target));
        return MakeRetype(std::move(e), target);
    }
    if (tk == TypeKind::Currency)
        return Fold(MakeToCurrency(std::move(e), target));
    if (tk == TypeKind::String) {
        // A char first becomes a String, then goes on to ansi if the target needs it.
        if (s->IsCharLike())
            e = Fold(MakeCharToStr(std::move(e), TS.TString));
        if (target->Str == StrKind::Ansi && !(e->T->Kind == TypeKind::String && e->T->Str == StrKind::Ansi))
            return Fold(MakeToAnsi(std::move(e), target));
        return MakeRetype(std::move(e), target);
    }
    // nil becomes a nil of the target type.
    if (sk == TypeKind::Nil)
        return MakeNil(target, e->Pos);
    return MakeRetype(std::move(e), target);
}

// Explicit casts are looser than Coerce. Any two ordinals convert, and any object can be cast to
// any class type.
ExprP Checker::CastTo(ExprP e, const Type* target, const SrcPos& pos)
{
    const Type* s = e->T;
    if (SameType(s, target))
        return MakeRetype(std::move(e), target);
    if (target->IsOrdinal() && s->IsOrdinal()) {
        if (target->IsCharLike() && s->IsCharLike())
            return Coerce(std::move(e), target, pos);
        return Fold(MakeOrdConv(std::move(e), target, pos));
    }
    if (target->Kind == TypeKind::Class) {
        if (s->Kind == TypeKind::Nil)
            return MakeNil(target, pos);
        // Only nil or an object can be cast to a class.
        if (s->Kind != TypeKind::Class)
            Fail(pos, QStringLiteral("Invalid typecast"));
        // A cast to THelper always succeeds: it is how scripts reach any member by name.
        const bool helper = target->Class->Name.compare(QLatin1StringView("THelper"), Qt::CaseInsensitive) == 0;
        return MakeClassCast(std::move(e), target, !helper, pos);
    }
    if (target->Kind == TypeKind::Float && s->IsInteger())
        return Coerce(std::move(e), target, pos);
    // Anything else is accepted only if an implicit conversion exists.
    if (ConvertCost(*e, target) >= 0)
        return Coerce(std::move(e), target, pos);
    Fail(pos, QStringLiteral("Invalid typecast"));
}

// Returns e itself when it is an lvalue. Otherwise its value is stored in a new temporary slot of
// its type, so code that needs a storage location can refer to it.
ExprP Checker::Addressable(ExprP e)
{
    if (e->IsLValue())
        return e;
    const Type* t = e->T;
    return MakeTemp(std::move(e), AddTemp(t));
}

// Collects whatever e.DynBases reports into a fresh vector; a node that reports nothing yields an
// empty list.
std::vector<const Expr*> Checker::PinsOf(const Expr& e) const
{
    std::vector<const Expr*> out;
    e.DynBases(out);
    return out;
}

}  // namespace vt::script
