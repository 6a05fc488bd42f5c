#include "tests/support/loopbacksocket.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace vt::test::detail {

namespace {

// Bounds the whole drain in CloseGracefully, not each single read.
constexpr int kLingerMs = 500;  // how long a closing connection waits for the peer

}  // namespace

void BlockSigPipe()
{
    // A TLS write to a connection the peer closed raises SIGPIPE in the writing thread; blocked
    // here it stays pending on that thread and goes with it, while the write reports the error.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

SSL_CTX* MakeServerContext(const TTestCertificate& cert)
{
    // A missing PEM gives nullptr, just as any other failure below does.
    if (cert.certPem.isEmpty() || cert.keyPem.isEmpty())
        return nullptr;
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx)
        return nullptr;
    BIO* certBio = BIO_new_mem_buf(cert.certPem.constData(), int(cert.certPem.size()));
    BIO* keyBio = BIO_new_mem_buf(cert.keyPem.constData(), int(cert.keyPem.size()));
    X509* x509 = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    // The chain stops at the first failure; check_private_key confirms that the key belongs to the
    // certificate.
    const bool ok = x509 && key && SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) == 1
                    && SSL_CTX_use_certificate(ctx, x509) == 1
                    && SSL_CTX_use_PrivateKey(ctx, key) == 1
                    && SSL_CTX_check_private_key(ctx) == 1;
    // The context keeps its own references once the certificate and key are set, so the local ones
    // are freed on both paths; each free function accepts nullptr.
    X509_free(x509);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    // Drops queued OpenSSL errors so that a later, unrelated call on this thread does not report
    // them.
    ERR_clear_error();
    if (!ok) {
        SSL_CTX_free(ctx);
        return nullptr;
    }
    return ctx;
}

// --- TTransport ---------------------------------------------------------------------------

