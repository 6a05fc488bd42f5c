#include "platform/rtl/currencyvariant.h"

#include <QCborValue>
#include <QJsonValue>
#include <QMetaType>

namespace vt {

QString CurrencyToDecimalText(Currency value)
{
    const qint64 scaled = value.Scaled();
    // The magnitude in unsigned arithmetic: the smallest Currency has no positive counterpart.
    const quint64 magnitude = scaled < 0 ? quint64(0) - quint64(scaled) : quint64(scaled);
    QString text = QString::number(magnitude / 10000);
    if (const quint64 fraction = magnitude % 10000) {
        QString digits = QString::number(fraction).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return scaled < 0 ? u'-' + text : text;
}

namespace {

// Qt converts a QVariant of a type of its own only through converters registered for it; every
// QVariant holding a Currency is made by CurrencyToQVariant, which registers them first. They
// reach every type Qt converts a double to: the integer types by the Currency's own rounding,
// half to even (an unsigned one as the rounded number cast, as Qt casts a double's), text as its
// exact digits.
template <typename T>
void RegisterWholeConverter()
{
    QMetaType::registerConverter<Currency, T>([](Currency c) { return T(c.Rounded()); });
}

void RegisterCurrencyConverters()
{
    static const bool registered = [] {
        QMetaType::registerConverter<Currency, double>(&Currency::ToDouble);
        QMetaType::registerConverter<Currency, float>([](Currency c) { return float(c.ToDouble()); });
        QMetaType::registerConverter<Currency, bool>([](Currency c) { return c.Scaled() != 0; });
        RegisterWholeConverter<qlonglong>();
        RegisterWholeConverter<qulonglong>();
        RegisterWholeConverter<int>();
        RegisterWholeConverter<uint>();
        RegisterWholeConverter<long>();
        RegisterWholeConverter<ulong>();
        RegisterWholeConverter<short>();
        RegisterWholeConverter<ushort>();
        RegisterWholeConverter<char>();
        RegisterWholeConverter<signed char>();
        RegisterWholeConverter<uchar>();
        QMetaType::registerConverter<Currency, QString>(&CurrencyToDecimalText);
        QMetaType::registerConverter<Currency, QByteArray>([](Currency c) { return CurrencyToDecimalText(c).toLatin1(); });
        QMetaType::registerConverter<Currency, QJsonValue>([](Currency c) { return QJsonValue(c.ToDouble()); });
        QMetaType::registerConverter<Currency, QCborValue>([](Currency c) { return QCborValue(c.ToDouble()); });
        return true;
    }();
    (void)registered;
}

}  // namespace

QVariant CurrencyToQVariant(Currency value)
{
    RegisterCurrencyConverters();
    return QVariant::fromValue(value);
}

bool QVariantToCurrency(const QVariant& v, Currency& result)
{
    if (v.metaType() != QMetaType::fromType<Currency>())
        return false;
    result = *static_cast<const Currency*>(v.constData());
    return true;
}

}  // namespace vt
