// The data grid's keys, mouse and corner button, the in-cell editors it places over the current
// cell, and the arithmetic input of float cells.

#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/column.h"
#include "platform/vcl/color.h"
#include "platform/vcl/shortcut.h"
#include "vtlib/controls/k_vtrxdbgridgenelbasef.h"
#include "vtlib/controls/vtdgcheckbox.h"
#include "vtlib/controls/vtdgcombobox.h"
#include "vtlib/controls/vtdgdateedit.h"
#include "vtlib/controls/vtdgeditor_p.h"
#include "vtlib/controls/vtdg_finddialogf.h"
#include "vtlib/controls/vtdgtimeedit.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vtrxdbgrid_p.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionHeader>

namespace vt {

using gridimpl::Designing;
using gridimpl::Editing;

namespace {

// Virtual key codes for F1 to F12 run consecutively, so F2 is one past F1.
constexpr int VK_F2 = vcl::VK_F1 + 1;
constexpr int VK_ADD = 107;       // the numeric keypad's plus
constexpr int VK_SUBTRACT = 109;  // the numeric keypad's minus

// The column's back colour fills the base, window and button roles, and its font colour the three
// text roles. Edit fields, check boxes and combo boxes all follow the column that way. Autofill
// makes the back colour actually paint.
void Colour(QWidget* AEditor, const vcl::TColumn* AColumn)
{
    QPalette palette = AEditor->palette();
    const QColor back = vcl::ColorToQColor(AColumn->Color(), &palette);
    const QColor text = vcl::ColorToQColor(AColumn->FontColor(), &palette);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        palette.setColor(role, back);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, text);
    AEditor->setPalette(palette);
    AEditor->setAutoFillBackground(true);
    AEditor->setFont(AColumn->Font());
}

// Source and field are set only when they differ, so an editor already bound to this field keeps
// its binding untouched.
template <class E>
void Bind(E* AEditor, db::TDataSource* ASource, const QString& AField)
{
    if (AEditor->DataSource() != ASource)
        AEditor->SetDataSource(ASource);
    if (AEditor->DataField() != AField)
        AEditor->SetDataField(AField);
}

}  // namespace

// A static hook. When it is set, ExecuteFindDialog calls it instead of vt::ExecuteFindDialog.
std::function<void(TVTRXDBGrid& AGrid)> TVTRXDBGrid::FindDialogOpener;

// --- the editors -----------------------------------------------------------------------------

void TVTRXDBGrid::CreateEditors()
{
    // At design time no editors exist. Every method that checks FDateEdit then returns early, and
    // Editors() is empty.
    if (Designing(this))
        return;
    FDateEdit = new TVtDGDateEdit(this);
    FTimeEdit = new TVtDGTimeEdit(this);
    FCheckBox = new TVtDGCheckBox(this);
    FComboBox = new TVtDGComboBox(this);
    FDateEdit->SetGrid(this);
    FTimeEdit->SetGrid(this);
    FCheckBox->SetGrid(this);
    FComboBox->SetGrid(this);
    FDateEdit->setFrame(false);
    FTimeEdit->setFrame(false);
    FComboBox->setFrame(false);
    FCheckBox->SetAutoSize(false);
    // Each editor is owned by the grid, parked at x = -1000 and hidden until PlaceEditors shows
    // it.
    for (QWidget* editor : Editors()) {
        vcl::SetOwner(editor, this);
        editor->move(-1000, editor->y());
        editor->hide();
    }
}

QList<QWidget*> TVTRXDBGrid::Editors() const
{
    // The four editors are created together, so FDateEdit alone tells whether any exist.
    if (!FDateEdit)
        return {};
    return {FDateEdit.data(), FTimeEdit.data(), FCheckBox.data(), FComboBox.data()};
}

TVtDGCheckBox* TVTRXDBGrid::DGCheckBox() const
{
    return FCheckBox;
}

TVtDGDateEdit* TVTRXDBGrid::DGDateEdit() const
{
    return FDateEdit;
}

TVtDGTimeEdit* TVTRXDBGrid::DGTimeEdit() const
{
    return FTimeEdit;
}

TVtDGComboBox* TVTRXDBGrid::DGComboBox() const
{
    return FComboBox;
}

