// The data grid's exports: the text file byte for byte (leading zeros, quotes, "||", line breaks
// in cells, time stamps as two cells, the password line, "₺", and what the spreadsheet would
// compute kept as text), the numbered names, the XLS export's automation calls, the XML, HTML and
// mail texts, the progress bar, the walk that gives the data set back, and the failures.

#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/ivtgridsheet.h"
#include "vtlib/controls/vtgridexport.h"
#include "vtlib/controls/vtprogress.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/column.h"
#include "platform/vcl/form.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/win/spreadsheetlauncher.h"
#include "tests/support/lockedfolder.h"
#include "tests/support/recordingshell.h"
#include "vtlib/core/crypto/utils_cipher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace vt {
namespace {

// An unreadable or missing file gives an empty array, so the byte comparisons in the tests fail on
// it instead of the read throwing.
QByteArray ReadAll(const QString& AFileName)
{
    QFile file(AFileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A text file as the export writes it: UTF-16 LE with its mark, every line ending in CR LF.
QByteArray Utf16File(const QStringList& ALines)
{
    QString text;
    for (const QString& line : ALines)
        text += line + QStringLiteral("\r\n");
    // The mark comes first, then each UTF-16 code unit's two bytes copied as they lie in memory.
    // On a little-endian host the line "A" becomes FF FE 41 00 0D 00 0A 00.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

QByteArray Utf8File(const QStringList& ALines)
{
    QString text;
    for (const QString& line : ALines)
        text += line + QStringLiteral("\r\n");
    // The UTF-8 mark EF BB BF goes before the text. The XML and HTML exports are compared against
    // files built this way, every line ending in CR LF.
    return "\xEF\xBB\xBF" + text.toUtf8();
}

// Records what the spreadsheet program is told.
class TRecordingSheet : public IVtGridSheet {
public:
    // Holds references to the fixture's call list and array, so the fixture must outlive every
    // sheet the factory makes. Each override appends one line in the form the tests spell out in
    // their expected lists.
    explicit TRecordingSheet(QStringList& ACalls, QList<QList<Variant>>& AArray) : FCalls(ACalls), FArray(AArray) {}
    void AddWorkBook() override { FCalls.append(QStringLiteral("WorkBooks.Add")); }
    void SetCellValue(int ARow, int ACol, const Variant& AValue) override
    {
        FCalls.append(QStringLiteral("Cells(%1, %2).Value := %3").arg(ARow).arg(ACol).arg(AValue.ToString()));
    }
    void SetCellBold(int ARow, int ACol, bool AValue) override
    {
        FCalls.append(QStringLiteral("Cells(%1, %2).Font.Bold := %3").arg(ARow).arg(ACol).arg(AValue ? "True" : "False"));
    }
    void SetCellHorizontalAlignment(int ARow, int ACol, int AValue) override
    {
        FCalls.append(QStringLiteral("Cells(%1, %2).HorizontalAlignment := %3").arg(ARow).arg(ACol).arg(AValue));
    }
    void SetColumnNumberFormat(int ACol, const QString& AFormat) override
    {
        FCalls.append(QStringLiteral("Columns(%1).NumberFormat := '%2'").arg(ACol).arg(AFormat));
    }
    void SetRangeValue(const QString& AFirst, const QString& ALast, const QList<QList<Variant>>& AValues) override
    {
        // Only the last array passed is kept, which is enough because each export writes its
        // records in a single range.
        FCalls.append(QStringLiteral("Range(%1, %2).Value := array").arg(AFirst, ALast));
        FArray = AValues;
    }
    void AutoFitColumn(int ACol) override { FCalls.append(QStringLiteral("Columns(%1).AutoFit").arg(ACol)); }
    void SaveAs(const QString& AFileName) override
    {
        // " over a file" is added when a file of that name already exists, so a test can tell
        // whether the export removed the old file first. Three bytes are then written so that the
        // saved file exists afterwards.
        FCalls.append(QStringLiteral("SaveAs(%1)%2").arg(AFileName, QFile::exists(AFileName) ? " over a file" : ""));
        QFile file(AFileName);
        if (file.open(QIODevice::WriteOnly))
            file.write("xls");
    }
    void Close() override { FCalls.append(QStringLiteral("Close")); }
    void Quit() override { FCalls.append(QStringLiteral("Quit")); }

private:
    QStringList& FCalls;
    QList<QList<Variant>>& FArray;
};

class TRecordingLauncher : public win::TSpreadsheetLauncher {
public:
    // Installs itself as the global launcher and gives the previous one back in the destructor. As
    // a fixture member it covers exactly one test.
    TRecordingLauncher() { FPrevious = win::SetSpreadsheetLauncher(this); }
    ~TRecordingLauncher() override { win::SetSpreadsheetLauncher(FPrevious); }
    bool Launch(const QString& AProgram, const QString& AParams) override
    {
        // Program and parameters are joined by one space, so an expected entry reads like a
        // command line, e.g. "scalc.exe -o \"...\"".
        Calls.append(AProgram + u' ' + AParams);
        // A test sets Result to false to make the launch fail.
        return Result;
    }
    QStringList Calls;
    bool Result = true;

private:
    win::TSpreadsheetLauncher* FPrevious = nullptr;
};

class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake's user and its translation of "Tarihi" are set before any export reads them.
        fake.User = QStringLiteral("ADMIN");
        fake.Translations.insert(QStringLiteral("Tarihi"), QStringLiteral("Tarihi"));
        // Returns the field pointer that AddField gives back, so a caller can set a size or
        // display format right where the field is made.
        const auto add = [&](std::unique_ptr<db::TField> field, const char* name) {
            field->SetFieldName(QString::fromLatin1(name));
            return table.AddField(std::move(field));
        };
        add(std::make_unique<db::TStringField>(), "KOD")->SetSize(20);
        add(std::make_unique<db::TWideStringField>(), "AD")->SetSize(40);
        // The display format is what gives the expected "-5,00", "0,00" and "1.234,50" in the text
        // file and "0,00" as the XLS column format.
        auto* tutar = static_cast<db::TFloatField*>(add(std::make_unique<db::TFloatField>(), "TUTAR"));
        tutar->SetDisplayFormat(QStringLiteral("#,##0.00;-#,##0.00"));
        add(std::make_unique<db::TMemoField>(), "NOTLAR");
        add(std::make_unique<db::TSQLTimeStampField>(), "ZAMAN");
        add(std::make_unique<db::TSQLTimeStampField>(), "OZELALANTANIM_T");
        add(std::make_unique<db::TIntegerField>(), "GIZLI");
        table.CreateDataSet();
        // Four records. Only the first has both time stamps, the third has only ZAMAN, and the
        // second and fourth have neither. The first and second are also the ones the other tests
        // edit.
        Append("007", "Ali \"Usta\"", -5, "satır1\r\nsatır2", EncodeDateTime(2024, 3, 5, 14, 30, 0, 0),
               EncodeDateTime(2024, 1, 2, 9, 15, 0, 0));
        Append("12", "a||b", 0, "x\ry\nz", 0, 0);
        Append("=HYPERLINK(1)", "@x", 3, "=cmd", EncodeDateTime(2023, 12, 31, 8, 5, 0, 0), 0);
        Append("0||1", "₺ 5 <b>", 1234.5, "a\tb", 0, 0);
        // The cursor goes back to the first record so the fixture starts every test from it.
        table.First();
        source.SetDataSet(&table);

        grid = new TVTRXDBGrid(&form);
        grid->setObjectName(QStringLiteral("Grid1"));
        vcl::SetOwner(grid, &form);
        // Seven columns, of which GIZLI is hidden below, so every export shows six.
        for (const char* name : {"KOD", "AD", "TUTAR", "NOTLAR", "ZAMAN", "OZELALANTANIM_T", "GIZLI"})
            grid->Columns()->Add()->SetFieldName(QString::fromLatin1(name));
        Column("ZAMAN")->Title()->SetCaption(QStringLiteral("Kayıt Tarihi"));
        Column("AD")->Title()->SetCaption(QStringLiteral("Adı Soyadı"));
        Column("GIZLI")->SetVisible(false);
        grid->SetDataSource(&source);
        grid->SetVtGenel1(&fake);
        // The "out" folder does not exist yet, so the exports must create it. BadInputEndsCleanly
        // relies on it staying absent or empty when nothing is exported.
        base = dir.filePath(QStringLiteral("out/Rapor"));
        // Each export asks the factory for a new sheet; every sheet made records into the same
        // fixture lists. TearDown clears the factory so no later code reaches these lists.
        SetVtGridSheetFactory([this] { return std::make_unique<TRecordingSheet>(sheetCalls, sheetArray); });
    }
    void TearDown() override { SetVtGridSheetFactory({}); }

    void Append(const char* AKod, const char* AAd, double ATutar, const char* ANot, TDateTime AZaman, TDateTime AOzel)
    {
        table.Append();
        table.FieldByName(QStringLiteral("KOD"))->SetAsString(QString::fromUtf8(AKod));
        table.FieldByName(QStringLiteral("AD"))->SetAsString(QString::fromUtf8(AAd));
        table.FieldByName(QStringLiteral("TUTAR"))->SetAsFloat(ATutar);
        table.FieldByName(QStringLiteral("NOTLAR"))->SetAsString(QString::fromUtf8(ANot));
        // A zero or negative time leaves the field null, which the tests expect as empty cells, a
        // null array entry or an empty display text.
        if (AZaman > 0)
            table.FieldByName(QStringLiteral("ZAMAN"))->SetAsDateTime(AZaman);
        if (AOzel > 0)
            table.FieldByName(QStringLiteral("OZELALANTANIM_T"))->SetAsDateTime(AOzel);
        // GIZLI gets a value in every record, so its absence from the exports comes from the
        // hidden column and not from missing data.
        table.FieldByName(QStringLiteral("GIZLI"))->SetAsInteger(1);
        table.Post();
    }
    // Returns the first column bound to the field, or null when none is. Where several columns
    // show KOD, only the first is found.
    vcl::TColumn* Column(const char* AField) const
    {
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            if (grid->Columns()->Items(i)->FieldName() == QLatin1String(AField))
                return grid->Columns()->Items(i);
        return nullptr;
    }
    QString Ozel(int ARecNo)
    {
        // Moves the table's current record, so the tests call this either before an export or
        // after it has finished.
        table.SetRecNo(ARecNo);
        return table.FieldByName(QStringLiteral("OZELALANTANIM_T"))->DisplayText();
    }
    // The header of the plain text file.
    QString Header() const
    {
        // Seven header cells for six shown columns. The ZAMAN column gives both "Kayıt Tarihi" and
        // "Kayıt Saati", while the custom OZELALANTANIM_T stamp stays one cell.
        return QStringLiteral("KOD\tAdı Soyadı\tTUTAR\tNOTLAR\tKayıt Tarihi\tKayıt Saati\tOZELALANTANIM_T");
    }

    // Members are built in this order and destroyed in reverse. The fake needs the folder's path,
    // so it follows dir. The form, which owns the grid, is destroyed before the source and table
    // it points to.
    QTemporaryDir dir;
    test::TFakeVtGenel fake{dir.path()};
    test::TFakeVtGenelScope scope{fake};
    db::TMemTable table;
    db::TDataSource source;
    vcl::TForm form;
    TVTRXDBGrid* grid = nullptr;
    QString base;
    QStringList sheetCalls;
    QList<QList<Variant>> sheetArray;
    // Built after the sheet lists and destroyed before them, it is the launcher in place for the
    // whole test.
    TRecordingLauncher launcher;
    test::TRecordingShell shell;
};

TEST_F(GridExportTest, TheTextFileIsWrittenCellByCellAsTheSpreadsheetReadsIt)
{
    const QString o1 = Ozel(1);
    const QString o2 = Ozel(2);
    // Without a display text for the custom stamp, the first record's last cell would be empty and
    // could not show that the stamp stays one cell.
    ASSERT_FALSE(o1.isEmpty());
    grid->ExcelAktar(base, 0, 3, QString());
    // The numbering of text files starts at 1.
    const QString file = base + QStringLiteral("1.txt");
    EXPECT_EQ(ReadAll(file),
              Utf16File({Header(),
                         // Leading zeros in the ="..." form; quotes dropped; the memo's line break a
                         // space; the time stamp as date and time cells; a custom one stays one cell.
                         QStringLiteral("=\"007\"\tAli Usta\t-5,00\tsatır1 satır2\t05.03.2024\t14:30\t") + o1,
                         // "||" stands for a quote; every kind of line break is one space; an empty
                         // time stamp is two empty cells; a text that would read as a number stays
                         // text.
                         QStringLiteral("=\"12\"\ta\"b\t0,00\tx y z\t\t\t") + o2,
                         // What the spreadsheet would compute stays text, in text and memo cells.
                         QStringLiteral("=\"=HYPERLINK(1)\"\t=\"@x\"\t3,00\t=\"=cmd\"\t31.12.2023\t08:05\t"),
                         // Inside the text form a quote is doubled; "₺" is written "TL".
                         QStringLiteral("=\"0\"\"1\"\tTL 5 <b>\t1.234,50\ta b\t\t\t")}));
    // Mode 3 starts the office program with "-o" and the quoted file name, once per export.
    EXPECT_EQ(launcher.Calls, QStringList{QStringLiteral("scalc.exe -o \"%1\"").arg(file)});

    // The file is not held: the next export writes it again; Excel's open has no switch.
    grid->ExcelAktar(base, 0, 1, QString());
    // No lock file stands beside Rapor1.txt, so the second export takes the same name instead of
    // moving on to Rapor2.txt.
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("2.txt")));
    EXPECT_EQ(launcher.Calls.last(), QStringLiteral("Excel.exe \"%1\"").arg(file));
}

