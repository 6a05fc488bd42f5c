#pragma once
// The system family of TVtGenelCmp: what the component does to the program's own process.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h).

namespace vt {

class TVtGenelCmpSistem {
public:
    // Ends this process at once with exit code 0: no shutdown routine, no event and no further
    // line of the program runs, as when the process is killed from outside.
    [[noreturn]] static void ApplicationTerminate();

protected:
    TVtGenelCmpSistem() = default;
    ~TVtGenelCmpSistem() = default;
    TVtGenelCmpSistem(const TVtGenelCmpSistem&) = delete;
    TVtGenelCmpSistem& operator=(const TVtGenelCmpSistem&) = delete;
};

}  // namespace vt