void TVTRXDBGrid::HideEditor(QWidget* AEditor)
{
    // An editor that is already hidden is left alone, and the focus is not touched.
    if (AEditor->isHidden())
        return;
    // Qt would hand the focus of a hidden editor on as a Tab through its parent, which moves the
    // grid's cell: the grid takes it back first.
    if (QWidget* focused = QApplication::focusWidget(); focused && (focused == AEditor || AEditor->isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
    AEditor->hide();
}

void TVTRXDBGrid::HideEditors()
{
    if (!FDateEdit)
        return;
    // Every editor is unbound before hiding, so none stays tied to the data source while out of
    // sight.
    FDateEdit->SetDataSource(nullptr);
    FDateEdit->SetDataField(QString());
    FTimeEdit->SetDataSource(nullptr);
    FTimeEdit->SetDataField(QString());
    FCheckBox->SetDataSource(nullptr);
    FCheckBox->SetDataField(QString());
    FComboBox->SetDataSource(nullptr);
    FComboBox->SetDataField(QString());
    for (QWidget* editor : Editors())
        HideEditor(editor);
}

void TVTRXDBGrid::MoveEditor(QWidget* AEditor, const QRect& ACell, int AInset)
{
    // The date editor sits inside the grid; the others on the grid's parent over the cell, as
    // the class library's grids place them.
    QWidget* host = AEditor == FDateEdit || !parentWidget() ? static_cast<QWidget*>(this) : parentWidget();
    // The inset trims only the top and left. An inset of 2 on a 100×20 cell at (0,0) gives a 98×18
    // box at (2,2).
    QRect place = ACell.adjusted(AInset, AInset, 0, 0);
    place.setSize(ACell.size() - QSize(AInset, AInset));
    // The cell comes in grid coordinates; on the parent it is shifted by the grid's own position
    // there.
    if (host != this)
        place.translate(pos());
    if (AEditor->parentWidget() != host)
        AEditor->setParent(host);
    AEditor->setGeometry(place);
    AEditor->show();
    // Raised so that, on the parent, it sits above the grid itself.
    AEditor->raise();
}

void TVTRXDBGrid::BindCombo(vcl::TColumn* AColumn, const QString& AItems)
{
    const QString name = AColumn->FieldName();
    // The lists are rebuilt only when the combo is bound to another source or field, so rebinding
    // the same column keeps them.
    if (FComboBox->DataSource() != DataSource() || FComboBox->DataField() != name) {
        // "caption|value|caption|value...": the captions are shown, the values stored.
        QStringList captions;
        QStringList values;
        const QStringList entries = AItems.split(u'|');
        // Even entries become captions and odd ones values. "A|1|B|2" gives captions A, B and
        // values 1, 2; an odd count leaves the last caption with no value.
        for (int i = 0; i < entries.size(); ++i)
            (i % 2 == 0 ? captions : values).append(entries[i]);
        FComboBox->SetItems(captions);
        FComboBox->SetValues(values);
        FComboBox->SetEnableValues(true);
    }
    Bind(FComboBox.data(), DataSource(), name);
    // Reassigned on every bind. Any std::exception from ComboDropDown is swallowed so the list
    // still opens.
    FComboBox->OnDropDown = [this](TVtDGComboBox& ACombo) {
        try {
            if (IVtGenel* genel = FVtGenel1.OrDefault())
                genel->ComboDropDown(&ACombo);
        } catch (const std::exception&) {
            // The list opens as wide as it is.
        }
    };
    FComboBox->SetStyle(vcl::csDropDownList);
    FComboBox->SetOutItemColor(vcl::clBlack);
    FComboBox->SetOutItemControl(true);
    // Called after style and colours are set, so it sees the finished settings.
    FComboBox->Loaded();
}

void TVTRXDBGrid::PlaceEditors()
{
    // Showing or reparenting an editor can move or show widgets and re-enter through moveEvent,
    // showEvent or currentChanged. FPlacing stops that nesting, and the rollback clears it on
    // every return.
    if (!FDateEdit || FPlacing)
        return;
    const QScopedValueRollback placing(FPlacing, true);
    const QModelIndex current = currentIndex();
    vcl::TColumn* column = current.isValid() ? ColumnOfSection(current.column()) : nullptr;
    db::TField* field = column ? column->Field() : nullptr;
    const db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    // The current index, not the data set's record: the record follows the index only after
    // the view heard of the change.
    QRect cell;
    // The cell stays empty, and then no editor is chosen, unless the field has an active data set
    // and the index is at least partly inside the viewport. The rectangle then goes from viewport
    // to grid coordinates.
    if (field && ds && ds->Active()) {
        const QRect visual = visualRect(current);
        if (visual.isValid() && viewport()->rect().intersects(visual))
            cell = visual.translated(viewport()->pos());
    }
    QWidget* chosen = nullptr;
    if (!isHidden() && !ReadOnly() && (Options() & vcl::dgEditing) && !cell.isEmpty()) {
        const db::TFieldType type = field->DataType();
        const bool writable = !column->ReadOnly();
        // A column with DropDownRows of 99 sends time stamps to the time editor instead of the
        // date editor.
        const bool timeInput = column->DropDownRows() == 99;
        const bool stampPanel = FTStampControlsList->IndexOf(field->FieldName()) >= 0;
        const int comboLine = FVt_ComboList->IndexOfName(field->FieldName());
        // Choices are tried in order: date, time, check box, combo box. Only the first two need a
        // writable column. A time stamp listed in FTStampControlsList with DropDownRows not 99
        // skips both date and time and can still end as a check box or combo; otherwise it gets no
        // editor, and F2 opens the stamp panel instead.
        if (writable && (type == db::ftDate || ((type == db::ftDateTime || type == db::ftTimeStamp) && !timeInput &&
                                                !stampPanel))) {
            Bind(FDateEdit.data(), DataSource(), field->FieldName());
            Colour(FDateEdit, column);
            chosen = FDateEdit;
        } else if (writable && (type == db::ftTime || (type == db::ftTimeStamp && timeInput))) {
            Bind(FTimeEdit.data(), DataSource(), field->FieldName());
            Colour(FTimeEdit, column);
            chosen = FTimeEdit;
        } else if (FBoolControlsList->IndexOf(field->FieldName()) >= 0) {
            const bool boolean = type == db::ftBoolean;
            // Boolean fields store True or False; any other listed field stores 1 or 0.
            FCheckBox->SetValueChecked(boolean ? QStringLiteral("True") : QStringLiteral("1"));
            FCheckBox->SetValueUnchecked(boolean ? QStringLiteral("False") : QStringLiteral("0"));
            // A read-only column shows the value without changing it.
            FCheckBox->SetReadOnly(column->ReadOnly());
            Bind(FCheckBox.data(), DataSource(), field->FieldName());
            Colour(FCheckBox, column);
            chosen = FCheckBox;
        } else if (comboLine >= 0) {
            FComboBox->SetReadOnly(column->ReadOnly());
            BindCombo(column, FVt_ComboList->ValueFromIndex(comboLine));
            Colour(FComboBox, column);
            chosen = FComboBox;
        }
    }
    // Everything else is hidden first, so at most one editor shows.
    for (QWidget* editor : Editors())
        if (editor != chosen)
            HideEditor(editor);
    if (chosen)
        MoveEditor(chosen, cell, chosen == FCheckBox ? 2 : 0);
}

// Returns the first editor, in date, time, check, combo order, that is bound to the named field
// and can take the focus. Otherwise it returns null.
QWidget* TVTRXDBGrid::EditorOf(const QString& AName) const
{
    if (!FDateEdit)
        return nullptr;
    if (FDateEdit->DataField() == AName && dgeditor::CanFocus(FDateEdit))
        return FDateEdit;
    if (FTimeEdit->DataField() == AName && dgeditor::CanFocus(FTimeEdit))
        return FTimeEdit;
    if (FCheckBox->DataField() == AName && dgeditor::CanFocus(FCheckBox))
        return FCheckBox;
    if (FComboBox->DataField() == AName && dgeditor::CanFocus(FComboBox))
        return FComboBox;
    return nullptr;
}

void TVTRXDBGrid::currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious)
{
    // The base runs first so the view's state is updated before an editor is placed on the new
    // cell.
    vcl::TJvDBGrid::currentChanged(ACurrent, APrevious);
    PlaceEditors();
}

void TVTRXDBGrid::moveEvent(QMoveEvent* AEvent)
{
    vcl::TJvDBGrid::moveEvent(AEvent);
    PlaceEditors();  // those on the parent go with the grid
}

void TVTRXDBGrid::showEvent(QShowEvent* AEvent)
{
    vcl::TJvDBGrid::showEvent(AEvent);
    PlaceEditors();
}

void TVTRXDBGrid::hideEvent(QHideEvent* AEvent)
{
    // The editors on the grid's parent would stay behind over nothing.
    for (QWidget* editor : Editors())
        HideEditor(editor);
    vcl::TJvDBGrid::hideEvent(AEvent);
}

void TVTRXDBGrid::ColExit()
{
    // The hooked float field is given back before leaving the column, so the next column starts
    // unhooked.
    RestoreFloatField();
    for (QWidget* editor : Editors())
        HideEditor(editor);
    vcl::TJvDBGrid::ColExit();
}

void TVTRXDBGrid::DoExit()
{
    RestoreFloatField();
}

// --- keys ------------------------------------------------------------------------------------

void TVTRXDBGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Only Shift, Ctrl and Alt are kept, so the exact comparison for Ctrl+C ignores keypad or meta
    // flags.
    const Qt::KeyboardModifiers mods = Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrl = mods & Qt::ControlModifier;
    // Ctrl+End is swallowed unless FKeyVK_END allows it.
    if (Key == vcl::VK_END && ctrl && !FKeyVK_END) {
        Key = 0;
        return;
    }
    db::TField* selected = SelectedField();
    // F2 focuses the cell's editor or opens the time stamp panel. If neither applies, it falls
    // through to the base grid.
    if (Key == VK_F2 && !ReadOnly() && selected) {
        if (QWidget* editor = EditorOf(selected->FieldName())) {
            Key = 0;
            // Entered as by the keyboard: the editor's text is selected.
            editor->setFocus(Qt::TabFocusReason);
            return;
        }
        if (FTStampControlsList->IndexOf(selected->FieldName()) >= 0) {
            Key = 0;
            ShowDateTimePanel();
            return;
        }
    }
    db::TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    const bool active = ds && ds->Active();
    // Only plain Ctrl+C counts; Ctrl+Shift+C does not.
    const bool copy = Key == 'C' && mods == Qt::ControlModifier;
    if (copy && active && selected) {
        const QString text = selected->DisplayText();
        // Blank or all-space text leaves the clipboard as it was.
        if (!text.trimmed().isEmpty())
            QGuiApplication::clipboard()->setText(text);
    }
    // The width keys work only on a read-only grid whose data set is not being edited.
    if (ctrl && ReadOnly() && active && !Editing(ds) && selected) {
        if (Key == VK_SUBTRACT) {
            Key = 0;
            if (vcl::TColumn* column = Columns()->Items(SelectedIndex()))
                column->SetWidth(50);
            return;
        }
        if (Key == VK_ADD) {
            Key = 0;
            FitColumnWidths();
            return;
        }
    }
    // If the base left Key as 'C', it did not use it. Zeroing it then keeps the view from copying
    // once more.
    vcl::TJvDBGrid::KeyDown(Key, Shift);
    // The class library's grid does nothing more with Ctrl+C; Qt's view would copy the cell
    // again, blank or not.
    if (copy && Key == 'C')
        Key = 0;
}

