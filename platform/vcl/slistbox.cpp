#include "platform/vcl/slistbox.h"

#include "platform/rtl/sysutils.h"
#include "platform/vcl/handleexception.h"

#include <QScopedValueRollback>

#include <algorithm>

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
        if (FSorted)
            PlaceRows(0, count() - 1);
        return;
    }
    clear();
    addItems(AValue);
}

void TsListBox::SetSorted(bool AValue)
{
    if (AValue == FSorted)
        return;
    FSorted = AValue;
    // Qt's own sorting would compare code units, with case.
    setSortingEnabled(false);
    disconnect(FSortConnection);
    if (!FSorted)
        return;
    // Connected after the handlers the list's classes make at their creation (the check list
    // box gives new rows their boxes), so that those still find the rows where they came.
    FSortConnection = connect(model(), &QAbstractItemModel::rowsInserted, this,
                              [this](const QModelIndex&, int AFirst, int ALast) { PlaceRows(AFirst, ALast); });
    PlaceRows(0, count() - 1);
}

void TsListBox::PlaceRows(int AFirst, int ALast)
{
    if (FPlacing || AFirst > ALast)
        return;
    const QScopedValueRollback placing(FPlacing, true);
    QList<QListWidgetItem*> order;
    for (int i = 0; i < count(); ++i)
        if (i < AFirst || i > ALast)
            order.append(item(i));
    for (int i = AFirst; i <= ALast; ++i) {
        QListWidgetItem* added = item(i);
        const QString text = added->text();
        const auto at = std::lower_bound(order.begin(), order.end(), text, [](const QListWidgetItem* AItem, const QString& AText) {
            return AnsiCompareText(AItem->text(), AText) < 0;
        });
        order.insert(at, added);
    }
    // The rows before each target row are already in place, so each item comes from below it.
    // Moving (not taking and inserting) keeps the selection and the current item.
    for (int target = 0; target < order.size(); ++target) {
        const int from = row(order[target]);
        if (from != target)
            model()->moveRow(QModelIndex(), from, QModelIndex(), target);
    }
}

}  // namespace vt::vcl
