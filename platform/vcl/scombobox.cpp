/*
 * Starts the combo box editable, with eight visible rows and no automatic insertion of typed text.
 * Choosing an item runs Change and so OnChange. Typing also does, but only while the edit part has
 * focus, so text set from code while it is unfocused fires nothing. SetItems and SetText keep the
 * edited text and the chosen item consistent.
 */
#include "platform/vcl/scombobox.h"

#include "platform/vcl/handleexception.h"

#include <QLineEdit>

namespace vt::vcl {

TsComboBox::TsComboBox(QWidget* AParent) : QComboBox(AParent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    connect(this, &QComboBox::activated, this, [this] { CallEventHandler([this] { Change(); }); });
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (lineEdit() && lineEdit()->hasFocus())
            CallEventHandler([this] { Change(); });
    });
}

void TsComboBox::showPopup()
{
    // OnDropDown runs before the list opens, so items it changes show in this opening.
    if (OnDropDown)
        CallEventHandler([this] { OnDropDown(this); });
    QComboBox::showPopup();
}

void TsComboBox::Change()
{
    if (OnChange)
        OnChange(*this);
}

QStringList TsComboBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    return items;
}

void TsComboBox::SetItems(const QStringList& AValue)
{
    // Same length: the texts are replaced in place so currentIndex survives, and the typed text is
    // restored when no item is chosen.
    if (AValue.size() == count()) {
        const QString edited = isEditable() ? currentText() : QString();
        for (int i = 0; i < count(); ++i)
            setItemText(i, AValue[i]);
        if (isEditable() && currentIndex() < 0)
            setEditText(edited);
        return;
    }
    // Another length, say 3 items becoming 5: the list is rebuilt, and -1 undoes any selection the
    // insert made.
    clear();
    addItems(AValue);
    setCurrentIndex(-1);
}

void TsComboBox::SetText(const QString& AValue)
{
    if (isEditable()) {
        setEditText(AValue);
        return;
    }
    // Without an edit part only an existing item can be shown; findText gives -1 for an unknown
    // text, which clears the choice.
    setCurrentIndex(findText(AValue));
}

void TsComboBox::SetStyle(int AValue)
{
    FStyle = TComboBoxStyle(AValue);
    // Only csDropDown and csSimple get an edit part; csDropDownList and the owner-draw styles are
    // list-only.
    setEditable(FStyle == csDropDown || FStyle == csSimple);
}

}  // namespace vt::vcl
