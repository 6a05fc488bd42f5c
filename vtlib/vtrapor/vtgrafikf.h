#pragma once
// The chart form: the rows of one data set as a chart with one series per value field, and the
// same rows in a read-only grid. The user picks the chart type, the legend, marks and colours,
// hides or shows series, zooms, prints, saves a bitmap and shows the chart full screen; the
// options are kept per form and grid (or per report) in a settings file. The grid chart report
// fills it through GrafikAyarla and shows it in a window of its own or moves its MainPanel into a
// control of another form (embedded).

#include "platform/vcl/color.h"
#include "vtlib/controls/vtformbasef.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;

namespace vt {

class TJvBalloonHint;
class TStringList;
class TVTFormHeader;
class TVTRXDBGrid;
class TVtCheckListBox;
class TVtGenelCmp;

namespace chart {
class TChart;
class TChartSeries;
}  // namespace chart
namespace db {
class TDataSet;
class TDataSource;
}  // namespace db
namespace vcl {
class TAction;
class TActionList;
class TButton;
class TColorDialog;
class TFontDialog;
class TJvAppIniFileStorage;
class TJvFormStorage;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TScrollBar;
class TTabSheet;
class TToolBar;
class TToolButton;
class TsCheckBox;
class TsComboBox;
class TsLabel;
}  // namespace vcl

// A value field and the series that shows it.
class TFieldSeries {
public:
    QString FieldName;
    // Cleared when the series is freed (the chart frees its series at each rebuild).
    QPointer<chart::TChartSeries> Series;
};

class TVtGrafikF : public TVtFormBaseF {
    Q_OBJECT
    Q_PROPERTY(QString DefaultSeries READ DefaultSeries WRITE SetDefaultSeries)

public:
    // The form with its controls, maximised, its grid linked to the process-wide helper component.
    explicit TVtGrafikF(QObject* AOwner = nullptr);
    ~TVtGrafikF() override;

    // Fills the form: ATitle as caption and chart title, one series per value field of ADataSet
    // (AValues[i] titled ATitles[i], value format AVFormats[i], colour AColors[i]), each point
    // labelled by ALabelField's display text; then the options are applied.
    void GrafikAyarla(db::TDataSet* ADataSet, const QString& ALabelField, const QStringList& AValues,
                      const QStringList& ATitles, const QStringList& AVFormats, const QList<vcl::TColor>& AColors,
                      const QString& ATitle);
    // Chooses and reads the settings file of a report chart in a window: the per-user ini folder,
    // the class name of AGrid's parent form, "_", AGrid's name, "_" and the trimmed report name
    // when it is not blank, ".ini". Nothing without a grid; errors leave the defaults.
    void StorageKontrolAyarla(const QString& ARaporAdi, TVTRXDBGrid* AGrid);
    // Prepares the form to be shown inside AParentControl (only the chart page, the inner header,
    // no Kapat, "Varsayılan" shown) and chooses and reads its settings file: the per-user ini
    // folder, the class name of the control's parent form, "_", the control's name, "_" and its
    // Tag when not 0, ".ini". The caller then moves MainPanel into the control.
    void ParentKontrolAyarla(QWidget* AParentControl);
    // Applies the options of the option panel to the chart and its series.
    void ChartAyarYukle();
    // The last entry of FieldSeriesList whose field name is AFieldName (without regard to case);
    // nullptr when there is none.
    TFieldSeries* FindFieldSeries(const QString& AFieldName) const;
    // The end of the form's life: the focus goes to the chart (the grid on the data page), the
    // per-series lists are emptied and the settings file is written.
    void CloseEvent();

    QString DefaultSeries() const { return FDefaultSeries; }
    // Stores the title and ticks the series item of that title when there is one.
    void SetDefaultSeries(const QString& AValue);

    // --- the form's data ----------------------------------------------------------------------
    QPointer<db::TDataSet> FDataSet;
    QString FLabelField;
    std::unique_ptr<TStringList> FValues;
    std::unique_ptr<TStringList> FTitles;
    std::unique_ptr<TStringList> FVFormats;
    std::unique_ptr<TStringList> FColor;
    std::unique_ptr<TStringList> FOldKaynak;
    QString FDefaultSeries;
    // The kind of the series of the chosen chart type (a chart type index, 1 a bar).
    int FSeriesComponentClass = 1;
    int FValueIndex = -1;
    QPointer<chart::TChartSeries> FValueSeries;
    bool FParentKontrol = false;
    QList<TFieldSeries*> FieldSeriesList;
    QString SilinecekDosyaAyar;
    bool FooterShow = false;

