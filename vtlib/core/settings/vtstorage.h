#pragma once
// TVtStorage: a handful of named text settings kept in section "VtStored" of an INI file (UTF-8
// with a byte-order mark). The settings are read from the file when the owner has loaded, read
// and written by name in memory, and written back by SaveValues; other sections and keys of the
// file are kept. A setting marked Encode is held and written scrambled: every UTF-16 code unit
// bit-inverted, without a key.

#include "platform/rtl/inifiles.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/component.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace vt {

class TStoredValues;
class TVtStorage;

// One setting: its name, its value as stored, and whether it is scrambled.
class TStoredValue {
public:
    // A new item of Collection (which owns it); prefer TStoredValues::Add.
    explicit TStoredValue(TStoredValues* Collection);

    const QString& Name() const { return FName; }
    void SetName(const QString& Value) { FName = Value; }
    // The value in stored form: scrambled when Encode is set.
    const QString& Value() const { return FValue; }
    void SetValue(const QString& Value) { FValue = Value; }
    bool Encode() const { return FEncode; }
    void SetEncode(bool Value) { FEncode = Value; }

    // The position in the collection; -1 outside one.
    int Index() const;
    // Name, or "Item <index>" when Name is empty.
    QString DisplayName() const;
    TStoredValues* Collection() const { return FCollection; }

    // Every UTF-16 code unit of S bit-inverted (0x0041 gives 0xFFBE); its own inverse.
    static QString EnDeCrypt(const QString& S);

private:
    TStoredValues* FCollection;
    QString FName;
    QString FValue;
    bool FEncode = false;
};

// The ordered, owned list of settings of a TVtStorage.
class TStoredValues {
public:
    explicit TStoredValues(TVtStorage* Owner);
    ~TStoredValues();
    TStoredValues(const TStoredValues&) = delete;
    TStoredValues& operator=(const TStoredValues&) = delete;

    // A new item at the end.
    TStoredValue* Add();
    // A new item at Index (0..Count); EListError for another index.
    TStoredValue* Insert(int Index);
    // Deletes the item at Index; EListError for a bad index.
    void Delete(int Index);
    // Deletes every item, the first one first.
    void Clear();
    // The first item whose Name is Name as the INI file matches key names (the same key in
    // section "VtStored"), else -1.
    int IndexOf(const QString& Name) const;
    int Count() const { return int(FItems.size()); }
    // The item at Index; EListError for a bad index.
    TStoredValue* Items(int Index) const;
    TVtStorage* Owner() const { return FOwner; }

private:
    friend class TStoredValue;
    TVtStorage* FOwner;
    std::vector<std::unique_ptr<TStoredValue>> FItems;
};

class TVtStorage : public QObject, public vcl::IComponentLifeCycle {
    Q_OBJECT
public:
    // No items, no file opened, Active.
    explicit TVtStorage(QObject* AOwner = nullptr);
    ~TVtStorage() override;

    bool Active() const { return FActive; }
    // On a change, stores Value and reads the values again.
    void SetActive(bool Value);
    const QString& FileName() const { return FFileName; }
    // On a change (case counts), stores Value and reads the values from that file.
    void SetFileName(const QString& Value);
    TStoredValues* StoredValues() const { return FStoredValues.get(); }

    // The owner has finished loading: every item takes the file's value.
    void Loaded() override;
    // Opens the file and gives each item the value under its name in "VtStored", its current
    // value being the default; nothing when no file could be opened.
    void RestoreValues();
    // Opens the file and writes every item into "VtStored", then the whole file. EEncodingError,
    // before anything is written, when a value holds a lone surrogate, which UTF-8 cannot carry
    // (as the scrambled form of U+2000..U+27FF is); errors of the file propagate.
    void SaveValues();

    // The value of the item named Name (without case), descrambled; "" when there is none.
    Variant StoredValue(const QString& Name) const;
    // Sets the item named Name (scrambled when it is marked Encode); adds a plain item when no
    // item has the name. Memory only: SaveValues writes it.
    void SetStoredValue(const QString& Name, const Variant& Value);
    // The same as StoredValue.
    Variant StoredValue1(const QString& Name) const { return StoredValue(Name); }

private:
    // Opens FileName afresh when Active and named; otherwise the file opened before stays.
    void OpenIniFile();

    bool FActive = true;
    QString FFileName;
    std::unique_ptr<TStoredValues> FStoredValues;
    std::unique_ptr<TMemIniFile> FIniFile;
};

}  // namespace vt
