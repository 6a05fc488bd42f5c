#pragma once
// Delphi's TDataSet: a cursor over records held whole in memory, with the states, events, fields,
// bookmarks, searches and cached updates of Delphi's data sets. The rows come from a subclass
// (FetchRows at open, straight from the driver into a compact store of the records' values);
// posts and deletes reach a store through InternalApplyRow at once, or through ApplyUpdates when
// updates are cached. A data set without a store keeps its changes in memory only. Locate and
// Lookup find records through indexes that give what a scan of the records would give.
//
// Events are single replaceable slots: code that takes one over keeps the old handler, puts its
// own and calls the old one from it. EAbort raised in a Before event stops the operation; it
// leaves the data set as it was and reaches the caller, whose dispatcher ignores it.
//
// A data set, its fields, data sources and models belong to the thread that made them (the main
// thread in the program); nothing here locks.

#include "platform/db/dbtextcodec.h"
#include "platform/db/dbtypes.h"
#include "platform/db/fields.h"
#include "platform/rtl/variant.h"

#include <QByteArray>
#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace vt::db {

class TDataSource;
class TDataSet;
enum TStoreKind : quint8;

// Delphi's TDataSetState, in its order.
enum TDataSetState {
    dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue,
    dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening
};

// Delphi's TDataEvent, in its order, then the row events this layer adds for item views
// (a row inserted or deleted at a position, and all rows replaced).
enum TDataEvent {
    deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange,
    deUpdateRecord, deUpdateState, deCheckBrowseMode, dePropertyChange, deFieldListChange,
    deFocusControl, deParentScroll, deConnectChange, deReconcileError, deDisabledStateChange,
    deRowInserted, deRowDeleted, deRowsReset
};

// Delphi's TLocateOption.
enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)

// Delphi's TDataAction: what an error event decides.
enum TDataAction { daFail, daAbort, daRetry };
// Delphi's TUpdateStatus of a cached record.
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
// Delphi's TUpdateKind.
enum TUpdateKind { ukModify, ukInsert, ukDelete };
// Delphi's TUpdateAction: what OnUpdateError decides for a change that could not be applied.
enum TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied };

// A position in a data set (Delphi's TBookmark); empty is Delphi's nil. It names a record, not
// a row number, so it stays good while other records come and go.
using TBookmark = QByteArray;

using TDataSetNotifyEvent = std::function<void(TDataSet& dataSet)>;
using TDataSetErrorEvent =
    std::function<void(TDataSet& dataSet, EDatabaseError& error, TDataAction& action)>;
using TUpdateErrorEvent = std::function<void(TDataSet& dataSet, EDatabaseError& error,
                                             TUpdateKind kind, TUpdateAction& action)>;

// One record on its way to the store: its values before and after the change, in the form a
// statement binds (TField::ToDriver). A store may put values it made (a generated key) back.
class TApplyRow {
public:
    TUpdateKind Kind() const { return FKind; }
    // The value as fetched (or last applied); null for an inserted record.
    QVariant OldValue(const TField& field) const;
    // The value to write; null for a deleted record.
    QVariant NewValue(const TField& field) const;
    // Replaces the value the record keeps (driverValue in the driver's form).
    void SetNewValue(const TField& field, const QVariant& driverValue);

private:
    friend class TDataSet;
    TApplyRow(TUpdateKind kind, const QVariantList* oldValues, QVariantList* newValues)
        : FKind(kind), FOld(oldValues), FNew(newValues)
    {
    }
    TUpdateKind FKind;
    const QVariantList* FOld;
    QVariantList* FNew;
};

