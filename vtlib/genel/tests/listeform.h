/*
 * Builds one fixed stock list form for the filter tests. The form's actions, pages, filters and
 * grid are named and given to the form as owner through Sahipli, while each widget parent is set
 * separately, so searches by owner and by name in the tested code find them. The frame's code edit
 * is owned by the frame itself, so lookups from the form have to go through a frame. TemizleA's
 * handler resets each filter edit, and the memory table gets all its fields before CreateDataSet
 * and reaches the grid through Kaynak. The destructor deletes the grid before the members holding
 * the table and data source are destroyed; otherwise the base form would delete it after they are
 * gone. TKriterPopup only returns the key, component and menu it was built with.
 */
#pragma once
// A list form as the business programs build them, for the tests of the list filter machinery and
// its picture: a filter page with text, combo, date, time and number filters of group "A" (one of
// them inside a frame) and a text filter of group "B", a custom filter, a page for the user-added
// filters (scroll box "SCRL_OZEL"), a grid of group "A" over a memory table whose fields come from
// the tables STOK and HAREKET, and the clearing action "TemizleA".

#include "vtlib/controls/vtfiltrecalcedit.h"
#include "vtlib/controls/vtfiltrecombobox.h"
#include "vtlib/controls/vtfiltrecustom.h"
#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/controls/vtfiltretimeedit.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/vtgenelcmp_kriterseti.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/form.h"
#include "platform/vcl/frame.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spagecontrol.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sscrollbox.h"
#include "platform/vcl/stabsheet.h"

#include <memory>

