#pragma once
// The list filter family of TVtGenelCmp: which filter components of a list form belong to a filter
// group, their conditions collected into the list query, clearing them, sample values for trying
// filter SQL out, the wait notice while a list is filtered, the rights on the audit columns and on
// a list form's database buttons, and the loading and saving of all of a list form's filter
// settings when it opens and closes (the sort choice of the sort family, the filter types and
// user-added filters of the custom-criteria family, the default criteria sets of the criteria-set
// family).
//
// A filter group is a text that every filter component carries in its published "F_FiltreGrubu"
// (the grid: "F_FilterGroup"), so that one form can filter several queries. The conditions come
// from the components themselves, each beginning with " AND "; this family only chooses the
// components, orders their conditions and puts them into the query. The walks below visit the
// components a form owns in their order and go into a frame at the frame's place.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Main thread only.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QWidget;

namespace vt {

class TStringList;
class TVtGenelCmp;
namespace db {
class TDataSet;
}
namespace vcl {
class TActionList;
class TDBGrid;
class TTabSheet;
}  // namespace vcl

// A key-press handler that a list form gives to the controls the helpers make for it: Key is the
// character typed; a null character swallows it.
using TKeyPressEvent = std::function<void(QObject* Sender, QChar& Key)>;

namespace genel {
// The components AOwner owns, in their order, each frame replaced by its own components in theirs.
QList<QObject*> FiltreBilesenleri(const QObject* AOwner);
// Sends AControl's key presses through AKeyPress: an edit's OnKeyPress, for other controls a key
// filter of their own. An empty handler leaves the control alone.
void KeyPressBagla(QWidget* AControl, const TKeyPressEvent& AKeyPress);
// The SQL lines of a TVtAdQuery (a TVtTempData too) or a TVtIBQuery; nullptr for other data sets.
TStringList* SorguSQL(db::TDataSet* ADs);
// The grid columns of who created and changed a record, and when.
QStringList DenetimAlanlari();
// The table part of a field origin: the text before its first ".", empty without one.
QString TabloKismi(const QString& AOrigin);
// AObject's published Boolean AName; false when it has none.
bool YayinliBoolean(const QObject* AObject, const QString& AName);
}  // namespace genel

class TVtGenelCmpFiltre {
public:
    // --- filter groups and conditions ----------------------------------------------------------
    // Whether AComp takes part in the group: a TVtFiltreCustom (that class exactly) always; else a
    // control with the published group property whose value equals AFiltreGrubu exactly, or any
    // such control when AFiltreGrubu is blank.
    static bool CompFiltreGrubuKontrol(QObject* AComp, const QString& AFiltreGrubu);
    // The condition of one component for the group: a filter edit's GetFilterCode for its own
    // field, a custom filter's, or a framework grid's selected rows; empty for anything else.
    static QString CompFiltreKodu(QObject* AComp, const QString& AFiltreGrubu);
    // The conditions of the group's components of Form, in walk order, blank ones dropped: each a
    // new line of Ds's SQL when Ds is a TVtAdQuery or TVtIBQuery (nothing for another data set) and
    // the result is empty; without Ds the lines as text, each followed by a line break. Errors of
    // the components reach the caller.
    static QString FFormSQLKodAktar(db::TDataSet* Ds, QWidget* Form, const QString& FiltreGrubu);
    // Empties the group's enabled filter edits of Form: text empty, a drop-down combo " " (other
    // combos item 0), date 0, time 1.0 (empty), number 0. Grids and custom filters stay.
    static void FFormTemizle(QWidget* Form, const QString& FiltreGrubu);
    // Sample values for the filter edits AForm owns itself: texts and combo texts "123" (a
    // drop-down list also chooses item 1), numbers a whole number from 1 to 99, dates a day from
    // 100 days ago to yesterday, drawn from the run-time library's generator (RandSeed).
    static void FFormRasgeleVeriDoldur(QWidget* AForm);
    // The control's published Boolean "F_Customized"; false when it has none.
    static bool VtFiltreCompCustomized(QObject* Control);

    // --- wait notice ---------------------------------------------------------------------------
    // Shows the wait notice (empty Mesaj: "Lütfen Bekleyiniz..." translated): with K_FiltreForm
    // its "RxLabel1" shows the text and, when the form is hidden, Form and ActList's visible
    // actions are disabled and the form shown; otherwise a TPanelFiltreA "PanelFILTRE" with the
    // text is put in the middle of Form unless Form has one, and Form and the actions are
    // disabled. Then the window handles its messages once. Never raises.
    void FFormFiltreBasla(QWidget* Form, vcl::TActionList* ActList, const QString& Mesaj);
    // Ends the notice: closes K_FiltreForm, or frees every "PanelFILTRE" of Form; enables the
    // actions and Form again; refreshes Form's controls when a skin is active; handles the
    // window's messages once. Never raises.
    void FFormFiltreBitir(QWidget* Form, vcl::TActionList* ActList);

    // --- rights ----------------------------------------------------------------------------------
    // TabSheet's tab shows only with Yetki_KaydDegs; without it the grid's audit columns
    // (genel::DenetimAlanlari) are hidden. With a TabSheet, its form's "CheckSHOWDELETE",
    // "VtBtnYET1" and "VtBtnYET2" are visible exactly with Yetki_VT_Islem.
    void FFormYetkiliDuzenle(vcl::TTabSheet* TabSheet, vcl::TDBGrid* Grid);
    // FFormYetkiliDuzenle, but the audit columns are freed rather than hidden.
    void FFormYetkiliDuzenleA(vcl::TTabSheet* TabSheet, vcl::TDBGrid* Grid);

    // --- a list form's settings -------------------------------------------------------------------
    // When the form opens: fills the sort combos from Ds and restores the sort choice, restores the
    // user-added filters (the tables of Tablolar filter in the groups at the same place of
    // FiltreGruplari; KeyPress goes to their controls), applies the stored filter types with
    // Prefix as file suffix, and loads the default criteria sets of FVtFFormExtPopup.
    void FFormAyarYukle(QWidget* Form, const QStringList& Tablolar, const QStringList& FiltreGruplari,
                        db::TDataSet* Ds, const TKeyPressEvent& KeyPress, const QString& Prefix);
    // When the form closes: stores the sort choice under Prefix + the form's class name, the
    // filter types (Prefix as file suffix) and the user-added filters, then frees the filters'
    // boxes.
    void FFormAyarKaydet(QWidget* Form, const QString& Prefix);
    // Frees, from the last to the first, the group boxes Form owns whose Tag is 1111 (the boxes of
    // the user-added filters).
    static void FFormFiltreFree(QWidget* Form);

protected:
    TVtGenelCmpFiltre();
    ~TVtGenelCmpFiltre() = default;
    TVtGenelCmpFiltre(const TVtGenelCmpFiltre&) = delete;
    TVtGenelCmpFiltre& operator=(const TVtGenelCmpFiltre&) = delete;

private:
    TVtGenelCmp& Cmp();
    // The rights on TabSheet and the form's buttons; the audit columns go by AKolonlar.
    void YetkiliDuzenle(vcl::TTabSheet* TabSheet, vcl::TDBGrid* Grid,
                        const std::function<void(vcl::TDBGrid*, const QStringList&)>& AKolonlar);
};

}  // namespace vt
