#pragma once
// The settings of the hidden administrator component: each one a name, a description, whether it
// is stored, and the program variable it is bound to, whose value it reads and writes as a
// Variant of the variable's kind.

#include "platform/rtl/variant.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace vt {

class TVtAdminUser;
class TVtStoreCollection;

// The type of a bound variable: QString, bool, qint32, qint64, long double (Delphi's 80-bit
// Extended).
enum TauVarType { auVtString, auVtBoolean, auVtInteger, auVtInt64, auVtExtended };

class TVtStoreCollectionItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollectionItem TPersistent")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString Aciklama READ Aciklama WRITE SetAciklama)
    Q_PROPERTY(bool IniSave READ IniSave WRITE SetIniSave)

public:
    // IniSave true, VarType auVtBoolean, no variable, in no collection (TVtStoreCollection::Add
    // makes those of a collection).
    TVtStoreCollectionItem();
    // A setting freed on its own leaves its collection.
    ~TVtStoreCollectionItem() override;

    // The setting's key, trimmed and in upper case. A blank value clears it; a value some setting
    // of the collection already has (this one included, without regard to case) raises Exception
    // "\"<value>\" adında item mevcuttur.".
    QString Name() const { return FName; }
    void SetName(const QString& Value);
    QString Aciklama() const { return FAciklama; }
    void SetAciklama(const QString& Value) { FAciklama = Value; }
    // Whether the value goes into the store file.
    bool IniSave() const { return FIniSave; }
    void SetIniSave(bool Value) { FIniSave = Value; }
    TauVarType VarType() const { return FVarType; }
    void SetVarType(TauVarType Value) { FVarType = Value; }
    // The bound variable, of the type VarType names; nullptr: the setting has no value.
    void* PVar = nullptr;

    TVtStoreCollection* VtStoreCollection() const { return FCollection; }
    // "<.....>" for a blank name, else the name.
    QString DisplayName() const;
    // The position in the collection; -1 outside one.
    int Index() const;

    // The variable's value; Unassigned without a variable.
    Variant GetValue() const;
    // Converts Value to the variable's type and stores it; nothing without a variable. Raises the
    // conversion's error (EVariantError, EConvertError) for a value of no such kind.
    void SetValue(const Variant& Value);
    // Takes Source's name, description, save flag, type and variable.
    void Assign(const TVtStoreCollectionItem& Source);

private:
    friend class TVtStoreCollection;
    TVtStoreCollection* FCollection = nullptr;
    QString FName;
    QString FAciklama;
    bool FIniSave = true;
    TauVarType FVarType = auVtBoolean;
};

class TVtStoreCollection : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TOwnedCollection TCollection TPersistent")

public:
    explicit TVtStoreCollection(TVtAdminUser* AVtAdminUser = nullptr);
    ~TVtStoreCollection() override;

    // The component the settings belong to.
    TVtAdminUser* VtAdminUser() const { return FVtAdminUser; }
    int Count() const { return int(FItems.size()); }
    // The setting at Index; nullptr outside the list.
    TVtStoreCollectionItem* Items(int Index) const;
    // True when a setting has this name, without regard to case.
    bool DoesNameExist(const QString& Name) const;
    // The last setting of this name (without regard to case); nullptr when none.
    TVtStoreCollectionItem* FindItem(const QString& AItemName) const;
    // A new setting at the end / at Index (clamped to the list).
    TVtStoreCollectionItem* Add();
    TVtStoreCollectionItem* Insert(int Index);
    // Frees every setting.
    void Clear();
    // Replaces the settings with copies of Source's.
    void Assign(const TVtStoreCollection& Source);

private:
    friend class TVtStoreCollectionItem;
    TVtAdminUser* FVtAdminUser = nullptr;
    std::vector<std::unique_ptr<TVtStoreCollectionItem>> FItems;
};

}  // namespace vt
