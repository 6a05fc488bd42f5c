// The numbers family: rounding and the money figures on it under both locale presets, overlaps,
// number checks, column letters and the value conversions, property copies and the silent stop.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/localepreset.h"

#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "tests/support/modaldriver.h"

#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::LocalePresetTest;

// Tests TVtGenelCmp's number helpers and some Genel members: rounding and the money figures built
// on it, interval overlaps, integer-text checks, spreadsheet column letters, value conversions,
// copying properties between objects, and the abort that takes down a wait notice. Numbers is
// parameterised by LocalePresetTest, so each of its cases runs once under the Turkish preset and
// once under US English. That is why expected texts with a decimal separator switch on Turkish().
// The NumbersFamily tests run once, without a preset. The SayiTest cases use the GenelTest
// fixture's Genel and LoadTable, and a modal driver that answers message boxes and records their
// texts.
class Numbers : public LocalePresetTest {};

// The number a decimal text with "." writes, whatever the C library's locale (a Turkish desktop's
// stops strtod at the ".").
template <typename T>
T Parsed(const QByteArray& text)
{
    // Starts at zero. from_chars ignores the locale, so "." is the separator under either preset.
    // The parse result is not read.
    T value{};
    std::from_chars(text.constData(), text.constData() + text.size(), value);
    return value;
}
// Runs every Numbers case once per preset. PresetName, the name generator, gives each instance its
// suffix in the test names.
INSTANTIATE_TEST_SUITE_P(Presets, Numbers, ::testing::Values(test::kTurkish, test::kEnglishUS), test::PresetName);

