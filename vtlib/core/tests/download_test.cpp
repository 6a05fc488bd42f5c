// The resumable download thread against the loopback servers: fresh and resumed downloads, the
// state file, restarts from zero, retries, stopping and cancelling, stalled servers, HTTPS, and
// TUtils.DownloadFile.
#include "vtlib/core/net/downloadthread.h"

#include "platform/http/httpclient.h"
#include "platform/json/json.h"
#include "platform/threads/synchronize.h"
#include "tests/support/httpserver.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/net/utils_download.h"
#include "vtlib/core/settings/caches.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>

#include <atomic>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <vector>

namespace vt {
namespace {

// Exercises the resumable download thread against in-process loopback HTTP and HTTPS servers, one
// scripted behaviour at a time. The fixture serves one 300 KiB patterned file at PkgPath and
// downloads it into the scratch folder. Each test checks the finished file, the ".down" partial
// data and ".downinfo" JSON state left beside it, the Range and If-Range headers the server
// logged, and the progress calls. Many tests first seed a partial file and state as an earlier run
// would leave them, or script drops, stalls, throttling, failures or ignored ranges on the server.
// Two tests run a child process, kill it and resume from what it left. Server behaviours and the
// request log persist across the rows of a test, so each row clears them first.
const QString PkgPath = QStringLiteral("/pkg/setup.zip");

// Bytes that differ at every offset and from one seed to the next, so a splice shows.
QByteArray Content(qsizetype size, quint32 seed = 1)
{
    // Uninitialized is enough because the loop below writes every byte.
    QByteArray data(size, Qt::Uninitialized);
    // Mixing the seed into the start value makes each seed begin a different sequence; unsigned
    // arithmetic wraps, so the recurrence never overflows into undefined behaviour.
    quint32 x = seed * 2654435761u + 12345u;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        // Only the top 8 bits are taken, because the low bits of a power-of-two-modulus recurrence
        // like this one repeat with short periods and would make the pattern periodic.
        data[i] = char(x >> 24);
    }
    return data;
}

// One progress call as the callbacks saw it.
struct TProgressCall {
    qint64 BytesRead;
    qint64 TotalBytes;
    int Percent;
    TDownloadStatus Status;
    QString ErrorMsg;
    // Whether IsMainThread held inside the callback; the tests expect every progress report to
    // reach the main thread even though the download runs on another.
    bool OnMain;
};

// Server is a member, so it starts listening with each test; SetUp gives it Data at PkgPath, and
// Target lies in the test's scratch folder.
class DownloadTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // A loopback server that cannot listen would make every check below meaningless, so SetUp
        // aborts the test with the server's reason.
        ASSERT_TRUE(Server.isListening()) << Server.errorString().toStdString();
        // 300 * 1024 = 307200 bytes, so the 100000-byte offsets used throughout fall well inside
        // the file.
        Data = Content(300 * 1024);
        Server.setFile(PkgPath, Data);
        Url = Server.url(PkgPath);
        Target = Path(QStringLiteral("setup.zip"));
    }
    // Releases threads that have ended during the test, so threads from Create do not carry over
    // into the next test.
    void TearDown() override { TSharedThread::FreeEndedThreads(); }

    // The partial data and the JSON state the download keeps beside the target until it completes;
    // both must be gone after success.
    QString Down() const { return Target + QStringLiteral(".down"); }
    QString DownInfo() const { return Target + QStringLiteral(".downinfo"); }

    // A partial file and its state file, as an earlier run leaves them.
    void SeedPartial(const QByteArray& partial, qint64 bytesRead, const QString& url,
                     const QByteArray& validator = {})
    {
        // The relative names resolve in the scratch folder and match Down() and DownInfo(), since
        // Target is Path("setup.zip").
        WriteFile(QStringLiteral("setup.zip.down"), partial);
        json::TJson info = json::TJson::Object();
        info.SetMember(QStringLiteral("URL"), url);
        info.SetMember(QStringLiteral("FileName"), Target);
        info.SetMember(QStringLiteral("BytesRead"), bytesRead);
        // Written only when given; the tests pass the server's ETag here, and the thread sends it
        // back as If-Range when it resumes.
        if (!validator.isEmpty())
            info.SetMember(QStringLiteral("Validator"), QString::fromLatin1(validator));
        WriteFile(QStringLiteral("setup.zip.downinfo"), info.ToUtf8());
    }

    json::TJson ReadDownInfo() const { return json::TJson::Parse(ReadFile(DownInfo())); }

    // A progress callback that records every call; with stopWhen, sets Stop when it holds.
    TDownloadProgressAnonEvent Recorder(std::function<bool(const TProgressCall&)> stopWhen = {})
    {
        // The lambda captures this, so it appends to the fixture's Calls and sets the fixture's
        // Stop; stopWhen sees the call just recorded, which is how a test stops the download at a
        // chosen moment.
        return [this, stopWhen](qint64 read, qint64 total, int percent, TDownloadStatus status,
                                const QString& error) {
            Calls.push_back({read, total, percent, status, error, IsMainThread()});
            if (stopWhen && stopWhen(Calls.back()))
                Stop = true;
        };
    }

    // Three attempts with a 50 ms delay keep the retry tests quick; tests that must observe a long
    // wait pass 60000 instead.
    TDownloadResult RunDownload(TDownloadProgressAnonEvent progress = {}, int maxRetries = 3,
                                int delayMs = 50)
    {
        // Run returns only once the download has ended, so the result and the files can be checked
        // straight after.
        return TDownloadThread::Run(Url, Target, Stop, std::move(progress), maxRetries, delayMs);
    }

    // One entry per logged request, in order; a request without Range gives an empty QByteArray,
    // so a fresh start shows as "".
    QList<QByteArray> RangesSent() const
    {
        QList<QByteArray> ranges;
        for (const test::THttpRequest& r : Server.requests(PkgPath))
            ranges << r.header("Range");
        return ranges;
    }

    test::TLoopbackHttpServer Server;
    QByteArray Data;
    QString Url;
    QString Target;
    // Atomic because the download thread reads it while callbacks and the test set it.
    std::atomic<bool> Stop{false};
    std::vector<TProgressCall> Calls;
};

