#pragma once
// The report engine's expression values and the base of its functions. An expression, and each
// argument of a function call in it, evaluates to a result of one kind: integer, double, string,
// Boolean or error. A report prints an error result as its text, "ERROR: ".

#include "platform/rtl/trackedobject.h"
#include <QList>
#include <QString>

namespace vt {

enum TQREvResultType { resInt, resDouble, resString, resBool, resError };

// The text of an error result.
inline constexpr char16_t QREvErrorText[] = u"ERROR: ";

struct TQREvResult {
    TQREvResultType Kind = resError;
    qint64 intResult = 0;
    double dblResult = 0;
    QString strResult;
    bool booResult = false;

    static TQREvResult Int(qint64 AValue) { return {resInt, AValue, 0, QString(), false}; }
    static TQREvResult Double(double AValue) { return {resDouble, 0, AValue, QString(), false}; }
    static TQREvResult String(const QString& AValue) { return {resString, 0, 0, AValue, false}; }
    static TQREvResult Bool(bool AValue) { return {resBool, 0, 0, QString(), AValue}; }
    // The error result: kind error, text "ERROR: ".
    static TQREvResult Error() { return {resError, 0, 0, QString::fromUtf16(QREvErrorText), false}; }
};

// A function that report expressions call by name. The engine evaluates the arguments in order
// and hands their results to Calculate; a function turns every failure into the error result
// instead of raising.
class TQREvElementFunction : public TTrackedObject {
public:
    virtual ~TQREvElementFunction();
    // The function's result for the arguments' results.
    virtual TQREvResult Calculate(const QList<TQREvResult>& ArgList) = 0;
};

}  // namespace vt
