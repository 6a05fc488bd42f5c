#include "vtlib/controls/vtdbtimeedit.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/windowmessage.h"

#include <cmath>

namespace vt {

TVtDBTimeEdit::TVtDBTimeEdit(QWidget* AParent)
    : TVtTimeEdit(AParent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    FDataLink->OnDataChange = [this](db::TFieldDataLink&) { DataChange(); };
    FDataLink->OnEditingChange = [this](db::TFieldDataLink&) { EditingChange(); };
    FDataLink->OnUpdateData = [this](db::TFieldDataLink&) { UpdateData(); };
    setReadOnly(true);
}

TVtDBTimeEdit::~TVtDBTimeEdit()
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(nullptr);
}

QString TVtDBTimeEdit::DataField() const
{
    return FDataLink->FieldName();
}

void TVtDBTimeEdit::SetDataField(const QString& AValue)
{
    FDataLink->SetFieldName(AValue);
}

db::TDataSource* TVtDBTimeEdit::DataSource() const
{
    return FDataLink->DataSource();
}

void TVtDBTimeEdit::SetDataSource(db::TDataSource* AValue)
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(AValue);
    if (AValue)
        FSourceGone = connect(AValue, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
}

bool TVtDBTimeEdit::ReadOnly() const
{
    return FDataLink->ReadOnly();
}

void TVtDBTimeEdit::SetReadOnly(bool AValue)
{
    FDataLink->SetReadOnly(AValue);
}

db::TField* TVtDBTimeEdit::Field() const
{
    return FDataLink->Field();
}

bool TVtDBTimeEdit::TextHasDigit(const QString& AText)
{
    for (const QChar c : AText)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}

void TVtDBTimeEdit::DataChange()
{
    db::TField* field = FDataLink->Field();
    if (!field || field->IsNull()) {
        SetTime(1.0);
        return;
    }
    // The time of day alone: a stamp of 31.12.1899 00:00 is midnight, not the empty value 1.0.
    const TDateTime value = field->AsDateTime();
    SetTime(std::fabs(value - std::trunc(value)));
}

void TVtDBTimeEdit::EditingChange()
{
    setReadOnly(!FDataLink->Editing());
}

void TVtDBTimeEdit::UpdateData()
{
    ValidateEdit();
    db::TField* field = FDataLink->Field();
    const QString text = Text();
    const TDateTime time = TimeOfText(text);
    if (!TextHasDigit(text) || time == 1.0) {
        field->Clear();
        return;
    }
    const TDateTime day = field->IsNull() ? 0 : std::trunc(field->AsDateTime());
    field->SetAsDateTime(day + time);
}

void TVtDBTimeEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TVtTimeEdit::KeyDown(Key, Shift);
    if (!FDataLink->ReadOnly() && (Key == vcl::VK_DELETE || (Key == vcl::VK_INSERT && (Shift & Qt::ShiftModifier))))
        FDataLink->Edit();
}

void TVtDBTimeEdit::KeyPress(QChar& Key)
{
    const char16_t c = Key.unicode();
    if (c == u'\b' || c == 22 || c == 24 || (c >= u'0' && c <= u'9')) {
        FDataLink->Edit();
    } else if (c == u'T' || c == u't') {
        FDataLink->Edit();
        if (db::TDataSet* dataSet = FDataLink->DataSet())
            dataSet->FieldByName(DataField())->SetAsDateTime(Now());
        Key = QChar();
        return;
    }
    TVtTimeEdit::KeyPress(Key);
}

void TVtDBTimeEdit::Change()
{
    FDataLink->Modified();
    TVtTimeEdit::Change();
}

void TVtDBTimeEdit::CMExit()
{
    NormalizeTimeText();
    try {
        FDataLink->UpdateRecord();
    } catch (const std::exception& error) {
        ExitFailed(error);
        return;
    }
    CheckCursor();
    DoExit();
}

bool TVtDBTimeEdit::event(QEvent* AEvent)
{
    if (vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(AEvent);
        message && message->Msg() == vcl::CM_GETDATALINK) {
        message->SetResult(qintptr(FDataLink.get()));
        return true;
    }
    return TVtTimeEdit::event(AEvent);
}

}  // namespace vt
