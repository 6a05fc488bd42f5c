#include "platform/http/httpresponse.h"

namespace vt::http {

namespace {

bool SameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A non-negative decimal number filling the whole text; -1 otherwise.
qint64 ParseCount(const QByteArray& text)
{
    if (text.isEmpty())
        return -1;
    for (char c : text)
        if (c < '0' || c > '9')
            return -1;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? v : -1;
}

}  // namespace

QByteArray THttpResponse::Header(const QByteArray& name) const
{
    for (const auto& h : Headers)
        if (SameName(h.first, name))
            return h.second;
    return QByteArray();
}

bool THttpResponse::HasHeader(const QByteArray& name) const
{
    for (const auto& h : Headers)
        if (SameName(h.first, name))
            return true;
    return false;
}

QList<QByteArray> THttpResponse::HeaderValues(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& h : Headers)
        if (SameName(h.first, name))
            values << h.second;
    return values;
}

qint64 THttpResponse::ContentLength() const
{
    return ParseCount(Header("Content-Length").trimmed());
}

THttpContentRange THttpResponse::ContentRange() const
{
    return ParseContentRange(Header("Content-Range"));
}

THttpContentRange ParseContentRange(const QByteArray& value)
{
    THttpContentRange r;
    const QByteArray v = value.trimmed();
    if (!v.startsWith("bytes "))
        return r;
    const QByteArray rest = v.mid(6).trimmed();
    const qsizetype slash = rest.indexOf('/');
    if (slash < 0)
        return r;
    const QByteArray span = rest.left(slash).trimmed();
    const QByteArray total = rest.mid(slash + 1).trimmed();
    if (total != "*") {
        r.Total = ParseCount(total);
        if (r.Total < 0)
            return r;
    }
    if (span == "*") {
        // An unsatisfiable range names only the size.
        r.Valid = r.Total >= 0;
        return r;
    }
    const qsizetype dash = span.indexOf('-');
    if (dash < 0)
        return r;
    r.First = ParseCount(span.left(dash));
    r.Last = ParseCount(span.mid(dash + 1));
    r.Valid = r.First >= 0 && r.Last >= r.First && (r.Total < 0 || r.Last < r.Total);
    if (!r.Valid)
        r = THttpContentRange();
    return r;
}

}  // namespace vt::http
