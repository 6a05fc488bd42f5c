// The XLSX writer: the seven parts byte for byte, styles and shared strings, limits, widths,
// frozen rows, progress and cancel, failures, and what openpyxl reads back.
#include "vtlib/vtrapor/xlsxerror.h"
#include "vtlib/vtrapor/xlsxwriter.h"
#include "vtlib/vtrapor/xlsxwriter_p.h"
#include "vtlib/vtrapor/xlsxzip.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "tests/support/tempdir.h"
#include "openpyxl.h"
#include "ziptestimage.h"

#include <QFile>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vt {
namespace {

// Every part is expected to begin with this declaration, with no line break before the root
// element.
const QByteArray Decl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
// The SpreadsheetML main namespace, spliced into the expected root elements of the workbook,
// sheet, styles and shared-strings parts.
const QByteArray Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The fixture gives each test a temporary folder through Path and WriteFile. Its helpers read the
// written package back entry by entry.
class XlsxWriterTest : public test::TempDirTest {
protected:
    // One test lowers the process-wide default zip limits to force a size failure. Restoring a
    // default-constructed TXlsxZipLimits after every test keeps that change from reaching the next
    // test.
    void TearDown() override { TXlsxZip::DefaultLimits() = TXlsxZipLimits(); }

    // The inflated part of a written workbook.
    QByteArray Part(const QString& AFile, const QByteArray& AName)
    {
        // Reads the whole zip from disk. A read error is recorded as a failure, but the entry
        // lookup still runs on whatever was read.
        const test::TZipImage image = test::ReadZipFile(AFile);
        EXPECT_TRUE(image.Error.isEmpty()) << image.Error.toStdString();
        return image.Entry(AName);
    }
    // The single worksheet part the writer produces; every sheet check reads this entry.
    QByteArray Sheet(const QString& AFile) { return Part(AFile, "xl/worksheets/sheet1.xml"); }

