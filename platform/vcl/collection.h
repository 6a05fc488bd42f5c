#pragma once
// Delphi's TCollection and TCollectionItem (Classes): a collection owns items of one item class,
// given when it is made; each item knows its collection, its place in it and an ID that the
// collection hands out in the order items arrive and never gives twice. An item given a
// collection joins it at the end; freeing an item takes it out; freeing the collection frees its
// items. An item joins once it is whole (SetCollection after construction), so that the check of
// its class sees the class it was made of.

#include <QList>
#include <QObject>
#include <QString>

namespace vt::rtti {
class TRttiClass;
}

namespace vt::vcl {

class TCollection;

class TCollectionItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TPersistent")

public:
    TCollectionItem() = default;
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Leaves the item's collection and joins the end of AValue (nullptr: none).
    void SetCollection(TCollection* AValue);
    int ID() const { return FID; }
    // The item's place in its collection; -1 without one.
    int Index() const;
    // Moves the item to AValue; EListError "List index out of bounds (n)" outside the collection.
    void SetIndex(int AValue);
    // The class name, as the class library's items without a name of their own answer.
    QString DisplayName() const;
    // Kept for the class library's callers: the base item has no name of its own to change.
    void SetDisplayName(const QString& AValue);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class TCollection : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TPersistent")

public:
    // A collection of items of AItemClass, a class of the registry descending from TCollectionItem;
    // EInvalidCast "Invalid class typecast" for any other class.
    explicit TCollection(const rtti::TRttiClass* AItemClass);
    ~TCollection() override;

    const rtti::TRttiClass* ItemClass() const { return FItemClass; }
    int Count() const { return int(FItems.size()); }
    // The item at AIndex; EListError "List index out of bounds (n)" outside the collection.
    TCollectionItem* Items(int AIndex) const;
    // A new item of the item class at the end.
    TCollectionItem* Add();
    // A new item moved to AIndex (added at the end first, as the class library does).
    TCollectionItem* Insert(int AIndex);
    // Frees the item at AIndex.
    void Delete(int AIndex);
    // Frees every item, the last first.
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { FUpdateCount = qMax(0, FUpdateCount - 1); }
    int UpdateCount() const { return FUpdateCount; }
    // The item with that ID, or nullptr.
    TCollectionItem* FindItemID(int AID) const;

private:
    friend class TCollectionItem;
    // EListError "Invalid property value" for an item not of the item class.
    void InsertItem(TCollectionItem* AItem);
    void RemoveItem(TCollectionItem* AItem);
    void Check(int AIndex) const;

    const rtti::TRttiClass* FItemClass;
    QList<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};

}  // namespace vt::vcl
