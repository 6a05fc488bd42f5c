#pragma once
// The tables of bench_firebird and their rows: ITEMS (100,000 rows that the opens and lookups
// read), INS (what the inserts write) and RET (what INSERT ... RETURNING writes), the statements
// the works run on them, and the bare loop's rows.

#include "bench/sql/barefirebird.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <ibase.h>

namespace vt::bench {

// The rows of ITEMS.
inline constexpr int OpenRows = 100000;

// The values of row i: a name with Turkish letters, a code, a day and a time stamp.
QString ItemName(int i);
QString ItemCode(int i);
QDate ItemDay(int i);
QDateTime ItemStamp(int i);
// The day and the stamp of row i as the program holds them (TDateTime, days since 30 December
// 1899), made of their parts as the bare loop makes its ISC_DATE and ISC_TIMESTAMP: a contestant
// pays for no time-zone work that the bare loop does not do.
double ItemDayValue(int i);
double ItemStampValue(int i);

// One row of the open, as the bare loop keeps it.
struct TBareRow {
    ISC_LONG Id;
    TVarchar Name;
    char Code[40];
    ISC_INT64 Amount;
    ISC_INT64 Rate;
    ISC_DATE Day;
    ISC_TIMESTAMP Stamp;
    short Nulls[7];
};

// The bare loop's inputs of an insert of six values.
struct TBareInsert {
    ISC_LONG Id;
    TVarchar Name;
    TVarchar Code;
    ISC_INT64 Amount;
    ISC_DATE Day;
    ISC_TIMESTAMP Stamp;
    short Nulls[6] = {};

    // Points the inputs of insert (InsertSql) at the row.
    void PointAt(TBareStatement& insert);
    // The values of the i-th row after key base.
    void Set(int base, int i);
};

// Makes the three tables and fills ITEMS, through the bare attachment.
void MakeTables(TBareDb& bare);

// The statements of the works, with "?" for the bare loop and QIBASE, named for the data-access
// layer.
inline constexpr const char* OpenSql = "SELECT ID, NAME, CODE, AMOUNT, RATE, DAY_ON, STAMP FROM ITEMS";
inline constexpr const char* LookupSql = "SELECT ID, NAME, CODE, AMOUNT FROM ITEMS WHERE ID = ?";
inline constexpr const char* LookupSqlNamed = "SELECT ID, NAME, CODE, AMOUNT FROM ITEMS WHERE ID = :ID";
inline constexpr const char* InsertSql = "INSERT INTO INS (ID, NAME, CODE, AMOUNT, DAY_ON, STAMP) VALUES (?, ?, ?, ?, ?, ?)";
inline constexpr const char* InsertSqlNamed =
    "INSERT INTO INS (ID, NAME, CODE, AMOUNT, DAY_ON, STAMP) VALUES (:ID, :NAME, :CODE, :AMOUNT, :DAY_ON, :STAMP)";
inline constexpr const char* ReturningSql = "INSERT INTO RET (NAME, AMOUNT) VALUES (?, ?) RETURNING ID";
inline constexpr const char* ReturningSqlNamed = "INSERT INTO RET (NAME, AMOUNT) VALUES (:NAME, :AMOUNT) RETURNING ID";

// The key of the i-th lookup, spread over ITEMS.
int LookupKey(int i);

}  // namespace vt::bench
