/*
 * Turns float format strings and date-time format strings into number format codes for the XLSX
 * style sheet, and derives a plain code from a number's displayed text. XlsxNumFmtFromFloatFormat
 * splits the format at ";" with FloatSections, converts each section with ConvertFloatSection, and
 * joins the results with ";"; if any section fails, the whole format fails. ConvertDateTime maps
 * letter runs one at a time. It expands "c", "ddddd", "dddddd", "t" and "tt" into formats taken
 * from TFormatSettings by calling itself. XlsxNumFmtFromDisplayText reads the separators from
 * TFormatSettings.
 */
#include "vtlib/vtrapor/xlsxnumfmt.h"

#include <QStringList>

namespace vt {

namespace {

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool IsPlaceholder(QChar c)
{
    // Because "," and "." count here, the number part of a section begins at the first "#", "0",
    // "," or ".".
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

// Literal text of a float format: runs of other characters become one quoted literal, while
// blanks, parentheses and signs stay bare, as the spreadsheet shows them without quotes.
QString LiteralRuns(QStringView AText)
{
    // For example, " TL" becomes ' "TL"', and "x'y'" becomes '"xy"', because a quoted run and the
    // bare letters next to it are merged.
    QString result;
    QString pending;
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        // Quotes can only get into pending from a single-quoted run, and they are dropped so that
        // the literal stays closed.
        result += u'"' + QString(pending).remove(u'"') + u'"';
        pending.clear();
    };
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (IsQuote(c)) {
            qsizetype close = AText.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the text, and setting i to the end
            // stops the loop.
            if (close < 0)
                close = AText.size();
            pending += AText.mid(i + 1, close - i - 1);
            i = close;
        } else if (c == u' ' || c == u'(' || c == u')' || c == u'+' || c == u'-') {
            flush();
            result += c;
        } else {
            pending += c;
        }
    }
    flush();
    return result;
}

// Sections split at ";" outside quoted runs; the text after the last ";" is a section too.
QStringList FloatSections(const QString& AFormat)
{
    QStringList sections;
    QString current;
    QChar quote;
    // The quote characters are kept in the section. For example, '0.00;"a;b"' gives ["0.00",
    // '"a;b"'], and "0;" gives ["0", ""].
    for (const QChar c : AFormat) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

bool ConvertFloatSection(const QString& ASection, bool AFirst, QString& ACode)
{
    const qsizetype n = ASection.size();
    qsizetype first = -1;
    for (qsizetype i = 0; i < n && first < 0; ++i)
        if (IsPlaceholder(ASection[i]))
            first = i;
    // A first section without any placeholder fails the whole format. A later section such as a
    // zero section may consist of literal text only.
    if (first < 0) {
        if (AFirst)
            return false;
        ACode = LiteralRuns(ASection);
        return true;
    }

    // The digits end at the first run of placeholders followed by an exponent ("E+" or "e-");
    // without one they end at the last placeholder.
    qsizetype last = -1;
    QString exponent;
    qsizetype numberEnd = -1;
    // The exponent only counts when a placeholder stands right before "E". For example, "0.00E+00"
    // gives last 3, exponent "E+00" and numberEnd 8, and "0.0E-" is padded to "E-00".
    for (qsizetype i = first; i + 2 < n; ++i) {
        if (IsPlaceholder(ASection[i]) && (ASection[i + 1] == u'E' || ASection[i + 1] == u'e') &&
            (ASection[i + 2] == u'+' || ASection[i + 2] == u'-')) {
            last = i;
            exponent = QStringLiteral("E") + ASection[i + 2];
            qsizetype j = i + 3;
            while (j < n && (ASection[j] == u'#' || ASection[j] == u'0'))
                exponent += ASection[j++];
            if (exponent.size() == 2)
                exponent += QStringLiteral("00");
            numberEnd = j;
            break;
        }
    }
    if (last < 0) {
        // Without an exponent, "0.00 kg" gives first 0, last 3 and numberEnd 4, and the " kg"
        // after it becomes a literal.
        for (qsizetype i = n - 1; i >= first && last < 0; --i)
            if (IsPlaceholder(ASection[i]))
                last = i;
        numberEnd = last + 1;
    }

    QString integer;
    QString fraction;
    bool inFraction = false;
    bool thousands = false;
    // A "," anywhere between first and last only sets the flag, and the commas themselves are
    // dropped. "#,##0.00" collects integer "###0" and fraction "00", and the prefix turns it into
    // "#,#####0.00".
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = ASection[i];
        if (c == u'#' || c == u'0')
            (inFraction ? fraction : integer) += c;
        else if (c == u'.')
            inFraction = true;
        else if (c == u',')
            thousands = true;
    }
    // A section such as ".00" has no integer digits and becomes "0.00".
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    if (thousands)
        integer.prepend(QStringLiteral("#,##"));
    QString number = integer;
    if (!fraction.isEmpty())
        number += u'.' + fraction;
    number += exponent;

    // For example, "$#0" gives '"$"#0'.
    ACode = LiteralRuns(QStringView(ASection).first(first)) + number +
            LiteralRuns(QStringView(ASection).sliced(numberEnd));
    return true;
}

bool ConvertDateTime(const QString& AFormat, int ADepth, QString& ACode, const TFormatSettings& AFs)
{
    // The depth limit ends expansion when the settings' own formats contain "c", "ddddd" or "t";
    // past three levels the conversion fails.
    if (ADepth > 3)
        return false;
    QString code;
    const qsizetype n = AFormat.size();
    const auto nested = [&](const QString& AFormatText) {
        QString inner;
        if (!ConvertDateTime(AFormatText, ADepth + 1, inner, AFs))
            return false;
        code += inner;
        return true;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = AFormat[i];
        if (c == u'a' || c == u'A') {
            const QStringView rest = QStringView(AFormat).sliced(i);
            qsizetype skip = 0;
            // All three spellings become "AM/PM". Any other "a" fails the whole format.
            if (rest.startsWith(u"am/pm", Qt::CaseInsensitive))
                skip = 5;
            else if (rest.startsWith(u"ampm", Qt::CaseInsensitive))
                skip = 4;
            else if (rest.startsWith(u"a/p", Qt::CaseInsensitive))
                skip = 3;
            else
                return false;
            code += QStringLiteral("AM/PM");
            i += skip;
            continue;
        }
        if (IsQuote(c)) {
            qsizetype close = AFormat.indexOf(c, i + 1);
            if (close < 0)
                close = n;
            const QString literal = AFormat.mid(i + 1, close - i - 1);
            // Empty quotes ("''") add nothing. When the quote is not closed, close + 1 lies past n
            // and the loop ends.
            if (!literal.isEmpty())
                code += u'"' + QString(literal).remove(u'"') + u'"';
            i = close + 1;
            continue;
        }
        const QChar lower = c.toLower();
        qsizetype run = 1;
        // Runs are matched without regard to case, so "DD" and "dd" both count as a run of 2.
        while (i + run < n && AFormat[i + run].toLower() == lower)
            ++run;
        switch (lower.unicode()) {
        case 'c':
            if (!nested(AFs.ShortDateFormat + u' ' + AFs.LongTimeFormat))
                return false;
            // "c" uses only one character, so "cc" expands twice.
            run = 1;
            break;
        // A run of 1 to 4 "d" is kept as it is, 5 becomes the short date and 6 or more the long
        // date.
        case 'd':
            if (run <= 4)
                code += QString(run, u'd');
            else if (!nested(run == 5 ? AFs.ShortDateFormat : AFs.LongDateFormat))
                return false;
            break;
        case 'h': code += QString(qMin<qsizetype>(run, 2), u'h'); break;
        case 'm': code += QString(qMin<qsizetype>(run, 4), u'm'); break;
        // "n" is written as "m", capped at 2.
        case 'n': code += QString(qMin<qsizetype>(run, 2), u'm'); break;
        case 's': code += QString(qMin<qsizetype>(run, 2), u's'); break;
        case 't':
            run = qMin<qsizetype>(run, 2);
            if (!nested(run == 1 ? AFs.ShortTimeFormat : AFs.LongTimeFormat))
                return false;
            break;
        // A run of 1 to 3 "y" gives "yy", and 4 or more gives "yyyy".
        case 'y': code += run <= 3 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'z':
            // "z" becomes fraction digits after a "." that it adds when none is there.
            // "hh:nn:ss.zzz" gives "hh:mm:ss.000", and "ss:zzz" gives "ss:.000".
            if (!code.endsWith(u'.'))
                code += u'.';
            code += QString(qMin<qsizetype>(run, 3), u'0');
            break;
        case ' ': case ',': case '-': case '.': case '/': case ':':
            // Separator runs are copied with their own character and length.
            code += QString(run, c);
            break;
        default:
            return false;
        }
        i += run;
    }
    // A format holding only empty quotes produces no code and fails.
    if (code.isEmpty())
        return false;
    ACode = code;
    return true;
}

}  // namespace

