// The data grid's memo and date-and-time panels, width fitting, sort link, blinking timer and its
// summary footer's place.

#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sgroupbox.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/windowmessage.h"
#include "platform/win/shellrunner.h"
#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"
#include "vtlib/controls/vtdbgridsorter.h"
#include "vtlib/controls/vtdbtimeedit.h"
#include "vtlib/controls/vtfootercalcedit.h"
#include "vtlib/controls/vtgridwalk_p.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/controls/vtrxdbgrid_p.h"
#include "vtlib/controls/vtsummaryfooter.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>

#include <vector>

namespace vt {

using gridimpl::Designing;
using gridimpl::PlainFileNamePart;

namespace {

// What a cell here needs beyond the class library's: the grid line and a right margin lie inside
// the column's width.
constexpr int kCellExtra = 2;

// The text is measured against a shared 1x1 RGB32 image used as the paint device, so the width
// follows that image's resolution and not the grid's screen.
int TextWidth(const QString& AText, const QFont& AFont)
{
    // Measured as on a bitmap's canvas, whatever screen the grid is on.
    static const QImage canvas(1, 1, QImage::Format_RGB32);
    return QFontMetrics(AFont, &canvas).horizontalAdvance(AText);
}

}  // namespace

// --- width fitting ---------------------------------------------------------------------------

void TVTRXDBGrid::FitColumnWidths()
{
    // Without a data source or data set, the column widths stay as they are.
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds)
        return;
    vcl::TDBGridColumns* columns = Columns();
    // The titles are measured also without records, so that an empty grid keeps readable titles.
    std::vector<int> widths(columns->Count(), 0);
    // Only columns with a field get a title width. The others stay at 0 and end at 0 + 3 +
    // kCellExtra = 5. For example, a 60-pixel title gives 65, and 70 at the end unless some cell
    // text is wider.
    for (int i = 0; i < columns->Count(); ++i) {
        const vcl::TColumn* column = columns->Items(i);
        if (column->Field())
            widths[i] = TextWidth(column->Title()->Caption(), column->Title()->Font()) + 5;
    }
    {
        const TGridDataSetWalk walk(*ds, false);
        const int recNo = ds->RecNo();
        // This samples up to 100 records, starting 50 before the current one. At RecNo 30 the scan
        // starts at record 1; at RecNo 200 it reads records 150..249, or up to the end.
        ds->SetRecNo(recNo <= 50 ? 1 : recNo - 50);
        // The loop also stops on an empty data set, so DisplayText is never read without a record.
        for (int n = 0; n < 100 && !ds->Eof() && !ds->IsEmpty(); ++n, ds->Next()) {
            for (int i = 0; i < columns->Count(); ++i) {
                const vcl::TColumn* column = columns->Items(i);
                if (const db::TField* field = column->Field())
                    widths[i] = std::max(widths[i], TextWidth(field->DisplayText(), column->Font()));
            }
        }
    }
    // All width changes sit between BeginUpdate and EndUpdate, so the columns update as one batch.
    columns->BeginUpdate();
    for (int i = 0; i < columns->Count(); ++i)
        columns->Items(i)->SetWidth(widths[i] + 3 + kCellExtra);
    columns->EndUpdate();
}

// --- memo and date-and-time panels -----------------------------------------------------------

void TVTRXDBGrid::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    // The memo panel opens only for blob fields whose Tag is not 101, and only when the click
    // lands on a cell; every other double click goes to the base grid.
    db::TField* field = SelectedField();
    const bool memo = field && dynamic_cast<const db::TBlobField*>(field) && field->Tag() != 101;
    if (!memo || !indexAt(AEvent->position().toPoint()).isValid()) {
        vcl::TJvDBGrid::mouseDoubleClickEvent(AEvent);
        return;
    }
    // The event is accepted before the panel opens. Exceptions from the panel go to
    // HandleException and do not leave the event handler.
    AEvent->accept();
    try {
        ShowMemoPanel(field);
    } catch (const std::exception& error) {
        vcl::HandleException(error);
    }
}

