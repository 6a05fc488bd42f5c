/*
 * Ties a time edit to a date-time field, keeping the field's date and editing only the time of
 * day. 1.0 is the empty time: a null field shows it, and text with no digit, or text read as 1.0,
 * clears the field. The edit is read-only until the data link edits. Digits, backspace, the
 * control characters 22 and 24, Delete and Shift+Insert put the data set into edit first, and T
 * writes the current date and time into the field.
 */
#include "vtlib/controls/vtdbtimeedit.h"

#include "platform/db/fields.h"
#include "platform/vcl/dbfieldcontrol_p.h"
#include "platform/vcl/shortcut.h"

#include <cmath>

namespace vt {

template class vcl::TDBFieldControl<TVtTimeEdit>;

TVtDBTimeEdit::TVtDBTimeEdit(QWidget* AParent) : TDBFieldControl(AParent)
{
    setReadOnly(true);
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
    db::TField* field = DataLink()->Field();
    if (!field || field->IsNull()) {
        SetTime(1.0);
        return;
    }
    // The time of day alone: a stamp of 31.12.1899 00:00 is midnight, not the empty value 1.0.
    const TDateTime value = field->AsDateTime();
    // A value of 45000.75 gives 0.75, which is 18:00. fabs keeps the time positive for dates
    // before 1899, whose fraction is negative.
    SetTime(std::fabs(value - std::trunc(value)));
}

void TVtDBTimeEdit::EditingChange()
{
    setReadOnly(!DataLink()->Editing());
}

void TVtDBTimeEdit::UpdateData()
{
    ValidateEdit();
    db::TField* field = DataLink()->Field();
    const QString text = Text();
    const TDateTime time = TimeOfText(text);
    if (!TextHasDigit(text) || time == 1.0) {
        field->Clear();
        return;
    }
    // The date part is kept: a field on day 45000 with 09:00 typed becomes 45000.375, and a null
    // field gets day 0.
    const TDateTime day = field->IsNull() ? 0 : std::trunc(field->AsDateTime());
    field->SetAsDateTime(day + time);
}

void TVtDBTimeEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TVtTimeEdit::KeyDown(Key, Shift);
    // Delete and Shift+Insert change the text, so the data set enters edit first unless the link
    // is read-only.
    if (!DataLink()->ReadOnly() && (Key == vcl::VK_DELETE || (Key == vcl::VK_INSERT && (Shift & Qt::ShiftModifier))))
        DataLink()->Edit();
}

void TVtDBTimeEdit::KeyPress(QChar& Key)
{
    const char16_t c = Key.unicode();
    if (c == u'\b' || c == 22 || c == 24 || (c >= u'0' && c <= u'9')) {
        DataLink()->Edit();
    } else if (c == u'T' || c == u't') {
        DataLink()->Edit();
        if (db::TDataSet* dataSet = DataLink()->DataSet())
            dataSet->FieldByName(DataField())->SetAsDateTime(Now());
        // The key is swallowed so that T never reaches the text.
        Key = QChar();
        return;
    }
    TVtTimeEdit::KeyPress(Key);
}

void TVtDBTimeEdit::Change()
{
    DataLink()->Modified();
    TVtTimeEdit::Change();
}

void TVtDBTimeEdit::CMExit()
{
    NormalizeTimeText();
    try {
        // A failed update goes to ExitFailed, and CheckCursor and DoExit are then skipped.
        DataLink()->UpdateRecord();
    } catch (const std::exception& error) {
        ExitFailed(error);
        return;
    }
    CheckCursor();
    DoExit();
}

}  // namespace vt
