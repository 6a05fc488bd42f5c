// Classes described from their QMetaObject, and the string lists that stand for Qt lists.

#include "platform/rtti/classregistry_p.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/stringlist.h"

#include <QMetaClassInfo>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <map>
#include <set>

namespace vt::rtti::detail {

namespace {

const char kAncestorsInfo[] = "VclAncestors";

QObject* CheckedQObject(const TObjectRef& AObject, const QMetaObject* AMeta)
{
    QObject* object = AObject.AsQObject();
    if (!object || !object->metaObject()->inherits(AMeta))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return object;
}

// How a Q_PROPERTY of one Qt type reads and writes as a typed value.
struct TSeedType {
    std::function<const TTypeInfo*()> Type;
    std::function<TValue(QObject* AOwner, const QMetaProperty& AProperty)> Get;
    std::function<QVariant(const TValue& AValue, const QMetaProperty& AProperty)> ToQt;
    explicit operator bool() const { return bool(Type); }
};

TSeedType OrdinalSeed(const TTypeInfo* AType)
{
    return {[AType] { return AType; },
            [AType](QObject* o, const QMetaProperty& p) { return TValue::FromOrdinal(AType, p.read(o).toLongLong()); },
            [](const TValue& v, const QMetaProperty&) { return QVariant(v.AsOrdinal()); }};
}

TSeedType SeedTypeOf(QMetaType AType)
{
    switch (AType.id()) {
    case QMetaType::Bool:
        return {[] { return TTypeInfo::Boolean(); },
                [](QObject* o, const QMetaProperty& p) { return TValue::FromOrdinal(TTypeInfo::Boolean(), p.read(o).toBool()); },
                [](const TValue& v, const QMetaProperty&) { return QVariant(v.AsBoolean()); }};
    case QMetaType::Int:
        return OrdinalSeed(TTypeInfo::Integer());
    case QMetaType::UInt:
        return OrdinalSeed(TTypeInfo::Cardinal());
    case QMetaType::Short:
        return OrdinalSeed(TTypeInfo::SmallInt());
    case QMetaType::UShort:
        return OrdinalSeed(TTypeInfo::Word());
    case QMetaType::SChar:
    case QMetaType::Char:
        return OrdinalSeed(TTypeInfo::ShortInt());
    case QMetaType::UChar:
        return OrdinalSeed(TTypeInfo::Byte());
    case QMetaType::Long:
    case QMetaType::LongLong:
        return OrdinalSeed(TTypeInfo::Int64());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return OrdinalSeed(TTypeInfo::UInt64());
    case QMetaType::Double:
    case QMetaType::Float: {
        const TTypeInfo* type = AType.id() == QMetaType::Float ? TTypeInfo::Single() : TTypeInfo::Double();
        return {[type] { return type; },
                [type](QObject* o, const QMetaProperty& p) { return TValue::FromFloat(type, p.read(o).toDouble()); },
                [](const TValue& v, const QMetaProperty&) { return QVariant(v.AsExtended()); }};
    }
    case QMetaType::QString:
        return {[] { return TTypeInfo::String(); },
                [](QObject* o, const QMetaProperty& p) { return TValue::FromString(p.read(o).toString()); },
                [](const TValue& v, const QMetaProperty&) { return QVariant(v.AsString()); }};
    case QMetaType::QChar:
        return {[] { return TTypeInfo::Char(); },
                [](QObject* o, const QMetaProperty& p) {
                    return TValue::FromOrdinal(TTypeInfo::Char(), p.read(o).value<QChar>().unicode());
                },
                [](const TValue& v, const QMetaProperty&) { return QVariant(QChar(char16_t(v.AsOrdinal()))); }};
    case QMetaType::QVariant:
        return {[] { return TTypeInfo::Variant(); },
                [](QObject* o, const QMetaProperty& p) { return TValue::FromVariant(Variant::FromQVariant(p.read(o))); },
                [](const TValue& v, const QMetaProperty&) { return v.AsVariant().ToQVariant(); }};
    case QMetaType::QDateTime:
        return {[] { return TTypeInfo::DateTime(); },
                [](QObject* o, const QMetaProperty& p) {
                    const QDateTime d = p.read(o).toDateTime();
                    return TValue::FromFloat(TTypeInfo::DateTime(), d.isValid() ? QDateTimeToDateTime(d) : 0.0);
                },
                [](const TValue& v, const QMetaProperty&) { return QVariant(DateTimeToQDateTime(v.AsExtended())); }};
    default:
        break;
    }
    if (AType.flags().testFlag(QMetaType::PointerToQObject) && AType.metaObject()) {
        const QMetaObject* meta = AType.metaObject();
        return {[meta] {
                    const TRttiClass* cls = ClassOfMetaLocked(RawState(), meta);
                    return cls ? cls->TypeInfo() : nullptr;
                },
                [meta](QObject* o, const QMetaProperty& p) {
                    if (QObject* value = p.read(o).value<QObject*>())
                        return TValue::FromObject(TObjectRef::Of(value));
                    // nil has no class of its own: it takes the property's.
                    const TRttiClass* cls = ClassOfMeta(meta);
                    return TValue::FromObject(TObjectRef(), cls ? cls->TypeInfo() : nullptr);
                },
                [meta](const TValue& v, const QMetaProperty& p) {
                    QObject* object = v.AsObject().AsQObject();
                    if (object && !object->metaObject()->inherits(meta))
                        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
                    return QVariant(p.metaType(), &object);
                }};
    }
    // Other value types read as a block says (QStringList as TStrings, QColor as TColor); the
    // blocks may run after this class was described, so the block's word is looked up when used.
    const int id = AType.id();
    auto entryOf = [id]() -> const TQtValueType* {
        TRegistryState& state = RawState();
        auto it = state.QtValueTypes.find(id);
        return it == state.QtValueTypes.end() ? nullptr : &it->second;
    };
    return {[entryOf] {
                const TQtValueType* entry = entryOf();
                return entry ? entry->Type() : nullptr;
            },
            [entryOf](QObject* o, const QMetaProperty& p) {
                return entryOf()->Get(
                    o, QString::fromLatin1(p.name()), [o, p] { return p.read(o); },
                    [o, p](const QVariant& value) { p.write(o, value); });
            },
            [entryOf](const TValue& v, const QMetaProperty&) { return entryOf()->ToQt(v); }};
    return {};
}

// Keeps the string lists that stand for list properties of one QObject.
class TAdaptorHolder : public QObject {
public:
    explicit TAdaptorHolder(QObject* AOwner) : QObject(AOwner) { setObjectName(QLatin1String(Name)); }

