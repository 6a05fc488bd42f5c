#include "platform/db/dataset.h"

#include "platform/db/datasource.h"
#include "platform/db/dbconsts.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace vt::db {

// One record. Values holds one stored value per data field; Original the values before the
// first change that the store has not seen (empty while there is none).
struct TDataSet::Row {
    quint64 Id = 0;
    QVariantList Values;
    QVariantList Original;
    QVariantList CalcValues;
    quint64 CalcGeneration = 0;
    bool Calculating = false;
    TUpdateStatus Status = usUnmodified;
    quint64 ChangeOrder = 0;
    // For a deleted record in the cache: the record that followed it (0 for the end), so that
    // CancelUpdates puts it back where it was.
    quint64 Successor = 0;
};

namespace {

TBookmark IdToBookmark(quint64 id)
{
    return QByteArray(reinterpret_cast<const char*>(&id), sizeof id);
}

quint64 BookmarkToId(const TBookmark& bookmark)
{
    quint64 id = 0;
    if (bookmark.size() == int(sizeof id))
        std::memcpy(&id, bookmark.constData(), sizeof id);
    return id;
}

QStringList SplitNames(const QString& names)
{
    QStringList result;
    for (const QString& part : names.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result.append(name);
    }
    return result;
}

// The column names of a result made unique as Delphi makes them: a repeated name gets "_1",
// "_2", ... appended.
QStringList UniqueColumnNames(const QList<TDbColumn>& columns)
{
    QStringList names;
    for (const TDbColumn& column : columns) {
        QString name = column.Name;
        const auto taken = [&](const QString& n) {
            return std::any_of(names.begin(), names.end(),
                               [&](const QString& x) { return AnsiSameText(x, n); });
        };
        if (taken(name)) {
            int i = 1;
            while (taken(column.Name + QLatin1Char('_') + QString::number(i)))
                ++i;
            name = column.Name + QLatin1Char('_') + QString::number(i);
        }
        names.append(name);
    }
    return names;
}

bool IsTextField(const TField& field)
{
    return field.InheritsFrom(QStringLiteral("TStringField")) ||
           field.InheritsFrom(QStringLiteral("TMemoField"));
}

}  // namespace

// --- TApplyRow -------------------------------------------------------------------------------

QVariant TApplyRow::OldValue(const TField& field) const
{
    const int slot = field.FieldNo() - 1;
    if (!FOld || slot < 0 || slot >= FOld->size())
        return QVariant();
    return field.ToDriver(FOld->at(slot));
}

QVariant TApplyRow::NewValue(const TField& field) const
{
    const int slot = field.FieldNo() - 1;
    if (!FNew || slot < 0 || slot >= FNew->size())
        return QVariant();
    return field.ToDriver(FNew->at(slot));
}

void TApplyRow::SetNewValue(const TField& field, const QVariant& driverValue)
{
    const int slot = field.FieldNo() - 1;
    if (FNew && slot >= 0 && slot < FNew->size())
        (*FNew)[slot] = field.ToStored(driverValue);
}

// --- construction ----------------------------------------------------------------------------

TDataSet::TDataSet(QObject* parent) : QObject(parent), FFields(this), FFieldDefs(this) {}

TDataSet::~TDataSet()
{
    // The data sources must not call back into a half-destroyed data set.
    const QList<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        source->SetDataSet(nullptr);
    FDataSources.clear();
    for (const auto& field : FFields.FList)
        field->FDataSet = nullptr;
}

void TDataSet::Error(const QString& message) const
{
    DatabaseError(message, this);
}

void TDataSet::CheckInactive() const
{
    if (Active())
        Error(QLatin1String(SDataSetOpen));
}

void TDataSet::CheckActive() const
{
    if (!Active())
        Error(QLatin1String(SDataSetClosed));
}

void TDataSet::FireEvent(const TDataSetNotifyEvent& event)
{
    if (event)
        event(*this);
}

void TDataSet::DoBeforeOpen() { FireEvent(BeforeOpen); }
void TDataSet::DoAfterOpen() { FireEvent(AfterOpen); }
void TDataSet::DoBeforePost() { FireEvent(BeforePost); }
void TDataSet::DoAfterPost() { FireEvent(AfterPost); }
void TDataSet::DoBeforeScroll() { FireEvent(BeforeScroll); }
void TDataSet::DoAfterScroll() { FireEvent(AfterScroll); }

void TDataSet::SetState(TDataSetState state)
{
    if (FState == state)
        return;
    FState = state;
    FModified = false;
    DataEvent(deUpdateState);
}

// --- open and close --------------------------------------------------------------------------

void TDataSet::SetActive(bool active)
{
    if (active == Active())
        return;
    if (active) {
        DoBeforeOpen();
        DoOpen(true);
        DoAfterOpen();
        if (!IsEmpty())
            DoAfterScroll();
    } else {
        FireEvent(BeforeClose);
        FEditSaved.clear();
        SetState(dsInactive);
        FRows.clear();
        FDeleted.clear();
        FIdIndexValid = false;
        FCurrent = 0;
        FBof = FEof = true;
        DestroyDefaultFields();
        for (const auto& field : FFields.FList)
            field->FDataIndex = field->FCalcIndex = -1;
        FDataFieldCount = FCalcFieldCount = 0;
        FireEvent(AfterClose);
    }
}

