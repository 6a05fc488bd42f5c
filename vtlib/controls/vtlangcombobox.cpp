/*
 * A combo box that pairs each item with a value line in FieldList. It also lets OnKeyPress see,
 * change or drop a typed character before the base combo box handles the key.
 */
#include "vtlib/controls/vtlangcombobox.h"

#include "platform/rtl/stringlist.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/shortcut.h"

#include <QKeyEvent>

namespace vt {

TVtLangComboBox::TVtLangComboBox(QWidget* AParent)
    : vcl::TsComboBox(AParent), FFieldList(std::make_unique<TStringList>())
{
}

TVtLangComboBox::~TVtLangComboBox() = default;

QStringList TVtLangComboBox::FieldListStrings() const
{
    return FFieldList->ToStringList();
}

void TVtLangComboBox::SetFieldList(const QStringList& AValue)
{
    FFieldList->Assign(AValue);
}

QString TVtLangComboBox::GetTanim() const
{
    return QStringLiteral("VELTROSA TVtLangCombo\r\nVeltrosa Yazılım\r\n29.06.2005");
}

QString TVtLangComboBox::GetValue() const
{
    // The item index selects the FieldList line, so items and lines must be kept in the same
    // order.
    return ItemIndex() < 0 ? QString() : FFieldList->Strings(ItemIndex());
}

void TVtLangComboBox::keyPressEvent(QKeyEvent* AEvent)
{
    QChar key = vcl::KeyCharOf(*AEvent);
    if (OnKeyPress && !key.isNull()) {
        // A handler that raised has had the key.
        QChar left;
        vcl::CallEventHandler([&] {
            OnKeyPress(this, key);
            left = key;
        });
        // left is null both when the handler cleared Key and when it raised before left was set.
        // In either case the key is accepted and the base combo never sees it.
        if (left.isNull()) {
            AEvent->accept();
            return;
        }
    }
    vcl::TsComboBox::keyPressEvent(AEvent);
}

}  // namespace vt
