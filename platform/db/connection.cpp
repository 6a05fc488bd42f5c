/*
 * Builds backend connection settings from the AnyDAC-style parameter list, picks a backend (a
 * recording one, Firebird, or a Qt SQL driver) and routes every statement and transaction call
 * through it. Each such call runs inside Guarded, which drops a link found dead so that the next
 * use connects again, and reports the failure to OnError before rethrowing it. Outside an open
 * transaction, ExecuteFor starts one for the statement and, with auto-commit, commits it or rolls
 * it back. The link transactions in FLinks are told before the backend closes and when the
 * connection is destroyed. The server version is read lazily once per connect.
 */
#include "platform/db/connection.h"

#include "platform/db/connection_p.h"
#include "platform/db/linktransaction.h"
#include "platform/db/recordingconnection.h"
#include "platform/db/transaction.h"

#include <QRegularExpression>
#include <atomic>

namespace vt::db {

namespace {

// The atomic counter gives each connection a distinct Qt connection name, also when connections
// are built on several threads; the first is "vt.db.connection.1".
QString NewQtConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("vt.db.connection.%1").arg(++counter);
}

// Trimmed and without case: " TRUE " counts as yes, while "on" or "y" do not.
bool IsYes(const QString& value)
{
    const QString v = value.trimmed().toLower();
    return v == u"yes" || v == u"true" || v == u"1";
}

// An ODBC connection-string value: braced (with "}" doubled) when it could end its item early or
// start a new one.
QString OdbcValue(const QString& value)
{
    static const QRegularExpression special(QStringLiteral("[;{}=]|^\\s|\\s$"));
    if (!value.contains(special))
        return value;
    // Only values that match are braced, and each "}" inside is doubled: "a;b" becomes "{a;b}" and
    // "x}y" becomes "{x}}y}".
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

}  // namespace

// Asks for a separate transaction always raise here, since one connection offers only the single
// transaction of its link.
std::unique_ptr<TDbBackendTransaction> TDbBackend::NewTransaction()
{
    throw EDatabaseError(QStringLiteral("The driver runs one transaction per connection"));
}

QString ConnectionLostText()
{
    return QStringLiteral("connection lost to database");
}

QString VersionQueryFor(const QString& driverId)
{
    // IB and FB share one query; an unknown driver gets an empty text, which ServerVersion takes
    // as "no query".
    const QString id = driverId.trimmed().toUpper();
    if (id == u"IB" || id == u"FB")
        return QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE");
    if (id == u"SQLITE")
        return QStringLiteral("SELECT sqlite_version()");
    if (id == u"MSSQL")
        return QStringLiteral("SELECT CAST(SERVERPROPERTY('PRODUCTVERSION') AS VARCHAR(100))");
    return QString();
}

QString MSSQLConnectionString(const TStringList& params)
{
    QStringList items;
    // Items whose value is empty are left out altogether rather than sent as "KEY=".
    auto add = [&](const QString& key, const QString& value) {
        if (!value.isEmpty())
            items.append(key + u'=' + OdbcValue(value));
    };
    QString driver = params.Values(QStringLiteral("ODBCDriver"));
    if (driver.isEmpty())
        driver = QStringLiteral("ODBC Driver 18 for SQL Server");
    // The driver name is always braced, so only its "}" needs doubling.
    driver.replace(u'}', QStringLiteral("}}"));
    items.append(QStringLiteral("DRIVER={%1}").arg(driver));
    QString server = params.Values(QStringLiteral("Server"));
    const QString port = params.Values(QStringLiteral("Port"));
    // SQL Server takes the port after a comma: Server "db1" and Port "1433" give
    // "SERVER=db1,1433". A port without a server is dropped.
    if (!server.isEmpty() && !port.isEmpty())
        server += u',' + port;
    add(QStringLiteral("SERVER"), server);
    add(QStringLiteral("DATABASE"), params.Values(QStringLiteral("Database")));
    // With OS authentication the user name and password are not sent at all.
    if (IsYes(params.Values(QStringLiteral("OSAuthent")))) {
        items.append(QStringLiteral("Trusted_Connection=yes"));
    } else {
        add(QStringLiteral("UID"), params.Values(QStringLiteral("User_Name")));
        add(QStringLiteral("PWD"), params.Values(QStringLiteral("Password")));
    }
    add(QStringLiteral("APP"), params.Values(QStringLiteral("ApplicationName")));
    add(QStringLiteral("WSID"), params.Values(QStringLiteral("Workstation")));
    add(QStringLiteral("Encrypt"), params.Values(QStringLiteral("Encrypt")));
    if (IsYes(params.Values(QStringLiteral("MARS"))))
        items.append(QStringLiteral("MARS_Connection=yes"));
    QString text = items.join(u';') + u';';
    // ODBCAdvanced is appended as given, without escaping, and only gets a closing ";" if it lacks
    // one.
    const QString advanced = params.Values(QStringLiteral("ODBCAdvanced")).trimmed();
    if (!advanced.isEmpty())
        text += advanced.endsWith(u';') ? advanced : advanced + u';';
    return text;
}

TDbConnectSettings ConnectSettings(const TStringList& params, const QString& qtName)
{
    TDbConnectSettings settings;
    settings.QtName = qtName;
    settings.DriverID = params.Values(QStringLiteral("DriverID")).trimmed();
    const QString id = settings.DriverID.toUpper();
    settings.User = params.Values(QStringLiteral("User_Name"));
    settings.Password = params.Values(QStringLiteral("Password"));
    // A Firebird connection gets no QtDriver. A local protocol leaves Host empty, and a port is
    // kept only when it parses and a host is set.
    if (id == u"IB" || id == u"FB") {
        settings.Firebird = true;
        settings.CharacterSet = params.Values(QStringLiteral("CharacterSet")).trimmed();
        settings.Database = params.Values(QStringLiteral("Database"));
        const QString protocol = params.Values(QStringLiteral("Protocol")).trimmed().toLower();
        if (protocol != u"local")
            settings.Host = params.Values(QStringLiteral("Server")).trimmed();
        bool ok = false;
        const int port = params.Values(QStringLiteral("Port")).toInt(&ok);
        if (ok && !settings.Host.isEmpty())
            settings.Port = port;
    } else if (id == u"SQLITE") {
        settings.QtDriver = QStringLiteral("QSQLITE");
        settings.Database = params.Values(QStringLiteral("Database"));
    } else if (id == u"MSSQL") {
        settings.QtDriver = QStringLiteral("QODBC");
        settings.Database = MSSQLConnectionString(params);
        bool ok = false;
        const int timeout = params.Values(QStringLiteral("LoginTimeout")).toInt(&ok);
        // Every network wait has a bound, also when the parameters set none.
        settings.LoginTimeout = ok && timeout > 0 ? timeout : 15;
    }
    return settings;
}

TDbStatementOwner::TDbStatementOwner()
{
    static std::atomic<quint64> last{0};
    // Ids start at 1, so the 0 that ownerless Execute passes never names an owner.
    FId = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

TADConnection::TADConnection()
    : FTransaction(std::make_unique<TADTransaction>(this)), FQtName(NewQtConnectionName())
{
}

TADConnection::~TADConnection()
{
    // A failure to disconnect, such as a failed commit, is swallowed because a destructor must not
    // throw. The backend is still closed and the links are still told the connection is gone.
    try {
        if (FConnected)
            DoDisconnect();
    } catch (...) {
    }
    CloseBackend();
    for (TADLinkTransaction* link : FLinks)
        link->ConnectionGone();
}

QString TADConnection::DriverName() const
{
    return FParams.Values(QStringLiteral("DriverID"));
}

void TADConnection::SetDriverName(const QString& Value)
{
    FParams.SetValues(QStringLiteral("DriverID"), Value);
}

void TADConnection::CloseBackend()
{
    // Links are told before the backend closes, while it still exists.
    for (TADLinkTransaction* link : FLinks)
        link->LinkClosing();
    if (FBackend)
        FBackend->Close();
    FBackend.reset();
}

// Only EDatabaseError is handled: OnError sees, and may change, the very object that is then
// rethrown. Other exception types pass through untouched.
template <typename F>
auto TADConnection::Guarded(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (EDatabaseError& e) {
        // A failure that found the link gone leaves the connection closed, as the next use
        // would find it: that use connects again.
        if (FConnected && FBackend && !FBackend->Alive())
            DropLostLink();
        if (OnError)
            OnError(this, e);
        throw;
    }
}

void TADConnection::SetConnected(bool Value)
{
    // Setting the current state again does nothing, so no connect or disconnect events fire.
    if (Value == FConnected)
        return;
    Guarded([&] {
        if (Value)
            DoConnect();
        else
            DoDisconnect();
    });
}

void TADConnection::DoConnect()
{
    if (BeforeConnect)
        BeforeConnect(this);
    const TDbConnectSettings settings = ConnectSettings(FParams, FQtName);
    // A recorder set on this connection, else one installed for the driver ID, replaces the real
    // backend entirely.
    std::shared_ptr<TSqlRecorder> recorder = FRecorder ? FRecorder : TSqlRecorder::Installed(settings.DriverID);
    std::unique_ptr<TDbBackend> backend;
    if (recorder) {
        backend = MakeRecordingBackend(recorder, settings);
    } else {
        if (settings.Firebird)
            backend = MakeFirebirdBackend(settings);
        else if (settings.QtDriver.isEmpty())
            throw EDatabaseError(QStringLiteral("Unknown driver ID \"%1\"").arg(settings.DriverID));
        else
            backend = MakeQtSqlBackend(settings);
    }
    // The backend is opened before it is stored, so a failing Open leaves FBackend and FConnected
    // as they were and destroys the new backend.
    backend->Open();
    FBackend = std::move(backend);
    FActiveDriverID = settings.DriverID;
    FConnected = true;
    FServerVersion.clear();
    FServerVersionRead = false;
    if (AfterConnect)
        AfterConnect(this);
}

void TADConnection::DoDisconnect()
{
    if (BeforeDisconnect)
        BeforeDisconnect(this);
    std::exception_ptr failure;
    // A pending transaction is committed, not rolled back. A failure is held so that the backend
    // still closes and AfterDisconnect still fires before it is rethrown.
    if (FBackend && FBackend->Alive() && FBackend->InTransaction()) {
        try {
            FBackend->Transaction(txCommit);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    CloseBackend();
    FConnected = false;
    FServerVersion.clear();
    FServerVersionRead = false;
    if (AfterDisconnect)
        AfterDisconnect(this);
    if (failure)
        std::rethrow_exception(failure);
}

void TADConnection::Guard(const std::function<void()>& f)
{
    Guarded(f);
}

// Like a disconnect, but without events and without any attempt to commit on the dead link.
void TADConnection::DropLostLink()
{
    CloseBackend();
    FConnected = false;
    FServerVersion.clear();
    FServerVersionRead = false;
}

void TADConnection::CheckActive()
{
    // A lost link raises even with AutoConnect set. Only the following use reconnects.
    if (FConnected && !FBackend->Alive()) {
        // The link went away under us: drop what is left, so that the next use connects afresh.
        DropLostLink();
        throw EDatabaseError(ConnectionLostText());
    }
    if (!FConnected) {
        if (!FAutoConnect)
            throw EDatabaseError(QStringLiteral("Connection is not active"));
        DoConnect();
    }
}

bool TADConnection::InTransaction() const
{
    return FConnected && FBackend && FBackend->InTransaction();
}

void TADConnection::AutoConnectIfClosed()
{
    // Through SetConnected, so that a subclass's connect steps run for an implicit connect too.
    if (!FConnected && FAutoConnect)
        SetConnected(true);
}

void TADConnection::TxCall(TTxCall call)
{
    // The implicit connect runs outside Guarded: SetConnected guards it itself, so a connect
    // failure reaches OnError once, not twice.
    if (call == tcStart)
        AutoConnectIfClosed();
    Guarded([&] {
        if (call == tcStart) {
            CheckActive();
            if (FBackend->InTransaction())
                throw EDatabaseError(QStringLiteral("Transaction is already active"));
            FBackend->SetTxOptions(FTxOptions);
            FBackend->Transaction(txStart);
            return;
        }
        // Ending a transaction that is not there does nothing, as in AnyDAC.
        if (!InTransaction())
            return;
        CheckActive();
        FBackend->SetTxOptions(FTxOptions);
        switch (call) {
        case tcCommit:
            FBackend->Transaction(txCommit);
            break;
        case tcRollback:
            FBackend->Transaction(txRollback);
            break;
        case tcCommitRetaining:
            FBackend->Transaction(txCommitRetaining);
            break;
        case tcRollbackRetaining:
            FBackend->Transaction(txRollbackRetaining);
            break;
        case tcStart:
            break;
        }
    });
}

void TADConnection::StartTransaction() { TxCall(tcStart); }
void TADConnection::Commit() { TxCall(tcCommit); }
void TADConnection::Rollback() { TxCall(tcRollback); }
void TADConnection::CommitRetaining() { TxCall(tcCommitRetaining); }
void TADConnection::RollbackRetaining() { TxCall(tcRollbackRetaining); }

TDbResult TADConnection::Execute(const QString& sql, const QList<TDbParamValue>& params)
{
    return Execute(sql, params, nullptr);
}

TDbResult TADConnection::Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink)
{
    return ExecuteFor(sql, params, sink, 0);
}

TDbResult TADConnection::Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                                 const TDbStatementOwner& owner)
{
    return ExecuteFor(sql, params, sink, owner.Id());
}

TDbResult TADConnection::ExecuteFor(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                                    quint64 owner)
{
    AutoConnectIfClosed();
    return Guarded([&] {
        CheckActive();
        // Inside a transaction already open, the statement simply joins it.
        if (FBackend->InTransaction())
            return FBackend->Execute(sql, params, sink, owner);
        FBackend->SetTxOptions(FTxOptions);
        FBackend->Transaction(txStart);
        // Without auto-commit, the transaction just started stays open for the program to end.
        if (!FTxOptions.AutoCommit)
            return FBackend->Execute(sql, params, sink, owner);
        TDbResult result;
        try {
            result = FBackend->Execute(sql, params, sink, owner);
        } catch (...) {
            try {
                // The rollback is attempted only on a live link. Its own failure is swallowed so
                // that the statement's error is the one rethrown.
                if (FBackend->Alive() && FBackend->InTransaction())
                    FBackend->Transaction(txRollback);
            } catch (...) {
            }
            throw;
        }
        FBackend->Transaction(txCommit);
        return result;
    });
}

void TADConnection::ReleaseStatements(const TDbStatementOwner& owner)
{
    // Does nothing when disconnected or when the link has died.
    if (FConnected && FBackend && FBackend->Alive())
        FBackend->ReleaseStatements(owner.Id());
}

qint64 TADConnection::ExecSQL(const QString& ASQL, const QList<TDbParamValue>& AParams)
{
    return Execute(ASQL, AParams).RowsAffected;
}

QVariant TADConnection::ExecSQLScalar(const QString& ASQL, const QList<TDbParamValue>& AParams)
{
    const TDbResult r = Execute(ASQL, AParams);
    // With no rows, or an empty first row, the result is a null QVariant.
    if (r.Rows.isEmpty() || r.Rows.first().isEmpty())
        return QVariant();
    return r.Rows.first().first();
}

QString TADConnection::ServerVersion()
{
    // A failing query leaves FServerVersionRead false, so the next call tries again; an empty
    // query caches an empty version until the next connect or disconnect.
    if (!FServerVersionRead && FConnected && FBackend) {
        const QString query = VersionQueryFor(FActiveDriverID);
        if (!query.isEmpty())
            FServerVersion = ExecSQLScalar(query).toString().trimmed();
        FServerVersionRead = true;
    }
    return FServerVersion;
}

TDbTextCodec TADConnection::TextCodec() const
{
    // Reads the current parameters, not the driver the connection was opened with. Drivers other
    // than IB and FB get the default codec.
    const QString id = Params().Values(QStringLiteral("DriverID")).trimmed().toUpper();
    if (id != u"IB" && id != u"FB")
        return TDbTextCodec();
    return TDbTextCodec(Params().Values(QStringLiteral("CharacterSet")));
}

}  // namespace vt::db
