/*
 * Turns class models into script-compiler declarations. DeclareClass declares the parent first and
 * adds the class itself. It then declares the enumeration, set and data types of its model,
 * declares the classes its methods, properties and fields use (recursively), and registers each
 * member. DeclareTypeOf is the shared path for one value type and returns the name the compiler
 * can use. It builds event signatures (through MethodTypeText) and record texts from the
 * registry's type information. Every step first asks the compiler whether a name is known, which
 * is what ends the mutual recursion.
 */
#include "vtlib/script/declareclass.h"

#include "vtlib/script/classreference.h"
#include "vtlib/script/scriptclassregistry.h"

#include "platform/rtl/stringlist.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/rttimethod.h"
#include "platform/rtti/typeinfo.h"
#include "platform/script/compiler.h"

namespace vt {

namespace {

// The script type name of a simple type kind, from SimpleTypeNames; empty for other kinds.
QString SimpleKindName(TTypeKind AKind)
{
    // The indices follow the order of SimpleTypeNames, so reordering that list changes these
    // mappings.
    switch (AKind) {
    case rtti::tkInteger: return SimpleTypeNames[0];
    case rtti::tkChar: return SimpleTypeNames[1];
    case rtti::tkFloat: return SimpleTypeNames[2];
    case rtti::tkString: return SimpleTypeNames[3];
    case rtti::tkWChar: return SimpleTypeNames[4];
    case rtti::tkLString: return SimpleTypeNames[5];
    case rtti::tkWString: return SimpleTypeNames[6];
    case rtti::tkVariant: return SimpleTypeNames[7];
    case rtti::tkInt64: return SimpleTypeNames[8];
    case rtti::tkUString: return SimpleTypeNames[9];
    default: return QString();
    }
}

// Every object of a script can be seen as a THelper: the engine's own TObject, which no model
// declares, gets the method the model of TObject has for it.
void AddAsHelperToRoot(script::TPSPascalCompiler& AComp, bool AGlobalClass)
{
    script::TPSCompileTimeClass* root = AComp.FindClass(QStringLiteral("TObject"));
    // No engine TObject, or AsHelper already there: nothing to do.
    if (!root || !root->FindMethods(QStringLiteral("AsHelper")).empty())
        return;
    // The model of TObject supplies both the declaration text and the return class.
    const TClassInfo* info = BuildClassInfo(rtti::FindRttiClass(u"TObject"), AGlobalClass);
    const TMethods* asHelper = info ? info->FindMethod(QStringLiteral("AsHelper")) : nullptr;
    if (!asHelper || !asHelper->ReturnClass)
        return;
    // Declaring the return class runs DeclareClass, which calls this function again and may
    // register AsHelper there.
    DeclareClass(AComp, asHelper->ReturnClass, AGlobalClass);
    // Re-checked because the nested call above may already have registered it; registering twice
    // is avoided.
    if (root->FindMethods(QStringLiteral("AsHelper")).empty())
        root->RegisterMethod(asHelper->MethodFullName);
}

QString MethodTypeText(script::TPSPascalCompiler& AComp, const rtti::TTypeInfo* AType, bool AGlobalClass)
{
    QStringList params;
    for (const rtti::TRttiParameter& p : AType->Params()) {
        // Handlers take their sender as a TObject, as the class library declares them (a
        // TNotifyEvent is the same type on every class); a field's events keep their TField.
        const bool sender = rtti::SameIdent(p.Name, u"Sender") || rtti::SameIdent(p.Name, u"ASender");
        // Fields of a TField descendant keep their own type even when the parameter is named
        // Sender.
        const bool field = p.ParamType && p.ParamType->ClassType() && p.ParamType->ClassType()->InheritsFrom(u"TField");
        const QString type = sender && p.ParamType && p.ParamType->Kind() == rtti::tkClass && !field
                                 ? QStringLiteral("TObject")
                                 : DeclareTypeOf(AComp, p.ParamType, AGlobalClass);
        // One parameter the compiler cannot type drops the whole event type: empty text here makes
        // DeclareTypeOf return empty.
        if (type.isEmpty())
            return QString();
        QString param;
        if (p.Flags & rtti::pfVar)
            param = QStringLiteral("var ");
        else if (p.Flags & rtti::pfConst)
            param = QStringLiteral("const ");
        params.append(param + p.Name + QStringLiteral(": ") + type);
    }
    // With no parameters, no parentheses: "procedure of object"; with two, "procedure(Sender:
    // TObject; var Key: Char) of object".
    const QString list = params.isEmpty() ? QString() : QLatin1Char('(') + params.join(QStringLiteral("; ")) + QLatin1Char(')');
    if (!AType->ResultType())
        return QStringLiteral("procedure%1 of object").arg(list);
    const QString result = DeclareTypeOf(AComp, AType->ResultType(), AGlobalClass);
    // An undeclarable result also drops the whole type.
    return result.isEmpty() ? QString() : QStringLiteral("function%1: %2 of object").arg(list, result);
}

}  // namespace

script::TPSPropType PropertyAccessOf(bool AReadable, bool AWritable)
{
    if (AReadable && AWritable)
        return script::iptRW;
    // A member that is neither readable nor writable is declared read-only.
    return AWritable ? script::iptW : script::iptR;
}

void DeclareClass(script::TPSPascalCompiler& AComp, const rtti::TRttiClass* AClass, bool AGlobalClass)
{
    // Returning on a known class is what stops the recursion through members that name their own
    // class or each other.
    if (!AClass || AComp.FindClass(AClass->Name()))
        return;
    const rtti::TRttiClass* parent = AClass->Parent();
    // The parent goes first because AddClassN below needs its compile-time class.
    if (parent && !AComp.FindClass(parent->Name()))
        DeclareClass(AComp, parent, AGlobalClass);
    TClassInfo* info = BuildClassInfo(AClass, AGlobalClass);
    // The class is added before any member is declared, so a member type that leads back here
    // finds it and stops at the first check.
    script::TPSCompileTimeClass* cls =
        AComp.AddClassN(parent ? AComp.FindClass(parent->Name()) : nullptr, AClass->Name());
    AddAsHelperToRoot(AComp, AGlobalClass);
    // Without a model the class stays declared, but with no members.
    if (!info || !cls)
        return;
    // TClass: a class named in a script stands for itself where a TClass is expected.
    if (AClass->CppType() && *AClass->CppType() == typeid(TClassReference))
        cls->StandsForClasses = true;

    for (const auto& e : info->Enums)
        if (!AComp.FindType(e->EnumName)) {
            // Recorded is only set on entries this call actually declared; types the compiler
            // already had stay false.
            e->Recorded = true;
            AComp.AddTypeS(e->EnumName, QStringLiteral("(%1)").arg(e->EnumList));
        }
    for (const auto& s : info->SetOfs)
        if (!AComp.FindType(s->SetOfClassName)) {
            s->Recorded = true;
            AComp.AddTypeS(s->SetOfClassName, QStringLiteral("set of %1").arg(s->SetOfBaseClassName));
        }
    // Data types are added by their own text and are not marked Recorded.
    for (const auto& d : info->DataTypes)
        if (!AComp.FindType(d->Name()))
            AComp.AddTypeS(d->Name(), d->Params);
    for (const auto& m : info->Methods) {
        // Classes a method returns or takes are declared before the method text, which names them,
        // is registered.
        if (m->MethodKind == rtti::mkFunction && m->ReturnClass)
            DeclareClass(AComp, m->ReturnClass, AGlobalClass);
        for (const rtti::TRttiClass* p : m->ParamsList)
            DeclareClass(AComp, p, AGlobalClass);
        // Handler and record types a registry method's declaration names are declared first.
        if (m->CodeAddress && !m->Default) {
            for (const rtti::TRttiParameter& p : m->CodeAddress->Parameters())
                if (p.ParamType && (p.ParamType->Kind() == rtti::tkMethod || p.ParamType->Kind() == rtti::tkRecord))
                    DeclareTypeOf(AComp, p.ParamType, AGlobalClass);
            // A record result is declared too; a method result is not treated this way.
            if (const rtti::TTypeInfo* r = m->CodeAddress->ReturnType(); r && r->Kind() == rtti::tkRecord)
                DeclareTypeOf(AComp, r, AGlobalClass);
        }
        // Registered even when a type in it could not be declared; the compiler decides whether to
        // accept the text.
        cls->RegisterMethod(m->MethodFullName);
    }
    for (const auto& p : info->Propertys) {
        if (p->PropertyClass)
            DeclareClass(AComp, p->PropertyClass, AGlobalClass);
        QString type = p->PropertyTypeStr;
        if (type.isEmpty())
            type = AComp.FindType(p->PropertyTypeOrj) ? p->PropertyTypeOrj : SimpleKindName(p->TypeKind);
        if (!type.isEmpty())
            cls->RegisterProperty(p->PropertyName, type, PropertyAccessOf(p->IsReadable, p->IsWritable));
    }
    for (const auto& f : info->Fields) {
        if (f->FieldClass)
            DeclareClass(AComp, f->FieldClass, AGlobalClass);
        // Fields are always read-write, and their type text is used as it stands.
        cls->RegisterProperty(f->FieldName, f->TypeStr, script::iptRW);
    }
}

void DeclareGlobalClasses(script::TPSPascalCompiler& AComp, const TStringList* AUsedClassList, bool ADebugMode)
{
    // The model and standard types come first, so class declarations can name them.
    InitScriptClassModel();
    AddStandardScriptTypes(AComp);
    // TGenelClass is declared before any selected global class.
    DeclareClass(AComp, rtti::FindRttiClass(u"TGenelClass"), true);
    for (const rtti::TRttiClass* cls : SelectedGlobalClasses(AUsedClassList, ADebugMode))
        DeclareClass(AComp, cls, true);
    // Last, because it only adds to classes the compiler already has.
    DeclareIndexedProperties(AComp);
}

void DeclareDataTypes(script::TPSPascalCompiler& AComp)
{
    // Entries are added in registry order with no check for names already known.
    for (const auto& d : DataTypeRegistry())
        AComp.AddTypeS(d->Name(), d->Params);
}

QString DeclareTypeOf(script::TPSPascalCompiler& AComp, const rtti::TTypeInfo* AType, bool AGlobalClass)
{
    if (!AType)
        return QString();
    const QString name = AType->Name();
    switch (AType->Kind()) {
    case rtti::tkClass:
        // A class counts only if the compiler has it afterwards, so a refused declaration gives
        // empty.
        DeclareClass(AComp, AType->ClassType(), AGlobalClass);
        return AComp.FindClass(name) ? name : QString();
    case rtti::tkEnumeration:
    case rtti::tkSet: {
        if (AComp.FindType(name))
            return name;
        // The scratch model is filled only to get type texts; it and its lists are freed when this
        // case ends.
        TClassInfo scratch;
        // Enumerations are added before sets, so a set's base type exists when the set text names
        // it.
        if (RecordEnumOrSetType(scratch, AType).isEmpty())
            return QString();
        for (const auto& e : scratch.Enums)
            if (!AComp.FindType(e->EnumName))
                AComp.AddTypeS(e->EnumName, QStringLiteral("(%1)").arg(e->EnumList));
        for (const auto& s : scratch.SetOfs)
            if (!AComp.FindType(s->SetOfClassName))
                AComp.AddTypeS(s->SetOfClassName, QStringLiteral("set of %1").arg(s->SetOfBaseClassName));
        // The requested name is returned only if one of the additions above produced it.
        return AComp.FindType(name) ? name : QString();
    }
    case rtti::tkMethod: {
        if (AComp.FindType(name))
            return name;
        const QString text = MethodTypeText(AComp, AType, AGlobalClass);
        // AddTypeS's result decides: a type text the compiler refuses gives empty.
        return !text.isEmpty() && AComp.AddTypeS(name, text) ? name : QString();
    }
    case rtti::tkRecord: {
        if (AComp.FindType(name))
            return name;
        QString text = QStringLiteral("record ");
        // Example: fields X and Y of integer kind give "record X: integer; Y: integer; end", if
        // the compiler knows "integer".
        for (const rtti::TRttiParameter& f : AType->Params()) {
            // Field types are declared recursively, so nested records and classes come first; one
            // undeclarable field drops the record.
            const QString type = DeclareTypeOf(AComp, f.ParamType, AGlobalClass);
            if (type.isEmpty())
                return QString();
            text += f.Name + QStringLiteral(": ") + type + QStringLiteral("; ");
        }
        return AComp.AddTypeS(name, text + QStringLiteral("end")) ? name : QString();
    }
    default: {
        if (AComp.FindType(name))
            return name;
        // An unknown registry name falls back to the script name of its kind, for example
        // "extended" for a float.
        const QString simple = SimpleKindName(AType->Kind());
        return AComp.FindType(simple) ? simple : QString();
    }
    }
}

void DeclareEvents(script::TPSPascalCompiler& AComp, const rtti::TRttiClass* AClass, bool AGlobalClass)
{
    // Only a class the compiler already has gets events; DeclareClass must have run first.
    script::TPSCompileTimeClass* cls = AClass ? AComp.FindClass(AClass->Name()) : nullptr;
    if (!cls)
        return;
    for (const rtti::TRttiProperty* p : AClass->DeclaredProperties()) {
        // Only event properties of public or higher visibility are declared.
        if (!p->IsEvent() || p->Visibility() < rtti::mvPublic)
            continue;
        const QString type = DeclareTypeOf(AComp, p->PropertyType(), AGlobalClass);
        // An event whose signature cannot be typed is skipped; the others still register.
        if (!type.isEmpty())
            cls->RegisterProperty(p->Name(), type, PropertyAccessOf(p->IsReadable(), p->IsWritable()));
    }
}

}  // namespace vt
