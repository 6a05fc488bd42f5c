/*
 * Keeps a process-wide registry of run-time type information: classes, their properties, fields
 * and methods, and enumeration, set and method types, all keyed by name without regard to ASCII
 * case. Registration blocks linked into the program are queued before main. On the first lookup
 * they run in a fixed order, and ResolvePending then links parents and resolves deferred types and
 * signatures. After that stage, a block runs at once and each registrar call resolves its types
 * immediately. All state sits in one TRegistryState behind a lock, and registrar calls made from
 * inside running blocks take that lock again. A second class list, filled only by RegisterClass,
 * serves GetClass and FindClass.
 */
#include "platform/rtti/classregistry.h"

#include "platform/rtti/classregistry_p.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <cstring>

namespace vt::rtti {

namespace detail {

// One queued registration block: its function receives a TRegistrar and describes types through
// it.
struct TPendingBlock {
    // Sort key; blocks run in strcmp order of this id, not in link order.
    const char* Id;
    TRegistration Function;
};

// The blocks linked into the program, added by static objects before main; a function-local
// static so that adding never depends on which translation unit started first.
std::vector<TPendingBlock>& PendingBlocks()
{
    static std::vector<TPendingBlock> blocks;
    return blocks;
}

// Upper-cases ASCII letters only, so "tComponent" and "TCOMPONENT" give the same key; other
// characters, including non-ASCII letters, are kept as they are.
QString IdentKey(QStringView AName)
{
    QString key = AName.toString();
    for (QChar& c : key)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - 32);
    return key;
}

// Drops every namespace qualifier: "vt::rtti::TFoo" gives "TFoo", and a name without "::" comes
// back whole.
QString Unqualified(const char* AName)
{
    const QString s = QString::fromLatin1(AName);
    const qsizetype colons = s.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? s : s.mid(colons + 2);
}

TRegistryState& RawState()
{
    static TRegistryState* state = new TRegistryState;  // lives as long as the process
    return *state;
}

// Stage 0 means not started, 1 means blocks running, and 2 means ready. It does not lock itself,
// so every caller holds state.Lock.
TRegistryState& ReadyState()
{
    TRegistryState& state = RawState();
    // Stage is set to 1 before any block runs, so a lookup made from inside a block comes back
    // here, sees a nonzero stage and returns without running the blocks again.
    if (state.Stage == 0) {
        state.Stage = 1;
        // Iterates a copy: registrations arriving while Stage is 1 run at once rather than being
        // queued, so the copy is the full queue.
        std::vector<TPendingBlock> blocks = PendingBlocks();
        // Sorting by id makes the run order the same on every link; stable_sort keeps blocks with
        // equal ids in the order they were queued.
        std::stable_sort(blocks.begin(), blocks.end(),
                         [](const TPendingBlock& a, const TPendingBlock& b) { return std::strcmp(a.Id, b.Id) < 0; });
        TRegistrar registrar;
        for (const TPendingBlock& block : blocks)
            block.Function(registrar);
        // Registrar calls made during stage 1 defer their type resolvers, so they are all resolved
        // here once every block has described its types.
        ResolvePending(state);
        state.Stage = 2;
    }
    return state;
}

namespace {

// Delphi's constructor Create, from a class's factory: Create(AOwner) for a component.
void AddConstructor(TRttiClass& AClass)
{
    // A component's Create takes an owner as its first argument; any other class's takes no
    // arguments.
    const bool component = AClass.IsComponent();
    // No resolver is passed, so the signature set below is already final and nothing is deferred.
    TRttiMethod& create = TRegistrar().AddMethod(
        AClass, QStringLiteral("Create"), mkConstructor,
        [&AClass, component](const TObjectRef&, QList<TValue>& AArgs) {
            // The receiver is ignored, since the class's factory makes the object. With no
            // arguments, AArgs.value(0) yields a default TValue rather than failing.
            const TObjectRef made = AClass.Create(component ? AArgs.value(0).AsObject() : TObjectRef());
            return TValue::FromObject(made);
        },
        nullptr);
    QList<TRttiParameter> params;
    if (component) {
        // If TCOMPONENT has not been described, the parameter keeps a null type, and the loop over
        // parameters in ResolvePending records that as a problem.
        const TRttiClass* owner = RawState().ByName.value(QStringLiteral("TCOMPONENT"));
        // A component made without an owner is the caller's to free.
        params.append(TRttiParameter{QStringLiteral("AOwner"), pfAddress, owner ? owner->TypeInfo() : nullptr, false, {}, true});
    }
    TRegistrar::SetMethodSignature(create, params, nullptr);
    TRegistrar::SetMethodKind(create, mkConstructor);
}

}  // namespace

// Runs in three passes: pending sets first, then parent links for all classes, then constructors
// and deferred member types class by class. It may run many times, and each pass skips what an
// earlier run has already resolved.
void ResolvePending(TRegistryState& AState)
{
    for (auto& [type, element] : AState.PendingSets) {
        // A set whose element type was not yet known when it was made becomes real here, once an
        // enumeration of that name exists.
        const TTypeInfo* e = AState.TypesByName.value(IdentKey(element));
        if (e && e->Kind() == tkEnumeration) {
            // The placeholder is overwritten in place, so pointers to it handed out earlier stay
            // valid.
            std::unique_ptr<TTypeInfo> made(TTypeInfo::MakeSet(type->Name(), e));
            *type = *made;
        } else {
            AState.Problems.append(QStringLiteral("set %1: element %2 unknown").arg(type->Name(), element));
        }
    }
    // Sets that fail are dropped from the queue too; they stay placeholders and are reported only
    // once.
    AState.PendingSets.clear();
    // Classes described from a meta object without a parent named take their Qt base's; seeding
    // may add classes while the list is walked.
    for (size_t i = 0; i < AState.Classes.size(); ++i) {
        TRttiClass& c = *AState.Classes[i];
        // TObject is the root and keeps a null parent; a class that already has a parent is left
        // untouched.
        if (c.FParent || c.FName == u"TObject")
            continue;
        if (c.FParentName.isEmpty() && c.FMeta)
            c.FParentName = MetaParentName(AState, c);
        if (c.FParentName.isEmpty())
            c.FParentName = QStringLiteral("TObject");
        // Example: a parent name of "tcomponent" finds the class registered as TComponent, because
        // both keys become "TCOMPONENT".
        c.FParent = AState.ByName.value(IdentKey(c.FParentName));
        if (!c.FParent) {
            AState.Problems.append(QStringLiteral("%1: parent %2 unknown").arg(c.FName, c.FParentName));
            // An unknown parent is reported, and the class falls back under TObject, so the chain
            // of parents still ends at the root.
            c.FParent = AState.ByName.value(QStringLiteral("TOBJECT"));
        }
    }
    // Runs only after every class has a parent, and also reaches classes added while parents were
    // being resolved.
    for (size_t i = 0; i < AState.Classes.size(); ++i) {
        TRttiClass& c = *AState.Classes[i];
        // Every class with a factory has a Create of its own: one inherited would make an object
        // of the ancestor.
        const bool ownCreate = std::any_of(c.FMethods.begin(), c.FMethods.end(),
                                           [](const auto& m) { return SameIdent(m->Name(), u"Create"); });
        // The test is on declared methods only, so a Create inherited from a parent does not stop
        // one from being added here.
        if (c.FFactory && !ownCreate)
            AddConstructor(c);
        for (auto* list : {&c.FProperties, &c.FFields}) {
            for (auto& member : *list) {
                if (!member->FTypeResolver)
                    continue;
                // The resolver is moved out and cleared before it runs, so the member counts as
                // resolved even if it finds no type.
                auto resolver = std::move(member->FTypeResolver);
                member->FTypeResolver = nullptr;
                member->FType = resolver();
                if (!member->FType && !member->FOptional)
                    AState.Problems.append(QStringLiteral("%1.%2: type unknown").arg(c.FName, member->Name()));
            }
            // An optional member whose type is still unknown is removed without a problem; a
            // required one stays, with a problem recorded above.
            std::erase_if(*list, [](const auto& m) { return !m->FType && m->FOptional && !m->FTypeResolver; });
        }
        for (auto& method : c.FMethods) {
            if (!method->FResolver)
                continue;
            auto resolver = std::move(method->FResolver);
            method->FResolver = nullptr;
            // The resolver sets the signature. Only after it is cleared do the calls below see the
            // method as resolved and apply the parameter names kept while it was pending.
            resolver(*method);
            if (!method->FNilParamNames.isEmpty())
                TRegistrar().SetParamsAcceptNil(*method, QStringList(std::move(method->FNilParamNames)));
            if (!method->FAddressParamNames.isEmpty())
                TRegistrar().SetParamsByAddress(*method, QStringList(std::move(method->FAddressParamNames)));
            // A result type given by name is looked up after the resolver has run, so the name
            // takes precedence over any result type the resolver set.
            if (!method->FResultTypeName.isEmpty())
                method->FResult = FindType(method->FResultTypeName);
            // Each parameter still without a type, whether from the resolver or from
            // AddConstructor, is reported.
            for (const TRttiParameter& p : method->Parameters())
                if (!p.ParamType)
                    AState.Problems.append(
                        QStringLiteral("%1.%2(%3): type unknown").arg(c.FName, method->Name(), p.Name));
        }
    }
}

}  // namespace detail

