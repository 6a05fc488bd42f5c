#pragma once
// IBX's data set: records read by its select statement (SelectSQL, the query's SQL) in a
// TIBTransaction on a TIBDatabase, as TIBQuery reads them, and posts and deletes written back by
// statements of its own, run in the same transaction (connected and started as an open does):
// InsertSQL for a new record, ModifySQL for an edit, DeleteSQL for a delete. In them ":NAME" is
// the value of the field NAME as the record is now (for a delete: as it was read), ":OLD_NAME" the
// value as it was read and ":NEW_NAME" the new one; a name of a field is taken as it is first.
// After an insert or modify RefreshSQL, when set, reads the record back with the same names, and
// the fields of the columns it returns take their values (what triggers and defaults made). A
// change without its statement fails with IBX's texts: "Cannot insert into dataset. (No insert
// query)", "Cannot update. (No modify query)", "Cannot delete from dataset. (No delete query)".
// The data set can be changed when it is not read-only and has one of the three statements.

#include "platform/db/ibquery.h"

#include <array>
#include <memory>

namespace vt::db {

class TIBDataSet : public TIBQuery {
    Q_OBJECT
public:
    explicit TIBDataSet(QObject* parent = nullptr);
    ~TIBDataSet() override;

    TStringList& SelectSQL() { return SQL(); }
    TStringList& InsertSQL() { return FInsertSQL; }
    TStringList& ModifySQL() { return FModifySQL; }
    TStringList& DeleteSQL() { return FDeleteSQL; }
    TStringList& RefreshSQL() { return FRefreshSQL; }

    bool CanModify() const override;

protected:
    void InternalApplyRow(TApplyRow& row) override;
    void ReleaseStatements() override;

private:
    enum TWrite { wInsert, wModify, wDelete, wRefresh };
    // The statement of a write kind, made at its first use; it keeps its text prepared while the
    // data set lives, as IBX's data set keeps its own.
    TIBSQL& WriteStatement(TWrite kind, const TStringList& text);

    std::array<std::unique_ptr<TIBSQL>, 4> FWrites;
    TStringList FInsertSQL;
    TStringList FModifySQL;
    TStringList FDeleteSQL;
    TStringList FRefreshSQL;
};

}  // namespace vt::db
