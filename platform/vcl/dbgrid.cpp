/*
 * Shows a data set's records as a table: a data link tells the grid when its data set opens or
 * closes, and the grid hands the data set to a model whose columns are the fields of its column
 * collection. LayoutChanged keeps the title sections in step with the columns, giving each section
 * the width, visibility and font of its column. Fixed columns live in a second view laid over the
 * left edge, so each visible column shows in one view only. updateGeometries places the indicator,
 * titles, corner, fixed view and a bottom strip, and makes scrolling go a whole column or record
 * at a time. Col, Row, ColCount and CellRect give cells in the class library's coordinates, where
 * the indicator and title rows count as cells.
 */
#include "platform/vcl/dbgrid.h"

#include "platform/db/fields.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/dbgrid_p.h"
#include "platform/vcl/font.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/windowmessage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>

namespace vt::vcl {

namespace {

// Pixel width of the record indicator, used for the layout as well as for ColWidths and CellRect.
constexpr int kIndicatorWidth = 11;

}  // namespace

// --- the grid's parts ------------------------------------------------------------------------

void TDBGrid::Link::ActiveChanged()
{
    // The model is handed the data set (or nullptr) before LinkActive hears of the change.
    FGrid->DataSetChanged();
    FGrid->LinkActive(Active());
}

// Only the indicator's viewport is repainted; the cells are left as they are.
void TDBGrid::Link::EditingChanged()
{
    FGrid->verticalHeader()->viewport()->update();
}

// A title section with a column takes that title's caption and font; other sections and roles fall
// through to the model's own answer.
QVariant TDBGrid::GridModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Horizontal) {
        if (const TColumn* column = FGrid->ColumnOfSection(ASection)) {
            if (ARole == Qt::DisplayRole)
                return column->Title()->Caption();
            if (ARole == Qt::FontRole)
                return column->Title()->Font();
        }
    }
    return db::TDataSetModel::headerData(ASection, AOrientation, ARole);
}

// Each cell takes its column's font; sections without a column keep the model's default.
QVariant TDBGrid::GridModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (ARole == Qt::FontRole) {
        if (const TColumn* column = FGrid->ColumnOfSection(AIndex.column()))
            return column->Font();
    }
    return db::TDataSetModel::data(AIndex, ARole);
}

// A cell stops being editable when the grid is read-only, dgEditing is off, or its column is
// read-only; the first two are read here on each call, so SetReadOnly needs no reset.
Qt::ItemFlags TDBGrid::GridModel::flags(const QModelIndex& AIndex) const
{
    Qt::ItemFlags flags = db::TDataSetModel::flags(AIndex);
    const TColumn* column = FGrid->ColumnOfSection(AIndex.column());
    if (FGrid->ReadOnly() || !(FGrid->Options() & dgEditing) || (column && column->ReadOnly()))
        flags &= ~Qt::ItemIsEditable;
    return flags;
}

// The columns are rebuilt first so that the field list matches the current collection; section i
// is column i, which is what ColumnOfSection relies on.
QList<db::TField*> TDBGrid::GridModel::ShownFields() const
{
    TDBGridColumns* columns = FGrid->Columns();
    columns->RebuildColumns();
    QList<db::TField*> fields;
    fields.reserve(columns->Count());
    for (int i = 0; i < columns->Count(); ++i)
        fields.append(columns->Items(i)->Field());
    return fields;
}

// --- TDBGrid ---------------------------------------------------------------------------------

