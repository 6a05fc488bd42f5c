#include "tests/support/smtpserver.h"

#include "tests/support/loopbacksocket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

#include <openssl/ssl.h>

#include <algorithm>
#include <mutex>

namespace vt::test {

namespace {

using detail::TReader;
using detail::TTlsTransport;
using detail::TTransport;

constexpr qint64 kMaxLine = 4096;               // a command line (RFC 5321 asks for 512)
constexpr qint64 kMaxData = 64 * 1024 * 1024;   // a message

// What a session follows, copied when it begins.
struct TSettings {
    bool startTls = true;
    bool requireTls = false;
    QByteArray user;
    QByteArray password;
    bool refuse = false;
    QHash<QByteArray, QByteArray> fail;
    bool stall = false;
    QByteArray stallVerb;
};

// The address inside the angle brackets of "FROM:<a@b> SIZE=1"; the argument without them when
// it has none.
QByteArray PathOf(const QByteArray& arg)
{
    const qsizetype open = arg.indexOf('<');
    const qsizetype close = arg.indexOf('>', open + 1);
    if (open >= 0 && close > open)
        return arg.mid(open + 1, close - open - 1);
    return arg.trimmed().split(' ').value(0);
}

}  // namespace

struct TLoopbackSmtpServer::Private {
    explicit Private(const TTestCertificate& cert)
        : tlsContext(detail::MakeServerContext(cert)), caFile(cert.certFile), m(listener.m)
    {
    }
    ~Private()
    {
        listener.Stop();
        SSL_CTX_free(tlsContext);
    }

    void Serve(int fd);
    // Runs one session on t; returns when the peer leaves, the server stops or a stall ends.
    void Session(TTransport& plain, const TSettings& s);
    void Record(const QByteArray& line)
    {
        {
            std::lock_guard<std::mutex> lock(m);
            commands.append(line);
        }
        listener.changed.notify_all();
    }

    ssl_ctx_st* const tlsContext;
    const QString caFile;
    detail::TLoopbackListener listener{"vt-smtp"};

