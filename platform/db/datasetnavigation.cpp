// TDataSet: moving the cursor and bookmarks.
#include "platform/db/dataset.h"

#include "platform/db/dataset_p.h"
#include "platform/db/dbconsts.h"

#include <algorithm>
#include <cstring>

namespace vt::db {

namespace {

// The bookmark is the 8 raw bytes of the record's id, in the machine's byte order.
TBookmark IdToBookmark(quint64 id)
{
    return QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
}

quint64 BookmarkToId(const TBookmark& bookmark)
{
    quint64 id = 0;
    // A bookmark of any other size reads as id 0.
    if (bookmark.size() == int(sizeof id))
        std::memcpy(&id, bookmark.constData(), sizeof id);
    return id;
}

}  // namespace

// --- cursor ----------------------------------------------------------------------------------

int TDataSet::RecNo() const
{
    if (!Active())
        return -1;
    // While a row is being read, RecNo reports that row, 1-based. Otherwise it reports the current
    // record, or 0 when there are none.
    if (FReadRow >= 0 && FReadRow < int(FOrder.size()))
        return FReadRow + 1;
    return FOrder.empty() ? 0 : FCurrent + 1;
}

int TDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    // A record being inserted already sits in FOrder but is not counted: 5 entries in dsInsert
    // give 4.
    return int(FOrder.size()) - (FState == dsInsert ? 1 : 0);
}

void TDataSet::First()
{
    const TInUse inUse(InUseKey(this));
    CheckBrowseMode();
    DoBeforeScroll();
    FCurrent = 0;
    FBof = true;
    FEof = FOrder.empty();
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

void TDataSet::Last()
{
    const TInUse inUse(InUseKey(this));
    CheckBrowseMode();
    DoBeforeScroll();
    // On an empty data set the cursor stays at 0, and both Eof and Bof are set.
    FCurrent = std::max(0, int(FOrder.size()) - 1);
    FEof = true;
    FBof = FOrder.empty();
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

int TDataSet::MoveBy(int distance)
{
    const TInUse inUse(InUseKey(this));
    CheckBrowseMode();
    DoBeforeScroll();
    // A distance of 0, or a move toward an end the cursor is already on, returns 0 without an
    // AfterScroll.
    if (!((distance > 0 && !FEof) || (distance < 0 && !FBof)))
        return 0;
    FBof = FEof = false;
    const int count = int(FOrder.size());
    const int from = FCurrent;
    if (count == 0) {
        FBof = FEof = true;
    } else if (distance > 0) {
        // The sum is taken in 64 bits so a huge distance cannot wrap. For example, with count 5,
        // current 3 and distance 4, the target is 7, the cursor stops at 4, Eof is set and the
        // result is 1.
        const qint64 target = qint64(FCurrent) + distance;
        if (target >= count) {
            FCurrent = count - 1;
            FEof = true;
        } else {
            FCurrent = int(target);
        }
    } else {
        const qint64 target = qint64(FCurrent) + distance;
        if (target < 0) {
            FCurrent = 0;
            FBof = true;
        } else {
            FCurrent = int(target);
        }
    }
    DataEvent(deDataSetScroll);
    DoAfterScroll();
    return FCurrent - from;
}

void TDataSet::SetRecNo(int n)
{
    const TInUse inUse(InUseKey(this));
    CheckBrowseMode();
    // Numbers outside 1..RecordCount, and the current number, are ignored without an error.
    if (n < 1 || n > RecordCount() || n == RecNo())
        return;
    DoBeforeScroll();
    FCurrent = n - 1;
    FBof = FEof = false;
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

// --- bookmarks -------------------------------------------------------------------------------

int TDataSet::IndexOfId(quint64 id) const
{
    // Ids of this record set start at IdBase. Ids from a replaced set lie below it, because
    // SetRecords moves FNextId past them.
    if (!FRecords || id < FRecords->IdBase || id - FRecords->IdBase >= FRecords->Store.SlotCount())
        return -1;
    return PositionOf(quint32(id - FRecords->IdBase));
}

TBookmark TDataSet::GetBookmark() const
{
    if (!Active())
        return TBookmark();
    // While a row is being read, the bookmark names that row rather than the cursor's.
    const qint64 slot = FReadRow >= 0 ? ReadSlot() : CurrentSlot();
    return slot >= 0 ? IdToBookmark(FRecords->IdBase + quint64(slot)) : TBookmark();
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    return Active() && IndexOfId(BookmarkToId(bookmark)) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    const TInUse inUse(InUseKey(this));
    if (bookmark.isEmpty())
        return;
    CheckBrowseMode();
    const int index = IndexOfId(BookmarkToId(bookmark));
    // A bookmark whose record is no longer in the order goes to Error with SRecordNotFound.
    if (index < 0)
        Error(QLatin1String(SRecordNotFound));
    DoBeforeScroll();
    FCurrent = index;
    FBof = FEof = false;
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    const quint64 ida = BookmarkToId(a), idb = BookmarkToId(b);
    const int ia = IndexOfId(ida), ib = IndexOfId(idb);
    if (ia >= 0 && ib >= 0)
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    // When a record is out of the order (deleted), the ids are compared instead of the positions.
    return ida < idb ? -1 : (ida > idb ? 1 : 0);
}

}  // namespace vt::db
