#pragma once
// TVtTempData: a query whose rows live in a table of a local SQLite file. The caller gives it
// persistent fields (or copies another data set's); opening makes the file's folder, the table
// (one column per data field) and a query over it; every post and delete is committed at once,
// so the file always holds what the user sees. With DatabaseDelete and TableDelete (the
// defaults) the file and the table are made anew at every opening, a disk-backed scratch table;
// with both off the rows survive closing and program runs, and a table whose columns still
// cover the fields is kept.
//
// Each object has its own connection, also when CreateField runs before the first opening.
// Several objects may share one file (the default one): the file is deleted only while no other
// object of the process has it open. Table and column names that are no plain identifiers are
// written quoted, so no name can change what a statement does.

#include "vtlib/core/data/vtadquery.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace vt {

class TStringList;
class TVtGenelCmp;
namespace db {
class TADConnection;
class TDataSet;
class TField;
struct TFieldClassInfo;
using TFieldClass = const TFieldClassInfo*;
}  // namespace db

class TVtTempData : public TVtAdQuery {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(bool DatabaseDelete READ DatabaseDelete WRITE SetDatabaseDelete)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(bool TableDelete READ TableDelete WRITE SetTableDelete)

public:
    // The default file, under the current folder.
    static inline const QString kDefaultDatabaseName = QStringLiteral("DATA/Temp.vtdb");

    // Closed, with the default file, both delete switches on and the table name from the
    // process-wide counter (class name, "_", 1, 2, ...).
    explicit TVtTempData(QObject* AOwner = nullptr);
    // Closes (committing) and frees the connection and the helper query; the file stays.
    ~TVtTempData() override;

    // The file; "\" is taken as "/". A new name closes the data set when it has a connection.
    QString DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const QString& AValue);
    // Delete the file before each opening.
    bool DatabaseDelete() const { return FDatabaseDelete; }
    void SetDatabaseDelete(bool AValue) { FDatabaseDelete = AValue; }
    // The table; an empty name takes the next one from the counter at the next opening.
    QString TableName() const { return FTableName; }
    void SetTableName(const QString& AValue) { FTableName = AValue; }
    // Drop and make the table at each opening.
    bool TableDelete() const { return FTableDelete; }
    void SetTableDelete(bool AValue) { FTableDelete = AValue; }
    // The select used instead of "SELECT * FROM <table>" when it is not blank. Never null.
    TStringList* VT_SQL() const { return FVt_SQL.get(); }
    // Copies the lines of AValue (none for nullptr).
    void SetVT_SQL(TStringList* AValue);

    // Opening builds or reuses the file and the table (see the head of this file); a data set
    // without fields stays closed when its table does not exist. Closing commits and closes the
    // connection.
    void SetActive(bool active) override;

    // Cancels an insert; an open data set with records loses them all (committed), closed and
    // opened again.
    void EmptyDataSet();
    // Adds a persistent field of FieldType (FieldSize for the string classes, at Index, or last
    // for -1) named FieldName, and its column when the table exists without it, then opens.
    // EArgumentException for no class or an abstract one.
    db::TField* CreateField(db::TFieldClass FieldType, const QString& FieldName, int FieldSize, int Index);
    // Adds a field for every field of SourceDataSet (opened when closed) that this one lacks, of
    // the nearest class the table can hold (a date field as a date-time one; others skipped),
    // then opens.
    void CopyStructure(db::TDataSet* SourceDataSet);
    // Appends and posts a copy of Source's current record, or with AllRecords of every record
    // (Source ends at its end), through VtGenel's AssignDsRecord; nothing when Source is empty or
    // shares no field name with this data set.
    void CopyRecord(TVtGenelCmp* VtGenel, db::TDataSet* Source, const QStringList& NotFieldName, bool AllRecords);

    // The column definition CreateField adds for the class (exact class, no type word for an
    // unknown one): "NAME TYPE".
    static QString CreateFieldColumn(db::TFieldClass FieldType, const QString& FieldName, int FieldSize);
    // The table statement the opening runs for the data fields of ADataSet.
    static QString CreateTableStatement(const db::TDataSet& ADataSet, const QString& ATableName);

protected:
    // Writes the change, then commits it.
    void InternalApplyRow(db::TApplyRow& row) override;

private:
    void Ac();
    void Kapat();
    // The connection of the opening: made once (closed first on later openings), the file
    // deleted when asked and no other object has it open, then connected.
    void BaglantiKur();
    // The table is in the file (its name compared without case).
    bool TabloVar();
    // Every data field has a column of its name in the table.
    bool YapiUyumlu();
    // The table has a column of that name.
    bool KolonVar(const QString& AColumn);
    // Runs a statement on the helper query.
    void Calistir(const QString& ASql);
    // The file's absolute path.
    QString DosyaYolu() const;

    std::unique_ptr<db::TADConnection> FAdConnection;
    std::unique_ptr<TVtAdQuery> FAdTempQuery;
    QString FDatabaseName = kDefaultDatabaseName;
    bool FDatabaseDelete = true;
    QString FTableName;
    bool FTableDelete = true;
    std::unique_ptr<TStringList> FVt_SQL;
};

}  // namespace vt
