#pragma once
// Delphi's TDataSource and data links: what data-aware controls hear of a data set. A data source
// passes the data set's events to its links and raises its own OnDataChange, OnStateChange and
// OnUpdateData; a field data link follows one field for an editor.

#include "platform/db/dataset.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace vt::db {

class TDataLink;

class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Attaches to dataSet (nullptr detaches); the links hear the change of state.
    void SetDataSet(TDataSet* dataSet);
    // A disabled source passes nothing on and reads as inactive.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Controls may put the data set into edit state (the default).
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool autoEdit) { FAutoEdit = autoEdit; }
    // The data set's state, or dsInactive when disabled or without a data set.
    TDataSetState State() const { return FState; }
    // Edits the data set when AutoEdit is set and it browses.
    void Edit();
    // True when this source shows dataSet.
    bool IsLinkedTo(const TDataSet* dataSet) const { return dataSet && dataSet == FDataSet; }

    // A field (the field) or the record (nullptr) changed, or the cursor moved.
    std::function<void(TDataSource& sender, TField* field)> OnDataChange;
    // The state changed.
    std::function<void(TDataSource& sender)> OnStateChange;
    // The record is about to be posted: controls write their pending text now.
    std::function<void(TDataSource& sender)> OnUpdateData;

    // Receives an event of the data set (called by TDataSet).
    void DataEvent(TDataEvent event, TField* field, int row);

private:
    friend class TDataLink;
    void AddDataLink(TDataLink* link);
    void RemoveDataLink(TDataLink* link);
    void NotifyLinks(TDataEvent event, TField* field, int row);
    void UpdateState();

    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
    TDataSetState FState = dsInactive;
    QList<TDataLink*> FDataLinks;
};

// Delphi's TDataLink: a listener of a data source. Subclasses override the notifications.
class TDataLink {
public:
    TDataLink();
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);
    // The data source's data set, or nullptr.
    TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    // The data set is open and the source enabled.
    bool Active() const { return FActive; }
    // The data set edits or inserts and the link is not read-only.
    bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    // Asks the data source to edit (AutoEdit); true when the data set now edits.
    bool Edit();
    // Lets the link write its pending value (UpdateData) without hearing its own change.
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void CheckBrowseMode() {}
    // The records changed as a whole (after post, cancel, delete, refresh, EnableControls).
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int distance) { DataSetChanged(); }
    virtual void EditingChanged() {}
    // The data set asks the control of field to take the focus.
    virtual void FocusControl(TField* field) {}
    virtual void LayoutChanged() { DataSetChanged(); }
    // A field (field) or the whole current record (nullptr) changed.
    virtual void RecordChanged(TField* field) {}
    virtual void UpdateData() {}
    // Row events for item views: a row inserted or deleted at a position, all rows replaced.
    // A DataSetChanged follows each, so links that do not count rows may ignore them.
    virtual void RowInserted(int row) {}
    virtual void RowDeleted(int row) {}
    virtual void RowsReset() {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField* field, int row);
    void UpdateState();
    void SetEditing(bool editing);

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
};

// Delphi's TFieldDataLink: follows one field of the data source's data set for an editor.
class TFieldDataLink : public TDataLink {
public:
    const QString& FieldName() const { return FFieldName; }
    // Names the field; it is looked up while the data set is open (nullptr when it has none).
    void SetFieldName(const QString& name);
    TField* Field() const { return FField; }
    // The field can be written through this link.
    bool CanModify() const;
    // Editing through this link: the data set edits and the field can be written.
    bool Editing() const { return FFieldEditing; }
    // Puts the data set into edit (AutoEdit); true when the link now edits.
    bool Edit();
    // The editor's text differs from the field: OnUpdateData runs before the next post.
    void Modified() { FModified = true; }
    // Drops the editor's change: OnDataChange re-reads the field.
    void Reset() { RecordChanged(nullptr); }
    bool IsModified() const { return FModified; }

    std::function<void(TFieldDataLink& sender)> OnDataChange;
    std::function<void(TFieldDataLink& sender)> OnEditingChange;
    std::function<void(TFieldDataLink& sender)> OnUpdateData;
    std::function<void(TFieldDataLink& sender)> OnActiveChange;
    // The data set asks the editor of the field to take the focus (a Required field was empty).
    std::function<void(TFieldDataLink& sender)> OnFocusControl;

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void FocusControl(TField* field) override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void UpdateData() override;

private:
    void UpdateField();
    void SetField(TField* field);
    void SetFieldEditing(bool editing);

    QString FFieldName;
    TTrackedPtr<TField> FField;
    bool FFieldEditing = false;
    bool FModified = false;
};

}  // namespace vt::db
