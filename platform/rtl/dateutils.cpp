/*
 * Derives parts of a value, whole-unit spans, calendar and clock steps and Unix time from the date
 * decoders and encoders. Spans round both values to whole milliseconds before subtracting, then
 * divide by each unit's exact millisecond count in integer arithmetic. Month and year steps turn
 * the date into a running count of months, re-encode it and reattach the time of day on the
 * value's side of zero. Steps by parts of a day go through IncUnits.
 */
#include "platform/rtl/dateutils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vt {

namespace {

// The value's day, counted from 30 December 1899 (the whole part toward zero, after rounding to
// the millisecond as the decoders do).
int DayNumber(TDateTime AValue)
{
    return DateTimeToTimeStamp(AValue).Date - DateDelta;
}

// The value in whole milliseconds, rounded halves to even like the decoders.
qint64 Milliseconds(TDateTime AValue)
{
    return qint64(std::nearbyint(AValue * double(MSecsPerDay)));
}

qint64 MillisecondSpan(TDateTime ANow, TDateTime AThen)
{
    // Absolute, so every span below comes out the same whichever argument is later.
    return std::llabs(Milliseconds(ANow) - Milliseconds(AThen));
}

// The run-time library's step by a unit of the day.
TDateTime IncUnits(TDateTime AValue, qint64 AUnits, double AUnitsPerDay)
{
    // For example IncHour(1.5, 6) is (36 + 6) / 24 = 1.75; values at or below 0 subtract instead,
    // moving forward in the negative reading.
    return AValue > 0 ? (AValue * AUnitsPerDay + double(AUnits)) / AUnitsPerDay
                      : (AValue * AUnitsPerDay - double(AUnits)) / AUnitsPerDay;
}

}  // namespace

int HourOf(TDateTime AValue)
{
    int h, m, s, ms;
    DecodeTime(AValue, h, m, s, ms);
    return h;
}

int MinuteOf(TDateTime AValue)
{
    int h, m, s, ms;
    DecodeTime(AValue, h, m, s, ms);
    return m;
}

int SecondOf(TDateTime AValue)
{
    int h, m, s, ms;
    DecodeTime(AValue, h, m, s, ms);
    return s;
}

int MilliSecondOf(TDateTime AValue)
{
    int h, m, s, ms;
    DecodeTime(AValue, h, m, s, ms);
    return ms;
}

int DayOfTheWeek(TDateTime AValue)
{
    // Shifts the Sunday-first count: Sunday 1 gives (1 + 5) % 7 + 1 = 7, Monday 2 gives 7 % 7 + 1
    // = 1.
    return (DayOfWeek(AValue) + 5) % 7 + 1;
}

int WeekOf(TDateTime AValue)
{
    // The week belongs to the year of its Thursday.
    const int thursday = DayNumber(AValue) - DayOfTheWeek(AValue) + 4;
    // For 1 January 2021, a Friday, the Thursday is 31 December 2020, so the count runs from 1
    // January 2020: 365 / 7 = 52, week 53.
    const int firstOfYear = int(EncodeDate(YearOf(thursday), 1, 1));
    return (thursday - firstOfYear) / 7 + 1;
}

int DayOfTheYear(TDateTime AValue)
{
    // 1 February gives 31 + 1 = 32.
    return DayNumber(AValue) - int(EncodeDate(YearOf(AValue), 1, 1)) + 1;
}

int DaysInMonth(TDateTime AValue)
{
    int y, m, d;
    DecodeDate(AValue, y, m, d);
    return DaysInAMonth(y, m);
}

int DaysInYear(TDateTime AValue)
{
    return IsLeapYear(YearOf(AValue)) ? 366 : 365;
}

TDateTime EndOfTheMonth(TDateTime AValue)
{
    int y, m, d;
    DecodeDate(AValue, y, m, d);
    return EncodeDateTime(y, m, DaysInAMonth(y, m), 23, 59, 59, 999);
}

// The divisor is exactly 31,557,600,000 ms; multiplying before dividing keeps the quarter day, as
// 2,629,800,000 ms does for a month below.
int YearsBetween(TDateTime ANow, TDateTime AThen)
{
    // 365.25 days.
    return int(MillisecondSpan(ANow, AThen) / (qint64(MSecsPerDay) * 36525 / 100));
}