void TDataSet::Open()
{
    SetActive(true);
}

void TDataSet::Close()
{
    SetActive(false);
}

TDbResult TDataSet::InternalFetch()
{
    return TDbResult();
}

QList<TDbColumn> TDataSet::InternalDescribe()
{
    return InternalFetch().Columns;
}

void TDataSet::InternalApplyRow(TApplyRow&) {}

void TDataSet::InitFieldDefs(const TDbResult& result)
{
    if (!result.Columns.isEmpty()) {
        FFieldDefs.Clear();
        const QStringList names = UniqueColumnNames(result.Columns);
        for (int i = 0; i < result.Columns.size(); ++i) {
            const TDbColumn& column = result.Columns[i];
            const bool bcd = column.DataType == ftBCD || column.DataType == ftFMTBcd;
            TFieldDef* def = FFieldDefs.Add(names[i], column.DataType,
                                            bcd ? column.Scale : column.Size, column.Required);
            def->Precision = column.Precision;
            def->InKey = column.InKey;
            def->Origin = column.Origin;
        }
    } else if (FFieldDefs.Count() == 0) {
        // Persistent fields without definitions (a memory table built in code) define the records.
        for (const auto& field : FFields.FList) {
            if (field->FieldKind() != fkData)
                continue;
            TFieldDef* def =
                FFieldDefs.Add(field->FieldName(), field->DataType(), field->Size(), field->Required());
            if (auto* bcd = dynamic_cast<TBCDField*>(field.get()))
                def->Precision = bcd->Precision();
        }
    }
}

void TDataSet::UpdateFieldDefs()
{
    if (Active())
        return;
    TDbResult described;
    described.Columns = InternalDescribe();
    InitFieldDefs(described);
}

void TDataSet::DoOpen(bool fetch)
{
    FState = dsOpening;
    try {
        TDbResult result;
        if (fetch)
            result = InternalFetch();
        InitFieldDefs(result);
        if (FFields.Count() == 0) {
            for (int i = 0; i < FFieldDefs.Count(); ++i)
                AttachField(FFields.Count(), FFieldDefs[i].MakeField());
            FDefaultFields = FFields.Count() > 0;
        }
        BindFields();
        FRows = MakeRows(result);
    } catch (...) {
        FRows.clear();
        DestroyDefaultFields();
        for (const auto& field : FFields.FList)
            field->FDataIndex = field->FCalcIndex = -1;
        FDataFieldCount = FCalcFieldCount = 0;
        FState = dsInactive;
        throw;
    }
    FDeleted.clear();
    FIdIndexValid = false;
    FCurrent = 0;
    FBof = true;
    FEof = FRows.empty();
    FState = dsInactive;
    SetState(dsBrowse);
}

void TDataSet::BindFields()
{
    FDataFieldCount = FCalcFieldCount = 0;
    for (const auto& field : FFields.FList) {
        field->FDataIndex = field->FCalcIndex = -1;
        switch (field->FieldKind()) {
        case fkData:
            if (!FFieldDefs.Find(field->FieldName()))
                Error(QString::fromLatin1(SFieldNotFound).arg(field->FieldName()));
            field->FDataIndex = FDataFieldCount++;
            break;
        case fkLookup:
            if (!field->LookupDataSet() || field->KeyFields().isEmpty() ||
                field->LookupKeyFields().isEmpty() || field->LookupResultField().isEmpty())
                DatabaseError(QString::fromLatin1(SLookupInfoError).arg(field->DisplayName()));
            field->FCalcIndex = FCalcFieldCount++;
            break;
        case fkCalculated:
        case fkInternalCalc:
            field->FCalcIndex = FCalcFieldCount++;
            break;
        case fkAggregate:
            break;
        }
    }
}

