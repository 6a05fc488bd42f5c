// TDBGrid's drawing: the data cells (through GetCellParams), the titles, the indicator, the corner
// and the fixed columns, in the grid's drawing style; and the cells' editors.

#include "platform/vcl/dbgrid.h"

#include "platform/db/fields.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/dbgrid_p.h"
#include "platform/vcl/font.h"
#include "platform/vcl/handleexception.h"

#include <QComboBox>
#include <QCoreApplication>
#include <qdrawutil.h>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionHeader>
#include <QToolButton>
#include <QWheelEvent>

namespace vt::vcl {

namespace {

// An edit with the ellipsis button of a cbsEllipsis column.
class EllipsisEdit : public QLineEdit {
public:
    // The button is a child of the edit, so it is destroyed with it. AClick is connected with the
    // edit as context, so the connection ends when the edit goes. The button never takes focus, so
    // clicking it leaves focus in the text, and the arrow cursor replaces the edit's text cursor
    // over the button.
    EllipsisEdit(QWidget* AParent, std::function<void()> AClick) : QLineEdit(AParent), FButton(new QToolButton(this))
    {
        FButton->setText(QStringLiteral("..."));
        FButton->setCursor(Qt::ArrowCursor);
        FButton->setFocusPolicy(Qt::NoFocus);
        QObject::connect(FButton, &QToolButton::clicked, this, std::move(AClick));
    }

protected:
    // Keeps the button a square as tall as the edit at its right end, and reserves that width as a
    // right text margin so typed text never runs under it. For example, a 120×20 edit puts a 20×20
    // button at x=100 with a 20-pixel margin.
    void resizeEvent(QResizeEvent* AEvent) override
    {
        QLineEdit::resizeEvent(AEvent);
        const int size = height();
        FButton->setGeometry(width() - size, 0, size, size);
        setTextMargins(0, 0, size, 0);
    }

private:
    QToolButton* FButton;
};

// The result is always centred vertically; any alignment other than right or centre falls to left.
int AlignmentFlags(TAlignment AAlignment)
{
    switch (AAlignment) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

// --- data cells ------------------------------------------------------------------------------

void TDBGrid::CellDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                  const QModelIndex& AIndex) const
{
    // Every cell painted through this delegate is drawn by the grid's DrawCell rather than by the
    // style's default item painting; only the rect and palette of the view's option are passed on.
    FGrid->DrawCell(*APainter, AOption.rect, AIndex, AOption.palette);
}

// Picks the editor from the cell's column. A cbsAuto column with a non-empty pick list gets an
// editable combo listing it; typed text is never added to its items, and its drop-down shows at
// least one row even when DropDownRows is zero or negative. A cbsEllipsis column gets an
// EllipsisEdit. Any other cell, or one without a column, gets the default editor for the model's
// data.
QWidget* TDBGrid::CellDelegate::createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                                             const QModelIndex& AIndex) const
{
    const TColumn* column = FGrid->ColumnOfSection(AIndex.column());
    QWidget* editor = nullptr;
    if (column && column->ButtonStyle() == cbsAuto && !column->PickList().isEmpty()) {
        auto* combo = new QComboBox(AParent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(column->PickList());
        combo->setMaxVisibleItems(std::max(column->DropDownRows(), 1));
        editor = combo;
    } else if (column && column->ButtonStyle() == cbsEllipsis) {
        // The click lambda holds only the grid pointer, so a click never reads the delegate
        // itself.
        TDBGrid* grid = FGrid;
        editor = new EllipsisEdit(AParent, [grid] {
            // The handler is looked up at click time, so one assigned after the editor opened is
            // still called.
            if (grid->OnEditButtonClick)
                CallEventHandler([grid] { grid->OnEditButtonClick(*grid); });
        });
    } else {
        editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
    }
    // The default editor may be null, so the column font is set only when there is both an editor
    // and a column.
    if (editor && column)
        editor->setFont(column->Font());
    return editor;
}

// The combo is editable, so the cell's edit-role text becomes its current text even when that text
// is not in the pick list.
void TDBGrid::CellDelegate::setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const
{
    if (auto* combo = qobject_cast<QComboBox*>(AEditor))
        combo->setCurrentText(AIndex.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(AEditor, AIndex);
}

// Writes back whatever the combo shows, picked or typed, in the edit role.
void TDBGrid::CellDelegate::setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const
{
    if (auto* combo = qobject_cast<QComboBox*>(AEditor))
        AModel->setData(AIndex, combo->currentText(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(AEditor, AModel, AIndex);
}

// Testing for an empty list first skips fetching the row's bookmark when nothing is selected.
bool TDBGrid::RowSelected(int ARow) const
{
    return !FSelectedRows->IsEmpty() && FSelectedRows->Contains(FModel->RowBookmark(ARow));
}

// The current cell gets gdSelected and gdFocused. With dgRowSelect the other cells of the current
// row get gdSelected only. Bookmarked rows add gdRowSelected whether or not they are current. For
// example, with current index (3,2) and dgRowSelect set, (3,0) is selected, (3,2) is selected and
// focused, and (4,2) gets nothing unless its bookmark is in the list.
TGridDrawState TDBGrid::CellState(const QModelIndex& AIndex) const
{
    TGridDrawState state;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == AIndex.row()) {
        if (current.column() == AIndex.column())
            state |= gdSelected | gdFocused;
        else if (FOptions & dgRowSelect)
            state |= gdSelected;
    }
    if (RowSelected(AIndex.row()))
        state |= gdRowSelected;
    return state;
}

// Draws nothing without a dataset or column, or for a row past the dataset's RowCount. Cells in
// the first FFixedColumns columns carry gdFixed only, use the fixed colour and are never
// highlighted.
void TDBGrid::DrawCell(QPainter& APainter, const QRect& ARect, const QModelIndex& AIndex, const QPalette& APalette)
{
    db::TDataSet* ds = FModel->DataSet();
    TColumn* column = FColumns->Items(AIndex.column());
    if (!ds || !column || AIndex.row() >= ds->RowCount())
        return;
    db::TField* field = FModel->FieldAt(AIndex.column());
    const bool fixed = AIndex.column() < FFixedColumns;
    const TGridDrawState state = fixed ? TGridDrawState(gdFixed) : CellState(AIndex);
    const bool focused = hasFocus() || (FOptions & dgAlwaysShowSelection);
    // The local named state hides the view's state(), so the member call needs this->.
    const bool editing = this->state() == EditingState && AIndex == currentIndex();
    // Bookmarked rows are always highlighted. The selected cell is highlighted only while the grid
    // has focus or dgAlwaysShowSelection is set, and not while its editor is open over it.
    const bool highlight =
        !fixed && ((state & gdRowSelected) || ((state & gdSelected) && focused && !editing));

    // The handlers and the drawing read the drawn record, as the class library's grids do.
    db::TDataSet::TRowReader reader(*ds, AIndex.row());
    // Holds the row being drawn while GetCellParams and DrawColumnCell run, and goes back to -1
    // once the cell is done.
    FDrawingRow = AIndex.row();
    // The font is reassigned from the column for every cell, so changes a handler made for one
    // cell do not carry over to the next.
    FCellFont->Assign(column->Font());
    FCellFont->SetColor(highlight ? clHighlightText : column->FontColor());
    TColor background = fixed ? FFixedColor : (highlight ? clHighlight : column->Color());
    // Runs before any painting; the font object and the background are read only after it returns.
    GetCellParams(field, FCellFont, background, highlight);

    APainter.fillRect(ARect, ColorToQColor(background, &APalette));
    // A boolean field with FBooleanEditor set gets a centred check box instead of text. The box is
    // at most 13 pixels and 2 less than the cell height, so a 10-pixel cell gets an 8-pixel box.
    if (FBooleanEditor && field && field->DataType() == db::ftBoolean) {
        QStyleOptionButton check;
        const int size = std::min(13, ARect.height() - 2);
        check.rect = QRect(ARect.center().x() - size / 2, ARect.center().y() - size / 2, size, size);
        check.state = QStyle::State_Enabled | (field->AsBoolean() ? QStyle::State_On : QStyle::State_Off);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, &APainter, this);
    } else {
        APainter.setFont(FCellFont->Font());
        APainter.setPen(ColorToQColor(FCellFont->Color(), &APalette));
        // The text is inset 2 pixels on each side and kept to one line; it comes from the model's
        // display role.
        APainter.drawText(ARect.adjusted(2, 0, -2, 0), AlignmentFlags(column->Alignment()) | Qt::TextSingleLine,
                          FModel->data(AIndex, Qt::DisplayRole).toString());
    }
    // The focus frame needs real keyboard focus (dgAlwaysShowSelection does not count), and is
    // left out in row-select mode and while editing.
    if ((state & gdFocused) && hasFocus() && !(FOptions & dgRowSelect) && !editing) {
        QStyleOptionFocusRect frame;
        frame.rect = ARect.adjusted(1, 1, -1, -1);
        frame.backgroundColor = ColorToQColor(background, &APalette);
        frame.state = QStyle::State_KeyboardFocusChange;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &APainter, this);
    }
    // The handler draws on top of the default drawing; fixed cells pass gdFixed as their state.
    DrawColumnCell(APainter, ARect, AIndex.column(), column, state);
    FDrawingRow = -1;
}

void TDBGrid::DrawColumnCell(QPainter& ACanvas, const QRect& ARect, int ADataCol, TColumn* AColumn,
                             TGridDrawState AState)
{
    // Without a handler this does nothing.
    if (OnDrawColumnCell)
        OnDrawColumnCell(*this, ACanvas, ARect, ADataCol, AColumn, AState);
}

// --- fixed cells -----------------------------------------------------------------------------

void TDBGrid::DrawFixedBackground(QPainter& APainter, const QRect& ARect, TColor AColor, bool APressed, bool AHot)
{
    // Under themes, the style draws a header section in the given colour, sunken when pressed and
    // marked hot via mouse-over, and the method returns there. Otherwise a hot section is
    // lightened by 10%. The gradient style fades from 15% lighter at the top to the colour at the
    // bottom. A one-pixel shaded panel in the button highlight and shadow colours follows, sunken
    // when pressed.
    QColor color = ColorToQColor(AColor, &palette());
    if (UsesThemes()) {
        QStyleOptionHeader header;
        header.initFrom(this);
        header.rect = ARect;
        header.state = QStyle::State_Enabled | (APressed ? QStyle::State_Sunken : QStyle::State_Raised);
        if (AHot)
            header.state |= QStyle::State_MouseOver;
        header.palette.setColor(QPalette::Button, color);
        header.palette.setColor(QPalette::Window, color);
        style()->drawControl(QStyle::CE_HeaderSection, &header, &APainter, this);
        return;
    }
    if (AHot)
        color = color.lighter(110);
    if (FDrawingStyle == gdsGradient) {
        QLinearGradient gradient(ARect.topLeft(), ARect.bottomLeft());
        gradient.setColorAt(0, color.lighter(115));
        gradient.setColorAt(1, color);
        APainter.fillRect(ARect, gradient);
    } else {
        APainter.fillRect(ARect, color);
    }
    QPalette bevel = palette();
    bevel.setColor(QPalette::Light, ColorToQColor(clBtnHighlight, &palette()));
    bevel.setColor(QPalette::Dark, ColorToQColor(clBtnShadow, &palette()));
    qDrawShadePanel(&APainter, ARect, bevel, APressed, 1);
}

void TDBGrid::DrawTitle(QPainter& APainter, const QRect& ARect, int ASection, bool AHot)
{
    const TColumn* column = FColumns->Items(ASection);
    if (!column)
        return;
    const TColumnTitle* title = column->Title();
    // Hot tracking shows only when dgTitleHotTrack is set.
    DrawFixedBackground(APainter, ARect, title->Color(), false, AHot && (FOptions & dgTitleHotTrack));
    QRect text = ARect.adjusted(2, 0, -2, 0);
    // The marker shows on the column whose field name matches FSortedField, ignoring case. It is a
    // 7-pixel triangle at the right of the text area, up for smUp and down otherwise. The
    // caption's right edge then moves 3 pixels left of it. For a section from x=0 to 99, the text
    // area ends at 97, the marker spans 90 to 97, and the caption ends at 87.
    if (FSortMarker != smNone && !FSortedField.isEmpty() &&
        column->FieldName().compare(FSortedField, Qt::CaseInsensitive) == 0) {
        const int size = 7;
        const int x = text.right() - size;
        const int y = ARect.center().y();
        QPolygon marker;
        if (FSortMarker == smUp)
            marker << QPoint(x, y + 2) << QPoint(x + size, y + 2) << QPoint(x + size / 2, y - 2);
        else
            marker << QPoint(x, y - 2) << QPoint(x + size, y - 2) << QPoint(x + size / 2, y + 2);
        // Saving and restoring keeps the marker's antialiasing, empty pen and brush out of the
        // caption and of later sections.
        APainter.save();
        APainter.setRenderHint(QPainter::Antialiasing);
        APainter.setPen(Qt::NoPen);
        APainter.setBrush(ColorToQColor(clBtnShadow, &palette()).darker(130));
        APainter.drawPolygon(marker);
        APainter.restore();
        text.setRight(x - 3);
    }
    APainter.setFont(title->Font());
    APainter.setPen(ColorToQColor(title->FontColor(), &palette()));
    APainter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title->Caption());
}

void TDBGrid::PaintCorner(QPainter& ACanvas, const QRect& ARect)
{
    // The corner is never drawn pressed or hot.
    DrawFixedBackground(ACanvas, ARect, FFixedColor, false);
}

TDBGrid::TitleHeader::TitleHeader(TDBGrid* AGrid, QWidget* AParent) : QHeaderView(Qt::Horizontal, AParent), FGrid(AGrid)
{
    // Mouse tracking delivers moves without a pressed button, which hot tracking needs. A minimum
    // section size of 0 lets a column shrink to nothing.
    setHighlightSections(false);
    setMouseTracking(true);
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize TDBGrid::TitleHeader::sizeHint() const
{
    // The height fits the tallest of the grid's title font and every column's title font, plus 4
    // pixels, plus 1 with dgRowLines. For example, fonts 15 and 17 pixels high with row lines give
    // 22.
    int text = QFontMetrics(FGrid->TitleFont()).height();
    for (int i = 0; i < FGrid->Columns()->Count(); ++i)
        text = std::max(text, QFontMetrics(FGrid->Columns()->Items(i)->Title()->Font()).height());
    return QSize(QHeaderView::sizeHint().width(), text + 4 + ((FGrid->Options() & dgRowLines) ? 1 : 0));
}

void TDBGrid::TitleHeader::paintSection(QPainter* APainter, const QRect& ARect, int ALogicalIndex) const
{
    FGrid->DrawTitle(*APainter, ARect, ALogicalIndex, ALogicalIndex == FHot);
}

void TDBGrid::TitleHeader::mouseMoveEvent(QMouseEvent* AEvent)
{
    // logicalIndexAt gives -1 off any section. The viewport is repainted only when the hot section
    // changes, and the base handler still runs for resizing and dragging.
    const int hot = logicalIndexAt(AEvent->position().toPoint());
    if (hot != FHot) {
        FHot = hot;
        viewport()->update();
    }
    QHeaderView::mouseMoveEvent(AEvent);
}

void TDBGrid::TitleHeader::leaveEvent(QEvent* AEvent)
{
    // Leaving clears the hot section, so no title stays lit after the pointer goes.
    if (FHot >= 0) {
        FHot = -1;
        viewport()->update();
    }
    QHeaderView::leaveEvent(AEvent);
}

TDBGrid::IndicatorHeader::IndicatorHeader(TDBGrid* AGrid) : QHeaderView(Qt::Vertical, AGrid), FGrid(AGrid)
{
    setHighlightSections(false);
    // Sections are not clickable, so clicks on the indicator do not select rows through the
    // header.
    setSectionsClickable(false);
}

void TDBGrid::IndicatorHeader::paintSection(QPainter* APainter, const QRect& ARect, int ALogicalIndex) const
{
    FGrid->DrawFixedBackground(*APainter, ARect, FGrid->FFixedColor, false);
    const db::TDataSet* ds = FGrid->FModel->DataSet();
    // A row is current only when there is a dataset and the row equals the model's CurrentRow.
    const bool current = ds && ALogicalIndex == FGrid->FModel->CurrentRow();
    const int x = ARect.left() + 2;
    const int y = ARect.center().y();
    APainter->save();
    APainter->setPen(ColorToQColor(clWindowText, &palette()));
    APainter->setBrush(ColorToQColor(clWindowText, &palette()));
    if (current && ds->State() == db::dsEdit) {
        APainter->drawLine(x + 3, y - 4, x + 3, y + 4);
        APainter->drawLine(x + 1, y - 4, x + 5, y - 4);
        APainter->drawLine(x + 1, y + 4, x + 5, y + 4);
    } else if (current && ds->State() == db::dsInsert) {
        APainter->drawLine(x + 3, y - 3, x + 3, y + 3);
        APainter->drawLine(x, y, x + 6, y);
        APainter->drawLine(x + 1, y - 2, x + 5, y + 2);
        APainter->drawLine(x + 1, y + 2, x + 5, y - 2);
    } else if (current) {
        APainter->drawPolygon(QPolygon({QPoint(x + 1, y - 4), QPoint(x + 1, y + 4), QPoint(x + 5, y)}));
    } else if (FGrid->RowSelected(ALogicalIndex)) {
        APainter->drawEllipse(QPoint(x + 3, y), 2, 2);
    }
    APainter->restore();
}

TDBGrid::Corner::Corner(TDBGrid* AGrid) : QWidget(AGrid), FGrid(AGrid)
{
    setMouseTracking(true);
}

void TDBGrid::Corner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FGrid->PaintCorner(painter, rect());
}

void TDBGrid::Corner::mousePressEvent(QMouseEvent* AEvent)
{
    // The position is mapped into the grid's coordinates. When CornerMouseDown returns false, the
    // event goes to QWidget's default handling.
    if (!FGrid->CornerMouseDown(mapTo(FGrid, AEvent->position().toPoint())))
        QWidget::mousePressEvent(AEvent);
}

void TDBGrid::Corner::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (!FGrid->CornerMouseUp(mapTo(FGrid, AEvent->position().toPoint())))
        QWidget::mouseReleaseEvent(AEvent);
}

