// The menu family of TVtGenelCmp.
#include "vtlib/genel/vtgenelcmp_menu.h"

#include "vtlib/genel/vtdbdosya.h"
#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/mainmenu.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/toolbar.h"
#include "platform/vcl/toolbutton.h"
#include "platform/vcl/treeview.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

namespace vt {

namespace genel {

QPixmap CountBadge(const QPixmap& AImage, int ACount)
{
    if (AImage.isNull())
        return QPixmap();
    // The places are those of a 32-pixel image, whatever the list's size.
    constexpr int kRight = 32;
    constexpr int kHeight = 14;
    QPixmap badge = AImage.copy();
    QPainter canvas(&badge);
    QFont font = QApplication::font();
    font.setPointSize(8);
    font.setBold(true);
    canvas.setFont(font);
    const QString text = QString::number(ACount);
    const QFontMetrics metrics(font, &badge);
    const int w = metrics.horizontalAdvance(text);
    // A count whose text is narrower than 14 pixels gets a 14-pixel circle; a wider one gets 4
    // pixels on each side. For example, text 20 pixels wide gives b = 28, so the ellipse runs from
    // x 4 to 32.
    const int b = w < 14 ? 14 : w + 8;
    canvas.setPen(Qt::NoPen);
    canvas.setBrush(QColor(255, 0, 0));
    canvas.drawEllipse(QRect(kRight - b, 0, b, kHeight));
    canvas.setPen(QColor(255, 255, 255));
    canvas.setBrush(Qt::NoBrush);
    // Centres the text in the ellipse. With w 20 and b 28, x is 32 - 20 - 4 = 8, so the text spans
    // 8..28 inside the ellipse's 4..32. With w 6 and b 14, x is 22, inside 18..32. The baseline at
    // the ascent puts the text's top at the badge's top edge.
    canvas.drawText(QPoint(kRight - w - (b - w) / 2, metrics.ascent()), text);
    return badge;
}

}  // namespace genel

TVtGenelCmpMenu::TVtGenelCmpMenu()
{
    // Defined here, so that a program with the component always links this family's registration.
    if (!GenelWiring().ActionDBFieldStrCreate)
        GenelWiring().ActionDBFieldStrCreate = [](TVtGenelCmp& AVtGenel) { return AVtGenel.ActionDBFieldStrCreate(); };
}

TVtGenelCmpMenu::~TVtGenelCmpMenu() = default;

TVtGenelCmp& TVtGenelCmpMenu::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

// --- actions and menus ---------------------------------------------------------------------------

void TVtGenelCmpMenu::ActionListEnabled(vcl::TActionList* ActLst, bool Enabled)
{
    if (!ActLst)
        return;
    for (int i = 0; i < ActLst->ActionCount(); ++i) {
        vcl::TAction* action = ActLst->Actions(i);
        if (action->isVisible())
            action->setEnabled(Enabled);
    }
}

void TVtGenelCmpMenu::ActionVsbEnb(vcl::TAction* Act, bool Value)
{
    if (!Act)
        return;
    Act->setVisible(Value);
    Act->setEnabled(Value);
}

vcl::TMenuItem* TVtGenelCmpMenu::AddMenuItem(vcl::TMenuItem* AMenuItem, const QString& ACaption, int AImageIndex)
{
    if (!AMenuItem)
        return nullptr;
    auto* item = new vcl::TMenuItem(AMenuItem);
    item->SetCaption(ACaption);
    item->SetImageIndex(AImageIndex);
    AMenuItem->Add(item);
    return item;
}

int TVtGenelCmpMenu::ImageListCopy(vcl::TImageList* SourceImageList, vcl::TImageList* DestImageList, int AImageIndex)
{
    if (!SourceImageList || !DestImageList)
        return -1;
    if (AImageIndex != -1)
        return DestImageList->Add(SourceImageList->GetBitmap(AImageIndex));
    for (int i = 0; i < SourceImageList->Count(); ++i)
        DestImageList->Add(SourceImageList->GetBitmap(i));
    return -1;
}

int TVtGenelCmpMenu::MenuItemChildVisibleCount(vcl::TMenuItem* AMenuItems, vcl::TMenuItem* AItem)
{
    if (!AMenuItems)
        return 0;
    // Scans in menu order and stops at AItem. For example, with items [hidden A, visible B,
    // separator, AItem], B yields 1 before the separator is reached. Separators are recognised
    // only by their caption equalling vcl::cLineCaption.
    for (int i = 0; i < AMenuItems->Count(); ++i) {
        vcl::TMenuItem* item = AMenuItems->Items(i);
        if (item == AItem)
            break;
        if (item->isVisible() && item->Caption() != vcl::cLineCaption)
            return 1;
    }
    return 0;
}

bool TVtGenelCmpMenu::MenuItemParentKontrol(vcl::TMenuItem* MenuItem)
{
    if (!MenuItem)
        return false;
    // Walks the Parent chain up to the root item, so a hidden root also makes the answer false.
    for (vcl::TMenuItem* item = MenuItem; item; item = item->Parent())
        if (!item->isVisible())
            return false;
    return true;
}

void TVtGenelCmpMenu::MenuTreeViewAktar(vcl::TMainMenu* Menu, vcl::TTreeView* TreeView, int ImageIndex, int StateIndex)
{
    if (!TreeView)
        return;
    // Clears the tree before the menu check, so a missing menu leaves an empty tree rather than
    // stale nodes.
    TreeView->Items().Clear();
    if (!Menu)
        return;
    vcl::TMenuItem* root = Menu->Items();
    // Only the root's direct items are examined; their submenus are never turned into nodes.
    for (int i = 0; i < root->Count(); ++i) {
        vcl::TMenuItem* item = root->Items(i);
        if (vcl::Tag(item) != 2 || !item->isVisible())
            continue;
        vcl::TTreeNode* node = TreeView->Items().Add(nullptr, TVtGenelCmp::AccellTemizle(item->Caption()));
        node->SetImageIndex(ImageIndex);
        node->SetSelectedIndex(StateIndex);
    }
    // Selects the first node only when at least one exists.
    if (TreeView->Items().Count() > 0)
        TreeView->SetSelected(TreeView->Items().Item(0));
}

QObject* TVtGenelCmpMenu::PopupMenuToPopupComponent(vcl::TPopupMenu* APopupMenu)
{
    if (!APopupMenu)
        return nullptr;
    QObject* component = APopupMenu->PopupComponent();
    auto* bar = qobject_cast<vcl::TToolBar*>(component);
    if (!bar)
        return component;
    // Maps the global popup point into the bar and compares only x, and only for an exact match
    // with a button's Left. For example, buttons at Left 0, 23 and 46 with the popup at x 23 give
    // the second button. At x 30 the loop runs out and returns the last button it looked at.
    const int x = bar->mapFromGlobal(APopupMenu->PopupPoint()).x();
    vcl::TToolButton* button = nullptr;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        button = bar->Buttons(i);
        if (!button->isHidden() && button->Left() == x)
            break;
    }
    return button;
}

