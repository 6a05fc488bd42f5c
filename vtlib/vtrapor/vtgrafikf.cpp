// The chart form's controls, its commands and its life; the chart itself is in vtgrafikf_chart.cpp.

#include "vtlib/vtrapor/vtgrafikf.h"

#include "platform/chart/chart.h"
#include "platform/db/datasource.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/colordialog.h"
#include "platform/vcl/fontdialog.h"
#include "platform/vcl/jvappinifilestorage.h"
#include "platform/vcl/jvformstorage.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/pagecontrol.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/scrollbar.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/tabsheet.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"
#include "vtlib/controls/jvballoonhint.h"
#include "vtlib/controls/vtchecklistbox.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/vtformheader.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QFile>
#include <QFileDialog>
#include <QWheelEvent>

#include <algorithm>

namespace vt {

namespace {

// Gives the component the object name that the form storage's property paths use, such as
// "FontDialog1.Font", and makes the form its owner. It returns the same pointer so that creation,
// naming and assignment fit in one expression.
template <class T>
T* Owned(QObject* AForm, T* AComponent, const char* AName)
{
    AComponent->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AComponent, AForm);
    return AComponent;
}

}  // namespace

TVtGenelCmp* TVtGrafikF::Genel()
{
    return DefaultGenelCmp();
}

// Falls back to the untranslated text when there is no general component.
QString TVtGrafikF::Tr(const QString& AText)
{
    TVtGenelCmp* genel = Genel();
    return genel ? genel->_(AText) : AText;
}

TVtGrafikF::TVtGrafikF(QObject* AOwner)
    : TVtFormBaseF(AOwner),
      FValues(std::make_unique<TStringList>()),
      FTitles(std::make_unique<TStringList>()),
      FVFormats(std::make_unique<TStringList>()),
      FColor(std::make_unique<TStringList>()),
      FOldKaynak(std::make_unique<TStringList>())
{
    setObjectName(QStringLiteral("VtGrafikF"));
    SetCaption(QStringLiteral("Grafik Gösterim"));
    SetClientWidth(900);
    SetClientHeight(600);
    CreateControls();
    // Both page controls exist only after CreateControls, so the first pages are chosen here and
    // not before.
    PageControlData->SetActivePageIndex(0);
    PageControl1->SetActivePageIndex(0);
    SetWindowState(vcl::wsMaximized);
    if (TVtGenelCmp* genel = Genel())
        genel->FormBoyutlandir(this, genel->FormGosterimTipi, genel->FormMaximized);
    VTRXDBGrid1->SetVtGenel1(Genel());
    OnShow = [this](vcl::TForm&) { FormShow(); };
    // CloseEvent runs first, then caFree has the form freed once it closes.
    OnClose = [this](vcl::TForm&, vcl::TCloseAction& Action) {
        CloseEvent();
        Action = vcl::caFree;
    };
    // DoCreate runs last, after every control and event handler is in place.
    DoCreate();
}

TVtGrafikF::~TVtGrafikF()
{
    // The storage writes nothing more: a file marked for deletion stays deleted.
    JvFormStorage1->SetActive(false);
    // The file name comes from SpeedButtonVrsClick; a blank or whitespace-only name removes
    // nothing.
    if (!SilinecekDosyaAyar.trimmed().isEmpty())
        QFile::remove(SilinecekDosyaAyar);
    // The form owns the entries of FieldSeriesList and deletes each one here.
    qDeleteAll(FieldSeriesList);
}

