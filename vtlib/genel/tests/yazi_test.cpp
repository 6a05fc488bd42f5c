// Amounts in Turkish, Azerbaijani and English words and durations, under both locale presets.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/localepreset.h"

#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

#include <limits>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::LocalePresetTest;

// One case of an amount table; Name is shown by SCOPED_TRACE when the row fails.
struct TAmountRow {
    const char* Name;
    long double Sayi;
    int ParaOran;
    QString ParaSimge;
    QString KurusSimge;
    QString Expected;
};

class AmountWords : public LocalePresetTest {};
// Each test of this suite runs under both locale presets; Turkish() tells which one is active.
INSTANTIATE_TEST_SUITE_P(Presets, AmountWords, ::testing::Values(test::kTurkish, test::kEnglishUS),
                         test::PresetName);

TEST_P(AmountWords, Turkish)
{
    // The capital of a group that begins with "i" follows the system locale's casing.
    const QString iki = Turkish() ? u"İki"_s : u"Iki"_s;
    // Each three-digit group is capitalised, and the scale word joins it in lower case. Sub-unit
    // digits are cut, not rounded: 0.005 with 2 gives 0.5 sub-units, which writes nothing. 1.05
    // gives "05", written as "Beş". Zero writes an empty string, with no currency at all.
    const TAmountRow rows[] = {
        {"WholeAndSubUnit", 123.45L, 2, u"TL"_s, u"Kr"_s, u"Yüzyirmiüç . TL Kırkbeş . Kr "_s},
        {"OneThousandIsBin", 1000, 2, u"TL"_s, u"Kr"_s, u"Bin . TL "_s},
        {"LowerGroupsKeepTheirCapitals", 1001, 2, u"TL"_s, u"Kr"_s, u"BinBir . TL "_s},
        {"EveryGroupCapitalised", 123456, 2, u"TL"_s, u"Kr"_s, u"YüzyirmiüçbinDörtyüzellialtı . TL "_s},
        {"OneMillion", 1000000, 2, u"TL"_s, u"Kr"_s, u"Birmilyon . TL "_s},
        {"CapitalI", 2000, 2, u"TL"_s, u"Kr"_s, iki + u"bin . TL "_s},
        {"OnlySubUnits", 0.5L, 2, u"TL"_s, u"Kr"_s, u"Elli . Kr "_s},
        {"SubUnitDigitsAreCutNotRounded", 0.005L, 2, u"TL"_s, u"Kr"_s, u""_s},
        {"SingleSubUnitDigit", 1.05L, 2, u"TL"_s, u"Kr"_s, u"Bir . TL Beş . Kr "_s},
        {"NegativeAsPositive", -7, 2, u"TL"_s, u"Kr"_s, u"Yedi . TL "_s},
        {"Zero", 0, 2, u"TL"_s, u"Kr"_s, u""_s},
        {"NoSubUnitDigitsAsked", 12.75L, 0, u"TL"_s, u"Kr"_s, u"Oniki . TL "_s},
        {"LargestWritten", 999999999999999.0L, 2, u"TL"_s, u"Kr"_s,
         u"DokuzyüzdoksandokuztrilyonDokuzyüzdoksandokuzmilyarDokuzyüzdoksandokuzmilyon"
         u"DokuzyüzdoksandokuzbinDokuzyüzdoksandokuz . TL "_s},
    };
    // SCOPED_TRACE puts the row's name into any failure reported inside the loop.
    for (const TAmountRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(genel::SayiyiYaziyaCevir(row.Sayi, row.ParaOran, row.ParaSimge, row.KurusSimge), row.Expected);
    }
}

TEST_P(AmountWords, TurkishFailsFromTenToTheFifteenth)
{
    // 1e15 has sixteen digits, one more than the largest amount written, 999999999999999; infinity
    // and NaN fail in the same way.
    EXPECT_THROW(genel::SayiyiYaziyaCevir(1e15L, 2, u"TL"_s, u"Kr"_s), EConvertError);
    EXPECT_THROW(genel::SayiyiYaziyaCevirAzr(-3e20L, 2, u"manat"_s, u"qəpik"_s), EConvertError);
    EXPECT_THROW(genel::SayiyiYaziyaCevir(std::numeric_limits<long double>::infinity(), 2, u"TL"_s, u"Kr"_s),
                 EConvertError);
    EXPECT_THROW(genel::SayiyiYaziyaCevir(std::numeric_limits<long double>::quiet_NaN(), 2, u"TL"_s, u"Kr"_s),
                 EConvertError);
}

