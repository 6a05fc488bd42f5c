#pragma once
// The skin library's data-aware date edit: shows the day of a date or time-stamp field and
// writes the typed day back, keeping the field's time of day; a null field shows an empty date
// and an empty date clears the field. The edit can be typed in only while its data link edits;
// typing, Delete, Shift+Insert and pasting ask the data set to edit. An invalid date is refused
// with an error when the record is written (leaving the edit or posting), never taken as empty.

#include "platform/vcl/dbfieldcontrol.h"
#include "platform/vcl/sdateedit.h"

Q_MOC_INCLUDE("platform/db/datasource.h")

namespace vt::vcl {

extern template class TDBFieldControl<TsDateEdit>;

class TsDBDateEdit : public TDBFieldControl<TsDateEdit> {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(vt::db::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    // An empty edit, read-only until a data link edits.
    explicit TsDBDateEdit(QWidget* AParent = nullptr);

protected:
    // The field changed: its day, or an empty date for a null field or none.
    void DataChange() override;
    // The edit can be typed in while the link edits.
    void EditingChange() override;
    // The record is written: a valid date into the field with the field's time of day kept, an
    // empty one clears it; raises for an invalid date or a blank required place.
    void UpdateData() override;

    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar& Key) override;
    void Change() override;
    // Writes the record from the edit; a failure keeps the focus here with the text selected.
    void CMExit() override;
    void PasteText(const QString& AText) override;
};

}  // namespace vt::vcl
