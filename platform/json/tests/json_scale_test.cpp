// Documents at scale: objects with very many members read back whole and in order, and values
// nested far deeper than the machine stack could follow are written out in full.
#include "platform/json/json.h"

#include <gtest/gtest.h>

using namespace vt::json;

namespace {

// "a.a.a..." with n steps.
QString DeepPath(int n)
{
    QString path = QStringLiteral("a");
    path.reserve(2 * n);
    for (int i = 1; i < n; ++i)
        path += QStringLiteral(".a");
    return path;
}

QByteArray Repeat(const char* text, int n)
{
    return QByteArray(text).repeated(n);
}

}  // namespace

TEST(JsonScale, ManyMembersReadInOrderWithRepeatsKeepingTheirPlace)
{
    // A repeated name keeps its first place and takes the last value (as Python's json module
    // and the library's own parser read it), in small objects and in large ones.
    struct Row {
        const char* name;
        int members;
    };
    for (const Row& row : {Row{"small", 5}, Row{"at the index threshold", 16}, Row{"large", 50000}}) {
        SCOPED_TRACE(row.name);
        QByteArray text = "{";
        for (int i = 0; i < row.members; ++i)
            text += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        text += "\"k0\":\"again\",\"k" + QByteArray::number(row.members - 1) + "\":[1],\"last\":{\"k0\":0}}";
        QString error;
        const TJson doc = TJson::Parse(text, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(doc.Count(), row.members + 1);
        const QStringList keys = doc.Keys();
        EXPECT_EQ(keys.first(), "k0");
        EXPECT_EQ(keys.at(row.members - 1), "k" + QString::number(row.members - 1));
        EXPECT_EQ(keys.last(), "last");
        EXPECT_EQ(doc.GetString("k0"), "again");
        EXPECT_EQ(doc.Member("k" + QString::number(row.members - 1)).ToString(), "[1]");
        EXPECT_EQ(doc.GetInt("k" + QString::number(row.members / 2)), row.members / 2);
        EXPECT_EQ(doc.GetInt("last.k0", -1), 0);
        // Written back in the same order, once per name.
        QByteArray written = "{\"k0\":\"again\",";
        for (int i = 1; i < row.members - 1; ++i)
            written += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ",";
        written += "\"k" + QByteArray::number(row.members - 1) + "\":[1],\"last\":{\"k0\":0}}";
        EXPECT_EQ(doc.ToUtf8(), written);
    }
}

TEST(JsonScale, DeepNestingIsWrittenInFull)
{
    const int levels = 100000;
    TJson doc;
    ASSERT_TRUE(doc.Set(DeepPath(levels), QStringLiteral("ş/")));
    const QByteArray compact = doc.ToUtf8(jlCompact, SuperObjectEscapes);
    EXPECT_EQ(compact, Repeat("{\"a\":", levels) + "\"\\u015f\\/\"" + Repeat("}", levels));
    EXPECT_EQ(doc.ToUtf8(), Repeat("{\"a\":", levels) + "\"\xC5\x9F/\"" + Repeat("}", levels));
}

TEST(JsonScale, DeepNestingIndentsEveryLevel)
{
    // Deeper than a document may be read, with arrays, empty values and several members on the
    // way down.
    const int levels = 600;
    TJson doc;
    ASSERT_TRUE(doc.Set(DeepPath(levels), TJson()));  // null
    TJson list = TJson::Array();
    list.Append(1);
    list.Append(TJson::Object());
    list.Append("x");
    ASSERT_TRUE(doc.Set(DeepPath(levels / 2) + ".b", list));
    QByteArray expected;
    for (int i = 0; i < levels; ++i)
        expected += "{\n" + QByteArray(2 * (i + 1), ' ') + "\"a\": ";
    expected += "null";
    for (int i = levels - 1; i >= 0; --i) {
        if (i == levels / 2) {
            const QByteArray in(2 * (i + 1), ' ');
            expected += ",\n" + in + "\"b\": [\n" + in + "  1,\n" + in + "  {},\n" + in + "  \"x\"\n" + in + "]";
        }
        expected += "\n" + QByteArray(2 * i, ' ') + "}";
    }
    EXPECT_EQ(doc.ToUtf8(jlIndented), expected);
    const QByteArray compact = doc.ToUtf8();
    EXPECT_EQ(compact, Repeat("{\"a\":", levels) + "null" + Repeat("}", levels / 2 - 1) + ",\"b\":[1,{},\"x\"]" +
                           Repeat("}", levels / 2 + 1));
}
