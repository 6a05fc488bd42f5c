/*
 * Binds the skin check box to one field through TDBFieldControl. DataChange maps the field to a
 * tri-state check state, and UpdateData maps the state back when the record is written. A user
 * click goes through nextCheckState, which asks the link to edit and marks it modified. Escape
 * resets a change not yet written, and losing focus to another control writes the record.
 */
#include "platform/vcl/sdbcheckbox.h"

#include "platform/db/fields.h"
#include "platform/vcl/dbfieldcontrol_p.h"
#include "platform/vcl/handleexception.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vt::vcl {

// Explicit instantiation matching the extern template declaration in the header.
template class TDBFieldControl<TsCheckBox>;

namespace {

// AText is one of the ";"-separated texts of AList (without regard to case).
bool InList(const QString& AText, const QString& AList)
{
    // Example: "Yes;Y;1" matches "y" or "1". An empty list still splits into one empty item, so
    // only an empty text matches it.
    for (const QString& item : AList.split(u';'))
        if (item.compare(AText, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

TsDBCheckBox::TsDBCheckBox(QWidget* AParent) : TDBFieldControl(AParent)
{
    // Tristate lets PartiallyChecked stand for a null or unmatched field; the box is greyed until
    // DataChange reads a field.
    setTristate(true);
    setCheckState(Qt::PartiallyChecked);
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
    const db::TField* field = DataLink()->Field();
    // No bound field, or a null value, shows greyed.
    if (!field || field->IsNull())
        return Qt::PartiallyChecked;
    if (field->DataType() == db::ftBoolean)
        return field->AsBoolean() ? Qt::Checked : Qt::Unchecked;
    const QString text = field->Text();
    // Checked texts are tried first, so a text found in both lists shows checked.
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
    db::TField* field = DataLink()->Field();
    if (checkState() == Qt::PartiallyChecked) {
        // A greyed box writes null.
        field->Clear();
    } else if (field->DataType() == db::ftBoolean) {
        field->SetAsBoolean(checkState() == Qt::Checked);
    } else {
        const QString texts = checkState() == Qt::Checked ? FValueChecked : FValueUnchecked;
        // Only the first entry is written: with ValueChecked "Yes;Y", a checked box stores "Yes".
        field->SetText(texts.section(u';', 0, 0));
    }
}

void TsDBCheckBox::nextCheckState()
{
    // Edit is asked before the state changes, so a refused edit leaves the box as it was.
    if (!DataLink()->Edit())
        return;
    // A click goes between checked and unchecked only; greyed is the field's null.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // Marking the link modified lets UpdateData write the new state later and lets Escape undo it.
    DataLink()->Modified();
}

void TsDBCheckBox::CMExit()
{
    try {
        DataLink()->UpdateRecord();
    } catch (const std::exception& error) {
        // The exception goes to ExitFailedFor instead of escaping the focus event.
        ExitFailedFor(this, error);
    }
}

void TsDBCheckBox::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape drops a change not yet written: the field's state comes back.
    if (AEvent->key() == Qt::Key_Escape && DataLink()->IsModified()) {
        DataLink()->Reset();
        AEvent->accept();
        return;
    }
    TsCheckBox::keyPressEvent(AEvent);
}

void TsDBCheckBox::focusOutEvent(QFocusEvent* AEvent)
{
    TsCheckBox::focusOutEvent(AEvent);
    // Focus lost to another window or to a popup is not leaving the control, so the record is not
    // written then.
    if (AEvent->reason() != Qt::ActiveWindowFocusReason && AEvent->reason() != Qt::PopupFocusReason)
        CMExit();
}

}  // namespace vt::vcl
