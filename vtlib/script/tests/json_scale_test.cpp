// The script's JSON tree at scale: trees nested far deeper than the machine stack could follow
// are written, read back and freed, and objects with very many members read back as Item builds
// them.
#include "vtlib/script/json.h"

#include "tests/support/tempdir.h"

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

// Follows the first child ALevels times; nullptr when the chain ends sooner.
TJSON* Descend(TJSON& ARoot, int ALevels)
{
    TJSON* node = &ARoot;
    for (int i = 0; i < ALevels && node; ++i)
        node = node->Count() > 0 ? node->Value(0) : nullptr;
    return node;
}

TEST(JsonScale, WhatTheWriterWritesReadsBackAtAnyDepth)
{
    struct Row {
        const char* name;
        int levels;
        bool objects;  // chains of objects (Item) or of arrays (setArray, Value)
    } rows[] = {
        {"arrays just past a thousand", 1001, false},
        {"objects just past a thousand", 1001, true},
        {"arrays a hundred thousand deep", 100000, false},
        {"objects a hundred thousand deep", 100000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TJSON built;
        TJSON* node = &built;
        for (int i = 0; i < row.levels; ++i) {
            if (row.objects) {
                node = node->Item(QStringLiteral("K"));
            } else {
                node->setArray(1);
                node = node->Value(0);
            }
        }
        node->setInt(5);
        const QString code = built.Code();
        const QString open = row.objects ? QStringLiteral("{\"k\":") : QStringLiteral("[");
        ASSERT_EQ(code, open.repeated(row.levels) + u'5' + QString(row.levels, row.objects ? u'}' : u']'));

        TJSON read;
        read.SetCode(code);
        EXPECT_EQ(read.Code(), code);
        const TJSON* leaf = Descend(read, row.levels);
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->Count(), 0);
        EXPECT_EQ(leaf->getInt(-1), 5);
        EXPECT_EQ(Descend(read, row.levels - 1)->getType(dtUnset), row.objects ? dtObject : dtArray);
    }
}

TEST(JsonScale, DeepMixedTreeWithSiblingsReadsBack)
{
    // Arrays and objects in turn, a sibling after each deeper one and blanks between the tokens:
    // every level must close where it opened.
    const int levels = 100000;
    QString text;
    for (int i = 0; i < levels / 2; ++i)
        text += QStringLiteral("[ {\"k\": ");
    text += QStringLiteral("\"x\"");
    for (int i = 0; i < levels / 2; ++i)
        text += QStringLiteral(" } , true ]");
    TJSON json;
    json.SetCode(text);
    const QString code = json.Code();
    EXPECT_EQ(code, QStringLiteral("[{\"k\":").repeated(levels / 2) + QStringLiteral("\"x\"") +
                        QStringLiteral("},true]").repeated(levels / 2));
    EXPECT_EQ(json.Count(), 2);
    EXPECT_EQ(json.Value(1)->getBool(false), true);
    TJSON again;
    again.SetCode(code);
    EXPECT_EQ(again.Code(), code);
}

class JsonScaleFile : public test::TempDirTest {};

TEST_F(JsonScaleFile, ADeepTreeSavedAndLoadedIsTheSameTree)
{
    const int levels = 100000;
    TJSON json;
    TJSON* node = &json;
    for (int i = 0; i < levels; ++i) {
        node->setArray(2);
        node->Value(1)->setStr(QStringLiteral("ş"));
        node = node->Value(0);
    }
    json.SaveToFile(Path("deep.json"));
    TJSON loaded;
    loaded.LoadFromFile(Path("deep.json"), false);
    EXPECT_EQ(loaded.Code(), json.Code());
    EXPECT_EQ(Descend(loaded, levels - 1)->Value(1)->getStr(QString()), QStringLiteral("ş"));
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
