#include "platform/http/httpclient.h"
#include "platform/http/curlhandles_p.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>

namespace vt::http {

namespace {

#ifdef CURL_WRITEFUNC_ERROR
constexpr size_t WriteFailed = CURL_WRITEFUNC_ERROR;
#else
constexpr size_t WriteFailed = 0;
#endif

// libcurl's process-wide set-up, done once by whichever thread comes first. It is never undone:
// clients may live until the process ends.
struct TCurlGlobal {
    CURLcode InitCode = CURLE_OK;
    bool HasTls = false;
};

const TCurlGlobal& CurlGlobal()
{
    static const TCurlGlobal global = [] {
        TCurlGlobal g;
        g.InitCode = curl_global_init(CURL_GLOBAL_DEFAULT);
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        g.HasTls = g.InitCode == CURLE_OK && info && (info->features & CURL_VERSION_SSL);
        return g;
    }();
    return global;
}

int ErrorNoOf(CURLcode code)
{
    switch (code) {
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
        return heTlsUnavailable;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_INTERFACE_FAILED:
        return heSocket;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_UNSUPPORTED_PROTOCOL:  // only a redirect gets here: addresses are checked first
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_RANGE_ERROR:
    case CURLE_PROXY:
        return heProtocol;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
        return heTls;
    default:
        return heOther;
    }
}

THttpFailure FailureOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return hfTimedOut;
    case CURLE_COULDNT_CONNECT:
        return hfRefused;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
        return hfHostNotFound;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return hfConnectionLost;
    default:
        return ErrorNoOf(code) == heTls ? hfTls : hfOther;
    }
}

// A header name or value that would let a caller's text start a new header line.
bool IsSafeHeaderPart(const QByteArray& text, bool isName)
{
    if (isName && text.isEmpty())
        return false;
    for (char c : text) {
        if (c == '\r' || c == '\n' || c == '\0')
            return false;
        if (isName && (c == ':' || c == ' ' || c == '\t'))
            return false;
    }
    return true;
}

bool Append(TSlistPtr& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        return false;
    list.release();
    list.reset(grown);
    return true;
}

// Hosts that never go through a proxy from the environment, with the environment's own list.
QByteArray NoProxyList()
{
    QByteArray list = "127.0.0.1,localhost,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const QByteArray env = qgetenv(name).trimmed();
        if (env == "*")
            return env;
        if (!env.isEmpty())
            list += ',' + env;
    }
    return list;
}

}  // namespace

class THttpClientPrivate {
public:
    CURLM* Multi = nullptr;  // keeps the open connections from one request to the next
    CURLSH* Share = nullptr;  // keeps the cookie jar
    std::atomic<bool> AbortFlag{false};
    mutable std::mutex Lock;  // one transfer at a time; guards the settings and the handles
    int ConnectTimeoutMs = THttpClient::DefaultConnectTimeoutMs;
    int ReadTimeoutMs = THttpClient::DefaultReadTimeoutMs;
    int MinBytesPerSecond = THttpClient::DefaultMinBytesPerSecond;
    int MinSpeedSeconds = THttpClient::DefaultMinSpeedSeconds;
    QByteArray UserAgent;
    QString CaFile;
    bool FollowRedirects = true;
    int MaxRedirects = THttpClient::DefaultMaxRedirects;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};

    // A new easy handle on the client's cookie jar; null when there is no memory for one.
    CURL* NewEasy() const;

    THttpResponse Run(const THttpRequest& request);
};

namespace {

// State of one running transfer, shared with libcurl's callbacks.
struct TTransfer {
    enum TStop { tsNone, tsAborted, tsSinkFailed, tsErrorBodyFull };

    THttpClientPrivate* Client = nullptr;
    const THttpRequest* Request = nullptr;
    THttpResponse* Response = nullptr;
    int Status = 0;  // of the response whose headers or body are coming in
    bool BodyStarted = false;
    bool BodyIsSuccess = false;
    qint64 Total = -1;
    qint64 Received = 0;
    TStop Stop = tsNone;
    // The read time-out runs from the moment a request goes out (the connect time-out covers
    // what comes before) and starts again with every byte that moves either way.
    bool Connected = false;
    std::chrono::steady_clock::time_point ConnectedAt;
    std::chrono::steady_clock::time_point LastActivity;
    curl_off_t Uploaded = 0;
    qint64 BytesMoved = 0;  // headers, bodies and uploads, for the speed floor