using namespace detail;

// --- registration ---------------------------------------------------------------------------

TRegistrationEntry::TRegistrationEntry(const char* AId, TRegistration AFunction)
{
    // Static entries run before main, before any lookup, so they land in the queue sorted by
    // ReadyState.
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // Registration is still open while Stage is 0, so the block is only queued.
    if (state.Stage == 0) {
        PendingBlocks().push_back({AId, AFunction});
        return;
    }
    // A block linked in after the registry started (a library loaded later) runs at once.
    TRegistrar registrar;
    // The block runs on its own and is resolved at once, so none of its types wait for a later
    // lookup.
    AFunction(registrar);
    ResolvePending(state);
}

// Runs one block now, for code that registers at run time rather than through a static entry.
void RegisterBlock(TRegistration AFunction)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // Starting the registry first makes the block run after every linked block, so the classes it
    // names as parents or types already exist.
    ReadyState();
    TRegistrar registrar;
    AFunction(registrar);
    ResolvePending(state);
}

// Finds or makes the class for a C++ type, a meta object or a name, in that order of preference,
// then records every key it was given. Calling it again for the same type adds to that class
// instead of making a new one.
TRttiClass& TRegistrar::Describe(const std::type_info* ACppType, const std::type_info& ARootType,
                                 const QString& AName, const QMetaObject* AMeta)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // A meta object only belongs to a C++ class that declares it (one with its own Q_OBJECT).
    if (AMeta && Unqualified(AMeta->className()) != AName)
        AMeta = nullptr;
    TRttiClass* cls = nullptr;
    // Matching the C++ type first lets a later call rename the class or add a meta object to it.
    if (ACppType) {
        auto it = state.ByType.find(std::type_index(*ACppType));
        if (it != state.ByType.end())
            cls = it->second;
    }
    if (!cls && AMeta) {
        auto it = state.ByMeta.find(AMeta);
        if (it != state.ByMeta.end())
            cls = it->second;
    }
    if (!cls) {
        // A class known by name only so far becomes the C++ class's; a Qt class's stand-in does not.
        auto* named = const_cast<TRttiClass*>(state.ByName.value(IdentKey(AName)));
        // A class known only by name is taken over, unless it is a Qt alias, or it already has a
        // different C++ type or meta object than the one being given.
        if (named && !named->FQtAlias && (!named->FCppType || !ACppType) && (!named->FMeta || !AMeta))
            cls = named;
    }
    // Each new class gets its own class type info right away, so parameters may point at it before
    // it is fully described.
    if (!cls) {
        state.Classes.push_back(std::make_unique<TRttiClass>());
        cls = state.Classes.back().get();
        state.Types.push_back(std::unique_ptr<TTypeInfo>(TTypeInfo::MakeClass(AName, cls)));
        cls->FTypeInfo = state.Types.back().get();
        cls->FName = AName;
        cls->FRootType = &ARootType;
    }
    // Renaming drops the old name key only if it still points here, then rewrites the type info in
    // place to keep earlier pointers valid.
    if (cls->FName != AName) {
        if (state.ByName.value(IdentKey(cls->FName)) == cls)
            state.ByName.remove(IdentKey(cls->FName));
        cls->FName = AName;
        std::unique_ptr<TTypeInfo> made(TTypeInfo::MakeClass(AName, cls));
        *const_cast<TTypeInfo*>(cls->FTypeInfo) = *made;
    }
    // The name key always ends up pointing at this class, so a later Describe with a name already
    // in use takes that name over.
    state.ByName.insert(IdentKey(AName), cls);
    state.TypesByName.insert(IdentKey(AName), cls->FTypeInfo);
    if (ACppType) {
        cls->FCppType = ACppType;
        cls->FRootType = &ARootType;
        state.ByType[std::type_index(*ACppType)] = cls;
    }
    // Properties are seeded from the meta object only once, when it is first attached.
    if (AMeta && !cls->FMeta) {
        cls->FMeta = AMeta;
        state.ByMeta[AMeta] = cls;
        SeedProperties(state, *cls, AMeta);
    }
    return *cls;
}