void TVtGenelCmpMenu::ShowPopupMenu(vcl::TPopupMenu* aPopup, QWidget* aControl)
{
    if (!aPopup || !aControl)
        return;
    // The point is one pixel past the control's right edge at its top, mapped to the screen. For
    // example, a control at global (100, 50) that is 80 wide pops the menu at (181, 50).
    const QPoint at = aControl->mapToGlobal(QPoint(aControl->width() + 1, 0));
    aPopup->Popup(at.x(), at.y());
}

void TVtGenelCmpMenu::SendDropdownMsg(vcl::TToolButton* Button)
{
    // WA_Disabled is set when the button itself or any ancestor is disabled, so a button in a
    // disabled bar is skipped too. Without a bar the drop-down is not requested.
    if (Button && !Button->isHidden() && !Button->testAttribute(Qt::WA_Disabled) && Button->ToolBar())
        Button->CheckMenuDropdown();
}

// --- badges --------------------------------------------------------------------------------------

void TVtGenelCmpMenu::MakeFileImageIcon(QObject* VtDBDosya, const QString& BagKodu, vcl::TAction* aAction,
                                        vcl::TImageList* aImageList, int aDefaultIndex, int aRecordCount)
{
    int index = aDefaultIndex;
    try {
        int count = aRecordCount;
        // A positive aRecordCount wins. Otherwise a VtDBDosya that is not a TVtDBDosya, or is
        // null, counts as no files.
        if (count <= 0) {
            auto* archive = qobject_cast<TVtDBDosya*>(VtDBDosya);
            count = archive ? DosyaSayisi(archive, BagKodu) : 0;
        }
        if (count > 0 && aImageList) {
            // Entries whose image list was destroyed have a null QPointer; they are dropped here
            // so the cache does not keep growing with dead lists.
            FBadges.removeIf([](const TBadge& ABadge) { return !ABadge.List; });
            const auto cached = std::find_if(FBadges.cbegin(), FBadges.cend(), [&](const TBadge& ABadge) {
                return ABadge.List == aImageList && ABadge.DefaultIndex == aDefaultIndex && ABadge.Count == count;
            });
            // A cached index is reused only while the list still holds that many images. For
            // example, a badge cached at index 12 in a list cleared and refilled to 10 images
            // fails this test, so the badge is drawn and appended again.
            if (cached != FBadges.cend() && cached->Index < aImageList->Count()) {
                index = cached->Index;
            } else {
                if (cached != FBadges.cend())
                    FBadges.erase(cached);  // its image went with a cleared list
                const QPixmap badge = genel::CountBadge(aImageList->GetBitmap(aDefaultIndex), count);
                // A null default image or a failed Add leaves the action on aDefaultIndex and
                // caches nothing.
                const int added = badge.isNull() ? -1 : aImageList->Add(badge);
                if (added >= 0) {
                    FBadges.append({aImageList, aDefaultIndex, count, added});
                    index = added;
                }
            }
        }
    } catch (...) {
        // Any exception from counting, drawing or adding falls back to the default image. The
        // action is still updated below.
        index = aDefaultIndex;
    }
    if (aAction)
        aAction->SetImageIndex(index);
}

