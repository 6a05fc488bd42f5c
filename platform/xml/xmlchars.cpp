#include "platform/xml/xmlchars.h"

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

}  // namespace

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
