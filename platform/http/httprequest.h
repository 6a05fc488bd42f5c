#pragma once
// One HTTP request: address, method, body, headers, an optional byte range and where the body
// of the response goes.

#include "platform/http/httpresponse.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vt::http {

// Takes the next piece of a 2xx response body; returns false to fail the transfer (a full disk).
using THttpSink = std::function<bool(const char* data, qsizetype size)>;
// Reports the body of a 2xx response: bytes received so far and the announced length (-1 when
// unknown). Called once with 0 before the first piece, then after every piece.
using THttpProgress = std::function<void(qint64 received, qint64 total)>;
// Told once that the body of a 2xx response begins (before its first piece, or at the end for an
// empty body), with the status and headers; returns false to fail the transfer.
using THttpBodyStart = std::function<bool(const THttpResponse& head)>;
// Told that the body of a 2xx response has stopped coming for a while (see QuietMs).
using THttpQuiet = std::function<void()>;

struct THttpRequest {
    QString Url;                  // http or https; spaces and non-ASCII letters are encoded
    QByteArray Method = "GET";    // GET, HEAD or POST
    QByteArray Body;              // sent with POST
    QByteArray ContentType;       // of Body; sent with POST when not empty
    THttpHeaders Headers;         // extra request headers, sent as given
    qint64 RangeFrom = -1;        // with 0 or more: a Range request from this byte offset
    qint64 RangeTo = -1;          // last byte of the range; -1 for "to the end"
    QByteArray IfRange;           // a validator (ETag or date) sent as If-Range with a range
    // Without a sink the body goes to THttpResponse::Body; with one, a 2xx body goes here and
    // never to memory, and any other body goes to memory only (bounded) and never here.
    THttpSink Sink;
    THttpProgress OnProgress;
    THttpBodyStart OnBodyStart;
    // Called on the transfer's thread, once per quiet stretch, when the body of a 2xx response
    // has begun and no byte has moved for QuietMs (0: never): the moment to put what has come so
    // far in a safe place, before a read time-out or a killed process can cost it.
    THttpQuiet OnQuiet;
    int QuietMs = 0;

    // A GET of url.
    static THttpRequest Get(const QString& url);
    // A POST of body with the given content type to url.
    static THttpRequest Post(const QString& url, const QByteArray& body,
                             const QByteArray& contentType);
};

}  // namespace vt::http
