#pragma once
// Delphi's DateUtils over TDateTime (and SysUtils' IncMonth): parts of a value, spans between two
// values, stepping by calendar units, the ISO week, month and year ends, and Unix time.
//
// Negative values keep the run-time library's reading: the whole part (toward zero) is the day and
// the fraction's absolute value the time of day, so -1.25 is 29 December 1899 at 6:00.

#include "platform/rtl/datetime.h"

#include <QtGlobal>

namespace vt {

// The parts of the time of day.
int HourOf(TDateTime AValue);
int MinuteOf(TDateTime AValue);
int SecondOf(TDateTime AValue);
int MilliSecondOf(TDateTime AValue);

// The ISO 8601 week of the year, 1 to 53: weeks begin on Monday and week 1 holds the year's first
// Thursday, so the first days of January may belong to the last week of the year before.
int WeekOf(TDateTime AValue);
// 1 for Monday up to 7 for Sunday (DayOfWeek counts from Sunday).
int DayOfTheWeek(TDateTime AValue);
// The day's number in its year, 1 for 1 January.
int DayOfTheYear(TDateTime AValue);
// The days of the value's month, and of its year (365 or 366).
int DaysInMonth(TDateTime AValue);
int DaysInYear(TDateTime AValue);
// The last day of the value's month at 23:59:59.999.
TDateTime EndOfTheMonth(TDateTime AValue);

// Whole units between two values, whichever comes first: the absolute difference cut to whole
// years of 365.25 days, months of 30.4375 days, weeks, days, hours, minutes, seconds and
// milliseconds. Both values are taken to the millisecond first, so that values one unit apart
// give 1 even where the binary fraction of a day falls a hair short.
int YearsBetween(TDateTime ANow, TDateTime AThen);
int MonthsBetween(TDateTime ANow, TDateTime AThen);
int WeeksBetween(TDateTime ANow, TDateTime AThen);
int DaysBetween(TDateTime ANow, TDateTime AThen);
qint64 HoursBetween(TDateTime ANow, TDateTime AThen);
qint64 MinutesBetween(TDateTime ANow, TDateTime AThen);
qint64 SecondsBetween(TDateTime ANow, TDateTime AThen);
qint64 MilliSecondsBetween(TDateTime ANow, TDateTime AThen);

// ANumberOfMonths later (earlier when negative), keeping the time of day; a day the target month
// does not have becomes its last day (31 January + 1 month is 28 or 29 February). Raises
// EConvertError when the year leaves 1..9999.
TDateTime IncMonth(TDateTime AValue, int ANumberOfMonths = 1);
// IncMonth by 12 months a year.
TDateTime IncYear(TDateTime AValue, int ANumberOfYears = 1);
TDateTime IncWeek(TDateTime AValue, int ANumberOfWeeks = 1);
TDateTime IncDay(TDateTime AValue, int ANumberOfDays = 1);
// (AValue x units-per-day + n) / units-per-day for a value above 0, and (AValue x units-per-day - n)
// / units-per-day otherwise, as the run-time library steps: IncHour(0, 1) is -1/24, one o'clock of
// day 0 read the negative way.
TDateTime IncHour(TDateTime AValue, qint64 ANumberOfHours = 1);
TDateTime IncMinute(TDateTime AValue, qint64 ANumberOfMinutes = 1);
TDateTime IncSecond(TDateTime AValue, qint64 ANumberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime AValue, qint64 ANumberOfMilliSeconds = 1);

// Seconds since 1 January 1970 0:00 of the value, no time zone applied: (AValue - 25569) x 86400
// rounded to the nearest second, halves to even (the value taken to the millisecond first).
qint64 DateTimeToUnix(TDateTime AValue);
// The value of a Unix time: AValue / 86400 + 25569.
TDateTime UnixToDateTime(qint64 AValue);

}  // namespace vt
