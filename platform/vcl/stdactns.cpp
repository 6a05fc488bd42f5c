/*
 * Implements the standard edit actions: undo, cut, copy, paste, delete and select all. They work
 * on a Qt line edit, plain text edit or rich text edit. TEditAction finds the target (the action's
 * own control, or else the application's active control) and enables itself only when CanExecute
 * agrees for that target. Execution looks up the target again at run time. OnEdit dispatches each
 * operation to the concrete edit type, and if constexpr splits the line edit's calls from the
 * document edits' calls.
 */
#include "platform/vcl/stdactns.h"

#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <type_traits>

namespace vt::vcl {

namespace {

// Hands AControl to AOperation as the kind of edit control Qt has that it is: a line edit, or a
// plain or rich text edit (the two document edits answer alike). Another control gets the
// result's default: false, or nothing done.
template <class F>
auto OnEdit(const QWidget* AControl, F AOperation)
{
    using R = std::invoke_result_t<F&, QLineEdit*>;
    // The edits' operations are non-const, so the const pointer is cast back for dispatch.
    QWidget* control = const_cast<QWidget*>(AControl);
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return AOperation(line);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return AOperation(plain);
    if (auto* rich = qobject_cast<QTextEdit*>(control))
        return AOperation(rich);
    // A control that is none of the three edit types gets R(), which is false for checks and
    // nothing for void operations.
    return R();
}

template <class E>
constexpr bool IsLineEdit = std::is_same_v<E, QLineEdit*>;

bool ReadOnly(const QWidget* AControl)
{
    return OnEdit(AControl, [](auto* AEdit) { return AEdit->isReadOnly(); });
}

bool HasSelection(const QWidget* AControl)
{
    return OnEdit(AControl, [](auto* AEdit) {
        if constexpr (IsLineEdit<decltype(AEdit)>)
            return AEdit->hasSelectedText();
        else
            return AEdit->textCursor().hasSelection();
    });
}

bool ClipboardHasText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

}  // namespace

TEditAction::TEditAction(QObject* AOwner) : TAction(AOwner)
{
    // The target is looked up again when the action runs, so it follows focus changes made after
    // the last Update.
    OnExecute = [this](TAction&) {
        if (QWidget* target = Target())
            ExecuteTarget(target);
    };
}

bool TEditAction::IsEdit(const QWidget* AControl)
{
    return OnEdit(AControl, [](auto*) { return true; });
}

QWidget* TEditAction::Target() const
{
    // Once a control is set, only that control counts; if it is not an edit, the action has no
    // target even when an edit has focus.
    if (FControl)
        return IsEdit(FControl) ? FControl.data() : nullptr;
    QWidget* focused = Application().ActiveControl();
    return IsEdit(focused) ? focused : nullptr;
}

void TEditAction::Update()
{
    const QWidget* target = Target();
    // No target disables the action.
    setEnabled(target && CanExecute(target));
}

TEditUndo::TEditUndo(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("&Undo"));
    SetShortCut(scCtrl | 'Z');
}

void TEditUndo::ExecuteTarget(QWidget* ATarget)
{
    OnEdit(ATarget, [](auto* AEdit) { AEdit->undo(); });
}

bool TEditUndo::CanExecute(const QWidget* ATarget) const
{
    // Line edits keep their own undo history; the document edits ask their document.
    return !ReadOnly(ATarget) && OnEdit(ATarget, [](auto* AEdit) {
        if constexpr (IsLineEdit<decltype(AEdit)>)
            return AEdit->isUndoAvailable();
        else
            return AEdit->document()->isUndoAvailable();
    });
}

TEditCut::TEditCut(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("Cu&t"));
    SetShortCut(scCtrl | 'X');
}

void TEditCut::ExecuteTarget(QWidget* ATarget)
{
    OnEdit(ATarget, [](auto* AEdit) { AEdit->cut(); });
}

bool TEditCut::CanExecute(const QWidget* ATarget) const
{
    return !ReadOnly(ATarget) && HasSelection(ATarget);
}

TEditCopy::TEditCopy(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("&Copy"));
    SetShortCut(scCtrl | 'C');
}

void TEditCopy::ExecuteTarget(QWidget* ATarget)
{
    OnEdit(ATarget, [](auto* AEdit) { AEdit->copy(); });
}

bool TEditCopy::CanExecute(const QWidget* ATarget) const
{
    // Copy is not blocked by read-only, unlike cut, paste and delete.
    return HasSelection(ATarget);
}

TEditPaste::TEditPaste(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("&Paste"));
    SetShortCut(scCtrl | 'V');
}

void TEditPaste::ExecuteTarget(QWidget* ATarget)
{
    OnEdit(ATarget, [](auto* AEdit) { AEdit->paste(); });
}

bool TEditPaste::CanExecute(const QWidget* ATarget) const
{
    return !ReadOnly(ATarget) && ClipboardHasText();
}

TEditDelete::TEditDelete(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("&Delete"));
    SetShortCut(46);  // VK_DELETE
}

void TEditDelete::ExecuteTarget(QWidget* ATarget)
{
    OnEdit(ATarget, [](auto* AEdit) {
        if constexpr (IsLineEdit<decltype(AEdit)>) {
            AEdit->del();
        } else {
            // The edited cursor is set back on the edit so that removing the selection also moves
            // the edit's own cursor.
            QTextCursor cursor = AEdit->textCursor();
            cursor.removeSelectedText();
            AEdit->setTextCursor(cursor);
        }
    });
}

bool TEditDelete::CanExecute(const QWidget* ATarget) const
{
    return !ReadOnly(ATarget) && HasSelection(ATarget);
}

TEditSelectAll::TEditSelectAll(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("Select &All"));
    SetShortCut(scCtrl | 'A');
}

void TEditSelectAll::ExecuteTarget(QWidget* ATarget)
{
    OnEdit(ATarget, [](auto* AEdit) { AEdit->selectAll(); });
}

bool TEditSelectAll::CanExecute(const QWidget* ATarget) const
{
    // Select all is enabled only when there is text to select.
    return OnEdit(ATarget, [](auto* AEdit) {
        if constexpr (IsLineEdit<decltype(AEdit)>)
            return !AEdit->text().isEmpty();
        else
            return !AEdit->document()->isEmpty();
    });
}

}  // namespace vt::vcl