std::vector<std::unique_ptr<TDataSet::Row>> TDataSet::MakeRows(const TDbResult& result)
{
    std::vector<std::unique_ptr<Row>> rows;
    if (result.Columns.isEmpty())
        return rows;
    // Which data field each column feeds (none for a column no field shows).
    const QStringList names = UniqueColumnNames(result.Columns);
    std::vector<TField*> target(names.size(), nullptr);
    for (const auto& field : FFields.FList) {
        if (field->FDataIndex < 0)
            continue;
        const auto it = std::find_if(names.begin(), names.end(), [&](const QString& n) {
            return AnsiSameText(n, field->FieldName());
        });
        if (it == names.end())
            Error(QString::fromLatin1(SFieldNotFound).arg(field->FieldName()));
        target[size_t(it - names.begin())] = field.get();
    }
    rows.reserve(size_t(result.Rows.size()));
    for (const QVariantList& values : result.Rows) {
        auto row = std::make_unique<Row>();
        row->Id = FNextId++;
        row->Values = QVariantList(FDataFieldCount);
        const int n = std::min<int>(values.size(), int(target.size()));
        for (int c = 0; c < n; ++c) {
            if (TField* field = target[size_t(c)])
                row->Values[field->FDataIndex] = field->ToStored(values[c]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void TDataSet::DestroyDefaultFields()
{
    if (!FDefaultFields)
        return;
    for (const auto& field : FFields.FList)
        field->FDataSet = nullptr;
    FFields.FList.clear();
    FDefaultFields = false;
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    if (UpdatesPending())
        Error(QLatin1String(SApplyUpdatesFirst));
    FireEvent(BeforeRefresh);
    CheckActive();
    if (RefreshFetches()) {
        // The same record afterwards: by its key when the fields name one, else by number.
        QList<TField*> keys;
        for (const auto& field : FFields.FList) {
            if (field->FDataIndex >= 0 && field->ProviderFlags().testFlag(pfInKey))
                keys.append(field.get());
        }
        QVariantList keyValues;
        if (Row* row = CurrentRowPtr()) {
            for (TField* key : keys)
                keyValues.append(row->Values[key->FDataIndex]);
        }
        const int oldRow = FCurrent;
        auto rows = MakeRows(InternalFetch());
        FRows = std::move(rows);
        FDeleted.clear();
        FIdIndexValid = false;
        FCurrent = std::clamp(oldRow, 0, std::max(0, int(FRows.size()) - 1));
        if (!keys.isEmpty() && !keyValues.isEmpty()) {
            for (size_t i = 0; i < FRows.size(); ++i) {
                bool same = true;
                for (int k = 0; k < keys.size() && same; ++k)
                    same = FRows[i]->Values[keys[k]->FDataIndex] == keyValues[k];
                if (same) {
                    FCurrent = int(i);
                    break;
                }
            }
        }
    }
    FBof = FEof = FRows.empty();
    DataEvent(deRowsReset);
    DataEvent(deDataSetChange);
    FireEvent(AfterRefresh);
}

// --- rows for subclasses ---------------------------------------------------------------------

void TDataSet::SortRows(const std::function<bool(const QVariantList& a, const QVariantList& b)>& less)
{
    CheckActive();
    CheckBrowseMode();
    if (FRows.size() < 2)
        return;
    const quint64 current = FRows[size_t(FCurrent)]->Id;
    std::stable_sort(FRows.begin(), FRows.end(),
                     [&](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) {
                         return less(a->Values, b->Values);
                     });
    FIdIndexValid = false;
    FCurrent = std::max(0, IndexOfId(current));
    DataEvent(deRowsReset);
    DataEvent(deDataSetChange);
}

void TDataSet::LoadRows(const QList<QVariantList>& rows, bool append)
{
    CheckActive();
    if (FState == dsEdit || FState == dsInsert)
        Cancel();
    if (!append) {
        FRows.clear();
        FDeleted.clear();
    }
    for (const QVariantList& values : rows) {
        auto row = std::make_unique<Row>();
        row->Id = FNextId++;
        row->Values = values;
        row->Values.resize(FDataFieldCount);
        FRows.push_back(std::move(row));
    }
    FIdIndexValid = false;
    FCurrent = 0;
    FBof = true;
    FEof = FRows.empty();
    DataEvent(deRowsReset);
    DataEvent(deDataSetChange);
}

void TDataSet::ClearRows()
{
    LoadRows({});
}

// --- cursor ----------------------------------------------------------------------------------

TDataSet::Row* TDataSet::CurrentRowPtr() const
{
    if (FRows.empty())
        return nullptr;
    return FRows[size_t(std::clamp(FCurrent, 0, int(FRows.size()) - 1))].get();
}

TDataSet::Row* TDataSet::ReadRow() const
{
    if (FCalcRow)
        return FCalcRow;
    if (FReadRow >= 0 && FReadRow < int(FRows.size()))
        return FRows[size_t(FReadRow)].get();
    return CurrentRowPtr();
}

int TDataSet::RecNo() const
{
    if (!Active())
        return -1;
    return FRows.empty() ? 0 : FCurrent + 1;
}

int TDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    return int(FRows.size()) - (FState == dsInsert ? 1 : 0);
}

void TDataSet::First()
{
    CheckBrowseMode();
    DoBeforeScroll();
    FCurrent = 0;
    FBof = true;
    FEof = FRows.empty();
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoBeforeScroll();
    FCurrent = std::max(0, int(FRows.size()) - 1);
    FEof = true;
    FBof = FRows.empty();
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    DoBeforeScroll();
    if (!((distance > 0 && !FEof) || (distance < 0 && !FBof)))
        return 0;
    FBof = FEof = false;
    const int count = int(FRows.size());
    const int from = FCurrent;
    if (count == 0) {
        FBof = FEof = true;
    } else if (distance > 0) {
        const qint64 target = qint64(FCurrent) + distance;
        if (target >= count) {
            FCurrent = count - 1;
            FEof = true;
        } else {
            FCurrent = int(target);
        }
    } else {
        const qint64 target = qint64(FCurrent) + distance;
        if (target < 0) {
            FCurrent = 0;
            FBof = true;
        } else {
            FCurrent = int(target);
        }
    }
    DataEvent(deDataSetScroll);
    DoAfterScroll();
    return FCurrent - from;
}

void TDataSet::SetRecNo(int n)
{
    CheckBrowseMode();
    if (n < 1 || n > RecordCount() || n == RecNo())
        return;
    DoBeforeScroll();
    FCurrent = n - 1;
    FBof = FEof = false;
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

// --- bookmarks -------------------------------------------------------------------------------

void TDataSet::ReindexIds() const
{
    FIdIndex.clear();
    FIdIndex.reserve(qsizetype(FRows.size()));
    for (size_t i = 0; i < FRows.size(); ++i)
        FIdIndex.insert(FRows[i]->Id, int(i));
    FIdIndexValid = true;
}

int TDataSet::IndexOfId(quint64 id) const
{
    if (id == 0)
        return -1;
    if (!FIdIndexValid)
        ReindexIds();
    return FIdIndex.value(id, -1);
}

TBookmark TDataSet::GetBookmark() const
{
    if (!Active())
        return TBookmark();
    const Row* row = FReadRow >= 0 ? ReadRow() : CurrentRowPtr();
    return row ? IdToBookmark(row->Id) : TBookmark();
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    return Active() && IndexOfId(BookmarkToId(bookmark)) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    if (bookmark.isEmpty())
        return;
    CheckBrowseMode();
    const int index = IndexOfId(BookmarkToId(bookmark));
    if (index < 0)
        Error(QLatin1String(SRecordNotFound));
    DoBeforeScroll();
    FCurrent = index;
    FBof = FEof = false;
    DataEvent(deDataSetScroll);
    DoAfterScroll();
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() == b.isEmpty() ? 0 : (a.isEmpty() ? -1 : 1);
    const quint64 ida = BookmarkToId(a), idb = BookmarkToId(b);
    const int ia = IndexOfId(ida), ib = IndexOfId(idb);
    if (ia >= 0 && ib >= 0)
        return ia < ib ? -1 : (ia > ib ? 1 : 0);
    return ida < idb ? -1 : (ida > idb ? 1 : 0);
}

// --- editing ---------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (FState == dsEdit || FState == dsInsert) {
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::UpdateRecord()
{
    if (FState != dsEdit && FState != dsInsert)
        Error(QLatin1String(SNotEditing));
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        Error(QLatin1String(SDataSetReadOnly));
}

void TDataSet::CheckOperation(const std::function<void()>& operation,
                              const TDataSetErrorEvent& onError)
{
    for (;;) {
        try {
            operation();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (onError)
                onError(*this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                Abort();
        }
    }
}

void TDataSet::Append()
{
    BeginInsertAppend(true);
}

void TDataSet::Insert()
{
    BeginInsertAppend(false);
}

void TDataSet::BeginInsertAppend(bool append)
{
    CheckBrowseMode();
    CheckCanModify();
    FireEvent(BeforeInsert);
    DoBeforeScroll();
    const int returnRow = FCurrent;
    auto row = std::make_unique<Row>();
    row->Id = FNextId++;
    row->Values = QVariantList(FDataFieldCount);
    const int position = (append || FRows.empty()) ? int(FRows.size()) : FCurrent;
    FRows.insert(FRows.begin() + position, std::move(row));
    FIdIndexValid = false;
    FCurrent = position;
    FInsertReturnRow = returnRow;
    FBof = FEof = false;
    DataEvent(deRowInserted, nullptr, position);
    SetState(dsInsert);
    try {
        FireEvent(OnNewRecord);
    } catch (...) {
        RemoveRowAt(FCurrent);
        FCurrent = std::clamp(returnRow, 0, std::max(0, int(FRows.size()) - 1));
        FBof = FEof = FRows.empty();
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        throw;
    }
    FModified = false;
    DataEvent(deDataSetChange);
    FireEvent(AfterInsert);
    DoAfterScroll();
}

void TDataSet::Edit()
{
    if (FState == dsEdit || FState == dsInsert)
        return;
    CheckActive();
    if (FRows.empty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    FireEvent(BeforeEdit);
    CheckOperation([this] { InternalEdit(); }, OnEditError);
    FEditSaved = CurrentRowPtr()->Values;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    FireEvent(AfterEdit);
}

void TDataSet::Post()
{
    UpdateRecord();
    DataEvent(deCheckBrowseMode);
    DoBeforePost();
    CheckOperation([this] { InternalPost(); }, OnPostError);
    FEditSaved.clear();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    DoAfterPost();
}

void TDataSet::CheckRequiredFields()
{
    for (const auto& field : FFields.FList) {
        if (field->Required() && !field->ReadOnly() && field->FieldKind() == fkData &&
            field->IsNull()) {
            field->FocusControl();
            DatabaseError(QString::fromLatin1(SFieldRequired).arg(field->DisplayName()));
        }
    }
}

void TDataSet::InternalPost()
{
    CheckRequiredFields();
    Row& row = *CurrentRowPtr();
    const bool inserting = FState == dsInsert;
    if (FCachedUpdates) {
        if (row.Status == usUnmodified) {
            row.Original = inserting ? QVariantList() : FEditSaved;
            row.Status = inserting ? usInserted : usModified;
            row.ChangeOrder = FNextChange++;
        }
        return;
    }
    const QVariantList old = inserting ? QVariantList() : FEditSaved;
    TApplyRow apply(inserting ? ukInsert : ukModify, &old, &row.Values);
    InternalApplyRow(apply);
}

void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    DataEvent(deCheckBrowseMode);
    FireEvent(BeforeCancel);
    if (FState == dsEdit) {
        CurrentRowPtr()->Values = FEditSaved;
    } else {
        RemoveRowAt(FCurrent);
        FCurrent = std::clamp(FInsertReturnRow, 0, std::max(0, int(FRows.size()) - 1));
        FBof = FEof = FRows.empty();
    }
    FEditSaved.clear();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    FireEvent(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    if (FState == dsInsert || FState == dsSetKey) {
        Cancel();
        return;
    }
    if (FRows.empty())
        Error(QLatin1String(SDataSetEmpty));
    CheckCanModify();
    DataEvent(deCheckBrowseMode);
    FireEvent(BeforeDelete);
    DoBeforeScroll();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    FEditSaved.clear();
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
    FireEvent(AfterDelete);
    DoAfterScroll();
}

void TDataSet::InternalDelete()
{
    const int index = FCurrent;
    Row& row = *FRows[size_t(index)];
    // An unposted edit is not part of what gets deleted.
    const QVariantList values = FState == dsEdit ? FEditSaved : row.Values;
    const quint64 successor = index + 1 < int(FRows.size()) ? FRows[size_t(index) + 1]->Id : 0;
    if (FCachedUpdates) {
        if (row.Status == usInserted) {
            // Never reached the store: it simply goes.
            RedirectSuccessor(row.Id, successor);
            RemoveRowAt(index);
            return;
        }
        std::unique_ptr<Row> owned = std::move(FRows[size_t(index)]);
        owned->Values = values;
        if (owned->Status == usUnmodified) {
            owned->Original = values;
            owned->ChangeOrder = FNextChange++;
        }
        owned->Status = usDeleted;
        owned->Successor = successor;
        FRows[size_t(index)] = std::make_unique<Row>();  // placeholder, removed below
        FDeleted.push_back(std::move(owned));
        RemoveRowAt(index);
        return;
    }
    TApplyRow apply(ukDelete, &values, nullptr);
    InternalApplyRow(apply);
    RemoveRowAt(index);
}

void TDataSet::RemoveRowAt(int index)
{
    FRows.erase(FRows.begin() + index);
    FIdIndexValid = false;
    FCurrent = std::clamp(index, 0, std::max(0, int(FRows.size()) - 1));
    FBof = FEof = FRows.empty();
    DataEvent(deRowDeleted, nullptr, index);
}

void TDataSet::RedirectSuccessor(quint64 from, quint64 to)
{
    for (const auto& deleted : FDeleted) {
        if (deleted->Successor == from)
            deleted->Successor = to;
    }
}

void TDataSet::ClearFields()
{
    if (FState != dsEdit && FState != dsInsert)
        Error(QLatin1String(SNotEditing));
    DataEvent(deCheckBrowseMode);
    Row& row = *CurrentRowPtr();
    row.Values = QVariantList(FDataFieldCount);
    if (FCalcFieldCount > 0)
        CalculateRow(row);
    DataEvent(deRecordChange);
}

void TDataSet::AppendRecord(const QList<Variant>& values)
{
    Append();
    SetFields(values);
    Post();
}

void TDataSet::InsertRecord(const QList<Variant>& values)
{
    Insert();
    SetFields(values);
    Post();
}

void TDataSet::SetFields(const QList<Variant>& values)
{
    for (int i = 0; i < values.size(); ++i) {
        if (!values[i].IsEmpty())
            FFields[i]->SetAsVariant(values[i]);
    }
}

// --- field access ----------------------------------------------------------------------------

QVariant TDataSet::GetFieldData(const TField& field) const
{
    if (FState == dsInactive || FState == dsOpening)
        return QVariant();
    Row* row = ReadRow();
    if (!row)
        return QVariant();
    if (field.FDataIndex >= 0)
        return row->Values.value(field.FDataIndex);
    if (field.FCalcIndex >= 0) {
        EnsureCalculated(*row);
        return row->CalcValues.value(field.FCalcIndex);
    }
    return QVariant();
}

QVariant TDataSet::GetOldFieldData(const TField& field) const
{
    if (FState == dsInactive || field.FDataIndex < 0)
        return QVariant();
    const Row* row = ReadRow();
    if (!row)
        return QVariant();
    const bool current = row == CurrentRowPtr();
    if (row->Status == usInserted || (current && FState == dsInsert))
        return QVariant();
    if (!row->Original.isEmpty())
        return row->Original.value(field.FDataIndex);
    if (current && FState == dsEdit)
        return FEditSaved.value(field.FDataIndex);
    return row->Values.value(field.FDataIndex);
}

void TDataSet::SetFieldData(TField& field, const QVariant& stored)
{
    if (FState == dsCalcFields) {
        if (field.FieldKind() == fkData)
            Error(QLatin1String(SNotEditing));
        if (FCalcRow && field.FCalcIndex >= 0)
            FCalcRow->CalcValues[field.FCalcIndex] = stored;
        return;
    }
    if (FState != dsEdit && FState != dsInsert)
        Error(QLatin1String(SNotEditing));
    if (field.ReadOnly())
        DatabaseError(QString::fromLatin1(SFieldReadOnly).arg(field.DisplayName()));
    if (field.FieldKind() == fkLookup) {
        SetLookupValue(field, stored);
        return;
    }
    Row& row = *CurrentRowPtr();
    QVariant* slot = nullptr;
    if (field.FDataIndex >= 0) {
        slot = &row.Values[field.FDataIndex];
    } else if (field.FCalcIndex >= 0) {
        EnsureCalculated(row);
        slot = &row.CalcValues[field.FCalcIndex];
    } else {
        return;
    }
    const QVariant old = *slot;
    *slot = stored;
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            *slot = old;
            throw;
        }
    }
    DataEvent(deFieldChange, &field);
    if (field.OnChange)
        field.OnChange(field);
}

void TDataSet::SetLookupValue(TField& field, const QVariant& stored)
{
    // Choosing a lookup value sets the key fields to the key of the record that shows it.
    TDataSet* lookup = field.LookupDataSet();
    if (!lookup || !lookup->Active())
        return;
    const QStringList keyFields = SplitNames(field.KeyFields());
    Variant wanted = Null();
    if (!stored.isNull()) {
        QVariant copy = stored;
        wanted = Variant::FromQVariant(field.ToDriver(copy));
    }
    const Variant keys = lookup->Lookup(field.LookupResultField(), wanted, field.LookupKeyFields());
    for (int i = 0; i < keyFields.size(); ++i) {
        TField* key = FieldByName(keyFields[i]);
        if (keys.IsNull())
            key->Clear();
        else
            key->SetAsVariant(keyFields.size() == 1 ? keys : keys.At(i));
    }
}

// --- calculated fields -----------------------------------------------------------------------

void TDataSet::InvalidateCalcs() const
{
    ++FCalcGeneration;
}

void TDataSet::EnsureCalculated(Row& row) const
{
    if (FCalcFieldCount == 0 || row.Calculating || row.CalcGeneration == FCalcGeneration)
        return;
    CalculateRow(row);
}

void TDataSet::CalculateRow(Row& row) const
{
    auto* self = const_cast<TDataSet*>(this);
    row.Calculating = true;
    row.CalcValues = QVariantList(FCalcFieldCount);
    row.CalcGeneration = FCalcGeneration;
    const TDataSetState savedState = FState;
    Row* savedRow = FCalcRow;
    self->FState = dsCalcFields;
    FCalcRow = &row;
    const auto restore = [&] {
        self->FState = savedState;
        FCalcRow = savedRow;
        row.Calculating = false;
    };
    try {
        for (const auto& field : FFields.FList) {
            if (field->FieldKind() != fkLookup || field->FCalcIndex < 0)
                continue;
            TDataSet* lookup = field->LookupDataSet();
            if (!lookup || !lookup->Active())
                continue;
            const Variant keys = self->FieldValues(field->KeyFields());
            const Variant value =
                lookup->Lookup(field->LookupKeyFields(), keys, field->LookupResultField());
            if (!value.IsNull() && !value.IsEmpty())
                field->SetAsVariant(value);
        }
        if (OnCalcFields)
            OnCalcFields(*self);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// --- searching -------------------------------------------------------------------------------

QList<TField*> TDataSet::FieldsOf(const QString& names) const
{
    QList<TField*> fields;
    for (const QString& name : SplitNames(names))
        fields.append(FieldByName(name));
    return fields;
}

bool TDataSet::RowMatches(const QList<TField*>& fields, const QList<Variant>& keys,
                          TLocateOptions options) const
{
    for (int i = 0; i < fields.size(); ++i) {
        const TField& field = *fields[i];
        const Variant& key = keys[i];
        const bool keyNull = key.IsNull() || key.IsEmpty();
        if (field.IsNull() != keyNull) {
            // An empty text matches an empty key only by value, never a null one.
            return false;
        }
        if (keyNull)
            continue;
        if (IsTextField(field) || (options && VarIsStr(key))) {
            const QString text = field.AsString();
            const QString wanted = VarToStr(key);
            const bool ci = options.testFlag(loCaseInsensitive);
            bool same;
            if (options.testFlag(loPartialKey))
                same = ci ? StartsText(wanted, text) : text.startsWith(wanted);
            else
                same = ci ? AnsiSameText(text, wanted) : text == wanted;
            if (!same)
                return false;
            continue;
        }
        try {
            if (!VarSameValue(field.AsVariant(), key))
                return false;
        } catch (const EVariantError&) {
            return false;
        }
    }
    return true;
}

int TDataSet::FindRow(const QString& keyFields, const Variant& keyValues,
                      TLocateOptions options) const
{
    const QList<TField*> fields = FieldsOf(keyFields);
    if (fields.isEmpty())
        return -1;
    QList<Variant> keys;
    if (fields.size() == 1) {
        keys.append(keyValues.IsArray() && keyValues.ArrayCount() == 1 ? keyValues.At(0)
                                                                        : keyValues);
    } else {
        for (int i = 0; i < fields.size(); ++i)
            keys.append(keyValues.At(i));
    }
    for (int row = 0; row < int(FRows.size()); ++row) {
        if (FState == dsInsert && row == FCurrent)
            continue;
        TRowReader reader(*this, row);
        if (RowMatches(fields, keys, options))
            return row;
    }
    return -1;
}

bool TDataSet::Locate(const QString& keyFields, const Variant& keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    const int row = FindRow(keyFields, keyValues, options);
    if (row < 0)
        return false;
    DoBeforeScroll();
    FCurrent = row;
    FBof = FEof = false;
    DataEvent(deDataSetScroll);
    DoAfterScroll();
    return true;
}

Variant TDataSet::Lookup(const QString& keyFields, const Variant& keyValues,
                         const QString& resultFields)
{
    CheckBrowseMode();
    const int row = FindRow(keyFields, keyValues, {});
    if (row < 0)
        return Null();
    TRowReader reader(*this, row);
    return FieldValues(resultFields);
}

TDataSet::TRowReader::TRowReader(const TDataSet& dataSet, int row)
    : FDataSet(dataSet), FSaved(dataSet.FReadRow)
{
    dataSet.FReadRow = row;
}

TDataSet::TRowReader::~TRowReader()
{
    FDataSet.FReadRow = FSaved;
}

// --- fields ----------------------------------------------------------------------------------

TField* TDataSet::FieldByName(const QString& fieldName) const
{
    TField* field = FFields.FindField(fieldName);
    if (!field)
        Error(QString::fromLatin1(SFieldNotFound).arg(fieldName));
    return field;
}

Variant TDataSet::FieldValues(const QString& fieldNames) const
{
    const QList<TField*> fields = FieldsOf(fieldNames);
    if (fields.size() == 1)
        return fields.first()->AsVariant();
    QList<Variant> values;
    for (TField* field : fields)
        values.append(field->AsVariant());
    return VarArrayOf(values);
}

void TDataSet::SetFieldValues(const QString& fieldNames, const Variant& values)
{
    const QList<TField*> fields = FieldsOf(fieldNames);
    if (fields.size() == 1) {
        fields.first()->SetAsVariant(values);
        return;
    }
    for (int i = 0; i < fields.size(); ++i)
        fields[i]->SetAsVariant(values.At(i));
}

QStringList TDataSet::GetFieldNames() const
{
    QStringList names;
    for (const auto& field : FFields.FList)
        names.append(field->FieldName());
    return names;
}

TField* TDataSet::AddField(std::unique_ptr<TField> field)
{
    return InsertField(FFields.Count(), std::move(field));
}

TField* TDataSet::InsertField(int index, std::unique_ptr<TField> field)
{
    CheckInactive();
    if (!field)
        return nullptr;
    if (!field->FieldName().isEmpty() && FFields.FindField(field->FieldName()))
        DatabaseError(QString::fromLatin1(SDuplicateFieldName).arg(field->FieldName()), this);
    FDefaultFields = false;
    return AttachField(index, std::move(field));
}

TField* TDataSet::AttachField(int index, std::unique_ptr<TField> field)
{
    field->FDataSet = this;
    TField* raw = field.get();
    index = std::clamp(index, 0, FFields.Count());
    FFields.FList.insert(FFields.FList.begin() + index, std::move(field));
    return raw;
}

std::unique_ptr<TField> TDataSet::RemoveField(TField* field)
{
    CheckInactive();
    const int index = FFields.IndexOf(field);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TField> owned = std::move(FFields.FList[size_t(index)]);
    FFields.FList.erase(FFields.FList.begin() + index);
    owned->FDataSet = nullptr;
    owned->FDataIndex = owned->FCalcIndex = -1;
    return owned;
}

TField* TDataSet::ReplaceField(TField* old, std::unique_ptr<TField> replacement)
{
    CheckInactive();
    const int index = FFields.IndexOf(old);
    if (index < 0 || !replacement)
        return nullptr;
    const TField* other = replacement->FieldName().isEmpty()
                              ? nullptr
                              : FFields.FindField(replacement->FieldName());
    if (other && other != old)
        DatabaseError(QString::fromLatin1(SDuplicateFieldName).arg(replacement->FieldName()),
                      this);
    replacement->FDataSet = this;
    TField* raw = replacement.get();
    FFields.FList[size_t(index)]->FDataSet = nullptr;
    FFields.FList[size_t(index)] = std::move(replacement);
    return raw;
}

void TDataSet::MoveField(TField* field, int index)
{
    const int from = FFields.IndexOf(field);
    if (from < 0)
        return;
    index = std::clamp(index, 0, FFields.Count() - 1);
    if (index == from)
        return;
    std::unique_ptr<TField> owned = std::move(FFields.FList[size_t(from)]);
    FFields.FList.erase(FFields.FList.begin() + from);
    FFields.FList.insert(FFields.FList.begin() + index, std::move(owned));
    if (Active())
        DataEvent(deLayoutChange);
}

// --- cached updates --------------------------------------------------------------------------

void TDataSet::SetCachedUpdates(bool value)
{
    if (value == FCachedUpdates)
        return;
    if (Active())
        CheckBrowseMode();
    if (!value && UpdatesPending())
        Error(QLatin1String(SPendingUpdates));
    FCachedUpdates = value;
}

bool TDataSet::UpdatesPending() const
{
    if (!FDeleted.empty())
        return true;
    return std::any_of(FRows.begin(), FRows.end(),
                       [](const auto& row) { return row->Status != usUnmodified; });
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    if (!Active())
        return usUnmodified;
    const Row* row = ReadRow();
    if (!row)
        return usUnmodified;
    if (FState == dsInsert && row == CurrentRowPtr())
        return usInserted;
    return row->Status;
}

int TDataSet::ApplyUpdates(int maxErrors)
{
    CheckBrowseMode();
    struct Change {
        Row* row;
        TUpdateKind kind;
    };
    std::vector<Change> changes;
    for (const auto& row : FRows) {
        if (row->Status == usModified)
            changes.push_back({row.get(), ukModify});
        else if (row->Status == usInserted)
            changes.push_back({row.get(), ukInsert});
    }
    for (const auto& row : FDeleted)
        changes.push_back({row.get(), ukDelete});
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.row->ChangeOrder < b.row->ChangeOrder; });

    int errors = 0;
    bool stop = false;
    std::vector<Row*> applied;
    for (const Change& change : changes) {
        Row& row = *change.row;
        const QVariantList old = change.kind == ukInsert ? QVariantList() : row.Original;
        for (;;) {
            TApplyRow apply(change.kind, &old, change.kind == ukDelete ? nullptr : &row.Values);
            try {
                InternalApplyRow(apply);
                applied.push_back(&row);
                break;
            } catch (EDatabaseError& e) {
                TUpdateAction action = uaFail;
                if (OnUpdateError)
                    OnUpdateError(*this, e, change.kind, action);
                if (action == uaRetry)
                    continue;
                if (action == uaApplied) {
                    applied.push_back(&row);
                } else if (action == uaAbort) {
                    // The change is still pending: a caller must not read the stop as success.
                    ++errors;
                    stop = true;
                } else if (action == uaFail) {
                    ++errors;
                    stop = maxErrors >= 0 && errors > maxErrors;
                }
                break;
            }
        }
        if (stop)
            break;
    }

    // Without AutoCommitUpdates the applied changes stay in the cache until CommitUpdates, so
    // that a transaction rolled back after the apply can be applied again.
    if (!AutoCommitUpdates())
        return errors;
    for (Row* row : applied) {
        row->Status = usUnmodified;
        row->Original.clear();
    }
    for (auto it = FDeleted.begin(); it != FDeleted.end();) {
        if ((*it)->Status == usUnmodified) {
            RedirectSuccessor((*it)->Id, (*it)->Successor);
            it = FDeleted.erase(it);
        } else {
            ++it;
        }
    }
    if (!applied.empty())
        DataEvent(deDataSetChange);
    return errors;
}

void TDataSet::CommitUpdates()
{
    for (const auto& row : FRows) {
        row->Status = usUnmodified;
        row->Original.clear();
    }
    FDeleted.clear();
}

void TDataSet::CancelUpdates()
{
    if (!Active())
        return;
    Cancel();
    if (!UpdatesPending())
        return;
    const quint64 currentId = CurrentRowPtr() ? CurrentRowPtr()->Id : 0;
    for (const auto& row : FRows) {
        if (row->Status == usModified) {
            row->Values = row->Original;
            row->Original.clear();
            row->Status = usUnmodified;
        }
    }
    // Deleted records go back before the record that followed them, the last deleted first, so
    // that each finds its follower (or the end) in place. Inserted records go afterwards, which
    // keeps a follower that was inserted valid while it is needed.
    while (!FDeleted.empty()) {
        std::unique_ptr<Row> row = std::move(FDeleted.back());
        FDeleted.pop_back();
        row->Values = row->Original;
        row->Original.clear();
        row->Status = usUnmodified;
        const int at = IndexOfId(row->Successor);
        FRows.insert(at < 0 ? FRows.end() : FRows.begin() + at, std::move(row));
        FIdIndexValid = false;
    }
    FRows.erase(std::remove_if(FRows.begin(), FRows.end(),
                               [](const auto& row) { return row->Status == usInserted; }),
                FRows.end());
    FIdIndexValid = false;
    const int current = IndexOfId(currentId);
    FCurrent = std::clamp(current < 0 ? FCurrent : current, 0, std::max(0, int(FRows.size()) - 1));
    FBof = FEof = FRows.empty();
    DataEvent(deRowsReset);
    DataEvent(deDataSetChange);
}

// --- controls and data sources ---------------------------------------------------------------

void TDataSet::DisableControls()
{
    if (FDisableCount == 0) {
        FDisableState = FState;
        FRowsChangedWhileDisabled = false;
    }
    ++FDisableCount;
}

void TDataSet::EnableControls()
{
    if (FDisableCount == 0)
        return;
    if (--FDisableCount > 0)
        return;
    if (FDisableState != FState)
        DataEvent(deUpdateState);
    if (FDisableState != dsInactive && FState != dsInactive) {
        if (FRowsChangedWhileDisabled)
            DataEvent(deRowsReset);
        DataEvent(deDataSetChange);
    }
    FRowsChangedWhileDisabled = false;
}

void TDataSet::DataEvent(TDataEvent event, TField* field, int row)
{
    switch (event) {
    case deFieldChange:
        if (field && (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc))
            FModified = true;
        if (FAutoCalcFields && FCalcFieldCount > 0 && (FState == dsEdit || FState == dsInsert)) {
            if (Row* current = CurrentRowPtr())
                CalculateRow(*current);
        }
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deRecordChange:
    case deUpdateState:
    case deRowsReset:
        InvalidateCalcs();
        break;
    default:
        break;
    }
    if (ControlsDisabled()) {
        if (event == deRowInserted || event == deRowDeleted || event == deRowsReset)
            FRowsChangedWhileDisabled = true;
        return;
    }
    const QList<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        source->DataEvent(event, field, row);
}

void TDataSet::AddDataSource(TDataSource* source)
{
    if (!FDataSources.contains(source))
        FDataSources.append(source);
}

void TDataSet::RemoveDataSource(TDataSource* source)
{
    FDataSources.removeAll(source);
}

}  // namespace vt::db
