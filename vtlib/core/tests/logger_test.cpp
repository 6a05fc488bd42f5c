// The asynchronous logger: record formatting, the files it writes, and its failure paths.
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/threads/synchronize.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/tests/fifogate.h"

#include <gtest/gtest.h>

#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vt {
namespace {

TLogRecord Record(TLogEventType type, const QString& message, const QString& category = QString(),
                  const QString& file = QString())
{
    TLogRecord r;
    r.LogType = type;
    r.Message = message;
    r.Category = category;
    r.FileName = file;
    r.TimeStamp = EncodeDateTime(2026, 2, 7, 14, 3, 5, 120);
    r.ThreadID = 4242;
    return r;
}

class Logger : public test::TempDirTest {
protected:
    // The lines of a log file, decoded from the ANSI code page; every line must end in CR LF.
    static QStringList Lines(const QString& file)
    {
        const QByteArray bytes = ReadFile(file);
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << file.toStdString();
        QStringList lines = FromAnsi(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }
    // The part of a text line after its time stamp.
    static QString AfterStamp(const QString& line)
    {
        static const QRegularExpression stamp(
            QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] )"));
        const auto m = stamp.match(line);
        return m.hasMatch() ? line.mid(m.capturedLength()) : QStringLiteral("<no time stamp> ") + line;
    }
    // Waits until the writer has taken every queued record (it then blocks on a gate).
    static bool WriterTookAll(const std::function<int()>& queued)
    {
        return WaitPumping([&] { return queued() == 0; }, 5000, 1);
    }

