#include "platform/xml/xmlchars.h"

#include <algorithm>

namespace vt {

namespace {

// The code units of the allowed character at AIndex: 2 for a surrogate pair, 1 for a single
// unit, 0 when the unit there is not allowed.
int AllowedUnits(const QString& AText, qsizetype AIndex)
{
    const char16_t u = AText[AIndex].unicode();
    if (QChar::isHighSurrogate(u))
        return AIndex + 1 < AText.size() && AText[AIndex + 1].isLowSurrogate() ? 2 : 0;
    return !QChar::isLowSurrogate(u) && IsXmlChar(u) ? 1 : 0;
}

// A character that may start a name both by the tables of XML's first four editions (which
// expat keeps) and by the fifth edition's, so that every reader takes it.
bool IsNameStart(char16_t AUnit)
{
    return (AUnit >= u'A' && AUnit <= u'Z') || (AUnit >= u'a' && AUnit <= u'z') || AUnit == u'_' ||
           (AUnit >= 0xC0 && AUnit <= 0xD6) || (AUnit >= 0xD8 && AUnit <= 0xF6) || (AUnit >= 0xF8 && AUnit <= 0x131) ||
           (AUnit >= 0x134 && AUnit <= 0x13E) || (AUnit >= 0x141 && AUnit <= 0x148) || (AUnit >= 0x14A && AUnit <= 0x17E);
}

bool IsNameChar(char16_t AUnit)
{
    return IsNameStart(AUnit) || (AUnit >= u'0' && AUnit <= u'9') || AUnit == u'-' || AUnit == u'.' || AUnit == 0xB7;
}

QString Escape(char32_t ACode)
{
    return QStringLiteral("_x") + QString::number(uint(ACode), 16).toUpper().rightJustified(ACode > 0xFFFF ? 8 : 4, u'0') + u'_';
}

}  // namespace

bool IsXmlHexEscapeAt(QStringView AText, qsizetype AIndex, int ADigits)
{
    const auto hex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    };
    if (AIndex + ADigits + 2 >= AText.size() || AText[AIndex] != u'_' || (AText[AIndex + 1] != u'x' && AText[AIndex + 1] != u'X') ||
        AText[AIndex + ADigits + 2] != u'_')
        return false;
    return std::all_of(AText.begin() + AIndex + 2, AText.begin() + AIndex + ADigits + 2, hex);
}

QString XmlEncodeName(const QString& AName)
{
    if (AName.isEmpty())
        return QStringLiteral("_");
    QString out;
    out.reserve(AName.size());
    for (qsizetype i = 0; i < AName.size(); ++i) {
        const char16_t unit = AName[i].unicode();
        if (unit == u'_' && (IsXmlHexEscapeAt(AName, i, 4) || IsXmlHexEscapeAt(AName, i, 8)))
            out += Escape(unit);
        else if (i == 0 ? IsNameStart(unit) : IsNameChar(unit))
            out += QChar(unit);
        else if (QChar::isHighSurrogate(unit) && i + 1 < AName.size() && AName[i + 1].isLowSurrogate())
            out += Escape(QChar::surrogateToUcs4(unit, AName[++i].unicode()));
        else
            out += Escape(unit);
    }
    return out;
}

QString XmlAllowedText(const QString& AText)
{
    const qsizetype n = AText.size();
    qsizetype i = 0;
    // Most texts hold nothing to leave out; they are given back shared.
    for (int units; i < n && (units = AllowedUnits(AText, i)) > 0;)
        i += units;
    if (i == n)
        return AText;

    QString out;
    out.reserve(n);
    out.append(QStringView(AText).first(i));
    while (i < n) {
        const int units = AllowedUnits(AText, i);
        out.append(QStringView(AText).sliced(i, units));
        i += units > 0 ? units : 1;
    }
    return out;
}

}  // namespace vt
