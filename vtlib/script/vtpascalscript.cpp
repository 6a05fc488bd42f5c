// The host's life, its compile with the directive rewriting, the variables it hands over, the
// registration of classes and libraries, and the debug lists.
#include "vtlib/script/vtpascalscript.h"
#include "vtlib/script/vtpascalscript_p.h"

#include "vtlib/script/declareclass.h"
#include "vtlib/script/importclass.h"
#include "vtlib/script/scriptclassregistry.h"
#include "vtlib/script/scriptdatelibrary.h"
#include "vtlib/script/scriptfunctionlibrary.h"
#include "vtlib/script/scriptobject.h"
#include "vtlib/script/standardunits.h"

#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"
#include "platform/script/script.h"
#include "platform/vcl/component.h"
#include "platform/win/drives.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vt {

namespace {

// Variables of these names are the data-set states scripts know as constants; never handed over.
bool HandedOver(const TVariable& AVariable)
{
    // Compared in upper case, so dsEdit and DSEDIT are both skipped; DeclareVariables and
    // SetVariables use the same test, so a skipped name is neither declared nor assigned.
    const QString name = AVariable.Name.toUpper();
    return name != u"DSEDIT" && name != u"DSINSERT" && name != u"DSBROWSE";
}

// The script type of a pointer variable's base-type code; empty for a code without one.
QString PointerTypeName(quint8 ABaseType)
{
    // The codes are the ones the AddVariablePointer overloads store; any other code gives an empty
    // name, which is passed to AddRegisteredPTRVariable as it is.
    switch (ABaseType) {
    case script::btU8: return QStringLiteral("Boolean");
    case script::btS16: return QStringLiteral("SmallInt");
    case script::btS32: return QStringLiteral("Integer");
    case script::btSingle: return QStringLiteral("Single");
    case script::btDouble: return QStringLiteral("Double");
    case script::btExtended: return QStringLiteral("Extended");
    case script::btString: return QStringLiteral("String");
    case script::btPointer: return QStringLiteral("Pointer");
    case script::btVariant: return QStringLiteral("Variant");
    case script::btS64: return QStringLiteral("Int64");
    case script::btWideString: return QStringLiteral("WideString");
    default: return QString();
    }
}

// A path a script names: Windows paths through the drive map; false when it cannot be mapped.
bool ScriptFileExists(const QString& APath)
{
    // A path that MapWindowsPath cannot map throws, and that counts as "no file", so the directive
    // becomes false instead of failing the compile.
    try {
        return FileExists(win::MapWindowsPath(APath));
    } catch (const Exception&) {
        return false;
    }
}

// The segments from each opening marker up to and including its closing one, as written, each
// once; the scan stops at an opening marker without a closing one.
QStringList ScanMarkers(const QString& AText, const QString& AOpen, const QString& AClose)
{
    // Compared in place: a lowered copy is not as long as the text when it holds a Turkish
    // capital dotted I, and its positions would cut the text in the wrong places.
    QStringList found;
    // from moves past each closing marker, so segments never overlap; in "{$a}{$a}" the second
    // "{$a}" is found at 4 and dropped as a repeat.
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = AText.indexOf(AOpen, from, Qt::CaseInsensitive);
        if (start < 0)
            break;
        const qsizetype end = AText.indexOf(AClose, start + AOpen.size(), Qt::CaseInsensitive);
        if (end < 0)
            break;
        const QString segment = AText.mid(start, end + AClose.size() - start);
        // Tested against all segments found so far joined together, so a segment equal to or
        // inside an earlier one is not added again.
        if (!found.join(u'\n').contains(segment))
            found << segment;
        from = end + AClose.size();
    }
    return found;
}

}  // namespace

// Each host adds itself here in its constructor and removes itself in its destructor.
QList<TVtPascalScript*>& ScriptHosts()
{
    static QList<TVtPascalScript*> hosts;
    return hosts;
}

