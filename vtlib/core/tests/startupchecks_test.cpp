// The report library check and exception tracking. Both end the process, so each case runs the
// start-up child program, copied with the case's report library into a scratch folder that
// becomes its program folder.
#include "vtlib/core/base/exceptiontracking.h"
#include "vtlib/core/startup/reportdll.h"

#include "tests/support/tempdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <exception>

namespace vt {
namespace {

// File name of the child program inside the scratch folder; the child also takes its log names
// from it, so the logs are Logs/vt_core_startupchild.log and Logs/vt_core_startupchild-crash.log.
const QString ChildName = QStringLiteral("vt_core_startupchild");

// Outcome of one child run. If the child does not finish in time, Run returns it as default-built:
// Crashed false, ExitCode -1 and both outputs empty.
struct TChildRun {
    bool Crashed = false;
    int ExitCode = -1;  // the signal number when Crashed
    // Standard output, read as UTF-8 once the child has finished.
    QString Out;
    QString Err;
};

// Each test gets its own scratch folder from TempDirTest, reached through Path(). Prepare (or
// PlaceLibrary on Path()) has to come before Run, because Run starts the copy of the child that
// lies in that folder.
class StartupChild : public test::TempDirTest {
protected:
    // Puts the child program into the scratch folder, with the report library of AVariant
    // ("good", "old", "noversion"), garbage bytes ("garbage") or none ("").
    void Prepare(const QString& AVariant)
    {
        // The copy makes the scratch folder the child's program folder, which is where the check
        // looks for the report library.
        ASSERT_TRUE(QFile::copy(BuildDir() + u'/' + ChildName, Path(ChildName)));
        PlaceLibrary(AVariant, Path());
    }
    // An empty AVariant leaves AFolder without a library file, which is the missing-file case. A
    // failing ASSERT here returns from this helper only; the test records the failure and goes on.
    void PlaceLibrary(const QString& AVariant, const QString& AFolder)
    {
        const QString target = AFolder + QStringLiteral("/VtFastreport.dll");
        if (AVariant.isEmpty())
            return;
        // Sixty-four copies of a 28-byte text line give 1792 bytes that the dynamic loader
        // rejects. The loader's reason for this rejection is what the log test looks for.
        if (AVariant == QStringLiteral("garbage")) {
            QFile garbage(target);
            ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray("this is not a shared object\n").repeated(64));
            return;
        }
        // The other variants come from a subfolder per variant beside the test program. For
        // example, "old" is copied from BuildDir()/reportlib/old/.
        ASSERT_TRUE(QFile::copy(BuildDir() + QStringLiteral("/reportlib/") + AVariant
                                    + QStringLiteral("/VtFastreport.dll"),
                                target));
    }
    // The child program and the report libraries are built beside this test program.
    static QString BuildDir() { return QCoreApplication::applicationDirPath(); }
    // AMode is the child's only argument. The working folder defaults to the scratch folder. A
    // non-empty ALibraryPath replaces LD_LIBRARY_PATH in a copy of this process's environment;
    // otherwise the child inherits the environment unchanged.
    TChildRun Run(const QString& AMode, const QString& AWorkingDir = QString(),
                  const QString& ALibraryPath = QString())
    {
        QProcess child;
        child.setProgram(Path(ChildName));
        child.setArguments({AMode});
        child.setWorkingDirectory(AWorkingDir.isEmpty() ? Path() : AWorkingDir);
        if (!ALibraryPath.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LD_LIBRARY_PATH"), ALibraryPath);
            child.setProcessEnvironment(env);
        }
        child.start();
        TChildRun run;
        // The limit is 60 seconds. On timeout the failure is recorded, and the child is killed and
        // waited for so that no process outlives the test.
        if (!child.waitForFinished(60000)) {
            ADD_FAILURE() << "the child did not finish: " << child.errorString().toStdString();
            child.kill();
            child.waitForFinished();
            return run;
        }
        // CrashExit means a signal ended the child rather than a return or exit call.
        run.Crashed = child.exitStatus() == QProcess::CrashExit;
        run.ExitCode = child.exitCode();
        run.Out = QString::fromUtf8(child.readAllStandardOutput());
        run.Err = QString::fromUtf8(child.readAllStandardError());
        return run;
    }
    // The program's log and crash file in Logs/ of the scratch folder.
    QString ProgramLog() const { return LogText(QStringLiteral(".log")); }
    QString CrashLog() const { return LogText(QStringLiteral("-crash.log")); }
    // Reads the file under Logs/ in the scratch folder. For example, the suffix "-crash.log" gives
    // Logs/vt_core_startupchild-crash.log.
    QString LogText(const QString& ASuffix) const
    {
        return QString::fromUtf8(ReadFile(Path(QStringLiteral("Logs/") + ChildName + ASuffix)));
    }
};

// Fixed start of the error output when the library's version differs from the expected one. Each
// case appends the loaded version and a newline, for example "26.02.01\n" for "old" and "0.0.0\n"
// for a library without a version export.
const QString MismatchText = QStringLiteral(
    "Hata: DLL :\"VtFastreport.dll\"\r\nBeklenen versiyon :v26.02.02\r\nYüklenen versyion: v");

struct TReportCase {
    const char* Name;
    const char* Library;  // see Prepare
    // The child's argument: "reportdll" runs the check as a program does, and "library" runs it in
    // the library form.
    const char* Mode;
    int ExitCode;
    QString Out;  // the whole output; a regular expression
    QString Err;  // the whole error output
};

// Google Test prints the parameter with this, so a failing case shows its name instead of a byte
// dump.
void PrintTo(const TReportCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ReportDllCheck : public StartupChild, public testing::WithParamInterface<TReportCase> {};

TEST_P(ReportDllCheck, EndsOrContinuesAsTheLibraryDecides)
{
    const TReportCase& c = GetParam();
    Prepare(QString::fromUtf8(c.Library));
    const TChildRun run = Run(QString::fromUtf8(c.Mode));
    EXPECT_FALSE(run.Crashed);
    EXPECT_EQ(run.ExitCode, c.ExitCode);
    // The anchored pattern has to match the whole standard output, so an extra or missing line
    // fails the case.
    const QRegularExpression out(QRegularExpression::anchoredPattern(c.Out));
    EXPECT_TRUE(out.match(run.Out).hasMatch()) << run.Out.toStdString();
    EXPECT_EQ(run.Err, c.Err);
    // The log is checked only for cases that end through the report check's own exit code.
    if (c.ExitCode == ReportDllExitCode) {
        // Halt drained the logger before the process ended.
        const QString log = ProgramLog();
        EXPECT_TRUE(log.contains(QStringLiteral("[Error] Hata: DLL :\"VtFastreport.dll\"")))
            << log.toStdString();
    }
}

// In the "good" row, the library loads and its entry point, called by the child, returns 2601. A
// missing or unloadable file only fills FLastError and the child goes on with exit code 0. The
// "\d+" in the garbage row stands for whatever number the child puts in brackets. In library mode
// even the old library is not looked at. The lambda at the end names each instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportDllCheck,
    testing::Values(
        TReportCase{"RightVersionSetsTheEntryPoint", "good", "reportdll", 0,
                    "FLoaded=1\nFVersion=26\\.02\\.02\nFLastError=\nFastReport=2601\n", ""},
        TReportCase{"OlderVersionEndsWith100", "old", "reportdll", 100, "",
                    MismatchText + "26.02.01\n"},
        TReportCase{"NoVersionExportCountsAs000", "noversion", "reportdll", 100, "",
                    MismatchText + "0.0.0\n"},
        TReportCase{"MissingFileIsSilent", "", "reportdll", 0,
                    "FLoaded=0\nFVersion=\nFLastError=DLL bulunamadi: VtFastreport\\.dll\n"
                    "FastReport=none\n",
                    ""},
        TReportCase{"UnloadableFileIsSilent", "garbage", "reportdll", 0,
                    "FLoaded=0\nFVersion=\n"
                    "FLastError=Yukleme hatasi: VtFastreport\\.dll \\[\\d+\\]\n"
                    "FastReport=none\n",
                    ""},
        TReportCase{"LibraryFormSkipsTheCheck", "old", "library", 0,
                    "FLoaded=0\nFVersion=\nFLastError=\nFastReport=none\n", ""}),
    [](const testing::TestParamInfo<TReportCase>& info) { return std::string(info.param.Name); });

// For an unloadable file, standard output gets only the short error. The loader's own reason,
// which for this file mentions ELF, appears only in the program log.
TEST_F(StartupChild, UnloadableLibraryLeavesTheLoaderReasonInTheLog)
{
    Prepare(QStringLiteral("garbage"));
    const TChildRun run = Run(QStringLiteral("reportdll"));
    ASSERT_EQ(run.ExitCode, 0);
    const QString log = ProgramLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Yukleme hatasi: VtFastreport.dll"))
                && log.contains(QStringLiteral("ELF")))
        << log.toStdString();
}

