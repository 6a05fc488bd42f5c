// The date and time library as scripts see it: every one of its routines called from one script
// of a host, with the results the run-time library gives.
#include "hosttest.h"

#include "vtlib/script/scriptdatelibrary.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::HostTest;

struct TDateRow {
    const char* Name;
    const char* Code;  // statements that print the values below, in order
    QStringList Printed;
};

const QList<TDateRow>& DateRows()
{
    static const QList<TDateRow> rows = {
        {"EncodeDate", "Print(FloatToStr(EncodeDate(2024, 2, 29)));", {"45351"}},
        {"EncodeTime", "Print(EncodeTime(6, 0, 0, 0) = 0.25);", {"True"}},
        {"EncodeDate raises",
         "try EncodeDate(2025, 2, 29); except on E: EConvertError do Print(E.Message); end;", {"Invalid argument to date encode"}},
        {"TryEncodeDate", "d := 0; Print(TryEncodeDate(2024, 2, 29, d)); Print(FloatToStr(d));", {"True", "45351"}},
        {"TryEncodeDate leaves its variable", "d := 5; Print(TryEncodeDate(2025, 2, 29, d)); Print(FloatToStr(d));", {"False", "5"}},
        {"TryEncodeTime", "d := 5; Print(TryEncodeTime(24, 0, 0, 0, d)); Print(FloatToStr(d)); Print(TryEncodeTime(12, 0, 0, 0, d) and (d = 0.5));",
         {"False", "5", "True"}},
        {"DecodeDate", "DecodeDate(EncodeDate(2024, 2, 29), y, m, dd); Print(IntToStr(y) + '-' + IntToStr(m) + '-' + IntToStr(dd));",
         {"2024-2-29"}},
        {"DecodeTime",
         "DecodeTime(EncodeTime(13, 47, 9, 512), h, mi, s, ms); Print(IntToStr(h) + ':' + IntToStr(mi) + ':' + IntToStr(s) + '.' + IntToStr(ms));",
         {"13:47:9.512"}},
        {"DayOfWeek and DayOfTheWeek of a Sunday", "Print(DayOfWeek(EncodeDate(2024, 3, 3))); Print(DayOfTheWeek(EncodeDate(2024, 3, 3)));",
         {"1", "7"}},
        {"Date, Time, Now", "Print(Frac(Date) = 0); Print((Time >= 0) and (Time < 1)); Print(Now >= Date);", {"True", "True", "True"}},
        {"DateTimeToUnix",
         "Print(DateTimeToUnix(EncodeDate(1970, 1, 1))); Print(DateTimeToUnix(EncodeDate(2024, 2, 29) + EncodeTime(12, 0, 0, 0)));",
         {"0", "1709208000"}},
        {"UnixToDateTime", "Print(UnixToDateTime(86400) = EncodeDate(1970, 1, 2));", {"True"}},
        {"DateToStr and StrToDate", "Print(StrToDate(DateToStr(EncodeDate(2024, 5, 6))) = EncodeDate(2024, 5, 6));", {"True"}},
        {"StrToDate raises", "try StrToDate('abc'); except on E: EConvertError do Print('hata'); end;", {"hata"}},
        {"FormatDateTime", "Print(FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', EncodeDate(2024, 5, 6) + EncodeTime(7, 8, 9, 10)));",
         {"2024-05-06 07:08:09.010"}},
        {"YearsBetween", "Print(YearsBetween(EncodeDate(2020, 1, 1), EncodeDate(2024, 6, 1)));", {"4"}},
        {"MonthsBetween", "Print(MonthsBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 1, 1)));", {"1"}},
        {"WeeksBetween", "Print(WeeksBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 15)));", {"2"}},
        {"DaysBetween 1.9 days apart either way",
         "d := EncodeDate(2024, 1, 1); Print(DaysBetween(d, d + 1.9)); Print(DaysBetween(d + 1.9, d));", {"1", "1"}},
        {"HoursBetween", "d := EncodeDate(2024, 1, 1); Print(HoursBetween(d, d + 1.9));", {"45"}},
        {"MinutesBetween", "Print(MinutesBetween(EncodeTime(10, 0, 0, 0), EncodeTime(11, 30, 0, 0)));", {"90"}},
        {"SecondsBetween",
         "d := EncodeDate(2024, 1, 1); Print(SecondsBetween(d + EncodeTime(0, 33, 15, 0), d + EncodeTime(0, 33, 14, 0)));", {"1"}},
        {"MilliSecondsBetween", "Print(MilliSecondsBetween(EncodeTime(10, 0, 0, 1), EncodeTime(10, 0, 0, 0)));", {"1"}},
        {"parts of a date",
         "d := EncodeDate(2021, 1, 1); Print(YearOf(d)); Print(MonthOf(d)); Print(WeekOf(d)); Print(DayOf(d));", {"2021", "1", "53", "1"}},
        {"parts of a time",
         "d := EncodeTime(13, 47, 9, 512); Print(HourOf(d)); Print(MinuteOf(d)); Print(SecondOf(d)); Print(MilliSecondOf(d));",
         {"13", "47", "9", "512"}},
        {"IncYear on 29 February", "Print(IncYear(EncodeDate(2024, 2, 29), 1) = EncodeDate(2025, 2, 28));", {"True"}},
        {"IncWeek", "Print(IncWeek(EncodeDate(2024, 12, 30), 1) = EncodeDate(2025, 1, 6));", {"True"}},
        {"IncDay", "Print(IncDay(EncodeDate(2024, 3, 1), -1) = EncodeDate(2024, 2, 29));", {"True"}},
        {"IncHour", "d := IncHour(EncodeDate(2024, 3, 1), 25); Print(DayOf(d)); Print(HourOf(d)); Print(HourOf(IncHour(0, 1)));",
         {"2", "1", "1"}},
        {"IncMinute", "Print(MinuteOf(IncMinute(EncodeDate(2024, 3, 1), 90)));", {"30"}},
        {"IncSecond", "Print(SecondOf(IncSecond(EncodeDate(2024, 3, 1), 75)));", {"15"}},
        {"IncMilliSecond", "Print(MilliSecondOf(IncMilliSecond(EncodeDate(2024, 3, 1), 500)));", {"500"}},
        {"EndOfTheMonth", "Print(FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', EndOfTheMonth(EncodeDate(2024, 2, 10))));",
         {"2024-02-29 23:59:59.999"}},
        {"DayOfTheYear", "Print(DayOfTheYear(EncodeDate(2024, 12, 31)));", {"366"}},
        {"DaysInAMonth", "Print(DaysInAMonth(2024, 2));", {"29"}},
        {"DaysInMonth", "Print(DaysInMonth(EncodeDate(2100, 2, 1)));", {"28"}},
        {"DaysInYear", "Print(DaysInYear(EncodeDate(2024, 7, 1)));", {"366"}},
    };
    return rows;
}