void TVtGrafikF::CreateControls()
{
    VTFormHeader1 = new TVTFormHeader(this, this);
    VTFormHeader1->setObjectName(QStringLiteral("VTFormHeader1"));
    VTFormHeader1->SetTitle(QStringLiteral("Grafik Gösterim"));

    // The actions must exist before the tool bars, because toolBar reads each action's caption,
    // hint and handler.
    ActionList1 = Owned(this, new vcl::TActionList(this), "ActionList1");
    const auto action = [this](vcl::TAction*& AAction, const char* AName, const QString& ACaption, int AKey,
                               const QString& AHint, std::function<void()> AExecute) {
        AAction = Owned(this, new vcl::TAction(this), AName);
        AAction->SetCaption(ACaption);
        AAction->SetHint(AHint);
        // A key of 0, as for ActionSecenekler, leaves the action without a shortcut.
        if (AKey)
            AAction->SetShortCut(vcl::ShortCut(AKey));
        AAction->OnExecute = [AExecute](vcl::TAction&) { AExecute(); };
        AAction->SetActionList(ActionList1);
    };
    action(ActionKaydet, "ActionKaydet", QStringLiteral("Kaydet"), Qt::Key_F6, QStringLiteral("Resim Olarak Kaydet"),
           [this] { KaydetClick(); });
    action(ActionTamEkran, "ActionTamEkran", QStringLiteral("Tam Ekran"), Qt::Key_F5, QString(),
           [this] { TamEkranClick(); });
    action(ActionGrafikYaz, "ActionGrafikYaz", QStringLiteral("Yazdır"), Qt::Key_F4, QStringLiteral("Grafiği Yazdır"),
           [this] { GrafikYazClick(); });
    action(ActionSecenekler, "ActionSecenekler", QStringLiteral("Seçenekler"), 0, QString(),
           [this] { SeceneklerClick(); });
    action(ActionKapat, "ActionKapat", QStringLiteral("Kapat"), Qt::Key_Escape, QString(), [this] { Close(); });

    PopupMenuGrafikYaz = Owned(this, new vcl::TPopupMenu(this), "PopupMenuGrafikYaz");
    const auto menuItem = [this](const char* AName, const QString& ACaption, std::function<void()> AClick) {
        auto* item = Owned(this, new vcl::TMenuItem(this), AName);
        item->SetCaption(ACaption);
        item->OnClick = [AClick](vcl::TMenuItem&) { AClick(); };
        PopupMenuGrafikYaz->Items()->Add(item);
        return item;
    };
    YatayYazdir = menuItem("YatayYazdir", QStringLiteral("Yatay Yazdır"), [this] { YatayYazdirClick(); });
    DikeyYazdir = menuItem("DikeyYazdir", QStringLiteral("Dikey Yazdır"), [this] { DikeyYazdirClick(); });

    // A tool bar with a button per action; the print button opens its menu.
    const auto toolBar = [this](QWidget* AParent, const char* AName, const QString& ASuffix,
                                vcl::TToolButton*& APrint) {
        auto* bar = Owned(this, new vcl::TToolBar(AParent), AName);
        bar->SetShowCaptions(true);
        bar->SetButtonHeight(26);
        // The order of this list fixes the button indexes that are read back at Buttons(0) to
        // Buttons(4).
        for (vcl::TAction* each : {ActionKaydet, ActionTamEkran, ActionGrafikYaz, ActionSecenekler, ActionKapat}) {
            auto* button = new vcl::TToolButton(bar);
            // mid(6) drops the six letters of "Action", so "ActionKaydet" gives "Kaydet" on the
            // first bar and "Kaydet2" on the second.
            button->setObjectName(each->objectName().mid(6) + ASuffix);
            vcl::SetOwner(button, this);
            button->SetCaption(each->Caption());
            button->setToolTip(each->Hint());
            if (each == ActionGrafikYaz) {
                button->SetStyle(vcl::tbsDropDown);
                button->SetDropdownMenu(PopupMenuGrafikYaz);
                APrint = button;
            }
            // A click runs the action's Execute, which reaches the same handler as the action's
            // shortcut.
            connect(button, &QToolButton::clicked, each, [each] { each->Execute(); });
        }
        return bar;
    };
    ToolBar1 = toolBar(this, "ToolBar1", QString(), GrafikYaz);
    vcl::SetAlign(ToolBar1, vcl::alTop);
    // Index 2 is the print button, which the lambda has already stored in GrafikYaz through
    // APrint. Of the second bar's buttons, only that print button (GrafikYaz2) is kept.
    Kaydet = ToolBar1->Buttons(0);
    TamEkran = ToolBar1->Buttons(1);
    Secenekler = ToolBar1->Buttons(3);
    Kapat = ToolBar1->Buttons(4);

    MainPanel = Owned(this, new vcl::TPanel(this), "MainPanel");
    MainPanel->SetBevelOuter(vcl::bvNone);
    MainPanel->SetAlign(vcl::alClient);

    PanelHeader = Owned(this, new vcl::TPanel(MainPanel), "PanelHeader");
    PanelHeader->SetBevelOuter(vcl::bvNone);
    // The 34 pixels match rowHeight in HeaderAyarla, which sets the real height later.
    PanelHeader->setGeometry(0, 0, 900, 34);
    PanelHeader->SetAlign(vcl::alTop);
    const auto pageSwitch = [this](const char* AName, const QString& ACaption, int ALeft, int APage) {
        auto* button = Owned(this, new vcl::TToolButton(PanelHeader), AName);
        button->SetCaption(ACaption);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setGeometry(ALeft, 4, 110, 26);
        // APage counts the tab sheets in the order they join PageControlData: 0 is TabSheetGrafik
        // and 1 is TabSheetVeri.
        connect(button, &QToolButton::clicked, this, [this, APage] { PageControlData->SetActivePageIndex(APage); });
        return button;
    };
    sSpeedButton1 = pageSwitch("sSpeedButton1", QStringLiteral("Grafik"), 4, 0);
    sSpeedButton2 = pageSwitch("sSpeedButton2", QStringLiteral("Grafik Verisi"), 118, 1);
    ToolBar2 = toolBar(PanelHeader, "ToolBar2", QStringLiteral("2"), GrafikYaz2);
    // The bar is as wide as its buttons and placed by HeaderAyarla beside or below the switches.
    ToolBar2->SetAutoSize(true);
    // Through the filter, every resize or show of the header or its bar reruns HeaderAyarla.
    PanelHeader->installEventFilter(this);
    ToolBar2->installEventFilter(this);
    // The header starts hidden, and GrafikYazClick uses that to pick the print button of the first
    // bar.
    PanelHeader->hide();

    CreateOptions();

    PageControlData = Owned(this, new vcl::TPageControl(MainPanel), "PageControlData");
    vcl::SetAlign(PageControlData, vcl::alClient);
    TabSheetGrafik = Owned(this, new vcl::TTabSheet(this), "TabSheetGrafik");
    TabSheetGrafik->SetCaption(QStringLiteral("Grafik"));
    TabSheetGrafik->SetPageControl(PageControlData);
    TabSheetVeri = Owned(this, new vcl::TTabSheet(this), "TabSheetVeri");
    TabSheetVeri->SetCaption(QStringLiteral("Grafik Verisi"));
    TabSheetVeri->SetPageControl(PageControlData);

    PanelGrf = Owned(this, new vcl::TPanel(TabSheetGrafik), "PanelGrf");
    PanelGrf->SetBevelOuter(vcl::bvNone);
    PanelGrf->SetAlign(vcl::alClient);
    Chart1 = Owned(this, new chart::TChart(PanelGrf), "Chart1");
    vcl::SetAlign(Chart1, vcl::alClient);
    Chart1->SetGradientVisible(true);
    Chart1->SetGradientColors(vcl::clWhite, vcl::clWhite);
    Chart1->SetBottomAxisLabelsAngle(270);
    Chart1->OnClickSeries = [this](chart::TChart&, chart::TChartSeries* ASeries, int AIndex, Qt::MouseButton,
                                   const QPoint& APos) { ChartClickSeries(ASeries, AIndex, APos); };
    Chart1->OnDblClick = [this](chart::TChart&) { ChartDblClick(); };
    Chart1->OnMouseDown = [this](chart::TChart&, Qt::MouseButton AButton, const QPoint&) { ChartMouseDown(AButton); };
    // The turn then reaches the form, whose own wheel handling zooms again.
    Chart1->OnMouseWheel = [this](chart::TChart&, int ADelta, const QPoint&, bool&) {
        // Each turn zooms in 2% steps: 102 percent in and 98 out.
        Chart1->ZoomPercent(ADelta > 0 ? 102 : 98);
    };

    DataSource1 = Owned(this, new db::TDataSource(this), "DataSource1");
    VTRXDBGrid1 = Owned(this, new TVTRXDBGrid(TabSheetVeri), "VTRXDBGrid1");
    vcl::SetAlign(VTRXDBGrid1, vcl::alClient);
    VTRXDBGrid1->SetReadOnly(true);
    VTRXDBGrid1->SetDataSource(DataSource1);

    ColorDialog1 = Owned(this, new vcl::TColorDialog(this), "ColorDialog1");
    ColorDialog1->SetColor(vcl::clWhite);
    FontDialog1 = Owned(this, new vcl::TFontDialog(this), "FontDialog1");
    SavePictureDialog1 = Owned(this, new QFileDialog(this), "SavePictureDialog1");
    SavePictureDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SavePictureDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SavePictureDialog1->setNameFilter(QStringLiteral("Bitmap (*.BMP)"));
    JvBalloonHint1 = Owned(this, new TJvBalloonHint(this), "JvBalloonHint1");

    JvAppIniFileStorage1 = Owned(this, new vcl::TJvAppIniFileStorage(this), "JvAppIniFileStorage1");
    JvFormStorage1 = Owned(this, new vcl::TJvFormStorage(this), "JvFormStorage1");
    // The storage stays inactive while it is set up; its stored property paths rely on the names
    // given through Owned.
    JvFormStorage1->SetActive(false);
    JvFormStorage1->SetOptions(0);
    JvFormStorage1->SetAppStoragePath(QStringLiteral("%FORM_NAME%\\"));
    JvFormStorage1->SetAppStorage(JvAppIniFileStorage1);
    JvFormStorage1->SetStoredProps({QStringLiteral("FontDialog1.Font"),
                                    QStringLiteral("ColorDialog1.Color"), QStringLiteral("ComboBox_GrafikTuru.ItemIndex"),
                                    QStringLiteral("CheckBox3D.Checked"), QStringLiteral("ScrollBar1.Position"),
                                    QStringLiteral("ScrollBar2.Position"), QStringLiteral("CheckBox1.Checked"),
                                    QStringLiteral("ComboBox1.ItemIndex"), QStringLiteral("cbMarkVisible.Checked"),
                                    QStringLiteral("cbMarksTransparent.Checked"),
                                    QStringLiteral("ComboBox_MarksStyle.ItemIndex"), QStringLiteral("CheckBoxCizgi.Checked"),
                                    QStringLiteral("CheckBoxCokRenkli.Checked")});
}

