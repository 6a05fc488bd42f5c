// The XLSX writer: the seven parts byte for byte, styles and shared strings, limits, widths,
// frozen rows, progress and cancel, failures, and what openpyxl reads back.
#include "vtlib/vtrapor/xlsxerror.h"
#include "vtlib/vtrapor/xlsxwriter.h"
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

const QByteArray Decl = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const QByteArray Main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

class XlsxWriterTest : public test::TempDirTest {
protected:
    void TearDown() override { TXlsxZip::DefaultLimits() = TXlsxZipLimits(); }

    // The inflated part of a written workbook.
    QByteArray Part(const QString& AFile, const QByteArray& AName)
    {
        const test::TZipImage image = test::ReadZipFile(AFile);
        EXPECT_TRUE(image.Error.isEmpty()) << image.Error.toStdString();
        return image.Entry(AName);
    }
    QByteArray Sheet(const QString& AFile) { return Part(AFile, "xl/worksheets/sheet1.xml"); }

    // The text of the error a call raises, "" when it raises none.
    template <typename F>
    static QString ErrorOf(F&& ACall)
    {
        try {
            ACall();
        } catch (const EVtXlsxError& e) {
            return e.Message();
        }
        return QString();
    }
};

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
    EXPECT_EQ(image.End.Entries, 7);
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

    VT_OPENPYXL_DUMP(dump, file, false);
    EXPECT_EQ(dump["sheets"].toArray(), QJsonArray{QStringLiteral("Sheet1")});
    EXPECT_TRUE(dump["cells"].toObject().isEmpty());
}

TEST_F(XlsxWriterTest, CellsStylesAndSharedStrings)
{
    const QString file = Path("styles.xlsx");
    {
        auto w = CreateXlsxWriter(file);
        w->SheetName(QStringLiteral("Q1/Q2:[x]")).FreezeRows(1).CompressionLevel(9);
        TXlsxStyle plain;
        TXlsxStyle head;
        head.Bold = true;
        head.FontColor = clRed;
        head.FillColor = clBtnFace;  // a system colour: Windows' default grey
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
        w->WriteText(1, QString(), money);
        w->WriteDateTime(3, 45001.5, dateUpper);
        w->EndRow();
        w->EndRow();  // no row open: nothing
        w->BeginRow();
        w->WriteText(0, QStringLiteral("Abc"), plain);
        w->WriteText(1, QStringLiteral(" lead"), plain);
        w->WriteText(2, QStringLiteral("trail\n"), plain);
        w->WriteText(3, QStringLiteral("mid dle"), plain);
        w->WriteText(4, QString::fromUtf16(u"\u015E\u0131k \u00C7\u0130\u011E\u00DC\u00D6 <&> \U0001F600"), plain);
        EXPECT_EQ(w->CurrentRow(), 4);
        EXPECT_EQ(w->RowCount(), 4);
        w->Close();
        w->Close();  // closed: nothing
    }
    EXPECT_EQ(Part(file, "xl/workbook.xml").contains(R"(<sheet name="Q1_Q2__x_" sheetId="1" r:id="rId1"/>)"), true);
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
    EXPECT_EQ(cells["C2"].toObject()["value"].toObject()["datetime"].toString(), QStringLiteral("2023-03-15T00:00:00"));
    EXPECT_EQ(cells["C2"].toObject()["format"].toString(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(cells["D3"].toObject()["value"].toObject()["datetime"].toString(), QStringLiteral("2023-03-16T12:00:00"));
    EXPECT_EQ(cells["D3"].toObject()["fillColor"].toString(), QStringLiteral("FFFFCC00"));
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
