#include "platform/rtl/dateutils.h"
#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

TDateTime At(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return EncodeDateTime(y, m, d, h, mi, s, ms);
}

}  // namespace

TEST(DateUtils, IsoWeekBelongsToTheYearOfItsThursday)
{
    struct Row {
        const char* Name;
        TDateTime Value;
        int Week;
    };
    const Row rows[] = {
        {"Friday 1 January 2021 is in 2020's week 53", At(2021, 1, 1), 53},
        {"Sunday 3 January 2021 still is", At(2021, 1, 3, 23, 59), 53},
        {"Monday 4 January 2021 opens week 1", At(2021, 1, 4), 1},
        {"Tuesday 31 December 2024 is in 2025's week 1", At(2024, 12, 31), 1},
        {"Thursday 1 January 2026 is week 1", At(2026, 1, 1), 1},
        {"Monday 28 December 2026 is week 53", At(2026, 12, 28), 53},
        {"Saturday 1 January 2022 is in week 52", At(2022, 1, 1), 52},
        {"mid-year", At(2024, 6, 15), 24},
    };
    for (const Row& r : rows)
        EXPECT_EQ(WeekOf(r.Value), r.Week) << r.Name;
}

TEST(DateUtils, DayNumbersOfWeekYearAndMonth)
{
    const TDateTime sunday = At(2024, 3, 3, 18, 30);
    EXPECT_EQ(DayOfWeek(sunday), 1);
    EXPECT_EQ(DayOfTheWeek(sunday), 7);
    EXPECT_EQ(DayOfTheWeek(At(2024, 3, 4)), 1);
    EXPECT_EQ(DayOfTheYear(At(2024, 1, 1, 23, 59)), 1);
    EXPECT_EQ(DayOfTheYear(At(2024, 12, 31)), 366);
    EXPECT_EQ(DayOfTheYear(At(2023, 12, 31, 12)), 365);
    // Before 30 December 1899 the whole part counts the day: -1.25 is 29 December at 6:00.
    EXPECT_EQ(DayOfTheYear(-1.25), 363);
    EXPECT_EQ(DaysInMonth(At(2024, 2, 10)), 29);
    EXPECT_EQ(DaysInMonth(At(2100, 2, 10)), 28);
    EXPECT_EQ(DaysInYear(At(2024, 7, 1)), 366);
    EXPECT_EQ(DaysInYear(At(1900, 7, 1)), 365);
    EXPECT_EQ(EndOfTheMonth(At(2024, 2, 10, 8)), At(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(EndOfTheMonth(At(2025, 12, 31, 23, 59, 59, 999)), At(2025, 12, 31, 23, 59, 59, 999));
}

TEST(DateUtils, PartsOfTheTimeOfDay)
{
    const TDateTime v = At(2025, 5, 6, 13, 47, 9, 512);
    EXPECT_EQ(HourOf(v), 13);
    EXPECT_EQ(MinuteOf(v), 47);
    EXPECT_EQ(SecondOf(v), 9);
    EXPECT_EQ(MilliSecondOf(v), 512);
    EXPECT_EQ(HourOf(-1.25), 6);
}

TEST(DateUtils, WholeUnitsBetweenInEitherOrder)
{
    struct Row {
        const char* Name;
        TDateTime A, B;
        qint64 Years, Months, Weeks, Days, Hours, Minutes, Seconds, MilliSeconds;
    };
    const Row rows[] = {
        {"1.9 days", At(2024, 1, 1), At(2024, 1, 2, 21, 36), 0, 0, 0, 1, 45, 2736, 164160, 164160000},
        {"one second, a binary fraction short of it", At(2024, 1, 1, 0, 33, 15), At(2024, 1, 1, 0, 33, 14), 0, 0, 0, 0, 0, 0, 1, 1000},
        {"one millisecond", At(2024, 1, 1, 10, 0, 0, 1), At(2024, 1, 1, 10), 0, 0, 0, 0, 0, 0, 0, 1},
        {"a leap year", At(2024, 1, 1), At(2025, 1, 1), 1, 12, 52, 366, 8784, 527040, 31622400, 31622400000},
        {"365 days are not a year", At(2023, 1, 1), At(2024, 1, 1), 0, 11, 52, 365, 8760, 525600, 31536000, 31536000000},
        {"30 days are not a month", At(2024, 4, 1), At(2024, 5, 1), 0, 0, 4, 30, 720, 43200, 2592000, 2592000000},
        {"31 days are", At(2024, 5, 1), At(2024, 6, 1), 0, 1, 4, 31, 744, 44640, 2678400, 2678400000},
        {"across day 0 by the plain difference", -1.25, 0.5, 0, 0, 0, 1, 42, 2520, 151200, 151200000},
    };
    for (const Row& r : rows) {
        for (const auto& [now, then] : {std::pair(r.A, r.B), std::pair(r.B, r.A)}) {
            SCOPED_TRACE(r.Name);
            EXPECT_EQ(YearsBetween(now, then), r.Years);
            EXPECT_EQ(MonthsBetween(now, then), r.Months);
            EXPECT_EQ(WeeksBetween(now, then), r.Weeks);
            EXPECT_EQ(DaysBetween(now, then), r.Days);
            EXPECT_EQ(HoursBetween(now, then), r.Hours);
            EXPECT_EQ(MinutesBetween(now, then), r.Minutes);
            EXPECT_EQ(SecondsBetween(now, then), r.Seconds);
            EXPECT_EQ(MilliSecondsBetween(now, then), r.MilliSeconds);
        }
    }
}

TEST(DateUtils, MonthStepsKeepTheTimeAndMoveMissingDaysToTheMonthsEnd)
{
    EXPECT_EQ(IncYear(At(2024, 2, 29, 10, 30)), At(2025, 2, 28, 10, 30));
    EXPECT_EQ(IncYear(At(2024, 2, 29), 4), At(2028, 2, 29));
    EXPECT_EQ(IncYear(At(2024, 2, 29), -1), At(2023, 2, 28));
    EXPECT_EQ(IncMonth(At(2024, 1, 31, 23, 59, 59, 999)), At(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(IncMonth(At(2024, 3, 31), -13), At(2023, 2, 28));
    EXPECT_EQ(IncMonth(At(2024, 11, 15), 2), At(2025, 1, 15));
    EXPECT_EQ(IncMonth(At(1899, 12, 29, 6), 0), -1.25);
    EXPECT_THROW(IncYear(At(9999, 6, 1)), EConvertError);
    EXPECT_THROW(IncMonth(At(1, 1, 1), -1), EConvertError);
}

TEST(DateUtils, DayAndTimeStepsFollowTheRunTimeLibrarysFormula)
{
    EXPECT_EQ(IncWeek(At(2024, 12, 30), 1), At(2025, 1, 6));
    EXPECT_EQ(IncDay(At(2024, 3, 1), -1), At(2024, 2, 29));
    EXPECT_DOUBLE_EQ(IncHour(At(2024, 3, 1, 12), 13), At(2024, 3, 2, 1));
    EXPECT_DOUBLE_EQ(IncMinute(At(2024, 3, 1, 12), -90), At(2024, 3, 1, 10, 30));
    EXPECT_DOUBLE_EQ(IncSecond(At(2024, 3, 1), 86400), At(2024, 3, 2));
    EXPECT_DOUBLE_EQ(IncMilliSecond(At(2024, 3, 1), 500), At(2024, 3, 1, 0, 0, 0, 500));
    // At 0 and below the step goes the other way: one o'clock of day 0, the negative reading.
    EXPECT_DOUBLE_EQ(IncHour(0, 1), -1.0 / 24);
    EXPECT_EQ(HourOf(IncHour(0, 1)), 1);
    EXPECT_DOUBLE_EQ(IncMinute(-2.5, 60), -2.5 - 1.0 / 24);
}

TEST(DateUtils, UnixTimeWithoutZoneAndHalvesToEven)
{
    EXPECT_EQ(DateTimeToUnix(At(1970, 1, 1)), 0);
    EXPECT_EQ(DateTimeToUnix(At(1970, 1, 1, 0, 0, 1)), 1);
    EXPECT_EQ(DateTimeToUnix(At(2024, 2, 29, 12, 0, 0)), 1709208000);
    EXPECT_EQ(DateTimeToUnix(At(1969, 12, 31)), -86400);
    EXPECT_EQ(DateTimeToUnix(At(1970, 1, 1, 0, 0, 0, 500)), 0);
    EXPECT_EQ(DateTimeToUnix(At(1970, 1, 1, 0, 0, 1, 500)), 2);
    EXPECT_EQ(UnixToDateTime(86400), At(1970, 1, 2));
    EXPECT_EQ(UnixToDateTime(1709208000), At(2024, 2, 29, 12));
    EXPECT_EQ(UnixToDateTime(-86400), At(1969, 12, 31));
}
