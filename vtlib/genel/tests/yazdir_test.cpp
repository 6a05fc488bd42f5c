// The printing family against a print service of the test's own: lp and lpstat scripts first in
// PATH that keep a queue in files, so that the calls, the queue watch and the debug line are seen.
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/core/base/debugtrace.h"

#include "platform/win/printers.h"
#include "platform/win/tests/winfixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// Puts scripted lpstat and lp commands first in PATH for each test and collects every debug line
// in Debug, so the printing calls can be checked from the scripts' log files.
class YazdirTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first: Path and WriteFile, used below, belong to it.
        test::GenelTest::SetUp();
        // lpstat: -d the "default" file, -e the "printers" file, -o the "queue" file, which empties
        // after each look (the printer took the job). lp: logs its arguments, queues a job unless
        // "refuse" exists (then fails as for an unknown printer).
        Executable(u"cups/lpstat"_s, "#!/bin/sh\n"
                                     "d=\"$(dirname \"$0\")\"\n"
                                     "echo \"$*\" >> \"$d/lpstat.log\"\n"
                                     "case \"$1\" in\n"
                                     "  -d) if [ -f \"$d/default\" ]; then echo \"system default destination: $(cat \"$d/default\")\";\n"
                                     "      else echo 'no system default destination'; fi ;;\n"
                                     "  -e) [ -f \"$d/printers\" ] && cat \"$d/printers\" ;;\n"
                                     "  -o) [ -f \"$d/queue\" ] && cat \"$d/queue\"; : > \"$d/queue\" ;;\n"
                                     "esac\n"
                                     "exit 0\n");
        // Each call writes its arguments as one line in lp.log, each followed by '|'. $2 is the
        // printer after -d, so a queued job appears once in lpstat -o as "<printer>-1 user 1024".
        Executable(u"cups/lp"_s, "#!/bin/sh\n"
                                 "d=\"$(dirname \"$0\")\"\n"
                                 "for a in \"$@\"; do printf '%s|' \"$a\"; done >> \"$d/lp.log\"; echo >> \"$d/lp.log\"\n"
                                 "[ -f \"$d/refuse\" ] && { echo 'lp: The printer or class does not exist.' >&2; exit 1; }\n"
                                 "echo \"$2-1 user 1024\" >> \"$d/queue\"\n"
                                 "echo \"request id is $2-1 (1 file(s))\"\n");
        // The guard restores PATH when it is reset in TearDown.
        FPath.emplace("PATH", Path(u"cups"_s) + u":"_s + qEnvironmentVariable("PATH"));
        SetDebugOutputSink([this](const QString& S) { Debug.append(S); });
    }
    void TearDown() override
    {
        // The sink is cleared first because its lambda captures this, and the fixture goes away
        // after TearDown.
        SetDebugOutputSink({});
        FPath.reset();
        test::GenelTest::TearDown();
    }

    // Writes the script and adds the owner's execute bit, so the shell can run it from PATH;
    // returns the file's path.
    QString Executable(const QString& name, const QByteArray& text) const
    {
        const QString file = WriteFile(name, text);
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        return file;
    }
    QStringList LpCalls() const
    {
        // One entry per lp call. Skipping empty parts keeps the newline after the last call from
        // adding an entry.
        return QString::fromUtf8(ReadFile(Path(u"cups/lp.log"_s))).split(u'\n', Qt::SkipEmptyParts);
    }

    QStringList Debug;

private:
    std::optional<test::TEnvGuard> FPath;
};

// The file name holds a blank, so the expected log line also checks that the path reaches lp as
// one argument after "--".
TEST_F(YazdirTest, APdfGoesToTheDefaultPrinterAndTheQueueIsWatched)
{
    WriteFile(u"cups/default"_s, "Muhasebe_HP\n");
    WriteFile(u"cups/printers"_s, "Diger\nMuhasebe_HP\n");
    const QString pdf = WriteFile(u"fatura 1.pdf"_s, "%PDF-1.4 data");

    EXPECT_TRUE(Genel->PDFYazdir(pdf, 5000));
    EXPECT_EQ(LpCalls(), QStringList{u"-d|Muhasebe_HP|--|%1|"_s.arg(pdf)});
    ASSERT_EQ(Debug.size(), 1);
    // The path is escaped because it holds characters such as '.' that a regular expression would
    // read as patterns.
    EXPECT_TRUE(QRegularExpression(u"^program - PDFYazdir : %1 \\| Muhasebe_HP \\| lp \\| calistirma \\d+ ms \\| "
                                   u"kuyruk \\d+ ms$"_s.arg(QRegularExpression::escape(pdf)))
                    .match(Debug.first())
                    .hasMatch())
        << Debug.first().toStdString();
}

