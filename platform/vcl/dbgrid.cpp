#include "platform/vcl/dbgrid.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/fields.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/application.h"
#include "platform/vcl/column.h"
#include "platform/vcl/messagebox.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace vt::vcl {

// The data-set model with the columns' titles and fonts.
class TDBGrid::GridModel : public db::TDataSetModel {
public:
    explicit GridModel(TDBGrid* grid) : db::TDataSetModel(grid), FGrid(grid) {}

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (const TColumn* column = FGrid->ColumnOfSection(section)) {
                if (role == Qt::DisplayRole)
                    return column->Title()->Caption();
                if (role == Qt::FontRole)
                    return column->Title()->Font();
            }
        }
        return db::TDataSetModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::FontRole)
            if (const TColumn* column = FGrid->ColumnOfSection(index.column()))
                return column->Font();
        return db::TDataSetModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags flags = db::TDataSetModel::flags(index);
        const TColumn* column = FGrid->ColumnOfSection(index.column());
        if (FGrid->ReadOnly() || (column && column->ReadOnly()))
            flags &= ~Qt::ItemIsEditable;
        return flags;
    }

private:
    TDBGrid* FGrid;
};

// Edits a column with a pick list in a drop-down of its values.
class TDBGrid::PickListDelegate : public QStyledItemDelegate {
public:
    explicit PickListDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        const TColumn* column = FGrid->ColumnOfSection(index.column());
        if (!column || column->PickList().isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(column->PickList());
        combo->setMaxVisibleItems(std::max(column->DropDownRows(), 1));
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentText(index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TDBGrid* FGrid;
};

// Follows the data source: another data set, or the same one opened or closed.
class TDBGrid::Link : public db::TDataLink {
public:
    explicit Link(TDBGrid* grid) : FGrid(grid) {}

protected:
    void ActiveChanged() override { FGrid->DataSetChanged(); }

private:
    TDBGrid* FGrid;
};

TDBGrid::TDBGrid(QWidget* AParent)
    : QTableView(AParent), FColumns(new TDBGridColumns(this)), FModel(new GridModel(this)),
      FLink(std::make_unique<Link>(this))
{
    setModel(FModel);
    new db::TDataSetSelectionSync(selectionModel(), FModel);
    setItemDelegate(new PickListDelegate(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    FModel->OnError = [](const std::exception& error) {
        const auto* e = dynamic_cast<const Exception*>(&error);
        MessageBox(e ? e->Message() : QString::fromLocal8Bit(error.what()), Application().Title(),
                   MB_OK | MB_ICONERROR);
    };
    connect(FModel, &QAbstractItemModel::modelReset, this, &TDBGrid::LayoutChanged);
    connect(FModel, &QAbstractItemModel::columnsInserted, this, &TDBGrid::LayoutChanged);
    connect(FModel, &QAbstractItemModel::columnsRemoved, this, &TDBGrid::LayoutChanged);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (FLayingOut)
            return;
        if (TColumn* column = ColumnOfSection(section))
            column->FWidth = size;  // the user's width, kept without laying out again
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (OnTitleClick && (FOptions & dgTitleClick))
            OnTitleClick(*this, ColumnOfSection(section));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this] {
        if (OnDblClick)
            OnDblClick(*this);
    });
    ApplyOptions();
}

TDBGrid::~TDBGrid()
{
    FLink->SetDataSource(nullptr);
}

db::TDataSource* TDBGrid::DataSource() const
{
    return FLink->DataSource();
}

void TDBGrid::SetDataSource(db::TDataSource* AValue)
{
    FLink->SetDataSource(AValue);
    DataSetChanged();
}

void TDBGrid::DataSetChanged()
{
    db::TDataSet* ds = FLink->DataSet();
    if (FModel->DataSet() != ds)
        FModel->SetDataSet(ds);
}

db::TDataSetModel* TDBGrid::Model() const
{
    return FModel;
}

TColumn* TDBGrid::ColumnOfSection(int ASection) const
{
    const db::TField* field = FModel->FieldAt(ASection);
    if (!field)
        return nullptr;
    for (int i = 0; i < FColumns->Count(); ++i) {
        TColumn* column = FColumns->Items(i);
        if (column->FieldName().compare(field->FieldName(), Qt::CaseInsensitive) == 0)
            return column;
    }
    return nullptr;
}

void TDBGrid::LayoutChanged()
{
    if (FLayingOut)
        return;
    FLayingOut = true;
    FColumns->RebuildColumns();
    QHeaderView* header = horizontalHeader();
    const int sections = FModel->columnCount();
    QList<bool> shown(sections, false);
    int visual = 0;
    for (int i = 0; i < FColumns->Count(); ++i) {
        const TColumn* column = FColumns->Items(i);
        const int section = FModel->ColumnOf(column->Field());
        if (section < 0 || shown[section])
            continue;
        shown[section] = true;
        header->setSectionHidden(section, !column->Visible());
        if (header->visualIndex(section) != visual)
            header->moveSection(header->visualIndex(section), visual);
        ++visual;
        header->resizeSection(section, column->Width());
    }
    for (int section = 0; section < sections; ++section)
        if (!shown[section])
            header->setSectionHidden(section, true);
    FLayingOut = false;
    header->viewport()->update();
}

db::TField* TDBGrid::SelectedField() const
{
    return FModel->FieldAt(currentIndex().column());
}

void TDBGrid::SetSelectedField(db::TField* AValue)
{
    const int section = FModel->ColumnOf(AValue);
    if (section < 0)
        return;
    const int row = currentIndex().isValid() ? currentIndex().row() : std::max(FModel->CurrentRow(), 0);
    setCurrentIndex(FModel->index(row, section));
}

int TDBGrid::SelectedIndex() const
{
    const TColumn* column = ColumnOfSection(currentIndex().column());
    return column ? column->Index() : -1;
}

void TDBGrid::SetSelectedIndex(int AValue)
{
    if (const TColumn* column = FColumns->Items(AValue))
        SetSelectedField(column->Field());
}

void TDBGrid::SetOptions(int AValue)
{
    FOptions = AValue;
    ApplyOptions();
}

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
    horizontalHeader()->setFont(AValue);
    LayoutChanged();
}

void TDBGrid::ApplyOptions()
{
    horizontalHeader()->setVisible(FOptions & dgTitles);
    verticalHeader()->setVisible(FOptions & dgIndicator);
    setShowGrid(FOptions & (dgColLines | dgRowLines));
    setSelectionBehavior(FOptions & dgRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(FOptions & dgMultiSelect ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    setEditTriggers((FOptions & dgEditing) && !FReadOnly
                        ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed
                        : QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionsClickable(FOptions & dgTitleClick);
    horizontalHeader()->setSectionResizeMode(FOptions & dgColumnResize ? QHeaderView::Interactive
                                                                       : QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
}

}  // namespace vt::vcl
