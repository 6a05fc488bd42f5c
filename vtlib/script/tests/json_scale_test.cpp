// The script's JSON tree at scale: trees nested far deeper than the machine stack could follow
// are written and freed, and objects with very many members read back as Item builds them.
#include "vtlib/script/json.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(JsonScale, DeepTreesAreWrittenAndFreed)
{
    const int levels = 100000;
    {
        // Objects, as a script builds them with Item.
        TJSON root;
        TJSON* node = &root;
        for (int i = 0; i < levels; ++i)
            node = node->Item(QStringLiteral("A"));
        node->setInt(7);
        const QString code = root.Code();
        EXPECT_EQ(code, QStringLiteral("{\"a\":").repeated(levels) + u'7' + QStringLiteral("}").repeated(levels));
        EXPECT_EQ(root.getJSON(), code);
        EXPECT_EQ(root.Item(QStringLiteral("a"))->Code(),
                  QStringLiteral("\"a\":") + QStringLiteral("{\"a\":").repeated(levels - 1) + u'7' +
                      QStringLiteral("}").repeated(levels - 1));
    }
    {
        // Arrays and objects in turn, each with a value after the deeper one.
        TJSON root;
        TJSON* node = &root;
        for (int i = 0; i < levels / 2; ++i) {
            node->setArray(2);
            node->Value(1)->setBool(true);
            node = node->Value(0)->Item(QStringLiteral("k"));
        }
        const QString code = root.Code();
        EXPECT_EQ(code, QStringLiteral("[{\"k\":").repeated(levels / 2) + QStringLiteral("\"\"") +
                            QStringLiteral("}").append(QStringLiteral(",true]")).repeated(levels / 2));
        root.Clear();
        EXPECT_EQ(root.Code(), QStringLiteral("[]"));
    }
}

TEST(JsonScale, LongObjectsReadAsItemBuildsThem)
{
    // Keys are lower-cased, and a repeated key (in any case) takes the later value in the place
    // of the first, in small objects and in large ones.
    for (const int members : {3, 16, 17, 20000}) {
        SCOPED_TRACE(members);
        QString text = QStringLiteral("{");
        for (int i = 0; i < members; ++i)
            text += QStringLiteral("\"Key%1\":%1,").arg(i);
        text += QStringLiteral("\"KEY1\":\"x\",\"key%1\":[],\"z\":null}").arg(members - 1);
        TJSON json;
        json.SetCode(text);
        ASSERT_EQ(json.Count(), members + 1);
        QString code = QStringLiteral("{\"key0\":0,\"key1\":\"x\",");
        for (int i = 2; i < members - 1; ++i)
            code += QStringLiteral("\"key%1\":%1,").arg(i);
        code += QStringLiteral("\"key%1\":[],\"z\":null}").arg(members - 1);
        EXPECT_EQ(json.Code(), code);
        EXPECT_EQ(json.Item(QStringLiteral("KEY2"))->getInt(-1), members > 3 ? 2 : -1);
        EXPECT_EQ(json.Count(), members + 1);  // Item found the member, added none
    }
}

}  // namespace
}  // namespace vt