qint64 TTransport::Read(char* buf, qint64 max)
{
    for (;;) {
        const ssize_t n = ::recv(fd_, buf, size_t(max), 0);
        // Only EINTR is retried; end of stream (0) and other errors go back to the caller.
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool TTransport::Write(const char* data, qint64 len)
{
    while (len > 0) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; send may write only part, so the
        // loop advances by n.
        const ssize_t n = ::send(fd_, data, size_t(len), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes sent counts as a broken connection, which keeps the loop from spinning.
        if (n <= 0)
            return false;
        data += n;
        len -= n;
    }
    return true;
}

void TTransport::CloseGracefully()
{
    ::shutdown(fd_, SHUT_WR);
    // One deadline covers the whole drain, so a peer that keeps sending still ends it after
    // kLingerMs.
    const auto deadline = Clock::now() + std::chrono::milliseconds(kLingerMs);
    char scratch[4096];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return;
        pollfd p{fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, int(left.count()));
        if (r < 0 && errno == EINTR)
            continue;
        // A timeout, a poll error, end of stream or a recv error each ends the drain.
        if (r <= 0 || ::recv(fd_, scratch, sizeof scratch, 0) <= 0)
            return;
    }
}

// --- TTlsTransport ------------------------------------------------------------------------

TTlsTransport::TTlsTransport(int fd, SSL_CTX* ctx) : TTransport(fd), ssl_(ctx ? SSL_new(ctx) : nullptr)
{
    // Without a context ssl_ stays null and Handshake reports false.
    if (ssl_)
        SSL_set_fd(ssl_, fd);
}

TTlsTransport::~TTlsTransport()
{
    SSL_free(ssl_);
    // Same reason as in MakeServerContext: no stale errors are left on the thread's queue.
    ERR_clear_error();
}

bool TTlsTransport::Handshake()
{
    return ssl_ && SSL_accept(ssl_) == 1;
}

qint64 TTlsTransport::Read(char* buf, qint64 max)
{
    // SSL_read takes an int length, so a larger request is capped at INT_MAX.
    const int n = SSL_read(ssl_, buf, int(std::min<qint64>(max, INT_MAX)));
    if (n > 0)
        return n;
    // A close_notify from the peer becomes end of stream (0); any other failure, an abrupt TCP
    // close included, becomes -1.
    return SSL_get_error(ssl_, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
}

bool TTlsTransport::Write(const char* data, qint64 len)
{
    while (len > 0) {
        const int n = SSL_write(ssl_, data, int(std::min<qint64>(len, INT_MAX)));
        // Each call takes at most INT_MAX bytes, so a larger buffer needs several rounds.
        if (n <= 0)
            return false;
        data += n;
        len -= n;
    }
    return true;
}

void TTlsTransport::CloseGracefully()
{
    // Sends close_notify first, then half-closes the socket and drains as the plain transport
    // does.
    SSL_shutdown(ssl_);
    TTransport::CloseGracefully();
}

// --- TReader ------------------------------------------------------------------------------

bool TReader::Line(QByteArray* out, qint64 max)
{
    for (;;) {
        // The search starts at pos_, so bytes already taken are never scanned again.
        const qsizetype nl = buf_.indexOf('\n', pos_);
        if (nl >= 0) {
            // Example: with max 10 and 11 bytes before the LF, the call fails with tooLong_ set,
            // and the bytes stay buffered.
            if (nl - pos_ > max) {
                tooLong_ = true;
                return false;
            }
            *out = buf_.mid(pos_, nl - pos_);
            if (out->endsWith('\r'))
                out->chop(1);
            pos_ = nl + 1;
            Compact();
            return true;
        }
        // There is no LF yet but more than max bytes are pending, so the line can only be longer;
        // it gives up before reading more.
        if (buf_.size() - pos_ > max) {
            tooLong_ = true;
            return false;
        }
        if (!More())
            return false;
    }
}

bool TReader::Exact(qint64 n, QByteArray* out)
{
    // Reads until at least n bytes are untaken; any bytes beyond n stay in buf_ for the next call.
    while (buf_.size() - pos_ < n) {
        if (!More())
            return false;
    }
    out->append(buf_.constData() + pos_, n);
    pos_ += n;
    Compact();
    return true;
}

bool TReader::More()
{
    char tmp[16384];
    const qint64 n = t_->Read(tmp, sizeof tmp);
    if (n <= 0)
        return false;
    buf_.append(tmp, n);
    return true;
}

void TReader::Compact()
{
    // Drops the taken bytes once all of them are taken or more than 64 KiB have piled up, so buf_
    // is not shifted after every line.
    if (pos_ == buf_.size() || pos_ > 65536) {
        buf_.remove(0, pos_);
        pos_ = 0;
    }
}

// --- TLoopbackListener --------------------------------------------------------------------

TLoopbackListener::TLoopbackListener(const char* threadName) : name_(threadName) {}

TLoopbackListener::~TLoopbackListener()
{
    Stop();
    // Stop has joined every thread before these descriptors are closed.
    for (int fd : {listenFd_, wakeFds_[0], wakeFds_[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool TLoopbackListener::Start(TServe serve)
{
    serve_ = std::move(serve);
    // The pipe only serves to wake the accept thread's poll from Stop.
    if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
        error_ = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // Close-on-exec everywhere: a client process started by the test must not keep our sockets
    // open, or closing them here would not end the connection for the peer.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port, and getsockname then reads which one it gave.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(listenFd_, 128) != 0
        || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        error_ = QStringLiteral("listen on 127.0.0.1: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    port_ = ntohs(addr.sin_port);
    {
        std::lock_guard<std::mutex> lock(m);
        listening_ = true;
    }
    // listening_ is set before the thread starts, so a Stop called right after this sees a running
    // listener.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
    return true;
}

bool TLoopbackListener::Listening() const
{
    std::lock_guard<std::mutex> lock(m);
    // Turns false as soon as Stop begins, before it has joined anything.
    return listening_ && !stopping;
}

void TLoopbackListener::AcceptLoop()
{
    BlockSigPipe();
    pthread_setname_np(pthread_self(), (name_ + "-accept").constData());
    for (;;) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the wake pipe, a hangup included, ends the loop; it is checked before
        // accept, so Stop wins over pending connections.
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            continue;
        // A failed accept is skipped, and the loop polls again.
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Finished connections are moved out under the lock and joined after it is released,
        // because each connection thread takes m as its last step.
        std::list<std::unique_ptr<TConn>> finished;
        {
            std::lock_guard<std::mutex> lock(m);
            // Stop set the flag after this accept, so the new socket is closed without being
            // served.
            if (stopping) {
                ::close(fd);
                return;
            }
            for (auto it = conns_.begin(); it != conns_.end();) {
                if ((*it)->done)
                    finished.splice(finished.end(), conns_, it++);
                else
                    ++it;
            }
            auto conn = std::make_unique<TConn>();
            TConn* c = conn.get();
            c->fd = fd;
            conns_.push_back(std::move(conn));
            // The TConn stays in conns_ until its thread is joined, so c remains valid while the
            // thread runs.
            c->thread = std::thread([this, c] {
                BlockSigPipe();
                pthread_setname_np(pthread_self(), (name_ + "-conn").constData());
                serve_(c->fd);
                // Closing and marking done under m keeps Stop from shutting down a descriptor
                // number that is already closed and maybe reused.
                std::lock_guard<std::mutex> lock(m);
                ::close(c->fd);
                c->fd = -1;
                c->done = true;
            });
        }
        for (auto& c : finished)
            c->thread.join();
    }
}

void TLoopbackListener::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m);
        if (stopping || !listening_)
            return;
        stopping = true;
        // Wakes every thread blocked on its socket: reads end, writes fail.
        for (const auto& c : conns_) {
            if (c->fd >= 0)
                ::shutdown(c->fd, SHUT_RDWR);
        }
    }
    // Wakes the callers of WaitUntil and WaitForStop once m is released.
    changed.notify_all();
    const char wake = 1;
    // One byte makes the pipe readable; only EINTR is retried.
    while (::write(wakeFds_[1], &wake, 1) < 0 && errno == EINTR) {
    }
    // Joined before listenFd_ is closed, so the accept thread never polls a closed descriptor.
    acceptThread_.join();
    // New connections are refused from now on, not left waiting in the backlog.
    ::close(listenFd_);
    listenFd_ = -1;
    std::list<std::unique_ptr<TConn>> all;
    {
        std::lock_guard<std::mutex> lock(m);
        // The accept thread has ended, so nothing can be added to the list after this swap.
        all.swap(conns_);
    }
    // Joined outside the lock, because each connection thread takes m before it ends.
    for (auto& c : all)
        c->thread.join();
    std::lock_guard<std::mutex> lock(m);
    // stopping stays true, so any later Stop returns at its first check.
    listening_ = false;
}

bool TLoopbackListener::WaitUntil(Clock::time_point when)
{
    std::unique_lock<std::mutex> lock(m);
    // The predicate is stopping, so wait_until returns true when the stop came; negated, the
    // result is true when the time ran out first.
    return !changed.wait_until(lock, when, [this] { return stopping; });
}

void TLoopbackListener::WaitForStop()
{
    std::unique_lock<std::mutex> lock(m);
    changed.wait(lock, [this] { return stopping; });
}

}  // namespace vt::test::detail
