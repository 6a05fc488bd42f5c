// The program family: running copies counted from a process folder, the debug output line, the
// shell's open and compiled help as the shell runner records them, and what the help viewer is
// started with as it sees it.
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/core/base/debugtrace.h"

#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/win/tests/winfixture.h"
#include "tests/support/recordingshell.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::TRecordingShell;

class ProgramTest : public test::GenelTest {
protected:
    // A process folder as the kernel shows one: its "exe" link, or only its command line.
    void Process(const QString& APid, const QString& AExe, const QByteArray& ACmdline = {})
    {
        QDir().mkpath(Path(u"proc/"_s + APid));
        if (!AExe.isEmpty())
            QFile::link(AExe, Path(u"proc/%1/exe"_s.arg(APid)));
        if (!ACmdline.isEmpty())
            WriteFile(u"proc/%1/cmdline"_s.arg(APid), ACmdline);
    }
};

TEST_F(ProgramTest, CountsProcessesByExecutableNameWithoutRegardToCase)
{
    Process(u"101"_s, u"/opt/tamrix/SmsServer.exe"_s);
    Process(u"102"_s, u"/usr/bin/smsserver.exe (deleted)"_s);
    // Another user's process: no readable link, the command line names it (a Windows path too).
    Process(u"103"_s, QString(), QByteArrayLiteral("C:\\Tamrix\\SMSSERVER.EXE\0-q\0"));
    Process(u"104"_s, u"/usr/bin/other"_s, QByteArrayLiteral("smsserver.exe\0"));
    Process(u"105"_s, QString());  // a kernel thread: no program
    Process(u"0"_s, u"/x/smsserver.exe"_s);
    Process(u"self"_s, u"/x/smsserver.exe"_s);
    QDir().mkpath(Path(u"proc/sys"_s));

    EXPECT_EQ(genel::CalisanProgramSay(u"smsserver.exe"_s, Path(u"proc"_s)), 3);
    EXPECT_EQ(genel::CalisanProgramSay(u"other"_s, Path(u"proc"_s)), 1);
    EXPECT_EQ(genel::CalisanProgramSay(u"smsserver"_s, Path(u"proc"_s)), 0);
    EXPECT_EQ(genel::CalisanProgramSay(QString(), Path(u"proc"_s)), 0);
    EXPECT_EQ(genel::CalisanProgramSay(u"other"_s, Path(u"no-such-folder"_s)), 0);
}

TEST_F(ProgramTest, CountsThisVeryProgramAmongTheSystemsProcesses)
{
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_GE(Genel->CalisanProgramSay(self), 1);
    EXPECT_GE(Genel->CalisanProgramSay(self.toLower()), 1);
    EXPECT_EQ(Genel->CalisanProgramSay(QString()), 0);
    EXPECT_EQ(Genel->GetTerServExeCount(), 0);
}

TEST_F(ProgramTest, ARestartStartsTheProgramAgainAndEndsThisProcessAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TRecordingShell shell;
            shell.OnCall = [](const TRecordingShell::TCall& ACall) {
                std::fprintf(stderr, "%s %s [%s]\n", qPrintable(ACall.Verb), qPrintable(ACall.File),
                             qPrintable(ACall.Params));
            };
            Genel->ApplicationRestart();
        },
        // The child runs the test anew, in a scratch folder of its own.
        ::testing::ExitedWithCode(0), "open /[^ ]*/VELTROSA/Tamrix9/program \\[\\]\n$");
}

TEST_F(ProgramTest, OutputStringSendsTheProgramNameAndTheText)
{
    QStringList seen;
    SetDebugOutputSink([&seen](const QString& S) { seen.append(S); });
    Genel->OutputString(u"bağlantı kuruldu"_s);
    SetDebugOutputSink({});
    EXPECT_EQ(seen, QStringList{u"program - bağlantı kuruldu"_s});
}

