// The dates family: analysis-period labels and stored period keys under both locale presets, the
// date and time parts, and the wait that keeps the windows working.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/localepreset.h"

#include "platform/rtl/exception.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::LocalePresetTest;

// Each test runs once per locale preset; the preset name labels the instance.
class Periods : public LocalePresetTest {};
INSTANTIATE_TEST_SUITE_P(Presets, Periods, ::testing::Values(test::kTurkish, test::kEnglishUS), test::PresetName);

TEST_P(Periods, LabelAndLastDayOfThePeriodThatHoldsADate)
{
    // Tarih is the date to place, Label the period label expected, and YilSira the last day of
    // that period written to the out parameter.
    const struct {
        const char* Name;
        int Analiz;
        TDateTime Tarih;
        QString Label;
        TDateTime YilSira;
    } rows[] = {
        {"Day", 0, EncodeDate(2024, 3, 15), Turkish() ? u"15.03.2024"_s : u"3/15/2024"_s, EncodeDate(2024, 3, 15)},
        {"WeekOfThePreviousYear", 1, EncodeDate(2021, 1, 1), u"2020-12-53.Hafta"_s, EncodeDate(2021, 1, 2)},
        {"WeekOfTheNextYear", 1, EncodeDate(2024, 12, 31), u"2025-01-1.Hafta"_s, EncodeDate(2025, 1, 4)},
        {"WeekOnItsSaturday", 1, EncodeDate(2024, 3, 2), u"2024-02-9.Hafta"_s, EncodeDate(2024, 3, 2)},
        {"WeekOnItsSunday", 1, EncodeDate(2024, 3, 3), u"2024-02-9.Hafta"_s, EncodeDate(2024, 3, 9)},
        {"Month", 2, EncodeDate(2024, 2, 15), u"2024-02"_s, EncodeDate(2024, 2, 29)},
        {"Quarter", 3, EncodeDate(2024, 5, 5), u"2024 - 2.Dönem"_s, EncodeDate(2024, 6, 30)},
        {"LastQuarter", 3, EncodeDate(2024, 12, 1), u"2024 - 4.Dönem"_s, EncodeDate(2024, 12, 31)},
        {"FirstHalf", 4, EncodeDate(2024, 6, 30), u"2024 - 1.Dönem"_s, EncodeDate(2024, 6, 30)},
        {"SecondHalf", 4, EncodeDate(2024, 7, 1), u"2024 - 2.Dönem"_s, EncodeDate(2024, 12, 31)},
        {"Year", 5, EncodeDate(2024, 7, 1) + 0.5, u"2024"_s, EncodeDate(2024, 12, 31)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TDateTime yilSira = 0;
        EXPECT_EQ(genel::AnalizGunBul(row.Analiz, row.Tarih, yilSira), row.Label);
        EXPECT_EQ(yilSira, row.YilSira);
    }
}

TEST_P(Periods, NoLabelForNoDateOrAnotherType)
{
    // A sentinel that must survive every call that yields no label.
    TDateTime yilSira = 123;
    // Zero and negative dates and types outside 0 to 5 give an empty label and leave the out
    // parameter unchanged.
    EXPECT_EQ(genel::AnalizGunBul(2, 0, yilSira), u""_s);
    EXPECT_EQ(genel::AnalizGunBul(2, -5, yilSira), u""_s);
    EXPECT_EQ(genel::AnalizGunBul(6, EncodeDate(2024, 1, 1), yilSira), u""_s);
    EXPECT_EQ(genel::AnalizGunBul(-1, EncodeDate(2024, 1, 1), yilSira), u""_s);
    EXPECT_EQ(yilSira, 123);
    // A date far out of range and NaN are both rejected with EConvertError rather than giving an
    // empty label.
    EXPECT_THROW(genel::AnalizGunBul(2, 1e10, yilSira), EConvertError);
    EXPECT_THROW(genel::AnalizGunBul(2, std::numeric_limits<double>::quiet_NaN(), yilSira), EConvertError);
    // The last representable day, with a time fraction, still converts.
    EXPECT_EQ(genel::AnalizGunBul(5, EncodeDate(9999, 12, 31) + 0.9, yilSira), u"9999"_s);
}

TEST_P(Periods, StoredKeys)
{
    const struct {
        const char* Key;
        QString Label;
    } rows[] = {
        {"0" "2024" "03" "15", Turkish() ? u"15.03.2024 Cuma"_s : u"15.03.2024 Friday"_s},
        {"0" "2024" "03" "xx", Turkish() ? u"01.03.2024 Cuma"_s : u"01.03.2024 Friday"_s},
        {"1" "2024" "11" "03", u"2024-Mart-11.Hafta"_s},
        {"1" "2024" "07" "12", u"2024-Aralık-07.Hafta"_s},
        {"2" "2024" "03", u"2024-Mart"_s},
        {"2" "abcd" "08", u"abcd-Ağustos"_s},
        {"3" "2024" "1", u"2024 - 1.Dönem"_s},
        {"3" "2024" "4", u"2024 - 4.Dönem"_s},
        {"3" "2024" "5", u""_s},
        {"4" "2024" "2", u"2024 - 2.Dönem"_s},
        {"4" "2024" "3", u""_s},
        {"5" "2024", u"2024"_s},
        {"", u""_s},
        {"9" "2024", u""_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Key);
        EXPECT_EQ(genel::AnalizGunBulDB(QString::fromLatin1(row.Key)), row.Label);
    }
    // Each of these throws: a year that is not a number in a day key, month 13 or 00, 29 February
    // in a non-leap year, a non-digit week month, a non-digit quarter, and keys too short to hold
    // their period part.
    for (const char* key : {"0" "ab24" "03" "15", "0" "2024" "13" "01", "0" "2023" "02" "29", "2" "2024" "13",
                            "2" "2024" "00", "1" "2024" "11" "y3", "3" "2024" "x", "3" "2024", "2" "2024"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(genel::AnalizGunBulDB(QString::fromLatin1(key)), EConvertError);
    }
}

TEST(DatesFamily, DateAndTimeParts)
{
    const TDateTime value = EncodeDate(2024, 3, 15) + EncodeTime(13, 30, 0, 0);
    EXPECT_EQ(TVtGenelCmp::GetDate(value), EncodeDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(TVtGenelCmp::GetTime(value), EncodeTime(13, 30, 0, 0));
    // The date part is cut toward zero, so -1.25 splits into -1 and -0.25.
    EXPECT_EQ(TVtGenelCmp::GetDate(-1.25), -1);
    EXPECT_DOUBLE_EQ(TVtGenelCmp::GetTime(-1.25), -0.25);
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(TVtGenelCmp::GetLastTime(), hour, minute, second, msec);
    EXPECT_EQ(hour, 23);
    EXPECT_EQ(minute, 59);
    EXPECT_EQ(second, 59);
    EXPECT_EQ(msec, 59);
    // The last time of the day stays below one, so adding it to a date keeps that date.
    EXPECT_LT(TVtGenelCmp::GetLastTime(), 1);
}

TEST(DatesFamily, VtDelayKeepsTheEventsRunning)
{
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    // A negative wait returns at once without running pending events.
    TVtGenelCmp::VtDelay(-1);
    EXPECT_FALSE(ran);
    // A wait of 1 processes the event queue, so the zero-delay timer fires.
    TVtGenelCmp::VtDelay(1);
    EXPECT_TRUE(ran);
}

class TarihTest : public test::GenelTest {};

TEST_F(TarihTest, MethodsTranslateThroughTheComponent)
{
    test::TLocalePreset preset(test::kTurkish);
    // The stored-key method translates the whole entry "1.Dönem" to "Q1", while the date method
    // translates only the word "Dönem", giving "1.Term".
    LoadTable({u"Mart=March"_s, u"Hafta=Week"_s, u"1.Dönem=Q1"_s, u"Dönem=Term"_s});
    EXPECT_EQ(Genel->AnalizGunBulDB(u"1202411" u"03"_s), u"2024-March-11.Week"_s);
    EXPECT_EQ(Genel->AnalizGunBulDB(u"320241"_s), u"2024 - Q1"_s);
    TDateTime yilSira = 0;
    EXPECT_EQ(Genel->AnalizGunBul(3, EncodeDate(2024, 2, 1), yilSira), u"2024 - 1.Term"_s);
    EXPECT_EQ(Genel->AnalizGunBul(1, EncodeDate(2024, 3, 15), yilSira), u"2024-03-11.Week"_s);
}

}  // namespace
}  // namespace vt