TEST_F(StartupChild, LooksOnlyInTheProgramFolder)
{
    // A right library in the working folder and on the library path is never taken: not in
    // place of a missing one, nor in place of the program folder's own.
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    // The second folder lies inside the scratch folder, so it is removed along with it.
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    PlaceLibrary(QStringLiteral("good"), elsewhere);
    // This places the child only, so the program folder has no library while a good one sits in
    // the other folder.
    Prepare(QString());
    // The other folder serves as both the working folder and LD_LIBRARY_PATH, the two places a
    // plain dynamic load could also search.
    TChildRun run = Run(QStringLiteral("reportdll"), elsewhere, elsewhere);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Out.contains(QStringLiteral("FLastError=DLL bulunamadi: VtFastreport.dll\n")))
        << run.Out.toStdString();

    // With the old library now in the program folder, the mismatch names the old version. This
    // shows the good copy elsewhere was not loaded in its place.
    PlaceLibrary(QStringLiteral("old"), Path());
    run = Run(QStringLiteral("reportdll"), elsewhere, elsewhere);
    EXPECT_EQ(run.ExitCode, ReportDllExitCode);
    EXPECT_TRUE(run.Err.endsWith(QStringLiteral("v26.02.01\n"))) << run.Err.toStdString();
}

struct TCrashCase {
    const char* Name;
    const char* Mode;
    int Signal;          // that ends the process
    QStringList Report;  // texts of the report, in order
};

