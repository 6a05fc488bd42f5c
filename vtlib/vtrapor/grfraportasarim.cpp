/*
 * Builds and runs the chart-report design dialogs for a grid: a report picker, a design panel
 * whose grid edits one row per chart series held in an in-memory table, and a popup list of
 * numeric fields. GrfEkleClick and GrfOnizlemeClick each make a short-lived TVtGridGrfRapor bound
 * to the grid and to its per-form ini file; the second lets the user pick a saved report, then
 * design, delete or preview it. TasarimGoster fills the table and combos from the report and its
 * data set, shows the design panel modally, and on Tamam writes the definition back as one ini
 * line. GccVtGridGrfRapor points at that report only while the design dialog is up, and
 * TasarimKontrol and AnalizPanelAyarla read it then. The table is changed through grid
 * double-clicks, the field popup and the add and delete buttons, each of which keeps a row that is
 * still being inserted in that state until its field is chosen.
 */
#include "vtlib/vtrapor/grfraportasarim.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/colordialog.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/labelededit.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/slistbox.h"
#include "platform/vcl/sspeedbutton.h"
#include "vtlib/controls/vtfiltrecombobox.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/vtrapor/vtgridgrfrapor.h"

#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>

namespace vt {

namespace {

// Names a component and gives it to AOwner, the form, through the library's owner link, then
// returns it for further setup; the widget parent passed to its constructor can be a different
// object, such as a panel.
template <class T>
T* Owned(QObject* AOwner, T* AComponent, const char* AName)
{
    AComponent->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AComponent, AOwner);
    return AComponent;
}

// True only for a non-null field whose class descends from one of the three date or time field
// classes; the analysis-type row is shown only for these.
bool IsDateKind(const db::TField* AField)
{
    return AField && (AField->InheritsFrom(QStringLiteral("TDateTimeField")) ||
                      AField->InheritsFrom(QStringLiteral("TSQLTimeStampField")) ||
                      AField->InheritsFrom(QStringLiteral("TDateField")));
}

}  // namespace

// The helper is a QObject child of the form, so it goes when the form goes. The design table is
// built before the panels because CreatePanels binds GrfRapor_S to it.
TGrfRaporTasarim::TGrfRaporTasarim(vcl::TForm* AForm, TVtGenelCmp* AVtGenel)
    : QObject(AForm), FForm(AForm), FVtGenel(AVtGenel)
{
    CreateDesignTable();
    CreatePanels();
}

TGrfRaporTasarim::~TGrfRaporTasarim() = default;

// Translates through the general component when there is one; with FVtGenel null the text comes
// back unchanged.
QString TGrfRaporTasarim::Tr(const QString& AText) const
{
    return FVtGenel ? FVtGenel->_(AText) : AText;
}

// One row per series: FIELD_NAME holds the data set field's stored name, ISLEM_TURU the operation
// (1 or 2), COLOR a packed colour; the three *_STR fields are calculated for display by
// CalcFields.
void TGrfRaporTasarim::CreateDesignTable()
{
    GrfRapor_M = std::make_unique<db::TMemTable>();
    GrfRapor_M->SetName(QStringLiteral("GrfRapor_M"));
    const auto add = [this](const char* AClass, const char* AName, int ASize, bool ACalculated) {
        auto field = db::CreateField(db::FieldClassByName(QLatin1String(AClass)));
        field->SetFieldName(QLatin1String(AName));
        if (ASize > 0)
            field->SetSize(ASize);
        if (ACalculated)
            field->SetFieldKind(db::fkCalculated);
        GrfRapor_M->AddField(std::move(field));
    };
    add("TStringField", "FIELD_NAME", 100, false);
    add("TSmallintField", "ISLEM_TURU", 0, false);
    add("TIntegerField", "COLOR", 0, false);
    add("TStringField", "ISLEM_TURU_STR", 50, true);
    // COLOR_STR carries no text, so size 1 is enough; the grid paints that cell with the row's
    // colour (see OnDrawColumnCell).
    add("TStringField", "COLOR_STR", 1, true);
    add("TStringField", "FIELD_NAME_STR", 100, true);
    GrfRapor_M->OnCalcFields = [this](db::TDataSet& ADataSet) { CalcFields(ADataSet); };
    // A row with a blank FIELD_NAME is refused: the message is shown, then Abort ends the Post
    // with EAbort, which TasarimKontrol catches, and the row stays in insert or edit state.
    GrfRapor_M->BeforePost = [this](db::TDataSet& ADataSet) {
        if (ADataSet.FieldByName(QStringLiteral("FIELD_NAME"))->AsString().trimmed().isEmpty()) {
            if (FVtGenel)
                FVtGenel->MesajBilgi(Tr(QStringLiteral("Veri alanını seçiniz.")));
            Abort();
        }
    };
}

