// The chart form: series per value field in every chart type, the options and their settings
// file, the series list, clicks, zoom, colours, saving, printing, full screen and the defaults.

#include "vtlib/vtrapor/vtgrafikf.h"

#include "platform/chart/chart.h"
#include "platform/chart/series.h"
#include "platform/db/memtable.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/button.h"
#include "platform/vcl/colordialog.h"
#include "platform/vcl/font.h"
#include "platform/vcl/fontdialog.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/form.h"
#include "platform/vcl/jvappinifilestorage.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"
#include "tests/support/modaldriver.h"
#include "vtlib/controls/jvballoonhint.h"
#include "vtlib/controls/vtchecklistbox.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/tests/genelfixture.h"

#include <QAbstractScrollArea>
#include <QColorDialog>
#include <QFileDialog>
#include <QPrinter>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace vt {
namespace {

using vcl::test::Pump;
using vcl::test::SavePicture;

// Chooses an entry as the user does: the combo's OnChange follows.
void Choose(vcl::TsComboBox* ACombo, int AIndex)
{
    // The index is set before activated is emitted, so a handler connected to activated already
    // finds the new entry selected.
    ACombo->SetItemIndex(AIndex);
    emit ACombo->activated(AIndex);
}

// Each test gets a four-row table, an owner form named SatisF and a grid named GridSatis on it;
// the grid and host panels only serve to name settings files and to host the embedded chart.
class VtGrafikFTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Rows = std::make_unique<db::TMemTable>();
        // AY is a 20-character string used for point labels; CIRO (float) and ADET (integer) are
        // the two value fields charted as separate series.
        Rows->FieldDefs().Add(QStringLiteral("AY"), db::ftString, 20);
        Rows->FieldDefs().Add(QStringLiteral("CIRO"), db::ftFloat);
        Rows->FieldDefs().Add(QStringLiteral("ADET"), db::ftInteger);
        Rows->CreateDataSet();
        // The rows are, in order, Ocak 1250.5/12, Şubat 980/9, Mart 1730/17 and Nisan 1410/14, so
        // CIRO's YValue(2) is 1730, ADET's YValue(3) is 14 and label 1 is Şubat.
        const QStringList months{QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"),
                                 QStringLiteral("Nisan")};
        const double ciro[] = {1250.5, 980, 1730, 1410};
        const int adet[] = {12, 9, 17, 14};
        for (int i = 0; i < months.size(); ++i)
            Rows->AppendRecord({Variant(months.at(i)), Variant(ciro[i]), Variant(adet[i])});
        // The cursor is put back on record 1, which the first test expects to find again after a
        // fill.
        Rows->First();

        Owner = std::make_unique<vcl::TForm>();
        Owner->setObjectName(QStringLiteral("SatisF"));
        // The grid is created with Owner as its parent and is not deleted on its own.
        Grid = new TVTRXDBGrid(Owner.get());
        Grid->setObjectName(QStringLiteral("GridSatis"));
    }

    void TearDown() override
    {
        // Form is a QPointer, so when a test has already deleted the form it reads as null, and
        // deleting null does nothing.
        delete Form.data();
        Owner.reset();
        Rows.reset();
        GenelTest::TearDown();
    }

    // A new form filled with the two value fields.
    TVtGrafikF* Make(int AType = -1, const QString& ADefault = QString())
    {
        // Each call replaces the previous form, so one test can build several forms in a loop.
        delete Form.data();
        Form = new TVtGrafikF;
        Form->resize(1000, 640);
        // A negative type keeps the combo's own starting entry; the type and the default series
        // are set before Fill so the first build already uses them.
        if (AType >= 0)
            Form->ComboBox_GrafikTuru->SetItemIndex(AType);
        if (!ADefault.isEmpty())
            Form->SetDefaultSeries(ADefault);
        Fill();
        return Form;
    }

    void Fill()
    {
        // The lists are parallel, one entry per value field: index 0 is CIRO titled Ciro,
        // formatted #,##0.00 and red; index 1 is ADET titled Adet, unformatted and blue. AY gives
        // the labels and the last argument the caption.
        Form->GrafikAyarla(Rows.get(), QStringLiteral("AY"), {QStringLiteral("CIRO"), QStringLiteral("ADET")},
                           {QStringLiteral("Ciro"), QStringLiteral("Adet")}, {QStringLiteral("#,##0.00"), QString()},
                           {vcl::clRed, vcl::clBlue}, QStringLiteral("Aylık Satış"));
    }

    QString SettingsFile(const QString& ASuffix) const
    {
        // For example, the suffix _Ciro gives IniDizini() + TForm_GridSatis_Ciro.ini, and an empty
        // suffix gives TForm_GridSatis.ini.
        return Genel->IniDizini() + QStringLiteral("TForm_GridSatis") + ASuffix + QStringLiteral(".ini");
    }

    std::unique_ptr<db::TMemTable> Rows;
    std::unique_ptr<vcl::TForm> Owner;
    TVTRXDBGrid* Grid = nullptr;
    QPointer<TVtGrafikF> Form;
};