// Lays the options out in one column, where top runs down from 8. A check adds 26 and a combo adds
// 52 (a label, then the list 20 lower). For example, the type combo at 8 moves top to 60,
// CheckBox3D to 86, the 2D/3D row to 114, the Rota row to 144, CheckBox1 to 170, ComboBox1 to 222,
// and so on down to the hidden default button at 416.
void TVtGrafikF::CreateOptions()
{
    PageControl1 = Owned(this, new vcl::TPageControl(MainPanel), "PageControl1");
    PageControl1->setGeometry(0, 0, 250, 500);
    vcl::SetAlign(PageControl1, vcl::alRight);
    TabSheetSecenekler = Owned(this, new vcl::TTabSheet(this), "TabSheetSecenekler");
    TabSheetSecenekler->SetCaption(QStringLiteral("Seçenekler"));
    TabSheetSecenekler->SetPageControl(PageControl1);
    TabSheetAlanlar = Owned(this, new vcl::TTabSheet(this), "TabSheetAlanlar");
    TabSheetAlanlar->SetCaption(QStringLiteral("Grafik Alanları"));
    TabSheetAlanlar->SetPageControl(PageControl1);
    QWidget* sheet = TabSheetSecenekler;

    int top = 8;
    const auto label = [this, sheet](const char* AName, const QString& ACaption, int ALeft, int ATop, int AWidth) {
        auto* result = Owned(this, new vcl::TsLabel(sheet), AName);
        result->SetCaption(ACaption);
        result->setGeometry(ALeft, ATop, AWidth, 18);
        return result;
    };
    // The lambda captures top by reference, so each call places the next control below the last
    // one. Every check box reapplies the chart settings when clicked.
    const auto check = [this, sheet, &top](const char* AName, const QString& ACaption, bool AChecked) {
        auto* result = Owned(this, new vcl::TsCheckBox(ACaption, sheet), AName);
        result->setGeometry(8, top, 226, 22);
        result->SetChecked(AChecked);
        result->OnClick = [this](vcl::TsCheckBox&) { ChartAyarYukle(); };
        top += 26;
        return result;
    };
    const auto combo = [this, sheet, &top, &label](const char* ALabelName, const char* AName, const QString& ACaption,
                                                    const QStringList& AItems, int AIndex) {
        label(ALabelName, ACaption, 8, top, 226);
        auto* result = Owned(this, new vcl::TsComboBox(sheet), AName);
        result->SetStyle(2);  // a drop-down list
        result->SetItems(AItems);
        result->SetItemIndex(AIndex);
        result->setGeometry(8, top + 20, 226, 24);
        top += 52;
        return result;
    };
    const auto button = [this, sheet](const char* AName, const QString& ACaption, int ALeft, int ATop) {
        auto* result = Owned(this, new vcl::TButton(ACaption, sheet), AName);
        result->setGeometry(ALeft, ATop, 108, 26);
        return result;
    };

    // The list starts at index 1. Changing the chart type rebuilds the series through
    // SeriesOlustur, while the other options only reapply settings through ChartAyarYukle.
    ComboBox_GrafikTuru = combo("LabelGrafikTuru", "ComboBox_GrafikTuru", QStringLiteral("Grafik Türü"),
                                {QStringLiteral("Çizgi"), QStringLiteral("Dikey Çubuk"), QStringLiteral("Yatay Çubuk"),
                                 QStringLiteral("Bölge"), QStringLiteral("Nokta"), QStringLiteral("Pasta"),
                                 QStringLiteral("Hızlı Çizgi"), QStringLiteral("Ok"), QStringLiteral("Gantt")},
                                1);
    ComboBox_GrafikTuru->OnChange = [this](vcl::TsComboBox&) { SeriesOlustur(); };
    CheckBox3D = check("CheckBox3D", QStringLiteral("3 Boyutlu görünüm  "), true);
    label("Label2D", QStringLiteral("2D"), 8, top + 2, 24);
    ScrollBar1 = Owned(this, new vcl::TScrollBar(sheet), "ScrollBar1");
    ScrollBar1->setGeometry(34, top, 170, 20);
    // ScrollBar1 runs from 1 to 100 and starts at 15. ScrollBar2 runs from 270 to 360 and starts
    // at its maximum.
    ScrollBar1->SetMin(1);
    ScrollBar1->SetMax(100);
    ScrollBar1->SetPosition(15);
    label("Label3D", QStringLiteral("3D"), 210, top + 2, 24);
    top += 28;
    label("LabelRota", QStringLiteral("&Rota"), 8, top + 2, 40);
    ScrollBar2 = Owned(this, new vcl::TScrollBar(sheet), "ScrollBar2");
    ScrollBar2->setGeometry(50, top, 184, 20);
    ScrollBar2->SetMin(270);
    ScrollBar2->SetMax(360);
    ScrollBar2->SetPosition(360);
    top += 30;
    for (vcl::TScrollBar* bar : {ScrollBar1, ScrollBar2})
        bar->OnChange = [this](vcl::TScrollBar&) { ChartAyarYukle(); };
    CheckBox1 = check("CheckBox1", QStringLiteral("& Dağılım Tablosunu Göster"), true);
    ComboBox1 = combo("LabelKonumu", "ComboBox1", QStringLiteral("Konumu"),
                      {QStringLiteral("Üstte"), QStringLiteral("Altta"), QStringLiteral("Sağda"), QStringLiteral("Solda")}, 2);
    ComboBox1->OnChange = [this](vcl::TsComboBox&) { ChartAyarYukle(); };
    cbMarkVisible = check("cbMarkVisible", QStringLiteral("Gösterge"), false);
    cbMarksTransparent = check("cbMarksTransparent", QStringLiteral("Şeffaf"), false);
    btnMarksBackColor = button("btnMarksBackColor", QStringLiteral("Zemin Rengi"), 8, top);
    btnMarksFont = button("btnMarksFont", QStringLiteral("Yazı Tipi"), 126, top);
    top += 34;
    btnMarksBackColor->OnClick = [this](vcl::TButton&) {
        // Settings are reapplied only when the dialog is accepted; a cancelled dialog changes
        // nothing.
        if (ColorDialog1->Execute())
            ChartAyarYukle();
    };
    btnMarksFont->OnClick = [this](vcl::TButton&) {
        if (FontDialog1->Execute())
            ChartAyarYukle();
    };
    ComboBox_MarksStyle =
        combo("LabelBicim", "ComboBox_MarksStyle", QStringLiteral("Biçim"),
              {QStringLiteral("Değer"), QStringLiteral("Yüzdelik"), QStringLiteral("Etiket"),
               QStringLiteral("Etiket ve Yüzdelik"), QStringLiteral("Etiket ve Değer"), QStringLiteral("Aralık"),
               QStringLiteral("Toplam %"), QStringLiteral("Etiket ve Toplam %"), QStringLiteral("X Koor. Değeri")},
              2);
    ComboBox_MarksStyle->OnChange = [this](vcl::TsComboBox&) { ChartAyarYukle(); };
    CheckBoxCokRenkli = check("CheckBoxCokRenkli", QStringLiteral("Çok Renkli"), false);
    CheckBoxCizgi = check("CheckBoxCizgi", QStringLiteral("Çizgileri Gizle"), false);
    SpeedButtonVrs = button("SpeedButtonVrs", QStringLiteral("Varsayılan"), 8, top + 4);
    SpeedButtonVrs->setToolTip(QStringLiteral("Varsayılan Ayarları Yükle"));
    SpeedButtonVrs->OnClick = [this](vcl::TButton&) { SpeedButtonVrsClick(); };
    SpeedButtonVrs->hide();

    CheckListBox1 = Owned(this, new TVtCheckListBox(TabSheetAlanlar), "CheckListBox1");
    vcl::SetAlign(CheckListBox1, vcl::alClient);
    // Item i of the list switches series i on or off. The loop stops at the shorter of the two
    // counts, so any extra items or series are left as they are.
    CheckListBox1->OnClickCheck = [this](vcl::TCheckListBox&) {
        for (int i = 0; i < CheckListBox1->count() && i < Chart1->SeriesCount(); ++i)
            Chart1->Series(i)->SetActive(CheckListBox1->Checked(i));
    };
    // The options pane stays hidden until SeceneklerClick toggles it.
    PageControl1->hide();
}

