// The tools form's column chooser and the developer's field-list tool.
#include "vtlib/vtrapor/k_vtrxdbgridgenelf.h"

#include "vtlib/vtrapor/k_vtrxdbgridgenelf_p.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/inputquery.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/timer.h"
#include "platform/win/drives.h"
#include "vtlib/controls/popupplacement.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QCursor>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

namespace vt {

using gridtools::Guarded;
using gridtools::Tr;

namespace {

// The chooser's rows, and what its frame adds to the rows' height (and width).
constexpr int RowHeight = 14;
// Goes with the list's line width of 2 set in CreateColumnChooser (two pixels on each side), so
// the two must change together or ColumnChooserPlace's heights and the panel's width stop matching
// the frame.
constexpr int FrameHeight = 4;

// The chooser's list. A wrapping list starts a new list column when a row would reach the
// viewport's last pixel row, so its viewport reaches one pixel into the frame to let the rows
// fill the height.
class TChooserList : public vcl::TCheckListBox {
public:
    using vcl::TCheckListBox::TCheckListBox;
    void SetWrapping(bool AValue)
    {
        setWrapping(AValue);
        // Only a wrapping list gets the one-pixel bottom overlap; a single-column list keeps a
        // margin of 0, so its rows and scroll range use the viewport as it is.
        setViewportMargins(0, 0, 0, AValue ? -1 : 0);
    }
    // One of the list's items is being dragged.
    bool Dragging() const { return state() == DraggingState; }
};

// The static_cast is valid only because CreateColumnChooser creates CheckListBoxCol as a
// TChooserList; any other list passed here would be misread.
TChooserList* Chooser(vcl::TCheckListBox* AList)
{
    return static_cast<TChooserList*>(AList);
}

vcl::TColumn* ColumnOf(const QListWidgetItem* AItem)
{
    // Reads back the column pointer that ColVisibleFormAc stored under Qt::UserRole; nullptr when
    // the item carries no TColumn.
    return qobject_cast<vcl::TColumn*>(AItem->data(Qt::UserRole).value<QObject*>());
}

}  // namespace

// Worked example: origin 700, title row 20, 30 columns, screen 1000: k=1 gives 30 rows, height
// 424; 720+424 is not below 1000, but 700 >= 424, so {1, 276, 424}, above the grid. With origin
// 100 and screen 400, k=1 fits neither way; k=2 gives 15 rows, height 214, and 120+214 < 400, so
// {2, 120, 214}.
TColumnChooserPlace ColumnChooserPlace(int AOriginY, int ARowHeights, int AColumns, int AScreenHeight)
{
    TColumnChooserPlace place;
    // With zero columns, one try is still made: 0 rows, height 4, placed below when that fits.
    for (int k = 1; k <= std::max(AColumns, 1); ++k) {
        const int rows = (AColumns + k - 1) / k;
        const int height = rows * RowHeight + FrameHeight;
        // At each k, below is tried before above. The comparison is strict, so the panel's bottom
        // row must stay inside the screen.
        if (AOriginY + ARowHeights + height < AScreenHeight)
            return {k, AOriginY + ARowHeights, height};
        if (AOriginY >= height)
            return {k, AOriginY - height, height};
    }
    // Not even one row per list column fits: the whole list in one column from the screen's top,
    // as high as the screen lets it be.
    place.ListColumns = 1;
    place.Top = 0;
    // Example: 100 columns on a 300-high screen give min(1404, 300) = 300, so ColVisibleFormAc
    // sees a height below the rows' need and adds a scroll bar; a negative screen height clamps to
    // 0.
    place.Height = std::min(AColumns * RowHeight + FrameHeight, std::max(AScreenHeight, 0));
    return place;
}

void TK_VtRxDBGridGenelF::CreateColumnChooser()
{
    PanelColVisbleState = new vcl::TsPanel(this);
    PanelColVisbleState->setObjectName(QStringLiteral("PanelColVisbleState"));
    vcl::SetOwner(PanelColVisbleState, this);
    PanelColVisbleState->SetBevelOuter(vcl::bvNone);
    // The panel stays hidden until VtPopup1 shows it in ColVisibleFormAc.
    PanelColVisbleState->hide();

    CheckListBoxCol = new TChooserList(PanelColVisbleState);
    CheckListBoxCol->setObjectName(QStringLiteral("CheckListBoxCol"));
    vcl::SetOwner(CheckListBoxCol, this);
    QFont font(QStringLiteral("Tahoma"));
    // An 11-pixel font keeps the text inside the fixed 14-pixel rows that ColumnChooserPlace
    // counts with.
    font.setPixelSize(11);
    CheckListBoxCol->setFont(font);
    // Two pixels of frame on each side: the rows' height plus four is the list's.
    CheckListBoxCol->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    CheckListBoxCol->setLineWidth(2);
    // Together with wrapping, top-to-bottom flow fills each list column before starting the next,
    // matching the rows-per-column count of ColumnChooserPlace.
    CheckListBoxCol->setFlow(QListView::TopToBottom);
    // The panel is made as wide as its list columns; only a list higher than the screen scrolls.
    CheckListBoxCol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CheckListBoxCol->setResizeMode(QListView::Adjust);
    CheckListBoxCol->setDragEnabled(true);
    CheckListBoxCol->setDragDropMode(QAbstractItemView::InternalMove);
    CheckListBoxCol->viewport()->setAcceptDrops(true);
    // With the form as filter on the viewport, the form's eventFilter sees the viewport's drag and
    // drop events before the list itself does.
    CheckListBoxCol->viewport()->installEventFilter(this);
    vcl::SetAlign(CheckListBoxCol, vcl::alClient);
    CheckListBoxCol->OnClickCheck = [this](vcl::TCheckListBox&) { Guarded([this] { CheckListBoxColClickCheck(); }); };
    // MovingIndex records the row where a press, and so a drag, began; CheckListBoxColDragDrop
    // reads it when the drop comes.
    connect(CheckListBoxCol, &QListWidget::itemPressed, this,
            [this](QListWidgetItem* AItem) { MovingIndex = CheckListBoxCol->row(AItem); });

    TimerMOVE = new vcl::TTimer(this);
    TimerMOVE->setObjectName(QStringLiteral("TimerMOVE"));
    vcl::SetOwner(TimerMOVE, this);
    TimerMOVE->SetEnabled(false);
    // Every 50 ms while enabled, TimerMOVETimer scrolls one step if the drag is above or below the
    // list.
    TimerMOVE->SetInterval(50);
    TimerMOVE->OnTimer = [this](vcl::TTimer&) { TimerMOVETimer(); };
}

// ColWidths is not used. Only grids with the full menu get a chooser. The grid is kept in
// GccVtRxDbGrid, because the check, drag and close handlers all work on it later.
void TK_VtRxDBGridGenelF::ColVisibleFormAc(TVTRXDBGrid* VtRxDbGrid, int, int RowHeights)
{
    if (!VtRxDbGrid || VtRxDbGrid->Vt_PopupMenuType() != gptFullMenu)
        return;
    GccVtRxDbGrid = VtRxDbGrid;
    // The screen position of the grid's client origin; its x is kept, and its y is replaced by the
    // top that ColumnChooserPlace picks.
    QPoint p = VtRxDbGrid->mapToGlobal(VtRxDbGrid->contentsRect().topLeft());
    vcl::TDBGridColumns* columns = VtRxDbGrid->Columns();
    const int count = columns->Count();
    const TColumnChooserPlace place =
        ColumnChooserPlace(p.y(), RowHeights, count, TPopupScreens::Current().Primary.height());
    p.setY(place.Top);

    int widest = 0;
    // Updates are off while the list is refilled, so it repaints once and not once per item.
    CheckListBoxCol->setUpdatesEnabled(false);
    CheckListBoxCol->clear();
    const QFontMetrics metrics(CheckListBoxCol->font());
    for (int i = 0; i < count; ++i) {
        vcl::TColumn* column = columns->Items(i);
        const QString caption = column->Title()->Caption();
        auto* item = new QListWidgetItem(caption);
        // Each item carries its own column, so a check still finds the right column after items
        // have been dragged into another order.
        item->setData(Qt::UserRole, QVariant::fromValue<QObject*>(column));
        CheckListBoxCol->addItem(item);
        // Row i is the item just added, so its check mirrors that column's current visibility.
        CheckListBoxCol->SetChecked(i, column->Visible());
        widest = std::max(widest, metrics.horizontalAdvance(caption));
    }
    // A row's check box and margins take 25 pixels beside the caption where the class library
    // draws the list; this desktop's style may want more, and the frame comes on top.
    const int columnWidth = std::max(widest + 25, CheckListBoxCol->sizeHintForColumn(0));
    const int rows = (count + place.ListColumns - 1) / place.ListColumns;
    // True only in ColumnChooserPlace's last case, where the height was cut to the screen; only
    // then is a scroll bar's width reserved.
    const bool scrolls = place.Height < rows * RowHeight + FrameHeight;
    const int scrollBar = scrolls ? CheckListBoxCol->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // A single list column does not wrap, so a too-long list scrolls vertically and does not spill
    // into a second list column.
    Chooser(CheckListBoxCol)->SetWrapping(place.ListColumns > 1);
    // Fixes every cell at columnWidth by 14, the cell size that the panel's size below and
    // ColumnChooserPlace assume.
    CheckListBoxCol->setGridSize(QSize(columnWidth, RowHeight));
    CheckListBoxCol->setUpdatesEnabled(true);
    // Width: list columns times the column width, plus 4 for the frame on both sides, plus the
    // scroll bar when there is one. Height comes from ColumnChooserPlace.
    PanelColVisbleState->resize(columnWidth * place.ListColumns + FrameHeight + scrollBar, place.Height);

    // The point goes through VtPopup1's PositionTasmaAyarla with the panel before the panel is
    // popped up there.
    p = VtPopup1->PositionTasmaAyarla(p, PanelColVisbleState);
    VtPopup1->ShowPopup(PanelColVisbleState, p);
}

// AGrid must not be null. OnCustomize runs before OnCustomizePanel, each only when assigned.
void TK_VtRxDBGridGenelF::FireCustomize(TVTRXDBGrid* AGrid)
{
    if (AGrid->OnCustomize)
        AGrid->OnCustomize(this);
    if (AGrid->OnCustomizePanel)
        AGrid->OnCustomizePanel(this);
}

// Walks every item, not just the one that changed. After each column the check is read back from
// the column's Visible, so a customize handler that changes visibility shows in the list.
// EndUpdate runs on both the normal and the throwing path.
void TK_VtRxDBGridGenelF::CheckListBoxColClickCheck()
{
    TVTRXDBGrid* grid = GccVtRxDbGrid;
    if (!grid)
        return;
    vcl::TDBGridColumns* columns = grid->Columns();
    columns->BeginUpdate();
    try {
        for (int i = 0; i < CheckListBoxCol->count(); ++i) {
            vcl::TColumn* column = ColumnOf(CheckListBoxCol->item(i));
            if (!column)
                continue;
            column->SetVisible(CheckListBoxCol->Checked(i));
            // Runs once per item that has a column, inside the columns' BeginUpdate.
            FireCustomize(grid);
            CheckListBoxCol->SetChecked(i, column->Visible());
        }
    } catch (...) {
        columns->EndUpdate();
        throw;
    }
    columns->EndUpdate();
}

// Relies on list rows and column indexes matching, as ColVisibleFormAc fills them. Example:
// dragging row 2 onto row 5 takes item 2, inserts it at row 5 (the target is read before the take)
// and gives column 2 the index 5.
void TK_VtRxDBGridGenelF::CheckListBoxColDragDrop(QListWidgetItem* AItem)
{
    TVTRXDBGrid* grid = GccVtRxDbGrid;
    const int from = MovingIndex;
    if (!AItem || from < 0 || from >= CheckListBoxCol->count())
        return;
    const int target = CheckListBoxCol->row(AItem);
    CheckListBoxCol->insertItem(target, CheckListBoxCol->takeItem(from));
    CheckListBoxCol->setCurrentRow(target);
    // The list item moves even when there is no grid; only the column move needs one.
    if (!grid)
        return;
    // Skips the column move when the list has more rows than the grid has columns.
    if (from < grid->Columns()->Count())
        grid->Columns()->Items(from)->SetIndex(target);
    FireCustomize(grid);
}

// The timer stops itself once the drag is over or the mouse is back over the list;
// ColumnChooserEvent starts it again on the next DragEnter or DragMove.
void TK_VtRxDBGridGenelF::TimerMOVETimer()
{
    const QPoint mouse = CheckListBoxCol->viewport()->mapFromGlobal(QCursor::pos());
    QScrollBar* bar = CheckListBoxCol->verticalScrollBar();
    const bool dragging = Chooser(CheckListBoxCol)->Dragging();
    if (dragging && mouse.y() < 0)
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (dragging && mouse.y() > CheckListBoxCol->viewport()->height())
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else
        TimerMOVE->SetEnabled(false);
}

// Returns true for every drag and drop event of the viewport, so the list's own drag handling
// never runs on them.
bool TK_VtRxDBGridGenelF::ColumnChooserEvent(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched != CheckListBoxCol->viewport())
        return false;
    switch (AEvent->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(AEvent);
        // Drags from outside the list are refused and swallowed.
        if (drag->source() != CheckListBoxCol) {
            drag->ignore();
            return true;
        }
        drag->acceptProposedAction();
        TimerMOVE->SetEnabled(true);
        // Customize handlers fire on every drag-enter and drag-move event, not only when the drop
        // comes.
        if (TVTRXDBGrid* grid = GccVtRxDbGrid)
            Guarded([&] { FireCustomize(grid); });
        return true;
    }
    case QEvent::DragLeave:
        // The drag goes on outside the list: the timer scrolls toward it.
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(AEvent);
        if (drop->source() == CheckListBoxCol) {
            // nullptr when the drop lands below the last row, and then CheckListBoxColDragDrop
            // moves nothing.
            QListWidgetItem* target = CheckListBoxCol->itemAt(drop->position().toPoint());
            Guarded([&] { CheckListBoxColDragDrop(target); });
            // The list's own move is not wanted: the item already stands where it goes.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        }
        return true;
    }
    default:
        return false;
    }
}

