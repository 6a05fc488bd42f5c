// The chart form's chart: filling it from the data set, the options, the clicks and the settings
// file.

#include "vtlib/vtrapor/vtgrafikf.h"

#include "platform/chart/chart.h"
#include "platform/chart/series.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/colordialog.h"
#include "platform/vcl/font.h"
#include "platform/vcl/fontdialog.h"
#include "platform/vcl/jvappinifilestorage.h"
#include "platform/vcl/jvformstorage.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"
#include "vtlib/controls/jvballoonhint.h"
#include "vtlib/controls/vtchecklistbox.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/vtformheader.h"
#include "vtlib/genel/vtgenelcmp.h"

namespace vt {

namespace {

// Whether a control's own Enabled flag is set (not the effective state).
bool OwnEnabled(const QWidget* AControl)
{
    // Reads the disabled attribute that setEnabled maintains; ChartAyarYukle uses it to skip
    // rotation and elevation while the 3D check box has left ScrollBar2 disabled.
    return !AControl->testAttribute(Qt::WA_Disabled);
}

}  // namespace

void TVtGrafikF::GrafikAyarla(db::TDataSet* ADataSet, const QString& ALabelField, const QStringList& AValues,
                              const QStringList& ATitles, const QStringList& AVFormats,
                              const QList<vcl::TColor>& AColors, const QString& ATitle)
{
    // ATitle is used three times: as the window caption, as the inner header's title and as the
    // chart title.
    SetCaption(ATitle);
    VTFormHeader1->SetTitle(ATitle);
    Chart1->SetTitleText(ATitle);

    FDataSet = ADataSet;
    FLabelField = ALabelField;
    // The four lists are parallel: entry i of each one describes series i. They are all cleared
    // before refilling so that they keep the same length.
    FValues->Clear();
    FTitles->Clear();
    FVFormats->Clear();
    FColor->Clear();
    DataSource1->SetDataSet(ADataSet);
    // AValues sets the count. value(i) gives an empty title or format, or clTeeColor, when a
    // shorter list has no entry i, so short lists do not fail. Colours are kept as decimal text
    // and read back with StrToIntDef in SeriesOlustur.
    for (int i = 0; i < AValues.size(); ++i) {
        FValues->Add(AValues.at(i));
        FTitles->Add(ATitles.value(i));
        FVFormats->Add(AVFormats.value(i));
        FColor->Add(QString::number(AColors.value(i, chart::clTeeColor)));
    }
    // The check list is seeded, all ticked, only on the first fill. SeriesOlustur then reads these
    // ticks as the previous selection; on later fills the ticks already present are carried over
    // instead.
    if (CheckListBox1->count() == 0) {
        for (int i = 0; i < FTitles->Count(); ++i) {
            CheckListBox1->addItem(FTitles->Strings(i));
            CheckListBox1->Values()->Add(FValues->Strings(i));
            CheckListBox1->SetChecked(i, true);
        }
    }
    SeriesOlustur();
    // The footer option is copied from FooterShow, which the report sets before calling this.
    VTRXDBGrid1->SetVt_SummaryFooter(FooterShow);
}

void TVtGrafikF::SeriesOlustur()
{
    // Freeing the series clears the QPointers held by FieldSeriesList entries from earlier builds.
    // Those entries stay in the list and new ones are appended after them.
    Chart1->FreeAllSeries();
    // An item index of -1 (nothing chosen) keeps the previous kind, which starts as 1.
    if (ComboBox_GrafikTuru->ItemIndex() >= 0)
        FSeriesComponentClass = ComboBox_GrafikTuru->ItemIndex();

    // The ticked series are remembered by field name, not by position, so the ticks survive a
    // rebuild even when the order changes.
    FOldKaynak->Clear();
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->Checked(i) && i < CheckListBox1->Values()->Count())
            FOldKaynak->Add(CheckListBox1->Values()->Strings(i));
    CheckListBox1->clear();
    CheckListBox1->Values()->Clear();

    // Before the window is first shown, and only when not embedded, every series starts ticked;
    // after that only those ticked before. A set DefaultSeries narrows this to the one series with
    // that title. Example: fields A, B, C with only B ticked and DefaultSeries empty leave only B
    // ticked after a right-click rebuild.
    const bool firstShowing = isHidden() && !FParentKontrol;
    QList<chart::TChartSeries*> series;
    for (int i = 0; i < FValues->Count(); ++i) {
        // The chart type's combo index is cast straight to the series kind.
        chart::TChartSeries* one = chart::TChartSeries::Create(chart::TSeriesKind(FSeriesComponentClass), Chart1);
        Chart1->AddSeries(one);
        one->Marks().SetVisible(false);
        one->SetTitle(FTitles->Strings(i));
        one->SetValueFormat(FVFormats->Strings(i));
        one->SetSeriesColor(StrToIntDef(FColor->Strings(i), chart::clTeeColor));
        CheckListBox1->addItem(FTitles->Strings(i));
        CheckListBox1->Values()->Add(FValues->Strings(i));
        CheckListBox1->SetChecked(i, (firstShowing || FOldKaynak->IndexOf(FValues->Strings(i)) >= 0) &&
                                         (FDefaultSeries.isEmpty() || FDefaultSeries == FTitles->Strings(i)));
        auto* entry = new TFieldSeries;
        entry->FieldName = FValues->Strings(i);
        entry->Series = one;
        FieldSeriesList.append(entry);
        series.append(one);
    }