bool TVtGrafikF::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if ((AWatched == PanelHeader || AWatched == ToolBar2) &&
        (AEvent->type() == QEvent::Resize || AEvent->type() == QEvent::Show))
        HeaderAyarla();
    // The event is always passed on; the filter only watches and never consumes.
    return TVtFormBaseF::eventFilter(AWatched, AEvent);
}

// Places ToolBar2 in the header and sizes the header to one or two rows. Example: with
// sSpeedButton2 at left 118 and width 110, right() is 227, so switches is 232. A 300-pixel bar
// gives a minimum width of max(232, 308) = 308, and one row needs at least 536. At a width of 600
// the bar sits at x 296, centred in the 34-pixel row. At 400 it sits at x 96, y 34, and the header
// grows to 38 plus the bar's height.
void TVtGrafikF::HeaderAyarla()
{
    // Moving the bar and fixing the height raise resize events that come back here through
    // eventFilter. The flag ends that recursion, and the null checks cover events that arrive
    // before the controls exist.
    if (FHeaderAyarlaniyor || !ToolBar2 || !sSpeedButton2 || !MainPanel)
        return;
    FHeaderAyarlaniyor = true;
    constexpr int margin = 4;
    constexpr int rowHeight = 34;
    const int switches = sSpeedButton2->geometry().right() + 1 + margin;
    const int bar = ToolBar2->width();
    // The panel never gets narrower than its widest row, so neither row is ever cut.
    const int minimum = std::max(switches, bar + 2 * margin);
    MainPanel->setMinimumWidth(minimum);
    setMinimumWidth(minimum);
    // The bar keeps to the right of the switches while there is room, else takes a row of its own.
    const int width = PanelHeader->width();
    const bool oneRow = width >= switches + bar + margin;
    ToolBar2->move(std::max(margin, width - bar - margin), oneRow ? (rowHeight - ToolBar2->height()) / 2
                                                                   : rowHeight);
    const int height = oneRow ? rowHeight : rowHeight + ToolBar2->height() + margin;
    if (PanelHeader->height() != height) {
        PanelHeader->setFixedHeight(height);
        // The header changed inside the panel's docking: the pages dock below it once that is over.
        QMetaObject::invokeMethod(MainPanel, [panel = QPointer<QWidget>(MainPanel)] {
            if (panel)
                vcl::Realign(panel);
        }, Qt::QueuedConnection);
    }
    FHeaderAyarlaniyor = false;
}