TEST_P(AmountWords, Azerbaijani)
{
    // Words are lower case and separated by blanks, and a '|' in the currency becomes 'ə', as in
    // "m|nat" to "mənat". 100000 keeps two blanks between "yüz" and "min", because each group word
    // and the scale word bring their own blank.
    const TAmountRow rows[] = {
        {"WholeAndSubUnit", 123.45L, 2, u"manat"_s, u"qəpik"_s, u"yüz iyirmi üç manat qırx beş qəpik"_s},
        {"Thousands", 2000, 2, u"manat"_s, u""_s, u"iki min manat"_s},
        {"OneThousandIsMin", 1000, 2, u"manat"_s, u""_s, u"min manat"_s},
        {"ThreeBlanksBecomeTwo", 100000, 2, u"manat"_s, u""_s, u"yüz  min manat"_s},
        {"SchwaInWordsAndCurrency", 88, 2, u"m|nat"_s, u""_s, u"səksən səkkiz mənat"_s},
        {"OnlySubUnits", 0.5L, 2, u"manat"_s, u"qəpik"_s, u"əlli qəpik"_s},
    };
    for (const TAmountRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(genel::SayiyiYaziyaCevirAzr(row.Sayi, row.ParaOran, row.ParaSimge, row.KurusSimge), row.Expected);
    }
}

TEST_P(AmountWords, English)
{
    // With a decimal comma the comma of a final scale word goes.
    const QString million = Turkish() ? u"one million dollars."_s : u"one million, dollars."_s;
    const QString quadrillion = Turkish() ? u"five quadrillion dollars."_s : u"five quadrillion, dollars."_s;
    // Groups are separated by ", " and "and" follows the hundreds. Only "dollar" takes an "s";
    // "euro" and "pound" stay as they are. A negative amount begins with "minus", zero gives just
    // ".", and 1e18, infinity and NaN give "ERROR:".
    const TAmountRow rows[] = {
        {"ThousandsAndCents", 1234.56L, 2, u"dollar"_s, u"cent"_s,
         u"one thousand, two hundred and thirty four dollars and fifty six cents."_s},
        {"OtherCurrencyTakesNoPlural", 5, 2, u"euro"_s, u"cent"_s, u"five euro."_s},
        {"Negative", -2.5L, 2, u"dollar"_s, u"cent"_s, u"minus two dollars and fifty cents."_s},
        {"OneDollar", 1, 2, u"dollar"_s, u"cent"_s, u"one dollar."_s},
        {"OneDecimalDigitFilled", 12.3L, 2, u"dollar"_s, u"cent"_s, u"twelve dollars and thirty cents."_s},
        {"FinalScaleWord", 1000000, 2, u"dollar"_s, u"cent"_s, million},
        {"EmptyGroupsAddNothing", 2000000001, 2, u"dollar"_s, u"cent"_s, u"two billion, one dollars."_s},
        {"Teens", 115, 2, u"pound"_s, u"penny"_s, u"one hundred and fifteen pound."_s},
        {"OnlyCents", 0.5L, 2, u"dollar"_s, u"cent"_s, u"fifty cents."_s},
        {"Zero", 0, 2, u"dollar"_s, u"cent"_s, u"."_s},
        {"Quadrillions", 5e15L, 2, u"dollar"_s, u"cent"_s, quadrillion},
        {"BeyondTheScaleWords", 1e18L, 2, u"dollar"_s, u"cent"_s, u"ERROR:"_s},
        {"Infinite", std::numeric_limits<long double>::infinity(), 2, u"dollar"_s, u"cent"_s, u"ERROR:"_s},
        {"NotANumber", std::numeric_limits<long double>::quiet_NaN(), 2, u"dollar"_s, u"cent"_s, u"ERROR:"_s},
    };
    for (const TAmountRow& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(genel::SayiyiYaziyaCevirEng(row.Sayi, row.ParaOran, row.ParaSimge, row.KurusSimge), row.Expected);
    }
}

TEST_P(AmountWords, EnglishPluralOfOneCentFollowsTheComputedSubUnits)
{
    // "s" follows when the fraction times 10^ParaOran computes above 1, as the extended type has it.
    const QString expected = 0.01L * 100 > 1 ? u"one cents."_s : u"one cent."_s;
    // The test builds its expectation from the same long double expression, so it holds wherever
    // 0.01L * 100 computes just above or just at 1.
    EXPECT_EQ(genel::SayiyiYaziyaCevirEng(0.01L, 2, u"dollar"_s, u"cent"_s), expected);
    EXPECT_EQ(genel::SayiyiYaziyaCevirEng(0.02L, 2, u"dollar"_s, u"cent"_s), u"two cents."_s);
}

