/*
 * Holds the out-of-line parts of the class model: the engine name hash, the setters that keep a
 * name and its hash together, and the case-blind lookups. Each lookup is a linear scan that
 * returns the first matching entry of one owned list. GroupOverloadedMethods walks a class's
 * method list once per distinct name and collects the same-named methods into groups ordered by
 * parameter-count text. The declaration step uses these groups to number overloads.
 */
#include "vtlib/script/classinfo.h"

#include "platform/rtl/ansi.h"
#include "platform/rtti/rtticlass.h"

#include <algorithm>

namespace vt {

const QStringList SimpleTypeNames = {
    QStringLiteral("integer"), QStringLiteral("char"),       QStringLiteral("extended"),   QStringLiteral("string"),
    QStringLiteral("WideChar"), QStringLiteral("AnsiString"), QStringLiteral("WideString"), QStringLiteral("variant"),
    QStringLiteral("int64"),    QStringLiteral("UnicodeString")};

// Example for "ab": 'a' becomes 65 and h becomes 65; then h rotates to 8320, and adding 'b' as 66
// gives 8386.
qint32 ScriptNameHash(const QString& AName)
{
    quint32 h = 0;
    for (char c : ToAnsi(AName)) {
        quint8 b = quint8(c);
        // Only ASCII a..z are upper-cased; bytes above 127 are hashed unchanged.
        if (b >= 'a' && b <= 'z')
            b = quint8(b - 32);
        // The rotate keeps every earlier byte in play, so the order of the letters matters.
        h = ((h << 7) | (h >> 25)) + b;
    }
    return qint32(h);
}

void TDataType::SetName(const QString& AValue)
{
    FName = AValue;
    // Name and hash are set together here, so Hash() always matches Name().
    FHash = ScriptNameHash(AValue);
}

void TVtClass::SetClassItem(const rtti::TRttiClass* AValue)
{
    FClassItem = AValue;
    // A null class gets hash 0.
    FHash = AValue ? ScriptNameHash(AValue->Name()) : 0;
}

// Each list is emptied from its last entry, so the objects are freed in reverse order of adding.
TClassInfo::~TClassInfo()
{
    FreeListItems(Methods);
    FreeListItems(Propertys);
    FreeListItems(Fields);
    FreeListItems(Enums);
    FreeListItems(SetOfs);
    FreeListItems(DataTypes);
}

namespace {

// AName is a pointer to the member that holds the entry's name, so one scan serves all four
// lookups.
template <class T, class N>
T* FindByName(const std::vector<std::unique_ptr<T>>& AList, N AName, const QString& AWanted)
{
    for (const auto& entry : AList)
        if (rtti::SameIdent((*entry).*AName, AWanted))
            return entry.get();
    return nullptr;
}

}  // namespace

TMethods* TClassInfo::FindMethod(const QString& AName) const
{
    return FindByName(Methods, &TMethods::MethodName, AName);
}

TClassField* TClassInfo::FindFields(const QString& AName) const
{
    return FindByName(Fields, &TClassField::FieldName, AName);
}

TProperty* TClassInfo::FindPropertys(const QString& AName) const
{
    return FindByName(Propertys, &TProperty::PropertyName, AName);
}

TEnumList* TClassInfo::FindEnum(const QString& AName) const
{
    return FindByName(Enums, &TEnumList::EnumName, AName);
}

void GroupOverloadedMethods(const std::vector<std::unique_ptr<TMethods>>& AMethods, TMethodSimilars& AGroups)
{
    QStringList handled;
    for (size_t i = 0; i < AMethods.size(); ++i) {
        const QString name = AMethods[i]->MethodName;
        // A name already grouped, or already found to stand alone, is skipped, so each name is
        // looked at once.
        if (std::any_of(handled.cbegin(), handled.cend(), [&](const QString& h) { return rtti::SameIdent(h, name); }))
            continue;
        std::vector<std::pair<QString, TMethods*>> similar;
        for (size_t j = i + 1; j < AMethods.size(); ++j)
            if (rtti::SameIdent(AMethods[j]->MethodName, name))
                similar.emplace_back(QString::number(AMethods[j]->ParamsCount), AMethods[j].get());
        if (!similar.empty()) {
            // The first method of the name only joins once a later duplicate exists, and it goes
            // in front before sorting.
            similar.insert(similar.begin(), {QString::number(AMethods[i]->ParamsCount), AMethods[i].get()});
            // Stable, so that overloads of one parameter count keep their declaration order and
            // their script names (Name1, Name2) do not swap between builds.
            std::stable_sort(similar.begin(), similar.end(), [](const auto& a, const auto& b) {
                // Text comparison: counts 2 and 10 give "10" < "2", so the method with ten
                // parameters comes first.
                return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
            });
            std::vector<TMethods*> group;
            for (const auto& entry : similar)
                group.push_back(entry.second);
            AGroups.push_back(std::move(group));
        }
        // Appended even when no group formed, so a later entry of the same name is not scanned
        // again.
        handled.append(name);
    }
}

}  // namespace vt
