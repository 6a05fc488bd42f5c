#pragma once
// The data-aware time editor: shows the time of day of a date-time (or time) field and writes
// the typed time back into it, keeping the record's date; a null field shows an empty editor and
// an editor left without digits clears the field. It can be typed in only while its data link
// edits; typing, Delete and Shift+Insert ask the data set to edit, and "T" puts the current date
// and time into the field. The grid's in-cell time editor derives from it.

#include "platform/vcl/dbfieldcontrol.h"
#include "vtlib/controls/vttimeedit.h"

Q_MOC_INCLUDE("platform/db/datasource.h")

namespace vt {

extern template class vcl::TDBFieldControl<TVtTimeEdit>;

class TVtDBTimeEdit : public vcl::TDBFieldControl<TVtTimeEdit> {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(vt::db::TDataSource* DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    // An empty editor, read-only until its data link edits.
    explicit TVtDBTimeEdit(QWidget* AParent = nullptr);

    // Whether AText holds a digit.
    static bool TextHasDigit(const QString& AText);

protected:
    // The field's time of day; an empty editor for a null field or none.
    void DataChange() override;
    // The editor can be typed in while the link edits.
    void EditingChange() override;
    // The record is written: with a digit typed and a time, the field becomes its date (day 0
    // for a null field) plus the time; otherwise it is cleared. Raises EConvertError for a time
    // out of range.
    void UpdateData() override;

    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    void KeyPress(QChar& Key) override;
    void Change() override;
    // Normalises, then writes the record; a failure keeps the focus here with the text selected
    // and is shown. Otherwise the caret goes back onto an input place and OnExit fires.
    void CMExit() override;
};

}  // namespace vt