TDBGrid::TDBGrid(QWidget* AParent)
    : QTableView(AParent), FColumns(new TDBGridColumns(this)), FModel(new GridModel(this)),
      FLink(std::make_unique<Link>(this)), FSelectedRows(new TBookmarkList(this)),
      FCellFont(new TFont(this))
{
    FCellFont->setObjectName(QStringLiteral("_vt_grid_cell_font"));
    // Both headers are the grid's own classes, which paint the titles and the indicator.
    setHorizontalHeader(new TitleHeader(this, this));
    setVerticalHeader(new IndicatorHeader(this));
    setModel(FModel);
    new db::TDataSetSelectionSync(selectionModel(), FModel);
    setItemDelegate(new CellDelegate(this, this));
    // Per-item scrolling, which updateGeometries and scrollContentsBy build on.
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerItem);
    setWordWrap(false);
    // Qt's corner button selects everything; the grid's corner is its own cell.
    for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        button->hide();
    // The corner cell and the fixed view are made after the model, and updateGeometries does
    // nothing while FFixedView is null.
    setCornerButtonEnabled(false);
    FCorner = new Corner(this);
    FFixedView = new FixedView(this);
    // Stays hidden until LayoutChanged finds fixed columns.
    FFixedView->hide();

    // A change in the selected rows repaints the cells and the indicator, which both show the
    // selection.
    FSelectedRows->OnChange = [this] {
        viewport()->update();
        verticalHeader()->viewport()->update();
    };
    // Model errors become an error box titled with the application: the library's Exception gives
    // its Message, any other std::exception its what() read as local 8-bit text.
    FModel->OnError = [](const std::exception& error) {
        const auto* e = dynamic_cast<const Exception*>(&error);
        MessageBox(e ? e->Message() : QString::fromLocal8Bit(error.what()), Application().Title(),
                   MB_OK | MB_ICONERROR);
    };
    // -1 means no selection anchor; after a reset the row numbers no longer hold, and the column
    // count may differ, so the sections are laid out again.
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
        FSelectionAnchor = -1;
        LayoutChanged();
    });
    // Inserted or removed records shift the row numbers the anchor refers to.
    connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] { FSelectionAnchor = -1; });
    connect(FModel, &QAbstractItemModel::rowsRemoved, this, [this] { FSelectionAnchor = -1; });
    // A new current record may scroll the rows, so the top-left cell is checked as well.
    connect(FModel, &db::TDataSetModel::currentRowChanged, this, [this] {
        verticalHeader()->viewport()->update();
        CheckTopLeft();
    });
    // The scrolling view's titles and the fixed view's titles get the same handling.
    for (QHeaderView* titles : {horizontalHeader(), static_cast<QHeaderView*>(FFixedView->Titles())}) {
        connect(titles, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
            // Skips the resizes that LayoutChanged makes itself.
            if (FLayingOut)
                return;
            if (TColumn* column = ColumnOfSection(section)) {
                column->FWidth = size;  // the user's width, kept without laying out again
                // A fixed column's width changes the fixed view's width and so the viewport's left
                // margin.
                if (section < FFixedColumns)
                    updateGeometries();
            }
        });
        // The column index passed on is in grid coordinates (the indicator counted), together with
        // that section's field.
        connect(titles, &QHeaderView::sectionClicked, this, [this](int section) {
            if (FOptions & dgTitleClick)
                CallEventHandler([&] { DoTitleClick(section + IndicatorOffset(), FModel->FieldAt(section)); });
        });
    }
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TDBGrid::SectionMovedByUser);
    connect(qApp, &QApplication::focusChanged, this, &TDBGrid::FocusMoved);
    connect(this, &QAbstractItemView::doubleClicked, this, [this] {
        if (OnDblClick)
            CallEventHandler([this] { OnDblClick(*this); });
    });
    // Options first: they decide which headers show, and the layout reads that.
    ApplyOptions();
    LayoutChanged();
}

TDBGrid::~TDBGrid()
{
    // A grid that goes with the focus clears it in QWidget's destructor: the grid no longer
    // hears it then.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, &TDBGrid::FocusMoved);
    // The link leaves its source while the grid is still whole.
    FLink->SetDataSource(nullptr);
}

db::TDataSource* TDBGrid::DataSource() const
{
    return FLink->DataSource();
}

void TDBGrid::SetDataSource(db::TDataSource* AValue)
{
    // The model follows at once, whether or not the link becomes active.
    FLink->SetDataSource(AValue);
    DataSetChanged();
}

// The model gets nullptr while the link is inactive; the selected rows are always dropped, but the
// model is reset only when its data set really changes.
void TDBGrid::DataSetChanged()
{
    db::TDataSet* ds = FLink->Active() ? FLink->DataSet() : nullptr;
    FSelectedRows->Clear();
    if (FModel->DataSet() != ds)
        FModel->SetDataSet(ds);
}

db::TDataSetModel* TDBGrid::Model() const
{
    return FModel;
}

// Section and column indexes are the same; callers check for nullptr.
TColumn* TDBGrid::ColumnOfSection(int ASection) const
{
    return FColumns->Items(ASection);
}