void TVTRXDBGrid::KeyPress(QChar& Key)
{
    db::TField* selected = SelectedField();
    // Tab and Escape the grid acts on itself before their characters come (as the class
    // library's grid does in its key-down step): they go to no editor.
    const bool typed = !Key.isNull() && Key != u'\t' && Key != QChar(char16_t(27));
    if (!ReadOnly() && selected && typed) {
        const bool enter = Key == u'\r';
        // Enter never goes to an editor; it is kept for the custom tab order below.
        if (QWidget* editor = enter ? nullptr : EditorOf(selected->FieldName())) {
            editor->setFocus(Qt::TabFocusReason);
            if (editor == FCheckBox) {
                // Space clicks the check box to toggle it. Any other character only gives it the
                // focus.
                if (Key == u' ')
                    FCheckBox->click();
            } else {
                editor->raise();
                // The character goes to the editor alone, as a posted character message does: a
                // character the editor leaves must not come back up to the grid.
                QKeyEvent character(QEvent::KeyPress, Key == u'\b' ? Qt::Key_Backspace : Qt::Key_unknown,
                                    Qt::NoModifier, QString(Key));
                // Calling event() directly, through the public QObject overload, skips event
                // filters. It also skips propagation, so an ignored key never reaches the grid.
                static_cast<QObject*>(editor)->event(&character);
            }
            // Clearing the key leaves nothing for the base KeyPress to act on.
            Key = QChar();
        } else if (!enter && FTStampControlsList->IndexOf(selected->FieldName()) >= 0 && EditorMode()) {
            Key = QChar();
            ShowDateTimePanel();
        } else if (enter && GetIsCustomTabOrder()) {
            Key = QChar();
            NextCustomTabOrder();
        }
    }
    vcl::TJvDBGrid::KeyPress(Key);
}

