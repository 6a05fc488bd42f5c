/*
 * Presents a TDataSet as a Qt table model. A private TDataLink forwards data set events to the
 * model, which keeps its own list of visible fields as columns and its own row count. It either
 * resets fully or emits row insert, remove and dataChanged signals. Cells are read by positioning
 * a TRowReader on the row and asking the field for its text, and edits move the cursor, then run
 * Edit, SetText and Post. TDataSetSelectionSync keeps a selection model's current row and the data
 * set's cursor in step both ways; FSyncing stops each side from echoing the other.
 */
#include "platform/db/datasetmodel.h"

#include "platform/rtl/exception.h"

#include <QItemSelectionModel>
#include <QtDebug>

namespace vt::db {

class TDataSetModel::Link : public TDataLink {
public:
    explicit Link(TDataSetModel& model) : FModel(model) {}

protected:
    // Activation, layout changes and row resets all rebuild columns and row count from scratch.
    void ActiveChanged() override { FModel.ResetAll(); }
    void LayoutChanged() override { FModel.ResetAll(); }
    void DataSetChanged() override { FModel.DataSetChanged(); }
    void DataSetScrolled(int) override { FModel.SyncCurrent(); }
    void RecordChanged(TField* field) override { FModel.RecordChanged(field); }
    // A change of editing state has no single field, so the whole current row is repainted.
    void EditingChanged() override { FModel.RecordChanged(nullptr); }
    void RowInserted(int row) override { FModel.RowInserted(row); }
    void RowDeleted(int row) override { FModel.RowDeleted(row); }
    void RowsReset() override { FModel.ResetAll(); }

private:
    TDataSetModel& FModel;
};

TDataSetModel::TDataSetModel(QObject* parent) : TDataSetModel(nullptr, parent) {}

TDataSetModel::TDataSetModel(TDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), FSource(std::make_unique<TDataSource>()),
      FLink(std::make_unique<Link>(*this))
{
    FLink->SetDataSource(FSource.get());
    SetDataSet(dataSet);
}

TDataSetModel::~TDataSetModel()
{
    // Views hear of the model's end from Qt; no reset while it goes.
    FClosing = true;
    // Detaching the link stops further data set events from reaching the model while it is being
    // destroyed.
    FLink->SetDataSource(nullptr);
}

TDataSet* TDataSetModel::DataSet() const
{
    return FSource->DataSet();
}

void TDataSetModel::SetDataSet(TDataSet* dataSet)
{
    const bool wasActive = FLink->Active();
    FSource->SetDataSet(dataSet);
    // A change of data set between two open ones (or two closed ones) is no change of state.
    if (wasActive == FLink->Active())
        ResetAll();
}

TField* TDataSetModel::FieldAt(int column) const
{
    // An out-of-range column yields nullptr, which data, setData, headerData and flags treat as no
    // cell.
    return column >= 0 && column < FColumns.size() ? FColumns[column] : nullptr;
}

int TDataSetModel::ColumnOf(const TField* field) const
{
    if (!field)
        return -1;
    for (int i = 0; i < FColumns.size(); ++i) {
        if (FColumns[i] == field)
            return i;
    }
    return -1;
}

void TDataSetModel::ResetAll()
{
    if (FClosing)
        return;
    // FChangingRows tells TDataSetSelectionSync to ignore the view's current-row moves during the
    // reset.
    FChangingRows = true;
    beginResetModel();
    FColumns.clear();
    FRowCount = 0;
    TDataSet* dataSet = DataSet();
    if (FLink->Active() && dataSet) {
        FColumns = ShownFields();
        FRowCount = dataSet->RowCount();
    }
    endResetModel();
    FChangingRows = false;
    // Forced because views lose their current index on reset, even when the cursor row is
    // unchanged.
    SyncCurrent(true);
}

QList<TField*> TDataSetModel::ShownFields() const
{
    QList<TField*> fields;
    if (TDataSet* dataSet = DataSet()) {
        for (TField* field : dataSet->Fields()) {
            if (field->Visible())
                fields.append(field);
        }
    }
    return fields;
}

void TDataSetModel::ColumnsChanged()
{
    if (FClosing)
        return;
    TDataSet* dataSet = DataSet();
    const QList<TField*> fields = FLink->Active() && dataSet ? ShownFields() : QList<TField*>();
    // Qt needs column insert or remove notifications when the count changes, so a different count
    // resets. With the same count the new fields simply take the old places, and headers and cells
    // are repainted.
    if (fields.size() != FColumns.size()) {
        ResetAll();
        return;
    }
    FColumns = fields;
    if (!FColumns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(FColumns.size()) - 1);
    RowsChangedAll();
}

TBookmark TDataSetModel::RowBookmark(int row) const
{
    TDataSet* dataSet = DataSet();
    if (!dataSet || !FLink->Active() || row < 0 || row >= FRowCount || row >= dataSet->RowCount())
        return TBookmark();
    // The reader keeps the data set positioned on the row while the bookmark is taken.
    TDataSet::TRowReader reader(*dataSet, row);
    return dataSet->GetBookmark();
}

void TDataSetModel::SyncCurrent(bool force)
{
    TDataSet* dataSet = DataSet();
    const int row = FLink->Active() && dataSet ? dataSet->CurrentRow() : -1;
    if (row == FCurrentRow && !force)
        return;
    FCurrentRow = row;
    emit currentRowChanged(row);
}

void TDataSetModel::RowsChangedAll()
{
    if (FRowCount > 0 && !FColumns.isEmpty())
        emit dataChanged(index(0, 0), index(FRowCount - 1, int(FColumns.size()) - 1));
}

void TDataSetModel::DataSetChanged()
{
    TDataSet* dataSet = DataSet();
    // A different row count means rows came or went without row events, so the model resets.
    if (dataSet && dataSet->RowCount() != FRowCount) {
        ResetAll();
        return;
    }
    RowsChangedAll();
    SyncCurrent();
}

void TDataSetModel::RecordChanged(TField* field)
{
    TDataSet* dataSet = DataSet();
    const int row = dataSet ? dataSet->CurrentRow() : -1;
    // A shown field repaints one cell, and a missing field repaints the whole current row.
    if (row >= 0 && row < FRowCount && !FColumns.isEmpty()) {
        const int column = field ? ColumnOf(field) : -1;
        if (field && column < 0) {
            // A hidden field may feed calculated ones: repaint the row.
            emit dataChanged(index(row, 0), index(row, int(FColumns.size()) - 1));
        } else if (column >= 0) {
            emit dataChanged(index(row, column), index(row, column));
        } else {
            emit dataChanged(index(row, 0), index(row, int(FColumns.size()) - 1));
        }
    }
    SyncCurrent();
}

void TDataSetModel::RowInserted(int row)
{
    // row == FRowCount is allowed and means appending; anything outside that range resets.
    if (row < 0 || row > FRowCount) {
        ResetAll();
        return;
    }
    FChangingRows = true;
    beginInsertRows(QModelIndex(), row, row);
    ++FRowCount;
    // Views move their current row down with the rows after it; the cursor is told afresh.
    if (FCurrentRow >= row)
        ++FCurrentRow;
    endInsertRows();
    FChangingRows = false;
}

void TDataSetModel::RowDeleted(int row)
{
    if (row < 0 || row >= FRowCount) {
        ResetAll();
        return;
    }
    FChangingRows = true;
    beginRemoveRows(QModelIndex(), row, row);
    --FRowCount;
    if (FCurrentRow > row)
        --FCurrentRow;
    else if (FCurrentRow == row)
        FCurrentRow = -1;
    endRemoveRows();
    FChangingRows = false;
}

int TDataSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FRowCount;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    TDataSet* dataSet = DataSet();
    TField* field = index.isValid() ? FieldAt(index.column()) : nullptr;
    // Both counts are checked because the model's count can trail the data set's during a change.
    if (!field || !dataSet || !FLink->Active() || index.row() >= FRowCount ||
        index.row() >= dataSet->RowCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        try {
            TDataSet::TRowReader reader(*dataSet, index.row());
            return role == Qt::DisplayRole ? field->DisplayText() : field->Text();
        } catch (const std::exception& e) {
            // A failing read shows an empty cell; aborts are silent and other errors are logged.
            if (!IsAbort(e))
                qWarning().noquote() << "vt::db::TDataSetModel:" << ExceptionMessage(e);
            return QVariant();
        }
    case Qt::TextAlignmentRole:
        switch (field->Alignment()) {
        case taRightJustify: return int(Qt::AlignRight | Qt::AlignVCenter);
        case taCenter: return int(Qt::AlignCenter);
        default: return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return QVariant();
    }
}

bool TDataSetModel::SetCurrentRow(int row)
{
    TDataSet* dataSet = DataSet();
    if (!dataSet || !FLink->Active() || row < 0)
        return false;
    // The return value says whether the cursor ends on the requested row.
    if (row == dataSet->CurrentRow())
        return true;
    try {
        const bool inserting = dataSet->State() == dsInsert;
        const int insertedAt = dataSet->CurrentRow();
        const int before = dataSet->RowCount();
        // Posts or cancels a pending edit before moving. Example: an untouched insert at row 2
        // while row 5 is clicked is cancelled, the rows after it move up, and the target becomes
        // row 4.
        dataSet->CheckBrowseMode();
        // An untouched new record goes away when the cursor leaves it; the rows after it move up.
        if (inserting && dataSet->RowCount() < before && row > insertedAt)
            --row;
        // SetRecNo counts from 1.
        dataSet->SetRecNo(row + 1);
    } catch (const std::exception& e) {
        ReportError(e);
    }
    // When the cursor ended elsewhere, the signal is forced so the view goes back to the cursor's
    // row.
    SyncCurrent(dataSet->CurrentRow() != row);
    return dataSet->CurrentRow() == row;
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TDataSet* dataSet = DataSet();
    TField* field = index.isValid() ? FieldAt(index.column()) : nullptr;
    if (role != Qt::EditRole || !field || !dataSet || !FLink->Active() || index.row() >= FRowCount)
        return false;
    if (!SetCurrentRow(index.row()))
        return false;
    bool started = false;
    try {
        // Only an edit this call started is posted or cancelled here; an edit already in progress
        // is left open.
        if (dataSet->State() != dsEdit && dataSet->State() != dsInsert) {
            dataSet->Edit();
            started = true;
        }
        field->SetText(value.toString());
        if (started)
            dataSet->Post();
        return true;
    } catch (const std::exception& e) {
        ReportError(e);
        if (started && (dataSet->State() == dsEdit || dataSet->State() == dsInsert)) {
            try {
                dataSet->Cancel();
            } catch (const std::exception& cancelError) {
                ReportError(cancelError);
            }
        }
        return false;
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        TField* field = FieldAt(section);
        if (!field)
            return QVariant();
        if (role == Qt::DisplayRole)
            return field->DisplayLabel();
        return QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const
{
    TField* field = index.isValid() ? FieldAt(index.column()) : nullptr;
    if (!field)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Cells are editable only where the field allows changes.
    if (field->CanModify())
        result |= Qt::ItemIsEditable;
    return result;
}

void TDataSetModel::ReportError(const std::exception& error) const
{
    // Aborts are never reported.
    if (IsAbort(error))
        return;
    if (OnError)
        OnError(error);
    else
        qWarning().noquote() << "vt::db::TDataSetModel:" << ExceptionMessage(error);
}

// --- TDataSetSelectionSync -------------------------------------------------------------------

TDataSetSelectionSync::TDataSetSelectionSync(QItemSelectionModel* selection, TDataSetModel* model)
    : QObject(selection), FSelection(selection), FModel(model)
{
    // Parented to the selection model, so it goes with it; moves to an invalid index are ignored.
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    ViewMoved(current.row());
            });
    connect(model, &TDataSetModel::currentRowChanged, this,
            [this](int row) { CursorMoved(row); });
    // Brings the view to the cursor's row once at the start.
    CursorMoved(model->CurrentRow());
}

void TDataSetSelectionSync::ViewMoved(int row)
{
    // A view picks another current row while rows go: the data set, in the middle of the
    // change, tells where its cursor is once it is done.
    if (FSyncing || !FModel || FModel->ChangingRows())
        return;
    FSyncing = true;
    const bool moved = FModel->SetCurrentRow(row);
    FSyncing = false;
    if (!moved)
        CursorMoved(FModel->CurrentRow());
}

void TDataSetSelectionSync::CursorMoved(int row)
{
    if (FSyncing || !FModel)
        return;
    FSyncing = true;
    // A cursor outside the model's rows clears the view's current index.
    if (row < 0 || row >= FModel->rowCount()) {
        FSelection->clearCurrentIndex();
    } else {
        // The current column is kept, clamped to the columns that exist, and the whole row is
        // selected.
        const int column = std::max(0, FSelection->currentIndex().column());
        FSelection->setCurrentIndex(FModel->index(row, std::min(column, FModel->columnCount() - 1)),
                                    QItemSelectionModel::ClearAndSelect |
                                        QItemSelectionModel::Rows);
    }
    FSyncing = false;
}

}  // namespace vt::db
