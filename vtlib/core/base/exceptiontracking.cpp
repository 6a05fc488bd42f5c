#include "vtlib/core/base/exceptiontracking.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "vtlib/core/base/halt.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace vt {

namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int FatalSignalCount = sizeof FatalSignals / sizeof FatalSignals[0];
constexpr int MaxFrames = 64;

// Everything the handlers read is fixed before they are installed; they write only
// gReporting.
std::mutex gLock;  // start-up and shutdown
std::atomic<bool> gActive{false};
std::atomic<bool> gReporting{false};
int gCrashFd = -1;
QString gCrashFile;
char gProgram[256] = "";
struct sigaction gOldActions[FatalSignalCount];
std::terminate_handler gOldTerminate = nullptr;
stack_t gOldStack{};
char* gAltStack = nullptr;
pid_t gStartThread = 0;

pid_t CurrentThreadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// Builds a report line in a fixed buffer: no allocation, usable in a signal handler.
class TLineWriter {
public:
    void Add(const char* s)
    {
        while (*s && FLength < sizeof FBuffer)
            FBuffer[FLength++] = *s++;
    }
    void Add(const char* s, size_t n)
    {
        for (size_t i = 0; i < n && FLength < sizeof FBuffer; ++i)
            FBuffer[FLength++] = s[i];
    }
    void AddDecimal(uintmax_t v, int width = 0)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v && n < 24);
        while (n < width && n < 24)
            digits[n++] = '0';
        while (n > 0 && FLength < sizeof FBuffer)
            FBuffer[FLength++] = digits[--n];
    }
    void AddHex(uintptr_t v)
    {
        Add("0x");
        char digits[2 * sizeof v];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v);
        while (n > 0 && FLength < sizeof FBuffer)
            FBuffer[FLength++] = digits[--n];
    }
    // Writes the line to stderr and to the crash file.
    void Flush()
    {
        WriteAll(STDERR_FILENO);
        if (gCrashFd >= 0)
            WriteAll(gCrashFd);
        FLength = 0;
    }

private:
    void WriteAll(int fd) const
    {
        size_t done = 0;
        while (done < FLength) {
            const ssize_t n = ::write(fd, FBuffer + done, FLength - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += static_cast<size_t>(n);
        }
    }

    char FBuffer[1024];
    size_t FLength = 0;
};

// "==== 2026-02-02 10:11:12 UTC <program> pid <pid>", the first line of a report.
void AddHeader(TLineWriter& w)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Civil date from days since 1970-01-01 (Howard Hinnant's algorithm): gmtime is not
    // async-signal-safe.
    const long long seconds = now.tv_sec;
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);

    w.Add("==== ");
    w.AddDecimal(static_cast<uintmax_t>(year), 4);
    w.Add("-");
    w.AddDecimal(static_cast<uintmax_t>(month), 2);
    w.Add("-");
    w.AddDecimal(static_cast<uintmax_t>(day), 2);
    w.Add(" ");
    w.AddDecimal(static_cast<uintmax_t>(rest / 3600), 2);
    w.Add(":");
    w.AddDecimal(static_cast<uintmax_t>(rest / 60 % 60), 2);
    w.Add(":");
    w.AddDecimal(static_cast<uintmax_t>(rest % 60), 2);
    w.Add(" UTC ");
    w.Add(gProgram);
    w.Add(" pid ");
    w.AddDecimal(static_cast<uintmax_t>(::getpid()));
    w.Add("\n");
}

// Writes the stack, innermost first, without the ASkip innermost frames.
void WriteStack(int ASkip)
{
    void* frames[MaxFrames];
    const int n = ::backtrace(frames, MaxFrames);
    const int skip = std::min(ASkip, n);
    TLineWriter w;
    w.Add("Stack trace:\n");
    w.Flush();
    ::backtrace_symbols_fd(frames + skip, n - skip, STDERR_FILENO);
    if (gCrashFd >= 0)
        ::backtrace_symbols_fd(frames + skip, n - skip, gCrashFd);
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
    }
}

void OnFatalSignal(int sig, siginfo_t* info, void*)
{
    if (gReporting.exchange(true)) {
        // Another thread is writing its report and will end the process; a second report
        // would only garble the first.
        for (;;)
            ::pause();
    }
    TLineWriter w;
    AddHeader(w);
    w.Add("Fatal signal ");
    w.AddDecimal(static_cast<uintmax_t>(sig));
    w.Add(" (");
    w.Add(SignalName(sig));
    w.Add(")");
    if (sig != SIGABRT && info) {
        w.Add(" at address ");
        w.AddHex(reinterpret_cast<uintptr_t>(info->si_addr));
    }
    w.Add("\n");
    w.Flush();
    WriteStack(1);

    // The default action ends the process: at once when the handler returns for a raised
    // signal, and when the faulting instruction runs again for a real fault.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

std::string Demangle(const char* name)
{
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && plain ? plain : name;
    std::free(plain);
    return result;
}

// "<class name>: <message>" of the exception in flight.
std::string DescribeCurrentException()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "std::terminate called without an active exception";
    const std::type_info* type = abi::__cxa_current_exception_type();
    const std::string typeName = type ? Demangle(type->name()) : std::string("unknown");
    try {
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        return "Uncaught exception " + e.ClassName().toStdString() + ": "
               + e.Message().toStdString();
    } catch (const std::exception& e) {
        return "Uncaught exception " + typeName + ": " + e.what();
    } catch (...) {
        return "Uncaught exception " + typeName;
    }
}

