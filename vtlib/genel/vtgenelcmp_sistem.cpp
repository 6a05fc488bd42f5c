// The system family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_sistem.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtti/classbuilder.h"

#include <unistd.h>

namespace vt {

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpSistem::TVtGenelCmpSistem() = default;

TVtGenelCmp& TVtGenelCmpSistem::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

TWindowsVersion TVtGenelCmpSistem::GetWindowsVersion() const
{
    return wvWindows10;
}

void TVtGenelCmpSistem::ApplicationTerminate()
{
    // _exit, not exit: no destructor or exit handler may touch the database connection that is
    // gone, or anything else, on the way out.
    ::_exit(0);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_sistem)
{
    using namespace vt;
    rtti::Enum<TWindowsVersion>(
        r, "TWindowsVersion",
        {"wvOlder", "wvNT40", "wvWin95", "wvWin98", "wvWinME", "wvServer2000", "wvWinXP", "wvServer2003", "wvWinXP64",
         "wvServer2008", "wvVista", "wvServer2008R2", "wvWindows7", "wvServer2012", "wvWindows8", "wvServer2012R2",
         "wvWindows81", "wvServer2019", "wvWindows10", "wvNewer"});
    rtti::Extend<TVtGenelCmp>(r)
        .Method("GetWindowsVersion", &TVtGenelCmp::GetWindowsVersion)
        .Method("ApplicationTerminate", &TVtGenelCmp::ApplicationTerminate);
}
