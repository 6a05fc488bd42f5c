/*
 * Entries are TObjectWatch values rather than raw pointers, so Items turns each one back into a
 * reference that reads as gone once its object is destroyed. All index checks use Check, which
 * throws EListError for any index outside 0 to ACount − 1.
 */
#include "platform/vcl/list.h"

#include "platform/rtl/exception.h"

namespace vt::vcl {

void TList::Check(int AIndex, int ACount) const
{
    if (AIndex < 0 || AIndex >= ACount)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
}

rtti::TObjectRef TList::Items(int AIndex) const
{
    Check(AIndex, Count());
    return FItems[AIndex].Ref();
}

int TList::Add(const rtti::TObjectRef& AItem)
{
    FItems.append(rtti::TObjectWatch(AItem));
    return Count() - 1;
}

void TList::Insert(int AIndex, const rtti::TObjectRef& AItem)
{
    // Count() + 1 as the bound lets Insert append: with 2 items, index 2 is accepted and 3 raises.
    Check(AIndex, Count() + 1);
    FItems.insert(AIndex, rtti::TObjectWatch(AItem));
}

void TList::Delete(int AIndex)
{
    Check(AIndex, Count());
    FItems.removeAt(AIndex);
}

int TList::IndexOf(const rtti::TObjectRef& AItem) const
{
    // Pointers, as Delphi's list compares them: a freed object is found where it was added.
    const void* address = AItem.Address();
    for (int i = 0; i < Count(); ++i)
        if (FItems[i].Address() == address)
            return i;
    return -1;
}

int TList::Remove(const rtti::TObjectRef& AItem)
{
    const int index = IndexOf(AItem);
    // Only the first match is removed; an object added twice keeps its later entry.
    if (index >= 0)
        FItems.removeAt(index);
    return index;
}

}  // namespace vt::vcl