// Builds three hidden panels that PanelFormGoster later shows modally: the report picker, the
// design dialog and the field-list popup. The geometry numbers are starting sizes; the Align
// settings then place the design grid between the header and the buttons.
void TGrfRaporTasarim::CreatePanels()
{
    QWidget* form = FForm;
    // The report list.
    PanelGrfRapor = Owned(form, new vcl::TPanel(form), "PanelGrfRapor");
    PanelGrfRapor->setGeometry(0, 0, 300, 330);
    ListBoxRaporlar = Owned(form, new vcl::TsListBox(PanelGrfRapor), "ListBoxRaporlar");
    ListBoxRaporlar->setGeometry(8, 8, 284, 276);
    ListBoxRaporlar->SetSorted(true);
    // Double-clicking a report does the same as pressing Tamam.
    connect(ListBoxRaporlar, &QListWidget::itemDoubleClicked, this, [this] { RaporListTamam(); });
    sBitBtnAS5 = Owned(form, new vcl::TsBitBtn(QStringLiteral("Tamam"), PanelGrfRapor), "sBitBtnAS5");
    sBitBtnAS5->setGeometry(96, 294, 94, 28);
    sBitBtnAS5->OnClick = [this](vcl::TButton&) { RaporListTamam(); };
    BtnRaporIptal = Owned(form, new vcl::TsBitBtn(QStringLiteral("İptal"), PanelGrfRapor), "BtnRaporIptal");
    BtnRaporIptal->setGeometry(198, 294, 94, 28);
    // Cancel buttons close by their modal result alone, while the Tamam buttons close through
    // CloseWith only after their own steps.
    BtnRaporIptal->SetModalResult(vcl::mrCancel);
    BtnRaporIptal->SetCancel(true);
    PanelGrfRapor->hide();

    // The design dialog.
    PanelGrfRaporEkle = Owned(form, new vcl::TPanel(form), "PanelGrfRaporEkle");
    PanelGrfRaporEkle->setGeometry(0, 0, 420, 430);
    PanelHeader = Owned(form, new vcl::TPanel(PanelGrfRaporEkle), "PanelHeader");
    PanelHeader->SetBevelOuter(vcl::bvNone);
    PanelHeader->setGeometry(0, 0, 420, 68);
    PanelHeader->SetAlign(vcl::alTop);
    EditGrfAdi = Owned(form, new vcl::TLabeledEdit(PanelHeader), "EditGrfAdi");
    EditGrfAdi->setGeometry(178, 8, 234, 24);
    EditGrfAdi->SetLabelPosition(vcl::lpLeft);
    EditGrfAdi->BoundLabel()->SetCaption(QStringLiteral("Grafik Rapor Adı"));
    LabelYatayField = Owned(form, new vcl::TsLabel(PanelHeader), "LabelYatayField");
    LabelYatayField->SetCaption(QStringLiteral("Gruplanacak Veri Alanı"));
    LabelYatayField->setGeometry(8, 40, 166, 20);
    ComboBoxYatayField = Owned(form, new TVtFiltreComboBox(PanelHeader), "ComboBoxYatayField");
    ComboBoxYatayField->SetStyle(2);
    ComboBoxYatayField->setGeometry(178, 38, 234, 24);
    ComboBoxYatayField->SetF_Label(LabelYatayField);
    ComboBoxYatayField->OnChange = [this](vcl::TsComboBox&) { AnalizPanelAyarla(); };
    TrhPanelAnaliz = Owned(form, new vcl::TPanel(PanelHeader), "TrhPanelAnaliz");
    TrhPanelAnaliz->SetBevelOuter(vcl::bvNone);
    TrhPanelAnaliz->setGeometry(0, 66, 420, 30);
    auto* labelAnaliz = Owned(form, new vcl::TsLabel(TrhPanelAnaliz), "LabelAnlzTipi");
    labelAnaliz->SetCaption(QStringLiteral("Analiz Tipi"));
    labelAnaliz->setGeometry(8, 4, 166, 20);
    ComboBoxAnlzTipi = Owned(form, new TVtFiltreComboBox(TrhPanelAnaliz), "ComboBoxAnlzTipi");
    ComboBoxAnlzTipi->SetStyle(2);
    ComboBoxAnlzTipi->setGeometry(178, 2, 234, 24);
    ComboBoxAnlzTipi->SetF_Label(labelAnaliz);
    ComboBoxAnlzTipi->SetItems({QStringLiteral("Yok"), QStringLiteral("Günlük"), QStringLiteral("Haftalık"),
                                QStringLiteral("Aylık"), QStringLiteral("3 Aylık"), QStringLiteral("6 Aylık"),
                                QStringLiteral("Yıllık"), QStringLiteral("Saatlik"), QStringLiteral("Haftanın Günü")});
    // Values run parallel to the items, so an item's index gives its stored analysis code: "Yok"
    // is -1 and the others are 0 to 7. TasarimGoster writes that code after [ANALIZGUN].
    ComboBoxAnlzTipi->SetValues({"-1", "0", "1", "2", "3", "4", "5", "6", "7"});
    TrhPanelAnaliz->hide();

    GrfRapor_S = Owned(form, new db::TDataSource(form), "GrfRapor_S");
    GrfRapor_S->SetDataSet(GrfRapor_M.get());
    // The buttons along the bottom; the design grid takes the room between.
    auto* buttons = Owned(form, new vcl::TPanel(PanelGrfRaporEkle), "PanelButonlar");
    buttons->SetBevelOuter(vcl::bvNone);
    buttons->setGeometry(0, 344, 420, 86);
    buttons->SetAlign(vcl::alBottom);
    VTRXDBGrid1 = Owned(form, new TVTRXDBGrid(PanelGrfRaporEkle), "VTRXDBGrid1");
    VTRXDBGrid1->setGeometry(8, 76, 404, 268);
    vcl::SetAlign(VTRXDBGrid1, vcl::alClient);
    VTRXDBGrid1->SetRowsHeight(17);
    VTRXDBGrid1->SetDataSource(GrfRapor_S);
    const auto column = [this](const char* AField, const QString& ATitle, int AWidth) {
        vcl::TColumn* c = VTRXDBGrid1->Columns()->Add();
        c->SetFieldName(QLatin1String(AField));
        c->Title()->SetCaption(ATitle);
        c->SetWidth(AWidth);
    };
    column("FIELD_NAME_STR", QStringLiteral("Veri Alanı"), 205);
    column("ISLEM_TURU_STR", QStringLiteral("İşlem Türü"), 107);
    column("COLOR_STR", QStringLiteral("Renk"), 69);
    VTRXDBGrid1->SetReadOnly(true);
    VTRXDBGrid1->OnDblClick = [this](vcl::TDBGrid&) { GridDblClick(); };
    VTRXDBGrid1->OnDrawColumnCell = [this](vcl::TDBGrid&, QPainter& ACanvas, const QRect& ARect, int,
                                           vcl::TColumn* AColumn, vcl::TGridDrawState) {
        // Fills the colour cell, inset by one pixel, with the row's COLOR read as a TColor;
        // nothing is painted while the table has no row.
        if (AColumn && AColumn->FieldName() == u"COLOR_STR" && HasRow())
            ACanvas.fillRect(ARect.adjusted(1, 1, -1, -1),
                             vcl::ColorToQColor(GrfRapor_M->FieldByName(QStringLiteral("COLOR"))->AsInteger()));
    };

    sSpeedButton2 = Owned(form, new vcl::TsSpeedButton(buttons), "sSpeedButton2");
    sSpeedButton2->SetCaption(QStringLiteral("Kayıt Ekle"));
    sSpeedButton2->setGeometry(8, 8, 110, 28);
    sSpeedButton2->OnClick = [this](QObject*) { KayitEkle(); };
    sSpeedButton1 = Owned(form, new vcl::TsSpeedButton(buttons), "sSpeedButton1");
    sSpeedButton1->SetCaption(QStringLiteral("Kayıt Sil"));
    sSpeedButton1->setGeometry(124, 8, 110, 28);
    sSpeedButton1->OnClick = [this](QObject*) { KayitSil(); };
    sBitBtnAS2 = Owned(form, new vcl::TsBitBtn(QStringLiteral("Tamam"), buttons), "sBitBtnAS2");
    sBitBtnAS2->setGeometry(216, 50, 94, 28);
    // Closes with mrOk only when TasarimKontrol passes; otherwise the dialog stays open with its
    // message shown.
    sBitBtnAS2->OnClick = [this](vcl::TButton&) {
        if (TasarimKontrol())
            CloseWith(PanelGrfRaporEkle, vcl::mrOk);
    };
    BtnTasarimIptal = Owned(form, new vcl::TsBitBtn(QStringLiteral("İptal"), buttons), "BtnTasarimIptal");
    BtnTasarimIptal->setGeometry(318, 50, 94, 28);
    BtnTasarimIptal->SetModalResult(vcl::mrCancel);
    BtnTasarimIptal->SetCancel(true);
    PanelGrfRaporEkle->hide();

    // The field list the design grid pops up.
    PanelFieldList = Owned(form, new vcl::TPanel(form), "PanelFieldList");
    PanelFieldList->setGeometry(0, 0, 205, 200);
    ListBoxFieldList = Owned(form, new vcl::TsListBox(PanelFieldList), "ListBoxFieldList");
    vcl::SetAlign(ListBoxFieldList, vcl::alClient);
    connect(ListBoxFieldList, &QListWidget::itemDoubleClicked, this, [this] { FieldListSec(); });
    // The filter makes Return or Enter in the field list pick a field, the same as a double-click
    // (see eventFilter).
    ListBoxFieldList->installEventFilter(this);
    // Hidden list that mirrors ListBoxFieldList row for row, holding the stored field name behind
    // each caption shown.
    ListBoxFieldListValue = Owned(form, new vcl::TsListBox(PanelFieldList), "ListBoxFieldListValue");
    ListBoxFieldListValue->hide();
    PanelFieldList->hide();
    FieldPopup = Owned(form, new TVtPopup(form), "FieldPopup");
    ColorDialog1 = Owned(form, new vcl::TColorDialog(form), "GrfColorDialog");
}