TEST_F(GridExportTest, WithAPasswordEveryCellIsEncipheredAndTheFirstLineCarriesTheCheck)
{
    const QString password = QStringLiteral("gizli");
    // A value whose cipher text starts with "+": the spreadsheet would take it for a formula.
    QString plus;
    // Tries up to 5000 values for one whose cipher text starts with "+". The ASSERT below fails
    // the test if none is found.
    for (int i = 0; i < 5000 && plus.isEmpty(); ++i) {
        const QString candidate = QStringLiteral("k%1").arg(i);
        if (TUtils::MadSifrele(candidate, password).startsWith(u'+'))
            plus = candidate;
    }
    ASSERT_FALSE(plus.isEmpty());
    table.First();
    table.Edit();
    // The value goes into AD of the first record, the row checked below.
    table.FieldByName(QStringLiteral("AD"))->SetAsString(plus);
    table.Post();

    grid->ExcelAktar(base, 0, 1, password);
    const QByteArray bytes = ReadAll(base + QStringLiteral("1.txt"));
    // Skips the two-byte mark and counts code units as half the remaining bytes.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A header, four records and the empty piece after the last CR LF.
    ASSERT_EQ(lines.size(), 6);
    // The header line gets two extra cells: the enciphered constant and a fixed last cell.
    EXPECT_EQ(lines[0], Header() + u'\t' + TUtils::MadSifrele(QStringLiteral("VELTROSA"), password) +
                            QStringLiteral("\tRUNEL??483"));
    // Strips the ="..." wrapper only. A quote doubled inside it is not undone, so it reaches the
    // decipher as it stands.
    const auto plain = [&](QString ACell) {
        if (ACell.startsWith(QStringLiteral("=\"")))
            ACell = ACell.mid(2).chopped(1);
        return TUtils::MadSifreCoz(ACell, password);
    };
    const QStringList first = lines[1].split(u'\t');
    // The time stamp's two cells are enciphered as one.
    ASSERT_EQ(first.size(), 6);
    // The ="..." form is built before enciphering, with its quotes written "||".
    EXPECT_EQ(plain(first[0]), QStringLiteral("=||007||"));
    // The cipher text starting with "+" is wrapped in the text form, so the spreadsheet does not
    // compute it.
    EXPECT_TRUE(first[1].startsWith(QStringLiteral("=\"+"))) << first[1].toStdString();
    EXPECT_EQ(plain(first[1]), plus);
    EXPECT_EQ(plain(first[2]), QStringLiteral("-5,00"));
    // The memo is enciphered with its CR LF kept, unlike the plain export, which writes a space.
    EXPECT_EQ(plain(first[3]), QStringLiteral("satır1\r\nsatır2"));
    EXPECT_EQ(plain(first[4]), QStringLiteral("05.03.2024\t14:30"));
    // In the second record, "a||b" is enciphered as it stands instead of turning its bars into a
    // quote, so no written cell shows a bar.
    for (const QString& cell : lines[2].split(u'\t'))
        EXPECT_FALSE(cell.contains(u'|')) << cell.toStdString();
    EXPECT_EQ(plain(lines[2].split(u'\t')[1]), QStringLiteral("a||b"));
}

