#pragma once
// What the Firebird back end knows of a prepared statement: its kind, its output columns as the
// client library describes them, and the column descriptions of the data-access layer made of
// them with the table metadata of the system tables. Not part of the public face.

#include "platform/db/dbtypes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

#include <ibase.h>

namespace vt::db {

// The statement kinds of the client library (isc_info_sql_stmt_*).
enum TFirebirdStatementType {
    fstUnknown = 0, fstSelect = 1, fstInsert = 2, fstUpdate = 3, fstDelete = 4, fstDDL = 5,
    fstStartTransaction = 9, fstCommit = 10, fstRollback = 11,
    fstExecProcedure = 8, fstSelectForUpdate = 12, fstSetGenerator = 13, fstSavepoint = 14
};

// One output column of a prepared statement, as the client library describes it.
struct TFirebirdColumn {
    QString Name;      // the alias (the column's name when there is none)
    QString Relation;  // the table or view it comes from; empty for an expression
    QString Field;     // the column of that relation
    int SqlType = 0;   // SQL_VARYING, SQL_LONG, ... without the nullable bit
    int SubType = 0;   // character set for text, subtype for blobs
    int Scale = 0;     // negative for exact numerics with decimals; a text blob's character set
    int Length = 0;    // bytes
    bool Nullable = true;
};

struct TFirebirdStatement {
    TFirebirdStatementType Type = fstUnknown;
    QList<TFirebirdColumn> Columns;
};

class TDbTextCodec;

// The columns an output descriptor describes, their names read in codec (the attachment's set).
QList<TFirebirdColumn> FirebirdColumns(const XSQLDA& output, const TDbTextCodec& codec);

// The rows of the system tables about one table or view (see TFirebirdMetadata::RelationSql),
// read in the statement's transaction.
using TFbRelationRows = std::function<QList<QVariantList>(const QString& relation)>;

// The column descriptions of one connection's statements, with the table metadata they need
// read once per table and kept until Clear (the connection clears it after DDL and on close), or
// until a statement describes a column of the table otherwise than when it was read: another
// workstation changed the table, and it is read again.
class TFirebirdMetadata {
public:
    // The statement that reads a relation's columns, with the relation's name as its one
    // parameter: per column its name, precision, character length, NOT NULL, whether it is part
    // of the primary key, and the relation's type.
    static QString RelationSql();
    // Maps the described columns to TDbColumn; the first time a table appears its metadata is
    // read through rows. Without rows, from the description alone.
    QList<TDbColumn> Columns(const TFirebirdStatement& statement, const TFbRelationRows& rows);
    void Clear() { FRelations.clear(); }

private:
    struct TRelationColumn {
        int Precision = 0;
        int CharLength = 0;
        bool NotNull = false;
        bool InKey = false;
        // How statements described the column since it was read; unset until one did.
        bool Described = false;
        TFirebirdColumn Shape;
    };
    struct TRelation {
        QHash<QString, TRelationColumn> Columns;
    };
    // The metadata of a relation column that statement column fc comes from: read once, and again
    // when fc tells the column changed; null when the table has no such column.
    TRelationColumn* Column(const TFirebirdColumn& fc, const TFbRelationRows& rows);
    TRelation& Relation(const QString& name, const TFbRelationRows& rows, bool again);

    QHash<QString, TRelation> FRelations;
};

}  // namespace vt::db