    void Moved() { LastActivity = std::chrono::steady_clock::now(); }
};

// The bytes moved over the last stretch of a transfer, to tell a peer that trickles from a slow
// line: samples a tenth of a second apart at least, the oldest at or before the window's start.
class TSpeedWindow {
public:
    using TClock = std::chrono::steady_clock;

    TSpeedWindow(int ABytesPerSecond, int ASeconds)
        : FWindow(std::chrono::seconds(ASeconds)), FFloor(qint64(ABytesPerSecond) * ASeconds)
    {
    }

    // True when the transfer, under way since AStart, moved fewer bytes over the whole last
    // window than the floor asks.
    bool TooSlow(TClock::time_point AStart, qint64 AMoved)
    {
        const TClock::time_point now = TClock::now();
        if (FSamples.empty() || now - FSamples.back().At >= std::chrono::milliseconds(100))
            FSamples.push_back({now, AMoved});
        while (FSamples.size() > 1 && FSamples[1].At <= now - FWindow)
            FSamples.pop_front();
        return now - AStart >= FWindow && FSamples.front().At <= now - FWindow
               && AMoved - FSamples.front().Moved < FFloor;
    }

private:
    struct TSample {
        TClock::time_point At;
        qint64 Moved;
    };
    const TClock::duration FWindow;
    const qint64 FFloor;
    std::deque<TSample> FSamples;
};

int OnRequestReady(void* userData, char*, char*, int, int)
{
    auto* t = static_cast<TTransfer*>(userData);
    if (!t->Connected)
        t->ConnectedAt = std::chrono::steady_clock::now();
    t->Connected = true;
    t->Uploaded = 0;
    t->Moved();
    return CURL_PREREQFUNC_OK;
}

int OnTransferInfo(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* t = static_cast<TTransfer*>(userData);
    if (uploaded != t->Uploaded) {
        if (uploaded > t->Uploaded)
            t->BytesMoved += qint64(uploaded - t->Uploaded);
        t->Uploaded = uploaded;
        t->Moved();
    }
    return 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* userData)
{
    auto* t = static_cast<TTransfer*>(userData);
    const size_t len = size * count;
    t->Moved();
    t->BytesMoved += qint64(len);
    if (t->Client->AbortFlag.load(std::memory_order_acquire)) {
        t->Stop = TTransfer::tsAborted;
        return 0;
    }
    QByteArray line(data, static_cast<qsizetype>(len));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    THttpResponse& r = *t->Response;
    if (line.startsWith("HTTP/")) {
        // A new response begins (after a redirect or an interim 1xx): forget the previous one.
        const QList<QByteArray> parts = line.split(' ');
        t->Status = parts.size() > 1 ? parts[1].toInt() : 0;
        const qsizetype reasonAt = line.indexOf(' ', line.indexOf(' ') + 1);
        r.ReasonPhrase = reasonAt > 0 ? line.mid(reasonAt + 1) : QByteArray();
        r.Headers.clear();
        r.Body.clear();
        r.BodyTruncated = false;
        t->BodyStarted = false;
        return len;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon > 0)
        r.Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    return len;
}

size_t OnWrite(char* data, size_t size, size_t count, void* userData)
{
    auto* t = static_cast<TTransfer*>(userData);
    const auto len = static_cast<qsizetype>(size * count);
    t->Moved();
    t->BytesMoved += len;
    if (t->Client->AbortFlag.load(std::memory_order_acquire)) {
        t->Stop = TTransfer::tsAborted;
        return WriteFailed;
    }
    THttpResponse& r = *t->Response;
    const THttpRequest& q = *t->Request;
    if (!t->BodyStarted) {
        t->BodyStarted = true;
        t->BodyIsSuccess = t->Status >= 200 && t->Status < 300;
        t->Total = r.ContentLength();
        t->Received = 0;
        if (t->BodyIsSuccess && q.OnBodyStart) {
            r.Status = t->Status;
            if (!q.OnBodyStart(r)) {
                t->Stop = TTransfer::tsSinkFailed;
                return WriteFailed;
            }
        }
        if (t->BodyIsSuccess && q.OnProgress)
            q.OnProgress(0, t->Total);
    }
    if (!t->BodyIsSuccess) {
        if (!q.Sink) {
            r.Body.append(data, len);
            return static_cast<size_t>(len);
        }
        // An error page must never land in the caller's file; keep a bounded piece for the
        // message and stop reading the rest.
        const qsizetype room = THttpClient::MaxErrorBodySize - r.Body.size();
        r.Body.append(data, qMin(room, len));
        if (len > room) {
            r.BodyTruncated = true;
            t->Stop = TTransfer::tsErrorBodyFull;
            return WriteFailed;
        }
        return static_cast<size_t>(len);
    }
    if (q.Sink) {
        if (!q.Sink(data, len)) {
            t->Stop = TTransfer::tsSinkFailed;
            return WriteFailed;
        }
        r.SinkBytes += len;
    } else {
        r.Body.append(data, len);
    }
    t->Received += len;
    if (q.OnProgress)
        q.OnProgress(t->Received, t->Total);
    return static_cast<size_t>(len);
}

THttpResponse FailedResponse(int errorNo, const QString& text)
{
    THttpResponse r;
    r.Outcome = hoFailed;
    r.ErrorNo = errorNo;
    r.Failure = errorNo == heTlsUnavailable ? hfTls : hfOther;
    r.ErrorText = text;
    return r;
}

}  // namespace

