#include "platform/vcl/slistbox.h"

#include "platform/vcl/handleexception.h"

namespace vt::vcl {

TsListBox::TsListBox(QWidget* AParent) : QListWidget(AParent)
{
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (OnClick)
            CallEventHandler([this] { OnClick(*this); });
    });
}

QStringList TsListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items.append(item(i)->text());
    return items;
}

void TsListBox::SetItems(const QStringList& AValue)
{
    if (AValue.size() == count()) {
        for (int i = 0; i < count(); ++i)
            item(i)->setText(AValue[i]);
        return;
    }
    clear();
    addItems(AValue);
}

}  // namespace vt::vcl
