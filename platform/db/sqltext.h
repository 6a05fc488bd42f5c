#pragma once
// Reading SQL texts without a server: the ":NAME" parameter marks of a statement, its leading
// keyword, and the rewrite of marks into the "?" form the Qt drivers bind by position. Literals,
// quoted identifiers and comments are skipped, so a ":" inside them is never taken for a mark;
// they are read as the statement's server writes them (TSqlQuoting, sqlscan.h: [brackets] on SQL
// Server and SQLite, `backquotes` on SQLite), Firebird's by default.

#include "platform/db/dbtypes.h"
#include "platform/db/sqlscan.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vt::db {

// One ":NAME" mark in an SQL text.
struct TSqlParamMark {
    QString Name;      // without the ":", as written
    int Position = 0;  // index of the ":"
    int Length = 0;    // of ":NAME"
};

// The marks of sql in order, read as quoting reads it. In an EXECUTE BLOCK (Firebird's) only the
// header before its AS is searched: the ":X" of the block's body are its own variables.
QList<TSqlParamMark> FindBindMarks(const QString& sql, TSqlQuoting quoting = TSqlQuoting::Firebird);

// The parameter names of sql in order of first appearance, each once (names compare without case).
QStringList BindParamNames(const QString& sql, TSqlQuoting quoting = TSqlQuoting::Firebird);

// The first word of the statement in upper case, after blanks, comments and opening parentheses
// ("SELECT", "INSERT", "EXECUTE", ...); empty when there is none.
QString SqlLeadingKeyword(const QString& sql);

// A statement in the "?" form with the values for its marks, in order.
struct TPositionalSql {
    QString Sql;
    QVariantList Values;
    // The name of the parameter of each value; empty for the values of "?".
    QStringList Names;
};

// The "?" form of a statement apart from its values: the text ToPositionalSql sends, and what it
// takes the values of the parameters by.
struct TPositionalForm {
    QString Sql;
    // The name of each mark in order (a name used twice is there twice).
    QStringList Marks;
    // The "?" of the code, which take the values in order when there are no marks.
    int Holders = 0;
};

// The "?" form of sql, read as quoting reads it (see ToPositionalSql).
TPositionalForm PositionalForm(const QString& sql, TSqlQuoting quoting = TSqlQuoting::Firebird);
// The values of params for the places of form, in order, with the name of each; raises as
// ToPositionalSql raises.
void PositionalValues(const TPositionalForm& form, const QList<TDbParamValue>& params, QVariantList& values,
                      QStringList& names);

// Rewrites the marks of sql as "?" and lists the value of each mark (a name used twice gives its
// value twice). Without marks, params are taken in order for the "?" already in the text (more or
// fewer values than "?" raise EDatabaseError). The text is read as quoting reads it, and
// nothing inside a literal or a quoted name changes. A ":" in code or a comment followed by a
// name that is not a mark (a block variable) gets a blank after it, so that the Qt driver's own
// placeholder scan leaves it alone; Firebird reads ": X" as ":X".
// Raises EDatabaseError "Parameter 'NAME' not found" when a mark has no value. A "?" beside
// marks keeps no value: the driver finds it without one and refuses the statement.
TPositionalSql ToPositionalSql(const QString& sql, const QList<TDbParamValue>& params,
                               TSqlQuoting quoting = TSqlQuoting::Firebird);

// The value a parameter binds: for SQL NULL (IsNull, or a null or invalid Value) a null QVariant
// of the type DataType stands for (ODBC needs the type of a NULL); a date, time or date-time kind
// given as a TDateTime number becomes QDate/QTime/QDateTime; anything else stays as it is.
QVariant BindValue(const TDbParamValue& param);

// A parameter with its null flag taken from the value (a convenience for callers and tests).
TDbParamValue MakeParam(const QString& name, const QVariant& value, TFieldType type = ftUnknown);

}  // namespace vt::db