// With no default printer, the first line of lpstat -e is used: "Depo" of "Depo\nKasa".
TEST_F(YazdirTest, WithoutADefaultTheFirstPrinterTakesIt)
{
    WriteFile(u"cups/printers"_s, "Depo\nKasa\n");
    EXPECT_EQ(win::DefaultPrinter(), "");
    EXPECT_EQ(win::Printers(), (QStringList{u"Depo"_s, u"Kasa"_s}));
    EXPECT_TRUE(Genel->PDFYazdir(WriteFile(u"a.pdf"_s, "%PDF"), 1000));
    EXPECT_EQ(LpCalls(), QStringList{u"-d|Depo|--|%1|"_s.arg(Path(u"a.pdf"_s))});
}

TEST_F(YazdirTest, TheWaitForTheFileKeepsTheWindowsWorking)
{
    WriteFile(u"cups/default"_s, "P\n");
    const QString pdf = Path(u"late.pdf"_s);
    // The file is written by an event of the main thread while the print waits for it.
    QTimer::singleShot(150, [this] { WriteFile(u"late.pdf"_s, "%PDF late"); });
    EXPECT_TRUE(Genel->PDFYazdir(pdf, 1000));
    EXPECT_EQ(LpCalls().size(), 1);
}

TEST_F(YazdirTest, NothingPrintsWithoutANameAPrinterOrWhenLpRefuses)
{
    const QString pdf = WriteFile(u"b.pdf"_s, "%PDF");
    // A name of only blanks fails before lp is run, as does a missing printer; the log is still
    // empty after both.
    EXPECT_FALSE(Genel->PDFYazdir(u"  "_s, 1000));
    EXPECT_FALSE(Genel->PDFYazdir(pdf, 1000)) << "no printer at all";
    EXPECT_TRUE(LpCalls().isEmpty());

    WriteFile(u"cups/default"_s, "Yok\n");
    WriteFile(u"cups/refuse"_s, "");
    // lp runs once but fails, so the call returns false; none of the three failures writes a debug
    // line.
    EXPECT_FALSE(Genel->PDFYazdir(pdf, 1000));
    EXPECT_EQ(LpCalls().size(), 1);
    EXPECT_TRUE(Debug.isEmpty());
}

TEST_F(YazdirTest, ARawFileGoesToTheNamedOrCurrentPrinterWithItsErrorCode)
{
    const QString file = WriteFile(u"etiket.prn"_s, "^XA^FDTest^FS^XZ");
    // SpoolFile returns an error code: ENODEV with no printer at all, ENOENT for a missing file,
    // and lp's exit status 1 when it refuses.
    EXPECT_EQ(Genel->SpoolFile(file, QString()), ENODEV) << "no printer";
    EXPECT_EQ(Genel->SpoolFile(file, u"Zebra"_s), 0);
    WriteFile(u"cups/default"_s, "Kasa\n");
    EXPECT_EQ(Genel->SpoolFile(file, QString()), 0);
    EXPECT_EQ(Genel->SpoolFile(Path(u"missing.prn"_s), u"Zebra"_s), ENOENT);
    WriteFile(u"cups/refuse"_s, "");
    EXPECT_EQ(Genel->SpoolFile(file, u"Zebra"_s), 1);
    // Three lines for five calls: the calls with no printer and with a missing file never reach
    // lp. An empty name takes the default printer, "Kasa".
    EXPECT_EQ(LpCalls(), (QStringList{u"-d|Zebra|-o|raw|--|%1|"_s.arg(file), u"-d|Kasa|-o|raw|--|%1|"_s.arg(file),
                                      u"-d|Zebra|-o|raw|--|%1|"_s.arg(file)}));
}

}  // namespace
}  // namespace vt