TRttiClass& TRegistrar::DescribeNamed(const QString& AName, const std::type_info& ARootType)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // Any class already registered under this name is returned as it is, including a Qt alias and
    // a class with a C++ type.
    if (auto* named = const_cast<TRttiClass*>(state.ByName.value(IdentKey(AName))))
        return *named;
    return Describe(nullptr, ARootType, AName, nullptr);
}

void TRegistrar::SetUnit(TRttiClass& AClass, const QString& AUnit)
{
    AClass.FUnitName = AUnit;
}

// Sets the parent by name. Before startup completes, the link is made by ResolvePending.
void TRegistrar::SetParent(TRttiClass& AClass, const QString& AParent)
{
    AClass.FParentName = AParent;
    AClass.FParent = nullptr;
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // Once ready, the link is made at once; an unknown name leaves it null until the next
    // ResolvePending, which reports it and falls back to TObject.
    if (state.Stage == 2)
        AClass.FParent = state.ByName.value(IdentKey(AParent));
}

void TRegistrar::SetFactory(TRttiClass& AClass, TRttiClass::TFactory AFactory)
{
    AClass.FFactory = std::move(AFactory);
}

// AField chooses the field list or the property list; the two keep separate names, so a field and
// a property may share one.
TRttiProperty& TRegistrar::AddProperty(TRttiClass& AClass, const QString& AName, TRttiProperty::TGetter AGetter,
                                       TRttiProperty::TSetter ASetter, std::function<const TTypeInfo*()> AType,
                                       TMemberVisibility AVisibility, bool AField)
{
    auto& list = AField ? AClass.FFields : AClass.FProperties;
    auto member = std::make_unique<TRttiProperty>();
    member->FName = AName;
    member->FGetter = std::move(AGetter);
    member->FSetter = std::move(ASetter);
    member->FTypeResolver = std::move(AType);
    member->FVisibility = AVisibility;
    member->FIsField = AField;
    member->FParent = &AClass;
    TRttiProperty* result = member.get();
    // A member whose name matches, as SameIdent compares names, is replaced rather than
    // duplicated, so a later registration overrides an earlier one.
    auto same = std::find_if(list.begin(), list.end(), [&](const auto& m) { return SameIdent(m->Name(), AName); });
    if (same != list.end())
        *same = std::move(member);
    else
        list.push_back(std::move(member));
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // After startup the type is resolved at once, except for a member marked optional. The lock is
    // taken only here, after the member list has been changed.
    if (state.Stage == 2 && result->FTypeResolver && !result->FOptional) {
        result->FType = result->FTypeResolver();
        result->FTypeResolver = nullptr;
    }
    return *result;
}

