// TStr: reading numbers, dates and times out of the text, and the line-break codes.
#include "vtlib/core/base/str.h"
#include "vtlib/core/base/str_p.h"

#include "platform/rtl/formatsettings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace vt {

using strimpl::HexOf;
using strimpl::IsDigit;
using strimpl::IsWhite;

namespace {

// Digits of a date or time group as a number; saturates far beyond any valid field, so that an
// overlong group reads as invalid instead of wrapping.
int GroupValue(const QString& digits)
{
    qint64 v = 0;
    for (const QChar c : digits) {
        // digitValue gives -1 for a non-digit, which max turns into 0, so "0207" reads as 207.
        v = v * 10 + std::max(0, c.digitValue());
        if (v > 1000000)
            return 1000000;
    }
    return int(v);
}

}  // namespace

// --- conversions -------------------------------------------------------------------------------

QString TStr::ToHexStr(const QString& v)
{
    return HexOf(v);
}

// Rebuilds the text as a plain number. With AFix, every '.', ',' and locale separator first
// becomes ADecmial. A right-to-left scan then keeps the digits and turns the rightmost ADecmial
// into the locale separator, dropping any others. A '-' counts only when a digit, decimal or white
// character stands directly to its right. For example, "1.234,56" with ',' gives 1234.56, "-12"
// gives -12, and "12-" gives 12. The text is then replaced by FloatToStr of the value.
TStr& TStr::FixNumber(QChar ADecmial, bool AFix, double ADefault)
{
    const QChar localeDecimal = FormatSettings().DecimalSeparator;
    if (AFix) {
        for (QChar& c : FValue)
            if (c == u'.' || c == u',' || c == localeDecimal)
                c = ADecmial;
        // Moves the cursor to where it already is, so the cursor state follows the text just
        // edited in place.
        MoveTo(FPosition);
    }
    enum Kind { kOther, kDigit, kDecimal, kWhite };
    QString number;
    bool decimalSeen = false;
    bool negative = false;
    Kind right = kOther;
    for (int i = FSize - 1; i >= 0; --i) {
        const QChar c = FValue.at(i);
        if (IsDigit(c)) {
            number.prepend(c);
        } else if (c == ADecmial) {
            if (!decimalSeen)
                number.prepend(localeDecimal);
            decimalSeen = true;
        } else if (c == u'-' && (right == kDigit || right == kDecimal || right == kWhite)) {
            negative = true;
        }
        // The kind of this character is what the next, left-hand character sees as its right
        // neighbour; it starts as kOther, so a trailing '-' never counts.
        right = IsDigit(c) ? kDigit : c == ADecmial ? kDecimal : IsWhite(c) ? kWhite : kOther;
    }
    if (negative)
        number.prepend(u'-');
    // The default 0 makes an empty or unreadable number and a real zero alike, and both are stored
    // as ADefault.
    const double value = StrToFloatDef(number, 0);
    return Store(FloatToStr(value != 0 ? value : ADefault));
}

TStr& TStr::FixNumber(QChar ADecmial, double ADefault)
{
    return FixNumber(ADecmial, false, ADefault);
}

double TStr::ToFloat(double ADefault, QChar ADecmial, bool AFix)
{
    // -1 is the failure mark, so a text that reads -1 also goes through FixNumber, which still
    // yields -1.
    const double value = StrToFloatDef(FValue, -1);
    if (value != -1)
        return value;
    // A null ADecmial means the locale's decimal separator.
    if (ADecmial.isNull())
        ADecmial = FormatSettings().DecimalSeparator;
    // FixNumber rewrites FValue, so a failed first read leaves the text changed.
    FixNumber(ADecmial, AFix, ADefault);
    return StrToFloatDef(FValue, ADefault);
}

qint64 TStr::ToInt(qint64 ADefault, QChar ADecmial, bool AFix)
{
    // trunc rounds toward zero: 3.9 gives 3 and -3.9 gives -3.
    const double value = std::trunc(ToFloat(double(ADefault), ADecmial, AFix));
    // 2^63 is the first double past the range; NaN fails both tests.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        return ADefault;
    return qint64(value);
}

qint64 TStr::ToIntMax(qint64 ADefault)
{
    // Changes FValue itself before the read.
    RemoveNonNumbers();
    return StrToInt64Def(FValue, ADefault);
}