void TDBGrid::LayoutChanged()
{
    // Re-entry is ignored: resizing and moving sections below would otherwise lay the grid out
    // again.
    if (FLayingOut)
        return;
    FLayingOut = true;
    // The model takes the columns' fields; a new number of columns resets it (not laid out twice).
    FModel->ColumnsChanged();
    QHeaderView* header = horizontalHeader();
    QHeaderView* fixedHeader = FFixedView->horizontalHeader();
    const int sections = FModel->columnCount();
    // Each logical section is put back at the visual place equal to its index, so the titles show
    // the columns in collection order. With FFixedColumns 2, sections 0 and 1 show only in the
    // fixed view and the rest only in the scrolling view; a section without a column is hidden in
    // both, with width 0.
    for (int section = 0; section < sections; ++section) {
        if (header->visualIndex(section) != section)
            header->moveSection(header->visualIndex(section), section);
        const TColumn* column = FColumns->Items(section);
        const bool visible = column && column->Visible();
        const int width = column ? column->Width() : 0;
        header->setSectionHidden(section, !visible || section < FFixedColumns);
        fixedHeader->setSectionHidden(section, !visible || section >= FFixedColumns);
        header->resizeSection(section, width);
        fixedHeader->resizeSection(section, width);
    }
    FFixedView->setVisible(FFixedColumns > 0 && sections > 0);
    ApplyRowHeight();
    // Cleared before updateGeometries, so that title resizes made from then on count as the user's
    // widths again.
    FLayingOut = false;
    updateGeometries();
    header->viewport()->update();
    fixedHeader->viewport()->update();
    viewport()->update();
    FFixedView->viewport()->update();
}

void TDBGrid::ApplyRowHeight()
{
    // Auto height: the tallest of the grid's font and the fonts of the visible columns, plus 3,
    // plus 1 with row lines; a font 16 high with row lines gives 20.
    if (FAutoSizeRows) {
        int text = QFontMetrics(font()).height();
        for (int i = 0; i < FColumns->Count(); ++i) {
            const TColumn* column = FColumns->Items(i);
            if (column->Visible())
                text = std::max(text, QFontMetrics(column->Font()).height());
        }
        FDefaultRowHeight = text + 3 + ((FOptions & dgRowLines) ? 1 : 0);
    }
    for (QHeaderView* rows : {verticalHeader(), FFixedView->verticalHeader()}) {
        // Rows may be as low as one pixel; the default size is set only when it differs, because
        // setting it resizes every row.
        rows->setMinimumSectionSize(1);
        if (rows->defaultSectionSize() != std::max(FDefaultRowHeight, 1))
            rows->setDefaultSectionSize(std::max(FDefaultRowHeight, 1));
    }
}

// Returns -1 when there is no current cell and the kept column is fixed or out of range.
int TDBGrid::SelectedSection() const
{
    // Without records Qt has no current cell; the class library's grid keeps its column.
    if (currentIndex().isValid())
        return currentIndex().column();
    return FSelectedSection >= FFixedColumns && FSelectedSection < FModel->columnCount() ? FSelectedSection : -1;
}

db::TField* TDBGrid::SelectedField() const
{
    return FModel->FieldAt(SelectedSection());
}

void TDBGrid::SetSelectedField(db::TField* AValue)
{
    // A field without a column gets a section below 0, which also falls under FFixedColumns and is
    // ignored.
    const int section = FModel->ColumnOf(AValue);
    if (section < FFixedColumns)
        return;  // a fixed column is never the current cell (nor is a field without a column)
    FSelectedSection = section;
    // Without a current cell the model's current record is used, or row 0 when it has none.
    const int row = currentIndex().isValid() ? currentIndex().row() : std::max(FModel->CurrentRow(), 0);
    setCurrentIndex(FModel->index(row, section));
}

int TDBGrid::SelectedIndex() const
{
    return SelectedSection();
}

void TDBGrid::SetSelectedIndex(int AValue)
{
    // Fixed sections and out-of-range indexes are ignored.
    if (AValue < FFixedColumns || AValue >= FModel->columnCount())
        return;
    FSelectedSection = AValue;
    const int row = currentIndex().isValid() ? currentIndex().row() : std::max(FModel->CurrentRow(), 0);
    setCurrentIndex(FModel->index(row, AValue));
}

void TDBGrid::SetOptions(int AValue)
{
    FOptions = AValue;
    ApplyOptions();
    LayoutChanged();
}