TEST_F(GridExportTest, NumberedNamesMovePastAFileThatCannotBeWritten)
{
    // A folder named Rapor1.txt cannot be opened as a file, so the export must move on to
    // Rapor2.txt.
    QDir().mkpath(base + QStringLiteral("1.txt"));  // a folder where the first file would be
    grid->ExcelAktar(base, 0, 3, QString());
    EXPECT_TRUE(QFile::exists(base + QStringLiteral("2.txt")));
    EXPECT_EQ(launcher.Calls, QStringList{QStringLiteral("scalc.exe -o \"%1\"").arg(base + QStringLiteral("2.txt"))});

    // A folder where nothing can be made: the search stops with an error that names it.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    test::TLockedFolder lock(locked);
    // Some machines, for example when run with rights that ignore permissions, cannot lock a
    // folder; the rest of the test then means nothing.
    if (!lock.Locked())
        GTEST_SKIP() << "this machine cannot lock a folder";
    try {
        grid->ExcelAktar(locked + QStringLiteral("/Rapor"), 0, 3, QString());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(locked)) << e.Message().toStdString();
    }
    // The failed export launched nothing; the single entry is the Rapor2.txt launch above.
    EXPECT_EQ(launcher.Calls.size(), 1);
}

TEST_F(GridExportTest, NumberedNamesPassOverAFileCalcHoldsOpen)
{
    // Calc holds Rapor1.txt open: it has put its lock file beside it and keeps the file unlocked.
    grid->ExcelAktar(base, 0, 3, QString());
    const QString first = base + QStringLiteral("1.txt");
    const QByteArray shown = ReadAll(first);
    // Calc's lock file is named ".~lock." plus the file name plus "#", beside the file. Its
    // presence alone marks Rapor1.txt as held.
    const QString lockFile = QFileInfo(first).dir().filePath(QStringLiteral(".~lock.Rapor1.txt#"));
    {
        QFile lock(lockFile);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("Calc");
    }
    table.First();
    table.Edit();
    // The new name lets the second file be told apart from the first by "\tYeni\t".
    table.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Yeni"));
    table.Post();
    grid->ExcelAktar(base, 0, 3, QString());
    const QString second = base + QStringLiteral("2.txt");
    EXPECT_EQ(ReadAll(first), shown);
    const QByteArray written = ReadAll(second);
    ASSERT_TRUE(written.startsWith(Utf16File({Header()})));
    // The mark is read as a U+FEFF character at the start, which does not disturb the search.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(written.constData()), written.size() / 2)
                    .contains(QStringLiteral("\tYeni\t")));
    EXPECT_EQ(launcher.Calls.last(), QStringLiteral("scalc.exe -o \"%1\"").arg(second));

    // Once Calc lets it go, the first name is free again.
    ASSERT_TRUE(QFile::remove(lockFile));
    grid->ExcelAktar(base, 0, 3, QString());
    EXPECT_EQ(launcher.Calls.last(), QStringLiteral("scalc.exe -o \"%1\"").arg(first));
    // Rapor1.txt is rewritten with the changed record, so its bytes now differ from the first
    // export's.
    EXPECT_NE(ReadAll(first), shown);
}