// --- the fixed columns -----------------------------------------------------------------------

TDBGrid::FixedView::FixedView(TDBGrid* AGrid) : QTableView(AGrid), FGrid(AGrid), FTitles(new TitleHeader(AGrid, this))
{
    // The fixed view shares the grid's model and draws through a CellDelegate of the grid, so its
    // cells go through the same DrawCell as the grid's.
    setHorizontalHeader(FTitles);
    setModel(AGrid->FModel);
    setItemDelegate(new CellDelegate(AGrid, this));
    // Focus, scrollbars, selection and editing are all off, and the view's own row header is
    // hidden; its rows follow the grid through SyncRows, and clicks go to the grid.
    verticalHeader()->hide();
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
}

void TDBGrid::FixedView::SyncRows()
{
    // Copies the grid's row offset so the fixed rows scroll with the grid's, and repaints only
    // when the offset changed.
    if (verticalHeader()->offset() != FGrid->verticalHeader()->offset()) {
        verticalHeader()->setOffset(FGrid->verticalHeader()->offset());
        viewport()->update();
    }
}

void TDBGrid::FixedView::updateGeometries()
{
    QTableView::updateGeometries();
    // Resyncing after every geometry update keeps the rows aligned with the grid's after any
    // relayout.
    SyncRows();
}

void TDBGrid::FixedView::mousePressEvent(QMouseEvent* AEvent)
{
    // A fixed cell is never current: a click chooses its row in the grid.
    const int row = rowAt(AEvent->position().toPoint().y());
    // Only a left click on a row counts, and the base handler is never called, so this view never
    // selects anything itself.
    if (row < 0 || AEvent->button() != Qt::LeftButton)
        return;
    FGrid->setFocus(Qt::MouseFocusReason);
    const QModelIndex current = FGrid->currentIndex();
    // Keeps the grid's current column, or when there is none takes the column MoveHome moves to;
    // an invalid result gives -1, which the next line raises to 0.
    const int column = current.isValid() ? current.column() : FGrid->moveCursor(MoveHome, Qt::NoModifier).column();
    FGrid->setCurrentIndex(FGrid->FModel->index(row, std::max(column, 0)));
    FGrid->MultiSelectClick(AEvent->modifiers());
}

void TDBGrid::FixedView::wheelEvent(QWheelEvent* AEvent)
{
    // Wheel events go to the grid's viewport, so scrolling over the fixed columns scrolls the
    // grid.
    QCoreApplication::sendEvent(FGrid->viewport(), AEvent);
}

}  // namespace vt::vcl
