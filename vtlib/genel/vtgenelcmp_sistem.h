#pragma once
// The system family of TVtGenelCmp: what the component knows of the running system and what it
// does to the program's own process. The file, process and picture utilities join it.
//
// Like every family of the component, this is a base class of TVtGenelCmp with no life of its
// own (see vtgenelcmp_mesaj.h for the pattern).

#include <QString>

namespace vt {

class TVtGenelCmp;

// The Windows versions a program may be limited to, oldest first.
enum TWindowsVersion {
    wvOlder, wvNT40, wvWin95, wvWin98, wvWinME, wvServer2000, wvWinXP, wvServer2003, wvWinXP64,
    wvServer2008, wvVista, wvServer2008R2, wvWindows7, wvServer2012, wvWindows8, wvServer2012R2,
    wvWindows81, wvServer2019, wvWindows10, wvNewer
};

namespace genel {

// The class of the system whose operating-system instance has this Caption and Version: the
// version cut to its first two numbers picks the class ("6.1" wvWindows7, or wvServer2008R2 when
// the caption, in lower case, holds "server"); a version number above 10 that names no known class
// is wvNewer; anything else wvOlder.
TWindowsVersion WindowsVersionOf(const QString& Caption, const QString& Version);

}  // namespace genel

class TVtGenelCmpSistem {
public:
    // The running system's version class: genel::WindowsVersionOf the last operating-system
    // instance where the management service answers (see vtgenelcmp_bilgisayar.h). Linux has no
    // such service and is no Windows version; it counts as the newest known one, wvWindows10, so
    // that programs limited to Windows 10 run and only those limited to an older Windows refuse.
    TWindowsVersion GetWindowsVersion() const;
    // Ends this process at once with exit code 0: no shutdown routine, no event and no further
    // line of the program runs, as when the process is killed from outside.
    [[noreturn]] static void ApplicationTerminate();

protected:
    TVtGenelCmpSistem();
    ~TVtGenelCmpSistem() = default;
    TVtGenelCmpSistem(const TVtGenelCmpSistem&) = delete;
    TVtGenelCmpSistem& operator=(const TVtGenelCmpSistem&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