namespace vt::test {

// Names a component and gives it to AOwner.
template <class C>
C* Sahipli(QObject* AOwner, C* AComponent, const char* AName)
{
    // Sets the name from Latin-1 text and the owner, then returns the same pointer with its own
    // type, so the result can be stored in a typed member.
    AComponent->setObjectName(QString::fromLatin1(AName));
    vcl::SetOwner(AComponent, AOwner);
    return AComponent;
}

// A criteria popup as a hosting program makes one: a file key, a helper component and a menu.
class TKriterPopup : public QObject, public IVtFFormExtPopup {
    Q_OBJECT
    Q_INTERFACES(vt::IVtFFormExtPopup)
public:
    // Stores the three values without owning them. A null AGenel is allowed, and the default-set
    // test passes one.
    TKriterPopup(const QString& AKey, TVtGenelCmp* AGenel, vcl::TPopupMenu* AMenu = nullptr)
        : FKey(AKey), FGenel(AGenel), FMenu(AMenu)
    {
    }
    QString FileKey() const override { return FKey; }
    TVtGenelCmp* VtGenel() const override { return FGenel; }
    vcl::TPopupMenu* PopupMenu() const override { return FMenu; }

private:
    QString FKey;
    TVtGenelCmp* FGenel;
    vcl::TPopupMenu* FMenu;
};

// A frame with a filter edit of its own, in the list's group.
class TFR_StokOzet : public vcl::TFrame {
    Q_OBJECT
public:
    // The label and the edit are placed by hand in a 280 by 24 frame. The edit is owned by the
    // frame, not by the form that holds the frame.
    explicit TFR_StokOzet(QWidget* AParent) : vcl::TFrame(AParent)
    {
        auto* label = new vcl::TsLabel(QStringLiteral("Stok Kodu"), this);
        label->move(0, 4);
        FiltreKod = Sahipli(this, new TVtFiltreEdit(this), "FiltreKod");
        FiltreKod->setGeometry(82, 0, 190, 23);
        FiltreKod->SetF_FieldName(QStringLiteral("STOK.KOD"));
        FiltreKod->SetF_FiltreGrubu(QStringLiteral("A"));
        resize(280, 24);
    }
    TVtFiltreEdit* FiltreKod;
};

class TStokListeF : public vcl::TForm {
    Q_OBJECT
    Q_PROPERTY(QString FormPrefix READ FormPrefix WRITE SetFormPrefix)
    Q_PROPERTY(bool NesneOzellestirmeYuklendi READ NesneOzellestirmeYuklendi WRITE SetNesneOzellestirmeYuklendi)

public:
    explicit TStokListeF(QObject* AOwner = nullptr) : vcl::TForm(AOwner)
    {
        setObjectName(QStringLiteral("f_StokListe"));
        setWindowTitle(QStringLiteral("Stok Listesi"));
        resize(900, 560);

        // Both actions join ActionList1 through SetActionList.
        ActionList1 = Sahipli(this, new vcl::TActionList(this), "ActionList1");
        TemizleA = Sahipli(this, new vcl::TAction(this), "TemizleA");
        TemizleA->SetCaption(QStringLiteral("Temizle"));
        TemizleA->SetActionList(ActionList1);
        FiltreleA = Sahipli(this, new vcl::TAction(this), "FiltreleA");
        FiltreleA->SetCaption(QStringLiteral("Filtrele"));
        FiltreleA->SetActionList(ActionList1);

        // The left panel is 310 wide and hosts the filter page control; the grid later takes the
        // remaining client area.
        PanelSol = Sahipli(this, new vcl::TsPanel(this), "PanelSol");
        PanelSol->setGeometry(0, 0, 310, 560);
        PanelSol->SetAlign(vcl::alLeft);
        PageFiltre = Sahipli(this, new vcl::TsPageControl(PanelSol), "PageFiltre");
        vcl::SetAlign(PageFiltre, vcl::alClient);
        // The sheets are created with the form as parent and joined to PageFiltre by
        // SetPageControl.
        TabFILTRE = Sahipli(this, new vcl::TsTabSheet(this), "TabFILTRE");
        TabFILTRE->SetCaption(QStringLiteral("Filtre"));
        TabFILTRE->SetPageControl(PageFiltre);
        TabOZEL = Sahipli(this, new vcl::TsTabSheet(this), "TabOZEL");
        TabOZEL->SetCaption(QStringLiteral("Ek Filtreler"));
        TabOZEL->SetPageControl(PageFiltre);
        SCRL_OZEL = Sahipli(this, new vcl::TsScrollBox(TabOZEL), "SCRL_OZEL");
        SCRL_OZEL->setGeometry(0, 0, 300, 500);
        vcl::SetAlign(SCRL_OZEL, vcl::alClient);

        // Each row puts a label at x 8 and its control at x 90, 200 wide, then moves down 30
        // pixels. FiltreAdi lands at 8, the frame at 38 and FiltreAciklama at 218.
        int top = 8;
        const auto row = [&](const char* ACaption, QWidget* AControl) {
            auto* label = new vcl::TsLabel(QString::fromUtf8(ACaption), TabFILTRE);
            label->move(8, top + 4);
            AControl->setGeometry(90, top, 200, 23);
            top += 30;
        };
        FiltreAdi = Sahipli(this, new TVtFiltreEdit(TabFILTRE), "FiltreAdi");
        FiltreAdi->SetF_FieldName(QStringLiteral("STOK.ADI"));
        FiltreAdi->SetF_FiltreGrubu(QStringLiteral("A"));
        // F_Customized is set on the name, date, time and price filters, but not on the code,
        // group, brand or description filters.
        FiltreAdi->SetF_Customized(true);
        row("Stok Adı", FiltreAdi);
        Ozet = Sahipli(this, new TFR_StokOzet(TabFILTRE), "FR_StokOzet1");
        Ozet->move(8, top);
        top += 30;
        FiltreGrup = Sahipli(this, new TVtFiltreComboBox(TabFILTRE), "FiltreGrup");
        FiltreGrup->SetF_FieldName(QStringLiteral("STOK.GRUP"));
        FiltreGrup->SetF_FiltreGrubu(QStringLiteral("A"));
        FiltreGrup->SetStyle(vcl::csDropDownList);
        // The first item is blank, so index 0 is the empty choice. The clearing handler and
        // unreadable stored values fall back to it.
        FiltreGrup->SetItems({QString(), QStringLiteral("GIDA"), QStringLiteral("TEMİZLİK"), QStringLiteral("KIRTASİYE")});
        row("Grubu", FiltreGrup);
        FiltreMarka = Sahipli(this, new TVtFiltreComboBox(TabFILTRE), "FiltreMarka");
        FiltreMarka->SetF_FieldName(QStringLiteral("STOK.MARKA"));
        FiltreMarka->SetF_FiltreGrubu(QStringLiteral("A"));
        // The brand combo has no list style, so it also holds free text, which the clearing sets
        // empty.
        FiltreMarka->SetItems({QStringLiteral("ACME"), QStringLiteral("BETA")});
        row("Markası", FiltreMarka);
        FiltreTarih = Sahipli(this, new TVtFiltreDateEdit(TabFILTRE), "FiltreTarih");
        FiltreTarih->SetF_FieldName(QStringLiteral("STOK.KAYIT_TARIHI"));
        FiltreTarih->SetF_FiltreGrubu(QStringLiteral("A"));
        FiltreTarih->SetF_FilterType(dftBuyukEsit);
        FiltreTarih->SetF_Customized(true);
        row("Kayıt Tarihi", FiltreTarih);
        FiltreSaat = Sahipli(this, new TVtFiltreTimeEdit(TabFILTRE), "FiltreSaat");
        FiltreSaat->SetF_FieldName(QStringLiteral("STOK.SAAT"));
        FiltreSaat->SetF_FiltreGrubu(QStringLiteral("A"));
        FiltreSaat->SetF_Customized(true);
        row("Saat", FiltreSaat);
        FiltreFiyat = Sahipli(this, new TVtFiltreCalcEdit(TabFILTRE), "FiltreFiyat");
        FiltreFiyat->SetF_FieldName(QStringLiteral("STOK.FIYAT"));
        FiltreFiyat->SetF_FiltreGrubu(QStringLiteral("A"));
        FiltreFiyat->SetF_FilterType(dftKucukEsit);
        FiltreFiyat->SetF_Customized(true);
        FiltreFiyat->SetDecimalPlaces(2);
        row("Fiyatı", FiltreFiyat);
        FiltreAciklama = Sahipli(this, new TVtFiltreEdit(TabFILTRE), "FiltreAciklama");
        FiltreAciklama->SetF_FieldName(QStringLiteral("HAREKET.ACIKLAMA"));
        // The description filter is the only one in group B, unlike the grid's group A.
        FiltreAciklama->SetF_FiltreGrubu(QStringLiteral("B"));
        row("Hareket", FiltreAciklama);
        Aktif = Sahipli(this, new TVtFiltreCustom(this), "Aktif");
        // The custom filter adds the AKTIF condition only when asked for group A; for any other
        // group the result is left as it came.
        Aktif->FilterEvent = [](const QString& AGrup, QString& AResult) {
            if (AGrup == u"A")
                AResult = QStringLiteral(" AND STOK.AKTIF = 1");
        };

        // Resets each filter edit on the form, including the one inside the frame. Criteria
        // loading runs this handler before applying a set, and a test can replace it with nullptr.
        TemizleA->OnExecute = [this](vcl::TAction&) {
            for (TVtFiltreEdit* edit : {FiltreAdi, Ozet->FiltreKod, FiltreAciklama})
                edit->SetText(QString());
            FiltreGrup->SetItemIndex(0);
            FiltreMarka->SetText(QString());
            FiltreTarih->SetDate(0);
            FiltreSaat->SetTime(1.0);
            FiltreFiyat->SetValue(0);
        };

        Liste = std::make_unique<db::TMemTable>();
        // Adds a field with its name and origin, then returns what AddField returns, so string
        // fields can have their size set in the same statement.
        const auto field = [&](db::TField* AField, const char* AName, const char* AOrigin) {
            AField->SetFieldName(QString::fromLatin1(AName));
            AField->SetOrigin(QString::fromLatin1(AOrigin));
            return Liste->AddField(std::unique_ptr<db::TField>(AField));
        };
        // Besides the plain TABLE.FIELD form, one origin is quoted and GRUP_C has none.
        field(new db::TStringField(), "ADI", "\"STOK\".\"ADI\"")->SetSize(40);
        field(new db::TStringField(), "KOD", "STOK.KOD")->SetSize(20);
        field(new db::TFloatField(), "FIYAT", "STOK.FIYAT");
        field(new db::TIntegerField(), "MIKTAR", "STOK.MIKTAR");
        field(new db::TSmallintField(), "RAF", "STOK.RAF");
        field(new db::TDateField(), "TARIH", "STOK.TARIH");
        field(new db::TTimeField(), "SAAT", "STOK.SAAT");
        field(new db::TSQLTimeStampField(), "KAYIT_TARIHI", "STOK.KAYIT_TARIHI");
        field(new db::TBooleanField(), "AKTIF", "STOK.AKTIF");
        field(new db::TMemoField(), "NOTLAR", "STOK.NOTLAR");
        field(new db::TLargeintField(), "HAREKET_ID", "HAREKET.ID");
        field(new db::TFloatField(), "TUTAR", "HAREKET.TUTAR");
        field(new db::TStringField(), "GRUP_C", "")->SetSize(10);
        // CreateDataSet comes after every field has been added.
        Liste->CreateDataSet();
        Kaynak.SetDataSet(Liste.get());

        Grid1 = Sahipli(this, new TVTRXDBGrid(this), "Grid1");
        Grid1->setGeometry(310, 0, 590, 560);
        vcl::SetAlign(Grid1, vcl::alClient);
        // The grid is in group A, like all the filters above except the description.
        Grid1->SetF_FilterGroup(QStringLiteral("A"));
        Grid1->SetDataSource(&Kaynak);
    }

