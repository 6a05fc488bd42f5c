// The JSON layer: parsing with clear errors, dotted paths, typed reads, writes by path, member
// order and the serialisers' escapes.
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace vt::json;

namespace {

TJson Doc(const char* text)
{
    QString error;
    TJson doc = TJson::Parse(QByteArray(text), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return doc;
}

}  // namespace

TEST(JsonParse, KeepsMemberOrderAndKinds)
{
    const TJson doc = Doc(R"({"z":1,"a":1.5,"m":{"y":true,"b":null},"s":"x","n":[1,2],"f":2.0})");
    EXPECT_EQ(doc.Keys(), QStringList({"z", "a", "m", "s", "n", "f"}));
    EXPECT_EQ(doc.Find("m").Keys(), QStringList({"y", "b"}));
    EXPECT_EQ(doc.Find("z").Type(), jtInteger);
    EXPECT_EQ(doc.Find("a").Type(), jtDouble);
    EXPECT_EQ(doc.Find("f").Type(), jtDouble);  // 2.0 stays a double
    EXPECT_EQ(doc.Find("m.y").Type(), jtBoolean);
    EXPECT_EQ(doc.Find("m.b").Type(), jtNull);
    EXPECT_EQ(doc.Find("s").Type(), jtString);
    EXPECT_EQ(doc.Find("n").Type(), jtArray);
    EXPECT_EQ(doc.Find("missing").Type(), jtNil);
    // Written back compactly in the same order.
    EXPECT_EQ(doc.ToString(), R"({"z":1,"a":1.5,"m":{"y":true,"b":null},"s":"x","n":[1,2],"f":2.0})");
}

TEST(JsonParse, ReadsTextAndSkipsByteOrderMark)
{
    EXPECT_EQ(TJson::Parse(QByteArray("\xEF\xBB\xBF{\"a\":1}")).GetInt("a"), 1);
    EXPECT_EQ(TJson::Parse(QStringLiteral("{\"ş\":\"ğü\"}")).GetString(QStringLiteral("ş")),
              QStringLiteral("ğü"));
    EXPECT_TRUE(TJson::Parse(QByteArray("null")).IsNull());
    EXPECT_EQ(TJson::Parse(QByteArray("  42 ")).AsInteger(), 42);
}

TEST(JsonParse, BadTextGivesNilAndAClearError)
{
    struct Row {
        const char* name;
        QByteArray text;
        const char* errorPart;
    };
    const Row rows[] = {
        {"empty", "", "unexpected end of input"},
        {"unclosed object", "{\"a\":1", "line 1, column 7"},
        {"missing value", "{\"a\":}", "unexpected '}'"},
        {"trailing text", "{} x", "line 1, column 4"},
        {"second line", "{\n\"a\" 1}", "line 2"},
        {"single quotes", "{'a':1}", "invalid literal"},
        {"bad UTF-8", "\"\xC3\x28\"", "ill-formed UTF-8"},
        {"too deep", QByteArray(100000, '['), "nested deeper than 512"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const TJson doc = TJson::Parse(row.text, &error);
        EXPECT_TRUE(doc.IsNil());
        EXPECT_TRUE(error.contains(QLatin1String(row.errorPart))) << error.toStdString();
        EXPECT_FALSE(error.startsWith(u'[')) << "library tag left in: " << error.toStdString();
    }
    QString error = "stale";
    TJson::Parse(QByteArray("{}"), &error);
    EXPECT_TRUE(error.isEmpty());
    // Deep but allowed nesting still reads and writes.
    const QByteArray deep = QByteArray(500, '[') + QByteArray(500, ']');
    EXPECT_EQ(TJson::Parse(deep).ToUtf8(), deep);
}

TEST(JsonPath, FindsMembersAndArrayItems)
{
    const TJson doc = Doc(R"({"a":{"b":{"c":"deep"}},"items":[{"name":"x"},{"name":"y"}],
                              "m":[[1,2],[3,4]],"s":"text"})");
    struct Row {
        const char* path;
        QString expected;  // "<nil>" when nothing is there
    };
    const Row rows[] = {
        {"a.b.c", "deep"},
        {"items[1].name", "y"},
        {"items[0].name", "x"},
        {"m[1][0]", "3"},
        {"a.b", R"({"c":"deep"})"},
        {"a.x.c", "<nil>"},
        {"items[2].name", "<nil>"},
        {"items.name", "<nil>"},  // a name step on an array
        {"s.x", "<nil>"},         // a step below a string
        {"s[0]", "<nil>"},
        {"a..b", "<nil>"},
        {"a.", "<nil>"},
        {"items[x]", "<nil>"},
        {"items[1", "<nil>"},
        {"items[]", "<nil>"},
        {"items[1]x", "<nil>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const TJson found = doc.Find(row.path);
        EXPECT_EQ(found.IsNil() ? QStringLiteral("<nil>") : found.AsString(), row.expected);
        EXPECT_EQ(doc.Contains(row.path), !found.IsNil());
    }
    EXPECT_EQ(doc.Find(""), doc);
    EXPECT_EQ(Doc("[[5]]").Find("[0][0]").AsInteger(), 5);
    EXPECT_TRUE(TJson().Find("a").IsNil());
}

TEST(JsonPath, TypedReadsFallBackToTheDefault)
{
    const TJson doc = Doc(R"({"i":7,"d":2.9,"neg":-2.9,"b":true,"f":false,"s":"12","t":"True",
                              "x":"abc","n":null,"o":{"k":1},"big":18446744073709551615,
                              "huge":1e300,"wide":4294967296})");
    struct Row {
        const char* path;
        QString asString;
        qint64 asInt64;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // Defaults: "def", -1, -1, -1.5, and the Boolean default is true.
    const Row rows[] = {
        {"i", "7", 7, 7, 7, true},
        {"d", "2.9", 2, 2, 2.9, true},
        {"neg", "-2.9", -2, -2, -2.9, true},
        {"b", "true", 1, 1, 1, true},
        {"f", "false", 0, 0, 0, false},
        {"s", "12", 12, 12, 12, true},
        {"t", "True", -1, -1, -1.5, true},
        {"x", "abc", -1, -1, -1.5, true},
        {"n", "def", -1, -1, -1.5, true},
        {"missing", "def", -1, -1, -1.5, true},
        {"o", R"({"k":1})", -1, -1, -1.5, true},
        {"big", "18446744073709551615", Q_INT64_C(9223372036854775807), -1, 18446744073709551615.0,
         true},
        {"huge", "1e+300", -1, -1, 1e300, true},
        {"wide", "4294967296", Q_INT64_C(4294967296), -1, 4294967296.0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(doc.GetString(row.path, "def"), row.asString);
        EXPECT_EQ(doc.GetInt64(row.path, -1), row.asInt64);
        EXPECT_EQ(doc.GetInt(row.path, -1), row.asInt);
        EXPECT_DOUBLE_EQ(doc.GetDouble(row.path, -1.5), row.asDouble);
        EXPECT_EQ(doc.GetBool(row.path, true), row.asBool);
    }
    EXPECT_TRUE(doc.GetBool("t", false));  // "True" reads without regard to case
    EXPECT_FALSE(doc.GetBool("x", false));
    EXPECT_TRUE(doc.IsNullAt("n"));
    EXPECT_FALSE(doc.IsNullAt("missing"));
    EXPECT_FALSE(doc.IsNullAt("i"));
}

TEST(JsonWrite, SetCreatesObjectsAlongThePath)
{
    TJson doc;  // nil becomes an object
    EXPECT_TRUE(doc.Set("a.b.c", 1));
    EXPECT_TRUE(doc.Set("a.b.d", "x"));
    EXPECT_TRUE(doc.Set("a.e", TJson()));  // nil is stored as null
    EXPECT_TRUE(doc.Set("top", 2.5));
    EXPECT_EQ(doc.ToString(), R"({"a":{"b":{"c":1,"d":"x"},"e":null},"top":2.5})");

    EXPECT_TRUE(doc.Set("a.e.f", true));  // a null member on the way becomes an object
    EXPECT_TRUE(doc.Set("a.b.c", "replaced"));
    EXPECT_EQ(doc.ToString(), R"({"a":{"b":{"c":"replaced","d":"x"},"e":{"f":true}},"top":2.5})");

    TJson list = Doc(R"({"l":[{"v":1},null]})");
    EXPECT_TRUE(list.Set("l[0].v", 2));
    EXPECT_TRUE(list.Set("l[1].w", 3));
    EXPECT_EQ(list.ToString(), R"({"l":[{"v":2},{"w":3}]})");
}

TEST(JsonWrite, SetThatCannotBeDoneChangesNothing)
{
    const TJson original = Doc(R"({"s":"text","l":[1],"o":{}})");
    const char* paths[] = {"s.x", "l.x", "l[1]", "o.new[0]", "o.a.b[0]", "a..b", "s[0]"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        TJson doc = original;
        EXPECT_FALSE(doc.Set(path, 1));
        EXPECT_EQ(doc, original);
    }
    TJson scalar(5);
    EXPECT_FALSE(scalar.Set("a", 1));
    EXPECT_FALSE(scalar.SetMember("a", 1));
    EXPECT_FALSE(scalar.Append(1));
    EXPECT_EQ(scalar.AsInteger(), 5);
}

TEST(JsonWrite, LiteralMembersRemovalAndArrays)
{
    TJson doc;
    EXPECT_TRUE(doc.SetMember("a.b", 1));  // the name holds a dot: one member, not a path
    EXPECT_EQ(doc.ToString(), R"({"a.b":1})");
    EXPECT_EQ(doc.Member("a.b").AsInteger(), 1);
    EXPECT_TRUE(doc.Find("a.b").IsNil());

    doc = Doc(R"({"a":{"b":1,"c":2},"l":[1,2,3]})");
    EXPECT_TRUE(doc.Remove("a.b"));
    EXPECT_FALSE(doc.Remove("a.b"));
    EXPECT_TRUE(doc.Remove("l[1]"));
    EXPECT_FALSE(doc.Remove("l[5]"));
    EXPECT_FALSE(doc.Remove(""));
    EXPECT_TRUE(doc.RemoveMember("a"));
    EXPECT_FALSE(doc.RemoveMember("a"));
    EXPECT_EQ(doc.ToString(), R"({"l":[1,3]})");

    TJson list;
    EXPECT_TRUE(list.Append(1));
    EXPECT_TRUE(list.Append(TJson()));
    EXPECT_TRUE(list.Append(TJson::Object()));
    EXPECT_EQ(list.ToString(), "[1,null,{}]");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(0).AsInteger(), 1);
    EXPECT_TRUE(list.Item(3).IsNil());
    EXPECT_TRUE(list.Item(-1).IsNil());
}

TEST(JsonWalk, MembersInOrderAndNothingForOtherKinds)
{
    const TJson doc = Doc(R"({"b":1,"a":"x","c":{"d":2}})");
    QStringList seen;
    doc.ForEach([&](const QString& name, const TJson& value) {
        seen << name + '=' + value.AsString();
    });
    EXPECT_EQ(seen, QStringList({"b=1", "a=x", R"(c={"d":2})"}));

    const QList<TJsonMember> members = doc.Members();
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members[2].Name, "c");
    EXPECT_EQ(members[2].Value.GetInt("d"), 2);

    int calls = 0;
    const auto count = [&](const QString&, const TJson&) { ++calls; };
    Doc("[1,2]").ForEach(count);
    TJson().ForEach(count);
    TJson("text").ForEach(count);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(TJson().Members().isEmpty());
    EXPECT_TRUE(Doc("[1]").Keys().isEmpty());
}

TEST(JsonWrite, SerialiserEscapes)
{
    struct Row {
        const char* name;
        QString value;
        const char* plain;
        const char* superObject;
    };
    const Row rows[] = {
        {"slash", "a/b", R"("a/b")", R"("a\/b")"},
        {"Turkish", QStringLiteral("ğÜ"), "\"\xC4\x9F\xC3\x9C\"", R"("\u011f\u00dc")"},
        {"beyond the BMP", QString::fromUtf8("\xF0\x9F\x98\x80"), "\"\xF0\x9F\x98\x80\"",
         R"("\ud83d\ude00")"},
        {"short escapes", "\b\t\n\f\r\"\\", R"("\b\t\n\f\r\"\\")", R"("\b\t\n\f\r\"\\")"},
        {"other control", QString(QChar(1)), R"("\u0001")", R"("\u0001")"},
        {"DEL stays", QString(QChar(127)), "\"\x7F\"", "\"\x7F\""},
        {"backslash before slash", "\\/", R"("\\/")", R"("\\\/")"},
        {"escape-like text", "\\u007f", R"("\\u007f")", R"("\\u007f")"},
        {"lone surrogate", QString(QChar(0xD800)), R"("?")", R"("?")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TJson value(row.value);
        EXPECT_EQ(value.ToUtf8(jlCompact, jeNone), QByteArray(row.plain));
        EXPECT_EQ(value.ToUtf8(jlCompact, SuperObjectEscapes), QByteArray(row.superObject));
        // Escapes change only the form: the text reads back as it was.
        if (row.value != QString(QChar(0xD800))) {
            EXPECT_EQ(TJson::Parse(value.ToUtf8(jlCompact, SuperObjectEscapes)).AsString(),
                      row.value);
        }
    }
    TJson doc;
    doc.Set("url", "http://x/ş");
    EXPECT_EQ(doc.ToUtf8(jlCompact, jeSlash), QByteArray("{\"url\":\"http:\\/\\/x\\/\xC5\x9F\"}"));
    EXPECT_EQ(doc.ToUtf8(jlCompact, jeNonAscii), QByteArray(R"({"url":"http://x/\u015f"})"));
    EXPECT_EQ(doc.ToString(jlCompact, SuperObjectEscapes), R"({"url":"http:\/\/x\/\u015f"})");
}

TEST(JsonWrite, Layouts)
{
    const TJson doc = Doc(R"({"a":1,"b":[true,null],"c":{}})");
    EXPECT_EQ(doc.ToString(jlCompact), R"({"a":1,"b":[true,null],"c":{}})");
    EXPECT_EQ(doc.ToString(jlIndented),
              "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    null\n  ],\n  \"c\": {}\n}");
    EXPECT_EQ(TJson().ToString(), "");
    EXPECT_EQ(TJson(nullptr).ToString(), "null");
    EXPECT_EQ(TJson(qint64(-5)).ToString(), "-5");
    EXPECT_EQ(TJson(quint64(18446744073709551615ULL)).ToString(), "18446744073709551615");
    EXPECT_EQ(TJson(0.1).ToString(), "0.1");
}

TEST(JsonValue, CopiesAreIndependent)
{
    TJson a = Doc(R"({"k":1})");
    TJson b = a;
    b.Set("k", 2);
    EXPECT_EQ(a.GetInt("k"), 1);
    EXPECT_EQ(b.GetInt("k"), 2);
    TJson found = a.Find("k");
    found = TJson(9);
    EXPECT_EQ(a.GetInt("k"), 1);
    EXPECT_EQ(TJson(1), TJson(1.0));
    EXPECT_FALSE(TJson() == TJson(nullptr));
    EXPECT_EQ(TJson(), TJson());
}