void TK_VtRxDBGridGenelF::VtPopup1PopupClose(QObject*)
{
    // Other popups of VtPopup1 closing are ignored.
    if (VtPopup1->PopupControl() != PanelColVisbleState)
        return;
    TVTRXDBGrid* grid = GccVtRxDbGrid;
    if (!grid)
        return;
    grid->SetCornerPressed(false);
    grid->update();
    // PopupGrid's popup component points at the grid again before SaveLayout stores the layout,
    // which now includes the visibility and order set in the chooser.
    PopupGrid->SetPopupComponent(grid);
    SaveLayout(grid);
}

// --- the field list ----------------------------------------------------------------------------

QString FieldListFileName(const QString& AFolder, const QString& ADisplayName)
{
    // Examples: "a/b", "x..y" and "  " give an empty name. With folder "/p/" and name "Stok" the
    // result is "/p/Stok.txt"; the folder is joined as given, so it must end in a separator.
    if (ADisplayName.trimmed().isEmpty() || ADisplayName.contains(u'/') || ADisplayName.contains(u'\\')
        || ADisplayName.contains(QStringLiteral("..")))
        return QString();
    return AFolder + ADisplayName + QStringLiteral(".txt");
}

void TK_VtRxDBGridGenelF::AlanAl1Click()
{
    // Works on PopupGrid's popup component; TempGrid is not consulted here.
    TVTRXDBGrid* grid = qobject_cast<TVTRXDBGrid*>(PopupGrid->PopupComponent());
    db::TDataSet* dataSet = grid && grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    if (!dataSet)
        return;
    const auto ask = [this](const QString& APrompt) {
        QString value;
        // The query's result is not checked; whatever value holds afterwards is used, starting
        // from an empty string.
        vcl::InputQuery(Caption(), APrompt, value);
        return value;
    };
    const QString group = ask(QStringLiteral("Grup Adı"));
    const QString groupDisplay = ask(QStringLiteral("Grup Adı Display"));
    const QString dataSetName = ask(QStringLiteral("DataSet Adı"));
    const QString dataSetDisplay = ask(QStringLiteral("DataSet Adı Display"));

    TStringList lines;
    bool first = true;
    for (const db::TField* field : dataSet->Fields()) {
        QString caption;
        // The caption comes from the first grid column bound to the field; it stays empty for
        // fields without a column.
        for (int i = 0; i < grid->Columns()->Count(); ++i) {
            const vcl::TColumn* column = grid->Columns()->Items(i);
            if (column->FieldName() == field->FieldName()) {
                caption = column->Title()->Caption();
                break;
            }
        }
        const QString bar = QStringLiteral("|");
        // Example with answers G, GD, D, DD and field F captioned C: the first line is
        // "G|GD|D|DD|F|C|", later lines are "G||D||F|C|", with the same six separators and the two
        // display fields empty.
        lines.Add(first ? group + bar + groupDisplay + bar + dataSetName + bar + dataSetDisplay + bar
                              + field->FieldName() + bar + caption + bar
                        : group + QStringLiteral("||") + dataSetName + QStringLiteral("||") + field->FieldName() + bar
                              + caption + bar);
        first = false;
    }

    TVtGenelCmp* genel = VtGenel();
    // Without a helper component, the folder is "C:" mapped to a local path, with a trailing
    // separator added.
    const QString folder =
        genel ? genel->ProgramDizini() : IncludeTrailingPathDelimiter(win::MapWindowsPath(QStringLiteral("C:")));
    // The fourth answer, the data set display name, names the file.
    const QString file = FieldListFileName(folder, dataSetDisplay);
    if (file.isEmpty()) {
        const QString message = Format(Tr(genel, QStringLiteral("Geçersiz dosya adı: %s")), {dataSetDisplay});
        if (genel)
            genel->MesajBilgi(message);
        else
            vcl::MessageBox(message, QStringLiteral("Bilgi"), vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return;
    }
    // The folder is created first, so the save does not fail for want of it.
    QDir().mkpath(folder);
    lines.SaveToFile(file);
}

}  // namespace vt
