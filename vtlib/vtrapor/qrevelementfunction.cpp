#include "vtlib/vtrapor/qrevelementfunction.h"

namespace vt {

TQREvResult TQREvResult::Int(qint64 AValue)
{
    TQREvResult r;
    r.Kind = resInt;
    r.intResult = AValue;
    r.strResult.clear();
    return r;
}

TQREvResult TQREvResult::Double(double AValue)
{
    TQREvResult r;
    r.Kind = resDouble;
    r.dblResult = AValue;
    r.strResult.clear();
    return r;
}

TQREvResult TQREvResult::String(const QString& AValue)
{
    TQREvResult r;
    r.Kind = resString;
    r.strResult = AValue;
    return r;
}

TQREvResult TQREvResult::Bool(bool AValue)
{
    TQREvResult r;
    r.Kind = resBool;
    r.booResult = AValue;
    r.strResult.clear();
    return r;
}

TQREvResult TQREvResult::Error()
{
    return TQREvResult();
}

TQREvElementFunction::~TQREvElementFunction() = default;

}  // namespace vt
