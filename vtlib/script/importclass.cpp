/*
 * Registers the class registry's classes with the script runtime importer and supplies the native
 * procedures those registrations call. ImportClass imports a class's parent before the class, and
 * the classes its members use after it. The FindClass check at the top stops both repeats and
 * cycles. Methods run through RunMethod, which converts the arguments in and the var arguments and
 * result back out. Properties and fields share ReadMemberHelper and WriteMemberHelper, which find
 * the member from the name of the call the engine is running.
 */
#include "vtlib/script/importclass.h"

#include "vtlib/script/scriptclassregistry.h"
#include "vtlib/script/scriptobject.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/script/callcontext.h"
#include "platform/script/engineglobals.h"
#include "platform/script/exec.h"

namespace vt {

namespace {

QString MemberName(const script::TPSCallContext& ACall)
{
    // The external proc record the engine is running comes before the call's own record; one
    // helper procedure serves every member and learns from this name which member it is.
    if (const script::TPSExternalProcRec* rec = script::CurrentExternalProc)
        return rec->Name;
    return ACall.Record() ? ACall.Record()->Name : QString();
}

// Runs the class registry's method for a script's call: the arguments converted to the method's
// parameter types, var arguments written back, the result converted to the script's.
void RunMethod(script::TPSCallContext& ACall, const rtti::TRttiMethod* AMethod, const rtti::TObjectRef& ASelf)
{
    const QList<rtti::TRttiParameter>& params = AMethod->Parameters();
    QList<rtti::TValue> args;
    for (int i = 0; i < ACall.Count(); ++i)
        args.append(ArgumentValue(ACall.Param(i), i < params.size() ? &params[i] : nullptr, ACall.Exec()));
    const rtti::TValue result = AMethod->Invoke(ASelf, args);
    // Only var parameters are copied back after the call: with two arguments of which only the
    // second is var, only Param(1) is rewritten.
    for (int i = 0; i < ACall.Count() && i < params.size() && i < args.size(); ++i)
        if (params[i].Flags & rtti::pfVar)
            SetScriptValue(ACall.Param(i), args[i], ACall.Exec());
    // A call without a result slot gets nothing written.
    if (ACall.Result().IsValid())
        SetScriptValue(ACall.Result(), result, ACall.Exec());
}

script::TPSNativeProc MethodProc(const rtti::TRttiMethod* AMethod)
{
    // Self is read at each call, so one procedure serves every object of the class.
    return [AMethod](script::TPSCallContext& ACall) { RunMethod(ACall, AMethod, ObjectRefOf(ACall.Self())); };
}

// A constructor makes an object of the class the script names (TButton.Create makes a TButton
// even when the constructor was registered on an ancestor). A class of which no objects are made
// (TWinControl) does not make one of its ancestor's class through the constructor it inherits.
script::TPSNativeProc ConstructorProc(const rtti::TRttiMethod* AMethod)
{
    return [AMethod](script::TPSCallContext& ACall) {
        // The first constructor that the named class's FindMethods gives with the same name and
        // parameter count replaces the registered one; with no match, the registered one stays.
        const rtti::TRttiMethod* method = AMethod;
        const rtti::TRttiClass* named = rtti::FindRttiClass(ACall.ClassName());
        if (named && named != AMethod->Parent()) {
            for (const rtti::TRttiMethod* m : named->FindMethods(AMethod->Name()))
                if (m->IsConstructor() && m->Parameters().size() == AMethod->Parameters().size()) {
                    method = m;
                    break;
                }
            // A constructor still owned by another class would build that class's object; for an
            // abstract named class this raises instead.
            if (method->Parent() != named && named->IsAbstract())
                throw EInvalidOperation(QStringLiteral("Cannot create an object of the abstract class %1").arg(named->Name()));
        }
        RunMethod(ACall, method, rtti::TObjectRef());
    };
}

const rtti::TRttiProperty* FindMember(const rtti::TObjectRef& AObject, const QString& AName, bool AField)
{
    const rtti::TRttiClass* cls = AObject.Class();
    if (!cls)
        return nullptr;
    return AField ? cls->FindField(AName) : cls->FindProperty(AName);
}

}  // namespace

void ReadMemberHelper(script::TPSCallContext& ACall)
{
    const rtti::TObjectRef object = ObjectRefOf(ACall.Self());
    const QString name = MemberName(ACall);
    const rtti::TRttiProperty* member = FindMember(object, name, false);
    // The property comes first; a write-only property falls back to a field of that name, and with
    // neither the result is left unset.
    if (!member || !member->IsReadable())
        member = FindMember(object, name, true);
    if (member)
        SetScriptValue(ACall.Result(), member->GetValue(object), ACall.Exec());
}

void WriteMemberHelper(script::TPSCallContext& ACall)
{
    const rtti::TObjectRef object = ObjectRefOf(ACall.Self());
    const QString name = MemberName(ACall);
    const rtti::TRttiProperty* member = FindMember(object, name, false);
    // A read-only property falls back to a field; with neither, the write is dropped without
    // error.
    if (!member || !member->IsWritable())
        member = FindMember(object, name, true);
    if (!member)
        return;
    try {
        member->SetValue(object, ScriptValue(ACall.Param(0), member->PropertyType(), ACall.Exec()));
    } catch (const Exception& e) {
        // The script sees a plain Exception carrying the message, not the original exception
        // class.
        throw Exception(e.Message());
    }
}

void ImportClass(script::TPSRuntimeClassImporter& AImporter, const rtti::TRttiClass* AClass, bool AGlobalClass)
{
    // Add comes before the members are visited, so a class reached again through its own members'
    // types stops here.
    if (!AClass || AImporter.FindClass(AClass->Name()))
        return;
    // The parent is imported first, so every ancestor is known before the class itself.
    if (const rtti::TRttiClass* parent = AClass->Parent(); parent && !AImporter.FindClass(parent->Name()))
        ImportClass(AImporter, parent, AGlobalClass);
    const TClassInfo* info = BuildClassInfo(AClass, AGlobalClass);
    script::TPSRuntimeClass* cls = AImporter.Add(AClass->Name());
    // Without a class model the class is still registered, but with no members.
    if (!info)
        return;
    for (const auto& p : info->Propertys)
        if (p->PropertyClass)
            ImportClass(AImporter, p->PropertyClass, AGlobalClass);
    // Only public and published fields and properties become script members.
    auto visible = [](TMemberVisibility v) { return v == rtti::mvPublic || v == rtti::mvPublished; };
    for (const auto& f : info->Fields) {
        if (!visible(f->Visibility))
            continue;
        if (f->FieldClass)
            ImportClass(AImporter, f->FieldClass, AGlobalClass);
        // Each visible field gets both the reader and the writer; properties below get only the
        // ones their access allows.
        cls->RegisterPropertyHelper(&ReadMemberHelper, &WriteMemberHelper, f->FieldName);
    }
    for (const auto& p : info->Propertys)
        if (visible(p->Visibility))
            cls->RegisterPropertyHelper(p->IsReadable ? script::TPSNativeProc(&ReadMemberHelper) : script::TPSNativeProc(),
                                        p->IsWritable ? script::TPSNativeProc(&WriteMemberHelper) : script::TPSNativeProc(),
                                        p->PropertyName);
    for (const auto& m : info->Methods) {
        // Return and parameter classes are imported even for methods skipped below.
        if (m->MethodKind == rtti::mkFunction && m->ReturnClass)
            ImportClass(AImporter, m->ReturnClass, AGlobalClass);
        for (const rtti::TRttiClass* p : m->ParamsList)
            ImportClass(AImporter, p, AGlobalClass);
        // A method without a registry method to run is not registered.
        if (!m->CodeAddress)
            continue;
        if (m->IsConstructor)
            cls->RegisterConstructor(m->MethodName, ConstructorProc(m->CodeAddress));
        else
            cls->RegisterMethod(m->MethodName, MethodProc(m->CodeAddress));
    }
}

void ImportGlobalClasses(script::TPSExec& AExec, script::TPSRuntimeClassImporter& AImporter,
                         const TStringList* AUsedClassList, bool ADebugMode)
{
    InitScriptClassModel();
    BindScriptClassNames(AExec);
    // TGenelClass comes first, then the classes SelectedGlobalClasses picks. Indexed properties
    // come last, because they are added only to classes the importer already knows.
    ImportClass(AImporter, rtti::FindRttiClass(u"TGenelClass"), true);
    for (const rtti::TRttiClass* cls : SelectedGlobalClasses(AUsedClassList, ADebugMode))
        ImportClass(AImporter, cls, true);
    ImportIndexedProperties(AImporter);
}

void ImportEvents(script::TPSRuntimeClassImporter& AImporter, const rtti::TRttiClass* AClass)
{
    // Only a class the importer already knows gets events, and only its own declared events of
    // public visibility or above.
    script::TPSRuntimeClass* cls = AClass ? AImporter.FindClass(AClass->Name()) : nullptr;
    if (!cls)
        return;
    for (const rtti::TRttiProperty* p : AClass->DeclaredProperties())
        if (p->IsEvent() && p->Visibility() >= rtti::mvPublic)
            cls->RegisterPropertyHelper(&ReadMemberHelper, &WriteMemberHelper, p->Name());
}

}  // namespace vt