    TVtLogger Log;
};

TEST(LogEventTypes, ReadAsSixteenBits)
{
    EXPECT_EQ(TLogEventTypes({etException, etCritical, etError}), TLogEventTypes(quint16(7)));
    EXPECT_EQ(quint16(TLogEventTypes::All()), 2047);
    TLogEventTypes set(quint16(7));
    set.Exclude(etCritical).Include(etCustom2);
    EXPECT_EQ(set.Bits(), (1 << 0) | (1 << 2) | (1 << 10));
    EXPECT_TRUE(set.Contains(etCustom2));
    EXPECT_FALSE(TLogEventTypes(quint16(0xFFFF)).Contains(static_cast<TLogEventType>(11)));
}

TEST(LogFormat, TextLine)
{
    struct Row {
        const char* name;
        TLogRecord record;
        QString messageFormat;
        QString expected;
    };
    const QString def = TLogWriterThread::DefaultMessageFormat;
    const Row rows[] = {
        {"withCategory", Record(etError, QStringLiteral("Bağlantı koptu"), QStringLiteral("DB")), def,
         QStringLiteral("[2026-02-07 14:03:05.120] [Error - DB] Bağlantı koptu")},
        {"withoutCategory", Record(etError, QStringLiteral("Bağlantı koptu")), def,
         QStringLiteral("[2026-02-07 14:03:05.120] [Error] Bağlantı koptu")},
        {"lastLevel", Record(etCustom2, QStringLiteral("m")), def,
         QStringLiteral("[2026-02-07 14:03:05.120] [Custom2] m")},
        {"messageKeepsLevelMarker", Record(etInfo, QStringLiteral("a %LEVEL% b")), def,
         QStringLiteral("[2026-02-07 14:03:05.120] [Info] a %LEVEL% b")},
        {"categoryTakesMessage", Record(etWarning, QStringLiteral("m"), QStringLiteral("X%MESSAGE%")), def,
         QStringLiteral("[2026-02-07 14:03:05.120] [Warning - Xm] m")},
        {"ownTemplate", Record(etDone, QStringLiteral("m")), QStringLiteral("%LEVEL%|%MESSAGE%|%LEVEL%|%TIMESTAMP%"),
         QStringLiteral("Done|m|Done|2026-02-07 14:03:05.120")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TLogWriterThread::FormatRecord(row.record, lfText, row.messageFormat), row.expected)
            << row.name;
}

TEST(LogFormat, HtmlRowEscapesTexts)
{
    EXPECT_EQ(TLogWriterThread::FormatRecord(
                  Record(etCritical, QStringLiteral(R"(<b>"a" & b</b>)"), QStringLiteral("<UI>")), lfHTML),
              QStringLiteral(R"(<tr class="log-row log-critical"><td>2026-02-07 14:03:05.120</td>)"
                             R"(<td>Critical</td><td>&lt;b&gt;&quot;a&quot; &amp; b&lt;/b&gt;</td>)"
                             R"(<td>4242</td><td>&lt;UI&gt;</td></tr>)"));
    EXPECT_EQ(TLogWriterThread::FormatRecord(Record(etError, QStringLiteral("m"), QStringLiteral("DB")), lfHTML),
              QStringLiteral(R"(<tr class="log-row log-error"><td>2026-02-07 14:03:05.120</td>)"
                             R"(<td>Error</td><td>m</td><td>4242</td><td>DB</td></tr>)"))
        << "the level cell never holds the category";
}

TEST_F(Logger, WritesAnsiTextLinesIntoNestedFolders)
{
    const QString file = Path(QStringLiteral("a/b/c/app.log"));
    Log.SetDefaultLogFile(file);
    const QString stampFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz");
    const QString before = FormatDateTime(stampFormat, Now());
    Log.Error(QStringLiteral("Şifre hatalı"), QStringLiteral("DB"));
    Log.Critical(QStringLiteral("ikinci"));
    const QString after = FormatDateTime(stampFormat, Now());
    ASSERT_TRUE(Log.Flush());
    const QByteArray bytes = ReadFile(file);
    EXPECT_TRUE(bytes.contains("] [Error - DB] \xDE" "ifre hatal\xFD\r\n")) << "Windows-1254, CR LF";
    const QStringList lines = Lines(file);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(AfterStamp(lines[0]), QStringLiteral("[Error - DB] Şifre hatalı"));
    EXPECT_EQ(AfterStamp(lines[1]), QStringLiteral("[Critical] ikinci"));
    const QString stamp = lines[0].mid(1, 23);  // the local time of the call
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(Log.WriteFailures(), 0u);
}

TEST_F(Logger, HtmlHeadOnlyForANewFile)
{
    const QStringList head = TLogWriterThread::HtmlHead().split(QStringLiteral("\r\n"));
    ASSERT_EQ(head.size(), 34) << "33 lines, each ending in CR LF";
    EXPECT_EQ(head.first(), QStringLiteral(R"(<!DOCTYPE html><html lang="tr"><head><meta charset="Windows-1254">)"));
    EXPECT_EQ(head[32], QStringLiteral("<table><tr><th>Zaman</th><th>Seviye</th><th>Mesaj</th>"
                                       "<th>Thread</th><th>Kategori</th></tr>"));
    EXPECT_TRUE(ToAnsi(TLogWriterThread::HtmlHead()).contains("<option value=\"all\">T\xFCm\xFC</option>"));

    Log.SetLogFormat(lfHTML);
    const QString page = Path(QStringLiteral("page.html"));
    Log.Log(etError, QStringLiteral("bir"), QString(), page);
    Log.Log(etError, QStringLiteral("iki"), QStringLiteral("DB"), page);
    const QString old = WriteFile(QStringLiteral("old.html"), "eski satir\r\n");
    Log.Log(etException, QStringLiteral("üç"), QString(), old);
    ASSERT_TRUE(Log.Flush());

    const QStringList lines = Lines(page);
    ASSERT_EQ(lines.size(), 35);
    EXPECT_EQ(lines.mid(0, 33), head.mid(0, 33));
    EXPECT_TRUE(lines[33].startsWith(QStringLiteral(R"(<tr class="log-row log-error"><td>)")));
    EXPECT_TRUE(lines[34].endsWith(QStringLiteral("<td>Error</td><td>iki</td><td>%1</td><td>DB</td></tr>")
                                       .arg(GetCurrentThreadId())));
    const QStringList oldLines = Lines(old);
    ASSERT_EQ(oldLines.size(), 2) << "an existing file never gets a head";
    EXPECT_TRUE(oldLines[1].contains(QStringLiteral("<td>üç</td>")));
}

TEST_F(Logger, StartUpDefaultsWriteOnlyTheSevereLevels)
{
    TVtLogger* log = TVtLogger::Instance();
    EXPECT_EQ(log, TVtLogger::Instance());
    EXPECT_EQ(log->DefaultLogFile(), QCoreApplication::applicationFilePath() + QStringLiteral(".html"));
    ApplyLoggerStartupDefaults(Path(), QStringLiteral("tamrix"));
    const QString file = Path(QStringLiteral("Logs/tamrix.log"));
    EXPECT_EQ(log->DefaultLogFile(), file);
    log->Exception(QStringLiteral("e"));
    log->Critical(QStringLiteral("c"));
    log->Error(QStringLiteral("r"));
    log->Warning(QStringLiteral("w"));
    log->Debug(QStringLiteral("d"));
    log->Trace(QStringLiteral("t"));
    log->Info(QStringLiteral("i"));
    log->Success(QStringLiteral("s"));
    log->Done(QStringLiteral("o"));
    TVtLogger::FreeInstance();  // drains the queue
    const QStringList lines = Lines(file);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(AfterStamp(lines[0]), QStringLiteral("[Exception] e"));
    EXPECT_EQ(AfterStamp(lines[1]), QStringLiteral("[Critical] c"));
    EXPECT_EQ(AfterStamp(lines[2]), QStringLiteral("[Error] r"));

    // A new instance takes over; the old one is gone.
    TVtLogger::Instance()->SetDefaultLogFile(file);
    TVtLogger::Instance()->Error(QStringLiteral("yeni"));
    TVtLogger::FreeInstance();
    EXPECT_EQ(Lines(file).size(), 4);
}

TEST_F(Logger, StartUpDefaultsKeepTheLogInTheUsersStateFolderWhenTheProgramsCannotBeWritten)
{
    // Where the log goes, by what the program's folder allows and what the environment names.
    struct Row {
        const char* name;
        bool locked;           // the program's folder takes no new file
        const char* xdgState;  // XDG_STATE_HOME, below the scratch folder; nullptr: unset
        const char* expected;  // the log file, below the scratch folder
    };
    const Row rows[] = {
        {"writable program folder", false, "state", "program/Logs/tamrix.log"},
        {"read-only, XDG_STATE_HOME set", true, "state", "state/Tamrix/Logs/tamrix.log"},
        {"read-only, XDG_STATE_HOME unset", true, nullptr, "home/.local/state/Tamrix/Logs/tamrix.log"},
        {"read-only, XDG_STATE_HOME relative", true, "", "home/.local/state/Tamrix/Logs/tamrix.log"},
    };
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    const bool hadState = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    qputenv("HOME", Path(QStringLiteral("home")).toUtf8());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString program = Path(QStringLiteral("program"));
        ASSERT_TRUE(QDir().mkpath(program));
        if (row.xdgState == nullptr)
            qunsetenv("XDG_STATE_HOME");
        else if (*row.xdgState == '\0')
            qputenv("XDG_STATE_HOME", "relative/state");
        else
            qputenv("XDG_STATE_HOME", Path(QLatin1String(row.xdgState)).toUtf8());
        std::optional<test::TLockedFolder> locked;
        if (row.locked) {
            locked.emplace(program);
            if (!locked->Locked())
                continue;  // this machine cannot lock a folder
        }
        ApplyLoggerStartupDefaults(program, QStringLiteral("tamrix"));
        const QString file = Path(QLatin1String(row.expected));
        EXPECT_EQ(TVtLogger::Instance()->DefaultLogFile(), file);
        TVtLogger::Instance()->Error(QStringLiteral("kayıt"));
        TVtLogger::FreeInstance();  // drains the queue
        const QStringList lines = Lines(file);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(AfterStamp(lines[0]), QStringLiteral("[Error] kayıt"));
        EXPECT_EQ(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty(),
                  row.locked)
            << "the probe left something behind, or the log is not beside the program";
        locked.reset();
        QDir(Path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Path()));
    }
    qputenv("HOME", oldHome);
    if (hadState)
        qputenv("XDG_STATE_HOME", oldState);
    else
        qunsetenv("XDG_STATE_HOME");
}