TRttiProperty* TRegistrar::DeclaredProperty(TRttiClass& AClass, const QString& AName)
{
    for (auto& p : AClass.FProperties)
        if (SameIdent(p->Name(), AName))
            return p.get();
    return nullptr;
}

void TRegistrar::RemoveProperty(TRttiClass& AClass, const QString& AName)
{
    std::erase_if(AClass.FProperties, [&](const auto& m) { return SameIdent(m->Name(), AName); });
}

// Appends the method even if one of the same name exists, so overloads may be added one by one.
TRttiMethod& TRegistrar::AddMethod(TRttiClass& AClass, const QString& AName, TMethodKind AKind,
                                   TRttiMethod::TInvoker AInvoke, std::function<void(TRttiMethod&)> AResolver)
{
    auto method = std::make_unique<TRttiMethod>();
    method->FName = AName;
    method->FKind = AKind;
    method->FInvoke = std::move(AInvoke);
    method->FResolver = std::move(AResolver);
    method->FParent = &AClass;
    TRttiMethod* result = method.get();
    AClass.FMethods.push_back(std::move(method));
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // Before startup the resolver waits for ResolvePending; once ready, it runs now.
    if (state.Stage == 2 && result->FResolver) {
        auto resolver = std::move(result->FResolver);
        result->FResolver = nullptr;
        resolver(*result);
    }
    return *result;
}

