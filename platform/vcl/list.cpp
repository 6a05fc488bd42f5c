#include "platform/vcl/list.h"

#include "platform/rtl/exception.h"

namespace vt::vcl {

TList::TItem TList::Make(const rtti::TObjectRef& AItem) const
{
    return {AItem, AItem.AsQObject()};
}

void TList::Check(int AIndex, int ACount) const
{
    if (AIndex < 0 || AIndex >= ACount)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

rtti::TObjectRef TList::Items(int AIndex) const
{
    Check(AIndex, Count());
    const TItem& item = FItems[AIndex];
    if (item.Object.AsQObject() && !item.Watch)
        return rtti::TObjectRef();
    return item.Object;
}

int TList::Add(const rtti::TObjectRef& AItem)
{
    FItems.append(Make(AItem));
    return Count() - 1;
}

void TList::Insert(int AIndex, const rtti::TObjectRef& AItem)
{
    Check(AIndex, Count() + 1);
    FItems.insert(AIndex, Make(AItem));
}

void TList::Delete(int AIndex)
{
    Check(AIndex, Count());
    FItems.removeAt(AIndex);
}

int TList::IndexOf(const rtti::TObjectRef& AItem) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].Object == AItem && !(AItem.AsQObject() && !FItems[i].Watch))
            return i;
    return -1;
}

int TList::Remove(const rtti::TObjectRef& AItem)
{
    const int index = IndexOf(AItem);
    if (index >= 0)
        FItems.removeAt(index);
    return index;
}

}  // namespace vt::vcl