    // The listener's lock guards what follows.
    std::mutex& m;
    TSettings settings;
    QList<TSmtpMessage> messages;
    QList<QByteArray> commands;
    int connections = 0;
};

void TLoopbackSmtpServer::Private::Serve(int fd)
{
    TSettings s;
    {
        std::lock_guard<std::mutex> lock(m);
        s = settings;
        ++connections;
    }
    TTransport plain(fd);
    Session(plain, s);
}

void TLoopbackSmtpServer::Private::Session(TTransport& plain, const TSettings& s)
{
    TTransport* t = &plain;
    std::unique_ptr<TTlsTransport> tls;
    TReader reader(plain);
    auto reply = [&t](const QByteArray& line) { return t->Write(line + "\r\n"); };
    auto stallAt = [&](const QByteArray& verb) {
        if (!s.stall || s.stallVerb != verb)
            return false;
        listener.WaitForStop();
        return true;
    };

    if (stallAt(QByteArray()))
        return;
    if (s.refuse) {
        reply("554 5.3.2 127.0.0.1 refuses mail");
        t->CloseGracefully();
        return;
    }
    if (!reply("220 127.0.0.1 ESMTP loopback"))
        return;

    TSmtpMessage msg;  // the session's state, and the message under way
    bool greeted = false;
    bool authenticated = false;
    bool inMail = false;
    const bool needAuth = !s.user.isEmpty();
    QByteArray line;
    while (reader.Line(&line, kMaxLine)) {
        Record(line);
        const qsizetype blank = line.indexOf(' ');
        const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
        const QByteArray arg = blank < 0 ? QByteArray() : line.mid(blank + 1);
        if (stallAt(verb))
            return;
        if (s.fail.contains(verb)) {
            if (!reply(s.fail.value(verb)))
                return;
            continue;
        }
        bool ok = true;
        if (verb == "EHLO" || verb == "HELO") {
            greeted = true;
            msg.helo = arg;
            inMail = false;
            msg.mailFrom.clear();
            msg.rcptTo.clear();
            if (verb == "HELO") {
                ok = reply("250 127.0.0.1");
                continue;
            }
            QList<QByteArray> lines{"127.0.0.1", "8BITMIME", "SIZE 67108864"};
            if (s.startTls && tlsContext && !tls)
                lines << "STARTTLS";
            if (needAuth && (tls || !s.requireTls))
                lines << "AUTH PLAIN LOGIN";
            for (qsizetype i = 0; ok && i < lines.size(); ++i)
                ok = reply((i + 1 < lines.size() ? "250-" : "250 ") + lines[i]);
        } else if (verb == "STARTTLS") {
            if (!s.startTls || !tlsContext || tls) {
                ok = reply("502 5.5.1 STARTTLS not offered");
            } else if (reader.Buffered() > 0) {
                // Commands sent ahead of the handshake would be taken as if they came over TLS.
                ok = reply("501 5.5.4 Nothing may follow STARTTLS before the handshake");
            } else if (reply("220 2.0.0 Ready to start TLS")) {
                tls = std::make_unique<TTlsTransport>(plain.Fd(), tlsContext);
                if (!tls->Handshake())
                    return;
                t = tls.get();
                reader.SetTransport(*t);
                // RFC 3207: the client starts over with EHLO.
                greeted = false;
                authenticated = false;
                msg = TSmtpMessage();
                msg.tls = true;
                inMail = false;
            } else {
                return;
            }
        } else if (verb == "AUTH") {
            const QList<QByteArray> parts = arg.split(' ');
            const QByteArray mech = parts.value(0).toUpper();
            if (!needAuth || (s.requireTls && !tls)) {
                ok = reply(needAuth ? "530 5.7.0 Must issue a STARTTLS command first"
                                    : "502 5.5.1 AUTH not offered");
                continue;
            }
            QByteArray user, password;
            if (mech == "PLAIN") {
                QByteArray initial = parts.value(1);
                if (initial.isEmpty()) {
                    if (!reply("334 ") || !reader.Line(&initial, kMaxLine))
                        return;
                    Record(initial);
                }
                const QList<QByteArray> fields = QByteArray::fromBase64(initial).split('\0');
                user = fields.value(1);
                password = fields.value(2);
            } else if (mech == "LOGIN") {
                QByteArray u = parts.value(1), p;
                if (u.isEmpty()) {
                    if (!reply("334 VXNlcm5hbWU6") || !reader.Line(&u, kMaxLine))
                        return;
                    Record(u);
                }
                if (!reply("334 UGFzc3dvcmQ6") || !reader.Line(&p, kMaxLine))
                    return;
                Record(p);
                user = QByteArray::fromBase64(u);
                password = QByteArray::fromBase64(p);
            } else {
                ok = reply("504 5.5.4 Unrecognized authentication type");
                continue;
            }
            msg.authMechanism = mech;
            msg.authUser = user;
            msg.authPassword = password;
            authenticated = user == s.user && password == s.password;
            ok = reply(authenticated ? "235 2.7.0 Authentication successful"
                                     : "535 5.7.8 Authentication credentials invalid");
        } else if (verb == "MAIL") {
            if (!greeted)
                ok = reply("503 5.5.1 Send EHLO first");
            else if (s.requireTls && !tls)
                ok = reply("530 5.7.0 Must issue a STARTTLS command first");
            else if (needAuth && !authenticated)
                ok = reply("530 5.7.0 Authentication required");
            else if (!arg.toUpper().startsWith("FROM:"))
                ok = reply("501 5.5.4 Syntax: MAIL FROM:<address>");
            else {
                msg.mailFrom = PathOf(arg.mid(5));
                msg.rcptTo.clear();
                inMail = true;
                ok = reply("250 2.1.0 Ok");
            }
        } else if (verb == "RCPT") {
            if (!inMail)
                ok = reply("503 5.5.1 Need MAIL first");
            else if (!arg.toUpper().startsWith("TO:"))
                ok = reply("501 5.5.4 Syntax: RCPT TO:<address>");
            else {
                msg.rcptTo << PathOf(arg.mid(3));
                ok = reply("250 2.1.5 Ok");
            }
        } else if (verb == "DATA") {
            if (!inMail || msg.rcptTo.isEmpty()) {
                ok = reply("503 5.5.1 Need RCPT first");
                continue;
            }
            if (!reply("354 End data with <CR><LF>.<CR><LF>"))
                return;
            QByteArray data;
            for (;;) {
                if (!reader.Line(&line, kMaxLine * 256))
                    return;
                if (line == ".")
                    break;
                if (line.startsWith('.'))
                    line.remove(0, 1);
                if (data.size() + line.size() > kMaxData)
                    return;
                data += line + "\r\n";
            }
            if (stallAt("."))
                return;
            if (s.fail.contains(".")) {
                ok = reply(s.fail.value("."));
            } else {
                msg.data = data;
                {
                    std::lock_guard<std::mutex> lock(m);
                    messages.append(msg);
                }
                listener.changed.notify_all();
                ok = reply("250 2.0.0 Ok: queued");
            }
            inMail = false;
            msg.mailFrom.clear();
            msg.rcptTo.clear();
        } else if (verb == "RSET") {
            inMail = false;
            msg.mailFrom.clear();
            msg.rcptTo.clear();
            ok = reply("250 2.0.0 Ok");
        } else if (verb == "NOOP") {
            ok = reply("250 2.0.0 Ok");
        } else if (verb == "QUIT") {
            reply("221 2.0.0 Bye");
            t->CloseGracefully();
            return;
        } else {
            ok = reply("502 5.5.2 Command not recognized");
        }
        if (!ok)
            return;
    }
    if (reader.TooLong())
        reply("500 5.5.0 Line too long");
}

TLoopbackSmtpServer::TLoopbackSmtpServer(const TTestCertificate& cert)
    : d(std::make_unique<Private>(cert))
{
    d->listener.Start([this](int fd) { d->Serve(fd); });
}

TLoopbackSmtpServer::~TLoopbackSmtpServer()
{
    stop();
}

bool TLoopbackSmtpServer::isListening() const
{
    return d->listener.Listening();
}

QString TLoopbackSmtpServer::errorString() const
{
    return d->listener.Error();
}

quint16 TLoopbackSmtpServer::port() const
{
    return d->listener.Port();
}

QString TLoopbackSmtpServer::caFile() const
{
    return d->caFile;
}

void TLoopbackSmtpServer::stop()
{
    d->listener.Stop();
}

void TLoopbackSmtpServer::setStartTls(bool offer)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->settings.startTls = offer;
}

