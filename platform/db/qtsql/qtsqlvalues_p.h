#pragma once
// What the Qt SQL back end makes of the values and the errors its drivers give. Not part of the
// public face.

#include "platform/db/dbtypes.h"
#include "platform/rtl/sysutils.h"

#include <QDate>
#include <QStringView>
#include <QVariant>

class QSqlError;

namespace vt::db {

// Raises what a driver reported as EADDBEngineException: the database's text (else the driver's,
// else fallback) with its native code, or its SQL state when the code is one. ASqlite: the
// failure is the local SQLite database's, and its text says so (SqliteErrorText).
[[noreturn]] void ThrowEngineError(const QSqlError& e, const QString& fallback, bool ASqlite = false);
// The text of a failure of SQLite: "[SQLite] " and SQLite's own message, so that whoever reads it
// (the user's error texts) tells the local database from the company's server.
QString SqliteErrorText(const QString& AMessage);

// The date of text that starts with "yyyy-MM-dd" (SQLite keeps dates as such text); an invalid
// date when it does not. Char is a UTF-16 unit or a UTF-8 byte: the date's characters are ASCII.
template <typename Char>
QDate IsoDatePrefix(const Char* p, qsizetype size)
{
    if (size < 10)
        return QDate();
    int digits[8];
    for (int i = 0, d = 0; i < 10; ++i) {
        const auto c = static_cast<unsigned>(p[i]);
        if (i == 4 || i == 7) {
            if (c != '-')
                return QDate();
            continue;
        }
        if (c < '0' || c > '9')
            return QDate();
        digits[d++] = int(c - '0');
    }
    const int y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int m = digits[4] * 10 + digits[5];
    const int d = digits[6] * 10 + digits[7];
    if (!QDate::isValid(y, m, d))
        return QDate();
    // The Julian day of the proleptic Gregorian date, as QDate counts it, without QDate's
    // calendar machinery.
    const int a = (14 - m) / 12;
    const qint64 yy = qint64(y) + 4800 - a;
    const int mm = m + 12 * a - 3;
    return QDate::fromJulianDay(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045);
}

QDate IsoDatePrefix(QStringView text);

// The value a Currency parameter is bound as through ODBC: the double of the amount, which the
// server converts to the type of the value's place as it converts any double (a text would be an
// nvarchar, which SQL Server converts to int where an int stands beside it, and refuses "1.5"
// there); the exact text only where the double does not carry the amount (its 15 significant
// digits are not the amount's digits).
QVariant OdbcCurrencyValue(Currency c);

// The value of a column in the Qt type its DataType stands for; NULL as an invalid QVariant.
// A value that does not convert is left as the driver gave it (SQLite stores what it is given).
// A value that already has its type is handed back as it is, without a copy.
QVariant Normalise(const TDbColumn& c, QVariant v);

// The Qt type a value of the column has after Normalise when it already had it (Normalise leaves
// it as it is); UnknownType when Normalise always converts.
int NormalType(const TDbColumn& c);

}  // namespace vt::db