// Only the edit triggers change; flags() reads the flag on each call.
void TDBGrid::SetReadOnly(bool AValue)
{
    FReadOnly = AValue;
    ApplyOptions();
}

QFont TDBGrid::TitleFont() const
{
    return horizontalHeader()->font();
}

void TDBGrid::SetTitleFont(const QFont& AValue)
{
    // Both title rows take the font; their height may change, so the layout is redone.
    horizontalHeader()->setFont(AValue);
    FFixedView->horizontalHeader()->setFont(AValue);
    LayoutChanged();
}

void TDBGrid::SetColor(int AValue)
{
    FColor = AValue;
    viewport()->update();
    FFixedView->viewport()->update();
}

void TDBGrid::SetFixedColor(int AValue)
{
    FFixedColor = AValue;
    RepaintFixedCells();
}

// With AutoSizeRows on, ApplyRowHeight replaces this value at once.
void TDBGrid::SetDefaultRowHeight(int AValue)
{
    FDefaultRowHeight = std::max(AValue, 1);
    ApplyRowHeight();
    updateGeometries();
}

void TDBGrid::SetDrawingStyle(int AValue)
{
    // Values outside the enum are clamped to its nearest end.
    FDrawingStyle = TGridDrawingStyle(std::clamp(AValue, int(gdsClassic), int(gdsGradient)));
    RepaintFixedCells();
}

// Each part that paints fixed cells: both title rows, the indicator, the fixed view's cells and
// the corner.
void TDBGrid::RepaintFixedCells()
{
    for (QWidget* part : {horizontalHeader()->viewport(), verticalHeader()->viewport(),
                          FFixedView->horizontalHeader()->viewport(), FFixedView->viewport(), static_cast<QWidget*>(FCorner)})
        part->update();
}

void TDBGrid::SetFixedColumns(int AValue)
{
    // A negative count counts as 0, and an unchanged count does nothing.
    const int fixed = std::max(AValue, 0);
    if (fixed == FFixedColumns)
        return;
    FFixedColumns = fixed;
    LayoutChanged();
    // The current cell leaves a column that became fixed.
    if (currentIndex().isValid() && currentIndex().column() < FFixedColumns)
        setCurrentIndex(moveCursor(MoveHome, Qt::NoModifier).siblingAtRow(currentIndex().row()));
}

TPopupMenu* TDBGrid::PopupMenu() const
{
    return GetPopupMenu(this);
}

void TDBGrid::SetPopupMenu(TPopupMenu* AValue)
{
    vcl::SetPopupMenu(this, AValue);
}

bool TDBGrid::viewportEvent(QEvent* AEvent)
{
    // A right click on the cells reaches the grid in the viewport's coordinates: the menu opens
    // at the grid's point of it, as it does for the titles and the indicator.
    if (AEvent->type() == QEvent::ContextMenu && contextMenuPolicy() == Qt::CustomContextMenu) {
        // Handled here, so QTableView never sees this event.
        emit customContextMenuRequested(viewport()->mapTo(this, static_cast<QContextMenuEvent*>(AEvent)->pos()));
        return true;
    }
    return QTableView::viewportEvent(AEvent);
}

