// The loopback servers checked from outside: the curl command line as the client, a raw socket
// where curl cannot show the case, and Qt's network access for a client that needs the event loop.

#include "tests/support/httpserver.h"
#include "tests/support/tempdir.h"
#include "tests/support/testcert.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

// What curl printed with "-D -": the last head (redirects and 100 Continue print several) and
// the body after it.
struct TReply {
    int exitCode = -1;
    int status = 0;
    THttpHeaders headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return QByteArray();
    }
    bool hasHeader(const QByteArray& name) const
    {
        return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
            return h.first.compare(name, Qt::CaseInsensitive) == 0;
        });
    }
};

TReply ParseCurlOutput(int exitCode, const QByteArray& out)
{
    TReply r;
    r.exitCode = exitCode;
    qsizetype pos = 0;
    while (out.mid(pos, 5) == "HTTP/") {
        const qsizetype end = out.indexOf("\r\n\r\n", pos);
        if (end < 0)
            break;
        const QList<QByteArray> lines = out.mid(pos, end - pos).split('\n');
        r.status = lines[0].split(' ').value(1).toInt();
        r.headers.clear();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                r.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        pos = end + 4;
    }
    r.body = out.mid(pos);
    return r;
}

// Bytes that show where a piece came from when a range goes wrong.
QByteArray Pattern(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char('a' + (i * 7 + i / 26) % 26);
    return data;
}

class LoopbackServerTest : public TempDirTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
            << "these tests need the curl command line";
        if (GetParam())
            server = std::make_unique<TLoopbackHttpsServer>();
        else
            server = std::make_unique<TLoopbackHttpServer>();
        ASSERT_TRUE(server->isListening()) << server->errorString().toStdString();
    }

    // curl's arguments for path, with the test certificate as the only CA over TLS.
    QStringList CurlArgs(const QString& path, const QStringList& extra = {}) const
    {
        QStringList args{QStringLiteral("-q"),        QStringLiteral("-s"),
                         QStringLiteral("-S"),        QStringLiteral("-N"),
                         QStringLiteral("--noproxy"), QStringLiteral("*"),
                         QStringLiteral("--max-time"), QStringLiteral("30"),
                         QStringLiteral("-D"),        QStringLiteral("-")};
        if (auto* https = dynamic_cast<TLoopbackHttpsServer*>(server.get()))
            args << QStringLiteral("--cacert") << https->caFile();
        return args << extra << server->url(path);
    }

    static TReply RunCurl(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("curl"), args);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000))
            return TReply();
        return ParseCurlOutput(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                               p.readAllStandardOutput());
    }

    TReply Curl(const QString& path, const QStringList& extra = {}) const
    {
        return RunCurl(CurlArgs(path, extra));
    }

    std::unique_ptr<TLoopbackHttpServer> server;
};

TEST_P(LoopbackServerTest, ServesFileWithValidators)
{
    const QByteArray data = Pattern(100);
    server->setFile(QStringLiteral("/f.bin"), data);

    const TReply get = Curl(QStringLiteral("/f.bin"));
    ASSERT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(get.body, data);
    EXPECT_EQ(get.header("Content-Length"), "100");
    EXPECT_EQ(get.header("Accept-Ranges"), "bytes");
    EXPECT_EQ(get.header("ETag"), server->etag(QStringLiteral("/f.bin")));
    EXPECT_TRUE(get.header("ETag").startsWith('"'));
    EXPECT_EQ(get.header("Last-Modified"), server->lastModified(QStringLiteral("/f.bin")));
    EXPECT_TRUE(get.header("Last-Modified").endsWith(" GMT"));

    // -I prints the head as its output too: only -D's copy is kept.
    const TReply head = Curl(QStringLiteral("/f.bin"), {QStringLiteral("-I"), QStringLiteral("-o"),
                                                        QStringLiteral("/dev/null")});
    EXPECT_EQ(head.exitCode, 0);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.header("Content-Length"), "100");
    EXPECT_EQ(head.header("ETag"), get.header("ETag"));

    // New content is a new version to a client that resumes on either validator.
    server->setFile(QStringLiteral("/f.bin"), Pattern(99));
    const TReply changed = Curl(QStringLiteral("/f.bin"));
    EXPECT_NE(changed.header("ETag"), get.header("ETag"));
    EXPECT_NE(changed.header("Last-Modified"), get.header("Last-Modified"));
}

