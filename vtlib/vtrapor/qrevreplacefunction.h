#pragma once
// STRINGREPLACE(input, old text, new text) of report expressions: every occurrence of the old
// text replaced by the new one, letters compared with case.

#include "vtlib/vtrapor/qrevelementfunction.h"

namespace vt {

class TQREvReplaceFunction : public TQREvElementFunction {
public:
    // Three string arguments give the replaced text; any other arguments the error result.
    TQREvResult Calculate(const QList<TQREvResult>& ArgList) override;
};

}  // namespace vt
