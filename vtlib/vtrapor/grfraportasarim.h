#pragma once
// The chart reports of the grid tools form: its "Grafik Raporu" commands, the report list, the
// design dialog with its table of value fields and the field list. The tools form owns one and
// hands each command its working grid; the panels live on the tools form (their owner and
// parent) and show in a temporary dialog of the helper component.

#include "platform/vcl/color.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace vt {

class TVTRXDBGrid;
class TVtFiltreComboBox;
class TVtGenelCmp;
class TVtGridGrfRapor;
class TVtPopup;
namespace db {
class TDataSet;
class TDataSource;
class TMemTable;
}  // namespace db
namespace vcl {
class TColorDialog;
class TForm;
class TLabeledEdit;
class TPanel;
class TsBitBtn;
class TsLabel;
class TsListBox;
class TsSpeedButton;
}  // namespace vcl

// The three commands that start from the saved reports.
enum TGrfRaporKomut { grkOnizleme, grkTasarla, grkSil };

class TGrfRaporTasarim : public QObject {
    Q_OBJECT
public:
    // The panels on AForm (their owner), the messages and folders of AVtGenel.
    TGrfRaporTasarim(vcl::TForm* AForm, TVtGenelCmp* AVtGenel);
    ~TGrfRaporTasarim() override;

    // "Yeni Grafik Raporu Ekle": the design dialog for a new report of AGrid. Nothing without a
    // grid.
    void GrfEkleClick(TVTRXDBGrid* AGrid);
    // "Grafik Raporu Önizleme", "Kayıtlı Grafik Raporu Tasarla", "Grafik Raporu Sil": the report
    // list, then the command on the report chosen. Nothing without a grid.
    void GrfOnizlemeClick(TGrfRaporKomut AKomut, TVTRXDBGrid* AGrid);

    // The definition file of AGrid's reports: the per-user ini folder, "Graphics/" (made when
    // missing), the grid's form's name, "_", the grid's name, ".ini".
    QString DefinitionFile(TVTRXDBGrid* AGrid) const;
    // The caption of a stored field name among AGrid's columns (see the design dialog).
    QString FieldCaption(TVTRXDBGrid* AGrid, const QString& AStoredName) const;
    // The "Tamam" checks of the design dialog; true when the report may be written.
    bool TasarimKontrol();

    // --- the panels and the design table -----------------------------------------------------
    vcl::TPanel* PanelGrfRapor = nullptr;
    vcl::TsListBox* ListBoxRaporlar = nullptr;
    vcl::TsBitBtn* sBitBtnAS5 = nullptr;
    vcl::TsBitBtn* BtnRaporIptal = nullptr;
    vcl::TPanel* PanelGrfRaporEkle = nullptr;
    vcl::TPanel* PanelHeader = nullptr;
    vcl::TLabeledEdit* EditGrfAdi = nullptr;
    vcl::TsLabel* LabelYatayField = nullptr;
    TVtFiltreComboBox* ComboBoxYatayField = nullptr;
    vcl::TPanel* TrhPanelAnaliz = nullptr;
    TVtFiltreComboBox* ComboBoxAnlzTipi = nullptr;
    TVTRXDBGrid* VTRXDBGrid1 = nullptr;
    vcl::TsSpeedButton* sSpeedButton2 = nullptr;
    vcl::TsSpeedButton* sSpeedButton1 = nullptr;
    vcl::TsBitBtn* sBitBtnAS2 = nullptr;
    vcl::TsBitBtn* BtnTasarimIptal = nullptr;
    vcl::TPanel* PanelFieldList = nullptr;
    vcl::TsListBox* ListBoxFieldList = nullptr;
    vcl::TsListBox* ListBoxFieldListValue = nullptr;
    std::unique_ptr<db::TMemTable> GrfRapor_M;
    db::TDataSource* GrfRapor_S = nullptr;
    vcl::TColorDialog* ColorDialog1 = nullptr;
    TVtPopup* FieldPopup = nullptr;
    // The report being designed, while a command runs.
    TVtGridGrfRapor* GccVtGridGrfRapor = nullptr;

protected:
    // Enter in the field list chooses the entry.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void CreatePanels();
    void CreateDesignTable();
    // A report of AGrid bound to the grid's definition file, owned by the form.
    std::unique_ptr<TVtGridGrfRapor> NewReport(TVTRXDBGrid* AGrid);
    // Fills and shows the design dialog for ARapor; writes the definition on OK.
    void TasarimGoster(TVtGridGrfRapor& ARapor, TVTRXDBGrid* AGrid);
    void AnalizPanelAyarla();
    void KayitEkle();
    void KayitSil();
    // The design table has a current row (one being added counts).
    bool HasRow() const;
    // Sets an integer column of the current row; posts it unless it is being added.
    void SetRowValue(const QString& AFieldName, int AValue);
    void GridDblClick();
    void FieldListSec();
    void RaporListTamam();
    void CalcFields(db::TDataSet& ADataSet);
    // Closes the temporary dialog that shows APanel with AResult.
    static void CloseWith(QWidget* APanel, int AResult);
    QString Tr(const QString& AText) const;

    QPointer<vcl::TForm> FForm;
    QPointer<TVtGenelCmp> FVtGenel;
};

}  // namespace vt