TEST_F(GridExportTest, AFailedLaunchIsReportedAndTheFileStays)
{
    launcher.Result = false;
    // A launcher that returns false makes ExcelAktar throw after the file is written.
    EXPECT_THROW(grid->ExcelAktar(base, 0, 1, QString()), Exception);
    EXPECT_TRUE(QFile::exists(base + QStringLiteral("1.txt")));
}

TEST_F(GridExportTest, TheXlsWorkbookGetsItsCallsArrayFormatsRangeAndName)
{
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    // XLS names are numbered from 0. An empty file stands under the first name before the export.
    const QString file = base + QStringLiteral("0.XLS");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    grid->ExcelAktar(base, 0, 2, QString());
    QStringList expected{QStringLiteral("WorkBooks.Add")};
    // Six captions, as GIZLI is hidden. ZAMAN keeps one column here, unlike in the text file.
    const QStringList captions{"KOD", "Adı Soyadı", "TUTAR", "NOTLAR", "Kayıt Tarihi", "OZELALANTANIM_T"};
    for (int c = 1; c <= captions.size(); ++c) {
        expected << QStringLiteral("Cells(1, %1).Value := %2").arg(c).arg(captions[c - 1])
                 << QStringLiteral("Cells(1, %1).Font.Bold := True").arg(c)
                 << QStringLiteral("Cells(1, %1).HorizontalAlignment := -4108").arg(c);
        // Only TUTAR, the third column, has a display format; it becomes "0,00" by
        // VtGridXlsNumberFormat.
        if (c == 3)
            expected << QStringLiteral("Columns(3).NumberFormat := '0,00'");
    }
    // Six columns end in F; four records under the title row fill rows 2 to 5.
    expected << QStringLiteral("Range(A2, F5).Value := array");
    for (int c = 1; c <= captions.size(); ++c)
        expected << QStringLiteral("Columns(%1).AutoFit").arg(c);
    // The old file is gone before the workbook is saved over its name.
    expected << QStringLiteral("SaveAs(%1)").arg(file) << QStringLiteral("Close") << QStringLiteral("Quit");
    EXPECT_EQ(sheetCalls, expected);
    EXPECT_EQ(launcher.Calls, QStringList{QStringLiteral("Excel.exe \"%1\"").arg(file)});

    ASSERT_EQ(sheetArray.size(), 4);
    // Numbers other than zero reach the sheet, negative ones included; zero stays empty.
    EXPECT_EQ(sheetArray[0][2].ToDouble(), -5);
    EXPECT_TRUE(sheetArray[1][2].IsEmpty());
    EXPECT_EQ(sheetArray[2][2].ToDouble(), 3);
    EXPECT_EQ(sheetArray[0][0].ToString(), QStringLiteral("007"));
    EXPECT_EQ(sheetArray[0][3].ToString(), QStringLiteral("satır1\r\nsatır2"));
    // The time stamp reaches the sheet as its date-time number, not as display text.
    EXPECT_EQ(sheetArray[0][4].ToDouble(), EncodeDateTime(2024, 3, 5, 14, 30, 0, 0));
    EXPECT_TRUE(sheetArray[1][4].IsNull());
}