TEST_F(VtGrafikFTest, OneSeriesPerValueFieldInEveryChartType)
{
    // The combo's entries map by index to these series classes: 0 line, 1 bar, 2 horizontal bar, 3
    // area, 4 point, 5 pie, 6 fast line, 7 arrow, 8 gantt.
    const QStringList classes{"TLineSeries", "TBarSeries", "THorizBarSeries", "TAreaSeries", "TPointSeries",
                              "TPieSeries",  "TFastLineSeries", "TArrowSeries", "TGanttSeries"};
    for (int type = 0; type < 9; ++type) {
        SCOPED_TRACE(type);
        Make(type);
        chart::TChart* chart = Form->Chart1;
        // Two value fields give exactly two series, each of the chosen class and each taking its
        // title, colour and format from the same index of the parallel lists.
        ASSERT_EQ(chart->SeriesCount(), 2);
        EXPECT_EQ(chart->Series(0)->ClassName(), classes.at(type));
        EXPECT_EQ(chart->Series(1)->ClassName(), classes.at(type));
        EXPECT_EQ(chart->Series(0)->Title(), QStringLiteral("Ciro"));
        EXPECT_EQ(chart->Series(1)->Title(), QStringLiteral("Adet"));
        EXPECT_EQ(chart->Series(0)->SeriesColor(), vcl::clRed);
        EXPECT_EQ(chart->Series(1)->SeriesColor(), vcl::clBlue);
        EXPECT_EQ(chart->Series(0)->ValueFormat(), QStringLiteral("#,##0.00"));
        ASSERT_EQ(chart->Series(0)->Count(), 4);
        EXPECT_EQ(chart->Series(0)->YValue(2), 1730);
        EXPECT_EQ(chart->Series(1)->YValue(3), 14);
        EXPECT_EQ(chart->Series(1)->Label(1), QStringLiteral("Şubat"));
        EXPECT_TRUE(chart->Series(0)->Active());
        EXPECT_TRUE(chart->Series(1)->Active());
        EXPECT_EQ(Form->CheckListBox1->count(), 2);
        // The check list keeps field names in Values, in the order the fields were passed.
        EXPECT_EQ(Form->CheckListBox1->Values()->Strings(1), QStringLiteral("ADET"));
        // The field lookup ignores case: adet finds the ADET series.
        EXPECT_EQ(Form->FindFieldSeries(QStringLiteral("adet"))->Series, chart->Series(1));
        // Filling walks the table, yet the cursor must end on the first record and the controls
        // must not stay disabled.
        EXPECT_EQ(Rows->RecNo(), 1) << "the rows are left at the first";
        EXPECT_FALSE(Rows->ControlsDisabled());
    }
    // The caption passed to the fill sets both the window title and the chart title.
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("Aylık Satış"));
    EXPECT_EQ(Form->Chart1->TitleText(), QStringLiteral("Aylık Satış"));
}

TEST_F(VtGrafikFTest, ASecondFillWithFewerSeriesKeepsOnlyTheNewOnes)
{
    Make();
    Form->GrafikAyarla(Rows.get(), QStringLiteral("AY"), {QStringLiteral("ADET")}, {QStringLiteral("Adet")}, {QString()},
                       {vcl::clGreen}, QStringLiteral("Adetler"));
    // A second fill replaces all four per-field lists rather than appending to them; FColor holds
    // each colour as its number in text.
    EXPECT_EQ(Form->FValues->Count(), 1);
    EXPECT_EQ(Form->FTitles->Count(), 1);
    EXPECT_EQ(Form->FVFormats->Count(), 1);
    ASSERT_EQ(Form->FColor->Count(), 1);
    EXPECT_EQ(Form->FColor->Strings(0), QString::number(vcl::clGreen));
    ASSERT_EQ(Form->Chart1->SeriesCount(), 1);
    EXPECT_EQ(Form->Chart1->Series(0)->SeriesColor(), vcl::clGreen);
    // An entry for a freed series no longer reaches it; the last entry of a field is the live one.
    EXPECT_EQ(Form->FindFieldSeries(QStringLiteral("ADET"))->Series, Form->Chart1->Series(0));
    // A field from the earlier fill still has an entry, but its Series is null; a name never
    // filled gives no entry at all.
    EXPECT_EQ(Form->FindFieldSeries(QStringLiteral("CIRO"))->Series, nullptr);
    EXPECT_EQ(Form->FindFieldSeries(QStringLiteral("YOK")), nullptr);
}