TEST_F(Logger, StressTestAllWithOneIteration)
{
    const QString base = Path(QStringLiteral("stress"));
    ASSERT_TRUE(Log.StressTestAll(1, base, lfText));
    const QString day = FormatDateTime(QStringLiteral("yyyymmdd"), Date());
    const QString categories[] = {QStringLiteral("UI"), QStringLiteral("DB"), QStringLiteral("NETWORK"),
                                  QStringLiteral("SECURITY")};
    QMap<QString, QStringList> expected;
    for (int level = 0; level < LogEventTypeCount; ++level) {
        const QString& category = categories[(1 + level) % 4];
        expected[category] << QStringLiteral("[%1 - %2] Stress test #1")
                                  .arg(LogLevelText(static_cast<TLogEventType>(level)), category);
    }
    for (const QString& category : categories) {
        QStringList seen;
        for (const QString& line : Lines(base + u'/' + category + u'_' + day + QStringLiteral(".html")))
            seen << AfterStamp(line);
        EXPECT_EQ(seen, expected[category]) << category.toStdString();
    }
    EXPECT_EQ(Log.AllowedTypes(), TLogEventTypes::All()) << "the test leaves its settings";
}

TEST_F(Logger, FailedWriteDoesNotStopLaterRecords)
{
    WriteFile(QStringLiteral("blocker"), "a file where a folder should be");
    const QString bad = Path(QStringLiteral("blocker/sub/x.log"));
    const QString good = Path(QStringLiteral("good.log"));
    Log.Log(etError, QStringLiteral("kaybolur"), QString(), bad);
    Log.Log(etError, QStringLiteral("yazılır"), QString(), good);
    ASSERT_TRUE(Log.Flush());
    EXPECT_EQ(Log.WriteFailures(), 1u);
    EXPECT_TRUE(Log.LastWriteError().contains(Path(QStringLiteral("blocker/sub"))))
        << Log.LastWriteError().toStdString();
    const QStringList lines = Lines(good);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(AfterStamp(lines[0]), QStringLiteral("[Error] yazılır"));
}

