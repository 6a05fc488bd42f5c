#pragma once
// The connection family of TVtGenelCmp: copying one connection's settings to another (also from
// worker threads), the queries and IBX transactions the program creates through the component,
// running a procedure call, and the reaction to a connection that is gone.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). ConnectDatabaseT and
// QueryCreateT are the two routines meant for worker threads: they hold the component's
// ThreadCriticalSec for their whole run. Everything else runs on the caller's thread without a
// lock, and a connection must not be shared between threads.

#include <QString>

#include <memory>

class QObject;

namespace vt {

class TThreadStringList;
class TVtAdQuery;
class TVtGenelCmp;
class TVtIBQuery;
namespace db {
class TADConnection;
class TADStoredProc;
class TIBDatabase;
class TIBTransaction;
class TParam;
}  // namespace db

class TVtGenelCmpBaglanti {
public:
    // --- connections ---------------------------------------------------------------------------
    // Closes DestDB, gives it SourceDB's parameters and driver with "Database" set to
    // DatabaseName, then connects or leaves it closed as Connected says; a connected DestDB's
    // transaction is started. A failed connect raises Exception "Veritabanı : <name> Bağlantısı
    // Başarısız!" (translated) with the driver's message on the next line.
    void ConnectDatabase(db::TADConnection* SourceDB, db::TADConnection* DestDB, const QString& DatabaseName,
                         bool Connected);
    // The worker-thread form, under ThreadCriticalSec: the parameters are the text of
    // SourceDBParams, the driver is the value "DriverName" of StrParams; failures are raised as
    // they are.
    void ConnectDatabaseT(TThreadStringList* SourceDBParams, TThreadStringList* StrParams,
                          db::TADConnection* DestDB, const QString& DatabaseName, bool Connected);
    // True when ErrorMsg (lower-cased by Unicode's rules, and by Turkish ones for the Turkish
    // words) says the connection to the server is gone: "connection lost", "zorla kapatıldı",
    // "session provider: physical connection is not usable",
    // or "unable to complete network" while Connection still counts itself connected. Then the
    // user is told that the program closes, and the process ends at once with exit code 0: the
    // call does not return. False, with nothing done, otherwise.
    bool ConnectionLost(db::TADConnection* Connection, const QString& ErrorMsg);
    // A new transaction of aConnection with the parameters "read_committed", "rec_version",
    // "nowait"; the caller owns it.
    std::unique_ptr<db::TIBTransaction> CreateTransactionIB(db::TIBDatabase* aConnection);

    // --- queries -------------------------------------------------------------------------------
    // A new query on Connection and its transaction, opened when Sql is not blank. Its owner:
    // none when AOwner is this component, AOwner when given, else the application object; the
    // caller frees it either way. UniDirectional also asks for every row at once.
    TVtAdQuery* QueryCreate(db::TADConnection* Connection, const QString& Sql, bool UniDirectional,
                            QObject* AOwner = nullptr);
    // The worker-thread form, under ThreadCriticalSec: a query without an owner.
    TVtAdQuery* QueryCreateT(db::TADConnection* Connection, const QString& Sql, bool UniDirectional);
    // A new IBX query on Connection and its default transaction, owned by the application object,
    // opened when Sql is not blank.
    TVtIBQuery* QueryCreateIB(db::TIBDatabase* Connection, const QString& Sql, bool UniDirectional);
    // The parameter ParamName of Proc: on SQL Server its name with "@" in front, as the server
    // names it. A missing name fails as the procedure's own lookup does.
    db::TParam* ParamByName(db::TADStoredProc* Proc, const QString& ParamName);
    // Starts the connection's transaction when it is not active and executes Query; on SQL Server
    // the work is committed at once, on Firebird the transaction stays open. EArgumentException
    // without a query or when the query has no connection.
    void ExecProc(TVtAdQuery* Query);

protected:
    TVtGenelCmpBaglanti();
    ~TVtGenelCmpBaglanti() = default;
    TVtGenelCmpBaglanti(const TVtGenelCmpBaglanti&) = delete;
    TVtGenelCmpBaglanti& operator=(const TVtGenelCmpBaglanti&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