TEST(WordTables, GroupsOfDigits)
{
    // The digit-group helpers called directly, under the Turkish preset so that the capitals
    // follow Turkish casing.
    test::TLocalePreset preset(test::kTurkish);
    // A group of zeros writes nothing, so "1000001" skips the empty thousands: "BirmilyonBir".
    EXPECT_EQ(genel::TurkceSayiYazi(u"0"_s), u""_s);
    EXPECT_EQ(genel::TurkceSayiYazi(u"000000"_s), u""_s);
    EXPECT_EQ(genel::TurkceSayiYazi(u"1000001"_s), u"BirmilyonBir"_s);
    EXPECT_EQ(genel::TurkceSayiYazi(u"110"_s), u"Yüzon"_s);
    EXPECT_THROW(genel::TurkceSayiYazi(u"1x"_s), EConvertError);
    // Nineteen digits need a scale word past the katrilyon, which the table does not have.
    EXPECT_THROW(genel::TurkceSayiYazi(u"1000000000000000000"_s), EConvertError);
    // A blank goes before the scale word, which has its own: the amount joins them later.
    EXPECT_EQ(genel::AzerbaycancaSayiYazi(u"1000000"_s), u" bir  milyon"_s);
    // An English group ends with a blank. A leading zero is read as part of the number, so "019"
    // is "nineteen"; "000" writes nothing.
    EXPECT_EQ(genel::IngilizceUcluYazi(u"7"_s), u"seven "_s);
    EXPECT_EQ(genel::IngilizceUcluYazi(u"101"_s), u"one hundred and one "_s);
    EXPECT_EQ(genel::IngilizceUcluYazi(u"900"_s), u"nine hundred "_s);
    EXPECT_EQ(genel::IngilizceUcluYazi(u"019"_s), u"nineteen "_s);
    EXPECT_EQ(genel::IngilizceUcluYazi(u"000"_s), u""_s);
}

TEST(WordTables, TurkishWordsPassTheTranslation)
{
    test::TLocalePreset preset(test::kTurkish);
    // The callback gets each lower-case word. "iki" becomes "ikı", then capitalised under Turkish
    // casing to "İkı". "BİN-" stays as returned, so 2001 gives "İkıBİN-Bir".
    const genel::TKelimeCevir cevir = [](const QString& AWord) {
        return AWord == u"bin" ? u"BİN-"_s : AWord == u"iki" ? u"ikı"_s : AWord;
    };
    EXPECT_EQ(genel::SayiyiYaziyaCevir(2001, 2, u"TL"_s, u"Kr"_s, cevir), u"İkıBİN-Bir . TL "_s);
    EXPECT_EQ(genel::SayiyiYaziyaCevir(1000, 2, u"TL"_s, u"Kr"_s, cevir), u"BİN- . TL "_s);
}

TEST(Duration, Words)
{
    // Leftover seconds are dropped: 59 gives "0 Dk.". Minutes are always written, while hours
    // appear only when there is no day: 86400 gives "1 Gün 0 Dk.". A negative duration gives "0
    // Dk.".
    const struct {
        int Saniye;
        const char* Expected;
    } rows[] = {
        {59, "0 Dk."},          {60, "1 Dk."},       {3600, "1 Saat 0 Dk."}, {90061, "1 Gün 1 Saat 1 Dk."},
        {86400, "1 Gün 0 Dk."}, {0, "0 Dk."},        {-3600, "0 Dk."},       {2 * 86400 + 59 * 60, "2 Gün 59 Dk."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Saniye);
        EXPECT_EQ(genel::SureyiYaziyaCevir(row.Saniye), QString::fromUtf8(row.Expected));
    }
}

class YaziTest : public test::GenelTest {};

TEST_F(YaziTest, MethodsTranslateThroughTheComponent)
{
    test::TLocalePreset preset(test::kTurkish);
    // Each entry maps a word to its translation through the component's loaded table.
    LoadTable({u"Gün=Day"_s, u"Saat=Hour"_s, u"Dk.=Min."_s, u"beş=five"_s});
    EXPECT_EQ(Genel->SureyiYaziyaCevir(90061), u"1 Day 1 Hour 1 Min."_s);
    // "beş" is translated and then capitalised to "Five", while "Elli" has no entry and stays. The
    // Azerbaijani and English amounts keep their own words.
    EXPECT_EQ(Genel->SayiyiYaziyaCevir(5.5L, 2, u"TL"_s, u"Kr"_s), u"Five . TL Elli . Kr "_s);
    EXPECT_EQ(Genel->SayiyiYaziyaCevirAzr(5, 2, u"manat"_s, u""_s), u"beş manat"_s);
    EXPECT_EQ(Genel->SayiyiYaziyaCevirEng(5, 2, u"dollar"_s, u"cent"_s), u"five dollars."_s);
}

}  // namespace
}  // namespace vt
