#include "platform/rtl/variant.h"

#include "platform/rtl/exception.h"

#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QTime>

#include <gtest/gtest.h>

#include <limits>

using namespace vt;

namespace {

template <typename F>
QString VariantErrorOf(F f)
{
    try {
        f();
    } catch (const EVariantError& e) {
        return e.Message();
    }
    return QStringLiteral("<no EVariantError>");
}

}  // namespace

TEST(Variant, TypeCodesAreDelphis)
{
    struct Row {
        const char* name;
        Variant value;
        int code;
        const char* text;
    };
    const Row rows[] = {
        {"Empty", Variant(), 0, "Empty"},
        {"Null", Null(), 1, "Null"},
        {"Smallint", Variant(qint16(1)), 2, "Smallint"},
        {"Integer", Variant(1), 3, "Integer"},
        {"Single", Variant(1.5f), 4, "Single"},
        {"Double", Variant(1.5), 5, "Double"},
        {"Currency", Variant(Currency::FromInt(1)), 6, "Currency"},
        {"Date", Variant::FromDate(45000.5), 7, "Date"},
        {"Boolean", Variant(true), 11, "Boolean"},
        {"ShortInt", Variant(qint8(1)), 16, "ShortInt"},
        {"Byte", Variant(quint8(1)), 17, "Byte"},
        {"Word", Variant(quint16(1)), 18, "Word"},
        {"LongWord", Variant(quint32(1)), 19, "LongWord"},
        {"Int64", Variant(qint64(1)), 20, "Int64"},
        {"UInt64", Variant(quint64(1)), 21, "UInt64"},
        {"String", Variant("s"), 0x102, "UnicodeString"},
        {"Array", VarArrayOf({1, "a"}), 0x200C, "Array Variant"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(VarType(r.value), r.code);
        EXPECT_EQ(VarTypeAsText(VarType(r.value)), r.text);
    }
}

TEST(Variant, Predicates)
{
    EXPECT_TRUE(VarIsNull(Null()));
    EXPECT_FALSE(VarIsNull(Variant()));
    EXPECT_TRUE(VarIsEmpty(Variant()));
    EXPECT_TRUE(VarIsClear(Unassigned()));
    EXPECT_TRUE(VarIsNumeric(Variant(true)));
    EXPECT_TRUE(VarIsNumeric(Variant(Currency())));
    EXPECT_FALSE(VarIsNumeric(Variant::FromDate(1)));
    EXPECT_FALSE(VarIsNumeric(Variant("1")));
    EXPECT_TRUE(VarIsStr(Variant(QStringLiteral("x"))));
    EXPECT_FALSE(VarIsStr(Null()));
    EXPECT_TRUE(VarIsArray(VarArrayOf({})));
}

TEST(Variant, ToText)
{
    // The process settings are Turkish.
    struct Row {
        const char* name;
        Variant value;
        const char* expected;
    };
    const Row rows[] = {
        {"Null", Null(), ""},
        {"Empty", Variant(), ""},
        {"Double", Variant(1.5), "1,5"},
        {"Single", Variant(0.1f), "0,1"},
        {"Currency", Variant(Currency::FromScaled(125000)), "12,5"},
        {"Int64", Variant(qint64(-9000000000)), "-9000000000"},
        {"UInt64", Variant(std::numeric_limits<quint64>::max()), "18446744073709551615"},
        {"True", Variant(true), "True"},
        {"False", Variant(false), "False"},
        {"Date", Variant::FromDate(EncodeDate(2024, 1, 2)), "02.01.2024"},
        {"Text", Variant("şğ"), "şğ"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(VarToStr(r.value), r.expected);
    }
    EXPECT_EQ(VarToStrDef(Null(), "yok"), "yok");
    EXPECT_EQ(VarToStrDef(Variant(), "yok"), "");
    EXPECT_EQ(VariantErrorOf([] { Null().ToString(); }),
              "Could not convert variant of type (Null) into type (UnicodeString)");
}

TEST(Variant, NumericConversions)
{
    EXPECT_EQ(Variant("1,5").ToDouble(), 1.5);
    EXPECT_EQ(Variant(" 12").ToInteger(), 12);
    EXPECT_EQ(Variant("2,5").ToInteger(), 2);  // halves go to even
    EXPECT_EQ(Variant(3.5).ToInteger(), 4);
    EXPECT_EQ(Variant(-2.5).ToInt64(), -2);
    EXPECT_EQ(Variant(Currency::FromScaled(25000)).ToInteger(), 2);
    EXPECT_EQ(Variant(Currency::FromScaled(35000)).ToInteger(), 4);
    EXPECT_EQ(Variant(true).ToInteger(), -1);
    EXPECT_EQ(Variant().ToInteger(), 0);
    EXPECT_EQ(Variant(1.23456).ToCurrency().Scaled(), 12346);
    EXPECT_EQ(Variant("1,23455").ToCurrency().Scaled(), 12346);
    EXPECT_EQ(Variant(qint64(7)).ToDouble(), 7.0);

    EXPECT_EQ(VariantErrorOf([] { Variant("1.5").ToDouble(); }),
              "Could not convert variant of type (UnicodeString) into type (Double)");
    EXPECT_EQ(VariantErrorOf([] { Variant("abc").ToInteger(); }),
              "Could not convert variant of type (UnicodeString) into type (Integer)");
    EXPECT_EQ(VariantErrorOf([] { Null().ToInteger(); }),
              "Could not convert variant of type (Null) into type (Integer)");
    EXPECT_EQ(VariantErrorOf([] { Null().ToDouble(); }),
              "Could not convert variant of type (Null) into type (Double)");
    EXPECT_EQ(VariantErrorOf([] { Variant(1e10).ToInteger(); }),
              "Arithmetic overflow converting variant of type (Double) into type (Integer)");
    EXPECT_EQ(VariantErrorOf([] { VarAsType(Variant(300), varByte); }),
              "Arithmetic overflow converting variant of type (Integer) into type (Byte)");
}

TEST(Variant, BooleanAndDateConversions)
{
    EXPECT_TRUE(Variant(5).ToBoolean());
    EXPECT_FALSE(Variant(0.0).ToBoolean());
    EXPECT_TRUE(Variant("true").ToBoolean());
    EXPECT_FALSE(Variant("0").ToBoolean());
    EXPECT_FALSE(Variant().ToBoolean());
    EXPECT_THROW(Variant("evet").ToBoolean(), EVariantError);
    EXPECT_THROW(Null().ToBoolean(), EVariantError);

    const TDateTime d = EncodeDateTime(2024, 3, 4, 5, 6, 7, 0);
    EXPECT_DOUBLE_EQ(Variant("04.03.2024 05:06:07").ToDateTime(), d);
    EXPECT_DOUBLE_EQ(VarAsType(Variant(d), varDate).ToDateTime(), d);
    EXPECT_EQ(VarType(VarAsType(Variant("12"), varInteger)), varInteger);
    EXPECT_EQ(VarAsType(Variant(12), varUString).ToString(), "12");
    EXPECT_THROW(Variant("yarın").ToDateTime(), EVariantError);
}

TEST(Variant, Comparisons)
{
    struct Row {
        const char* name;
        Variant a;
        Variant b;
        int order;  // sign of a compared with b
    };
    const Row rows[] = {
        {"NullEqualsNull", Null(), Null(), 0},
        {"NullBeforeValues", Null(), Variant(-5), -1},
        {"NullBeforeEmpty", Null(), Variant(), -1},
        {"EmptyEqualsEmpty", Variant(), Variant(), 0},
        {"EmptyIsZero", Variant(), Variant(0), 0},
        {"EmptyIsEmptyText", Variant(), Variant(""), 0},
        {"EmptyBelowPositive", Variant(), Variant(1), -1},
        {"IntegerAndDouble", Variant(1), Variant(1.0), 0},
        {"TextAsNumber", Variant("10"), Variant(9), 1},
        {"TextAgainstText", Variant("10"), Variant("9"), -1},
        {"TurkishCollation", Variant("ı"), Variant("i"), -1},
        {"CaseMatters", Variant("a"), Variant("A"), -1},
        {"TrueIsMinusOne", Variant(true), Variant(-1), 0},
        {"FalseBeforeTrue", Variant(false), Variant(true), -1},
        {"CurrencyAndDouble", Variant(Currency::FromScaled(15000)), Variant(1.5), 0},
        {"CurrencyAndInteger", Variant(Currency::FromScaled(20001)), Variant(2), 1},
        {"UInt64AboveInt64", Variant(std::numeric_limits<quint64>::max()),
         Variant(std::numeric_limits<qint64>::max()), 1},
        {"DateAndText", Variant::FromDate(EncodeDate(2024, 1, 2)), Variant("02.01.2024"), 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.a == r.b, r.order == 0);
        EXPECT_EQ(r.a < r.b, r.order < 0);
        EXPECT_EQ(r.a > r.b, r.order > 0);
    }
    EXPECT_THROW((void)(Variant("abc") == Variant(1)), EVariantError);
    EXPECT_THROW((void)(VarArrayOf({1}) == VarArrayOf({1})), EVariantError);
}

TEST(Variant, CompareValueKeepsUnassignedAndNullApart)
{
    EXPECT_EQ(VarCompareValue(Variant(), Variant(0)), vrNotEqual);
    EXPECT_EQ(VarCompareValue(Null(), Variant(0)), vrNotEqual);
    EXPECT_EQ(VarCompareValue(Null(), Null()), vrEqual);
    EXPECT_EQ(VarCompareValue(Variant(), Variant()), vrEqual);
    EXPECT_EQ(VarCompareValue(Variant(1), Variant(2)), vrLessThan);
    EXPECT_EQ(VarCompareValue(Variant("b"), Variant("a")), vrGreaterThan);
    EXPECT_TRUE(VarSameValue(Null(), Null()));
    EXPECT_FALSE(VarSameValue(Null(), Variant()));
}

TEST(Variant, Arrays)
{
    Variant a = VarArrayOf({1, "iki", 3.0});
    EXPECT_EQ(VarArrayLowBound(a), 0);
    EXPECT_EQ(VarArrayHighBound(a), 2);
    EXPECT_EQ(a.At(1).ToString(), "iki");
    Variant copy = a;
    copy.SetAt(1, Null());
    EXPECT_EQ(a.At(1).ToString(), "iki");  // copies do not share writes
    EXPECT_TRUE(copy.At(1).IsNull());
    EXPECT_EQ(VariantErrorOf([&] { a.At(3); }), "Variant or safe array index out of bounds");
    EXPECT_THROW(VarArrayHighBound(Variant(1)), EVariantError);
    EXPECT_THROW(a.ToString(), EVariantError);
}

TEST(Variant, ToQVariant)
{
    EXPECT_FALSE(Variant().ToQVariant().isValid());
    const QVariant null = Null().ToQVariant();
    EXPECT_TRUE(null.isValid());
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(Variant(qint64(1) << 40).ToQVariant(), QVariant(qlonglong(1) << 40));
    EXPECT_EQ(Variant(quint8(200)).ToQVariant(), QVariant(200u));
    EXPECT_EQ(Variant("a").ToQVariant(), QVariant(QStringLiteral("a")));
    EXPECT_EQ(Variant(true).ToQVariant(), QVariant(true));
    const QVariant money = Variant(Currency::FromScaled(12345)).ToQVariant();
    EXPECT_EQ(money.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(money.toDouble(), 1.2345);
    const QVariant date = Variant::FromDate(EncodeDateTime(2024, 3, 4, 5, 6, 7, 8)).ToQVariant();
    EXPECT_EQ(date.toDateTime(), QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7, 8)));
    const QVariant list = VarArrayOf({1, "b"}).ToQVariant();
    EXPECT_EQ(list, QVariant(QVariantList{1, QStringLiteral("b")}));
}

TEST(Variant, FromQVariant)
{
    EXPECT_TRUE(Variant::FromQVariant(QVariant()).IsEmpty());
    EXPECT_TRUE(Variant::FromQVariant(QVariant::fromValue(nullptr)).IsNull());
    // A database NULL arrives as a typed null.
    EXPECT_TRUE(Variant::FromQVariant(QVariant(QMetaType::fromType<int>())).IsNull());
    EXPECT_TRUE(Variant::FromQVariant(QVariant(QMetaType::fromType<QString>())).IsNull());

    struct Row {
        const char* name;
        QVariant in;
        TVarType type;
        Variant value;
    };
    const Row rows[] = {
        {"Bool", QVariant(true), varBoolean, Variant(true)},
        {"Int", QVariant(-5), varInteger, Variant(-5)},
        {"UInt", QVariant(5u), varLongWord, Variant(quint32(5))},
        {"LongLong", QVariant(qlonglong(1) << 40), varInt64, Variant(qint64(1) << 40)},
        {"ULongLong", QVariant(qulonglong(7)), varUInt64, Variant(quint64(7))},
        {"Double", QVariant(2.5), varDouble, Variant(2.5)},
        {"EmptyString", QVariant(QString()), varUString, Variant("")},
        {"ByteArrayAsUtf8", QVariant(QByteArray("ş")), varUString, Variant("ş")},
        {"DateTime", QVariant(QDateTime(QDate(2024, 3, 4), QTime(12, 0))), varDate,
         Variant::FromDate(EncodeDate(2024, 3, 4) + 0.5)},
        {"Date", QVariant(QDate(2024, 3, 4)), varDate, Variant::FromDate(EncodeDate(2024, 3, 4))},
        {"Time", QVariant(QTime(6, 0)), varDate, Variant::FromDate(0.25)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Variant v = Variant::FromQVariant(r.in);
        EXPECT_EQ(v.VarType(), r.type);
        EXPECT_TRUE(VarSameValue(v, r.value));
    }
    const Variant list = Variant::FromQVariant(QVariant(QStringList{"a", "b"}));
    EXPECT_EQ(list.ArrayCount(), 2);
    EXPECT_EQ(list.At(1).ToString(), "b");
    EXPECT_EQ(VariantErrorOf([] { Variant::FromQVariant(QVariant(QPoint(1, 2))); }),
              "Could not convert variant of type (QPoint) into type (Variant)");
}

TEST(Variant, ByReferenceHoldsAPointer)
{
    int a = 1;
    int b = 2;
    const Variant ra = Variant::FromPointer(&a);
    EXPECT_EQ(ra.VarType(), 16384);
    EXPECT_TRUE(ra.IsByRef());
    EXPECT_EQ(ra.ToPointer(), &a);
    EXPECT_EQ(Variant::FromPointer(nullptr).ToPointer(), nullptr);

    EXPECT_TRUE(ra == Variant::FromPointer(&a));
    EXPECT_FALSE(ra == Variant::FromPointer(&b));
    EXPECT_FALSE(ra == Variant(0));
    EXPECT_FALSE(ra == Null());
    EXPECT_EQ(VarCompareValue(ra, Variant::FromPointer(&b)), vrNotEqual);

    EXPECT_EQ(VariantErrorOf([] { Variant(5).ToPointer(); }),
              "Could not convert variant of type (Integer) into type (ByRef)");
    EXPECT_EQ(VariantErrorOf([&] { ra.ToInteger(); }),
              "Could not convert variant of type (ByRef) into type (Integer)");
    EXPECT_EQ(VariantErrorOf([&] { (void)(ra < Variant::FromPointer(&b)); }),
              "Invalid variant operation");
}