void TVtGrafikF::FormShow()
{
    // The grid's popup menu is removed on each show, and the border keeps only the system menu and
    // maximize icons.
    VTRXDBGrid1->SetPopupMenu(nullptr);
    SetBorderIcons(vcl::biSystemMenu | vcl::biMaximize);
}

// --- commands ------------------------------------------------------------------------------------

void TVtGrafikF::KaydetClick()
{
    // A cancelled dialog, or one with no file selected, does nothing.
    if (SavePictureDialog1->exec() != QDialog::Accepted || SavePictureDialog1->selectedFiles().isEmpty())
        return;
    // ".BMP" is always appended to the chosen name, so "grafik" becomes "grafik.BMP".
    const QString file = SavePictureDialog1->selectedFiles().constFirst() + QStringLiteral(".BMP");
    // Success is silent; only a failed save reports, through the general component if there is
    // one, otherwise through a plain warning box.
    if (Chart1->SaveToBitmapFile(file))
        return;
    const QString message = Tr(QStringLiteral("Grafik resim olarak kaydedilemedi.")) + QStringLiteral("\r\n") + file;
    if (TVtGenelCmp* genel = Genel())
        genel->MesajBilgi(message);
    else
        vcl::MessageBox(message, Tr(QStringLiteral("Bilgi")), vcl::MB_OK | vcl::MB_ICONWARNING);
}

