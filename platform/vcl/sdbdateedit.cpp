#include "platform/vcl/sdbdateedit.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/windowmessage.h"

#include <cmath>

namespace vt::vcl {

TsDBDateEdit::TsDBDateEdit(QWidget* AParent)
    : TsDateEdit(AParent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    FDataLink->OnDataChange = [this](db::TFieldDataLink&) { DataChange(); };
    FDataLink->OnEditingChange = [this](db::TFieldDataLink&) { EditingChange(); };
    FDataLink->OnUpdateData = [this](db::TFieldDataLink&) { UpdateData(); };
    setReadOnly(true);
}

TsDBDateEdit::~TsDBDateEdit()
{
    QObject::disconnect(FSourceGone);
    // The link leaves its source now: its notifications must not reach a half-destroyed edit.
    FDataLink->SetDataSource(nullptr);
}

QString TsDBDateEdit::DataField() const
{
    return FDataLink->FieldName();
}

void TsDBDateEdit::SetDataField(const QString& AValue)
{
    FDataLink->SetFieldName(AValue);
}

db::TDataSource* TsDBDateEdit::DataSource() const
{
    return FDataLink->DataSource();
}

void TsDBDateEdit::SetDataSource(db::TDataSource* AValue)
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(AValue);
    if (AValue)
        FSourceGone = connect(AValue, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
}

bool TsDBDateEdit::ReadOnly() const
{
    return FDataLink->ReadOnly();
}

void TsDBDateEdit::SetReadOnly(bool AValue)
{
    FDataLink->SetReadOnly(AValue);
}

db::TField* TsDBDateEdit::Field() const
{
    return FDataLink->Field();
}

void TsDBDateEdit::DataChange()
{
    db::TField* field = FDataLink->Field();
    SetDate(field && !field->IsNull() ? field->AsDateTime() : 0);
}

void TsDBDateEdit::EditingChange()
{
    setReadOnly(!FDataLink->Editing());
}

void TsDBDateEdit::UpdateData()
{
    ValidateEdit();
    CheckValidDate();
    db::TField* field = FDataLink->Field();
    const TDateTime date = Date();
    if (date == 0) {
        field->Clear();
        return;
    }
    const TDateTime old = field->IsNull() ? 0 : field->AsDateTime();
    if (std::trunc(old) == date)
        return;
    // The time of day is the fraction's size; before 1899 the day counts down.
    const double timeOfDay = std::fabs(old - std::trunc(old));
    field->SetAsDateTime(date < 0 ? date - timeOfDay : date + timeOfDay);
}

void TsDBDateEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TsDateEdit::KeyDown(Key, Shift);
    if (Key == VK_DELETE || (Key == VK_INSERT && (Shift & Qt::ShiftModifier)))
        FDataLink->Edit();
}

void TsDBDateEdit::KeyPress(QChar& Key)
{
    TsDateEdit::KeyPress(Key);
    if (Key.isNull())
        return;
    if (Key == u'\b' || Key.unicode() == 22 || Key.unicode() == 24 || Key.unicode() >= 32)
        FDataLink->Edit();
    else if (Key.unicode() == 27 && FDataLink->IsModified()) {
        // Escape drops what was typed: the field's value comes back. Unchanged, the form hears it.
        FDataLink->Reset();
        selectAll();
        Key = QChar();
    }
}

void TsDBDateEdit::Change()
{
    FDataLink->Modified();
    TsDateEdit::Change();
}

void TsDBDateEdit::CMExit()
{
    try {
        FDataLink->UpdateRecord();
    } catch (const std::exception& error) {
        ExitFailed(error);
        return;
    }
    CheckCursor();
    DoExit();
}

void TsDBDateEdit::PasteText(const QString& AText)
{
    FDataLink->Edit();
    TsDateEdit::PasteText(AText);
}

bool TsDBDateEdit::event(QEvent* AEvent)
{
    if (TWindowMessageEvent* message = TWindowMessageEvent::From(AEvent); message && message->Msg() == CM_GETDATALINK) {
        message->SetResult(qintptr(FDataLink.get()));
        return true;
    }
    return TsDateEdit::event(AEvent);
}

}  // namespace vt::vcl
