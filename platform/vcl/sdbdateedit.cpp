/*
 * Binds the date edit to a date field through TDBFieldControl. DataChange shows the field's day
 * (blank for null), and UpdateData validates the typed text and writes it back, keeping the
 * field's old time of day. The edit is read-only except while the link edits. Keys and pastes that
 * change the text ask the link to edit first, and leaving the control writes the record.
 */
#include "platform/vcl/sdbdateedit.h"

#include "platform/db/fields.h"
#include "platform/vcl/dbfieldcontrol_p.h"
#include "platform/vcl/shortcut.h"

#include <cmath>

namespace vt::vcl {

template class TDBFieldControl<TsDateEdit>;

TsDBDateEdit::TsDBDateEdit(QWidget* AParent) : TDBFieldControl(AParent)
{
    // Starts read-only until EditingChange reports the link editing.
    setReadOnly(true);
}

void TsDBDateEdit::DataChange()
{
    db::TField* field = DataLink()->Field();
    SetDate(field && !field->IsNull() ? field->AsDateTime() : 0);
}

void TsDBDateEdit::EditingChange()
{
    setReadOnly(!DataLink()->Editing());
}

void TsDBDateEdit::UpdateData()
{
    ValidateEdit();
    // CheckValidDate raises for an invalid text before the field is touched, and it normalises the
    // text that Date then reads.
    CheckValidDate();
    db::TField* field = DataLink()->Field();
    const TDateTime date = Date();
    if (date == 0) {
        field->Clear();
        return;
    }
    const TDateTime old = field->IsNull() ? 0 : field->AsDateTime();
    // On the same day the field is left alone, so its time of day is not rewritten.
    if (std::trunc(old) == date)
        return;
    // The time of day is the fraction's size; before 1899 the day counts down.
    const double timeOfDay = std::fabs(old - std::trunc(old));
    // Example: old 45123.75 and date 45200 give 45200.75. With old -3.25 and date -10, the
    // fraction 0.25 is subtracted, giving -10.25.
    field->SetAsDateTime(date < 0 ? date - timeOfDay : date + timeOfDay);
}

void TsDBDateEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TsDateEdit::KeyDown(Key, Shift);
    // Delete and Shift+Insert change the text without a typed character, so they ask for edit
    // here.
    if (Key == VK_DELETE || (Key == VK_INSERT && (Shift & Qt::ShiftModifier)))
        DataLink()->Edit();
}

void TsDBDateEdit::KeyPress(QChar& Key)
{
    TsDateEdit::KeyPress(Key);
    if (Key.isNull())
        return;
    if (Key == u'\b' || Key.unicode() == 22 || Key.unicode() == 24 || Key.unicode() >= 32)
        DataLink()->Edit();
    else if (Key.unicode() == 27 && DataLink()->IsModified()) {
        // Escape drops what was typed: the field's value comes back. Unchanged, the form hears it.
        DataLink()->Reset();
        selectAll();
        Key = QChar();
    }
}

void TsDBDateEdit::Change()
{
    DataLink()->Modified();
    TsDateEdit::Change();
}

void TsDBDateEdit::CMExit()
{
    try {
        DataLink()->UpdateRecord();
    } catch (const std::exception& error) {
        ExitFailed(error);
        return;
    }
    // CheckCursor and DoExit run only after a successful write.
    CheckCursor();
    DoExit();
}

void TsDBDateEdit::PasteText(const QString& AText)
{
    // A paste asks the link to edit before the text changes.
    DataLink()->Edit();
    TsDateEdit::PasteText(AText);
}

}  // namespace vt::vcl
