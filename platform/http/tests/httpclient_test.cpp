#include "platform/http/httpclient.h"
#include "platform/http/urlencode.h"

#include "tests/support/httpserver.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>

namespace vt::http {
namespace {

const QByteArray FileBody = "0123456789abcdefghijklmnopqrstuvwxyz";

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.isListening()) << Server.errorString().toStdString();
        Server.setFile(QStringLiteral("/file"), FileBody);
        Server.setHandler(QStringLiteral("/echo"), [](const test::THttpRequest& req) {
            test::THttpResponse r;
            r.headers = {{"Content-Type", req.header("Content-Type")},
                         {"X-Method", req.method.toLatin1()},
                         {"X-Cookie", req.header("Cookie")}};
            r.body = req.body;
            return r;
        });
        Server.setRedirect(QStringLiteral("/old"), QStringLiteral("/file"));
        Server.setRedirect(QStringLiteral("/loop"), QStringLiteral("/loop"));
        Server.setRedirect(QStringLiteral("/to-ftp"), QStringLiteral("ftp://127.0.0.1/file"));
        Server.setRedirect(QStringLiteral("/to-file"), QStringLiteral("file:///etc/hostname"));
        Server.setResponse(QStringLiteral("/login"), 200, QByteArray(),
                           {{"Set-Cookie", "session=abc123; Path=/"}});
        Server.setResponse(QStringLiteral("/missing"), 404, "<html>no such file</html>");
        Server.setResponse(QStringLiteral("/huge-error"), 500, QByteArray(200 * 1024, 'e'));
        Server.setFile(QStringLiteral("/stall"), FileBody);
        Server.setStall(QStringLiteral("/stall"));
        Server.setFile(QStringLiteral("/stall-mid-body"), FileBody);
        Server.setStallAfter(QStringLiteral("/stall-mid-body"), 10);
        // A byte every fifth of a second: never idle long enough for the read time-out.
        Server.setFile(QStringLiteral("/trickle"), FileBody);
        Server.setChunkDelay(QStringLiteral("/trickle"), 1, 200);
    }

    QString Url(const char* path) const { return Server.url(QLatin1String(path)); }

    test::TLoopbackHttpServer Server;
    THttpClient Client;
};

TEST_F(HttpClientTest, ReadsStatusHeadersAndBody)
{
    Client.SetUserAgent("TestAgent/1.0");
    THttpRequest req = THttpRequest::Get(Url("/file"));
    req.Headers = {{"X-Extra", "yes"}, {"Pragma", "no-cache"}};
    const THttpResponse r = Client.Execute(req);

    ASSERT_TRUE(r.IsSuccess()) << r.ErrorText.toStdString();
    EXPECT_EQ(r.Status, 200);
    EXPECT_EQ(r.Body, FileBody);
    EXPECT_EQ(r.ContentType(), "application/octet-stream");
    EXPECT_EQ(r.ContentLength(), FileBody.size());
    EXPECT_FALSE(r.ETag().isEmpty());
    EXPECT_EQ(r.ETag(), Server.etag(QStringLiteral("/file")));
    EXPECT_EQ(r.LastModified(), Server.lastModified(QStringLiteral("/file")));
    EXPECT_EQ(r.AcceptRanges(), "bytes");
    const test::THttpRequest sent = Server.requests().value(0);
    EXPECT_EQ(sent.method, QStringLiteral("GET"));
    EXPECT_EQ(sent.header("User-Agent"), "TestAgent/1.0");
    EXPECT_EQ(sent.header("X-Extra"), "yes");
    EXPECT_EQ(sent.header("Pragma"), "no-cache");
}

TEST_F(HttpClientTest, ErrorStatusCompletesWithItsBody)
{
    const THttpResponse r = Client.Get(Url("/missing"));
    EXPECT_TRUE(r.Completed());
    EXPECT_FALSE(r.IsSuccess());
    EXPECT_EQ(r.Status, 404);
    EXPECT_EQ(r.ErrorNo, heNone);
    EXPECT_EQ(r.Body, "<html>no such file</html>");
}

