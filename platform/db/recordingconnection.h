#pragma once
// A stand-in for a database server: it keeps every statement it is sent, with its parameters,
// and answers from a script of results. No SQL Server runs here, so the SQL Server branches of the
// later code are tested through it.
//
// A connection reaches a recorder in one of three ways: TRecordingConnection (an "MSSQL"
// connection with a recorder of its own), TADConnection::SetRecorder, or TSqlRecorder::Install,
// which sends every connection of one driver id that connects afterwards to the recorder (for
// connections made deep inside the code under test, also on other threads).
//
// Answers are tried in the order they were added; the first whose text matches is used. An exact
// answer matches the whole statement text; a pattern answer is a regular expression searched in it
// (without case; anchor it for a whole match). An answer given a count is used that many times and
// then dropped, so that one statement can be answered differently on its second run. A statement
// nothing matches gets the default answer (no rows, no columns, 0 rows affected).

#include "platform/db/connection.h"
#include "platform/db/dbtypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

namespace vt::db {

// One statement as the recorder received it.
struct TRecordedStatement {
    QString Sql;
    QList<TDbParamValue> Params;
    bool InTransaction = false;  // an explicit or implicit transaction was open
};

class TSqlRecorder {
public:
    TSqlRecorder();

    // Answers a statement whose text equals sql with result; times 0 means for ever.
    void AnswerExact(const QString& sql, const TDbResult& result, int times = 0);
    // Answers a statement in which pattern (a regular expression, without case) is found.
    void AnswerMatch(const QString& pattern, const TDbResult& result, int times = 0);
    // Fails a statement whose text equals sql with an EADDBEngineException of this message,
    // error code and SQL state.
    void FailExact(const QString& sql, const QString& message, int errorCode = 0,
                   const QString& sqlState = QString(), int times = 0);
    void FailMatch(const QString& pattern, const QString& message, int errorCode = 0,
                   const QString& sqlState = QString(), int times = 0);
    // The answer of statements nothing else matches.
    void SetDefaultAnswer(const TDbResult& result);
    // Drops every answer and restores the default answer.
    void ClearAnswers();

    // Makes the next connects fail with this message (an empty message lets them succeed again).
    void SetConnectError(const QString& message, int errorCode = 0);
    // Cuts the link of every connection that uses this recorder: their next statement finds the
    // connection lost, as after a server restart.
    void DropConnections();

    // Every statement received, in order.
    QList<TRecordedStatement> Statements() const;
    // Their texts only.
    QStringList SqlTexts() const;
    // Everything that happened, in order: "Connect", "Disconnect", "StartTransaction", "Commit",
    // "Rollback", "CommitRetaining", "RollbackRetaining", and "SQL: <text>" per statement.
    QStringList Events() const;
    // Forgets the statements and events (the answers stay).
    void ClearLog();

    // A result of one row per list of values, with columns named as given and typed after the
    // first row's values (strings as ftWideString, int as ftInteger, qlonglong as ftLargeint,
    // double as ftFloat, bool, dates, QByteArray as ftBlob).
    static TDbResult Rows(const QStringList& columns, const QList<QVariantList>& rows);
    // A one-row, one-column result.
    static TDbResult Value(const QVariant& value, const QString& column = QStringLiteral("VALUE"));
    // A result of a data-changing statement.
    static TDbResult Affected(qint64 rows);

    // Sends connections of driverId (compared without case) that connect from now on to
    // recorder; a null recorder ends that. Thread-safe.
    static void Install(const QString& driverId, std::shared_ptr<TSqlRecorder> recorder);
    // The recorder installed for driverId, or null.
    static std::shared_ptr<TSqlRecorder> Installed(const QString& driverId);

private:
    friend class TRecordingBackend;
    struct TAnswer {
        QString Text;      // the exact text, or the pattern
        bool IsPattern = false;
        TDbResult Result;
        bool Fails = false;
        QString Message;
        int ErrorCode = 0;
        QString SQLState;
        int TimesLeft = 0;  // 0: for ever
    };
    // Records the statement and finds its answer; raises the scripted failure.
    TDbResult Answer(const QString& sql, const QList<TDbParamValue>& params, bool inTransaction);
    void Log(const QString& event);
    // Raises the scripted connect failure, if any, and counts the connect.
    void Connect();
    int Generation() const;

    mutable std::mutex FLock;
    QList<TAnswer> FAnswers;
    TDbResult FDefault;
    QString FConnectError;
    int FConnectErrorCode = 0;
    int FGeneration = 0;
    QList<TRecordedStatement> FStatements;
    QStringList FEvents;
};

// An "MSSQL" connection whose statements go to a recorder.
class TRecordingConnection : public TADConnection {
public:
    // Uses recorder, or a new one when it is null.
    explicit TRecordingConnection(std::shared_ptr<TSqlRecorder> recorder = nullptr);
    // The recorder (shared with whoever else holds it).
    TSqlRecorder& Recording() const { return *Recorder(); }
};

}  // namespace vt::db