void TRegistrar::SetMethodSignature(TRttiMethod& AMethod, QList<TRttiParameter> AParams, const TTypeInfo* AResult)
{
    AMethod.FParams = std::move(AParams);
    AMethod.FResult = AResult;
}

void TRegistrar::SetMethodVisibility(TRttiMethod& AMethod, TMemberVisibility AVisibility)
{
    AMethod.FVisibility = AVisibility;
}

void TRegistrar::SetMethodKind(TRttiMethod& AMethod, TMethodKind AKind)
{
    AMethod.FKind = AKind;
}

void TRegistrar::SetMethodResultType(TRttiMethod& AMethod, const QString& ATypeName)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    AMethod.FResultTypeName = ATypeName;
    // With a resolver still pending, the lookup waits until ResolvePending has run it, so the name
    // is applied last.
    if (state.Stage == 2 && !AMethod.FResolver)
        AMethod.FResult = FindType(ATypeName);
}

// Each call makes a new method type, but only the first one of a given name is entered in the name
// index.
const TTypeInfo* TRegistrar::MethodType(const QString& AName, QList<TRttiParameter> AParams, const TTypeInfo* AResult)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    state.Types.push_back(std::unique_ptr<TTypeInfo>(TTypeInfo::MakeMethod(AName, std::move(AParams), AResult)));
    const TTypeInfo* type = state.Types.back().get();
    if (!state.TypesByName.contains(IdentKey(AName)))
        state.TypesByName.insert(IdentKey(AName), type);
    return type;
}

// Before startup the function waits for ResolvePending; once ready, it is called at once and not
// kept.
void TRegistrar::SetPropertyType(TRttiProperty& AProperty, std::function<const TTypeInfo*()> AType)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    if (state.Stage == 2) {
        AProperty.FType = AType();
        AProperty.FTypeResolver = nullptr;
    } else {
        AProperty.FTypeResolver = std::move(AType);
    }
}

void TRegistrar::SetPropertyVisibility(TRttiProperty& AProperty, TMemberVisibility AVisibility)
{
    AProperty.FVisibility = AVisibility;
}

void TRegistrar::SetPropertyAcceptsNil(TRttiProperty& AProperty)
{
    AProperty.FAcceptsNil = true;
}

namespace {

// Sets a flag of the method's object parameters of these names, or keeps the names in APending
// until the signature is resolved; a name that is no object parameter is noted as a problem.
void MarkObjectParams(TRttiMethod& AMethod, QList<TRttiParameter>& AParams, bool AResolved, QStringList& APending,
                      const QStringList& ANames, bool TRttiParameter::*AFlag, const char* AWhat)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // While the signature is unresolved there are no parameters to mark, so the names are kept. A
    // later call replaces them rather than adding to them.
    if (!AResolved) {
        APending = ANames;
        return;
    }
    // Clearing the pending names means ResolvePending will not apply them a second time.
    APending.clear();
    for (const QString& name : ANames) {
        // Names are trimmed, so "AOwner, ASender" split at the commas still matches.
        auto param = std::find_if(AParams.begin(), AParams.end(),
                                  [&](const TRttiParameter& p) { return SameIdent(p.Name, name.trimmed()); });
        // Only object parameters can take the flag; any other name is reported, and the remaining
        // names are still applied.
        if (param != AParams.end() && IsObjectParameter(*param))
            (*param).*AFlag = true;
        else
            state.Problems.append(QStringLiteral("%1.%2: %3 is no object parameter %4")
                                      .arg(AMethod.Parent() ? AMethod.Parent()->Name() : QString(), AMethod.Name(),
                                           name.trimmed(), QLatin1String(AWhat)));
    }
}

}  // namespace

