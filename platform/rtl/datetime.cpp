#include "platform/rtl/datetime.h"

#include "platform/rtl/exception.h"

#include <cmath>
#include <cstdlib>

namespace vt {

namespace {

constexpr int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

QString Pad(int number, int digits)
{
    return QString::number(number).rightJustified(digits, u'0');
}

// Case-insensitive comparison of the ASCII text `what` with fmt at position i.
bool StartsAt(const QString& fmt, int i, QLatin1StringView what)
{
    if (i + int(what.size()) > fmt.size())
        return false;
    return QStringView(fmt).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

class DateTimeFormatter {
public:
    DateTimeFormatter(TDateTime value, const TFormatSettings& fs) : V(value), FS(fs) {}

    void Append(const QString& fmt, int level)
    {
        if (level >= 2)
            return;  // "ddddd" inside a short date format must not recurse for ever
        QChar lastToken = u' ';
        bool use12Hour = false;
        int i = 0;
        const int n = fmt.size();
        while (i < n) {
            const QChar starter = fmt.at(i++);
            QChar token = starter.toUpper();
            if (token.unicode() < 128 && token.isLetter()) {
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            auto count = [&]() {
                int c = 1;
                while (i < n && fmt.at(i) == starter) {
                    ++i;
                    ++c;
                }
                return c;
            };
            switch (token.unicode()) {
            case 'Y': {
                const int c = count();
                Date();
                Out += c <= 2 ? Pad(Y % 100, 2) : Pad(Y, 4);
                break;
            }
            case 'M': {
                const int c = count();
                Date();
                if (c <= 2)
                    Out += Pad(Mo, c);
                else if (c == 3)
                    Out += FS.ShortMonthNames[Mo - 1];
                else
                    Out += FS.LongMonthNames[Mo - 1];
                break;
            }
            case 'D': {
                const int c = count();
                if (c <= 2) {
                    Date();
                    Out += Pad(D, c);
                } else if (c == 3) {
                    Out += FS.ShortDayNames[DayOfWeek(V) - 1];
                } else if (c == 4) {
                    Out += FS.LongDayNames[DayOfWeek(V) - 1];
                } else if (c == 5) {
                    Append(FS.ShortDateFormat, level + 1);
                } else {
                    Append(FS.LongDateFormat, level + 1);
                }
                break;
            }
            case 'H': {
                int c = count();
                Time();
                // 12-hour clock when an AM/PM marker follows before the next hour specifier.
                bool quoted = false;
                for (int p = i; p < n; ++p) {
                    const QChar ch = fmt.at(p);
                    if (ch == u'\'' || ch == u'"') {
                        quoted = !quoted;
                    } else if (!quoted && (ch == u'a' || ch == u'A')) {
                        if (StartsAt(fmt, p, QLatin1StringView("AM/PM")) ||
                            StartsAt(fmt, p, QLatin1StringView("A/P")) ||
                            StartsAt(fmt, p, QLatin1StringView("AMPM")))
                            use12Hour = true;
                        break;
                    } else if (ch == u'h' || ch == u'H') {
                        break;
                    }
                }
                int hour = H;
                if (use12Hour) {
                    if (hour == 0)
                        hour = 12;
                    else if (hour > 12)
                        hour -= 12;
                }
                Out += Pad(hour, std::min(c, 2));
                break;
            }
            case 'N': {
                const int c = count();
                Time();
                Out += Pad(Mi, std::min(c, 2));
                break;
            }
            case 'S': {
                const int c = count();
                Time();
                Out += Pad(S, std::min(c, 2));
                break;
            }
            case 'Z': {
                const int c = count();
                Time();
                Out += Pad(Ms, std::min(c, 3));
                break;
            }
            case 'T': {
                const int c = count();
                Append(c == 1 ? FS.ShortTimeFormat : FS.LongTimeFormat, level + 1);
                break;
            }
            case 'C': {
                count();
                Append(FS.ShortDateFormat, level + 1);
                Time();
                if (H != 0 || Mi != 0 || S != 0 || Ms != 0) {
                    Out += u' ';
                    Append(FS.LongTimeFormat, level + 1);
                }
                break;
            }
            case 'A': {
                Time();
                const int p = i - 1;
                if (StartsAt(fmt, p, QLatin1StringView("AM/PM"))) {
                    Out += H >= 12 ? fmt.mid(p + 3, 2) : fmt.mid(p, 2);
                    i += 4;
                    use12Hour = true;
                } else if (StartsAt(fmt, p, QLatin1StringView("A/P"))) {
                    Out += H >= 12 ? fmt.mid(p + 2, 1) : fmt.mid(p, 1);
                    i += 2;
                    use12Hour = true;
                } else if (StartsAt(fmt, p, QLatin1StringView("AMPM"))) {
                    Out += H < 12 ? FS.TimeAMString : FS.TimePMString;
                    i += 3;
                    use12Hour = true;
                } else if (StartsAt(fmt, p, QLatin1StringView("AAAA"))) {
                    Out += FS.LongDayNames[DayOfWeek(V) - 1];
                    i += 3;
                } else if (StartsAt(fmt, p, QLatin1StringView("AAA"))) {
                    Out += FS.ShortDayNames[DayOfWeek(V) - 1];
                    i += 2;
                } else {
                    Out += starter;
                }
                break;
            }
            case '/':
                if (!FS.DateSeparator.isNull())
                    Out += FS.DateSeparator;
                break;
            case ':':
                if (!FS.TimeSeparator.isNull())
                    Out += FS.TimeSeparator;
                break;
            case '\'':
            case '"': {
                const int start = i;
                while (i < n && fmt.at(i) != starter)
                    ++i;
                Out += fmt.mid(start, i - start);
                if (i < n)
                    ++i;
                break;
            }
            default:
                Out += starter;
                break;
            }
        }
    }

    QString Out;

private:
    void Date()
    {
        if (!HaveDate) {
            DecodeDate(V, Y, Mo, D);
            HaveDate = true;
        }
    }
    void Time()
    {
        if (!HaveTime) {
            DecodeTime(V, H, Mi, S, Ms);
            HaveTime = true;
        }
    }

    TDateTime V;
    const TFormatSettings& FS;
    bool HaveDate = false, HaveTime = false;
    int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, S = 0, Ms = 0;
};

// A cursor over the text being parsed, with the scanning steps of Delphi's date parser.
struct Scanner {
    const QString& S;
    int Pos = 0;

    void Blanks()
    {
        while (Pos < S.size() && S.at(Pos) == u' ')
            ++Pos;
    }
    bool AtEnd() const { return Pos >= S.size(); }
    // Leading zeros, then up to four digits; the number of digits read in len. A fifth
    // significant digit fails the field rather than start the next one: "12024" is no year, and
    // not the year 1202 followed by the hour 4.
    bool Number(int& value, int& len)
    {
        Blanks();
        const int start = Pos;
        value = 0;
        while (Pos < S.size() && IsDigit(S.at(Pos)) && value < 1000) {
            value = value * 10 + (S.at(Pos).unicode() - '0');
            ++Pos;
        }
        len = Pos - start;
        return len > 0 && (AtEnd() || !IsDigit(S.at(Pos)));
    }
    static bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    bool Char(QChar c)
    {
        Blanks();
        if (Pos < S.size() && S.at(Pos) == c) {
            ++Pos;
            return true;
        }
        return false;
    }
    bool Text(const QString& t)
    {
        if (t.isEmpty())
            return false;
        Blanks();
        if (QStringView(S).mid(Pos, t.size()).compare(t, Qt::CaseInsensitive) == 0 &&
            Pos + t.size() <= S.size()) {
            Pos += t.size();
            return true;
        }
        return false;
    }
};

enum DateOrder { doMDY, doDMY, doYMD };

DateOrder GetDateOrder(const QString& shortDateFormat)
{
    for (QChar c : shortDateFormat) {
        switch (c.toUpper().unicode()) {
        case 'E':
        case 'Y': return doYMD;
        case 'M': return doMDY;
        case 'D': return doDMY;
        default: break;
        }
    }
    return doMDY;
}

bool ScanDate(Scanner& sc, TDateTime& value, const TFormatSettings& fs)
{
    const DateOrder order = GetDateOrder(fs.ShortDateFormat);
    int n1, n2, n3, l1, l2, l3;
    if (!(sc.Number(n1, l1) && sc.Char(fs.DateSeparator) && sc.Number(n2, l2)))
        return false;
    int y, m, d;
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n3, l3))
            return false;
        int yearLen;
        switch (order) {
        case doMDY: y = n3; yearLen = l3; m = n1; d = n2; break;
        case doDMY: y = n3; yearLen = l3; m = n2; d = n1; break;
        default: y = n1; yearLen = l1; m = n2; d = n3; break;
        }
        if (yearLen <= 2) {
            const int base = YearOf(Now()) - fs.TwoDigitYearCenturyWindow;
            y += base / 100 * 100;
            if (fs.TwoDigitYearCenturyWindow > 0 && y < base)
                y += 100;
        }
    } else {
        y = YearOf(Now());
        if (order == doDMY) {
            d = n1;
            m = n2;
        } else {
            m = n1;
            d = n2;
        }
    }
    sc.Char(fs.DateSeparator);
    sc.Blanks();
    return TryEncodeDate(y, m, d, value);
}

bool ScanTime(Scanner& sc, TDateTime& value, const TFormatSettings& fs)
{
    int baseHour = -1;
    if (sc.Text(fs.TimeAMString) || sc.Text(QStringLiteral("AM")))
        baseHour = 0;
    else if (sc.Text(fs.TimePMString) || sc.Text(QStringLiteral("PM")))
        baseHour = 12;
    if (baseHour >= 0)
        sc.Blanks();
    int hour, junk, min = 0, sec = 0, msec = 0;
    if (!sc.Number(hour, junk))
        return false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(min, junk))
            return false;
        if (sc.Char(fs.TimeSeparator)) {
            if (!sc.Number(sec, junk))
                return false;
            if (sc.Char(fs.DecimalSeparator) && !sc.Number(msec, junk))
                return false;
        }
    }
    if (baseHour < 0) {
        if (sc.Text(fs.TimeAMString) || sc.Text(QStringLiteral("AM")))
            baseHour = 0;
        else if (sc.Text(fs.TimePMString) || sc.Text(QStringLiteral("PM")))
            baseHour = 12;
    }
    if (baseHour >= 0) {
        if (hour == 0 || hour > 12)
            return false;
        if (hour == 12)
            hour = 0;
        hour += baseHour;
    }
    sc.Blanks();
    return TryEncodeTime(hour, min, sec, msec, value);
}

