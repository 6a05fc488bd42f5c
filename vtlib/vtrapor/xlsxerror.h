#pragma once
// The XLSX writer's exception; its messages begin with "VtXlsxWriter:".

#include "platform/rtl/exception.h"

namespace vt {

VT_DECLARE_EXCEPTION(EVtXlsxError, Exception);

}  // namespace vt
