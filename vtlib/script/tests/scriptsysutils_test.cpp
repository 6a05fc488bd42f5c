// The system utilities unit as a host's scripts see it: every routine called from one script, with
// the results Delphi's SysUtils gives under the program's Turkish format settings (decimal comma,
// thousands dot, dd.mm.yyyy dates); the values were checked against Free Pascal in Delphi mode
// with the same settings.
#include "hosttest.h"

#include "vtlib/script/scriptsysutils.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::HostTest;

// One row of expectations: a label, script statements, and the lines those statements must print.
struct TSysUtilsRow {
    const char* Name;
    const char* Code;  // statements that print the values below, in order
    // Holds one entry per Print in Code, in the same order, because ExpectRows joins all rows'
    // entries and pairs them with the output by position.
    QStringList Printed;
};

// Conversion rows, run under the Turkish settings.
const QList<TSysUtilsRow>& ConversionRows()
{
    // The rows store into the variables i, i64, f, c, b and d declared by ExpectRows. Some worked
    // values: '$1F' is read as hex 31; '1.5' fails because the decimal separator is a comma;
    // IncMonth from 31.01.2024 gives 29.02.2024 because 2024 is a leap year, while from 31.01.2023
    // it gives 28.02.2023.
    static const QList<TSysUtilsRow> rows = {
        {"ExtractFilePath, ExtractFileDir, ExtractFileName",
         "Print(ExtractFilePath('/a/b/c.txt')); Print(ExtractFileDir('/a/b/c.txt')); Print(ExtractFileName('/a/b/c.txt'));",
         {"/a/b/", "/a/b", "c.txt"}},
        {"ExtractFileExt", "Print('[' + ExtractFileExt('/a/b.x/c') + ']'); Print(ExtractFileExt('c.tar.gz'));", {"[]", ".gz"}},
        {"ChangeFileExt",
         "Print(ChangeFileExt('/a/c.txt', '.bak')); Print(ChangeFileExt('/a/c', '.bak')); Print(ChangeFileExt('/a/c.txt', ''));",
         {"/a/c.bak", "/a/c.bak", "/a/c"}},
        {"IncludeTrailingPathDelimiter and its old name",
         "Print(IncludeTrailingPathDelimiter('/a')); Print(IncludeTrailingPathDelimiter('/a/')); Print(IncludeTrailingBackslash('/a'));",
         {"/a/", "/a/", "/a/"}},
        {"ExcludeTrailingPathDelimiter and its old name",
         "Print(ExcludeTrailingPathDelimiter('/a/')); Print(ExcludeTrailingPathDelimiter('/a')); Print(ExcludeTrailingBackslash('/a/'));",
         {"/a", "/a", "/a"}},
        {"ExtractRelativePath", "Print(ExtractRelativePath('/a/b/', '/a/c/d.txt'));", {"../c/d.txt"}},
        {"IsPathDelimiter", "Print(IsPathDelimiter('/a/b', 3)); Print(IsPathDelimiter('/a/b', 2));", {"True", "False"}},
        {"ExpandFileName", "Print(ExpandFileName('/a/b/../c/./d.txt'));", {"/a/c/d.txt"}},
        {"TryStrToInt", "Print(TryStrToInt('$1F', i)); Print(i); Print(TryStrToInt(' -42', i)); Print(i); Print(TryStrToInt('12a', i));",
         {"True", "31", "True", "-42", "False"}},
        {"TryStrToInt64", "Print(TryStrToInt64('9000000000', i64)); Print(i64); Print(TryStrToInt64('9,5', i64));",
         {"True", "9000000000", "False"}},
        {"TryStrToFloat reads the decimal comma",
         "Print(TryStrToFloat('1,5', f)); Print(FloatToStr(f)); Print(TryStrToFloat('2,5E3', f)); Print(FloatToStr(f)); "
         "Print(TryStrToFloat('1.5', f));",
         {"True", "1,5", "True", "2500", "False"}},
        {"TryStrToCurr rounds to four decimals", "Print(TryStrToCurr('12,34567', c)); Print(CurrToStr(c));", {"True", "12,3457"}},
        {"TryStrToBool", "Print(TryStrToBool('true', b)); Print(b); Print(TryStrToBool('evet', b));", {"True", "True", "False"}},
        {"StrToBoolDef and StrToCurrDef",
         "Print(StrToBoolDef('evet', True)); Print(StrToBoolDef('0', True)); Print(CurrToStr(StrToCurrDef('x', 2.5))); "
         "Print(CurrToStr(StrToCurrDef('7,25', 0)));",
         {"True", "False", "2,5", "7,25"}},
        {"FloatToStrF in its five formats",
         "Print(FloatToStrF(1234567.891, ffNumber, 15, 2)); Print(FloatToStrF(1234.5, ffFixed, 15, 2)); "
         "Print(FloatToStrF(-0.125, ffFixed, 15, 2)); Print(FloatToStrF(0.00012345, ffGeneral, 3, 0)); "
         "Print(FloatToStrF(1234567, ffGeneral, 4, 0)); "
         "Print(FloatToStrF(1234.5, ffExponent, 4, 2)); Print(FloatToStrF(-1234.5, ffCurrency, 15, 2));",
         {"1.234.567,89", "1234,50", "-0,13", "0,000123", "1,235E6", "1,235E+03", "-₺1.234,50"}},
        {"CurrToStrF and FormatCurr", "Print(CurrToStrF(1234.5, ffNumber, 2)); Print(FormatCurr('#,##0.00', 1234.5));",
         {"1.234,50", "1.234,50"}},
        {"TryStrToDate, TryStrToTime, TryStrToDateTime",
         "Print(TryStrToDate('29.02.2023', d)); Print(TryStrToDate('28.02.2023', d)); Print(DateToStr(d)); "
         "Print(TryStrToTime('13:45', d)); Print(FormatDateTime('hh:nn', d)); "
         "Print(TryStrToDateTime('28.02.2023 13:45', d)); Print(FormatDateTime('dd.mm.yyyy hh:nn', d));",
         {"False", "True", "28.02.2023", "True", "13:45", "True", "28.02.2023 13:45"}},
        {"StrToDateDef, StrToTimeDef, StrToDateTimeDef",
         "Print(DateToStr(StrToDateDef('x', EncodeDate(2000, 1, 2)))); Print(FormatDateTime('hh:nn', StrToTimeDef('x', 0.5))); "
         "Print(FormatDateTime('dd.mm.yyyy hh:nn', StrToDateTimeDef('03.04.2005 06:07', 0)));",
         {"02.01.2000", "12:00", "03.04.2005 06:07"}},
        {"IncMonth keeps the day where it can",
         "Print(DateToStr(IncMonth(EncodeDate(2024, 1, 31), 1))); Print(DateToStr(IncMonth(EncodeDate(2023, 1, 31)))); "
         "Print(DateToStr(IncMonth(EncodeDate(2024, 3, 31), -13))); "
         "Print(FormatDateTime('dd.mm.yyyy hh:nn', IncMonth(EncodeDate(2024, 5, 15) + 0.75, 14)));",
         {"29.02.2024", "28.02.2023", "28.02.2023", "15.07.2025 18:00"}},
        {"CurrentYear", "Print(CurrentYear = YearOf(Date));", {"True"}},
        {"ReplaceTime and ReplaceDate",
         "d := EncodeDate(2020, 5, 6) + EncodeTime(10, 0, 0, 0); ReplaceTime(d, EncodeTime(1, 2, 3, 0)); "
         "Print(FormatDateTime('dd.mm.yyyy hh:nn:ss', d)); "
         "d := EncodeDate(2020, 5, 6) + EncodeTime(10, 0, 0, 0); ReplaceDate(d, EncodeDate(2021, 7, 8)); "
         "Print(FormatDateTime('dd.mm.yyyy hh:nn:ss', d));",
         {"06.05.2020 01:02:03", "08.07.2021 10:00:00"}},
    };
    // The list is built once, and EverySystemUtilityIsCalledByTheTests reads it too.
    return rows;
}