// Shows the chart full screen by moving its panel into a borderless, maximized modal window, which
// Escape closes through KeyPreview. ShowModal blocks until the window closes. The panel is then
// put back on TabSheetGrafik before the local window goes out of scope.
void TVtGrafikF::TamEkranClick()
{
    vcl::TForm window(this);
    window.setObjectName(QStringLiteral("TamEkranForm"));
    window.SetBorderStyle(vcl::bsNone);
    window.SetWindowState(vcl::wsMaximized);
    window.SetKeyPreview(true);
    window.OnKeyDown = [&window](vcl::TForm&, int& Key, Qt::KeyboardModifiers) {
        if (Key == vcl::VK_ESCAPE)
            window.Close();
    };
    vcl::SetParent(PanelGrf, &window);
    window.ShowModal();
    vcl::SetParent(PanelGrf, TabSheetGrafik);
}

void TVtGrafikF::GrafikYazClick()
{
    // Drops down the print menu of the bar that can be seen: the first bar while the header is
    // hidden, otherwise the header's bar.
    if (TVtGenelCmp* genel = Genel())
        genel->SendDropdownMsg(PanelHeader->isHidden() ? GrafikYaz : GrafikYaz2);
}

void TVtGrafikF::YatayYazdirClick()
{
    Chart1->PrintLandscape();
}