TEST_F(GridExportTest, XlsNumberFormatsAndColumnNamesBeyondZ)
{
    struct TRow {
        const char* DisplayFormat;
        const char* Expected;
    };
    // Each pair is a display format and the sheet format it should give. An empty result means the
    // column gets no format, as with "0.".
    for (const TRow& row : {TRow{"#,##0.00;-#,##0.00", "0,00"}, TRow{"#,##0.00", "0,"}, TRow{"0.###;(0.###)", "0,###"},
                            TRow{"", ""}, TRow{"#,##0", "0,"}, TRow{"0.", ""}})
        EXPECT_EQ(VtGridXlsNumberFormat(QString::fromLatin1(row.DisplayFormat)), QString::fromLatin1(row.Expected))
            << row.DisplayFormat;
    EXPECT_EQ(VtGridColumnLetters(1), "A");
    EXPECT_EQ(VtGridColumnLetters(26), "Z");
    // 27 = 1×26 + 1, so the letters are A then A. 703 = 26×26 + 26 + 1 gives AAA.
    EXPECT_EQ(VtGridColumnLetters(27), "AA");
    EXPECT_EQ(VtGridColumnLetters(28), "AB");
    EXPECT_EQ(VtGridColumnLetters(703), "AAA");

    // 28 shown columns: the range ends in column AB.
    for (int i = 0; i < 22; ++i)
        grid->Columns()->Add()->SetFieldName(QStringLiteral("KOD"));
    // Mode 0 also goes through the sheet and saves under the 0.XLS name.
    grid->ExcelAktar(base, 0, 0, QString());
    EXPECT_TRUE(sheetCalls.contains(QStringLiteral("Range(A2, AB5).Value := array")));
    ASSERT_EQ(sheetArray.size(), 4);
    EXPECT_EQ(sheetArray[0].size(), 28);

    // Without records no range is written over the titles.
    sheetCalls.clear();
    // With every record deleted, the workbook gets titles only but is still saved under the same
    // name.
    while (!table.IsEmpty())
        table.Delete();
    grid->ExcelAktar(base, 0, 0, QString());
    EXPECT_TRUE(sheetCalls.filter(QStringLiteral("Range")).isEmpty());
    EXPECT_TRUE(sheetCalls.contains(QStringLiteral("SaveAs(%1)").arg(base + QStringLiteral("0.XLS"))));
}