    // DisableControls keeps the grid from following each Next. The data set is put back on its
    // first row whether the filling finished or stopped early.
    if (FDataSet && FDataSet->Active()) {
        FDataSet->DisableControls();
        try {
            FDataSet->First();
            const db::TField* label = FDataSet->FieldByName(FLabelField);
            QList<const db::TField*> values;
            for (int i = 0; i < FValues->Count(); ++i)
                values.append(FDataSet->FieldByName(FValues->Strings(i)));
            // Each row adds one point to every series: the value field's number as the value and
            // the label field's display text as the label. So point j of each series comes from
            // row j.
            while (!FDataSet->Eof()) {
                for (int i = 0; i < series.size(); ++i)
                    series.at(i)->Add(values.at(i)->AsFloat(), label->DisplayText(), chart::clTeeColor);
                FDataSet->Next();
            }
        } catch (const std::exception&) {
            // A field that is missing or holds no number ends the filling; what was added stays.
        }
        FDataSet->First();
        FDataSet->EnableControls();
    }

    // Unticked series are made inactive but keep their points.
    for (int i = 0; i < series.size(); ++i)
        series.at(i)->SetActive(CheckListBox1->Checked(i));
    ChartAyarYukle();
}

void TVtGrafikF::ChartAyarYukle()
{
    // A ticked CheckBoxCizgi hides the axes.
    Chart1->SetAxisVisible(!CheckBoxCizgi->Checked());
    Chart1->SetLegendVisible(CheckBox1->Checked());
    Chart1->SetChart3DPercent(ScrollBar1->Position());
    // This tests the enabled state left by the previous call; it is set again only further down.
    // At the scroll bar's maximum the view becomes orthogonal. When the first series is a pie, the
    // position sets the elevation; for any other kind it sets the rotation.
    if (OwnEnabled(ScrollBar2)) {
        Chart1->SetOrthogonal(ScrollBar2->Position() == ScrollBar2->Max());
        if (Chart1->SeriesCount() > 0 && Chart1->Series(0)->Kind() == chart::skPie)
            Chart1->SetElevation(ScrollBar2->Position());
        else
            Chart1->SetRotation(ScrollBar2->Position());
    }
    Chart1->SetView3D(CheckBox3D->Checked());
    ScrollBar1->setEnabled(CheckBox3D->Checked());
    ScrollBar2->setEnabled(CheckBox3D->Checked());
    // An item index of -1, or one above 3, leaves the legend alignment unchanged.
    switch (ComboBox1->ItemIndex()) {
    case 0: Chart1->SetLegendAlignment(chart::laTop); break;
    case 1: Chart1->SetLegendAlignment(chart::laBottom); break;
    case 2: Chart1->SetLegendAlignment(chart::laRight); break;
    case 3: Chart1->SetLegendAlignment(chart::laLeft); break;
    default: break;
    }
    // The dialogs' last colour and font go to every series, so a later choice in either dialog
    // reaches the chart only through another call.
    for (int i = 0; i < Chart1->SeriesCount(); ++i) {
        chart::TChartSeries* series = Chart1->Series(i);
        chart::TSeriesMarks& marks = series->Marks();
        marks.SetVisible(cbMarkVisible->Checked());
        marks.SetTransparent(cbMarksTransparent->Checked());
        if (ComboBox_MarksStyle->ItemIndex() >= 0)
            marks.SetStyle(chart::TSeriesMarksStyle(ComboBox_MarksStyle->ItemIndex()));
        series->SetColorEachPoint(CheckBoxCokRenkli->Checked());
        marks.SetBackColor(ColorDialog1->Color());
        marks.SetFont(FontDialog1->Font()->Font());
        marks.SetFontColor(FontDialog1->Font()->Color());
    }
}

TFieldSeries* TVtGrafikF::FindFieldSeries(const QString& AFieldName) const
{
    // The search runs from the end, so the entry of the latest build wins over older entries with
    // the same name, whose Series may already be null.
    for (int i = int(FieldSeriesList.size()) - 1; i >= 0; --i)
        if (FieldSeriesList.at(i)->FieldName.compare(AFieldName, Qt::CaseInsensitive) == 0)
            return FieldSeriesList.at(i);
    return nullptr;
}

void TVtGrafikF::SetDefaultSeries(const QString& AValue)
{
    // When the value is the same, nothing happens and the ticks are left alone.
    if (FDefaultSeries == AValue)
        return;
    FDefaultSeries = AValue;
    // This only ticks, never unticks. The series' Active state follows only at the next
    // SeriesOlustur.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->text() == AValue)
            CheckListBox1->SetChecked(i, true);
}

