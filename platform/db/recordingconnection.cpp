#include "platform/db/recordingconnection.h"

#include "platform/db/connection_p.h"
#include "platform/db/dberror.h"

#include <QHash>
#include <QRegularExpression>

namespace vt::db {

namespace {

std::mutex& InstalledLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, std::shared_ptr<TSqlRecorder>>& InstalledMap()
{
    static QHash<QString, std::shared_ptr<TSqlRecorder>> map;
    return map;
}

TFieldType TypeOf(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort:
        return ftInteger;
    case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double: case QMetaType::Float:
        return ftFloat;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftTimeStamp;
    case QMetaType::QByteArray:
        return ftBlob;
    case QMetaType::QString:
        return ftWideString;
    default:
        return ftUnknown;
    }
}

}  // namespace

// The back end that talks to a recorder instead of a server.
class TRecordingBackend final : public TDbBackend {
public:
    explicit TRecordingBackend(std::shared_ptr<TSqlRecorder> recorder)
        : FRecorder(std::move(recorder))
    {
    }

    void Open() override
    {
        FRecorder->Connect();
        FGeneration = FRecorder->Generation();
        FOpen = true;
    }

    void Close() override
    {
        if (!FOpen)
            return;
        FOpen = false;
        FInTransaction = false;
        FRecorder->Log(QStringLiteral("Disconnect"));
    }

    bool Alive() const override { return FOpen && FGeneration == FRecorder->Generation(); }
    bool InTransaction() const override { return FInTransaction; }

    void Transaction(TDbTxOp op) override
    {
        static const char* const names[] = {"StartTransaction", "Commit", "Rollback",
                                            "CommitRetaining", "RollbackRetaining"};
        FRecorder->Log(QString::fromLatin1(names[op]));
        FInTransaction = op != txCommit && op != txRollback;
    }

    TDbResult Execute(const QString& sql, const QList<TDbParamValue>& params, IDbRowSink* sink,
                      quint64 /*owner*/) override
    {
        TDbResult result = FRecorder->Answer(sql, params, FInTransaction);
        if (sink)
            SendRows(result, *sink);
        return result;
    }

private:
    std::shared_ptr<TSqlRecorder> FRecorder;
    bool FOpen = false;
    bool FInTransaction = false;
    int FGeneration = 0;
};

std::unique_ptr<TDbBackend> MakeRecordingBackend(std::shared_ptr<TSqlRecorder> recorder,
                                                 const TDbConnectSettings&)
{
    return std::make_unique<TRecordingBackend>(std::move(recorder));
}

TSqlRecorder::TSqlRecorder()
{
    FDefault.RowsAffected = 0;
}

void TSqlRecorder::AnswerExact(const QString& sql, const TDbResult& result, int times)
{
    std::lock_guard guard(FLock);
    FAnswers.append({sql, false, result, false, {}, 0, {}, times});
}

void TSqlRecorder::AnswerMatch(const QString& pattern, const TDbResult& result, int times)
{
    std::lock_guard guard(FLock);
    FAnswers.append({pattern, true, result, false, {}, 0, {}, times});
}

void TSqlRecorder::FailExact(const QString& sql, const QString& message, int errorCode,
                             const QString& sqlState, int times)
{
    std::lock_guard guard(FLock);
    FAnswers.append({sql, false, {}, true, message, errorCode, sqlState, times});
}

void TSqlRecorder::FailMatch(const QString& pattern, const QString& message, int errorCode,
                             const QString& sqlState, int times)
{
    std::lock_guard guard(FLock);
    FAnswers.append({pattern, true, {}, true, message, errorCode, sqlState, times});
}

void TSqlRecorder::SetDefaultAnswer(const TDbResult& result)
{
    std::lock_guard guard(FLock);
    FDefault = result;
}

void TSqlRecorder::ClearAnswers()
{
    std::lock_guard guard(FLock);
    FAnswers.clear();
    FDefault = TDbResult();
    FDefault.RowsAffected = 0;
}

