#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

using namespace vt;

TEST(DateTime, EncodeAndDecodeKnownDays)
{
    struct Row { const char* name; int y, m, d; double serial; };
    const Row rows[] = {
        {"epoch", 1899, 12, 30, 0},
        {"day before epoch", 1899, 12, 29, -1},
        {"first day of year one", 1, 1, 1, -693593},
        {"leap day 2000", 2000, 2, 29, 36585},
        {"leap day 2024", 2024, 2, 29, 45351},
        {"last day", 9999, 12, 31, 2958465},
        {"release day", 2026, 2, 7, 46060},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(EncodeDate(r.y, r.m, r.d), r.serial);
        int y, m, d;
        DecodeDate(r.serial, y, m, d);
        EXPECT_EQ(y, r.y);
        EXPECT_EQ(m, r.m);
        EXPECT_EQ(d, r.d);
    }
}

TEST(DateTime, EncodeRejectsDaysThatDoNotExist)
{
    TDateTime v;
    EXPECT_FALSE(TryEncodeDate(2025, 2, 29, v));
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, v));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, v));
    EXPECT_FALSE(TryEncodeDate(2026, 13, 1, v));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, v));
    EXPECT_THROW(EncodeDate(2026, 4, 31), EConvertError);
    try {
        EncodeTime(10, 60, 0, 0);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to time encode");
        EXPECT_EQ(e.ClassName(), "EConvertError");
    }
}

TEST(DateTime, NegativeSerialKeepsTimeAsAbsoluteFraction)
{
    // -1.25 is 29 December 1899 at 06:00, not 18:00.
    int y, m, d, h, mi, s, ms;
    DecodeDateTime(-1.25, y, m, d, h, mi, s, ms);
    EXPECT_EQ(QDate(y, m, d), QDate(1899, 12, 29));
    EXPECT_EQ(h, 6);
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
}

TEST(DateTime, MillisecondsRoundTrip)
{
    const TDateTime v = EncodeDateTime(2026, 2, 7, 14, 3, 5, 120);
    int h, mi, s, ms;
    DecodeTime(v, h, mi, s, ms);
    EXPECT_EQ(h, 14);
    EXPECT_EQ(mi, 3);
    EXPECT_EQ(s, 5);
    EXPECT_EQ(ms, 120);
    EXPECT_EQ(DateTimeToQDateTime(v), QDateTime(QDate(2026, 2, 7), QTime(14, 3, 5, 120)));
    EXPECT_EQ(QDateTimeToDateTime(DateTimeToQDateTime(v)), v);
}

TEST(DateTime, DayOfWeekStartsOnSunday)
{
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 2, 7)), 7);   // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 2, 8)), 1);   // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 29)), 6); // Friday, before the epoch
}

TEST(FormatDateTime, Specifiers)
{
    const TDateTime v = EncodeDateTime(2026, 2, 7, 14, 3, 5, 120);
    const TDateTime morning = EncodeDateTime(2026, 2, 7, 0, 5, 9, 7);
    const TFormatSettings tr = TFormatSettings::Turkish();
    const TFormatSettings us = TFormatSettings::EnglishUS();
    struct Row { const char* name; const char* fmt; TDateTime value; const TFormatSettings* fs; const char* expected; };
    const Row rows[] = {
        {"log stamp", "yyyy-mm-dd hh:nn:ss.zzz", v, &tr, "2026-02-07 14:03:05.120"},
        {"upper case specifiers", "YYYY-MM-DD HH:NN:SS", v, &tr, "2026-02-07 14:03:05"},
        {"minutes after hour", "hh:mm", v, &tr, "14:03"},
        {"month after day", "d.m.yy", v, &tr, "7.2.26"},
        {"file stamp", "yyyymmdd", v, &tr, "20260207"},
        {"short names", "ddd mmm", v, &tr, "Cmt Şub"},
        {"long names", "dddd d mmmm", v, &tr, "Cumartesi 7 Şubat"},
        {"short date", "ddddd", v, &tr, "07.02.2026"},
        {"long date", "dddddd", v, &tr, "7 Şubat 2026 Cumartesi"},
        {"separators from settings", "dd/mm/yyyy hh:nn", v, &us, "07/02/2026 14:03"},
        {"turkish separators", "dd/mm/yyyy", v, &tr, "07.02.2026"},
        {"quoted literal", "'Saat' hh \"h\"", v, &tr, "Saat 14 h"},
        {"am/pm", "h:nn am/pm", v, &tr, "2:03 pm"},
        {"a/p", "hh A/P", morning, &tr, "12 A"},
        {"ampm strings", "h ampm", v, &us, "2 PM"},
        {"short time", "t", v, &tr, "14:03"},
        {"long time", "tt", v, &tr, "14:03:05"},
        {"c with time", "c", v, &tr, "07.02.2026 14:03:05"},
        {"c without time", "c", EncodeDate(2026, 2, 7), &tr, "07.02.2026"},
        {"unpadded milliseconds", "s.z", morning, &tr, "9.7"},
        {"us short date", "ddddd", v, &us, "2/7/2026"},
        {"us long time", "tt", v, &us, "2:03:05 PM"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(r.fmt), r.value, *r.fs), QString::fromUtf8(r.expected));
    }
}