TEST_P(Numbers, Rounding)
{
    // Mode takes one of three values, as the rows show. sydOtomatik rounds to the nearest, with
    // halves going away from zero. sydYukari goes toward plus infinity: -1.5 gives -1. sydAsagi
    // cuts toward zero: -1.239 gives -1.23.
    const struct {
        const char* Name;
        long double Value;
        long double Decimals;
        TSayiYuvarlaDrmA Mode;
        long double Expected;
    } rows[] = {
        {"HalfOfAProductThatFallsShort", 1.005L, 2, sydOtomatik, 1.01L},
        {"DoubleInputFallsShortToo", 1.005, 2, sydOtomatik, 1.01L},
        {"AboveTheThresholdOfNoDecimals", 2.495L, 0, sydOtomatik, 3},
        {"BelowTheThreshold", 2.4L, 0, sydOtomatik, 2},
        {"ThresholdOfThreeDecimals", 1.2344L, 3, sydOtomatik, 1.234L},
        {"AboveThresholdOfThreeDecimals", 1.23449995L, 3, sydOtomatik, 1.235L},
        {"FractionAboveTheHalf", 2.7L, 0, sydOtomatik, 3},
        {"NegativeHalfAwayFromZero", -2.5L, 0, sydOtomatik, -3},
        {"NegativeBelowTheHalf", -2.4999L, 0, sydOtomatik, -2},
        {"UpToTheNextCent", 1.2301L, 2, sydYukari, 1.24L},
        {"UpLeavesWholeCents", 1.23L, 2, sydYukari, 1.23L},
        {"UpOfANegativeGoesToZero", -1.5L, 0, sydYukari, -1},
        {"Down", 1.239L, 2, sydAsagi, 1.23L},
        {"DownOfANegative", -1.239L, 2, sydAsagi, -1.23L},
        {"ZeroInEveryMode", 0, 2, sydYukari, 0},
        {"WholeHalfUp", 1.5L, 0, sydOtomatik, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // The comparison is exact, so the rounding must land on the very long double that the
        // expected literal writes. 1.005 read as a double is held a little below 1.005, yet at two
        // decimals it must still give 1.01.
        EXPECT_EQ(TVtGenelCmp::SayiYuvarla(row.Value, row.Decimals, row.Mode), row.Expected);
    }
    // Absurd decimals give no number, and no crash.
    EXPECT_TRUE(std::isnan(double(TVtGenelCmp::SayiYuvarla(1.5L, 1e9L, sydOtomatik))));
    // A NaN decimal count is treated like the huge one: NaN comes back and nothing is thrown.
    EXPECT_TRUE(std::isnan(double(TVtGenelCmp::SayiYuvarla(1.5L, std::numeric_limits<long double>::quiet_NaN(),
                                                           sydOtomatik))));
}

// Only a fraction above the threshold (0.49 for 0 or 1 decimals, 0.499 for 2, 0.4999 for 3) goes
// up: every value whose decimal fraction is the threshold itself stays down, whether it comes as a
// long double or as a double, positive or negative, while a fraction above it goes up.
TEST_P(Numbers, AValueOnTheThresholdStaysDown)
{
    // Each fraction has the kept decimals followed by the threshold digits. For 2 decimals,
    // "12499" keeps "12" and leaves 0.499 of a cent. For 3 decimals, "1234999" keeps "123" and
    // leaves 0.4999.
    const struct {
        int Decimals;
        const char* Fraction;  // after "k.": on the threshold
        const char* Above;     // after "k.": just above it
    } thresholds[] = {{0, "49", "4901"}, {1, "249", "2491"}, {2, "12499", "124991"}, {3, "1234999", "12349991"}};
    for (const auto& t : thresholds) {
        // b is the scale 10^Decimals: 1 for no decimals, up to 1000 for three.
        const long double b = std::pow(10.0L, t.Decimals);
        // Every integer part from 0 to 999 is tried, so the threshold is checked at many
        // magnitudes and not at one value.
        for (int k = 0; k < 1000; ++k) {
            const QByteArray on = QByteArray::number(k) + '.' + t.Fraction;
            const QByteArray above = QByteArray::number(k) + '.' + t.Above;
            SCOPED_TRACE(on.toStdString());
            // The decimal's leading digits: k and the fraction cut to the decimals asked for.
            const long double down = (k * b + QByteArray(t.Fraction).left(t.Decimals).toLongLong()) / b;
            const long double up = (k * b + QByteArray(t.Fraction).left(t.Decimals).toLongLong() + 1) / b;
            EXPECT_EQ(TVtGenelCmp::SayiYuvarla(Parsed<long double>(on), t.Decimals, sydOtomatik), down);
            // The double read of the same text holds a different value from the long double read,
            // yet it must round to the same result.
            EXPECT_EQ(TVtGenelCmp::SayiYuvarla(Parsed<double>(on), t.Decimals, sydOtomatik), down);
            // The negated value must give the mirrored result, so the threshold is applied to the
            // magnitude.
            EXPECT_EQ(TVtGenelCmp::SayiYuvarla(-Parsed<double>(on), t.Decimals, sydOtomatik), -down);
            // The "above" text, for example 7.124991 at two decimals, must give 7.13.
            EXPECT_EQ(TVtGenelCmp::SayiYuvarla(Parsed<double>(above), t.Decimals, sydOtomatik), up);
        }
    }

    const struct {
        const char* Name;
        long double Value;
        int Decimals;
        long double Expected;
    } rows[] = {
        {"TwoFortyNine", 2.49L, 0, 2},
        {"FortyNineHundredths", 0.49L, 0, 0},
        {"OneTwoFortyNine", 1.249L, 1, 1.2L},
        // 1.005 x 100 is held as 100.49999999999999: above 0.49, so it goes up.
        {"AProductThatFallsShortOfTheHalf", 1.005 * 100, 0, 101},
        {"TheHalfOfALargeValue", 100000000000000.5L, 0, 100000000000001.0L},
        {"TheHalfOfALargeValueWithFourDecimals", 4500000.00005L, 4, 4500000.0001L},
        {"ANegativeHalfGoesAwayFromZero", -2.5L, 0, -3},
        {"ANegativeFractionBelowTheHalfStays", -2.4999L, 0, -2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(TVtGenelCmp::SayiYuvarla(row.Value, row.Decimals, sydOtomatik), row.Expected);
    }

    // The money figures that stand on the rounding.
    EXPECT_EQ(TVtGenelCmp::VtABS(-2.49L, 0), 2);
    // The double overloads of VtABS must give the same result as the long double ones.
    EXPECT_EQ(TVtGenelCmp::VtABS(-2.49, 0), 2);
    // 1% of 249 is 2.49, which at zero decimals stays at 2, so the tax figure passes through the
    // same threshold.
    EXPECT_EQ(TVtGenelCmp::KDVTutariHesapla(249, 1, 0), 2);
    // 4.98 x 1/2 = 2.49, which gives 2. TevkifatHesaplaSatis's remainder, 4.98 - 2.49, also rounds
    // to 2.
    EXPECT_EQ(TVtGenelCmp::TevkifatHesaplaAlis(4.98L, 1, 2, 0), 2);
    EXPECT_EQ(TVtGenelCmp::TevkifatHesaplaAlis(4.98, 1, 2, 0), 2);
    EXPECT_EQ(TVtGenelCmp::TevkifatHesaplaSatis(4.98, 1, 2, 0), 2);
}

TEST_P(Numbers, MoneyAndTax)
{
    // The absolute value is rounded like SayiYuvarla: 1.005 at two decimals gives 1.01.
    EXPECT_EQ(TVtGenelCmp::VtABS(-1.005L, 2), 1.01L);
    EXPECT_EQ(TVtGenelCmp::KDVTutariHesapla(100, 18, 2), 18);
    // 33.33 x 18% is 5.9994, which at two decimals rounds to exactly 6.
    EXPECT_EQ(TVtGenelCmp::KDVTutariHesapla(33.33L, 18, 2), 6);
    // TevkifatHesaplaAlis gives 18 x 2/3 = 12, and TevkifatHesaplaSatis gives the remainder, 18 -
    // 12 = 6.
    EXPECT_EQ(TVtGenelCmp::TevkifatHesaplaAlis(18, 2, 3, 2), 12);
    EXPECT_EQ(TVtGenelCmp::TevkifatHesaplaSatis(18, 2, 3, 2), 6);
    // A zero or negative second part of the ratio yields 0 instead of a division.
    EXPECT_EQ(TVtGenelCmp::TevkifatHesaplaAlis(18, 2, 0, 2), 0);
    EXPECT_EQ(TVtGenelCmp::TevkifatHesaplaSatis(18, 2, -3, 2), 0);

    const struct {
        QString Text;
        int Tev1;
        int Tev2;
    } ratios[] = {{u"5/10"_s, 5, 10}, {u"7"_s, 0, 7}, {u"a/10"_s, 0, 10}, {u"5/"_s, 5, 0},
                  {u""_s, 0, 0},      {u"2/3/4"_s, 2, 0}, {u" 9/ 10"_s, 9, 10}};
    // The ratio rows show the parsing rules. A lone number fills only the second part. An
    // unreadable or missing part becomes 0. A second slash leaves the second part 0. Spaces after
    // the slash are tolerated.
    for (const auto& row : ratios) {
        SCOPED_TRACE(row.Text.toStdString());
        // Both outputs start at -1, so each row proves that StringToTevkifat writes both outputs,
        // even when it writes 0.
        int tev1 = -1;
        int tev2 = -1;
        TVtGenelCmp::StringToTevkifat(row.Text, tev1, tev2);
        EXPECT_EQ(tev1, row.Tev1);
        EXPECT_EQ(tev2, row.Tev2);
    }
}

TEST_P(Numbers, FractionMinimumAndNumberTexts)
{
    // The fraction as the general text shows it.
    EXPECT_EQ(TVtGenelCmp::VtFrac(2.75L), (long double)0.7500000001);
    EXPECT_EQ(TVtGenelCmp::VtFrac(-2.75L), (long double)0.7500000001);
    EXPECT_EQ(TVtGenelCmp::VtFrac(5), (long double)1e-10);
    EXPECT_EQ(TVtGenelCmp::VtFrac(123456789), 0);
    EXPECT_EQ(TVtGenelCmp::VtFrac(1e20L), 0);

    // With the flag set, a zero first value yields to a positive second one (0 and 5 give 5) but
    // not to a negative one (0 and -5 give 0). Without the flag, 0 is the plain minimum.
    EXPECT_EQ(TVtGenelCmp::VtMin(0, 5, true), 5);
    EXPECT_EQ(TVtGenelCmp::VtMin(0, 5, false), 0);
    EXPECT_EQ(TVtGenelCmp::VtMin(0, -5, true), 0);
    EXPECT_EQ(TVtGenelCmp::VtMin(3, 5, true), 3);

    // Zeros pad up to the width. A longer number is not cut, and width 0 adds nothing. For 1.5 at
    // width 5, the separator counts toward the width: "001,5" or "001.5".
    EXPECT_EQ(TVtGenelCmp::NumaraUret(42, 5), u"00042"_s);
    EXPECT_EQ(TVtGenelCmp::NumaraUret(123456, 3), u"123456"_s);
    EXPECT_EQ(TVtGenelCmp::NumaraUret(7, 0), u"7"_s);
    EXPECT_EQ(TVtGenelCmp::NumaraUret(1.5L, 5), Turkish() ? u"001,5"_s : u"001.5"_s);
}

TEST(NumbersFamily, Overlaps)
{
    // Each moment is the sum of EncodeDate and EncodeTime on one fixed day, so the rows differ
    // only in clock times.
    const auto at = [](int h, int m = 0, int s = 0) { return EncodeDate(2024, 3, 15) + EncodeTime(h, m, s, 0); };
    const struct {
        const char* Name;
        double S1, E1, S2, E2;
        int Minutes;
    } rows[] = {
        {"SecondEndsInside", at(9), at(12), at(8), at(10), 60},
        {"SecondStartsInside", at(9), at(12), at(11), at(13), 60},
        {"SecondInside", at(9), at(12), at(10), at(11, 30), 90},
        {"SecondHoldsFirst", at(9), at(12), at(8), at(13), 180},
        {"Equal", at(9), at(12), at(9), at(12), 180},
        {"OnlyTouch", at(9), at(12), at(12), at(13), 0},
        {"Disjoint", at(9), at(10), at(11), at(12), 0},
        {"ShortOfAMinute", at(10), at(11), at(10), at(10, 0, 59), 0},
        {"WholeHour", at(10), at(11), at(10), at(11), 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // The result is whole minutes of overlap. Intervals that only touch give 0, and a shared
        // 59 seconds also gives 0, so a partial minute is dropped.
        EXPECT_EQ(TVtGenelCmp::KesisenSureInt(row.S1, row.E1, row.S2, row.E2), row.Minutes);
    }
    // The same overlap on plain numbers: 1..10 against 0..4 shares 1..4, which gives 3. Disjoint
    // ranges give 0.
    EXPECT_EQ(TVtGenelCmp::KesisenSureExt(1, 10, 0, 4), 3);
    EXPECT_EQ(TVtGenelCmp::KesisenSureExt(1, 10, 2, 4), 2);
    EXPECT_EQ(TVtGenelCmp::KesisenSureExt(1, 10, 8, 20), 2);
    EXPECT_EQ(TVtGenelCmp::KesisenSureExt(1, 10, 0, 20), 9);
    EXPECT_EQ(TVtGenelCmp::KesisenSureExt(1, 10, 11, 20), 0);
}

TEST(NumbersFamily, IntegerTextsAndColumnLetters)
{
    const struct {
        const char* Text;
        bool Numeric;
    } texts[] = {{"42", true},  {"  -42", true}, {"+7", true},  {"$FF", true},   {"0x1F", true},
                 {"x1F", true}, {"42 ", false},  {"4.2", false}, {"", false},    {"abc", false},
                 {"9223372036854775807", true},  {"9223372036854775808", false}};
    for (const auto& row : texts) {
        SCOPED_TRACE(row.Text);
        // The texts show the rules. Leading spaces and a sign pass, as do hex written with $, 0x
        // or x. A trailing space, a decimal point, the empty text and letters fail. The int64
        // maximum passes, and one more than it fails.
        EXPECT_EQ(TVtGenelCmp::IsNumeric(QString::fromLatin1(row.Text)), row.Numeric);
    }
    const struct {
        int Index;
        const char* Letters;
    } columns[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {52, "AZ"},  {676, "YZ"},
                   {677, "ZA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""}, {-5, ""}};
    for (const auto& row : columns) {
        SCOPED_TRACE(row.Index);
        // Letters count from 1 with no zero digit. 26 is Z and 27 is AA. 703 = 26x26 + 26 + 1
        // gives AAA, and 16384 gives XFD. Zero and negative indexes give the empty text.
        EXPECT_EQ(TVtGenelCmp::GridCollNameBul(row.Index), QString::fromLatin1(row.Letters));
    }
}

TEST_P(Numbers, Conversions)
{
    EXPECT_EQ(TVtGenelCmp::BooleanToStr(true, u"E"_s, u"H"_s), u"E"_s);
    EXPECT_EQ(TVtGenelCmp::BooleanToStr(false, u"E"_s, u"H"_s), u"H"_s);
    EXPECT_TRUE(TVtGenelCmp::StrToBoolean(u"E"_s, u"E"_s, u"H"_s, false));
    EXPECT_FALSE(TVtGenelCmp::StrToBoolean(u"H"_s, u"E"_s, u"H"_s, true));
    // The lower-case "e" gives true, though the default here is also true.
    EXPECT_TRUE(TVtGenelCmp::StrToBoolean(u"e"_s, u"E"_s, u"H"_s, true));
    EXPECT_EQ(TVtGenelCmp::BooleanToInt(true, 1, 2), 1);
    EXPECT_EQ(TVtGenelCmp::BooleanToInt(false, 1, 2), 2);
    EXPECT_TRUE(TVtGenelCmp::IntToBoolean(1, 1, 0, false));
    EXPECT_FALSE(TVtGenelCmp::IntToBoolean(0, 1, 0, true));
    // 7 matches neither the true value nor the false one, so the default true decides.
    EXPECT_TRUE(TVtGenelCmp::IntToBoolean(7, 1, 0, true));
    EXPECT_EQ(TVtGenelCmp::VtIfThenV(true, Variant(1), Variant(u"x"_s)), Variant(1));
    EXPECT_EQ(TVtGenelCmp::VtIfThenV(false, Variant(1), Variant(u"x"_s)), Variant(u"x"_s));

    EXPECT_EQ(TVtGenelCmp::VarToFloat(Null(), 7), 7);
    // Text that cannot be read falls back to the default. Readable text must use the preset's
    // decimal separator.
    EXPECT_EQ(TVtGenelCmp::VarToFloat(Variant(u"abc"_s), 7), 7);
    EXPECT_EQ(TVtGenelCmp::VarToFloat(Variant(Turkish() ? u"12,5"_s : u"12.5"_s), 7), 12.5L);
    EXPECT_EQ(TVtGenelCmp::VarToFloat(Variant(3), 7), 3);

    EXPECT_EQ(TVtGenelCmp::VarToInteger(Null(), 7), 7);
    EXPECT_EQ(TVtGenelCmp::VarToInteger(Variant(u"  "_s), 7), 7);
    EXPECT_EQ(TVtGenelCmp::VarToInteger(Unassigned(), 7), 7);
    EXPECT_EQ(TVtGenelCmp::VarToInteger(Variant(u"42"_s), 7), 42);
    // Unlike VarToFloat, an unreadable text raises EVariantError. Only null, blank and unassigned
    // values give the default.
    EXPECT_THROW(TVtGenelCmp::VarToInteger(Variant(u"x"_s), 7), EVariantError);

    EXPECT_EQ(TVtGenelCmp::VarToLargeint(Null(), 7), 7);
    // 9000000000 is beyond 32 bits, so this checks the 64-bit path.
    EXPECT_EQ(TVtGenelCmp::VarToLargeint(Variant(u"9000000000"_s), 7), 9000000000LL);
    EXPECT_THROW(TVtGenelCmp::VarToLargeint(Variant(u"x"_s), 7), EVariantError);
}

// An object property whose object takes over another one's value by Assign.
class TKalem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Width MEMBER Width)
public:
    // Copies Width only from another TKalem. qobject_cast gives null for any other source,
    // including a null one, and Width is then left alone. Q_INVOKABLE makes Assign callable by
    // name through the meta-object.
    Q_INVOKABLE void Assign(QObject* ASource)
    {
        if (auto* other = qobject_cast<TKalem*>(ASource))
            Width = other->Width;
    }
    int Width = 1;
};

// Pen and Brush are read-only properties that return member objects, so a copy cannot swap the
// pointer and has to reach the target's own object. Caption is a plain value property.
class TCizim : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Pen READ Pen)
    Q_PROPERTY(QObject* Brush READ Brush)
    Q_PROPERTY(QString Caption MEMBER Caption)
public:
    QObject* Pen() { return &FPen; }
    // An object property whose object has no Assign.
    QObject* Brush() { return &FBrush; }
    QString Caption;
    // Public, so the tests set and read the pen's width directly.
    TKalem FPen;
    QObject FBrush;
};

class SayiTest : public test::GenelTest {};

TEST_F(SayiTest, AssignObjectCopiesByNameUntilTheFirstFailure)
{
    QLineEdit source;
    source.setText(u"metin"_s);
    source.setToolTip(u"ipucu"_s);
    QLineEdit first;
    QLineEdit second;
    // Each name is copied from the source to every target. The name Hint reaches the widget's tool
    // tip, as second's toolTip shows.
    TVtGenelCmp::AssignObject(&source, {&first, &second}, {u"Text"_s, u"Hint"_s}, true);
    EXPECT_EQ(first.text(), u"metin"_s);
    EXPECT_EQ(second.toolTip(), u"ipucu"_s);

    // A property the target lacks ends the whole copy: nothing further, no further target.
    QLineEdit third;
    TCizim drawing;
    // The driver presses Tamam on the message box that the missing property brings up, and records
    // the box's text.
    test::TModalDriver driver;
    driver.Press(u"Tamam"_s);
    // drawing has no Hint, so the copy stops at the first name for the first target. third is
    // never touched, not even for Text.
    TVtGenelCmp::AssignObject(&source, {&drawing, &third}, {u"Hint"_s, u"Text"_s}, true);
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Text, u"Hint property not found."_s);
    EXPECT_EQ(third.toolTip(), u""_s);
    EXPECT_EQ(third.text(), u""_s);

    // Without error messages the copy still ends silently.
    TVtGenelCmp::AssignObject(&source, {&drawing}, {u"Nope"_s}, false);
    // A null source also ends the call, and with messages off nothing is shown.
    TVtGenelCmp::AssignObject(nullptr, {&third}, {u"Text"_s}, false);
    EXPECT_EQ(driver.Seen().size(), 1);
    // No modal appeared that the driver had not been told to answer.
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(SayiTest, AssignObjectHandsObjectPropertiesToTheTargetsObject)
{
    TCizim source;
    source.FPen.Width = 5;
    source.Caption = u"başlık"_s;
    TCizim target;
    // Caption is copied as a value. Pen is handed to the target's own pen by its Assign, so width
    // 5 arrives while the two pens stay distinct objects.
    TVtGenelCmp::AssignObject(&source, {&target}, {u"Caption"_s, u"Pen"_s}, false);
    EXPECT_EQ(target.Caption, u"başlık"_s);
    EXPECT_EQ(target.FPen.Width, 5);
    EXPECT_NE(target.Pen(), source.Pen());

    test::TModalDriver driver;
    driver.Press(u"Tamam"_s);
    // Brush is a plain QObject without Assign, and this is reported the same way as a missing
    // property.
    TVtGenelCmp::AssignObject(&source, {&target}, {u"Brush"_s}, true);
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Text, u"Brush property not found."_s);
}

