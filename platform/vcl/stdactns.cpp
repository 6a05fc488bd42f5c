#include "platform/vcl/stdactns.h"

#include "platform/vcl/actionlist.h"
#include "platform/vcl/application.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vt::vcl {

namespace {

// What the actions ask of the three kinds of edit control Qt has.
struct TEdit {
    QLineEdit* Line = nullptr;
    QPlainTextEdit* Plain = nullptr;
    QTextEdit* Rich = nullptr;

    explicit TEdit(const QWidget* AControl)
        : Line(qobject_cast<QLineEdit*>(const_cast<QWidget*>(AControl))),
          Plain(qobject_cast<QPlainTextEdit*>(const_cast<QWidget*>(AControl))),
          Rich(qobject_cast<QTextEdit*>(const_cast<QWidget*>(AControl)))
    {
    }

    bool ReadOnly() const { return Line ? Line->isReadOnly() : Plain ? Plain->isReadOnly() : Rich && Rich->isReadOnly(); }
    bool HasSelection() const
    {
        return Line ? Line->hasSelectedText()
                    : Plain ? Plain->textCursor().hasSelection() : Rich && Rich->textCursor().hasSelection();
    }
    bool HasText() const
    {
        return Line ? !Line->text().isEmpty()
                    : Plain ? !Plain->document()->isEmpty() : Rich && !Rich->document()->isEmpty();
    }
    bool CanUndo() const
    {
        return Line ? Line->isUndoAvailable()
                    : Plain ? Plain->document()->isUndoAvailable() : Rich && Rich->document()->isUndoAvailable();
    }
};

bool ClipboardHasText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

}  // namespace

TEditAction::TEditAction(QObject* AOwner) : TAction(AOwner)
{
    OnExecute = [this](TAction&) {
        if (QWidget* target = Target())
            ExecuteTarget(target);
    };
}

bool TEditAction::IsEdit(const QWidget* AControl)
{
    const TEdit edit(AControl);
    return edit.Line || edit.Plain || edit.Rich;
}

QWidget* TEditAction::Target() const
{
    if (FControl)
        return IsEdit(FControl) ? FControl.data() : nullptr;
    QWidget* focused = Application().ActiveControl();
    return IsEdit(focused) ? focused : nullptr;
}

void TEditAction::Update()
{
    const QWidget* target = Target();
    setEnabled(target && CanExecute(target));
}

TEditUndo::TEditUndo(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("&Undo"));
    SetShortCut(scCtrl | 'Z');
}

void TEditUndo::ExecuteTarget(QWidget* ATarget)
{
    const TEdit edit(ATarget);
    if (edit.Line)
        edit.Line->undo();
    else if (edit.Plain)
        edit.Plain->undo();
    else if (edit.Rich)
        edit.Rich->undo();
}

bool TEditUndo::CanExecute(const QWidget* ATarget) const
{
    const TEdit edit(ATarget);
    return !edit.ReadOnly() && edit.CanUndo();
}

TEditCut::TEditCut(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("Cu&t"));
    SetShortCut(scCtrl | 'X');
}

void TEditCut::ExecuteTarget(QWidget* ATarget)
{
    const TEdit edit(ATarget);
    if (edit.Line)
        edit.Line->cut();
    else if (edit.Plain)
        edit.Plain->cut();
    else if (edit.Rich)
        edit.Rich->cut();
}

bool TEditCut::CanExecute(const QWidget* ATarget) const
{
    const TEdit edit(ATarget);
    return !edit.ReadOnly() && edit.HasSelection();
}

TEditCopy::TEditCopy(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("&Copy"));
    SetShortCut(scCtrl | 'C');
}

void TEditCopy::ExecuteTarget(QWidget* ATarget)
{
    const TEdit edit(ATarget);
    if (edit.Line)
        edit.Line->copy();
    else if (edit.Plain)
        edit.Plain->copy();
    else if (edit.Rich)
        edit.Rich->copy();
}

bool TEditCopy::CanExecute(const QWidget* ATarget) const
{
    return TEdit(ATarget).HasSelection();
}

TEditPaste::TEditPaste(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("&Paste"));
    SetShortCut(scCtrl | 'V');
}

void TEditPaste::ExecuteTarget(QWidget* ATarget)
{
    const TEdit edit(ATarget);
    if (edit.Line)
        edit.Line->paste();
    else if (edit.Plain)
        edit.Plain->paste();
    else if (edit.Rich)
        edit.Rich->paste();
}

bool TEditPaste::CanExecute(const QWidget* ATarget) const
{
    return !TEdit(ATarget).ReadOnly() && ClipboardHasText();
}

TEditDelete::TEditDelete(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("&Delete"));
    SetShortCut(46);  // VK_DELETE
}

void TEditDelete::ExecuteTarget(QWidget* ATarget)
{
    const TEdit edit(ATarget);
    if (edit.Line)
        edit.Line->del();
    else if (edit.Plain) {
        QTextCursor cursor = edit.Plain->textCursor();
        cursor.removeSelectedText();
        edit.Plain->setTextCursor(cursor);
    } else if (edit.Rich) {
        QTextCursor cursor = edit.Rich->textCursor();
        cursor.removeSelectedText();
        edit.Rich->setTextCursor(cursor);
    }
}

bool TEditDelete::CanExecute(const QWidget* ATarget) const
{
    const TEdit edit(ATarget);
    return !edit.ReadOnly() && edit.HasSelection();
}

TEditSelectAll::TEditSelectAll(QObject* AOwner) : TEditAction(AOwner)
{
    SetCaption(QStringLiteral("Select &All"));
    SetShortCut(scCtrl | 'A');
}

void TEditSelectAll::ExecuteTarget(QWidget* ATarget)
{
    const TEdit edit(ATarget);
    if (edit.Line)
        edit.Line->selectAll();
    else if (edit.Plain)
        edit.Plain->selectAll();
    else if (edit.Rich)
        edit.Rich->selectAll();
}

bool TEditSelectAll::CanExecute(const QWidget* ATarget) const
{
    return TEdit(ATarget).HasText();
}

}  // namespace vt::vcl
