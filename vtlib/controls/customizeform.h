#pragma once
// The data grid's table customisation dialog: the grid's columns as a check list (title, "-",
// field name; checked when shown) to reorder (buttons or dragging) and show or hide, the font and
// colour of a column, the number of fixed columns and the row height. The changes are made on a
// hidden working copy of the columns and reach the grid only with "Tamam", which refuses a
// layout without a shown column.

#include "platform/vcl/form.h"
#include "vtlib/controls/ivtgenel.h"

#include <QPointer>

#include <memory>

namespace vt {

class TStringList;

namespace vcl {
class TButton;
class TCheckListBox;
class TColorDialog;
class TFontDialog;
class TJvCalcEdit;
class TsCheckBox;
class TsLabel;
class TsStatusBar;
class TTimer;
}  // namespace vcl

class TVTRXDBGrid;

class TCustomizeForm : public vcl::TForm {
    Q_OBJECT

public:
    explicit TCustomizeForm(QObject* AOwner = nullptr);
    ~TCustomizeForm() override;

    vcl::TCheckListBox* CheckListBox1 = nullptr;
    vcl::TButton* BtnTamam = nullptr;
    vcl::TButton* BtnVazgec = nullptr;
    vcl::TButton* BtnYukari = nullptr;
    vcl::TButton* BtnAsagi = nullptr;
    vcl::TButton* BtnFont = nullptr;
    vcl::TButton* BtnRenk = nullptr;
    TVTRXDBGrid* RxDBGrid1 = nullptr;
    vcl::TsStatusBar* StatusBar1 = nullptr;
    vcl::TsCheckBox* CheckBox1 = nullptr;
    vcl::TsLabel* LabelSabit = nullptr;
    vcl::TJvCalcEdit* RxCalcEdit1 = nullptr;
    vcl::TsLabel* LabelYukseklik = nullptr;
    vcl::TJvCalcEdit* CalcEditSYukseklik = nullptr;
    vcl::TFontDialog* FontDialog1 = nullptr;
    vcl::TColorDialog* ColorDialog1 = nullptr;
    vcl::TTimer* TimerMOVE = nullptr;

    // The grid being customised.
    QPointer<TVTRXDBGrid> Grid;
    // The helper component that translates the form.
    TVtGenelLink VtGenel;
    // The working grid's field names in list order (made when the form shows).
    TStringList* FieldNameList() const { return FFieldNameList.get(); }
    // The item a drag started at.
    int MovingIndex = -1;

    // Moves item AFrom of the list to ATo, and the field name and the working column with it;
    // the moved item is selected.
    void MoveItem(int AFrom, int ATo);
    // "Yukarı" and "Aşağı": the selected item one place up or down (not past the ends).
    void YukariClick();
    void AsagiClick();
    // "Font": the selected column's font and its colour through the font dialog; "Renk": the
    // column's colour through the colour dialog.
    void FontClick();
    void RenkClick();
    // Enables "Yukarı", "Aşağı", "Font" and "Renk" exactly when an item is selected.
    void SetButtons();
    // Checks or unchecks every item with CheckBox1, whose caption says what it does next.
    void CheckBox1Click();
    // Whether the list takes a drag from ASource (only from itself); taking one starts TimerMOVE.
    bool CheckListBox1DragOver(QObject* ASource);
    // A drop at APos (the list's viewport): the item the drag started at moves there.
    void CheckListBox1DragDrop(const QPoint& APos);
    // TimerMOVE: while a drag runs, scrolls a line towards the mouse above or below the list;
    // otherwise stops.
    void TimerMOVETimer();
    // "Tamam": the list's order and checks onto the grid, with the fixed columns and row height.
    void TamamClick();
    // Fills the list and the edits from the grid.
    void FormShow();
    // Puts the working grid out of sight.
    void FormActivate();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    std::unique_ptr<TStringList> FFieldNameList;
    bool FDragging = false;
};

}  // namespace vt