// Sets the modal result on the top-level form that holds the panel, which ends a dialog shown by
// PanelFormGoster; if that window is not a TForm, nothing happens.
void TGrfRaporTasarim::CloseWith(QWidget* APanel, int AResult)
{
    if (auto* dialog = qobject_cast<vcl::TForm*>(APanel->window()))
        dialog->SetModalResult(AResult);
}

// The path is IniDizini + "Graphics/" + ownerForm_gridName.ini, so form FormSatis with grid Grid1
// gives ".../Graphics/FormSatis_Grid1.ini". The folder is made if it is missing, and FVtGenel must
// be non-null, which the callers check.
QString TGrfRaporTasarim::DefinitionFile(TVTRXDBGrid* AGrid) const
{
    const QString folder = FVtGenel->IniDizini() + QStringLiteral("Graphics/");
    QDir().mkpath(folder);
    return folder + vcl::Name(vcl::GetParentForm(AGrid)) + u'_' + AGrid->objectName() + QStringLiteral(".ini");
}

// Each command gets a fresh report owned by the caller; its data set is the grid's source data
// set, or null when the grid has no data source.
std::unique_ptr<TVtGridGrfRapor> TGrfRaporTasarim::NewReport(TVTRXDBGrid* AGrid)
{
    auto report = std::make_unique<TVtGridGrfRapor>(FForm);
    report->SetComponent(FVtGenel, AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr, AGrid,
                         DefinitionFile(AGrid));
    return report;
}