void PrintTo(const TCrashCase& c, std::ostream* os)
{
    *os << c.Name;
}

class CrashReport : public StartupChild, public testing::WithParamInterface<TCrashCase> {};

TEST_P(CrashReport, WritesReportAndEndsAsBefore)
{
    const TCrashCase& c = GetParam();
    // The crash cases need no report library, only the child.
    Prepare(QString());
    const TChildRun run = Run(QString::fromUtf8(c.Mode));
    EXPECT_TRUE(run.Crashed);
    EXPECT_EQ(run.ExitCode, c.Signal);

    // The report starts with a "==== " header line that names the program and its pid.
    const QString crash = CrashLog();
    EXPECT_TRUE(crash.startsWith(QStringLiteral("==== "))) << crash.toStdString();
    EXPECT_TRUE(crash.contains(QStringLiteral(" vt_core_startupchild pid ")))
        << crash.toStdString();
    // Each search starts where the previous text was found, so the texts must appear in the listed
    // order.
    qsizetype at = 0;
    for (const QString& text : c.Report) {
        at = crash.indexOf(text, at);
        EXPECT_GE(at, 0) << "missing \"" << text.toStdString() << "\" in order in:\n"
                         << crash.toStdString();
        // Stopping here matters: a negative start makes QString::indexOf count from the end, which
        // would give misleading later results.
        if (at < 0)
            break;
    }
    // The same report went to stderr.
    EXPECT_TRUE(run.Err.contains(crash.trimmed())) << run.Err.toStdString();
}

// The throw case ends by abort, so it reports SIGABRT. The null write faults at address 0x0. For
// the overflow only the address prefix is fixed, and "main" is not required in its trace.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrashReport,
    testing::Values(
        TCrashCase{"UncaughtException", "throw", SIGABRT,
                   {"Uncaught exception EConvertError: 'abc' is not a valid integer value\n",
                    "Stack trace:\n", "VtChildThrow", "main"}},
        TCrashCase{"NullPointerWrite", "segv", SIGSEGV,
                   {"Fatal signal 11 (SIGSEGV) at address 0x0\n", "Stack trace:\n",
                    "VtChildWriteThroughNull", "main"}},
        TCrashCase{"StackOverflow", "overflow", SIGSEGV,
                   {"Fatal signal 11 (SIGSEGV) at address 0x", "Stack trace:\n",
                    "VtChildRecurse"}}),
    [](const testing::TestParamInfo<TCrashCase>& info) { return std::string(info.param.Name); });

// Both runs use the same scratch folder, so the second report is added to the first file. Two
// "==== " headers and the exception before the signal show the order. Run's results are not needed
// here.
TEST_F(StartupChild, CrashReportsAreAppended)
{
    Prepare(QString());
    Run(QStringLiteral("throw"));
    Run(QStringLiteral("segv"));
    const QString crash = CrashLog();
    EXPECT_EQ(crash.count(QStringLiteral("==== ")), 2) << crash.toStdString();
    EXPECT_LT(crash.indexOf(QStringLiteral("Uncaught exception")),
              crash.indexOf(QStringLiteral("Fatal signal")));
}

class ExceptionTracking : public test::TempDirTest {};

