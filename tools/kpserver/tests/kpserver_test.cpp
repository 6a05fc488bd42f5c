// The control-panel stand-in: its catalogue from a folder of setups, and the files it serves,
// whole, in ranges and never from outside the folder, asked over real loopback connections.
#include "tools/kpserver/kpserver.h"
#include "tools/kpserver/setupcatalogue.h"

#include "tests/support/pewriter.h"
#include "tests/support/tempdir.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace vt::kpserver {
namespace {

class KpServerTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        Folder = Path("setups");
        WriteFile("setups/qvcsetup.exe", "#!/bin/sh\necho qvc\n");
        WriteFile("setups/qvcsetup.exe.version", "26.04.04\nanything after the first line\n");
        ASSERT_TRUE(test::WritePeWithVersion(Path("setups/QVDSETUP.EXE"),
                                             {{"ProductVersion", " 26.05.02 "}}));
        WriteFile("setups/noversion.exe", "no version anywhere");
        WriteFile("setups/readme.txt", "not a setup");
        WriteFile("setups/.hidden.exe", "x");
        WriteFile("setups/.hidden.exe.version", "1.2.3");
        WriteFile("setups/sub/qvesetup.exe", "x");
        WriteFile("setups/sub/qvesetup.exe.version", "26.01.01");
        WriteFile("secret.txt", "outside the folder");
        Package = QByteArray(200000, '\0');
        for (qsizetype i = 0; i < Package.size(); ++i)
            Package[i] = char(i * 7 % 251);
        WriteFile("setups/qvc.zip", Package);
        Server = std::make_unique<TKpServer>(Folder);
        ASSERT_TRUE(Server->Listen()) << Server->ErrorString().toStdString();
    }

    struct TReply {
        int Status = 0;
        QByteArray Body;
        QMap<QByteArray, QByteArray> Headers;  // names in lower case
    };

    // One request, waited for with a generous bound.
    TReply Get(const QByteArray& APath, const QList<QPair<QByteArray, QByteArray>>& AHeaders = {},
               const QByteArray& AMethod = "GET")
    {
        QNetworkRequest request(QUrl(Server->BaseUrl() + QString::fromLatin1(APath)));
        for (const auto& [name, value] : AHeaders)
            request.setRawHeader(name, value);
        QNetworkReply* reply = Manager.sendCustomRequest(request, AMethod);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        TReply out;
        EXPECT_TRUE(reply->isFinished()) << APath.constData();
        out.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.Body = reply->readAll();
        for (const auto& [name, value] : reply->rawHeaderPairs())
            out.Headers.insert(name.toLower(), value);
        reply->deleteLater();
        return out;
    }

    QString Folder;
    QByteArray Package;
    std::unique_ptr<TKpServer> Server;
    QNetworkAccessManager Manager;
};

TEST_F(KpServerTest, CatalogueListsTheSetupsWithAKnownVersion)
{
    const QMap<QString, QString> expected{{"qvcsetup", "26.04.04"}, {"QVDSETUP", "26.05.02"}};
    EXPECT_EQ(SetupVersions(Folder), expected);

    const TReply reply = Get("/setupfiles.json");
    EXPECT_EQ(reply.Status, 200);
    EXPECT_TRUE(reply.Headers.value("content-type").startsWith("application/json"));
    EXPECT_EQ(QJsonDocument::fromJson(reply.Body).toVariant().toMap(),
              (QVariantMap{{"qvcsetup", "26.04.04"}, {"QVDSETUP", "26.05.02"}}));

    // The folder is read at each request.
    WriteFile("setups/qvjsetup.exe", "x");
    WriteFile("setups/qvjsetup.exe.version", "26.06.01");
    EXPECT_EQ(QJsonDocument::fromJson(Get("/setupfiles.json?x=1").Body).toVariant().toMap().value("qvjsetup"),
              "26.06.01");
}

