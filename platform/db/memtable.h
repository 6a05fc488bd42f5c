#pragma once
// A data set held in memory alone: the records of TVtMemoryData and the grid's memory data. It
// has the cursor, fields, events and cached updates of every data set and no store; the records
// go when it closes. TADMemTable and TJvMemoryData are the same table under the class names the
// programs know.

#include "platform/db/dataset.h"

#include <QObject>
#include <QString>

namespace vt::db {

// How LoadFromDataSet takes another data set's records.
enum TLoadMode {
    lmCopy,   // the source's data fields and records replace this table's
    lmAppend  // the source's records are appended, field by name
};

class TMemTable : public TDataSet {
    Q_OBJECT
public:
    explicit TMemTable(QObject* parent = nullptr);

    // Opens the table empty, with fields from FieldDefs (or the persistent fields); an open
    // table is closed first.
    void CreateDataSet();
    // Drops every record (and the cache); the table stays open.
    void EmptyTable();
    // Takes up to recordCount records (-1: all) of source from its first, without moving its
    // cursor and without events per record. lmCopy first closes this table and makes it a copy
    // of source's data fields (class and properties); lmAppend needs it open and fills the
    // fields that source has by name. Posts a pending edit of source first. Returns the
    // number of records taken.
    int LoadFromDataSet(TDataSet& source, int recordCount = -1, TLoadMode mode = lmCopy);
    // The structure and all records of source (LoadFromDataSet with lmCopy).
    int CopyFromDataSet(TDataSet& source) { return LoadFromDataSet(source, -1, lmCopy); }
    // Puts the records in the order of the data fields named (";" or "," between names), the
    // first deciding, nulls first, texts without regard to case when caseInsensitive, all
    // reversed when descending; equal records keep their order. Raises EDatabaseError for a
    // name that is no data field. (memtablesort.cpp)
    void SortOnFields(const QString& fieldNames, bool caseInsensitive = true, bool descending = false);

protected:
    bool RefreshFetches() const override { return false; }
};

// The AnyDAC memory table.
class TADMemTable : public TMemTable {
    Q_OBJECT
public:
    explicit TADMemTable(QObject* parent = nullptr) : TMemTable(parent) {}
};

// The JVCL memory data set.
class TJvMemoryData : public TMemTable {
    Q_OBJECT
public:
    explicit TJvMemoryData(QObject* parent = nullptr) : TMemTable(parent) {}
};

}  // namespace vt::db
