/*
 * Keeps a grid's footer items as an ordered list owned by the collection. Only the collection can
 * create items (the item constructor is private, with the collection as friend), and each is made
 * a QObject child of it. SetFieldName asks the collection, through FindItem, whether any item
 * already holds the name, regardless of case. An item destroyed alone removes itself from FItems.
 */
#include "vtlib/controls/vt_summaryfootercollection.h"

#include "platform/rtl/exception.h"

namespace vt {

TVt_SummaryFooterCollectionItem::TVt_SummaryFooterCollectionItem(TVt_SummaryFooterCollection* ACollection)
    : QObject(ACollection), FCollection(ACollection)
{
}

TVt_SummaryFooterCollectionItem::~TVt_SummaryFooterCollectionItem()
{
    // Once the collection is going it no longer answers as one, and keeps no list to leave.
    if (auto* collection = qobject_cast<TVt_SummaryFooterCollection*>(parent()))
        collection->FItems.removeOne(this);
}

void TVt_SummaryFooterCollectionItem::SetFieldName(const QString& AValue)
{
    const QString name = AValue.trimmed();
    if (name.isEmpty()) {
        FFieldName.clear();
        return;
    }
    // The check uses the trimmed name before upper-casing; FindItem compares without case, so
    // "abc" collides with a held "ABC".
    if (FCollection->DoesNameExist(name))
        throw Exception(u'"' + name + QStringLiteral("\" adında item mevcuttur."));
    FFieldName = name.toUpper();
}

QString TVt_SummaryFooterCollectionItem::DisplayName() const
{
    return FFieldName.isEmpty() ? QStringLiteral("<.....>") : FFieldName;
}

TVt_SummaryFooterCollectionItem* TVt_SummaryFooterCollection::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < FItems.size() ? FItems[AIndex] : nullptr;
}

TVt_SummaryFooterCollectionItem* TVt_SummaryFooterCollection::Add()
{
    auto* item = new TVt_SummaryFooterCollectionItem(this);
    FItems.append(item);
    return item;
}

TVt_SummaryFooterCollectionItem* TVt_SummaryFooterCollection::Insert(int Index)
{
    TVt_SummaryFooterCollectionItem* item = Add();
    // The new item is appended, then moved to Index clamped to the valid range. With 3 items,
    // Insert(1) moves it from 3 to 1; Insert(10) leaves it last, and Insert(-2) puts it first.
    FItems.move(FItems.size() - 1, std::clamp(Index, 0, int(FItems.size()) - 1));
    return item;
}

void TVt_SummaryFooterCollection::Clear()
{
    // FItems is emptied before the items are deleted, so each item's destructor finds nothing to
    // remove from the list being freed.
    qDeleteAll(std::exchange(FItems, {}));
}

bool TVt_SummaryFooterCollection::DoesNameExist(const QString& Name) const
{
    return FindItem(Name) != nullptr;
}

TVt_SummaryFooterCollectionItem* TVt_SummaryFooterCollection::FindItem(const QString& AItemName) const
{
    // The search runs from the end, so the last matching item wins.
    for (int i = int(FItems.size()) - 1; i >= 0; --i) {
        if (FItems[i]->FFieldName.compare(AItemName, Qt::CaseInsensitive) == 0)
            return FItems[i];
    }
    return nullptr;
}

}  // namespace vt
