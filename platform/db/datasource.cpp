#include "platform/db/datasource.h"

#include "platform/rtl/destroyerrorscope.h"
#include "platform/rtl/inuse.h"

namespace vt::db {

// --- TDataSource -----------------------------------------------------------------------------

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSource::~TDataSource()
{
    // The links hear the source go; what their handlers raise is kept for whoever frees it.
    const TInUse dying(static_cast<const QObject*>(this), TInUse::ikDestructor);
    const QList<TDataLink*> links = FDataLinks;
    for (TDataLink* link : links)
        if (FDataLinks.contains(link))
            TDestroyErrorScope::Run([link] { link->SetDataSource(nullptr); });
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    // Its handlers may free the source; it outlives the change.
    const TInUse inUse(static_cast<const QObject*>(this));
    if (dataSet == FDataSet)
        return;
    if (FDataSet) {
        FDataSet->RemoveDataSource(this);
        // The links see the old data set go before the new one comes, so that one open data
        // set taking another's place is no unnoticed change.
        FDataSet = nullptr;
        UpdateState();
    }
    FDataSet = dataSet;
    if (FDataSet)
        FDataSet->AddDataSource(this);
    UpdateState();
}

void TDataSource::SetEnabled(bool enabled)
{
    const TInUse inUse(static_cast<const QObject*>(this));
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    UpdateState();
}

void TDataSource::Edit()
{
    const TInUse inUse(static_cast<const QObject*>(this));
    if (FAutoEdit && FState == dsBrowse && FDataSet)
        FDataSet->Edit();
}

void TDataSource::UpdateState()
{
    const TDataSetState state = FEnabled && FDataSet ? FDataSet->State() : dsInactive;
    if (state == FState)
        return;
    const TDataSetState prior = FState;
    FState = state;
    NotifyLinks(deUpdateState, nullptr, -1);
    if (OnStateChange)
        OnStateChange(*this);
    if (prior == dsInactive && OnDataChange)
        OnDataChange(*this, nullptr);
}

void TDataSource::DataEvent(TDataEvent event, TField* field, int row)
{
    const TInUse inUse(static_cast<const QObject*>(this));
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (FState == dsInactive)
        return;
    NotifyLinks(event, field, row);
    switch (event) {
    case deFieldChange:
        if (OnDataChange)
            OnDataChange(*this, field);
        break;
    case deRecordChange:
    case deDataSetChange:
    case deDataSetScroll:
    case deLayoutChange:
        if (OnDataChange)
            OnDataChange(*this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData)
            OnUpdateData(*this);
        break;
    default:
        break;
    }
}

void TDataSource::AddDataLink(TDataLink* link)
{
    if (!FDataLinks.contains(link))
        FDataLinks.append(link);
}

void TDataSource::RemoveDataLink(TDataLink* link)
{
    FDataLinks.removeAll(link);
}

void TDataSource::NotifyLinks(TDataEvent event, TField* field, int row)
{
    // A link may detach (or attach another) while it is told.
    const QList<TDataLink*> links = FDataLinks;
    for (TDataLink* link : links) {
        if (FDataLinks.contains(link))
            link->DataEvent(event, field, row);
    }
}

// --- TDataLink -------------------------------------------------------------------------------

TDataLink::TDataLink() = default;

TDataLink::~TDataLink()
{
    if (FDataSource)
        FDataSource->RemoveDataLink(this);
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == FDataSource)
        return;
    if (FDataSource)
        FDataSource->RemoveDataLink(this);
    FDataSource = source;
    if (FDataSource)
        FDataSource->AddDataLink(this);
    UpdateState();
}

void TDataLink::SetReadOnly(bool readOnly)
{
    if (readOnly == FReadOnly)
        return;
    FReadOnly = readOnly;
    UpdateState();
}

bool TDataLink::Edit()
{
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TDataLink::UpdateState()
{
    const TDataSetState state = FDataSource ? FDataSource->State() : dsInactive;
    const bool active = state != dsInactive;
    if (active != FActive) {
        FActive = active;
        ActiveChanged();
    }
    SetEditing(active && !FReadOnly && (state == dsEdit || state == dsInsert || state == dsSetKey));
}

void TDataLink::SetEditing(bool editing)
{
    if (editing == FEditing)
        return;
    FEditing = editing;
    EditingChanged();
}

void TDataLink::DataEvent(TDataEvent event, TField* field, int row)
{
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!FActive)
        return;
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        if (!FUpdating)
            RecordChanged(field);
        break;
    case deDataSetChange:
        DataSetChanged();
        break;
    case deDataSetScroll:
        DataSetScrolled(0);
        break;
    case deLayoutChange:
        LayoutChanged();
        break;
    case deUpdateRecord:
        UpdateRecord();
        break;
    case deCheckBrowseMode:
        CheckBrowseMode();
        break;
    case deFocusControl:
        FocusControl(field);
        break;
    case deRowInserted:
        RowInserted(row);
        break;
    case deRowDeleted:
        RowDeleted(row);
        break;
    case deRowsReset:
        RowsReset();
        break;
    default:
        break;
    }
}

// --- TFieldDataLink --------------------------------------------------------------------------

void TFieldDataLink::SetFieldName(const QString& name)
{
    if (name == FFieldName)
        return;
    FFieldName = name;
    UpdateField();
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && FField && FField->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    return FFieldEditing;
}

void TFieldDataLink::UpdateField()
{
    TDataSet* dataSet = DataSet();
    SetField(Active() && dataSet && !FFieldName.isEmpty() ? dataSet->FindField(FFieldName) : nullptr);
}

void TFieldDataLink::SetField(TField* field)
{
    if (field == FField)
        return;
    FField = field;
    EditingChanged();
    RecordChanged(nullptr);
}

void TFieldDataLink::SetFieldEditing(bool editing)
{
    if (editing == FFieldEditing)
        return;
    FFieldEditing = editing;
    FModified = false;
    if (OnEditingChange)
        OnEditingChange(*this);
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (OnActiveChange)
        OnActiveChange(*this);
}

void TFieldDataLink::EditingChanged()
{
    SetFieldEditing(TDataLink::Editing() && CanModify());
}

void TFieldDataLink::FocusControl(TField* field)
{
    if (field && field == FField && OnFocusControl)
        OnFocusControl(*this);
}

void TFieldDataLink::LayoutChanged()
{
    UpdateField();
}

void TFieldDataLink::RecordChanged(TField* field)
{
    if (field && field != FField)
        return;
    if (OnDataChange)
        OnDataChange(*this);
    FModified = false;
}

void TFieldDataLink::UpdateData()
{
    if (!FModified)
        return;
    if (FField && OnUpdateData)
        OnUpdateData(*this);
    FModified = false;
}

}  // namespace vt::db
