#include "tests/support/httpserver.h"

#include "tests/support/loopbacksocket.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <openssl/ssl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <exception>
#include <mutex>

namespace vt::test {

namespace {

using detail::Clock;
using detail::TLoopbackListener;
using detail::TReader;
using detail::TTransport;
using detail::TTlsTransport;

constexpr qint64 kMaxHead = 64 * 1024;          // request line and headers together
constexpr qint64 kMaxBody = 64 * 1024 * 1024;   // a request body, decoded
constexpr qint64 kPiece = 256 * 1024;           // what one write sends when nothing throttles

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

bool Consume(int& times)
{
    if (times == 0)
        return false;
    if (times > 0)
        --times;
    return true;
}

QByteArray HttpDate(const QDateTime& t)
{
    return QLocale::c()
        .toString(t.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

QByteArray Reason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Content Too Large";
    case 416: return "Range Not Satisfiable";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

bool HasHeader(const THttpHeaders& headers, const QByteArray& name)
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
        return h.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

// A decimal number of digits only (no sign, no spaces); -1 when it is none or too big.
qint64 ParseDigits(const QByteArray& s)
{
    if (s.isEmpty() || s.size() > 18)
        return -1;
    qint64 v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

enum class TRange { Invalid, Unsatisfiable, Ok };

// One "bytes=" range of a body of size bytes. Forms the server does not serve (other units,
// several ranges) count as invalid, which makes the whole body go out, as the protocol allows.
TRange ParseRange(const QByteArray& value, qint64 size, qint64* first, qint64* last)
{
    const QByteArray v = value.trimmed();
    if (!v.toLower().startsWith("bytes="))
        return TRange::Invalid;
    const QByteArray rangeSet = v.mid(6).trimmed();
    const qsizetype dash = rangeSet.indexOf('-');
    if (dash < 0 || rangeSet.contains(','))
        return TRange::Invalid;
    const QByteArray a = rangeSet.left(dash).trimmed();
    const QByteArray b = rangeSet.mid(dash + 1).trimmed();
    if (a.isEmpty()) {
        const qint64 n = ParseDigits(b);
        if (n < 0)
            return TRange::Invalid;
        if (n == 0 || size == 0)
            return TRange::Unsatisfiable;
        *first = std::max<qint64>(0, size - n);
        *last = size - 1;
        return TRange::Ok;
    }
    const qint64 from = ParseDigits(a);
    const qint64 to = b.isEmpty() ? LLONG_MAX : ParseDigits(b);
    if (from < 0 || to < 0 || to < from)
        return TRange::Invalid;
    if (from >= size)
        return TRange::Unsatisfiable;
    *first = from;
    *last = std::min(to, size - 1);
    return TRange::Ok;
}

// Reads one request. Returns 0 when it was read whole, -1 when the peer went away (nothing to
// answer), or the status to answer a request the server does not take.
int ReadRequest(TReader& r, TTransport& t, THttpRequest* req)
{
    QByteArray line;
    int blank = 0;
    do {  // empty lines before a request are allowed
        if (!r.Line(&line, kMaxHead))
            return r.TooLong() ? 431 : -1;
    } while (line.isEmpty() && ++blank < 8);
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty()
        || !parts[2].startsWith("HTTP/1."))
        return 400;
    req->method = QString::fromLatin1(parts[0]);
    req->target = QString::fromLatin1(parts[1]);

    qint64 headBytes = line.size();
    for (;;) {
        if (!r.Line(&line, kMaxHead - headBytes))
            return r.TooLong() ? 431 : -1;
        headBytes += line.size() + 2;
        if (line.isEmpty())
            break;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).contains(' ') || line.left(colon).contains('\t'))
            return 400;
        req->headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }

    QString rest = req->target;
    if (rest.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || rest.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'), rest.indexOf(QLatin1String("//")) + 2);
        rest = slash < 0 ? QStringLiteral("/") : rest.mid(slash);
    }
    const qsizetype q = rest.indexOf(QLatin1Char('?'));
    req->path = q < 0 ? rest : rest.left(q);
    req->query = q < 0 ? QString() : rest.mid(q + 1);

    const QByteArray te = req->header("Transfer-Encoding").toLower();
    const bool chunked = te.contains("chunked");
    if (!te.isEmpty() && !chunked)
        return 501;
    qint64 length = 0;
    if (!chunked && req->hasHeader("Content-Length")) {
        length = ParseDigits(req->header("Content-Length"));
        if (length < 0)
            return 400;
        if (length > kMaxBody)
            return 413;
    }
    if ((chunked || length > 0) && req->header("Expect").toLower() == "100-continue") {
        static const QByteArray cont = "HTTP/1.1 100 Continue\r\n\r\n";
        if (!t.Write(cont.constData(), cont.size()))
            return -1;
    }
    if (!chunked)
        return r.Exact(length, &req->body) ? 0 : -1;

    for (;;) {
        if (!r.Line(&line, 1024))
            return r.TooLong() ? 400 : -1;
        const qsizetype semi = line.indexOf(';');
        bool ok = false;
        const qint64 size = (semi < 0 ? line : line.left(semi)).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return 400;
        if (size == 0)
            break;
        if (req->body.size() + size > kMaxBody)
            return 413;
        if (!r.Exact(size, &req->body) || !r.Line(&line, 2))
            return -1;
        if (!line.isEmpty())
            return 400;
    }
    for (;;) {  // trailers, read and dropped
        if (!r.Line(&line, kMaxHead))
            return -1;
        if (line.isEmpty())
            return 0;
    }
}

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

}  // namespace

QByteArray THttpRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool THttpRequest::hasHeader(const QByteArray& name) const
{
    return HasHeader(headers, name);
}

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

void TLoopbackHttpServer::Private::Start()
{
    if (tls && !tlsContext) {
        error = QStringLiteral("the TLS context could not be made from the certificate");
        return;
    }
    if (!listener.Start([this](int fd) { Serve(fd); }))
        error = listener.Error();
}

void TLoopbackHttpServer::Private::Serve(int fd)
{
    std::unique_ptr<TTransport> t = tls ? std::make_unique<TTlsTransport>(fd, tlsContext)
                                        : std::make_unique<TTransport>(fd);
    if (!t->Handshake())
        return;
    TReader reader(*t);
    THttpRequest req;
    const int bad = ReadRequest(reader, *t, &req);
    if (bad < 0)
        return;
    TOutcome outcome;
    if (bad > 0) {
        outcome = Send(*t, req, nullptr, bad, {{"Content-Type", "text/plain"}}, {Reason(bad), nullptr},
                       0, Reason(bad).size());
    } else {
        outcome = Respond(*t, req, TakePlan(req));
    }
    if (outcome == TOutcome::Done)
        t->CloseGracefully();
}

TPlan TLoopbackHttpServer::Private::TakePlan(const THttpRequest& req)
{
    TPlan plan;
    {
        std::lock_guard<std::mutex> lock(m);
        log.append(req);
        ++counts[req.path];
        auto it = entries.find(req.path);
        if (it != entries.end()) {
            plan.content = it->content;
            TBehaviour& b = it->behaviour;
            plan.ignoreRange = b.ignoreRange;
            plan.bytesPerSecond = b.bytesPerSecond;
            plan.chunkBytes = b.chunkBytes;
            plan.chunkDelayMs = b.chunkDelayMs;
            if (b.failCount > 0) {
                --b.failCount;
                plan.fail = true;
                plan.failStatus = b.failStatus;
                plan.failBody = b.failBody;
            } else {
                plan.stallHead = Consume(b.stallTimes);
                plan.stallAfter = Consume(b.stallAfterTimes) ? b.stallAfter : -1;
                plan.dropAfter = Consume(b.dropTimes) ? b.dropAfter : -1;
            }
        }
    }
    listener.changed.notify_all();
    return plan;
}

TOutcome TLoopbackHttpServer::Private::Respond(TTransport& t, const THttpRequest& req,
                                               const TPlan& plan)
{
    if (plan.fail) {
        return Send(t, req, nullptr, plan.failStatus, {{"Content-Type", "text/plain"}},
                    {plan.failBody, nullptr}, 0, plan.failBody.size());
    }
    if (plan.stallHead) {
        WaitForStop();
        return TOutcome::Stopped;
    }
    const TContent& c = plan.content;
    switch (c.kind) {
    case TContent::None: {
        const QByteArray body = "Not Found";
        return Send(t, req, &plan, 404, {{"Content-Type", "text/plain"}}, {body, nullptr}, 0,
                    body.size());
    }
    case TContent::Memory:
    case TContent::Disk:
        return ServeFile(t, req, plan);
    case TContent::Html:
        return Send(t, req, &plan, 200, {{"Content-Type", "text/html; charset=utf-8"}},
                    {c.data, nullptr}, 0, c.data.size());
    case TContent::Fixed:
    case TContent::Redirect:
        return Send(t, req, &plan, c.status, c.headers, {c.data, nullptr}, 0, c.data.size());
    case TContent::Handler: {
        THttpResponse r;
        try {
            r = c.handler(req);
        } catch (const std::exception& e) {
            // An exception would end the whole test binary on this thread; the client sees it.
            r = THttpResponse{500, {{"Content-Type", "text/plain"}}, e.what()};
        }
        return Send(t, req, &plan, r.status, r.headers, {r.body, nullptr}, 0, r.body.size());
    }
    }
    return TOutcome::Failed;
}

TOutcome TLoopbackHttpServer::Private::ServeFile(TTransport& t, const THttpRequest& req,
                                                 const TPlan& plan)
{
    const TContent& c = plan.content;
    TBody body;
    QFile file;
    qint64 size = 0;
    QByteArray etag, lastModified;
    if (c.kind == TContent::Disk) {
        file.setFileName(c.fileName);
        const QFileInfo fi(c.fileName);
        if (!fi.isFile() || !file.open(QIODevice::ReadOnly)) {
            const QByteArray text = "Not Found";
            return Send(t, req, &plan, 404, {{"Content-Type", "text/plain"}}, {text, nullptr}, 0,
                        text.size());
        }
        size = file.size();
        const QDateTime mtime = fi.lastModified();
        etag = '"' + QByteArray::number(mtime.toMSecsSinceEpoch(), 16) + '-'
               + QByteArray::number(size, 16) + '"';
        lastModified = HttpDate(mtime);
        body.file = &file;
    } else {
        body.data = c.data;
        size = c.data.size();
        etag = c.etag;
        lastModified = c.lastModified;
    }

    if (req.method != QLatin1String("GET") && req.method != QLatin1String("HEAD")) {
        const QByteArray text = "Method Not Allowed";
        return Send(t, req, &plan, 405, {{"Allow", "GET, HEAD"}, {"Content-Type", "text/plain"}},
                    {text, nullptr}, 0, text.size());
    }

    THttpHeaders headers{{"Content-Type", "application/octet-stream"},
                         {"ETag", etag},
                         {"Last-Modified", lastModified}};
    if (!plan.ignoreRange)
        headers.emplace_back("Accept-Ranges", "bytes");
    const QByteArray range = req.header("Range");
    if (plan.ignoreRange || range.isEmpty())
        return Send(t, req, &plan, 200, headers, body, 0, size);

    // If-Range holds an ETag or a date; only an exact, strong match keeps the range.
    const QByteArray ifRange = req.header("If-Range");
    if (!ifRange.isEmpty() && ifRange != etag && ifRange != lastModified)
        return Send(t, req, &plan, 200, headers, body, 0, size);

    qint64 first = 0, last = 0;
    switch (ParseRange(range, size, &first, &last)) {
    case TRange::Invalid:
        return Send(t, req, &plan, 200, headers, body, 0, size);
    case TRange::Unsatisfiable:
        headers.emplace_back("Content-Range", "bytes */" + QByteArray::number(size));
        return Send(t, req, &plan, 416, headers, {}, 0, 0);
    case TRange::Ok:
        break;
    }
    headers.emplace_back("Content-Range", "bytes " + QByteArray::number(first) + '-'
                                              + QByteArray::number(last) + '/'
                                              + QByteArray::number(size));
    return Send(t, req, &plan, 206, headers, body, first, last - first + 1);
}

TOutcome TLoopbackHttpServer::Private::Send(TTransport& t, const THttpRequest& req,
                                            const TPlan* plan, int status, THttpHeaders headers,
                                            const TBody& body, qint64 offset, qint64 length)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + Reason(status) + "\r\n";
    if (!HasHeader(headers, "Content-Length"))
        headers.emplace_back("Content-Length", QByteArray::number(length));
    if (!HasHeader(headers, "Connection"))
        headers.emplace_back("Connection", "close");
    for (const auto& h : headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "\r\n";
    if (!t.Write(head.constData(), head.size()))
        return TOutcome::Failed;

    const qint64 toSend = req.method == QLatin1String("HEAD") ? 0 : length;
    const qint64 dropAfter = plan ? plan->dropAfter : -1;
    const qint64 stallAfter = plan ? plan->stallAfter : -1;
    qint64 limit = toSend;
    if (dropAfter >= 0)
        limit = std::min(limit, dropAfter);
    if (stallAfter >= 0)
        limit = std::min(limit, stallAfter);

    const qint64 bps = plan ? plan->bytesPerSecond : 0;
    const qint64 chunkBytes = plan ? plan->chunkBytes : 0;
    qint64 piece = kPiece;
    if (chunkBytes > 0)
        piece = chunkBytes;
    else if (bps > 0)
        piece = std::clamp<qint64>(bps / 20, 1, kPiece);  // about twenty pieces a second

    const Clock::time_point start = Clock::now();
    QByteArray scratch;
    for (qint64 sent = 0; sent < limit;) {
        if (bps > 0) {
            const auto due = start + std::chrono::nanoseconds(
                                         qint64(double(sent) * 1e9 / double(bps)));
            if (!WaitUntil(due))
                return TOutcome::Stopped;
        } else if (chunkBytes > 0 && sent > 0) {
            if (!WaitUntil(Clock::now() + std::chrono::milliseconds(plan->chunkDelayMs)))
                return TOutcome::Stopped;
        }
        const qint64 n = std::min(piece, limit - sent);
        const char* p = body.Piece(offset + sent, n, &scratch);
        if (!p || !t.Write(p, n))
            return TOutcome::Failed;
        sent += n;
    }
    if (stallAfter >= 0) {
        WaitForStop();
        return TOutcome::Stopped;
    }
    if (dropAfter >= 0 && dropAfter < toSend)
        return TOutcome::Dropped;
    return TOutcome::Done;
}

TLoopbackHttpServer::TLoopbackHttpServer() : d(std::make_unique<Private>(nullptr, false))
{
    d->Start();
}

TLoopbackHttpServer::TLoopbackHttpServer(ssl_ctx_st* tlsContext)
    : d(std::make_unique<Private>(tlsContext, true))
{
    d->Start();
}

TLoopbackHttpServer::~TLoopbackHttpServer()
{
    stop();
}

bool TLoopbackHttpServer::isListening() const
{
    return d->listener.Listening();
}

QString TLoopbackHttpServer::errorString() const
{
    return d->error;
}

quint16 TLoopbackHttpServer::port() const
{
    return d->listener.Port();
}

QString TLoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(d->tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(d->listener.Port());
}

QString TLoopbackHttpServer::url(const QString& path) const
{
    return baseUrl() + path;
}

void TLoopbackHttpServer::stop()
{
    d->listener.Stop();
}

void TLoopbackHttpServer::setFile(const QString& path, const QByteArray& data,
                                  const QDateTime& lastModified)
{
    TContent c;
    c.kind = TContent::Memory;
    c.data = data;
    c.etag = '"' + QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(32)
             + '"';
    QDateTime when = (lastModified.isValid() ? lastModified : QDateTime::currentDateTimeUtc())
                         .toUTC();
    when = when.addMSecs(-when.time().msec());
    std::lock_guard<std::mutex> lock(d->m);
    TContent& old = d->entries[path].content;
    // A client that resumes on the date alone must see that the content changed.
    if (!lastModified.isValid() && old.kind == TContent::Memory && old.modifiedAt >= when)
        when = old.modifiedAt.addSecs(1);
    c.modifiedAt = when;
    c.lastModified = HttpDate(when);
    old = std::move(c);
}

void TLoopbackHttpServer::setDiskFile(const QString& path, const QString& fileName)
{
    TContent c;
    c.kind = TContent::Disk;
    c.fileName = fileName;
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::setHtml(const QString& path, const QByteArray& html)
{
    TContent c;
    c.kind = TContent::Html;
    c.data = html;
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::setResponse(const QString& path, int status, const QByteArray& body,
                                      const THttpHeaders& headers)
{
    TContent c;
    c.kind = TContent::Fixed;
    c.status = status;
    c.data = body;
    c.headers = headers;
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::setRedirect(const QString& path, const QString& location, int status)
{
    TContent c;
    c.kind = TContent::Redirect;
    c.status = status;
    c.headers = {{"Location", location.toUtf8()}};
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::setHandler(const QString& path, THttpHandler handler)
{
    TContent c;
    c.kind = TContent::Handler;
    c.handler = std::move(handler);
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].content = std::move(c);
}

void TLoopbackHttpServer::removePath(const QString& path)
{
    std::lock_guard<std::mutex> lock(d->m);
    auto it = d->entries.find(path);
    if (it != d->entries.end())
        it->content = TContent();
}

void TLoopbackHttpServer::setIgnoreRange(const QString& path, bool ignore)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].behaviour.ignoreRange = ignore;
}

void TLoopbackHttpServer::setFailFirst(const QString& path, int count, int status,
                                       const QByteArray& body)
{
    std::lock_guard<std::mutex> lock(d->m);
    TBehaviour& b = d->entries[path].behaviour;
    b.failCount = std::max(0, count);
    b.failStatus = status;
    b.failBody = body;
}

void TLoopbackHttpServer::setThrottle(const QString& path, qint64 bytesPerSecond)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].behaviour.bytesPerSecond = std::max<qint64>(0, bytesPerSecond);
}

