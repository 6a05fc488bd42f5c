/*
 * Stores a collection's items in FItems, each item holding a back pointer and an ID the collection
 * hands out. Joining and leaving go through TCollectionItem::SetCollection, which calls RemoveItem
 * on the old collection and InsertItem on the new one, where the item's class is checked before it
 * is appended. An item's destructor leaves its collection, which is how Delete and Clear remove
 * the items they free.
 */
#include "platform/vcl/collection.h"

#include "platform/rtl/exception.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"

namespace vt::vcl {

TCollectionItem::~TCollectionItem()
{
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* AValue)
{
    // Rejoining the same collection does nothing, so the item is not listed twice.
    if (FCollection == AValue)
        return;
    if (FCollection)
        FCollection->RemoveItem(this);
    // The item leaves first: if InsertItem throws, it is left without any collection.
    if (AValue)
        AValue->InsertItem(this);
}

int TCollectionItem::Index() const
{
    return FCollection ? int(FCollection->FItems.indexOf(this)) : -1;
}

void TCollectionItem::SetIndex(int AValue)
{
    const int current = Index();
    if (current < 0 || current == AValue)
        return;
    // Checked before the move, so a bad target throws with the order unchanged.
    FCollection->Check(AValue);
    FCollection->FItems.move(current, AValue);
}

QString TCollectionItem::DisplayName() const
{
    return rtti::ClassName(rtti::TObjectRef::Of(const_cast<TCollectionItem*>(this)));
}

void TCollectionItem::SetDisplayName(const QString&)
{
}

TCollection::TCollection(const rtti::TRttiClass* AItemClass) : FItemClass(AItemClass)
{
    if (!AItemClass || !AItemClass->InheritsFrom(u"TCollectionItem"))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

TCollection::~TCollection()
{
    FUpdateCount = 1;
    Clear();
}

void TCollection::Check(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

TCollectionItem* TCollection::Items(int AIndex) const
{
    Check(AIndex);
    return FItems[AIndex];
}

TCollectionItem* TCollection::Add()
{
    const rtti::TObjectRef made = FItemClass->Create();
    auto* item = made.As<TCollectionItem>();
    if (!item) {
        rtti::Free(made);
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    }
    item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int AIndex)
{
    TCollectionItem* item = Add();
    // An AIndex outside the collection throws here and leaves the new item at the end.
    item->SetIndex(AIndex);
    return item;
}

void TCollection::Delete(int AIndex)
{
    delete Items(AIndex);
}

void TCollection::Clear()
{
    BeginUpdate();
    while (!FItems.isEmpty())
        delete FItems.last();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int AID) const
{
    for (TCollectionItem* item : FItems)
        if (item->FID == AID)
            return item;
    return nullptr;
}

void TCollection::InsertItem(TCollectionItem* AItem)
{
    const rtti::TRttiClass* cls = rtti::TObjectRef::Of(AItem).Class();
    if (!cls || !cls->InheritsFrom(FItemClass))
        throw EListError(QStringLiteral("Invalid property value"));
    FItems.append(AItem);
    AItem->FCollection = this;
    // FNextID only grows, so an item that leaves and joins again gets a new ID.
    AItem->FID = FNextID++;
}

void TCollection::RemoveItem(TCollectionItem* AItem)
{
    FItems.removeOne(AItem);
    AItem->FCollection = nullptr;
}

}  // namespace vt::vcl
