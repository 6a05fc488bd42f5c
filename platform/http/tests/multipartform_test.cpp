// Multipart form posts: fields and files in order, as a loopback server receives them.
#include "platform/http/httpclient.h"
#include "platform/http/multipartform.h"

#include "tests/support/httpserver.h"
#include "tests/support/mimeparse.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace vt::http {
namespace {

using namespace Qt::StringLiterals;

class MultipartFormTest : public test::TempDirTest {};

TEST_F(MultipartFormTest, PostsFieldsAndFilesInOrder)
{
    const QByteArray binary = QByteArray("\x00\x01\r\n--", 6) + QByteArray(1000, '\xee');
    const QString file = WriteFile(u"rapor \"özet\".pdf"_s, binary);
    TMultipartForm form;
    form.AddField(u"ad"_s, u"Çağrı"_s);
    EXPECT_TRUE(form.AddFile(u"file_1"_s, file));
    EXPECT_FALSE(form.AddFile(u"file_2"_s, Path(u"yok.txt"_s)));
    form.AddField(u"not\r\nX: y"_s, u"satır 1\r\nsatır 2"_s);
    EXPECT_EQ(form.PartCount(), 3);

    test::TLoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.setHandler(u"/upload"_s, [](const test::THttpRequest&) {
        return test::THttpResponse{200, {}, "ok"};
    });
    THttpClient client;
    const THttpResponse r = client.Post(server.url(u"/upload"_s), form.Body(), form.ContentType());
    ASSERT_TRUE(r.IsSuccess()) << r.ErrorText.toStdString();
    const test::THttpRequest sent = server.requests().value(0);
    EXPECT_EQ(sent.header("Content-Type"), form.ContentType());

    const test::TMimeEntity e =
        test::ParseMime("Content-Type: " + sent.header("Content-Type") + "\r\n\r\n" + sent.body);
    EXPECT_FALSE(e.malformed);
    EXPECT_EQ(e.mediaType, "multipart/form-data");
    ASSERT_EQ(e.parts.size(), 3);
    EXPECT_EQ(e.parts[0].header("Content-Disposition"), "form-data; name=\"ad\"");
    EXPECT_EQ(e.parts[0].body, u"Çağrı"_s.toUtf8());
    EXPECT_EQ(e.parts[1].header("Content-Disposition"),
              u"form-data; name=\"file_1\"; filename=\"rapor %22özet%22.pdf\""_s.toUtf8());
    EXPECT_EQ(e.parts[1].mediaType, "application/pdf");
    EXPECT_EQ(e.parts[1].body, binary);
    EXPECT_EQ(e.parts[2].header("Content-Disposition"), "form-data; name=\"not%0D%0AX: y\"");
    EXPECT_EQ(e.parts[2].headerCount("X"), 0);
    EXPECT_EQ(e.parts[2].body, u"satır 1\r\nsatır 2"_s.toUtf8());
}

}  // namespace
}  // namespace vt::http