TVtPascalScript::TVtPascalScript(QObject* AOwner) : FPSScript(std::make_unique<script::TPSScript>())
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
    // The callbacks below capture this; FPSScript is owned by the host, so it cannot outlive them.
    InitScriptClassModel();
    script::TPSScript& s = *FPSScript;
    s.UsePreProcessor = true;
    // OnCompImport runs while compiling and OnExecImport while the runtime is set up; both go to
    // this host's library registration.
    s.OnCompImport = [this](script::TPSScript&, script::TPSPascalCompiler& x) { RegisterCompilerLibrary(x); };
    s.OnExecImport = [this](script::TPSScript&, script::TPSExec& se, script::TPSRuntimeClassImporter& x) {
        // The host's scripts may not free it (nor its owners) under their own run.
        se.SetKeptWhileRunning(this);
        RegisterRuntimeLibrary(se, x);
    };
    // OnCompile declares the handed-over variables and OnExecute assigns their values, so each
    // variable is declared and then filled in that order.
    s.OnCompile = [this](script::TPSScript& sender) { DeclareVariables(sender); };
    s.OnExecute = [this](script::TPSScript& sender) { SetVariables(sender); };
    // A script exception reaches OnException only when a handler is set; otherwise it is dropped
    // here.
    s.OnExceptionAs = [this](const QString& text) {
        if (OnException)
            OnException(text);
    };
    ScriptHosts().append(this);
    // The window and its handle are made last; the destructor deallocates the handle before
    // releasing the window.
    FWindow = new TScriptWindow(this);
    FHWnd = vcl::AllocateHWnd(FWindow);
}

TVtPascalScript::~TVtPascalScript()
{
    ScriptHosts().removeAll(this);
    // Timers that have not fired are stopped for good and let go (one may be the caller);
    // posted messages die with the window.
    for (TMyTimer* timer : findChildren<TMyTimer*>(Qt::FindDirectChildrenOnly)) {
        // Disabled first so it cannot fire into the host being torn down; detaching keeps the
        // host's child deletion from destroying it now, and deleteLater frees it once control
        // returns to the event loop.
        timer->SetEnabled(false);
        timer->setParent(nullptr);
        timer->deleteLater();
    }
    vcl::DeallocateHWnd(FHWnd);
    FWindow->Release();
    FPostedCalls.clear();
}

void TVtPascalScript::SetAllClassListHash(const TStringList* AValue)
{
    if (AValue)
        FAllClassListHash.Assign(*AValue);
    else
        FAllClassListHash.Clear();
}

void TVtPascalScript::SetUniqueID(const QString& AValue)
{
    // The value goes through the ANSI code page before upper-casing, so the ID holds only what
    // that code page can hold.
    FUniqueID = UpperCase(FromAnsi(ToAnsi(AValue)));
}

void TVtPascalScript::SetComponent(TVtGenelCmp* AVtGenel, QObject* ABaseComponent)
{
    FVtGenel = AVtGenel;
    FBaseComponent = ABaseComponent;
}

TVtGenelCmp* TVtPascalScript::VtGenel() const
{
    // Falls back to DefaultGenelCmp when FVtGenel is empty; ProgramFolder and ScanFormVariables
    // both go through this.
    return FVtGenel ? FVtGenel.data() : DefaultGenelCmp();
}

QString TVtPascalScript::ProgramFolder() const
{
    const TVtGenelCmp* genel = VtGenel();
    // With no component at all, the folder comes from FolderPath(0).
    return genel ? genel->ProgramDizini() : FolderPath(0);
}

bool TVtPascalScript::YetkiKontrol(const QString& YetkiAdi, bool YetkiliyiDahilEt) const
{
    return true;
}

// --- compile ------------------------------------------------------------------------------------

