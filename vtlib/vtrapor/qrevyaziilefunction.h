#pragma once
// YAZIILE(amount, currency word, sub-unit word, language) of report expressions: the amount in
// Turkish ("TR"), Azerbaijani ("AZR") or English (any other language) words, through the
// process-wide helper component.

#include "vtlib/vtrapor/qrevelementfunction.h"

namespace vt {

class TQREvYaziIleFunction : public TQREvElementFunction {
public:
    // The words of the amount (an integer, a double, or a text such as 1.234,56), with "TL", "Kr"
    // and "TR" for a currency word, sub-unit word or language that is missing or no string; the
    // error result without arguments, for an amount of another kind or no number, and when no
    // helper component exists or its routine fails.
    TQREvResult Calculate(const QList<TQREvResult>& ArgList) override;
};

}  // namespace vt