THttpResponse THttpClientPrivate::Run(const THttpRequest& request)
{
    const TCurlGlobal& global = CurlGlobal();
    if (global.InitCode != CURLE_OK)
        return FailedResponse(heTlsUnavailable,
                              QStringLiteral("The transfer library could not be initialised: %1")
                                  .arg(QString::fromUtf8(curl_easy_strerror(global.InitCode))));
    if (!Multi || !Share)
        return FailedResponse(heOther, QStringLiteral("Out of memory for a transfer"));

    const QUrl url(request.Url.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return FailedResponse(heOther,
                              QStringLiteral("Only http and https addresses can be fetched: %1")
                                  .arg(request.Url));
    if (scheme.isEmpty() || !url.isValid() || url.host().isEmpty())
        return FailedResponse(heOther, QStringLiteral("Invalid address: %1").arg(request.Url));
    if (scheme == QLatin1String("https") && !global.HasTls)
        return FailedResponse(heTlsUnavailable,
                              QStringLiteral("The transfer library has no TLS support"));

    const QByteArray method = request.Method.toUpper();
    if (method != "GET" && method != "HEAD" && method != "POST")
        return FailedResponse(heOther, QStringLiteral("Unsupported request method: %1")
                                           .arg(QString::fromLatin1(request.Method)));

    TSlistPtr headers;
    bool headersOk = true;
    if (method == "POST") {
        // Without this libcurl waits for a "100 Continue" before sending larger bodies.
        headersOk &= Append(headers, "Expect:");
        if (!request.ContentType.isEmpty()) {
            headersOk &= IsSafeHeaderPart(request.ContentType, false)
                         && Append(headers, "Content-Type: " + request.ContentType);
        }
    }
    if (request.RangeFrom >= 0 && !request.IfRange.isEmpty()) {
        headersOk &= IsSafeHeaderPart(request.IfRange, false)
                     && Append(headers, "If-Range: " + request.IfRange);
    }
    for (const auto& h : request.Headers) {
        // "Name;" is libcurl's way to send a header with an empty value.
        headersOk &= IsSafeHeaderPart(h.first, true) && IsSafeHeaderPart(h.second, false)
                     && Append(headers, h.second.isEmpty() ? h.first + ';'
                                                           : h.first + ": " + h.second);
    }
    if (!headersOk || !IsSafeHeaderPart(UserAgent, false))
        return FailedResponse(heOther,
                              QStringLiteral("A request header holds a line break or is malformed"));
    if (request.RangeTo >= 0 && request.RangeTo < qMax<qint64>(request.RangeFrom, 0))
        return FailedResponse(heOther, QStringLiteral("The requested byte range is empty"));

    THttpResponse response;
    TTransfer t;
    t.Client = this;
    t.Request = &request;
    t.Response = &response;

    if (AbortFlag.load(std::memory_order_acquire)) {
        response.Outcome = hoAborted;
        response.ErrorText = QStringLiteral("The transfer was aborted");
        return response;
    }

    // A fresh handle per request: no option of an earlier request can linger (curl_easy_reset
    // would do as well, but libcurl 7.88 leaks the cookie-file list through it).
    const TEasyPtr easy(NewEasy());
    if (!easy)
        return FailedResponse(heOther, QStringLiteral("Out of memory for a transfer"));
    CURL* const handle = easy.get();
    ErrorBuffer[0] = '\0';
    const QByteArray encodedUrl = url.toEncoded(QUrl::RemoveFragment);
    const QByteArray noProxy = NoProxyList();
    const QByteArray caFile = QFile::encodeName(CaFile);
    const QByteArray range = request.RangeFrom < 0
                                 ? QByteArray()
                                 : QByteArray::number(request.RangeFrom) + '-'
                                       + (request.RangeTo >= 0 ? QByteArray::number(request.RangeTo)
                                                               : QByteArray());
    // libcurl's own low-speed check averages over a window of several seconds, so it ends a
    // transfer that stalls mid-body only seconds after the read time-out; it stays as a backstop
    // behind the exact check in the wait loop below.
    const long lowSpeedSeconds = (ReadTimeoutMs + 999) / 1000;

    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, ErrorBuffer);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_URL, encodedUrl.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, FollowRedirects ? 1L : 0L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, long(MaxRedirects));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_NOPROXY, noProxy.constData());
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, "");  // the jar on, nothing read from disk
    if (!UserAgent.isEmpty())
        curl_easy_setopt(handle, CURLOPT_USERAGENT, UserAgent.constData());
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnWrite);
    // 16 KiB pieces (the default) cost a third of the throughput on fast links; 256 KiB keeps
    // a download on a par with the curl command line.
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, 256L * 1024L);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &OnRequestReady);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, &t);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnTransferInfo);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    if (method == "HEAD") {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.Body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.Body.constData());
    } else {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }
    if (!range.isEmpty())
        curl_easy_setopt(handle, CURLOPT_RANGE, range.constData());
    if (headers)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    // The multi interface only to wait: Abort wakes the wait at once, where the easy interface
    // would notice the flag only at its next callback, up to a second later on a quiet line.
    using namespace std::chrono;
    const milliseconds readTimeout(ReadTimeoutMs);
    TSpeedWindow speed(MinBytesPerSecond, MinSpeedSeconds);
    CURLcode result = CURLE_OK;
    bool done = false;
    bool aborted = false;
    bool stalled = false;
    bool slow = false;
    const milliseconds quietAfter(request.OnQuiet ? qMax(0, request.QuietMs) : 0);
    // The last activity a quiet call was made for: one call per quiet stretch.
    steady_clock::time_point quietToldFor;
    CURLMcode mc = curl_multi_add_handle(Multi, handle);
    while (mc == CURLM_OK) {
        if (AbortFlag.load(std::memory_order_acquire)) {
            aborted = true;
            break;
        }
        int running = 0;
        mc = curl_multi_perform(Multi, &running);
        if (mc != CURLM_OK)
            break;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == handle) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done)
            break;
        int waitMs = 1000;
        if (t.Connected) {
            const auto idle = duration_cast<milliseconds>(steady_clock::now() - t.LastActivity);
            if (idle >= readTimeout) {
                stalled = true;
                break;
            }
            if (speed.TooSlow(t.ConnectedAt, t.BytesMoved)) {
                slow = true;
                break;
            }
            waitMs = int(qMin<qint64>(waitMs, (readTimeout - idle).count()));
            if (quietAfter.count() > 0 && t.BodyStarted && t.BodyIsSuccess
                && t.LastActivity != quietToldFor) {
                if (idle >= quietAfter) {
                    quietToldFor = t.LastActivity;
                    request.OnQuiet();
                } else {
                    waitMs = int(qMin<qint64>(waitMs, (quietAfter - idle).count()));
                }
            }
        }
        mc = curl_multi_poll(Multi, nullptr, 0, waitMs, nullptr);
    }
    curl_multi_remove_handle(Multi, handle);

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.Status = int(status);
    char* effectiveUrl = nullptr;
    if (curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &effectiveUrl) == CURLE_OK && effectiveUrl)
        response.EffectiveUrl = QString::fromUtf8(effectiveUrl);
    long redirects = 0;
    curl_easy_getinfo(handle, CURLINFO_REDIRECT_COUNT, &redirects);
    response.RedirectCount = int(redirects);

    if (aborted || t.Stop == TTransfer::tsAborted) {
        response.Outcome = hoAborted;
        response.ErrorText = QStringLiteral("The transfer was aborted");
    } else if (stalled) {
        response.Outcome = hoFailed;
        response.ErrorNo = heSocket;
        response.Failure = hfTimedOut;
        response.ErrorText =
            QStringLiteral("Read timed out: no data for %1 ms").arg(ReadTimeoutMs);
    } else if (slow) {
        response.Outcome = hoFailed;
        response.ErrorNo = heSocket;
        response.Failure = hfTooSlow;
        response.ErrorText = QStringLiteral("Transfer too slow: less than %1 bytes per second on "
                                            "average over %2 s")
                                 .arg(MinBytesPerSecond)
                                 .arg(MinSpeedSeconds);
    } else if (mc != CURLM_OK) {
        response.Outcome = hoFailed;
        response.ErrorNo = heOther;
        response.Failure = hfOther;
        response.ErrorText = QString::fromUtf8(curl_multi_strerror(mc));
    } else if (result == CURLE_OK || t.Stop == TTransfer::tsErrorBodyFull) {
        response.Outcome = hoCompleted;
        if (response.IsSuccess() && !t.BodyStarted && method != "HEAD") {
            if (request.OnBodyStart && !request.OnBodyStart(response)) {
                response.Outcome = hoFailed;
                response.ErrorNo = heOther;
                response.Failure = hfLocal;
                response.ErrorText = QStringLiteral("The received data could not be written");
            } else if (request.OnProgress) {
                request.OnProgress(0, 0);
            }
        }
    } else if (t.Stop == TTransfer::tsSinkFailed) {
        response.Outcome = hoFailed;
        response.ErrorNo = heOther;
        response.Failure = hfLocal;
        response.ErrorText = QStringLiteral("The received data could not be written");
    } else {
        response.Outcome = hoFailed;
        response.ErrorNo = ErrorNoOf(result);
        response.Failure = FailureOf(result);
        response.ErrorText = ErrorBuffer[0] ? QString::fromUtf8(ErrorBuffer)
                                            : QString::fromUtf8(curl_easy_strerror(result));
    }
    return response;
}