TEST_F(ProgramTest, ShellExecOpensWithTheShellAndTellsWhetherItStarted)
{
    TRecordingShell shell;
    EXPECT_TRUE(Genel->ShellExec(u"/data/fatura.pdf"_s, u"/p"_s));
    shell.ShellResult = false;
    EXPECT_FALSE(Genel->ShellExec(u"https://example.com"_s));
    ASSERT_EQ(shell.Calls.size(), 2);
    EXPECT_EQ(shell.Calls[0].Verb, "open");
    EXPECT_EQ(shell.Calls[0].File, "/data/fatura.pdf");
    EXPECT_EQ(shell.Calls[0].Params, "/p");
    EXPECT_EQ(shell.Calls[0].Show, win::swShowNormal);
    EXPECT_FALSE(shell.Calls[0].Wait);
    EXPECT_EQ(shell.Calls[1].Params, "");
}

TEST_F(ProgramTest, CompiledHelpOpensTheFormsTopicOrTheWholeFile)
{
    TRecordingShell shell;
    vcl::TForm form;
    TStringList topics;
    topics.Add(u"TFaturaF=fatura.htm"_s);
    topics.Add(u"%1=giris.htm"_s.arg(vcl::ClassName(&form)));

    EXPECT_TRUE(Genel->RunCHMFile(u"/yardim/Tamrix.chm"_s, &form, &topics));
    topics.Clear();
    EXPECT_TRUE(Genel->RunCHMFile(u"/yardim/Tamrix.chm"_s, &form, &topics));
    EXPECT_TRUE(Genel->RunCHMFile(u"/yardim/Tamrix.chm"_s, nullptr, &topics));

    ASSERT_EQ(shell.Calls.size(), 3);
    EXPECT_EQ(shell.Calls[0].File, "hh");
    EXPECT_EQ(shell.Calls[0].Params, "\"/yardim/Tamrix.chm::/giris.htm\"");
    EXPECT_EQ(shell.Calls[1].File, "hh");
    EXPECT_EQ(shell.Calls[1].Params, "\"/yardim/Tamrix.chm::/\"");
    EXPECT_EQ(shell.Calls[2].File, "/yardim/Tamrix.chm");
    EXPECT_EQ(shell.Calls[2].Params, "");
    // The viewer is a program; the help file alone is a document, opened and never run.
    EXPECT_FALSE(shell.Calls[0].IsDocument);
    EXPECT_TRUE(shell.Calls[2].IsDocument);
}

TEST_F(ProgramTest, TheHelpViewerGetsFileAndTopicAsOneArgumentWhateverTheyHold)
{
    // "hh" of the search path writes down each argument it gets.
    const QString hh = WriteFile(u"bin/hh"_s, test::ArgsScript(u"args.txt"_s));
    QFile::setPermissions(hh, QFile::permissions(hh) | QFileDevice::ExeOwner);
    const test::TEnvGuard path("PATH", Path(u"bin"_s) + u':' + qEnvironmentVariable("PATH"));
    vcl::TForm form;
    struct Row {
        const char* Name;
        QString Chm;
        QString Topic;
        QString Argument;
    };
    const QString yard = Path(u"yard\" --evil-option"_s);
    const Row rows[] = {
        {"QuoteInTheFileName", yard, u"giris.htm"_s, yard + u"::/giris.htm"_s},
        {"BackslashBeforeAQuote", u"/y/a\\\"b.chm"_s, u"t\\"_s, u"/y/a\\\"b.chm::/t\\"_s},
        {"QuoteAndBlankInTheTopic", u"/y/T.chm"_s, u"a\" b.htm"_s, u"/y/T.chm::/a\" b.htm"_s},
        // A relative name that would read as an option goes as a name of the current folder.
        {"LeadingDash", u"-yardim.chm"_s, u"giris.htm"_s, u"./-yardim.chm::/giris.htm"_s},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TStringList topics;
        topics.Add(vcl::ClassName(&form) + u'=' + row.Topic);
        EXPECT_TRUE(Genel->RunCHMFile(row.Chm, &form, &topics));
        const QString list = Path(u"bin/args.txt"_s);
        ASSERT_TRUE(test::WaitForFile(list));
        EXPECT_EQ(QString::fromUtf8(ReadFile(list)), row.Argument + u'\n');
        QFile::remove(list);
    }
}

}  // namespace
}  // namespace vt