TCompileResult TVtPascalScript::Compile(const QString& AScript)
{
    // A notcompile.txt in the program folder makes Compile return the default result at once,
    // leaving the script as it was.
    TCompileResult result;
    if (FileExists(ProgramFolder() + QStringLiteral("notcompile.txt")))
        return result;
    // Empties FDefVariableList, so the default list starts empty for this compile.
    DefaultVaraibleYukle();
    script::TPSScript& s = *FPSScript;
    s.Script.Clear();
    // Directives are resolved first, so {$FilePath} inside a {$CompFinder} is already replaced
    // when form variables are scanned; each CompFinder becomes a "name:class;" declaration.
    const QString text = ScanFormVariables(PreprocessDirectives(AScript));
    s.Script.SetText(text);
    // The generated setter turns each variable's ID into an assignment: ID 2, VarName btnok, class
    // tbutton gives " if (AIndex=2) then btnok := tbutton(AComponent);". ComponentToGlobalVariable
    // finds it by this name.
    if (!FVtFormVariableList.empty()) {
        s.Script.Add(QString());
        s.Script.Add(QString());
        s.Script.Add(QStringLiteral("procedure SetVtFormVaraible(AComponent: TComponent; AIndex: Integer);"));
        s.Script.Add(QStringLiteral("begin"));
        for (const auto& v : FVtFormVariableList)
            s.Script.Add(QStringLiteral(" if (AIndex=%1) then %2 := %3(AComponent);").arg(v->ID).arg(v->VarName, v->CompClassName));
        s.Script.Add(QStringLiteral("end;"));
        s.Script.Add(QString());
    }
    // The script holds declarations and procedures only; its main block is always empty.
    s.Script.Add(QStringLiteral("BEGIN"));
    s.Script.Add(QStringLiteral("END."));
    // Cleared before compiling and bound again only after both Compile and Execute succeed, so on
    // any failure it stays null.
    ScriptMessage = nullptr;
    try {
        // A failed compile reports the error messages and the position of the last error.
        if (!s.Compile(FDebugMode, &FAllClassListHash)) {
            CollectCompileErrors(result);
            if (result.HataMsg.isEmpty())
                result.HataMsg = s.Exec().ExceptionString();  // a binding the program lacks
            return result;
        }
        // Execute runs the empty main block, during which OnExecute assigns the handed-over
        // variables; a runtime error there fails the compile.
        if (!s.Execute()) {
            result.HataMsg = s.ExecErrorToString();
            return result;
        }
    } catch (const std::exception& e) {
        // A host's declaration or variable the engine refused.
        result.HataMsg = ExceptionMessage(e);
        return result;
    }
    result.Compile = true;
    // The class list is narrowed only after a debug compile has used the full list.
    if (FDebugMode)
        ReduceUsedClassList();
    BindScriptMessage();
    return result;
}

QString TVtPascalScript::PreprocessDirectives(const QString& AText) const
{
    QString text = AText;
    // {$FilePath} is replaced everywhere, ignoring case, with the program folder.
    text.replace(QStringLiteral("{$FilePath}"), ProgramFolder(), Qt::CaseInsensitive);
    const QString marker = QStringLiteral("{$fileexists(");
    // previous ends the loop when the search finds the same place twice, as happens for a
    // directive without a closing brace.
    qsizetype previous = -1;
    for (;;) {
        const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);  // in place, as above
        if (at < 0 || at == previous)
            break;
        previous = at;
        // The first "}" after the marker closes the directive, so a path containing "}" is cut
        // there.
        const qsizetype close = text.indexOf(u'}', at);
        if (close < 0)
            continue;  // found at the same place next time: the directive stays
        const QString directive = text.mid(at, close - at + 1);
        const qsizetype open = directive.indexOf(u'(');
        // Without ")" the path runs up to the brace: "{$fileexists(c:\a.txt}" gives "c:\a.txt".
        qsizetype end = directive.indexOf(u')', open + 1);
        if (end < 0)
            end = directive.size() - 1;
        const QString path = directive.mid(open + 1, end - open - 1);
        // Every copy of the same directive is replaced at once, ignoring case, so the next search
        // finds a different one.
        text.replace(directive, ScriptFileExists(path) ? QStringLiteral("true") : QStringLiteral("false"), Qt::CaseInsensitive);
    }
    return text;
}