class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    // The Delphi class name ("TDataSet", "TADMemTable", ...), as the class registry knows it.
    QString ClassName() const;
    // True when the class is the named one or derives from it (name compared without case).
    bool InheritsFrom(const QString& className) const;
    // The component name (the object name); errors of a named data set start with it.
    QString Name() const { return objectName(); }
    void SetName(const QString& name) { setObjectName(name); }
    // A number the program keeps with the data set (Delphi's Tag).
    qintptr Tag() const { return FTag; }
    void SetTag(qintptr tag) { FTag = tag; }

    // --- state --------------------------------------------------------------------------------
    // The state (dsCalcFields only while calculated fields are computed).
    TDataSetState State() const { return FState; }
    // The data set is open.
    bool Active() const { return FState != dsInactive; }
    // Opens or closes; Open and Close come here, so a subclass that adds to opening or closing
    // overrides this.
    virtual void SetActive(bool active);
    // BeforeOpen, fetch, fields, AfterOpen and (with records) AfterScroll; the data set stays
    // closed when fetching or binding the fields fails.
    void Open();
    // BeforeClose, close (an unposted edit is dropped, default fields go), AfterClose.
    void Close();
    // Fetches the records again and keeps the position (the same key when the fields have
    // pfInKey, else the same number); raises EDatabaseError while cached updates are pending.
    void Refresh();
    // A field of the record being edited has changed since Edit, Insert or Append.
    bool Modified() const { return FModified; }
    // The data set can be changed: open and not read-only.
    virtual bool CanModify() const { return !FReadOnly; }
    // The character set the text of a binary value is read and written in (a blob's AsString),
    // as the Windows program's AnsiString took it: the connection's; UTF-8 by default.
    virtual TDbTextCodec BinaryTextCodec() const { return TDbTextCodec(); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    // Calculated fields follow each change of a field while editing (the default).
    bool AutoCalcFields() const { return FAutoCalcFields; }
    void SetAutoCalcFields(bool value) { FAutoCalcFields = value; }

    // --- cursor -------------------------------------------------------------------------------
    // Each move first posts an edit that changed something (or cancels one that did not).
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Moves up to distance records; returns how many it moved. Eof/Bof are set when it hits
    // the end/beginning.
    int MoveBy(int distance);
    // At the first record after First, a failed move back or open; always when empty.
    bool Bof() const { return FBof; }
    // A move forward found no more records (after Last too); always when empty.
    bool Eof() const { return FEof; }
    // 1-based number of the current record (inside a TRowReader, the read record's, as a grid's
    // drawing sees it); 0 when empty, -1 when closed.
    int RecNo() const;
    // Moves to record n (1-based); a number outside 1..RecordCount is ignored.
    void SetRecNo(int n);
    // The records held, without one being inserted; 0 when closed.
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    // For views: the rows held including a record being inserted, and the current one's
    // position among them (-1 when there is none).
    int RowCount() const { return int(FOrder.size()); }
    int CurrentRow() const { return FOrder.empty() ? -1 : FCurrent; }

    // --- bookmarks ----------------------------------------------------------------------------
    // The current record's bookmark (inside a TRowReader, the read record's); empty when closed
    // or empty.
    TBookmark GetBookmark() const;
    TBookmark Bookmark() const { return GetBookmark(); }
    // Moves to the record; an empty bookmark does nothing; one whose record is gone raises
    // EDatabaseError "Record not found".
    void GotoBookmark(const TBookmark& bookmark);
    void SetBookmark(const TBookmark& bookmark) { GotoBookmark(bookmark); }
    // The bookmark's record is still held.
    bool BookmarkValid(const TBookmark& bookmark) const;
    // -1, 0 or 1 by the records' order; empty bookmarks come first.
    int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;

    // --- editing ------------------------------------------------------------------------------
    // Appends / inserts (before the current record) a new record: BeforeInsert, BeforeScroll,
    // OnNewRecord, AfterInsert, AfterScroll; the record is not Modified by OnNewRecord.
    void Append();
    void Insert();
    // Edits the current record (an empty data set starts an insert): BeforeEdit, AfterEdit.
    void Edit();
    // Writes the edited record: BeforePost, the Required check and the store (both through
    // OnPostError), AfterPost.
    void Post();
    // Drops the edit: BeforeCancel, AfterCancel.
    void Cancel();
    // Deletes the current record (cancels an insert): BeforeDelete, BeforeScroll, the store
    // (through OnDeleteError), AfterDelete, AfterScroll. Raises on an empty data set.
    void Delete();
    // Posts a changed edit, cancels an unchanged one.
    void CheckBrowseMode();
    // Lets the controls put their pending text into the fields (raises when not editing).
    void UpdateRecord();
    // Sets every field of the record being edited to null.
    void ClearFields();
    // Append or Insert, then the values into the fields in order (Unassigned leaves one as it
    // is), then Post.
    void AppendRecord(const QList<Variant>& values);
    void InsertRecord(const QList<Variant>& values);

    // --- searching ----------------------------------------------------------------------------
    // Moves to the first record whose fields (names separated by ";") hold keyValues (a value,
    // or an array with one value per field); false, without moving, when there is none.
    bool Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options = {});
    // The resultFields value(s) of the first record whose keyFields hold keyValues (an array
    // when several result fields are named), Null when there is none; the cursor stays.
    Variant Lookup(const QString& keyFields, const Variant& keyValues, const QString& resultFields);

    // --- controls -----------------------------------------------------------------------------
    // Nesting counter: while above zero the controls hear nothing; the last EnableControls
    // resynchronises them once.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // --- fields -------------------------------------------------------------------------------
    // The fields in order (Delphi's Fields[i]); the data set owns them.
    TFields& Fields() { return FFields; }
    const TFields& Fields() const { return FFields; }
    int FieldCount() const { return FFields.Count(); }
    // The field of that name; raises EDatabaseError "Field 'X' not found".
    TField* FieldByName(const QString& fieldName) const;
    TField* FindField(const QString& fieldName) const { return FFields.FindField(fieldName); }
    // The value of one field, or an array of the values of several ("A;B").
    Variant FieldValues(const QString& fieldNames) const;
    void SetFieldValues(const QString& fieldNames, const Variant& values);
    // The names of the fields in order.
    QStringList GetFieldNames() const;
    // The column definitions: from the store at open, or set before open (memory tables).
    TFieldDefs& FieldDefs() { return FFieldDefs; }
    const TFieldDefs& FieldDefs() const { return FFieldDefs; }
    // The fields were made at open from the definitions (and go at close).
    bool DefaultFields() const { return FDefaultFields; }
    // Adds a field (persistent from now on) at the end / at index; the data set must be closed.
    // Raises EDatabaseError "Duplicate field name 'X'" for a name in use.
    TField* AddField(std::unique_ptr<TField> field);
    TField* InsertField(int index, std::unique_ptr<TField> field);
    // Takes a field out of the data set and hands it over; the data set must be closed.
    std::unique_ptr<TField> RemoveField(TField* field);
    // Puts replacement in the place of old, which is destroyed; the data set must be closed.
    // No property is carried over (see TField::AssignProperties).
    TField* ReplaceField(TField* old, std::unique_ptr<TField> replacement);

    // --- cached updates -----------------------------------------------------------------------
    // Posts and deletes stay in memory until ApplyUpdates.
    bool CachedUpdates() const { return FCachedUpdates; }
    // Raises EDatabaseError when switched off while updates are pending.
    void SetCachedUpdates(bool value);
    // Some change waits for ApplyUpdates.
    bool UpdatesPending() const;
    // Writes the pending changes to the store in the order they were made; a change that fails
    // goes through OnUpdateError and stays pending. Stops when more than maxErrors fail (-1: no
    // limit) or an error event answers uaAbort. Returns the number of failed changes.
    virtual int ApplyUpdates(int maxErrors = -1);
    // Forgets the cache: the records keep their current values as unchanged ones.
    void CommitUpdates();
    // Undoes every pending change.
    void CancelUpdates();
    // The cache status of the current record.
    TUpdateStatus UpdateStatus() const;

    // --- data sources (used by TDataSource) ---------------------------------------------------
    // Tells the data sources of an event (unless controls are disabled); field names the field of
    // deFieldChange and deFocusControl, row the position of the row events.
    void DataEvent(TDataEvent event, TField* field = nullptr, int row = -1);

    // --- events -------------------------------------------------------------------------------
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    TUpdateErrorEvent OnUpdateError;

    // For views: the fields (and GetBookmark) read record row (0-based among RowCount) instead of
    // the current one until the returned guard ends; no event fires and the cursor stays.
    class TRowReader {
    public:
        TRowReader(const TDataSet& dataSet, int row);
        ~TRowReader();
        TRowReader(const TRowReader&) = delete;
        TRowReader& operator=(const TRowReader&) = delete;

    private:
        const TDataSet& FDataSet;
        int FSaved;
    };

