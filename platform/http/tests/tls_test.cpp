#include "platform/http/httpclient.h"

#include "tests/support/httpserver.h"
#include "tests/support/opensslcli.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace vt::http {
namespace {

class HttpsTest : public vt::test::TempDirTest {
protected:
    // A self-signed certificate for another host name than the loopback server's own.
    vt::test::TTestCertificate ForeignCertificate()
    {
        vt::test::TTestCertificate cert;
        cert.certFile = Path(QStringLiteral("cert.pem"));
        cert.keyFile = Path(QStringLiteral("key.pem"));
        bool ok = false;
        vt::test::RunOpenSsl(
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
             QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
             QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-keyout"), cert.keyFile, QStringLiteral("-out"), cert.certFile,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=example.invalid"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=DNS:example.invalid")},
            QByteArray(), &ok);
        EXPECT_TRUE(ok) << "openssl could not make a certificate";
        cert.certPem = ReadFile(cert.certFile);
        cert.keyPem = ReadFile(cert.keyFile);
        return cert;
    }
};

TEST_F(HttpsTest, ChecksCertificateAndHostName)
{
    const vt::test::TTestCertificate foreign = ForeignCertificate();
    struct Row {
        const char* name;
        const vt::test::TTestCertificate* cert;
        bool trustIt;
        int errorNo;
    };
    const Row rows[] = {
        {"trusted", &vt::test::SharedTestCertificate(), true, heNone},
        {"unknown issuer", &vt::test::SharedTestCertificate(), false, heTls},
        {"other host name", &foreign, true, heTls},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(row.cert->isValid()) << row.name;
        vt::test::TLoopbackHttpsServer server(*row.cert);
        ASSERT_TRUE(server.isListening()) << row.name << " " << server.errorString().toStdString();
        server.setFile(QStringLiteral("/hello"), "hello over tls");
        THttpClient client;
        if (row.trustIt)
            client.SetCaFile(server.caFile());
        const THttpResponse r = client.Get(server.url(QStringLiteral("/hello")));
        EXPECT_EQ(r.ErrorNo, row.errorNo) << row.name << " " << r.ErrorText.toStdString();
        if (row.errorNo == heNone) {
            EXPECT_TRUE(r.IsSuccess()) << row.name;
            EXPECT_EQ(r.Body, "hello over tls") << row.name;
        } else {
            EXPECT_TRUE(r.Failed()) << row.name;
            EXPECT_FALSE(r.ErrorText.isEmpty()) << row.name;
            EXPECT_TRUE(server.requests().isEmpty()) << row.name;
        }
    }
}

}  // namespace
}  // namespace vt::http