TEST_F(GridExportTest, WithoutAutomationTheXlsExportSaysSoAndWritesNothing)
{
    // Clearing the factory leaves no spreadsheet to automate. The export must fail before making a
    // progress bar, a file or a launch, and must leave the controls enabled.
    SetVtGridSheetFactory({});
    vcl::TsStatusBar bar(&form);
    grid->SetStatusBar(&bar);
    try {
        grid->ExcelAktar(base, 0, 2, QString());
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("XLS"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(bar.findChildren<TVTProgress*>().isEmpty());
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("0.XLS")));
    EXPECT_TRUE(launcher.Calls.isEmpty());
    EXPECT_FALSE(table.ControlsDisabled());
}

TEST_F(GridExportTest, TheXmlFileHoldsEveryValueInItsOwnCdata)
{
    table.SetRecNo(2);
    table.Edit();
    // The second record's AD holds "]]>", which cannot stand inside one CDATA section.
    table.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("a]]>b"));
    table.Post();
    grid->ExportToXML(base);
    const QString file = base + QStringLiteral(".xml");
    const QByteArray bytes = ReadAll(file);
    const QStringList expectedStart{
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"), QStringLiteral("<ROWS>"),
        QStringLiteral("<ROW>"), QStringLiteral("<KOD><![CDATA[007]]></KOD>"),
        QStringLiteral("<AD><![CDATA[Ali \"Usta\"]]></AD>"), QStringLiteral("<TUTAR><![CDATA[-5,00]]></TUTAR>"),
        QStringLiteral("<NOTLAR><![CDATA[satır1\r\nsatır2]]></NOTLAR>"),
        QStringLiteral("<ZAMAN><![CDATA[%1]]></ZAMAN>").arg([&] {
            table.SetRecNo(1);
            return table.FieldByName(QStringLiteral("ZAMAN"))->DisplayText();
        }())};
    EXPECT_TRUE(bytes.startsWith(Utf8File(expectedStart))) << bytes.left(400).toStdString();
    EXPECT_TRUE(bytes.endsWith("</ROW>\r\n</ROWS>\r\n"));
    // "a]]>b" is split as "a]]" closed by "]]>", then a new section holding ">b". A reader joins
    // them back into "a]]>b".
    EXPECT_TRUE(bytes.contains("<AD><![CDATA[a]]]]><![CDATA[>b]]></AD>"));

    // A reader gets the values back whole.
    QXmlStreamReader xml(bytes);
    QStringList names;
    while (!xml.atEnd()) {
        // Collects the text of each AD element, one per record, in order.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"AD")
            names.append(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(names, (QStringList{"Ali \"Usta\"", "a]]>b", "@x", "₺ 5 <b>"}));
    // The file is handed to the shell once, as a document to open with the verb "open" and no
    // parameters.
    ASSERT_EQ(shell.Calls.size(), 1);
    EXPECT_TRUE(shell.Calls[0].IsDocument);
    EXPECT_EQ(shell.Calls[0].Verb, QStringLiteral("open"));
    EXPECT_EQ(shell.Calls[0].File, file);
    EXPECT_EQ(shell.Calls[0].Params, QString());
}

TEST_F(GridExportTest, TheXmlFileLeavesOutWhatXmlDoesNotAllow)
{
    table.SetRecNo(2);
    table.Edit();
    // A control character and the two noncharacters U+FFFE and U+FFFF, none of which XML allows.
    table.FieldByName(QStringLiteral("AD"))->SetAsString(QString::fromUtf16(u"a\u0001b\uFFFEc\uFFFF"));
    table.Post();
    grid->ExportToXML(base);
    QXmlStreamReader xml(ReadAll(base + QStringLiteral(".xml")));
    QStringList names;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"AD")
            names.append(xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(names, (QStringList{"Ali \"Usta\"", "abc", "@x", "₺ 5 <b>"}));
}

TEST_F(GridExportTest, TheHtmlPageAndTheMailTextEscapeWhatTheyShow)
{
    // AD is centred; TUTAR's right alignment in the expected rows is not set here.
    Column("AD")->SetAlignment(vcl::taCenter);
    grid->HTMLAktar(base);
    const QByteArray bytes = ReadAll(base + QStringLiteral(".html"));
    // Read after the export, so moving the cursor does not affect the page. Spaces become "&nbsp"
    // without a semicolon, as in the page.
    const QString z1 = [&] {
        table.SetRecNo(1);
        return table.FieldByName(QStringLiteral("ZAMAN"))->DisplayText().replace(u' ', QStringLiteral("&nbsp"));
    }();
    const QStringList head{
        QStringLiteral("<HTML>"),
        QStringLiteral(R"(<STYLE TYPE="TEXT/CSS"> TD {HEIGHT:12PX;FONT-FAMILY:TAHOMA;FONT-SIZE:12PX;BORDER-RIGHT:#000000 1px Solid;BORDER-BOTTOM:#000000 1px Solid}  .ALIGNRIGHT {TEXT-ALIGN : RIGHT} .ALIGNCENTER {TEXT-ALIGN:CENTER} </STYLE>)"),
        QStringLiteral("<title>Rapor</title>"), QStringLiteral("<BODY>"),
        QStringLiteral(R"(<TABLE BORDER= "0" CELLSPACING="0" CELLPADDING="3" style="BORDER-LEFT:#000000 1px Solid;BORDER-TOP:#000000 1px Solid">)"),
        QStringLiteral(R"(<TR style="BACKGROUND=silver; color:black"><TD><strong>KOD</strong></TD><TD><strong>Adı&nbspSoyadı</strong></TD><TD><strong>TUTAR</strong></TD><TD><strong>NOTLAR</strong></TD><TD><strong>Kayıt&nbspTarihi</strong></TD><TD><strong>OZELALANTANIM_T</strong></TD></TR>)"),
        QStringLiteral("<TR><TD>007</TD><TD class=ALIGNCENTER>Ali&nbspUsta</TD><TD class=ALIGNRIGHT>-5,00</TD>"
                       "<TD>satır1\r\nsatır2</TD><TD>%1</TD><TD>%2</TD></TR>")
            .arg(z1, QString(Ozel(1)).replace(u' ', QStringLiteral("&nbsp")))};
    EXPECT_TRUE(bytes.startsWith(Utf8File(head))) << bytes.left(900).toStdString();
    // Markup in a value is text; empty cells hold a blank.
    EXPECT_TRUE(bytes.contains("<TR><TD>0||1</TD><TD class=ALIGNCENTER>₺&nbsp5&nbsp&lt;b&gt;</TD><TD class=ALIGNRIGHT>"
                               "1.234,50</TD><TD>a&nbspb</TD><TD>&nbsp</TD><TD>&nbsp</TD></TR>\r\n"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.endsWith("</TABLE>\r\n</BODY> </HTML>\r\n"));
    ASSERT_EQ(shell.Calls.size(), 1);
    EXPECT_TRUE(shell.Calls[0].IsDocument);
    EXPECT_EQ(shell.Calls[0].File, base + QStringLiteral(".html"));

    // The mail text uses inline lowercase styles, keeps spaces, follows each value with a space
    // and escapes quotes as &quot;.
    const QString mail = grid->MailHTMLAktar();
    const QString td = QStringLiteral(
        "height:12px;font-family:Tahoma;font-size:12px;border-right:#000000 1px solid;border-bottom:#000000 1px solid\">");
    EXPECT_TRUE(mail.startsWith(QStringLiteral("<html>\r\n<title>Rapor</title>\r\n<body>\r\n") +
                                QStringLiteral(R"(<table border= "0" cellspacing="0" cellpadding="3" style="border-left:#000000 1px solid;border-top:#000000 1px solid">)") +
                                QStringLiteral("\r\n<tr style=\"background: silver; color:black;font-weight: bold\"><td style=\"") +
                                td + QStringLiteral("KOD</td><td style=\"") + td + QStringLiteral("Adı Soyadı</td>")))
        << mail.left(600).toStdString();
    // Spaces stay; quotes and markup are escaped; the alignment is the column's.
    EXPECT_TRUE(mail.contains(QStringLiteral("<tr><td style=\"") + td + QStringLiteral("007 </td><td style=\"text-align:center;") +
                              td + QStringLiteral("Ali &quot;Usta&quot; </td><td style=\"text-align:right;") + td +
                              QStringLiteral("-5,00 </td>")))
        << mail.toStdString();
    EXPECT_TRUE(mail.contains(QStringLiteral("₺ 5 &lt;b&gt; </td>")));
    // An empty cell holds only the trailing space.
    EXPECT_TRUE(mail.contains(QStringLiteral("<td style=\"") + td + QStringLiteral(" </td></tr>\r\n")));
    EXPECT_TRUE(mail.endsWith(QStringLiteral("</tr>\r\n</table></body> </html>\r\n")));
    // The mail text is only returned, so the shell's single call is still the page's.
    EXPECT_EQ(shell.Calls.size(), 1);
}

TEST_F(GridExportTest, TheWalkGivesTheDataSetBackAndTheProgressShowsOnTheStatusBar)
{
    // The bar's size fixes the expected progress geometry: x 230, width 700 - 232, height 24 - 2.
    form.resize(700, 400);
    vcl::TsStatusBar bar(&form);
    bar.setGeometry(0, 370, 700, 24);
    // The panels' texts must survive the progress bar shown over them.
    bar.Panels()->Add()->SetText(QStringLiteral("Hazır"));
    bar.Panels()->Add()->SetText(QStringLiteral("4"));
    grid->SetStatusBar(&bar);
    int scrolls = 0;
    table.AfterScroll = [&](db::TDataSet&) { ++scrolls; };
    QList<double> positions;
    // Seen while the walk runs: the bar, and the data set as the walk holds it.
    table.FieldByName(QStringLiteral("KOD"))->OnGetText = [&](db::TField& AField, QString& AText, bool) {
        AText = AField.AsString();
        const QList<TVTProgress*> bars = bar.findChildren<TVTProgress*>();
        ASSERT_EQ(bars.size(), 1);
        TVTProgress* progress = bars.first();
        EXPECT_EQ(progress->geometry(), QRect(230, 2, bar.width() - 232, bar.height() - 2));
        EXPECT_EQ(progress->Max(), 4);
        EXPECT_EQ(progress->ForeColor(), 0xFF0000);
        EXPECT_EQ(progress->Statement(), QStringLiteral("HTML e Aktarılıyor..."));
        EXPECT_TRUE(table.ControlsDisabled());
        EXPECT_FALSE(table.AfterScroll);
        positions.append(progress->Position());
    };
    grid->MailHTMLAktar();
    // Four records give positions 0 to 3 against a maximum of 4.
    EXPECT_EQ(positions, (QList<double>{0, 1, 2, 3}));
    EXPECT_TRUE(bar.findChildren<TVTProgress*>().isEmpty());
    EXPECT_EQ(bar.Panels()->Items(0)->Text(), QStringLiteral("Hazır"));
    EXPECT_FALSE(table.ControlsDisabled());
    // AfterScroll is detached during the walk and given back after it; the one counted scroll
    // happens after the walk.
    EXPECT_TRUE(table.AfterScroll);
    EXPECT_EQ(scrolls, 1);
    EXPECT_TRUE(table.Eof());

    // A failure mid-walk gives the handler back (not called) and enables the controls.
    int seen = 0;
    // Fails on the second record, partway through the XML export.
    table.FieldByName(QStringLiteral("KOD"))->OnGetText = [&](db::TField&, QString&, bool) {
        if (++seen == 2)
            throw Exception(QStringLiteral("broken record"));
    };
    EXPECT_THROW(grid->ExportToXML(base), Exception);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_TRUE(table.AfterScroll);
    EXPECT_EQ(scrolls, 1);
    EXPECT_TRUE(bar.findChildren<TVTProgress*>().isEmpty());
    // No partial XML file is left behind.
    EXPECT_FALSE(QFile::exists(base + QStringLiteral(".xml")));
}

TEST_F(GridExportTest, BadInputEndsCleanly)
{
    // A data set closed while the export lets the window work.
    QTimer::singleShot(0, &table, [this] { table.Close(); });
    EXPECT_THROW(grid->ExcelAktar(base, 0, 3, QString()), Exception);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_FALSE(QFile::exists(base + QStringLiteral("1.txt")));
    EXPECT_TRUE(launcher.Calls.isEmpty());

    // Without an open data set nothing happens.
    grid->ExcelAktar(base, 0, 3, QString());
    grid->ExportToXML(base);
    grid->HTMLAktar(base);
    EXPECT_EQ(grid->MailHTMLAktar(), QString());
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("out"))).exists() &&
                 !QDir(dir.filePath(QStringLiteral("out"))).isEmpty());

    // A folder that cannot be made: a file stands in its way.
    table.Open();
    // A file where the "file" folder would be makes "file/sub" impossible to create. The error
    // must name the folder it could not make.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        grid->HTMLAktar(dir.filePath(QStringLiteral("file/sub/Rapor")));
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("sub"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_TRUE(shell.Calls.isEmpty());
}

}  // namespace
}  // namespace vt
