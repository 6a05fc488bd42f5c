#pragma once
// An HTTP and HTTPS client over libcurl.
//
// One client runs one request at a time (a second caller waits); different clients may run on
// different threads at once. The client keeps its connections and an in-memory cookie jar from
// one request to the next. Every transfer has a bound: a connect time-out, a read time-out (no
// byte moving for that long ends the transfer) and a speed floor (a peer that trickles a byte now
// and then ends too), defaults applying when a caller sets none.
// HTTPS always checks the peer's certificate and host name, with TLS 1.2 or newer; only http
// and https addresses are fetched or followed.

#include "platform/http/httprequest.h"
#include "platform/http/httpresponse.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace vt::http {

class THttpClientPrivate;

class THttpClient {
public:
    static constexpr int DefaultConnectTimeoutMs = 15000;
    static constexpr int DefaultReadTimeoutMs = 30000;
    // The slowest transfer let go on: one that moves fewer bytes than this per second on
    // average, over the last DefaultMinSpeedSeconds, fails.
    static constexpr int DefaultMinBytesPerSecond = 1024;
    static constexpr int DefaultMinSpeedSeconds = 60;
    static constexpr int DefaultMaxRedirects = 10;
    // The most of an error body kept when a request streams to a sink.
    static constexpr qsizetype MaxErrorBodySize = 64 * 1024;

    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Runs the request to its end and returns how it went; never throws for network faults.
    THttpResponse Execute(const THttpRequest& request);
    // A GET of url into memory.
    THttpResponse Get(const QString& url);
    // A POST of body with the given content type to url; the reply into memory.
    THttpResponse Post(const QString& url, const QByteArray& body, const QByteArray& contentType);

    // Ends the running transfer at once with hoAborted, from any thread. The request stays
    // aborted, and so does every later one, until ResetAbort: a stop that comes just before a
    // request starts is not lost.
    void Abort();
    // Lets requests run again after Abort.
    void ResetAbort();
    // True between Abort and ResetAbort.
    bool AbortRequested() const;

    // Time allowed to connect (TLS handshake included); 0 or less restores the default.
    void SetConnectTimeout(int ms);
    int ConnectTimeout() const;
    // Longest time without a byte moving, once the request is on its way, before the transfer
    // fails as a socket error; 0 or less restores the default.
    void SetReadTimeout(int ms);
    int ReadTimeout() const;
    // The speed floor: a transfer fails as a socket error once it has moved fewer than
    // ABytesPerSecond × ASeconds bytes in the last ASeconds (counted from when the request goes
    // out). 0 or less restores a default.
    void SetMinSpeed(int ABytesPerSecond, int ASeconds);
    int MinBytesPerSecond() const;
    int MinSpeedSeconds() const;
    // The User-Agent header; empty sends none.
    void SetUserAgent(const QByteArray& userAgent);
    QByteArray UserAgent() const;
    // A PEM file of certificate authorities trusted besides the system's (a test CA).
    void SetCaFile(const QString& path);
    QString CaFile() const;
    // Whether redirects are followed (on by default) and how many at most.
    void SetFollowRedirects(bool follow);
    bool FollowRedirects() const;
    void SetMaxRedirects(int count);
    int MaxRedirects() const;

    // The cookie jar in Netscape cookie-file lines.
    QList<QByteArray> Cookies() const;
    // Empties the cookie jar.
    void ClearCookies();

private:
    std::unique_ptr<THttpClientPrivate> d;
};

}  // namespace vt::http
