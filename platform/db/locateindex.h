#pragma once
// Indexes that let Locate and Lookup find a record without reading every one. An index only
// narrows the search: the data set checks each candidate with the comparison a scan makes and
// takes the first in its order, so what an index finds is what a scan finds.
//
// The key index covers the data set's key fields and follows every write of a record, so that
// searching and editing by key can alternate. Any other search gets an index on first use
// (a hash of the keys, or for partial keys the texts in sorted order), which goes at the next
// change of the records. Keys are read from the stored values: texts (folded as AnsiSameText
// folds them for a search without case) and integers.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vt::db {

class TRowStore;

// One key field of a search.
struct TLocatePart {
    int Column = 0;        // the field's column in the store
    bool Text = false;     // a text field, compared as text; else an integer field
    bool Null = false;     // the key is null: the field must be null
    QString TextValue;     // the key as text, for a text field
    qint64 IntValue = 0;   // the key, for an integer field
};

// A search: its key fields (in any order) and how texts compare.
struct TLocateKey {
    QList<TLocatePart> Parts;
    bool CaseInsensitive = false;
    bool Partial = false;
};

// What the indexes see of a data set's records.
struct TLocateRecords {
    const TRowStore& Store;
    // The slot of each record, by position.
    const std::vector<quint32>& Order;
    // The position of a slot's record; -1 when the record is not held.
    std::function<int(quint32 slot)> PositionOf;
    // The scan's comparison of the record at a position with the key.
    std::function<bool(int position)> Matches;
};

class TLocateIndexes {
public:
    TLocateIndexes();
    ~TLocateIndexes();

    // The position of the first record, in the records' order, that Matches the key (-1 when
    // none does), found through an index. False when no index can answer: the caller scans.
    bool Find(const TLocateKey& key, const TLocateRecords& records, int& position);
    // The records' values or (orderChanged) their order changed: the indexes made on first use go.
    void RowsChanged(bool orderChanged);
    // The key fields of the records, by column (each a text field when text is set, else an
    // integer field); empty when the records have none. A change drops the key index.
    void SetKeyColumns(const QList<int>& columns, const QList<bool>& text);
    // A record's values were written: the key index follows them.
    void RecordWritten(quint32 slot, const TRowStore& store);
    // Every index goes (the records were replaced).
    void Clear();

private:
    class THashIndex;
    class TPrefixIndex;
    struct TSpec;

    THashIndex* HashIndex(const TSpec& spec, const TLocateRecords& records);
    static size_t ExpectedKeys(const TSpec& spec, const TLocateRecords& records);
    TPrefixIndex* PrefixIndex(int column, bool caseInsensitive, const TLocateRecords& records);

    QList<int> FKeyColumns;
    QList<bool> FKeyText;
    std::unique_ptr<THashIndex> FKeyIndex;
    std::vector<std::unique_ptr<THashIndex>> FHashes;
    std::vector<std::unique_ptr<TPrefixIndex>> FPrefixes;
};

}  // namespace vt::db