void TLoopbackHttpServer::setChunkDelay(const QString& path, qint64 chunkBytes, int delayMs)
{
    std::lock_guard<std::mutex> lock(d->m);
    TBehaviour& b = d->entries[path].behaviour;
    b.chunkBytes = std::max<qint64>(0, chunkBytes);
    b.chunkDelayMs = std::max(0, delayMs);
}

void TLoopbackHttpServer::setDropAfter(const QString& path, qint64 bodyBytes, int times)
{
    std::lock_guard<std::mutex> lock(d->m);
    TBehaviour& b = d->entries[path].behaviour;
    b.dropAfter = std::max<qint64>(0, bodyBytes);
    b.dropTimes = times;
}

void TLoopbackHttpServer::setStall(const QString& path, int times)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->entries[path].behaviour.stallTimes = times;
}

void TLoopbackHttpServer::setStallAfter(const QString& path, qint64 bodyBytes, int times)
{
    std::lock_guard<std::mutex> lock(d->m);
    TBehaviour& b = d->entries[path].behaviour;
    b.stallAfter = std::max<qint64>(0, bodyBytes);
    b.stallAfterTimes = times;
}

void TLoopbackHttpServer::clearBehaviours(const QString& path)
{
    std::lock_guard<std::mutex> lock(d->m);
    auto it = d->entries.find(path);
    if (it != d->entries.end())
        it->behaviour = TBehaviour();
}

