// What the files of the SysUtils routines share and nobody else needs.
#pragma once

#include <QString>

namespace vt::detail {

// Raises EConvertError "'<s>' is not a valid <what>", as the StrTo* routines do.
[[noreturn]] void ConvertError(const QString& s, const char* what);

}  // namespace vt::detail
