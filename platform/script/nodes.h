#pragma once
// How the checker builds the resolved tree: one factory per kind of node. The node classes
// themselves are private to the runner's sources (run_*.cpp), each specialised for the types it
// handles so that running a node does no type dispatch.

#include "platform/script/program.h"
#include "platform/script/token.h"

#include <memory>
#include <vector>

namespace vt::script {

class TPSCompileTimeClass;

// ---- values --------------------------------------------------------------------------------
ExprP MakeConstInt(const Type* t, qint64 v, CodePos pos);
ExprP MakeConstFloat(const Type* t, double v, CodePos pos);
ExprP MakeConstStr(const Type* t, const QString& v, CodePos pos);
ExprP MakeConstValue(std::shared_ptr<TypedValue> v, CodePos pos);
ExprP MakeNil(const Type* t, CodePos pos);
// Evaluates a constant expression into a value of its type.
std::shared_ptr<TypedValue> EvalConst(const Expr& e);

enum class VarWhere : quint8 { Local, Global, LocalRef, HostPointer };
ExprP MakeVar(VarWhere where, int offset, const Type* t, const SrcPos& pos, bool assignable = true);
// A field of a record that has an address.
ExprP MakeField(ExprP base, const Field& f, const SrcPos& pos);
// Elements: the base has an address (a variable or MakeTemp); the index is checked.
ExprP MakeStaticIndex(ExprP base, ExprP index, const SrcPos& pos);
ExprP MakeDynIndex(ExprP base, ExprP index, const SrcPos& pos);
ExprP MakeOpenIndex(ExprP base, ExprP index, const SrcPos& pos);
// A character of a string (1-based, checked).
ExprP MakeStrChar(ExprP base, ExprP index, const Type* charType, const SrcPos& pos);
// An element of a Variant array.
ExprP MakeVariantIndex(ExprP base, std::vector<ExprP> index, const SrcPos& pos);
// The value of inner kept in the frame slot at offset, so that it has an address.
ExprP MakeTemp(ExprP inner, int offset);

// ---- operators -----------------------------------------------------------------------------
// Integer arithmetic and bit operations (+ - * div mod and or xor shl shr) in t's width.
ExprP MakeIntBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos);
ExprP MakeIntUnary(Tok op, ExprP a, const Type* t, const SrcPos& pos);  // - not
ExprP MakeBoolBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos);  // and or xor
ExprP MakeBoolNot(ExprP a, const SrcPos& pos);
ExprP MakeFloatBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos);  // + - * /
ExprP MakeFloatNeg(ExprP a, const SrcPos& pos);
ExprP MakeCurrBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos);
ExprP MakeCurrNeg(ExprP a, const SrcPos& pos);
enum class CmpKind : quint8 { Int, UInt, Float, Curr, Str, Set, Ref, Proc, Variant };
ExprP MakeCompare(Tok op, ExprP a, ExprP b, CmpKind kind, const Type* boolT, const SrcPos& pos);
ExprP MakeConcat(std::vector<ExprP> parts, const Type* t, const SrcPos& pos);
ExprP MakeSetBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos);  // + - *
ExprP MakeSetIn(ExprP elem, ExprP set, const Type* boolT, const SrcPos& pos);
// [a, b..c]: the elements as pairs (second null for a single element).
ExprP MakeSetCons(const Type* t, std::vector<std::pair<ExprP, ExprP>> items, const SrcPos& pos);
ExprP MakeVariantBinary(Tok op, ExprP a, ExprP b, const Type* t, const SrcPos& pos);
ExprP MakeVariantUnary(Tok op, ExprP a, const Type* t, const SrcPos& pos);
ExprP MakeIs(ExprP obj, const TPSCompileTimeClass* cls, const Type* boolT, const SrcPos& pos);
// "as" and class casts: null stays null; a checked cast raises when the object is not of the
// class.
ExprP MakeClassCast(ExprP obj, const Type* t, bool checked, const SrcPos& pos);
// The object standing for class cls, of type t (a class that stands for classes).
ExprP MakeClassReference(const TPSCompileTimeClass* cls, const Type* t, const SrcPos& pos);

