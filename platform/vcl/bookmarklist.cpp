/*
 * Keeps the selection twice: FItems holds the order in which bookmarks were added, and FSet
 * answers membership. Every method that changes one changes the other. The data set is reached
 * through the grid's model and counts only while active. Add and Remove do not call OnChange; the
 * current-row setter, Clear, Delete and Refresh do when something changed.
 */
#include "platform/vcl/bookmarklist.h"

#include "platform/db/datasetmodel.h"
#include "platform/vcl/dbgrid.h"

namespace vt::vcl {

TBookmarkList::TBookmarkList(TDBGrid* AGrid) : QObject(AGrid), FGrid(AGrid) {}

db::TDataSet* TBookmarkList::DataSet() const
{
    db::TDataSet* ds = FGrid->Model()->DataSet();
    // A closed data set counts as none, so the current-row members do nothing and Refresh drops
    // every bookmark.
    return ds && ds->Active() ? ds : nullptr;
}

db::TBookmark TBookmarkList::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < FItems.size() ? FItems[AIndex] : db::TBookmark();
}

bool TBookmarkList::CurrentRowSelected() const
{
    const db::TDataSet* ds = DataSet();
    return ds && FSet.contains(ds->GetBookmark());
}

void TBookmarkList::SetCurrentRowSelected(bool AValue)
{
    const db::TDataSet* ds = DataSet();
    if (!ds)
        return;
    const db::TBookmark current = ds->GetBookmark();
    if (AValue ? Add(current) : Remove(current))
        Changed();
}

bool TBookmarkList::Add(const db::TBookmark& ABookmark)
{
    // Empty bookmarks are refused, and the set check keeps each bookmark at most once in FItems.
    if (ABookmark.isEmpty() || FSet.contains(ABookmark))
        return false;
    FItems.append(ABookmark);
    FSet.insert(ABookmark);
    return true;
}

bool TBookmarkList::Remove(const db::TBookmark& ABookmark)
{
    if (!FSet.remove(ABookmark))
        return false;
    // removeOne drops the first match; the set ensures there is only one.
    FItems.removeOne(ABookmark);
    return true;
}

void TBookmarkList::Clear()
{
    if (FItems.isEmpty())
        return;
    FItems.clear();
    FSet.clear();
    Changed();
}

void TBookmarkList::Delete()
{
    db::TDataSet* ds = DataSet();
    if (!ds || FItems.isEmpty())
        return;
    const db::TBookmark back = ds->GetBookmark();
    // The catch below re-enables controls before rethrowing, so a failed delete does not leave the
    // grid frozen.
    ds->DisableControls();
    try {
        // Each record goes as it is reached; the list shrinks with it, so a failure leaves the
        // records not yet deleted selected.
        while (!FItems.isEmpty()) {
            const db::TBookmark bookmark = FItems.first();
            // Bookmarks whose records are already gone are skipped but still taken out of the
            // list.
            if (ds->BookmarkValid(bookmark)) {
                ds->GotoBookmark(bookmark);
                ds->Delete();
            }
            FItems.removeFirst();
            FSet.remove(bookmark);
        }
        // Returns to the former current record only if it was not among those deleted.
        if (ds->BookmarkValid(back))
            ds->GotoBookmark(back);
    } catch (...) {
        ds->EnableControls();
        Changed();
        throw;
    }
    ds->EnableControls();
    Changed();
}

bool TBookmarkList::Refresh()
{
    const db::TDataSet* ds = DataSet();
    bool dropped = false;
    // Walks backwards, so removeAt does not shift the indexes still to be visited.
    for (int i = int(FItems.size()) - 1; i >= 0; --i) {
        if (!ds || !ds->BookmarkValid(FItems[i])) {
            FSet.remove(FItems[i]);
            FItems.removeAt(i);
            dropped = true;
        }
    }
    if (dropped)
        Changed();
    return dropped;
}

void TBookmarkList::Changed()
{
    if (OnChange)
        OnChange();
}

}  // namespace vt::vcl
