// The data grid as it is drawn with a user layout: colours, fonts, fixed columns, the sort
// marker, selected and alternate rows. The picture is saved beside the test binary to be looked at.

#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/form.h"
#include "platform/vcl/tests/windowtest.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Builds a ten-record in-memory table with six typed fields and hangs a multi-select grid on it
// inside a form. It writes a user layout file for that grid into the fake helper's grid folder,
// then links the helper so the layout is applied. It selects three records, moves to an eighth,
// shows and pumps the form, and saves a picture of it. Three pixel colours are checked: a cell in
// the fixed columns, a cell of a selected row and a cell of the first record.
TEST(VtRxDBGridPicture, DrawsTheUsersLayout)
{
    QTemporaryDir dir;
    // The fake helper gives the grid its folder inside the temporary directory, so every file the
    // grid writes is removed with the directory.
    test::TFakeVtGenel fake(dir.path());
    fake.User = QStringLiteral("ADMIN");
    // The scope must outlive the grid's use of the helper, so it is declared before anything that
    // reads it.
    test::TFakeVtGenelScope scope(fake);

    db::TMemTable table;
    table.FieldDefs().Add("KOD", db::ftInteger);
    table.FieldDefs().Add("ADI", db::ftString, 30);
    table.FieldDefs().Add("SEHIR", db::ftString, 20);
    table.FieldDefs().Add("ADET", db::ftInteger);
    table.FieldDefs().Add("TUTAR", db::ftFloat);
    table.FieldDefs().Add("TARIH", db::ftDateTime);
    table.CreateDataSet();
    static_cast<db::TFloatField*>(table.FieldByName("TUTAR"))->SetDisplayFormat("#,##0.00");
    const char* names[] = {"Ayşe Yılmaz", "Burak Öztürk", "Cem Çelik", "Deniz Şahin", "Ece Güneş",
                           "Fatma Doğan", "Gül Aydın", "Hakan Kılıç", "İpek Ünal", "Jale Koç"};
    const char* cities[] = {"Ankara", "İzmir", "Çorum", "Muğla", "Iğdır"};
    for (int i = 0; i < 10; ++i)
        table.AppendRecord({1000 + i, QString::fromUtf8(names[i]), QString::fromUtf8(cities[i % 5]), i * 7 % 13,
                            1234.5 * (i + 1), 45000.5 + i});
    table.First();
    db::TDataSource source;
    source.SetDataSet(&table);

    vcl::TForm form;
    form.resize(560, 300);
    // The form is the parent and owner, so the grid is destroyed with the form, before the source
    // and table declared above it.
    auto* grid = new TVTRXDBGrid(&form);
    grid->setObjectName(QStringLiteral("Grid1"));
    vcl::SetOwner(grid, &form);
    grid->setGeometry(8, 8, 544, 284);
    for (const char* name : {"KOD", "ADI", "SEHIR", "ADET", "TUTAR", "TARIH"})
        grid->Columns()->Add()->SetFieldName(QString::fromLatin1(name));
    // Column 1 is ADI and column 4 is TUTAR, in the order the loop above added them.
    grid->Columns()->Items(1)->Title()->SetCaption(QStringLiteral("Adı Soyadı"));
    grid->Columns()->Items(4)->Title()->SetColor(vcl::clInfoBk);
    // SelectedRows only keeps several rows when multi-select is on.
    grid->SetOptions(grid->Options() | vcl::dgMultiSelect);
    grid->SetTitleButtons(true);
    grid->SetSortedField(QStringLiteral("ADI"));
    grid->SetSortMarker(vcl::smUp);
    grid->SetDataSource(&source);

    // The file name is the form's class, then the grid's object name, with the layout extension.
    QFile agr(fake.GridDizini() + QStringLiteral("TForm_Grid1.agr"));
    ASSERT_TRUE(agr.open(QIODevice::WriteOnly));
    agr.write("\xEF\xBB\xBF[KOD]\r\nWIDTH=48\r\nCOLOR=clBtnFace\r\nFONT_NAME=DejaVu Sans\r\nFONT_SIZE=8\r\n"
              "FONT_BOLD=1\r\nFONT_COLOR=clWindowText\r\n\r\n[ADI]\r\nWIDTH=130\r\nFONT_NAME=DejaVu Sans\r\nFONT_SIZE=9\r\n"
              "FONT_COLOR=clNavy\r\nCOLOR=clWindow\r\n\r\n[SEHIR]\r\nWIDTH=80\r\nFONT_NAME=DejaVu Serif\r\n"
              "FONT_SIZE=9\r\nFONT_ITALIC=1\r\nFONT_COLOR=clWindowText\r\n\r\n[ADET]\r\nWIDTH=50\r\n"
              "COLOR=$00CCFFCC\r\nFONT_NAME=DejaVu Sans\r\nFONT_SIZE=9\r\nFONT_COLOR=clGreen\r\n\r\n[TUTAR]\r\n"
              "WIDTH=90\r\nFONT_NAME=DejaVu Sans Mono\r\nFONT_SIZE=9\r\nFONT_COLOR=clMaroon\r\nFONT_UNDERLINE=1\r\n\r\n"
              "[TARIH]\r\nWIDTH=130\r\nFONT_NAME=DejaVu Sans\r\nFONT_SIZE=9\r\nFONT_COLOR=clWindowText\r\n\r\n"
              "[SELFGRID]\r\nFIXEDCOLS=2\r\nROWSHEIGHT=21\r\n");
    agr.close();
    // Loaded runs first, so the later link with the helper finds a finished grid when it reads the
    // layout written above.
    grid->Loaded();
    grid->SetVtGenel1(&fake);
    // Both values come only from the SELFGRID section of the file, which shows the layout was
    // read.
    ASSERT_EQ(grid->FixedCols(), 2);
    ASSERT_EQ(grid->RowsHeight(), 21);

    // Each record is made current in turn, because selection marks only the current row.
    for (int recNo : {3, 5, 6}) {
        table.SetRecNo(recNo);
        grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    // Record 8 stays current with SEHIR selected, so the cursor sits apart from the three selected
    // rows.
    table.SetRecNo(8);
    grid->SetSelectedField(table.FieldByName("SEHIR"));
    form.show();
    grid->setFocus();
    // Pumping lets the pending show and paint events run, so the picture holds a finished drawing.
    vcl::test::Pump();
    const QImage image = vcl::test::SavePicture(&form, QStringLiteral("vtrxdbgrid_layout.png"));

    // The fixed columns are drawn in the fixed colour; a selected row in the highlight colour;
    // the first record's white cells in the alternate colour.
    const QRect fixed = grid->CellRect(1, 2);
    // Row 3 holds record 3, one of those selected above.
    const QRect selected = grid->CellRect(3, 3);
    // Row 1 is the first record, which takes the alternate colour in its white cells.
    const QRect plain = grid->CellRect(6, 1);
    // The cell rectangles are in grid coordinates, while the picture is of the whole form, so each
    // one is moved by the grid's offset.
    const QPoint at = grid->mapTo(&form, QPoint());
    // The point two pixels inside each cell stays clear of the grid lines and the cell text.
    EXPECT_EQ(image.pixelColor(at + fixed.topLeft() + QPoint(2, 2)), vcl::ColorToQColor(vcl::clBtnFace, &grid->palette()));
    EXPECT_EQ(image.pixelColor(at + selected.topLeft() + QPoint(2, 2)),
              vcl::ColorToQColor(vcl::clHighlight, &grid->palette()));
    // These are the bytes of the grid's default alternate colour 0x00FFE9D2 taken from the low
    // byte up.
    EXPECT_EQ(image.pixelColor(at + plain.topLeft() + QPoint(2, 2)), QColor(0xD2, 0xE9, 0xFF));
}

}  // namespace
}  // namespace vt
