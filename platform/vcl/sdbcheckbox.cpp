#include "platform/vcl/sdbcheckbox.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/windowmessage.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vt::vcl {

namespace {

// AText is one of the ";"-separated texts of AList (without regard to case).
bool InList(const QString& AText, const QString& AList)
{
    for (const QString& item : AList.split(u';'))
        if (item.compare(AText, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

TsDBCheckBox::TsDBCheckBox(QWidget* AParent) : TsCheckBox(AParent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
    FDataLink->OnDataChange = [this](db::TFieldDataLink&) { DataChange(); };
    FDataLink->OnUpdateData = [this](db::TFieldDataLink&) { UpdateData(); };
}

TsDBCheckBox::~TsDBCheckBox()
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(nullptr);
}

QString TsDBCheckBox::DataField() const
{
    return FDataLink->FieldName();
}

void TsDBCheckBox::SetDataField(const QString& AValue)
{
    FDataLink->SetFieldName(AValue);
}

db::TDataSource* TsDBCheckBox::DataSource() const
{
    return FDataLink->DataSource();
}

void TsDBCheckBox::SetDataSource(db::TDataSource* AValue)
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(AValue);
    if (AValue)
        FSourceGone = connect(AValue, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
}

bool TsDBCheckBox::ReadOnly() const
{
    return FDataLink->ReadOnly();
}

void TsDBCheckBox::SetReadOnly(bool AValue)
{
    FDataLink->SetReadOnly(AValue);
}

db::TField* TsDBCheckBox::Field() const
{
    return FDataLink->Field();
}

void TsDBCheckBox::SetValueChecked(const QString& AValue)
{
    FValueChecked = AValue;
    DataChange();
}

void TsDBCheckBox::SetValueUnchecked(const QString& AValue)
{
    FValueUnchecked = AValue;
    DataChange();
}

Qt::CheckState TsDBCheckBox::FieldState() const
{
    const db::TField* field = FDataLink->Field();
    if (!field || field->IsNull())
        return Qt::PartiallyChecked;
    if (field->DataType() == db::ftBoolean)
        return field->AsBoolean() ? Qt::Checked : Qt::Unchecked;
    const QString text = field->Text();
    if (InList(text, FValueChecked))
        return Qt::Checked;
    if (InList(text, FValueUnchecked))
        return Qt::Unchecked;
    return Qt::PartiallyChecked;
}

void TsDBCheckBox::DataChange()
{
    setCheckState(FieldState());
}

void TsDBCheckBox::UpdateData()
{
    db::TField* field = FDataLink->Field();
    if (checkState() == Qt::PartiallyChecked) {
        field->Clear();
    } else if (field->DataType() == db::ftBoolean) {
        field->SetAsBoolean(checkState() == Qt::Checked);
    } else {
        const QString texts = checkState() == Qt::Checked ? FValueChecked : FValueUnchecked;
        field->SetText(texts.section(u';', 0, 0));
    }
}

void TsDBCheckBox::nextCheckState()
{
    if (!FDataLink->Edit())
        return;
    // A click goes between checked and unchecked only; greyed is the field's null.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    FDataLink->Modified();
}

void TsDBCheckBox::CMExit()
{
    try {
        FDataLink->UpdateRecord();
    } catch (const std::exception& error) {
        ExitFailedFor(this, error);
    }
}

void TsDBCheckBox::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape drops a change not yet written: the field's state comes back.
    if (AEvent->key() == Qt::Key_Escape && FDataLink->IsModified()) {
        FDataLink->Reset();
        AEvent->accept();
        return;
    }
    TsCheckBox::keyPressEvent(AEvent);
}

void TsDBCheckBox::focusOutEvent(QFocusEvent* AEvent)
{
    TsCheckBox::focusOutEvent(AEvent);
    if (AEvent->reason() != Qt::ActiveWindowFocusReason && AEvent->reason() != Qt::PopupFocusReason)
        CMExit();
}

bool TsDBCheckBox::event(QEvent* AEvent)
{
    if (TWindowMessageEvent* message = TWindowMessageEvent::From(AEvent); message && message->Msg() == CM_GETDATALINK) {
        message->SetResult(qintptr(FDataLink.get()));
        return true;
    }
    return TsCheckBox::event(AEvent);
}

}  // namespace vt::vcl