TEST_F(HttpClientTest, PostSendsBodyAndContentType)
{
    // Large enough that libcurl would otherwise wait for "100 Continue".
    const QByteArray json = "{\"reqdata\":\"" + QByteArray(5000, 'x') + "\"}";
    const THttpResponse r = Client.Post(Url("/echo"), json, "application/json; charset=UTF-8");
    ASSERT_TRUE(r.IsSuccess()) << r.ErrorText.toStdString();
    EXPECT_EQ(r.Header("X-Method"), "POST");
    EXPECT_EQ(r.ContentType(), "application/json; charset=UTF-8");
    EXPECT_EQ(r.Body, json);
    EXPECT_TRUE(Server.requests().value(0).header("Expect").isEmpty());

    const QByteArray form = FormEncode(QStringList{QStringLiteral("DATA=a+b")});
    const THttpResponse f = Client.Post(Url("/echo"), form, FormContentType);
    EXPECT_EQ(f.Body, "DATA=a%2Bb");
    EXPECT_EQ(f.ContentType(), FormContentType);
}

TEST_F(HttpClientTest, EncodesBlanksAndLettersOfTheAddress)
{
    Client.Get(Url("/echo")
               + QStringLiteral("?username=ali veli&sehir=İzmir#part"));
    EXPECT_EQ(Server.requests().value(0).target,
              QStringLiteral("/echo?username=ali%20veli&sehir=%C4%B0zmir"));
}

TEST_F(HttpClientTest, RangeRequests)
{
    const QByteArray etag = Server.etag(QStringLiteral("/file"));
    const QByteArray date = Server.lastModified(QStringLiteral("/file"));
    struct Row {
        const char* name;
        qint64 from;
        QByteArray ifRange;
        int status;
        QByteArray body;
        qint64 rangeTotal;
    };
    const Row rows[] = {
        {"plain range", 30, "", 206, FileBody.mid(30), FileBody.size()},
        {"matching etag", 30, etag, 206, FileBody.mid(30), FileBody.size()},
        {"matching date", 30, date, 206, FileBody.mid(30), FileBody.size()},
        {"changed file", 30, "\"file-v0\"", 200, FileBody, -1},
        {"beyond the end", 36, "", 416, "", FileBody.size()},
    };
    for (const Row& row : rows) {
        THttpRequest req = THttpRequest::Get(Url("/file"));
        req.RangeFrom = row.from;
        req.IfRange = row.ifRange;
        const THttpResponse r = Client.Execute(req);
        EXPECT_TRUE(r.Completed()) << row.name << " " << r.ErrorText.toStdString();
        EXPECT_EQ(r.Status, row.status) << row.name;
        EXPECT_EQ(r.Body, row.body) << row.name;
        EXPECT_EQ(r.ContentRange().Total, row.rangeTotal) << row.name;
    }
    const QList<test::THttpRequest> sent = Server.requests();
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent[0].header("Range"), "bytes=30-");
    EXPECT_TRUE(sent[0].header("If-Range").isEmpty());
    EXPECT_EQ(sent[1].header("If-Range"), etag);

    THttpRequest span = THttpRequest::Get(Url("/file"));
    span.RangeFrom = 2;
    span.RangeTo = 5;
    Client.Execute(span);
    EXPECT_EQ(Server.requests().last().header("Range"), "bytes=2-5");
}

TEST_F(HttpClientTest, FollowsRedirectToHttp)
{
    const THttpResponse r = Client.Get(Url("/old"));
    ASSERT_TRUE(r.IsSuccess()) << r.ErrorText.toStdString();
    EXPECT_EQ(r.Body, FileBody);  // the redirect's own body is not mixed in
    EXPECT_EQ(r.RedirectCount, 1);
    EXPECT_EQ(r.EffectiveUrl, Url("/file"));
    EXPECT_EQ(r.ETag(), Server.etag(QStringLiteral("/file")));
    EXPECT_FALSE(r.HasHeader("Location"));  // headers are the final response's

    Client.SetFollowRedirects(false);
    const THttpResponse stay = Client.Get(Url("/old"));
    EXPECT_EQ(stay.Status, 302);
    EXPECT_EQ(stay.Header("Location"), "/file");
}

TEST_F(HttpClientTest, RefusesBadRedirects)
{
    struct Row {
        const char* name;
        const char* path;
    };
    const Row rows[] = {{"ftp", "/to-ftp"}, {"file", "/to-file"}, {"endless", "/loop"}};
    for (const Row& row : rows) {
        THttpRequest req = THttpRequest::Get(Url(row.path));
        qint64 sunk = 0;
        req.Sink = [&](const char*, qsizetype n) {
            sunk += n;
            return true;
        };
        const THttpResponse r = Client.Execute(req);
        EXPECT_TRUE(r.Failed()) << row.name;
        EXPECT_EQ(r.ErrorNo, heProtocol) << row.name << " " << r.ErrorText.toStdString();
        EXPECT_FALSE(r.ErrorText.isEmpty()) << row.name;
        EXPECT_EQ(sunk, 0) << row.name;
    }
}

