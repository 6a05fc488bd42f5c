// The tools form's formatted workbook, read back through openpyxl: the sheet, the headings in
// the title fonts, the frozen heading row, number formats and alignment by field kind, the cell
// colours of the grid's event, the empty row after the records, an empty data set, the order of
// related grids in the detailed export, a workbook still open in the office, and a failure.
#include "gridtoolsfixture.h"

#include "openpyxl.h"
#include "ziptestimage.h"
#include "vtlib/controls/detailgrids.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/color.h"
#include "platform/vcl/font.h"
#include "platform/vcl/menuitem.h"
#include "tests/support/recordingshell.h"

#include <QFile>
#include <QJsonArray>

namespace vt {
namespace {

using test::GridToolsTest;

class GridToolsExportTest : public GridToolsTest {
protected:
    // The export of AItem over AGrid: the workbook it opened, "" when it opened none.
    QString Export(vcl::TMenuItem* AItem, TVTRXDBGrid* AGrid)
    {
        test::TRecordingShell shell;
        Tools->PopupGrid->SetPopupComponent(AGrid);
        AItem->Click();
        EXPECT_TRUE(Tools->isEnabled()) << "the wait notice ended with the export";
        if (shell.Calls.isEmpty())
            return QString();
        EXPECT_EQ(shell.Calls.size(), 1);
        EXPECT_TRUE(shell.Calls.first().IsDocument) << "the workbook is opened, never run";
        return shell.Calls.first().File;
    }
    static QJsonObject Cell(const QJsonObject& ADump, const char* ACoordinate)
    {
        return ADump["cells"].toObject()[QString::fromLatin1(ACoordinate)].toObject();
    }
};

TEST_F(GridToolsExportTest, WorkbookHoldsTheGridsValuesFormatsAndStyles)
{
    Fill();
    Column("KOD")->SetVisible(false);
    vcl::TColumnTitle* title = Column("ADI")->Title();
    QFont bold(QStringLiteral("DejaVu Serif"), 12);
    bold.setBold(true);
    title->SetFont(bold);
    title->SetFontColor(vcl::clRed);
    title->SetColor(vcl::clYellow);
    Column("TUTAR")->SetColor(vcl::clMoneyGreen);
    Grid->OnGetCellParams = [](QObject* Sender, db::TField* Field, vcl::TFont* AFont, vcl::TColor& Background, bool) {
        if (Field->FieldName() == "ADET" && Field->AsInteger() == 10) {
            Background = vcl::clAqua;
            AFont->SetColor(vcl::clBlue);
        }
    };
    // An office holds the first workbook still: the export takes the next name.
    QFile lock(Genel->TempDizini() + QStringLiteral(".~lock.Temp1.xlsx#"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();

    const QString file = Export(Tools->ExceleAktar2, Grid);
    EXPECT_EQ(file, Genel->TempDizini() + QStringLiteral("Temp2.xlsx"));
    VT_OPENPYXL_DUMP(dump, file, false);
    EXPECT_EQ(dump["sheets"].toArray(), QJsonArray({"Veri"}));
    EXPECT_EQ(dump["freeze"].toString(), "A2");

    // Headings: the visible columns with fields, in the title's font and colours.
    const QJsonObject heading = Cell(dump, "A1");
    EXPECT_EQ(heading["value"].toString(), "adi");
    EXPECT_EQ(heading["font"].toString(), "DejaVu Serif");
    EXPECT_EQ(heading["size"].toDouble(), 12);
    EXPECT_TRUE(heading["bold"].toBool());
    EXPECT_EQ(heading["color"].toString(), "FFFF0000");
    EXPECT_EQ(heading["fillColor"].toString(), "FFFFFF00");
    // A title in the button face colour is not filled.
    EXPECT_EQ(Cell(dump, "B1")["value"].toString(), "tutar");
    EXPECT_TRUE(Cell(dump, "B1")["fill"].isNull());
    EXPECT_FALSE(Cell(dump, "B1")["bold"].toBool());
    EXPECT_EQ(Cell(dump, "F1")["value"].toString(), "durum");
    EXPECT_TRUE(Cell(dump, "G1").isEmpty());

    // Records: a float with its display format right-aligned, an integer as "0", a date with its
    // format, the memo's whole text, an integer with its own text as text.
    EXPECT_EQ(Cell(dump, "A2")["value"].toString(), "Kalem");
    EXPECT_TRUE(Cell(dump, "A2")["fill"].isNull());
    const QJsonObject amount = Cell(dump, "B2");
    EXPECT_EQ(amount["value"].toDouble(), 1234.5);
    EXPECT_EQ(amount["type"].toString(), "n");
    // The converted "#,##0.00", which the spreadsheet shows as that.
    EXPECT_EQ(amount["format"].toString(), "#,#####0.00");
    EXPECT_EQ(amount["align"].toString(), "right");
    EXPECT_EQ(amount["fillColor"].toString(), "FFC0DCC0");
    EXPECT_EQ(Cell(dump, "B3")["value"].toDouble(), -2.25);
    const QJsonObject count = Cell(dump, "C2");
    EXPECT_EQ(count["value"].toDouble(), 3);
    EXPECT_EQ(count["format"].toString(), "0");
    EXPECT_EQ(count["align"].toString(), "right");
    EXPECT_TRUE(count["fill"].isNull());
    // The grid's event coloured one cell.
    EXPECT_EQ(Cell(dump, "C3")["fillColor"].toString(), "FF00FFFF");
    EXPECT_EQ(Cell(dump, "C3")["color"].toString(), "FF0000FF");
    EXPECT_EQ(Cell(dump, "D2")["value"].toObject()["datetime"].toString(), "2024-03-15T00:00:00");
    EXPECT_EQ(Cell(dump, "D2")["format"].toString(), "dd.mm.yyyy");
    EXPECT_EQ(Cell(dump, "E2")["value"].toString(), "ilk\nnot");
    const QJsonObject state = Cell(dump, "F2");
    EXPECT_EQ(state["value"].toString(), "Açık");
    EXPECT_EQ(state["type"].toString(), "s");
    EXPECT_EQ(Cell(dump, "F3")["value"].toString(), "Kapalı");
    EXPECT_EQ(Cell(dump, "A4")["value"].toString(), "Defter");
    // The records end with an empty row, which openpyxl does not count; the sheet holds it.
    EXPECT_EQ(dump["max_row"].toInt(), 4);
    const QByteArray sheet = test::ReadZipFile(file).Entry("xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains(R"(<row r="5" spans="1:1"/></sheetData>)")) << sheet.right(200).toStdString();
    // The walk gave the data set back.
    EXPECT_FALSE(Table->ControlsDisabled());
    EXPECT_TRUE(Messages.isEmpty());

    // An empty data set: a workbook without rows.
    Table->EmptyTable();
    const QString empty = Export(Tools->ExceleAktar2, Grid);
    ASSERT_FALSE(empty.isEmpty());
    VT_OPENPYXL_DUMP(emptyDump, empty, false);
    EXPECT_TRUE(emptyDump["cells"].toObject().isEmpty());
    EXPECT_EQ(emptyDump["sheets"].toArray(), QJsonArray({"Veri"}));
}

TEST_F(GridToolsExportTest, DetailedExportPutsEachMastersDetailRowsUnderIt)
{
    // The master: the fixture's grid with two visible columns and two records.
    Fill();
    Table->Last();
    Table->Delete();
    for (const char* hidden : {"TUTAR", "ADET", "TARIH", "NOTLAR", "DURUM"})
        Column(hidden)->SetVisible(false);

    const auto table = [](const QList<const char*>& AFields) {
        auto result = std::make_unique<db::TMemTable>();
        for (const char* name : AFields)
            result->FieldDefs().Add(QString::fromLatin1(name), db::ftString, 20);
        result->CreateDataSet();
        return result;
    };
    auto headerTable = table({"BASLIK"});
    headerTable->AppendRecord({QStringLiteral("Rapor")});
    auto detailTable = table({"KALEM", "MASTER"});
    auto totalTable = table({"TOPLAM"});
    totalTable->AppendRecord({QStringLiteral("Genel toplam")});
    // The detail rows follow the master's record, as a host's master-detail link keeps them.
    const QMap<QString, QStringList> details{{"001", {"1a", "1b"}}, {"002", {"2a"}}};
    Table->AfterScroll = [&](db::TDataSet& AMaster) {
        detailTable->EmptyTable();
        for (const QString& item : details.value(AMaster.FieldByName(QStringLiteral("KOD"))->AsString()))
            detailTable->AppendRecord({item, AMaster.FieldByName(QStringLiteral("KOD"))->AsString()});
        detailTable->First();
    };
    db::TDataSource headerSource, detailSource, totalSource;
    headerSource.SetDataSet(headerTable.get());
    detailSource.SetDataSet(detailTable.get());
    totalSource.SetDataSet(totalTable.get());
    const char* const headerFields[] = {"BASLIK"};
    const char* const detailFields[] = {"KALEM", "MASTER"};
    const char* const totalFields[] = {"TOPLAM"};
    TVTRXDBGrid* header = MakeGrid(Form.get(), "GridBaslik", headerFields, &headerSource);
    TVTRXDBGrid* detail = MakeGrid(Form.get(), "GridDetay", detailFields, &detailSource);
    TVTRXDBGrid* total = MakeGrid(Form.get(), "GridToplam", totalFields, &totalSource);
    // Listed out of order: the kinds decide where each goes.
    for (auto [grid, kind] : {std::pair{total, dgtSubTotal}, {detail, dgtDetail}, {header, dgtHeader}}) {
        TDetailGrid* item = Grid->VT_DetailGrid()->Add();
        item->SetGrid(grid);
        item->SetGridType(kind);
    }
    Table->First();

    // Without the detailed item the related grids stay out.
    const QString plain = Export(Tools->ExceleAktar2, Grid);
    VT_OPENPYXL_DUMP(plainDump, plain, false);
    EXPECT_EQ(plainDump["max_row"].toInt(), 3);
    EXPECT_EQ(Cell(plainDump, "A1")["value"].toString(), "kod");

    const QString file = Export(Tools->ExceleAktar3, Grid);
    VT_OPENPYXL_DUMP(dump, file, false);
    QStringList rows;
    for (int row = 1; row <= dump["max_row"].toInt(); ++row) {
        QStringList cells;
        for (const char* column : {"A", "B", "C"})
            cells.append(Cell(dump, (QString::fromLatin1(column) + QString::number(row)).toLatin1().constData())["value"]
                             .toVariant()
                             .toString());
        rows.append(cells.join(u'|'));
    }
    EXPECT_EQ(rows, QStringList({
                        "baslik||",        // the header grid first
                        "Rapor||",
                        "||",              // its empty row
                        "kod|adi|",        // the master's headings
                        "001|Kalem|",      // the first master record
                        "|kalem|master",   // its detail grid, one column in
                        "|1a|001",
                        "|1b|001",
                        "||",
                        "002|Silgi|",      // the second master record
                        "|kalem|master",
                        "|2a|002",
                        "||",
                        "||",              // the master's empty row
                        "toplam||",        // the sub-total grid last
                        "Genel toplam||",
                    }));
    delete header;
    delete detail;
    delete total;
}

TEST_F(GridToolsExportTest, TimeDateAndDateTimeFieldsKeepTheirKinds)
{
    // A grid of its own over the three kinds of the date-time field, each with its display format,
    // and a time field without one.
    db::TMemTable times;
    const auto add = [&](std::unique_ptr<db::TDateTimeField> AField, const char* AName, const char* AFormat) {
        AField->SetFieldName(QString::fromLatin1(AName));
        AField->SetDisplayFormat(QString::fromLatin1(AFormat));
        times.AddField(std::move(AField));
    };
    add(std::make_unique<db::TTimeField>(), "SAAT", "hh:nn");
    add(std::make_unique<db::TDateField>(), "GUN", "dd.mm.yyyy");
    add(std::make_unique<db::TDateTimeField>(), "ZAMAN", "dd.mm.yyyy hh:nn");
    add(std::make_unique<db::TTimeField>(), "SURE", "");
    times.CreateDataSet();
    const TDateTime day = EncodeDate(2024, 3, 15);
    const TDateTime halfPastTwelve = EncodeTime(12, 30, 0, 0);
    times.AppendRecord({halfPastTwelve, day, day + halfPastTwelve, EncodeTime(8, 5, 0, 0)});
    // Midnight is a time of its own; an empty time stays empty.
    times.AppendRecord({0.0, day + 1, day + 1, Variant()});
    db::TDataSource source;
    source.SetDataSet(&times);
    const char* const fields[] = {"SAAT", "GUN", "ZAMAN", "SURE"};
    TVTRXDBGrid* grid = MakeGrid(Form.get(), "GridSaat", fields, &source);

    for (vcl::TMenuItem* item : {Tools->ExceleAktar2, Tools->ExceleAktar3}) {
        SCOPED_TRACE(item->objectName().toStdString());
        const QString file = Export(item, grid);
        ASSERT_FALSE(file.isEmpty());
        VT_OPENPYXL_DUMP(dump, file, false);
        // openpyxl gives a time for a fraction of a day shown as a time, a date-time for a day count.
        const QJsonObject time = Cell(dump, "A2");
        EXPECT_EQ(time["value"].toObject()["datetime"].toString(), "12:30:00");
        // A number cell in a date or time format is openpyxl's "d".
        EXPECT_EQ(time["type"].toString(), "d");
        EXPECT_EQ(time["format"].toString(), "hh:mm");
        EXPECT_EQ(Cell(dump, "A3")["value"].toObject()["datetime"].toString(), "00:00:00");
        EXPECT_EQ(Cell(dump, "A3")["format"].toString(), "hh:mm");
        EXPECT_EQ(Cell(dump, "B2")["value"].toObject()["datetime"].toString(), "2024-03-15T00:00:00");
        EXPECT_EQ(Cell(dump, "B2")["format"].toString(), "dd.mm.yyyy");
        EXPECT_EQ(Cell(dump, "C2")["value"].toObject()["datetime"].toString(), "2024-03-15T12:30:00");
        EXPECT_EQ(Cell(dump, "C2")["format"].toString(), "dd.mm.yyyy hh:mm");
        EXPECT_EQ(Cell(dump, "C3")["value"].toObject()["datetime"].toString(), "2024-03-16T00:00:00");
        // Without a display format the cell holds what the grid shows: the long time.
        EXPECT_EQ(Cell(dump, "D2")["value"].toString(), "08:05:00");
        EXPECT_TRUE(Cell(dump, "D3")["value"].isNull());
    }
    delete grid;
}

TEST_F(GridToolsExportTest, AFailureIsShownAndNothingOpened)
{
    Fill();
    Grid->OnGetCellParams = [](QObject*, db::TField* Field, vcl::TFont*, vcl::TColor&, bool) {
        if (Field->FieldName() == "ADET")
            throw Exception(QStringLiteral("Renk okunamadı"));
    };
    EXPECT_EQ(Export(Tools->ExceleAktar2, Grid), QString());
    EXPECT_EQ(Messages, QStringList({"Excel aktarımı sırasında hata oluştu:\r\n\r\nRenk okunamadı"}));
    EXPECT_FALSE(Table->ControlsDisabled());

    // Not a data grid: nothing at all.
    Messages.clear();
    EXPECT_EQ(Export(Tools->ExceleAktar2, nullptr), QString());
    EXPECT_TRUE(Messages.isEmpty());
}

}  // namespace
}  // namespace vt