TEST_P(LoopbackServerTest, AnswersRanges)
{
    const QByteArray data = Pattern(100);
    server->setFile(QStringLiteral("/f.bin"), data);
    struct Row {
        const char* name;
        const char* range;
        int status;
        QByteArray contentRange;
        QByteArray body;
    };
    const Row rows[] = {
        {"from", "bytes=10-", 206, "bytes 10-99/100", data.mid(10)},
        {"fromTo", "bytes=10-19", 206, "bytes 10-19/100", data.mid(10, 10)},
        {"toPastEnd", "bytes=90-500", 206, "bytes 90-99/100", data.mid(90)},
        {"lastByte", "bytes=99-", 206, "bytes 99-99/100", data.mid(99)},
        {"suffix", "bytes=-5", 206, "bytes 95-99/100", data.right(5)},
        {"startAtSize", "bytes=100-", 416, "bytes */100", ""},
        {"startPastSize", "bytes=5000-6000", 416, "bytes */100", ""},
        {"severalRanges", "bytes=0-1,5-6", 200, "", data},
        {"reversed", "bytes=20-10", 200, "", data},
        {"otherUnit", "items=1-2", 200, "", data},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TReply r = Curl(QStringLiteral("/f.bin"),
                              {QStringLiteral("-H"), QStringLiteral("Range: ") + row.range});
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.header("Content-Range"), row.contentRange);
        EXPECT_EQ(r.header("Content-Length"), QByteArray::number(row.body.size()));
        EXPECT_EQ(r.body, row.body);
    }

    // curl's own -r says the same.
    const TReply r = Curl(QStringLiteral("/f.bin"), {QStringLiteral("-r"), QStringLiteral("10-")});
    EXPECT_EQ(r.status, 206);
    EXPECT_EQ(r.body, data.mid(10));
}

TEST_P(LoopbackServerTest, KeepsRangeOnlyWhenIfRangeMatches)
{
    const QByteArray data = Pattern(100);
    server->setFile(QStringLiteral("/f.bin"), data,
                    QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC));
    ASSERT_EQ(server->lastModified(QStringLiteral("/f.bin")), "Mon, 06 May 2024 07:08:09 GMT");
    const QByteArray etag = server->etag(QStringLiteral("/f.bin"));
    struct Row {
        const char* name;
        QByteArray ifRange;
        int status;
    };
    const Row rows[] = {
        {"sameEtag", etag, 206},
        {"otherEtag", "\"0123\"", 200},
        {"weakEtag", "W/" + etag, 200},
        {"sameDate", "Mon, 06 May 2024 07:08:09 GMT", 206},
        {"otherDate", "Mon, 06 May 2024 07:08:10 GMT", 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TReply r = Curl(QStringLiteral("/f.bin"),
                              {QStringLiteral("-r"), QStringLiteral("10-"), QStringLiteral("-H"),
                               QStringLiteral("If-Range: ") + QString::fromLatin1(row.ifRange)});
        EXPECT_EQ(r.status, row.status);
        EXPECT_EQ(r.body, row.status == 206 ? data.mid(10) : data);
    }
}

TEST_P(LoopbackServerTest, IgnoresRangeWhenTold)
{
    const QByteArray data = Pattern(100);
    server->setFile(QStringLiteral("/f.bin"), data);
    server->setIgnoreRange(QStringLiteral("/f.bin"));
    const TReply r = Curl(QStringLiteral("/f.bin"), {QStringLiteral("-r"), QStringLiteral("10-")});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, data);
    EXPECT_FALSE(r.hasHeader("Accept-Ranges"));
    EXPECT_FALSE(r.hasHeader("Content-Range"));
}

TEST_P(LoopbackServerTest, StreamsFileFromDisk)
{
    const QByteArray data = Pattern(700 * 1024);  // several pieces
    const QString file = WriteFile(QStringLiteral("big.bin"), data);
    server->setDiskFile(QStringLiteral("/big.bin"), file);
    server->setDiskFile(QStringLiteral("/gone.bin"), Path(QStringLiteral("missing.bin")));

    const TReply whole = Curl(QStringLiteral("/big.bin"));
    EXPECT_EQ(whole.status, 200);
    EXPECT_TRUE(whole.body == data);
    EXPECT_EQ(whole.header("ETag"), server->etag(QStringLiteral("/big.bin")));
    EXPECT_EQ(whole.header("Last-Modified"), server->lastModified(QStringLiteral("/big.bin")));

    const TReply part = Curl(QStringLiteral("/big.bin"),
                             {QStringLiteral("-r"), QStringLiteral("300000-"), QStringLiteral("-H"),
                              QStringLiteral("If-Range: ")
                                  + QString::fromLatin1(whole.header("ETag"))});
    EXPECT_EQ(part.status, 206);
    EXPECT_EQ(part.header("Content-Range"), "bytes 300000-716799/716800");
    EXPECT_TRUE(part.body == data.mid(300000));

    EXPECT_EQ(Curl(QStringLiteral("/gone.bin")).status, 404);
}