void TGrfRaporTasarim::GrfEkleClick(TVTRXDBGrid* AGrid)
{
    if (!AGrid || !FVtGenel)
        return;
    // The report lives only for this call; TasarimGoster keeps its address in GccVtGridGrfRapor
    // and clears it before it returns.
    std::unique_ptr<TVtGridGrfRapor> report = NewReport(AGrid);
    TasarimGoster(*report, AGrid);
}

void TGrfRaporTasarim::GrfOnizlemeClick(TGrfRaporKomut AKomut, TVTRXDBGrid* AGrid)
{
    if (!AGrid || !FVtGenel)
        return;
    std::unique_ptr<TVtGridGrfRapor> report = NewReport(AGrid);
    // With no saved reports there is nothing to pick, so the picker is never shown.
    if (report->RaporlarList.isEmpty()) {
        FVtGenel->MesajBilgi(Tr(QStringLiteral("Kayıtlı grafik rapor yok")));
        return;
    }
    TStringList names;
    report->RaporStringsYukle(&names);
    ListBoxRaporlar->clear();
    for (int i = 0; i < names.Count(); ++i)
        ListBoxRaporlar->addItem(names.Strings(i));
    // Any close other than Tamam, such as İptal, ends the command here.
    if (FVtGenel->PanelFormGoster(PanelGrfRapor, Tr(QStringLiteral("Grafik Raporu")), true, false) != vcl::mrOk)
        return;
    // The list's current row is not a choice: the view makes its first row current when it takes
    // the focus, and acting on that would delete a report nobody picked.
    const QList<QListWidgetItem*> selected = ListBoxRaporlar->selectedItems();
    // If several items are selected, the last one is taken.
    const QString name = selected.isEmpty() ? QString() : selected.last()->text();
    if (name.trimmed().isEmpty())
        return;
    // Loads the chosen report by name before any of the three commands acts on it.
    report->IniFileYukle(name);
    switch (AKomut) {
    case grkTasarla:
        TasarimGoster(*report, AGrid);
        break;
    case grkSil:
        // The confirmation defaults to No (MB_DEFBUTTON2) and names the report with the same label
        // the design dialog uses.
        if (FVtGenel->MesajYESNO(Tr(QStringLiteral("Grafik raporu silinecek.")) + QStringLiteral("\r\n") +
                                     EditGrfAdi->BoundLabel()->Caption() + QStringLiteral(" : ") + name +
                                     QStringLiteral("\r\n") + Tr(QStringLiteral("Devam etmek istiyor musunuz?")),
                                 vcl::MB_DEFBUTTON2, vcl::MB_ICONQUESTION) == vcl::IDYES)
            report->RaporSil(name);
        break;
    case grkOnizleme:
        report->Onizleme(nullptr);
        break;
    }
}

