#pragma once
// Loopback HTTP and HTTPS servers for tests that talk to a peer. They listen on 127.0.0.1 only, on
// an ephemeral port, and answer on threads of their own, so a test may block its main thread in a
// synchronous client call or pump its event loop while the server answers.
//
// Every connection is closed after one answer ("Connection: close"). A path is matched without its
// query, exactly as it appears on the request line (no percent-decoding). What a path serves (a
// file, a page, a fixed answer, a redirect, a handler) and how it misbehaves (fail, throttle, drop,
// stall, ignore Range) are set apart: setting one keeps the other.

#include "tests/support/testcert.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

struct ssl_ctx_st;

namespace vt::test {

using THttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// One request as the server read it, body included.
struct THttpRequest {
    QString method;       // "GET", "POST", ...
    QString target;       // the request line's target as sent ("/api/x?a=1")
    QString path;         // the target without its query ("/api/x")
    QString query;        // what follows "?", without it; empty when there is none
    THttpHeaders headers; // in the order received
    QByteArray body;      // Content-Length or chunked body, decoded

    // The first value of the named header, matched without case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    // True when the named header was sent, matched without case.
    bool hasHeader(const QByteArray& name) const;
};

// A handler's answer; Content-Length and "Connection: close" are added unless given.
struct THttpResponse {
    int status = 200;
    THttpHeaders headers;
    QByteArray body;
};

// Answers one request; called on a server thread, so it must guard what it shares with the test.
// A std::exception it throws is answered with 500 and the exception's text.
using THttpHandler = std::function<THttpResponse(const THttpRequest&)>;

class TLoopbackHttpServer {
public:
    // Starts listening at once; see isListening().
    TLoopbackHttpServer();
    // Stops the server (see stop()).
    virtual ~TLoopbackHttpServer();

    TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
    TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

    // True while the server accepts connections.
    bool isListening() const;
    // Why the server could not start; empty when it did.
    QString errorString() const;
    // The port on 127.0.0.1; 0 when the server could not start.
    quint16 port() const;
    // "http://127.0.0.1:<port>" (or "https://..."), without a trailing slash.
    QString baseUrl() const;
    // baseUrl() followed by path, which should start with "/".
    QString url(const QString& path) const;
    // Closes the listener and every connection, stalled ones included, and waits for the server's
    // threads to end. Returns promptly whatever the peers do; later calls do nothing.
    void stop();

    // --- What a path serves; each replaces the path's earlier content -----------------------

    // Serves bytes with ETag (from the content) and Last-Modified (lastModified, or now; a new
    // content of the same path never gets an older or equal date), Accept-Ranges and Range.
    void setFile(const QString& path, const QByteArray& data, const QDateTime& lastModified = {});
    // Serves a file from disk, read in pieces at each request (never held whole); its validators
    // come from its size and modification time at that request. A missing file answers 404.
    void setDiskFile(const QString& path, const QString& fileName);
    // Answers 200 with "Content-Type: text/html; charset=utf-8" and the page, Range or not.
    void setHtml(const QString& path, const QByteArray& html);
    // Answers every request with this status, body and headers.
    void setResponse(const QString& path, int status, const QByteArray& body,
                     const THttpHeaders& headers = {});
    // Answers with a redirect (301, 302, 303, 307 or 308) to location, absolute or relative.
    void setRedirect(const QString& path, const QString& location, int status = 302);
    // Answers every request of the path, whatever its method, through handler.
    void setHandler(const QString& path, THttpHandler handler);
    // Forgets the path's content (it answers 404 again); its behaviours stay.
    void removePath(const QString& path);

    // --- How a path misbehaves; each applies to any content, even none ----------------------

    // When ignore, Range and If-Range are ignored (always 200 with the whole body) and no
    // Accept-Ranges is sent, as by a server that cannot serve ranges.
    void setIgnoreRange(const QString& path, bool ignore = true);
    // The next count requests of the path are answered with status and body instead; checked
    // before every other behaviour.
    void setFailFirst(const QString& path, int count, int status = 500, const QByteArray& body = {});
    // Sends the body at no more than bytesPerSecond (0 lifts the limit).
    void setThrottle(const QString& path, qint64 bytesPerSecond);
    // Sends the body in pieces of chunkBytes with a pause of delayMs before each but the first
    // (chunkBytes 0 lifts it).
    void setChunkDelay(const QString& path, qint64 chunkBytes, int delayMs);
    // Sends the head (with the full Content-Length) and bodyBytes of the body, then closes the
    // connection without a TLS close. Applies to the next times requests (-1: to every one).
    void setDropAfter(const QString& path, qint64 bodyBytes, int times = -1);
    // Reads the request and then sends nothing until the server stops. Applies to the next times
    // requests (-1: to every one).
    void setStall(const QString& path, int times = -1);
    // Sends the head and bodyBytes of the body, then nothing until the server stops. Applies to
    // the next times requests (-1: to every one).
    void setStallAfter(const QString& path, qint64 bodyBytes, int times = -1);
    // Lifts every behaviour of the path; its content stays.
    void clearBehaviours(const QString& path);

    // --- Validators of a file path, as the server sends them --------------------------------

    // The quoted ETag of the path's file now; empty when the path serves no file.
    QByteArray etag(const QString& path) const;
    // The Last-Modified value of the path's file now; empty when the path serves no file.
    QByteArray lastModified(const QString& path) const;

    // --- The request log --------------------------------------------------------------------

    // Every request read so far, oldest first.
    QList<THttpRequest> requests() const;
    // The requests read so far for one path, oldest first.
    QList<THttpRequest> requests(const QString& path) const;
    // How many requests were read for one path.
    int requestCount(const QString& path) const;
    // Forgets the log and the counts.
    void clearLog();
    // Waits until at least count requests were read for path, pumping the calling thread's events
    // meanwhile; false when timeoutMs passed first.
    bool waitForRequestCount(const QString& path, int count, int timeoutMs = 10000) const;

protected:
    // A server over TLS with the given context, which it takes over; with nullptr it does not
    // start.
    explicit TLoopbackHttpServer(ssl_ctx_st* tlsContext);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The same server over TLS 1.2 or newer, presenting a self-signed certificate.
class TLoopbackHttpsServer : public TLoopbackHttpServer {
public:
    // Serves with cert (by default the process's shared test certificate).
    explicit TLoopbackHttpsServer(const TTestCertificate& cert = SharedTestCertificate());

    // The certificate file a client must be given as its CA file to trust this server.
    QString caFile() const;

private:
    QString FCaFile;
};

}  // namespace vt::test
