#include "platform/db/params.h"

#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/rtl/currencyvariant.h"
#include "platform/rtl/exception.h"

#include <QDate>
#include <QTime>
#include <limits>

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::db;
using namespace vt::db::test;

TEST(SqlParams, FoundOutsideLiteralsCommentsAndCasts)
{
    struct Case {
        const char* name;
        const char* sql;
        QStringList names;  // distinct, in order
        const char* parsed;
    };
    const Case cases[] = {
        {"plain", "SELECT * FROM T WHERE A = :A AND B=:b", {"A", "b"},
         "SELECT * FROM T WHERE A = ? AND B=?"},
        {"repeated name", "WHERE X > :X OR Y < :x", {"X"}, "WHERE X > ? OR Y < ?"},
        {"string literal", "WHERE N = ':NOT' AND M = :M", {"M"}, "WHERE N = ':NOT' AND M = ?"},
        {"doubled quote", "'it'':s' || :YES", {"YES"}, "'it'':s' || ?"},
        {"quoted identifier", "SELECT \":COL\" FROM T WHERE Y=:Y", {"Y"},
         "SELECT \":COL\" FROM T WHERE Y=?"},
        {"line comment", "SELECT 1 -- :C\nFROM T WHERE Z=:Z", {"Z"}, "SELECT 1 -- :C\nFROM T WHERE Z=?"},
        {"block comment", "/* :C\n:D */ SELECT :P", {"P"}, "/* :C\n:D */ SELECT ?"},
        {"cast", "SELECT a::int, :P", {"P"}, "SELECT a::int, ?"},
        {"assignment", "X := :V;", {"V"}, "X := ?;"},
        {"quoted name", "WHERE A = :\"My Param\"", {"My Param"}, "WHERE A = ?"},
        {"time in a literal", "CAST('12:30' AS TIME)", {}, "CAST('12:30' AS TIME)"},
        {"Turkish name", "WHERE SEHIR=:ŞEHİR_1", {"ŞEHİR_1"}, "WHERE SEHIR=?"},
        {"lone colon", "SELECT :", {}, "SELECT :"},
        {"unclosed literal", "SELECT ':A", {}, "SELECT ':A"},
        {"generator name", "GEN_ID(G$X, 1) + :N", {"N"}, "GEN_ID(G$X, 1) + ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(SqlParamNames(sql), c.names);
        TParams params;
        EXPECT_EQ(params.ParseSQL(sql, true), QString::fromUtf8(c.parsed));
        EXPECT_EQ(params.Count(), c.names.size());
    }
    const QList<TSqlParamRef> refs = FindSqlParams("A=:ONE, B=:\"T W\"");
    ASSERT_EQ(refs.size(), 2);
    EXPECT_EQ(refs[0].Position, 2);
    EXPECT_EQ(refs[0].Length, 4);
    EXPECT_EQ(refs[1].Name, "T W");
    EXPECT_EQ(refs[1].Length, 6);
}

TEST(Params, ReparsingKeepsTheValuesOfKnownNames)
{
    TParams params;
    params.ParseSQL("WHERE A=:A", true);
    TParam* a = params.ParamByName("a");
    a->SetAsInteger(1);
    params.ParseSQL("WHERE B=:B AND A=:A", true);
    ASSERT_EQ(params.Count(), 2);
    EXPECT_EQ(params[0]->Name(), "B");
    EXPECT_EQ(params[1], a);
    EXPECT_EQ(a->AsInteger(), 1);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(DbErrorOf([&] { params.ParamByName("C"); }), "Parameter 'C' not found");
    EXPECT_EQ(params.FindParam("C"), nullptr);
    EXPECT_THROW(params[2], EListError);
}

TEST(Params, TypesComeFromTheSetterOrTheValue)
{
    TParams params;
    TParam* p = params.CreateParam(ftUnknown, "P");
    EXPECT_TRUE(p->IsNull());
    EXPECT_TRUE(p->Value().IsEmpty());

    struct Setter {
        const char* name;
        std::function<void(TParam*)> set;
        TFieldType type;
    };
    const Setter setters[] = {
        {"AsString", [](TParam* x) { x->SetAsString("a"); }, ftString},
        {"AsWideString", [](TParam* x) { x->SetAsWideString("a"); }, ftWideString},
        {"AsMemo", [](TParam* x) { x->SetAsMemo("a"); }, ftMemo},
        {"AsWideMemo", [](TParam* x) { x->SetAsWideMemo("a"); }, ftWideMemo},
        {"AsInteger", [](TParam* x) { x->SetAsInteger(1); }, ftInteger},
        {"AsSmallInt", [](TParam* x) { x->SetAsSmallInt(1); }, ftSmallint},
        {"AsLargeInt", [](TParam* x) { x->SetAsLargeInt(1); }, ftLargeint},
        {"AsFloat", [](TParam* x) { x->SetAsFloat(1); }, ftFloat},
        {"AsCurrency", [](TParam* x) { x->SetAsCurrency(Currency::FromInt(1)); }, ftCurrency},
        {"AsBCD", [](TParam* x) { x->SetAsBCD(Currency::FromInt(1)); }, ftBCD},
        {"AsBoolean", [](TParam* x) { x->SetAsBoolean(true); }, ftBoolean},
        {"AsDate", [](TParam* x) { x->SetAsDate(1); }, ftDate},
        {"AsTime", [](TParam* x) { x->SetAsTime(0.5); }, ftTime},
        {"AsDateTime", [](TParam* x) { x->SetAsDateTime(1.5); }, ftDateTime},
        {"AsBlob", [](TParam* x) { x->SetAsBlob("ab"); }, ftBlob},
        // A parameter of no type takes the type of the value.
        {"Value text", [](TParam* x) { x->SetDataType(ftUnknown); x->SetValue("a"); }, ftString},
        {"Value int", [](TParam* x) { x->SetDataType(ftUnknown); x->SetValue(5); }, ftInteger},
        {"Value int64", [](TParam* x) { x->SetDataType(ftUnknown); x->SetValue(qint64(5)); }, ftLargeint},
        {"Value double", [](TParam* x) { x->SetDataType(ftUnknown); x->SetValue(0.5); }, ftFloat},
        {"Value date", [](TParam* x) { x->SetDataType(ftUnknown); x->SetValue(Variant::FromDate(2)); }, ftDateTime},
        {"Value bytes", [](TParam* x) { x->SetDataType(ftUnknown); x->SetValue(BytesToVariant("z")); }, ftBlob},
        // A typed parameter keeps its type.
        {"Value into a typed one", [](TParam* x) { x->SetAsWideString("w"); x->SetValue(5); }, ftWideString},
    };
    for (const Setter& s : setters) {
        SCOPED_TRACE(s.name);
        s.set(p);
        EXPECT_EQ(p->DataType(), s.type);
        EXPECT_FALSE(p->IsNull());
        EXPECT_TRUE(p->Bound());
    }
    p->Clear();
    EXPECT_TRUE(p->IsNull());
    EXPECT_EQ(p->DataType(), ftWideString);
    EXPECT_EQ(p->AsString(), "");
    EXPECT_EQ(p->AsInteger(), 0);
}

TEST(Params, BoundAsTheStatementNeeds)
{
    TParams params;
    const auto bound = [&](const std::function<void(TParam*)>& set) {
        params.Clear();
        TParam* p = params.CreateParam(ftUnknown, "P");
        set(p);
        return p->ToDbParamValue();
    };
    EXPECT_EQ(bound([](TParam* p) { p->SetAsDate(45000.75); }).Value, QVariant(QDate(2023, 3, 15)));
    EXPECT_EQ(bound([](TParam* p) { p->SetAsTime(0.75); }).Value, QVariant(QTime(18, 0)));
    EXPECT_EQ(bound([](TParam* p) { p->SetAsDateTime(45000.5); }).Value,
              QVariant(QDateTime(QDate(2023, 3, 15), QTime(12, 0))));
    // A Currency is bound as itself: a double would keep about 15 of its 19 digits.
    EXPECT_EQ(bound([](TParam* p) { p->SetAsCurrency(Currency::FromScaled(12345)); }).Value,
              CurrencyToQVariant(Currency::FromScaled(12345)));
    EXPECT_EQ(bound([](TParam* p) { p->SetAsBCD(Currency::FromScaled(std::numeric_limits<qint64>::min())); }).Value,
              CurrencyToQVariant(Currency::FromScaled(std::numeric_limits<qint64>::min())));
    EXPECT_EQ(bound([](TParam* p) { p->SetDataType(ftInteger); p->SetValue("12"); }).Value, QVariant(12));
    EXPECT_EQ(bound([](TParam* p) { p->SetDataType(ftString); p->SetValue(5); }).Value, QVariant("5"));
    EXPECT_EQ(bound([](TParam* p) { p->SetAsBlob(QByteArray("\0\1", 2)); }).Value,
              QVariant(QByteArray("\0\1", 2)));
    const TDbParamValue null = bound([](TParam* p) { p->SetAsMemo("x"); p->Clear(); });
    EXPECT_TRUE(null.IsNull);
    EXPECT_EQ(null.DataType, ftMemo);
    EXPECT_EQ(null.Name, "P");
}

TEST(Params, TakeAFieldsTypeAndValue)
{
    TMemTable table;
    table.FieldDefs().Add("AMOUNT", ftBCD, 2);
    table.FieldDefs().Add("NOTE", ftWideMemo);
    table.CreateDataSet();
    table.AppendRecord({Variant(Currency::FromScaled(15000)), Null()});
    TParam p;
    p.AssignField(*table.FieldByName("AMOUNT"));
    EXPECT_EQ(p.Name(), "AMOUNT");
    EXPECT_EQ(p.DataType(), ftBCD);
    EXPECT_EQ(p.AsCurrency(), Currency::FromScaled(15000));
    p.AssignField(*table.FieldByName("NOTE"));
    EXPECT_EQ(p.DataType(), ftWideMemo);
    EXPECT_TRUE(p.IsNull());
}
