#pragma once
// The data grid's in-cell combo box, for the fields named in the grid's Vt_ComboList. Up and
// Down (without Alt, the list closed) hand the key back to the grid; Enter and Tab move the grid
// on to the next cell, Tab after writing the choice.

#include "vtlib/controls/vtdbcombobox.h"
#include "vtlib/controls/dgeditorgrid.h"

namespace vt {

class TVtDGComboBox : public TVtDBComboBox, public TDGEditorGrid {
    Q_OBJECT

public:
    explicit TVtDGComboBox(QWidget* AParent = nullptr);
    ~TVtDGComboBox() override;

    // Runs OnDropDown, then opens the list.
    void showPopup() override;

    // The list is about to open.
    std::function<void(TVtDGComboBox& Sender)> OnDropDown;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
};

}  // namespace vt