TEST_F(SayiTest, BalanceSide)
{
    // A difference of 0.004 at two decimals counts as zero. With empty texts, the default words
    // Sıfır, Alacak and Borç come back.
    EXPECT_EQ(Genel->BorcAlacakHesapla(100, 100.004L, 2, {}, {}, {}), u"Sıfır"_s);
    EXPECT_EQ(Genel->BorcAlacakHesapla(100, 200, 2, {}, {}, {}), u"Alacak"_s);
    EXPECT_EQ(Genel->BorcAlacakHesapla(200, 100, 2, {}, {}, {}), u"Borç"_s);
    EXPECT_EQ(Genel->BorcAlacakHesapla(200, 100, 2, u"B"_s, u"A"_s, u"0"_s), u"B"_s);
    EXPECT_EQ(Genel->BorcAlacakHesapla(100, 200, 2, u"B"_s, u"A"_s, u"0"_s), u"A"_s);
    EXPECT_EQ(Genel->BorcAlacakHesapla(1.004L, 1, 2, u"B"_s, u"A"_s, u"0"_s), u"0"_s);
    // After LoadTable with Borç=Debit, the default word for a larger first amount comes back as
    // Debit.
    LoadTable({u"Borç=Debit"_s});
    EXPECT_EQ(Genel->BorcAlacakHesapla(200, 100, 2, {}, {}, {}), u"Debit"_s);
}

