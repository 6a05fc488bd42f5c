#pragma once
// The framework's database connection: it knows the server engine's version, reads uncommitted
// data on SQL Server, and can test itself in the background once a minute and restart the
// program when the server has gone away.
//
// The background test (the connection probe) runs only while ConnSupply is set. Each tick of the
// connection test timer copies the parameters and starts a probe on a thread of its own: a second
// connection with those parameters, connected there, that reads the server's time. A probe that
// fails calls the process-wide probe-failed handler, whose default starts the program again and
// ends this process. Probes are not exclusive: a new one starts even while an earlier one still
// runs.
//
// Threads. The timer lives on the thread that makes the connection and ticks there; make, use and
// free the connection on that thread. A probe touches only its own copies, never this object;
// the destructor waits for the probes still running, which lasts at most their connect time-out.

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class QTimer;

namespace vt {

// What happens when a connection probe fails; AReason is the failure's message. Runs on the
// probe's thread.
using TProbeFailedHandler = std::function<void(const QString& AReason)>;

// Replaces the probe-failed handler of the whole process; an empty handler brings back the
// default, which starts ProgramExeFile() again detached and ends this process at once.
void SetConnectionProbeFailedHandler(TProbeFailedHandler AHandler);

class TVtAdConnection : public vt::db::TADConnection {
public:
    // A closed connection with ConnSupply off and the connection test timer running.
    TVtAdConnection();
    // Stops the timer, then waits for the probes still running.
    ~TVtAdConnection() override;

    // Connects or disconnects; a connect sets read uncommitted on "MSSQL" and reads the engine
    // version, raising their failures with the connection left open.
    void SetConnected(bool Value) override;

    // The engine version the server tells ("3.0.11.33703", "15.0.2000.5"), read once per connect;
    // empty on drivers other than "IB" and "MSSQL" and while closed; raises a failed read.
    QString DBEngineVersion();

    // Runs one tick of the connection test timer now: starts a probe when ConnSupply is set and
    // the connection is connected, else does nothing.
    void ConTestTimerTick();
    // The connection test timer (60 s, started at construction).
    QTimer* ConTestTimer() const { return FConTestTimer.get(); }
    // Waits until no probe runs; false when some still ran after ATimeoutMs.
    bool WaitForProbes(int ATimeoutMs);

    // When set, the timer tests the connection in the background; nothing in the program sets it.
    bool ConnSupply = false;

private:
    struct TProbe {
        std::thread Thread;
        bool Ended = false;
    };
    // Joins and forgets the probes that have ended.
    void ReapProbes();

    QString FDBEngineVersion;
    std::unique_ptr<QTimer> FConTestTimer;
    std::mutex FProbeLock;
    std::condition_variable FProbeEnded;
    std::list<TProbe> FProbes;
};

}  // namespace vt