    static constexpr const char* Name = "_vt_rtti_adaptors";

    struct TEntry {
        std::unique_ptr<TStringList> List;
        std::function<void(const QStringList&)> Set;
        bool Filling = false;
    };
    std::map<QString, TEntry> Entries;
};

TAdaptorHolder* HolderOf(QObject* AOwner)
{
    for (QObject* child : AOwner->children())
        if (child && child->objectName() == QLatin1String(TAdaptorHolder::Name))
            if (auto* holder = dynamic_cast<TAdaptorHolder*>(child))
                return holder;
    return new TAdaptorHolder(AOwner);
}

}  // namespace

TRttiClass* ClassOfMetaLocked(TRegistryState& AState, const QMetaObject* AMeta)
{
    for (const QMetaObject* meta = AMeta; meta; meta = meta->superClass()) {
        auto known = AState.ByMeta.find(meta);
        if (known != AState.ByMeta.end())
            return known->second;
        const QString name = Unqualified(meta->className());
        if (TRttiClass* alias = AState.QtAliases.value(name))
            return alias;
        if (name.startsWith(QLatin1Char('Q')))
            continue;  // a Qt class with no counterpart: its base answers
        TRegistrar registrar;
        TRttiClass& cls = registrar.Describe(nullptr, typeid(QObject), name, meta);
        if (AState.Stage == 2)
            ResolvePending(AState);
        return &cls;
    }
    return nullptr;
}

QString MetaParentName(TRegistryState& AState, TRttiClass& AClass)
{
    const QMetaObject* meta = AClass.FMeta;
    const int info = meta->indexOfClassInfo(kAncestorsInfo);
    if (info >= meta->classInfoOffset()) {
        const QStringList names =
            QString::fromLatin1(meta->classInfo(info).value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (names.isEmpty())
            return QStringLiteral("TComponent");
        // Ancestors not known yet are made by name, each the parent of the one before; the last
        // derives from TComponent, or, in a chain through TPersistent, ends there.
        TRegistrar registrar;
        for (int i = 0; i < names.size(); ++i) {
            if (AState.ByName.contains(IdentKey(names[i])))
                break;
            TRttiClass& named = registrar.DescribeNamed(names[i], typeid(QObject));
            named.FParentName = i + 1 < names.size() ? names[i + 1] : QStringLiteral("TComponent");
        }
        return names.first();
    }
    const TRttiClass* base = meta->superClass() ? ClassOfMetaLocked(AState, meta->superClass()) : nullptr;
    if (!base)
        return QStringLiteral("TObject");
    // Our TButton over QPushButton is the class library's TButton: it takes the place of the
    // stand-in of its Qt base rather than deriving from a class of its own name.
    if (SameIdent(base->FName, AClass.FName))
        return base->FParentName.isEmpty() && base->FParent ? base->FParent->Name() : base->FParentName;
    return base->FName;
}

void SeedProperties(TRegistryState&, TRttiClass& AClass, const QMetaObject* AMeta)
{
    TRegistrar registrar;
    for (int i = AMeta->propertyOffset(); i < AMeta->propertyCount(); ++i) {
        const QMetaProperty property = AMeta->property(i);
        const QString name = QString::fromLatin1(property.name());
        if (name.isEmpty() || !name[0].isUpper())
            continue;
        const TSeedType seed = SeedTypeOf(property.metaType());
        if (!seed)
            continue;
        TRttiProperty::TGetter getter;
        if (property.isReadable())
            getter = [AMeta, property, get = seed.Get](const TObjectRef& o) {
                return get(CheckedQObject(o, AMeta), property);
            };
        TRttiProperty::TSetter setter;
        if (property.isWritable())
            setter = [AMeta, property, toQt = seed.ToQt](const TObjectRef& o, const TValue& v) {
                QObject* object = CheckedQObject(o, AMeta);
                if (!property.write(object, toQt(v, property)))
                    throw EPropertyError(QStringLiteral("Property %1 cannot be set").arg(property.name()));
            };
        TRttiProperty& added =
            registrar.AddProperty(AClass, name, std::move(getter), std::move(setter), seed.Type, mvPublished, false);
        // A property that holds a pointer to another object refers to it: nil clears the reference,
        // as writing nil into the class library's reference properties does. A value the object
        // keeps (a font, a list of lines) refuses nil.
        added.FAcceptsNil = property.metaType().flags().testFlag(QMetaType::PointerToQObject);
        // A Qt type that nothing makes an object of (a pixmap) is no published property.
        added.FOptional = true;
    }
}

}  // namespace vt::rtti::detail

namespace vt::rtti {

TStringList* StringsAdaptor(QObject* AOwner, const QString& AKey, std::function<QStringList()> AGet,
                            std::function<void(const QStringList&)> ASet)
{
    if (!AOwner)
        return nullptr;
    detail::TAdaptorHolder* holder = detail::HolderOf(AOwner);
    detail::TAdaptorHolder::TEntry& entry = holder->Entries[AKey];
    if (!entry.List) {
        entry.List = std::make_unique<TStringList>();
        entry.List->OnChange = [holder, AKey](TStringList* list) {
            detail::TAdaptorHolder::TEntry& e = holder->Entries[AKey];
            if (!e.Filling && e.Set)
                e.Set(list->ToStringList());
        };
    }
    entry.Set = std::move(ASet);
    entry.Filling = true;
    try {
        entry.List->Assign(AGet());
    } catch (...) {
        entry.Filling = false;
        throw;
    }
    entry.Filling = false;
    return entry.List.get();
}

}  // namespace vt::rtti