// Runs the rows' statements in one script procedure and compares what they print.
void ExpectRows(const QList<TSysUtilsRow>& ARows, std::unique_ptr<test::TTestHost> AHost, const QString& AFolder = QString())
{
    // One variable of each type the rows use as a var argument; a row whose code names any other
    // variable will not compile.
    QString script = QStringLiteral(
        "procedure Run;\nvar i: Integer; i64: Int64; f: Extended; c: Currency; b: Boolean; d: TDateTime; s: string;\nbegin\n");
    // All rows' expected lines in one flat list, in row order.
    QStringList expected;
    // Runs parallel to expected, so a mismatch at index i can be reported with its row's label.
    QStringList names;
    for (const TSysUtilsRow& row : ARows) {
        // %DIR% is replaced by AFolder; with the default empty folder it would become nothing, and
        // the conversion rows do not use it.
        script += QStringLiteral("  %1\n").arg(QString::fromUtf8(row.Code).replace(QStringLiteral("%DIR%"), AFolder));
        for (const QString& item : row.Printed) {
            expected << item;
            names << QString::fromLatin1(row.Name);
        }
    }
    // Closes the single procedure Run that holds every row's statements.
    script += QStringLiteral("end;\n");
    // The host is owned here and is destroyed when this function returns.
    AHost->Compile(script);
    AHost->Run(QStringLiteral("Run"));
    // If the number of lines differs, the positions below would not line up, so the comparison
    // stops here and shows the whole output joined with '|'.
    ASSERT_EQ(AHost->Out.size(), expected.size()) << AHost->Out.join(u'|').toStdString();
    // Each printed line is compared with the expected line at the same index, and a failure names
    // that line's row.
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(AHost->Out[i], expected[i]) << names[i].toStdString();
}