// With a single report the user may press Tamam without clicking anything, so that one item is
// selected here and the check in GrfOnizlemeClick finds it.
void TGrfRaporTasarim::RaporListTamam()
{
    if (ListBoxRaporlar->count() == 1)
        ListBoxRaporlar->item(0)->setSelected(true);
    CloseWith(PanelGrfRapor, vcl::mrOk);
}

// Finds the grid column showing the field stored as AStoredName, matching on Origin or, when
// Origin is blank, on FieldName; a later match overwrites an earlier one. With no match or a blank
// title, the translated stored name is used: "TUTAR" with no column gives Tr("TUTAR").
QString TGrfRaporTasarim::FieldCaption(TVTRXDBGrid* AGrid, const QString& AStoredName) const
{
    QString caption;
    for (int i = 0; AGrid && i < AGrid->Columns()->Count(); ++i) {
        const vcl::TColumn* column = AGrid->Columns()->Items(i);
        const db::TField* field = column->Field();
        if (!field)
            continue;
        if (field->Origin() == AStoredName || (field->Origin().trimmed().isEmpty() && field->FieldName() == AStoredName))
            caption = column->Title()->Caption();
    }
    return caption.trimmed().isEmpty() ? Tr(AStoredName) : caption;
}

// Order matters: the report pointer is set first so AnalizPanelAyarla can look up fields, the
// table is created or emptied, the lists are refilled from the data set, the saved values are
// loaded, and only then is the dialog shown.
void TGrfRaporTasarim::TasarimGoster(TVtGridGrfRapor& ARapor, TVTRXDBGrid* AGrid)
{
    GccVtGridGrfRapor = &ARapor;
    if (!GrfRapor_M->Active())
        GrfRapor_M->CreateDataSet();
    GrfRapor_M->EmptyTable();
    EditGrfAdi->clear();
    ComboBoxYatayField->clear();
    ComboBoxYatayField->Values()->Clear();
    ListBoxFieldList->clear();
    ListBoxFieldListValue->clear();
    if (db::TDataSet* data = ARapor.SourceDS)
        for (int i = 0; i < data->FieldCount(); ++i) {
            const db::TField* field = data->Fields().Field(i);
            // Calculated fields are left out of both lists; any other field can be the grouping
            // field, and only numeric ones can be a series.
            if (field->Calculated())
                continue;
            const QString stored = ARapor.StoredName(field);
            const QString caption = FieldCaption(AGrid, stored);
            ComboBoxYatayField->addItem(caption);
            ComboBoxYatayField->Values()->Add(stored);
            if (field->InheritsFrom(QStringLiteral("TNumericField"))) {
                ListBoxFieldList->addItem(caption);
                ListBoxFieldListValue->addItem(stored);
            }
        }
    EditGrfAdi->setText(ARapor.RaporAdi);
    // If the saved group field is not among the values, IndexOf gives -1 and nothing is selected,
    // which TasarimKontrol then refuses.
    ComboBoxYatayField->SetItemIndex(ComboBoxYatayField->Values()->IndexOf(ARapor.GroupField.GrupFieldName));
    for (const TVeri& veri : ARapor.VerilerList) {
        GrfRapor_M->Append();
        GrfRapor_M->FieldByName(QStringLiteral("FIELD_NAME"))->SetAsString(veri.FieldName);
        GrfRapor_M->FieldByName(QStringLiteral("COLOR"))->SetAsInteger(veri.Color);
        GrfRapor_M->FieldByName(QStringLiteral("ISLEM_TURU"))->SetAsInteger(veri.Islem_Turu);
        GrfRapor_M->Post();
    }
    GrfRapor_M->First();
    // AnalizPanelAyarla resets the analysis combo to index 0, so the saved type is set after it;
    // an unknown saved code falls back to index 0 ("Yok").
    AnalizPanelAyarla();
    ComboBoxAnlzTipi->SetItemIndex(std::max(0, ComboBoxAnlzTipi->Values()->IndexOf(QString::number(ARapor.AnalizTipi))));

    const int result = FVtGenel->PanelFormGoster(PanelGrfRaporEkle, Tr(QStringLiteral("Grafik Rapor Tasarımı")), true, false);
    // Cleared as soon as the dialog closes, because the caller frees the report after this call.
    GccVtGridGrfRapor = nullptr;
    if (result != vcl::mrOk)
        return;
    // TasarimKontrol has made sure ItemIndex is valid. For report "Satis" grouped on TARIH with
    // series TUTAR (1, 255) and ADET (2, 65280), the value is
    // "Satis=TARIH,TUTAR=1=255,ADET=2=65280,,[ANALIZGUN]=2"; the double comma comes from each
    // series ending in a comma.
    QString value = EditGrfAdi->text() + u'=' +
                    ComboBoxYatayField->Values()->Strings(ComboBoxYatayField->ItemIndex()) + u',';
    for (GrfRapor_M->First(); !GrfRapor_M->Eof(); GrfRapor_M->Next())
        value += GrfRapor_M->FieldByName(QStringLiteral("FIELD_NAME"))->AsString() + u'=' +
                 GrfRapor_M->FieldByName(QStringLiteral("ISLEM_TURU"))->AsString() + u'=' +
                 GrfRapor_M->FieldByName(QStringLiteral("COLOR"))->AsString() + u',';
    const int analiz = ComboBoxAnlzTipi->ItemIndex();
    value += QStringLiteral(",[ANALIZGUN]=") +
             (analiz >= 0 ? ComboBoxAnlzTipi->Values()->Strings(analiz) : QStringLiteral("-1"));
    // The key under the loaded name is deleted first so a renamed report leaves no old line; keys
    // live in the unnamed section, and UpdateFile writes the file.
    TMemIniFile ini(ARapor.FIniFilename);
    if (!ARapor.RaporAdi.isEmpty())
        ini.DeleteKey(QString(), ARapor.RaporAdi);
    ini.WriteString(QString(), EditGrfAdi->text(), value);
    ini.UpdateFile();
}

