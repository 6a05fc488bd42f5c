#include "vtlib/genel/vtstorecollection.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace vt {

TVtStoreCollectionItem::TVtStoreCollectionItem() = default;

void TVtStoreCollectionItem::SetName(const QString& Value)
{
    const QString name = Value.trimmed();
    if (name.isEmpty()) {
        FName.clear();
        return;
    }
    if (FCollection && FCollection->DoesNameExist(name))
        throw Exception(QStringLiteral("\"%1\" adında item mevcuttur.").arg(name));
    FName = UpperCase(name);
}

QString TVtStoreCollectionItem::DisplayName() const
{
    return FName.isEmpty() ? QStringLiteral("<.....>") : FName;
}

int TVtStoreCollectionItem::Index() const
{
    if (!FCollection)
        return -1;
    for (int i = 0; i < FCollection->Count(); ++i)
        if (FCollection->Items(i) == this)
            return i;
    return -1;
}

Variant TVtStoreCollectionItem::GetValue() const
{
    if (!PVar)
        return Variant();
    switch (FVarType) {
    case auVtString:
        return *static_cast<const QString*>(PVar);
    case auVtBoolean:
        return *static_cast<const bool*>(PVar);
    case auVtInteger:
        return *static_cast<const qint32*>(PVar);
    case auVtInt64:
        return static_cast<long long>(*static_cast<const qint64*>(PVar));
    case auVtExtended:
        return double(*static_cast<const long double*>(PVar));
    }
    return Variant();
}

void TVtStoreCollectionItem::SetValue(const Variant& Value)
{
    if (!PVar)
        return;
    switch (FVarType) {
    case auVtString:
        *static_cast<QString*>(PVar) = VarToStr(Value);
        break;
    case auVtBoolean:
        *static_cast<bool*>(PVar) = Value.ToBoolean();
        break;
    case auVtInteger:
        *static_cast<qint32*>(PVar) = Value.ToInteger();
        break;
    case auVtInt64:
        *static_cast<qint64*>(PVar) = Value.ToInt64();
        break;
    case auVtExtended:
        *static_cast<long double*>(PVar) = Value.ToDouble();
        break;
    }
}

TVtStoreCollectionItem::~TVtStoreCollectionItem()
{
    if (!FCollection)
        return;
    auto& items = FCollection->FItems;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->get() == this) {
            // The list's owner of the setting is the setting being destroyed: let go without deleting.
            (void)it->release();
            items.erase(it);
            break;
        }
}

void TVtStoreCollectionItem::Assign(const TVtStoreCollectionItem& Source)
{
    FName = Source.FName;
    FAciklama = Source.FAciklama;
    FIniSave = Source.FIniSave;
    FVarType = Source.FVarType;
    PVar = Source.PVar;
}

TVtStoreCollection::TVtStoreCollection(TVtAdminUser* AVtAdminUser) : FVtAdminUser(AVtAdminUser) {}

TVtStoreCollection::~TVtStoreCollection()
{
    Clear();
}

TVtStoreCollectionItem* TVtStoreCollection::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
}

bool TVtStoreCollection::DoesNameExist(const QString& Name) const
{
    for (const auto& item : FItems)
        if (SameText(item->Name(), Name.trimmed()))
            return true;
    return false;
}

TVtStoreCollectionItem* TVtStoreCollection::FindItem(const QString& AItemName) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
        if (SameText((*it)->Name(), AItemName))
            return it->get();
    return nullptr;
}

TVtStoreCollectionItem* TVtStoreCollection::Add()
{
    return Insert(Count());
}

TVtStoreCollectionItem* TVtStoreCollection::Insert(int Index)
{
    auto item = std::make_unique<TVtStoreCollectionItem>();
    item->FCollection = this;
    TVtStoreCollectionItem* made = item.get();
    FItems.insert(FItems.begin() + std::clamp(Index, 0, Count()), std::move(item));
    return made;
}

void TVtStoreCollection::Clear()
{
    // The settings go with the list: none looks for itself in it.
    for (const auto& item : FItems)
        item->FCollection = nullptr;
    FItems.clear();
}

void TVtStoreCollection::Assign(const TVtStoreCollection& Source)
{
    if (&Source == this)
        return;
    Clear();
    for (const auto& item : Source.FItems)
        Add()->Assign(*item);
}

}  // namespace vt
