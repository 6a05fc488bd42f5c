#include "platform/ole/olevariant.h"

#include "platform/ole/dispatch.h"

#include <QStringList>

#include <cmath>

namespace vt::ole {

namespace {

[[noreturn]] void CannotConvert(const OleVariant& AValue, const char* ATo)
{
    throw EOleError(QStringLiteral("Could not convert variant %1 into type (%2)")
                        .arg(AValue.DebugText(), QLatin1StringView(ATo)));
}

double ParseNumber(const OleVariant& AValue, const QString& AText)
{
    bool ok = false;
    const double v = AText.trimmed().toDouble(&ok);
    if (!ok)
        CannotConvert(AValue, "Double");
    return v;
}

}  // namespace

IDispatch::~IDispatch() = default;

OleVariant::OleVariant(TDispatchPtr AValue)
{
    if (AValue) {
        FKind = okDispatch;
        FDispatch = std::move(AValue);
    }
}

bool OleVariant::ToBool() const
{
    switch (FKind) {
    case okEmpty: return false;
    case okBool:
    case okInt: return FInt != 0;
    case okDouble: return FDouble != 0;
    case okString:
        if (FString.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (FString.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
        return ParseNumber(*this, FString) != 0;
    default: CannotConvert(*this, "Boolean");
    }
}

qint64 OleVariant::ToInt64() const
{
    switch (FKind) {
    case okEmpty: return 0;
    case okBool: return FInt ? -1 : 0;
    case okInt: return FInt;
    case okDouble: return qint64(std::trunc(FDouble));
    case okString: return qint64(std::trunc(ParseNumber(*this, FString)));
    default: CannotConvert(*this, "Int64");
    }
}

double OleVariant::ToDouble() const
{
    switch (FKind) {
    case okEmpty: return 0;
    case okBool: return FInt ? -1 : 0;
    case okInt: return double(FInt);
    case okDouble: return FDouble;
    case okString: return ParseNumber(*this, FString);
    default: CannotConvert(*this, "Double");
    }
}

QString OleVariant::ToString() const
{
    switch (FKind) {
    case okEmpty: return QString();
    case okBool: return FInt ? QStringLiteral("True") : QStringLiteral("False");
    case okInt: return QString::number(FInt);
    case okDouble: return QString::number(FDouble, 'g', 15);
    case okString: return FString;
    default: CannotConvert(*this, "String");
    }
}

TDispatchPtr OleVariant::ToDispatch() const
{
    if (FKind != okDispatch)
        CannotConvert(*this, "Dispatch");
    return FDispatch;
}

QList<OleVariant>& OleVariant::Items()
{
    if (FKind != okArray) {
        *this = OleVariant(QList<OleVariant>());
    }
    return FItems;
}

QString OleVariant::DebugText() const
{
    switch (FKind) {
    case okEmpty: return QStringLiteral("Empty");
    case okString: return u'\'' + FString + u'\'';
    case okDispatch: return u'<' + FDispatch->DebugName() + u'>';
    case okArray: {
        QStringList items;
        for (const OleVariant& item : FItems)
            items.append(item.DebugText());
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    default: return ToString();
    }
}

}  // namespace vt::ole