// --- the field-name action -----------------------------------------------------------------------

vcl::TAction* TVtGenelCmpMenu::ActionDBFieldStrCreate()
{
    vcl::TActionList* list = Cmp().MainActionList;
    if (!list)
        return nullptr;
    // The component owns the action, so the action is destroyed with it.
    auto* action = new vcl::TAction(&Cmp());
    action->SetShortCut(vcl::TextToShortCut(QStringLiteral("Ctrl+Alt+F9")));
    // The handler checks this guarded pointer before calling, so it does nothing if the component
    // is already gone when the action fires.
    QPointer<TVtGenelCmp> component(&Cmp());
    action->OnExecute = [component](vcl::TAction& Sender) {
        if (component)
            component->GetActiveDBField(&Sender);
    };
    action->setEnabled(true);
    list->AddAction(action);
    return action;
}

void TVtGenelCmpMenu::GetActiveDBField(QObject*)
{
    // The component's owner must be a form; any other owner, or no active MDI child, ends here
    // silently.
    auto* form = qobject_cast<vcl::TForm*>(vcl::Owner(&Cmp()));
    vcl::TForm* child = form ? form->ActiveMDIChild() : nullptr;
    QWidget* control = child ? child->focusWidget() : nullptr;
    if (!control || !vcl::HasProperty(control, QStringLiteral("DataField")))
        return;
    const QVariant value = vcl::GetPropValue(control, QStringLiteral("DataField"));
    // Only a string value is copied; a DataField of any other type is ignored.
    if (value.typeId() != QMetaType::QString)
        return;
    const QString name = value.toString();
    // The clipboard is set before the message. The message shows the field name, then a line
    // saying it was copied, both through the component's translation.
    QGuiApplication::clipboard()->setText(name);
    Cmp().MesajBilgi(Cmp()._(QStringLiteral("Alan Adı : ")) + name + QStringLiteral("\r\n") +
                         Cmp()._(QStringLiteral("Aktif alan adı hafızaya kopyalanmıştır.")),
                     Cmp().MesajTipi(), control);
}

}  // namespace vt

// Exposes the menu family to scripts with the parameter names shown. AcceptsNil lists the
// parameters a script may pass as nil. A nil AItem makes MenuItemChildVisibleCount scan every
// item.
VT_RTTI_REGISTRATION(genel_menu)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("ActionListEnabled", &TVtGenelCmp::ActionListEnabled, "ActLst, Enabled").AcceptsNil("ActLst")
        .Method("ActionVsbEnb", &TVtGenelCmp::ActionVsbEnb, "Act, Value")
        .Method("AddMenuItem", &TVtGenelCmp::AddMenuItem, "AMenuItem, ACaption, AImageIndex")
        .Method("ImageListCopy", &TVtGenelCmp::ImageListCopy, "SourceImageList, DestImageList, AImageIndex")
        .Method("MenuItemChildVisibleCount", &TVtGenelCmp::MenuItemChildVisibleCount, "AMenuItems, AItem").AcceptsNil("AItem")
        .Method("MenuItemParentKontrol", &TVtGenelCmp::MenuItemParentKontrol, "MenuItem")
        .Method("MenuTreeViewAktar", &TVtGenelCmp::MenuTreeViewAktar, "Menu, TreeView, ImageIndex, StateIndex")
        .Method("PopupMenuToPopupComponent", &TVtGenelCmp::PopupMenuToPopupComponent, "APopupMenu")
        .Method("ShowPopupMenu", &TVtGenelCmp::ShowPopupMenu, "aPopup, aControl")
        .Method("SendDropdownMsg", &TVtGenelCmp::SendDropdownMsg, "Button")
        .Method("MakeFileImageIcon", &TVtGenelCmp::MakeFileImageIcon,
                "VtDBDosya: TComponent, BagKodu, aAction, aImageList, aDefaultIndex, aRecordCount").AcceptsNil("VtDBDosya, aImageList")
        .Method("ActionDBFieldStrCreate", &TVtGenelCmp::ActionDBFieldStrCreate)
        .Method("GetActiveDBField", &TVtGenelCmp::GetActiveDBField, "Sender").AcceptsNil("Sender");
}