TDateTime Combine(TDateTime date, TDateTime time)
{
    return date >= 0 ? date + time : date - time;
}

}  // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    return kMonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInAMonth(year, month))
        return false;
    const int* table = kMonthDays[IsLeapYear(year) ? 1 : 0];
    for (int i = 0; i < month - 1; ++i)
        day += table[i];
    const int y = year - 1;
    result = double(y * 365 + y / 4 - y / 100 + y / 400 + day - DateDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return r;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result)
{
    if (hour < 0 || hour >= HoursPerDay || min < 0 || min >= 60 || sec < 0 || sec >= 60 ||
        msec < 0 || msec >= 1000)
        return false;
    result = double(hour * 3600000 + min * 60000 + sec * 1000 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return r;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec)
{
    return Combine(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

TTimeStamp DateTimeToTimeStamp(TDateTime value)
{
    // Round to the nearest millisecond, halves to even, as the run-time library does.
    const qint64 ms = qint64(std::nearbyint(value * double(MSecsPerDay)));
    TTimeStamp ts;
    ts.Date = int(DateDelta + ms / MSecsPerDay);
    ts.Time = int(std::llabs(ms) % MSecsPerDay);
    return ts;
}

TDateTime TimeStampToDateTime(const TTimeStamp& ts)
{
    qint64 t = qint64(ts.Date - DateDelta) * MSecsPerDay;
    t = t >= 0 ? t + ts.Time : t - ts.Time;
    return double(t) / MSecsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    int t = DateTimeToTimeStamp(value).Date;
    if (t <= 0) {
        year = month = day = 0;
        return;
    }
    constexpr int D1 = 365, D4 = D1 * 4 + 1, D100 = D4 * 25 - 1, D400 = D100 * 4 + 1;
    --t;
    int y = 1;
    while (t >= D400) {
        t -= D400;
        y += 400;
    }
    int i = t / D100, d = t % D100;
    if (i == 4) {
        --i;
        d += D100;
    }
    y += i * 100;
    i = d / D4;
    d = d % D4;
    y += i * 4;
    i = d / D1;
    d = d % D1;
    if (i == 4) {
        --i;
        d += D1;
    }
    y += i;
    const int* table = kMonthDays[IsLeapYear(y) ? 1 : 0];
    int m = 0;
    while (d >= table[m]) {
        d -= table[m];
        ++m;
    }
    year = y;
    month = m + 1;
    day = d + 1;
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec)
{
    const int t = DateTimeToTimeStamp(value).Time;
    const int mins = t / 60000, rest = t % 60000;
    hour = mins / 60;
    min = mins % 60;
    sec = rest / 1000;
    msec = rest % 1000;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min,
                    int& sec, int& msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

int DayOfWeek(TDateTime value)
{
    const int d = DateTimeToTimeStamp(value).Date;
    return ((d % 7) + 7) % 7 + 1;
}

int YearOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return y;
}

int MonthOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return m;
}

int DayOf(TDateTime value)
{
    int y, m, d;
    DecodeDate(value, y, m, d);
    return d;
}

TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return Combine(EncodeDate(d.year(), d.month(), d.day()),
                   EncodeTime(t.hour(), t.minute(), t.second(), t.msec()));
}

bool TryQDateToDateTime(const QDate& date, TDateTime& result)
{
    constexpr qint64 FirstDay = 1721426;  // 0001-01-01
    constexpr qint64 LastDay = 5373484;   // 9999-12-31
    constexpr qint64 DayZero = 2415019;   // 1899-12-30, TDateTime 0
    const qint64 day = date.toJulianDay();
    if (!date.isValid() || day < FirstDay || day > LastDay)
        return false;
    result = TDateTime(day - DayZero);
    return true;
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TDateTime Now()
{
    return QDateTimeToDateTime(QDateTime::currentDateTime());
}

TDateTime Date()
{
    return std::floor(Now());
}

TDateTime Time()
{
    const TDateTime n = Now();
    return n - std::floor(n);
}

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& fs)
{
    DateTimeFormatter f(value, fs);
    f.Append(format.isEmpty() ? QStringLiteral("C") : format, 0);
    return f.Out;
}

QString DateToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.ShortDateFormat, value, fs);
}