    // --- controls -----------------------------------------------------------------------------
    TVTFormHeader* VTFormHeader1 = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* ActionKaydet = nullptr;
    vcl::TAction* ActionTamEkran = nullptr;
    vcl::TAction* ActionGrafikYaz = nullptr;
    vcl::TAction* ActionSecenekler = nullptr;
    vcl::TAction* ActionKapat = nullptr;
    vcl::TToolBar* ToolBar1 = nullptr;
    vcl::TToolButton* Kaydet = nullptr;
    vcl::TToolButton* TamEkran = nullptr;
    vcl::TToolButton* GrafikYaz = nullptr;
    vcl::TToolButton* Secenekler = nullptr;
    vcl::TToolButton* Kapat = nullptr;
    vcl::TPopupMenu* PopupMenuGrafikYaz = nullptr;
    vcl::TMenuItem* YatayYazdir = nullptr;
    vcl::TMenuItem* DikeyYazdir = nullptr;
    vcl::TPanel* MainPanel = nullptr;
    vcl::TPanel* PanelHeader = nullptr;
    vcl::TToolButton* sSpeedButton1 = nullptr;
    vcl::TToolButton* sSpeedButton2 = nullptr;
    vcl::TToolBar* ToolBar2 = nullptr;
    vcl::TToolButton* GrafikYaz2 = nullptr;
    vcl::TPageControl* PageControlData = nullptr;
    vcl::TTabSheet* TabSheetGrafik = nullptr;
    vcl::TTabSheet* TabSheetVeri = nullptr;
    vcl::TPanel* PanelGrf = nullptr;
    chart::TChart* Chart1 = nullptr;
    TVTRXDBGrid* VTRXDBGrid1 = nullptr;
    db::TDataSource* DataSource1 = nullptr;
    vcl::TPageControl* PageControl1 = nullptr;
    vcl::TTabSheet* TabSheetSecenekler = nullptr;
    vcl::TTabSheet* TabSheetAlanlar = nullptr;
    vcl::TsComboBox* ComboBox_GrafikTuru = nullptr;
    vcl::TsCheckBox* CheckBox3D = nullptr;
    vcl::TScrollBar* ScrollBar1 = nullptr;
    vcl::TScrollBar* ScrollBar2 = nullptr;
    vcl::TsCheckBox* CheckBox1 = nullptr;
    vcl::TsComboBox* ComboBox1 = nullptr;
    vcl::TsCheckBox* cbMarkVisible = nullptr;
    vcl::TButton* btnMarksBackColor = nullptr;
    vcl::TsCheckBox* cbMarksTransparent = nullptr;
    vcl::TButton* btnMarksFont = nullptr;
    vcl::TsComboBox* ComboBox_MarksStyle = nullptr;
    vcl::TsCheckBox* CheckBoxCokRenkli = nullptr;
    vcl::TsCheckBox* CheckBoxCizgi = nullptr;
    vcl::TButton* SpeedButtonVrs = nullptr;
    TVtCheckListBox* CheckListBox1 = nullptr;
    vcl::TColorDialog* ColorDialog1 = nullptr;
    vcl::TFontDialog* FontDialog1 = nullptr;
    QFileDialog* SavePictureDialog1 = nullptr;
    TJvBalloonHint* JvBalloonHint1 = nullptr;
    vcl::TJvAppIniFileStorage* JvAppIniFileStorage1 = nullptr;
    vcl::TJvFormStorage* JvFormStorage1 = nullptr;

    // --- commands (the handlers of the buttons and menu items) ---------------------------------
    void KaydetClick();
    void TamEkranClick();
    void GrafikYazClick();
    void YatayYazdirClick();
    void DikeyYazdirClick();
    void SeceneklerClick();
    void SpeedButtonVrsClick();

protected:
    void wheelEvent(QWheelEvent* AEvent) override;
    // The inner header lays itself out again when it or its tool bar changes size.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Builds the controls of the form resource.
    void CreateControls();
    void CreateOptions();
    // Places the inner header's tool bar beside the page switches, or below them when the header
    // is too narrow for both, and keeps the form at least as wide as the wider of the two.
    void HeaderAyarla();
    bool FHeaderAyarlaniyor = false;
    // Frees the series and makes one per value field from the data set's rows.
    void SeriesOlustur();
    // Chooses the settings file and reads it.
    void StorageAc(const QString& AFileName);
    // The form's own wheel handling: a turn over the shown chart zooms it; true when handled.
    bool FormMouseWheel(int ADelta, const QPoint& AGlobalPos);
    void ChartClickSeries(chart::TChartSeries* ASeries, int AValueIndex, const QPoint& APos);
    void ChartDblClick();
    void ChartMouseDown(Qt::MouseButton AButton);
    void FormShow();
    // The process-wide helper component; nullptr when there is none.
    static TVtGenelCmp* Genel();
    // The text through the helper component's translation.
    static QString Tr(const QString& AText);
};

}  // namespace vt
