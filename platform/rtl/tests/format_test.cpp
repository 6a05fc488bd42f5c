#include "platform/rtl/format.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

using namespace vt;

namespace {

enum Locale { TR, US };

const TFormatSettings& Settings(Locale l)
{
    static const TFormatSettings tr = TFormatSettings::Turkish();
    static const TFormatSettings us = TFormatSettings::EnglishUS();
    return l == TR ? tr : us;
}

struct FormatCase {
    const char* name;
    Locale locale;
    QString fmt;
    QList<FormatArg> args;
    QString expected;
};

}  // namespace

TEST(Format, ProducesDelphiTexts)
{
    const Variant nullVariant = Null();
    const Variant doubleVariant(1.5);
    const FormatCase cases[] = {
        {"FixedWidthAndPrecision", TR, "%5.2f", {3.14159}, " 3,14"},
        {"FixedDefaultsToTwoDecimals", US, "%f", {2.5}, "2.50"},
        {"FixedRoundsHalfAwayFromZero", TR, "%.2f|%.0f|%.0f", {0.125, 2.5, -2.5}, "0,13|3|-3"},
        {"FixedRoundsTheBinaryValue", TR, "%.2f", {1.005}, "1,00"},
        {"FixedNegativeZeroLosesSign", TR, "%.2f", {-0.001}, "0,00"},
        {"LeftJustified", TR, "%-8s|", {"abc"}, "abc     |"},
        {"RightJustified", TR, "%8s|", {"abc"}, "     abc|"},
        {"WidthNeverCuts", TR, "%2d", {12345}, "12345"},
        {"ZeroIsNotAPadFlag", TR, "%05d", {5}, "    5"},
        {"IndexThenContinues", TR, "%3:s %s", {"a", "b", "c", "d", "e"}, "d e"},
        {"IndexesReorder", TR, "%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"DecimalPrecisionPadsZeros", TR, "%.3d|%.3d", {5, -5}, "005|-005"},
        {"DecimalWide", TR, "%d|%d", {std::numeric_limits<qint64>::min(),
                                      std::numeric_limits<quint64>::max()},
         "-9223372036854775808|18446744073709551615"},
        {"UnsignedOfNegativeInteger", TR, "%u", {-1}, "4294967295"},
        {"HexIsUpperCase", TR, "%x|%X", {255, 255}, "FF|FF"},
        {"HexPrecisionPads", TR, "%.4x", {255}, "00FF"},
        {"HexNegativeTakesTypeWidth", TR, "%x|%x", {-1, qint64(-1)}, "FFFFFFFF|FFFFFFFFFFFFFFFF"},
        {"NumberTurkish", TR, "%n", {1234567.891}, "1.234.567,89"},
        {"NumberEnglish", US, "%n", {1234567.891}, "1,234,567.89"},
        {"NumberNegative", TR, "%.1n", {-1234.56}, "-1.234,6"},
        {"MoneyTurkish", TR, "%m|%m", {1234.5, -1234.5}, "₺1.234,50|-₺1.234,50"},
        {"MoneyEnglish", US, "%m|%.0m", {1234.5, -1234.5}, "$1,234.50|($1,235)"},
        {"MoneyOfCurrency", TR, "%m", {Currency::FromScaled(12345678)}, "₺1.234,57"},
        {"FixedOfCurrency", TR, "%.3f", {Currency::FromScaled(15)}, "0,002"},
        {"ScientificDefault", TR, "%e", {1234.5}, "1,23450000000000E+003"},
        {"ScientificPrecision", US, "%.3e|%.3e", {-0.000123456, 0.0}, "-1.23E-004|0.00E+000"},
        {"GeneralShortest", TR, "%g|%g|%g", {1234.5, 0.0001, 100.0}, "1234,5|0,0001|100"},
        {"GeneralScientific", US, "%g|%g|%.2g", {1e20, 0.00001, 123.456}, "1E20|1E-5|1.2E2"},
        {"GeneralFifteenDigits", US, "%g", {1.0 / 3}, "0.333333333333333"},
        {"FloatSpecials", US, "%f|%n|%g", {INFINITY, -INFINITY, NAN}, "INF|-INF|NAN"},
        {"Percent", TR, "%d%%", {50}, "50%"},
        {"StarWidthAndPrecision", TR, "%*d|%-*d|%.*f", {5, 42, 4, 7, 1, 2.25}, "   42|7   |2,3"},
        {"StringPrecisionCuts", TR, "%5.2s|%.9s", {"abcdef", "ab"}, "   ab|ab"},
        {"StringKinds", TR, "%s%s%s", {QChar(u'ş'), 'x', u"ğ"}, "şxğ"},
        {"TypeLetterIgnoresCase", TR, "%S %D", {"a", 1}, "a 1"},
        {"PointerHex", TR, "%p", {nullptr}, "0000000000000000"},
        {"VariantAsString", TR, "[%s][%s]", {nullVariant, doubleVariant}, "[][1,5]"},
        {"NoSpecifiers", TR, "plain text", {}, "plain text"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Format(c.fmt, c.args, Settings(c.locale)), c.expected);
    }
}

// %e and %g take a precision below two as two, as FloatToStrF does; %f, %n and %m take theirs as
// decimals and keep it.
TEST(Format, FloatPrecisionBelowTwoIsTwo)
{
    const FormatCase cases[] = {
        {"ScientificZero", TR, "%.0e", {12345.0}, "1,2E+004"},
        {"ScientificOne", TR, "%.1e", {12345.0}, "1,2E+004"},
        {"ScientificEmptyPrecision", TR, "%.e", {12345.0}, "1,2E+004"},
        {"GeneralOne", TR, "%.1g", {0.25}, "0,25"},
        {"FixedDecimalsStay", TR, "%.0f|%.1f", {0.25, 0.25}, "0|0,3"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Format(c.fmt, c.args, Settings(c.locale)), c.expected);
    }
}

// "%:s" takes index 0; a negative width from "*" puts the value on the left.
TEST(Format, MissingIndexAndNegativeStarWidth)
{
    const FormatCase cases[] = {
        {"MissingIndexIsZero", TR, "%:s-%s", {"a", "b"}, "a-b"},
        {"MissingIndexAfterOthers", TR, "%1:s %:s %s", {"a", "b"}, "b a b"},
        {"MissingIndexWithWidth", TR, "%:3s|", {"a"}, "  a|"},
        {"NegativeStarWidthLeftJustifies", TR, "%*d|", {-4, 7}, "7   |"},
        {"NegativeStarWidthOfString", TR, "%*s|%*s|", {-3, "ab", 3, "ab"}, "ab | ab|"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Format(c.fmt, c.args, Settings(c.locale)), c.expected);
    }
}

// Delphi's Format has no conversion for booleans; passing one must not compile.
static_assert(!std::is_constructible_v<FormatArg, bool>);
static_assert(std::is_constructible_v<FormatArg, const char16_t*>);

TEST(Format, UsesProcessSettingsByDefault)
{
    EXPECT_EQ(Format("%.1f", {1.25}), "1,3");
}

TEST(Format, BadFormatsOrArgumentsRaiseConvertError)
{
    struct ErrorCase {
        const char* name;
        QString fmt;
        QList<FormatArg> args;
        QString message;
    };
    const Variant v(5);
    const QString invalid = "Format '%1' invalid or incompatible with argument";
    const QString missing = "No argument for format '%1'";
    const ErrorCase cases[] = {
        {"IntegerForString", "%s", {5}, invalid.arg("%s")},
        {"StringForInteger", "%d", {"5"}, invalid.arg("%d")},
        {"IntegerForFloat", "%f", {5}, invalid.arg("%f")},
        {"FloatForInteger", "%x", {1.5}, invalid.arg("%x")},
        {"VariantForInteger", "%d", {v}, invalid.arg("%d")},
        {"PointerForString", "%s", {nullptr}, invalid.arg("%s")},
        {"UnknownType", "%k", {1}, invalid.arg("%k")},
        {"LonePercentAtEnd", "100%", {}, invalid.arg("100%")},
        {"EndsInsideSpecifier", "%5.2", {1.0}, invalid.arg("%5.2")},
        {"StarTakesNonInteger", "%*d", {"x", 1}, invalid.arg("%*d")},
        {"HugeWidth", "%99999999999d", {1}, invalid.arg("%99999999999d")},
        {"HugeStarWidth", "%*s", {2000000000, "a"}, invalid.arg("%*s")},
        {"TooFewArguments", "%d %d", {1}, missing.arg("%d %d")},
        {"IndexBeyondArguments", "%5:s", {"a"}, missing.arg("%5:s")},
        {"NegativeStarIndex", "%*:s", {-1, "a"}, missing.arg("%*:s")},
        {"LongFormatIsCut", "Dosya %s kopyalanamadı: hata kodu %d", {"a", "b"},
         invalid.arg("Dosya %s kopyalanamadı: hata ko")},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Format(c.fmt, c.args);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.ClassName(), "EConvertError");
        }
    }
}

// A translator may turn any format into any text: every string must give a result or
// EConvertError, never anything else.
TEST(Format, SurvivesEveryShortFormatString)
{
    const QString alphabet = QStringLiteral("%ds*.1:-xfgnmpue9");
    const int k = int(alphabet.size());
    const QList<FormatArg> args{1, "a", 2.5, qint64(-3), nullptr};
    int produced = 0;
    for (int n = 0; n < k * k * k * k; ++n) {
        QString fmt;
        for (int v = n, i = 0; i < 4; ++i, v /= k)
            fmt += alphabet.at(v % k);
        try {
            Format(fmt, args);
            ++produced;
        } catch (const EConvertError&) {
        }
    }
    EXPECT_GT(produced, 0);
}
