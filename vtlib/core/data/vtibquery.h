#pragma once
// The framework's IBX query. Before each open it strips the framework's SQL markers, which have
// no Firebird form here (the marked text goes on every server), and writes the SQL debug file;
// behind switches that are off it can run in a read-committed transaction of its own and log how
// long each open took.

#include "platform/db/ibquery.h"
#include "platform/vcl/component.h"


#include <QObject>
#include <QString>
#include <memory>

namespace vt {

// The unit switches; the framework ships with both off and never changes them.
// On: a query with a database and no transaction of its own makes one at its next open.
inline bool IBQueryOwnTransaction = false;
// On: each open logs the SQL and the milliseconds it took (logger, debug level).
inline bool IBQueryTiming = false;

// The text with every pair of "#001" to "#004" markers removed, marked text included, marker by
// marker in that order; a marker without a second one after it stays as it is.
QString StripIBQueryMarkers(const QString& AText);

class TVtIBQuery : public db::TIBQuery, public vcl::IComponentLifeCycle {
    Q_OBJECT
public:
    // Keeps the BeforeOpen and AfterOpen handlers assigned so far in FOldBeforeOpen and
    // FOldAfterOpen and puts the query's own in front; a handler assigned later replaces them.
    explicit TVtIBQuery(QObject* AOwner = nullptr);
    // FreeTransaction, then the query goes.
    ~TVtIBQuery() override;

    // Ends the query's own transaction when it is active: rolled back retaining, freed, and the
    // query left without a transaction. An inactive one stays until the query goes. Swallows
    // every failure.
    void FreeTransaction();
    // Runs nothing: a query a form stored as open is opened by the code that uses it.
    void Loaded() override {}

    // The query's own transaction, or nullptr.
    db::TIBTransaction* OwnTransaction() const { return FTransaction.get(); }

private:
    void OwnBeforeOpen(db::TDataSet& DataSet);
    void OwnAfterOpen(db::TDataSet& DataSet);
    void WriteSqlDebug();

    quint32 FStartTime = 0;
    db::TDataSetNotifyEvent FOldBeforeOpen;
    db::TDataSetNotifyEvent FOldAfterOpen;
    std::unique_ptr<db::TIBTransaction> FTransaction;
};

}  // namespace vt
