/*
 * Implements the data grid's non-visual side: a shared popup menu, the grid's chaining into its
 * data set's BeforeClose, its data source's OnDataChange and its own OnGetCellParams, the layout
 * and Enter-order file names, and the selected-rows condition. Loaded installs small hook objects
 * in place of those handlers and keeps the ones it replaced; each hook calls the grid, which runs
 * its own step and the saved handler. Unchain, run from the destructor, finds the grid's hook in a
 * chain that other grids may share and puts the saved handler back. Every layout and tab-order
 * call goes through FileName, which is empty without a linked helper component.
 */
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/font.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/timer.h"
#include "vtlib/controls/detailgrids.h"
#include "vtlib/controls/vt_summaryfootercollection.h"
#include "vtlib/controls/vtdbgridsorter.h"
#include "vtlib/controls/vtdgcheckbox.h"
#include "vtlib/controls/vtdgcombobox.h"
#include "vtlib/controls/vtdgdateedit.h"
#include "vtlib/controls/vtdgtimeedit.h"
#include "vtlib/controls/vtfootercalcedit.h"
#include "vtlib/controls/vtgridlayout.h"
#include "vtlib/controls/vtrxdbgrid_p.h"
#include "vtlib/controls/vtrxdbgridpopup.h"
#include "vtlib/controls/vtsummaryfooter.h"

