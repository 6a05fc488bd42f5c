/*
 * Turns a prepared statement's output descriptor into TDbColumn descriptions. FirebirdColumns
 * copies each XSQLVAR into a TFirebirdColumn with its names decoded in the attachment's set.
 * Columns maps each one to a data type and size. For columns that come from a table, it asks
 * Column for that table's system-table metadata (precision, NOT NULL, primary key). Column and
 * Relation keep that metadata in FRelations, keyed by relation name, and read it again when a
 * statement describes a known column in a different shape than before.
 */
#include "platform/db/firebird/fbmetadata_p.h"

#include "platform/db/dbtextcodec.h"

namespace vt::db {

namespace {

// Bytes per character of a Firebird character set id, for the multi-byte ones.
int FbBytesPerChar(int charset)
{
    // A character set id not listed counts as one byte per character, so its byte length is taken
    // as its character count.
    switch (charset) {
    case 3:   // UNICODE_FSS
        return 3;
    case 4:   // UTF8
    case 69:  // GB18030
        return 4;
    case 5: case 6: case 44: case 56: case 57: case 64: case 67: case 68:
        return 2;
    default:
        return 1;
    }
}

constexpr int kFbOctets = 1;

}  // namespace

QList<TFirebirdColumn> FirebirdColumns(const XSQLDA& output, const TDbTextCodec& codec)
{
    QList<TFirebirdColumn> columns;
    columns.reserve(output.sqld);
    for (int i = 0; i < output.sqld; ++i) {
        const XSQLVAR& v = output.sqlvar[i];
        TFirebirdColumn c;
        c.Name = codec.Decode(v.aliasname, v.aliasname_length);
        c.Relation = codec.Decode(v.relname, v.relname_length);
        c.Field = codec.Decode(v.sqlname, v.sqlname_length);
        // The low bit of sqltype is the nullable flag: 449 gives SqlType 448 (SQL_VARYING) and
        // Nullable true.
        c.SqlType = v.sqltype & ~1;
        c.Nullable = (v.sqltype & 1) != 0;
        c.SubType = v.sqlsubtype;
        c.Scale = v.sqlscale;
        c.Length = v.sqllen;
        columns.append(c);
    }
    return columns;
}

QString TFirebirdMetadata::RelationSql()
{
    return QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_PRECISION, F.RDB$CHARACTER_LENGTH, "
        "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
        "(SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND S.RDB$FIELD_NAME = RF.RDB$FIELD_NAME) "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE RF.RDB$RELATION_NAME = ?");
}

namespace {

// Whether two descriptions of one column describe it alike (its alias aside).
bool SameShape(const TFirebirdColumn& a, const TFirebirdColumn& b)
{
    return a.SqlType == b.SqlType && a.SubType == b.SubType && a.Scale == b.Scale && a.Length == b.Length
        && a.Nullable == b.Nullable;
}

}  // namespace

TFirebirdMetadata::TRelation& TFirebirdMetadata::Relation(const QString& name, const TFbRelationRows& rows,
                                                          bool again)
{
    // The cached relation is returned unless again is set; with again the rows are read anew and
    // insert replaces the old entry, so earlier pointers into its columns no longer apply.
    auto it = FRelations.find(name);
    if (it != FRelations.end() && !again)
        return *it;
    TRelation relation;
    // A table whose metadata cannot be read is described from the output descriptor alone.
    for (const QVariantList& row : rows(name)) {
        TRelationColumn c;
        c.Precision = row.value(1).toInt();
        c.CharLength = row.value(2).toInt();
        c.NotNull = row.value(3).toInt() != 0;
        // The count of primary-key index segments naming this field; any count above zero puts the
        // column in the key.
        c.InKey = row.value(4).toInt() > 0;
        // Keyed by the trimmed field name, which is how Column looks it up with fc.Field.
        relation.Columns.insert(row.value(0).toString(), c);
    }
    return *FRelations.insert(name, relation);
}

TFirebirdMetadata::TRelationColumn* TFirebirdMetadata::Column(const TFirebirdColumn& fc, const TFbRelationRows& rows)
{
    const auto find = [&](bool again) -> TRelationColumn* {
        TRelation& relation = Relation(fc.Relation, rows, again);
        auto it = relation.Columns.find(fc.Field);
        return it == relation.Columns.end() ? nullptr : &*it;
    };
    // Looked up before find runs, because find inserts the relation even when rows returned
    // nothing. A relation cached with no columns therefore never counts as a table and is never
    // read again.
    const auto known = FRelations.constFind(fc.Relation);
    // A table read before (not a procedure, whose outputs the system tables read here do not
    // hold) without the column, or with a column described otherwise now: the table changed
    // since, and its metadata is read again.
    const bool table = known != FRelations.constEnd() && !known->Columns.isEmpty();
    TRelationColumn* column = find(false);
    // Re-reads only a table already known with columns. A column not yet described is not
    // compared, so the first statement to see it only sets its shape.
    if (table && (!column || (column->Described && !SameShape(column->Shape, fc))))
        column = find(true);
    // The first description after a read becomes the shape later statements are compared against.
    if (column && !column->Described) {
        column->Described = true;
        column->Shape = fc;
    }
    return column;
}

QList<TDbColumn> TFirebirdMetadata::Columns(const TFirebirdStatement& statement, const TFbRelationRows& rows)
{
    QList<TDbColumn> columns;
    columns.reserve(statement.Columns.size());
    for (const TFirebirdColumn& fc : statement.Columns) {
        TDbColumn c;
        c.Name = fc.Name;
        const TRelationColumn* meta = nullptr;
        // An expression has no relation, so it gets no Origin and no metadata.
        if (!fc.Relation.isEmpty()) {
            c.Origin = fc.Relation + u'.' + fc.Field;
            if (rows)
                meta = Column(fc, rows);
        }
        // Without metadata, a relation column is required when the descriptor calls it
        // non-nullable; an expression column is required only through metadata, which it never
        // has.
        c.Required = (meta && meta->NotNull) || (!fc.Nullable && !fc.Relation.isEmpty());
        c.InKey = meta && meta->InKey;
        // For text the low byte of the subtype is the character set id.
        const int charset = fc.SubType & 0xFF;
        switch (fc.SqlType) {
        case SQL_TEXT:
        case SQL_VARYING:
            if (charset == kFbOctets) {
                // Bytes, as the Windows program's data access gave them: a fixed or varying bytes field.
                c.DataType = fc.SqlType == SQL_TEXT ? ftBytes : ftVarBytes;
                c.Size = fc.Length;
            } else {
                c.DataType = fc.SqlType == SQL_TEXT ? ftFixedWideChar : ftWideString;
                // A VARCHAR(10) in UTF8 has Length 40, which gives Size 10.
                c.Size = fc.Length / FbBytesPerChar(charset);
            }
            break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // Scaled integers become BCD. An SQL_INT64 with scale -2 gives Scale 2, Size 2, and
            // Precision taken from the metadata or else 18.
            if (fc.Scale < 0) {
                c.DataType = ftBCD;
                c.Scale = -fc.Scale;
                c.Size = c.Scale;  // Delphi's TBCDField keeps the decimals in Size
                c.Precision = meta && meta->Precision > 0
                                  ? meta->Precision
                                  : (fc.SqlType == SQL_SHORT ? 4 : fc.SqlType == SQL_LONG ? 9 : 18);
            } else {
                c.DataType = fc.SqlType == SQL_SHORT ? ftSmallint
                                                     : fc.SqlType == SQL_LONG ? ftInteger : ftLargeint;
                c.Size = fc.Length;
            }
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            c.DataType = ftFloat;
            c.Size = fc.Length;
            break;
        case SQL_TIMESTAMP:
            c.DataType = ftTimeStamp;
            break;
        case SQL_TYPE_DATE:
            c.DataType = ftDate;
            break;
        case SQL_TYPE_TIME:
            c.DataType = ftTime;
            break;
        case SQL_BLOB:
            // Blob subtype 1 is text; every other subtype is treated as bytes.
            c.DataType = fc.SubType == 1 ? ftWideMemo : ftBlob;
            break;
        case SQL_BOOLEAN:
            c.DataType = ftBoolean;
            break;
        default:
            c.DataType = ftUnknown;
            c.Size = fc.Length;
            break;
        }
        columns.append(c);
    }
    return columns;
}

}  // namespace vt::db
