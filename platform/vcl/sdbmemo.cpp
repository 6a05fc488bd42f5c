/*
 * Binds a memo to one field through its data link. DataChange loads the field's text with FShowing
 * set, so that load does not mark the link modified; any other text change does. UpdateData writes
 * the text back with CRLF line breaks. Keys and pastes that would change the text first ask the
 * link to edit, and are swallowed when it refuses. Losing focus to another control, but not to
 * another window or a popup, writes the record through CMExit.
 */
#include "platform/vcl/sdbmemo.h"

#include "platform/db/fields.h"
#include "platform/vcl/dbfieldcontrol_p.h"
#include "platform/vcl/handleexception.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vt::vcl {

template class TDBFieldControl<TsMemo>;

TsDBMemo::TsDBMemo(QWidget* AParent) : TDBFieldControl(AParent)
{
    DataLink()->OnActiveChange = [this](db::TFieldDataLink&) { ApplyReadOnly(); };
    // Loading in DataChange also fires textChanged; FShowing keeps that load from marking the link
    // modified.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!FShowing)
            DataLink()->Modified();
    });
    ApplyReadOnly();
}

void TsDBMemo::DataLinkChanged()
{
    ApplyReadOnly();
}

void TsDBMemo::ApplyReadOnly()
{
    // Typing goes through the link (keyPressEvent); the edit itself refuses only what the link
    // can never write.
    setReadOnly(DataLink()->ReadOnly() || !DataLink()->Field() || !DataLink()->CanModify());
}

void TsDBMemo::DataChange()
{
    const db::TField* field = DataLink()->Field();
    FShowing = true;
    SetText(field ? field->AsString() : QString());
    FShowing = false;
    ApplyReadOnly();
}

void TsDBMemo::UpdateData()
{
    // The field keeps Windows line breaks, as the memo's text has always been stored.
    QString text = Text();
    // The memo's "a\nb" is stored as "a\r\nb"; Field() is used without a check, so the link must
    // have a field when the record is written.
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    DataLink()->Field()->SetAsString(text);
}

void TsDBMemo::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape with pending changes reverts the link and never reaches the memo.
    if (AEvent->key() == Qt::Key_Escape && DataLink()->IsModified()) {
        DataLink()->Reset();
        AEvent->accept();
        return;
    }
    // A key that changes the text asks the data set to edit first.
    const bool typed = !AEvent->text().isEmpty() && AEvent->text().at(0).isPrint() &&
                       !(AEvent->modifiers() & Qt::ControlModifier);
    const bool changes = typed || AEvent->key() == Qt::Key_Backspace || AEvent->key() == Qt::Key_Delete ||
                         AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter ||
                         AEvent->matches(QKeySequence::Paste) || AEvent->matches(QKeySequence::Cut) ||
                         AEvent->matches(QKeySequence::Undo) || AEvent->matches(QKeySequence::Redo);
    // When the link refuses to edit, the key is eaten and the text stays as the field holds it; a
    // read-only memo passes the key on to the base, which does not edit.
    if (changes && !isReadOnly() && !DataLink()->Edit()) {
        AEvent->accept();
        return;
    }
    TsMemo::keyPressEvent(AEvent);
}

void TsDBMemo::insertFromMimeData(const QMimeData* ASource)
{
    // Clipboard pastes and drops are inserted only once the link edits; otherwise they are
    // dropped.
    if (DataLink()->Edit())
        TsMemo::insertFromMimeData(ASource);
}

void TsDBMemo::CMExit()
{
    try {
        DataLink()->UpdateRecord();
    } catch (const std::exception& error) {
        ExitFailedFor(this, error);
    }
}

void TsDBMemo::focusOutEvent(QFocusEvent* AEvent)
{
    TsMemo::focusOutEvent(AEvent);
    // Switching windows or opening a popup does not count as leaving the memo, so the record is
    // not written then.
    if (AEvent->reason() != Qt::ActiveWindowFocusReason && AEvent->reason() != Qt::PopupFocusReason)
        CMExit();
}

}  // namespace vt::vcl