void TLoopbackSmtpServer::setRequireTls(bool require)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->settings.requireTls = require;
}

void TLoopbackSmtpServer::setCredentials(const QByteArray& user, const QByteArray& password)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->settings.user = user;
    d->settings.password = password;
}

void TLoopbackSmtpServer::setRefuse(bool refuse)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->settings.refuse = refuse;
}

void TLoopbackSmtpServer::setFailCommand(const QByteArray& verb, const QByteArray& reply)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->settings.fail.insert(verb.toUpper(), reply);
}

void TLoopbackSmtpServer::setStall(const QByteArray& verb)
{
    std::lock_guard<std::mutex> lock(d->m);
    d->settings.stall = true;
    d->settings.stallVerb = verb.toUpper();
}

void TLoopbackSmtpServer::clearBehaviours()
{
    std::lock_guard<std::mutex> lock(d->m);
    const bool startTls = d->settings.startTls;
    d->settings = TSettings();
    d->settings.startTls = startTls;
}

QList<TSmtpMessage> TLoopbackSmtpServer::messages() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->messages;
}

QList<QByteArray> TLoopbackSmtpServer::commands() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->commands;
}

int TLoopbackSmtpServer::connectionCount() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->connections;
}

bool TLoopbackSmtpServer::waitForCommand(const QByteArray& verb, int timeoutMs) const
{
    const QByteArray wanted = verb.toUpper();
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::unique_lock<std::mutex> lock(d->m);
        for (const QByteArray& c : d->commands) {
            if (c.toUpper().startsWith(wanted))
                return true;
        }
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0)
            return false;
        d->listener.changed.wait_for(lock, std::chrono::milliseconds(std::min<qint64>(left, 5)));
    }
}

void TLoopbackSmtpServer::clearLog()
{
    std::lock_guard<std::mutex> lock(d->m);
    d->messages.clear();
    d->commands.clear();
    d->connections = 0;
}

}  // namespace vt::test