TEST_F(HostTest, EveryDateRoutineGivesTheRunTimeLibrarysResultInAScript)
{
    QString script = QStringLiteral("procedure Run;\nvar d: TDateTime; y, m, dd, h, mi, s, ms: Word;\nbegin\n");
    QStringList expected;
    QStringList names;
    for (const TDateRow& row : DateRows()) {
        script += QStringLiteral("  %1\n").arg(QString::fromLatin1(row.Code));
        for (const QString& item : row.Printed) {
            expected << item;
            names << QString::fromLatin1(row.Name);
        }
    }
    script += QStringLiteral("end;\n");

    const QStringList headers = ScriptDateLibraryHeaders();
    ASSERT_EQ(headers.size(), 44);
    for (const QString& header : headers) {
        const QString name = header.section(u' ', 1).section(u'(', 0, 0).section(u':', 0, 0).section(u';', 0, 0);
        EXPECT_TRUE(script.contains(name + u'(') || script.contains(name + u';') || script.contains(name + u' '))
            << name.toStdString() << " is not called";
    }

    auto t = NewHost();
    t->Compile(script);
    t->Run(QStringLiteral("Run"));
    ASSERT_EQ(t->Out.size(), expected.size()) << t->Out.join(u'|').toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(t->Out[i], expected[i]) << names[i].toStdString();
}

}  // namespace
}  // namespace vt