TEST_P(LoopbackServerTest, FailsFirstRequestsThenServes)
{
    server->setFile(QStringLiteral("/f.bin"), "payload");
    server->setFailFirst(QStringLiteral("/f.bin"), 2, 503, "busy");
    QList<int> statuses;
    QByteArrayList bodies;
    for (int i = 0; i < 3; ++i) {
        const TReply r = Curl(QStringLiteral("/f.bin"));
        statuses << r.status;
        bodies << r.body;
    }
    EXPECT_EQ(statuses, (QList<int>{503, 503, 200}));
    EXPECT_EQ(bodies, (QByteArrayList{"busy", "busy", "payload"}));
    EXPECT_EQ(server->requestCount(QStringLiteral("/f.bin")), 3);
}

TEST_P(LoopbackServerTest, ThrottlesBody)
{
    // Lower bounds only: a throttle must hold the body back at least this long.
    struct Row {
        const char* name;
        std::function<void(TLoopbackHttpServer&)> set;
        qint64 minMs;
    };
    const Row rows[] = {
        {"bytesPerSecond", [](TLoopbackHttpServer& s) { s.setThrottle("/f.bin", 4000); }, 140},
        {"chunkDelay", [](TLoopbackHttpServer& s) { s.setChunkDelay("/f.bin", 200, 50); }, 140},
    };
    const QByteArray data = Pattern(800);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server->setFile(QStringLiteral("/f.bin"), data);
        server->clearBehaviours(QStringLiteral("/f.bin"));
        row.set(*server);
        QElapsedTimer timer;
        timer.start();
        const TReply r = Curl(QStringLiteral("/f.bin"));
        EXPECT_GE(timer.elapsed(), row.minMs);
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, data);
    }
}

TEST_P(LoopbackServerTest, DropsConnectionThenResumes)
{
    const QByteArray data = Pattern(100);
    server->setFile(QStringLiteral("/f.bin"), data);
    server->setDropAfter(QStringLiteral("/f.bin"), 30, 1);

    const TReply dropped = Curl(QStringLiteral("/f.bin"));
    EXPECT_NE(dropped.exitCode, 0);
    EXPECT_EQ(dropped.status, 200);
    EXPECT_EQ(dropped.header("Content-Length"), "100");
    EXPECT_EQ(dropped.body, data.left(30));

    const TReply rest = Curl(QStringLiteral("/f.bin"), {QStringLiteral("-r"), QStringLiteral("30-")});
    EXPECT_EQ(rest.exitCode, 0);
    EXPECT_EQ(rest.status, 206);
    EXPECT_EQ(dropped.body + rest.body, data);
}