void TRegistrar::SetParamsAcceptNil(TRttiMethod& AMethod, const QStringList& ANames)
{
    MarkObjectParams(AMethod, AMethod.FParams, !AMethod.FResolver, AMethod.FNilParamNames, ANames,
                     &TRttiParameter::AcceptsNil, "to take nil");
}

void TRegistrar::SetParamsByAddress(TRttiMethod& AMethod, const QStringList& ANames)
{
    MarkObjectParams(AMethod, AMethod.FParams, !AMethod.FResolver, AMethod.FAddressParamNames, ANames,
                     &TRttiParameter::ByAddress, "to compare by address");
}

// An enumeration already registered under this name is reused, and its names are not compared with
// ANames; any other kind of type of that name is replaced in the index.
const TTypeInfo* TRegistrar::Enumeration(const std::type_info* AType, const QString& AName, const QStringList& ANames)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    const TTypeInfo* type = state.TypesByName.value(IdentKey(AName));
    if (!type || type->Kind() != tkEnumeration) {
        state.Types.push_back(std::unique_ptr<TTypeInfo>(TTypeInfo::MakeEnumeration(AName, ANames)));
        type = state.Types.back().get();
        state.TypesByName.insert(IdentKey(AName), type);
    }
    // The C++ type is mapped even when the type is reused, so several C++ enums may share one
    // enumeration.
    if (AType)
        state.TypesByCpp[std::type_index(*AType)] = type;
    return type;
}

// Always makes a new set type. If the element type is unknown, a placeholder is made and
// ResolvePending completes it in place later.
const TTypeInfo* TRegistrar::Set(const std::type_info* AType, const QString& AName, const QString& AElement)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    const TTypeInfo* element = state.TypesByName.value(IdentKey(AElement));
    TTypeInfo* type = TTypeInfo::MakeSet(AName, element);
    state.Types.push_back(std::unique_ptr<TTypeInfo>(type));
    if (!element)
        state.PendingSets.emplace_back(type, AElement);
    // The name key is overwritten, so the newest set of a name is the one found by name.
    state.TypesByName.insert(IdentKey(AName), type);
    if (AType)
        state.TypesByCpp[std::type_index(*AType)] = type;
    return type;
}

// Enters the type under its own name, replacing any type of that name in the index.
void TRegistrar::Alias(const TTypeInfo* AType)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    state.TypesByName.insert(IdentKey(AType->Name()), AType);
}

// Maps a Qt class name to a registry class. A class known only by name is reused as it is; in
// every other case a new alias class is made, rooted at QObject.
void TRegistrar::QtClass(const QString& AQtName, const QString& AClassName, const QString& AParent,
                         const QString& AUnit)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    auto* existing = const_cast<TRttiClass*>(state.ByName.value(IdentKey(AClassName)));
    TRttiClass* cls = nullptr;
    // The reused class keeps its own parent and unit; AParent and AUnit are applied only to a
    // newly made alias.
    if (existing && !existing->FCppType && !existing->FMeta && !existing->FQtAlias) {
        cls = existing;  // a class known by name only: QObject as TComponent, QWidget as TWinControl
    } else {
        state.Classes.push_back(std::make_unique<TRttiClass>());
        cls = state.Classes.back().get();
        state.Types.push_back(std::unique_ptr<TTypeInfo>(TTypeInfo::MakeClass(AClassName, cls)));
        cls->FTypeInfo = state.Types.back().get();
        cls->FName = AClassName;
        cls->FRootType = &typeid(QObject);
        cls->FQtAlias = true;
        cls->FParentName = AParent;
        cls->FUnitName = AUnit;
        // When the name already belongs to a described class, the new alias is not entered in the
        // name index and is reached only through QtAliases.
        if (!existing) {
            state.ByName.insert(IdentKey(AClassName), cls);
            state.TypesByName.insert(IdentKey(AClassName), cls->FTypeInfo);
        }
    }
    // The Qt name is kept as given, not case-folded, and a later call for the same Qt name
    // replaces the earlier class.
    state.QtAliases.insert(AQtName, cls);
}

// operator[] creates an empty family for a root type seen for the first time.
TRootFamily& TRegistrar::Family(const std::type_info& ARootType)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    return state.Families[std::type_index(ARootType)];
}

void TRegistrar::QtValueType(int AMetaTypeId, TQtValueType AType)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    state.QtValueTypes[AMetaTypeId] = std::move(AType);
}