// Text containing "<html>", in any letter case, is written to a temp file and opened with the
// desktop. Any other text is shown in the tools form's memo, bound to the field, inside a panel
// whose size is kept per owner, grid and field.
void TVTRXDBGrid::ShowMemoPanel(db::TField* AField)
{
    // genel may be null: the HTML path then returns, and the memo path binds the memo but shows no
    // panel.
    IVtGenel* genel = FVtGenel1.OrDefault();
    const QString text = AField->AsString();
    if (text.toLower().contains(QLatin1String("<html>"))) {
        if (!genel)
            return;
        const QString file = genel->TempDizini() + QStringLiteral("TempHtmlFile.html");
        // Any old file is removed first. If the file cannot be opened for writing, the method
        // returns without a message.
        QFile::remove(file);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return;
        // The UTF-8 byte order mark goes before the UTF-8 text.
        out.write("\xEF\xBB\xBF");
        out.write(text.toUtf8());
        out.close();
        // The page is a document: it opens in the desktop's viewer, whatever the folder's mode bits.
        win::ShellRunner().OpenDocument(QStringLiteral("open"), file, false);
        return;
    }
    TK_VtRxDBGridGenelBaseF* form = NeedVtGridToolsForm(this);
    // The memo is read-only when the field or the grid is read-only, or when the grid lacks
    // dgEditing.
    form->MemoBLOB->SetReadOnly(AField->ReadOnly() || ReadOnly() || !(Options() & vcl::dgEditing));
    form->MemoBLOB->SetDataSource(DataSource());
    form->MemoBLOB->SetDataField(AField->FieldName());
    if (!genel)
        return;
    vcl::TsPanel* panel = form->PanelBLOB;
    const QString owner = vcl::Name(vcl::Owner(DataSource()));
    // Each name part must pass PlainFileNamePart; if one fails, file stays empty and the sizes are
    // neither loaded nor saved. For example, owner "FrmA", grid "Grid1" and field "NOTE" give
    // IniDizini + "FrmA_Grid1_NOTE.ini".
    const bool named = PlainFileNamePart(owner) && PlainFileNamePart(objectName()) && PlainFileNamePart(AField->FieldName());
    const QString file = named ? genel->IniDizini() + owner + u'_' + objectName() + u'_' + AField->FieldName() +
                                     QStringLiteral(".ini")
                               : QString();
    TStringList sizes;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        sizes.LoadFromFile(file);
        // StrToIntDef falls back to the panel's current size when a key is missing or not a
        // number.
        panel->resize(StrToIntDef(sizes.Values(QStringLiteral("PANELBLOB_W")), panel->width()),
                      StrToIntDef(sizes.Values(QStringLiteral("PANELBLOB_H")), panel->height()));
    }
    const vcl::TColumn* column = Columns()->Items(SelectedIndex());
    // The panel's size is read after PanelFormGoster returns, so whatever size it has then is the
    // size stored.
    genel->PanelFormGoster(panel, column ? column->Title()->Caption() : AField->DisplayLabel(), false, true, true);
    if (file.isEmpty())
        return;
    // The values are written into the same list that was loaded, so other keys in the file are
    // kept.
    sizes.SetValues(QStringLiteral("PANELBLOB_W"), QString::number(panel->width()));
    sizes.SetValues(QStringLiteral("PANELBLOB_H"), QString::number(panel->height()));
    sizes.SaveToFile(file);
}

// The date edit and the time edit are both bound to the selected field through the grid's data
// source; the panel is shown only when genel exists.
void TVTRXDBGrid::ShowDateTimePanel()
{
    db::TField* field = SelectedField();
    if (!field)
        return;
    TK_VtRxDBGridGenelBaseF* form = NeedVtGridToolsForm(this);
    const vcl::TColumn* column = Columns()->Items(SelectedIndex());
    form->GroupDATE->SetCaption(column ? column->Title()->Caption() : field->DisplayLabel());
    form->sDBDateEdit1->SetDataSource(DataSource());
    form->sDBDateEdit1->SetDataField(field->FieldName());
    form->VtDBTimeEdit1->SetDataSource(DataSource());
    form->VtDBTimeEdit1->SetDataField(field->FieldName());
    if (IVtGenel* genel = FVtGenel1.OrDefault())
        genel->PanelFormGoster(form->GroupDATE, genel->_(QStringLiteral("Tarihi Girişi")), true, true, true);
}