TEST_F(VtGrafikFTest, DefaultSeriesStartsAloneAndTickingSwitchesSeries)
{
    Make(1, QStringLiteral("Adet"));
    // With default Adet on a bar chart, only series 1 starts active and item 0 of the list starts
    // unticked.
    EXPECT_FALSE(Form->Chart1->Series(0)->Active());
    EXPECT_TRUE(Form->Chart1->Series(1)->Active());
    EXPECT_FALSE(Form->CheckListBox1->Checked(0));

    // Ticking or unticking an item switches its series at once, with no rebuild.
    Form->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Form->Chart1->Series(0)->Active());
    Form->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(Form->Chart1->Series(1)->Active());

    // A rebuild on a shown form keeps the ticks the user made.
    Form->SetDefaultSeries(QString());
    Form->show();
    Choose(Form->ComboBox_GrafikTuru, 0);
    EXPECT_EQ(Form->Chart1->Series(0)->ClassName(), QStringLiteral("TLineSeries"));
    EXPECT_TRUE(Form->Chart1->Series(0)->Active());
    EXPECT_FALSE(Form->Chart1->Series(1)->Active());

    // Item 0 stays ticked here, yet after the next rebuild only series 1 is active, so a set
    // default outweighs the other ticks.
    Form->SetDefaultSeries(QStringLiteral("Adet"));
    EXPECT_TRUE(Form->CheckListBox1->Checked(1)) << "setting a default ticks its item";
    // OnChange is called directly with the combo, rebuilding the chart without changing the chosen
    // type.
    Form->ComboBox_GrafikTuru->OnChange(*Form->ComboBox_GrafikTuru);
    EXPECT_TRUE(Form->Chart1->Series(1)->Active()) << "and the next rebuild shows it";
    EXPECT_FALSE(Form->Chart1->Series(0)->Active());
}

TEST_F(VtGrafikFTest, OptionsReachTheChart)
{
    Make(1);
    // Each click turns an option off, so the axes, the legend and 3D view are on by default.
    Form->CheckBoxCizgi->click();
    EXPECT_FALSE(Form->Chart1->AxisVisible());
    Form->CheckBox1->click();
    EXPECT_FALSE(Form->Chart1->LegendVisible());
    // Legend position follows the combo's index: 0 is top, 1 bottom, 3 left.
    Choose(Form->ComboBox1, 0);
    EXPECT_EQ(Form->Chart1->LegendAlignment(), chart::laTop);
    Choose(Form->ComboBox1, 3);
    EXPECT_EQ(Form->Chart1->LegendAlignment(), chart::laLeft);
    // ScrollBar1 sets the 3D percent and ScrollBar2 the rotation; only a rotation of 360 turns the
    // orthogonal view on.
    Form->ScrollBar1->SetPosition(40);
    EXPECT_EQ(Form->Chart1->Chart3DPercent(), 40);
    Form->ScrollBar2->SetPosition(300);
    EXPECT_EQ(Form->Chart1->Rotation(), 300);
    EXPECT_FALSE(Form->Chart1->Orthogonal());
    Form->ScrollBar2->SetPosition(360);
    EXPECT_TRUE(Form->Chart1->Orthogonal());
    // Mark visibility, mark style and one colour per point reach every series, not just the first.
    Form->cbMarkVisible->click();
    Choose(Form->ComboBox_MarksStyle, 0);
    Form->CheckBoxCokRenkli->click();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Form->Chart1->Series(i)->Marks().Visible());
        EXPECT_EQ(Form->Chart1->Series(i)->Marks().Style(), chart::smsValue);
        EXPECT_TRUE(Form->Chart1->Series(i)->ColorEachPoint());
    }
    // Mark text uses the series value format, so CIRO's first mark is 1250.5 formatted with
    // #,##0.00.
    EXPECT_EQ(Form->Chart1->Series(0)->MarkText(0), FormatFloat(QStringLiteral("#,##0.00"), 1250.5));
    // Turning 3D off disables both bars; clicking again turns it back on before the pie check.
    Form->CheckBox3D->click();
    EXPECT_FALSE(Form->Chart1->View3D());
    EXPECT_TRUE(Form->ScrollBar1->testAttribute(Qt::WA_Disabled));
    EXPECT_TRUE(Form->ScrollBar2->testAttribute(Qt::WA_Disabled));

    // On a pie the rotation bar sets the elevation.
    Form->CheckBox3D->click();
    // Index 5 is the pie, on which ScrollBar2 drives the elevation instead of the rotation.
    Choose(Form->ComboBox_GrafikTuru, 5);
    Form->ScrollBar2->SetPosition(290);
    EXPECT_EQ(Form->Chart1->Elevation(), 290);
}

