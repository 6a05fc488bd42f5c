// The data grid as it is drawn with an editor open over its cell, with its summary footer, with
// the corner button held down, and the tools form's memo and date panels. The pictures are saved
// beside the test binary to be looked at.

#include "vtlib/controls/tests/gridfixture.h"

#include "platform/db/fieldclasses.h"
#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"
#include "vtlib/controls/vtdbtimeedit.h"
#include "vtlib/controls/vtdgcheckbox.h"
#include "vtlib/controls/vtdgcombobox.h"
#include "vtlib/controls/vtdgdateedit.h"
#include "vtlib/controls/vtdgtimeedit.h"
#include "vtlib/controls/vtfootercalcedit.h"
#include "vtlib/controls/vtrxdbgridpopup.h"
#include "vtlib/controls/vtsummaryfooter.h"

#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/spanel.h"

#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <QToolButton>

namespace vt {
namespace {

using vcl::test::Pump;
using vcl::test::SavePicture;

// Fixture for the picture tests: the base fixture's grid is filled and set up with one check-box
// column, one combo column and widths wide enough for each editor's text, then shown.
class GridPictureTest : public test::GridFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first because every step below works on the grid and table it
        // provides.
        GridFixture::SetUp();
        Fill();
        grid->SetBoolControlsList({"AKTIF"});
        // TIP's combo shows the captions Peşin and Taksit and stores P and T in the field.
        grid->SetVt_ComboList({"TIP=Peşin|P|Taksit|T"});
        Column("ADI")->SetWidth(80);
        Column("TARIH")->SetWidth(100);
        Column("DAMGA")->SetWidth(130);
        Column("ANI")->SetWidth(130);
        Column("AKTIF")->Title()->SetCaption(QStringLiteral("Aktif"));
        // Shown last, so the first layout already uses the widths and lists set above.
        Show();
    }
    // The editor's text fits inside it beside its button: nothing of the text is cut.
    static void ExpectTextFits(const QWidget* AEditor, const QString& AText, int AButton)
    {
        // The text fits when the editor is at least one font line high and the text's advance
        // leaves 4 pixels beside the button: a 100-pixel editor with a 21-pixel button holds text
        // up to 75 pixels.
        const QFontMetrics metrics(AEditor->font());
        EXPECT_GE(AEditor->height(), metrics.height()) << AText.toStdString();
        EXPECT_GE(AEditor->width() - AButton - 4, metrics.horizontalAdvance(AText)) << AText.toStdString();
    }
};

