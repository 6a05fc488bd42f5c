/*
 * A QLineEdit that acts as the class library's masked edit. With a mask set, typing, pasting,
 * input methods, the middle button and the context menu all go through the mask's InputChar and
 * Clear, and SetMaskedText writes the result back. Without a mask, plain QLineEdit operations run.
 * keyPressEvent gives the KeyDown and KeyPress handlers their chance to change or swallow a key
 * before EditKey acts on it. Focus moves inside the window raise OnEnter and OnExit. Leaving
 * checks the mask, and a failed check selects the text and goes to ExitFailedFor.
 */
#include "platform/vcl/smaskedit.h"

#include "platform/vcl/handleexception.h"
#include "platform/vcl/shortcut.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace vt::vcl {

namespace {

// The focus reasons of a change inside a window; the others come with the activation.
bool WithinWindow(Qt::FocusReason AReason)
{
    // Tab, mouse, shortcut and other reasons count as moves inside the window, while activation
    // and popups raise neither enter nor exit.
    return AReason != Qt::ActiveWindowFocusReason && AReason != Qt::PopupFocusReason;
}

}  // namespace

TsMaskEdit::TsMaskEdit(QWidget* AParent) : QLineEdit(AParent)
{
    // Windows' edits take no dropped text; a drop would also go round the mask.
    setAcceptDrops(false);
    // Each text change, whether typed or set by code, runs OnChange.
    connect(this, &QLineEdit::textChanged, this, [this] { CallEventHandler([this] { Change(); }); });
}

TsMaskEdit::~TsMaskEdit() = default;

void TsMaskEdit::SetEditMask(const QString& AValue)
{
    if (AValue == FMask.Mask())
        return;
    // Text is read under the old mask, so the value survives and is laid into the new mask's edit
    // text.
    const QString value = Text();
    FMask = TEditMask(AValue);
    setText(FMask.IsMasked() ? FMask.EditTextOf(value) : value);
}

QString TsMaskEdit::Text() const
{
    return FMask.IsMasked() ? FMask.TextOf(text()) : text();
}

void TsMaskEdit::SetText(const QString& AValue)
{
    if (!FMask.IsMasked()) {
        setText(AValue);
        return;
    }
    // The caret stays where it was, as typing goes on after a data-aware edit re-reads its field.
    const QString edit = FMask.EditTextOf(AValue);
    // An unchanged edit text is not rewritten, so the caret keeps its place.
    if (edit != text())
        SetMaskedText(edit, std::min(cursorPosition(), FMask.Length()));
}

void TsMaskEdit::ValidateEdit()
{
    if (!FMask.IsMasked())
        return;
    // FirstMissing gives the first place lacking input, or -1. The caret goes there first, so it
    // already stands at the gap when Validate raises.
    const int missing = FMask.FirstMissing(text());
    if (missing < 0)
        return;
    setCursorPosition(missing);
    FMask.Validate(text());
}

void TsMaskEdit::CheckCursor()
{
    if (!FMask.IsMasked() || hasSelectedText())
        return;
    const int place = FMask.NextInputPlace(cursorPosition());
    // With no input place after the caret, the caret goes to the end of the mask.
    setCursorPosition(place < 0 ? FMask.Length() : place);
}

void TsMaskEdit::PasteFromClipboard()
{
    PasteText(QGuiApplication::clipboard()->text());
}

void TsMaskEdit::CutToClipboard()
{
    if (isReadOnly() || !hasSelectedText())
        return;
    if (!FMask.IsMasked()) {
        cut();
        return;
    }
    // A masked cut copies, then clears the selection through the mask, so its literal characters
    // stay.
    copy();
    DeleteKey(false);
}

void TsMaskEdit::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown)
        OnKeyDown(*this, Key, Shift);
}

void TsMaskEdit::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(*this, Key);
}

void TsMaskEdit::Change()
{
    if (OnChange)
        OnChange(*this);
}

void TsMaskEdit::DoEnter()
{
    if (OnEnter)
        OnEnter(*this);
}

void TsMaskEdit::DoExit()
{
    if (OnExit)
        OnExit(*this);
}

void TsMaskEdit::CMEnter()
{
    DoEnter();
}

void TsMaskEdit::CMExit()
{
    // A failed validation raises no OnExit; ExitFailed selects all and hands the error on.
    try {
        ValidateEdit();
    } catch (const std::exception& error) {
        ExitFailed(error);
        return;
    }
    DoExit();
}

void TsMaskEdit::ExitFailed(const std::exception& AError)
{
    selectAll();
    ExitFailedFor(this, AError);
}

