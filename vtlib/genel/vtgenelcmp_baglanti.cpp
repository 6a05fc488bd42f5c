// The connection family of TVtGenelCmp: connection copies, created queries and transactions,
// procedure calls and the lost connection.
#include "vtlib/genel/vtgenelcmp_baglanti.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "vtlib/core/base/threadstringlist.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/connection.h"
#include "platform/db/dbrtti.h"
#include "platform/db/ibx.h"
#include "platform/db/storedproc.h"
#include "platform/db/transaction.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"

#include <QLocale>

#include <mutex>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// Starts a connected connection's transaction when it is not active.
void IslemBaslat(db::TADConnection* AConnection, bool AConnected)
{
    // Skipped when the connection was left disconnected, and does not restart an already active
    // transaction.
    if (AConnected && !AConnection->Transaction()->Active())
        AConnection->Transaction()->StartTransaction();
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpBaglanti::TVtGenelCmpBaglanti() = default;

TVtGenelCmp& TVtGenelCmpBaglanti::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

// Closes DestDB before reconfiguring it, then copies every parameter of SourceDB and overrides
// only "Database" and the driver name, so DestDB differs from the source only in the database it
// opens.
void TVtGenelCmpBaglanti::ConnectDatabase(db::TADConnection* SourceDB, db::TADConnection* DestDB,
                                          const QString& DatabaseName, bool Connected)
{
    DestDB->Close();
    DestDB->Params().Clear();
    DestDB->Params().Assign(SourceDB->Params());
    DestDB->Params().SetValues(u"Database"_s, DatabaseName);
    DestDB->SetDriverName(SourceDB->DriverName());
    // A failed connect is rethrown as a plain Exception: the translated "Veritabanı : <name>
    // Bağlantısı Başarısız!" followed by the original message on a new line.
    try {
        DestDB->SetConnected(Connected);
    } catch (const std::exception& e) {
        throw Exception(Cmp()._(u"Veritabanı"_s) + u" : "_s + DatabaseName + u' ' +
                        Cmp()._(u"Bağlantısı Başarısız!"_s) + u"\r\n"_s + ExceptionMessage(e));
    }
    IslemBaslat(DestDB, Connected);
}

// A variant for threads, serialized on the component's ThreadCriticalSec. Parameters come from the
// thread string lists instead of a live source connection, and the driver is the "DriverName"
// value of StrParams. Unlike ConnectDatabase, connect errors propagate unwrapped.
void TVtGenelCmpBaglanti::ConnectDatabaseT(TThreadStringList* SourceDBParams, TThreadStringList* StrParams,
                                           db::TADConnection* DestDB, const QString& DatabaseName, bool Connected)
{
    std::lock_guard lock(Cmp().ThreadCriticalSec);
    DestDB->Close();
    DestDB->Params().Clear();
    DestDB->Params().SetText(SourceDBParams->Text());
    DestDB->Params().SetValues(u"Database"_s, DatabaseName);
    DestDB->SetDriverName(StrParams->Values(u"DriverName"_s));
    DestDB->SetConnected(Connected);
    IslemBaslat(DestDB, Connected);
}

bool TVtGenelCmpBaglanti::ConnectionLost(db::TADConnection* Connection, const QString& ErrorMsg)
{
    // Matching is by substring on the lowered text, e.g. "Connection Lost during fetch" matches
    // "connection lost". "unable to complete network" counts only while Connection still reports
    // itself connected. Any other text returns false with no side effect; a match shows a warning
    // and terminates the application.
    const QString text = AnsiLowerCase(ErrorMsg);
    // A Turkish text in capitals writes "ı" as "I", which only Turkish casing lowers back to "ı".
    const QString kapatildi = u"zorla kapatıldı"_s;
    const bool lost = text.contains(u"connection lost"_s) || text.contains(kapatildi) ||
                      QLocale(QLocale::Turkish).toLower(ErrorMsg).contains(kapatildi) ||
                      text.contains(u"session provider: physical connection is not usable"_s) ||
                      (text.contains(u"unable to complete network"_s) && Connection && Connection->Connected());
    if (!lost)
        return false;
    Cmp().MesajBilgi(Cmp()._(u"Dikkat : Veritabanı bağlantısı koptu!.^MŞimdi program kapatılacaktır."_s), 1);
    Cmp().ApplicationTerminate();
}

// read_committed with rec_version reads only committed record versions, and nowait makes a lock
// conflict fail at once instead of waiting; the caller owns the transaction.
std::unique_ptr<db::TIBTransaction> TVtGenelCmpBaglanti::CreateTransactionIB(db::TIBDatabase* aConnection)
{
    auto transaction = std::make_unique<db::TIBTransaction>(aConnection);
    transaction->Params().Add(u"read_committed"_s);
    transaction->Params().Add(u"rec_version"_s);
    transaction->Params().Add(u"nowait"_s);
    return transaction;
}

TVtAdQuery* TVtGenelCmpBaglanti::QueryCreate(db::TADConnection* Connection, const QString& Sql, bool UniDirectional,
                                             QObject* AOwner)
{
    // The owner is chosen in this order: passing the component itself gives no owner, so the
    // caller must free the query; null makes the Application its owner; any other object owns it
    // as given.
    QObject* owner = AOwner == &Cmp() ? nullptr : AOwner ? AOwner : vcl::Application().AsOwner();
    auto* query = new TVtAdQuery(owner);
    // If any setup step or Open throws, the half-built query is deleted before rethrowing, so no
    // query leaks.
    try {
        query->SQL().SetText(Sql);
        query->FetchOptions().Unidirectional = UniDirectional;
        // A unidirectional query also fetches all rows at once (fmAll).
        if (UniDirectional)
            query->FetchOptions().Mode = db::fmAll;
        query->SetConnection(Connection);
        query->SetTransaction(Connection ? Connection->Transaction() : nullptr);
        // Blank or whitespace-only SQL returns an unopened query that is ready for SQL set later.
        if (!Trim(Sql).isEmpty())
            query->Open();
    } catch (...) {
        delete query;
        throw;
    }
    return query;
}

TVtAdQuery* TVtGenelCmpBaglanti::QueryCreateT(db::TADConnection* Connection, const QString& Sql, bool UniDirectional)
{
    // Passing the component as owner makes QueryCreate give the query no owner, so the calling
    // thread must free it.
    std::lock_guard lock(Cmp().ThreadCriticalSec);
    return QueryCreate(Connection, Sql, UniDirectional, &Cmp());
}

db::TParam* TVtGenelCmpBaglanti::ParamByName(db::TADStoredProc* Proc, const QString& ParamName)
{
    // SQL Server procedure parameters carry an '@' prefix, e.g. "Id" is looked up as "@Id"; other
    // databases use the name as given.
    return Proc->ParamByName(Cmp().DatabaseType() == dbtSQLServer ? u'@' + ParamName : ParamName);
}

// Unlike QueryCreate, there is no owner choice: the Application always owns the query, and it uses
// the database's default transaction.
TVtIBQuery* TVtGenelCmpBaglanti::QueryCreateIB(db::TIBDatabase* Connection, const QString& Sql, bool UniDirectional)
{
    auto* query = new TVtIBQuery(vcl::Application().AsOwner());
    try {
        query->SQL().SetText(Sql);
        query->SetUniDirectional(UniDirectional);
        query->SetDatabase(Connection);
        query->SetTransaction(Connection ? Connection->DefaultTransaction() : nullptr);
        if (!Trim(Sql).isEmpty())
            query->Open();
    } catch (...) {
        delete query;
        throw;
    }
    return query;
}

// Checks for a query and a connection, then starts the connection's transaction if needed and
// executes. Only on SQL Server is the work committed here; on other databases the transaction
// stays open for the caller.
void TVtGenelCmpBaglanti::ExecProc(TVtAdQuery* Query)
{
    if (!Query)
        throw EArgumentException(u"ExecProc: sorgu yok"_s);
    db::TADConnection* connection = Query->Connection();
    if (!connection)
        throw EArgumentException(u"ExecProc: sorgunun bağlantısı yok"_s);
    if (!connection->Transaction()->Active())
        connection->Transaction()->StartTransaction();
    Query->ExecSQL();
    if (Cmp().DatabaseType() == dbtSQLServer)
        Cmp().TrsCommit(connection);
}

}  // namespace vt

// Exposes the connection methods to scripts; the last argument of each entry lists its script
// parameter names and defaults.
VT_RTTI_REGISTRATION(genel_baglanti)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("ConnectDatabase", &TVtGenelCmp::ConnectDatabase, "SourceDB, DestDB, DatabaseName, Connected")
        .Method("ConnectionLost", &TVtGenelCmp::ConnectionLost, "Connection, ErrorMsg")
        // The caller owns the transaction, as the script that frees it.
        .Method("CreateTransactionIB",
                [](TVtGenelCmp& AVtGenel, db::TIBDatabase* aConnection) {
                    return HandOver(AVtGenel.CreateTransactionIB(aConnection));
                },
                "aConnection")
        .Method("QueryCreate", &TVtGenelCmp::QueryCreate, "Connection, Sql, UniDirectional, AOwner = nil")
        .Method("QueryCreateT", &TVtGenelCmp::QueryCreateT, "Connection, Sql, UniDirectional")
        .Method("QueryCreateIB", &TVtGenelCmp::QueryCreateIB, "Connection, Sql, UniDirectional")
        .Method("ParamByName", &TVtGenelCmp::ParamByName, "Proc, ParamName")
        .Method("ExecProc", &TVtGenelCmp::ExecProc, "Query");
}