TEST_F(GridPictureTest, EachEditorOverItsCell)
{
    // One editor per case: the field whose cell opens it, the editor the grid should show there,
    // and the picture's file name.
    struct Case {
        const char* Field;
        QWidget* Editor;
        const char* File;
    };
    const Case cases[] = {
        {"TARIH", grid->DGDateEdit(), "vtrxdbgrid_dateedit.png"},
        {"SAAT", grid->DGTimeEdit(), "vtrxdbgrid_timeedit.png"},
        {"AKTIF", grid->DGCheckBox(), "vtrxdbgrid_checkbox.png"},
        {"TIP", grid->DGComboBox(), "vtrxdbgrid_combobox.png"},
    };
    // The check box shows the first caption when checked and the second when unchecked.
    grid->DGCheckBox()->SetCaption2(QStringLiteral("Evet;Hayır"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        Go(c.Field);
        // The second record, so each editor is checked over a cell below the first row.
        table.SetRecNo(2);
        ASSERT_FALSE(c.Editor->isHidden());
        // Focused and pumped, so the picture shows the editor as it looks while in use.
        c.Editor->setFocus();
        Pump();
        SavePicture(&form, QString::fromLatin1(c.File));
        // The editor covers its cell and no other.
        const QRect cell(grid->viewport()->mapTo(&form, grid->visualRect(grid->currentIndex()).topLeft()),
                         grid->visualRect(grid->currentIndex()).size());
        // Both rectangles are mapped to the form, because the editors are not all children of the
        // grid.
        const QRect editor(c.Editor->mapTo(&form, QPoint()), c.Editor->size());
        EXPECT_TRUE(cell.contains(editor)) << c.File;
    }
    // The time editor has no button, so nothing is taken off its width; the combo's arrow is taken
    // as 20 pixels.
    ExpectTextFits(grid->DGDateEdit(), grid->DGDateEdit()->EditText(), grid->DGDateEdit()->Button()->width());
    ExpectTextFits(grid->DGTimeEdit(), grid->DGTimeEdit()->EditText(), 0);
    ExpectTextFits(grid->DGComboBox(), grid->DGComboBox()->currentText(), 20);
    // The second record's AKTIF is unchecked, so the second caption shows.
    EXPECT_EQ(grid->DGCheckBox()->Caption(), "Hayır");
}

TEST_F(GridPictureTest, TheFooterWithEveryOperation)
{
    // Five amounts, one operation each.
    db::TMemTable amounts;
    // HIC gets no operation, so its box shows the case of none.
    const char* names[] = {"HIC", "TOPLAM", "ORTALAMA", "ADET", "EN_COK", "EN_AZ"};
    for (const char* name : names)
        amounts.FieldDefs().Add(QString::fromLatin1(name), db::ftFloat);
    amounts.CreateDataSet();
    for (int i = 0; i < 6; ++i)
        amounts.AppendRecord({1.0 * i, 1250.5 * (i + 1), 99.25 * i - 40, i, 10000.0 * i, -3.5 * i});
    amounts.First();
    for (const char* name : names)
        static_cast<db::TFloatField*>(amounts.FieldByName(QString::fromLatin1(name)))->SetDisplayFormat("#,##0.00");
    db::TDataSource amountSource;
    amountSource.SetDataSet(&amounts);
    // The owner makes the shared tools form, which gives the footer buttons their glyphs.
    TVtRxDBGridPopup owner;
    auto* footed = new TVTRXDBGrid(&form);
    footed->setObjectName(QStringLiteral("Grid2"));
    for (const char* name : names) {
        vcl::TColumn* column = footed->Columns()->Add();
        column->SetFieldName(QString::fromLatin1(name));
        column->SetWidth(110);
    }
    footed->SetDataSource(&amountSource);
    footed->setGeometry(10, 10, 740, 230);
    // The fixture's grid is hidden so the picture shows only the footed grid.
    grid->hide();
    // Loaded comes before the footer is switched on, as in the other footer tests.
    footed->Loaded();
    footed->SetVt_SummaryFooter(true);
    footed->show();
    Pump();
    // Each operation lines up with the field of the same index in names.
    const TMathType types[] = {mtnone, mttoplami, mtortlamasi, mtsayisi, mtmax, mtmin};
    for (int i = 0; i < 6; ++i)
        footed->GetSummaryFooterCalcEdit(QString::fromLatin1(names[i]))->SetMathType(types[i]);
    // The boxes are dropped and made again with the operations just set, and the forgotten record
    // count makes Calc walk all six records.
    footed->SummaryFooter()->CloseDataSet();
    footed->SummaryFooter()->SetPositionRefresh();
    footed->SummaryFooter()->Calc();
    Pump();
    SavePicture(&form, QStringLiteral("vtrxdbgrid_footer.png"));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        TVtFooterCalcEdit* box = footed->GetSummaryFooterCalcEdit(QString::fromLatin1(names[i]));
        EXPECT_EQ(box->MathType(), types[i]);
        EXPECT_FALSE(box->text().isEmpty());
        // The value fits beside the button.
        const QFontMetrics metrics(box->font());
        // The box leaves 6 pixels beside its button.
        EXPECT_GE(box->width() - box->Button()->width() - 6, metrics.horizontalAdvance(box->text()));
        EXPECT_GE(box->height(), metrics.height());
    }
    EXPECT_EQ(footed->GetSummaryFooterCalcEdit(QStringLiteral("TOPLAM"))->text(),
              FormatFloat(QStringLiteral("#,##0.00"), 1250.5 * 21));
    // The form owns the grid but is not destroyed within this test, so it is deleted here.
    delete footed;
}

