#include "platform/http/httpresponse.h"
#include "platform/http/urlencode.h"

#include <gtest/gtest.h>

namespace vt::http {
namespace {

TEST(UrlEncodeTest, KeepsOnlyUnreservedBytes)
{
    struct Row {
        const char* name;
        QString text;
        QByteArray expected;
    };
    const Row rows[] = {
        {"plain", QStringLiteral("Abc-1.2_x~"), "Abc-1.2_x~"},
        {"blank", QStringLiteral("a b"), "a%20b"},
        {"reserved", QStringLiteral("a&b=c/d?e#f+g%"), "a%26b%3Dc%2Fd%3Fe%23f%2Bg%25"},
        {"turkish", QStringLiteral("şİ"), "%C5%9F%C4%B0"},
        {"empty", QString(), ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(UrlEncode(row.text), row.expected) << row.name;
}

TEST(FormEncodeTest, EncodesNameValueLines)
{
    EXPECT_EQ(FormEncode(QStringList{QStringLiteral("DATA=ab+/c=="),
                                     QStringLiteral("ad soyad=Çağrı Öz"), QStringLiteral("flag"),
                                     QStringLiteral("x*-._=")}),
              "DATA=ab%2B%2Fc%3D%3D&ad+soyad=%C3%87a%C4%9Fr%C4%B1+%C3%96z&flag=&x*-._=");
    EXPECT_EQ(FormEncode(QStringList()), "");
}

TEST(ContentRangeTest, ParsesByteForms)
{
    struct Row {
        const char* name;
        QByteArray value;
        bool valid;
        qint64 first, last, total;
    };
    const Row rows[] = {
        {"span", "bytes 100-199/1000", true, 100, 199, 1000},
        {"unknown total", "bytes 0-9/*", true, 0, 9, -1},
        {"unsatisfiable", "bytes */1000", true, -1, -1, 1000},
        {"blanks", "  bytes 5-5/6 ", true, 5, 5, 6},
        {"last beyond total", "bytes 0-10/10", false, -1, -1, -1},
        {"reversed", "bytes 9-0/10", false, -1, -1, -1},
        {"other unit", "items 0-1/2", false, -1, -1, -1},
        {"negative", "bytes -1-5/10", false, -1, -1, -1},
        {"no total", "bytes 0-5", false, -1, -1, -1},
        {"all stars", "bytes */*", false, -1, -1, -1},
        {"empty", "", false, -1, -1, -1},
    };
    for (const Row& row : rows) {
        const THttpContentRange r = ParseContentRange(row.value);
        EXPECT_EQ(r.Valid, row.valid) << row.name;
        EXPECT_EQ(r.First, row.first) << row.name;
        EXPECT_EQ(r.Last, row.last) << row.name;
        EXPECT_EQ(r.Total, row.total) << row.name;
    }
}

TEST(HttpResponseTest, LooksUpHeadersIgnoringCase)
{
    THttpResponse r;
    r.Headers = {{"Set-Cookie", "a=1"}, {"content-length", "42"}, {"set-cookie", "b=2"},
                 {"ETag", "\"v1\""}};
    EXPECT_EQ(r.Header("SET-COOKIE"), "a=1");
    EXPECT_EQ(r.HeaderValues("Set-Cookie"), (QList<QByteArray>{"a=1", "b=2"}));
    EXPECT_EQ(r.ContentLength(), 42);
    EXPECT_EQ(r.ETag(), "\"v1\"");
    EXPECT_FALSE(r.HasHeader("Last-Modified"));
    r.Headers = {{"Content-Length", "12x"}};
    EXPECT_EQ(r.ContentLength(), -1);
}

}  // namespace
}  // namespace vt::http