TEST_F(DownloadTest, FreshDownloadCompletesWithProgressOnTheMainThread)
{
    // Callbacks must be set before StartWait, since the download may report as soon as it starts.
    const std::shared_ptr<TDownloadThread> thread = TDownloadThread::Create(Url, Target);
    std::vector<TDownloadStatus> methodCalls;
    thread->SetOnProgress([&](TDownloadThread* sender, qint64, qint64, int, TDownloadStatus status,
                              const QString&) {
        // The method form passes the thread itself as sender, which lets a callback act on the
        // thread that called it.
        EXPECT_EQ(sender, thread.get());
        methodCalls.push_back(status);
    });
    thread->SetProgress(Recorder());
    EXPECT_EQ(thread->StartWait(Stop), nullptr);

    EXPECT_EQ(thread->Status(), dsCompleted);
    EXPECT_EQ(ReadFile(Target), Data);
    // After success neither the partial data nor the state file may remain.
    EXPECT_FALSE(QFile::exists(Down()));
    EXPECT_FALSE(QFile::exists(DownInfo()));
    EXPECT_EQ(thread->BytesRead(), Data.size());
    EXPECT_EQ(thread->TotalBytes(), Data.size());

    // At least three reports: some progress, a final 100% dsDownloading report, and then a
    // separate dsCompleted one, as the two checks on the last two calls require.
    ASSERT_GE(Calls.size(), 3u);
    EXPECT_EQ(methodCalls.size(), Calls.size());
    for (const TProgressCall& c : Calls)
        EXPECT_TRUE(c.OnMain);
    EXPECT_EQ(Calls.back().Status, dsCompleted);
    EXPECT_EQ(Calls.back().Percent, 100);
    EXPECT_EQ(Calls[Calls.size() - 2].Percent, 100);
    EXPECT_EQ(Calls[Calls.size() - 2].Status, dsDownloading);
    // Percent never goes down from one report to the next.
    for (size_t i = 1; i < Calls.size(); ++i)
        EXPECT_GE(Calls[i].Percent, Calls[i - 1].Percent) << i;

    const QList<test::THttpRequest> requests = Server.requests(PkgPath);
    ASSERT_EQ(requests.size(), 1);
    // A first download with no partial data asks for the whole file.
    EXPECT_FALSE(requests[0].hasHeader("Range"));
    EXPECT_TRUE(requests[0].header("User-Agent").startsWith("Mozilla/5.0 (Windows NT 10.0"));
}

TEST_F(DownloadTest, ThrowingCallbackDoesNotFailTheDownload)
{
    int calls = 0;
    const TDownloadResult result = RunDownload(
        [&](qint64, qint64, int, TDownloadStatus, const QString&) {
            ++calls;
            // Each report throws, yet the download must finish in one request: the exception
            // neither ends nor restarts the attempt.
            throw std::runtime_error("callback failed");
        });
    EXPECT_EQ(result.Status, dsCompleted) << result.ErrorMsg.toStdString();
    EXPECT_EQ(ReadFile(Target), Data);
    EXPECT_GT(calls, 2);
    EXPECT_EQ(Server.requestCount(PkgPath), 1);
}

TEST_F(DownloadTest, ResumesAfterDroppedConnection)
{
    // The first response breaks off after 100000 bytes; later ones are served whole, so the second
    // attempt can complete.
    Server.setDropAfter(PkgPath, 100000, 1);
    const TDownloadResult result = RunDownload(Recorder());

    EXPECT_EQ(result.Status, dsCompleted) << result.ErrorMsg.toStdString();
    EXPECT_EQ(ReadFile(Target), Data);
    // The retry resumes at exactly the byte where the drop came, and carries the ETag from the
    // first response as If-Range.
    EXPECT_EQ(RangesSent(), QList<QByteArray>({"", "bytes=100000-"}));
    EXPECT_EQ(Server.requests(PkgPath).last().header("If-Range"), Server.etag(PkgPath));
    // The dropped attempt is still reported as an error even though the download as a whole
    // completes.
    EXPECT_TRUE(std::any_of(Calls.begin(), Calls.end(),
                            [](const TProgressCall& c) { return c.Status == dsError; }));
}