// Shows the analysis row only when the chosen grouping field is a date kind and grows the header
// from 68 to 97 pixels to fit it. It always resets the analysis choice to "Yok"; with no report
// loaded the row stays hidden.
void TGrfRaporTasarim::AnalizPanelAyarla()
{
    ComboBoxAnlzTipi->SetItemIndex(0);
    const db::TField* field = nullptr;
    const int index = ComboBoxYatayField->ItemIndex();
    if (GccVtGridGrfRapor && index >= 0 && index < ComboBoxYatayField->Values()->Count())
        field = GccVtGridGrfRapor->FieldOfStored(ComboBoxYatayField->Values()->Strings(index));
    TrhPanelAnaliz->setVisible(IsDateKind(field));
    PanelHeader->setFixedHeight(TrhPanelAnaliz->isHidden() ? 68 : 97);
    vcl::Realign(PanelGrfRaporEkle);
}

// Runs on Tamam; each failure shows a message pointing at the control at fault and keeps the
// dialog open.
bool TGrfRaporTasarim::TasarimKontrol()
{
    EditGrfAdi->setText(EditGrfAdi->text().trimmed());
    const quint16 kind = FVtGenel->MesajTipi();
    const QString eksik = Tr(QStringLiteral("Eksik/Geçersiz bilgi girişi : "));
    const QString name = EditGrfAdi->text();
    // "=" and "," would split the report's definition line.
    if (name.isEmpty() || name.contains(u'=') || name.contains(u',')) {
        FVtGenel->MesajBilgi(eksik + EditGrfAdi->BoundLabel()->Caption(), kind, EditGrfAdi);
        return false;
    }
    if (ComboBoxYatayField->ItemIndex() < 0) {
        FVtGenel->MesajBilgi(eksik + LabelYatayField->Caption(), kind, ComboBoxYatayField);
        return false;
    }
    // A row still being entered is posted now, while the user can still finish it: its refusal
    // ("Veri alanını seçiniz.") keeps the dialog open with the row in place.
    if (GrfRapor_M->State() == db::dsInsert || GrfRapor_M->State() == db::dsEdit) {
        try {
            GrfRapor_M->Post();
        } catch (const EAbort&) {
            return false;
        }
    }
    if (GrfRapor_M->IsEmpty()) {
        FVtGenel->MesajBilgi(Tr(QStringLiteral("En az 1 veri alanı giriniz.")), kind, VTRXDBGrid1);
        return false;
    }
    // Names are compared case-insensitively through VtUpperCase. A match with the report being
    // edited is allowed, so "satis" can be saved again as "SATIS".
    const QString upper = TVtGenelCmp::VtUpperCase(name);
    const QString loaded = GccVtGridGrfRapor ? TVtGenelCmp::VtUpperCase(GccVtGridGrfRapor->RaporAdi) : QString();
    if (GccVtGridGrfRapor)
        for (const TRapor& rapor : GccVtGridGrfRapor->RaporlarList)
            if (TVtGenelCmp::VtUpperCase(rapor.RaporAdi) == upper && upper != loaded) {
                FVtGenel->MesajBilgi(Tr(QStringLiteral("Bu isimde bir rapor mevcut.")) + QStringLiteral("\r\n") +
                                         Tr(QStringLiteral("Lütfen rapor adını değiştirin.")),
                                     kind, EditGrfAdi);
                return false;
            }
    return true;
}

