#pragma once
// The Firebird values that live apart from their row: blobs and arrays, read and written through
// the client library in the statement's own transaction (which alone can open
// the blobs a statement makes: a text blob transliterated to the connection's character set, a
// computed blob, the blobs of views, procedures and blocks). Not part of the public face.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <ibase.h>

namespace vt::db {

class TFbTransaction;

// The bytes of the blob id, whole, read in tx; raises as the attachment's Fail.
QByteArray ReadFbBlob(TFbTransaction& tx, ISC_QUAD id);
// Writes bytes as a new blob in tx and gives its id; raises as the attachment's Fail.
ISC_QUAD WriteFbBlob(TFbTransaction& tx, const QByteArray& bytes);

// The elements of the array id of column field of relation: a list, one list per index of the
// first dimension for more dimensions. Exact numerics come exactly (a Currency where it holds
// them), texts in the attachment's set without their padding, dates and times as QDate, QTime
// and QDateTime.
QVariant ReadFbArray(TFbTransaction& tx, const QByteArray& relation, const QByteArray& field, ISC_QUAD id);
// Writes values (nested as ReadFbArray gives them) as a new array of column field of relation
// and gives its id, texts in the attachment's set; raises EDatabaseError naming parameter when
// they do not fit the array's bounds or a text holds a character the set lacks, else as the
// attachment's Fail.
ISC_QUAD WriteFbArray(TFbTransaction& tx, const QByteArray& relation, const QByteArray& field,
                      const QVariantList& values, const QString& parameter);

}  // namespace vt::db

namespace vt::db {

// The integer an exact numeric place of decimals decimals (0 for an integer) holds for value: a
// Currency, a whole number or a floating-point number, rounded half away from zero as the server
// rounds; false when value is none of these or the result is outside low..high.
bool FbExactInteger(const QVariant& value, int decimals, qint64 low, qint64 high, qint64& result);
// The text a number is named by in an error: a Currency's exact digits, a double's 17.
QString FbNumberText(const QVariant& value);

}  // namespace vt::db
