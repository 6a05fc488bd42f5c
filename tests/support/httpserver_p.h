#pragma once
// What the loopback HTTP server's files share: what a path serves and how it misbehaves, what one
// request gets, and the server's private part that reads and answers the requests.
// Only the server's own files include this header.

#include "tests/support/httpserver.h"
#include "tests/support/loopbacksocket.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>

#include <openssl/ssl.h>

#include <mutex>

namespace vt::test {

namespace httpimpl {

using detail::Clock;
using detail::TLoopbackListener;
using detail::TReader;
using detail::TTransport;
using detail::TTlsTransport;

// What a path serves.
struct TContent {
    enum Kind { None, Memory, Disk, Html, Fixed, Redirect, Handler };
    Kind kind = None;
    QByteArray data;          // Memory, Html, Fixed
    QByteArray etag;          // Memory
    QByteArray lastModified;  // Memory, as sent
    QDateTime modifiedAt;     // Memory, to keep a path's dates increasing
    QString fileName;         // Disk
    int status = 200;         // Fixed, Redirect
    THttpHeaders headers;     // Fixed, Redirect
    THttpHandler handler;     // Handler
};

// How a path misbehaves. A count of times is -1 for every request, 0 when used up.
struct TBehaviour {
    bool ignoreRange = false;
    int failCount = 0;
    int failStatus = 500;
    QByteArray failBody;
    qint64 bytesPerSecond = 0;
    qint64 chunkBytes = 0;
    int chunkDelayMs = 0;
    qint64 dropAfter = -1;
    int dropTimes = 0;
    int stallTimes = 0;
    qint64 stallAfter = -1;
    int stallAfterTimes = 0;
};

struct TEntry {
    TContent content;
    TBehaviour behaviour;
};

// What one request gets: the path's content and the behaviours that apply to this request.
struct TPlan {
    TContent content;
    bool ignoreRange = false;
    bool fail = false;
    int failStatus = 500;
    QByteArray failBody;
    qint64 bytesPerSecond = 0;
    qint64 chunkBytes = 0;
    int chunkDelayMs = 0;
    qint64 dropAfter = -1;
    bool stallHead = false;
    qint64 stallAfter = -1;
};

enum class TOutcome { Done, Dropped, Stopped, Failed };

// The Last-Modified form of a time: "Sun, 06 Nov 1994 08:49:37 GMT".
QByteArray HttpDate(const QDateTime& t);

// True when headers hold the named one, matched without case.
bool HasHeader(const THttpHeaders& headers, const QByteArray& name);

enum class TRange { Invalid, Unsatisfiable, Ok };

// One "bytes=" range of a body of size bytes. Forms the server does not serve (other units,
// several ranges) count as invalid, which makes the whole body go out, as the protocol allows.
TRange ParseRange(const QByteArray& value, qint64 size, qint64* first, qint64* last);

// Reads one request. Returns 0 when it was read whole, -1 when the peer went away (nothing to
// answer), or the status to answer a request the server does not take.
int ReadRequest(TReader& r, TTransport& t, THttpRequest* req);

// The body of an answer: bytes in memory or an open file read piece by piece.
struct TBody {
    QByteArray data;
    QFile* file = nullptr;

    // The n bytes at offset, pointing into data or read into scratch; nullptr when unreadable.
    const char* Piece(qint64 offset, qint64 n, QByteArray* scratch) const
    {
        if (!file)
            return data.constData() + offset;
        scratch->resize(n);
        if (!file->seek(offset))
            return nullptr;
        qint64 got = 0;
        while (got < n) {
            const qint64 r = file->read(scratch->data() + got, n - got);
            if (r <= 0)
                return nullptr;
            got += r;
        }
        return scratch->constData();
    }
};

}  // namespace httpimpl

// The server's files call these parts by their short names.
using namespace httpimpl;

struct TLoopbackHttpServer::Private {
    explicit Private(SSL_CTX* ctx, bool tls) : tlsContext(ctx), tls(tls), m(listener.m) {}
    ~Private()
    {
        listener.Stop();
        SSL_CTX_free(tlsContext);
    }

    void Start();
    void Serve(int fd);
    TPlan TakePlan(const THttpRequest& req);
    TOutcome Respond(TTransport& t, const THttpRequest& req, const TPlan& plan);
    TOutcome ServeFile(TTransport& t, const THttpRequest& req, const TPlan& plan);
    TOutcome Send(TTransport& t, const THttpRequest& req, const TPlan* plan, int status,
                  THttpHeaders headers, const TBody& body, qint64 offset, qint64 length);
    // Waits until the time comes (true) or the server stops (false).
    bool WaitUntil(Clock::time_point when) { return listener.WaitUntil(when); }
    void WaitForStop() { listener.WaitForStop(); }

    SSL_CTX* const tlsContext;
    const bool tls;
    QString error;
    TLoopbackListener listener{"vt-http"};

    // The listener's lock guards what follows; its condition is notified when a request is logged.
    std::mutex& m;
    QHash<QString, TEntry> entries;
    QList<THttpRequest> log;
    QHash<QString, int> counts;
};

}  // namespace vt::test
