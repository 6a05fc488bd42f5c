#pragma once
// The form of the two-list chooser: two sorted multi-select lists and four buttons between them
// that move the selected items (">", "<") or all items (">>", "<<") across; dragging from one
// list to the other and the space key move too.

#include "platform/vcl/form.h"

#include <QPointer>

class QListWidget;

namespace vt {

namespace vcl {
class TBevel;
class TButton;
class TsLabel;
class TsListBox;
}  // namespace vcl

class IVTFormHeader;
class TVtDualListDialog;

class TVtDualListBoxF : public vcl::TForm {
    Q_OBJECT

public:
    // The form owned by AOwner, laid out 419 x 320.
    explicit TVtDualListBoxF(QObject* AOwner = nullptr);
    ~TVtDualListBoxF() override;

    IVTFormHeader* VTFormHeader1 = nullptr;
    vcl::TBevel* Bevel1 = nullptr;
    vcl::TsLabel* Label1 = nullptr;
    vcl::TsLabel* Label2 = nullptr;
    vcl::TsListBox* ListBox1 = nullptr;
    vcl::TsListBox* ListBox2 = nullptr;
    vcl::TButton* IncBtn = nullptr;
    vcl::TButton* IncAllBtn = nullptr;
    vcl::TButton* ExclBtn = nullptr;
    vcl::TButton* ExclAllBtn = nullptr;
    vcl::TButton* OkBtn = nullptr;
    vcl::TButton* CancelBtn = nullptr;

    // The chooser that shows the form: its texts and lists fill the form when it shows.
    QPointer<TVtDualListDialog> VtDualListDialog;

    // Enables each arrow button when its list has items (and, for a single move, a selection).
    void SetButtons();
    // Moves the selected items of ASource into ATarget, then selects the item at the first
    // moved one's place in ASource (the first when none was selected).
    void MoveSelected(QListWidget* ASource, QListWidget* ATarget);
    void IncBtnClick();
    void IncAllBtnClick();
    void ExclBtnClick();
    void ExclAllBtnClick();
    // Whether ASender takes a drag from ASource: only from the other list.
    bool ListBoxDragOver(QListWidget* ASender, QObject* ASource) const;
    // A drop of ASource's selection onto ASender.
    void ListBox1DragDrop(QListWidget* ASender, QObject* ASource);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FormShow();
};

// Moves ASource's selected items, top first, to the end of ATarget; then ASource takes the focus
// and the item at the first moved one's place (the last when past the end, the first when none
// was selected) is selected.
void MoveSelectedItems(QListWidget* ASource, QListWidget* ATarget);

}  // namespace vt
