#pragma once
// The Windows version class of a system, from what the management service tells of its operating
// system: a pure function, so that it is the same wherever the caption and version come from.

#include "vtlib/genel/vtgenelcmp.h"

#include <QString>

namespace vt::genel {

// The class of the system whose operating-system instance has this Caption and Version: the
// version cut to its first two numbers picks the class ("6.1" wvWindows7, or wvServer2008R2 when
// the caption, in lower case, holds "server"); a version number above 10 that names no known class
// is wvNewer; anything else wvOlder.
TWindowsVersion WindowsVersionOf(const QString& Caption, const QString& Version);

}  // namespace vt::genel
