#pragma once
// What one HTTP transfer gave back: how it ended, the final response's status and headers, and
// the body (or, with a sink, only an error body).

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vt::http {

// Failure numbers of a transfer; the web API reports them as its error numbers.
enum THttpError {
    heNone = 0,
    heTlsUnavailable = -200,  // the TLS library cannot be loaded or initialised
    heProtocol = -201,        // bad reply, too many redirects, a redirect to a refused scheme
    heSocket = -202,          // refused, reset, name lookup, connect time-out, stalled transfer
    heTls = -203,             // handshake, certificate or host name check
    heOther = -999,           // anything else (bad address, a sink that fails, no memory)
};

// What kind of failure ended a failed transfer, finer than THttpError, for callers that tell the
// user in words of their own what went wrong.
enum THttpFailure {
    hfNone,            // the transfer did not fail
    hfTimedOut,        // no connection within the connect time-out, or no byte within the read one
    hfTooSlow,         // the transfer moved fewer bytes than the speed floor asks
    hfRefused,         // the peer could not be connected to (refused, unreachable)
    hfHostNotFound,    // the host name could not be resolved
    hfConnectionLost,  // the connection broke off before the answer was whole
    hfTls,             // the TLS handshake or the certificate check failed
    hfLocal,           // the caller's sink or callbacks refused the data (a full disk)
    hfOther,           // anything else (a bad address, a bad reply, no memory)
};

// How a transfer ended. A completed transfer may still carry an error status (404, 500).
enum THttpOutcome {
    hoCompleted,
    hoFailed,
    hoAborted,  // ended by THttpClient::Abort; not a failure number
};

using THttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// A parsed Content-Range header: "bytes 100-199/1000", "bytes */1000" or "bytes 0-9/*".
struct THttpContentRange {
    bool Valid = false;
    qint64 First = -1;  // -1 for "*"
    qint64 Last = -1;
    qint64 Total = -1;  // -1 when the server does not know it
};

class THttpResponse {
public:
    THttpOutcome Outcome = hoFailed;
    int ErrorNo = heNone;      // a THttpError when Outcome is hoFailed, else heNone
    THttpFailure Failure = hfNone;  // what kind of failure, when Outcome is hoFailed
    QString ErrorText;         // the transfer library's text of the failure
    int Status = 0;            // status of the final response; 0 when none came
    QByteArray ReasonPhrase;
    THttpHeaders Headers;      // of the final response, in the order received
    // The body; with a sink only the body of a response whose status is not 2xx, cut at
    // THttpClient::MaxErrorBodySize (BodyTruncated then says so).
    QByteArray Body;
    bool BodyTruncated = false;
    qint64 SinkBytes = 0;      // bytes handed to the sink
    QString EffectiveUrl;      // the address of the final response after redirects
    int RedirectCount = 0;

    // True when the transfer ended with a response (of any status).
    bool Completed() const { return Outcome == hoCompleted; }
    bool Failed() const { return Outcome == hoFailed; }
    bool Aborted() const { return Outcome == hoAborted; }
    // True when the transfer completed with a 2xx status.
    bool IsSuccess() const { return Completed() && Status >= 200 && Status < 300; }

    // The value of the first header of that name (compared ignoring case); empty when absent.
    QByteArray Header(const QByteArray& name) const;
    // True when a header of that name came.
    bool HasHeader(const QByteArray& name) const;
    // Every value of the headers of that name, in order (Set-Cookie comes several times).
    QList<QByteArray> HeaderValues(const QByteArray& name) const;

    QByteArray ContentType() const { return Header("Content-Type"); }
    // The announced body length; -1 when absent or not a number.
    qint64 ContentLength() const;
    // The parsed Content-Range header; Valid is false when absent or malformed.
    THttpContentRange ContentRange() const;
    QByteArray ETag() const { return Header("ETag"); }
    QByteArray LastModified() const { return Header("Last-Modified"); }
    QByteArray AcceptRanges() const { return Header("Accept-Ranges"); }

    // The body read as UTF-8.
    QString BodyText() const { return QString::fromUtf8(Body); }
};

// Parses a Content-Range value; Valid is false for anything but the byte forms above.
THttpContentRange ParseContentRange(const QByteArray& value);

}  // namespace vt::http
