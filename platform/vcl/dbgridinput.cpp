// TDBGrid's keyboard, mouse and focus: the steps the framework's grids hook into run first, then
// the class library's grid keys (moving through the data set, appending, inserting, deleting,
// cancelling, multi-selection), then Qt's.

#include "platform/vcl/dbgrid.h"

#include "platform/db/fields.h"
#include "platform/vcl/application.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/dbgrid_p.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/messagebox.h"
#include "platform/vcl/shortcut.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vt::vcl {

namespace {

// True only while the data set is in dsEdit or dsInsert; a null data set counts as not editing.
bool Editing(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

}  // namespace

// The base only runs OnKeyDown. When a handler or an override sets Key to 0, keyPressEvent stops
// there, so KeyPress, the grid keys and Qt never see the key.
void TDBGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown)
        OnKeyDown(*this, Key, Shift);
}

void TDBGrid::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(*this, Key);
}

// Each stage that takes the key accepts the event and returns, so the later stages never see it.
// The order is ShortCutKey, KeyDown, KeyPress, GridKey, then Qt. An exception thrown by a hook or
// by the data set is reported through HandleException, and the key counts as consumed.
void TDBGrid::keyPressEvent(QKeyEvent* AEvent)
{
    // Only Shift, Ctrl and Alt are kept. GridKey compares AShift with Qt::NoModifier and
    // Qt::ControlModifier exactly, so any other modifier bit would make Insert and Ctrl+Delete
    // fail.
    const Qt::KeyboardModifiers shift =
        AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // The key is kept as it came in, to tell later whether KeyDown replaced it. 0 means no virtual
    // key, and then the shortcut and KeyDown steps are skipped.
    const int original = VirtualKeyOf(AEvent->key());
    int key = original;
    QChar ch = KeyCharOf(*AEvent);
    try {
        if (key && ShortCutKey(ShortCut(key, shift))) {
            AEvent->accept();
            return;
        }
        if (key) {
            KeyDown(key, shift);
            if (!key) {
                AEvent->accept();
                return;
            }
        }
        if (!ch.isNull()) {
            KeyPress(ch);
            if (ch.isNull()) {
                AEvent->accept();
                return;
            }
        }
        // GridKey receives the key after KeyDown may have replaced it. A key of 0 reaches its
        // default branch and is passed on.
        if (GridKey(key, shift)) {
            AEvent->accept();
            return;
        }
    } catch (const std::exception& error) {
        AEvent->accept();
        HandleException(error);
        return;
    }
    // Only a replacement that maps to a Qt key is re-sent. The new event keeps the unfiltered
    // modifiers of the original one.
    if (key != original && QtKeyOf(key)) {
        // KeyDown put another key in its place: the grid handles that one.
        QKeyEvent replaced(QEvent::KeyPress, QtKeyOf(key), AEvent->modifiers());
        QTableView::keyPressEvent(&replaced);
        AEvent->setAccepted(replaced.isAccepted());
        return;
    }
    QTableView::keyPressEvent(AEvent);
}

// Every condition must hold: an active data set, dgEditing, not ReadOnly, a data set that can be
// modified, and a data source with AutoEdit. This gates Insert, Ctrl+Delete and appending on Down.
bool TDBGrid::CanModifyData() const
{
    const db::TDataSet* ds = FModel->DataSet();
    return ds && ds->Active() && (FOptions & dgEditing) && !FReadOnly && ds->CanModify() &&
           DataSource() && DataSource()->AutoEdit();
}