TEST_F(DownloadTest, ResumesFromWhatTheStateFileSays)
{
    struct Row {
        const char* name;
        qint64 partialSize;
        qint64 bytesRead;
        QString url;  // of the state file; empty: no state file
        QByteArray rangeSent;
        bool filesKeptAtCreate;
    };
    const QString other = QStringLiteral("http://127.0.0.1:1/other.zip");
    // The resume point is the smaller of the state's count and the partial file's size: 250000
    // against a 100000-byte file resumes at 100000, and 40000 against it resumes at 40000. The
    // address matches regardless of case. Another address or an unreadable state file discards the
    // files at Create; a partial file without any state is kept but not trusted, so the download
    // starts over.
    const Row rows[] = {
        {"same address", 100000, 100000, Url, "bytes=100000-", true},
        {"address in other case", 100000, 100000, Url.toUpper(), "bytes=100000-", true},
        {"count beyond the file", 100000, 250000, Url, "bytes=100000-", true},
        {"count below the file", 100000, 40000, Url, "bytes=40000-", true},
        {"other address", 100000, 100000, other, "", false},
        {"no state file", 100000, 0, QString(), "", true},
        {"state file not JSON", 100000, 0, QStringLiteral("-"), "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Server.clearLog();
        // Each row must complete from its own seed, so a target left by the previous row is
        // removed first.
        QFile::remove(Target);
        if (row.url == QStringLiteral("-")) {
            WriteFile(QStringLiteral("setup.zip.down"), Data.left(row.partialSize));
            WriteFile(QStringLiteral("setup.zip.downinfo"), "{\"URL\":");
        } else if (row.url.isEmpty()) {
            WriteFile(QStringLiteral("setup.zip.down"), Data.left(row.partialSize));
        } else {
            SeedPartial(Data.left(row.partialSize), row.bytesRead, row.url);
        }

        const std::shared_ptr<TDownloadThread> thread = TDownloadThread::Create(Url, Target);
        // Checked right after Create, before any request, to show whether the constructor itself
        // discarded the partial data.
        EXPECT_EQ(QFile::exists(Down()), row.filesKeptAtCreate);
        thread->SetRetryDelayMs(50);
        thread->StartWait(Stop);

        EXPECT_EQ(thread->Status(), dsCompleted) << thread->ErrorMsg().toStdString();
        EXPECT_EQ(ReadFile(Target), Data);
        // Exactly one request per row: neither a discarded partial nor a trusted one needs a
        // second attempt.
        EXPECT_EQ(RangesSent(), QList<QByteArray>({row.rangeSent}));
    }
}

TEST_F(DownloadTest, WholeFileForARangeReplacesThePartialData)
{
    // A server without ranges sends the whole file again; a server whose copy has changed since
    // the partial data came sends the new file (If-Range). Either way the answer is the file:
    // taken whole in the same request, never spliced onto the old data.
    SeedPartial(Data.left(100000), 100000, Url);
    // The server now answers a range request with the whole file, which the thread must take as
    // is.
    Server.setIgnoreRange(PkgPath);
    TDownloadResult result = RunDownload();
    EXPECT_EQ(result.Status, dsCompleted) << result.ErrorMsg.toStdString();
    EXPECT_EQ(ReadFile(Target), Data);
    // Only the one request: the full answer was taken in place, with no restart afterwards.
    EXPECT_EQ(RangesSent(), QList<QByteArray>({"bytes=100000-"}));

    // Changed copy of the same size: the old tail would have fitted exactly.
    QFile::remove(Target);
    Server.clearLog();
    Server.clearBehaviours(PkgPath);
    // With one attempt only, the drop at 100000 ends the run in error and leaves the partial data
    // and state with the server's ETag.
    Server.setDropAfter(PkgPath, 100000, 1);
    result = RunDownload({}, 1);
    ASSERT_EQ(result.Status, dsError);
    const QByteArray oldEtag = Server.etag(PkgPath);
    EXPECT_EQ(ReadDownInfo().GetString(QStringLiteral("Validator")).toLatin1(), oldEtag);

    // Seed 2 gives different bytes of the same length, so a wrong splice could not be caught by
    // size alone.
    const QByteArray changed = Content(Data.size(), 2);
    Server.setFile(PkgPath, changed);
    Server.clearLog();
    result = RunDownload();
    EXPECT_EQ(result.Status, dsCompleted) << result.ErrorMsg.toStdString();
    EXPECT_EQ(ReadFile(Target), changed);
    const QList<test::THttpRequest> requests = Server.requests(PkgPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].header("Range"), "bytes=100000-");
    // The stale ETag makes the server send the new file whole, answering the same single request.
    EXPECT_EQ(requests[0].header("If-Range"), oldEtag);
    // BytesRead counts the whole new file, not 100000 plus a tail.
    EXPECT_EQ(result.BytesRead, changed.size());
    EXPECT_EQ(result.TotalBytes, changed.size());
}