QString TVtPascalScript::ScanFormVariables(const QString& AText)
{
    // The list is rebuilt on each call; ComponentToGlobalVariable reads it afterwards.
    FVtFormVariableList.clear();
    QString text = AText;
    // Segments are taken from the unchanged input, while replacements go into the copy.
    const QStringList lines = ScanMarkers(AText, QStringLiteral("{$CompFinder"), QStringLiteral("}"));
    int id = 0;
    for (const QString& line : lines) {
        ++id;
        // Lowered before parsing, so form, component, variable and class names are lower case;
        // FullText keeps the segment as written.
        QString inner = line.trimmed().toLower();
        inner.remove(QStringLiteral("{$compfinder"));
        inner.remove(u'}');
        QStringList parts;
        for (const QString& part : inner.split(u','))
            if (!part.trimmed().isEmpty())
                parts << part.trimmed();
        // Fewer than three non-empty parts discards every form variable, not just this one; the
        // returned text keeps earlier replacements and leaves this directive as it was.
        if (parts.size() < 3) {
            FVtFormVariableList.clear();
            if (TVtGenelCmp* genel = VtGenel())
                genel->MesajBilgi(genel->_(QStringLiteral("VtForm variable kullanım hatası.")), 1, nullptr);
            else
                TVtLogger::Instance()->Error(QStringLiteral("VtForm variable kullanım hatası. %1").arg(line));
            return text;
        }
        auto v = std::make_unique<TVtFormVariable>();
        v->FullText = line;
        v->FormName = parts[0];
        v->CompName = parts[1];
        // The fourth part, when present, names the variable; otherwise the component name is used,
        // so "{$CompFinder frmA, btnOk, TButton}" becomes "btnok:tbutton;".
        v->VarName = parts.size() > 3 ? parts[3] : parts[1];
        v->CompClassName = parts[2];
        // IDs count from 1 in scan order and are what the generated setter compares AIndex with.
        v->ID = id;
        text = StringReplace(text, line, QStringLiteral("%1:%2;").arg(v->VarName, v->CompClassName), rfReplaceAll | rfIgnoreCase);
        FVtFormVariableList.push_back(std::move(v));
    }
    return text;
}

void TVtPascalScript::CollectCompileErrors(TCompileResult& AResult) const
{
    QStringList errors;
    for (int i = 0; i < FPSScript->CompilerMessageCount(); ++i) {
        const script::TPSPascalCompilerMessage& m = FPSScript->CompilerMessages(i);
        // Hints and warnings are skipped; Pos, Row and Col end up as those of the last error.
        if (m.Kind != script::mkError)
            continue;
        errors << m.MessageToString();
        AResult.Pos = m.Pos;
        AResult.Row = m.Row;
        AResult.Col = m.Col;
    }
    // Messages are joined with CRLF into one text.
    AResult.HataMsg = errors.join(QStringLiteral("\r\n"));
}

QObject* TVtPascalScript::ComponentToGlobalVariable(QObject* AComponent, const QString& ACompName)
{
    // AComponent is always returned unchanged; the call exists to assign script globals as a side
    // effect.
    if (FVtFormVariableList.empty() || !AComponent)
        return AComponent;
    // Found by name, so it is unassigned when the last compile generated no setter.
    const script::TPSMethod setter = FPSScript->GetProcMethod(QStringLiteral("SetVtFormVaraible"));
    if (!setter.IsAssigned())
        return AComponent;
    const QString name = vcl::Name(AComponent);
    const QString className = vcl::ClassName(AComponent);
    for (const auto& v : FVtFormVariableList) {
        // A variable matches when its form name equals the component's name, the given name or its
        // class name, ignoring case.
        if (v->FormName.compare(name, Qt::CaseInsensitive) != 0 && v->FormName.compare(ACompName, Qt::CaseInsensitive) != 0 &&
            v->FormName.compare(className, Qt::CaseInsensitive) != 0)
            continue;
        // Components not found under CompName are skipped; each found one is passed as a script
        // reference together with the variable's ID.
        if (QObject* component = vcl::FindComponent(AComponent, v->CompName))
            script::TPSExec::CallMethod(setter, {script::VariantOf(ScriptRefOf(rtti::TObjectRef::Of(component))), Variant(v->ID)});
    }
    return AComponent;
}

// --- variables ----------------------------------------------------------------------------------

TVariable* TVtPascalScript::AddVariable(const QString& AName, TVType AType, const Variant& ADefValue)
{
    // Owned by FVariableList; the returned pointer stays valid until ClearVariable or the host's
    // destruction.
    auto v = std::make_unique<TVariable>();
    v->Name = AName;
    v->VariableType = AType;
    v->DefValue = ADefValue;
    FVariableList.push_back(std::move(v));
    return FVariableList.back().get();
}

TVariable* TVtPascalScript::AddVariableObject(const QString& AName, const QString& AObjectClassName,
                                              const rtti::TObjectRef& ADefValue)
{
    TVariable* v = AddVariable(AName, VtObject, Variant());
    v->ObjectClassName = AObjectClassName;
    v->DefValueObject = ADefValue;
    return v;
}