void TSqlRecorder::SetConnectError(const QString& message, int errorCode)
{
    std::lock_guard guard(FLock);
    FConnectError = message;
    FConnectErrorCode = errorCode;
}

void TSqlRecorder::DropConnections()
{
    std::lock_guard guard(FLock);
    ++FGeneration;
}

int TSqlRecorder::Generation() const
{
    std::lock_guard guard(FLock);
    return FGeneration;
}

void TSqlRecorder::Connect()
{
    std::lock_guard guard(FLock);
    if (!FConnectError.isEmpty())
        throw EADDBEngineException(FConnectError, FConnectErrorCode);
    FEvents.append(QStringLiteral("Connect"));
}

void TSqlRecorder::Log(const QString& event)
{
    std::lock_guard guard(FLock);
    FEvents.append(event);
}

TDbResult TSqlRecorder::Answer(const QString& sql, const QList<TDbParamValue>& params,
                               bool inTransaction)
{
    std::lock_guard guard(FLock);
    FStatements.append({sql, params, inTransaction});
    FEvents.append(QStringLiteral("SQL: ") + sql);
    for (int i = 0; i < FAnswers.size(); ++i) {
        TAnswer& a = FAnswers[i];
        const bool hit = a.IsPattern
            ? QRegularExpression(a.Text, QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption)
                  .match(sql).hasMatch()
            : a.Text == sql;
        if (!hit)
            continue;
        const TAnswer answer = a;
        if (a.TimesLeft > 0 && --a.TimesLeft == 0)
            FAnswers.removeAt(i);
        if (answer.Fails)
            throw EADDBEngineException(answer.Message, answer.ErrorCode, answer.SQLState);
        return answer.Result;
    }
    return FDefault;
}

QList<TRecordedStatement> TSqlRecorder::Statements() const
{
    std::lock_guard guard(FLock);
    return FStatements;
}

QStringList TSqlRecorder::SqlTexts() const
{
    std::lock_guard guard(FLock);
    QStringList texts;
    for (const TRecordedStatement& s : FStatements)
        texts.append(s.Sql);
    return texts;
}

QStringList TSqlRecorder::Events() const
{
    std::lock_guard guard(FLock);
    return FEvents;
}

void TSqlRecorder::ClearLog()
{
    std::lock_guard guard(FLock);
    FStatements.clear();
    FEvents.clear();
}

TDbResult TSqlRecorder::Rows(const QStringList& columns, const QList<QVariantList>& rows)
{
    TDbResult r;
    for (int i = 0; i < columns.size(); ++i) {
        TDbColumn c;
        c.Name = columns[i];
        if (!rows.isEmpty() && i < rows.first().size())
            c.DataType = TypeOf(rows.first()[i]);
        r.Columns.append(c);
    }
    r.Rows = rows;
    return r;
}

TDbResult TSqlRecorder::Value(const QVariant& value, const QString& column)
{
    return Rows({column}, {{value}});
}

TDbResult TSqlRecorder::Affected(qint64 rows)
{
    TDbResult r;
    r.RowsAffected = rows;
    return r;
}

void TSqlRecorder::Install(const QString& driverId, std::shared_ptr<TSqlRecorder> recorder)
{
    std::lock_guard guard(InstalledLock());
    const QString key = driverId.trimmed().toUpper();
    if (recorder)
        InstalledMap().insert(key, std::move(recorder));
    else
        InstalledMap().remove(key);
}

std::shared_ptr<TSqlRecorder> TSqlRecorder::Installed(const QString& driverId)
{
    std::lock_guard guard(InstalledLock());
    return InstalledMap().value(driverId.trimmed().toUpper());
}

TRecordingConnection::TRecordingConnection(std::shared_ptr<TSqlRecorder> recorder)
{
    SetDriverName(QStringLiteral("MSSQL"));
    SetRecorder(recorder ? std::move(recorder) : std::make_shared<TSqlRecorder>());
}

}  // namespace vt::db