// Starts a new series row, left in insert state, with operation 1 and a random colour.
// bounded(255) gives 0 to 254 per channel, with red in the low byte: red 10, green 20, blue 30
// packs to 10 + 5120 + 1966080 = 1971210. The row is not posted, since its FIELD_NAME is still
// blank and BeforePost would refuse it.
void TGrfRaporTasarim::KayitEkle()
{
    if (!GrfRapor_M->Active())
        return;
    QRandomGenerator* random = QRandomGenerator::global();
    const int red = random->bounded(255);
    const int green = random->bounded(255);
    const int blue = random->bounded(255);
    GrfRapor_M->Append();
    GrfRapor_M->FieldByName(QStringLiteral("ISLEM_TURU"))->SetAsInteger(1);
    GrfRapor_M->FieldByName(QStringLiteral("COLOR"))->SetAsInteger(red | (green << 8) | (blue << 16));
}

void TGrfRaporTasarim::KayitSil()
{
    if (!HasRow())
        return;
    // Deleting a row still being added drops it; No keeps it as it is, being added or not.
    if (FVtGenel->MesajGosterONAY(mtKayitSil) == vcl::IDYES)
        GrfRapor_M->Delete();
}

bool TGrfRaporTasarim::HasRow() const
{
    // A row just added counts though it is not posted yet (the data set's IsEmpty leaves it out).
    return GrfRapor_M->Active() && GrfRapor_M->RowCount() > 0;
}