TEST_F(DownloadTest, RangeNotSatisfiableRestartsFromZeroAtOnce)
{
    // A partial file as long as the whole one: the range starts past the end.
    SeedPartial(Data, Data.size(), Url);
    QElapsedTimer timer;
    timer.start();
    // The 60000 ms delay makes any wait for a retry obvious: a restart after a delay would take at
    // least 60 s, past the 30 s bound below.
    const TDownloadResult result = RunDownload(Recorder(), 3, 60000);

    EXPECT_LT(timer.elapsed(), 30000) << "the restart waited for the retry delay";
    EXPECT_EQ(result.Status, dsCompleted) << result.ErrorMsg.toStdString();
    EXPECT_EQ(ReadFile(Target), Data);
    // First the impossible range, then a fresh request from zero, without a third.
    EXPECT_EQ(RangesSent(), QList<QByteArray>({QByteArray("bytes=") + QByteArray::number(Data.size())
                                                   + '-',
                                               ""}));
    // The 416 is reported once as an error before the fresh request succeeds.
    EXPECT_EQ(std::count_if(Calls.begin(), Calls.end(),
                            [](const TProgressCall& c) { return c.Status == dsError; }),
              1);
}

TEST_F(DownloadTest, FailedAttemptsEndInErrorAndKeepThePartialFile)
{
    SeedPartial(Data.left(100000), 100000, Url, Server.etag(PkgPath));
    // All three attempts allowed by RunDownload's default fail with status 500 and a body, which
    // must not reach the partial file.
    Server.setFailFirst(PkgPath, 3, 500, "<html>the error page</html>");
    const TDownloadResult result = RunDownload(Recorder());

    EXPECT_EQ(result.Status, dsError);
    EXPECT_TRUE(result.ErrorMsg.contains(QStringLiteral("500"))) << result.ErrorMsg.toStdString();
    EXPECT_FALSE(QFile::exists(Target));
    // The partial data and the count in the state stay exactly as seeded after every failed
    // attempt.
    EXPECT_EQ(ReadFile(Down()), Data.left(100000));
    EXPECT_EQ(ReadDownInfo().GetInt64(QStringLiteral("BytesRead")), 100000);
    // Each attempt asks again for the same range, since nothing was added in between.
    EXPECT_EQ(RangesSent(), QList<QByteArray>(3, "bytes=100000-"));
    EXPECT_EQ(std::count_if(Calls.begin(), Calls.end(),
                            [](const TProgressCall& c) { return c.Status == dsError; }),
              3);
}

TEST_F(DownloadTest, StopFlagEndsTheWaitPromptly)
{
    struct Row {
        const char* name;
        bool slowBody;  // else: a failed first attempt and a long retry delay
    };
    // Stop is raised either at the first error, during a 60 s retry delay, or once 16 KiB have
    // arrived from a server throttled to 32 KiB.
    for (const Row row : {Row{"during the retry delay", false}, Row{"during a slow body", true}}) {
        SCOPED_TRACE(row.name);
        Server.clearLog();
        Server.clearBehaviours(PkgPath);
        Calls.clear();
        Stop = false;
        if (row.slowBody)
            Server.setThrottle(PkgPath, 32 * 1024);
        else
            Server.setFailFirst(PkgPath, 1, 503);
        QElapsedTimer timer;
        timer.start();
        const TDownloadResult result =
            RunDownload(Recorder([](const TProgressCall& c) {
                            return c.Status == dsError || c.BytesRead >= 16 * 1024;
                        }),
                        3, 60000);

        // Well under the 60 s delay: the wait watches Stop rather than sleeping out the delay.
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_EQ(result.Status, dsPaused);
        EXPECT_EQ(Calls.back().Status, dsPaused);
        // Only one request in either row: a paused download starts no further attempt.
        EXPECT_EQ(Server.requestCount(PkgPath), 1);
        const json::TJson info = ReadDownInfo();
        EXPECT_EQ(info.GetString(QStringLiteral("URL")), Url);
        EXPECT_EQ(info.GetString(QStringLiteral("FileName")), Target);
        // On pause the state file holds the address, the target and a count equal to the partial
        // file's real size.
        EXPECT_EQ(info.GetInt64(QStringLiteral("BytesRead")), QFileInfo(Down()).size());
        if (!row.slowBody)
            continue;

        // The stopped download goes on from where it stood.
        const qint64 kept = QFileInfo(Down()).size();
        EXPECT_GT(kept, 0);
        // What was kept is exactly the start of the file, so resuming from its size gives the
        // whole file.
        EXPECT_EQ(ReadFile(Down()), Data.left(kept));
        Server.clearBehaviours(PkgPath);
        Server.clearLog();
        Stop = false;
        const TDownloadResult resumed = RunDownload();
        EXPECT_EQ(resumed.Status, dsCompleted);
        EXPECT_EQ(ReadFile(Target), Data);
        EXPECT_EQ(RangesSent(), QList<QByteArray>({"bytes=" + QByteArray::number(kept) + '-'}));
    }
}

TEST_F(DownloadTest, CancelEndsIdleAndDeletesFilesOnlyWhenAsked)
{
    // Throttling makes the download slow enough for the callback to cancel it partway through.
    Server.setThrottle(PkgPath, 32 * 1024);
    for (const bool deleteFiles : {false, true}) {
        SCOPED_TRACE(deleteFiles ? "delete files" : "keep files");
        const std::shared_ptr<TDownloadThread> thread = TDownloadThread::Create(Url, Target);
        thread->SetDeleteFilesOnCancel(deleteFiles);
        thread->SetOnProgress([](TDownloadThread* sender, qint64 read, qint64, int,
                                 TDownloadStatus status, const QString&) {
            // Cancelling from inside the thread's own progress report, once 16 KiB have arrived.
            if (status == dsDownloading && read >= 16 * 1024)
                sender->Cancel();
        });
        thread->StartWait(Stop);

        // A cancelled download ends idle, not paused, and never produces the target.
        EXPECT_EQ(thread->Status(), dsIdle);
        EXPECT_FALSE(QFile::exists(Target));
        // The partial and state files survive a cancel unless SetDeleteFilesOnCancel(true) was
        // set.
        EXPECT_EQ(QFile::exists(Down()), !deleteFiles);
        EXPECT_EQ(QFile::exists(DownInfo()), !deleteFiles);
    }
}

