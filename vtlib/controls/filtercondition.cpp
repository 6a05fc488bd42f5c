#include "vtlib/controls/filtercondition.h"

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/data/sqlmarkers.h"

#include <QRegularExpression>
#include <QStringList>

namespace vt {

namespace {

// The value condition of a string field, by operator (ftEsit to ftNotLike2). [|v1|] is the
// field, [|v2|] the value, [|v3|] nothing and [|v4|] the case mode's trailing blank.
const char* const kStringTemplates[] = {
    "[|v1|]=[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]<[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]>[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]<>[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]<=[|v3|]'[|v2|]'[|v4|]",
    "[|v1|]>=[|v3|]'[|v2|]'[|v4|]",
    "[|v1|] LIKE [|v3|]'[|v2|]%#004 #004'[|v4|]",
    "([|v1|] NOT STARTING WITH [|v3|]'[|v2|]#004 #004'[|v4|] OR [|v1|] IS NULL)",
    "[|v1|] LIKE [|v3|]'%[|v2|]%'[|v4|]",
    "([|v1|] NOT LIKE [|v3|]'%[|v2|]%'[|v4|] OR [|v1|] IS NULL)",
};
const char* const kNullTemplates[] = {
    "[|v1|] IS NULL",
    "[|v1|] IS NOT NULL",
    "COALESCE([|v1|],'') = ''",
};
const char* const kCompareFormats[] = {"=", "<", ">", "<>", "<=", ">="};

// ATemplate with its four place holders filled in one pass, so that nothing put in is read again.
QString FillTemplate(const QString& ATemplate, const QString& AV1, const QString& AV2, const QString& AV4)
{
    QString result;
    result.reserve(ATemplate.size() + AV1.size() * 2 + AV2.size());
    const QStringView text(ATemplate);
    for (qsizetype i = 0; i < text.size();) {
        if (text.mid(i).startsWith(u"[|v") && text.mid(i + 4).startsWith(u"|]")) {
            switch (text[i + 3].unicode()) {
            case u'1':
                result += AV1;
                break;
            case u'2':
                result += AV2;
                break;
            case u'4':
                result += AV4;
                break;
            default:
                break;
            }
            i += 6;
            continue;
        }
        result += text[i++];
    }
    return result;
}

bool IsWholeNumber(const QString& AValue)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    return whole.match(AValue).hasMatch();
}

QString ValueCondition(const QString& AField, const QString& AValue, TVTFSQLUpperType AUpperType,
                       TFilterType AFilterType, TVtFFieldType AFieldType)
{
    if (AFilterType > ftNotLike2)
        return QString();
    if (AFieldType == FtString) {
        const QString blank = AUpperType == sutSART || AUpperType == sutVTSART ? QStringLiteral(" ") : QString();
        return FillTemplate(QLatin1String(kStringTemplates[AFilterType]), AField, FilterQuotedValue(AValue), blank);
    }
    const QString quoted = u'\'' + FilterQuotedValue(AValue) + u'\'';
    switch (AFilterType) {
    case ftLike1:
        return AField + QStringLiteral(" LIKE ") + u'\'' + FilterQuotedValue(AValue) + QStringLiteral("%'");
    case ftNotLike1:
        return AField + QStringLiteral(" NOT LIKE ") + u'\'' + FilterQuotedValue(AValue) + QStringLiteral("%'");
    case ftLike2:
        return AField + QStringLiteral(" LIKE '%") + FilterQuotedValue(AValue) + QStringLiteral("%'");
    case ftNotLike2:
        return AField + QStringLiteral(" NOT LIKE '%") + FilterQuotedValue(AValue) + QStringLiteral("%'");
    default:
        // A number goes in bare; anything else is quoted, so the server refuses it instead of
        // running it as part of the statement.
        return AField + QLatin1String(kCompareFormats[AFilterType])
               + (IsWholeNumber(AValue) ? AValue : quoted);
    }
}

// What a "%v" outside quotes becomes. A number (a whole number for an integer field), a list of
// them as an IN (...) takes, or one complete string literal goes in as typed, so the templates
// written for such input give what they always gave; anything else goes in as a quoted literal,
// which can only be compared, never run.
QString BareTemplateValue(const QString& AText, TVtFFieldType AFieldType)
{
    static const QRegularExpression numbers(
        QStringLiteral("^ *[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+) *(, *[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+) *)*$"));
    static const QRegularExpression wholeNumbers(QStringLiteral("^ *[+-]?[0-9]+ *(, *[+-]?[0-9]+ *)*$"));
    static const QRegularExpression literal(QStringLiteral("^ *'([^']|'')*' *$"));
    if ((AFieldType == ftInteger ? wholeNumbers : numbers).match(AText).hasMatch())
        return AText;
    if (AFieldType != ftInteger && literal.match(AText).hasMatch()) {
        // The literal's value, written again so that it stays that value; the blanks around it
        // stay too.
        const qsizetype open = AText.indexOf(u'\'');
        const qsizetype close = AText.lastIndexOf(u'\'');
        const QString value = AText.mid(open + 1, close - open - 1).replace(QStringLiteral("''"), QStringLiteral("'"));
        return AText.left(open) + u'\'' + FilterQuotedValue(value) + u'\'' + AText.mid(close + 1);
    }
    return u'\'' + FilterQuotedValue(AText) + u'\'';
}

}  // namespace

