// The text family of TVtGenelCmp: phone and identity numbers, e-mail, case mapping, parts of
// texts, tagged blocks, the search score, URL and base64 codings, the barcode picture and text
// measurement.
#include "vtlib/genel/vtgenelcmp_metin.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/systemlocale.h"

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// Windows maps case one character to one character: where the locale's full mapping would
// lengthen the text (ß to SS), the character takes its simple mapping, which keeps it.
QString MapCase(const QString& AValue, bool AUpper)
{
    if (AValue.isEmpty())
        return AValue;
    const QLocale locale = SystemDefaultLocale();
    const QString whole = AUpper ? locale.toUpper(AValue) : locale.toLower(AValue);
    if (whole.size() == AValue.size())
        return whole;
    QString result;
    result.reserve(AValue.size());
    for (const char32_t code : AValue.toUcs4()) {
        const QString one = QString::fromUcs4(&code, 1);
        const QString mapped = AUpper ? locale.toUpper(one) : locale.toLower(one);
        if (mapped.size() == one.size()) {
            result += mapped;
        } else {
            const char32_t simple = AUpper ? QChar::toUpper(code) : QChar::toLower(code);
            result += QString::fromUcs4(&simple, 1);
        }
    }
    return result;
}

}  // namespace

TVtGenelCmp& TVtGenelCmpMetin::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

// --- case and characters ------------------------------------------------------------------------

QString TVtGenelCmpMetin::VtUpperCase(const QString& Value)
{
    return MapCase(Value, true);
}

QString TVtGenelCmpMetin::VtLowerCase(const QString& Value)
{
    return MapCase(Value, false);
}

}  // namespace vt