bool XlsxNumFmtFromFloatFormat(const QString& AFormat, QString& ACode)
{
    // ACode is cleared first, so it is empty whenever false is returned.
    ACode.clear();
    if (AFormat.trimmed().isEmpty())
        return false;
    const QStringList sections = FloatSections(AFormat);
    QString code;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        QString converted;
        if (!ConvertFloatSection(sections[i], i == 0, converted))
            return false;
        if (!code.isEmpty())
            code += u';';
        code += converted;
    }
    ACode = code;
    return !code.isEmpty();
}

bool XlsxNumFmtFromDateTimeFormat(const QString& AFormat, QString& ACode, const TFormatSettings& AFormatSettings)
{
    ACode.clear();
    if (AFormat.trimmed().isEmpty())
        return false;
    return ConvertDateTime(AFormat, 0, ACode, AFormatSettings);
}

QString XlsxNumFmtFromDisplayText(const QString& AText, const TFormatSettings& AFormatSettings)
{
    if (AText.trimmed().isEmpty())
        return QString();
    const QChar decimal = AFormatSettings.DecimalSeparator;
    const QChar thousand = AFormatSettings.ThousandSeparator;
    bool digit = false;
    // Every character must be a digit, a separator, a blank, a parenthesis or a sign; any other
    // character gives an empty code.
    for (const QChar c : AText) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c != decimal && c != thousand && c != u' ' && c != u'(' && c != u')' && c != u'+' && c != u'-')
            return QString();
    }
    if (!digit)
        return QString();
    // A thousand separator equal to the decimal separator does not count as grouping, and neither
    // does a null one.
    const bool thousands = !thousand.isNull() && thousand != decimal && AText.contains(thousand);
    int decimals = 0;
    // Decimals are the digits right after the last decimal separator. With "," as decimal and "."
    // as thousand separator, "1.234,50" gives "#,##0.00".
    const qsizetype point = AText.lastIndexOf(decimal);
    if (point >= 0)
        for (qsizetype i = point + 1; i < AText.size() && AText[i] >= u'0' && AText[i] <= u'9'; ++i)
            ++decimals;
    // At most 20 zeros are written after the point.
    decimals = qMin(decimals, 20);
    QString code = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        code += u'.' + QString(decimals, u'0');
    return code;
}

}  // namespace vt