int MonthsBetween(TDateTime ANow, TDateTime AThen)
{
    // 30.4375 days.
    return int(MillisecondSpan(ANow, AThen) / (qint64(MSecsPerDay) * 304375 / 10000));
}

int WeeksBetween(TDateTime ANow, TDateTime AThen)
{
    return int(MillisecondSpan(ANow, AThen) / (qint64(MSecsPerDay) * 7));
}

int DaysBetween(TDateTime ANow, TDateTime AThen)
{
    return int(MillisecondSpan(ANow, AThen) / MSecsPerDay);
}

qint64 HoursBetween(TDateTime ANow, TDateTime AThen)
{
    return MillisecondSpan(ANow, AThen) / (MSecsPerDay / HoursPerDay);
}

qint64 MinutesBetween(TDateTime ANow, TDateTime AThen)
{
    return MillisecondSpan(ANow, AThen) / (MSecsPerDay / MinsPerDay);
}

qint64 SecondsBetween(TDateTime ANow, TDateTime AThen)
{
    return MillisecondSpan(ANow, AThen) / 1000;
}

qint64 MilliSecondsBetween(TDateTime ANow, TDateTime AThen)
{
    return MillisecondSpan(ANow, AThen);
}

TDateTime IncMonth(TDateTime AValue, int ANumberOfMonths)
{
    int y, m, d;
    DecodeDate(AValue, y, m, d);
    // Months counted from year 0: 31 January 2024 plus 1 gives 2024 × 12 + 0 + 1, so year 2024,
    // month 2, and the day is cut to 29.
    const qint64 months = qint64(y) * 12 + (m - 1) + ANumberOfMonths;
    // Floor division keeps the month in 1..12 for a negative count: -1 gives (-12) / 12 = -1 and
    // month 12.
    const int year = int(months >= 0 ? months / 12 : (months - 11) / 12);
    const int month = int(months - qint64(year) * 12) + 1;
    const TDateTime date = EncodeDate(year, month, std::min(d, DaysInAMonth(year, month)));
    const TDateTime time = double(DateTimeToTimeStamp(AValue).Time) / MSecsPerDay;
    // A negative date takes the time by subtracting, as the negative reading needs: day -1 with
    // 6:00 gives -1.25.
    return date >= 0 ? date + time : date - time;
}

TDateTime IncYear(TDateTime AValue, int ANumberOfYears)
{
    return IncMonth(AValue, ANumberOfYears * 12);
}

TDateTime IncWeek(TDateTime AValue, int ANumberOfWeeks)
{
    return AValue + 7.0 * ANumberOfWeeks;
}

// Whole days are added to the number as it stands, without the sign handling of IncUnits.
TDateTime IncDay(TDateTime AValue, int ANumberOfDays)
{
    return AValue + ANumberOfDays;
}

TDateTime IncHour(TDateTime AValue, qint64 ANumberOfHours)
{
    return IncUnits(AValue, ANumberOfHours, HoursPerDay);
}

TDateTime IncMinute(TDateTime AValue, qint64 ANumberOfMinutes)
{
    return IncUnits(AValue, ANumberOfMinutes, MinsPerDay);
}

TDateTime IncSecond(TDateTime AValue, qint64 ANumberOfSeconds)
{
    return IncUnits(AValue, ANumberOfSeconds, SecsPerDay);
}

TDateTime IncMilliSecond(TDateTime AValue, qint64 ANumberOfMilliSeconds)
{
    return IncUnits(AValue, ANumberOfMilliSeconds, MSecsPerDay);
}

qint64 DateTimeToUnix(TDateTime AValue)
{
    // Through whole milliseconds, so that a value half a second off lands on an exact half.
    const qint64 ms = Milliseconds(AValue) - qint64(25569) * MSecsPerDay;
    // Floor division leaves rest in 0..999: ms = -1500 gives seconds -2 and rest 500.
    qint64 seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const qint64 rest = ms - seconds * 1000;
    // Halves to even: rest 500 with seconds 1 (1.5 s) rounds up to 2, with seconds 2 (2.5 s) stays
    // 2.
    if (rest > 500 || (rest == 500 && seconds % 2 != 0))
        ++seconds;
    return seconds;
}

TDateTime UnixToDateTime(qint64 AValue)
{
    return double(AValue) / SecsPerDay + 25569.0;
}

}  // namespace vt
