#pragma once
// IBX's query: a TCustomQuery whose statements run in a TIBTransaction on a TIBDatabase. As in
// IBX, opening or executing connects the database and starts the transaction when they are not
// yet (the transaction then stays open for the caller to end). A query without an update object
// is read-only, as IBX's is: its records can be read, not edited.

#include "platform/db/customquery.h"
#include "platform/db/ibx.h"

#include <QObject>
#include <QString>

namespace vt::db {

class TIBQuery : public TCustomQuery {
    Q_OBJECT
public:
    explicit TIBQuery(QObject* parent = nullptr);
    ~TIBQuery() override;

    // The database; not owned. Setting one also takes its DefaultTransaction when the query has
    // no transaction yet. A database or transaction that goes is forgotten by the query.
    TIBDatabase* Database() const { return FStatement.Database(); }
    void SetDatabase(TIBDatabase* value);
    TIBTransaction* Transaction() const { return FStatement.Transaction(); }
    void SetTransaction(TIBTransaction* value);

    bool CanModify() const override { return false; }
    // The database's lc_ctype.
    TDbTextCodec BinaryTextCodec() const override;

protected:
    TDbResult RunStatement(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink) override;
    void CheckRunnable() override;
    void ReleaseStatements() override;

private:
    TIBSQL FStatement;
};

}  // namespace vt::db
