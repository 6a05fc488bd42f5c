// TDataSet: its state, opening and closing, the fields it makes and binds, and its data sources.
#include "platform/db/dataset.h"

#include "platform/db/dataset_p.h"
#include "platform/db/datasource.h"
#include "platform/db/dbconsts.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/fieldname_p.h"
#include "platform/rtl/destroyerrorscope.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace vt::db {

// Splits on ';', trims each part and drops the empty ones; for example "ID; Name;;" gives ID and
// Name.
QStringList SplitFieldNames(const QString& names)
{
    QStringList result;
    for (const QString& part : names.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            result.append(name);
    }
    return result;
}

// Gives each column a name that no earlier column has taken (compared with SameFieldName) by
// adding _1, _2 and so on. For example, three columns named ID become ID, ID_1 and ID_2, and a
// later real column ID_1 becomes ID_1_1.
QStringList UniqueColumnNames(const QList<TDbColumn>& columns)
{
    QStringList names;
    for (const TDbColumn& column : columns) {
        QString name = column.Name;
        const auto taken = [&](const QString& n) {
            return std::any_of(names.begin(), names.end(),
                               [&](const QString& x) { return SameFieldName(x, n); });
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

TFieldDef ColumnFieldDef(const QString& name, const TDbColumn& column)
{
    TFieldDef def;
    def.Name = name;
    def.DataType = column.DataType;
    const bool bcd = column.DataType == ftBCD || column.DataType == ftFMTBcd;
    // For ftBCD and ftFMTBcd the definition's Size holds the scale. For example, NUMERIC(18,4)
    // gives Size 4 and Precision 18.
    def.Size = bcd ? column.Scale : column.Size;
    def.Required = column.Required;
    def.Precision = column.Precision;
    def.InKey = column.InKey;
    def.Origin = column.Origin;
    return def;
}

// --- TApplyRow -------------------------------------------------------------------------------

QVariant TApplyRow::OldValue(const TField& field) const
{
    // FieldNo is 1-based, so the slot is its index in the stored row. With no row or a slot out of
    // range the result is a null QVariant; otherwise the stored value is turned into the driver's
    // form.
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

// With no new row or a slot out of range the value is dropped without a word; otherwise it is
// turned back into the stored form.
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
    // The data sources must not call back into a half-destroyed data set. Their handlers hear it
    // go: what they raise is kept for whoever frees the data set, and a handler that frees it
    // too does not destroy it twice.
    const TInUse dying(InUseKey(this), TInUse::ikDestructor);
    // The loop walks a copy and checks that each source is still listed, so a source that an
    // earlier handler removed is skipped. Each call runs in TDestroyErrorScope.
    const QList<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        if (FDataSources.contains(source))
            TDestroyErrorScope::Run([source] { source->SetDataSet(nullptr); });
    FDataSources.clear();
    // Fields that outlive the data set lose their back pointer, so they cannot reach it once it is
    // freed.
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
    // Setting the same state does nothing. A real change clears FModified and tells the sources
    // with deUpdateState.
    if (FState == state)
        return;
    FState = state;
    FModified = false;
    DataEvent(deUpdateState);
}

// --- open and close --------------------------------------------------------------------------

void TDataSet::SetActive(bool active)
{
    const TInUse inUse(InUseKey(this));
    if (active == Active())
        return;
    // Opening runs BeforeOpen, DoOpen and AfterOpen, then AfterScroll only when there is a current
    // record.
    if (active) {
        DoBeforeOpen();
        DoOpen(true);
        DoAfterOpen();
        if (!IsEmpty())
            DoAfterScroll();
    } else {
        FireEvent(BeforeClose);
        // The edit is ended before the state goes to dsInactive. After that the records are
        // dropped, the cursor goes back to 0 with both Bof and Eof set, the default fields are
        // destroyed and the persistent fields are unbound.
        EndEdit();
        SetState(dsInactive);
        SetRecords(nullptr);
        FCurrent = 0;
        FBof = FEof = true;
        DestroyDefaultFields();
        UnbindFields();
        FireEvent(AfterClose);
    }
}

void TDataSet::Open()
{
    const TInUse inUse(InUseKey(this));
    SetActive(true);
}

void TDataSet::Close()
{
    const TInUse inUse(InUseKey(this));
    SetActive(false);
}

TDbResult TDataSet::InternalFetch()
{
    // The base has no rows to give; data sets that fetch override this or FetchRows.
    return TDbResult();
}

void TDataSet::FetchRows(IDbRowSink& sink)
{
    TDbResult result = InternalFetch();
    SendRows(result, sink);
}

QList<TDbColumn> TDataSet::InternalDescribe()
{
    // The reading stops once the columns are known.
    class TColumnsOnly final : public IDbRowSink {
    public:
        bool Columns(const QList<TDbColumn>& columns) override
        {
            Found = columns;
            // Returning false stops the reading once the columns are known, so no row is taken.
            return false;
        }
        bool Row(const QVariant*, int) override { return false; }
        QList<TDbColumn> Found;
    } sink;
    FetchRows(sink);
    return sink.Found;
}

void TDataSet::InternalApplyRow(TApplyRow&) {}

void TDataSet::InitFieldDefs(const TDbResult& result)
{
    // When there are columns, the definitions are rebuilt from them under unique names. When there
    // are none and no definitions exist, the data fields define them. Otherwise the existing
    // definitions stay as they are.
    if (!result.Columns.isEmpty()) {
        FFieldDefs.Clear();
        const QStringList names = UniqueColumnNames(result.Columns);
        for (int i = 0; i < result.Columns.size(); ++i) {
            const TDbColumn& column = result.Columns[i];
            TFieldDef* def = FFieldDefs.Add(names[i], column.DataType);
            *def = ColumnFieldDef(names[i], column);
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
    // An open data set keeps its definitions; describing would fetch through FetchRows.
    if (Active())
        return;
    TDbResult described;
    described.Columns = InternalDescribe();
    InitFieldDefs(described);
}

void TDataSet::MakeDefaultFields()
{
    // Default fields are made only when there are no fields. FDefaultFields marks them, so that
    // DestroyDefaultFields removes them at close while persistent fields stay.
    if (FFields.Count() > 0)
        return;
    for (int i = 0; i < FFieldDefs.Count(); ++i)
        AttachField(FFields.Count(), FFieldDefs[i].MakeField());
    FDefaultFields = FFields.Count() > 0;
}

void TDataSet::BindFields()
{
    FDataFieldCount = FCalcFieldCount = 0;
    // Data fields number one index series, and lookup, calculated and internal-calc fields share a
    // second one. For example, data A, calculated B and data C give A data 0, B calc 0 and C data
    // 1. Aggregates get no index.
    for (const auto& field : FFields.FList) {
        field->FDataIndex = field->FCalcIndex = -1;
        switch (field->FieldKind()) {
        case fkData:
            // A persistent data field with no matching definition raises SFieldNotFound here.
            if (!FFieldDefs.Find(field->FieldName()))
                Error(QString::fromLatin1(SFieldNotFound).arg(field->FieldName()));
            field->FDataIndex = FDataFieldCount++;
            break;
        case fkLookup:
            // A lookup field missing its data set, key fields or result field raises
            // SLookupInfoError.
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

void TDataSet::UnbindFields()
{
    for (const auto& field : FFields.FList)
        field->FDataIndex = field->FCalcIndex = -1;
    FDataFieldCount = FCalcFieldCount = 0;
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

// --- controls and data sources ---------------------------------------------------------------

void TDataSet::DisableControls()
{
    // Calls nest, and only the outermost call records the state and clears the row-change mark.
    if (FDisableCount == 0) {
        FDisableState = FState;
        FRowsChangedWhileDisabled = false;
    }
    ++FDisableCount;
}

void TDataSet::EnableControls()
{
    const TInUse inUse(InUseKey(this));
    // An extra call at count zero is ignored. Events go out only when the count drops back to
    // zero.
    if (FDisableCount == 0)
        return;
    if (--FDisableCount > 0)
        return;
    // A state that changed while controls were off is reported first. Row and data events follow
    // only when the data set was open both before and after.
    if (FDisableState != FState)
        DataEvent(deUpdateState);
    if (FDisableState != dsInactive && FState != dsInactive) {
        // Rows inserted, deleted or reset while controls were off are reported as one deRowsReset.
        if (FRowsChangedWhileDisabled)
            DataEvent(deRowsReset);
        DataEvent(deDataSetChange);
    }
    FRowsChangedWhileDisabled = false;
}

void TDataSet::DataEvent(TDataEvent event, TField* field, int row)
{
    const TInUse inUse(InUseKey(this));
    switch (event) {
    case deFieldChange:
        // Only data and internal-calc fields mark the record modified. Calculated fields of the
        // edit slot are worked out again at once when AutoCalcFields is set and the data set is in
        // dsEdit or dsInsert.
        if (field && (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc))
            FModified = true;
        if (FAutoCalcFields && FCalcFieldCount > 0 && (FState == dsEdit || FState == dsInsert)) {
            if (FEditSlot >= 0)
                CalculateRow(quint32(FEditSlot));
        }
        break;
    case deDataSetChange:
    case deDataSetScroll:
    case deRecordChange:
    case deUpdateState:
    case deRowsReset:
        // Every event that can change what the current record shows throws away the calculated
        // values.
        InvalidateCalcs();
        break;
    default:
        break;
    }
    // While controls are off nothing reaches the sources. Row-count changes are only remembered,
    // for EnableControls.
    if (ControlsDisabled()) {
        if (event == deRowInserted || event == deRowDeleted || event == deRowsReset)
            FRowsChangedWhileDisabled = true;
        return;
    }
    // A source may go (or another come) while one before it is told.
    const QList<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources)
        if (FDataSources.contains(source))
            source->DataEvent(event, field, row);
}

void TDataSet::AddDataSource(TDataSource* source)
{
    // Adding a source twice keeps one entry.
    if (!FDataSources.contains(source))
        FDataSources.append(source);
}

void TDataSet::RemoveDataSource(TDataSource* source)
{
    FDataSources.removeAll(source);
}

}  // namespace vt::db
