#pragma once
// The registry's state, shared by its sources.

#include "platform/rtti/classregistry.h"

#include <QHash>
#include <QMetaType>

#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace vt::rtti::detail {

struct TRegistryState {
    std::recursive_mutex Lock;
    // 0 before the blocks ran, 1 while they run, 2 after.
    int Stage = 0;
    std::vector<std::unique_ptr<TRttiClass>> Classes;
    std::vector<std::unique_ptr<TTypeInfo>> Types;
    QHash<QString, const TRttiClass*> ByName;  // upper-cased Delphi name
    std::unordered_map<std::type_index, TRttiClass*> ByType;
    std::unordered_map<const QMetaObject*, TRttiClass*> ByMeta;
    QHash<QString, TRttiClass*> QtAliases;  // Qt class name -> the class standing for it
    QHash<QString, const TTypeInfo*> TypesByName;  // upper-cased
    std::unordered_map<std::type_index, const TTypeInfo*> TypesByCpp;
    std::unordered_map<std::type_index, TRootFamily> Families;
    std::map<int, TQtValueType> QtValueTypes;  // by QMetaType id
    QHash<QString, const TRttiClass*> ClassList;  // Delphi's RegisterClass, upper-cased names
    // Sets whose element is named but not yet resolved.
    std::vector<std::pair<TTypeInfo*, QString>> PendingSets;
    QStringList Problems;
};

// The state, with the blocks run; the caller holds State().Lock.
TRegistryState& ReadyState();
// The state without running the blocks (for the registrar itself).
TRegistryState& RawState();
// Resolves parents and member types of what the blocks described so far.
void ResolvePending(TRegistryState& AState);
// The class of a meta object, described from it when new; AState.Lock held.
TRttiClass* ClassOfMetaLocked(TRegistryState& AState, const QMetaObject* AMeta);
// The parent of a class described from a meta object: the first of its own class-library
// ancestors (Q_CLASSINFO "VclAncestors", made by name when new), else its Qt base's class.
QString MetaParentName(TRegistryState& AState, TRttiClass& AClass);
// Takes the own capitalised Q_PROPERTYs of AMeta into AClass.
void SeedProperties(TRegistryState& AState, TRttiClass& AClass, const QMetaObject* AMeta);
// The name of a C++ class without its namespaces.
QString Unqualified(const char* AName);
// Upper-cases ASCII letters, the key of the by-name tables.
QString IdentKey(QStringView AName);

}  // namespace vt::rtti::detail
