#pragma once
// A loopback SMTP server for tests that send mail. It listens on 127.0.0.1 only, on an ephemeral
// port, and answers on threads of its own, so a test may block its main thread in a synchronous
// client call while the server answers.
//
// It speaks enough of ESMTP for a mail client: EHLO/HELO, STARTTLS (with the test certificate),
// AUTH PLAIN and LOGIN, MAIL, RCPT, DATA (with the dot-unstuffing of RFC 5321), RSET, NOOP and
// QUIT. It records every command line and every message it took: the envelope and the message's
// bytes as the client sent them. It can refuse connections, fail one command with a reply of the
// test's choosing, or stall at a command.

#include "tests/support/testcert.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace vt::test {

// One message the server took, with what the session that sent it had done before.
struct TSmtpMessage {
    QByteArray helo;             // the EHLO or HELO argument
    bool tls = false;            // the session went through STARTTLS
    QByteArray authMechanism;    // "PLAIN" or "LOGIN"; empty when the client did not log in
    QByteArray authUser;         // as the client sent them
    QByteArray authPassword;
    QByteArray mailFrom;         // the reverse path, without its angle brackets
    QList<QByteArray> rcptTo;    // the forward paths, without their angle brackets, in order
    QByteArray data;             // the message, dot-unstuffed, without the final "." line
};

class TLoopbackSmtpServer {
public:
    // Starts listening at once (see isListening()); STARTTLS is offered with cert (by default
    // the process's shared test certificate).
    explicit TLoopbackSmtpServer(const TTestCertificate& cert = SharedTestCertificate());
    // Stops the server (see stop()).
    ~TLoopbackSmtpServer();

    TLoopbackSmtpServer(const TLoopbackSmtpServer&) = delete;
    TLoopbackSmtpServer& operator=(const TLoopbackSmtpServer&) = delete;

    // True while the server accepts connections.
    bool isListening() const;
    // Why the server could not start; empty when it did.
    QString errorString() const;
    // The port on 127.0.0.1; 0 when the server could not start.
    quint16 port() const;
    // The certificate file a client must be given as its CA file to trust the STARTTLS step.
    QString caFile() const;
    // Closes the listener and every session, stalled ones included, and waits for the server's
    // threads to end. Returns promptly whatever the peers do; later calls do nothing.
    void stop();

    // --- How the server behaves; each setting applies to sessions that begin afterwards ----

    // Offers STARTTLS (on by default).
    void setStartTls(bool offer);
    // Refuses MAIL and AUTH with 530 until the session went through STARTTLS.
    void setRequireTls(bool require);
    // Offers AUTH PLAIN and LOGIN, takes only this user and password (535 for others), and
    // refuses MAIL with 530 until the client logged in. An empty user lifts it.
    void setCredentials(const QByteArray& user, const QByteArray& password);
    // Greets every connection with 554 and closes it.
    void setRefuse(bool refuse);
    // Answers the command verb (upper case: "MAIL", "RCPT", "DATA", ...; "." for the end of a
    // message's data) with this reply line instead of doing it, e.g. "550 5.1.1 No such user".
    void setFailCommand(const QByteArray& verb, const QByteArray& reply);
    // Reads the command verb (or "." as above; "" for the greeting) and then sends nothing until
    // the server stops.
    void setStall(const QByteArray& verb);
    // Lifts every setting but STARTTLS and the certificate.
    void clearBehaviours();

    // --- The record ----------------------------------------------------------------------

    // Every message taken, oldest first.
    QList<TSmtpMessage> messages() const;
    // Every command line read, in order, of all sessions (AUTH exchanges included as sent).
    QList<QByteArray> commands() const;
    // Connections accepted so far.
    int connectionCount() const;
    // Waits until a command line beginning with verb (any case) was read, pumping the calling
    // thread's events meanwhile; false when timeoutMs passed first.
    bool waitForCommand(const QByteArray& verb, int timeoutMs = 10000) const;
    // Forgets the messages, commands and count.
    void clearLog();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace vt::test