TEST_P(LoopbackServerTest, StopEndsStalledConnections)
{
    const QByteArray data = Pattern(100);
    server->setFile(QStringLiteral("/head.bin"), data);
    server->setStall(QStringLiteral("/head.bin"));
    server->setFile(QStringLiteral("/mid.bin"), data);
    server->setStallAfter(QStringLiteral("/mid.bin"), 20);
    server->setFile(QStringLiteral("/big.bin"), QByteArray(16 * 1024 * 1024, 'x'));

    QProcess head, mid, slow;
    head.start(QStringLiteral("curl"), CurlArgs(QStringLiteral("/head.bin")));
    mid.start(QStringLiteral("curl"), CurlArgs(QStringLiteral("/mid.bin")));
    // A reader far slower than the server leaves the server blocked in a write.
    slow.start(QStringLiteral("curl"),
               CurlArgs(QStringLiteral("/big.bin"), {QStringLiteral("--limit-rate"),
                                                     QStringLiteral("1K")}));
    QTcpSocket silent;  // connects and sends nothing: the server waits in its read (or handshake)
    silent.connectToHost(QStringLiteral("127.0.0.1"), server->port());
    ASSERT_TRUE(silent.waitForConnected(10000));

    ASSERT_TRUE(server->waitForRequestCount(QStringLiteral("/head.bin"), 1));
    ASSERT_TRUE(server->waitForRequestCount(QStringLiteral("/big.bin"), 1));
    QByteArray midOut;  // the stall begins once the 20 bytes are out
    for (;;) {
        midOut += mid.readAllStandardOutput();
        const bool headDone = midOut.contains("\r\n\r\n");
        if ((headDone && ParseCurlOutput(0, midOut).body.size() >= 20)
            || !mid.waitForReadyRead(10000))
            break;
    }
    ASSERT_EQ(ParseCurlOutput(0, midOut).body, data.left(20));
    EXPECT_EQ(head.bytesAvailable(), 0);

    QElapsedTimer timer;
    timer.start();
    server->stop();
    EXPECT_LT(timer.elapsed(), 3000);  // a hang guard, not a speed check
    EXPECT_FALSE(server->isListening());

    // The slow reader still has megabytes in its socket to read at its pace: it is not waited for.
    slow.kill();
    slow.waitForFinished(10000);
    for (QProcess* p : {&head, &mid}) {
        ASSERT_TRUE(p->waitForFinished(10000));
        EXPECT_NE(p->exitCode(), 0);
    }
    midOut += mid.readAllStandardOutput();
    const TReply midReply = ParseCurlOutput(mid.exitCode(), midOut);
    EXPECT_EQ(midReply.header("Content-Length"), "100");
    EXPECT_EQ(midReply.body, data.left(20));
    EXPECT_TRUE(head.readAllStandardOutput().isEmpty());
    if (silent.state() == QAbstractSocket::ConnectedState) {
        EXPECT_TRUE(silent.waitForDisconnected(10000));
    }
}

TEST_P(LoopbackServerTest, ServesPagesAnswersAndRedirects)
{
    server->setHtml(QStringLiteral("/portal"), "<html><body>Sign in</body></html>");
    server->setResponse(QStringLiteral("/busy"), 503, "later", {{"Retry-After", "7"}});
    server->setFile(QStringLiteral("/new.bin"), "moved here");
    server->setRedirect(QStringLiteral("/old.bin"), server->url(QStringLiteral("/new.bin")));
    server->setRedirect(QStringLiteral("/rel.bin"), QStringLiteral("/new.bin"), 301);

    const TReply page = Curl(QStringLiteral("/portal"), {QStringLiteral("-r"), QStringLiteral("3-")});
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page.body, "<html><body>Sign in</body></html>");

    const TReply busy = Curl(QStringLiteral("/busy"));
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.header("Retry-After"), "7");
    EXPECT_EQ(busy.body, "later");

    const TReply redirect = Curl(QStringLiteral("/old.bin"));
    EXPECT_EQ(redirect.status, 302);
    EXPECT_EQ(redirect.header("Location"), server->url(QStringLiteral("/new.bin")).toUtf8());
    for (const char* path : {"/old.bin", "/rel.bin"}) {
        SCOPED_TRACE(path);
        const TReply followed = Curl(QString::fromLatin1(path), {QStringLiteral("-L")});
        EXPECT_EQ(followed.status, 200);
        EXPECT_EQ(followed.body, "moved here");
    }
    EXPECT_EQ(server->requestCount(QStringLiteral("/new.bin")), 2);

    const TReply missing = Curl(QStringLiteral("/nothing"));
    EXPECT_EQ(missing.status, 404);
    const TReply post = Curl(QStringLiteral("/new.bin"), {QStringLiteral("-d"), QStringLiteral("x")});
    EXPECT_EQ(post.status, 405);
}

