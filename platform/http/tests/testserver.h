#pragma once
// A small loopback HTTP/1.1 server for the client's tests: every connection gets one answer from
// a handler (or none: a stalled peer), over plain TCP or over TLS with a given certificate.

#include "platform/http/httpresponse.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vt::http::test {

struct TServerRequest {
    QByteArray Method;
    QByteArray Target;  // path and query as sent
    THttpHeaders Headers;
    QByteArray Body;
    // The first header of that name, compared ignoring case; empty when absent.
    QByteArray Header(const QByteArray& name) const;
};

struct TServerReply {
    int Status = 200;
    THttpHeaders Headers;
    QByteArray Body;
    qint64 ContentLength = -1;  // announced length; -1 for the body's own
    bool StallBeforeReply = false;  // read the request, then send nothing until the server stops
    bool StallAfterBody = false;    // send the reply, then keep the connection open and quiet
};

using TServerHandler = std::function<TServerReply(const TServerRequest&)>;

class TTestServer {
public:
    // Listens on 127.0.0.1 on a free port; with certFile and keyFile it speaks TLS, with
    // oldTlsOnly no version above TLS 1.1.
    explicit TTestServer(TServerHandler handler, const QString& certFile = QString(),
                         const QString& keyFile = QString(), bool oldTlsOnly = false);
    // Stops at once, also while connections stall.
    ~TTestServer();

    quint16 Port() const { return FPort; }
    // "http://127.0.0.1:<port>" (https with TLS).
    QString BaseUrl() const;
    // Every request read so far.
    QList<TServerRequest> Requests() const;

private:
    void AcceptLoop();
    void Serve(int fd);

    TServerHandler FHandler;
    void* FTlsContext = nullptr;
    int FListenFd = -1;
    int FStopPipe[2] = {-1, -1};
    quint16 FPort = 0;
    std::thread FAcceptThread;
    mutable std::mutex FLock;
    std::condition_variable FStopped;
    bool FStopping = false;
    std::vector<std::thread> FConnections;
    std::vector<int> FOpenFds;
    QList<TServerRequest> FRequests;
};

// A self-signed certificate for the subject alternative names with its key, made by the openssl
// program into folder ("cert.pem", "key.pem"); false when that fails.
bool MakeSelfSignedCertificate(const QString& folder,
                               const QString& altNames = QStringLiteral("IP:127.0.0.1,DNS:localhost"));

}  // namespace vt::http::test