TEST_F(GridPictureTest, TheCornerButtonHeldDown)
{
    // Without the shared tools form the corner is a plain cell and draws no button.
    TVtRxDBGridPopup owner;
    grid->SetCornerPressed(true);
    Pump();
    const QImage image = SavePicture(&form, QStringLiteral("vtrxdbgrid_corner.png"));
    // "::" is drawn in black inside the corner (saved eight times larger to be looked at).
    const QRect corner(grid->mapTo(&form, grid->CellRect(0, 0).topLeft()), grid->CellRect(0, 0).size());
    // The crop reaches 4 pixels past the corner's top and left, and 60 and 20 beyond its right and
    // bottom.
    image.copy(corner.adjusted(-4, -4, 60, 20)).scaled(corner.adjusted(-4, -4, 60, 20).size() * 8)
        .save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vtrxdbgrid_corner_zoom.png")));
    // A pixel with lightness under 150 is counted as drawn; more than three show the marks are
    // there.
    int dark = 0;
    for (int x = corner.left(); x <= corner.right(); ++x)
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            dark += image.pixelColor(x, y).lightness() < 150;
    EXPECT_GT(dark, 3);
    // Set back so the pressed state does not carry past this test.
    grid->SetCornerPressed(false);
}

TEST_F(GridPictureTest, TheMemoAndDatePanels)
{
    // Linking the fake records each panel it is asked to show in PanelForms.
    grid->SetVtGenel1(&fake);
    TVtRxDBGridPopup owner;
    TK_VtRxDBGridGenelBaseF* tools = VtGridToolsForm();
    Go("NOTLAR");
    table.Edit();
    Field("NOTLAR")->SetAsString(QStringLiteral("Teslimat öncesi müşteri aranacak.\nFatura adresi: Çankaya / Ankara"));
    table.Post();
    const QRect cell = grid->visualRect(grid->currentIndex());
    // A press and release come before the double click, as a real double click would send them.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(fake.PanelForms.size(), 1);
    // The panel's children are laid out before the picture, since the panel is only recorded and
    // not shown.
    vcl::Realign(tools->PanelBLOB);
    SavePicture(tools->PanelBLOB, QStringLiteral("vtrxdbgrid_memopanel.png"));
    EXPECT_EQ(tools->MemoBLOB->Lines().size(), 2);

    // ANI listed here makes F2 open the date-and-time panel instead of an editor.
    grid->SetTStampControlsList({"ANI"});
    Go("ANI");
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_EQ(fake.PanelForms.size(), 2);
    const QImage date = SavePicture(tools->GroupDATE, QStringLiteral("vtrxdbgrid_datepanel.png"));
    EXPECT_EQ(tools->sDBDateEdit1->EditText(), "15.03.2024");
    EXPECT_EQ(tools->VtDBTimeEdit1->EditText(), "08:00");
    for (QWidget* edit : {static_cast<QWidget*>(tools->sDBDateEdit1), static_cast<QWidget*>(tools->VtDBTimeEdit1)}) {
        const QFontMetrics metrics(edit->font());
        // The date edit's 21-pixel button is taken off its width; each text needs 6 pixels to
        // spare.
        EXPECT_GE(edit->width() - (edit == tools->sDBDateEdit1 ? 21 : 0),
                  metrics.horizontalAdvance(qobject_cast<vcl::TsMaskEdit*>(edit)->EditText()) + 6);
        EXPECT_TRUE(tools->GroupDATE->rect().contains(edit->geometry()));
    }
}

}  // namespace
}  // namespace vt