protected:
    // The steps that fire the events of the same name; a subclass that adds to a step overrides
    // it and calls the base, which runs the handler.
    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();

    // The records of the data set at open and refresh, as a result read whole: their columns and
    // rows. The base gives none (a data set with field definitions and no store).
    virtual TDbResult InternalFetch();
    // The records at open and refresh, handed to sink as they are read (the columns first);
    // the base hands over what InternalFetch gives.
    virtual void FetchRows(IDbRowSink& sink);
    // Puts the records just fetched (at open and refresh) in the order the data set shows them,
    // through SortRows; the base keeps the fetched order.
    virtual void OrderFetched() {}
    // The columns alone, for FieldDefs.Update on a closed data set; the base fetches until the
    // columns are known.
    virtual QList<TDbColumn> InternalDescribe();
    // Readies the current record for Edit (a store may lock or re-read it); raising
    // EDatabaseError goes through OnEditError. The base does nothing.
    virtual void InternalEdit() {}
    // Writes one change to the store; raises EDatabaseError when the store refuses it. The base
    // has no store and accepts every change.
    virtual void InternalApplyRow(TApplyRow& row);
    // Whether Refresh fetches again (true) or keeps the held records (a memory table).
    virtual bool RefreshFetches() const { return true; }
    // Whether ApplyUpdates takes the changes it wrote out of the cache (true, the base) or leaves
    // them pending until CommitUpdates.
    virtual bool AutoCommitUpdates() const { return true; }
    // Takes the field definitions from the fetched columns; without columns it keeps those set
    // (or, when there are none, describes the data fields).
    virtual void InitFieldDefs(const TDbResult& result);
    // Replaces (or, with append, extends) the held records with rows of values in the fields'
    // stored form, one value per data field in field order, without events per record or the
    // cache (for memory tables and copies); the data set must be open. Cancels an edit first.
    void LoadRows(const QList<QVariantList>& rows, bool append = false);
    // Drops every record and the cache; the data set stays open.
    void ClearRows();
    // Puts the held records in the order less gives; less compares two records' stored values of
    // the data fields at dataIndexes (FieldNo() - 1), in that order. Equal records keep their
    // order. The current record stays current; an edit is posted first. Views are told that
    // every row changed. Called from OrderFetched it only sorts.
    void SortRows(const QList<int>& dataIndexes,
                  const std::function<bool(const QVariantList& a, const QVariantList& b)>& less);