TVariable* TVtPascalScript::AddPointer(const QString& AName, void* AData, quint8 ABaseType)
{
    // Only the address and base-type code are kept; SetVariables passes both to SetPointerToData
    // at each execute.
    TVariable* v = AddVariable(AName, VtPointer, Variant());
    v->Data = AData;
    v->PointerDataType = ABaseType;
    return v;
}

TVariable* TVtPascalScript::AddVariablePointer(const QString& AName, bool* AData)
{
    return AddPointer(AName, AData, script::btU8);
}

TVariable* TVtPascalScript::AddVariablePointer(const QString& AName, qint16* AData)
{
    return AddPointer(AName, AData, script::btS16);
}

TVariable* TVtPascalScript::AddVariablePointer(const QString& AName, qint32* AData)
{
    return AddPointer(AName, AData, script::btS32);
}

TVariable* TVtPascalScript::AddVariablePointer(const QString& AName, float* AData)
{
    return AddPointer(AName, AData, script::btSingle);
}

TVariable* TVtPascalScript::AddVariablePointer(const QString& AName, double* AData, bool AExtended)
{
    // The same double storage is declared as Extended or as Double, depending on the flag.
    return AddPointer(AName, AData, AExtended ? script::btExtended : script::btDouble);
}

TVariable* TVtPascalScript::AddVariablePointer(const QString& AName, QString* AData, bool AWideString)
{
    // The same QString storage is declared as WideString or as String, depending on the flag.
    return AddPointer(AName, AData, AWideString ? script::btWideString : script::btString);
}

TVariable* TVtPascalScript::AddVariablePointer(const QString& AName, void** AData)
{
    return AddPointer(AName, AData, script::btPointer);
}

TVariable* TVtPascalScript::AddVariablePointer(const QString& AName, Variant* AData)
{
    return AddPointer(AName, AData, script::btVariant);
}

TVariable* TVtPascalScript::AddVariablePointer(const QString& AName, qint64* AData)
{
    return AddPointer(AName, AData, script::btS64);
}

void TVtPascalScript::ClearVariable()
{
    FVariableList.clear();
}

void TVtPascalScript::DefaultVaraibleYukle()
{
    FDefVariableList.clear();
}

void TVtPascalScript::DeclareVariables(script::TPSScript& AScript)
{
    script::TPSPascalCompiler& x = AScript.Comp();
    // Host variables are processed before default ones, in the order they were added.
    for (const auto* list : {&FVariableList, &FDefVariableList}) {
        for (const auto& v : *list) {
            if (!HandedOver(*v))
                continue;
            switch (v->VariableType) {
            case VtString: AScript.AddRegisteredVariable(v->Name, QStringLiteral("String")); break;
            case VtInteger: AScript.AddRegisteredVariable(v->Name, QStringLiteral("Integer")); break;
            case VtInt64: AScript.AddRegisteredVariable(v->Name, QStringLiteral("Int64")); break;
            case VtExtended: AScript.AddRegisteredVariable(v->Name, QStringLiteral("Extended")); break;
            case VtPointer: AScript.AddRegisteredPTRVariable(v->Name, PointerTypeName(v->PointerDataType)); break;
            // An object variable whose class the compiler does not know is left undeclared, yet
            // SetVariables still calls SetVarToInstance for it.
            case VtObject:
                if (x.FindType(v->ObjectClassName))
                    x.AddVariable(v->Name, v->ObjectClassName);
                break;
            }
        }
    }
    // Declarations are collected only after every variable above has been added.
    if (FDebugMode)
        CollectDeclarations(x);
}

void TVtPascalScript::SetVariables(script::TPSScript& AScript)
{
    script::TPSExec& se = AScript.Exec();
    for (const auto* list : {&FVariableList, &FDefVariableList}) {
        for (const auto& v : *list) {
            if (!HandedOver(*v))
                continue;
            switch (v->VariableType) {
            // VtInteger and VtInt64 both use SetVarInt and differ only in how DefValue is
            // converted.
            case VtObject: AScript.SetVarToInstance(v->Name, ScriptRefOf(v->DefValueObject)); break;
            case VtString: se.SetVarString(v->Name, VarToStr(v->DefValue)); break;
            case VtInteger: se.SetVarInt(v->Name, v->DefValue.ToInteger()); break;
            case VtInt64: se.SetVarInt(v->Name, v->DefValue.ToInt64()); break;
            case VtExtended: se.SetVarFloat(v->Name, v->DefValue.ToDouble()); break;
            case VtPointer: AScript.SetPointerToData(v->Name, v->Data, script::TPSBaseType(v->PointerDataType)); break;
            }
        }
    }
}