TEST_F(VtGrafikFTest, SettingsFileIsChosenByReportOrControlAndKeepsTheOptions)
{
    Make(1);
    // The report name is trimmed and added after an underscore: "  Ciro " gives the _Ciro file,
    // and a blank name gives the file with no suffix.
    Form->StorageKontrolAyarla(QStringLiteral("  Ciro "), Grid);
    EXPECT_EQ(Form->JvAppIniFileStorage1->FileName(), SettingsFile(QStringLiteral("_Ciro")));
    Form->StorageKontrolAyarla(QStringLiteral("  "), Grid);
    EXPECT_EQ(Form->JvAppIniFileStorage1->FileName(), SettingsFile(QString()));

    // These settings are changed through the controls and the dialogs; CloseEvent writes them to
    // the file last chosen, the one with no suffix.
    Choose(Form->ComboBox_GrafikTuru, 5);
    Form->CheckBox1->SetChecked(false);
    Form->cbMarkVisible->SetChecked(true);
    Form->ScrollBar1->SetPosition(33);
    Choose(Form->ComboBox1, 1);
    Form->ColorDialog1->SetColor(vcl::clYellow);
    QFont font(QStringLiteral("DejaVu Sans"), 13);
    font.setBold(true);
    Form->FontDialog1->Font()->Assign(font);
    Form->FontDialog1->Font()->SetColor(vcl::clMaroon);
    Form->CloseEvent();

    TMemIniFile ini(SettingsFile(QString()));
    // Keys are the control name and property, joined by a dot, in the VtGrafikF section; booleans
    // are written as TRUE or FALSE and indexes as numbers.
    EXPECT_EQ(ini.ReadString(QStringLiteral("VtGrafikF"), QStringLiteral("CheckBox1.Checked"), QString()),
              QStringLiteral("FALSE"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("VtGrafikF"), QStringLiteral("cbMarkVisible.Checked"), QString()),
              QStringLiteral("TRUE"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("VtGrafikF"), QStringLiteral("ComboBox_GrafikTuru.ItemIndex"), QString()),
              QStringLiteral("5"));

    // Another form on the same file starts from these options; Y and no read as true and false.
    ini.WriteString(QStringLiteral("VtGrafikF"), QStringLiteral("cbMarksTransparent.Checked"), QStringLiteral("y"));
    ini.WriteString(QStringLiteral("VtGrafikF"), QStringLiteral("CheckBoxCizgi.Checked"), QStringLiteral("No"));
    ini.WriteString(QStringLiteral("VtGrafikF"), QStringLiteral("CheckBox3D.Checked"), QStringLiteral("maybe"));
    ini.UpdateFile();
    // The order matters: Make fills with the defaults, StorageKontrolAyarla loads the file, and
    // Fill rebuilds so the loaded options reach the chart.
    Make(1);
    Form->StorageKontrolAyarla(QString(), Grid);
    Fill();
    EXPECT_EQ(Form->ComboBox_GrafikTuru->ItemIndex(), 5);
    EXPECT_EQ(Form->Chart1->Series(0)->ClassName(), QStringLiteral("TPieSeries"));
    EXPECT_FALSE(Form->Chart1->LegendVisible());
    EXPECT_TRUE(Form->Chart1->Series(0)->Marks().Visible());
    EXPECT_TRUE(Form->Chart1->Series(0)->Marks().Transparent());
    EXPECT_TRUE(Form->Chart1->AxisVisible());
    EXPECT_TRUE(Form->CheckBox3D->Checked()) << "a value that reads as neither keeps the default";
    EXPECT_EQ(Form->Chart1->Chart3DPercent(), 33);
    // Index 1 of the legend combo was saved, and it reads back as the bottom position.
    EXPECT_EQ(Form->Chart1->LegendAlignment(), chart::laBottom);
    // The colour and font chosen in the dialogs come back as the marks' back colour, font and font
    // colour.
    EXPECT_EQ(Form->Chart1->Series(0)->Marks().BackColor(), vcl::clYellow);
    EXPECT_EQ(Form->Chart1->Series(0)->Marks().Font().pointSize(), 13);
    EXPECT_TRUE(Form->Chart1->Series(0)->Marks().Font().bold());
    EXPECT_EQ(Form->Chart1->Series(0)->Marks().FontColor(), vcl::clMaroon);
}

