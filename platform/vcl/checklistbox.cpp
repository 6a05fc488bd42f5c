/*
 * Gives every list item a user-checkable box and translates between TCheckBoxState and Qt's check
 * states, with EListError for indexes that have no item. Rows are prepared as the model inserts
 * them, so items added by any route get the box. FSetting stays true around each change the class
 * makes itself, so the itemChanged handler fires OnClickCheck only for the user's changes.
 */
#include "platform/vcl/checklistbox.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/handleexception.h"

#include <QScopedValueRollback>

namespace vt::vcl {

TCheckListBox::TCheckListBox(QWidget* AParent) : TsListBox(AParent)
{
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int AFirst, int ALast) { PrepareItems(AFirst, ALast); });
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (OnClickCheck && !FSetting)
            CallEventHandler([this] { OnClickCheck(*this); });
    });
}

TCheckListBox::~TCheckListBox() = default;

void TCheckListBox::PrepareItems(int AFirst, int ALast)
{
    // Changing flags or state emits itemChanged; the rollback restores FSetting even when the loop
    // throws.
    const QScopedValueRollback setting(FSetting, true);
    for (int i = AFirst; i <= ALast; ++i) {
        QListWidgetItem* it = item(i);
        if (!it)
            continue;
        Qt::ItemFlags flags = it->flags() | Qt::ItemIsUserCheckable;
        flags.setFlag(Qt::ItemIsUserTristate, FAllowGrayed);
        it->setFlags(flags);
        // An item that already has a state keeps it; only an item with none starts unchecked.
        if (!it->data(Qt::CheckStateRole).isValid())
            it->setCheckState(Qt::Unchecked);
    }
}

QListWidgetItem* TCheckListBox::CheckedItem(int AIndex) const
{
    QListWidgetItem* it = item(AIndex);
    if (!it)
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return it;
}

bool TCheckListBox::Checked(int AIndex) const
{
    return CheckedItem(AIndex)->checkState() == Qt::Checked;
}

void TCheckListBox::SetChecked(int AIndex, bool AValue)
{
    SetState(AIndex, AValue ? cbChecked : cbUnchecked);
}

TCheckBoxState TCheckListBox::State(int AIndex) const
{
    switch (CheckedItem(AIndex)->checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
    }
}

void TCheckListBox::SetState(int AIndex, TCheckBoxState AValue)
{
    // Ordered as TCheckBoxState's values, so cbGrayed (2) picks PartiallyChecked.
    static const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    QListWidgetItem* it = CheckedItem(AIndex);
    const QScopedValueRollback setting(FSetting, true);
    it->setCheckState(states[AValue]);
}

bool TCheckListBox::ItemEnabled(int AIndex) const
{
    return CheckedItem(AIndex)->flags().testFlag(Qt::ItemIsEnabled);
}

void TCheckListBox::SetItemEnabled(int AIndex, bool AValue)
{
    QListWidgetItem* it = CheckedItem(AIndex);
    const QScopedValueRollback setting(FSetting, true);
    Qt::ItemFlags flags = it->flags();
    flags.setFlag(Qt::ItemIsEnabled, AValue);
    it->setFlags(flags);
}

void TCheckListBox::SetAllowGrayed(bool AValue)
{
    FAllowGrayed = AValue;
    // Prepares every item again with the new tristate flag; on an empty list count() - 1 is -1 and
    // the loop does nothing.
    PrepareItems(0, count() - 1);
}

}  // namespace vt::vcl