TEST(StrToDate, ParsesByShortDateOrder)
{
    const TFormatSettings tr = TFormatSettings::Turkish();
    const TFormatSettings us = TFormatSettings::EnglishUS();
    struct Row { const char* name; const char* text; const TFormatSettings* fs; QDate expected; };
    const Row rows[] = {
        {"turkish", "07.02.2026", &tr, QDate(2026, 2, 7)},
        {"turkish unpadded", "7.2.2026", &tr, QDate(2026, 2, 7)},
        {"blanks around", " 7 . 2 . 2026 ", &tr, QDate(2026, 2, 7)},
        {"us order", "2/7/2026", &us, QDate(2026, 2, 7)},
        {"two digit year near", "7.2.26", &tr, QDate(2026, 2, 7)},
        {"two digit year far", "7.2.99", &tr, QDate(1999, 2, 7)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TDateTime v = -1;
        ASSERT_TRUE(TryStrToDate(QString::fromUtf8(r.text), v, *r.fs));
        EXPECT_EQ(DateTimeToQDateTime(v).date(), r.expected);
    }
    TDateTime v;
    EXPECT_FALSE(TryStrToDate("07/02/2026", v, tr));
    EXPECT_FALSE(TryStrToDate("31.02.2026", v, tr));
    EXPECT_FALSE(TryStrToDate("07.02.2026x", v, tr));
    EXPECT_FALSE(TryStrToDate("", v, tr));
    try {
        StrToDate("yarın", tr);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'yarın' is not a valid date");
    }
}

// A year is read as leading zeros and then the number; a year of five significant digits is
// refused by both readers rather than read as another date (and a time).
TEST(StrToDate, LongYearsAreReadWholeOrRefused)
{
    const TFormatSettings tr = TFormatSettings::Turkish();
    struct Row {
        const char* name;
        const char* text;
        bool valid;
        TDateTime expected;
    };
    const Row rows[] = {
        {"LeadingZero", "01.02.02024", true, EncodeDate(2024, 2, 1)},
        {"ManyLeadingZeros", "01.02.000002024", true, EncodeDate(2024, 2, 1)},
        {"FourDigitsWithZeros", "01.02.0024", true, EncodeDate(24, 2, 1)},
        {"ThreeDigitsNoCentury", "01.02.024", true, EncodeDate(24, 2, 1)},
        {"PaddedDay", "0001.02.2024", true, EncodeDate(2024, 2, 1)},
        {"FiveSignificantDigits", "01.02.12024", false, 0},
        {"DigitAfterYear", "01.02.20241", false, 0},
        {"Largest", "01.02.99999", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TDateTime date = -1, dateTime = -1;
        EXPECT_EQ(TryStrToDate(r.text, date, tr), r.valid);
        EXPECT_EQ(TryStrToDateTime(r.text, dateTime, tr), r.valid);
        if (r.valid) {
            EXPECT_EQ(date, r.expected);
            EXPECT_EQ(dateTime, r.expected);
        }
    }
    EXPECT_EQ(StrToDateTime("01.02.02024 10:30", tr), EncodeDateTime(2024, 2, 1, 10, 30, 0, 0));
}

TEST(StrToDate, TimesAndDateTimes)
{
    const TFormatSettings tr = TFormatSettings::Turkish();
    const TFormatSettings us = TFormatSettings::EnglishUS();
    EXPECT_EQ(StrToTime("14:03:05", tr), EncodeTime(14, 3, 5, 0));
    EXPECT_EQ(StrToTime("14:03:05,120", tr), EncodeTime(14, 3, 5, 120));
    EXPECT_EQ(StrToTime("2:03 PM", us), EncodeTime(14, 3, 0, 0));
    EXPECT_EQ(StrToTime("12:00 AM", us), 0.0);
    EXPECT_EQ(StrToDateTime("07.02.2026 14:03", tr), EncodeDateTime(2026, 2, 7, 14, 3, 0, 0));
    EXPECT_EQ(StrToDateTime("14:03", tr), EncodeTime(14, 3, 0, 0));
    TDateTime v;
    EXPECT_FALSE(TryStrToTime("13:00 PM", v, us));
    EXPECT_FALSE(TryStrToDateTime("07.02.2026 25:00", v, tr));
    EXPECT_THROW(StrToDateTime("bugün", tr), EConvertError);
    EXPECT_EQ(StrToDateDef("x", 5.0, tr), 5.0);
}
