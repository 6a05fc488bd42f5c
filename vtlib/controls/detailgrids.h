#pragma once
// The related grids of a data grid (published as VT_DetailGrid): detail, sub-total and header
// grids that the grid tools form exports with it. An item forgets its grid when that grid goes.

#include "vtlib/controls/vtgridtypes.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace vt {

class TVTRXDBGrid;

class TDetailGrid : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollectionItem TPersistent")
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int GridType READ GridType WRITE SetGridType)

public:
    // An item freed on its own leaves its collection.
    ~TDetailGrid() override;

    TVTRXDBGrid* Grid() const;
    // Stores AValue when it is another grid.
    void SetGrid(TVTRXDBGrid* AValue);
    TVTDBGridDGType GridType() const { return FGridType; }
    void SetGridType(int AValue) { FGridType = TVTDBGridDGType(AValue); }
    QString Name() const { return FName; }
    void SetName(const QString& AValue) { FName = AValue; }
    // The name, else the grid's name, else "Item <index>".
    QString DisplayName() const;
    // The item's position in its collection.
    int Index() const;
    // A component went: the item forgets it when it is its grid.
    void Notification(QObject* AComponent);

private:
    friend class TDetailGrids;
    explicit TDetailGrid(QObject* ACollection) : QObject(ACollection) {}

    QPointer<QObject> FGrid;
    TVTDBGridDGType FGridType = dgtDetail;
    QString FName;
};

class TDetailGrids : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TOwnedCollection TCollection TPersistent")

public:
    explicit TDetailGrids(QObject* AOwner) : QObject(AOwner) {}

    int Count() const { return int(FItems.size()); }
    // The item at AIndex, or nullptr.
    TDetailGrid* Items(int AIndex) const;
    // A new item at the end.
    TDetailGrid* Add();
    // A new item moved to AIndex.
    TDetailGrid* Insert(int AIndex);
    // Deletes item 0 until none is left.
    void Clear();
    // Passes the news of a component that went to every item, from the last to the first.
    void Notification(QObject* AComponent);

private:
    friend class TDetailGrid;
    QList<TDetailGrid*> FItems;
};

}  // namespace vt