// --- registration -------------------------------------------------------------------------------

void TVtPascalScript::RegisterCompilerLibrary(script::TPSPascalCompiler& x)
{
    // With FRegisterAllClass set, global classes filtered by FAllClassListHash and the data types
    // are declared as well; the host's OnScriptCompImport runs last, after everything above.
    RegisterScriptDateLibraryCompiler(x);
    DeclareStandardUnit(x, suGraphics);
    DeclareStandardUnit(x, suControls);
    if (FRegisterAllClass)
        DeclareGlobalClasses(x, &FAllClassListHash, FDebugMode);
    DeclareStandardUnits(x);
    for (const rtti::TRttiClass* cls : RegisterClassList)
        DeclareClass(x, cls, false);
    if (FRegisterAllClass)
        DeclareDataTypes(x);
    RegisterScriptFunctionLibraryCompiler(x);
    // Turned on after the libraries and before the host's own import hook.
    x.AllowExternalDeclarations = true;
    if (OnScriptCompImport)
        OnScriptCompImport(*FPSScript, x);
}

void TVtPascalScript::RegisterRuntimeLibrary(script::TPSExec& se, script::TPSRuntimeClassImporter& x)
{
    // The runtime side imports the global classes first, then the standard units, dates,
    // RegisterClassList and the function library, with the host's hook last.
    if (FRegisterAllClass)
        ImportGlobalClasses(se, x, &FAllClassListHash, FDebugMode);
    ImportStandardUnits(se);
    RegisterScriptDateLibraryRuntime(se);
    for (const rtti::TRttiClass* cls : RegisterClassList)
        ImportClass(x, cls, false);
    RegisterScriptFunctionLibraryRuntime(*this, se);
    if (OnScriptExecImport)
        OnScriptExecImport(*FPSScript, se, x);
}

// --- debug lists --------------------------------------------------------------------------------

void TVtPascalScript::CollectDeclarations(const script::TPSPascalCompiler& AComp)
{
    // Rebuilt on each debug compile: routines first, then constants, variables and types, each
    // group in declaration order.
    FOperationList.clear();
    using script::TPSDeclaration;
    for (TPSDeclaration::Kind kind : {TPSDeclaration::Routine, TPSDeclaration::Constant, TPSDeclaration::Variable,
                                      TPSDeclaration::TypeDecl}) {
        for (const TPSDeclaration& d : AComp.Declarations()) {
            if (d.K != kind)
                continue;
            auto op = std::make_unique<TPSOperation>();
            switch (kind) {
            case TPSDeclaration::Routine:
                // A routine without a result type is listed as a procedure.
                op->OpType = d.TypeName.isEmpty() ? opProcedure : opFunction;
                op->MethodName = d.Name;
                op->MethodParams = d.Params.join(QStringLiteral("; "));
                op->ResultType = d.TypeName;
                break;
            case TPSDeclaration::Constant:
                op->OpType = opConst;
                op->ConstName = d.Name;
                op->ConstType = d.TypeName;
                break;
            case TPSDeclaration::Variable:
                op->OpType = opVar;
                op->VarName = d.Name;
                op->VarType = d.TypeName;
                break;
            case TPSDeclaration::TypeDecl:
                op->OpType = opType;
                op->FClassName = d.Name;
                break;
            }
            FOperationList.push_back(std::move(op));
        }
    }
}

void TVtPascalScript::ReduceUsedClassList()
{
    // Walks backwards so that Delete does not shift entries still to be visited; each kept name is
    // replaced by its hash as a decimal string, so a name hashing to 1234 becomes "1234".
    for (int i = FAllClassListHash.Count() - 1; i >= 0; --i) {
        const qint32 hash = ScriptNameHash(FAllClassListHash.Strings(i).trimmed().toUpper());
        if (FindVtClassByHash(hash))
            FAllClassListHash.SetStrings(i, QString::number(hash));
        else
            FAllClassListHash.Delete(i);
    }
}

}  // namespace vt