TEST_F(SayiTest, VtAbortEndsTheWaitNoticeGivesTheControlsBackAndAbortsSilently)
{
    vcl::TForm form;
    form.resize(400, 300);
    vcl::TActionList actions;
    auto* action = new vcl::TAction(&actions);
    action->SetActionList(&actions);
    db::TMemTable table;
    // DisableControls is called three times, and after VtAbort ControlsDisabled must read false,
    // so every one of the three calls has to be undone.
    table.DisableControls();
    table.DisableControls();
    table.DisableControls();
    // Puts up the wait notice: a panel named PanelFILTRE on the form, with the list's action
    // disabled.
    Genel->FFormFiltreBasla(&form, &actions, u"Bekleyin"_s);
    ASSERT_NE(vcl::FindComponent(&form, u"PanelFILTRE"_s), nullptr);
    ASSERT_FALSE(action->isEnabled());

    // VtAbort removes the panel, leaves the form enabled, enables the action and gives the table
    // its controls back, and still raises EAbort.
    EXPECT_THROW(Genel->VtAbort(&form, &actions, &table), EAbort);
    EXPECT_EQ(vcl::FindComponent(&form, u"PanelFILTRE"_s), nullptr);
    EXPECT_FALSE(form.testAttribute(Qt::WA_Disabled));
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(table.ControlsDisabled());

    // Without a form there is no notice to end, and the actions stay as they are.
    action->setEnabled(false);
    // With no form and no table, EAbort still comes and the action keeps its disabled state.
    EXPECT_THROW(Genel->VtAbort(nullptr, &actions, nullptr), EAbort);
    EXPECT_FALSE(action->isEnabled());
}

}  // namespace
}  // namespace vt

#include "sayi_test.moc"
