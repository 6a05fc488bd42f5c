// Opening an exported file in the spreadsheet program: Calc with the Windows program's parameters
// when the office is installed, Unicode text with the import options Calc needs to read it without
// asking, the desktop's program for the file otherwise, a failed start reported; a launcher put in
// place replaces the system's. Programs that write down their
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

// Unicode text as the grid's text export writes it: UTF-16 little-endian after its byte-order mark.
QByteArray UnicodeText(const QString& AText)
{
    return QByteArrayLiteral("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(AText.utf16()), AText.size() * qsizetype(sizeof(char16_t)));
}

// The text of Calc's --infilter argument: the filter's name and its option tokens (LibreOffice's
// CSV filter options, position 1 at index 0), or nothing when AArg is no such argument.
struct TInFilter {
    QString Name;
    QStringList Tokens;
};
TInFilter InFilter(const QString& AArg)
{
    static const QString prefix = QStringLiteral("--infilter=");
    if (!AArg.startsWith(prefix))
        return {};
    const QString value = AArg.mid(prefix.size());
    const qsizetype colon = value.indexOf(u':');
    return {value.left(colon), value.mid(colon + 1).split(u',')};
}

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

// Calc gets what Excel knows of Unicode text without asking: tab-separated cells in UTF-16, here
// with Turkish numbers and dates as the program writes them, and ="..." cells that show their
// text; so no Text Import dialog comes up, whichever program the Windows program meant.
TEST_F(SpreadsheetLauncherTest, UnicodeTextReachesCalcWithItsImportOptionsInBothModes)
{
    SetSpreadsheetOffice(Office());
    const QString text = WriteFile(QStringLiteral("a b/Rapor1.txt"), UnicodeText(QStringLiteral("KOD\tAD\r\n=\"0012\"\tx\r\n")));
    const QString upper = WriteFile(QStringLiteral("Rapor2.TXT"), UnicodeText(QStringLiteral("KOD\r\n")));
    EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("scalc.exe"), QStringLiteral("-o ") + QuoteArgument(text)));
    EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("Excel.exe"), QuoteArgument(text)));
    EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("Excel.exe"), QuoteArgument(upper)));
    ASSERT_EQ(shell.Calls.size(), 3);
    const QList<QStringList> windows{{QStringLiteral("-o"), text}, {text}, {upper}};
    for (int i = 0; i < shell.Calls.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList args = SplitCommandLine(shell.Calls[i].Params);
        ASSERT_EQ(args.size(), windows[i].size() + 2) << shell.Calls[i].Params.toStdString();
        EXPECT_EQ(args[0], QStringLiteral("--calc"));
        EXPECT_EQ(args.mid(2), windows[i]);
        const TInFilter filter = InFilter(args[1]);
        EXPECT_EQ(filter.Name, QStringLiteral("Text - txt - csv (StarCalc)"));
        ASSERT_GE(filter.Tokens.size(), 13) << args[1].toStdString();
        const struct {
            int Position;
            const char* Value;
            const char* Meaning;
        } tokens[] = {
            {1, "9", "the tab is the only separator"},
            {2, "34", "the double quote delimits text"},
            {3, "65535", "UTF-16"},
            {4, "1", "read from the first line"},
            {5, "", "no column formats"},
            {6, "1055", "Turkish numbers and dates"},
            {7, "false", "a quoted cell is not forced to text"},
            {8, "true", "dates, times and amounts with thousands are values"},
            {11, "false", "blanks are kept"},
            {13, "true", "formulas are evaluated: a =\"...\" cell shows its text"},
        };
        for (const auto& token : tokens)
            EXPECT_EQ(filter.Tokens[token.Position - 1], QLatin1String(token.Value)) << token.Meaning;
    }
}

// Only Unicode text is told how to be read: a workbook, 8-bit or big-endian text, a file that
// is not there or is empty, and UTF-16 text under another name open as they did.
TEST_F(SpreadsheetLauncherTest, AnyOtherFileOpensWithoutImportOptions)
{
    SetSpreadsheetOffice(Office());
    const struct {
        const char* Name;
        const char* File;
        QByteArray Data;
        bool Written;
    } rows[] = {
        {"Workbook", "Rapor0.XLS", UnicodeText(QStringLiteral("KOD\r\n")), true},
        {"Utf8Text", "Rapor1.txt", QByteArrayLiteral("KOD\tAD\r\n"), true},
        {"Utf8TextWithMark", "Rapor2.txt", QByteArrayLiteral("\xEF\xBB\xBFKOD\tAD\r\n"), true},
        {"BigEndianText", "Rapor3.txt", QByteArrayLiteral("\xFE\xFF\0K\0O\0D"), true},
        {"Empty", "Rapor4.txt", QByteArray(), true},
        {"Missing", "Rapor5.txt", QByteArray(), false},
        {"Utf16Csv", "Rapor6.csv", UnicodeText(QStringLiteral("KOD\r\n")), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const QString file = row.Written ? WriteFile(QString::fromLatin1(row.File), row.Data) : Path(QString::fromLatin1(row.File));
        shell.Calls.clear();
        EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("scalc.exe"), QStringLiteral("-o ") + QuoteArgument(file)));
        EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("Excel.exe"), QuoteArgument(file)));
        ASSERT_EQ(shell.Calls.size(), 2);
        EXPECT_EQ(SplitCommandLine(shell.Calls[0].Params), (QStringList{QStringLiteral("--calc"), QStringLiteral("-o"), file}));
        EXPECT_EQ(SplitCommandLine(shell.Calls[1].Params), (QStringList{QStringLiteral("--calc"), file}));
    }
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

// The import options are one argument, their blanks and parentheses included, before the file.
TEST_F(SpreadsheetLauncherArgumentsTest, UnicodeTextGetsItsImportOptionsAsOneArgument)
{
    SetSpreadsheetOffice(Recorder(QStringLiteral("office/libreoffice")));
    for (const QString& base : Names) {
        const QString name = base.endsWith(QStringLiteral(".txt")) ? base : base + QStringLiteral(".txt");
        SCOPED_TRACE(name.toStdString());
        const QString absolute = QDir::cleanPath(Path(name));
        WriteFile(name, UnicodeText(QStringLiteral("KOD\tAD\r\n")));
        EXPECT_TRUE(SpreadsheetLauncher().Launch(QStringLiteral("scalc.exe"), QStringLiteral("-o ") + QuoteArgument(name)));
        QStringList args = Arguments(QStringLiteral("office"));
        ASSERT_EQ(args.size(), 4) << args.join(u'|').toStdString();
        EXPECT_EQ(InFilter(args[1]).Name, QStringLiteral("Text - txt - csv (StarCalc)"));
        EXPECT_EQ(InFilter(args[1]).Tokens.value(2), QStringLiteral("65535"));
        args.removeAt(1);
        EXPECT_EQ(args, (QStringList{QStringLiteral("--calc"), QStringLiteral("-o"), absolute}));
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
