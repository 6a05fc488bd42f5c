#pragma once
// The parts of TDBGrid that only the grid sees: its model (the columns' fields over the data
// set's model), the delegate that draws and edits cells, the title and indicator headers, the
// corner cell and the view that shows the fixed columns.

#include "platform/db/datasetmodel.h"
#include "platform/db/datasource.h"
#include "platform/vcl/dbgrid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace vt::vcl {

// Follows the data source: another data set, the same one opened or closed, edit states.
class TDBGrid::Link : public db::TDataLink {
public:
    explicit Link(TDBGrid* AGrid) : FGrid(AGrid) {}

protected:
    void ActiveChanged() override;
    void EditingChanged() override;

private:
    TDBGrid* FGrid;
};

// The data set's model with one column per grid column (its field, or none).
class TDBGrid::GridModel : public db::TDataSetModel {
public:
    explicit GridModel(TDBGrid* AGrid) : db::TDataSetModel(AGrid), FGrid(AGrid) {}

    QVariant headerData(int ASection, Qt::Orientation AOrientation, int ARole) const override;
    QVariant data(const QModelIndex& AIndex, int ARole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

protected:
    QList<db::TField*> ShownFields() const override;

private:
    TDBGrid* FGrid;
};

// Draws every data cell through the grid, and makes the cells' editors (a plain edit, a pick
// list, or an edit with the ellipsis button).
class TDBGrid::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(TDBGrid* AGrid, QObject* AParent) : QStyledItemDelegate(AParent), FGrid(AGrid) {}

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override;
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                          const QModelIndex& AIndex) const override;
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override;
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel, const QModelIndex& AIndex) const override;

private:
    TDBGrid* FGrid;
};

// The title row: captions in the titles' fonts and colours, the sort marker, hot tracking.
class TDBGrid::TitleHeader : public QHeaderView {
public:
    explicit TitleHeader(TDBGrid* AGrid, QWidget* AParent);
    QSize sizeHint() const override;
    // The section under the mouse, or -1.
    int HotSection() const { return FHot; }

protected:
    void paintSection(QPainter* APainter, const QRect& ARect, int ALogicalIndex) const override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

private:
    TDBGrid* FGrid;
    int FHot = -1;
};

// The 11-pixel indicator column: the current record's arrow (edit and insert marks while the
// data set edits or inserts), and a dot on the rows selected with dgMultiSelect.
class TDBGrid::IndicatorHeader : public QHeaderView {
public:
    explicit IndicatorHeader(TDBGrid* AGrid);
    QSize sizeHint() const override { return QSize(11, QHeaderView::sizeHint().height()); }

protected:
    void paintSection(QPainter* APainter, const QRect& ARect, int ALogicalIndex) const override;

private:
    TDBGrid* FGrid;
};

// The top-left cell over the indicator, beside the titles.
class TDBGrid::Corner : public QWidget {
public:
    explicit Corner(TDBGrid* AGrid);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    TDBGrid* FGrid;
};

// Shows the fixed columns at the left of the scrolling ones, in step with the grid's rows. It
// never takes the focus: a click chooses the row in the grid.
class TDBGrid::FixedView : public QTableView {
public:
    explicit FixedView(TDBGrid* AGrid);
    TitleHeader* Titles() const { return FTitles; }
    // Shows the rows the grid shows.
    void SyncRows();

protected:
    void updateGeometries() override;
    void scrollContentsBy(int, int) override {}
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override {}
    void wheelEvent(QWheelEvent* AEvent) override;

private:
    TDBGrid* FGrid;
    TitleHeader* FTitles;
};

}  // namespace vt::vcl