TEST_P(LoopbackServerTest, HandlerAnswersPostedBodies)
{
    server->setHandler(QStringLiteral("/api/echo"), [](const THttpRequest& req) {
        THttpResponse r;
        r.status = 201;
        r.headers = {{"Content-Type", "application/json"}};
        r.body = req.method.toLatin1() + ' ' + req.query.toLatin1() + ' ' + req.body;
        return r;
    });
    const QByteArray big(3 * 1024 * 1024, 'z');
    const QString bigFile = WriteFile(QStringLiteral("big.json"), big);
    struct Row {
        const char* name;
        QStringList args;
        QByteArray body;
    };
    const Row rows[] = {
        {"contentLength", {"--data-binary", "{\"a\":1}"}, "{\"a\":1}"},
        {"chunked", {"-H", "Transfer-Encoding: chunked", "--data-binary", "{\"b\":2}"}, "{\"b\":2}"},
        {"expectContinue", {"-H", "Expect: 100-continue", "--data-binary", "{\"c\":3}"}, "{\"c\":3}"},
        {"large", {"--data-binary", "@" + bigFile}, big},
        {"largeChunked", {"-H", "Transfer-Encoding: chunked", "--data-binary", "@" + bigFile}, big},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server->clearLog();
        const TReply r = RunCurl(CurlArgs(QStringLiteral("/api/echo?id=7"),
                                          QStringList(row.args)
                                              << QStringLiteral("-H")
                                              << QStringLiteral("Content-Type: application/json")));
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.status, 201);
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        EXPECT_TRUE(r.body == "POST id=7 " + row.body);

        const QList<THttpRequest> log = server->requests(QStringLiteral("/api/echo"));
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0].method, "POST");
        EXPECT_EQ(log[0].target, "/api/echo?id=7");
        EXPECT_EQ(log[0].header("content-TYPE"), "application/json");
        EXPECT_TRUE(log[0].body == row.body);
    }
}

TEST_P(LoopbackServerTest, LogsRequests)
{
    server->setFile(QStringLiteral("/a"), "A");
    Curl(QStringLiteral("/a?x=1"), {QStringLiteral("-H"), QStringLiteral("X-Probe: one two")});
    Curl(QStringLiteral("/b"));
    Curl(QStringLiteral("/a"), {QStringLiteral("-I")});

    const QList<THttpRequest> all = server->requests();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].method, "GET");
    EXPECT_EQ(all[0].path, "/a");
    EXPECT_EQ(all[0].query, "x=1");
    EXPECT_EQ(all[0].header("x-probe"), "one two");
    EXPECT_FALSE(all[0].hasHeader("X-Other"));
    EXPECT_EQ(all[1].path, "/b");
    EXPECT_EQ(all[2].method, "HEAD");
    EXPECT_EQ(server->requestCount(QStringLiteral("/a")), 2);
    EXPECT_EQ(server->requestCount(QStringLiteral("/b")), 1);

    server->clearLog();
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(server->requestCount(QStringLiteral("/a")), 0);
}

INSTANTIATE_TEST_SUITE_P(Transports, LoopbackServerTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Https" : "Http";
                         });

TEST(LoopbackHttpServerTest, ServesClientDrivenByEventLoop)
{
    TLoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setFile(QStringLiteral("/f.bin"), "event loop");
    QNetworkAccessManager nam;
    std::unique_ptr<QNetworkReply> reply(
        nam.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/f.bin"))))));
    // The request only goes out while the event loop runs: the wait must pump it.
    ASSERT_TRUE(server.waitForRequestCount(QStringLiteral("/f.bin"), 1));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    EXPECT_EQ(reply->readAll(), "event loop");
}

TEST(LoopbackHttpsServerTest, PresentsCertificateForLoopbackNames)
{
    TLoopbackHttpsServer server;
    ASSERT_TRUE(server.isListening()) << server.errorString().toStdString();
    server.setFile(QStringLiteral("/f.bin"), "secret");
    const TTestCertificate other = MakeTestCertificate();
    ASSERT_TRUE(other.isValid());
    ASSERT_NE(other.certPem, SharedTestCertificate().certPem);
    const QString port = QString::number(server.port());
    struct Row {
        const char* name;
        QString url;
        QStringList args;
        bool trusted;
    };
    const Row rows[] = {
        {"byAddress", "https://127.0.0.1:" + port + "/f.bin", {"--cacert", server.caFile()}, true},
        {"byName", "https://localhost:" + port + "/f.bin", {"--cacert", server.caFile()}, true},
        {"systemStore", "https://127.0.0.1:" + port + "/f.bin", {}, false},
        {"otherCertificate", "https://127.0.0.1:" + port + "/f.bin", {"--cacert", other.certFile}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QProcess p;
        p.start(QStringLiteral("curl"), QStringList{"-q", "-s", "--noproxy", "*", "--max-time", "30"}
                                            << row.args << row.url);
        ASSERT_TRUE(p.waitForFinished(60000));
        if (row.trusted) {
            EXPECT_EQ(p.exitCode(), 0);
            EXPECT_EQ(p.readAllStandardOutput(), "secret");
        } else {
            EXPECT_EQ(p.exitCode(), 60);  // peer certificate cannot be authenticated
        }
    }
    EXPECT_EQ(server.requestCount(QStringLiteral("/f.bin")), 2);
}

}  // namespace
}  // namespace vt::test