// Returns true when the grid handled the key itself, and false to leave it to Qt. Without an
// active data set, every key goes to Qt.
bool TDBGrid::GridKey(int AKey, Qt::KeyboardModifiers AShift)
{
    db::TDataSet* ds = FModel->DataSet();
    if (!ds || !ds->Active())
        return false;
    const bool ctrl = AShift & Qt::ControlModifier;
    const bool alt = AShift & Qt::AltModifier;
    switch (AKey) {
    case VK_UP:
    case VK_DOWN:
        if (ctrl || alt)
            return false;
        MoveRows(AKey == VK_UP ? -1 : 1, AShift);
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        if (ctrl || alt)
            return false;
        // Paging moves by the visible rows less one, at least 1. For example, 10 rows shown (the
        // partial one included) move 9, and 0 or 1 rows shown move 1. Shift is dropped, so paging
        // never stretches a multi-selection and clears it instead.
        MoveRows((AKey == VK_PRIOR ? -1 : 1) * std::max(VisibleRowCount() - 1, 1), Qt::NoModifier);
        return true;
    case VK_HOME:
    case VK_END:
        // Home and End count only with Ctrl; without it they go to Qt.
        if (!ctrl)
            return false;
        if (FOptions & dgMultiSelect)
            FSelectedRows->Clear();
        AKey == VK_HOME ? ds->First() : ds->Last();
        return true;
    case VK_ESCAPE:
        // While a cell editor is open, Escape is left to Qt. The record itself is cancelled only
        // by an Escape pressed with no editor open.
        if (!Editing(ds) || state() == EditingState)
            return false;
        ds->Cancel();
        return true;
    case VK_INSERT:
        // Insert is taken only with no modifier at all.
        if (AShift != Qt::NoModifier || !CanModifyData())
            return false;
        ds->Insert();
        return true;
    case VK_DELETE: {
        // Only exactly Ctrl+Delete counts, so Ctrl+Shift+Delete goes to Qt. On an empty data set
        // there is nothing to delete.
        if (AShift != Qt::ControlModifier || !CanModifyData() || ds->IsEmpty())
            return false;
        // With just one selected row, the current record is deleted through the data set, not the
        // bookmark list.
        const bool many = (FOptions & dgMultiSelect) && FSelectedRows->Count() > 1;
        // Refusing the confirmation still returns true, so the key is consumed without deleting.
        if ((FOptions & dgConfirmDelete) &&
            MessageBox(many ? QStringLiteral("Delete all selected records?") : QStringLiteral("Delete record?"),
                       Application().Title(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return true;
        if (many)
            FSelectedRows->Delete();
        else
            ds->Delete();
        return true;
    }
    default:
        return false;
    }
}

// Three cases, checked in order: appending on Down from the last row, a plain move, and a
// Shift+arrow that stretches the multi-selection.
void TDBGrid::MoveRows(int ADistance, Qt::KeyboardModifiers AShift)
{
    db::TDataSet* ds = FModel->DataSet();
    const bool multi = FOptions & dgMultiSelect;
    const int current = FModel->CurrentRow();
    // Down on the last record appends one, unless the record being added is still untouched.
    if (ADistance == 1 && FAutoAppend && current == FModel->rowCount() - 1 && CanModifyData()) {
        // A second Down on an untouched appended record does nothing, so repeated presses never
        // stack blank records.
        if (ds->State() == db::dsInsert && !ds->Modified())
            return;
        if (multi)
            FSelectedRows->Clear();
        ds->Append();
        return;
    }
    // A plain move clears the multi-selection and records the row it left as the anchor for a
    // later Shift+arrow or Shift+click.
    if (!multi || !(AShift & Qt::ShiftModifier) || std::abs(ADistance) != 1) {
        if (multi)
            FSelectedRows->Clear();
        FSelectionAnchor = current;
        ds->MoveBy(ADistance);
        return;
    }
    // Shift with an arrow stretches the selection from the row it started on; going back toward
    // that row gives up the row left.
    if (FSelectionAnchor < 0 || !FSelectedRows->Contains(FModel->RowBookmark(FSelectionAnchor)))
        FSelectionAnchor = current;
    const db::TBookmark left = FModel->RowBookmark(current);
    // Example with anchor 3 and current 5. Up gives (5-3)*-1 = -2 < 0, so row 5 is removed. Down
    // gives 2 > 0, so row 5 is added, then row 6. When current equals the anchor the product is 0,
    // which adds.
    const bool back = (current - FSelectionAnchor) * ADistance < 0;
    if (back)
        FSelectedRows->Remove(left);
    else
        FSelectedRows->Add(left);
    ds->MoveBy(ADistance);
    // The row arrived at is always added. OnChange then runs once for the whole step.
    FSelectedRows->Add(FModel->RowBookmark(FModel->CurrentRow()));
    if (FSelectedRows->OnChange)
        FSelectedRows->OnChange();
}

// Runs after Qt has already moved the current row to the clicked one. Ctrl toggles that row and
// makes it the anchor. Shift adds every row from the anchor to it, inclusive, keeping the anchor.
// A plain click leaves only that row selected.
void TDBGrid::MultiSelectClick(Qt::KeyboardModifiers AModifiers)
{
    const int current = FModel->CurrentRow();
    if (!(FOptions & dgMultiSelect) || current < 0)
        return;
    if (AModifiers & Qt::ControlModifier) {
        FSelectedRows->SetCurrentRowSelected(!FSelectedRows->CurrentRowSelected());
        FSelectionAnchor = current;
    } else if ((AModifiers & Qt::ShiftModifier) && FSelectionAnchor >= 0 && FSelectionAnchor < FModel->rowCount()) {
        const int step = current >= FSelectionAnchor ? 1 : -1;
        // Example: anchor 2 and current 5 add 2, 3, 4, 5. Anchor 7 and current 5 step -1 and add
        // 7, 6, 5. Rows already selected outside the range stay selected.
        for (int row = FSelectionAnchor;; row += step) {
            FSelectedRows->Add(FModel->RowBookmark(row));
            if (row == current)
                break;
        }
        if (FSelectedRows->OnChange)
            FSelectedRows->OnChange();
    } else {
        FSelectedRows->Clear();
        FSelectedRows->SetCurrentRowSelected(true);
        FSelectionAnchor = current;
    }
}

void TDBGrid::mousePressEvent(QMouseEvent* AEvent)
{
    // The cell is looked up before Qt handles the press. Only a left click on a cell changes the
    // multi-selection.
    const QModelIndex index = indexAt(AEvent->position().toPoint());
    QTableView::mousePressEvent(AEvent);
    if (index.isValid() && AEvent->button() == Qt::LeftButton)
        MultiSelectClick(AEvent->modifiers());
}

// Flips a Boolean field in place without opening an editor. This happens only on the current
// record, when the cell is editable, CanEditCell agrees and the link could put the data set into
// edit.
bool TDBGrid::ToggleBoolean(const QModelIndex& AIndex)
{
    db::TField* field = FModel->FieldAt(AIndex.column());
    if (!(FModel->flags(AIndex) & Qt::ItemIsEditable) || AIndex.row() != FModel->CurrentRow() ||
        !CanEditCell(field) || !FLink->Edit())
        return false;
    field->SetAsBoolean(!field->AsBoolean());
    return true;
}

bool TDBGrid::edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent)
{
    if (!AIndex.isValid())
        return false;
    db::TField* field = FModel->FieldAt(AIndex.column());
    try {
        // With FBooleanEditor, a Boolean cell never opens an editor. The result is true only when
        // the value was toggled.
        if (FBooleanEditor && field && field->DataType() == db::ftBoolean) {
            // The check box of a Boolean cell flips with a click on the current cell or Space.
            const bool click = AEvent && AEvent->type() == QEvent::MouseButtonRelease &&
                               static_cast<QMouseEvent*>(AEvent)->button() == Qt::LeftButton;
            const bool space = AEvent && AEvent->type() == QEvent::KeyPress &&
                               static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Space;
            return (click || space) && ToggleBoolean(AIndex);
        }
        // When no editor would open, the request goes to Qt unchanged, with no CanEditCell call
        // and no data set edit.
        const bool opens = (FModel->flags(AIndex) & Qt::ItemIsEditable) && state() != EditingState &&
                           (ATrigger == AllEditTriggers || (ATrigger & editTriggers()));
        if (!opens)
            return QTableView::edit(AIndex, ATrigger, AEvent);
        if (!CanEditCell(field))
            return false;
        // The record is edited from the first change on, until the cursor leaves it.
        if (AIndex.row() != FModel->CurrentRow() && !FModel->SetCurrentRow(AIndex.row()))
            return false;
        // The data set goes into edit before the editor opens, so a refusal leaves no editor open
        // over an unedited record.
        if (!FLink->Edit())
            return false;
    } catch (const std::exception& error) {
        HandleException(error);
        return false;
    }
    return QTableView::edit(AIndex, ATrigger, AEvent);
}

void TDBGrid::SetEditorMode(bool AValue)
{
    if (AValue == EditorMode())
        return;
    if (AValue) {
        // AllEditTriggers lets the editor open whatever the grid's edit triggers are. The checks
        // in edit still apply.
        edit(currentIndex(), AllEditTriggers, nullptr);
        return;
    }
    // The open editor is the viewport's child that holds the focus.
    QWidget* editor = QApplication::focusWidget();
    if (!editor || !viewport()->isAncestorOf(editor))
        return;
    // The focus may sit inside a composite editor, such as the edit with the ellipsis button, so
    // the walk climbs to the viewport's direct child.
    while (editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// FSelectedSection keeps the column while the model has no records. The indicator is repainted for
// its arrow. ColExit and ColEnter run only when the column changes between two valid cells, never
// on a row move alone.
void TDBGrid::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious)
{
    QTableView::currentChanged(ACurrent, APrevious);
    if (ACurrent.isValid())
        FSelectedSection = ACurrent.column();
    verticalHeader()->viewport()->update();
    if (APrevious.isValid() && ACurrent.isValid() && APrevious.column() != ACurrent.column()) {
        try {
            ColExit();
            ColEnter();
        } catch (const std::exception& error) {
            HandleException(error);
        }
    }
}

void TDBGrid::ColEnter()
{
    if (OnColEnter)
        OnColEnter(*this);
}

void TDBGrid::ColExit()
{
    if (OnColExit)
        OnColExit(*this);
}

void TDBGrid::FocusMoved(QWidget*, QWidget* ANow)
{
    // The class library's Enter and Exit: the focus coming to the grid or its own editor, or
    // leaving them for another control of the window. A window losing the activation, or a popup
    // or another window taking the focus, leaves the grid the window's focused control.
    if (!ANow)
        return;
    try {
        if (ANow == this || isAncestorOf(ANow)) {
            // FFocusInside makes DoEnter and DoExit run once per arrival and once per leaving, as
            // the focus moves between the grid and its editor.
            if (!FFocusInside) {
                FFocusInside = true;
                DoEnter();
            }
        } else if (ANow->window() == window() && FFocusInside) {
            FFocusInside = false;
            DoExit();
        }
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

bool TDBGrid::focusNextPrevChild(bool ANext)
{
    // Qt hands the focus of a grid being hidden on through here: no Tab for its cells then.
    if (isHidden())
        return QWidget::focusNextPrevChild(ANext);
    return QTableView::focusNextPrevChild(ANext);
}

void TDBGrid::DoEnter()
{
    if (OnEnter)
        OnEnter(*this);
}

void TDBGrid::DoExit()
{
    // dgCancelOnExit: a record added and left untouched goes when the focus leaves.
    db::TDataSet* ds = FModel->DataSet();
    // The untouched record is cancelled before OnExit runs, so the handler sees the data set after
    // the cancel.
    if ((FOptions & dgCancelOnExit) && ds && ds->State() == db::dsInsert && !ds->Modified())
        ds->Cancel();
    if (OnExit)
        OnExit(*this);
}

void TDBGrid::DoTitleClick(int ACol, db::TField* AField)
{
    if (FTitleButtons && AField) {
        // Field names compare case-insensitively. Clicking the same field flips between smUp and
        // smDown, and from smNone it goes to smUp. A new field starts at smUp. Both the grid's
        // titles and the fixed view's titles are repainted.
        if (FSortedField.compare(AField->FieldName(), Qt::CaseInsensitive) == 0) {
            FSortMarker = FSortMarker == smUp ? smDown : smUp;
        } else {
            FSortedField = AField->FieldName();
            FSortMarker = smUp;
        }
        horizontalHeader()->viewport()->update();
        FFixedView->horizontalHeader()->viewport()->update();
    }
    // Example: with dgIndicator, grid column 3 passes Columns[2].
    if (OnTitleClick)
        OnTitleClick(*this, ColumnOfSection(ACol - IndicatorOffset()));
}

}  // namespace vt::vcl
