// The program the start-up tests run as a child process, copied into a scratch folder so that
// its program folder is that folder. The first argument picks what it does:
//   reportdll   run the report library check as a program does and print the record
//   library     the same start-up in the library form
//   throw       start exception tracking and let an exception escape main
//   segv        start exception tracking and write through a null pointer
//   overflow    start exception tracking and overflow the stack
// Core dumps are switched off: the crashes are expected.

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "vtlib/core/base/exceptiontracking.h"
#include "vtlib/core/base/halt.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/startup/reportdll.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <sys/resource.h>

// Global and not inlined, so that the crash report names them (the program exports its symbols).
extern "C" __attribute__((noinline)) void VtChildWriteThroughNull()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

extern "C" __attribute__((noinline)) int VtChildRecurse(int depth, int limit)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth == limit)
        return frame[0];
    return VtChildRecurse(depth + 1, limit) + frame[0];
}

extern "C" __attribute__((noinline)) void VtChildThrow()
{
    throw vt::EConvertError(QStringLiteral("'abc' is not a valid integer value"));
}

namespace {

void RunReportCheck(vt::TModuleKind AKind)
{
    vt::ReportDllStartup(AKind);
    const auto& dll = vt::VtRestDLL();
    std::printf("FLoaded=%d\n", dll.FLoaded ? 1 : 0);
    std::printf("FVersion=%s\n", qUtf8Printable(dll.FVersion));
    std::printf("FLastError=%s\n", qUtf8Printable(dll.FLastError));
    if (dll.Functions.FastReport)
        std::printf("FastReport=%d\n", reinterpret_cast<int (*)()>(dll.Functions.FastReport)());
    else
        std::printf("FastReport=none\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    QCoreApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "";

    // As the program's own start-up does: the logger writes to Logs/ beside the program and is
    // drained by the shutdown routines (also on Halt).
    const QString exe = vt::ApplicationExeName();
    vt::ApplyLoggerStartupDefaults(vt::ExtractFileDir(exe),
                                   vt::ChangeFileExt(vt::ExtractFileName(exe), QString()));
    vt::AddShutdownRoutine(&vt::TVtLogger::FreeInstance);

    if (std::strcmp(mode, "reportdll") == 0) {
        RunReportCheck(vt::mkProgram);
    } else if (std::strcmp(mode, "library") == 0) {
        RunReportCheck(vt::mkLibrary);
    } else if (std::strcmp(mode, "throw") == 0) {
        vt::ExceptionTrackingStartup();
        VtChildThrow();
    } else if (std::strcmp(mode, "segv") == 0) {
        vt::ExceptionTrackingStartup();
        VtChildWriteThroughNull();
    } else if (std::strcmp(mode, "overflow") == 0) {
        vt::ExceptionTrackingStartup();
        std::printf("%d\n", VtChildRecurse(0, argc + 100000000));
    } else {
        std::fprintf(stderr, "unknown mode '%s'\n", mode);
        return 2;
    }
    vt::RunShutdownRoutines();
    return 0;
}
