#include "platform/vcl/sdbcombobox.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/windowmessage.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QAbstractItemView>
#include <QLineEdit>

namespace vt::vcl {

TsDBComboBox::TsDBComboBox(QWidget* AParent)
    : TsComboBox(AParent), FDataLink(std::make_unique<db::TFieldDataLink>())
{
    FDataLink->OnDataChange = [this](db::TFieldDataLink&) { DataChange(); };
    FDataLink->OnEditingChange = [this](db::TFieldDataLink&) { EditingChange(); };
    FDataLink->OnUpdateData = [this](db::TFieldDataLink&) { UpdateData(); };
    EditingChange();
}

TsDBComboBox::~TsDBComboBox()
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(nullptr);
}

QString TsDBComboBox::DataField() const
{
    return FDataLink->FieldName();
}

void TsDBComboBox::SetDataField(const QString& AValue)
{
    FDataLink->SetFieldName(AValue);
}

db::TDataSource* TsDBComboBox::DataSource() const
{
    return FDataLink->DataSource();
}

void TsDBComboBox::SetDataSource(db::TDataSource* AValue)
{
    QObject::disconnect(FSourceGone);
    FDataLink->SetDataSource(AValue);
    if (AValue)
        FSourceGone = connect(AValue, &QObject::destroyed, this, [this] { FDataLink->SetDataSource(nullptr); });
}

bool TsDBComboBox::ReadOnly() const
{
    return FDataLink->ReadOnly();
}

void TsDBComboBox::SetReadOnly(bool AValue)
{
    FDataLink->SetReadOnly(AValue);
}

db::TField* TsDBComboBox::Field() const
{
    return FDataLink->Field();
}

QString TsDBComboBox::ComboText() const
{
    if (isEditable())
        return currentText();
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

void TsDBComboBox::SetComboText(const QString& AText)
{
    if (AText == ComboText())
        return;
    if (isEditable())
        setEditText(AText);
    else
        SetItemIndex(AText.isEmpty() ? -1 : findText(AText, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

void TsDBComboBox::DataChange()
{
    if (view() && view()->isVisible())
        return;
    db::TField* field = FDataLink->Field();
    SetComboText(field ? field->Text() : QString());
}

void TsDBComboBox::EditingChange()
{
    if (lineEdit())
        lineEdit()->setReadOnly(!FDataLink->Editing());
}

void TsDBComboBox::UpdateData()
{
    FDataLink->Field()->SetText(ComboText());
}

void TsDBComboBox::Change()
{
    // A choice the data set cannot take (it cannot edit, or there is no field) is undone.
    if (!FDataLink->Edit()) {
        FDataLink->Reset();
        return;
    }
    TsComboBox::Change();
    FDataLink->Modified();
}

void TsDBComboBox::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(*this, Key);
    if (Key.isNull())
        return;
    if (Key == u'\b' || Key.unicode() == 22 || Key.unicode() == 24 || Key.unicode() >= 32) {
        FDataLink->Edit();
    } else if (Key.unicode() == 27 && FDataLink->IsModified()) {
        // Escape drops the change: the field's text comes back. Unchanged, the form hears it.
        FDataLink->Reset();
        if (lineEdit())
            lineEdit()->selectAll();
        Key = QChar();
    }
}

void TsDBComboBox::CMExit()
{
    try {
        FDataLink->UpdateRecord();
    } catch (const std::exception& error) {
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
    FDataLink->Edit();
    TsComboBox::showPopup();
}

void TsDBComboBox::hidePopup()
{
    TsComboBox::hidePopup();
    if (!FDataLink->Editing())
        FDataLink->Reset();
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
        if (!(AEvent->modifiers() & Qt::AltModifier) && !FDataLink->Edit()) {
            AEvent->accept();
            return;
        }
        break;
    default:
        break;
    }
    QChar ch = KeyCharOf(*AEvent);
    if (!ch.isNull()) {
        KeyPress(ch);
        if (ch.isNull()) {
            AEvent->accept();
            return;
        }
    }
    TsComboBox::keyPressEvent(AEvent);
}

void TsDBComboBox::wheelEvent(QWheelEvent* AEvent)
{
    if (!FDataLink->Edit()) {
        AEvent->ignore();
        return;
    }
    TsComboBox::wheelEvent(AEvent);
}

void TsDBComboBox::focusOutEvent(QFocusEvent* AEvent)
{
    TsComboBox::focusOutEvent(AEvent);
    if (AEvent->reason() != Qt::ActiveWindowFocusReason && AEvent->reason() != Qt::PopupFocusReason)
        CMExit();
}

bool TsDBComboBox::event(QEvent* AEvent)
{
    if (TWindowMessageEvent* message = TWindowMessageEvent::From(AEvent); message && message->Msg() == CM_GETDATALINK) {
        message->SetResult(qintptr(FDataLink.get()));
        return true;
    }
    return TsComboBox::event(AEvent);
}

}  // namespace vt::vcl
