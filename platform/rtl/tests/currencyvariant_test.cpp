// A Currency carried by a QVariant keeps every digit, converts as Qt's numbers do and becomes
// Delphi's varCurrency.
#include "platform/rtl/currencyvariant.h"
#include "platform/rtl/variant.h"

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

}  // namespace
}  // namespace vt
