#include "platform/rtl/exception.h"
#include "platform/win/process.h"
#include "platform/win/shellopen.h"
#include "platform/win/tests/winfixture.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace vt::win {
namespace {

// The installer's command line for a setup program, as it builds it.
const QString InstallerParameters = QStringLiteral(
    R"(/RUN=false /NOCANCEL /SILENT /MERGETASKS="!fbserver" /DIR="C:\Program Files\Tamrix 9")");

TEST(SplitCommandLine, FollowsTheWindowsRules)
{
    struct Row {
        const char* Name;
        const char* Parameters;
        QStringList Arguments;
    };
    const Row rows[] = {
        {"Empty", "", {}},
        {"OnlyBlanks", " \t ", {}},
        {"BlanksAndTabsSeparate", "  a\tb   c ", {"a", "b", "c"}},
        {"InstallerLine", R"(/RUN=false /NOCANCEL /SILENT /MERGETASKS="!fbserver" /DIR="C:\Program Files\Tamrix 9")",
         {"/RUN=false", "/NOCANCEL", "/SILENT", "/MERGETASKS=!fbserver", R"(/DIR=C:\Program Files\Tamrix 9)"}},
        {"QuotesJoinPartsOfOneArgument", R"(a"b c"d e)", {"ab cd", "e"}},
        {"EmptyQuotedArgument", R"(a "" b)", {"a", "", "b"}},
        {"DoubledQuoteInsideQuotes", R"("say ""hi"" now" x)", {R"(say "hi" now)", "x"}},
        {"BackslashesAloneStay", R"(C:\a\\b\ x)", {R"(C:\a\\b\)", "x"}},
        {"EvenBackslashesBeforeQuote", R"("a\\" b)", {R"(a\)", "b"}},
        {"OddBackslashesBeforeQuote", R"(a\"b c\\\"d)", {R"(a"b)", R"(c\"d)"}},
        // The Windows trap: a folder with a trailing backslash escapes its closing quote.
        {"TrailingBackslashEscapesTheQuote", R"(/DIR="C:\x\" /SILENT)", {R"(/DIR=C:\x" /SILENT)"}},
        {"UnterminatedQuoteRunsToTheEnd", R"(a "b c)", {"a", "b c"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SplitCommandLine(QString::fromUtf8(row.Parameters)), row.Arguments) << row.Name;
}

TEST(QuoteArgument, TheSplitGivesEveryNameBackAsOneArgument)
{
    struct Row {
        const char* Name;
        const char* Argument;
        const char* Quoted;  // by the Windows rules: 2n backslashes before a quote stand for n
    };
    const Row rows[] = {
        {"Plain", "/d/Rapor1.txt", R"("/d/Rapor1.txt")"},
        {"Empty", "", R"("")"},
        {"Blanks", "a b\tc", "\"a b\tc\""},
        {"Quote", R"(a" --norestore "b)", R"("a\" --norestore \"b")"},
        {"BackslashBeforeQuote", R"(a\"b)", R"("a\\\"b")"},
        {"TrailingBackslashes", R"(C:\x\\)", R"("C:\x\\\\")"},
        {"BackslashesElsewhereStay", R"(a\\b\ c)", R"("a\\b\ c")"},
        {"LeadingDash", "-o", R"("-o")"},
        {"QuotesOnly", R"("")", R"("\"\"")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const QString argument = QString::fromUtf8(row.Argument);
        EXPECT_EQ(QuoteArgument(argument), QString::fromUtf8(row.Quoted));
        // Alone and among other arguments, the split gives it back whole.
        EXPECT_EQ(SplitCommandLine(QuoteArgument(argument)), QStringList{argument});
        EXPECT_EQ(SplitCommandLine(QStringLiteral("-o ") + QuoteArgument(argument) + QStringLiteral(" x")),
                  (QStringList{QStringLiteral("-o"), argument, QStringLiteral("x")}));
    }
}

class Process : public test::TempDirTest {
protected:
    // A script as a download leaves it: no execute bit.
    QString Script(const QString& name, const QByteArray& text) const { return WriteFile(name, text); }
    QStringList Lines(const QString& name) const
    {
        QString text = QString::fromUtf8(ReadFile(Path(name)));
        if (text.endsWith(u'\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
};

TEST_F(Process, AWaitedProgramGetsExactlyTheArgumentsAndItsExitCode)
{
    const QString script = Script(QStringLiteral("setup dir/setup.exe"),
                                  test::ArgsScript(QStringLiteral("args.txt")) + "exit 7\n");
    ASSERT_FALSE(QFileInfo(script).isExecutable());
    EXPECT_EQ(RunAndWait(script, SplitCommandLine(InstallerParameters)), 7);
    EXPECT_EQ(Lines(QStringLiteral("setup dir/args.txt")),
              (QStringList{"/RUN=false", "/NOCANCEL", "/SILENT", "/MERGETASKS=!fbserver",
                           R"(/DIR=C:\Program Files\Tamrix 9)"}));
    EXPECT_TRUE(QFileInfo(script).permissions() & QFileDevice::ExeOwner) << "execute bit given";
}

TEST_F(Process, TheWaitKeepsTheEventLoopRunning)
{
    // The program ends only once the timer has fired: a wait that starves the event loop would
    // see it give up (exit 3) instead.
    const QString go = Path(QStringLiteral("go"));
    const QString script = Script(QStringLiteral("wait.sh"), "#!/bin/sh\n"
                                                             "i=0\n"
                                                             "while [ ! -e \"$1\" ]; do\n"
                                                             "  i=$((i+1)); [ $i -gt 1000 ] && exit 3\n"
                                                             "  sleep 0.01\n"
                                                             "done\n"
                                                             "exit 0\n");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 1)
            WriteFile(QStringLiteral("go"), "");
    });
    timer.start(5);
    EXPECT_EQ(RunAndWait(script, {go}), 0);
    EXPECT_GE(ticks, 1);
}

TEST_F(Process, ADetachedProgramRunsOnInItsOwnSession)
{
    // It waits for our "go", so it is surely still running when we look at it.
    const QString script = Script(QStringLiteral("bg.sh"), "#!/bin/sh\n"
                                                           "d=\"$(dirname \"$0\")\"\n"
                                                           "i=0\n"
                                                           "while [ ! -e \"$d/go\" ]; do\n"
                                                           "  i=$((i+1)); [ $i -gt 1000 ] && exit 3\n"
                                                           "  sleep 0.01\n"
                                                           "done\n"
                                                           "printf '%s\\n' \"$1\" > \"$d/done.part\"\n"
                                                           "mv \"$d/done.part\" \"$d/done\"\n");
    const qint64 pid = RunDetached(script, {QStringLiteral("a b")});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(getsid(pid_t(pid)), pid_t(pid)) << "leads a session of its own";
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("done")))) << "returned before the program ended";
    WriteFile(QStringLiteral("go"), "");
    ASSERT_TRUE(test::WaitForFile(Path(QStringLiteral("done"))));
    EXPECT_EQ(ReadFile(Path(QStringLiteral("done"))), "a b\n");
}

