#include "platform/http/httpclient.h"
#include "platform/http/tests/testserver.h"

#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace vt::http {
namespace {

using test::TServerReply;
using test::TServerRequest;
using test::TTestServer;

TServerReply Hello(const TServerRequest&)
{
    TServerReply r;
    r.Body = "hello over tls";
    return r;
}

class HttpsTest : public vt::test::TempDirTest {
protected:
    // A certificate with the given names in its own folder; its path is folder/cert.pem.
    QString MakeCert(const QString& folder, const QString& altNames)
    {
        const QString dir = Path(folder);
        QDir().mkpath(dir);
        bool ok = test::MakeSelfSignedCertificate(dir, altNames);
        EXPECT_TRUE(ok) << "openssl could not make a certificate";
        return dir;
    }
};

TEST_F(HttpsTest, ChecksCertificateHostAndVersion)
{
    const QString good = MakeCert(QStringLiteral("good"), QStringLiteral("IP:127.0.0.1,DNS:localhost"));
    const QString other = MakeCert(QStringLiteral("other"), QStringLiteral("DNS:example.invalid"));
    struct Row {
        const char* name;
        QString certDir;
        bool trustIt;
        bool oldTlsOnly;
        int errorNo;
    };
    const Row rows[] = {
        {"trusted", good, true, false, heNone},
        {"unknown issuer", good, false, false, heTls},
        {"other host name", other, true, false, heTls},
        {"TLS 1.1 server", good, true, true, heTls},
    };
    for (const Row& row : rows) {
        TTestServer server(&Hello, row.certDir + QStringLiteral("/cert.pem"),
                           row.certDir + QStringLiteral("/key.pem"), row.oldTlsOnly);
        THttpClient client;
        if (row.trustIt)
            client.SetCaFile(row.certDir + QStringLiteral("/cert.pem"));
        const THttpResponse r = client.Get(server.BaseUrl() + QStringLiteral("/"));
        EXPECT_EQ(r.ErrorNo, row.errorNo) << row.name << " " << r.ErrorText.toStdString();
        if (row.errorNo == heNone) {
            EXPECT_TRUE(r.IsSuccess()) << row.name;
            EXPECT_EQ(r.Body, "hello over tls") << row.name;
        } else {
            EXPECT_TRUE(r.Failed()) << row.name;
            EXPECT_FALSE(r.ErrorText.isEmpty()) << row.name;
            EXPECT_TRUE(server.Requests().isEmpty()) << row.name;
        }
    }
}

}  // namespace
}  // namespace vt::http