void RestoreSignalActions()
{
    for (int i = 0; i < FatalSignalCount; ++i)
        ::sigaction(FatalSignals[i], &gOldActions[i], nullptr);
}

void OnTerminate()
{
    if (!gReporting.exchange(true)) {
        TLineWriter w;
        AddHeader(w);
        w.Flush();
        const std::string text = DescribeCurrentException() + "\n";
        w.Add(text.data(), text.size());
        w.Flush();
        WriteStack(1);
    }
    // The old handler ends the process (normally with abort); that SIGABRT is no second crash.
    const std::terminate_handler old = gOldTerminate;
    RestoreSignalActions();
    if (old)
        old();
    std::abort();
}

}  // namespace

QString CrashLogFileName(const QString& programFolder, const QString& programBaseName)
{
    return IncludeTrailingPathDelimiter(programFolder) + QStringLiteral("Logs/") + programBaseName
           + QStringLiteral("-crash.log");
}

void ExceptionTrackingStartup()
{
    const QString exe = ApplicationExeName();
    ExceptionTrackingStartup(
        CrashLogFileName(ExtractFileDir(exe), ChangeFileExt(ExtractFileName(exe), QString())));
}

void ExceptionTrackingStartup(const QString& ACrashFile)
{
    std::lock_guard lock(gLock);
    if (gActive)
        return;

    const QByteArray program = ExtractFileName(ApplicationExeName()).toUtf8();
    std::memset(gProgram, 0, sizeof gProgram);
    std::memcpy(gProgram, program.constData(),
                std::min<size_t>(program.size(), sizeof gProgram - 1));

    gCrashFd = -1;
    gCrashFile.clear();
    if (!ACrashFile.isEmpty() && ForceDirectories(ExtractFileDir(ACrashFile))) {
        gCrashFd = ::open(QFile::encodeName(ACrashFile).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (gCrashFd >= 0)
            gCrashFile = ACrashFile;
    }

    // The first backtrace loads the unwinder, which allocates: do it now, not in a handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);

    // A stack overflow leaves no stack for the handler: give it one of its own.
    const size_t stackSize = std::max<size_t>(SIGSTKSZ, 64 * 1024);
    gAltStack = new char[stackSize];
    stack_t altStack{};
    altStack.ss_sp = gAltStack;
    altStack.ss_size = stackSize;
    altStack.ss_flags = 0;
    ::sigaltstack(&altStack, &gOldStack);
    gStartThread = CurrentThreadId();

    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A second fault while the report is written ends the process with the default action.
    sigemptyset(&action.sa_mask);
    for (int sig : FatalSignals)
        sigaddset(&action.sa_mask, sig);
    for (int i = 0; i < FatalSignalCount; ++i)
        ::sigaction(FatalSignals[i], &action, &gOldActions[i]);

    gOldTerminate = std::set_terminate(&OnTerminate);
    gReporting = false;
    gActive = true;
    AddShutdownRoutine(&ExceptionTrackingShutdown);
}

void ExceptionTrackingShutdown()
{
    std::lock_guard lock(gLock);
    if (!gActive)
        return;
    gActive = false;

    if (std::get_terminate() == &OnTerminate)
        std::set_terminate(gOldTerminate);
    gOldTerminate = nullptr;
    RestoreSignalActions();

    // The alternate stack belongs to the thread that set it; from another thread it is left
    // in place (and its memory kept) rather than freed under that thread.
    if (CurrentThreadId() == gStartThread) {
        ::sigaltstack(&gOldStack, nullptr);
        delete[] gAltStack;
    }
    gAltStack = nullptr;

    if (gCrashFd >= 0)
        ::close(gCrashFd);
    gCrashFd = -1;
    gCrashFile.clear();
}

bool ExceptionTrackingActive()
{
    return gActive;
}

QString ExceptionTrackingCrashFile()
{
    std::lock_guard lock(gLock);
    return gCrashFile;
}

__attribute__((noinline)) QString CurrentStackTrace(int ASkipFrames, int AMaxFrames)
{
    // The caller's frame is found by its return address, not counted: a sanitizer's backtrace
    // puts frames of its own in front, and an inlined helper takes one away.
    void* const caller = __builtin_return_address(0);
    constexpr int Slack = 8;  // room for the frames in front of the caller's
    const int wanted = std::clamp(AMaxFrames, 0, 256);
    const int capacity = wanted + std::max(ASkipFrames, 0) + Slack;
    std::vector<void*> frames(static_cast<size_t>(capacity));
    const int n = ::backtrace(frames.data(), capacity);
    int first = 1;
    for (int i = 0; i < std::min(n, Slack); ++i) {
        if (frames[size_t(i)] == caller) {
            first = i;
            break;
        }
    }
    const int skip = first + std::max(ASkipFrames, 0);
    if (n <= skip)
        return QString();
    const int count = std::min(n - skip, wanted);
    char** symbols = ::backtrace_symbols(frames.data() + skip, count);
    if (!symbols)
        return QString();
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        // "module(mangled+0x1a) [0x...]": show the mangled name in its C++ form.
        std::string line = symbols[i];
        const size_t open = line.find('(');
        const size_t plus = open == std::string::npos ? open : line.find('+', open);
        if (plus != std::string::npos && plus > open + 1) {
            const std::string mangled = line.substr(open + 1, plus - open - 1);
            line.replace(open + 1, mangled.size(), Demangle(mangled.c_str()));
        }
        lines << QString::fromLocal8Bit(line.c_str());
    }
    std::free(symbols);
    return lines.join(u'\n');
}

}  // namespace vt