void TsMaskEdit::PasteText(const QString& AText)
{
    if (isReadOnly())
        return;
    if (!FMask.IsMasked()) {
        insert(AText);
        return;
    }
    QString edit = text();
    int caret = cursorPosition();
    if (hasSelectedText()) {
        caret = selectionStart();
        // A selection is cleared through the mask, and the paste starts at its start.
        FMask.Clear(edit, caret, caret + selectedText().size());
    }
    for (const QChar c : AText)
        FMask.InputChar(edit, caret, c);
    SetMaskedText(edit, caret);
}

void TsMaskEdit::SetMaskedText(const QString& AEditText, int ACaret)
{
    setText(AEditText);
    setCursorPosition(ACaret);
}

void TsMaskEdit::keyPressEvent(QKeyEvent* AEvent)
{
    // The form's dialog keys reach the form unless KeyDown swallows them: the class library
    // hands them to the form before the character is sent.
    QChar ch = KeyCharOf(*AEvent);
    // Enter, Tab and Escape are noted before KeyPress may null the character. A swallowed dialog
    // key is then ignored rather than accepted, so the form still hears it.
    const bool dialogKey = ch == u'\r' || ch == u'\t' || ch == QChar(char16_t(27));
    int key = VirtualKeyOf(AEvent->key());
    try {
        if (key) {
            // KeyDown can set key to 0 to swallow the press, and then no character is sent.
            KeyDown(key, AEvent->modifiers());
            if (!key) {
                AEvent->accept();
                return;
            }
        }
        if (!ch.isNull()) {
            KeyPress(ch);
            if (ch.isNull()) {
                if (dialogKey)
                    AEvent->ignore();
                else
                    AEvent->accept();
                return;
            }
        }
    } catch (const std::exception& error) {
        // A raised handler accepts the key, so it goes no further, and reports the error.
        AEvent->accept();
        HandleException(error);
        return;
    }
    // EditKey gets the key and character as the handlers left them.
    EditKey(AEvent, key, ch);
}

void TsMaskEdit::EditKey(QKeyEvent* AEvent, int AKey, QChar ACh)
{
    // Only Shift, Ctrl and Alt count, so the keypad modifier, for example, does not stop
    // Shift+Insert from pasting.
    const Qt::KeyboardModifiers mods = AEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Keys the edit acts on before any character: the clipboard keys of Insert and Delete,
    // Delete itself, and the caret keys.
    if (AKey == VK_INSERT && mods == Qt::ShiftModifier) {
        PasteFromClipboard();
        return;
    }
    if (AKey == VK_INSERT && mods == Qt::ControlModifier) {
        copy();
        return;
    }
    if (AKey == VK_DELETE && mods == Qt::ShiftModifier) {
        CutToClipboard();
        return;
    }
    if (AKey == VK_DELETE && !mods) {
        DeleteKey(false);
        return;
    }
    switch (AEvent->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Caret keys go to QLineEdit with their modifiers, so Shift with them still selects.
        QLineEdit::keyPressEvent(AEvent);
        return;
    default:
        break;
    }
    // No character means a shortcut or a key such as Up, left with Tab and Escape to the form.
    if (ACh.isNull() || ACh == u'\t' || ACh == QChar(char16_t(27))) {
        AEvent->ignore();  // for the form: shortcuts, Tab, Escape
        return;
    }
    // KeyCharOf turns Ctrl with a letter into its control character, so these cases catch those
    // keys whatever text the layout gave.
    switch (ACh.unicode()) {
    case 1:  // Ctrl+A
        selectAll();
        return;
    case 3:  // Ctrl+C
        copy();
        return;
    case 22:  // Ctrl+V
        PasteFromClipboard();
        return;
    case 24:  // Ctrl+X
        CutToClipboard();
        return;
    case 26:  // Ctrl+Z: the mask keeps no undo steps
        if (!FMask.IsMasked() && !isReadOnly())
            undo();
        return;
    case u'\b':
        DeleteKey(true);
        return;
    case u'\r':
        QLineEdit::keyPressEvent(AEvent);  // returnPressed; the form hears the key
        return;
    default:
        break;
    }
    // Other control characters are dropped without reaching the edit.
    if (ACh.unicode() < 32)
        return;
    TypeChar(ACh);
}

void TsMaskEdit::TypeChar(QChar ACh)
{
    if (isReadOnly())
        return;
    if (!FMask.IsMasked()) {
        insert(QString(ACh));
        return;
    }
    QString edit = text();
    int caret = cursorPosition();
    if (hasSelectedText()) {
        caret = selectionStart();
        FMask.Clear(edit, caret, caret + selectedText().size());
    }
    // A character the mask refuses leaves text and caret untouched, so any selection also stays.
    if (FMask.InputChar(edit, caret, ACh))
        SetMaskedText(edit, caret);
}