TEST_F(HttpClientTest, RefusesOtherSchemesUpFront)
{
    struct Row {
        const char* url;
        const char* text;
    };
    const Row rows[] = {
        {"ftp://127.0.0.1/file", "Only http and https"},
        {"FILE:///etc/hostname", "Only http and https"},
        {"gopher://127.0.0.1/", "Only http and https"},
        {"127.0.0.1/file", "Invalid address"},
        {"http:///file", "Invalid address"},
        {"", "Invalid address"},
    };
    for (const Row& row : rows) {
        const THttpResponse r = Client.Get(QString::fromLatin1(row.url));
        EXPECT_TRUE(r.Failed()) << row.url;
        EXPECT_EQ(r.ErrorNo, heOther) << row.url;
        EXPECT_TRUE(r.ErrorText.startsWith(QLatin1String(row.text))) << row.url << " "
                                                                    << r.ErrorText.toStdString();
    }
}

TEST_F(HttpClientTest, RefusesHeaderInjection)
{
    THttpRequest req = THttpRequest::Get(Url("/echo"));
    req.Headers = {{"X-Name", "a\r\nX-Evil: 1"}};
    EXPECT_EQ(Client.Execute(req).ErrorNo, heOther);
    req.Headers.clear();
    req.RangeFrom = 1;
    req.IfRange = "\"x\"\nX-Evil: 1";
    EXPECT_EQ(Client.Execute(req).ErrorNo, heOther);
    EXPECT_TRUE(Server.requests().isEmpty());
}

TEST_F(HttpClientTest, KeepsCookiesBetweenRequests)
{
    ASSERT_TRUE(Client.Get(Url("/login")).IsSuccess());
    EXPECT_EQ(Client.Get(Url("/echo")).Header("X-Cookie"), "session=abc123");
    ASSERT_EQ(Client.Cookies().size(), 1);
    EXPECT_TRUE(Client.Cookies().first().endsWith("session\tabc123"));

    THttpClient other;
    EXPECT_TRUE(other.Get(Url("/echo")).Header("X-Cookie").isEmpty());

    Client.ClearCookies();
    EXPECT_TRUE(Client.Cookies().isEmpty());
    EXPECT_TRUE(Client.Get(Url("/echo")).Header("X-Cookie").isEmpty());
}

TEST_F(HttpClientTest, SinkTakesSuccessBodyOnly)
{
    struct Row {
        const char* name;
        const char* path;
        int status;
        QByteArray sunk;
        qsizetype bodySize;
        bool truncated;
    };
    const Row rows[] = {
        {"success", "/file", 200, FileBody, 0, false},
        {"error page", "/missing", 404, "", 25, false},
        {"huge error page", "/huge-error", 500, "", THttpClient::MaxErrorBodySize, true},
    };
    for (const Row& row : rows) {
        QByteArray sunk;
        QList<QPair<qint64, qint64>> progress;
        THttpRequest req = THttpRequest::Get(Url(row.path));
        req.Sink = [&](const char* data, qsizetype n) {
            sunk.append(data, n);
            return true;
        };
        req.OnProgress = [&](qint64 received, qint64 total) { progress.append({received, total}); };
        const THttpResponse r = Client.Execute(req);
        EXPECT_TRUE(r.Completed()) << row.name << " " << r.ErrorText.toStdString();
        EXPECT_EQ(r.Status, row.status) << row.name;
        EXPECT_EQ(sunk, row.sunk) << row.name;
        EXPECT_EQ(r.SinkBytes, row.sunk.size()) << row.name;
        EXPECT_EQ(r.Body.size(), row.bodySize) << row.name;
        EXPECT_EQ(r.BodyTruncated, row.truncated) << row.name;
        if (row.status == 200) {
            ASSERT_GE(progress.size(), 2) << row.name;
            EXPECT_EQ(progress.first(), qMakePair(qint64(0), qint64(FileBody.size())));
            EXPECT_EQ(progress.last(), qMakePair(qint64(FileBody.size()), qint64(FileBody.size())));
        } else {
            EXPECT_TRUE(progress.isEmpty()) << row.name;
        }
    }
}

TEST_F(HttpClientTest, FailingSinkFailsTheTransfer)
{
    THttpRequest req = THttpRequest::Get(Url("/file"));
    req.Sink = [](const char*, qsizetype) { return false; };
    const THttpResponse r = Client.Execute(req);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.ErrorNo, heOther);
}

