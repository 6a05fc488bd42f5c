#pragma once
// What the loopback servers share: a listener on 127.0.0.1 that serves every connection on a
// thread of its own and can be stopped whatever the peers do, the byte stream of a connection
// (plain, or TLS with the test certificate, also taken up in the middle of a plain exchange) and
// buffered reading of lines and counted bytes.

#include "tests/support/testcert.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

struct ssl_ctx_st;
struct ssl_st;

namespace vt::test::detail {

using Clock = std::chrono::steady_clock;

// Keeps a write to a closed connection from raising SIGPIPE in the calling thread.
void BlockSigPipe();

// A TLS server context presenting cert, TLS 1.2 or newer; nullptr when it cannot be made.
ssl_ctx_st* MakeServerContext(const TTestCertificate& cert);

// The byte stream of one connection, plain.
class TTransport {
public:
    explicit TTransport(int fd) : fd_(fd) {}
    virtual ~TTransport() = default;

    // Completes what must precede the first byte; false when the peer is not to be served.
    virtual bool Handshake() { return true; }
    // Some bytes into buf: their count, 0 at the end of the stream, -1 on error.
    virtual qint64 Read(char* buf, qint64 max);
    // Writes every byte; false when the connection broke.
    virtual bool Write(const char* data, qint64 len);
    bool Write(const QByteArray& data) { return Write(data.constData(), data.size()); }
    // Ends the exchange in order: our end of the stream goes out, then what the peer still sends
    // is read and thrown away for a short while, so that closing with unread bytes does not reset
    // the connection before the peer has read the answer.
    virtual void CloseGracefully();

    int Fd() const { return fd_; }

protected:
    int fd_;
};

// The same stream over TLS on the connection's socket; its handshake is the server's side.
class TTlsTransport : public TTransport {
public:
    TTlsTransport(int fd, ssl_ctx_st* ctx);
    ~TTlsTransport() override;

    bool Handshake() override;
    qint64 Read(char* buf, qint64 max) override;
    bool Write(const char* data, qint64 len) override;
    void CloseGracefully() override;

private:
    ssl_st* ssl_;
};

// Buffered reading of lines and counted bytes from a transport, which may be swapped for
// another over the same connection once nothing is left unread (a STARTTLS).
class TReader {
public:
    explicit TReader(TTransport& t) : t_(&t) {}

    // One line without its end (CRLF or LF); false at the end of the stream, on error, or when
    // the line is longer than max (then TooLong() is true).
    bool Line(QByteArray* out, qint64 max);
    // Appends exactly n bytes to out; false when the stream ends first.
    bool Exact(qint64 n, QByteArray* out);
    bool TooLong() const { return tooLong_; }
    // Bytes read from the stream and not yet taken.
    qsizetype Buffered() const { return buf_.size() - pos_; }
    // Reads from t from now on.
    void SetTransport(TTransport& t) { t_ = &t; }

private:
    bool More();
    void Compact();

    TTransport* t_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    bool tooLong_ = false;
};

// Listens on an ephemeral port of 127.0.0.1 and hands every connection to a serving function on
// a thread of its own; the socket is closed when that function returns. Stop wakes every thread
// blocked on its socket (reads end, writes fail) and every WaitUntil, and joins them all.
class TLoopbackListener {
public:
    using TServe = std::function<void(int fd)>;

    // threadName names the threads ("<name>-accept", "<name>-conn"); at most 8 characters.
    explicit TLoopbackListener(const char* threadName);
    ~TLoopbackListener();
    TLoopbackListener(const TLoopbackListener&) = delete;
    TLoopbackListener& operator=(const TLoopbackListener&) = delete;

    // Starts listening; false (with error set) when it could not.
    bool Start(TServe serve);
    // Stops as above; returns promptly whatever the peers do; later calls do nothing.
    void Stop();

    bool Listening() const;
    quint16 Port() const { return port_; }
    QString Error() const { return error_; }

    // Waits until the time comes (true) or the listener stops (false).
    bool WaitUntil(Clock::time_point when);
    // Waits until the listener stops.
    void WaitForStop();

    // Guards the stopping flag, and what a server keeps beside it; `changed` is notified on
    // stop and by the server when its own state changes.
    mutable std::mutex m;
    mutable std::condition_variable changed;
    bool stopping = false;

private:
    struct TConn {
        std::thread thread;
        int fd = -1;
        bool done = false;
    };
    void AcceptLoop();

    const QByteArray name_;
    TServe serve_;
    int listenFd_ = -1;
    int wakeFds_[2] = {-1, -1};
    quint16 port_ = 0;
    QString error_;
    std::thread acceptThread_;
    bool listening_ = false;
    std::list<std::unique_ptr<TConn>> conns_;
};

}  // namespace vt::test::detail