TEST_F(DownloadTest, StalledServerFailsTheAttemptAndTheNextResumes)
{
    // The first response goes silent after 100000 bytes without closing; the 300 ms read time-out
    // below must end that attempt.
    Server.setStallAfter(PkgPath, 100000, 1);
    const std::shared_ptr<TDownloadThread> thread = TDownloadThread::Create(Url, Target);
    thread->HttpClient()->SetReadTimeout(300);
    thread->SetRetryDelayMs(50);
    thread->SetProgress(Recorder());
    thread->StartWait(Stop);

    EXPECT_EQ(thread->Status(), dsCompleted) << thread->ErrorMsg().toStdString();
    EXPECT_EQ(ReadFile(Target), Data);
    // The timed-out attempt counts as a failure and the next resumes at 100000.
    EXPECT_EQ(RangesSent(), QList<QByteArray>({"", "bytes=100000-"}));
    EXPECT_TRUE(std::any_of(Calls.begin(), Calls.end(), [](const TProgressCall& c) {
        return c.Status == dsError && c.ErrorMsg.contains(QStringLiteral("timed out"));
    }));
}

TEST_F(DownloadTest, HttpsTrustsOnlyTheGivenCa)
{
    // This server's certificate chains only to a CA outside the system's trusted set.
    test::TLoopbackHttpsServer tls;
    ASSERT_TRUE(tls.isListening()) << tls.errorString().toStdString();
    tls.setFile(PkgPath, Data);
    for (const bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "test CA given" : "system CAs only");
        const std::shared_ptr<TDownloadThread> thread =
            TDownloadThread::Create(tls.url(PkgPath), Target);
        if (trusted)
            thread->HttpClient()->SetCaFile(tls.caFile());
        // One attempt each, so the untrusted row fails fast instead of retrying the handshake.
        thread->SetMaxRetries(1);
        thread->StartWait(Stop);

        EXPECT_EQ(thread->Status(), trusted ? dsCompleted : dsError);
        EXPECT_EQ(QFile::exists(Target), trusted);
        if (trusted) {
            EXPECT_EQ(ReadFile(Target), Data);
        }
        // Removed so the untrusted row cannot pass on a file left by the trusted one.
        QFile::remove(Target);
    }
}

TEST_F(DownloadTest, DownloadFileReportsTheOutcome)
{
    // "/gone" answers 416 to everything: each attempt restarts at once, so failing takes no delay.
    Server.setResponse(QStringLiteral("/gone"), 416, {});
    struct Row {
        const char* name;
        bool wait;
        bool exists;
        bool returned;
        TDownloadStatus outcome;
    };
    // With wait the return value tells success; without wait it only tells that the download
    // started, so a failure later still returns true.
    const Row rows[] = {
        {"waits, completes", true, true, true, dsCompleted},
        {"waits, fails", true, false, false, dsError},
        {"starts, completes", false, true, true, dsCompleted},
        {"starts, fails", false, false, true, dsError},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(Target);
        bool done = false;
        TDownloadResult outcome;
        const bool returned = TUtils::DownloadFile(
            row.exists ? Url : Server.url(QStringLiteral("/gone")), Target, row.wait,
            [&](const TDownloadResult& r) {
                // The outcome callback must run on the main thread in both modes.
                EXPECT_TRUE(IsMainThread());
                outcome = r;
                done = true;
            });
        EXPECT_EQ(returned, row.returned);
        // WaitPumping lets queued calls reach the main thread; the background runs need this to
        // report at all.
        ASSERT_TRUE(WaitPumping([&] { return done; }, 10000));
        EXPECT_EQ(outcome.Status, row.outcome);
        EXPECT_EQ(QFile::exists(Target), row.exists);
        if (row.exists) {
            EXPECT_EQ(ReadFile(Target), Data);
        }
    }

    // The thread's own form reports through its progress callback.
    QFile::remove(Target);
    // This form returns at once and reports only through the recorder, so the test waits for a
    // dsCompleted call.
    TDownloadThread::DownloadFile(Url, Target, Recorder());
    ASSERT_TRUE(WaitPumping([&] { return !Calls.empty() && Calls.back().Status == dsCompleted; },
                            10000));
    EXPECT_EQ(ReadFile(Target), Data);
}

// The process may write no file beyond ABytes while the object lives, as on a disk that fills
// up: a write past it fails with EFBIG (the signal it would also raise is ignored meanwhile).
class TFileSizeLimit {
public:
    // Only the soft limit is lowered; the hard limit is kept from FOld, so the destructor can
    // raise the soft limit back.
    explicit TFileSizeLimit(qint64 ABytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FOld);
        // SIGXFSZ would by default end the process; ignoring it before lowering the limit means a
        // write over the limit fails with EFBIG instead.
        FOldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = rlim_t(ABytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldSignal);
    }