// --- interaction ---------------------------------------------------------------------------------

void TVtGrafikF::ChartClickSeries(chart::TChartSeries* ASeries, int AValueIndex, const QPoint& APos)
{
    // The clicked point is remembered for ChartDblClick.
    FValueSeries = ASeries;
    FValueIndex = AValueIndex;
    // A point's value is its Y value in every kind (the pack keeps a horizontal bar's in X).
    const double value = ASeries->YValue(AValueIndex);
    JvBalloonHint1->ActivateHintPos(Chart1, Chart1->mapToGlobal(APos), ASeries->Title(),
                                    ASeries->Label(AValueIndex) + QStringLiteral(" = ") + FloatToStr(value), 5000);
}

void TVtGrafikF::ChartDblClick()
{
    // Nothing happens without a remembered click whose index still lies inside the series (a
    // rebuild may have shortened it), or when the colour dialog is cancelled.
    if (!FValueSeries || FValueIndex < 0 || FValueIndex >= FValueSeries->Count() || !ColorDialog1->Execute())
        return;
    // With fewer than two active series only the clicked point is recoloured; otherwise the whole
    // series takes the colour.
    if (Chart1->ActiveSeries().size() < 2)
        FValueSeries->SetValueColor(FValueIndex, ColorDialog1->Color());
    else
        FValueSeries->SetSeriesColor(ColorDialog1->Color());
}

void TVtGrafikF::ChartMouseDown(Qt::MouseButton AButton)
{
    // A right click undoes the zoom and rebuilds the series from the data, which also applies the
    // ticks and the options again.
    Chart1->setFocus();
    if (AButton == Qt::RightButton) {
        Chart1->UndoZoom();
        SeriesOlustur();
    }
}

// --- the settings file ---------------------------------------------------------------------------

void TVtGrafikF::StorageAc(const QString& AFileName)
{
    // The storage is activated and pointed at the file before RestoreFormPlacement reads it.
    // SaveFormPlacement in CloseEvent writes to the same file.
    JvFormStorage1->SetActive(true);
    JvAppIniFileStorage1->SetFileName(AFileName);
    JvFormStorage1->RestoreFormPlacement();
}

void TVtGrafikF::StorageKontrolAyarla(const QString& ARaporAdi, TVTRXDBGrid* AGrid)
{
    if (!AGrid)
        return;
    try {
        TVtGenelCmp* genel = Genel();
        if (!genel)
            return;
        // Example: grid GridA on a form of class TFormA with report "Satış" gives the ini folder
        // followed by TFormA_GridA_Satış.ini.
        QString file = genel->IniDizini() + vcl::ClassName(vcl::GetParentForm(AGrid)) + u'_' + AGrid->objectName();
        if (!ARaporAdi.trimmed().isEmpty())
            file += u'_' + ARaporAdi.trimmed();
        StorageAc(file + QStringLiteral(".ini"));
    } catch (const std::exception&) {
        // The defaults stay.
    }
}

void TVtGrafikF::ParentKontrolAyarla(QWidget* AParentControl)
{
    // FParentKontrol also keeps SeriesOlustur from ticking every series on the hidden first build.
    FParentKontrol = true;
    TabSheetGrafik->SetTabVisible(false);
    TabSheetVeri->SetTabVisible(false);
    // With both tabs hidden, the chart page is the only page that shows.
    PageControlData->SetActivePage(TabSheetGrafik);
    PanelHeader->show();
    // Both tool bars' Kapat: the host form closes the chart with itself.
    for (vcl::TToolButton* button : {Kapat, ToolBar2->Buttons(4)}) {
        button->hide();
        button->setEnabled(false);
    }
    ActionKapat->setEnabled(false);
    try {
        TVtGenelCmp* genel = Genel();
        if (genel && AParentControl) {
            QString file = genel->IniDizini() + vcl::ClassName(vcl::GetParentForm(AParentControl)) + u'_' +
                           AParentControl->objectName();
            if (vcl::Tag(AParentControl) != 0)
                file += u'_' + QString::number(vcl::Tag(AParentControl));
            StorageAc(file + QStringLiteral(".ini"));
        }
    } catch (const std::exception&) {
        // The defaults stay.
    }
    SpeedButtonVrs->show();
}

void TVtGrafikF::CloseEvent()
{
    if (PageControlData->ActivePage() == TabSheetVeri)
        VTRXDBGrid1->setFocus();
    else
        Chart1->setFocus();
    // With the lists empty, SeriesOlustur would build no series until GrafikAyarla fills them
    // again.
    FValues->Clear();
    FTitles->Clear();
    FVFormats->Clear();
    FColor->Clear();
    FOldKaynak->Clear();
    JvFormStorage1->SaveFormPlacement();
}

}  // namespace vt
