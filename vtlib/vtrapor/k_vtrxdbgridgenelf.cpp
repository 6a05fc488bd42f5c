// The tools form's construction, its menu and the menu's layout and grid commands. The column
// chooser and the field list live in k_vtrxdbgridgenelf_columns.cpp, the exports in
// k_vtrxdbgridgenelf_export.cpp, the import in k_vtrxdbgridgenelf_import.cpp.
#include "vtlib/vtrapor/k_vtrxdbgridgenelf.h"

#include "vtlib/vtrapor/grfraportasarim.h"
#include "vtlib/vtrapor/gridtoolsimages.h"
#include "vtlib/vtrapor/k_vtrxdbgridgenelf_p.h"

#include "platform/rtl/inifiles.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/spanel.h"
#include "vtlib/controls/detailgrids.h"
#include "vtlib/controls/vtdbtimeedit.h"
#include "vtlib/controls/vtgridlayout.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtrxdbgridpopup.h"
#include "vtlib/controls/vtsummaryfooter.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QKeyEvent>

namespace vt {

namespace gridtools {

// Only exceptions derived from std::exception are caught and reported through HandleException, so
// they do not leave a menu or key handler; other exception types pass through.
void Guarded(const std::function<void()>& AHandler)
{
    try {
        AHandler();
    } catch (const std::exception& error) {
        vcl::HandleException(error);
    }
}

// Without the component, AText comes back untranslated.
QString Tr(TVtGenelCmp* AGenel, const QString& AText)
{
    return AGenel ? AGenel->_(AText) : AText;
}

}  // namespace gridtools

using gridtools::Guarded;
using gridtools::Tr;

namespace {

// Gives a component its object name and makes AForm its owner, so it can be found among the form's
// components by that name. It returns the same pointer so the call can be used inside an
// assignment.
template <class T>
T* Named(QObject* AForm, T* AComponent, const char* AName)
{
    AComponent->setObjectName(QLatin1String(AName));
    vcl::SetOwner(AComponent, AForm);
    return AComponent;
}

// The grid the popup menu was opened on, or null when the menu was opened on something other than
// a TVTRXDBGrid.
TVTRXDBGrid* MenuGrid(const vcl::TPopupMenu* AMenu)
{
    return qobject_cast<TVTRXDBGrid*>(AMenu->PopupComponent());
}

bool FullMenu(const TVTRXDBGrid* AGrid)
{
    return AGrid && AGrid->Vt_PopupMenuType() == gptFullMenu;
}

// AGrid must not be null; every caller checks it first.
bool FooterShown(const TVTRXDBGrid* AGrid)
{
    return AGrid->SummaryFooter() && !AGrid->SummaryFooter()->isHidden();
}

}  // namespace

// The base form's PopupGrid and AlanAl1 already exist here, which CreateMenu relies on.
TK_VtRxDBGridGenelF::TK_VtRxDBGridGenelF(QObject* AOwner) : TK_VtRxDBGridGenelBaseF(AOwner)
{
    GridYetki = new TGridYetki(this);
    CreateMenu();
    CreateColumnChooser();
    CreateImportPanel();

    // Keys in the date panel's edits move on as in any form of the program.
    const auto keyPress = [this](vcl::TsMaskEdit&, QChar& Key) {
        // VtGenel is looked up at the time of each key, and the form passed is the one holding the
        // date group, which may be a dialog.
        if (TVtGenelCmp* genel = VtGenel())
            genel->KeyPressKontrol(vcl::GetParentForm(GroupDATE), Key);
    };
    sDBDateEdit1->OnKeyPress = keyPress;
    VtDBTimeEdit1->OnKeyPress = keyPress;
    // This lets eventFilter see Escape in the memo.
    MemoBLOB->installEventFilter(this);

    VtPopup1->OnPopupClose = [this](QObject* Sender, vcl::TCloseAction&) { VtPopup1PopupClose(Sender); };
}

TK_VtRxDBGridGenelF::~TK_VtRxDBGridGenelF() = default;

void TK_VtRxDBGridGenelF::CreateMenu()
{
    // The pictures are drawn into the list before the menu is given the list, so the image indexes
    // used below already refer to drawn pictures.
    sAlphaImageList1 = Named(this, new vcl::TImageList(this), "sAlphaImageList1");
    DrawGridToolsImages(*sAlphaImageList1);
    PopupGrid->SetImages(sAlphaImageList1);
    // The popup handler is guarded, so an exception while preparing the menu is reported and does
    // not reach the menu.
    PopupGrid->OnPopup = [this](vcl::TPopupMenu&) { Guarded([this] { PopupGridPopup(); }); };

    vcl::TMenuItem* root = PopupGrid->Items();
    // The developer's entry stays the last one.
    root->Remove(AlanAl1);
    // Each item is named, owned by the form and appended to AParent. A click handler, when one is
    // given, is wrapped in Guarded. An image index of -1 leaves the item without a picture.
    const auto item = [this](vcl::TMenuItem* AParent, const char* AName, const QString& ACaption, int AImage,
                             std::function<void()> AClick = {}) {
        auto* result = Named(this, new vcl::TMenuItem(this), AName);
        result->SetCaption(ACaption);
        result->SetImageIndex(AImage);
        if (AClick)
            result->OnClick = [AClick](vcl::TMenuItem&) { Guarded(AClick); };
        AParent->Add(result);
        return result;
    };
    const auto line = [&item](vcl::TMenuItem* AParent, const char* AName) {
        return item(AParent, AName, vcl::cLineCaption, -1);
    };

    GridArrange1 = item(root, "GridArrange1", QStringLiteral("Tablo Yerleşimi"), 21);
    TabloYerleiminiKaydet1 = item(GridArrange1, "TabloYerleiminiKaydet1", QStringLiteral("Tablo Yerleşimini Kaydet"), 0,
                                  [this] { TabloYerleiminiKaydet1Click(); });
    KayitliTabloYerlesiminiYukle1 =
        item(GridArrange1, "KayitliTabloYerlesiminiYukle1", QStringLiteral("Kayıtlı Tablo Yerleşimini Yükle"), 1,
             [this] { KayitliTabloYerlesiminiYukle1Click(); });
    N9 = line(GridArrange1, "N9");
    OrjinalTabloYerleiminiYukle1 =
        item(GridArrange1, "OrjinalTabloYerleiminiYukle1", QStringLiteral("Orjinal Tablo Yerleşimini Yükle"), 2,
             [this] { OrjinalTabloYerleiminiYukle1Click(); });
    N12 = line(root, "N12");

    DisaAktar1 = item(root, "DisaAktar1", QStringLiteral("Aktar"), 18);
    ExceleAktar1 = item(DisaAktar1, "ExceleAktar1", QStringLiteral("Excel' e Aktar"), 3);
    // Sender is captured by reference; this is valid because Guarded runs the handler at once,
    // inside the click.
    ExceleAktar1->OnClick = [this](vcl::TMenuItem& Sender) { Guarded([&] { ExceleAktar1Click(&Sender); }); };
    OpenOfficeAktar1 = item(DisaAktar1, "OpenOfficeAktar1", QStringLiteral("Open Office Aktar"), 4);
    // Both export items share the handler that receives the clicked item, so ExceleAktar1Click can
    // tell them apart by Sender.
    OpenOfficeAktar1->OnClick = ExceleAktar1->OnClick;
    ExceleAktar2 = item(DisaAktar1, "ExceleAktar2", QStringLiteral("Excel'e Formatlı Aktar"), 3);
    ExceleAktar2->OnClick = [this](vcl::TMenuItem& Sender) { Guarded([&] { DetayliAktarClick(&Sender); }); };
    ExceleAktar3 = item(DisaAktar1, "ExceleAktar3", QStringLiteral("Excel'e Formatlı Aktar (Detaylı)"), 3);
    ExceleAktar3->OnClick = ExceleAktar2->OnClick;
    N3 = line(DisaAktar1, "N3");
    HTMLyeAktar1 = item(DisaAktar1, "HTMLyeAktar1", QStringLiteral("HTML' ye Aktar"), 5, [this] { HTMLyeAktar1Click(); });
    XMLAktar1 = item(DisaAktar1, "XMLAktar1", QStringLiteral("XML'e Aktar"), 10, [this] { XMLAktar1Click(); });
    N4 = line(DisaAktar1, "N4");
    ExceldenAktar1 =
        item(DisaAktar1, "ExceldenAktar1", QStringLiteral("Excel' den Aktar"), 3, [this] { ExceldenAktar1Click(); });

    GrafikRaporu = item(root, "GrafikRaporu", QStringLiteral("Grafik Raporu"), 11);
    // The design object is looked up at click time, not when the menu is built. A chart command
    // therefore does nothing while no VtGenel is found, and the grid passed is the working grid
    // (TempGrid first).
    const auto chart = [this](std::function<void(TGrfRaporTasarim&, TVTRXDBGrid*)> ACommand) {
        return [this, ACommand] {
            if (TGrfRaporTasarim* tasarim = GrfRaporTasarim())
                ACommand(*tasarim, GetVtRxDbGrid());
        };
    };
    // Builds the three list-based commands; they differ only in the TGrfRaporKomut value handed to
    // GrfOnizlemeClick.
    const auto list = [chart](TGrfRaporKomut AKomut) {
        return chart([AKomut](TGrfRaporTasarim& ATasarim, TVTRXDBGrid* AGrid) {
            ATasarim.GrfOnizlemeClick(AKomut, AGrid);
        });
    };
    GrfOnizleme = item(GrafikRaporu, "GrfOnizleme", QStringLiteral("Grafik Raporu Önizleme"), 13, list(grkOnizleme));
    N2 = line(GrafikRaporu, "N2");
    GrfEkle = item(GrafikRaporu, "GrfEkle", QStringLiteral("Yeni Grafik Raporu Ekle"), 12,
                   chart([](TGrfRaporTasarim& ATasarim, TVTRXDBGrid* AGrid) { ATasarim.GrfEkleClick(AGrid); }));
    GrfTasarla =
        item(GrafikRaporu, "GrfTasarla", QStringLiteral("Kayıtlı Grafik Raporu Tasarla"), 15, list(grkTasarla));
    GrfSil = item(GrafikRaporu, "GrfSil", QStringLiteral("Grafik Raporu Sil"), 14, list(grkSil));

    SeciliCikti1 = item(root, "SeciliCikti1", QStringLiteral("Seçili Çıktı"), 6, [this] { SeciliCikti1Click(); });
    N13 = line(root, "N13");
    CokluSecim1 = item(root, "CokluSecim1", QStringLiteral("Çoklu Seçim"), 9, [this] { CokluSecim1Click(); });
    Ozelletir1 = item(root, "Ozelletir1", QStringLiteral("Özelleştir"), 7, [this] { Ozelletir1Click(); });
    TabCustomize1 =
        item(root, "TabCustomize1", QStringLiteral("Tab Sıralaması Özelleştir"), 7, [this] { TabCustomize1Click(); });
    N1 = line(root, "N1");
    AltToplam = item(root, "AltToplam", QStringLiteral("Alt Toplamı Göster"), 22, [this] { AltToplamClick(); });
    AlToplamCizgi = line(root, "AlToplamCizgi");
    // The footer has its own switch; the menu never offers it.
    AltToplam->setVisible(false);
    AlToplamCizgi->setVisible(false);
    TamEkran1 = item(root, "TamEkran1", QStringLiteral("Tam Ekran"), 8, [this] { TamEkran1Click(); });
    N5 = line(root, "N5");
    // Re-appending after N5 keeps AlanAl1 the last entry, and it gets a guarded click handler of
    // its own.
    root->Add(AlanAl1);
    AlanAl1->OnClick = [this](vcl::TMenuItem&) { Guarded([this] { AlanAl1Click(); }); };
}

// --- what the form serves ----------------------------------------------------------------------

TCustomIniFile* TK_VtRxDBGridGenelF::GlobalIni()
{
    // The ini is created on first use and kept afterwards. While no VtGenel is found, the call
    // returns null and the next call tries again.
    if (!FGlobalIni) {
        TVtGenelCmp* genel = VtGenel();
        if (!genel)
            return nullptr;
        FGlobalIni = std::make_unique<TIniFile>(genel->IniDizini() + QStringLiteral("GlbGridSettings.ini"));
    }
    return FGlobalIni.get();
}

TVtRxDBGridPopup* TK_VtRxDBGridGenelF::VtRxDBGridPopup() const
{
    return qobject_cast<TVtRxDBGridPopup*>(vcl::Owner(this));
}

TVtGenelCmp* TK_VtRxDBGridGenelF::VtGenel() const
{
    // Prefers the component linked on the owning popup; without an owner, or without a linked
    // component of that type, the default component is used.
    if (const TVtRxDBGridPopup* owner = VtRxDBGridPopup())
        if (auto* linked = qobject_cast<TVtGenelCmp*>(owner->VtGenel.Component()))
            return linked;
    return DefaultGenelCmp();
}

TVTRXDBGrid* TK_VtRxDBGridGenelF::GetVtRxDbGrid() const
{
    // TempGrid takes precedence over the grid the menu was opened on. Commands that use MenuGrid
    // directly ignore TempGrid.
    if (TempGrid)
        return TempGrid;
    return MenuGrid(PopupGrid);
}

TGrfRaporTasarim* TK_VtRxDBGridGenelF::GrfRaporTasarim()
{
    // Its panels are the form's components by name: there is one for the form's life.
    if (!FGrfRaporTasarim)
        if (TVtGenelCmp* genel = VtGenel())
            FGrfRaporTasarim = new TGrfRaporTasarim(this, genel);
    return FGrfRaporTasarim;
}

// --- the menu ----------------------------------------------------------------------------------

void TK_VtRxDBGridGenelF::PopupGridPopup()
{
    // Called only so that the global ini exists before the items are set up; its result is not
    // used here.
    GlobalIni();
    TVTRXDBGrid* grid = GetVtRxDbGrid();
    // False for a null grid, so every item that depends on full is hidden when the menu has no
    // grid.
    const bool full = FullMenu(grid);

    // Multi-select is offered when the grid has a non-blank field origin or CookluSecim is set.
    CokluSecim1->setVisible(grid && (!grid->F_FieldOrigin().trimmed().isEmpty() || CookluSecim));
    for (vcl::TMenuItem* layout : {GridArrange1, TabloYerleiminiKaydet1, KayitliTabloYerlesiminiYukle1,
                                   OrjinalTabloYerleiminiYukle1})
        layout->setVisible(full);
    SeciliCikti1->setVisible(full && GridYetki->SeciliCikti);
    Ozelletir1->setVisible(full);
    TamEkran1->setVisible(full);
    TabCustomize1->setVisible(grid && grid->Vt_CustomTabOrder() && !grid->ReadOnly());

    // Before the host's popup event: a host that hides the Excel item hides this one from the
    // next popup on.
    XMLAktar1->setVisible(ExceleAktar1->isVisible());

    GrafikRaporu->setVisible(grid && grid->Vt_Options().testFlag(Export_Graphics));
    // Importing needs a grid whose tag is not 7777, an active data set and at least one importable
    // column.
    ExceldenAktar1->setVisible(grid && vcl::Tag(grid) != 7777 && gridtools::DataSetActive(grid)
                              && !gridtools::ImportColumns(grid).isEmpty());

    TVtGenelCmp* genel = VtGenel();
    if (grid) {
        // Both captions are set on every popup from the grid's current state and translated
        // through VtGenel, so they always name the action a click would take now.
        AltToplam->SetCaption(Tr(genel, FooterShown(grid) ? QStringLiteral("Alt Toplamı Gizle")
                                                          : QStringLiteral("Alt Toplamı Göster")));
        CokluSecim1->SetCaption(Tr(genel, (grid->Options() & vcl::dgMultiSelect) ? QStringLiteral("Çoklu Seçimi Kaldır")
                                                                                 : QStringLiteral("Çoklu Seçim Yap")));
    }

    // The host's event runs after the form's own settings, so the host can override any item's
    // visibility.
    if (TVtRxDBGridPopup* owner = VtRxDBGridPopup(); owner && owner->OnShowPopup)
        owner->OnShowPopup(PopupGrid);

    // These run after the host, so the formatted exports follow the Excel item's visibility as the
    // host left it. The detailed export also needs at least one detail grid.
    ExceleAktar2->setVisible(ExceleAktar1->isVisible());
    ExceleAktar3->setVisible(ExceleAktar1->isVisible() && grid && grid->VT_DetailGrid()->Count() > 0);
}

// --- layouts -----------------------------------------------------------------------------------

void TK_VtRxDBGridGenelF::SaveLayout(TVTRXDBGrid* AGrid)
{
    TVtGenelCmp* genel = VtGenel();
    if (!AGrid || !genel)
        return;
    // Grids with GridSaveMD5 save under a file name built from a digest of their column list; the
    // others use the plain file name with the ".ini" ending. Both names use the owner's class
    // name, the grid's name and VT_IniEkParam.
    const QString ownerClass = vcl::ClassName(vcl::Owner(AGrid));
    const QString name =
        AGrid->GridSaveMD5()
            ? VtGridDigestFileName(genel->GridDizini(), ownerClass, AGrid->GetColumnsMD5(), AGrid->objectName(),
                                   AGrid->VT_IniEkParam())
            : VtGridFileName(genel->GridDizini(), ownerClass, AGrid->objectName(), AGrid->VT_IniEkParam(),
                             QStringLiteral(".ini"));
    AGrid->Save(name);
}

void TK_VtRxDBGridGenelF::LoadLayout(const QString& AEnd)
{
    TVTRXDBGrid* grid = MenuGrid(PopupGrid);
    TVtGenelCmp* genel = VtGenel();
    if (!grid || !genel)
        return;
    // Loading always uses the plain name with AEnd: ".ini" for the saved layout, "_o.ini" for the
    // original. OnCustomize runs after the load so the host can adjust the grid.
    grid->Load(VtGridFileName(genel->GridDizini(), vcl::ClassName(vcl::Owner(grid)), grid->objectName(),
                              grid->VT_IniEkParam(), AEnd));
    if (grid->OnCustomize)
        grid->OnCustomize(grid);
}

void TK_VtRxDBGridGenelF::TabloYerleiminiKaydet1Click()
{
    SaveLayout(MenuGrid(PopupGrid));
}

void TK_VtRxDBGridGenelF::KayitliTabloYerlesiminiYukle1Click()
{
    // The plain user name also for grids that save under their column list's key.
    LoadLayout(QStringLiteral(".ini"));
}

void TK_VtRxDBGridGenelF::OrjinalTabloYerleiminiYukle1Click()
{
    LoadLayout(QStringLiteral("_o.ini"));
}

// --- the grid commands -------------------------------------------------------------------------

void TK_VtRxDBGridGenelF::CokluSecim1Click()
{
    // The XOR flips only the multi-select flag and leaves the grid's other options as they are.
    if (TVTRXDBGrid* grid = GetVtRxDbGrid())
        grid->SetOptions(grid->Options() ^ vcl::dgMultiSelect);
}

void TK_VtRxDBGridGenelF::Ozelletir1Click()
{
    TVTRXDBGrid* grid = MenuGrid(PopupGrid);
    if (!grid)
        return;
    // Linking anew saves the grid's current layout as its design-time one, so a grid already
    // linked to the component keeps its link as it is.
    if (TVtGenelCmp* genel = VtGenel(); genel && grid->VtGenel1() != genel)
        grid->SetVtGenel1(genel);
    grid->Customize();
}

void TK_VtRxDBGridGenelF::TabCustomize1Click()
{
    if (TVTRXDBGrid* grid = GetVtRxDbGrid())
        grid->ExecuteTabOrderDialog();
}

void TK_VtRxDBGridGenelF::SeciliCikti1Click()
{
    if (TVTRXDBGrid* grid = MenuGrid(PopupGrid))
        grid->SeciliCikti();
}

void TK_VtRxDBGridGenelF::TamEkran1Click()
{
    TVTRXDBGrid* grid = MenuGrid(PopupGrid);
    if (TVtGenelCmp* genel = VtGenel(); grid && genel)
        genel->GridTamEkran(grid);
}

void TK_VtRxDBGridGenelF::AltToplamClick()
{
    if (TVTRXDBGrid* grid = GetVtRxDbGrid())
        grid->SetVt_SummaryFooter(!FooterShown(grid));
}

bool TK_VtRxDBGridGenelF::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Escape in the memo is always consumed. It closes the dialog only when the panel's parent
    // form is not this form itself.
    if (AWatched == MemoBLOB && AEvent->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
        // The memo's panel sits in a dialog of its own while it is shown.
        if (auto* form = qobject_cast<vcl::TForm*>(vcl::GetParentForm(PanelBLOB)); form && form != this)
            form->Close();
        return true;
    }
    // Events that neither the memo check nor the column chooser handles go to the base form's
    // filter.
    return ColumnChooserEvent(AWatched, AEvent) || TK_VtRxDBGridGenelBaseF::eventFilter(AWatched, AEvent);
}

void VtGridToolsFormStartup()
{
    // Registers the factory through which the tools form is created for an owner.
    SetVtGridToolsFormClass([](QObject* AOwner) { return new TK_VtRxDBGridGenelF(AOwner); });
}

}  // namespace vt