QString RemoveFilterMarkers(const QString& AValue)
{
    static const QRegularExpression marker(QStringLiteral("#00[1-5]"));
    QString result = AValue;
    // Taking one marker out can join the characters around it into another.
    while (result.contains(marker))
        result.remove(marker);
    return result;
}

QString FilterQuotedValue(const QString& AValue)
{
    // The conditions are written in the Firebird dialect, which the query classes rewrite for the
    // connection's server.
    const QString literal = SqlQuotedValue(AValue, db::TSqlQuoting::Firebird);
    return literal.mid(1, literal.size() - 2);
}

QString BuildEditFilterCondition(const QString& AFieldName, const QString& AText, const QString& AAyirac,
                                 TVTFSQLUpperType AUpperType, TFilterType AFilterType, TVtFFieldType AFieldType)
{
    if (Trim(AFieldName).isEmpty())
        return QString();
    if (AFilterType >= ftIsNull && AFilterType <= ftEmpty)
        return QStringLiteral(" AND ")
               + FillTemplate(QLatin1String(kNullTemplates[AFilterType - ftIsNull]), AFieldName, QString(), QString());
    // A condition given as SQL has no template to fill here: nothing rather than a broken " AND ".
    if (AFilterType == ftSQLCode)
        return QString();

    QStringList values;
    QString rest = AText;
    const auto keep = [&values](const QString& AValue) {
        const QString value = Trim(AValue);
        if (!value.isEmpty())
            values.append(value);
    };
    qsizetype at = AAyirac.isEmpty() ? -1 : rest.indexOf(AAyirac);
    while (at >= 0) {
        keep(rest.left(at));
        rest.remove(0, at + 1);
        at = rest.indexOf(AAyirac);
    }
    keep(rest);

    if (values.isEmpty())
        return QString();
    if (values.size() == 1)
        return QStringLiteral(" AND ") + ValueCondition(AFieldName, values.first(), AUpperType, AFilterType, AFieldType);
    const bool negative = AFilterType == ftEsitDegil || AFilterType == ftNotLike1 || AFilterType == ftNotLike2;
    const QString joiner = negative ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
    QString result = QStringLiteral(" AND (");
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            result += joiner;
        result += ValueCondition(AFieldName, values.at(i), AUpperType, AFilterType, AFieldType);
    }
    return result + u')';
}

QString FilterSqlTemplate(const QString& ATemplate, const QString& ACollate, const QString& AText,
                          TVtFFieldType AFieldType)
{
    QString result = ATemplate;
    result.replace(QStringLiteral("%c"), QStringLiteral(" COLLATE ") + ACollate, Qt::CaseInsensitive);
    return u' ' + FillTemplateValue(result, AText, AFieldType);
}