TEST_F(Logger, FlushIsBoundedWhileTheWriterBlocks)
{
    test::FifoGate gate(Path(QStringLiteral("gate")));
    ASSERT_TRUE(gate.Created);
    Log.Log(etError, QStringLiteral("takılı"), QString(), Path(QStringLiteral("gate")));
    EXPECT_FALSE(Log.Flush(30));
    gate.Release();
    EXPECT_TRUE(Log.Flush());
    EXPECT_TRUE(gate.Finish().endsWith("] [Error] tak\xFDl\xFD\r\n"));
}

TEST_F(Logger, FullQueueDropsAndReportsTheCount)
{
    test::FifoGate gate(Path(QStringLiteral("gate")));
    ASSERT_TRUE(gate.Created);
    Log.Log(etError, QStringLiteral("tutar"), QString(), Path(QStringLiteral("gate")));
    ASSERT_TRUE(WriterTookAll([&] { return Log.QueuedRecords(); }));
    Log.SetMaxQueueCount(3);
    const QString file = Path(QStringLiteral("q.log"));
    for (int i = 1; i <= 5; ++i)
        Log.Log(etError, QStringLiteral("#%1").arg(i), QString(), file);
    EXPECT_EQ(Log.DroppedRecords(), 2u);
    gate.Release();
    ASSERT_TRUE(Log.Flush());
    QStringList seen;
    for (const QString& line : Lines(file))
        seen << AfterStamp(line);
    EXPECT_EQ(seen, QStringList({QStringLiteral("[Error] 2 log records were dropped: the log queue was full"),
                                 QStringLiteral("[Error] #1"), QStringLiteral("[Error] #2"),
                                 QStringLiteral("[Error] #3")}));
}

TEST_F(Logger, RefusesBadInput)
{
    EXPECT_THROW(Log.SetDefaultLogFile(QString()), EArgumentException);
    EXPECT_THROW(Log.Log(static_cast<TLogEventType>(11), QStringLiteral("m")), EArgumentException);
    EXPECT_THROW(Log.Log(static_cast<TLogEventType>(-1), QStringLiteral("m")), EArgumentException);
}

TEST_F(Logger, IgnoresCallsAfterShutdown)
{
    const QString file = Path(QStringLiteral("after.log"));
    Log.SetDefaultLogFile(file);
    Log.Shutdown();
    Log.SetAllowedTypes(TLogEventTypes::All());
    Log.Error(QStringLiteral("yok"));
    EXPECT_TRUE(Log.Flush());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(Log.AllowedTypes(), TLogEventTypes({etException, etCritical, etError}));
}

// The writer tests the level again as a record leaves the queue; the final drain does not.
TEST_F(Logger, NarrowedLevelsDropQueuedRecordsUnlessTheWriterStops)
{
    for (const bool stopping : {false, true}) {
        SCOPED_TRACE(stopping ? "stopping" : "running");
        TLogQueue queue;
        TLogWriterThread writer(&queue, 0, 0);
        writer.SetAllowedTypes(TLogEventTypes::All());
        const QString gatePath = Path(stopping ? QStringLiteral("gate1") : QStringLiteral("gate2"));
        const QString later = Path(stopping ? QStringLiteral("later1.log") : QStringLiteral("later2.log"));
        test::FifoGate gate(gatePath);
        ASSERT_TRUE(gate.Created);
        queue.Enqueue(Record(etError, QStringLiteral("tutar"), QString(), gatePath));
        ASSERT_TRUE(WriterTookAll([&] { return queue.Count(); }));
        queue.Enqueue(Record(etDebug, QStringLiteral("ayrıntı"), QString(), later));
        writer.SetAllowedTypes({etError});
        if (stopping)
            writer.Terminate();
        gate.Release();
        if (stopping)
            writer.WaitFor();
        else
            ASSERT_TRUE(writer.WaitIdle(5000));
        EXPECT_EQ(QFileInfo::exists(later), stopping);
        if (stopping) {
            EXPECT_EQ(Lines(later), QStringList({QStringLiteral("[2026-02-07 14:03:05.120] [Debug] ayrıntı")}));
        }
    }
}

}  // namespace
}  // namespace vt