// ---- conversions ---------------------------------------------------------------------------
ExprP MakeIntToFloat(ExprP a, const Type* t);
ExprP MakeToCurrency(ExprP a, const Type* t);
ExprP MakeCurrToFloat(ExprP a, const Type* t);
// An ordinal kept to t's range by its storage (Byte(300) is 44).
ExprP MakeOrdConv(ExprP a, const Type* t, const SrcPos& pos);
// Round or Trunc of a real or currency to Int64.
ExprP MakeFloatToInt(ExprP a, bool round, const Type* t, const SrcPos& pos);
ExprP MakeCharToStr(ExprP a, const Type* t);
// A string kept to what the Windows-1254 code page can hold.
ExprP MakeToAnsi(ExprP a, const Type* t);
ExprP MakeAnsiCharToChar(ExprP a, const Type* t);
ExprP MakeCharToAnsiChar(ExprP a, const Type* t);
// The same value seen as another type of the same representation.
ExprP MakeRetype(ExprP a, const Type* t);
ExprP MakeToVariant(ExprP a, const Type* t);
ExprP MakeFromVariant(ExprP a, const Type* t, const SrcPos& pos);
ExprP MakeProcValue(const RoutineInfo* r, const Type* t, const SrcPos& pos);

// ---- calls ---------------------------------------------------------------------------------
struct ArgSpec {
    ExprP E;
    PassKind Pass = PassKind::Value;
    const Type* ParamT = nullptr;
    // Bases of the dynamic arrays an address argument lies in: kept alive during the call.
    std::vector<const Expr*> Pins;
};
// t: the routine's result type, or the void type for a procedure.
ExprP MakeCallScript(const RoutineInfo* r, std::vector<ArgSpec> args, const Type* t, const SrcPos& pos);
// A host routine, method, constructor or property read; self is null for routines and
// constructors. The argument block lies in the caller's frame at blockOffset.
ExprP MakeCallImport(const Program& prog, int import, ExprP self, std::vector<ArgSpec> args,
                     int blockOffset, const SrcPos& pos);
// An engine routine of the System unit (natives), or a native member (self set; className names
// the class a constructor makes).
ExprP MakeCallNative(const RoutineInfo* r, ExprP self, std::vector<ArgSpec> args, int blockOffset,
                     const Type* t, const SrcPos& pos, const QString& className = QString());
ExprP MakeCallLibrary(const RoutineInfo* r, std::vector<ArgSpec> args, const Type* t, const SrcPos& pos);
// A call through a procedure value.
ExprP MakeCallProcValue(ExprP proc, std::shared_ptr<Signature> sig, std::vector<ArgSpec> args,
                        int blockOffset, const Type* t, const SrcPos& pos);
// The variable passed to an "out" parameter: taking its address for the call clears what
// ClearForOut clears, as the caller does before the routine runs.
ExprP MakeOutArg(ExprP var);
// An automation member used on a Variant: always a script error naming it.
ExprP MakeAutomationCall(const QString& member, const Type* t, const SrcPos& pos);
// [a, b, c] for an open array: the elements in a dynamic array kept at offset.
ExprP MakeArrayCons(const Type* dynT, std::vector<ExprP> items, int offset, const SrcPos& pos);