// --- sort link -------------------------------------------------------------------------------

void TVTRXDBGrid::LinkActive(bool AValue)
{
    // The base link runs first. When the link turns on, the combo's selected FieldList entry, an
    // Origin, is matched against the data set's fields. The first field with that Origin becomes
    // the sorted field, with the direction taken from DescCheck. An out-of-range index does
    // nothing.
    vcl::TJvDBGrid::LinkActive(AValue);
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!AValue || !ds || !FSorter->Linked())
        return;
    const TVtLangComboBox* combo = FSorter->SortCombo();
    const int index = combo->ItemIndex();
    if (index < 0 || index >= combo->FieldList()->Count())
        return;
    const QString origin = combo->FieldList()->Strings(index);
    for (const db::TField* field : ds->Fields()) {
        if (field->Origin() == origin) {
            SetSortedField(field->FieldName());
            SetSortMarker(FSorter->DescCheck()->Checked() ? vcl::smDown : vcl::smUp);
            return;
        }
    }
}

void TVTRXDBGrid::DoTitleClick(int ACol, db::TField* AField)
{
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !FSorter->Linked()) {
        vcl::TJvDBGrid::DoTitleClick(ACol, AField);
        return;
    }
    // The field is looked up by name in the data source's data set. A title with no field, or with
    // an Origin missing from the combo's list, ignores the click entirely, including the base
    // handling.
    const db::TField* field = AField ? ds->FindField(AField->FieldName()) : nullptr;
    TVtLangComboBox* combo = FSorter->SortCombo();
    const int at = field ? combo->FieldList()->IndexOf(field->Origin()) : -1;
    if (at < 0)
        return;
    vcl::TJvDBGrid::DoTitleClick(ACol, AField);
    combo->SetItemIndex(at);
    // DescCheck follows the sort marker as it stands after the base title-click handling.
    FSorter->DescCheck()->SetChecked(SortMarker() == vcl::smDown);
    // The filter action's OnExecute is called directly, and only when both the action and its
    // handler exist.
    if (vcl::TAction* action = FSorter->FilterAction(); action && action->OnExecute)
        action->OnExecute(*action);
    viewport()->update();
    RepaintFixedCells();
}

// --- blinking cells --------------------------------------------------------------------------

vcl::TTimer* TVTRXDBGrid::GetTimerDrawCell()
{
    // The timer is made on first request, owned by the grid, set to 2000 ms and left disabled.
    // Each tick flips FDrawCellIsBlink and repaints the viewport.
    if (!FTimerDrawCell) {
        FTimerDrawCell = new vcl::TTimer(this);
        FTimerDrawCell->SetEnabled(false);
        FTimerDrawCell->SetInterval(2000);
        FTimerDrawCell->OnTimer = [this](vcl::TTimer&) {
            FDrawCellIsBlink = !FDrawCellIsBlink;
            viewport()->update();
        };
    }
    return FTimerDrawCell;
}

// --- the summary footer ----------------------------------------------------------------------

void TVTRXDBGrid::SetVt_SummaryFooter(bool AValue)
{
    // The flag is stored even while designing, but the footer itself is made only at run time.
    FVt_SummaryFooter = AValue;
    if (Designing(this))
        return;
    // The footer is made once and starts hidden; later calls show or hide that same footer.
    if (!FSummaryFooter) {
        FSummaryFooter = new TVtSummaryFooter(this);
        vcl::SetOwner(FSummaryFooter, this);
        FSummaryFooter->hide();
    }
    if (AValue) {
        // The order matters: the footer is chained and shown before updateGeometries, so that
        // PlaceFooter, which needs the flag already set, places it; Calc runs last.
        FSummaryFooter->ChainDataSet();
        FSummaryFooter->show();
        updateGeometries();
        FSummaryFooter->Calc();
    } else {
        FSummaryFooter->hide();
        updateGeometries();
    }
}