    // The text of the error a call raises, "" when it raises none.
    template <typename F>
    static QString ErrorOf(F&& ACall)
    {
        // Only EVtXlsxError is caught. Other exceptions such as EAbort or EFCreateError pass
        // through to the test, and a call that throws nothing yields the empty string.
        try {
            ACall();
        } catch (const EVtXlsxError& e) {
            return e.Message();
        }
        return QString();
    }
};

// A writer closed before any row still yields the full package. It holds seven entries in a fixed
// order and a sheet with dimension A1 and an empty sheetData. The styles hold one font, the two
// required fills (none and gray125), one border and one cell format, and the shared-string table
// is empty.
TEST_F(XlsxWriterTest, WriterClosedAtOnceWritesAValidEmptyWorkbook)
{
    const QString file = Path("empty.xlsx");
    CreateXlsxWriter(file)->Close();
    const test::TZipImage image = test::ReadZipFile(file);
    ASSERT_TRUE(image.Error.isEmpty()) << image.Error.toStdString();
    QList<QByteArray> names;
    for (const auto& h : image.Locals)
        names.append(h.Name);
    EXPECT_EQ(names, (QList<QByteArray>{"[Content_Types].xml", "_rels/.rels", "xl/_rels/workbook.xml.rels",
                                        "xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/styles.xml",
                                        "xl/sharedStrings.xml"}));
    // The central directory's entry count must agree with the seven local headers just listed.
    EXPECT_EQ(image.End.Entries, 7);
    // The temporary ".body.tmp" file beside the target must be gone once Close returns.
    EXPECT_FALSE(QFile::exists(file + ".body.tmp"));

    EXPECT_EQ(image.Entry("[Content_Types].xml"),
              Decl + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                     R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                     R"(<Default Extension="xml" ContentType="application/xml"/>)"
                     R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
                     R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
                     R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
                     R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
                     R"(</Types>)");
    EXPECT_EQ(image.Entry("_rels/.rels"),
              Decl + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
                     R"(</Relationships>)");
    EXPECT_EQ(image.Entry("xl/_rels/workbook.xml.rels"),
              Decl + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                     R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
                     R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
                     R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
                     R"(</Relationships>)");
    EXPECT_EQ(image.Entry("xl/workbook.xml"),
              Decl + R"(<workbook xmlns=")" + Main +
                  R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                  R"(<bookViews><workbookView xWindow="-120" yWindow="-120" windowWidth="29040" windowHeight="15720"/></bookViews>)"
                  R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    EXPECT_EQ(image.Entry("xl/worksheets/sheet1.xml"),
              Decl + R"(<worksheet xmlns=")" + Main + R"("><dimension ref="A1"/>)"
                     R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0"><selection activeCell="A1" sqref="A1"/></sheetView></sheetViews>)"
                     R"(<sheetFormatPr defaultRowHeight="15"/><sheetData/>)"
                     R"(<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)");
    EXPECT_EQ(image.Entry("xl/styles.xml"),
              Decl + R"(<styleSheet xmlns=")" + Main + R"(">)"
                     R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
                     R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
                     R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
                     R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
                     R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
                     R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
                     R"(<dxfs count="0"/></styleSheet>)");
    EXPECT_EQ(image.Entry("xl/sharedStrings.xml"),
              Decl + R"(<sst xmlns=")" + Main + R"(" count="0" uniqueCount="0"/>)");

    // openpyxl, reading the file on its own, must find one sheet named Sheet1 and no cells.
    VT_OPENPYXL_DUMP(dump, file, false);
    EXPECT_EQ(dump["sheets"].toArray(), QJsonArray{QStringLiteral("Sheet1")});
    EXPECT_TRUE(dump["cells"].toObject().isEmpty());
}

TEST_F(XlsxWriterTest, CellsStylesAndSharedStrings)
{
    const QString file = Path("styles.xlsx");
    {
        auto w = CreateXlsxWriter(file);
        // Settings chain and must be made before the first row. The sheet name's "/", ":", "[" and
        // "]" each become "_", giving "Q1_Q2__x_".
        w->SheetName(QStringLiteral("Q1/Q2:[x]")).FreezeRows(1).CompressionLevel(9);
        TXlsxStyle plain;
        TXlsxStyle head;
        head.Bold = true;
        head.FontColor = vcl::clRed;
        // styles.xml shows it resolved to the fill colour FFF0F0F0.
        head.FillColor = vcl::clBtnFace;  // a system colour: Windows' default grey
        head.HAlign = xhaCenter;
        TXlsxStyle money;
        money.NumFmt = QStringLiteral("#,##0.00 \"TL\"");
        money.HAlign = xhaRight;
        money.FontName = QStringLiteral("Tahoma");
        money.FontSize = 9;
        TXlsxStyle date;
        date.NumFmt = QStringLiteral("dd.mm.yyyy");
        TXlsxStyle dateUpper;
        dateUpper.NumFmt = QStringLiteral("DD.MM.YYYY");
        // Red sits in the low byte of the value, so 0x00CCFF is written as the ARGB colour
        // FFFFCC00.
        dateUpper.FillColor = 0x00CCFF;  // orange-ish: red FF, green CC, blue 00

        w->BeginRow();
        w->WriteText(0, QStringLiteral("Ad"), head);
        w->WriteText(1, QStringLiteral("Tutar"), head);
        w->WriteText(2, QStringLiteral("Tarih"), head);
        w->BeginRow();  // ends row 1 itself
        w->WriteText(0, QStringLiteral("Abc"), plain);
        w->WriteNumber(1, 12.5, money);
        w->WriteDateTime(2, 45000, date);
        w->EndRow();
        w->BeginRow();
        w->WriteText(0, QStringLiteral("abc"), plain);
        // An empty text writes a styled cell with no value (B3 has only s="2") and adds nothing to
        // the shared strings.
        w->WriteText(1, QString(), money);
        // Column 2 is skipped, so row 3's span runs 1:4 to the highest column written. The
        // uppercase format shares numFmt 165 with "dd.mm.yyyy".
        w->WriteDateTime(3, 45001.5, dateUpper);
        w->EndRow();
        w->EndRow();  // no row open: nothing
        w->BeginRow();
        w->WriteText(0, QStringLiteral("Abc"), plain);
        w->WriteText(1, QStringLiteral(" lead"), plain);
        w->WriteText(2, QStringLiteral("trail\n"), plain);
        w->WriteText(3, QStringLiteral("mid dle"), plain);
        w->WriteText(4, QString::fromUtf16(u"\u015E\u0131k \u00C7\u0130\u011E\u00DC\u00D6 <&> \U0001F600"), plain);
        // The current row is 4 while that row is still open, and RowCount already counts it.
        EXPECT_EQ(w->CurrentRow(), 4);
        EXPECT_EQ(w->RowCount(), 4);
        w->Close();
        w->Close();  // closed: nothing
    }
    EXPECT_EQ(Part(file, "xl/workbook.xml").contains(R"(<sheet name="Q1_Q2__x_" sheetId="1" r:id="rId1"/>)"), true);
    // Cell formats are numbered by first use: plain 0, head 1, money 2, date 3, dateUpper 4.
    // Shared-string indexes follow first appearance, so A4's "Abc" reuses index 3 and "abc" gets
    // 4. A and B stay at the minimum width 8, the date columns C and D are 14, and E is its 16
    // units plus 2.
    EXPECT_EQ(Sheet(file),
              Decl + R"(<worksheet xmlns=")" + Main + R"("><dimension ref="A1:E4"/>)"
                     R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0">)"
                     R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"
                     R"(<selection pane="bottomLeft" activeCell="A2" sqref="A2"/></sheetView></sheetViews>)"
                     R"(<sheetFormatPr defaultRowHeight="15"/><cols>)"
                     R"(<col min="1" max="1" width="8" customWidth="1"/>)"
                     R"(<col min="2" max="2" width="8" customWidth="1"/>)"
                     R"(<col min="3" max="3" width="14" customWidth="1"/>)"
                     R"(<col min="4" max="4" width="14" customWidth="1"/>)"
                     R"(<col min="5" max="5" width="18" customWidth="1"/></cols><sheetData>)"
                     R"(<row r="1" spans="1:3"><c r="A1" s="1" t="s"><v>0</v></c><c r="B1" s="1" t="s"><v>1</v></c><c r="C1" s="1" t="s"><v>2</v></c></row>)"
                     R"(<row r="2" spans="1:3"><c r="A2" s="0" t="s"><v>3</v></c><c r="B2" s="2"><v>12.5</v></c><c r="C2" s="3"><v>45000</v></c></row>)"
                     R"(<row r="3" spans="1:4"><c r="A3" s="0" t="s"><v>4</v></c><c r="B3" s="2"/><c r="D3" s="4"><v>45001.5</v></c></row>)"
                     R"(<row r="4" spans="1:5"><c r="A4" s="0" t="s"><v>3</v></c><c r="B4" s="0" t="s"><v>5</v></c><c r="C4" s="0" t="s"><v>6</v></c><c r="D4" s="0" t="s"><v>7</v></c><c r="E4" s="0" t="s"><v>8</v></c></row>)"
                     R"(</sheetData><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)");
    // Custom number formats are numbered from 164 in first-use order. Fonts and fills get new
    // entries only for styles that differ from the default. Each xf carries apply flags only for
    // what it changes, such as applyFill for the orange date style.
    EXPECT_EQ(Part(file, "xl/styles.xml"),
              Decl + R"(<styleSheet xmlns=")" + Main + R"(">)"
                     R"(<numFmts count="2"><numFmt numFmtId="164" formatCode="#,##0.00 &quot;TL&quot;"/><numFmt numFmtId="165" formatCode="dd.mm.yyyy"/></numFmts>)"
                     R"(<fonts count="3"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font>)"
                     R"(<font><b/><sz val="11"/><color rgb="FFFF0000"/><name val="Calibri"/><family val="2"/></font>)"
                     R"(<font><sz val="9"/><name val="Tahoma"/><family val="2"/></font></fonts>)"
                     R"(<fills count="4"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
                     R"(<fill><patternFill patternType="solid"><fgColor rgb="FFF0F0F0"/><bgColor indexed="64"/></patternFill></fill>)"
                     R"(<fill><patternFill patternType="solid"><fgColor rgb="FFFFCC00"/><bgColor indexed="64"/></patternFill></fill></fills>)"
                     R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
                     R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
                     R"(<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
                     R"(<xf numFmtId="0" fontId="1" fillId="2" borderId="0" xfId="0" applyFont="1" applyFill="1" applyAlignment="1"><alignment horizontal="center"/></xf>)"
                     R"(<xf numFmtId="164" fontId="2" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyAlignment="1"><alignment horizontal="right"/></xf>)"
                     R"(<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
                     R"(<xf numFmtId="165" fontId="0" fillId="3" borderId="0" xfId="0" applyNumberFormat="1" applyFill="1"/></cellXfs>)"
                     R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
                     R"(<dxfs count="0"/></styleSheet>)");
    // count is 10 references and uniqueCount 9 strings because "Abc" appears twice. A leading or
    // trailing blank or newline brings xml:space="preserve", an inner blank does not. The last
    // text is UTF-8 with <, & and > escaped.
    EXPECT_EQ(Part(file, "xl/sharedStrings.xml"),
              Decl + R"(<sst xmlns=")" + Main + R"(" count="10" uniqueCount="9">)"
                     R"(<si><t>Ad</t></si><si><t>Tutar</t></si><si><t>Tarih</t></si><si><t>Abc</t></si><si><t>abc</t></si>)"
                     R"(<si><t xml:space="preserve"> lead</t></si><si><t xml:space="preserve">trail)" "\n" R"(</t></si>)"
                     R"(<si><t>mid dle</t></si>)"
                     "<si><t>\xC5\x9E\xC4\xB1k \xC3\x87\xC4\xB0\xC4\x9E\xC3\x9C\xC3\x96 &lt;&amp;&gt; \xF0\x9F\x98\x80</t></si></sst>");

    VT_OPENPYXL_DUMP(dump, file, false);
    EXPECT_EQ(dump["sheets"].toArray(), QJsonArray{QStringLiteral("Q1_Q2__x_")});
    EXPECT_EQ(dump["dimensions"].toString(), QStringLiteral("A1:E4"));
    EXPECT_EQ(dump["freeze"].toString(), QStringLiteral("A2"));
    const QJsonObject cells = dump["cells"].toObject();
    const QJsonObject a1 = cells["A1"].toObject();
    EXPECT_EQ(a1["value"].toString(), QStringLiteral("Ad"));
    EXPECT_TRUE(a1["bold"].toBool());
    EXPECT_EQ(a1["color"].toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(a1["fill"].toString(), QStringLiteral("solid"));
    EXPECT_EQ(a1["fillColor"].toString(), QStringLiteral("FFF0F0F0"));
    EXPECT_EQ(a1["align"].toString(), QStringLiteral("center"));
    const QJsonObject b2 = cells["B2"].toObject();
    EXPECT_EQ(b2["value"].toDouble(), 12.5);
    EXPECT_EQ(b2["format"].toString(), QStringLiteral("#,##0.00 \"TL\""));
    EXPECT_EQ(b2["font"].toString(), QStringLiteral("Tahoma"));
    EXPECT_EQ(b2["size"].toDouble(), 9);
    EXPECT_EQ(b2["align"].toString(), QStringLiteral("right"));
    // openpyxl reads serial 45000 as 2023-03-15; the .5 in 45001.5 is noon of the next day.
    EXPECT_EQ(cells["C2"].toObject()["value"].toObject()["datetime"].toString(), QStringLiteral("2023-03-15T00:00:00"));
    EXPECT_EQ(cells["C2"].toObject()["format"].toString(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(cells["D3"].toObject()["value"].toObject()["datetime"].toString(), QStringLiteral("2023-03-16T12:00:00"));
    EXPECT_EQ(cells["D3"].toObject()["fillColor"].toString(), QStringLiteral("FFFFCC00"));
    // The empty-text cell reads back with a null value, not an empty string.
    EXPECT_TRUE(cells["B3"].toObject()["value"].isNull());
    EXPECT_EQ(cells["A3"].toObject()["value"].toString(), QStringLiteral("abc"));
    EXPECT_EQ(cells["B4"].toObject()["value"].toString(), QStringLiteral(" lead"));
    EXPECT_EQ(cells["C4"].toObject()["value"].toString(), QStringLiteral("trail\n"));
    EXPECT_EQ(cells["E4"].toObject()["value"].toString(),
              QString::fromUtf16(u"\u015E\u0131k \u00C7\u0130\u011E\u00DC\u00D6 <&> \U0001F600"));
    EXPECT_EQ(dump["widths"].toObject()["E"].toDouble(), 18);  // 16 code units, the emoji counting two
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

TEST_F(XlsxWriterTest, RowAndColumnLimits)
{
    const QString file = Path("limits.xlsx");
    auto w = CreateXlsxWriter(file);
    w->BeginRow();
    // 16383 is the last valid 0-based column, XFD. 16384 is refused with a message naming the
    // index.
    w->WriteNumber(16383, 1, TXlsxStyle());
    EXPECT_EQ(ErrorOf([&] { w->WriteNumber(16384, 1, TXlsxStyle()); }),
              QStringLiteral("VtXlsxWriter: kolon indeksi 16384 gecersiz. XLSX kolon siniri 16384. Detayli aktarimda "
                             "girinti nedeniyle kolon sayisi bekleneden fazla olabilir."));
    // BeginRow with no cells still counts a row, up to the format's maximum of 1048576.
    for (int row = 2; row <= 1048576; ++row)
        w->BeginRow();
    EXPECT_EQ(w->CurrentRow(), 1048576);
    w->WriteText(0, QStringLiteral("son"), TXlsxStyle());
    // Starting one more row is refused, but the row before it is closed first, as RowCount below
    // shows.
    EXPECT_EQ(ErrorOf([&] { w->BeginRow(); }),
              QStringLiteral("VtXlsxWriter: XLSX satir siniri (1048576) asildi. Aktarimi filtreleyerek kucultun veya "
                             "CSV kullanin."));
    // The refused row ended the last one, which keeps its cell.
    EXPECT_EQ(w->RowCount(), 1048576);
    // After the refusal no row is open, so a cell write fails instead of going into row 1048576.
    EXPECT_EQ(ErrorOf([&] { w->WriteText(1, QStringLiteral("x"), TXlsxStyle()); }),
              QStringLiteral("VtXlsxWriter: BeginRow cagrilmadan hucre yazilamaz"));
    w->Close();

    const QByteArray sheet = Sheet(file);
    EXPECT_TRUE(sheet.contains(R"(<dimension ref="A1:XFD1048576"/>)"));
    // An empty row is still written, as a self-closing element with spans 1:1. Row 1's span is
    // 16384:16384 because its only cell is in the last column.
    EXPECT_TRUE(sheet.contains(R"(<row r="1" spans="16384:16384"><c r="XFD1" s="0"><v>1</v></c></row><row r="2" spans="1:1"/>)"));
    EXPECT_TRUE(sheet.contains(R"(<row r="1048576" spans="1:1"><c r="A1048576" s="0" t="s"><v>0</v></c></row></sheetData>)"));

    // The dump's "first_row" must list all 16384 columns, ending with the 1 written in XFD.
    VT_OPENPYXL_DUMP(dump, file, true);
    EXPECT_EQ(dump["dimensions"].toString(), QStringLiteral("A1:XFD1048576"));
    const QJsonArray first = dump["first_row"].toArray();
    ASSERT_EQ(first.size(), 16384);
    EXPECT_EQ(first.last().toDouble(), 1);
}

TEST_F(XlsxWriterTest, ColumnLetters)
{
    struct Row {
        qint32 col;
        const char* letters;
    };
    // The letters are bijective base 26 on index + 1. For 702: 703 = 676 + 26 + 1 gives AAA. For
    // 16383: 16384 = 24·676 + 6·26 + 4 gives X, F, D.
    for (const Row r : {Row{0, "A"}, Row{25, "Z"}, Row{26, "AA"}, Row{51, "AZ"}, Row{52, "BA"}, Row{701, "ZZ"},
                        Row{702, "AAA"}, Row{16383, "XFD"}}) {
        SCOPED_TRACE(r.letters);
        EXPECT_EQ(TXlsxWriter::ColumnLetters(r.col), QByteArray(r.letters));
    }
}

TEST_F(XlsxWriterTest, RejectedCallsChangeNothing)
{
    const QString file = Path("rejected.xlsx");
    auto w = CreateXlsxWriter(file);
    const TXlsxStyle s;
    EXPECT_EQ(ErrorOf([&] { w->WriteText(0, QStringLiteral("x"), s); }),
              QStringLiteral("VtXlsxWriter: BeginRow cagrilmadan hucre yazilamaz"));
    EXPECT_FALSE(QFile::exists(file));  // nothing is written before the first row
    w->BeginRow();
    // The first BeginRow creates the target and the temporary body file beside it.
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(file + ".body.tmp"));
    const QString order = QStringLiteral("VtXlsxWriter: hucreler satir icinde artan kolon sirasiyla yazilmalidir "
                                         "(istenen kolon %1, son yazilan %2)");
    w->WriteNumber(2, 2, s);
    // Within a row the column must strictly increase. After column 2, column 1 is refused, and in
    // the next row a second write to column 1 is refused too. The message gives the requested and
    // the last written column.
    EXPECT_EQ(ErrorOf([&] { w->WriteNumber(1, 1, s); }), order.arg(1).arg(2));
    w->BeginRow();
    w->WriteNumber(1, 1, s);
    EXPECT_EQ(ErrorOf([&] { w->WriteText(1, QStringLiteral("again"), s); }), order.arg(1).arg(1));
    EXPECT_EQ(ErrorOf([&] { w->WriteBlank(-1, s); }),
              QStringLiteral("VtXlsxWriter: kolon indeksi -1 gecersiz. XLSX kolon siniri 16384. Detayli aktarimda "
                             "girinti nedeniyle kolon sayisi bekleneden fazla olabilir."));
    // NaN and the infinities are refused by both WriteNumber and WriteDateTime.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(ErrorOf([&] { w->WriteNumber(2, bad, s); }).isEmpty());
        EXPECT_FALSE(ErrorOf([&] { w->WriteDateTime(2, -bad, s); }).isEmpty());
    }
    w->WriteNumber(2, 3, s);  // column 2 is still free after the refusals

    // SheetName, FreezeRows and CompressionLevel each fail once a row exists, and the message
    // carries the setting's name.
    for (const char* setting : {"SheetName", "FreezeRows", "CompressionLevel"}) {
        const QString message = ErrorOf([&] {
            if (QByteArray(setting) == "SheetName")
                w->SheetName(QStringLiteral("late"));
            else if (QByteArray(setting) == "FreezeRows")
                w->FreezeRows(2);
            else
                w->CompressionLevel(5);
        });
        EXPECT_EQ(message, QStringLiteral("VtXlsxWriter: %1 ilk satirdan once ayarlanmalidir").arg(QLatin1StringView(setting)));
    }
    // These two may change at any time.
    w->AutoFitColumns(false).SetOnProgress(nullptr);
    w->Close();

    const QString closed = QStringLiteral("VtXlsxWriter: yazici kapatildi, artik yazilamaz");
    // After Close every write is refused with the same message.
    EXPECT_EQ(ErrorOf([&] { w->BeginRow(); }), closed);
    EXPECT_EQ(ErrorOf([&] { w->WriteBlank(0, s); }), closed);
    EXPECT_FALSE(QFile::exists(file + ".body.tmp"));
    const QByteArray sheet = Sheet(file);
    EXPECT_TRUE(sheet.contains(R"(<sheetName)") == false);
    // Only accepted writes remain: row 1 holds just C1, and row 2 holds B2 and the C2 written
    // after the refusals.
    EXPECT_TRUE(sheet.contains(R"(<row r="1" spans="3:3"><c r="C1" s="0"><v>2</v></c></row>)"
                               R"(<row r="2" spans="2:3"><c r="B2" s="0"><v>1</v></c><c r="C2" s="0"><v>3</v></c></row>)"));
    EXPECT_FALSE(sheet.contains("<cols>"));  // auto-fit was off at Close
    // The refused late SheetName left the default name.
    EXPECT_TRUE(Part(file, "xl/workbook.xml").contains(R"(name="Sheet1")"));
}

TEST_F(XlsxWriterTest, DatesAndEmptyTexts)
{
    const QString file = Path("dates.xlsx");
    auto w = CreateXlsxWriter(file);
    TXlsxStyle date;
    date.NumFmt = QStringLiteral("dd.mm.yyyy hh:nn:ss");  // longer than 10: width from its length
    w->BeginRow();
    // A date-time of 0 with a date format writes a styled blank cell: A1 has no value.
    w->WriteDateTime(0, 0, date);
    // With the default style, 60.5 and -1.25 go to the shared strings as DateTimeToStr text, while
    // 61 stays a number. With a date format, 61 is a number under style 1.
    w->WriteDateTime(1, 60.5, TXlsxStyle());
    w->WriteDateTime(2, 61, TXlsxStyle());
    w->WriteDateTime(3, 61, date);
    // An empty text is the blank cell E1 and takes no shared string, so the string count stays 2.
    w->WriteText(4, QString(), TXlsxStyle());
    w->WriteDateTime(5, -1.25, TXlsxStyle());
    w->Close();

    // Worked widths: C is 12 for the default short format plus 2, making 14. D is the 19
    // characters of its format plus 2, plus the 2 each column gets, making 23. E, holding only an
    // empty text, gets 8.
    const QByteArray sheet = Sheet(file);
    EXPECT_TRUE(sheet.contains(R"(<c r="A1" s="1"/><c r="B1" s="0" t="s"><v>0</v></c><c r="C1" s="0"><v>61</v></c>)"
                               R"(<c r="D1" s="1"><v>61</v></c><c r="E1" s="0"/><c r="F1" s="0" t="s"><v>1</v></c>)"))
        << sheet.toStdString();
    const QByteArray strings = Part(file, "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains("<si><t>" + DateTimeToStr(60.5).toUtf8() + "</t></si><si><t>" +
                                 DateTimeToStr(-1.25).toUtf8() + "</t></si>"))
        << strings.toStdString();
    EXPECT_TRUE(strings.contains(R"(count="2" uniqueCount="2")"));
    // Widths: the text's length, 12 for a short format, the format's length plus 2 for a long one.
    EXPECT_TRUE(sheet.contains(R"(<col min="3" max="3" width="14" customWidth="1"/><col min="4" max="4" width="23" customWidth="1"/>)"
                               R"(<col min="5" max="5" width="8" customWidth="1"/>)"))
        << sheet.toStdString();
}

TEST_F(XlsxWriterTest, AutoFitWidths)
{
    const QString file = Path("widths.xlsx");
    auto w = CreateXlsxWriter(file);
    // Auto-fit can be switched at any time. A cell is measured only if auto-fit is on when it is
    // written.
    w->AutoFitColumns(false);
    w->BeginRow();
    w->WriteNumber(69, 1, TXlsxStyle());  // no candidate: auto-fit is off
    w->AutoFitColumns(true);
    w->BeginRow();
    w->WriteText(0, QStringLiteral("abc"), TXlsxStyle());
    w->BeginRow();
    w->WriteText(0, QString(100, u'x'), TXlsxStyle());
    w->WriteNumber(1, 123456.5, TXlsxStyle());  // 8 characters plus 2
    w->Close();
    const QByteArray sheet = Sheet(file);
    // The 100-character text is capped at width 60. 123456.5 is 8 characters plus 2 for a number
    // plus the 2 every column gets, making 12. Column C, with no cell, gets 8.
    EXPECT_TRUE(sheet.contains(R"(<cols><col min="1" max="1" width="60" customWidth="1"/><col min="2" max="2" width="12" customWidth="1"/>)"
                               R"(<col min="3" max="3" width="8" customWidth="1"/>)"));
    EXPECT_TRUE(sheet.contains(R"(<col min="64" max="64" width="8" customWidth="1"/><col min="65" max="65" width="10" customWidth="1"/>)"));
    EXPECT_TRUE(sheet.contains(R"(<col min="70" max="70" width="10" customWidth="1"/></cols>)"));

    const QString narrow = Path("narrow.xlsx");
    auto n = CreateXlsxWriter(narrow);
    n->BeginRow();
    n->WriteText(0, QStringLiteral("abc"), TXlsxStyle());
    n->Close();
    // Auto-fit is on by default, and a three-character text is raised to width 8.
    EXPECT_TRUE(Sheet(narrow).contains(R"(<cols><col min="1" max="1" width="8" customWidth="1"/></cols>)"));
}

TEST_F(XlsxWriterTest, FrozenRowsAndSheetNames)
{
    struct Row {
        const char* name;
        qint32 freeze;
        int rows;
        QString sheetName;
        QByteArray pane;  // "" when none
        QString written;
    };
    // A pane appears only when fewer rows are frozen than written: one of one gives none, one of
    // two gives one, and a negative count gives none. Names are cut to 31 characters, "*", "?" and
    // "\" become "_", and an empty name becomes Sheet1. XML-special characters survive escaping.
    const Row rows[] = {
        {"FreezeWithOneRow", 1, 1, QStringLiteral("Veri"), "", QStringLiteral("Veri")},
        {"FreezeWithTwoRows", 1, 2, QString(), R"(<pane ySplit="1" topLeftCell="A2")", QStringLiteral("Sheet1")},
        {"FreezeThree", 3, 10, QString(40, u'n'), R"(<pane ySplit="3" topLeftCell="A4")", QString(31, u'n')},
        {"NegativeFreeze", -2, 5, QStringLiteral("a*b?c\\d"), "", QStringLiteral("a_b_c_d")},
        {"ThirtyOne", 10, 10, QString(31, u'k'), "", QString(31, u'k')},
        {"Escaped", 0, 1, QStringLiteral("<Ali & Veli>"), "", QStringLiteral("<Ali & Veli>")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString file = Path(QString::fromLatin1(r.name) + ".xlsx");
        auto w = CreateXlsxWriter(file);
        w->FreezeRows(r.freeze).SheetName(r.sheetName);
        for (int i = 0; i < r.rows; ++i) {
            w->BeginRow();
            w->WriteNumber(0, i, TXlsxStyle());
        }
        w->Close();
        const QByteArray sheet = Sheet(file);
        // Without a pane, the sheet view keeps the plain A1 selection.
        if (r.pane.isEmpty())
            EXPECT_TRUE(sheet.contains(R"(<sheetView tabSelected="1" workbookViewId="0"><selection activeCell="A1" sqref="A1"/>)"));
        else
            EXPECT_TRUE(sheet.contains(r.pane));
        VT_OPENPYXL_DUMP(dump, file, false);
        EXPECT_EQ(dump["sheets"].toArray().first().toString(), r.written);
    }
}

TEST_F(XlsxWriterTest, ProgressAndCancel)
{
    const QString file = Path("cancel.xlsx");
    QList<qint32> calls;
    {
        auto w = CreateXlsxWriter(file);
        // BeginRow calls the callback every 500 rows with the row number and a flag that starts
        // false, so 1600 rows give calls at 500, 1000 and 1500.
        w->SetOnProgress([&](qint32 ARow, bool& ACancel) {
            EXPECT_FALSE(ACancel);
            calls.append(ARow);
        });
        for (int row = 1; row <= 1600; ++row)
            w->BeginRow();
        EXPECT_EQ(calls, (QList<qint32>{500, 1000, 1500}));
    }

    const QString cancelled = Path("cancelled.xlsx");
    {
        auto w = CreateXlsxWriter(cancelled);
        // Setting the flag at row 500 makes that BeginRow raise EAbort after the row has started,
        // so row 500 is left with no cells.
        w->SetOnProgress([](qint32 ARow, bool& ACancel) { ACancel = ARow == 500; });
        try {
            for (int row = 1; row <= 1000; ++row) {
                w->BeginRow();
                w->WriteText(0, QStringLiteral("satir %1").arg(row), TXlsxStyle());
                w->WriteNumber(1, row, TXlsxStyle());
            }
            FAIL() << "the export was not cancelled";
        } catch (const EAbort&) {
        }
        EXPECT_EQ(w->CurrentRow(), 500);
    }  // released here: closed into a valid file
    EXPECT_FALSE(QFile::exists(cancelled + ".body.tmp"));
    const QByteArray sheet = Sheet(cancelled);
    // The empty row 500 is kept, so the dimension reaches 500 while the last cells are in row 499.
    // Its text has shared index 498, counting from 0 with one new string per row.
    EXPECT_TRUE(sheet.contains(R"(<dimension ref="A1:B500"/>)"));
    EXPECT_TRUE(sheet.contains(R"(<row r="499" spans="1:2"><c r="A499" s="0" t="s"><v>498</v></c><c r="B499" s="0"><v>499</v></c></row>)"
                               R"(<row r="500" spans="1:1"/></sheetData>)"));
    VT_OPENPYXL_DUMP(dump, cancelled, false);
    EXPECT_EQ(dump["max_row"].toInt(), 499);  // openpyxl counts rows that hold cells
    EXPECT_EQ(dump["cells"].toObject()["A499"].toObject()["value"].toString(), QStringLiteral("satir 499"));
}

TEST_F(XlsxWriterTest, FilesThatCannotBeWritten)
{
    // The target's folder is missing: the first row fails and nothing starts.
    const QString missing = Path("no/such/folder.xlsx");
    {
        auto w = CreateXlsxWriter(missing);
        w->SheetName(QStringLiteral("ok"));
        // The target is created at the first row, so a missing folder fails there with
        // EFCreateError. The writer counts as not started, and settings stay open.
        EXPECT_THROW(w->BeginRow(), EFCreateError);
        w->SheetName(QStringLiteral("still allowed"));  // not started
        // Close tries the create again and fails the same way, after which the writer refuses all
        // further calls.
        EXPECT_THROW(w->Close(), EFCreateError);
        EXPECT_EQ(ErrorOf([&] { w->BeginRow(); }), QStringLiteral("VtXlsxWriter: yazici kapatildi, artik yazilamaz"));
    }
    {
        auto w = CreateXlsxWriter(missing);
        w->SheetName(QStringLiteral("x"));
    }  // released unclosed: its Close fails and is swallowed
    EXPECT_FALSE(QFile::exists(missing));

    // The sheet part passes its limit: an explicit Close reports it and leaves what was written.
    TXlsxZip::DefaultLimits().MaxEntrySize = 2000;
    const QString big = Path("big.xlsx");
    {
        auto w = CreateXlsxWriter(big);
        for (int i = 0; i < 100; ++i) {
            w->BeginRow();
            w->WriteNumber(0, i, TXlsxStyle());
        }
        // Only the first 62 characters are compared, so the figures in the message's tail do not
        // matter.
        EXPECT_EQ(ErrorOf([&] { w->Close(); }).left(62),
                  QStringLiteral("VtXlsxWriter: xl/worksheets/sheet1.xml parcasi 4 GB zip sinirini asiyor (").left(62));
        // An explicit Close leaves the written file in place and removes the temporary body.
        EXPECT_TRUE(QFile::exists(big));
        EXPECT_FALSE(QFile::exists(big + ".body.tmp"));
        w->Close();  // closed: nothing more
    }
    EXPECT_TRUE(QFile::exists(big));

    // The same failure when the last reference goes: swallowed, and the unfinished file deleted.
    const QString dropped = Path("dropped.xlsx");
    {
        auto w = CreateXlsxWriter(dropped);
        for (int i = 0; i < 100; ++i) {
            w->BeginRow();
            w->WriteNumber(0, i, TXlsxStyle());
        }
    }
    // A writer dropped with the same failure deletes both the unfinished target and its temporary
    // body.
    EXPECT_FALSE(QFile::exists(dropped));
    EXPECT_FALSE(QFile::exists(dropped + ".body.tmp"));
}

TEST_F(XlsxWriterTest, OpenpyxlReadsEveryTextAndNumberBack)
{
    // Unit by unit: QString::fromUtf16 would take a leading U+FFFE for a byte-order mark.
    const auto u16 = [](const char16_t* AText) { return QStringView(AText).toString(); };
    struct TextRow {
        const char* name;
        QString text;
        QString read;  // "": an empty cell
    };
    // Each text goes to its own row of column A. Noncharacters, controls such as U+0001, U+0008
    // and U+001F, and lone surrogates are dropped, while U+FFFD, a surrogate pair and U+0085 stay.
    // CR is written as &#13;. Text shaped like an _xHHHH_ escape gets its underscore written as
    // _x005F_ so the reader keeps it literal, including one formed only after a control is
    // dropped.
    const TextRow texts[] = {
        {"Noncharacters", u16(u"a\uFFFEb\uFFFFc"), QStringLiteral("abc")},
        {"Controls", u16(u"\u0001x\u0008\u001F"), QStringLiteral("x")},
        {"BlankAfterADroppedOne", u16(u"\uFFFF lead"), QStringLiteral(" lead")},
        {"LoneSurrogates", u16(u"p\xD800q\xDC00r"), QStringLiteral("pqr")},
        {"AllowedAtTheEdges", u16(u"\uFFFD\U0001F600\u0085"), u16(u"\uFFFD\U0001F600\u0085")},
        {"NothingLeft", u16(u"\uFFFE\u0002"), QString()},
        {"CarriageReturns", u16(u"a\r\nb\rc\r"), u16(u"a\r\nb\rc\r")},
        {"TextThatReadsLikeAnEscape", u16(u"_x0041_"), u16(u"_x0041_")},
        {"EscapesOneAfterAnother", u16(u"_x0041_x0042_ _X00e9_"), u16(u"_x0041_x0042_ _X00e9_")},
        {"EscapeOnceAControlIsLeftOut", u16(u"_x00\u000141_"), u16(u"_x0041_")},
        {"UnderscoresThatAreNoEscape", u16(u"_x004_ _xZZZZ_ a_b x0041_"), u16(u"_x004_ _xZZZZ_ a_b x0041_")},
    };
    // Each must come back to the last bit, the largest and the smallest doubles too.
    const double numbers[] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
                              0.1 + 0.2, 1.0 / 3.0, -123456789.12345679, 1.0e19, 2.5e-310, 4.35, 1e-5};
    const QString file = Path("readback.xlsx");
    {
        auto w = CreateXlsxWriter(file);
        // The sheet name loses its noncharacter and control, leaving "Veri".
        w->SheetName(u16(u"Veri\uFFFF\u0001"));
        for (const TextRow& row : texts) {
            w->BeginRow();
            w->WriteText(0, row.text, TXlsxStyle());
        }
        for (double v : numbers) {
            w->BeginRow();
            w->WriteNumber(1, v, TXlsxStyle());
        }
        w->BeginRow();
        // A third column holds 1/3 so that its width for a long number can be checked.
        w->WriteNumber(2, 1.0 / 3.0, TXlsxStyle());
        w->Close();
    }
    const QByteArray strings = Part(file, "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains("<t xml:space=\"preserve\">a&#13;\nb&#13;c&#13;</t>")) << strings.toStdString();
    EXPECT_TRUE(strings.contains("<t>_x005F_x0041_</t>")) << strings.toStdString();
    EXPECT_TRUE(strings.contains("<t>_x005F_x0041_x005F_x0042_ _x005F_X00e9_</t>")) << strings.toStdString();
    const QByteArray sheet = Sheet(file);
    EXPECT_TRUE(sheet.contains("<v>0.3333333333333333</v>"));
    // The text with nothing left, in row 6, is a blank cell without a shared string.
    EXPECT_TRUE(sheet.contains(R"(<c r="A6" s="0"/>)"));
    // The column is made wide for the 15 digits a spreadsheet shows: "0.333333333333333" (17), 2
    // more for a number and the 2 every column gets.
    EXPECT_TRUE(sheet.contains(R"(<col min="3" max="3" width="21" customWidth="1"/>)")) << sheet.toStdString();

    VT_OPENPYXL_DUMP(dump, file, false);
    EXPECT_EQ(dump["sheets"].toArray(), QJsonArray{QStringLiteral("Veri")});
    const QJsonObject cells = dump["cells"].toObject();
    int row = 0;
    for (const TextRow& r : texts) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(cells[QStringLiteral("A%1").arg(++row)].toObject()["value"].toString(), r.read);
    }
    for (double v : numbers) {
        SCOPED_TRACE(v);
        // Each double, the extremes and a subnormal included, must compare equal after openpyxl
        // parses the written text.
        EXPECT_EQ(cells[QStringLiteral("B%1").arg(++row)].toObject()["value"].toDouble(), v);
    }
}

TEST_F(XlsxWriterTest, ExistingFilesAreOverwritten)
{
    // A stale target and a leftover temporary body are both replaced. The sheet holds only the new
    // row, and the temporary file is gone after Close.
    const QString file = WriteFile("old.xlsx", QByteArray(100000, 'o'));
    WriteFile("old.xlsx.body.tmp", QByteArray(100, 'b'));
    auto w = CreateXlsxWriter(file);
    w->BeginRow();
    w->WriteText(0, QStringLiteral("yeni"), TXlsxStyle());
    w->Close();
    EXPECT_TRUE(Sheet(file).contains(R"(<sheetData><row r="1" spans="1:1"><c r="A1" s="0" t="s"><v>0</v></c></row></sheetData>)"));
    EXPECT_FALSE(QFile::exists(file + ".body.tmp"));
}

}  // namespace
}  // namespace vt
