// A Currency carried by a QVariant keeps every digit, converts as Qt's numbers do and becomes
// Delphi's varCurrency.
#include "platform/rtl/currencyvariant.h"
#include "platform/rtl/variant.h"

#include <QCborValue>
#include <QJsonValue>

#include <gtest/gtest.h>

#include <limits>

namespace vt {
namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

TEST(CurrencyVariant, KeepsEveryDigitAndConvertsAsQtNumbersDo)
{
    struct Case {
        const char* Name;
        qint64 Scaled;
        const char* Text;    // with a dot, no trailing zeros
        qlonglong Whole;     // rounded half to even, as Delphi rounds a Currency
    };
    const Case cases[] = {
        {"Maximum", kMax, "922337203685477.5807", 922337203685478},
        {"Minimum", kMin, "-922337203685477.5808", -922337203685478},
        {"FourteenDigits", 123456789012345678, "12345678901234.5678", 12345678901235},
        {"HalfToEvenDown", 25000, "2.5", 2},
        {"HalfToEvenUp", -35000, "-3.5", -4},
        {"SmallestStep", -1, "-0.0001", 0},
        {"Whole", 120000, "12", 12},
        {"Zero", 0, "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QVariant v = CurrencyToQVariant(Currency::FromScaled(c.Scaled));
        Currency back;
        ASSERT_TRUE(QVariantToCurrency(v, back));
        EXPECT_EQ(back.Scaled(), c.Scaled);
        EXPECT_EQ(CurrencyToDecimalText(back), QLatin1String(c.Text));
        EXPECT_EQ(v.toString(), QLatin1String(c.Text));
        EXPECT_EQ(v.toLongLong(), c.Whole);
        EXPECT_EQ(v.toDouble(), Currency::FromScaled(c.Scaled).ToDouble());
        const Variant delphi = Variant::FromQVariant(v);
        EXPECT_EQ(delphi.VarType(), varCurrency);
        EXPECT_EQ(delphi.ToCurrency().Scaled(), c.Scaled);
        EXPECT_EQ(v, CurrencyToQVariant(Currency::FromScaled(c.Scaled)));
    }
    Currency none;
    EXPECT_FALSE(QVariantToCurrency(QVariant(1.5), none));
    EXPECT_FALSE(QVariantToCurrency(QVariant(qlonglong(15000)), none));
}

// Wherever a double of the same amount converts (the Qt number the Currency stands in for), the
// Currency converts to the same value: bool, the unsigned and narrow integer types, float, JSON
// and CBOR; bytes hold its exact text, as its text does. Amounts without a half, so that the
// double's rounding and the Currency's agree.
TEST(CurrencyVariant, ConvertsWhereverTheDoubleConverts)
{
    const qint64 amounts[] = {123000, -76000, 0, 10000000000, 999999, 15000000, 2550000, -1275000};
    for (const qint64 scaled : amounts) {
        SCOPED_TRACE(scaled);
        const QVariant c = CurrencyToQVariant(Currency::FromScaled(scaled));
        const QVariant d(Currency::FromScaled(scaled).ToDouble());
        EXPECT_EQ(c.toBool(), d.toBool());
        EXPECT_EQ(c.toUInt(), d.toUInt());
        EXPECT_EQ(c.toULongLong(), d.toULongLong());
        EXPECT_EQ(c.toFloat(), d.toFloat());
        EXPECT_EQ(c.toByteArray(), c.toString().toLatin1());
        EXPECT_EQ(c.value<short>(), d.value<short>());
        EXPECT_EQ(c.value<ushort>(), d.value<ushort>());
        EXPECT_EQ(c.value<long>(), d.value<long>());
        EXPECT_EQ(c.value<ulong>(), d.value<ulong>());
        EXPECT_EQ(c.value<signed char>(), d.value<signed char>());
        EXPECT_EQ(c.value<uchar>(), d.value<uchar>());
        EXPECT_EQ(c.value<char>(), d.value<char>());
        EXPECT_EQ(c.toJsonValue(), d.toJsonValue());
        EXPECT_EQ(c.value<QCborValue>(), d.value<QCborValue>());
        for (const QMetaType target : {QMetaType::fromType<bool>(), QMetaType::fromType<uint>(),
                                       QMetaType::fromType<float>(), QMetaType::fromType<QJsonValue>()})
            EXPECT_TRUE(c.canConvert(target)) << target.name();
    }
    // The integer types round a half to even, as a Currency rounds.
    const QVariant half = CurrencyToQVariant(Currency::FromScaled(25000));
    EXPECT_EQ(half.toUInt(), 2u);
    EXPECT_EQ(half.value<ushort>(), 2);
    EXPECT_EQ(CurrencyToQVariant(Currency::FromScaled(35000)).toULongLong(), 4u);
    EXPECT_FALSE(CurrencyToQVariant(Currency::FromScaled(0)).toBool());
    EXPECT_TRUE(CurrencyToQVariant(Currency::FromScaled(-1)).toBool());
}

}  // namespace
}  // namespace vt
