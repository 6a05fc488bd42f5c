// Reading a request off its connection: the request line, the headers and the body, plain or
// chunked, within the server's limits; and the one range a Range header asks for.

#include "tests/support/httpserver_p.h"

#include <algorithm>
#include <climits>

namespace vt::test {

namespace {

constexpr qint64 kMaxHead = 64 * 1024;          // request line and headers together
constexpr qint64 kMaxBody = 64 * 1024 * 1024;   // a request body, decoded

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

}  // namespace

namespace httpimpl {

bool HasHeader(const THttpHeaders& headers, const QByteArray& name)
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
        return h.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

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

}  // namespace httpimpl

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

}  // namespace vt::test
