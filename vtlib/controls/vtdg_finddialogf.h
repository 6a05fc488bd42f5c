#pragma once
// The data grid's find dialog. It looks for a word in the text cells of a grid's records, forwards
// ("Sonrakini Bul", F3, Enter in the edit) or backwards ("Öncekini Bul", F2), column by column,
// shown or not, without regard to case (both sides upper-cased by the helper component). Numbers
// and dates are never searched. A long search handles the window's messages after each record,
// so that "Dur" (the close button while a search runs) stops it. After a hit the grid's form is
// brought to the front; a miss is told at the dialog and the records stay where they were.
//
// One dialog serves every grid of the program: made on first use, owned by the application and
// shown again for whichever grid asks; it closes when the grid it searches goes.

#include "platform/vcl/form.h"

#include <QMetaObject>
#include <QPointer>

namespace vt {

namespace db {
class TDataSet;
}
namespace vcl {
class TAction;
class TActionList;
class TsBitBtn;
class TsLabel;
class TsMaskEdit;
class TTimer;
}  // namespace vcl

class IVtGenel;
class TVTRXDBGrid;

class TVTDG_FindDialogF : public vcl::TForm {
    Q_OBJECT

public:
    explicit TVTDG_FindDialogF(QObject* AOwner = nullptr);
    ~TVTDG_FindDialogF() override;

    vcl::TsLabel* Label1 = nullptr;
    vcl::TsMaskEdit* EditFIND = nullptr;
    vcl::TsBitBtn* BtnFindPrior = nullptr;
    vcl::TsBitBtn* BtnFindNext = nullptr;
    vcl::TsBitBtn* BtnKapat = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* FindPrior = nullptr;
    vcl::TAction* FindNext = nullptr;
    vcl::TAction* Kapat = nullptr;
    vcl::TTimer* Timer1 = nullptr;

    // The grid searched (nullptr once it went).
    TVTRXDBGrid* DBGrid() const { return FDBGrid; }
    // Searches AValue from now on; the dialog closes when that grid goes while it shows.
    void SetDBGrid(TVTRXDBGrid* AValue);

    // The next search starts at the first record.
    bool FindFirst = true;
    // A search runs.
    bool Finding = false;
    // "Dur" was pressed during the search.
    bool IsStop = false;
    // The column of the last hit, -1 for none.
    int LastFoundIndex = -1;

    // Searches forwards or backwards from the grid's current cell (nothing while a search runs);
    // a hit becomes the current cell, a miss puts the records back and is told at the dialog.
    void Find(bool AForward);
    // "Kapat": stops the running search, or closes the dialog.
    void KapatExecute();
    // Stops the timer; while the dialog shows, brings the grid's form to the front.
    void Timer1Timer();
    // A new search: first record, no hit yet, the edit emptied and focused.
    void FormShow();
    // The find actions follow the edit's text; the next search starts anew.
    void EditFINDChange();

private:
    IVtGenel* Genel() const;
    QString Translated(const QString& AText) const;
    QString UpperCase(const QString& AText) const;
    bool Matches(int AColumn, const QString& AText) const;
    int SearchForward(db::TDataSet& ADataSet, const QString& AText);
    int SearchBackward(db::TDataSet& ADataSet, const QString& AText);
    bool KeepsGoing(const db::TDataSet* ADataSet) const;

    QPointer<TVTRXDBGrid> FDBGrid;
    QMetaObject::Connection FGridGone;
};

// The program's find dialog, or nullptr before the first ExecuteFindDialog.
TVTDG_FindDialogF* VTDG_FindDialogF();
// Shows the find dialog for AGrid, making it on first use (nothing for nullptr).
void ExecuteFindDialog(TVTRXDBGrid* AGrid);

}  // namespace vt