TEST_F(Process, AChildIsWaitedForAndEndedAlone)
{
    const QString waiter = Script(QStringLiteral("wait.sh"), "#!/bin/sh\nexec sleep 120\n");
    const QString quick = Script(QStringLiteral("quick.sh"), "#!/bin/sh\nexit 3\n");

    TChildProcess ended(quick, {});
    EXPECT_TRUE(ended.WaitForEnd(10000));
    EXPECT_EQ(ended.ExitCode(), 3);
    EXPECT_FALSE(ended.Running());

    TChildProcess bystander(waiter, {});
    TChildProcess child(waiter, {});
    EXPECT_TRUE(child.Running());
    EXPECT_FALSE(child.WaitForEnd(0));
    EXPECT_EQ(child.ExitCode(), -1);
    EXPECT_EQ(getsid(pid_t(child.Pid())), pid_t(child.Pid()));
    child.Kill();
    EXPECT_TRUE(child.WaitForEnd(10000));
    EXPECT_EQ(child.ExitCode(), 128 + SIGKILL);
    child.Kill();  // nothing left to end
    EXPECT_TRUE(bystander.Running()) << "only the child itself was ended";
    bystander.Kill();
    EXPECT_TRUE(bystander.WaitForEnd(10000));
    EXPECT_THROW(TChildProcess(Path(QStringLiteral("none.sh")), {}), EOSError);
}

