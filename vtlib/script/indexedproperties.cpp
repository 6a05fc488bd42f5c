// The indexed default properties of the item lists, so that scripts write Columns[i], Fields[i],
// MenuItem[i] and Components[i]: declared on the classes the compiler knows, read and written
// through the class registry's members of those lists.

#include "vtlib/script/declareclass.h"
#include "vtlib/script/importclass.h"
#include "vtlib/script/scriptobject.h"

#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/rtl/exception.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/rtti/typinfo.h"
#include "platform/script/callcontext.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"

namespace vt {

namespace {

using TItemAt = rtti::TObjectRef (*)(const rtti::TObjectRef& AList, int AIndex);
using TSetItemAt = void (*)(const rtti::TObjectRef& AList, int AIndex, const rtti::TObjectRef& AValue);

struct TIndexedProperty {
    const char* ClassName;
    const char* Property;
    const char* ItemType;
    script::TPSPropType Access;
    TItemAt Read;
    TSetItemAt Write;
};

// The item a list's registry method of that name gives for the index. With ACount, the list's
// property of that name counts its items, and an index outside them raises EListError "List index
// out of bounds (n)", as the class library's lists do (a method that checks its index itself, as
// TComponent's Components does, is called without).
rtti::TObjectRef CallItem(const rtti::TObjectRef& AList, const char* AMethod, int AIndex, const char* ACount = nullptr)
{
    if (ACount) {
        const rtti::TRttiProperty* count = AList.Class() ? AList.Class()->FindProperty(QString::fromLatin1(ACount)) : nullptr;
        if (count && (AIndex < 0 || AIndex >= count->GetValue(AList).AsInteger()))
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    }
    const rtti::TRttiMethod* m = AList.Class() ? AList.Class()->FindMethod(QString::fromLatin1(AMethod)) : nullptr;
    if (!m)
        throw EInvalidOperation(QStringLiteral("%1 has no %2").arg(rtti::ClassName(AList), QString::fromLatin1(AMethod)));
    return m->Call(AList, {rtti::TValue::From(AIndex)}).AsObject();
}

// Delphi's Assign of a collection item: the source's published values copied onto the target.
void CopyPublished(const rtti::TObjectRef& ATarget, const rtti::TObjectRef& ASource)
{
    if (ATarget.IsNil() || ASource.IsNil() || !ATarget.Class())
        return;
    for (const rtti::TRttiProperty* p : ATarget.Class()->PublishedProperties()) {
        const rtti::TRttiProperty* from = ASource.Class() ? ASource.Class()->FindProperty(p->Name()) : nullptr;
        if (p->IsWritable() && !p->IsEvent() && from && from->IsReadable())
            p->SetValue(ATarget, from->GetValue(ASource));
    }
}

const TIndexedProperty kIndexedProperties[] = {
    {"TDBGridColumns", "Items", "TColumn", script::iptRW,
     [](const rtti::TObjectRef& l, int i) { return CallItem(l, "Items", i, "Count"); },
     [](const rtti::TObjectRef& l, int i, const rtti::TObjectRef& v) { CopyPublished(CallItem(l, "Items", i, "Count"), v); }},
    {"TFields", "Fields", "TField", script::iptR,
     [](const rtti::TObjectRef& l, int i) {
         const db::TFields* fields = l.As<db::TFields>();
         return rtti::TObjectRef::Of(fields ? fields->Field(i) : nullptr);
     },
     [](const rtti::TObjectRef& l, int i, const rtti::TObjectRef& v) {
         const db::TFields* fields = l.As<db::TFields>();
         db::TField* target = fields ? fields->Field(i) : nullptr;
         const db::TField* source = v.As<db::TField>();
         if (target && source)
             target->AssignValue(*source);
     }},
    {"TMenuItem", "Items", "TMenuItem", script::iptR,
     [](const rtti::TObjectRef& l, int i) { return CallItem(l, "Items", i); }, nullptr},
    {"TComponent", "Components", "TComponent", script::iptR,
     [](const rtti::TObjectRef& l, int i) { return CallItem(l, "Components", i); }, nullptr},
    {"TList", "Items", "TObject", script::iptR,
     [](const rtti::TObjectRef& l, int i) { return CallItem(l, "Items", i); }, nullptr},
};

}  // namespace

QList<std::pair<QString, QString>> WritableIndexedProperties()
{
    QList<std::pair<QString, QString>> list;
    for (const TIndexedProperty& p : kIndexedProperties)
        if (p.Write && p.Access == script::iptRW)
            list.append({QString::fromLatin1(p.ClassName), QString::fromLatin1(p.Property)});
    return list;
}

void DeclareIndexedProperties(script::TPSPascalCompiler& AComp)
{
    for (const TIndexedProperty& p : kIndexedProperties) {
        script::TPSCompileTimeClass* cls = AComp.FindClass(QString::fromLatin1(p.ClassName));
        if (!cls)
            continue;
        const QString name = QString::fromLatin1(p.Property);
        if (cls->RegisterProperty(name, QStringLiteral("%1 integer").arg(QString::fromLatin1(p.ItemType)), p.Access))
            cls->SetDefaultPropery(name);
    }
}

void ImportIndexedProperties(script::TPSRuntimeClassImporter& AImporter)
{
    for (const TIndexedProperty& p : kIndexedProperties) {
        script::TPSRuntimeClass* cls = AImporter.FindClass(QString::fromLatin1(p.ClassName));
        if (!cls)
            continue;
        const TItemAt read = p.Read;
        const TSetItemAt write = p.Write;
        script::TPSNativeProc reader = [read](script::TPSCallContext& c) {
            SetScriptValue(c.Result(), ObjectValue(read(ObjectRefOf(c.Self()), int(c.Int(0)))), c.Exec());
        };
        script::TPSNativeProc writer;
        if (write) {
            const QString member = QString::fromLatin1(p.ClassName) + u'.' + QString::fromLatin1(p.Property);
            // Writing an item copies the value onto the list's item, as the class library's Assign
            // does; Assign(nil) raises there, and so does a nil here.
            writer = [write, member](script::TPSCallContext& c) {
                const rtti::TObjectRef value = ArgumentObjectOf(c.Obj(0));
                if (value.IsNil())
                    throw EArgumentNilException(QStringLiteral("%1: the value must not be nil").arg(member));
                write(ObjectRefOf(c.Self()), int(c.Int(1)), value);
            };
        }
        cls->RegisterPropertyHelper(reader, writer, QString::fromLatin1(p.Property));
    }
}

}  // namespace vt
