#pragma once
// The records behind a TDataSet: their values, the cache of changes, calculated values and the
// search indexes. Not part of the public face.

#include "platform/db/dataset.h"
#include "platform/db/locateindex.h"
#include "platform/db/rowstore.h"
#include "platform/rtl/inuse.h"

#include <exception>
#include <unordered_map>

namespace vt::db {

// The address by which scripts and other holders know a data set: what its operations mark in use
// (TInUse) while they run, so that a handler that frees it leaves them a live data set.
inline const void* InUseKey(const TDataSet* ADataSet)
{
    return static_cast<const QObject*>(ADataSet);
}

// The names of a list separated by ";", trimmed, empty ones left out.
QStringList SplitFieldNames(const QString& names);
// The column names of a result made unique as Delphi makes them: a repeated name gets "_1",
// "_2", ... appended.
QStringList UniqueColumnNames(const QList<TDbColumn>& columns);
// The definition a data set gives the result's column that it names name.
TFieldDef ColumnFieldDef(const QString& name, const TDbColumn& column);

// A row sink whose steps may fail: the first failure ends the reading (the statement still ends
// normally) and is raised afterwards by RethrowFailure.
class TGuardedRowSink : public IDbRowSink {
protected:
    template <typename F>
    bool Guard(F&& step)
    {
        try {
            step();
            return true;
        } catch (...) {
            FError = std::current_exception();
            return false;
        }
    }
    void RethrowFailure() const
    {
        if (FError)
            std::rethrow_exception(FError);
    }

private:
    std::exception_ptr FError;
};

// A record with a change the store has not seen (cached updates).
struct TRecordChange {
    TUpdateStatus Status = usUnmodified;
    // When the record first changed, for ApplyUpdates.
    quint64 Order = 0;
    // The values before the change; empty for an inserted record.
    QVariantList Original;
    // For a deleted record: the slot of the record that followed it (-1 for the end), so that
    // CancelUpdates puts it back where it was.
    qint64 Successor = -1;
};

// The calculated values of one record, good while Generation is the data set's.
struct TRecordCalc {
    quint64 Generation = 0;
    bool Calculating = false;
    QVariantList Values;
};

struct TDataSet::TRecords {
    TRowStore Store;
    // The bookmark of slot 0: bookmarks stay unique across the stores a data set has had.
    quint64 IdBase = 1;
    std::unordered_map<quint32, TRecordChange> Changes;
    // Deleted records kept for the cache, in the order they were deleted.
    std::vector<quint32> Deleted;
    // The position of each slot (-1 when not held), rebuilt after the order changed.
    mutable std::vector<qint32> Positions;
    mutable bool PositionsValid = false;
    mutable std::unordered_map<quint32, TRecordCalc> Calcs;
    TLocateIndexes Indexes;

    TRecords(std::vector<TStoreKind> kinds, quint64 idBase) : Store(std::move(kinds)), IdBase(idBase) {}
};

}  // namespace vt::db
