#include "platform/vcl/sdbmemo.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/windowmessage.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vt::vcl {

TsDBMemo::TsDBMemo(QWidget* AParent) : TsMemo(AParent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    FDataLink->OnDataChange = [this](db::TFieldDataLink&) { DataChange(); };
    FDataLink->OnUpdateData = [this](db::TFieldDataLink&) { UpdateData(); };
    FDataLink->OnActiveChange = [this](db::TFieldDataLink&) { ApplyReadOnly(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!FShowing)
            FDataLink->Modified();
    });
    ApplyReadOnly();
}

TsDBMemo::~TsDBMemo()
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(nullptr);
}

QString TsDBMemo::DataField() const
{
    return FDataLink->FieldName();
}

void TsDBMemo::SetDataField(const QString& AValue)
{
    FDataLink->SetFieldName(AValue);
    ApplyReadOnly();
}

db::TDataSource* TsDBMemo::DataSource() const
{
    return FDataLink->DataSource();
}

void TsDBMemo::SetDataSource(db::TDataSource* AValue)
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(AValue);
    if (AValue)
        FSourceGone = connect(AValue, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
    ApplyReadOnly();
}

bool TsDBMemo::ReadOnly() const
{
    return FDataLink->ReadOnly();
}

void TsDBMemo::SetReadOnly(bool AValue)
{
    FDataLink->SetReadOnly(AValue);
    ApplyReadOnly();
}

db::TField* TsDBMemo::Field() const
{
    return FDataLink->Field();
}

void TsDBMemo::ApplyReadOnly()
{
    // Typing goes through the link (keyPressEvent); the edit itself refuses only what the link
    // can never write.
    setReadOnly(FDataLink->ReadOnly() || !FDataLink->Field() || !FDataLink->CanModify());
}

void TsDBMemo::DataChange()
{
    const db::TField* field = FDataLink->Field();
    FShowing = true;
    SetText(field ? field->AsString() : QString());
    FShowing = false;
    ApplyReadOnly();
}

void TsDBMemo::UpdateData()
{
    // The field keeps Windows line breaks, as the memo's text has always been stored.
    QString text = Text();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    FDataLink->Field()->SetAsString(text);
}

void TsDBMemo::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape && FDataLink->IsModified()) {
        FDataLink->Reset();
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
    if (changes && !isReadOnly() && !FDataLink->Edit()) {
        AEvent->accept();
        return;
    }
    TsMemo::keyPressEvent(AEvent);
}

void TsDBMemo::insertFromMimeData(const QMimeData* ASource)
{
    if (FDataLink->Edit())
        TsMemo::insertFromMimeData(ASource);
}

void TsDBMemo::CMExit()
{
    try {
        FDataLink->UpdateRecord();
    } catch (const std::exception& error) {
        ExitFailedFor(this, error);
    }
}

void TsDBMemo::focusOutEvent(QFocusEvent* AEvent)
{
    TsMemo::focusOutEvent(AEvent);
    if (AEvent->reason() != Qt::ActiveWindowFocusReason && AEvent->reason() != Qt::PopupFocusReason)
        CMExit();
}

bool TsDBMemo::event(QEvent* AEvent)
{
    if (TWindowMessageEvent* message = TWindowMessageEvent::From(AEvent); message && message->Msg() == CM_GETDATALINK) {
        message->SetResult(qintptr(FDataLink.get()));
        return true;
    }
    return TsMemo::event(AEvent);
}

}  // namespace vt::vcl
