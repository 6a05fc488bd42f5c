#include "vtlib/controls/detailgrids.h"

#include "vtlib/controls/vtrxdbgrid.h"

namespace vt {

TDetailGrid::~TDetailGrid()
{
    // Once the collection is going it no longer answers as one, and keeps no list to leave.
    if (auto* collection = qobject_cast<TDetailGrids*>(parent()))
        collection->FItems.removeOne(this);
}

TVTRXDBGrid* TDetailGrid::Grid() const
{
    return qobject_cast<TVTRXDBGrid*>(FGrid.data());
}

void TDetailGrid::SetGrid(TVTRXDBGrid* AValue)
{
    if (AValue != Grid())
        FGrid = AValue;
}

QString TDetailGrid::DisplayName() const
{
    if (!FName.isEmpty())
        return FName;
    if (const TVTRXDBGrid* grid = Grid(); grid && !grid->objectName().isEmpty())
        return grid->objectName();
    return QStringLiteral("Item %1").arg(Index());
}

int TDetailGrid::Index() const
{
    const auto* collection = static_cast<const TDetailGrids*>(parent());
    return int(collection->FItems.indexOf(const_cast<TDetailGrid*>(this)));
}

void TDetailGrid::Notification(QObject* AComponent)
{
    if (AComponent && AComponent == FGrid)
        FGrid = nullptr;
}

TDetailGrid* TDetailGrids::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < FItems.size() ? FItems[AIndex] : nullptr;
}

TDetailGrid* TDetailGrids::Add()
{
    auto* item = new TDetailGrid(this);
    FItems.append(item);
    return item;
}

TDetailGrid* TDetailGrids::Insert(int AIndex)
{
    TDetailGrid* item = Add();
    FItems.move(FItems.size() - 1, std::clamp(AIndex, 0, int(FItems.size()) - 1));
    return item;
}

void TDetailGrids::Clear()
{
    while (!FItems.isEmpty())
        delete FItems.takeFirst();
}

void TDetailGrids::Notification(QObject* AComponent)
{
    for (int i = int(FItems.size()) - 1; i >= 0; --i)
        FItems[i]->Notification(AComponent);
}

}  // namespace vt