TVtSummaryFooter* TVTRXDBGrid::SummaryFooter() const
{
    return FSummaryFooter;
}

TVtFooterCalcEdit* TVTRXDBGrid::GetSummaryFooterCalcEdit(const QString& AFieldName) const
{
    // A blank or whitespace-only name gives nullptr. Otherwise the first box whose field name
    // matches exactly, with letter case counting, is returned.
    if (!FSummaryFooter || AFieldName.trimmed().isEmpty())
        return nullptr;
    for (int i = 0; i < FSummaryFooter->Count(); ++i)
        if (TVtFooterCalcEdit* box = FSummaryFooter->Items(i); box && box->FieldName() == AFieldName)
            return box;
    return nullptr;
}

double TVTRXDBGrid::GetSummaryFooterValue(const QString& AFieldName) const
{
    const TVtFooterCalcEdit* box = GetSummaryFooterCalcEdit(AFieldName);
    // A missing box gives 0, which looks the same as a real sum of 0.
    return box ? box->Value() : 0;
}

// Unlike GetSummaryFooterCalcEdit, this match ignores letter case and has no blank-name check.
TVtFooterCalcEdit* TVTRXDBGrid::GetCalcEdit(const QString& AFieldName) const
{
    if (!FSummaryFooter)
        return nullptr;
    for (int i = 0; i < FSummaryFooter->Count(); ++i)
        if (TVtFooterCalcEdit* box = FSummaryFooter->Items(i);
            box && box->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
            return box;
    return nullptr;
}

void TVTRXDBGrid::FooterDataChange()
{
    // The footer recalculates only when it exists, is switched on and visible, and either its
    // controls were disabled or the record count has changed. For example, a seen count of 10 and
    // a current count of 11 trigger Calc; an edit that keeps the count does not.
    if (!FSummaryFooter || !FVt_SummaryFooter || FSummaryFooter->isHidden())
        return;
    const db::TDataSet* ds = FSummaryFooter->DataSet();
    if (ds && (FSummaryFooter->ControlsWereDisabled() || ds->RecordCount() != FSummaryFooter->SeenRecordCount()))
        FSummaryFooter->Calc();
}

void TVTRXDBGrid::PlaceFooter()
{
    if (!FSummaryFooter || !FVt_SummaryFooter || Designing(this))
        return;
    // raise keeps the footer above the viewport inside the bottom strip.
    FSummaryFooter->setGeometry(BottomStrip());
    FSummaryFooter->raise();
    FSummaryFooter->SetPositionRefresh();
}

bool TVTRXDBGrid::event(QEvent* AEvent)
{
    // WM_GRIDDRAWINFO is consumed here and never reaches the base grid. With both parameters at
    // -1, the footer's position is refreshed and the editors are placed. Otherwise LParam points
    // to a height that is reduced by the footer's height, for example 300 - 22 = 278.
    if (vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(AEvent);
        message && message->Msg() == vcl::WM_GRIDDRAWINFO) {
        const bool topLeft = message->WParam() == quintptr(-1) && message->LParam() == -1;
        if (!Designing(this) && FSummaryFooter && FVt_SummaryFooter) {
            if (topLeft)
                FSummaryFooter->SetPositionRefresh();
            else if (auto* height = reinterpret_cast<int*>(message->LParam()))
                *height -= FSummaryFooter->height();
        }
        if (topLeft)
            PlaceEditors();
        return true;
    }
    return vcl::TJvDBGrid::event(AEvent);
}

void TVTRXDBGrid::updateGeometries()
{
    // The base geometry is updated first, so the footer and the editors are placed against the new
    // layout.
    vcl::TJvDBGrid::updateGeometries();
    PlaceFooter();
    PlaceEditors();
}

}  // namespace vt
