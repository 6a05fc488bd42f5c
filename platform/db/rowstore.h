#pragma once
// The values of a data set's records, kept compactly: one column per data field, in pages of
// fixed-size cells with null flags, texts (but short ones, kept in their cells) and bytes in
// shared chunks of memory. A record is a slot number that never changes while the store lives;
// the data set keeps the order of its records apart, so sorting, inserting and deleting never
// move values.
//
// A value comes back exactly as it was set, its QVariant type included: a column keeps values of
// its kind in their compact form and any other value as it is, in a side table.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace vt::db {

// The form a column keeps its values in: the stored form of a field class.
enum TStoreKind : quint8 {
    skVariant,  // any QVariant
    skText,     // QString
    skInt,      // qlonglong
    skDouble,   // double
    skBool,     // bool
    skBytes     // QByteArray
};

// A hash of a text's UTF-16 code units, the same for a text however the store keeps it.
quint64 HashText(QStringView text);

// What the store needs to know of UTF-8 it takes as it comes: its length in UTF-16 units and
// whether every character fits Latin-1.
struct TUtf8Form {
    qsizetype Units = 0;
    bool Latin1 = true;
};

// The form of bytes that are well-formed UTF-8 of characters up to U+FFFD, that is characters
// that take one UTF-16 unit each and that every UTF-8 decoder reads alike; false for anything
// else (overlong or cut sequences, surrogates, U+FFFE and U+FFFF, characters past U+FFFF),
// which the caller decodes its own way.
bool ScanUtf8(const char* data, qsizetype bytes, TUtf8Form& form);

class TRowStore {
public:
    explicit TRowStore(std::vector<TStoreKind> kinds = {});
    ~TRowStore();
    TRowStore(const TRowStore&) = delete;
    TRowStore& operator=(const TRowStore&) = delete;

    int ColumnCount() const { return int(FColumns.size()); }
    TStoreKind Kind(int column) const;
    // The slots handed out so far; slots run from 0 to SlotCount() - 1.
    quint32 SlotCount() const { return FSlots; }
    // A new record with every value null; returns its slot.
    quint32 AddSlot();

    // The value of a record's column; a null QVariant for null.
    QVariant Value(quint32 slot, int column) const;
    bool IsNull(quint32 slot, int column) const;
    // Keeps value (a null QVariant, or one whose isNull() is true, as null).
    void SetValue(quint32 slot, int column, const QVariant& value);
    // SetValue of a qlonglong QVariant, for an skInt column.
    void SetInt(quint32 slot, int column, qint64 value);
    // SetValue of a QString QVariant, for an skText column.
    void SetText(quint32 slot, int column, const QString& text);
    // SetText of a text that is not null.
    void SetText(quint32 slot, int column, QStringView text);
    // SetText of the text of UTF-8 bytes that ScanUtf8 took, form being what it found: the
    // same stored form, without the text's UTF-16 first.
    void SetTextUtf8(quint32 slot, int column, const char* data, qsizetype bytes, const TUtf8Form& form);
    // SetValue of a double QVariant, for an skDouble column.
    void SetDouble(quint32 slot, int column, double value);
    // Every column of a record, in column order.
    QVariantList Values(quint32 slot) const;
    // Sets the columns from values in column order; a missing value is null.
    void SetValues(quint32 slot, const QVariantList& values);
    // Sets every column of a record null (a record that is gone gives its memory back).
    void ClearSlot(quint32 slot);

    // The integer of an skInt column; false when it is null or kept in another form.
    bool IntAt(quint32 slot, int column, qint64& value) const;
    // The text of an skText column; false when it is null or kept in another form.
    bool TextAt(quint32 slot, int column, QString& value) const;
    // HashText of the text of an skText column, without making a QString of it; false when
    // TextAt would be.
    bool TextHashAt(quint32 slot, int column, quint64& hash) const;

    // Bytes the store has allocated (pages, text chunks, side table), for measurements.
    qint64 AllocatedBytes() const;

private:
    struct TColumn;
    struct TArena;

    TColumn& Column(int column);
    const TColumn& Column(int column) const;
    void Release(TColumn& column, quint32 slot);
    // Release that returns at once for a null cell, the case of a record being filled.
    void ReleaseIfSet(TColumn& column, quint32 slot);
    bool StoreText(TColumn& column, quint32 slot, QStringView text, bool nullForm);
    bool StoreUtf8(TColumn& column, quint32 slot, const char* data, qsizetype bytes, const TUtf8Form& form);
    // Sets a cell of an skText column by store (StoreText or StoreUtf8); false for a column of
    // another kind or a text too long.
    template <typename F>
    bool SetTextCompact(quint32 slot, int column, F&& store);
    void MarkSet(TColumn& column, quint32 slot);
    // Sets a cell of a column of kind to a value of its own form; false for a column of another.
    template <typename T>
    bool SetCompact(quint32 slot, int column, TStoreKind kind, T value);
    void CompactIfWasteful();

    std::vector<std::unique_ptr<TColumn>> FColumns;
    std::unique_ptr<TArena> FArena;
    quint32 FSlots = 0;
};

}  // namespace vt::db
