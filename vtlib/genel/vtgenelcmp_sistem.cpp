// The system family of TVtGenelCmp: ending the process.
#include "vtlib/genel/vtgenelcmp_sistem.h"

#include <unistd.h>

namespace vt {

void TVtGenelCmpSistem::ApplicationTerminate()
{
    // _exit, not exit: no destructor or exit handler may touch the database connection that is
    // gone, or anything else, on the way out.
    ::_exit(0);
}

}  // namespace vt