TEST(HttpClientBoundsTest, EveryTransferHasTimeouts)
{
    THttpClient client;
    EXPECT_EQ(client.ConnectTimeout(), THttpClient::DefaultConnectTimeoutMs);
    EXPECT_EQ(client.ReadTimeout(), THttpClient::DefaultReadTimeoutMs);
    client.SetConnectTimeout(5000);
    client.SetReadTimeout(5000);
    EXPECT_EQ(client.ConnectTimeout(), 5000);
    client.SetConnectTimeout(0);
    client.SetReadTimeout(-1);
    EXPECT_EQ(client.ConnectTimeout(), THttpClient::DefaultConnectTimeoutMs);
    EXPECT_EQ(client.ReadTimeout(), THttpClient::DefaultReadTimeoutMs);
    // Below 1 KiB a second over a minute a transfer ends, however steadily its bytes come.
    EXPECT_EQ(client.MinBytesPerSecond(), 1024);
    EXPECT_EQ(client.MinSpeedSeconds(), 60);
    client.SetMinSpeed(10, 2);
    EXPECT_EQ(client.MinBytesPerSecond(), 10);
    EXPECT_EQ(client.MinSpeedSeconds(), 2);
    client.SetMinSpeed(0, -1);
    EXPECT_EQ(client.MinBytesPerSecond(), THttpClient::DefaultMinBytesPerSecond);
    EXPECT_EQ(client.MinSpeedSeconds(), THttpClient::DefaultMinSpeedSeconds);
}

TEST(HttpClientSocketTest, RefusedConnectionIsSocketError)
{
    // A port that was just free and has no listener.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);

    THttpClient client;
    const THttpResponse r =
        client.Get(QStringLiteral("http://127.0.0.1:%1/file").arg(ntohs(addr.sin_port)));
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.ErrorNo, heSocket);
    EXPECT_EQ(r.Failure, hfRefused);
    EXPECT_FALSE(r.ErrorText.isEmpty());
}

TEST_F(HttpClientTest, StalledPeerEndsAsSocketError)
{
    Client.SetReadTimeout(300);
    for (const char* path : {"/stall", "/stall-mid-body"}) {
        QByteArray sunk;
        THttpRequest req = THttpRequest::Get(Url(path));
        req.Sink = [&](const char* data, qsizetype n) {
            sunk.append(data, n);
            return true;
        };
        QElapsedTimer timer;
        timer.start();
        const THttpResponse r = Client.Execute(req);
        EXPECT_TRUE(r.Failed()) << path;
        EXPECT_EQ(r.ErrorNo, heSocket) << path << " " << r.ErrorText.toStdString();
        EXPECT_EQ(r.Failure, hfTimedOut) << path;
        // The bound holds: well before a default time-out would have ended it.
        EXPECT_LT(timer.elapsed(), 15000) << path;
        // What came before the stall stays with the caller, for a resume.
        EXPECT_EQ(sunk, path == QByteArray("/stall") ? QByteArray() : FileBody.left(10)) << path;
    }
}

TEST_F(HttpClientTest, QuietBodyIsToldOncePerStretchBeforeTheReadTimeOut)
{
    // Ten bytes, then nothing: the caller hears of the quiet once, with every byte already sunk,
    // and the transfer still ends by its read time-out.
    Client.SetReadTimeout(1500);
    QByteArray sunk;
    QList<QByteArray> heard;
    THttpRequest req = THttpRequest::Get(Url("/stall-mid-body"));
    req.Sink = [&](const char* data, qsizetype n) {
        sunk.append(data, n);
        return true;
    };
    req.QuietMs = 200;
    req.OnQuiet = [&] { heard << sunk; };
    const THttpResponse r = Client.Execute(req);
    EXPECT_EQ(r.Failure, hfTimedOut) << r.ErrorText.toStdString();
    EXPECT_EQ(heard, QList<QByteArray>{FileBody.left(10)});

    // Without a body under way there is nothing to tell.
    heard.clear();
    req = THttpRequest::Get(Url("/stall"));
    req.QuietMs = 200;
    req.OnQuiet = [&] { heard << QByteArray(); };
    EXPECT_EQ(Client.Execute(req).Failure, hfTimedOut);
    EXPECT_TRUE(heard.isEmpty());
}

