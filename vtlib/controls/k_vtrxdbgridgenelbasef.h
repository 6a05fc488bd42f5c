#pragma once
// The one hidden tools form that serves every data grid of the process, as far as the grids and
// their footers use it: the grids' popup menu PopupGrid (with the developer's field-list entry
// AlanAl1), the memo panel PanelBLOB, the date-and-time panel GroupDATE, the popup host VtPopup1,
// the footer's operation chooser PanelSummaryType and its six glyphs ImageList16. The full tools
// form derives from it, fills the menu and the column chooser, and registers its class with
// SetVtGridToolsFormClass; until then the shared form is one of this class.
//
// The shared form is made by the first grid popup owner (or by a grid that needs a panel) and
// freed by any popup owner that goes, or with the grid that made it; VtGridToolsForm() follows
// it and reads nullptr once it is gone, as do the grids' popup menus.

#include "platform/vcl/form.h"

#include <QPointer>

#include <functional>

namespace vt {

namespace vcl {
class TButton;
class TImageList;
class TMenuItem;
class TPopupMenu;
class TsDBDateEdit;
class TsDBMemo;
class TsGroupBox;
class TsListBox;
class TsPanel;
}  // namespace vcl

class TVTRXDBGrid;
class TVtDBTimeEdit;
class TVtFooterCalcEdit;
class TVtPopup;

class TK_VtRxDBGridGenelBaseF : public vcl::TForm {
    Q_OBJECT

public:
    // The form owned by AOwner, with its menu, panels, popup host and glyphs.
    explicit TK_VtRxDBGridGenelBaseF(QObject* AOwner = nullptr);
    ~TK_VtRxDBGridGenelBaseF() override;

    vcl::TPopupMenu* PopupGrid = nullptr;
    vcl::TMenuItem* AlanAl1 = nullptr;
    vcl::TsPanel* PanelBLOB = nullptr;
    vcl::TsDBMemo* MemoBLOB = nullptr;
    vcl::TButton* BtnOK = nullptr;
    vcl::TsGroupBox* GroupDATE = nullptr;
    vcl::TsDBDateEdit* sDBDateEdit1 = nullptr;
    TVtDBTimeEdit* VtDBTimeEdit1 = nullptr;
    vcl::TButton* sButton1 = nullptr;
    TVtPopup* VtPopup1 = nullptr;
    // The footer boxes' glyphs: sum, average, count, largest, smallest, none.
    vcl::TImageList* ImageList16 = nullptr;
    vcl::TsPanel* PanelSummaryType = nullptr;
    // One row per footer operation, in the order of TMathType.
    vcl::TsListBox* SummaryTypeList = nullptr;

    // The grid the last chooser served, and the footer box whose operation is being chosen.
    QPointer<TVTRXDBGrid> GccVtRxDbGrid;
    QPointer<TVtFooterCalcEdit> VtFooterCalcEdit;

    // The grid's corner cell was clicked: the full tools form opens its column chooser below
    // the title row (ARowHeights high); this form has none to open.
    virtual void ColVisibleFormAc(TVTRXDBGrid* VtRxDbGrid, int ColWidths, int RowHeights);
    // A row of SummaryTypeList was clicked: the box being served takes that operation, the
    // popup closes and the box's footer recalculates.
    void SummaryTypeListClick();

private:
    void MakeGlyphs();
};

// Makes the shared form of AClass from now on (an empty one: of the base class).
using TVtGridToolsFormClass = std::function<TK_VtRxDBGridGenelBaseF*(QObject* AOwner)>;
void SetVtGridToolsFormClass(TVtGridToolsFormClass AClass);
// The shared grid tools form, or nullptr while there is none.
TK_VtRxDBGridGenelBaseF* VtGridToolsForm();
// The shared form; made first, owned by AOwner, when there is none.
TK_VtRxDBGridGenelBaseF* NeedVtGridToolsForm(QObject* AOwner);

}  // namespace vt
