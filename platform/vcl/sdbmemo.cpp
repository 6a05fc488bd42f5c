#include "platform/vcl/sdbmemo.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/windowmessage.h"

#include <QKeyEvent>

namespace vt::vcl {

TsDBMemo::TsDBMemo(QWidget* AParent) : TsMemo(AParent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    FDataLink->OnDataChange = [this](db::TFieldDataLink&) { DataChange(); };
    FDataLink->OnEditingChange = [this](db::TFieldDataLink&) { EditingChange(); };
    FDataLink->OnUpdateData = [this](db::TFieldDataLink&) { UpdateData(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!FLoading)
            FDataLink->Modified();
    });
    setReadOnly(true);
}

TsDBMemo::~TsDBMemo()
{
    QObject::disconnect(FSourceGone);
    // The link leaves its source now: its notifications must not reach a half-destroyed memo.
    FDataLink->SetDataSource(nullptr);
}

QString TsDBMemo::DataField() const
{
    return FDataLink->FieldName();
}

void TsDBMemo::SetDataField(const QString& AValue)
{
    FDataLink->SetFieldName(AValue);
}

db::TDataSource* TsDBMemo::DataSource() const
{
    return FDataLink->DataSource();
}

void TsDBMemo::SetDataSource(db::TDataSource* AValue)
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(AValue);
    if (AValue)
        FSourceGone = connect(AValue, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
}

bool TsDBMemo::ReadOnly() const
{
    return FDataLink->ReadOnly();
}

void TsDBMemo::SetReadOnly(bool AValue)
{
    FDataLink->SetReadOnly(AValue);
    EditingChange();
}

db::TField* TsDBMemo::Field() const
{
    return FDataLink->Field();
}

void TsDBMemo::DataChange()
{
    const db::TField* field = FDataLink->Field();
    FLoading = true;
    SetText(field && !field->IsNull() ? field->AsString() : QString());
    FLoading = false;
}

void TsDBMemo::EditingChange()
{
    setReadOnly(!FDataLink->Editing());
}

void TsDBMemo::UpdateData()
{
    if (db::TField* field = FDataLink->Field())
        field->SetAsString(toPlainText().replace(u'\n', QStringLiteral("\r\n")));
}

void TsDBMemo::keyPressEvent(QKeyEvent* AEvent)
{
    // Text keys put the data set into edit first, so that the memo takes them.
    if (!FDataLink->ReadOnly() && FDataLink->Field() && !AEvent->text().isEmpty())
        FDataLink->Edit();
    TsMemo::keyPressEvent(AEvent);
}

void TsDBMemo::focusOutEvent(QFocusEvent* AEvent)
{
    if (FDataLink->IsModified())
        FDataLink->UpdateRecord();
    TsMemo::focusOutEvent(AEvent);
}

bool TsDBMemo::event(QEvent* AEvent)
{
    if (TWindowMessageEvent* message = TWindowMessageEvent::From(AEvent); message && message->Msg() == CM_GETDATALINK) {
        message->SetResult(qintptr(FDataLink.get()));
        return true;
    }
    return TsMemo::event(AEvent);
}

}  // namespace vt::vcl
