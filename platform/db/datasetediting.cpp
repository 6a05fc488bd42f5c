// TDataSet: inserting, editing, posting, cancelling and deleting records.
#include "platform/db/dataset.h"

#include "platform/db/dataset_p.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/exception.h"

#include <algorithm>

namespace vt::db {

// --- editing ---------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode()
{
    // Held for the whole call, like the guard in SetFieldData, so the data set outlives any
    // handler fired below that frees it.
    const TInUse inUse(InUseKey(this));
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (FState == dsEdit || FState == dsInsert) {
        // Edit buffers are pushed in before the choice; a modified record is posted, an untouched
        // one is cancelled, which for an insert removes the new row again.
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    const TInUse inUse(InUseKey(this));
    if (FState != dsEdit && FState != dsInsert)
        Error(QLatin1String(SNotEditing));
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        Error(QLatin1String(SDataSetReadOnly));
}

// Runs the operation until it succeeds. On an EDatabaseError the handler may change the action:
// daFail (the default, also with no handler) rethrows, daAbort calls Abort, and any other action
// runs the operation again. Other exceptions pass straight through.
void TDataSet::CheckOperation(const std::function<void()>& operation,
                              const TDataSetErrorEvent& onError)
{
    for (;;) {
        try {
            operation();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (onError)
                onError(*this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}

void TDataSet::BeginInsertAppend(bool append)
{
    const TInUse inUse(InUseKey(this));
    CheckBrowseMode();
    CheckCanModify();
    FireEvent(BeforeInsert);
    DoBeforeScroll();
    // Remembered so that Cancel, or a failing OnNewRecord, can put the cursor back where it was.
    const int returnRow = FCurrent;
    const quint32 slot = FRecords->Store.AddSlot();
    // With 5 rows and the cursor on row 2, Insert puts the new slot at index 2 and the old row 2
    // moves to 3; Append, or any insert into an empty set, puts it at index 5 (the end).
    const int position = (append || FOrder.empty()) ? int(FOrder.size()) : FCurrent;
    FOrder.insert(FOrder.begin() + position, slot);
    RowsChanged();
    FEditSlot = slot;
    // The new record starts with one empty value per data field; nothing is in the store for this
    // slot until Post.
    FEditValues = QVariantList(FDataFieldCount);
    FCurrent = position;
    FInsertReturnRow = returnRow;
    FBof = FEof = false;
    DataEvent(deRowInserted, nullptr, position);
    SetState(dsInsert);
    // A failing OnNewRecord undoes the whole insert. For example, with returnRow 4 and 3 rows left
    // after the removal, the cursor is clamped to row 2.
    try {
        FireEvent(OnNewRecord);
    } catch (...) {
        EndEdit();
        RemoveRowAt(FCurrent);
        FCurrent = std::clamp(returnRow, 0, std::max(0, int(FOrder.size()) - 1));
        FBof = FEof = FOrder.empty();
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        throw;
    }
    // Cleared after OnNewRecord, so the new record starts out unmodified whatever the handler
    // assigned; CheckBrowseMode then cancels it rather than posting it unless something later sets
    // FModified.
    FModified = false;
    DataEvent(deDataSetChange);
    FireEvent(AfterInsert);
    DoAfterScroll();
}

void TDataSet::Edit()
{
    const TInUse inUse(InUseKey(this));
    // Already editing or inserting: nothing to do, and the edit buffer is kept.
    if (FState == dsEdit || FState == dsInsert)
        return;
    CheckActive();
    // An empty data set has no record to edit, so Edit starts an insert instead.
    if (FOrder.empty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    FireEvent(BeforeEdit);
    CheckOperation([this] { InternalEdit(); }, OnEditError);
    const qint64 slot = CurrentSlot();
    // The edit works on a copy; the store keeps the values from before the edit until Post writes
    // them.
    FEditValues = FRecords->Store.Values(quint32(slot));
    FEditSlot = slot;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    FireEvent(AfterEdit);
}

void TDataSet::EndEdit()
{
    // -1 marks that no slot is being edited.
    FEditSlot = -1;
    FEditValues.clear();
}

void TDataSet::Post()
{
    const TInUse inUse(InUseKey(this));
    UpdateRecord();
    DataEvent(deCheckBrowseMode);
    DoBeforePost();
    // If InternalPost throws, the state and edit buffer stay as they were, so the caller can retry
    // or Cancel.
    CheckOperation([this] { InternalPost(); }, OnPostError);
    EndEdit();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    DoAfterPost();
}

void TDataSet::CheckRequiredFields()
{
    for (const auto& field : FFields.FList) {
        // Only writable data fields that are required and null are checked; the first one found
        // gets the focus.
        if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData &&
            field->IsNull()) {
            field->FocusControl();
            DatabaseError(QString::fromLatin1(SFieldRequired).arg(field->DisplayName()));
        }
    }
}

void TDataSet::InternalPost()
{
    CheckRequiredFields();
    const auto slot = quint32(FEditSlot);
    const bool inserting = FState == dsInsert;
    TRecords& records = *FRecords;
    // With cached updates, only the first change of a slot records its original values, status and
    // order. A record inserted and then posted again stays usInserted with an empty original.
    if (FCachedUpdates) {
        TRecordChange& change = records.Changes[slot];
        if (change.Status == usUnmodified) {
            change.Original = inserting ? QVariantList() : records.Store.Values(slot);
            change.Status = inserting ? usInserted : usModified;
            change.Order = FNextChange++;
        }
        WriteRecord(slot, FEditValues);
        return;
    }
    // Without cached updates the row is applied before the store is written, so a failing apply
    // leaves the store as it was.
    const QVariantList old = inserting ? QVariantList() : records.Store.Values(slot);
    TApplyRow apply(inserting ? ukInsert : ukModify, &old, &FEditValues);
    InternalApplyRow(apply);
    WriteRecord(slot, FEditValues);
}

void TDataSet::Cancel()
{
    const TInUse inUse(InUseKey(this));
    if (FState != dsEdit && FState != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    FireEvent(BeforeCancel);
    EndEdit();
    // Cancelling an insert drops its placeholder row and returns to the row remembered when the
    // insert began, clamped to the rows left.
    if (FState == dsInsert) {
        RemoveRowAt(FCurrent);
        FCurrent = std::clamp(FInsertReturnRow, 0, std::max(0, int(FOrder.size()) - 1));
        FBof = FEof = FOrder.empty();
    }
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    FireEvent(AfterCancel);
}

void TDataSet::Delete()
{
    const TInUse inUse(InUseKey(this));
    CheckActive();
    // Deleting a record that is still being inserted, or while in dsSetKey, just cancels.
    if (FState == dsInsert || FState == dsSetKey) {
        Cancel();
        return;
    }
    if (FOrder.empty())
        Error(QLatin1String(SDataSetEmpty));
    CheckCanModify();
    DataEvent(deCheckBrowseMode);
    FireEvent(BeforeDelete);
    DoBeforeScroll();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    FireEvent(AfterDelete);
    DoAfterScroll();
}

void TDataSet::InternalDelete()
{
    const int index = FCurrent;
    const quint32 slot = FOrder[size_t(index)];
    TRecords& records = *FRecords;
    // An unposted edit is not part of what gets deleted: the store holds the values before it.
    const QVariantList values = records.Store.Values(slot);
    // The slot of the next row, or -1 when deleting the last row; a deleted change keeps it as its
    // successor.
    const qint64 successor = index + 1 < int(FOrder.size()) ? qint64(FOrder[size_t(index) + 1]) : -1;
    if (FCachedUpdates) {
        const auto it = records.Changes.find(slot);
        // A record inserted under cached updates is dropped outright; any deleted records that
        // named it as successor are pointed at its own successor first.
        if (it != records.Changes.end() && it->second.Status == usInserted) {
            // Never reached the store: it simply goes.
            RedirectSuccessor(slot, successor);
            records.Changes.erase(it);
            EndEdit();
            RemoveRowAt(index);
            records.Store.ClearSlot(slot);
            return;
        }
        // Status becomes usDeleted even after an earlier edit, but the first original and order
        // are kept. The slot stays in the store and is listed in Deleted.
        TRecordChange& change = records.Changes[slot];
        if (change.Status == usUnmodified) {
            change.Original = values;
            change.Order = FNextChange++;
        }
        change.Status = usDeleted;
        change.Successor = successor;
        records.Deleted.push_back(slot);
        EndEdit();
        RemoveRowAt(index);
        return;
    }
    // Without cached updates the delete is applied first; the row and slot go only if that
    // succeeds.
    TApplyRow apply(ukDelete, &values, nullptr);
    InternalApplyRow(apply);
    EndEdit();
    RemoveRowAt(index);
    records.Store.ClearSlot(slot);
}

void TDataSet::RemoveRowAt(int index)
{
    FOrder.erase(FOrder.begin() + index);
    RowsChanged();
    // The cursor stays at the removed index, now the next row, or moves to the new last row:
    // removing index 2 of 3 rows leaves 2 rows and the cursor on 1.
    FCurrent = std::clamp(index, 0, std::max(0, int(FOrder.size()) - 1));
    FBof = FEof = FOrder.empty();
    DataEvent(deRowDeleted, nullptr, index);
}

void TDataSet::RedirectSuccessor(qint64 from, qint64 to)
{
    // Only records in the Deleted list are looked at.
    for (quint32 slot : FRecords->Deleted) {
        const auto it = FRecords->Changes.find(slot);
        if (it != FRecords->Changes.end() && it->second.Successor == from)
            it->second.Successor = to;
    }
}

void TDataSet::ClearFields()
{
    const TInUse inUse(InUseKey(this));
    if (FState != dsEdit && FState != dsInsert)
        Error(QLatin1String(SNotEditing));
    DataEvent(deCheckBrowseMode);
    // Every data value becomes empty; calculated fields are then recomputed for the edit slot.
    FEditValues = QVariantList(FDataFieldCount);
    if (FCalcFieldCount > 0)
        CalculateRow(quint32(FEditSlot));
    DataEvent(deRecordChange);
}

void TDataSet::AppendRecord(const QList<Variant>& values)
{
    const TInUse inUse(InUseKey(this));
    Append();
    SetFields(values);
    Post();
}

void TDataSet::InsertRecord(const QList<Variant>& values)
{
    const TInUse inUse(InUseKey(this));
    Insert();
    SetFields(values);
    Post();
}

void TDataSet::SetFields(const QList<Variant>& values)
{
    for (int i = 0; i < values.size(); ++i) {
        // Values are matched to fields by position, and an empty Variant leaves its field as it
        // is.
        if (!values[i].IsEmpty())
            FFields[i]->SetAsVariant(values[i]);
    }
}

}  // namespace vt::db