    // The grid goes before the data it shows.
    ~TStokListeF() override { delete Grid1; }

    // FormPrefix is appended to the class name in criteria section names, as the criteria tests
    // show.
    QString FormPrefix() const { return FFormPrefix; }
    void SetFormPrefix(const QString& AValue) { FFormPrefix = AValue; }
    // Criteria loading sets this flag to true, which the load test checks.
    bool NesneOzellestirmeYuklendi() const { return FYuklendi; }
    void SetNesneOzellestirmeYuklendi(bool AValue) { FYuklendi = AValue; }

    vcl::TActionList* ActionList1;
    vcl::TAction* TemizleA;
    vcl::TAction* FiltreleA;
    vcl::TsPanel* PanelSol;
    vcl::TsPageControl* PageFiltre;
    vcl::TsTabSheet* TabFILTRE;
    vcl::TsTabSheet* TabOZEL;
    vcl::TsScrollBox* SCRL_OZEL;
    TVtFiltreEdit* FiltreAdi;
    TFR_StokOzet* Ozet;
    TVtFiltreComboBox* FiltreGrup;
    TVtFiltreComboBox* FiltreMarka;
    TVtFiltreDateEdit* FiltreTarih;
    TVtFiltreTimeEdit* FiltreSaat;
    TVtFiltreCalcEdit* FiltreFiyat;
    TVtFiltreEdit* FiltreAciklama;
    TVtFiltreCustom* Aktif;
    TVTRXDBGrid* Grid1;
    // Liste is declared before Kaynak, so Kaynak is destroyed first.
    std::unique_ptr<db::TMemTable> Liste;
    db::TDataSource Kaynak;

private:
    QString FFormPrefix;
    bool FYuklendi = false;
};

}  // namespace vt::test