// For a row that is already posted, the edit is posted at once; for example, toggling ISLEM_TURU
// writes straight into the table.
void TGrfRaporTasarim::SetRowValue(const QString& AFieldName, int AValue)
{
    // A row still being added stays so: it is posted once its field is chosen, or at "Tamam".
    const bool adding = GrfRapor_M->State() == db::dsInsert;
    GrfRapor_M->Edit();
    GrfRapor_M->FieldByName(AFieldName)->SetAsInteger(AValue);
    if (!adding)
        GrfRapor_M->Post();
}

// Operation 1 shows "Toplamı", 2 shows "Sayısı" and any other value shows nothing. The caption is
// read from the visible list at the row where the hidden list holds the stored name; if the name
// is not there, the stored name is shown.
void TGrfRaporTasarim::CalcFields(db::TDataSet& ADataSet)
{
    const int islem = ADataSet.FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger();
    ADataSet.FieldByName(QStringLiteral("ISLEM_TURU_STR"))
        ->SetAsString(islem == 1 ? Tr(QStringLiteral("Toplamı")) : islem == 2 ? Tr(QStringLiteral("Sayısı")) : QString());
    const QString name = ADataSet.FieldByName(QStringLiteral("FIELD_NAME"))->AsString();
    const QList<QListWidgetItem*> found = ListBoxFieldListValue->findItems(name, Qt::MatchExactly);
    const int at = found.isEmpty() ? -1 : ListBoxFieldListValue->row(found.first());
    ADataSet.FieldByName(QStringLiteral("FIELD_NAME_STR"))
        ->SetAsString(at >= 0 && at < ListBoxFieldList->count() ? ListBoxFieldList->item(at)->text() : name);
}

// Acts on the clicked column. The field column opens the popup, sized to the column and
// preselecting the row's field. The operation column toggles 1 and 2, and any other value becomes
// 1. The colour column opens the colour dialog, and cancelling it leaves the row unchanged.
void TGrfRaporTasarim::GridDblClick()
{
    if (!HasRow() || !VTRXDBGrid1->SelectedField())
        return;
    const QString column = VTRXDBGrid1->SelectedField()->FieldName();
    if (column == u"FIELD_NAME_STR") {
        const QString name = GrfRapor_M->FieldByName(QStringLiteral("FIELD_NAME"))->AsString();
        const QList<QListWidgetItem*> found = ListBoxFieldListValue->findItems(name, Qt::MatchExactly);
        ListBoxFieldList->setCurrentRow(found.isEmpty() ? -1 : ListBoxFieldListValue->row(found.first()));
        PanelFieldList->resize(VTRXDBGrid1->Columns()->Items(VTRXDBGrid1->SelectedIndex())->Width(),
                               PanelFieldList->height());
        FieldPopup->ShowPopup(PanelFieldList, VTRXDBGrid1, true);
    } else if (column == u"ISLEM_TURU_STR") {
        const int islem = GrfRapor_M->FieldByName(QStringLiteral("ISLEM_TURU"))->AsInteger();
        SetRowValue(QStringLiteral("ISLEM_TURU"), islem == 1 ? 2 : 1);
    } else if (column == u"COLOR_STR") {
        ColorDialog1->SetColor(GrfRapor_M->FieldByName(QStringLiteral("COLOR"))->AsInteger());
        if (!ColorDialog1->Execute())
            return;
        SetRowValue(QStringLiteral("COLOR"), ColorDialog1->Color());
    }
}

// Return or Enter in the field list picks the current row and is swallowed; all other events pass
// on as usual.
bool TGrfRaporTasarim::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == ListBoxFieldList && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(AEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FieldListSec();
            return true;
        }
    }
    return QObject::eventFilter(AWatched, AEvent);
}

// Writes the chosen stored name into the current row and posts it, which also completes a row
// still being added; the popup closes whether or not a field was applied.
void TGrfRaporTasarim::FieldListSec()
{
    const int row = ListBoxFieldList->currentRow();
    if (HasRow() && row >= 0 && row < ListBoxFieldListValue->count()) {
        GrfRapor_M->Edit();
        GrfRapor_M->FieldByName(QStringLiteral("FIELD_NAME"))->SetAsString(ListBoxFieldListValue->item(row)->text());
        GrfRapor_M->Post();
    }
    FieldPopup->FormPopupClose();
}

}  // namespace vt
