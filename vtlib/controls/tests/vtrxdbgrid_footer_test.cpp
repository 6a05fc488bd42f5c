// The data grid's summary footer: its operations over nulls and negatives, when it walks the
// records again and when not, the operation stored per field against the design-time one, the
// boxes' places under their columns, the operation chooser, and the handlers it chains into.

#include "vtlib/controls/tests/gridfixture.h"

#include "platform/db/fieldclasses.h"
#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"
#include "vtlib/controls/vt_summaryfootercollection.h"
#include "vtlib/controls/vtfootercalcedit.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtrxdbgridpopup.h"
#include "vtlib/controls/vtsummaryfooter.h"

#include "platform/rtl/inifiles.h"
#include "platform/vcl/imagelist.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/spanel.h"

#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace vt {
namespace {

using vcl::test::Pump;

class GridFooterTest : public test::GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        static_cast<db::TFloatField*>(Field("TUTAR"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    }
    // Records with these amounts (nullopt: null) and DURUM 1, 2, ...
    void Amounts(std::initializer_list<std::optional<double>> AValues)
    {
        int n = 0;
        for (const std::optional<double>& value : AValues) {
            table.Append();
            Field("ADI")->SetAsString(QStringLiteral("Kalem %1").arg(++n));
            Field("DURUM")->SetAsInteger(n);
            if (value)
                Field("TUTAR")->SetAsFloat(*value);
            table.Post();
        }
        table.First();
    }
    // Shows the footer on a loaded grid.
    TVtSummaryFooter* Footer()
    {
        grid->Loaded();
        grid->SetVt_SummaryFooter(true);
        Show();
        return grid->SummaryFooter();
    }
    QString SettingsFile(const char* AField)
    {
        return fake.IniDizini() + QStringLiteral("Grid_SummaryFooter/TForm_Grid1_") + QLatin1String(AField) +
               QStringLiteral(".ini");
    }
    void Store(const char* AField, int AMathType)
    {
        QDir().mkpath(fake.IniDizini() + QStringLiteral("Grid_SummaryFooter"));
        QFile file(SettingsFile(AField));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[]\r\nMathType=%1\r\n").arg(AMathType).toLatin1());
    }
    int Stored(const char* AField) { return TIniFile(SettingsFile(AField)).ReadInteger(QString(), QStringLiteral("MathType"), -1); }
};

TEST_F(GridFooterTest, EachOperationOverNullsAndNegatives)
{
    Amounts({-5.0, std::nullopt, -2.0, -10.0});
    TVtSummaryFooter* footer = Footer();
    ASSERT_EQ(footer->Count(), 2);  // the numeric columns: DURUM and TUTAR
    TVtFooterCalcEdit* box = grid->GetSummaryFooterCalcEdit(QStringLiteral("TUTAR"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->MathType(), mtnone);
    struct Case {
        TMathType Type;
        double Value;
    };
    // Nulls count and add nothing; the largest of negative amounts is the largest of them.
    const Case cases[] = {{mttoplami, -17}, {mtortlamasi, -4.25}, {mtsayisi, 4}, {mtmax, -2}, {mtmin, -10}, {mtnone, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Type));
        box->SetMathType(c.Type);
        footer->Calc();
        EXPECT_DOUBLE_EQ(box->Value(), c.Value);
        EXPECT_EQ(box->text(), FormatFloat(QStringLiteral("#,##0.00"), c.Value));
        EXPECT_DOUBLE_EQ(grid->GetSummaryFooterValue(QStringLiteral("TUTAR")), c.Value);
    }
    EXPECT_EQ(footer->SeenRecordCount(), 4);
    EXPECT_EQ(table.RecNo(), 1);  // the walk puts the cursor back

    // Look-ups: exact names, or without regard to case.
    EXPECT_EQ(grid->GetSummaryFooterCalcEdit(QStringLiteral("tutar")), nullptr);
    EXPECT_EQ(grid->GetCalcEdit(QStringLiteral("tutar")), box);
    EXPECT_EQ(grid->GetSummaryFooterCalcEdit(QStringLiteral(" ")), nullptr);
    EXPECT_DOUBLE_EQ(grid->GetSummaryFooterValue(QStringLiteral("YOK")), 0);

    // A display format changed later shows the value again.
    box->SetMathType(mttoplami);
    footer->Calc();
    static_cast<db::TFloatField*>(Field("TUTAR"))->SetDisplayFormat(QStringLiteral("0.0"));
    table.Next();
    EXPECT_EQ(box->text(), FormatFloat(QStringLiteral("0.0"), -17));
}

TEST_F(GridFooterTest, WalksAgainAfterChangesNotAfterMoves)
{
    Amounts({1.0, 2.0, 3.0});
    TVtSummaryFooter* footer = Footer();
    TVtFooterCalcEdit* box = grid->GetSummaryFooterCalcEdit(QStringLiteral("TUTAR"));
    box->SetMathType(mttoplami);
    footer->Calc();
    ASSERT_DOUBLE_EQ(box->Value(), 6);

    // A move with the same count does not walk: a walk would end by giving the data set's
    // controls back, which every link hears as a change of the whole data set.
    class TWalkCounter : public db::TDataLink {
    public:
        int Walks = 0;

    protected:
        void DataSetChanged() override { ++Walks; }
        void DataSetScrolled(int) override {}
    } counter;
    counter.SetDataSource(&source);
    table.Next();
    EXPECT_EQ(counter.Walks, 0);
    footer->Calc();
    EXPECT_EQ(counter.Walks, 0);
    footer->CloseDataSet();  // the count forgotten, the next calculation walks
    footer->SetPositionRefresh();
    box = grid->GetSummaryFooterCalcEdit(QStringLiteral("TUTAR"));
    ASSERT_EQ(box->MathType(), mttoplami);  // as stored when the box went
    footer->Calc();
    EXPECT_EQ(counter.Walks, 1);
    EXPECT_DOUBLE_EQ(box->Value(), 6);
    // A post walks again, though the count is the same.
    table.Edit();
    Field("TUTAR")->SetAsFloat(20);
    table.Post();
    EXPECT_DOUBLE_EQ(box->Value(), 24);
    // A new record changes the count: the grid's data change walks again.
    table.AppendRecord({QStringLiteral("Yeni"), Variant(), Variant(), Variant(), Variant(), Variant(), 9, Variant(), 6.0});
    EXPECT_DOUBLE_EQ(box->Value(), 30);
    table.Delete();
    EXPECT_DOUBLE_EQ(box->Value(), 24);

    // With the controls disabled nothing is walked and the last values stay; once they are
    // enabled again the data change catches up.
    table.DisableControls();
    table.SetRecNo(1);
    table.Edit();
    Field("TUTAR")->SetAsFloat(101);
    table.Post();
    EXPECT_TRUE(footer->ControlsWereDisabled());
    EXPECT_DOUBLE_EQ(box->Value(), 24);
    table.EnableControls();
    EXPECT_FALSE(footer->ControlsWereDisabled());
    EXPECT_DOUBLE_EQ(box->Value(), 124);

    // A record being edited is not posted by a walk.
    table.Edit();
    Field("TUTAR")->SetAsFloat(1000);
    footer->CloseDataSet();
    footer->SetPositionRefresh();
    grid->GetSummaryFooterCalcEdit(QStringLiteral("TUTAR"))->SetMathType(mttoplami);
    footer->Calc();
    EXPECT_EQ(table.State(), db::dsEdit);
    table.Cancel();

    // Closing frees the boxes; opening makes them anew.
    table.Close();
    EXPECT_EQ(footer->Count(), 0);
    EXPECT_EQ(footer->SeenRecordCount(), 0);
}

TEST_F(GridFooterTest, TheStoredOperationAgainstTheDesignTimeOne)
{
    Amounts({1.0, 2.0});
    TVt_SummaryFooterCollectionItem* design = grid->Vt_SummaryFooterMT()->Add();
    design->SetFieldName(QStringLiteral("tutar"));
    design->SetMathType(mttoplami);
    Store("TUTAR", int(mtmax));
    Store("DURUM", int(mtmax));
    TVtSummaryFooter* footer = Footer();
    TVtFooterCalcEdit* tutar = grid->GetSummaryFooterCalcEdit(QStringLiteral("TUTAR"));
    TVtFooterCalcEdit* durum = grid->GetSummaryFooterCalcEdit(QStringLiteral("DURUM"));
    EXPECT_EQ(tutar->SettingsFileName(), SettingsFile("TUTAR"));
    // The design's operation wins over the file's.
    EXPECT_EQ(tutar->MathType(), mttoplami);
    EXPECT_EQ(tutar->RememberedMathType(), mttoplami);
    EXPECT_DOUBLE_EQ(tutar->Value(), 3);
    // Without one the file's holds; set back to none it is not written, so it returns.
    EXPECT_EQ(durum->MathType(), mtmax);
    EXPECT_EQ(durum->RememberedMathType(), mtnone);
    EXPECT_DOUBLE_EQ(durum->Value(), 2);
    durum->SetMathType(mtnone);
    tutar->SetMathType(mtsayisi);
    footer->CloseDataSet();
    EXPECT_EQ(Stored("DURUM"), int(mtmax));
    EXPECT_EQ(Stored("TUTAR"), int(mtsayisi));
    footer->SetPositionRefresh();
    EXPECT_EQ(grid->GetSummaryFooterCalcEdit(QStringLiteral("TUTAR"))->MathType(), mttoplami);
    EXPECT_EQ(grid->GetSummaryFooterCalcEdit(QStringLiteral("DURUM"))->MathType(), mtmax);

    // A field without a stored operation: chosen, it is stored.
    footer->CloseDataSet();
    QFile::remove(SettingsFile("DURUM"));
    footer->SetPositionRefresh();
    durum = grid->GetSummaryFooterCalcEdit(QStringLiteral("DURUM"));
    EXPECT_EQ(durum->MathType(), mtnone);
    durum->SetMathType(mtortlamasi);
    footer->CloseDataSet();
    EXPECT_EQ(Stored("DURUM"), int(mtortlamasi));
}

TEST_F(GridFooterTest, OnlyTheDesignsFieldsWhenTheUserMayNotChoose)
{
    Amounts({1.0});
    grid->SetVt_SummaryFooterEnabled(false);
    TVtSummaryFooter* footer = Footer();
    EXPECT_EQ(footer->Count(), 0);
    TVt_SummaryFooterCollectionItem* design = grid->Vt_SummaryFooterMT()->Add();
    design->SetFieldName(QStringLiteral("DURUM"));
    design->SetMathType(mtsayisi);
    footer->SetPositionRefresh();
    ASSERT_EQ(footer->Count(), 1);
    TVtFooterCalcEdit* box = footer->Items(0);
    EXPECT_EQ(box->FieldName(), "DURUM");
    EXPECT_FALSE(box->ShowButton());
}

TEST_F(GridFooterTest, TheBoxesFollowTheirColumns)
{
    Amounts({1.0, 2.0});
    for (int i = 0; i < grid->Columns()->Count(); ++i)
        grid->Columns()->Items(i)->SetWidth(110);
    Column("TUTAR")->SetIndex(0);
    Column("DURUM")->SetIndex(1);
    grid->SetFixedCols(1);
    TVtSummaryFooter* footer = Footer();
    TVtFooterCalcEdit* tutar = grid->GetSummaryFooterCalcEdit(QStringLiteral("TUTAR"));
    TVtFooterCalcEdit* durum = grid->GetSummaryFooterCalcEdit(QStringLiteral("DURUM"));
    // The footer lies below the rows; each box under its column's title, a pixel narrower.
    EXPECT_EQ(footer->geometry(), grid->BottomStrip());
    EXPECT_EQ(footer->height(), 25);
    EXPECT_EQ(footer->geometry().top(), grid->viewport()->geometry().bottom() + 1);
    const auto under = [&](TVtFooterCalcEdit* ABox) {
        const QRect title = grid->CellRect(Column(qPrintable(ABox->FieldName()))->Index() + 1, 0);
        EXPECT_FALSE(ABox->isHidden());
        EXPECT_EQ(ABox->x(), title.left() - footer->x());
        EXPECT_EQ(ABox->width(), title.width() - 1);
        EXPECT_EQ(ABox->y(), 0);
        EXPECT_LE(ABox->height(), 25);
    };
    under(tutar);
    EXPECT_EQ(tutar->x(), 11);
    under(durum);
    // Sideways: the fixed column's box stays, one scrolled out to the left hides.
    grid->horizontalScrollBar()->setValue(3);
    Pump();
    under(tutar);
    EXPECT_TRUE(durum->isHidden());
    // Moved right of the scrolled-out columns, resized, or behind a hidden column, it follows.
    Column("DURUM")->SetIndex(6);
    Pump();
    under(durum);
    Column("DURUM")->SetWidth(60);
    Pump();
    under(durum);
    Column("ANI")->SetVisible(false);
    Pump();
    under(durum);
    Column("DURUM")->SetVisible(false);
    Pump();
    EXPECT_TRUE(durum->isHidden());

    // Hidden, the rows take the footer's room back.
    const int rows = grid->viewport()->height();
    grid->SetVt_SummaryFooter(false);
    EXPECT_TRUE(footer->isHidden());
    EXPECT_EQ(grid->viewport()->height(), rows + 25);
    EXPECT_TRUE(grid->BottomStrip().isEmpty());
}

TEST_F(GridFooterTest, TheOperationChooserOfTheToolsForm)
{
    Amounts({4.0, 8.0});
    TVtFooterCalcEdit* box = nullptr;
    {
        TVtSummaryFooter* footer = Footer();
        box = grid->GetSummaryFooterCalcEdit(QStringLiteral("TUTAR"));
        // Without the shared tools form: no glyph, no chooser.
        EXPECT_TRUE(box->Button()->icon().isNull());
        box->Button()->click();
        EXPECT_EQ(footer->Count(), 2);
    }
    TVtRxDBGridPopup owner;
    TK_VtRxDBGridGenelBaseF* tools = VtGridToolsForm();
    box->SetMathType(mtortlamasi);
    const auto pixels = [](const QPixmap& APixmap) { return APixmap.toImage().convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(pixels(box->Button()->icon().pixmap(16)), pixels(tools->ImageList16->GetBitmap(1)));
    box->Button()->click();
    Pump();
    EXPECT_EQ(tools->VtPopup1->PopupControl(), tools->PanelSummaryType);
    EXPECT_EQ(tools->GccVtRxDbGrid, grid);
    EXPECT_EQ(tools->VtFooterCalcEdit, box);
    EXPECT_EQ(tools->SummaryTypeList->ItemIndex(), int(mtortlamasi));
    tools->SummaryTypeList->SetItemIndex(int(mtmax));
    tools->SummaryTypeListClick();
    Pump();
    EXPECT_EQ(box->MathType(), mtmax);
    EXPECT_EQ(tools->VtPopup1->PopupControl(), nullptr);
    EXPECT_DOUBLE_EQ(box->Value(), 8);
    // The column's title is the button's hint, translated once the helper component is linked.
    EXPECT_EQ(box->ButtonHint(), "TUTAR");
    fake.Translations.insert(QStringLiteral("TUTAR"), QStringLiteral("Tutarı"));
    grid->SetVtGenel1(&fake);
    EXPECT_EQ(box->ButtonHint(), "Tutarı");
}

TEST_F(GridFooterTest, ChainsIntoTheDataSetAndGivesItBack)
{
    Amounts({1.0});
    QStringList heard;
    table.AfterPost = [&](db::TDataSet&) { heard.append(QStringLiteral("post")); };
    table.AfterOpen = [&](db::TDataSet&) { heard.append(QStringLiteral("open")); };
    Footer();
    TVtFooterCalcEdit* box = grid->GetSummaryFooterCalcEdit(QStringLiteral("TUTAR"));
    box->SetMathType(mttoplami);
    table.Edit();
    Field("TUTAR")->SetAsFloat(5);
    table.Post();
    EXPECT_EQ(heard, QStringList({"post"}));
    EXPECT_DOUBLE_EQ(box->Value(), 5);
    table.Close();
    table.Open();
    EXPECT_EQ(heard, QStringList({"post", "open"}));

    // A second grid's footer on the same data set; either may go first.
    auto* other = new TVTRXDBGrid(&form);
    other->SetDataSource(&source);
    other->Loaded();
    other->SetVt_SummaryFooter(true);
    delete grid;
    grid = nullptr;
    table.Edit();
    table.Post();
    EXPECT_EQ(heard.last(), "post");
    EXPECT_EQ(heard.size(), 3);
    delete other;
    table.AfterPost(table);
    EXPECT_EQ(heard.size(), 4);
    table.AfterOpen(table);
    EXPECT_EQ(heard.last(), "open");
}

}  // namespace
}  // namespace vt
