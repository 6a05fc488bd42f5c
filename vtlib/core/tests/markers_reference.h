#pragma once
// A second implementation of the marker step (sqlmarkers.h) for the differential tests: the
// marker table applied the plain way, one pair at a time.

#include "platform/db/sqlscan.h"

#include <QString>

namespace vt::test {

// SqlResolveMarkers, SqlResolveValueMarkers and SqlDropRemovalMarkers, each pair found from the
// start of the text again and cut out.
QString ReferenceResolveMarkers(const QString& ASql, const QString& ADriverId);
QString ReferenceResolveValueMarkers(const QString& AValue, const QString& ADriverId);
QString ReferenceDropRemovalMarkers(const QString& ASql, db::TSqlQuoting AQuoting);

}  // namespace vt::test
