#pragma once
// The footer operations a data grid is given at design time, one per field (published as
// Vt_SummaryFooterMT): field names are kept trimmed and in upper case, each at most once.

#include "vtlib/controls/vtgridtypes.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vt {

class TVt_SummaryFooterCollection;

class TVt_SummaryFooterCollectionItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollectionItem TPersistent")
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(int MathType READ MathType WRITE SetMathType)

public:
    // An item freed on its own leaves its collection.
    ~TVt_SummaryFooterCollectionItem() override;

    QString FieldName() const { return FFieldName; }
    // Stores the name trimmed and in upper case (blank: cleared); raises Exception
    // "\"<name>\" adında item mevcuttur." for a name the collection holds already, this item's
    // own included.
    void SetFieldName(const QString& AValue);
    TMathType MathType() const { return FMathType; }
    void SetMathType(int AValue) { FMathType = TMathType(AValue); }
    // The field name, or "<.....>" while it is blank.
    QString DisplayName() const;

private:
    friend class TVt_SummaryFooterCollection;
    explicit TVt_SummaryFooterCollectionItem(TVt_SummaryFooterCollection* ACollection);

    TVt_SummaryFooterCollection* FCollection;
    QString FFieldName;
    TMathType FMathType = mtnone;
};

class TVt_SummaryFooterCollection : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TOwnedCollection TCollection TPersistent")

public:
    explicit TVt_SummaryFooterCollection(QObject* AOwner) : QObject(AOwner) {}

    int Count() const { return int(FItems.size()); }
    TVt_SummaryFooterCollectionItem* Items(int AIndex) const;
    TVt_SummaryFooterCollectionItem* Add();
    // A new item moved to Index.
    TVt_SummaryFooterCollectionItem* Insert(int Index);
    void Clear();
    // An item holds Name (without regard to case).
    bool DoesNameExist(const QString& Name) const;
    // The last item holding AItemName (without regard to case), or nullptr.
    TVt_SummaryFooterCollectionItem* FindItem(const QString& AItemName) const;

private:
    friend class TVt_SummaryFooterCollectionItem;
    QList<TVt_SummaryFooterCollectionItem*> FItems;
};

}  // namespace vt