CURL* THttpClientPrivate::NewEasy() const
{
    CURL* easy = Share ? curl_easy_init() : nullptr;
    if (easy)
        curl_easy_setopt(easy, CURLOPT_SHARE, Share);
    return easy;
}

THttpClient::THttpClient() : d(std::make_unique<THttpClientPrivate>())
{
    if (CurlGlobal().InitCode == CURLE_OK) {
        d->Multi = curl_multi_init();
        d->Share = curl_share_init();
        // One request runs at a time (the client's lock), so the share needs no locks of its own.
        if (d->Share)
            curl_share_setopt(d->Share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }
}

THttpClient::~THttpClient()
{
    if (d->Multi)
        curl_multi_cleanup(d->Multi);
    if (d->Share)
        curl_share_cleanup(d->Share);
}

THttpResponse THttpClient::Execute(const THttpRequest& request)
{
    std::lock_guard lock(d->Lock);
    return d->Run(request);
}

THttpResponse THttpClient::Get(const QString& url)
{
    return Execute(THttpRequest::Get(url));
}

THttpResponse THttpClient::Post(const QString& url, const QByteArray& body,
                                const QByteArray& contentType)
{
    return Execute(THttpRequest::Post(url, body, contentType));
}

void THttpClient::Abort()
{
    d->AbortFlag.store(true, std::memory_order_release);
    if (d->Multi)
        curl_multi_wakeup(d->Multi);
}

void THttpClient::ResetAbort()
{
    d->AbortFlag.store(false, std::memory_order_release);
}

bool THttpClient::AbortRequested() const
{
    return d->AbortFlag.load(std::memory_order_acquire);
}

void THttpClient::SetConnectTimeout(int ms)
{
    std::lock_guard lock(d->Lock);
    d->ConnectTimeoutMs = ms > 0 ? ms : DefaultConnectTimeoutMs;
}

int THttpClient::ConnectTimeout() const
{
    std::lock_guard lock(d->Lock);
    return d->ConnectTimeoutMs;
}

void THttpClient::SetReadTimeout(int ms)
{
    std::lock_guard lock(d->Lock);
    d->ReadTimeoutMs = ms > 0 ? ms : DefaultReadTimeoutMs;
}

int THttpClient::ReadTimeout() const
{
    std::lock_guard lock(d->Lock);
    return d->ReadTimeoutMs;
}

void THttpClient::SetMinSpeed(int ABytesPerSecond, int ASeconds)
{
    std::lock_guard lock(d->Lock);
    d->MinBytesPerSecond = ABytesPerSecond > 0 ? ABytesPerSecond : DefaultMinBytesPerSecond;
    d->MinSpeedSeconds = ASeconds > 0 ? ASeconds : DefaultMinSpeedSeconds;
}

int THttpClient::MinBytesPerSecond() const
{
    std::lock_guard lock(d->Lock);
    return d->MinBytesPerSecond;
}

int THttpClient::MinSpeedSeconds() const
{
    std::lock_guard lock(d->Lock);
    return d->MinSpeedSeconds;
}

void THttpClient::SetUserAgent(const QByteArray& userAgent)
{
    std::lock_guard lock(d->Lock);
    d->UserAgent = userAgent;
}

QByteArray THttpClient::UserAgent() const
{
    std::lock_guard lock(d->Lock);
    return d->UserAgent;
}

void THttpClient::SetCaFile(const QString& path)
{
    std::lock_guard lock(d->Lock);
    d->CaFile = path;
}

QString THttpClient::CaFile() const
{
    std::lock_guard lock(d->Lock);
    return d->CaFile;
}

void THttpClient::SetFollowRedirects(bool follow)
{
    std::lock_guard lock(d->Lock);
    d->FollowRedirects = follow;
}

bool THttpClient::FollowRedirects() const
{
    std::lock_guard lock(d->Lock);
    return d->FollowRedirects;
}

void THttpClient::SetMaxRedirects(int count)
{
    std::lock_guard lock(d->Lock);
    d->MaxRedirects = qMax(0, count);
}

int THttpClient::MaxRedirects() const
{
    std::lock_guard lock(d->Lock);
    return d->MaxRedirects;
}

QList<QByteArray> THttpClient::Cookies() const
{
    std::lock_guard lock(d->Lock);
    QList<QByteArray> cookies;
    curl_slist* list = nullptr;
    const TEasyPtr easy(d->NewEasy());
    if (easy && curl_easy_getinfo(easy.get(), CURLINFO_COOKIELIST, &list) == CURLE_OK) {
        for (curl_slist* it = list; it; it = it->next)
            cookies << QByteArray(it->data);
        curl_slist_free_all(list);
    }
    return cookies;
}

void THttpClient::ClearCookies()
{
    std::lock_guard lock(d->Lock);
    const TEasyPtr easy(d->NewEasy());
    if (easy)
        curl_easy_setopt(easy.get(), CURLOPT_COOKIELIST, "ALL");
}

}  // namespace vt::http