namespace vt {

using gridimpl::Designing;

namespace {

QPointer<vcl::TPopupMenu>& SharedPopupMenu()
{
    // A QPointer, so a destroyed menu reads as null and VtGridSharedPopupMenu falls back to the
    // popup owner.
    static QPointer<vcl::TPopupMenu> menu;
    return menu;
}

}  // namespace

vcl::TPopupMenu* VtGridSharedPopupMenu()
{
    if (SharedPopupMenu())
        return SharedPopupMenu();
    // With no menu set, the popup owner's menu is used, or nullptr when there is no owner.
    const TVtRxDBGridPopup* owner = VtRxDBGridPopup();
    return owner ? owner->PopupMenu() : nullptr;
}

void SetVtGridSharedPopupMenu(vcl::TPopupMenu* AMenu)
{
    SharedPopupMenu() = AMenu;
}

// The handlers the grid puts in its data set's and data source's place, which a grid that goes
// finds in the chain to take itself out.
struct TVTRXDBGrid::BeforeCloseHook {
    // A named type rather than a lambda, so that Unchain can recognise the grid's own entries with
    // std::function::target and read which grid each one belongs to.
    TVTRXDBGrid* Grid;
    void operator()(db::TDataSet& ADataSet) const { Grid->DataSetBeforeClose(ADataSet); }
};

struct TVTRXDBGrid::DataChangeHook {
    TVTRXDBGrid* Grid;
    void operator()(db::TDataSource& ASource, db::TField* AField) const { Grid->DataSourceDataChange(ASource, AField); }
};

TVTRXDBGrid::TVTRXDBGrid(QWidget* AParent)
    : vcl::TJvDBGrid(AParent), FDetailGrids(new TDetailGrids(this)),
      FBoolControlsList(std::make_unique<TStringList>()), FTStampControlsList(std::make_unique<TStringList>()),
      FVt_ComboList(std::make_unique<TStringList>()), FSorter(new TVtDBGridSorter(this)),
      FSummaryFooterMT(new TVt_SummaryFooterCollection(this)), FTabOrderList(std::make_unique<TStringList>()),
      FAlternateColor(0x00FFE9D2)
{
    CreateEditors();
    // The shared menu becomes the grid's popup menu only outside design time and only when one
    // exists.
    if (vcl::TPopupMenu* shared = VtGridSharedPopupMenu(); shared && !Designing(this))
        SetPopupMenu(shared);
    // The filter routes the corner cell's events to this grid's eventFilter.
    CornerCell()->installEventFilter(this);
}

TVTRXDBGrid::~TVTRXDBGrid()
{
    RestoreFloatField();
    delete FSummaryFooter;
    Unchain();
    delete FTimerDrawCell;
    delete FDateEdit;
    delete FTimeEdit;
    delete FCheckBox;
    delete FComboBox;
}

void TVTRXDBGrid::Unchain()
{
    // Another grid may have chained itself in after this one (a grid over the same data source):
    // it then gets this grid's saved handler, so that no handler is left calling a grid that went.
    if (FChainedDataSet) {
        std::function<void(db::TDataSet&)>* slot = &FChainedDataSet->BeforeClose;
        // Example: grid A chained first and saved the original handler O, then grid B saved A's
        // hook. The slot holds B's hook, so the walk moves to B's FOldBeforeClose, finds A's hook
        // there and replaces it with O. The walk stops at the first entry that is not a grid hook.
        while (const auto* hook = slot->target<BeforeCloseHook>()) {
            if (hook->Grid == this) {
                *slot = std::move(FOldBeforeClose);
                break;
            }
            slot = &hook->Grid->FOldBeforeClose;
        }
    }
    if (FChainedSource) {
        std::function<void(db::TDataSource&, db::TField*)>* slot = &FChainedSource->OnDataChange;
        while (const auto* hook = slot->target<DataChangeHook>()) {
            if (hook->Grid == this) {
                *slot = std::move(FOldDataChange);
                break;
            }
            slot = &hook->Grid->FOldDataChange;
        }
    }
    // Only a handler taken over in Loaded is given back, so a grid that was never loaded keeps its
    // OnGetCellParams.
    if (FCellParamsChained)
        OnGetCellParams = std::move(FOldGetCellParams);
    FChainedDataSet = nullptr;
    FChainedSource = nullptr;
    FCellParamsChained = false;
}

// --- properties ------------------------------------------------------------------------------

vcl::TsStatusBar* TVTRXDBGrid::StatusBar() const
{
    return FStatusBar;
}

void TVTRXDBGrid::SetStatusBar(vcl::TsStatusBar* AValue)
{
    FStatusBar = AValue;
    // The free notification lets Notification clear FStatusBar when the status bar is removed.
    if (AValue)
        vcl::FreeNotification(AValue, this);
}

QObject* TVTRXDBGrid::StatusBarObject() const
{
    return FStatusBar;
}

void TVTRXDBGrid::SetStatusBarObject(QObject* AValue)
{
    SetStatusBar(qobject_cast<vcl::TsStatusBar*>(AValue));
}

QObject* TVTRXDBGrid::DetailGridObject() const
{
    return FDetailGrids;
}

QObject* TVTRXDBGrid::SorterObject() const
{
    return FSorter;
}

QObject* TVTRXDBGrid::SummaryFooterMTObject() const
{
    return FSummaryFooterMT;
}

void TVTRXDBGrid::SetVT_IniEkParam(const QString& AValue)
{
    if (AValue == FVT_IniEkParam)
        return;
    // The design layout comes back first, so that the new suffix's original is the design one.
    Load(GetIniFileNameOrj());
    // FileName reads FVT_IniEkParam, so the suffix changes only after the old original has been
    // loaded and before RaporGridSakla2 writes the new one.
    FVT_IniEkParam = AValue;
    RaporGridSakla2();
}

void TVTRXDBGrid::SetDefaultPopupMenu(bool AValue)
{
    FDefaultPopupMenu = AValue;
    vcl::TPopupMenu* shared = VtGridSharedPopupMenu();
    // True does not put the shared menu back; false removes it only when it is the current popup
    // menu.
    if (!AValue && shared && PopupMenu() == shared)
        SetPopupMenu(nullptr);
}

void TVTRXDBGrid::SetBoolControlsList(const QStringList& AValue)
{
    FBoolControlsList->Assign(AValue);
}

void TVTRXDBGrid::SetTStampControlsList(const QStringList& AValue)
{
    FTStampControlsList->Assign(AValue);
}

void TVTRXDBGrid::SetVt_ComboList(const QStringList& AValue)
{
    FVt_ComboList->Assign(AValue);
}

void TVTRXDBGrid::SetHideScroll(bool AValue)
{
    FHideScroll = AValue;
    // At design time the value is only stored, and the scroll bars stay as they are.
    if (Designing(this))
        return;
    const Qt::ScrollBarPolicy policy = AValue ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TVTRXDBGrid::SetFixedCols(int AValue)
{
    vcl::TJvDBGrid::SetFixedCols(AValue);
    if (!Designing(this))
        SetDrawingStyle(AValue > 0 ? vcl::gdsClassic : vcl::gdsThemed);
}

// --- layout files ----------------------------------------------------------------------------

QString TVTRXDBGrid::OwnerClassName() const
{
    return vcl::ClassName(vcl::Owner(this));
}

QString TVTRXDBGrid::FileName(const QString& AEnd) const
{
    IVtGenel* genel = FVtGenel1.Get();
    // Without a linked helper component every name is empty, so Load, Save and the Enter-order
    // save touch no file.
    return genel ? VtGridFileName(genel->GridDizini(), OwnerClassName(), objectName(), FVT_IniEkParam, AEnd) : QString();
}

QString TVTRXDBGrid::GetIniFileNameUser() const
{
    return FileName(QStringLiteral(".ini"));
}

QString TVTRXDBGrid::GetIniFileNameOrj() const
{
    return FileName(QStringLiteral("_o.ini"));
}

QString TVTRXDBGrid::GetTabOrderFileName() const
{
    return FileName(QStringLiteral("_TabOrder.ini"));
}

QString TVTRXDBGrid::GetMD5FileName() const
{
    IVtGenel* genel = FVtGenel1.Get();
    return genel ? VtGridDigestFileName(genel->GridDizini(), OwnerClassName(), GetColumnsMD5(), objectName(), FVT_IniEkParam)
                 : QString();
}

QString TVTRXDBGrid::GetColumnsMD5() const
{
    return VtGridColumnsMD5(*Columns());
}

void TVTRXDBGrid::Load(const QString& FileName)
{
    // A blank name falls back to the user layout; an empty result, with no helper linked, loads
    // nothing.
    const QString name = FileName.trimmed().isEmpty() ? GetIniFileNameUser() : FileName;
    if (!name.isEmpty())
        LoadVtGridLayout(*this, name);
}

void TVTRXDBGrid::Save(const QString& FileName)
{
    if (!FileName.trimmed().isEmpty())
        SaveVtGridLayout(*this, FileName);
}

void TVTRXDBGrid::LoadMD5()
{
    Load(GetMD5FileName());
    if (OnCustomize)
        OnCustomize(this);
}

void TVTRXDBGrid::RaporGridSakla2()
{
    Save(GetIniFileNameOrj());
    Load(GetIniFileNameUser());
    if (OnCustomize)
        OnCustomize(this);
}

bool TVTRXDBGrid::GetUserColVisible(const QString& aFieldName) const
{
    const QString user = GetIniFileNameUser();
    // No user file name means no stored layout, so the column counts as visible.
    return user.isEmpty() || VtGridStoredVisible(VtGridLayoutFile(user), aFieldName);
}

void TVTRXDBGrid::SetVtGenel1(QObject* AValue)
{
    FVtGenel1.SetComponent(AValue);
    // The Enter order and the layouts are read here, since the file names are empty until a helper
    // is linked.
    LoadTabOrder();
    RaporGridSakla2();
    IVtGenel* genel = FVtGenel1.Get();
    if (FSummaryFooter && genel) {
        // Each footer box's button hint is replaced with what the helper's _ returns for it.
        for (int i = 0; i < FSummaryFooter->Count(); ++i)
            if (TVtFooterCalcEdit* box = FSummaryFooter->Items(i))
                box->SetButtonHint(genel->_(box->ButtonHint()));
    }
}

void TVTRXDBGrid::LoadTabOrder()
{
    // FTabOrderOn records whether the file's flag is on; GetIsCustomTabOrder combines it with
    // Vt_CustomTabOrder.
    FTabOrderOn = LoadVtTabOrder(GetTabOrderFileName(), *FTabOrderList);
}

void TVTRXDBGrid::SaveTabOrder()
{
    const QString name = GetTabOrderFileName();
    if (!name.isEmpty())
        SaveVtTabOrder(name, *FTabOrderList);
    // Reading the file back sets FTabOrderOn from what was just written.
    LoadTabOrder();
}

// --- selected rows ---------------------------------------------------------------------------

void TVTRXDBGrid::SetSelectedFilterCode()
{
    // The condition is cleared first, so any early return leaves none.
    FSelectedFilterCode.clear();
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active() || SelectedRows()->IsEmpty())
        return;
    db::TField* key = nullptr;
    // The key is the first field whose database origin equals F_FieldOrigin exactly; without such
    // a field there is no condition.
    for (db::TField* field : ds->Fields()) {
        if (field->Origin() == FF_FieldOrigin) {
            key = field;
            break;
        }
    }
    if (!key)
        return;
    // Numbers go in as numbers in the SQL's own form, any other value as a quoted text.
    const bool numeric = dynamic_cast<const db::TNumericField*>(key) != nullptr;
    // Integer types are written with AsLargeInt, and other numeric types with up to 15 significant
    // digits, for example 12.5 as "12.5".
    const bool integer = numeric && (key->DataType() == db::ftSmallint || key->DataType() == db::ftInteger ||
                                     key->DataType() == db::ftWord || key->DataType() == db::ftLargeint ||
                                     key->DataType() == db::ftAutoInc || key->DataType() == db::ftShortint ||
                                     key->DataType() == db::ftByte || key->DataType() == db::ftLongWord);
    QStringList values;
    for (int i = 0; i < SelectedRows()->Count(); ++i) {
        const db::TBookmark bookmark = SelectedRows()->Items(i);
        // A record deleted since it was selected has no row to go to.
        if (!ds->BookmarkValid(bookmark))
            continue;
        // Each valid bookmark moves the data set to that record so that the key field reads its
        // value; null keys add nothing.
        ds->GotoBookmark(bookmark);
        if (key->IsNull())
            continue;
        if (!numeric)
            values.append(key->AsString());
        else if (integer)
            values.append(QString::number(key->AsLargeInt()));
        else
            values.append(QString::number(key->AsFloat(), 'g', 15));
    }
    // The values are written for the server of the helper component's connection.
    IVtGenel* genel = FVtGenel1.OrDefault();
    // Without a helper from OrDefault, the server type is Firebird.
    FSelectedFilterCode =
        VtSelectedRowsCondition(FF_FieldOrigin, values, numeric, genel ? genel->DatabaseType() : dbtFirebird);
}

QString TVTRXDBGrid::GetSelectedFilterCode(const QString& FilterGroup) const
{
    const bool hasDataSet = DataSource() && DataSource()->DataSet();
    // The condition is handed out only for the grid's own filter group, with a non-blank origin
    // and a data set present.
    if (hasDataSet && FilterGroup == FF_FilterGroup && !FF_FieldOrigin.trimmed().isEmpty())
        return FSelectedFilterCode;
    return QString();
}

// --- life cycle ------------------------------------------------------------------------------

void TVTRXDBGrid::Loaded()
{
    // At design time nothing is chained, so the handlers set on the form stay untouched.
    if (Designing(this))
        return;
    db::TDataSource* source = DataSource();
    db::TDataSet* ds = source ? source->DataSet() : nullptr;
    // Comparing with FChainedDataSet stops a second Loaded from saving the grid's own hook as the
    // old handler, which would make the hook call itself.
    if (ds && FChainedDataSet != ds) {
        FOldBeforeClose = std::move(ds->BeforeClose);
        FChainedDataSet = ds;
        ds->BeforeClose = BeforeCloseHook{this};
    }
    // The flag makes the cell-parameters handler get taken over only once, for the same reason.
    if (!FCellParamsChained) {
        FOldGetCellParams = std::move(OnGetCellParams);
        FCellParamsChained = true;
        OnGetCellParams = [this](QObject* Sender, db::TField* Field, vcl::TFont* AFont, vcl::TColor& Background,
                                 bool Highlight) { AlternateRows(Sender, Field, AFont, Background, Highlight); };
    }
    LayoutChanged();
    if (source && FChainedSource != source) {
        FOldDataChange = std::move(source->OnDataChange);
        FChainedSource = source;
        source->OnDataChange = DataChangeHook{this};
    }
    if (FSummaryFooter && FVt_SummaryFooter)
        FSummaryFooter->ChainDataSet();
}

void TVTRXDBGrid::DataSetBeforeClose(db::TDataSet& ADataSet)
{
    // The condition is computed first, while the data set is still open and its selected rows can
    // be read; GetSelectedFilterCode hands it out after the close.
    SetSelectedFilterCode();
    HideEditors();
    // The hooked float field may go with the data set's fields.
    RestoreFloatField();
    // The replaced handler runs after the grid's own steps and before the footer lets go of the
    // data set.
    if (FOldBeforeClose)
        FOldBeforeClose(ADataSet);
    if (FSummaryFooter)
        FSummaryFooter->CloseDataSet();
}

void TVTRXDBGrid::DataSourceDataChange(db::TDataSource& ASource, db::TField* AField)
{
    try {
        // The replaced handler runs first and the footer is updated after it; a std::exception
        // from either ends the step silently.
        if (FOldDataChange)
            FOldDataChange(ASource, AField);
        FooterDataChange();
    } catch (const std::exception&) {
        // The grid's data-change step reports nothing.
    }
}

void TVTRXDBGrid::AlternateRows(QObject* Sender, db::TField* Field, vcl::TFont* AFont, vcl::TColor& Background,
                                bool Highlight)
{
    const db::TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    // Alternate colours apply only when the grid had no OnGetCellParams of its own before Loaded;
    // otherwise that handler alone decides the colours.
    if (FAlternateColor != vcl::clNone && dataSet && !FOldGetCellParams) {
        // The first, third, ... record. The data set reads the record being drawn, whichever grid
        // draws it: the full-screen view draws with this handler too.
        if ((Background == vcl::clWhite || Background == vcl::clWindow) && dataSet->RecNo() % 2 == 1)
            Background = FAlternateColor;
        // A highlighted cell always takes the highlight colours, which override the alternate
        // colour.
        if (Highlight) {
            Background = vcl::clHighlight;
            AFont->SetColor(vcl::clHighlightText);
        }
    }
    if (FOldGetCellParams)
        FOldGetCellParams(Sender, Field, AFont, Background, Highlight);
}

void TVTRXDBGrid::Notification(QObject* AComponent, vcl::TOperation AOperation)
{
    // Only removals matter, and none of them while this grid itself is being destroyed.
    if (AOperation != vcl::opRemove || vcl::ComponentState(this).testFlag(vcl::csDestroying))
        return;
    if (AComponent == FStatusBar)
        FStatusBar = nullptr;
    // The sorter and the detail grids each drop their own references to the removed component.
    FSorter->Notification(AComponent);
    try {
        FDetailGrids->Notification(AComponent);
    } catch (const std::exception&) {
        // A failing item stops the walk.
    }
}

}  // namespace vt
