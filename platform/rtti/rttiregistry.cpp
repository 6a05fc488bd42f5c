// The classes every family shares (TObject, TPersistent, TComponent), the run-time library's
// string list and exceptions, and the families of QObject, string lists and exceptions.

#include "platform/rtti/classbuilder.h"
#include "platform/rtti/classregistry_p.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"

#include <QObject>
#include <QVariant>

namespace vt::rtti {

namespace {

// The dynamic property under which a QObject keeps its Tag, since QObject has no tag of its own.
const char kTagProperty[] = "Tag";

TRootFamily& FamilyOf(const TObjectRef& AObject)
{
    // Dereferences RootType without a check. It is reached only through the getters and setters
    // below, which GetValue and SetValue call only after refusing a nil object.
    return TRegistrar().Family(*AObject.RootType());
}

// A member of the shared ancestors, reached through the object's family.
void AddShared(TRegistrar& r, TRttiClass& AClass, const char* AName, const TTypeInfo* AType,
               TRttiProperty::TGetter AGetter, TRttiProperty::TSetter ASetter)
{
    // The type is fixed at registration, so the resolver just returns it.
    r.AddProperty(AClass, QString::fromLatin1(AName), std::move(AGetter), std::move(ASetter),
                  [AType] { return AType; }, mvPublished, false);
}

void AddSharedMethod(TRegistrar& r, TRttiClass& AClass, const char* AName, QList<TRttiParameter> AParams,
                     const TTypeInfo* AResult, TRttiMethod::TInvoker AInvoke)
{
    // The method is added as a procedure first, then given its signature, then made a function
    // whenever a result type is given. For example, ClassName with String ends as mkFunction, and
    // Free with nullptr stays mkProcedure.
    TRttiMethod& m = r.AddMethod(AClass, QString::fromLatin1(AName), mkProcedure, std::move(AInvoke), nullptr);
    TRegistrar::SetMethodSignature(m, std::move(AParams), AResult);
    TRegistrar::SetMethodKind(m, AResult ? mkFunction : mkProcedure);
}

void DescribeShared(TRegistrar& r)
{
    // The shared ancestors have no C++ class; their members reach objects through the family.
    TRttiClass& object = r.DescribeNamed(QStringLiteral("TObject"), typeid(void));
    r.SetUnit(object, QStringLiteral("System"));
    TRttiClass& persistent = r.DescribeNamed(QStringLiteral("TPersistent"), typeid(void));
    r.SetUnit(persistent, QStringLiteral("Classes"));
    // Parents are named by string. This gives the chain TComponent, then TPersistent, then TObject
    // that ClassChain reports.
    r.SetParent(persistent, QStringLiteral("TObject"));
    TRttiClass& component = r.DescribeNamed(QStringLiteral("TComponent"), typeid(void));
    r.SetUnit(component, QStringLiteral("Classes"));
    r.SetParent(component, QStringLiteral("TPersistent"));

    const TRttiParameter name{QStringLiteral("Name"), pfConst, TTypeInfo::String(), false, {}, false};
    AddSharedMethod(r, object, "ClassName", {}, TTypeInfo::String(),
                    [](const TObjectRef& self, QList<TValue>&) { return TValue::From(ClassName(self)); });
    AddSharedMethod(r, object, "ClassNameIs", {name}, TTypeInfo::Boolean(), [](const TObjectRef& self, QList<TValue>& a) {
        // a[0] exists and is a string here, because Invoke has already checked the argument count
        // against the one required parameter and cast the argument to String.
        return TValue::From(SameIdent(ClassName(self), a[0].AsString()));
    });
    AddSharedMethod(r, object, "UnitName", {}, TTypeInfo::String(), [](const TObjectRef& self, QList<TValue>&) {
        return TValue::From(self.Class() ? self.Class()->UnitName() : QString());
    });
    AddSharedMethod(r, object, "InheritsFrom", {TRttiParameter{QStringLiteral("AClassName"), pfConst, TTypeInfo::String(), false, {}, false}},
                    TTypeInfo::Boolean(), [](const TObjectRef& self, QList<TValue>& a) {
                        return TValue::From(InheritsFrom(self, a[0].AsString()));
                    });
    AddSharedMethod(r, object, "Free", {}, nullptr, [](const TObjectRef& self, QList<TValue>&) {
        Free(self);
        return TValue();
    });

    // Name is resolved per family at each access. A family with no GetName reads an empty string,
    // and one with no SetName raises EPropertyError on write.
    AddShared(
        r, component, "Name", TTypeInfo::String(),
        [](const TObjectRef& o) {
            const auto& get = FamilyOf(o).GetName;
            return TValue::From(get ? get(o.Root()) : QString());
        },
        [](const TObjectRef& o, const TValue& v) {
            const auto& set = FamilyOf(o).SetName;
            if (!set)
                throw EPropertyError(QStringLiteral("Property Name is read-only"));
            set(o.Root(), v.AsString());
        });
    AddShared(
        r, component, "Tag", TTypeInfo::NativeInt(),
        [](const TObjectRef& o) {
            const auto& get = FamilyOf(o).GetTag;
            // A family with no GetTag reads 0.
            return TValue::FromOrdinal(TTypeInfo::NativeInt(), get ? get(o.Root()) : 0);
        },
        [](const TObjectRef& o, const TValue& v) {
            const auto& set = FamilyOf(o).SetTag;
            if (!set)
                throw EPropertyError(QStringLiteral("Property Tag is read-only"));
            set(o.Root(), v.AsInt64());
        });
}

void DescribeQObjects(TRegistrar& r)
{
    TRootFamily& family = r.Family(typeid(QObject));
    family.ClassOf = [](void* root) -> const TRttiClass* {
        // The class comes from the object's own metaObject, so a subclass is described by its most
        // derived registered Qt class rather than by QObject.
        return detail::ClassOfMetaLocked(detail::RawState(), static_cast<QObject*>(root)->metaObject());
    };
    family.Free = [](void* root) { delete static_cast<QObject*>(root); };
    family.GetName = [](void* root) { return static_cast<QObject*>(root)->objectName(); };
    family.SetName = [](void* root, const QString& name) { static_cast<QObject*>(root)->setObjectName(name); };
    // A QObject never tagged has no "Tag" property. The invalid QVariant then yields a default
    // qintptr, so its Tag reads 0.
    family.GetTag = [](void* root) { return qint64(static_cast<QObject*>(root)->property(kTagProperty).value<qintptr>()); };
    family.SetTag = [](void* root, qint64 tag) {
        static_cast<QObject*>(root)->setProperty(kTagProperty, QVariant::fromValue(qintptr(tag)));
    };
    // A plain QObject is a component.
    r.QtClass(QStringLiteral("QObject"), QStringLiteral("TComponent"), QStringLiteral("TPersistent"));
}

void DescribeStrings(TRegistrar& r)
{
    TRootFamily& family = r.Family(typeid(TStringList));
    // Only Free is set for string lists, so the shared Name and Tag would find no getter or setter
    // here.
    family.Free = [](void* root) { delete static_cast<TStringList*>(root); };

    Enum<TDuplicates>(r, "TDuplicates", {"dupIgnore", "dupAccept", "dupError"});
    // TStrings and TStringList both describe the C++ TStringList. TStrings is TStringList's
    // parent, so TStringList's Properties list begins with the members declared here.
    Named<TStringList>(r, "TStrings", "Classes")
        .Parent("TPersistent")
        .Property("Count", &TStringList::Count)
        .Property("Text", &TStringList::Text, &TStringList::SetText)
        .Property("CommaText", &TStringList::CommaText, &TStringList::SetCommaText)
        .Property("DelimitedText", &TStringList::DelimitedText, &TStringList::SetDelimitedText)
        .Property("Delimiter", &TStringList::Delimiter, &TStringList::SetDelimiter)
        .Property("QuoteChar", &TStringList::QuoteChar, &TStringList::SetQuoteChar)
        .Property("NameValueSeparator", &TStringList::NameValueSeparator, &TStringList::SetNameValueSeparator)
        .Property("StrictDelimiter", &TStringList::StrictDelimiter, &TStringList::SetStrictDelimiter)
        .Property("LineBreak", &TStringList::LineBreak, &TStringList::SetLineBreak)
        .Method("Add", &TStringList::Add, "S")
        .Method("AddPair", &TStringList::AddPair, "Name, Value")
        .Method("Append", &TStringList::Append, "S")
        .Method("Clear", &TStringList::Clear)
        .Method("Delete", &TStringList::Delete, "Index")
        .Method("Insert", &TStringList::Insert, "Index, S")
        .Method("Exchange", &TStringList::Exchange, "Index1, Index2")
        .Method("Move", &TStringList::Move, "CurIndex, NewIndex")
        .Method("IndexOf", &TStringList::IndexOf, "S")
        .Method("IndexOfName", &TStringList::IndexOfName, "Name")
        .Method("Names", &TStringList::Names, "Index")
        .Method("Values", &TStringList::Values, "Name")
        .Method("SetValues", &TStringList::SetValues, "Name, Value")
        .Method("ValueFromIndex", &TStringList::ValueFromIndex, "Index")
        .Method("AddStrings", static_cast<void (TStringList::*)(const TStringList&)>(&TStringList::AddStrings), "Strings")
        .Method("Assign", static_cast<void (TStringList::*)(const TStringList&)>(&TStringList::Assign), "Source")
        .Method("BeginUpdate", &TStringList::BeginUpdate)
        .Method("EndUpdate", &TStringList::EndUpdate)
        .Method("LoadFromFile", [](TStringList& s, const QString& f) { s.LoadFromFile(f); }, "FileName")
        .Method("SaveToFile", [](const TStringList& s, const QString& f) { s.SaveToFile(f); }, "FileName");
    Class<TStringList>(r, "TStringList", "Classes")
        .Parent("TStrings")
        .Property("Sorted", &TStringList::Sorted, &TStringList::SetSorted)
        .Property("Duplicates", &TStringList::Duplicates, &TStringList::SetDuplicates)
        .Property("CaseSensitive", &TStringList::CaseSensitive, &TStringList::SetCaseSensitive)
        .Event("OnChange", &TStringList::OnChange, "TNotifyEvent", "Sender")
        .Event("OnChanging", &TStringList::OnChanging, "TNotifyEvent", "Sender")
        .Method("Sort", &TStringList::Sort)
        .Method("Find", &TStringList::Find, "S, Index");
    RegisterClass(&Class<TStringList>(r, "TStringList").Class());

    // Properties of Qt's list type stand for string lists.
    TQtValueType strings;
    // Looked up by name each time it is asked for; nullptr while no TStrings is registered.
    strings.Type = [] {
        const TRttiClass* cls = FindRttiClass(u"TStrings");
        return cls ? cls->TypeInfo() : nullptr;
    };
    strings.Get = [](QObject* owner, const QString& key, std::function<QVariant()> get,
                      std::function<void(const QVariant&)> set) {
        // The adaptor is given closures that read the Qt property as a QStringList and write a
        // QStringList back through the property's setter.
        TStringList* list = StringsAdaptor(
            owner, key, [get] { return get().toStringList(); }, [set](const QStringList& l) { set(QVariant(l)); });
        return TValue::FromObject(TObjectRef::Of(list));
    };
    strings.ToQt = [](const TValue& value) {
        // As<TStringList> gives nullptr for nil and for any other root type; both convert to an
        // empty QStringList.
        const TStringList* list = value.AsObject().As<TStringList>();
        return QVariant(list ? list->ToStringList() : QStringList());
    };
    r.QtValueType(QMetaType::QStringList, strings);
}

void DescribeExceptions(TRegistrar& r)
{
    TRootFamily& family = r.Family(typeid(Exception));
    family.Free = [](void* root) { delete static_cast<Exception*>(root); };
    family.ClassOf = [](void* root) -> const TRttiClass* {
        detail::TRegistryState& state = detail::RawState();
        const QString name = static_cast<Exception*>(root)->ClassName();
        // Each exception class below shares the one C++ Exception. The object's ClassName text
        // picks its registered class, e.g. an object naming itself EConvertError gets that class.
        if (const TRttiClass* cls = state.ByName.value(detail::IdentKey(name)))
            return cls;
        // An unregistered name falls back to the class stored under "EXCEPTION"; nullptr if that
        // key is missing too.
        return state.ByName.value(QStringLiteral("EXCEPTION"));
    };
    Class<Exception>(r, "Exception", "SysUtils")
        .Parent("TObject")
        .Property("Message", &Exception::Message, &Exception::SetMessage)
        .Public();
    for (const char* name : {"EAbort", "EConvertError", "EInvalidCast", "EInvalidOperation", "EListError",
                             "EStringListError", "EVariantError", "EStreamError", "EInOutError", "EOSError"})
        Named<Exception>(r, name, "SysUtils").Parent("Exception");
    // EFilerError descends from EStreamError, which the loop above has named, and EClassNotFound
    // in turn descends from EFilerError.
    Named<Exception>(r, "EFilerError", "Classes").Parent("EStreamError");
    for (const char* name : {"EPropertyError", "EPropertyConvertError"})
        Named<Exception>(r, name, "TypInfo").Parent("Exception");
    Named<Exception>(r, "EClassNotFound", "Classes").Parent("EFilerError");
    Named<Exception>(r, "EInvocationError", "Rtti").Parent("Exception");
}

}  // namespace

VT_RTTI_REGISTRATION(_rtti)
{
    // DescribeShared runs first and creates TObject, TPersistent and TComponent, the classes the
    // later descriptions name as parents.
    DescribeShared(r);
    DescribeQObjects(r);
    DescribeStrings(r);
    DescribeExceptions(r);
    // The range is the full signed 32-bit one. -0x7FFFFFFFLL - 1 gives -2147483648 as a long long;
    // a literal 0x80000000 would have an unsigned type instead.
    r.Alias(TTypeInfo::MakeInteger(QStringLiteral("TColor"), -0x7FFFFFFFLL - 1, 0x7FFFFFFF));
    r.Alias(TTypeInfo::MakeInteger(QStringLiteral("TModalResult"), -0x7FFFFFFFLL - 1, 0x7FFFFFFF));
    r.Alias(TTypeInfo::MakeDate(QStringLiteral("TDate")));
    r.Alias(TTypeInfo::MakeDate(QStringLiteral("TTime")));
    r.Alias(TTypeInfo::DateTime());
}

}  // namespace vt::rtti
