/*
 * Implements the language-file codings. One helper turns line breaks into a separator, each
 * encoder then adds its own escapes, and each decoder reverses them with plain replacements. CR LF
 * is replaced before a lone CR or LF, so one Windows line break becomes one separator rather than
 * two.
 */
#include "vtlib/genel/langcoding.h"

namespace vt::genel {

namespace {

const QString LineCode = QStringLiteral("^M");
const QString QuoteCode = QStringLiteral("^T");
const QString EqualsCode = QStringLiteral("^E");

QString LineBreaksTo(QString text, const QString& Seperator)
{
    text.replace(QLatin1String("\r\n"), Seperator);
    text.replace(u'\r', Seperator);
    text.replace(u'\n', Seperator);
    return text;
}

}  // namespace

QString EncodeLineBreak(const QString& Value, const QString& Seperator)
{
    // Every "&" goes, not just the first: "A&&B\r\n" with "^M" becomes "AB^M".
    return LineBreaksTo(Value, Seperator).remove(u'&');
}

QString DecodeLineBreak(const QString& Value, const QString& Seperator)
{
    // QString::replace with an empty pattern would put a line break between every two characters.
    if (Seperator.isEmpty())
        return Value;
    return QString(Value).replace(Seperator, QLatin1String("\r\n"));
}

QString LangStrEncode(const QString& Value)
{
    return EncodeLineBreak(Value, LineCode).replace(u'\'', QuoteCode);
}

QString LangStrDecode(const QString& Value)
{
    return DecodeLineBreak(Value, LineCode).replace(QuoteCode, QLatin1String("'"));
}

QString AccellTemizle(const QString& MenuCaption)
{
    return QString(MenuCaption).remove(u'&');
}

QString FormStrEncode(const QString& Value)
{
    QString text = LineBreaksTo(Value, LineCode);
    text.replace(u'\'', QuoteCode);
    text.replace(u'=', EqualsCode);
    // Only the first mark is removed: "&A&B" becomes "A&B".
    const qsizetype mark = text.indexOf(u'&');
    if (mark >= 0)
        text.remove(mark, 1);
    return text;
}

QString FormStrDecode(const QString& Value)
{
    QString text = Value;
    // The codes are fixed and not empty, so these replacements need no guard against an empty
    // pattern.
    text.replace(LineCode, QLatin1String("\r\n"));
    text.replace(QuoteCode, QLatin1String("'"));
    text.replace(EqualsCode, QLatin1String("="));
    return text;
}

}  // namespace vt::genel