TEST_F(Process, StartFailuresSayWhy)
{
    struct Row {
        const char* Name;
        const char* File;
        QByteArray Content;
        const char* MessagePart;
    };
    const Row rows[] = {
        {"ScriptWithoutShebang", "plain.sh", "echo hi\n", "must begin with a \"#!\" line"},
        {"WindowsProgram", "setup.exe", QByteArray("MZ\x90\x00", 4), "is a Windows program"},
        {"MissingInterpreter", "odd.sh", "#!/no/such/shell -e\necho\n", "The interpreter \"/no/such/shell\""},
        {"MissingFile", nullptr, {}, "The program file does not exist"},
    };
    for (const Row& row : rows) {
        const QString file = row.File ? Script(QLatin1String(row.File), row.Content) : Path(QStringLiteral("none.exe"));
        for (bool wait : {true, false}) {
            try {
                if (wait)
                    RunAndWait(file, {});
                else
                    RunDetached(file, {});
                ADD_FAILURE() << row.Name << " started";
            } catch (const EOSError& e) {
                EXPECT_TRUE(e.Message().contains(QLatin1String(row.MessagePart))) << row.Name << ": "
                                                                                   << qPrintable(e.Message());
            }
        }
    }
    EXPECT_THROW(RunAndWait(Path(), {}), EOSError) << "a folder";
    EXPECT_THROW(RunAndWait(QStringLiteral("no-such-program-of-tamrix"), {}), EOSError);
}

TEST_F(Process, AnExecuteBitThatCannotBeGivenIsReported)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may change any file";
    // A file of another owner that we may read but not run.
    const QString file = QStringLiteral("/etc/hostname");
    if (!QFileInfo(file).isReadable() || QFileInfo(file).isExecutable() || QFileInfo(file).ownerId() == getuid())
        GTEST_SKIP() << "no suitable foreign file";
    try {
        EnsureExecutable(file);
        ADD_FAILURE() << "no error";
    } catch (const EOSError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("execute permission cannot be set"))) << qPrintable(e.Message());
    }
}

TEST_F(Process, ShellOpenHandsTheTargetToTheOpener)
{
    const QString opener = Script(QStringLiteral("opener/open.sh"), test::ArgsScript(QStringLiteral("opened.txt")));
    const QString out = Path(QStringLiteral("opener/opened.txt"));
    SetShellOpener(opener);
    struct Row {
        const char* Name;
        QString Target;
        QString Passed;
    };
    const QString document = WriteFile(QStringLiteral("Kılavuz -1.pdf"), "%PDF");
    const Row rows[] = {
        {"WebAddress", "https://example.com/a b?x=1&y=\"2\"", "https://example.com/a b?x=1&y=\"2\""},
        {"MailAddress", "mailto:destek@example.com", "mailto:destek@example.com"},
        {"Document", document, document},
    };
    for (const Row& row : rows) {
        QFile::remove(out);
        ShellOpen(row.Target);
        ASSERT_TRUE(test::WaitForFile(out)) << row.Name;
        EXPECT_EQ(Lines(QStringLiteral("opener/opened.txt")), QStringList{row.Passed}) << row.Name;
    }
    EXPECT_THROW(ShellOpen(QStringLiteral("--help")), EOSError);
    EXPECT_THROW(ShellOpen(QString()), EOSError);

    SetShellOpener(QString());
    {
        test::TEnvGuard env("TAMRIX_OPENER", QStringLiteral("/opt/opener"));
        EXPECT_EQ(ShellOpener(), QStringLiteral("/opt/opener"));
    }
    if (!qEnvironmentVariableIsSet("TAMRIX_OPENER")) {
        EXPECT_EQ(ShellOpener(), QStringLiteral("xdg-open"));
    }
}

}  // namespace
}  // namespace vt::win
