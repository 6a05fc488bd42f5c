// The loopback SMTP server checked from outside, with the curl command line as the client.

#include "tests/support/smtpserver.h"
#include "tests/support/tempdir.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

const QByteArray Message = "From: a@example.org\r\n"
                           "To: b@example.org\r\n"
                           "Subject: test\r\n"
                           "\r\n"
                           "first line\r\n"
                           ".a line that begins with a dot\r\n"
                           ".\r\n"
                           "last line\r\n";

class SmtpServerTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
            << "these tests need the curl command line";
        ASSERT_TRUE(server.isListening()) << server.errorString().toStdString();
        messageFile = WriteFile(QStringLiteral("mail.eml"), Message);
    }

    // curl's arguments to send the message to two recipients, with extra ones before the address.
    QStringList CurlArgs(const QStringList& extra = {}) const
    {
        return QStringList{"-q", "-s", "-S", "--noproxy", "*", "--max-time", "60",
                           "--mail-from", "a@example.org", "--mail-rcpt", "b@example.org",
                           "--mail-rcpt", "c@example.org", "-T", messageFile}
               << extra << QStringLiteral("smtp://127.0.0.1:%1").arg(server.port());
    }

    int Curl(const QStringList& extra = {}) const
    {
        QProcess p;
        p.start(QStringLiteral("curl"), CurlArgs(extra));
        if (!p.waitForFinished(90000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    TLoopbackSmtpServer server;
    QString messageFile;
};

TEST_F(SmtpServerTest, TakesAPlainMessageWithItsEnvelope)
{
    ASSERT_EQ(Curl(), 0);
    const QList<TSmtpMessage> got = server.messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_FALSE(got[0].tls);
    EXPECT_TRUE(got[0].authMechanism.isEmpty());
    EXPECT_EQ(got[0].mailFrom, "a@example.org");
    EXPECT_EQ(got[0].rcptTo, (QList<QByteArray>{"b@example.org", "c@example.org"}));
    // curl stuffs the dots; the server takes them off again.
    EXPECT_EQ(got[0].data, Message);
    EXPECT_FALSE(got[0].helo.isEmpty());
    EXPECT_EQ(server.connectionCount(), 1);
    EXPECT_TRUE(server.commands().contains("QUIT"));
}

TEST_F(SmtpServerTest, StartTlsAndLogin)
{
    server.setCredentials("user", "pa:ss");
    server.setRequireTls(true);
    ASSERT_EQ(Curl({"--ssl-reqd", "--cacert", server.caFile(), "-u", "user:pa:ss"}), 0);
    const QList<TSmtpMessage> got = server.messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].tls);
    EXPECT_FALSE(got[0].authMechanism.isEmpty());
    EXPECT_EQ(got[0].authUser, "user");
    EXPECT_EQ(got[0].authPassword, "pa:ss");
    EXPECT_EQ(got[0].data, Message);
    EXPECT_TRUE(server.commands().contains("STARTTLS"));
}

TEST_F(SmtpServerTest, RefusalsReachTheClient)
{
    struct Row {
        const char* name;
        std::function<void(TLoopbackSmtpServer&)> setUp;
        QStringList args;
    };
    const Row rows[] = {
        {"refused", [](TLoopbackSmtpServer& s) { s.setRefuse(true); }, {}},
        {"wrongPassword", [](TLoopbackSmtpServer& s) { s.setCredentials("user", "right"); },
         {"--ssl-reqd", "--cacert", server.caFile(), "-u", "user:wrong"}},
        {"noLogin", [](TLoopbackSmtpServer& s) { s.setCredentials("user", "right"); }, {}},
        {"tlsRequired", [](TLoopbackSmtpServer& s) { s.setRequireTls(true); }, {}},
        {"untrustedCertificate", [](TLoopbackSmtpServer&) {}, {"--ssl-reqd"}},
        {"recipientFails",
         [](TLoopbackSmtpServer& s) { s.setFailCommand("RCPT", "550 5.1.1 No such user"); }, {}},
        {"dataEndFails",
         [](TLoopbackSmtpServer& s) { s.setFailCommand(".", "554 5.7.1 Rejected"); }, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        server.clearBehaviours();
        server.clearLog();
        row.setUp(server);
        EXPECT_NE(Curl(row.args), 0);
        EXPECT_TRUE(server.messages().isEmpty());
        EXPECT_EQ(server.connectionCount(), 1);
    }
}

TEST_F(SmtpServerTest, StallHoldsTheClientUntilTheServerStops)
{
    server.setStall("DATA");
    QProcess p;
    p.start(QStringLiteral("curl"), CurlArgs());
    ASSERT_TRUE(server.waitForCommand("DATA", 60000));
    EXPECT_EQ(p.state(), QProcess::Running);
    server.stop();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(server.messages().isEmpty());
}

}  // namespace
}  // namespace vt::test