void TsMaskEdit::DeleteKey(bool ABackward)
{
    if (isReadOnly())
        return;
    if (!FMask.IsMasked()) {
        if (ABackward)
            backspace();
        else
            del();
        return;
    }
    QString edit = text();
    int caret = cursorPosition();
    if (hasSelectedText()) {
        caret = selectionStart();
        FMask.Clear(edit, caret, caret + selectedText().size());
    } else if (ABackward) {
        // Backspace clears the input place before the caret and leaves the caret there. With none
        // before it, nothing changes.
        caret = FMask.PriorInputPlace(caret);
        if (caret < 0)
            return;
        FMask.Clear(edit, caret, caret + 1);
    } else {
        // Delete clears the next input place, skipping literals, but the caret stays where it was.
        const int place = FMask.NextInputPlace(caret);
        if (place < 0)
            return;
        FMask.Clear(edit, place, place + 1);
    }
    SetMaskedText(edit, caret);
}

void TsMaskEdit::focusInEvent(QFocusEvent* AEvent)
{
    // Only keyboard focus moves take part in AutoSelect.
    const bool byKeyboard = AEvent->reason() == Qt::TabFocusReason || AEvent->reason() == Qt::BacktabFocusReason ||
                            AEvent->reason() == Qt::ShortcutFocusReason;
    if (byKeyboard && FAutoSelect)
        selectAll();
    QLineEdit::focusInEvent(AEvent);
    // Without AutoSelect, whatever selection the base focus-in made is dropped afterwards.
    if (byKeyboard && !FAutoSelect)
        deselect();
    if (WithinWindow(AEvent->reason()))
        CallEventHandler([this] { CMEnter(); });
}

void TsMaskEdit::focusOutEvent(QFocusEvent* AEvent)
{
    // The base handler runs first, and CMExit then validates and raises OnExit.
    QLineEdit::focusOutEvent(AEvent);
    if (WithinWindow(AEvent->reason()))
        CallEventHandler([this] { CMExit(); });
}

void TsMaskEdit::contextMenuEvent(QContextMenuEvent* AEvent)
{
    // Qt's own menu would edit round the mask and the paste rules: this one goes the edit's roads.
    // Its texts are Qt's, so they come translated as Qt's are.
    auto* menu = new QMenu(this);
    // The menu deletes itself when closed, and popup returns at once.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool writable = !isReadOnly();
    const auto add = [this, menu](const char* AText, const char* AName, bool AEnabled, std::function<void()> ARoad) {
        QAction* action = menu->addAction(QCoreApplication::translate("QLineEdit", AText));
        action->setObjectName(QLatin1String(AName));
        action->setEnabled(AEnabled);
        connect(action, &QAction::triggered, this, std::move(ARoad));
    };
    if (!FMask.IsMasked()) {
        // Undo and Redo appear only without a mask, as Ctrl+Z undoes only then.
        add("&Undo", "edit-undo", writable && isUndoAvailable(), [this] { undo(); });
        add("&Redo", "edit-redo", writable && isRedoAvailable(), [this] { redo(); });
        menu->addSeparator();
    }
    add("Cu&t", "edit-cut", writable && hasSelectedText(), [this] { CutToClipboard(); });
    add("&Copy", "edit-copy", hasSelectedText(), [this] { copy(); });
    add("&Paste", "edit-paste", writable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { PasteFromClipboard(); });
    add("Delete", "edit-delete", writable && hasSelectedText(), [this] { DeleteKey(false); });
    menu->addSeparator();
    add("Select All", "select-all", !text().isEmpty(), [this] { selectAll(); });
    menu->popup(AEvent->globalPos());
}

void TsMaskEdit::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::MiddleButton) {
        QLineEdit::mouseReleaseEvent(AEvent);
        return;
    }
    // The window system's selection pastes with the middle button.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // Without a selection clipboard the middle button does nothing, yet the event is still
    // accepted, so QLineEdit does not paste.
    if (clipboard->supportsSelection()) {
        deselect();
        // The selection is dropped and the caret moves under the pointer, so the text goes in
        // there instead of replacing a selection.
        setCursorPosition(cursorPositionAt(AEvent->position().toPoint()));
        PasteText(clipboard->text(QClipboard::Selection));
    }
    AEvent->accept();
}

void TsMaskEdit::inputMethodEvent(QInputMethodEvent* AEvent)
{
    if (!FMask.IsMasked()) {
        QLineEdit::inputMethodEvent(AEvent);
        return;
    }
    // Committed text is typed one character at a time through the mask, and text still being
    // composed is not shown.
    for (const QChar c : AEvent->commitString())
        TypeChar(c);
    AEvent->accept();
}

}  // namespace vt::vcl