TEST_F(HttpClientTest, TricklingPeerEndsBelowTheSpeedFloor)
{
    Client.SetMinSpeed(1024, 1);
    QByteArray sunk;
    THttpRequest req = THttpRequest::Get(Url("/trickle"));
    req.Sink = [&](const char* data, qsizetype n) {
        sunk.append(data, n);
        return true;
    };
    const THttpResponse r = Client.Execute(req);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.ErrorNo, heSocket);
    EXPECT_EQ(r.ErrorText, "Transfer too slow: less than 1024 bytes per second on average over 1 s");
    EXPECT_EQ(r.Failure, hfTooSlow);
    // It ended long before the peer would have: what came stays for a resume.
    EXPECT_GT(sunk.size(), 0);
    EXPECT_LT(sunk.size(), FileBody.size());
    EXPECT_EQ(sunk, FileBody.left(sunk.size()));
}

TEST_F(HttpClientTest, SlowButSteadyTransferAboveTheFloorCompletes)
{
    const QByteArray data(36 * 1024, 'd');
    Server.setFile(QStringLiteral("/steady"), data);
    Server.setThrottle(QStringLiteral("/steady"), 24 * 1024);
    Client.SetMinSpeed(1024, 1);
    const THttpResponse r = Client.Get(Url("/steady"));
    EXPECT_TRUE(r.IsSuccess()) << r.ErrorText.toStdString();
    EXPECT_EQ(r.Body, data);
}

TEST_F(HttpClientTest, BodyStartTellsTheHeadOfASuccessOnly)
{
    struct Row {
        const char* name;
        const char* path;
        qint64 rangeFrom;
        QList<int> seen;  // statuses the hook was told
    };
    Server.setResponse(QStringLiteral("/empty"), 200, QByteArray(), {{"ETag", "\"e\""}});
    const Row rows[] = {
        {"whole", "/file", -1, {200}},
        {"range", "/file", 10, {206}},
        {"empty body", "/empty", -1, {200}},
        {"error page", "/missing", -1, {}},
    };
    for (const Row& row : rows) {
        QList<int> seen;
        QByteArray etag;
        THttpRequest req = THttpRequest::Get(Url(row.path));
        req.RangeFrom = row.rangeFrom;
        req.Sink = [](const char*, qsizetype) { return true; };
        req.OnBodyStart = [&](const THttpResponse& head) {
            seen << head.Status;
            etag = head.ETag();
            return true;
        };
        const THttpResponse r = Client.Execute(req);
        EXPECT_TRUE(r.Completed()) << row.name;
        EXPECT_EQ(seen, row.seen) << row.name;
        if (!row.seen.isEmpty()) {
            EXPECT_EQ(etag, r.ETag()) << row.name;
            EXPECT_FALSE(etag.isEmpty()) << row.name;
        }
    }
    // A receiver that cannot take the body fails the transfer before a byte is sunk.
    qint64 sunk = 0;
    THttpRequest req = THttpRequest::Get(Url("/file"));
    req.Sink = [&](const char*, qsizetype n) {
        sunk += n;
        return true;
    };
    req.OnBodyStart = [](const THttpResponse&) { return false; };
    const THttpResponse r = Client.Execute(req);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.ErrorNo, heOther);
    EXPECT_EQ(sunk, 0);
}

TEST_F(HttpClientTest, AbortFromAnotherThread)
{
    std::promise<void> firstBytes;
    bool signalled = false;
    THttpRequest req = THttpRequest::Get(Url("/stall-mid-body"));
    req.Sink = [&](const char*, qsizetype) {
        if (!std::exchange(signalled, true))
            firstBytes.set_value();
        return true;
    };
    std::thread stopper([&] {
        firstBytes.get_future().wait();
        Client.Abort();
    });
    const THttpResponse r = Client.Execute(req);  // default time-outs: only Abort ends it soon
    stopper.join();
    EXPECT_TRUE(r.Aborted()) << r.ErrorText.toStdString();
    EXPECT_EQ(r.ErrorNo, heNone);
    EXPECT_EQ(r.SinkBytes, 10);

    // A stop stays until it is taken back, so one that comes between two requests is not lost.
    EXPECT_TRUE(Client.Get(Url("/file")).Aborted());
    EXPECT_EQ(Server.requests().size(), 1);
    Client.ResetAbort();
    EXPECT_TRUE(Client.Get(Url("/file")).IsSuccess());
}

TEST_F(HttpClientTest, ClientsRunOnSeveralThreads)
{
    constexpr int Threads = 4;
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i) {
        threads.emplace_back([&] {
            THttpClient client;
            for (int k = 0; k < 5; ++k)
                if (client.Get(Url("/file")).Body == FileBody)
                    ++good;
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(good.load(), Threads * 5);
}

}  // namespace
}  // namespace vt::http
