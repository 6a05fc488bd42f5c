/*
 * Runs compiled script programs against host bindings. Run-time classes keep their constructors,
 * methods and property helpers in hashes keyed by upper-cased names. LoadData resolves each import
 * of the program, either against the executor's own function table or against the class importer
 * by walking the compile-time class chain. It then hands the resulting bindings, zeroed global
 * storage and pointer-variable slots to the Runner. RunScript and Invoke set up a frame and
 * execute statements, and they turn failures into the stored error state. Method values hold a
 * weak reference to FLife, which each load or clear replaces, so method values made for an old
 * program stop calling anything.
 */
#include "platform/script/exec.h"

#include "platform/script/classes.h"
#include "platform/script/convert.h"
#include "platform/script/program.h"
#include "platform/script/runner.h"
#include "platform/script/scriptref.h"
#include "platform/script/values.h"

#include <cstring>
#include <typeinfo>

namespace vt::script {

namespace {

// Every name lookup in this file goes through this, so "getName", "GETNAME" and "GetName" all
// reach the same entry.
QString Up(const QString& s)
{
    return s.toUpper();
}

}  // namespace

// ---- run-time classes ----

void TPSRuntimeClass::RegisterConstructor(const QString& AName, TPSNativeProc AProc)
{
    FConstructors.insert(Up(AName), std::move(AProc));
}

void TPSRuntimeClass::RegisterMethod(const QString& AName, TPSNativeProc AProc)
{
    FMethods.insert(Up(AName), std::move(AProc));
}

// An empty reader or writer is not stored, so the Find for that side returns null and LoadData
// fails any script that uses the missing side.
void TPSRuntimeClass::RegisterPropertyHelper(TPSNativeProc ARead, TPSNativeProc AWrite, const QString& AName)
{
    if (ARead)
        FReaders.insert(Up(AName), std::move(ARead));
    if (AWrite)
        FWriters.insert(Up(AName), std::move(AWrite));
}

void TPSRuntimeClass::AllowNilSelf(const QString& AName)
{
    FNilSelf.insert(Up(AName));
}

bool TPSRuntimeClass::NilSelfAllowed(const QString& AName) const
{
    return FNilSelf.contains(Up(AName));
}

// The returned pointer points into the hash; LoadData copies the procedure out straight away, so
// later registrations cannot invalidate a binding.
const TPSNativeProc* TPSRuntimeClass::FindConstructor(const QString& AName) const
{
    auto it = FConstructors.constFind(Up(AName));
    return it == FConstructors.cend() ? nullptr : &it.value();
}

const TPSNativeProc* TPSRuntimeClass::FindMethod(const QString& AName) const
{
    auto it = FMethods.constFind(Up(AName));
    return it == FMethods.cend() ? nullptr : &it.value();
}

const TPSNativeProc* TPSRuntimeClass::FindPropertyRead(const QString& AName) const
{
    auto it = FReaders.constFind(Up(AName));
    return it == FReaders.cend() ? nullptr : &it.value();
}

const TPSNativeProc* TPSRuntimeClass::FindPropertyWrite(const QString& AName) const
{
    auto it = FWriters.constFind(Up(AName));
    return it == FWriters.cend() ? nullptr : &it.value();
}

// Asking again for an existing name returns the same class with its members kept; the template
// overload then only replaces CppType.
TPSRuntimeClass* TPSRuntimeClassImporter::Add(const QString& AClassName)
{
    if (TPSRuntimeClass* c = FindClass(AClassName))
        return c;
    // Each class is held by a unique_ptr, so its address stays fixed while the vector grows;
    // FIndex and the bindings' records hold raw pointers to it.
    FClasses.push_back(std::make_unique<TPSRuntimeClass>(AClassName));
    FIndex.insert(Up(AClassName), FClasses.back().get());
    return FClasses.back().get();
}

TPSRuntimeClass* TPSRuntimeClassImporter::FindClass(const QString& AClassName) const
{
    return FIndex.value(Up(AClassName));
}

// A linear scan that compares exact types, so an object of a C++ subclass whose type is not
// registered gives no class; when several classes share a type, the first one added wins.
const TPSRuntimeClass* TPSRuntimeClassImporter::FindByCppType(const std::type_info& AType) const
{
    for (const auto& c : FClasses)
        if (c->CppType && *c->CppType == AType)
            return c.get();
    return nullptr;
}

void TPSRuntimeClassImporter::Clear()
{
    FClasses.clear();
    FIndex.clear();
}

// ---- executor ----

TPSExec::TPSExec() : FRunner(std::make_unique<Runner>())
{
    FRunner->Exec = this;
    // Lets the runner name a script object's class by its C++ type; it gives an empty name when
    // the object reports no type or no class registered that type.
    FRunner->ClassNameOf = [this](const TScriptRef& o) -> QString {
        const std::type_info* t = o.CppType();
        const TPSRuntimeClass* c = t ? FImporter.FindByCppType(*t) : nullptr;
        return c ? c->ClassName() : QString();
    };
}

// Records go first, so the engine-wide CurrentExternalProc cannot point at freed memory; globals
// are released here because their finalisation needs FProg's list of managed values, and FProg is
// still alive in the destructor body.
TPSExec::~TPSExec()
{
    ForgetRecords();
    ReleaseGlobals();
}

void TPSExec::ForgetRecords()
{
    // The engine-wide latest record must not outlive the record (and the class) it names.
    for (const auto& rec : FRecs)
        if (CurrentExternalProc == rec.get())
            CurrentExternalProc = nullptr;
    FRecs.clear();
}

// Each managed global (offset, type) is finalised before its storage is freed; without a program
// there is no list, and the bytes are simply dropped.
void TPSExec::ReleaseGlobals()
{
    if (FProg && FGlobals)
        for (const auto& [off, t] : FProg->Globals.Managed)
            FinalizeValue(t, FGlobals.get() + off);
    FGlobals.reset();
}

// Replacing FLife with nothing expires every method value given out, so CallMethodVar returns
// Unassigned for them. The records in FRecs stay until the next LoadData.
void TPSExec::Clear()
{
    ReleaseGlobals();
    FProg.reset();
    FLife.reset();
    FRunner->Prog = nullptr;
    FRunner->Globals = nullptr;
    FRunner->Imports.clear();
    FRunner->PointerVars.clear();
    FInitDone = false;
    SetError(erNoError, QString(), SrcPos());
}

void TPSExec::RegisterFunctionName(const QString& AName, TPSNativeProc AProc)
{
    FFunctions.insert(Up(AName), std::move(AProc));
}

// Every call drops the exception object, so a caller that wants to keep one must set it after
// this.
void TPSExec::SetError(TPSError code, const QString& text, const SrcPos& pos)
{
    FErrorCode = code;
    FErrorText = text;
    FErrorPos = pos;
    FErrorObject.reset();
}

// Clear runs first, so a failed load leaves the executor with no program. The bindings are pushed
// in the program's import order, so binding i answers import i.
bool TPSExec::LoadData(std::shared_ptr<Program> AProgram)
{
    Clear();
    if (!AProgram)
        return false;
    std::vector<ImportBinding> bindings;
    ForgetRecords();
    for (const ImportDecl& d : AProgram->Imports) {
        ImportBinding b;
        auto rec = std::make_unique<TPSExternalProcRec>();
        rec->Name = d.Name;
        const TPSNativeProc* fn = nullptr;
        if (d.K == ImportDecl::Routine) {
            auto it = FFunctions.constFind(Up(d.Name));
            if (it != FFunctions.cend())
                fn = &it.value();
        } else {
            // The class the script names, then its parents, as the compiler knows them.
            for (const TPSCompileTimeClass* c = d.Class; c && !fn; c = c->Parent) {
                const TPSRuntimeClass* rc = FImporter.FindClass(c->Name);
                if (!rc)
                    continue;
                switch (d.K) {
                case ImportDecl::Method: fn = rc->FindMethod(d.Name); break;
                case ImportDecl::Constructor: fn = rc->FindConstructor(d.Name); break;
                case ImportDecl::PropRead: fn = rc->FindPropertyRead(d.Name); break;
                default: fn = rc->FindPropertyWrite(d.Name); break;
                }
                if (fn) {
                    rec->SoruceClass = rc;
                    // A property write never skips the nil-object check, even when AllowNilSelf
                    // named that property.
                    b.NilSelfOk = d.K != ImportDecl::PropWrite && rc->NilSelfAllowed(d.Name);
                }
            }
        }
        if (!fn) {
            // Example: a missing method Bar of class TFoo gives "Cannot import 'TFoo.Bar'"; a
            // missing plain routine gives just its name.
            SetError(erCannotImport,
                     QStringLiteral("Cannot import '%1'").arg(d.Class ? d.Class->Name + u'.' + d.Name : d.Name), SrcPos());
            return false;
        }
        b.Fn = *fn;
        b.Rec = rec.get();
        FRecs.push_back(std::move(rec));
        bindings.push_back(std::move(b));
    }
    FProg = std::move(AProgram);
    // At least one byte, so the buffer exists even for a program with no globals; it is zeroed
    // before the managed values are initialised.
    FGlobals = std::make_unique<quint8[]>(size_t(std::max(FProg->Globals.Size, 1)));
    std::memset(FGlobals.get(), 0, size_t(std::max(FProg->Globals.Size, 1)));
    for (const auto& [off, t] : FProg->Globals.Managed)
        InitValue(t, FGlobals.get() + off);
    FRunner->Prog = FProg.get();
    FRunner->Globals = FGlobals.get();
    FRunner->Imports = std::move(bindings);
    // Pointer variables start unbound; GetVar answers invalid for them until SetPointerToData
    // binds host memory.
    FRunner->PointerVars.assign(size_t(FProg->PointerVarCount), nullptr);
    // A fresh life token: method values taken from the previous program hold the old one and have
    // now expired.
    FLife = std::make_shared<int>(0);
    return true;
}

QString TPSExec::ExceptionModule() const
{
    // Module index 0, and any index past the module list, give an empty name.
    return FProg && FErrorPos.Module > 0 && FErrorPos.Module < FProg->Modules.size() ? FProg->Modules[FErrorPos.Module]
                                                                                     : QString();
}

QString TPSExec::LastErrorText() const
{
    if (FErrorCode == erNoError)
        return QString();
    // Example: an error at row 3, column 5 of module Main gives "[Runtime Error] Main(3:5): text".
    return QStringLiteral("[Runtime Error] %1(%2:%3): %4")
        .arg(ExceptionModule(), QString::number(FErrorPos.Row), QString::number(FErrorPos.Col), FErrorText);
}

bool TPSExec::RunScript()
{
    SetError(erNoError, QString(), SrcPos());
    if (!FProg) {
        // The code stays erNoError, so LastErrorText is empty here and only ExceptionString
        // carries the text.
        SetError(erNoError, QStringLiteral("No program is loaded"), SrcPos());
        return false;
    }
    Runner& r = *FRunner;
    // Clearing the flag at the start keeps a Stop issued before this run from ending it.
    r.StopRequested.store(false);
    const TKeepFromScripts kept(FKeptWhileRunning);
    r.BeginRun();
    // EndRun runs on every way out of this function, including the error paths.
    struct End {
        Runner& R;
        ~End() { R.EndRun(); }
    } end{r};
    const SourceReadScope source(FProg->Source);
    try {
        FrameGuard frame(r, FProg->MainLayout, FProg->MainLayout.Size);
        Ctx c{frame.F, FGlobals.get(), &r};
        if (!FInitDone) {
            // Set before the initialisers run, so initialisers that fail are not run again by the
            // next RunScript.
            FInitDone = true;
            for (const StmtP& s : FProg->Init)
                s->Exec(c);
        }
        if (FProg->Main)
            FProg->Main->Exec(c);
        return true;
    } catch (const ScriptStopped&) {
        SetError(erStopped, QStringLiteral("Script stopped"), r.Pos());
    } catch (const Exception& e) {
        const auto* se = dynamic_cast<const EScriptError*>(&e);
        // The error's own position is used when it has a row; otherwise the runner's current
        // position is used.
        SetError(ErrorCodeOf(e), e.Message(), se && se->Pos.Row > 0 ? se->Pos : r.Pos());
        // Stored after SetError, which would otherwise drop it; the clone keeps the exception's
        // own class.
        FErrorObject = e.CloneWithMessage(e.Message());
    } catch (const std::exception& e) {
        SetError(erException, ExceptionMessage(e), r.Pos());
    }
    return false;
}

bool TPSExec::SetVarInt(const QString& AName, qint64 AValue)
{
    TPSValueRef v = GetVar(AName);
    if (!v.IsValid())
        return false;
    v.SetInt64(AValue);
    return true;
}

bool TPSExec::SetVarFloat(const QString& AName, double AValue)
{
    TPSValueRef v = GetVar(AName);
    if (!v.IsValid())
        return false;
    v.SetDouble(AValue);
    return true;
}

bool TPSExec::SetVarString(const QString& AName, const QString& AValue)
{
    TPSValueRef v = GetVar(AName);
    if (!v.IsValid())
        return false;
    v.SetString(AValue);
    return true;
}

bool TPSExec::SetVarVariant(const QString& AName, const Variant& AValue)
{
    TPSValueRef v = GetVar(AName);
    if (!v.IsValid())
        return false;
    v.SetVariant(AValue);
    return true;
}

// Only variables of a class type accept an object; every other kind answers false without a store.
bool TPSExec::SetVarObject(const QString& AName, const TScriptRef& AValue)
{
    TPSValueRef v = GetVar(AName);
    if (!v.IsValid() || v.Kind() != TypeKind::Class)
        return false;
    v.SetObject(AValue);
    return true;
}

TPSValueRef TPSExec::GetVar(const QString& AName)
{
    const GlobalVar* g = FProg ? FProg->FindVar(AName) : nullptr;
    if (!g)
        return {};
    if (g->PointerIndex >= 0) {
        // The value of a bound pointer variable lives in the host's memory, not in FGlobals.
        void* p = FRunner->PointerVars[size_t(g->PointerIndex)];
        return p ? TPSValueRef(g->T, p) : TPSValueRef();
    }
    return TPSValueRef(g->T, FGlobals.get() + g->Offset);
}

// The base-type code is checked only against the declared type's kind and size, not its sign: btU8
// and btS8 both fit any 1-byte ordinal, and btS32 fits a 4-byte ordinal. Codes that are not listed
// never fit.
bool TPSExec::SetPointerToData(const QString& AName, void* AData, TPSBaseType ABase)
{
    const GlobalVar* g = FProg ? FProg->FindVar(AName) : nullptr;
    if (!g || g->PointerIndex < 0)
        return false;
    const Type* t = g->T;
    bool fits = false;
    switch (ABase) {
    case btU8:
    case btS8: fits = (t->IsOrdinal() && t->Size == 1); break;
    case btU16:
    case btS16: fits = t->IsOrdinal() && t->Size == 2; break;
    case btU32:
    case btS32: fits = t->IsOrdinal() && t->Size == 4; break;
    case btS64:
    case btU64: fits = t->IsOrdinal() && t->Size == 8; break;
    case btSingle: fits = t->Kind == TypeKind::Float && t->Single; break;
    case btDouble:
    case btExtended: fits = t->Kind == TypeKind::Float && !t->Single; break;
    case btString:
    case btUnicodeString:
    case btWideString: fits = t->Kind == TypeKind::String; break;
    case btVariant: fits = t->Kind == TypeKind::Variant; break;
    case btPointer: fits = t->Kind == TypeKind::Pointer; break;
    case btCurrency: fits = t->Kind == TypeKind::Currency; break;
    default: break;
    }
    if (!fits)
        return false;
    FRunner->PointerVars[size_t(g->PointerIndex)] = AData;
    return true;
}

TPSMethod TPSExec::GetProcAsMethod(const QString& AName)
{
    TPSMethod m;
    const RoutineInfo* r = FProg ? FProg->FindRoutine(AName) : nullptr;
    if (!r)
        return m;
    m.Code = r;
    m.Data = this;
    m.Life = FLife;
    return m;
}

// Only the script's own routines qualify; a procedure value that holds a host routine gives an
// unassigned method.
TPSMethod TPSExec::MethodOf(const TPSValueRef& AValue)
{
    TPSMethod m;
    if (AValue.Kind() != TypeKind::Proc || !AValue.IsValid())
        return m;
    const ProcVal& p = *static_cast<const ProcVal*>(AValue.Data());
    if (!p.Code || p.Code->K != RoutineInfo::Script)
        return m;
    m.Code = p.Code;
    m.Data = this;
    m.Life = FLife;
    return m;
}

void TPSExec::SetMethod(const TPSValueRef& AValue, const TPSMethod& AMethod)
{
    if (AValue.Kind() != TypeKind::Proc || !AValue.IsValid())
        return;
    *static_cast<ProcVal*>(AValue.Data()) = AMethod.IsAssigned() && !AMethod.Life.expired() ? ProcVal{AMethod.Code, nullptr} : ProcVal{};
}

void TPSExec::Stop()
{
    FRunner->StopRequested.store(true);
}

void TPSExec::SetTimeLimit(qint64 AMilliseconds)
{
    FRunner->TimeLimitMs = AMilliseconds;
}

void TPSExec::TrackConstructedObjects(std::vector<TScriptRef>* AObjects)
{
    FRunner->ConstructedObjects = AObjects;
}

Variant TPSExec::Invoke(const RoutineInfo* r, const QList<Variant>& args, QList<Variant>* AVarOut)
{
    Runner& run = *FRunner;
    // Only the outermost call clears a pending Stop, so a nested call (a host routine calling back
    // into the script) cannot cancel a stop meant for the run around it.
    if (run.RunNesting == 0)
        run.StopRequested.store(false);
    const TKeepFromScripts kept(FKeptWhileRunning);
    run.BeginRun();
    struct End {
        Runner& R;
        ~End() { R.EndRun(); }
    } end{run};
    const SourceReadScope source(FProg->Source);
    // Leave is declared after End, so LeaveCall runs before EndRun on the way out.
    run.EnterCall(r->Pos);
    struct Leave {
        Runner& R;
        ~Leave() { R.LeaveCall(); }
    } leave{run};
    // Storage for var, out and open-array arguments; it outlives the body, so the values can be
    // read back afterwards.
    std::vector<std::unique_ptr<TypedValue>> temps;
    std::vector<std::pair<size_t, const TypedValue*>> varTemps;
    FrameGuard frame(run, r->Layout, r->Layout.Size);
    const auto& params = r->Sig->Params;
    for (size_t i = 0; i < params.size(); ++i) {
        const ParamInfo& p = params[i];
        // Arguments that are missing are passed as Unassigned and converted like any other.
        const Variant a = i < size_t(args.size()) ? args[qsizetype(i)] : Variant();
        quint8* slot = frame.F + r->Layout.ParamOffsets[i];
        switch (PassKindOf(p)) {
        case PassKind::Value: VariantToValue(a, p.T, slot); break;
        case PassKind::Pointer:
            temps.push_back(std::make_unique<TypedValue>(p.T));
            VariantToValue(a, p.T, temps.back()->Data());
            if (p.Mode == ParamMode::Out)
                ClearForOut(p.T, temps.back()->Data());
            *reinterpret_cast<void**>(slot) = temps.back()->Data();
            if (p.Mode == ParamMode::Var || p.Mode == ParamMode::Out)
                varTemps.emplace_back(i, temps.back().get());
            break;
        case PassKind::OpenArray: {
            temps.push_back(std::make_unique<TypedValue>(FProg->Types->DynArrayOf(p.T->Elem)));
            const Type* dyn = temps.back()->T;
            // A single value passed to an open array becomes a one-element array: passing 5 gives
            // [5].
            VariantToValue(a.IsArray() ? a : Variant(QList<Variant>{a}), dyn, temps.back()->Data());
            DynArray* arr = *static_cast<DynArray**>(temps.back()->Data());
            *reinterpret_cast<OpenArrayVal*>(slot) = OpenArrayVal{arr ? arr->Data() : nullptr, DynLength(arr), p.T->Elem};
            break;
        }
        }
    }
    Ctx c{frame.F, FGlobals.get(), &run};
    r->Body->Exec(c);
    // Only var and out parameters whose index falls inside AVarOut are written back; the others
    // are left alone.
    if (AVarOut)
        for (const auto& [i, temp] : varTemps)
            if (i < size_t(AVarOut->size()))
                (*AVarOut)[qsizetype(i)] = ValueToVariant(temp->T, temp->Data());
    return r->Sig->Result ? ValueToVariant(r->Sig->Result, frame.F + r->Layout.ResultOffset) : Variant();
}

Variant TPSExec::RunProc(const QString& AName, const QList<Variant>& AArgs)
{
    const RoutineInfo* r = FProg ? FProg->FindRoutine(AName) : nullptr;
    if (!r)
        RaiseScriptError(erCouldNotCallProc, QStringLiteral("Unknown procedure '%1'").arg(AName), SrcPos());
    return Invoke(r, AArgs);
}

Variant TPSExec::CallMethod(const TPSMethod& AMethod, const QList<Variant>& AArgs)
{
    // The copy receives the write-backs and is then thrown away, so the caller's list stays
    // unchanged.
    QList<Variant> args = AArgs;
    return CallMethodVar(AMethod, args);
}

Variant TPSExec::CallMethodVar(const TPSMethod& AMethod, QList<Variant>& AArgs)
{
    // An expired life means the executor was cleared, reloaded or destroyed; Data is then not
    // touched at all.
    const std::shared_ptr<void> life = AMethod.Life.lock();
    if (!life || !AMethod.IsAssigned())
        return Variant();
    TPSExec* exec = AMethod.Data;
    // Three engine codes end quietly with Unassigned. Without OnExceptionAs, any other code is
    // raised as EScriptError. With it, the text is prefixed by the latest property record: for
    // example "TFoo.Caption: text".
    auto engineError = [exec](TPSError code, const QString& text) -> Variant {
        // Errors that the event rules leave alone.
        if (code == erInvalidOpcode || code == erInvalidOpcodeParameter || code == ErOutOfRange)
            return Variant();
        if (!exec->OnExceptionAs)
            throw EScriptError(code, text);
        QString msg = text;
        if (const TPSExternalProcRec* rec = CurrentExternalProc)
            msg = QStringLiteral("%1.%2: %3")
                      .arg(rec->SoruceClass ? rec->SoruceClass->ClassName() : QString(), rec->Name, text);
        exec->OnExceptionAs(msg);
        return Variant();
    };
    try {
        return exec->Invoke(AMethod.Code, AArgs, &AArgs);
    } catch (const ScriptStopped&) {
        return engineError(erStopped, QStringLiteral("Script stopped"));
    } catch (const EScriptError& e) {
        // Errors the script raised itself are raised again in their own class, with the script
        // error prefix.
        if (e.FromEngine)
            return engineError(e.ErrorCode, e.Message());
        e.CloneWithMessage(ScriptErrorText(e.Message()))->Raise();
    } catch (const Exception& e) {
        // Only EAbort itself ends quietly; a subclass of it is raised again with the prefix.
        if (typeid(e) == typeid(EAbort))
            return Variant();
        e.CloneWithMessage(ScriptErrorText(e.Message()))->Raise();
    }
    return Variant();
}

Variant VariantOf(const TScriptRef& AObject)
{
    return Variant::FromPointer(AObject.Get());
}

}  // namespace vt::script