// ---- intrinsics ----------------------------------------------------------------------------
enum class Intrinsic : quint8 {
    Length, High, Low, Ord, Chr, Succ, Pred, Odd, Abs, Sqr, Round, Trunc, Assigned, Copy, SizeOf,
    Inc, Dec, SetLength, Delete, Insert, Include, Exclude, Exit, Break, Continue, Concat,
};
// Length/High/Low of a string, dynamic or open array at run time.
ExprP MakeLengthOf(ExprP a, Intrinsic which, const Type* t, const SrcPos& pos);
ExprP MakeSuccPred(ExprP a, bool succ, const Type* t, const SrcPos& pos);
ExprP MakeOdd(ExprP a, const Type* boolT, const SrcPos& pos);
ExprP MakeAbs(ExprP a, const Type* t, const SrcPos& pos);
ExprP MakeSqr(ExprP a, const Type* t, const SrcPos& pos);
ExprP MakeAssigned(ExprP a, const Type* boolT, const SrcPos& pos);
ExprP MakeCopyStr(ExprP s, ExprP index, ExprP count, const Type* t, const SrcPos& pos);
ExprP MakeCopyArray(ExprP a, ExprP index, ExprP count, const SrcPos& pos);

// ---- statements ----------------------------------------------------------------------------
StmtP MakeBlock(std::vector<StmtP> body, const SrcPos& pos);
StmtP MakeAssign(ExprP target, ExprP value, const SrcPos& pos);
// target := target + parts..., appending in place.
StmtP MakeAppend(ExprP target, std::vector<ExprP> parts, const SrcPos& pos);
StmtP MakeExprStmt(ExprP e, const SrcPos& pos);
StmtP MakeIf(ExprP cond, StmtP then, StmtP otherwise, const SrcPos& pos);
StmtP MakeWhile(ExprP cond, StmtP body, const SrcPos& pos);
StmtP MakeRepeat(StmtP body, ExprP cond, const SrcPos& pos);
StmtP MakeFor(ExprP var, ExprP from, ExprP to, bool downto, StmtP body, const SrcPos& pos);
struct CaseArm {
    std::vector<std::pair<qint64, qint64>> Ranges;   // ordinal case
    std::vector<std::pair<QString, QString>> Texts;  // string case
    StmtP Body;
};
StmtP MakeCaseOrd(ExprP sel, std::vector<CaseArm> arms, StmtP otherwise, const SrcPos& pos);
StmtP MakeCaseStr(ExprP sel, std::vector<CaseArm> arms, StmtP otherwise, const SrcPos& pos);
struct Handler {
    const TPSCompileTimeClass* Class = nullptr;  // null: catches anything (bare except)
    int VarOffset = -1;                          // the handler's variable, when named
    StmtP Body;
};
StmtP MakeTryExcept(StmtP body, std::vector<Handler> handlers, StmtP otherwise, const SrcPos& pos);
StmtP MakeTryFinally(StmtP body, StmtP fin, const SrcPos& pos);
StmtP MakeRaise(ExprP obj, const SrcPos& pos);  // null: raise the exception being handled
StmtP MakeFlow(Flow f, const SrcPos& pos);
// obj.Prop[index] := value through a host helper (import) or an engine member (native).
StmtP MakePropWrite(const Program& prog, int import, const RoutineInfo* native, ExprP self,
                    std::vector<ArgSpec> args, int blockOffset, const SrcPos& pos);
// with obj do body: keeps obj in the frame slot (its address when byAddress) while body runs,
// and keeps alive the dynamic arrays that address lies in.
StmtP MakeWith(ExprP obj, int slot, bool byAddress, StmtP body, const SrcPos& pos);
StmtP MakeStrCharWrite(ExprP str, ExprP index, ExprP value, const SrcPos& pos);
StmtP MakeVariantIndexWrite(ExprP base, std::vector<ExprP> index, ExprP value, const SrcPos& pos);
StmtP MakeIncDec(ExprP var, ExprP amount, bool inc, const SrcPos& pos);
StmtP MakeSetLength(ExprP var, ExprP len, const SrcPos& pos);
StmtP MakeDelete(ExprP str, ExprP index, ExprP count, const SrcPos& pos);
StmtP MakeInsert(ExprP src, ExprP str, ExprP index, const SrcPos& pos);
StmtP MakeIncludeExclude(ExprP set, ExprP elem, bool include, const SrcPos& pos);

}  // namespace vt::script
