/*
 * Builds the item tree on QAction. A parent keeps its children in FItems as QPointers, shows them
 * in a QMenu it creates on the first Attach, and each child points back through FParent. Entries
 * of children destroyed elsewhere turn null; Compact drops them, and Count, Items and IndexOf skip
 * them, so positions count live items only. SetImages passes the image list down the tree. Click
 * marks the item in a thread-local, so its OnClick runs directly and what it raises reaches the
 * caller.
 */
#include "platform/vcl/menuitem.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"
#include "platform/vcl/imagelist.h"

#include <QIcon>
#include <QMenu>
#include <QScopedValueRollback>

namespace vt::vcl {

namespace {

[[noreturn]] void IndexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// The item whose Click the code calls now: its choice is not the user's.
thread_local const TMenuItem* ItemClickedByCode = nullptr;

}  // namespace

TMenuItem::TMenuItem(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
    // triggered fires both for a user's choice and for the trigger() in Click.
    connect(this, &QAction::triggered, this, [this] {
        // Qt toggles every checkable action it triggers; the mark is the item's own.
        if (isCheckable() && isChecked() != FChecked) {
            // With AutoCheck, Qt's new state is adopted, and SetChecked clears radio siblings.
            // Without it, Qt's toggle is undone. Example: FChecked false, Qt toggled to true, no
            // AutoCheck: the mark goes back to false.
            if (FAutoCheck)
                SetChecked(isChecked());
            else
                QAction::setChecked(FChecked);
        }
        if (!OnClick)
            return;
        // Only Click sets this marker, so the handler is called directly and an exception goes to
        // Click's caller. A user's choice goes through CallEventHandler instead.
        if (ItemClickedByCode == this)
            OnClick(*this);
        else
            CallEventHandler([this] { OnClick(*this); });
    });
}

void TMenuItem::Click()
{
    // The rollback restores the earlier value even when trigger throws or another item's Click is
    // nested inside.
    const QScopedValueRollback<const TMenuItem*> fromCode(ItemClickedByCode, this);
    trigger();
}

TMenuItem::~TMenuItem()
{
    // Leaving the parent first keeps its FItems and QMenu from holding this action.
    if (FParent)
        FParent->Remove(this);
    // The children are freed before the QMenu that shows them.
    Clear();
    delete FMenu;
}

void TMenuItem::SetCaption(const QString& AValue)
{
    // Some styles print a separator's text as a heading: the line carries none.
    const bool line = AValue == cLineCaption;
    setSeparator(line);
    setText(line ? QString() : AValue);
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
    UpdateIcon();
    emit imageIndexChanged();
}

void TMenuItem::SetShortCut(int AValue)
{
    FShortCut = TShortCut(AValue);
    setShortcut(ShortCutToKeySequence(FShortCut));
}

void TMenuItem::SetChecked(bool AValue)
{
    FChecked = AValue;
    // The item is checkable only while checked or AutoCheck. Unchecked without AutoCheck, Qt shows
    // no mark and does not toggle it.
    setCheckable(AValue || FAutoCheck);
    QAction::setChecked(AValue);
    // Only checking affects siblings; clearing a radio item leaves them alone.
    if (AValue && FRadioItem)
        TurnSiblingsOff();
}

void TMenuItem::SetAutoCheck(bool AValue)
{
    FAutoCheck = AValue;
    setCheckable(FChecked || AValue);
}

void TMenuItem::SetRadioItem(bool AValue)
{
    FRadioItem = AValue;
    if (FChecked && AValue)
        TurnSiblingsOff();
}

void TMenuItem::SetGroupIndex(int AValue)
{
    FGroupIndex = AValue;
    if (FChecked && FRadioItem)
        TurnSiblingsOff();
}

void TMenuItem::TurnSiblingsOff()
{
    if (!FParent)
        return;
    for (const auto& item : FParent->FItems)
        if (item && item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex && item->FChecked)
            item->SetChecked(false);
}

void TMenuItem::Add(TMenuItem* AItem)
{
    Compact();
    Attach(int(FItems.size()), AItem);
}

void TMenuItem::Insert(int AIndex, TMenuItem* AItem)
{
    Compact();
    // After Compact, FItems.size() is the live count. With 3 items, index 3 appends and index 4
    // raises.
    if (AIndex < 0 || AIndex > FItems.size())
        IndexError(AIndex);
    Attach(AIndex, AItem);
}

void TMenuItem::Attach(int AIndex, TMenuItem* AItem)
{
    if (!AItem || AItem == this)
        return;
    // An item already in this submenu is removed first, so it is never listed twice.
    if (AItem->FParent)
        AItem->FParent->Remove(AItem);
    Compact();
    // Example: moving the last of 3 items to index 3. Once it is removed only 2 remain, so AIndex
    // becomes 2.
    AIndex = std::min(AIndex, int(FItems.size()));
    if (!FMenu) {
        // The QMenu has no parent; this item's destructor deletes it.
        FMenu = new QMenu;
        setMenu(FMenu);
    }
    // A null before makes insertAction append.
    QAction* before = AIndex < FItems.size() ? FItems[AIndex].data() : nullptr;
    FItems.insert(AIndex, AItem);
    AItem->FParent = this;
    FMenu->insertAction(before, AItem);
    // The child takes this item's image list and passes it on to its own children.
    AItem->SetImages(FImages);
    emit itemsChanged();
}

void TMenuItem::Remove(TMenuItem* AItem)
{
    if (!AItem || AItem->FParent != this)
        return;
    FItems.removeAll(QPointer<TMenuItem>(AItem));
    Compact();
    AItem->FParent = nullptr;
    if (FMenu)
        FMenu->removeAction(AItem);
    emit itemsChanged();
}

void TMenuItem::Delete(int AIndex)
{
    TMenuItem* item = Items(AIndex);
    if (!item)
        IndexError(AIndex);
    Remove(item);
}

void TMenuItem::Clear()
{
    Compact();
    while (!FItems.isEmpty()) {
        // The item is kept as a QPointer. If a slot of itemsChanged deletes it during Remove, the
        // delete then gets null.
        QPointer<TMenuItem> item = FItems.last();
        Remove(item);
        // The child's destructor also frees its own subitems.
        delete item.data();
        Compact();
    }
}

void TMenuItem::Compact()
{
    // Null QPointers compare equal to a default one, so this drops the entries of destroyed
    // children.
    FItems.removeAll(QPointer<TMenuItem>());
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

int TMenuItem::IndexOf(const TMenuItem* AItem) const
{
    int n = 0;
    for (const auto& item : FItems) {
        if (!item)
            continue;
        if (item == AItem)
            return n;
        ++n;
    }
    return -1;
}

int TMenuItem::MenuIndex() const
{
    return FParent ? FParent->IndexOf(this) : -1;
}

void TMenuItem::SetImages(TImageList* AImages)
{
    // Only a new list re-links the changed signal. The loop below still runs, so children catch up
    // either way.
    if (FImages != AImages) {
        if (FImages)
            disconnect(FImages, nullptr, this, nullptr);
        FImages = AImages;
        if (AImages)
            connect(AImages, &TImageList::changed, this, &TMenuItem::UpdateIcon);
        UpdateIcon();
    }
    for (const auto& item : FItems)
        if (item)
            item->SetImages(AImages);
}

void TMenuItem::UpdateIcon()
{
    const QPixmap image = FImages ? FImages->GetBitmap(FImageIndex) : QPixmap();
    // A null pixmap, from no list or from the lookup, clears the icon.
    setIcon(image.isNull() ? QIcon() : QIcon(image));
}

}  // namespace vt::vcl
