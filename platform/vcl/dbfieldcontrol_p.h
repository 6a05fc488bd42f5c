#pragma once
// The member definitions of TDBFieldControl; only the sources that instantiate it for a base
// include this.

#include "platform/db/datasource.h"
#include "platform/vcl/dbfieldcontrol.h"
#include "platform/vcl/windowmessage.h"

namespace vt::vcl {

template <class TBase>
TDBFieldControl<TBase>::TDBFieldControl(QWidget* AParent)
    : TBase(AParent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    FDataLink->OnDataChange = [this](db::TFieldDataLink&) { DataChange(); };
    FDataLink->OnEditingChange = [this](db::TFieldDataLink&) { EditingChange(); };
    FDataLink->OnUpdateData = [this](db::TFieldDataLink&) { UpdateData(); };
}

// Freeing the link takes it off its source without a notification, so none reaches a control
// whose derived parts are already gone. A source freed first has let go of the link itself.
template <class TBase>
TDBFieldControl<TBase>::~TDBFieldControl() = default;

template <class TBase>
QString TDBFieldControl<TBase>::DataField() const
{
    return FDataLink->FieldName();
}

template <class TBase>
void TDBFieldControl<TBase>::SetDataField(const QString& AValue)
{
    FDataLink->SetFieldName(AValue);
    DataLinkChanged();
}

template <class TBase>
db::TDataSource* TDBFieldControl<TBase>::DataSource() const
{
    return FDataLink->DataSource();
}

template <class TBase>
void TDBFieldControl<TBase>::SetDataSource(db::TDataSource* AValue)
{
    FDataLink->SetDataSource(AValue);
    DataLinkChanged();
}

template <class TBase>
bool TDBFieldControl<TBase>::ReadOnly() const
{
    return FDataLink->ReadOnly();
}

template <class TBase>
void TDBFieldControl<TBase>::SetReadOnly(bool AValue)
{
    FDataLink->SetReadOnly(AValue);
    DataLinkChanged();
}

template <class TBase>
db::TField* TDBFieldControl<TBase>::Field() const
{
    return FDataLink->Field();
}

template <class TBase>
bool TDBFieldControl<TBase>::event(QEvent* AEvent)
{
    if (TWindowMessageEvent* message = TWindowMessageEvent::From(AEvent); message && message->Msg() == CM_GETDATALINK) {
        message->SetResult(qintptr(FDataLink.get()));
        return true;
    }
    return TBase::event(AEvent);
}

}  // namespace vt::vcl
