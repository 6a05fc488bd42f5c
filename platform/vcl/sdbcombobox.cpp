/*
 * Binds the skin combo box to a field through TDBFieldControl. DataChange copies the field's text
 * in through SetComboText, UpdateData writes ComboText back, and EditingChange makes the edit part
 * typable only while the link edits. Opening the list, the navigation keys, the wheel and typed
 * characters first ask the link to edit, and Change undoes a choice the link refuses. Focus
 * leaving to another control writes the record and then fires OnExit.
 */
#include "platform/vcl/sdbcombobox.h"

#include "platform/db/fields.h"
#include "platform/vcl/dbfieldcontrol_p.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/shortcut.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QAbstractItemView>
#include <QLineEdit>

namespace vt::vcl {

template class TDBFieldControl<TsComboBox>;

TsDBComboBox::TsDBComboBox(QWidget* AParent) : TDBFieldControl(AParent)
{
    // Applies the link's current editing state to the edit part from the start.
    EditingChange();
}

QString TsDBComboBox::ComboText() const
{
    if (isEditable())
        return currentText();
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void TsDBComboBox::SetComboText(const QString& AText)
{
    // An unchanged text leaves the control untouched.
    if (AText == ComboText())
        return;
    // The list-only branch goes through the virtual SetItemIndex, so a descendant may refuse. The
    // match is exact and case-sensitive, and an empty or unknown text chooses no item.
    if (isEditable())
        setEditText(AText);
    else
        SetItemIndex(AText.isEmpty() ? -1 : findText(AText, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void TsDBComboBox::DataChange()
{
    // While the list is open the user is choosing, so a field change does not overwrite the
    // highlighted choice.
    if (view() && view()->isVisible())
        return;
    db::TField* field = DataLink()->Field();
    SetComboText(field ? field->Text() : QString());
}

void TsDBComboBox::EditingChange()
{
    if (lineEdit())
        lineEdit()->setReadOnly(!DataLink()->Editing());
}

void TsDBComboBox::UpdateData()
{
    // Writes the typed text, or the chosen caption when the box is list-only, as the field's text.
    DataLink()->Field()->SetText(ComboText());
}

void TsDBComboBox::Change()
{
    // A choice the data set cannot take (it cannot edit, or there is no field) is undone.
    if (!DataLink()->Edit()) {
        // Reset puts the field's text back, undoing the user's choice.
        DataLink()->Reset();
        return;
    }
    TsComboBox::Change();
    // Marking the link modified lets the record write take ComboText and lets Escape reset it.
    DataLink()->Modified();
}

void TsDBComboBox::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(*this, Key);
    if (Key.isNull())
        return;
    // Backspace, codes 22 and 24 and any character from 32 up ask the link to edit; other control
    // codes do not.
    if (Key == u'\b' || Key.unicode() == 22 || Key.unicode() == 24 || Key.unicode() >= 32) {
        DataLink()->Edit();
    } else if (Key.unicode() == 27 && DataLink()->IsModified()) {
        // Escape drops the change: the field's text comes back. Unchanged, the form hears it.
        DataLink()->Reset();
        if (lineEdit())
            lineEdit()->selectAll();
        // A null Key tells keyPressEvent that the key was used up.
        Key = QChar();
    }
}

void TsDBComboBox::CMExit()
{
    try {
        DataLink()->UpdateRecord();
    } catch (const std::exception& error) {
        // The whole text is selected so the rejected value can be retyped, and the return skips
        // OnExit.
        if (lineEdit())
            lineEdit()->selectAll();
        ExitFailedFor(this, error);
        return;
    }
    if (OnExit)
        OnExit(*this);
}

void TsDBComboBox::showPopup()
{
    // Edit's result is ignored: the list opens anyway, and Change later undoes a choice the link
    // refused.
    DataLink()->Edit();
    TsComboBox::showPopup();
}

void TsDBComboBox::hidePopup()
{
    TsComboBox::hidePopup();
    // If the link did not start editing, closing the list resets it, putting the field's text
    // back.
    if (!DataLink()->Editing())
        DataLink()->Reset();
}

void TsDBComboBox::keyPressEvent(QKeyEvent* AEvent)
{
    // The keys that move the chosen item ask the data set to edit first; refused, they do nothing.
    switch (AEvent->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // With Alt these keys go to the combo box unchecked; Alt+Down opens the list, and
        // showPopup asks to edit.
        if (!(AEvent->modifiers() & Qt::AltModifier) && !DataLink()->Edit()) {
            AEvent->accept();
            return;
        }
        break;
    default:
        break;
    }
    // Keys without a character skip KeyPress.
    QChar ch = KeyCharOf(*AEvent);
    if (!ch.isNull()) {
        // A handler that raised has had the key.
        QChar left;
        CallEventHandler([&] {
            KeyPress(ch);
            left = ch;
        });
        // left stays null unless KeyPress returned normally, so both an exception and a swallowed
        // key end here.
        if (left.isNull()) {
            AEvent->accept();
            return;
        }
    }
    TsComboBox::keyPressEvent(AEvent);
}

void TsDBComboBox::wheelEvent(QWheelEvent* AEvent)
{
    // The wheel changes the chosen item, so it needs the link to edit first; an ignored event
    // passes on to the parent.
    if (!DataLink()->Edit()) {
        AEvent->ignore();
        return;
    }
    TsComboBox::wheelEvent(AEvent);
}

void TsDBComboBox::focusOutEvent(QFocusEvent* AEvent)
{
    TsComboBox::focusOutEvent(AEvent);
    // Focus moving to another window or to a popup, such as the combo's own list, does not count
    // as leaving.
    if (AEvent->reason() != Qt::ActiveWindowFocusReason && AEvent->reason() != Qt::PopupFocusReason)
        CallEventHandler([this] { CMExit(); });
}

}  // namespace vt::vcl