void TVtGrafikF::DikeyYazdirClick()
{
    Chart1->PrintPortrait();
}

void TVtGrafikF::SeceneklerClick()
{
    // Toggles the options pane on and off.
    PageControl1->setVisible(PageControl1->isHidden());
}

void TVtGrafikF::SpeedButtonVrsClick()
{
    TVtGenelCmp* genel = Genel();
    if (!genel)
        return;
    const QString question = Tr(QStringLiteral("Varsayılan grafik ayarları yüklenecektir.")) + QStringLiteral("\r\n") +
                             Tr(QStringLiteral("Devam etmek istiyor musunuz?"));
    // MB_DEFBUTTON2 makes "No" the default answer; any answer other than yes leaves everything
    // unchanged.
    if (genel->MesajYESNO(question, vcl::MB_DEFBUTTON2, vcl::MB_ICONQUESTION) != vcl::IDYES)
        return;
    // The settings file is only marked here; the destructor deletes it once the storage is
    // inactive, so the defaults apply when the form is opened again.
    SilinecekDosyaAyar = JvAppIniFileStorage1->FileName();
    genel->MesajBilgi(Tr(QStringLiteral("Varsayılan ayarların geçerli olabilmesi için formu yeniden açınız.")));
}

void TVtGrafikF::wheelEvent(QWheelEvent* AEvent)
{
    // The event is consumed only when FormMouseWheel zoomed the chart; otherwise the base form
    // handles it.
    if (FormMouseWheel(AEvent->angleDelta().y(), AEvent->globalPosition().toPoint()))
        AEvent->accept();
    else
        TVtFormBaseF::wheelEvent(AEvent);
}

bool TVtGrafikF::FormMouseWheel(int ADelta, const QPoint& AGlobalPos)
{
    // Zooms only while the chart page is active and the cursor, mapped from screen to chart
    // coordinates, lies inside the chart.
    if (PageControlData->ActivePage() != TabSheetGrafik || !Chart1->rect().contains(Chart1->mapFromGlobal(AGlobalPos)))
        return false;
    // The zoom goes in 20% steps: 120 percent in and 80 out, on top of the chart's own 2% step.
    Chart1->ZoomPercent(ADelta > 0 ? 120 : 80);
    return true;
}

}  // namespace vt