private:
    rlimit FOld{};
    void (*FOldSignal)(int) = nullptr;
};

TEST_F(DownloadTest, PartialFileThatCannotBeWrittenEndsAtOnceWithTheSystemsReason)
{
    // Another attempt cannot mend the local disk: the first failure is the last, and it says why.
    struct Row {
        const char* name;
        const char* folder;  // of the target, below the scratch folder
        qint64 fileLimit;    // the process's file size limit meanwhile; 0 none
        int requests;
        int reason;  // the system's error number; 0: the locked folder's
    };
    // With a 100000-byte limit the first response fails while writing, after one request; a
    // missing or locked folder fails before any request.
    const Row rows[] = {
        {"no room for the data", "full", 100000, 1, EFBIG},
        {"folder missing", "missing", 0, 0, ENOENT},
        {"folder locked", "locked", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Server.clearLog();
        Calls.clear();
        const QString folder = Path(QLatin1String(row.folder));
        // The "missing" row leaves its folder uncreated on purpose.
        if (QLatin1String(row.folder) != QLatin1String("missing")) {
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        const QString target = folder + QStringLiteral("/setup.zip");
        std::optional<TFileSizeLimit> limit;
        if (row.fileLimit > 0)
            limit.emplace(row.fileLimit);
        std::optional<test::TLockedFolder> locked;
        // The system's reason as the program gets it (Qt's words for the error number, in the
        // user's language where the system has them).
        QString reason = row.reason ? qt_error_string(row.reason) : QString();
        if (reason.isEmpty()) {
            locked.emplace(folder);
            // Machines where a folder cannot be locked, such as when running with full rights,
            // skip the row.
            if (!locked->Locked())
                continue;  // this machine cannot lock a folder
            reason = locked->Reason();
        }

        const TDownloadResult result = TDownloadThread::Run(Url, target, Stop, Recorder(), 3, 50);
        // Lifted right after the download, so the test's own file writes are not limited.
        limit.reset();

        EXPECT_EQ(result.Status, dsError);
        // The message must end in the system's own words for the error, and only one error report
        // is allowed despite three permitted attempts.
        EXPECT_TRUE(result.ErrorMsg.endsWith(reason)) << result.ErrorMsg.toStdString();
        EXPECT_EQ(Server.requestCount(PkgPath), row.requests);
        EXPECT_EQ(std::count_if(Calls.begin(), Calls.end(),
                                [](const TProgressCall& c) { return c.Status == dsError; }),
                  1);
    }
}

TEST_F(DownloadTest, KilledDownloadResumesFromTheStateWrittenOnTheWay)
{
    // Three state writes' worth of data come at once, then the line goes quiet and the process
    // is killed: no stop, no error, no destructor ever wrote the state.
    const qint64 size = 3 * TDownloadThread::SaveEveryBytes;
    const qint64 sent = 2 * TDownloadThread::SaveEveryBytes + 1024 * 1024;
    Data = Content(size, 7);
    Server.setFile(PkgPath, Data);
    Server.setStallAfter(PkgPath, sent, 1);
    QProcess child;
    // VT_DOWNLOADCHILD is a helper program that downloads Url into Target in its own process.
    child.start(QStringLiteral(VT_DOWNLOADCHILD), {Url, Target});
    ASSERT_TRUE(child.waitForStarted());
    const QDeadlineTimer deadline(60000);
    qint64 told = 0;
    // Polls until the state file reports at least two state writes' worth, the child dies, or 60 s
    // pass.
    while (told < 2 * TDownloadThread::SaveEveryBytes && !deadline.hasExpired()
           && child.state() == QProcess::Running) {
        QThread::yieldCurrentThread();
        told = QFile::exists(DownInfo()) ? ReadDownInfo().GetInt64(QStringLiteral("BytesRead")) : 0;
    }
    // Killing leaves whatever state the child had written by then; no clean-up code runs.
    child.kill();
    child.waitForFinished();
    ASSERT_GE(told, 2 * TDownloadThread::SaveEveryBytes) << "no state was written on the way";

    Server.clearLog();
    const TDownloadResult result = RunDownload();

    EXPECT_EQ(result.Status, dsCompleted) << result.ErrorMsg.toStdString();
    EXPECT_TRUE(ReadFile(Target) == Data) << "the resumed file differs";
    EXPECT_FALSE(QFile::exists(DownInfo()));
    // A resumed download must not leave any state file behind, including one named with ".new".
    EXPECT_FALSE(QFile::exists(DownInfo() + QStringLiteral(".new")));
    // "bytes=<from>-": at most one state write's worth is fetched again.
    const QByteArray range = RangesSent().value(0);
    // "bytes=" is 6 characters and chopped(1) drops the trailing '-': "bytes=123-" gives 123. No
    // request gives an empty value and 0, which fails the check below.
    const qint64 from = range.mid(6).chopped(1).toLongLong();
    // The resume point lies at most one state write's worth before what was sent, and never past
    // it.
    EXPECT_GE(from, sent - TDownloadThread::SaveEveryBytes) << range.toStdString();
    EXPECT_LE(from, sent);
}

TEST_F(DownloadTest, TricklingServerEndsTheAttemptAtTheSpeedFloorOfTheSettings)
{
    // A byte every fifth of a second keeps the line from ever being idle.
    Server.setChunkDelay(PkgPath, 1, 200);
    const std::shared_ptr<ICacheVariant> settings = GlobalCache();
    // The settings are read when the thread is created.
    settings->AddOrSet(QLatin1String(TDownloadThread::MinBytesPerSecondSetting), Variant(512));
    settings->AddOrSet(QLatin1String(TDownloadThread::MinSpeedSecondsSetting), Variant(1));
    const std::shared_ptr<TDownloadThread> thread = TDownloadThread::Create(Url, Target);
    // Removed right after Create, yet the client below still holds 512 and 1: the values were
    // captured at creation.
    settings->Remove(QLatin1String(TDownloadThread::MinBytesPerSecondSetting));
    settings->Remove(QLatin1String(TDownloadThread::MinSpeedSecondsSetting));
    EXPECT_EQ(thread->HttpClient()->MinBytesPerSecond(), 512);
    EXPECT_EQ(thread->HttpClient()->MinSpeedSeconds(), 1);
    thread->SetMaxRetries(1);
    thread->StartWait(Stop);

    EXPECT_EQ(thread->Status(), dsError);
    EXPECT_EQ(thread->ErrorMsg(),
              "Transfer too slow: less than 512 bytes per second on average over 1 s");
    // Without the settings every download has the HTTP layer's floor.
    EXPECT_EQ(TDownloadThread::Create(Url, Target)->HttpClient()->MinBytesPerSecond(), 1024);
}


TEST_F(DownloadTest, FailuresTellTheirKind)
{
    // One attempt each; the kind, with the status for an error status, says what a caller tells
    // the user, while the error text stays the technical one.
    struct Row {
        const char* name;
        std::function<void(std::shared_ptr<TDownloadThread>&)> arrange;
        TDownloadError error;
        int status;
    };
    // The server is destroyed when the lambda returns, so nothing listens at its address
    // afterwards.
    const QString deadUrl = [] {
        test::TLoopbackHttpServer gone;
        return gone.url(PkgPath);
    }();
    const Row rows[] = {
        {"no data within the read time-out",
         [this](std::shared_ptr<TDownloadThread>& d) {
             Server.setStallAfter(PkgPath, 1000);
             d->HttpClient()->SetReadTimeout(300);
         },
         deTimedOut, 0},
        {"slower than the speed floor",
         [this](std::shared_ptr<TDownloadThread>& d) {
             Server.setChunkDelay(PkgPath, 1, 200);
             d->HttpClient()->SetMinSpeed(512, 1);
         },
         deTooSlow, 0},
        {"nobody listens", [&](std::shared_ptr<TDownloadThread>& d) {
             d = TDownloadThread::Create(deadUrl, Target);
         },
         deRefused, 0},
        {"an error status",
         [this](std::shared_ptr<TDownloadThread>&) { Server.setFailFirst(PkgPath, 1, 503); },
         deServerError, 503},
        {"the connection breaks off",
         [this](std::shared_ptr<TDownloadThread>&) { Server.setDropAfter(PkgPath, 1000, 1); },
         deConnectionLost, 0},
        {"a size that does not add up",
         [this](std::shared_ptr<TDownloadThread>& d) {
             // The partial data and a server that says the whole file is bigger than it sends.
             Server.setHandler(PkgPath, [](const test::THttpRequest&) {
                 // Answers a range with 100 bytes while claiming a 5000-byte file, so the download
                 // stops at 200 bytes of a declared 5000.
                 return test::THttpResponse{206, {{"Content-Range", "bytes 100-199/5000"}}, QByteArray(100, 'x')};
             });
             SeedPartial(QByteArray(100, 'x'), 100, Url);
             // Recreated after seeding, since the state is read at Create.
             d = TDownloadThread::Create(Url, Target);
         },
         deSizeMismatch, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from a plain server and no partial data, whatever the previous row
        // arranged.
        Server.clearBehaviours(PkgPath);
        Server.setFile(PkgPath, Data);
        QFile::remove(Down());
        QFile::remove(DownInfo());
        std::shared_ptr<TDownloadThread> thread = TDownloadThread::Create(Url, Target);
        // arrange may replace the thread, as the rows that need another address or a seeded state
        // do.
        row.arrange(thread);
        thread->SetMaxRetries(1);
        thread->StartWait(Stop);
        const TDownloadResult result = thread->Result();
        EXPECT_EQ(result.Status, dsError);
        EXPECT_EQ(result.Error, row.error) << result.ErrorMsg.toStdString();
        // HttpStatus is set only for an error status, 0 otherwise.
        EXPECT_EQ(result.HttpStatus, row.status);
        EXPECT_FALSE(result.ErrorMsg.isEmpty());
    }
    Server.clearBehaviours(PkgPath);
    Server.setFile(PkgPath, Data);

    // The disk's own refusals: no room, and a folder closed to the user.
    {
        SCOPED_TRACE("no room for the data");
        QFile::remove(Down());
        QFile::remove(DownInfo());
        // A 100000-byte file limit makes the disk look full partway through the download.
        std::optional<TFileSizeLimit> limit(std::in_place, 100000);
        const TDownloadResult result = TDownloadThread::Run(Url, Target, Stop, {}, 1, 10);
        limit.reset();
        EXPECT_EQ(result.Error, deDiskFull) << result.ErrorMsg.toStdString();
    }
    {
        SCOPED_TRACE("a locked folder");
        const QString folder = Path(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkpath(folder));
        test::TLockedFolder locked(folder);
        if (locked.Locked()) {
            const TDownloadResult result =
                TDownloadThread::Run(Url, folder + QStringLiteral("/setup.zip"), Stop, {}, 1, 10);
            EXPECT_EQ(result.Error, dePermission) << result.ErrorMsg.toStdString();
        }
    }
    // A download that went well has none.
    QFile::remove(Target);
    const TDownloadResult done = RunDownload();
    EXPECT_EQ(done.Status, dsCompleted);
    // A completed download reports no error kind and no HTTP status.
    EXPECT_EQ(done.Error, deNone);
    EXPECT_EQ(done.HttpStatus, 0);
}

TEST_F(DownloadTest, KilledDuringAStallKeepsEveryByteThatCame)
{
    // Less than a state write's worth comes at once, then the line goes quiet: within the stall,
    // long before any time-out, what came is on disk and in the state. Then the process is killed.
    const qint64 sent = 300001;
    Data = Content(1024 * 1024, 9);
    Server.setFile(PkgPath, Data);
    Server.setStallAfter(PkgPath, sent, 1);
    QProcess child;
    child.start(QStringLiteral(VT_DOWNLOADCHILD), {Url, Target});
    ASSERT_TRUE(child.waitForStarted());
    const QDeadlineTimer deadline(30000);
    qint64 told = 0;
    // Polls every 10 ms until the state reports exactly what was sent.
    while (told != sent && !deadline.hasExpired() && child.state() == QProcess::Running) {
        QThread::msleep(10);
        told = QFile::exists(DownInfo()) ? ReadDownInfo().GetInt64(QStringLiteral("BytesRead")) : 0;
    }
    child.kill();
    child.waitForFinished();
    ASSERT_EQ(told, sent) << "the stall did not put the received bytes in a safe place";
    // The partial file holds exactly the bytes that came, before the child is killed.
    EXPECT_TRUE(ReadFile(Down()) == Data.left(sent)) << "the partial file differs";

    Server.clearLog();
    const TDownloadResult result = RunDownload();
    EXPECT_EQ(result.Status, dsCompleted) << result.ErrorMsg.toStdString();
    EXPECT_TRUE(ReadFile(Target) == Data) << "the resumed file differs";
    // The resume asks for exactly the first byte not received.
    EXPECT_EQ(RangesSent(), QList<QByteArray>({"bytes=" + QByteArray::number(sent) + '-'}));
}

TEST_F(DownloadTest, StateFileKeepsTheAddressWithoutUserAndPassword)
{
    // The address with credentials, as the settings give it at every start.
    QString secret = Url;
    // The credentials are placed after the scheme; the %20 in the password is an escaped space.
    secret.replace(QStringLiteral("http://"), QStringLiteral("http://kurulum:gizli%20parola@"));
    Server.setStallAfter(PkgPath, 100000, 1);
    const std::shared_ptr<TDownloadThread> thread = TDownloadThread::Create(secret, Target);
    thread->HttpClient()->SetReadTimeout(300);
    // The stall at 100000 and one attempt end in error, leaving a state file to inspect.
    thread->SetMaxRetries(1);
    thread->StartWait(Stop);
    ASSERT_EQ(thread->Status(), dsError);

    const QByteArray text = ReadFile(DownInfo());
    // Neither the user name nor the password may appear anywhere in the state file.
    EXPECT_FALSE(text.contains("kurulum")) << text.toStdString();
    EXPECT_FALSE(text.contains("gizli")) << text.toStdString();
    // The stored URL is the address without credentials, and it still matches the address given at
    // the next start.
    EXPECT_EQ(ReadDownInfo().GetString(QStringLiteral("URL")), Url);
    EXPECT_EQ(ReadDownInfo().GetInt64(QStringLiteral("BytesRead")), 100000);

    // The next start resumes with the credentials of its own address, and so does one that finds
    // a state file written with them in it.
    struct Row {
        const char* name;
        bool oldState;
    };
    for (const Row row : {Row{"the state as it is written now", false}, Row{"a state holding them", true}}) {
        SCOPED_TRACE(row.name);
        if (row.oldState) {
            QFile::remove(Target);
            // Seeds a state file written with the credentials in its URL.
            SeedPartial(Data.left(100000), 100000, secret, Server.etag(PkgPath));
        }
        Server.clearLog();
        const TDownloadResult result = TDownloadThread::Run(secret, Target, Stop, {}, 3, 50);
        EXPECT_EQ(result.Status, dsCompleted) << result.ErrorMsg.toStdString();
        EXPECT_TRUE(ReadFile(Target) == Data);
        const QList<test::THttpRequest> asked = Server.requests(PkgPath);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].header("Range"), "bytes=100000-");
        // Credentials come from the address of the current start and are sent as Basic
        // authentication, with %20 decoded to a space before encoding.
        EXPECT_EQ(asked[0].header("Authorization"), "Basic " + QByteArray("kurulum:gizli parola").toBase64());
    }
}

}  // namespace
}  // namespace vt
