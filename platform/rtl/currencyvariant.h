#pragma once
// Delphi's Currency carried by a QVariant, for the exact numbers that pass between the
// data-access layer and its drivers and readers.

#include "platform/rtl/sysutils.h"

#include <QString>
#include <QVariant>

namespace vt {

// A Currency in a QVariant of its own type, the form in which exact numbers pass between the
// data-access layer and its drivers and readers without a double between them. Such a QVariant
// converts to every type a double converts to, as Qt's numbers do: to double and float, to bool
// (not zero), to the integer types (rounded half to even), to text with a dot
// ("-922337203685477.5808", "12.5", also as bytes), to JSON and CBOR numbers;
// Variant::FromQVariant makes it a varCurrency.
QVariant CurrencyToQVariant(Currency value);
// True, with its value in result, when v holds a Currency (see CurrencyToQVariant).
bool QVariantToCurrency(const QVariant& v, Currency& result);
// The exact text of a Currency with a dot and without trailing zeros: "-0.0001", "12.5", "3".
QString CurrencyToDecimalText(Currency value);

}  // namespace vt
