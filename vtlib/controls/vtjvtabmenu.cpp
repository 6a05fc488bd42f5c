/*
 * Keeps a tab strip in step with MDI child forms. MenuOlustur creates a TJvTabMenuFormEvent for
 * each form; that binding adds a tab and stores the form's objectName in FFormlar at the tab's
 * index, so a tab index and a list index name the same form. Tab selections and close buttons come
 * back through TabSelected and TabClosing. These look the name up among the main form's MDI
 * children and post an activation or a close to that form. Every change the strip makes to its own
 * tabs runs with FYeniTabEkleniyor set, and ApplyVisibility follows each add or removal.
 */
#include "vtlib/controls/vtjvtabmenu.h"

#include "vtlib/controls/formeventcontrol.h"

#include "platform/vcl/application.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/mdirequests.h"

#include <QScopedValueRollback>

namespace vt {

// The binding of a child form to the tab menu.
class TJvTabMenuFormEvent : public TFormEventControl {
public:
    TJvTabMenuFormEvent(vcl::TForm* AForm, TVtJvTabMenu* AMenu) : TFormEventControl(AForm, false), FMenu(AMenu)
    {
        IVTFormHeader* header = FormHeader();
        // A form without a header, or whose name is already in FFormlar, gets no tab.
        // FJvTabBarItem then stays null, so the activation and close handlers return early for it.
        if (header && AMenu->FFormlar->IndexOf(AForm->objectName()) < 0) {
            // Any selection event raised while the tab is added and selected reaches TabSelected,
            // which returns while the flag is set instead of activating a form.
            const QScopedValueRollback adding(AMenu->FYeniTabEkleniyor, true);
            FJvTabBarItem = AMenu->AddTab(QString());
            FJvTabBarItem->SetCaption(AMenu->TabCaption(header->Title()));
            // The name is inserted at the tab's own index rather than appended, which keeps the
            // name list index for index with the tabs.
            AMenu->FFormlar->Insert(FJvTabBarItem->Index(), AForm->objectName());
            FJvTabBarItem->SetImageIndex(header->ImageIndex());
            FJvTabBarItem->SetSelected(true);
            TakeImageIndexChange();
        }
        // This runs even when no tab was added. With MinVisibleTab 2, the first bound form leaves
        // the strip hidden and the second form shows it.
        AMenu->ApplyVisibility();
    }

    // A form freed without closing takes its tab with it.
    ~TJvTabMenuFormEvent() override { RemoveTab(); }

protected:
    void FormActivated() override
    {
        if (!FMenu || !FJvTabBarItem)
            return;
        // The activation came from the form itself, so selecting its tab must not post another
        // activation back through TabSelected.
        const QScopedValueRollback selecting(FMenu->FYeniTabEkleniyor, true);
        // A failure to follow the activation must not stop the form's own handling of it.
        try {
            FJvTabBarItem->SetSelected(true);
        } catch (...) {
        }
    }
    void FormClosed(vcl::TCloseAction Action) override
    {
        if (!FMenu)
            return;
        // Only caFree removes the tab; any other close action keeps it.
        if (Action == vcl::caFree)
            RemoveTab();
        FMenu->ApplyVisibility();
    }
    void TitleChanged() override
    {
        if (FMenu && FJvTabBarItem && FormHeader())
            FJvTabBarItem->SetCaption(FMenu->TabCaption(FormHeader()->Title()));
    }
    void ImageIndexChanged() override
    {
        if (FJvTabBarItem && FormHeader())
            FJvTabBarItem->SetImageIndex(FormHeader()->ImageIndex());
    }

private:
    void RemoveTab()
    {
        if (!FMenu || !FJvTabBarItem)
            return;
        // The index is read before the delete, because the QPointer is null once the item is gone.
        const int index = FJvTabBarItem->Index();
        {
            const QScopedValueRollback removing(FMenu->FYeniTabEkleniyor, true);
            delete FJvTabBarItem.data();
        }
        // Removing the name at the same index keeps FFormlar aligned with the remaining tabs.
        if (index >= 0 && index < FMenu->FFormlar->Count())
            FMenu->FFormlar->Delete(index);
        FMenu->ApplyVisibility();
    }