private:
    friend class TField;
    friend class TFields;
    friend class TFieldDefs;
    friend class TDataSource;
    friend class TFieldDef;
    struct TRecords;
    class TFetch;

    // Field access, for TField.
    QVariant GetFieldData(const TField& field) const;
    void SetFieldData(TField& field, const QVariant& stored);
    QVariant GetOldFieldData(const TField& field) const;
    void CheckInactive() const;
    void CheckActive() const;
    [[noreturn]] void Error(const QString& message) const;

    void SetState(TDataSetState state);
    void DoOpen(bool fetch);
    void MakeDefaultFields();
    void BindFields();
    void UnbindFields();
    void DestroyDefaultFields();
    void UpdateFieldDefs();
    TField* AttachField(int index, std::unique_ptr<TField> field);
    // A field of the data set is being destroyed on its own (freed from a script): the data set
    // closes, as the class library's does, and lets go of the field.
    void FieldDestroyed(TField* field) noexcept;
    void MoveField(TField* field, int index);
    void CheckCanModify() const;
    void SetFields(const QList<Variant>& values);
    void FireEvent(const TDataSetNotifyEvent& event);
    void CheckOperation(const std::function<void()>& operation, const TDataSetErrorEvent& onError);
    void BeginInsertAppend(bool append);
    void InternalPost();
    void InternalDelete();
    void EndEdit();
    void CheckRequiredFields();
    void RemoveRowAt(int index);

    // Records: a slot of the store per record, FOrder giving the position of each.
    std::vector<TStoreKind> StoreKinds() const;
    void SetRecords(std::unique_ptr<TRecords> records);
    std::unique_ptr<TRecords> NewRecords() const;
    qint64 CurrentSlot() const;
    // The record the fields read: the one being calculated, a view's row, or the current one.
    qint64 ReadSlot() const;
    // A data value of a record: the edit's when the record is being edited.
    QVariant DataValue(quint32 slot, int dataIndex) const;
    // Writes a record's values to the store (only those that differ).
    void WriteRecord(quint32 slot, const QVariantList& values);
    // The order of the records changed: positions and search indexes built on it go.
    void RowsChanged();
    int PositionOf(quint32 slot) const;
    int IndexOfId(quint64 id) const;
    void RedirectSuccessor(qint64 from, qint64 to);

    void EnsureCalculated(quint32 slot) const;
    void CalculateRow(quint32 slot) const;
    void InvalidateCalcs() const;

    QList<TField*> FieldsOf(const QString& names) const;
    // The record the fields read matches the keys.
    bool RowMatches(const QList<TField*>& fields, const QList<Variant>& keys,
                    TLocateOptions options) const;
    int FindRow(const QString& keyFields, const Variant& keyValues, TLocateOptions options) const;
    int ScanRows(const QList<TField*>& fields, const QList<Variant>& keys, TLocateOptions options) const;
    void NotifySources(TDataEvent event, TField* field, int row);
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    void SetLookupValue(TField& field, const QVariant& stored);

    TDataSetState FState = dsInactive;
    qintptr FTag = 0;
    bool FReadOnly = false;
    bool FAutoCalcFields = true;
    bool FModified = false;
    bool FBof = true;
    bool FEof = true;
    bool FDefaultFields = false;
    bool FCachedUpdates = false;
    // Open or Refresh is filling the records (SortRows only sorts).
    bool FFetching = false;
    TFields FFields;
    TFieldDefs FFieldDefs;
    int FDataFieldCount = 0;
    int FCalcFieldCount = 0;

    // The slot of each record held, in the order the data set shows them (the record being
    // inserted included); the values, the cache and the indexes are in FRecords.
    std::vector<quint32> FOrder;
    std::unique_ptr<TRecords> FRecords;
    // The bookmark the next store's first slot gets.
    quint64 FNextId = 1;
    int FCurrent = 0;
    quint64 FNextChange = 1;

    // The edit in progress: the record's slot (-1 for none) and the values being edited, which
    // reach the store at Post; and for Insert/Append the row the cursor left (for Cancel).
    qint64 FEditSlot = -1;
    QVariantList FEditValues;
    int FInsertReturnRow = 0;
    // Which record the fields read: -1 for the current one.
    mutable int FReadRow = -1;
    // The record whose calculated fields are being computed (-1 for none).
    mutable qint64 FCalcSlot = -1;
    mutable quint64 FCalcGeneration = 1;

    int FDisableCount = 0;
    TDataSetState FDisableState = dsInactive;
    bool FRowsChangedWhileDisabled = false;
    QList<TDataSource*> FDataSources;
};

}  // namespace vt::db

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::db::TLocateOptions)
