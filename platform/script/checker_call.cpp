// Members, indexing, calls (overloads, argument passing), properties and the built-in routines.
#include "platform/script/checker.h"

#include "platform/script/compiler.h"
#include "platform/script/runner.h"

#include <limits>

namespace vt::script {

namespace {

// Null for a null type and for any type that is not a class.
const TPSCompileTimeClass* ClassOf(const Type* t)
{
    return t && t->Kind == TypeKind::Class ? t->Class : nullptr;
}

// An integer constant lies in the range of the integer type it would be passed as (what Coerce
// insists on).
bool ConstantFits(const Expr& e, const Type* target)
{
    // Only an integer constant passed to an integer type is checked. Every other pair counts as
    // fitting.
    if (target->Kind != TypeKind::Integer || !e.T->IsInteger() || !e.IsConst())
        return true;
    try {
        // The constant is evaluated with a runner of its own and no frame, since a constant needs
        // neither.
        Runner r;
        Ctx c{nullptr, nullptr, &r};
        const qint64 v = e.EvalInt(c);
        // An unsigned 64-bit target takes an unsigned constant or a non-negative one. Any other
        // target needs the value within Low..High; with a range of 0..255, 300 does not fit.
        return target->Int == IntKind::U64 ? (e.T->Int == IntKind::U64 || v >= 0) : (v >= target->Low && v <= target->High);
    } catch (const std::exception&) {
        // A constant that fails to evaluate is not ruled out here; the call that follows meets the
        // error.
        return true;  // left for the call itself to report
    }
}

}  // namespace

// A callable base, as in F.X where F is a parameterless function, is first made a value and then
// looked into. A type name gives only its constructors, with E left null, which is how CallMethod
// tells a constructor call. In a class, a property is looked for before methods, so a property
// hides methods of the same name.
Operand Checker::MemberOf(Operand base, const QString& name, const SrcPos& pos)
{
    if (base.K == Operand::RoutineSet || base.K == Operand::Builtin || base.K == Operand::MethodSet ||
        base.K == Operand::Property || base.K == Operand::Automation) {
        const SrcPos p = base.Pos;
        Operand v;
        v.K = Operand::Value;
        v.Pos = p;
        v.E = ToValue(std::move(base));
        base = std::move(v);
    }
    Operand op;
    op.Pos = pos;
    op.Name = name;
    if (base.K == Operand::TypeRef) {
        const TPSCompileTimeClass* cls = ClassOf(base.T);
        if (!cls)
            Fail(pos, QStringLiteral("Unknown member '%1'").arg(name));
        op.Methods = cls->FindMethods(name);
        // Only the first method of the name is checked for being a constructor.
        if (op.Methods.empty() || !op.Methods[0]->IsConstructor)
            Fail(pos, QStringLiteral("Constructor expected: '%1.%2'").arg(cls->Name, name));
        op.K = Operand::MethodSet;
        op.Class = cls;
        return op;
    }
    const Type* t = base.E->T;
    switch (t->Kind) {
    case TypeKind::Record: {
        const Field* f = t->FindField(name);
        if (!f)
            Fail(pos, QStringLiteral("Unknown field '%1'").arg(name));
        op.K = Operand::Value;
        // A field is reached through the record's address, so the base must be addressable.
        op.E = MakeField(Addressable(std::move(base.E)), *f, pos);
        return op;
    }
    case TypeKind::Class: {
        const TPSCompileTimeClass* cls = t->Class;
        if (const TPSPropertyDecl* p = cls->FindProperty(name)) {
            op.K = Operand::Property;
            op.Prop = p;
            op.Class = cls;
            op.E = std::move(base.E);
            return op;
        }
        op.Methods = cls->FindMethods(name);
        if (op.Methods.empty())
            Fail(pos, QStringLiteral("Unknown member '%1' of class '%2'").arg(name, cls->Name));
        op.K = Operand::MethodSet;
        op.Class = cls;
        op.E = std::move(base.E);
        return op;
    }
    case TypeKind::Variant:
        // A member of an automation object: late bound, so it compiles and fails when run.
        op.K = Operand::Automation;
        return op;
    default: break;
    }
    Fail(pos, QStringLiteral("Record, object or class type required"));
}

// Kids[0] is the base and the rest are indexes. With a[i, j], the indexes are applied left to
// right, each to the result of the one before.
Operand Checker::IndexOf(Operand base, const AExpr& e)
{
    std::vector<const AExpr*> index;
    for (size_t i = 1; i < e.Kids.size(); ++i)
        index.push_back(e.Kids[i].get());
    Operand op;
    op.Pos = e.Pos;
    op.K = Operand::Value;
    // An indexed property takes all the indexes in one read.
    if (base.K == Operand::Property && !base.Prop->Index.empty()) {
        op.E = ReadProperty(std::move(base), index, e.Pos);
        return op;
    }
    ExprP b = ToValue(std::move(base));
    const Type* t = b->T;
    // Brackets on an object read its default property with the indexes.
    if (t->Kind == TypeKind::Class) {
        const TPSPropertyDecl* p = t->Class->FindDefaultProperty();
        if (!p)
            Fail(e.Pos, QStringLiteral("Class '%1' has no default property").arg(t->Class->Name));
        Operand prop;
        prop.K = Operand::Property;
        prop.Prop = p;
        prop.Class = t->Class;
        prop.E = std::move(b);
        prop.Pos = e.Pos;
        op.E = ReadProperty(std::move(prop), index, e.Pos);
        return op;
    }
    // Every index of a Variant is converted to Integer and goes into a single node.
    if (t->Kind == TypeKind::Variant) {
        std::vector<ExprP> idx;
        for (const AExpr* a : index)
            idx.push_back(Coerce(CheckExpr(*a), TS.TInteger, a->Pos));
        op.E = MakeVariantIndex(std::move(b), std::move(idx), e.Pos);
        return op;
    }
    // Each index takes off one level, so a[i, j] on an array of arrays is a[i][j].
    for (const AExpr* a : index) {
        const Type* bt = b->T;
        switch (bt->Kind) {
        case TypeKind::String:
            b = MakeStrChar(std::move(b), Coerce(CheckExpr(*a), TS.TInteger, a->Pos),
                            bt->Str == StrKind::Ansi ? TS.TAnsiChar : TS.TChar, e.Pos);
            break;
        case TypeKind::StaticArray:
            // The index is checked and converted against the array's own index type, so an array
            // indexed by an enumeration takes its values.
            b = MakeStaticIndex(Addressable(std::move(b)), Coerce(CheckExpr(*a, bt->Index), bt->Index, a->Pos), e.Pos);
            break;
        case TypeKind::DynArray:
            b = MakeDynIndex(Addressable(std::move(b)), Coerce(CheckExpr(*a), TS.TInt64, a->Pos), e.Pos);
            break;
        case TypeKind::OpenArray:
            b = MakeOpenIndex(Addressable(std::move(b)), Coerce(CheckExpr(*a), TS.TInt64, a->Pos), e.Pos);
            break;
        default: Fail(e.Pos, QStringLiteral("Array type required"));
        }
    }
    op.E = std::move(b);
    return op;
}

int Checker::ImportFor(ImportDecl::Kind k, const TPSCompileTimeClass* cls, const QString& name,
                       std::shared_ptr<Signature> sig, const void* key)
{
    // Kind, key address and class identify an import. A method called from many places is declared
    // only once, and the index of the first declaration is returned.
    const QString id = QStringLiteral("%1:%2:%3").arg(int(k)).arg(quintptr(key)).arg(quintptr(cls));
    auto it = FImportIndex.find(id);
    if (it != FImportIndex.end())
        return it.value();
    ImportDecl d;
    d.K = k;
    d.Name = name;
    d.Class = cls;
    d.Sig = std::move(sig);
    d.Layout = LayoutFor(*d.Sig);
    // Procedures, methods without a result, and property readers and writers are marked Forward.
    // Functions, methods with a result, and constructors are not.
    d.Forward = ((k == ImportDecl::Routine || k == ImportDecl::Method) && !d.Sig->Result) || k == ImportDecl::PropRead ||
                k == ImportDecl::PropWrite;
    FProg.Imports.push_back(std::move(d));
    const int index = int(FProg.Imports.size() - 1);
    FImportIndex.insert(id, index);
    return index;
}

// With report false, a mismatch returns false, and the summed conversion cost weighs the
// overloads. With report true, a mismatch ends in Fail. Only value parameters and the items of
// array constructors add to the cost; var parameters need identical types and add nothing.
bool Checker::BuildArgs(const Signature& sig, const std::vector<const AExpr*>& args, std::vector<ArgSpec>& out,
                        const SrcPos& pos, bool report, int* cost)
{
    auto mismatch = [&](const SrcPos& p, const QString& text) {
        if (report)
            Fail(p, text);
        return false;
    };
    // Too many arguments fail at once. Too few are filled from defaults below.
    if (args.size() > sig.Params.size())
        return mismatch(pos, QStringLiteral("Too many actual parameters"));
    int total = 0;
    out.clear();
    for (size_t i = 0; i < sig.Params.size(); ++i) {
        const ParamInfo& p = sig.Params[i];
        ArgSpec a;
        a.ParamT = p.T;
        a.Pass = PassKindOf(p);
        // A missing argument takes the parameter's default value, always passed by value, whatever
        // the parameter's mode.
        if (i >= args.size()) {
            if (!p.Default)
                return mismatch(pos, QStringLiteral("Not enough actual parameters"));
            a.E = MakeConstValue(p.Default, pos);
            a.Pass = PassKind::Value;
            out.push_back(std::move(a));
            continue;
        }
        const AExpr& arg = *args[i];
        switch (a.Pass) {
        case PassKind::Pointer: {
            ExprP e = CheckExpr(arg, p.T);
            // A const parameter passed by address accepts a converted value, made addressable.
            if (p.Mode == ParamMode::Const) {
                if (!SameType(e->T, p.T))
                    e = Coerce(std::move(e), p.T, arg.Pos);
                a.E = Addressable(std::move(e));
                break;
            }
            if (!e->IsLValue())
                return mismatch(arg.Pos, QStringLiteral("Variable required"));
            if (!SameType(e->T, p.T))
                return mismatch(arg.Pos, QStringLiteral("Types of actual and formal var parameters must be identical"));
            // A var or out argument keeps the list of pins that PinsOf returns for it.
            a.Pins = PinsOf(*e);
            // An out parameter of a type that OutClears selects is wrapped by MakeOutArg.
            a.E = p.Mode == ParamMode::Out && OutClears(p.T) ? MakeOutArg(std::move(e)) : std::move(e);
            break;
        }
        case PassKind::OpenArray: {
            const Type* elem = p.T->Elem;
            // A constructor such as [a, b] becomes a dynamic array of the element type built in a
            // temporary slot of the frame. Each item adds its conversion cost.
            if (arg.K == AExpr::SetCons) {
                std::vector<ExprP> items;
                for (const AExprP& k : arg.Kids) {
                    if (k->K == AExpr::Range)
                        return mismatch(k->Pos, QStringLiteral("Ranges are not allowed in an array constructor"));
                    ExprP x = CheckExpr(*k, elem);
                    const int c = ConvertCost(*x, elem);
                    if (c < 0)
                        return mismatch(k->Pos, QStringLiteral("Incompatible types: '%1' and '%2'").arg(elem->DisplayName(), x->T->DisplayName()));
                    total += c;
                    items.push_back(Coerce(std::move(x), elem, k->Pos));
                }
                const Type* dynT = TS.DynArrayOf(elem);
                a.E = MakeArrayCons(dynT, std::move(items), AddTemp(dynT), arg.Pos);
                break;
            }
            ExprP e = CheckExpr(arg);
            const Type* et = e->T;
            // An array of const takes a constructor or an array of const passed on. Its items travel
            // as Variants here, yet it and an array of Variants are not passed for each other:
            // Delphi's array of const holds TVarRec, not Variant.
            if (p.T->ArrayOfConst) {
                if (et->Kind != TypeKind::OpenArray || !et->ArrayOfConst)
                    return mismatch(arg.Pos, QStringLiteral("Array constructor expected"));
                a.E = Addressable(std::move(e));
                break;
            }
            // Any other array passes when its element type is the same and it is not an array of
            // const.
            const bool fits = (et->Kind == TypeKind::DynArray || et->Kind == TypeKind::StaticArray ||
                               et->Kind == TypeKind::OpenArray) &&
                              SameType(et->Elem, elem) && !et->ArrayOfConst;
            if (!fits)
                return mismatch(arg.Pos, QStringLiteral("Incompatible types: '%1' and '%2'").arg(p.T->DisplayName(), et->DisplayName()));
            a.E = Addressable(std::move(e));
            break;
        }
        case PassKind::Value: {
            ExprP e = CheckExpr(arg, p.T);
            const int c = ConvertCost(*e, p.T);
            if (c < 0)
                return mismatch(arg.Pos, QStringLiteral("Incompatible types: '%1' and '%2'").arg(p.T->DisplayName(), e->T->DisplayName()));
            // While overloads are weighed, a constant out of a parameter's range rules that
            // overload out instead of failing the call.
            if (!report && !ConstantFits(*e, p.T))
                return false;
            total += c;
            // The cost is measured before conversion, since Coerce changes the expression's type.
            a.E = Coerce(std::move(e), p.T, arg.Pos);
            break;
        }
        }
        out.push_back(std::move(a));
    }
    // The cost is written only when every argument matched.
    if (cost)
        *cost = total;
    return true;
}

ExprP Checker::CallOf(RoutineInfo* r, std::vector<ArgSpec> args, const SrcPos& pos)
{
    // A procedure's call has the Void type.
    const Type* rt = r->Sig->Result ? r->Sig->Result : TS.TVoid;
    switch (r->K) {
    case RoutineInfo::Script: return MakeCallScript(r, std::move(args), rt, pos);
    case RoutineInfo::Import: {
        // Setting ImportIndex each time is harmless, because ImportFor keyed on r gives back the
        // same index.
        r->ImportIndex = ImportFor(ImportDecl::Routine, nullptr, r->Name, r->Sig, r);
        // A block of the frame is reserved for the callee's argument layout.
        const int block = AddBlock(FProg.Imports[size_t(r->ImportIndex)].Layout);
        return MakeCallImport(FProg, r->ImportIndex, nullptr, std::move(args), block, pos);
    }
    case RoutineInfo::Engine: return MakeCallNative(r, nullptr, std::move(args), AddBlock(r->Layout), rt, pos);
    case RoutineInfo::External: return MakeCallLibrary(r, std::move(args), rt, pos);
    }
    return nullptr;
}

ExprP Checker::CallRoutines(const std::vector<RoutineInfo*>& cands, const std::vector<const AExpr*>& args, const SrcPos& pos)
{
    // A single candidate skips the weighing, so its mismatches are reported by the final BuildArgs
    // with their own message.
    RoutineInfo* best = cands[0];
    if (cands.size() > 1) {
        int bestCost = std::numeric_limits<int>::max();
        best = nullptr;
        for (RoutineInfo* r : cands) {
            std::vector<ArgSpec> tmp;
            int cost = 0;
            // Only a strictly lower cost wins, so of equal costs the routine declared first is
            // kept.
            if (BuildArgs(*r->Sig, args, tmp, pos, false, &cost) && cost < bestCost) {
                best = r;
                bestCost = cost;
            }
        }
        if (!best)
            Fail(pos, QStringLiteral("There is no overloaded version of '%1' that can be called with these arguments").arg(cands[0]->Name));
    }
    std::vector<ArgSpec> built;
    // The trial argument lists are thrown away, and the winner's arguments are built again with
    // report set.
    BuildArgs(*best->Sig, args, built, pos, true, nullptr);
    return CallOf(best, std::move(built), pos);
}

ExprP Checker::CallMethod(Operand m, const std::vector<const AExpr*>& args, const SrcPos& pos)
{
    // Chosen the same way as in CallRoutines, by the lowest total cost and then the first
    // declared.
    const TPSMethodDecl* best = m.Methods[0];
    if (m.Methods.size() > 1) {
        int bestCost = std::numeric_limits<int>::max();
        best = nullptr;
        for (const TPSMethodDecl* d : m.Methods) {
            std::vector<ArgSpec> tmp;
            int cost = 0;
            if (BuildArgs(*d->Sig, args, tmp, pos, false, &cost) && cost < bestCost) {
                best = d;
                bestCost = cost;
            }
        }
        if (!best)
            Fail(pos, QStringLiteral("There is no overloaded version of '%1' that can be called with these arguments").arg(m.Name));
    }
    // A constructor reached through a type name has no object. Any other method reached that way
    // has none either and fails the next check.
    if (best->IsConstructor && m.E)
        Fail(pos, QStringLiteral("Constructors are called on a class, not on an object"));
    if (!best->IsConstructor && !m.E)
        Fail(pos, QStringLiteral("Method '%1' needs an object").arg(best->Name));
    std::vector<ArgSpec> built;
    BuildArgs(*best->Sig, args, built, pos, true, nullptr);
    ExprP obj = std::move(m.E);
    if (best->Native) {
        // A native constructor gives the class type of the class it was called on.
        const Type* rt = best->IsConstructor ? m.Class->ClassT : (best->Sig->Result ? best->Sig->Result : TS.TVoid);
        return MakeCallNative(best->Native, std::move(obj), std::move(built), AddBlock(best->Native->Layout), rt, pos,
                              best->IsConstructor ? m.Class->Name : QString());
    }
    std::shared_ptr<Signature> sig = best->Sig;
    if (best->IsConstructor) {
        // The signature is copied before its result is set to the class type, so the declaration's
        // own signature is left as it is.
        sig = std::make_shared<Signature>(*best->Sig);
        sig->Result = m.Class->ClassT;
    }
    const int import = ImportFor(best->IsConstructor ? ImportDecl::Constructor : ImportDecl::Method, m.Class, best->Name,
                                 sig, best);
    return MakeCallImport(FProg, import, std::move(obj), std::move(built), AddBlock(FProg.Imports[size_t(import)].Layout), pos);
}

ExprP Checker::ReadProperty(Operand p, std::vector<const AExpr*> index, const SrcPos& pos)
{
    const TPSPropertyDecl* prop = p.Prop;
    // Both the read-only and the read-write access pass here.
    if (prop->Access == iptW)
        Fail(pos, QStringLiteral("Property '%1' is write-only").arg(prop->Name));
    // An indexed property needs exactly as many indexes as it declares.
    if (index.size() != prop->Index.size())
        Fail(pos, index.size() < prop->Index.size() ? QStringLiteral("Not enough actual parameters")
                                                     : QStringLiteral("Too many actual parameters"));
    std::vector<ArgSpec> args;
    auto sig = std::make_shared<Signature>();
    for (size_t i = 0; i < index.size(); ++i) {
        // The import's signature is built from the index types, with parameters named Index0,
        // Index1 and so on, and the property type as the result.
        sig->Params.push_back(ParamInfo{QStringLiteral("Index%1").arg(i), ParamMode::Value, prop->Index[i], nullptr});
        ArgSpec a;
        a.ParamT = prop->Index[i];
        a.E = Coerce(CheckExpr(*index[i], prop->Index[i]), prop->Index[i], index[i]->Pos);
        args.push_back(std::move(a));
    }
    sig->Result = prop->T;
    if (prop->NativeRead)
        return MakeCallNative(prop->NativeRead, std::move(p.E), std::move(args), AddBlock(prop->NativeRead->Layout), prop->T, pos);
    const int import = ImportFor(ImportDecl::PropRead, p.Class, prop->Name, sig, prop);
    return MakeCallImport(FProg, import, std::move(p.E), std::move(args), AddBlock(FProg.Imports[size_t(import)].Layout), pos);
}

StmtP Checker::WriteProperty(Operand p, std::vector<const AExpr*> index, ExprP value, const SrcPos& pos)
{
    const TPSPropertyDecl* prop = p.Prop;
    if (prop->Access == iptR)
        Fail(pos, QStringLiteral("Property '%1' is read-only").arg(prop->Name));
    if (index.size() != prop->Index.size())
        Fail(pos, index.size() < prop->Index.size() ? QStringLiteral("Not enough actual parameters")
                                                     : QStringLiteral("Too many actual parameters"));
    std::vector<ArgSpec> args;
    auto sig = std::make_shared<Signature>();
    // The value is the first parameter, ahead of the indexes, matching the order of args.
    sig->Params.push_back(ParamInfo{QStringLiteral("Value"), ParamMode::Value, prop->T, nullptr});
    ArgSpec v;
    v.ParamT = prop->T;
    v.E = Coerce(std::move(value), prop->T, pos);
    args.push_back(std::move(v));
    for (size_t i = 0; i < index.size(); ++i) {
        sig->Params.push_back(ParamInfo{QStringLiteral("Index%1").arg(i), ParamMode::Value, prop->Index[i], nullptr});
        ArgSpec a;
        a.ParamT = prop->Index[i];
        a.E = Coerce(CheckExpr(*index[i], prop->Index[i]), prop->Index[i], index[i]->Pos);
        args.push_back(std::move(a));
    }
    if (prop->NativeWrite)
        return MakePropWrite(FProg, -1, prop->NativeWrite, std::move(p.E), std::move(args), AddBlock(prop->NativeWrite->Layout), pos);
    const int import = ImportFor(ImportDecl::PropWrite, p.Class, prop->Name, sig, prop);
    return MakePropWrite(FProg, import, nullptr, std::move(p.E), std::move(args), AddBlock(FProg.Imports[size_t(import)].Layout), pos);
}

ExprP Checker::CallOperand(Operand callee, const std::vector<const AExpr*>& args, const SrcPos& pos, StmtP* asStmt)
{
    switch (callee.K) {
    case Operand::RoutineSet: return CallRoutines(callee.Routines, args, pos);
    case Operand::Builtin: return CallBuiltin(callee.Intr, args, pos, asStmt);
    case Operand::MethodSet: return CallMethod(std::move(callee), args, pos);
    case Operand::TypeRef:
        // A cast such as Integer(x) takes exactly one value.
        if (args.size() != 1)
            Fail(pos, QStringLiteral("A type cast takes one value"));
        return CastTo(CheckExpr(*args[0]), callee.T, pos);
    case Operand::Automation:
        // The arguments are checked for errors, but only the name and the Variant type reach the
        // node.
        for (const AExpr* a : args)
            CheckExpr(*a);
        return MakeAutomationCall(callee.Name, TS.TVariant, pos);
    // A property takes [ ] for its indexes, never parentheses.
    case Operand::Property: Fail(pos, QStringLiteral("Properties are indexed with [ ]"));
    case Operand::Value:
        // A value of procedural type is called through its own signature, and the arguments are
        // reported as for a routine.
        if (callee.E->T->Kind == TypeKind::Proc) {
            std::shared_ptr<Signature> sig = callee.E->T->Sig;
            std::vector<ArgSpec> built;
            BuildArgs(*sig, args, built, pos, true, nullptr);
            const Type* rt = sig->Result ? sig->Result : TS.TVoid;
            return MakeCallProcValue(std::move(callee.E), sig, std::move(built), AddBlock(LayoutFor(*sig)), rt, pos);
        }
        break;
    case Operand::None: break;
    }
    // Reached by None, by a value that is not procedural, and by a type cast given other than one
    // argument.
    Fail(pos, QStringLiteral("Procedure or function expected"));
}

}  // namespace vt::script
