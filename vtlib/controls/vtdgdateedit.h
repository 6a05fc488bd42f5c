#pragma once
// The data grid's in-cell date editor: the grid places it over the focused cell of a date column
// (and of date-time and time-stamp columns not marked for time input). Up and Down take the typed
// date and hand the key back to the grid; Enter (with the calendar closed) and Tab take it and
// move the grid on to the next cell. Leaving it writes its date into the field while the data set
// edits or inserts, keeping the field's time of day; an empty date clears the field.

#include "platform/vcl/sdbdateedit.h"
#include "vtlib/controls/dgeditorgrid.h"

namespace vt {

class TVtDGDateEdit : public vcl::TsDBDateEdit, public TDGEditorGrid {
    Q_OBJECT

public:
    explicit TVtDGDateEdit(QWidget* AParent = nullptr);
    ~TVtDGDateEdit() override;

protected:
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // Writes the date while the data set edits or inserts; a text that is no date is refused
    // with the error and the focus stays.
    void CMExit() override;
    bool event(QEvent* AEvent) override;

private:
};

}  // namespace vt