void TRegistrar::Problem(const QString& AText)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    state.Problems.append(AText);
}

// --- lookups ----------------------------------------------------------------------------------

const TRttiClass* FindRttiClass(QStringView AName)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // Surrounding spaces are trimmed; the first lookup also runs all queued blocks.
    return ReadyState().ByName.value(IdentKey(AName.trimmed()));
}

// Only classes described with a C++ type are found here, not those known by name only.
const TRttiClass* ClassOfType(const std::type_info& AType)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    ReadyState();
    auto it = state.ByType.find(std::type_index(AType));
    return it == state.ByType.end() ? nullptr : it->second;
}

const TRttiClass* ClassOfMeta(const QMetaObject* AMeta)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    return ClassOfMetaLocked(ReadyState(), AMeta);
}

QList<const TRttiClass*> AllClasses()
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    ReadyState();
    QList<const TRttiClass*> result;
    for (const auto& c : state.Classes)
        result.append(c.get());
    return result;
}

const TTypeInfo* FindType(QStringView AName)
{
    // Standard types are searched first, without the lock, so a registered type can never shadow
    // one of them.
    for (const TTypeInfo* t : TTypeInfo::StandardTypes())
        if (SameIdent(t->Name(), AName.trimmed()))
            return t;
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    return ReadyState().TypesByName.value(IdentKey(AName.trimmed()));
}

const TTypeInfo* TypeOfCpp(const std::type_info& AType)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    ReadyState();
    auto it = state.TypesByCpp.find(std::type_index(AType));
    return it == state.TypesByCpp.end() ? nullptr : it->second;
}

// Returns a copy of the problems; calling it also starts the registry, so problems from resolving
// are included.
QStringList RegistryProblems()
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    return ReadyState().Problems;
}

// --- objects ----------------------------------------------------------------------------------

QString ClassName(const TObjectRef& AObject)
{
    // An object with no registered class is reported as TObject.
    return AObject.Class() ? AObject.Class()->Name() : QStringLiteral("TObject");
}

bool InheritsFrom(const TObjectRef& AObject, QStringView AClassName)
{
    return AObject.Class() && AObject.Class()->InheritsFrom(AClassName);
}

// A nil object is ignored. Any other object is freed by the Free function of the family of its
// root C++ type.
void Free(const TObjectRef& AObject)
{
    if (AObject.IsNil())
        return;
    // The function is copied out under the lock and called after it is released.
    std::function<void(void*)> free;
    {
        TRegistryState& state = RawState();
        std::lock_guard lock(state.Lock);
        auto family = state.Families.find(std::type_index(*AObject.RootType()));
        if (family != state.Families.end())
            free = family->second.Free;
    }
    // Throws when the root type has no family, or when its family has no Free function.
    if (!free)
        throw EInvalidOperation(QStringLiteral("Cannot free an object of class %1").arg(ClassName(AObject)));
    free(AObject.Root());
}

// --- Delphi's class list ----------------------------------------------------------------------

void RegisterClass(const TRttiClass* AClass)
{
    // Null is ignored. A class registered again, or another class with the same name, replaces the
    // earlier entry.
    if (!AClass)
        return;
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    state.ClassList.insert(IdentKey(AClass->Name()), AClass);
}

void UnRegisterClass(const TRttiClass* AClass)
{
    if (!AClass)
        return;
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    // Only removes the entry if it is this class, so unregistering a class whose name was taken
    // over leaves the newer class in place.
    if (state.ClassList.value(IdentKey(AClass->Name())) == AClass)
        state.ClassList.remove(IdentKey(AClass->Name()));
}

// Searches only classes added through RegisterClass, not every described class, and returns null
// when none matches.
const TRttiClass* GetClass(const QString& AClassName)
{
    TRegistryState& state = RawState();
    std::lock_guard lock(state.Lock);
    return ReadyState().ClassList.value(IdentKey(QStringView(AClassName).trimmed()));
}

// Same lookup as GetClass, but throws EClassNotFound with the name as given instead of returning
// null.
const TRttiClass* FindClass(const QString& AClassName)
{
    const TRttiClass* cls = GetClass(AClassName);
    if (!cls)
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(AClassName));
    return cls;
}

}  // namespace vt::rtti