QByteArray TLoopbackHttpServer::etag(const QString& path) const
{
    std::unique_lock<std::mutex> lock(d->m);
    const TContent c = d->entries.value(path).content;
    lock.unlock();
    if (c.kind == TContent::Memory)
        return c.etag;
    if (c.kind != TContent::Disk)
        return QByteArray();
    const QFileInfo fi(c.fileName);
    if (!fi.isFile())
        return QByteArray();
    return '"' + QByteArray::number(fi.lastModified().toMSecsSinceEpoch(), 16) + '-'
           + QByteArray::number(fi.size(), 16) + '"';
}

QByteArray TLoopbackHttpServer::lastModified(const QString& path) const
{
    std::unique_lock<std::mutex> lock(d->m);
    const TContent c = d->entries.value(path).content;
    lock.unlock();
    if (c.kind == TContent::Memory)
        return c.lastModified;
    if (c.kind != TContent::Disk)
        return QByteArray();
    const QFileInfo fi(c.fileName);
    return fi.isFile() ? HttpDate(fi.lastModified()) : QByteArray();
}

QList<THttpRequest> TLoopbackHttpServer::requests() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->log;
}

QList<THttpRequest> TLoopbackHttpServer::requests(const QString& path) const
{
    std::lock_guard<std::mutex> lock(d->m);
    QList<THttpRequest> result;
    for (const auto& r : d->log) {
        if (r.path == path)
            result.append(r);
    }
    return result;
}

int TLoopbackHttpServer::requestCount(const QString& path) const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->counts.value(path);
}

void TLoopbackHttpServer::clearLog()
{
    std::lock_guard<std::mutex> lock(d->m);
    d->log.clear();
    d->counts.clear();
}

bool TLoopbackHttpServer::waitForRequestCount(const QString& path, int count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // A client driven by this thread's event loop must go on while the test waits.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::unique_lock<std::mutex> lock(d->m);
        if (d->counts.value(path) >= count)
            return true;
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        d->listener.changed.wait_for(lock, std::chrono::milliseconds(std::min<qint64>(left, 5)));
    }
}

TLoopbackHttpsServer::TLoopbackHttpsServer(const TTestCertificate& cert)
    : TLoopbackHttpServer(detail::MakeServerContext(cert)), FCaFile(cert.certFile)
{
}

QString TLoopbackHttpsServer::caFile() const
{
    return FCaFile;
}

}  // namespace vt::test