TEST_F(VtGrafikFTest, EmbeddingShowsTheChartPageAloneAndTakesTheControlsFile)
{
    Make(1);
    auto* host = new vcl::TPanel(Owner.get());
    host->setObjectName(QStringLiteral("PanelGrafik"));
    vcl::SetTag(host, 7);
    // The host's name and its nonzero tag name the file, TForm_PanelGrafik_7.ini; with tag 0 the
    // _7 part is dropped.
    Form->ParentKontrolAyarla(host);
    EXPECT_TRUE(Form->FParentKontrol);
    EXPECT_EQ(Form->JvAppIniFileStorage1->FileName(), Genel->IniDizini() + QStringLiteral("TForm_PanelGrafik_7.ini"));
    // Both tabs are hidden while the chart page stays active; the header and the defaults button
    // stay, while Kapat is hidden and disabled and Kapat2 is hidden.
    EXPECT_FALSE(Form->TabSheetGrafik->TabVisible());
    EXPECT_FALSE(Form->TabSheetVeri->TabVisible());
    EXPECT_EQ(Form->PageControlData->ActivePage(), Form->TabSheetGrafik);
    EXPECT_FALSE(Form->PanelHeader->isHidden());
    EXPECT_TRUE(Form->Kapat->isHidden());
    EXPECT_TRUE(Form->Kapat->testAttribute(Qt::WA_Disabled));
    EXPECT_TRUE(Form->findChild<QWidget*>(QStringLiteral("Kapat2"))->isHidden());
    EXPECT_FALSE(Form->SpeedButtonVrs->isHidden());

    vcl::SetTag(host, 0);
    Form->ParentKontrolAyarla(host);
    EXPECT_EQ(Form->JvAppIniFileStorage1->FileName(), Genel->IniDizini() + QStringLiteral("TForm_PanelGrafik.ini"));
}

TEST_F(VtGrafikFTest, DefaultsRemoveTheSettingsFileWhenTheFormGoes)
{
    Make(1);
    Form->StorageKontrolAyarla(QStringLiteral("Ciro"), Grid);
    // Queued answers go to the modal boxes in the order they appear: first the confirmation, then
    // the notice.
    test::TModalDriver driver;
    driver.Press(QStringLiteral("Evet"));
    driver.Press(QStringLiteral("Tamam"));
    Form->SpeedButtonVrsClick();
    ASSERT_EQ(driver.Seen().size(), 2);
    EXPECT_EQ(driver.Seen().at(0).Text, QStringLiteral("Varsayılan grafik ayarları yüklenecektir.\r\nDevam etmek istiyor musunuz?"));
    EXPECT_EQ(driver.Seen().at(1).Text, QStringLiteral("Varsayılan ayarların geçerli olabilmesi için formu yeniden açınız."));
    // Confirming only records the file in SilinecekDosyaAyar; CloseEvent still writes it, and it
    // is removed once the form is destroyed.
    EXPECT_EQ(Form->SilinecekDosyaAyar, SettingsFile(QStringLiteral("_Ciro")));
    Form->CloseEvent();
    EXPECT_TRUE(QFile::exists(SettingsFile(QStringLiteral("_Ciro")))) << "written on close";
    delete Form.data();
    EXPECT_FALSE(QFile::exists(SettingsFile(QStringLiteral("_Ciro"))));

    // Answering no keeps the file.
    Make(1);
    Form->StorageKontrolAyarla(QStringLiteral("Ciro"), Grid);
    driver.Press(QStringLiteral("Hayır"));
    Form->SpeedButtonVrsClick();
    // Answering Hayır records no file, so nothing is deleted when the form goes.
    EXPECT_TRUE(Form->SilinecekDosyaAyar.isEmpty());
}

