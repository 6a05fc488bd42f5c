#pragma once
// Delphi's TDateTime: days since 30 December 1899 as a double, the time of day as the fraction,
// with the run-time library's encode, decode, format and parse rules.

#include "platform/rtl/formatsettings.h"

#include <QDateTime>
#include <QString>

namespace vt {

using TDateTime = double;

constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = MinsPerDay * 60;
constexpr int MSecsPerDay = SecsPerDay * 1000;
// Days between 1 January 0001 and 30 December 1899.
constexpr int DateDelta = 693594;

// Delphi's TTimeStamp: milliseconds of the day and the day number (1 January 0001 is day 1).
struct TTimeStamp {
    int Time = 0;
    int Date = 0;
};

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);

bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// Raises EConvertError "Invalid argument to date encode" for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
// Raises EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min,
                    int& sec, int& msec);
// 1 for Sunday up to 7 for Saturday.
int DayOfWeek(TDateTime value);
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);

TTimeStamp DateTimeToTimeStamp(TDateTime value);
TDateTime TimeStampToDateTime(const TTimeStamp& ts);

// The current local date and time to the millisecond; Date() without, Time() only the time.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Conversions between TDateTime (local time, no zone) and Qt.
QDateTime DateTimeToQDateTime(TDateTime value);
TDateTime QDateTimeToDateTime(const QDateTime& value);
// The TDateTime of a date at midnight, straight from the calendar (no time zone is asked);
// false for an invalid date or one outside 0001-01-01..9999-12-31.
bool TryQDateToDateTime(const QDate& date, TDateTime& result);

// Delphi's FormatDateTime: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an
// hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c, am/pm a/p ampm, / and :, quoted literals.
// Specifiers are read without case.
QString FormatDateTime(const QString& format, TDateTime value,
                       const TFormatSettings& fs = FormatSettings());
QString DateToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());
QString DateTimeToStr(TDateTime value, const TFormatSettings& fs = FormatSettings());

// Delphi's StrToDate family: the order of day, month and year comes from ShortDateFormat, the
// separator is DateSeparator, a missing year is this year, two-digit years fall in the century
// window; times take TimeSeparator, the settings' AM/PM strings or "AM"/"PM", and milliseconds after
// DecimalSeparator. The Str* forms raise EConvertError "'x' is not a valid date" (time, date and time).
bool TryStrToDate(const QString& s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
bool TryStrToTime(const QString& s, TDateTime& value, const TFormatSettings& fs = FormatSettings());
bool TryStrToDateTime(const QString& s, TDateTime& value,
                      const TFormatSettings& fs = FormatSettings());
TDateTime StrToDate(const QString& s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToTime(const QString& s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTime(const QString& s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateDef(const QString& s, TDateTime def, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTimeDef(const QString& s, TDateTime def,
                           const TFormatSettings& fs = FormatSettings());
TDateTime StrToTimeDef(const QString& s, TDateTime def, const TFormatSettings& fs = FormatSettings());

// The year of today's date.
int CurrentYear();
// Keeps the date of DateTime and takes the time of NewTime (the time of day counts forward from
// midnight on either side of day 0, as Delphi's ReplaceTime does).
void ReplaceTime(TDateTime& DateTime, TDateTime NewTime);
// Keeps the time of DateTime and takes the date of NewDate.
void ReplaceDate(TDateTime& DateTime, TDateTime NewDate);

}  // namespace vt
