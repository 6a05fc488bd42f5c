// Opening an exported file in the spreadsheet program: Calc with the Windows program's parameters
// when the office is installed, the desktop's program for the file otherwise, a failed start
// reported; a launcher put in place replaces the system's. Programs that write down their
// arguments stand in for the office and the desktop's opener, so that what a file name with
// quotes, backslashes or a leading "-" arrives as is seen as the started program sees it.
#include "platform/win/process.h"
#include "platform/win/shellopen.h"
#include "platform/win/spreadsheetlauncher.h"
#include "platform/win/tests/winfixture.h"
#include "tests/support/recordingshell.h"
#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace vt::win {
namespace {

class SpreadsheetLauncherTest : public test::TempDirTest {
protected:
    void TearDown() override { SetSpreadsheetOffice(QString()); }

    // An office program that exists (the recording shell starts nothing).
    QString Office() const
    {
        const QString file = WriteFile(QStringLiteral("office/libreoffice"), "#!/bin/sh\n");
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        return file;
    }

    test::TRecordingShell shell;
};

TEST_F(SpreadsheetLauncherTest, CalcGetsTheWindowsParametersAfterItsOwnSwitch)
{
    const QString office = Office();
    SetSpreadsheetOffice(office);
    EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("scalc.exe"), QStringLiteral(R"(-o "/d/a b1.txt")")));
    EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("Excel.exe"), QStringLiteral(R"("/d/a b0.XLS")")));
    ASSERT_EQ(shell.Calls.size(), 2);
    EXPECT_TRUE(shell.Calls[0].IsExecute);
    EXPECT_EQ(shell.Calls[0].File, office);
    EXPECT_EQ(shell.Calls[0].Params, QStringLiteral(R"(--calc -o "/d/a b1.txt")"));
    EXPECT_FALSE(shell.Calls[0].Wait);
    EXPECT_EQ(shell.Calls[1].Params, QStringLiteral(R"(--calc "/d/a b0.XLS")"));

    // A program that cannot be started is reported.
    shell.ExecuteResult = -1;
    EXPECT_FALSE(SpreadsheetLauncher().Launch(QStringLiteral("Excel.exe"), QStringLiteral(R"("/d/x.txt")")));
}

TEST_F(SpreadsheetLauncherTest, WithoutTheOfficeTheDesktopOpensTheFile)
{
    SetSpreadsheetOffice(Path(QStringLiteral("no-office-here")));
    EXPECT_EQ(SpreadsheetOffice(), QString());
    EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("scalc.exe"), QStringLiteral(R"(-o "/d/a b1.txt")")));
    ASSERT_EQ(shell.Calls.size(), 1);
    EXPECT_FALSE(shell.Calls[0].IsExecute);
    EXPECT_TRUE(shell.Calls[0].IsDocument);
    EXPECT_EQ(shell.Calls[0].Verb, QStringLiteral("open"));
    EXPECT_EQ(shell.Calls[0].File, QStringLiteral("/d/a b1.txt"));
    EXPECT_EQ(shell.Calls[0].Params, QString());

    shell.ShellResult = false;
    EXPECT_FALSE(SpreadsheetLauncher().Launch(QStringLiteral("Excel.exe"), QStringLiteral(R"("/d/x.txt")")));
    // No file named: nothing is started.
    EXPECT_FALSE(SpreadsheetLauncher().Launch(QStringLiteral("Excel.exe"), QString()));
    EXPECT_EQ(shell.Calls.size(), 2);
}

TEST_F(SpreadsheetLauncherTest, ALauncherPutInPlaceTakesEveryOpen)
{
    struct TCounting : TSpreadsheetLauncher {
        bool Launch(const QString& AProgram, const QString& AParams) override
        {
            Seen.append(AProgram + u' ' + AParams);
            return true;
        }
        QStringList Seen;
    } counting;
    EXPECT_EQ(SetSpreadsheetLauncher(&counting), nullptr);
    EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("Excel.exe"), QStringLiteral("\"f\"")));
    EXPECT_EQ(SetSpreadsheetLauncher(nullptr), &counting);
    EXPECT_EQ(counting.Seen, QStringList{QStringLiteral("Excel.exe \"f\"")});
    EXPECT_TRUE(shell.Calls.isEmpty());
}

class SpreadsheetLauncherArgumentsTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        Old = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(Old);
        SetSpreadsheetOffice(QString());
        SetShellOpener(QString());
        TempDirTest::TearDown();
    }

    // A program that writes each argument it gets as a line of "<its folder>/args.txt".
    QString Recorder(const QString& AName) const
    {
        const QString file = WriteFile(AName, test::ArgsScript(QStringLiteral("args.txt")));
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        return file;
    }
    // The arguments the recorder in AFolder got, once it has written them; it is ready for the
    // next start then.
    QStringList Arguments(const QString& AFolder) const
    {
        const QString list = Path(AFolder + QStringLiteral("/args.txt"));
        if (!test::WaitForFile(list))
            return {QStringLiteral("(not started)")};
        QString text = QString::fromUtf8(ReadFile(list));
        QFile::remove(list);
        text.chop(1);
        return text.split(u'\n');
    }

    // Exported files whose names hold what a Linux name may: the names are made relative to the
    // current folder, so that a leading "-" stays where it is.
    const QStringList Names{QStringLiteral(R"(a" --norestore "macro:///Standard.Module1.Main" "b/Rapor1.txt)"),
                            QStringLiteral(R"(x\"y\/Rapor1.txt)"), QStringLiteral(R"(-n/Rapor1.txt)"),
                            QStringLiteral(R"(-o)"), QStringLiteral(R"(c d\)")};
    QString Old;
};

TEST_F(SpreadsheetLauncherArgumentsTest, CalcGetsEachFileAsOneAbsoluteArgument)
{
    SetSpreadsheetOffice(Recorder(QStringLiteral("office/libreoffice")));
    for (const QString& name : Names) {
        SCOPED_TRACE(name.toStdString());
        const QString absolute = QDir::cleanPath(Path(name));
        EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("scalc.exe"), QStringLiteral("-o ") + QuoteArgument(name)));
        EXPECT_EQ(Arguments(QStringLiteral("office")), (QStringList{QStringLiteral("--calc"), QStringLiteral("-o"), absolute}));
        EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("Excel.exe"), QuoteArgument(absolute)));
        EXPECT_EQ(Arguments(QStringLiteral("office")), (QStringList{QStringLiteral("--calc"), absolute}));
    }
}

TEST_F(SpreadsheetLauncherArgumentsTest, WithoutTheOfficeTheOpenerGetsEachFileWhole)
{
    SetSpreadsheetOffice(Path(QStringLiteral("no-office-here")));
    SetShellOpener(Recorder(QStringLiteral("opener/xdg-open")));
    for (const QString& name : Names) {
        SCOPED_TRACE(name.toStdString());
        const QString absolute = QDir::cleanPath(Path(name));
        WriteFile(name, "KOD\tAD\r\n");
        EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("scalc.exe"), QStringLiteral("-o ") + QuoteArgument(name)));
        EXPECT_EQ(Arguments(QStringLiteral("opener")), QStringList{absolute});
    }
}

}  // namespace
}  // namespace vt::win