TEST_F(ExceptionTracking, ShutdownGivesBackWhatStartupReplaced)
{
    // Records the handlers of the five fatal signals, the terminate handler and the alternate
    // signal stack, so the test can show that shutdown restores each of them.
    struct sigaction before[5]{};
    const int fatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    for (int i = 0; i < 5; ++i)
        ::sigaction(fatalSignals[i], nullptr, &before[i]);
    const std::terminate_handler terminateBefore = std::get_terminate();
    stack_t altStackBefore{};
    ::sigaltstack(nullptr, &altStackBefore);
    // The sub/Logs folders do not exist beforehand, so startup has to create them for the
    // existence check below to pass.
    const QString file = Path(QStringLiteral("sub/Logs/x-crash.log"));

    ExceptionTrackingStartup(file);
    EXPECT_TRUE(ExceptionTrackingActive());
    EXPECT_EQ(ExceptionTrackingCrashFile(), file);
    EXPECT_TRUE(QFile::exists(file)) << "the crash file is opened ahead of any crash";
    EXPECT_NE(std::get_terminate(), terminateBefore);
    struct sigaction during {};
    ::sigaction(SIGSEGV, nullptr, &during);
    // SA_ONSTACK runs the handler on the alternate stack. The stack overflow case needs this,
    // because the overflowed stack has no room left for a handler frame.
    EXPECT_TRUE(during.sa_flags & SA_ONSTACK);

    // After shutdown, the handlers, the terminate handler and the alternate stack must match what
    // was recorded before startup.
    ExceptionTrackingShutdown();
    EXPECT_FALSE(ExceptionTrackingActive());
    EXPECT_EQ(ExceptionTrackingCrashFile(), QString());
    EXPECT_EQ(std::get_terminate(), terminateBefore);
    for (int i = 0; i < 5; ++i) {
        struct sigaction after {};
        ::sigaction(fatalSignals[i], nullptr, &after);
        EXPECT_EQ(after.sa_handler, before[i].sa_handler) << "signal " << fatalSignals[i];
        // The kernel adds its own restorer flag; the flags a handler is installed with matter.
        EXPECT_EQ(after.sa_flags & (SA_SIGINFO | SA_ONSTACK),
                  before[i].sa_flags & (SA_SIGINFO | SA_ONSTACK))
            << "signal " << fatalSignals[i];
    }
    stack_t altStack{};
    ::sigaltstack(nullptr, &altStack);
    EXPECT_EQ(altStack.ss_flags, altStackBefore.ss_flags);
    EXPECT_EQ(altStack.ss_sp, altStackBefore.ss_sp);
}

// A frame of its own between the test and the trace, whose code the first line must point into.
__attribute__((noinline)) QString TraceFromHere()
{
    // The trace is taken inside this frame, so its first line is the return address into this
    // function's code.
    QString trace = CurrentStackTrace();
    asm volatile("" ::: "memory");  // no tail call: this frame stays on the stack
    return trace;
}

TEST(CurrentStackTrace, FirstLineIsTheCallersFrame)
{
    // Only the first line of the trace is checked, and its address is the last "[0x...]" group on
    // that line.
    const QString first = TraceFromHere().section(u'\n', 0, 0);
    const qsizetype open = first.lastIndexOf(QStringLiteral("[0x"));
    ASSERT_GE(open, 0) << first.toStdString();
    bool ok = false;
    // For a line ending "[0x55d0a1b2c3d4]", the text after "[0x" is "55d0a1b2c3d4]". Chopping the
    // "]" leaves the digits, which are read as base 16.
    const quintptr address = first.mid(open + 3).chopped(1).toULongLong(&ok, 16);
    ASSERT_TRUE(ok) << first.toStdString();
    const auto start = reinterpret_cast<quintptr>(&TraceFromHere);
    // The return address lies a little past the start of the caller's code, whatever a sanitizer
    // puts in front of the trace.
    EXPECT_GT(address, start) << first.toStdString();
    // The 4096-byte bound holds only because this function is short and the call lies near its
    // start.
    EXPECT_LT(address, start + 4096) << first.toStdString();
}

TEST(CurrentStackTrace, NamesExportedFramesInTheirCxxForm)
{
    // QObject's destructor emits destroyed(), so the handler runs below an exported C++ frame.
    QString trace;
    QString traceSkipped;
    // Deleting the object emits destroyed() at once, so the lambda runs inside the delete and its
    // by-reference captures are still alive.
    auto* object = new QObject;
    QObject::connect(object, &QObject::destroyed, [&] {
        trace = CurrentStackTrace();
        // Skip count 1 drops the innermost frame, so this trace has one line fewer and is
        // otherwise the same as the full one.
        traceSkipped = CurrentStackTrace(1);
    });
    delete object;
    EXPECT_TRUE(trace.contains(QStringLiteral("QObject::~QObject()"))) << trace.toStdString();
    const QStringList lines = trace.split(u'\n');
    const QStringList skipped = traceSkipped.split(u'\n');
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(skipped.size(), lines.size() - 1);
    EXPECT_EQ(lines.mid(1), skipped) << "only the innermost frame is skipped";
}

}  // namespace
}  // namespace vt
