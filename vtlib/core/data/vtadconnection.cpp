#include "vtlib/core/data/vtadconnection.h"

#include "platform/rtl/exception.h"
#include "platform/win/process.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/product/tamrixapp.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <system_error>

namespace vt {

namespace {

constexpr int kConTestInterval = 60000;
// How long a restart waits for the logger to write the reason before the process ends.
constexpr int kRestartLogFlushMs = 1000;

bool IsDriver(const QString& driverId, const char* name)
{
    return driverId.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The statement a probe reads the server's time with.
QString ProbeStatement(const QString& driverId)
{
    const QString id = driverId.trimmed().toUpper();
    if (id == u"MSSQL")
        return QStringLiteral("SELECT CURRENT_TIMESTAMP");
    // SQLite has no RDB$DATABASE: the Firebird form would fail there on every tick and restart
    // the program for ever, so it gets the plain form, which it knows.
    if (id == u"SQLITE")
        return QStringLiteral("SELECT CURRENT_TIMESTAMP");
    return QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE");
}

// Starts the program again and ends this one: the new instance connects afresh to a server that
// is back. When the new instance cannot be started, this one stays; better a program that shows
// database errors than none at all, and the next probe tries again.
void RestartProgram(const QString& AReason)
{
    // Two probes may fail at once; one new instance is enough.
    static std::atomic<bool> restarting{false};
    if (restarting.exchange(true))
        return;
    TVtLogger* logger = TVtLogger::Instance();
    try {
        win::RunDetached(ProgramExeFile(), {});
    } catch (const std::exception& e) {
        logger->Error(QStringLiteral("Connection test failed (%1); the program could not be started again: %2")
                          .arg(AReason, ExceptionMessage(e)),
                      QStringLiteral("DB"));
        restarting = false;
        return;
    }
    logger->Error(QStringLiteral("Connection test failed, the program starts again: %1").arg(AReason),
                  QStringLiteral("DB"));
    logger->Flush(kRestartLogFlushMs);
    // Not Halt: the shutdown routines belong to the main thread, and this is a probe's thread.
    std::_Exit(0);
}

std::mutex& HandlerLock()
{
    static std::mutex lock;
    return lock;
}

TProbeFailedHandler& Handler()
{
    static TProbeFailedHandler handler;
    return handler;
}

void ProbeFailed(const QString& AReason)
{
    TProbeFailedHandler handler;
    {
        std::lock_guard guard(HandlerLock());
        handler = Handler();
    }
    if (handler)
        handler(AReason);
    else
        RestartProgram(AReason);
}

// The probe, on its own thread: a second connection with the copied parameters that reads the
// server's time. It is no child of the tested connection; changing that one's owned list from
// here would race with the thread that uses it.
void RunConnectionProbe(const QStringList& AParams)
{
    QString reason;
    bool failed = false;
    try {
        db::TADConnection probe;
        probe.Params().Assign(AParams);
        probe.Open();
        const db::TDbResult result = probe.Execute(ProbeStatement(probe.DriverName()), {});
        (void)result.Rows.size();
    } catch (const std::exception& e) {
        failed = true;
        reason = ExceptionMessage(e);
    } catch (...) {
        failed = true;
        reason = QStringLiteral("unknown error");
    }
    if (!failed)
        return;
    try {
        ProbeFailed(reason);
    } catch (...) {
        // Nothing may leave the probe's thread.
    }
}

}  // namespace

void SetConnectionProbeFailedHandler(TProbeFailedHandler AHandler)
{
    std::lock_guard guard(HandlerLock());
    Handler() = std::move(AHandler);
}

TVtAdConnection::TVtAdConnection()
    : FConTestTimer(std::make_unique<QTimer>())
{
    FConTestTimer->setInterval(kConTestInterval);
    QObject::connect(FConTestTimer.get(), &QTimer::timeout, FConTestTimer.get(),
                     [this] { ConTestTimerTick(); });
    // A thread without an event dispatcher could never run the timer (Qt only warns).
    if (QAbstractEventDispatcher::instance())
        FConTestTimer->start();
}

TVtAdConnection::~TVtAdConnection()
{
    QObject::disconnect(FConTestTimer.get(), nullptr, nullptr, nullptr);
    if (FConTestTimer->thread() == QThread::currentThread())
        FConTestTimer.reset();
    else
        FConTestTimer.release()->deleteLater();  // a timer is stopped on its own thread only

    std::list<std::thread> threads;
    {
        std::lock_guard guard(FProbeLock);
        for (TProbe& p : FProbes)
            if (p.Thread.joinable())
                threads.push_back(std::move(p.Thread));
    }
    for (std::thread& t : threads)
        t.join();
}

void TVtAdConnection::SetConnected(bool Value)
{
    if (!Value) {
        // Cleared first: also a disconnect that fails has closed the link.
        FDBEngineVersion.clear();
        db::TADConnection::SetConnected(false);
        return;
    }
    if (Connected()) {
        db::TADConnection::SetConnected(true);
        return;
    }
    // The link may have gone away by itself since the last read; this connect may reach another
    // server.
    FDBEngineVersion.clear();
    db::TADConnection::SetConnected(true);
    if (IsDriver(DriverName(), "MSSQL")) {
        // The options are shared with the connection's transaction; the physical transactions do
        // not take the isolation from them, so the statement sets it for the session.
        TxOptions().Isolation = db::xiDirtyRead;
        ExecSQL(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
    }
    DBEngineVersion();
}

QString TVtAdConnection::DBEngineVersion()
{
    // A link that went away by itself closes the connection without SetConnected.
    if (!Connected())
        FDBEngineVersion.clear();
    if (FDBEngineVersion.trimmed().isEmpty() && Connected()) {
        const QString driver = DriverName();
        if (IsDriver(driver, "IB")) {
            // Firebird takes the closing ";" as it is, also through Qt's driver.
            FDBEngineVersion =
                ExecSQLScalar(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE;"))
                    .toString();
        } else if (IsDriver(driver, "MSSQL")) {
            FDBEngineVersion =
                ExecSQLScalar(QStringLiteral("SELECT CAST(SERVERPROPERTY('PRODUCTVERSION') AS VARCHAR(100))"))
                    .toString();
        }
    }
    return FDBEngineVersion;
}

void TVtAdConnection::ConTestTimerTick()
{
    if (!ConnSupply || !Connected())
        return;
    ReapProbes();
    QStringList params;
    for (int i = 0; i < Params().Count(); ++i)
        params.append(Params().Strings(i));
    std::lock_guard guard(FProbeLock);
    const auto probe = FProbes.emplace(FProbes.end());
    try {
        probe->Thread = std::thread([this, probe, params] {
            RunConnectionProbe(params);
            {
                std::lock_guard ended(FProbeLock);
                probe->Ended = true;
            }
            FProbeEnded.notify_all();
        });
    } catch (const std::system_error&) {
        // No thread to be had now; the next tick tries again.
        FProbes.erase(probe);
    }
}

bool TVtAdConnection::WaitForProbes(int ATimeoutMs)
{
    std::unique_lock lock(FProbeLock);
    return FProbeEnded.wait_for(lock, std::chrono::milliseconds(ATimeoutMs), [this] {
        for (const TProbe& p : FProbes)
            if (!p.Ended)
                return false;
        return true;
    });
}

void TVtAdConnection::ReapProbes()
{
    std::list<TProbe> ended;
    {
        std::lock_guard guard(FProbeLock);
        for (auto it = FProbes.begin(); it != FProbes.end();) {
            const auto next = std::next(it);
            if (it->Ended)
                ended.splice(ended.end(), FProbes, it);
            it = next;
        }
    }
    for (TProbe& p : ended)
        p.Thread.join();
}

}  // namespace vt
