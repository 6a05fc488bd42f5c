#pragma once
// A Qt table model over a data set, for views that play the part of Delphi's data grids. Each
// row is a record (a record being inserted included), each column a visible field; texts come
// from DisplayText (EditRole: Text), headers from DisplayLabel. The model follows the data set
// through a data source: it resets on open, close, refresh and layout changes, reports inserted
// and deleted rows, hears nothing while the data set's controls are disabled and resynchronises
// once when they are enabled. Edits go through Edit, the field's Text and Post.

#include "platform/db/datasource.h"

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>

class QItemSelectionModel;

namespace vt::db {

class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetModel(QObject* parent = nullptr);
    explicit TDataSetModel(TDataSet* dataSet, QObject* parent = nullptr);
    ~TDataSetModel() override;

    TDataSet* DataSet() const;
    // Shows dataSet (nullptr: nothing); the model resets.
    void SetDataSet(TDataSet* dataSet);
    // The field shown in column, or nullptr.
    TField* FieldAt(int column) const;
    // The first column that shows field, or -1 (also for nullptr).
    int ColumnOf(const TField* field) const;
    // Takes the columns again from ShownFields: views hear of new headers and texts, or, when
    // the number of columns changed, a reset.
    void ColumnsChanged();
    // The bookmark of the record in row (empty outside the rows), read without moving the cursor.
    TBookmark RowBookmark(int row) const;
    // The row of the data set's current record, or -1.
    int CurrentRow() const { return FCurrentRow; }
    // Moves the data set's cursor to row (posting a pending edit, as every move does); on a
    // failure OnError hears the error (EAbort excepted), the cursor stays and currentRowChanged
    // tells the view where it is. True when the cursor is on row afterwards.
    bool SetCurrentRow(int row);

    // Rows are being inserted, removed or reset (views must not move the cursor meanwhile).
    bool ChangingRows() const { return FChangingRows; }

    // Hears the errors of edits and moves started from a view (a model cannot throw into Qt's
    // event loop); without it they go to the log.
    std::function<void(const std::exception& error)> OnError;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // EditRole: moves to the row, edits (unless the record is being edited already), sets the
    // field's Text and posts what it started; on an error the edit it started is cancelled.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The data set's cursor is on row now (-1: no record); also sent after every reset.
    void currentRowChanged(int row);

protected:
    // The fields the columns show, one per column (nullptr: a column without a field); read at
    // every reset. The base shows the data set's visible fields in their order.
    virtual QList<TField*> ShownFields() const;

private:
    class Link;
    friend class Link;

    void ResetAll();
    void SyncCurrent(bool force = false);
    void RowsChangedAll();
    void RecordChanged(TField* field);
    void RowInserted(int row);
    void RowDeleted(int row);
    void DataSetChanged();
    void ReportError(const std::exception& error) const;

    std::unique_ptr<TDataSource> FSource;
    std::unique_ptr<Link> FLink;
    QList<TField*> FColumns;
    int FRowCount = 0;
    int FCurrentRow = -1;
    bool FClosing = false;
    bool FChangingRows = false;
};

// Keeps a view's current row and the data set's cursor in step both ways: choosing a row in the
// view moves RecNo, moving the cursor selects the row. It lives as long as the selection model.
class TDataSetSelectionSync : public QObject {
    Q_OBJECT
public:
    // selection must belong to a view whose model is model.
    TDataSetSelectionSync(QItemSelectionModel* selection, TDataSetModel* model);

private:
    void ViewMoved(int row);
    void CursorMoved(int row);

    QItemSelectionModel* FSelection;
    QPointer<TDataSetModel> FModel;
    bool FSyncing = false;
};

}  // namespace vt::db