// Moves to the first visible column named by the entry after the current field in FTabOrderList.
// If the field is not listed, is last, has no visible column, or the selection did not change, a
// Tab is posted instead. With the list A, B, C and the cursor on C, a Tab is posted.
void TVTRXDBGrid::NextCustomTabOrder()
{
    const int before = SelectedIndex();
    bool moved = false;
    if (const db::TField* field = SelectedField()) {
        const int at = FTabOrderList->IndexOf(field->FieldName());
        if (at >= 0 && at + 1 < FTabOrderList->Count()) {
            const QString next = FTabOrderList->Strings(at + 1);
            for (int i = 0; i < Columns()->Count(); ++i) {
                const vcl::TColumn* column = Columns()->Items(i);
                if (column->Visible() && column->FieldName() == next) {
                    SetSelectedIndex(i);
                    // Checked after the call, in case the setter refused or kept the same column.
                    moved = SelectedIndex() == i && i != before;
                    break;
                }
            }
        }
    }
    if (!moved)
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

bool TVTRXDBGrid::ShortCutKey(int AShortCut)
{
    // Parsed once, on first use.
    static const vcl::TShortCut find = vcl::TextToShortCut(QStringLiteral("CTRL+F"));
    if (FVt_KeyDownSearchEnabled && AShortCut == find) {
        ExecuteFindDialog();
        // Returning true marks the shortcut as used.
        return true;
    }
    return vcl::TJvDBGrid::ShortCutKey(AShortCut);
}

void TVTRXDBGrid::ExecuteFindDialog()
{
    if (FindDialogOpener)
        FindDialogOpener(*this);
    else
        vt::ExecuteFindDialog(this);
}

// --- arithmetic in float cells ---------------------------------------------------------------

bool TVTRXDBGrid::CanEditCell(db::TField* AField)
{
    // Only with an FVtGenel1 set and only for float or extended fields. A field that is already
    // hooked is not hooked again.
    if (FVtGenel1.Get() && AField && AField != FHookedField &&
        (AField->DataType() == db::ftFloat || AField->DataType() == db::ftExtended))
        HookFloatField(AField);
    return vcl::TJvDBGrid::CanEditCell(AField);
}

void TVTRXDBGrid::HookFloatField(db::TField* AField)
{
    // One field at a time: any earlier hook is undone first.
    RestoreFloatField();
    FHookedField = AField;
    FHookedDataSet = AField->DataSet();
    FHookedName = AField->FieldName();
    // The field's own handler and valid characters are saved so RestoreFloatField can put them
    // back.
    FOldSetText = std::move(AField->OnSetText);
    FOldValidChars = AField->ValidChars();
    AField->OnSetText = [this](db::TField& AHooked, const QString& AText) { FloatSetText(AHooked, AText); };
    // Any character may be typed: the text is an expression.
    AField->SetValidChars(QString());
}

void TVTRXDBGrid::RestoreFloatField()
{
    // The member is cleared first, so a second call does nothing.
    db::TField* field = std::exchange(FHookedField, nullptr);
    // The field is given back only while its data set still holds it.
    if (field && FHookedDataSet && FHookedDataSet->FindField(FHookedName) == field) {
        field->OnSetText = std::move(FOldSetText);
        field->SetValidChars(FOldValidChars);
    }
    // The saved handler is dropped either way.
    FOldSetText = nullptr;
    FHookedDataSet = nullptr;
}

void TVTRXDBGrid::FloatSetText(db::TField& AField, const QString& AText)
{
    IVtGenel* genel = FVtGenel1.OrDefault();
    // Without an IVtGenel, the text is stored as a plain string.
    if (!genel) {
        AField.SetAsString(AText);
        return;
    }
    // The current value is read before the assignment and goes to the script together with the
    // typed text; the float result is stored.
    AField.SetAsFloat(genel->ExecuteMathScript(AText, AField.AsFloat()));
    // The saved handler then runs on the field's new text, so its own logic still applies.
    if (FOldSetText)
        FOldSetText(AField, AField.Text());
}

// --- the corner button -----------------------------------------------------------------------

bool TVTRXDBGrid::CornerButtonEnabled() const
{
    // The corner acts as a button only with a tools form and the indicator column.
    return VtGridToolsForm() && (Options() & vcl::dgIndicator);
}

void TVTRXDBGrid::SetCornerPressed(bool AValue)
{
    FCornerPressed = AValue;
    // Repainted so PaintCorner shows the new pressed state.
    CornerCell()->update();
}

bool TVTRXDBGrid::InCorner(const QPoint& APos) const
{
    const QPoint corner = CornerCell()->pos();
    const QPoint at = APos - corner;
    // The bounds are inclusive. For a 12×18 corner, (12,18) is inside and (13,0) is not.
    return at.x() >= 0 && at.x() <= ColWidths(0) && at.y() >= 0 && at.y() <= RowHeights(0);
}

bool TVTRXDBGrid::CornerMouseDown(const QPoint& APos)
{
    const bool enabled = CornerButtonEnabled();
    if (enabled && InCorner(APos))
        SetCornerPressed(true);
    // The result does not depend on whether the press hit the corner. It is true whenever the
    // button is enabled and the popup form exists.
    return enabled && VtGridToolsForm()->VtPopup1->PopupForm();
}

bool TVTRXDBGrid::CornerMouseUp(const QPoint& APos)
{
    if (!CornerButtonEnabled())
        return false;
    // A release inside, after a press that started pressed, opens the column chooser sized to the
    // corner. The pressed state is not cleared here.
    if (FCornerPressed && InCorner(APos)) {
        // The pressed look stays until the chooser closes (the tools form clears it).
        VtGridToolsForm()->ColVisibleFormAc(this, ColWidths(0), RowHeights(0));
        return true;
    }
    // A release anywhere else just undoes the pressed look.
    if (FCornerPressed)
        SetCornerPressed(false);
    return false;
}

void TVTRXDBGrid::PaintCorner(QPainter& ACanvas, const QRect& ARect)
{
    vcl::TJvDBGrid::PaintCorner(ACanvas, ARect);
    // Drawn only with titles shown, the button enabled, outside design time, and the full popup
    // menu type.
    if (!(Options() & vcl::dgTitles) || !CornerButtonEnabled() || Designing(this) || FVt_PopupMenuType != gptFullMenu)
        return;
    if (UsesThemes()) {
        QStyleOptionHeader header;
        header.initFrom(this);
        // One pixel wider on each side, so the header covers the cell's border.
        header.rect = ARect.adjusted(-1, -1, 1, 1);
        header.state = QStyle::State_Enabled | QStyle::State_Raised;
        // Pressed replaces raised with sunken; the hover state is added only when not pressed.
        if (FCornerPressed)
            header.state = QStyle::State_Enabled | QStyle::State_Sunken;
        else if (CornerCell()->underMouse())
            header.state |= QStyle::State_MouseOver;
        style()->drawControl(QStyle::CE_HeaderSection, &header, &ACanvas, this);
    }
    ACanvas.save();
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(10);
    ACanvas.setFont(font);
    ACanvas.setPen(Qt::black);
    ACanvas.setBrush(Qt::NoBrush);
    // The "::" mark is drawn with or without themes, unclipped, in a box 4 pixels wider and 1
    // taller than the cell.
    ACanvas.drawText(QRect(ARect.left(), ARect.top() - 1, ARect.width() + 4, ARect.height() + 1),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QStringLiteral("::"));
    ACanvas.restore();
}

bool TVTRXDBGrid::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The corner is drawn hot while the mouse is over it.
    if (AWatched == CornerCell() && (AEvent->type() == QEvent::Enter || AEvent->type() == QEvent::Leave))
        CornerCell()->update();
    return vcl::TJvDBGrid::eventFilter(AWatched, AEvent);
}

}  // namespace vt
