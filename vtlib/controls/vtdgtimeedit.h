#pragma once
// The data grid's in-cell time editor: the grid places it over the focused cell of a time column
// (and of a time-stamp column marked for time input). Up and Down hand the key back to the grid;
// Enter and Tab move the grid on to the next cell, Tab after writing the time.

#include "vtlib/controls/vtdbtimeedit.h"
#include "vtlib/controls/dgeditorgrid.h"

namespace vt {

class TVtDGTimeEdit : public TVtDBTimeEdit, public TDGEditorGrid {
    Q_OBJECT

public:
    explicit TVtDGTimeEdit(QWidget* AParent = nullptr);
    ~TVtDGTimeEdit() override;

protected:
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    bool event(QEvent* AEvent) override;

private:
};

}  // namespace vt
