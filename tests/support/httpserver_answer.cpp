// Answering a request: what its path's content and behaviours give it, and the answer itself, a
// file's with its validators and its range, sent whole, throttled, in delayed pieces, cut off or
// stalled as the test asked.

#include "tests/support/httpserver_p.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <exception>

namespace vt::test {

namespace {

constexpr qint64 kPiece = 256 * 1024;           // what one write sends when nothing throttles

bool Consume(int& times)
{
    if (times == 0)
        return false;
    if (times > 0)
        --times;
    return true;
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

}  // namespace

QByteArray httpimpl::HttpDate(const QDateTime& t)
{
    return QLocale::c()
        .toString(t.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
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

}  // namespace vt::test