TEST_F(VtGrafikFTest, ClickShowsTheValueAndDoubleClickColours)
{
    Make(1);
    Form->show();
    Form->Chart1->Repaint();
    // Mouse events go to the chart's scroll-area viewport, with positions mapped from chart
    // coordinates.
    QWidget* viewport = Form->Chart1->findChild<QAbstractScrollArea*>()->viewport();
    ASSERT_NE(viewport, nullptr);
    chart::TChartSeries* ciro = Form->Chart1->Series(0);
    const auto press = [&](chart::TChartSeries* ASeries, int AIndex, Qt::MouseButton AButton) {
        const QPoint at = Form->Chart1->PointPos(ASeries, AIndex) + QPoint(0, 3);
        QMouseEvent event(QEvent::MouseButtonPress, viewport->mapFrom(Form->Chart1, at), viewport->mapToGlobal(at),
                          AButton, AButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    const auto doubleClick = [&] {
        // The double-click always lands at the same place, so what gets coloured depends on the
        // last clicked point and on how many series are active, not on where it lands.
        QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    // Clicking CIRO's third point records index 2 and shows a balloon for 5000 ms, headed by the
    // series title, with the text label = value, here Mart = 1730.
    press(ciro, 2, Qt::LeftButton);
    EXPECT_EQ(Form->FValueIndex, 2);
    const TJvBalloonHint::TShown& shown = Form->JvBalloonHint1->LastShown();
    EXPECT_EQ(shown.Header, QStringLiteral("Ciro"));
    EXPECT_EQ(shown.Text, QStringLiteral("Mart = 1730"));
    EXPECT_EQ(shown.VisibleTime, 5000);

    // Two series shown: the colour goes to the whole series.
    test::TModalDriver driver;
    const auto choose = [&](const QColor& AColor) {
        driver.Handle([AColor](QWidget* AWindow) {
            auto* dialog = qobject_cast<QColorDialog*>(AWindow);
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(AColor);
            dialog->accept();
        });
    };
    // Qt::green is (0, 255, 0), which equals clLime; with both series active the series colour
    // changes and point 2 keeps the default clTeeColor.
    choose(Qt::green);
    doubleClick();
    EXPECT_EQ(ciro->SeriesColor(), vcl::clLime);
    EXPECT_EQ(ciro->ValueColor(2), chart::clTeeColor);

    // One series shown: only the clicked point.
    Form->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    Form->Chart1->Repaint();
    press(ciro, 1, Qt::LeftButton);
    choose(QColor(0, 0, 128));
    doubleClick();
    EXPECT_EQ(ciro->ValueColor(1), vcl::clNavy);
    EXPECT_EQ(ciro->SeriesColor(), vcl::clLime);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(VtGrafikFTest, WheelZoomsAndTheRightButtonResets)
{
    Make(1);
    Form->show();
    Form->Chart1->Repaint();
    QWidget* viewport = Form->Chart1->findChild<QAbstractScrollArea*>()->viewport();
    const QPointF middle(viewport->width() / 2.0, viewport->height() / 2.0);
    const auto turn = [&](int ADelta) {
        QWheelEvent event(middle, viewport->mapToGlobal(middle), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    };
    // The chart's own step, then the form's.
    turn(120);
    // A forward notch of 120 applies the chart's 1.02 and the form's 1.2, giving 1.224; a backward
    // notch gives 0.98 × 0.8 = 0.784. UndoZoom brings the factor back to 1 between the turns.
    EXPECT_NEAR(Form->Chart1->ZoomFactor(), 1.02 * 1.2, 1e-9);
    Form->Chart1->UndoZoom();
    turn(-120);
    EXPECT_NEAR(Form->Chart1->ZoomFactor(), 0.98 * 0.8, 1e-9);

    // On the data page the form leaves the turn alone.
    Form->PageControlData->SetActivePageIndex(1);
    Form->Chart1->UndoZoom();
    QWheelEvent formTurn(QPointF(5, 5), Form->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Form, &formTurn);
    EXPECT_EQ(Form->Chart1->ZoomFactor(), 1);
    Form->PageControlData->SetActivePageIndex(0);

    turn(120);
    // A right-button press resets the zoom to 1 and rebuilds the chart; both series exist again,
    // and the unticked one stays inactive.
    Form->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 3), viewport->mapToGlobal(QPointF(3, 3)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &right);
    EXPECT_EQ(Form->Chart1->ZoomFactor(), 1);
    ASSERT_EQ(Form->Chart1->SeriesCount(), 2);
    EXPECT_FALSE(Form->Chart1->Series(1)->Active()) << "the rebuild keeps the ticks";
}

TEST_F(VtGrafikFTest, SavesTheBitmapWithBmpAppended)
{
    test::TModalDriver driver;
    // .BMP is always appended, even to a name that already ends in .bmp: ciro gives ciro.BMP and
    // ciro.bmp gives ciro.bmp.BMP, while a bare ciro file is never written.
    for (const QString& name : {QStringLiteral("ciro"), QStringLiteral("ciro.bmp")}) {
        Make(1);
        Form->show();
        driver.Handle([this, name](QWidget* AWindow) {
            auto* dialog = qobject_cast<QFileDialog*>(AWindow);
            ASSERT_NE(dialog, nullptr);
            // The save dialog offers exactly one filter, for BMP files.
            EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Bitmap (*.BMP)")});
            dialog->selectFile(Path(name));
            static_cast<QDialog*>(dialog)->accept();
        });
        Form->KaydetClick();
    }
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("ciro.BMP"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("ciro.bmp.BMP"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ciro"))));
    // BM at the start of the file is the bitmap file signature.
    EXPECT_EQ(ReadFile(Path(QStringLiteral("ciro.BMP"))).left(2), QByteArray("BM"));
}

TEST_F(VtGrafikFTest, ASaveThatFailsIsTold)
{
    Make(1);
    Form->show();
    // A folder with the target's name makes the write fail; the first seen entry is the file
    // dialog, and the second is the error box, giving the message and then the full path with .BMP
    // appended.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("ciro.BMP")))) << "a folder stands where the picture would go";
    test::TModalDriver driver;
    driver.Handle([this](QWidget* AWindow) {
        auto* dialog = qobject_cast<QFileDialog*>(AWindow);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(Path(QStringLiteral("ciro")));
        static_cast<QDialog*>(dialog)->accept();
    });
    driver.Press(QStringLiteral("Tamam"));
    Form->KaydetClick();
    ASSERT_EQ(driver.Seen().size(), 2);
    EXPECT_EQ(driver.Seen()[1].Text,
              QStringLiteral("Grafik resim olarak kaydedilemedi.\r\n") + Path(QStringLiteral("ciro.BMP")));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(VtGrafikFTest, TheEmbeddedHeaderNeverCoversItsSwitches)
{
    Make(1);
    auto* host = new vcl::TPanel(Owner.get());
    host->setObjectName(QStringLiteral("PanelGrafik"));
    vcl::SetAlign(host, vcl::alClient);
    Form->ParentKontrolAyarla(host);
    vcl::SetParent(Form->MainPanel, host);
    vcl::SetAlign(Form->MainPanel, vcl::alClient);
    Owner->resize(900, 420);
    Owner->show();
    Pump();
    // The panel's minimum width must reach past the second page switch and be at least the
    // toolbar's width.
    const int minimum = Form->MainPanel->minimumWidth();
    EXPECT_GE(minimum, Form->sSpeedButton2->geometry().right());
    EXPECT_GE(minimum, Form->ToolBar2->width());
    // At each width, down to the minimum, the toolbar must not overlap the page switches, both
    // must stay inside the header, visible buttons must stay inside the toolbar, and the page
    // control must start below the header.
    for (const int width : {900, 600, minimum}) {
        SCOPED_TRACE(width);
        Owner->resize(width, 420);
        Pump();
        const QRect header = Form->PanelHeader->rect();
        const QRect bar = Form->ToolBar2->geometry();
        for (const QWidget* pageSwitch : {Form->sSpeedButton1, Form->sSpeedButton2}) {
            EXPECT_FALSE(bar.intersects(pageSwitch->geometry()));
            EXPECT_TRUE(header.contains(pageSwitch->geometry()));
        }
        EXPECT_TRUE(header.contains(bar));
        for (int i = 0; i < Form->ToolBar2->ButtonCount(); ++i) {
            if (!Form->ToolBar2->Buttons(i)->isHidden()) {
                EXPECT_TRUE(Form->ToolBar2->rect().contains(Form->ToolBar2->Buttons(i)->geometry())) << i;
            }
        }
        EXPECT_GT(Form->PageControlData->geometry().top(), Form->PanelHeader->geometry().bottom());
        EXPECT_TRUE(Form->MainPanel->rect().contains(Form->PanelHeader->geometry()));
        SavePicture(Owner.get(), QStringLiteral("vtgrafikf_header_%1.png").arg(width));
    }
}

TEST_F(VtGrafikFTest, PrintsLandscapeAndPortrait)
{
    Make(1);
    Form->show();
    for (bool landscape : {true, false}) {
        const QString file = Path(landscape ? QStringLiteral("yatay.pdf") : QStringLiteral("dikey.pdf"));
        // The printer is sent to a PDF file, so printing needs no device; the orientation each
        // menu item sets is still on the printer after printing.
        Form->Chart1->Printer()->setOutputFormat(QPrinter::PdfFormat);
        Form->Chart1->Printer()->setOutputFileName(file);
        if (landscape)
            Form->YatayYazdir->Click();
        else
            Form->DikeyYazdir->Click();
        EXPECT_TRUE(ReadFile(file).startsWith("%PDF"));
        EXPECT_EQ(Form->Chart1->Printer()->pageLayout().orientation(),
                  landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
}

TEST_F(VtGrafikFTest, FullScreenLendsTheChartPanelAndGivesItBack)
{
    Make(1);
    Form->show();
    test::TModalDriver driver;
    QWidget* seenParent = nullptr;
    // This runs while the full-screen window is open: PanelGrf has left TabSheetGrafik for a
    // frameless window, and Escape closes that window.
    driver.Handle([&](QWidget* AWindow) {
        seenParent = Form->PanelGrf->parentWidget();
        EXPECT_TRUE(AWindow->windowFlags() & Qt::FramelessWindowHint);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(AWindow, &escape);
    });
    Form->TamEkranClick();
    EXPECT_NE(seenParent, nullptr);
    EXPECT_NE(seenParent, Form->TabSheetGrafik);
    // Once TamEkranClick returns, the panel is back on the chart tab and visible.
    EXPECT_EQ(Form->PanelGrf->parentWidget(), Form->TabSheetGrafik);
    EXPECT_FALSE(Form->PanelGrf->isHidden());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(VtGrafikFTest, OptionsButtonShowsAndHidesThePanel)
{
    Make(1);
    // The options panel starts hidden, and each press of Secenekler shows or hides it in turn.
    EXPECT_TRUE(Form->PageControl1->isHidden());
    Form->Secenekler->click();
    EXPECT_FALSE(Form->PageControl1->isHidden());
    Form->Secenekler->click();
    EXPECT_TRUE(Form->PageControl1->isHidden());
}

TEST_F(VtGrafikFTest, Pictures)
{
    const struct {
        int Type;
        const char* Name;
    } kinds[] = {{1, "bar"}, {5, "pie"}, {0, "line"}, {2, "horizbar"}};
    for (const auto& kind : kinds) {
        Make(kind.Type);
        Form->cbMarkVisible->SetChecked(true);
        Form->ChartAyarYukle();
        if (kind.Type == 1)
            Form->SeceneklerClick();
        Form->SetWindowState(vcl::wsNormal);
        Form->show();
        Form->resize(1100, 680);
        Pump();
        Form->Chart1->Repaint();
        SavePicture(Form, QStringLiteral("vtgrafikf_%1.png").arg(QLatin1String(kind.Name)));
    }
    // The second options page, with the series list.
    Make(1);
    Form->SeceneklerClick();
    Form->PageControl1->SetActivePageIndex(1);
    Form->SetWindowState(vcl::wsNormal);
    Form->show();
    Form->resize(1100, 680);
    Pump();
    SavePicture(Form, QStringLiteral("vtgrafikf_alanlar.png"));

    // Embedded in a control of another form.
    Make(1);
    auto* host = new vcl::TPanel(Owner.get());
    host->setObjectName(QStringLiteral("PanelGrafik"));
    host->setGeometry(0, 0, 900, 520);
    Form->ParentKontrolAyarla(host);
    vcl::SetParent(Form->MainPanel, host);
    vcl::SetAlign(Form->MainPanel, vcl::alClient);
    Owner->resize(900, 520);
    Owner->show();
    // ParentKontrolAyarla picks a settings file, as the embedding test shows, so the chart is
    // filled again afterwards, as the settings test does after StorageKontrolAyarla.
    Fill();
    Pump();
    Form->Chart1->Repaint();
    SavePicture(Owner.get(), QStringLiteral("vtgrafikf_embedded.png"));
}

}  // namespace
}  // namespace vt
