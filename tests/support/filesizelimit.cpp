/*
 * Forks so that the lowered file-size limit and whatever the step changes stay in the child; the
 * parent only waits and maps how the child ended onto TLimitedRun.
 */
#include "tests/support/filesizelimit.h"

#include <csignal>
#include <exception>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vt::test {

TLimitedRun RunWithFileSizeLimit(qint64 ABytes, const std::function<void()>& AStep)
{
    const pid_t child = ::fork();
    if (child < 0)
        return TLimitedRun::Died;
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(ABytes);
        // Only the soft limit changes; one above the hard limit makes setrlimit fail, and exit
        // code 3 then reads as Died.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        int code = 0;
        try {
            AStep();
        } catch (const std::exception&) {
            code = 1;
        } catch (...) {
            code = 2;
        }
        // No destructors of the parent's objects, no flushing of its buffers twice.
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return TLimitedRun::Died;
    // Codes 2 and 3 fall to Died, as does a child ended by a signal above.
    switch (WEXITSTATUS(status)) {
    case 0: return TLimitedRun::Returned;
    case 1: return TLimitedRun::Raised;
    default: return TLimitedRun::Died;
    }
}

}  // namespace vt::test
