#pragma once
// What the tools form's files share.

#include <QList>
#include <QString>

#include <functional>

namespace vt {

namespace vcl {
class TColumn;
}
class TVTRXDBGrid;
class TVtGenelCmp;

namespace gridtools {

// Runs AHandler as an event of a control runs: an exception is shown, EAbort silently dropped.
void Guarded(const std::function<void()>& AHandler);
// AText translated by AGenel, or as it is without one.
QString Tr(TVtGenelCmp* AGenel, const QString& AText);
// The columns an import fills, in column order: a field that is neither calculated nor
// read-only, in a column that is not read-only.
QList<vcl::TColumn*> ImportColumns(const TVTRXDBGrid* AGrid);
// The grid has a data source whose data set is open.
bool DataSetActive(const TVTRXDBGrid* AGrid);

}  // namespace gridtools

}  // namespace vt
