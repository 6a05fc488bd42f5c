#include "platform/http/tests/testserver.h"

#include "tests/support/opensslcli.h"

#include <QDir>

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vt::http::test {

QByteArray TServerRequest::Header(const QByteArray& name) const
{
    for (const auto& h : Headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

TTestServer::TTestServer(TServerHandler handler, const QString& certFile, const QString& keyFile,
                         bool oldTlsOnly)
    : FHandler(std::move(handler))
{
    // A client that hangs up makes a write fail instead of ending the test binary.
    ::signal(SIGPIPE, SIG_IGN);
    if (!certFile.isEmpty()) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(ctx, QFile::encodeName(certFile).constData(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(ctx, QFile::encodeName(keyFile).constData(), SSL_FILETYPE_PEM);
        if (oldTlsOnly) {
            SSL_CTX_set_security_level(ctx, 0);
            SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
            SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION);
        }
        FTlsContext = ctx;
    }
    FListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(FListenFd, 16);
    socklen_t len = sizeof addr;
    ::getsockname(FListenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    if (::pipe2(FStopPipe, O_CLOEXEC) != 0)
        FStopPipe[0] = FStopPipe[1] = -1;
    FAcceptThread = std::thread([this] { AcceptLoop(); });
}

TTestServer::~TTestServer()
{
    {
        std::lock_guard lock(FLock);
        FStopping = true;
        for (int fd : FOpenFds)
            ::shutdown(fd, SHUT_RDWR);
    }
    FStopped.notify_all();
    const char byte = 0;
    [[maybe_unused]] ssize_t ignored = ::write(FStopPipe[1], &byte, 1);
    FAcceptThread.join();
    for (std::thread& t : FConnections)
        t.join();
    ::close(FListenFd);
    ::close(FStopPipe[0]);
    ::close(FStopPipe[1]);
    if (FTlsContext)
        SSL_CTX_free(static_cast<SSL_CTX*>(FTlsContext));
}

QString TTestServer::BaseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(FTlsContext ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(FPort);
}

QList<TServerRequest> TTestServer::Requests() const
{
    std::lock_guard lock(FLock);
    return FRequests;
}

void TTestServer::AcceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{FListenFd, POLLIN, 0}, {FStopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents)
            return;
        const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard lock(FLock);
        if (FStopping) {
            ::close(fd);
            return;
        }
        FOpenFds.push_back(fd);
        FConnections.emplace_back([this, fd] { Serve(fd); });
    }
}

void TTestServer::Serve(int fd)
{
    SSL* ssl = nullptr;
    bool ok = true;
    if (FTlsContext) {
        ssl = SSL_new(static_cast<SSL_CTX*>(FTlsContext));
        SSL_set_fd(ssl, fd);
        ok = SSL_accept(ssl) == 1;
    }
    auto readSome = [&](char* buf, int size) -> int {
        return ssl ? SSL_read(ssl, buf, size) : int(::recv(fd, buf, size_t(size), 0));
    };
    auto writeAll = [&](const QByteArray& data) {
        qsizetype done = 0;
        while (done < data.size()) {
            const int n = ssl ? SSL_write(ssl, data.constData() + done, int(data.size() - done))
                              : int(::send(fd, data.constData() + done, size_t(data.size() - done),
                                           MSG_NOSIGNAL));
            if (n <= 0)
                return;
            done += n;
        }
    };

    QByteArray in;
    qsizetype headerEnd = -1;
    char buf[16384];
    while (ok && (headerEnd = in.indexOf("\r\n\r\n")) < 0) {
        const int n = readSome(buf, sizeof buf);
        if (n <= 0)
            ok = false;
        else
            in.append(buf, n);
    }
    TServerRequest req;
    if (ok) {
        const QList<QByteArray> lines = in.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        req.Method = first.value(0);
        req.Target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                req.Headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        const qsizetype length = req.Header("Content-Length").toLongLong();
        req.Body = in.mid(headerEnd + 4);
        while (ok && req.Body.size() < length) {
            const int n = readSome(buf, sizeof buf);
            if (n <= 0)
                ok = false;
            else
                req.Body.append(buf, n);
        }
    }
    TServerReply reply;
    if (ok) {
        {
            std::lock_guard lock(FLock);
            FRequests.append(req);
        }
        reply = FHandler(req);
        if (!reply.StallBeforeReply) {
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.Status) + " Test\r\n";
            for (const auto& h : reply.Headers)
                out += h.first + ": " + h.second + "\r\n";
            out += "Content-Length: "
                   + QByteArray::number(reply.ContentLength >= 0 ? reply.ContentLength
                                                                 : reply.Body.size())
                   + "\r\nConnection: close\r\n\r\n";
            writeAll(out + reply.Body);
        }
        if (reply.StallBeforeReply || reply.StallAfterBody) {
            std::unique_lock lock(FLock);
            FStopped.wait(lock, [this] { return FStopping; });
        }
    }
    if (ssl) {
        if (ok)
            SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    std::lock_guard lock(FLock);
    std::erase(FOpenFds, fd);
    ::close(fd);
}

bool MakeSelfSignedCertificate(const QString& folder, const QString& altNames)
{
    bool ok = false;
    const QDir dir(folder);
    vt::test::RunOpenSsl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                          QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                          QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
                          QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")),
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                          QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                          QStringLiteral("subjectAltName=") + altNames},
                         QByteArray(), &ok);
    return ok;
}

}  // namespace vt::http::test