    QPointer<TVtJvTabMenu> FMenu;
    QPointer<vcl::TJvTabBarItem> FJvTabBarItem;
};

TVtJvTabMenu::TVtJvTabMenu(QObject* AOwner, QWidget* AParent)
    : vcl::TJvTabBar(AOwner, AParent), FFormlar(std::make_unique<TStringList>())
{
    setCursor(Qt::PointingHandCursor);
    hide();
    // Handlers already set on the bar are kept and chained: TabSelected calls its handler after
    // the activation, and TabClosing calls its handler before the close is posted.
    FOnTabSelectedAs = std::exchange(OnTabSelected, nullptr);
    FAsJVTabMenuTabClosing = std::exchange(OnTabClosing, nullptr);
    OnTabSelected = [this](QObject*, vcl::TJvTabBarItem* Item) { TabSelected(Item); };
    OnTabClosing = [this](QObject*, vcl::TJvTabBarItem* Item, bool& AllowClose) { TabClosing(Item, AllowClose); };
}

TVtJvTabMenu::~TVtJvTabMenu() = default;

QString TVtJvTabMenu::TabCaption(const QString& ATitle) const
{
    // With FCaptionMaxSize 30, room is 27, so a 40-character title becomes its first 27 characters
    // plus "..." for 30 in all. Below 3, room is negative and every title, even an empty one,
    // becomes "...".
    const int room = FCaptionMaxSize - 3;
    return ATitle.size() > room ? ATitle.left(std::max(room, 0)) + QStringLiteral("...") : ATitle;
}

void TVtJvTabMenu::ApplyVisibility()
{
    setVisible(FActive && Count() >= FMinVisibleTab);
}

void TVtJvTabMenu::SetActive(bool AValue)
{
    // A change in either direction empties both the tabs and FFormlar.
    if (AValue != FActive) {
        {
            const QScopedValueRollback removing(FYeniTabEkleniyor, true);
            ClearTabs();
        }
        FFormlar->Clear();
        FActive = AValue;
        ApplyVisibility();
    }
    // This runs even when Active did not change, so setting Active again refreshes Images from
    // ImagesSource.
    if (Images() && FImagesSource) {
        Images()->Clear();
        for (int i = 0; i < FImagesSource->Count(); ++i)
            Images()->Add(FImagesSource->GetBitmap(i));
    }
}

void TVtJvTabMenu::SetMinVisibleTab(int AValue)
{
    if (AValue == FMinVisibleTab)
        return;
    FMinVisibleTab = AValue;
    ApplyVisibility();
}

void TVtJvTabMenu::MenuOlustur(vcl::TForm* Form)
{
    // Forms passed while inactive get no tab, even after Active is switched on later.
    if (FActive && Form)
        new TJvTabMenuFormEvent(Form, this);
}

vcl::TForm* TVtJvTabMenu::ChildNamed(const QString& AName)
{
    // The lookup is by name each time, so a name without a matching MDI child yields nullptr and
    // its tab does nothing.
    auto* frame = qobject_cast<vcl::TForm*>(vcl::Application().MainForm());
    if (!frame)
        return nullptr;
    for (int i = 0; i < frame->MDIChildCount(); ++i)
        if (vcl::TForm* child = frame->MDIChildren(i); child && child->objectName() == AName)
            return child;
    return nullptr;
}

void TVtJvTabMenu::TabSelected(vcl::TJvTabBarItem* Item)
{
    // The chained selection handler is skipped as well in these cases.
    if (vcl::ComponentState(this).testFlag(vcl::csDesigning) || !FActive || FYeniTabEkleniyor)
        return;
    const int index = Item ? Item->Index() : -1;
    if (index >= 0 && index < FFormlar->Count())
        if (vcl::TForm* child = ChildNamed(FFormlar->Strings(index)))
            vcl::PostMDIActivate(child);
    if (FOnTabSelectedAs)
        FOnTabSelectedAs(this, Item);
}

void TVtJvTabMenu::TabClosing(vcl::TJvTabBarItem* Item, bool& AllowClose)
{
    if (!FActive)
        return;
    // The chained handler cannot allow the close, because AllowClose is forced false below; the
    // tab goes only when the form closes with caFree or is freed.
    if (FAsJVTabMenuTabClosing)
        FAsJVTabMenuTabClosing(this, Item, AllowClose);
    // The form of the tab whose close button was pressed, whichever tab is selected.
    const int index = Item ? Item->Index() : -1;
    if (index >= 0 && index < FFormlar->Count())
        if (vcl::TForm* child = ChildNamed(FFormlar->Strings(index)))
            vcl::PostClose(child);
    AllowClose = false;
}

vcl::TImageList* TVtJvTabMenu::ImagesSource() const
{
    return FImagesSource;
}

void TVtJvTabMenu::SetImagesSource(vcl::TImageList* AValue)
{
    FImagesSource = AValue;
}

}  // namespace vt
