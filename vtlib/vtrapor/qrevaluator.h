#pragma once
// Evaluates report expression texts made of function calls: a literal ('text' with '' for a
// quote, 12, -3.5, True, False), a name of the environment (whose expression is evaluated in
// turn), or a library function's name followed by its arguments in parentheses, each an
// expression again. Every failure, of the text or of a function, gives the error result.

#include "vtlib/vtrapor/qrevelementfunction.h"

#include <QString>

namespace vt {

class TQREvEnvironment;
class TQRFunctionLibrary;

class TQREvaluator {
public:
    // An evaluator over the process-wide library and environment, or the ones given.
    TQREvaluator();
    TQREvaluator(const TQRFunctionLibrary& ALibrary, const TQREvEnvironment& AEnvironment);

    // The result of the expression text.
    TQREvResult Evaluate(const QString& AExpression) const;

private:
    const TQRFunctionLibrary& FLibrary;
    const TQREvEnvironment& FEnvironment;
};

}  // namespace vt