QString TimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(fs.LongTimeFormat, value, fs);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& fs)
{
    return FormatDateTime(QString(), value, fs);
}

bool TryStrToDate(const QString& s, TDateTime& value, const TFormatSettings& fs)
{
    Scanner sc{s};
    return ScanDate(sc, value, fs) && sc.AtEnd();
}

bool TryStrToTime(const QString& s, TDateTime& value, const TFormatSettings& fs)
{
    Scanner sc{s};
    return ScanTime(sc, value, fs) && sc.AtEnd();
}

bool TryStrToDateTime(const QString& s, TDateTime& value, const TFormatSettings& fs)
{
    Scanner sc{s};
    TDateTime date = 0, time = 0;
    if (ScanDate(sc, date, fs) && (sc.AtEnd() || (ScanTime(sc, time, fs) && sc.AtEnd()))) {
        value = Combine(date, time);
        return true;
    }
    return TryStrToTime(s, value, fs);
}

TDateTime StrToDate(const QString& s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToDate(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(s));
    return v;
}

TDateTime StrToTime(const QString& s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToTime(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(s));
    return v;
}

TDateTime StrToDateTime(const QString& s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToDateTime(s, v, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(s));
    return v;
}

TDateTime StrToDateDef(const QString& s, TDateTime def, const TFormatSettings& fs)
{
    TDateTime v;
    return TryStrToDate(s, v, fs) ? v : def;
}

TDateTime StrToDateTimeDef(const QString& s, TDateTime def, const TFormatSettings& fs)
{
    TDateTime v;
    return TryStrToDateTime(s, v, fs) ? v : def;
}

TDateTime StrToTimeDef(const QString& s, TDateTime def, const TFormatSettings& fs)
{
    TDateTime v;
    return TryStrToTime(s, v, fs) ? v : def;
}

int CurrentYear()
{
    return YearOf(Date());
}

void ReplaceTime(TDateTime& DateTime, TDateTime NewTime)
{
    const double day = std::trunc(DateTime);
    const double time = std::abs(NewTime - std::trunc(NewTime));
    DateTime = day >= 0 ? day + time : day - time;
}

void ReplaceDate(TDateTime& DateTime, TDateTime NewDate)
{
    const double time = std::abs(DateTime - std::trunc(DateTime));
    const double day = std::trunc(NewDate);
    DateTime = day >= 0 ? day + time : day - time;
}

}  // namespace vt