QString FillTemplateValue(const QString& ATemplate, const QString& AText, TVtFFieldType AFieldType)
{
    enum class Place { Code, Text, Name, LineComment, BlockComment };
    Place place = Place::Code;
    QString result;
    const QStringView text(ATemplate);
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c == u'%' && (next == u'v' || next == u'V')) {
            switch (place) {
            case Place::Code: {
                const QString value = BareTemplateValue(AText, AFieldType);
                // "-" and a negative number would read as the start of a comment.
                if (result.endsWith(u'-') && value.startsWith(u'-'))
                    result += u' ';
                result += value;
                break;
            }
            case Place::Text:
                result += FilterQuotedValue(AText);
                break;
            case Place::Name:
                result += RemoveFilterMarkers(AText).replace(u'"', QStringLiteral("\"\""));
                break;
            case Place::LineComment:
            case Place::BlockComment:
                // A comment does not need the value, and a line break in it would end the comment.
                break;
            }
            i += 2;
            continue;
        }
        switch (place) {
        case Place::Code:
            if (c == u'\'')
                place = Place::Text;
            else if (c == u'"')
                place = Place::Name;
            else if (c == u'-' && next == u'-')
                place = Place::LineComment;
            else if (c == u'/' && next == u'*') {
                place = Place::BlockComment;
                result += c;
                ++i;
            }
            break;
        case Place::Text:
            // A doubled apostrophe leaves the literal and enters it again.
            if (c == u'\'')
                place = Place::Code;
            break;
        case Place::Name:
            if (c == u'"')
                place = Place::Code;
            break;
        case Place::LineComment:
            if (c == u'\n' || c == u'\r')
                place = Place::Code;
            break;
        case Place::BlockComment:
            if (c == u'*' && next == u'/') {
                place = Place::Code;
                result += c;
                ++i;
            }
            break;
        }
        result += text[i++];
    }
    return result;
}

bool IsNumericText(const QString& AText)
{
    // Val allows blanks before the number, none after it.
    if (AText.isEmpty() || AText.endsWith(u' '))
        return false;
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = u'.';
    double value = 0;
    return TryStrToFloat(AText, value, fs);
}

QString FilterCompareOperator(TDateFilterType AFilterType)
{
    return AFilterType >= dftEsit && AFilterType <= dftBuyukEsit ? QLatin1String(kCompareFormats[AFilterType])
                                                                 : QString();
}

QString FilterNullCondition(const QString& AField, TDateFilterType AFilterType)
{
    switch (AFilterType) {
    case dftIsNull:
        return QStringLiteral(" AND ") + AField + QStringLiteral(" IS NULL");
    case dftIsNotNull:
        return QStringLiteral(" AND ") + AField + QStringLiteral(" IS NOT NULL");
    case dftEmpty:
        return QStringLiteral(" AND COALESCE(") + AField + QStringLiteral(",0)=0");
    default:
        return QString();
    }
}

QString FilterDateText(TDateTime ADate)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int year = 0, month = 0, day = 0;
    DecodeDate(ADate, year, month, day);
    return QStringLiteral("%1.%2.%3").arg(day).arg(QLatin1String(months[month - 1])).arg(year, 4, 10, QLatin1Char('0'));
}

QString FilterTimeText(TDateTime ATime, int ADatabaseType)
{
    if (ATime == 1.0)
        return QString();
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(ATime, hour, minute, second, msec);
    // Only SQL Server writes times with colons; Firebird and anything unknown take dots.
    const QChar separator = ADatabaseType == 1 ? u':' : u'.';
    return QStringLiteral("%1%2%3%2%4").arg(hour).arg(separator).arg(minute).arg(second);
}

QString FilterNumberText(double AValue)
{
    return FloatToStr(AValue).replace(FormatSettings().DecimalSeparator, u'.');
}

}  // namespace vt