// Trims the text, then collects runs of digits; every third group completes a date or a time. A
// group ending in ':' or 'T' sets the kind to time, and a four-digit group sets it to date.
// Otherwise the kind stays as it was. Only the first complete date and the first complete time are
// taken. For example, "07.02.2026 14:30:15" gives day 7, month 2, year 2026, then 14:30:15.
TDateTime TStr::ToDateTime()
{
    Trim();
    enum Kind { kUnset, kDate, kTime };
    Kind kind = kUnset;
    QString groups[3];
    int slot = 0;
    bool haveDate = false, haveTime = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    QString group;

    // Runs when a group ends at the cursor (a non-digit, or the end of the text); returns how far
    // the cursor moves on.
    const auto endGroup = [&]() -> int {
        const QChar ending = FChar;
        if (ending == u':' || ending == u'T')
            kind = kTime;
        else if (group.size() == 4)
            kind = kDate;
        groups[slot++] = group;
        group.clear();
        int skip = 1;
        if (slot == 3) {
            if (!haveDate && kind == kDate) {
                if (groups[0].size() == 4) {
                    year = GroupValue(groups[0]);
                    month = GroupValue(groups[1]);
                    day = GroupValue(groups[2]);
                    haveDate = true;
                } else if (groups[2].size() == 4) {
                    day = GroupValue(groups[0]);
                    month = GroupValue(groups[1]);
                    year = GroupValue(groups[2]);
                    haveDate = true;
                }
                // Reads month-first text: "12/25/2026" first gives day 12 and month 25, and the
                // swap makes it day 25 and month 12.
                if (haveDate && month > 12)
                    std::swap(month, day);
            }
            if (!haveTime && kind == kTime) {
                hour = GroupValue(groups[0]);
                minute = GroupValue(groups[1]);
                second = GroupValue(groups[2]);
                haveTime = true;
                // FPosition is the 1-based place of the ending character, so as a 0-based index it
                // starts just after it: in "14:30:15 PM" the three characters are "PM".
                const QString next = FValue.mid(FPosition, 3);
                if (next.startsWith(QLatin1String("PM"))) {
                    if (hour < 12)
                        hour += 12;
                    skip = 3;
                }
                if (next.startsWith(QLatin1String("AM"))) {
                    if (hour == 12)
                        hour = 0;
                    skip = 3;
                }
                // Only exactly three digits count as milliseconds. In "14:30:15.250" the '.' ends
                // the group, "250" is read, and skip 4 passes the dot and the digits.
                if (next.size() == 3 && std::all_of(next.begin(), next.end(), IsDigit)) {
                    msec = GroupValue(next);
                    skip = 4;
                }
            }
            slot = 0;
        }
        return skip;
    };

    First();
    while (!Eof()) {
        if (IsDigit(FChar)) {
            group += FChar;
            Next();
        } else if (!group.isEmpty()) {
            // The skip passes the ending character and any AM, PM or millisecond part already
            // read.
            MoveTo(FPosition + endGroup());
        } else {
            Next();
        }
    }
    // A text ending in digits closes its last group here, with the cursor past the end.
    if (!group.isEmpty())
        endGroup();

    TDateTime date = 0, time = 0;
    // A date or time that does not encode makes the whole result 0, even when the other part is
    // valid.
    if (haveDate && !TryEncodeDate(year, month, day, date))
        return 0;
    if (haveTime && !TryEncodeTime(hour, minute, second, msec, time))
        return 0;
    return date + time;
}

TDateTime TStr::ToDate()
{
    return std::trunc(ToDateTime());
}

// Keeps only the fraction, the time of day.
TDateTime TStr::ToTime()
{
    const TDateTime value = ToDateTime();
    return value - std::trunc(value);
}

QString TStr::ToDateTimeStr(const QString& AFormat)
{
    return FormatDateTime(AFormat, ToDateTime());
}

QString TStr::ToJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("FValue"), FValue);
    o.insert(QStringLiteral("FSize"), FSize);
    // A null FChar, as at the end of the text, is written as an empty string.
    o.insert(QStringLiteral("FChar"), FChar.isNull() ? QString() : QString(FChar));
    o.insert(QStringLiteral("FPosition"), FPosition);
    o.insert(QStringLiteral("FError"), FError);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// --- line-break codes --------------------------------------------------------------------------

QString TStr::VtEncodeLineBreak(const QString& v, const QString& Seperator)
{
    QString r = v;
    // CRLF goes first, so one pair becomes one separator and not two. The '&' removal then also
    // strips any '&' that came in with Seperator.
    r.replace(QLatin1String("\r\n"), Seperator);
    r.replace(u'\r', Seperator);
    r.replace(u'\n', Seperator);
    r.remove(u'&');
    return r;
}

QString TStr::VtDecodeLineBreak(const QString& v, const QString& Seperator)
{
    if (Seperator.isEmpty())
        return v;
    // Every occurrence of Seperator becomes CRLF, so CR, LF and CRLF all come back as CRLF.
    return QString(v).replace(Seperator, QLatin1String("\r\n"));
}

QString TStr::VtLangStrEncode(const QString& v)
{
    // Line breaks become ^M and single quotes become ^T. A text that already contains ^M or ^T
    // decodes them to a line break or a quote as well.
    return VtEncodeLineBreak(v, QStringLiteral("^M")).replace(u'\'', QLatin1String("^T"));
}

QString TStr::VtLangStrDecode(const QString& v)
{
    return VtDecodeLineBreak(v, QStringLiteral("^M")).replace(QLatin1String("^T"), QLatin1String("'"));
}

}  // namespace vt