TEST_F(KpServerTest, ServesFilesWholeAndInRanges)
{
    const TReply whole = Get("/qvc.zip");
    ASSERT_EQ(whole.Status, 200);
    EXPECT_EQ(whole.Body, Package);
    EXPECT_EQ(whole.Headers.value("accept-ranges"), "bytes");
    const QByteArray etag = whole.Headers.value("etag");
    const QByteArray modified = whole.Headers.value("last-modified");
    ASSERT_FALSE(etag.isEmpty());
    ASSERT_FALSE(modified.isEmpty());

    struct TCase {
        const char* Name;
        QList<QPair<QByteArray, QByteArray>> Headers;
        int Status;
        qint64 From, To;  // the part of the package expected in the body
        QByteArray ContentRange;
    };
    const qint64 n = Package.size();
    const TCase cases[] = {
        {"open range (a resume)", {{"Range", "bytes=150000-"}}, 206, 150000, n - 1,
         "bytes 150000-199999/200000"},
        {"closed range", {{"Range", "bytes=10-19"}}, 206, 10, 19, "bytes 10-19/200000"},
        {"suffix range", {{"Range", "bytes=-100"}}, 206, n - 100, n - 1, "bytes 199900-199999/200000"},
        {"end past the file", {{"Range", "bytes=199990-300000"}}, 206, 199990, n - 1,
         "bytes 199990-199999/200000"},
        {"same ETag", {{"Range", "bytes=100-"}, {"If-Range", etag}}, 206, 100, n - 1,
         "bytes 100-199999/200000"},
        {"same date", {{"Range", "bytes=100-"}, {"If-Range", modified}}, 206, 100, n - 1,
         "bytes 100-199999/200000"},
        {"the file changed since the partial copy", {{"Range", "bytes=100-"}, {"If-Range", "\"old\""}},
         200, 0, n - 1, ""},
        {"several ranges are not served", {{"Range", "bytes=0-1,5-6"}}, 200, 0, n - 1, ""},
        {"not a byte range", {{"Range", "lines=1-2"}}, 200, 0, n - 1, ""},
        {"start past the end", {{"Range", "bytes=200000-"}}, 416, 0, -1, "bytes */200000"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TReply reply = Get("/qvc.zip", c.Headers);
        EXPECT_EQ(reply.Status, c.Status);
        EXPECT_EQ(reply.Body, Package.mid(c.From, c.To - c.From + 1));
        EXPECT_EQ(reply.Headers.value("content-range"), c.ContentRange);
    }

    const TReply head = Get("/qvc.zip", {}, "HEAD");
    EXPECT_EQ(head.Status, 200);
    EXPECT_EQ(head.Headers.value("content-length"), "200000");
    EXPECT_TRUE(head.Body.isEmpty());
}

TEST_F(KpServerTest, ServesNothingOutsideTheFolder)
{
    ASSERT_TRUE(QFile::link(Path("secret.txt"), Path("setups/link.txt")));
    struct TCase {
        const char* Name;
        QByteArray Target;
        int Status;
    };
    const TCase cases[] = {
        {"parent folder", "/../secret.txt", 404},
        {"encoded parent folder", "/%2e%2e/secret.txt", 404},
        {"encoded slash", "/..%2Fsecret.txt", 404},
        {"backslash", "/..%5Csecret.txt", 404},
        {"sub-folder", "/sub/qvesetup.exe", 404},
        {"hidden file", "/.hidden.exe", 404},
        {"link out of the folder", "/link.txt", 404},
        {"missing file", "/qvx.zip", 404},
        {"the folder itself", "/", 404},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Raw requests: a client library would tidy the dots away before sending.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, Server->Port());
        ASSERT_TRUE(socket.waitForConnected(10000));
        socket.write("GET " + c.Target + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray answer;
        QEventLoop loop;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        answer += socket.readAll();
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 " + QByteArray::number(c.Status))) << answer.left(40).constData();
        EXPECT_FALSE(answer.contains("outside the folder"));
    }
    EXPECT_EQ(Get("/qvc.zip", {}, "POST").Status, 405);
}

}  // namespace
}  // namespace vt::kpserver
