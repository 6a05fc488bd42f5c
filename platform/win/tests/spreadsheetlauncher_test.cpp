// Opening an exported file in the spreadsheet program: Calc with the Windows program's parameters
// when the office is installed, the desktop's program for the file otherwise, a failed start
// reported; a launcher put in place replaces the system's.
#include "platform/win/spreadsheetlauncher.h"
#include "tests/support/recordingshell.h"
#include "tests/support/tempdir.h"

#include <QFile>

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

}  // namespace
}  // namespace vt::win