void TDBGrid::ApplyOptions()
{
    // Titles show in both views or in neither.
    horizontalHeader()->setVisible(FOptions & dgTitles);
    FFixedView->horizontalHeader()->setVisible(FOptions & dgTitles);
    verticalHeader()->setVisible(FOptions & dgIndicator);
    // Grid lines show when either column or row lines are on.
    setShowGrid(FOptions & (dgColLines | dgRowLines));
    FFixedView->setShowGrid(FOptions & (dgColLines | dgRowLines));
    setSelectionBehavior(FOptions & dgRowSelect ? SelectRows : SelectItems);
    // Qt always selects one cell or row; the multi-row selection is kept in FSelectedRows.
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(FOptions & dgTabs);
    setEditTriggers((FOptions & dgEditing) && !FReadOnly
                        ? DoubleClicked | EditKeyPressed | AnyKeyPressed
                        : NoEditTriggers);
    // Titles can be dragged only when columns can be resized, and, with title buttons, only if
    // those allow moving; the fixed view's titles are never made movable here.
    const bool movable = (FOptions & dgColumnResize) && (!FTitleButtons || FTitleButtonAllowMove);
    horizontalHeader()->setSectionsClickable(FOptions & dgTitleClick);
    horizontalHeader()->setSectionsMovable(movable);
    horizontalHeader()->setSectionResizeMode(FOptions & dgColumnResize ? QHeaderView::Interactive
                                                                       : QHeaderView::Fixed);
    FFixedView->horizontalHeader()->setSectionsClickable(FOptions & dgTitleClick);
    FFixedView->horizontalHeader()->setSectionResizeMode(FOptions & dgColumnResize ? QHeaderView::Interactive
                                                                                   : QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // Row heights come from ApplyRowHeight alone, never from dragging.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FFixedView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    viewport()->update();
}

void TDBGrid::SectionMovedByUser(int ALogical, int, int ANewVisual)
{
    if (FLayingOut)
        return;
    // Dragging a title moves its column: the columns take the order the titles show, then the
    // titles are laid out in the columns' order again.
    TColumn* column = FColumns->Items(ALogical);
    if (column)
        column->SetIndex(std::max(ANewVisual, FFixedColumns));
    else
        LayoutChanged();
}

// --- grid coordinates ------------------------------------------------------------------------

int TDBGrid::ColCount() const
{
    // Columns plus the indicator's offset: with an offset of 1 and 5 columns, 6.
    return IndicatorOffset() + FColumns->Count();
}

int TDBGrid::Col() const
{
    // Without a current cell this is the first column after the indicator.
    return currentIndex().isValid() ? currentIndex().column() + IndicatorOffset() : IndicatorOffset();
}

void TDBGrid::SetCol(int AValue)
{
    SetSelectedIndex(AValue - IndicatorOffset());
}

int TDBGrid::TopRecord() const
{
    // The record under the viewport's top pixel; -1 when there are no records, 0 if rowAt finds
    // none.
    return FModel->rowCount() > 0 ? std::max(rowAt(0), 0) : -1;
}

int TDBGrid::Row() const
{
    const int current = FModel->CurrentRow();
    const int top = TopRecord();
    // The current record's row counted from the top of the grid, title rows included: top 10,
    // current 12 and a title offset of 1 give 3; -1 when the record is out of sight.
    if (current < 0 || top < 0 || current < top || current >= top + VisibleRowCount())
        return -1;
    return TitleOffset() + current - top;
}

int TDBGrid::LeftCol() const
{
    const int first = columnAt(0);
    // The first scrolling column at the viewport's left edge; the first non-fixed one when
    // columnAt finds none.
    return IndicatorOffset() + (first >= 0 ? first : FFixedColumns);
}

int TDBGrid::VisibleRowCount() const
{
    const int top = TopRecord();
    if (top < 0)
        return 0;
    const int height = viewport()->height();
    int rows = 0;
    // Counts every row whose top lies inside the viewport, a partly shown last one too: rows 20
    // high in a height of 50 give 3.
    for (int row = top, y = 0; row < FModel->rowCount() && y < height; ++row, ++rows)
        y += rowHeight(row);
    return rows;
}

int TDBGrid::VisibleColCount() const
{
    int columns = 0;
    // Hidden sections are skipped, and counting stops at the first section that starts past the
    // right edge.
    for (int section = columnAt(0); section >= 0 && section < FModel->columnCount(); ++section) {
        if (isColumnHidden(section))
            continue;
        if (columnViewportPosition(section) >= viewport()->width())
            break;
        ++columns;
    }
    return columns;
}

int TDBGrid::ColWidths(int ACol) const
{
    // The indicator's width is reported even while the indicator is hidden.
    if (ACol < IndicatorOffset())
        return kIndicatorWidth;
    const TColumn* column = FColumns->Items(ACol - IndicatorOffset());
    return column && column->Visible() ? column->Width() : 0;
}

int TDBGrid::RowHeights(int ARow) const
{
    // Title rows take the header's height; every record row reports the default height rather than
    // its actual one.
    if (ARow < TitleOffset())
        return horizontalHeader()->height();
    return FDefaultRowHeight;
}

QRect TDBGrid::CellRect(int ACol, int ARow) const
{
    // Rects are in the grid's coordinates, the viewport's geometry being relative to the grid.
    const QRect area = viewport()->geometry();
    int left = 0;
    int width = 0;
    if (ACol < IndicatorOffset()) {
        left = verticalHeader()->geometry().left();
        width = kIndicatorWidth;
    } else {
        const int section = ACol - IndicatorOffset();
        const TColumn* column = FColumns->Items(section);
        // Hidden columns, columns scrolled out of sight and rows past the records give an empty
        // rect.
        if (!column || !column->Visible())
            return QRect();
        if (section < FFixedColumns) {
            // Fixed columns never scroll, so their place comes from the fixed view.
            left = FFixedView->geometry().left() + FFixedView->columnViewportPosition(section);
        } else {
            const int x = columnViewportPosition(section);
            if (x < 0 || x >= area.width())
                return QRect();
            left = area.left() + x;
        }
        width = section < FFixedColumns ? FFixedView->columnWidth(section) : columnWidth(section);
    }
    int top = 0;
    int height = 0;
    if (ARow < TitleOffset()) {
        top = horizontalHeader()->geometry().top();
        height = horizontalHeader()->height();
    } else {
        // Grid rows below the titles count from the top record.
        const int row = TopRecord() + ARow - TitleOffset();
        if (TopRecord() < 0 || row >= FModel->rowCount())
            return QRect();
        const int y = rowViewportPosition(row);
        if (y < 0 || y >= area.height())
            return QRect();
        top = area.top() + y;
        height = rowHeight(row);
    }
    return QRect(left, top, width, height);
}

QRect TDBGrid::DrawingArea() const
{
    return viewport()->geometry();
}

QRect TDBGrid::BottomStrip() const
{
    // The room under the rows that the WM_GRIDDRAWINFO answer kept free, as wide as the contents.
    if (FStripHeight <= 0)
        return QRect();
    const QRect area = viewport()->geometry();
    const QRect client = contentsRect();
    return QRect(client.left(), area.bottom() + 1, client.width(), FStripHeight);
}

// --- geometry --------------------------------------------------------------------------------

void TDBGrid::updateGeometries()
{
    // Laid out here rather than by QTableView, which keeps the viewport's bottom margin at 0:
    // the rows stop above the strip the message asks for, and the fixed columns sit between the
    // indicator and the scrolling ones.
    if (FInGeometry || !FFixedView)
        return;  // (the parts come after the model)
    // setViewportMargins and the header geometry below call back into this method; the flag stops
    // those calls.
    FInGeometry = true;
    QHeaderView* rows = verticalHeader();
    QHeaderView* titles = horizontalHeader();
    const int indicator = rows->isHidden() ? 0 : kIndicatorWidth;
    const int titleHeight = titles->isHidden() ? 0 : titles->sizeHint().height();
    int fixedWidth = 0;
    // sectionSize gives 0 for hidden sections, so only visible fixed columns add width.
    if (FFixedView->isVisibleTo(this)) {
        for (int section = 0; section < std::min(FFixedColumns, FModel->columnCount()); ++section)
            fixedWidth += FFixedView->horizontalHeader()->sectionSize(section);
    }
    const QMargins margins = viewportMargins();
    // Viewport plus current margins is the whole room inside the frame, whatever the last layout
    // took.
    int width = viewport()->width() + margins.left() + margins.right() - indicator - fixedWidth;
    const int available = viewport()->height() + margins.top() + margins.bottom() - titleHeight;
    int height = available;
    // The receiver may lower height; whatever it takes becomes the strip: 300 available and 270
    // returned leave a 30-pixel strip, and an untouched height leaves none.
    SendWindowMessage(this, WM_GRIDDRAWINFO, quintptr(&width), qintptr(&height));
    FStripHeight = std::clamp(available - height, 0, std::max(available, 0));
    setViewportMargins(indicator + fixedWidth, titleHeight, 0, FStripHeight);

    const QRect area = viewport()->geometry();
    // The indicator sits left of the fixed view, which sits left of the cells.
    rows->setGeometry(area.left() - indicator - fixedWidth, area.top(), indicator, area.height());
    // A hidden header still updates its section layout.
    if (rows->isHidden())
        QMetaObject::invokeMethod(rows, "updateGeometries");
    titles->setGeometry(area.left(), area.top() - titleHeight, area.width(), titleHeight);
    if (titles->isHidden())
        QMetaObject::invokeMethod(titles, "updateGeometries");
    // The corner shows only when both the indicator and the titles do.
    FCorner->setVisible(indicator > 0 && titleHeight > 0);
    FCorner->setGeometry(area.left() - indicator - fixedWidth, area.top() - titleHeight, indicator, titleHeight);
    FCorner->raise();
    // The fixed view covers its titles and its rows, just left of the viewport.
    LayoutFixedView(QRect(area.left() - fixedWidth, area.top() - titleHeight, fixedWidth,
                          area.height() + titleHeight));

    // Scrolling goes a column and a record at a time, as the class library's grids do: the first
    // row and column shown are always whole, to the last ones.
    const auto fitting = [](QHeaderView* AHeader, int ALength) {
        int count = 0;
        for (int size = 0, visual = AHeader->count() - 1; visual >= 0; --visual) {
            const int logical = AHeader->logicalIndex(visual);
            if (AHeader->isSectionHidden(logical))
                continue;
            size += AHeader->sectionSize(logical);
            if (size > ALength)
                break;
            ++count;
        }
        return std::max(count, 1);
    };
    const auto scroll = [](QScrollBar* ABar, QHeaderView* AHeader, int AFitting) {
        const int shown = AHeader->count() - AHeader->hiddenSectionCount();
        // The range is in sections: the last value shows the last sections that fit, starting with
        // a whole one; if all fit, the offset goes back to 0.
        ABar->setRange(0, std::max(shown - AFitting, 0));
        ABar->setPageStep(AFitting);
        ABar->setSingleStep(1);
        if (AFitting >= shown)
            AHeader->setOffset(0);
        else
            AHeader->setOffsetToSectionPosition(ABar->value());
    };
    scroll(horizontalScrollBar(), titles, fitting(titles, area.width()));
    scroll(verticalScrollBar(), rows, fitting(rows, area.height()));
    // The fixed view follows the new row offset.
    FFixedView->SyncRows();
    FInGeometry = false;
    // QAbstractItemView's own update runs after the grid's layout is in place.
    QAbstractItemView::updateGeometries();
    // As the class library's grid keeps its current record in its window, the record stays in
    // sight when the rows' room changes.
    if (area.height() != FLastAreaHeight) {
        FLastAreaHeight = area.height();
        if (currentIndex().isValid() && isVisible())
            scrollTo(currentIndex());
    }
    CheckTopLeft();
}

void TDBGrid::LayoutFixedView(const QRect& ARect)
{
    // A hidden fixed view keeps its old geometry.
    if (!FFixedView->isVisibleTo(this))
        return;
    FFixedView->setGeometry(ARect);
    FFixedView->raise();
}

void TDBGrid::scrollContentsBy(int ADx, int ADy)
{
    // QTableView would put the last column and row at the far edge: here the first ones shown
    // stay whole.
    if (ADx) {
        const int old = horizontalHeader()->offset();
        // The bar's value is a section number; the pixel delta comes from how far the header's
        // offset moved, so the viewport scroll matches it.
        horizontalHeader()->setOffsetToSectionPosition(horizontalScrollBar()->value());
        ADx = old - horizontalHeader()->offset();
    }
    if (ADy) {
        const int old = verticalHeader()->offset();
        verticalHeader()->setOffsetToSectionPosition(verticalScrollBar()->value());
        ADy = old - verticalHeader()->offset();
        FFixedView->SyncRows();
    }
    if (ADx || ADy)
        viewport()->scroll(ADx, ADy);
    CheckTopLeft();
}

void TDBGrid::CheckTopLeft()
{
    // TopLeftChanged is sent only when the top record or the left column really changed.
    const int left = LeftCol();
    const int top = TopRecord();
    if (left == FLastLeftCol && top == FLastTopRecord)
        return;
    FLastLeftCol = left;
    FLastTopRecord = top;
    TopLeftChanged();
}

void TDBGrid::TopLeftChanged()
{
    // The -1 arguments distinguish this from updateGeometries' query, which passes pointers to the
    // width and height.
    SendWindowMessage(this, WM_GRIDDRAWINFO, quintptr(-1), qintptr(-1));
}

void TDBGrid::changeEvent(QEvent* AEvent)
{
    QTableView::changeEvent(AEvent);
    // Title and row heights and the auto row height depend on the font, so the layout is redone.
    if (AEvent->type() == QEvent::FontChange)
        LayoutChanged();
}

QWidget* TDBGrid::CornerCell() const
{
    // The widget over the indicator column and the title row, shown only when both are.
    return FCorner;
}

}  // namespace vt::vcl
