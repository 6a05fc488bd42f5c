#include "platform/vcl/menuitem.h"

#include "platform/vcl/component.h"

#include <QMenu>

namespace vt::vcl {

TMenuItem::TMenuItem(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
    connect(this, &QAction::triggered, this, [this] {
        if (OnClick)
            OnClick(*this);
    });
}

TMenuItem::~TMenuItem()
{
    if (FParent)
        FParent->Remove(this);
    delete FMenu;
}

void TMenuItem::SetHint(const QString& AValue)
{
    setStatusTip(AValue);
    setToolTip(AValue);
}

void TMenuItem::SetImageIndex(int AValue)
{
    if (AValue == FImageIndex)
        return;
    FImageIndex = AValue;
    emit imageIndexChanged();
}

void TMenuItem::SetShortCut(int AValue)
{
    FShortCut = TShortCut(AValue);
    setShortcut(ShortCutToKeySequence(FShortCut));
}

void TMenuItem::SetChecked(bool AValue)
{
    if (AValue)
        setCheckable(true);
    setChecked(AValue);
}

void TMenuItem::Add(TMenuItem* AItem)
{
    if (!AItem || AItem == this)
        return;
    if (AItem->FParent)
        AItem->FParent->Remove(AItem);
    if (!FMenu) {
        FMenu = new QMenu;
        setMenu(FMenu);
    }
    FItems.append(AItem);
    AItem->FParent = this;
    FMenu->addAction(AItem);
}

void TMenuItem::Remove(TMenuItem* AItem)
{
    if (!AItem || AItem->FParent != this)
        return;
    FItems.removeAll(QPointer<TMenuItem>(AItem));
    FItems.removeAll(QPointer<TMenuItem>());
    AItem->FParent = nullptr;
    if (FMenu)
        FMenu->removeAction(AItem);
}

int TMenuItem::Count() const
{
    int n = 0;
    for (const auto& item : FItems)
        n += item ? 1 : 0;
    return n;
}

TMenuItem* TMenuItem::Items(int AIndex) const
{
    int n = 0;
    for (const auto& item : FItems)
        if (item && n++ == AIndex)
            return item;
    return nullptr;
}

}  // namespace vt::vcl
