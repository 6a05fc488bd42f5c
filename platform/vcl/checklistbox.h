#pragma once
// The class library's check list box: a list box whose items each carry a check box, with the
// item's state (unchecked, checked, grayed) and whether the item can be changed. Every item,
// however it is added, gets its box, unchecked and enabled.

#include "platform/vcl/slistbox.h"

namespace vt::vcl {

// Delphi's TCheckBoxState.
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckListBox : public TsListBox {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomListBox TCustomMultiSelectListControl TCustomListControl TWinControl TControl")
    Q_PROPERTY(bool AllowGrayed READ AllowGrayed WRITE SetAllowGrayed)

public:
    explicit TCheckListBox(QWidget* AParent = nullptr);
    ~TCheckListBox() override;

    // Item AIndex is checked (grayed counts as not checked). Raises EListError outside the items.
    bool Checked(int AIndex) const;
    void SetChecked(int AIndex, bool AValue);
    TCheckBoxState State(int AIndex) const;
    void SetState(int AIndex, TCheckBoxState AValue);
    // Whether the user can change item AIndex.
    bool ItemEnabled(int AIndex) const;
    void SetItemEnabled(int AIndex, bool AValue);
    // The user's clicks go through the grayed state too.
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool AValue);

    // The user changed an item's box (not fired for the changes made through this class).
    std::function<void(TCheckListBox& Sender)> OnClickCheck;

private:
    QListWidgetItem* CheckedItem(int AIndex) const;
    void PrepareItems(int AFirst, int ALast);

    bool FAllowGrayed = false;
    bool FSetting = false;
};

}  // namespace vt::vcl
