#pragma once
// The rows of a Firebird select read from the client library itself, behind Qt's QIBASE driver.
// Not part of the public face.

#include "platform/db/dbtypes.h"
#include "platform/db/firebird.h"

#include <QList>

class QVariant;

namespace vt::db {

// Whether ReadFirebirdRows reads every column of statement as the columns describe them: texts,
// integers, exact numerics, floating-point numbers, dates, times, time stamps, Booleans and the
// blobs of persistent tables (TFirebirdColumn::TableBlob). Any other blob or kind leaves the rows
// to the driver.
bool CanReadFirebirdRows(const TFirebirdStatement& statement, const QList<TDbColumn>& columns);

// Hands every row of the select that handle (QIBASE's statement, executed and not yet fetched
// from) holds to sink, until the rows or sink end. Each value is what QIBASE would give, after
// the back end's normalising, without a QVariant for the common ones, except that an exact
// numeric with decimals comes exactly (a TDbCell::ckScaled; see ScaledToVariant) where QIBASE
// goes through a double; raises the engine's error as the driver reports it. The caller has
// given sink the columns and asked CanReadFirebirdRows.
// The blobs are read through dbHandle (what QSqlDriver::handle() returns for QIBASE).
void ReadFirebirdRows(const QVariant& handle, const QVariant& dbHandle, const TFirebirdStatement& statement,
                      const QList<TDbColumn>& columns, IDbRowSink& sink);

}  // namespace vt::db
