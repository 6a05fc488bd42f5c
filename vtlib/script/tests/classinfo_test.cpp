// The class model's own rules: the engine's name hash, the lookups that ignore ASCII case only,
// and the grouping of overloaded methods.
#include "vtlib/script/classinfo.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(ClassInfo, NameHashIsTheEngines)
{
    EXPECT_EQ(ScriptNameHash(QStringLiteral("abc")), 1073475);
    EXPECT_EQ(ScriptNameHash(QStringLiteral("ABC")), 1073475);
    EXPECT_EQ(ScriptNameHash(QString()), 0);
    // Bytes beyond ASCII count as the code page has them and are not upper-cased.
    EXPECT_NE(ScriptNameHash(QStringLiteral("ı")), ScriptNameHash(QStringLiteral("I")));
    EXPECT_EQ(ScriptNameHash(QStringLiteral("ı")), 0xFD);
    // Long names wrap around 32 bits instead of overflowing.
    EXPECT_EQ(ScriptNameHash(QStringLiteral("TStringList")), ScriptNameHash(QStringLiteral("tstringlist")));
    TDataType type;
    type.SetName(QStringLiteral("abc"));
    EXPECT_EQ(type.Hash(), 1073475);
}

TEST(ClassInfo, LookupsIgnoreOnlyAsciiCase)
{
    TClassInfo info;
    for (const char* name : {"Caption", "Işık", "Caption"}) {
        auto p = std::make_unique<TProperty>();
        p->PropertyName = QString::fromUtf8(name);
        info.Propertys.push_back(std::move(p));
    }
    auto f = std::make_unique<TClassField>();
    f->FieldName = QStringLiteral("FCount");
    info.Fields.push_back(std::move(f));
    auto e = std::make_unique<TEnumList>();
    e->EnumName = QStringLiteral("TAlign");
    info.Enums.push_back(std::move(e));
    auto m = std::make_unique<TMethods>();
    m->MethodName = QStringLiteral("Add");
    info.Methods.push_back(std::move(m));

    EXPECT_EQ(info.FindPropertys(QStringLiteral("caption")), info.Propertys[0].get());
    EXPECT_EQ(info.FindPropertys(QStringLiteral("IŞIK")), nullptr);
    EXPECT_EQ(info.FindPropertys(QStringLiteral("ışık")), nullptr);
    EXPECT_EQ(info.FindPropertys(QString::fromUtf8("Işık")), info.Propertys[1].get());
    EXPECT_EQ(info.FindFields(QStringLiteral("fcount")), info.Fields[0].get());
    EXPECT_EQ(info.FindEnum(QStringLiteral("talign")), info.Enums[0].get());
    EXPECT_EQ(info.FindMethod(QStringLiteral("ADD")), info.Methods[0].get());
    EXPECT_EQ(info.FindMethod(QStringLiteral("Delete")), nullptr);
}

std::unique_ptr<TMethods> Method(const QString& AName, int AParams)
{
    auto m = std::make_unique<TMethods>();
    m->MethodName = AName;
    m->ParamsCount = AParams;
    return m;
}

TEST(ClassInfo, OverloadsGroupByParameterCountAsText)
{
    std::vector<std::unique_ptr<TMethods>> methods;
    methods.push_back(Method(QStringLiteral("Add"), 1));
    methods.push_back(Method(QStringLiteral("Clear"), 0));
    methods.push_back(Method(QStringLiteral("add"), 2));
    methods.push_back(Method(QStringLiteral("ADD"), 10));
    TMethodSimilars groups;
    GroupOverloadedMethods(methods, groups);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 3u);
    EXPECT_EQ(groups[0][0]->ParamsCount, 1);
    EXPECT_EQ(groups[0][1]->ParamsCount, 10);
    EXPECT_EQ(groups[0][2]->ParamsCount, 2);

    std::vector<std::unique_ptr<TMethods>> unique;
    unique.push_back(Method(QStringLiteral("Open"), 0));
    unique.push_back(Method(QStringLiteral("Close"), 0));
    TMethodSimilars none;
    GroupOverloadedMethods(unique, none);
    EXPECT_TRUE(none.empty());
}

// Overloads of one parameter count keep their declaration order, so their script names cannot
// swap between builds (enough of them that an unstable sort would mix them up).
TEST(ClassInfo, OverloadsOfOneCountKeepDeclarationOrder)
{
    std::vector<std::unique_ptr<TMethods>> methods;
    for (int i = 0; i < 40; ++i)
        methods.push_back(Method(QStringLiteral("Set"), i % 2));
    TMethodSimilars groups;
    GroupOverloadedMethods(methods, groups);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].size(), 40u);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(groups[0][i], methods[2 * i].get());
        EXPECT_EQ(groups[0][20 + i], methods[2 * i + 1].get());
    }
}

}  // namespace
}  // namespace vt
