/*
 * Defines the function base's virtual destructor out of line.
 */
#include "vtlib/vtrapor/qrevelementfunction.h"

namespace vt {

TQREvElementFunction::~TQREvElementFunction() = default;

}  // namespace vt