TEST_F(HostTest, SystemUtilitiesConvertNamesNumbersAndDatesAsDelphiDoes)
{
    // Runs every conversion row in one script on a new host.
    ExpectRows(ConversionRows(), NewHost());
}

// Runs the file and folder rows inside a folder of their own, replacing %DIR% with it.
TEST_F(HostTest, SystemUtilitiesWorkOnFilesAndFolders)
{
    // The folder is made first, so rows that create or test paths under it start from a folder
    // that exists.
    const QString folder = Path(QStringLiteral("su"));
    QDir().mkpath(folder);
    // The SetCurrentDir row changes the process's current directory, so the old one is saved here.
    const QString saved = QDir::currentPath();
    // The rows run in order and build on each other: k is created and the second CreateDir fails
    // because k exists; a.txt is written, renamed to b.txt, and deleted, so the second DeleteFile
    // fails. FileAge must give a time within a day of Now.
    const QList<TSysUtilsRow> rows = {
        {"ForceDirectories and DirectoryExists",
         "Print(DirectoryExists('%DIR%/x/y')); Print(ForceDirectories('%DIR%/x/y')); Print(DirectoryExists('%DIR%/x/y'));",
         {"False", "True", "True"}},
        {"CreateDir and RemoveDir",
         "Print(CreateDir('%DIR%/k')); Print(CreateDir('%DIR%/k')); Print(RemoveDir('%DIR%/k')); Print(DirectoryExists('%DIR%/k'));",
         {"True", "False", "True", "False"}},
        {"FileExists, FileAge, RenameFile, DeleteFile",
         "StringSaveToFile('x', '%DIR%/a.txt'); Print(FileExists('%DIR%/a.txt')); Print(FileExists('%DIR%/x')); "
         "Print(FileAge('%DIR%/a.txt', d)); Print(Abs(d - Now) < 1); "
         "Print(RenameFile('%DIR%/a.txt', '%DIR%/b.txt')); Print(FileExists('%DIR%/a.txt')); "
         "Print(DeleteFile('%DIR%/b.txt')); Print(FileExists('%DIR%/b.txt')); Print(DeleteFile('%DIR%/b.txt'));",
         {"True", "False", "True", "True", "True", "False", "True", "False", "False"}},
        {"SetCurrentDir and GetCurrentDir",
         "Print(SetCurrentDir('%DIR%/x')); Print(GetCurrentDir); Print(ExpandFileName('y/z.txt'));",
         {"True", folder + QStringLiteral("/x"), folder + QStringLiteral("/x/y/z.txt")}},
    };
    // The last row's ExpandFileName('y/z.txt') resolves against the directory that SetCurrentDir
    // just set, giving folder/x/y/z.txt.
    ExpectRows(rows, NewHost(), folder);
    // An ASSERT inside ExpectRows returns only from that function, so the directory is restored
    // here even when a row fails.
    QDir::setCurrent(saved);
}

// Fails for any routine in ScriptSysUtilsHeaders whose name does not appear as a call in either
// test's row code.
TEST_F(HostTest, EverySystemUtilityIsCalledByTheTests)
{
    QString calls;
    // The conversion rows are read directly, but the file rows are local to their test, so their
    // names are listed by hand below.
    for (const TSysUtilsRow& row : ConversionRows())
        calls += QString::fromUtf8(row.Code);
    // Each listed name is followed by a space, so the name + ' ' test below finds it.
    calls += QStringLiteral("ForceDirectories DirectoryExists CreateDir RemoveDir FileExists FileAge RenameFile DeleteFile "
                            "SetCurrentDir GetCurrentDir ");
    for (const QString& header : ScriptSysUtilsHeaders()) {
        // From the second word on, the text is cut at the first '(', ':' or ';'. For example
        // "function CurrentYear: Integer;" gives "CurrentYear".
        const QString name = header.section(u' ', 1).section(u'(', 0, 0).section(u':', 0, 0).section(u';', 0, 0);
        // Accepts the name followed by '(', a space or ';', which covers calls with arguments as
        // well as bare calls such as "CurrentYear =".
        EXPECT_TRUE(calls.contains(name + u'(') || calls.contains(name + u' ') || calls.contains(name + u';'))
            << name.toStdString() << " is not called";
    }
}

}  // namespace
}  // namespace vt
