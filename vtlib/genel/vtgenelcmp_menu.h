#pragma once
// The menu family of TVtGenelCmp: switching the actions of a list, adding menu items, copying
// images between image lists, the visibility checks of menu items, the main menu as a tree, the
// component a popup menu was opened for, popping a menu up beside a control, the drop-down menu
// of a tool button, the count badges on action images and the action that copies the focused
// control's field name.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Main thread only.

#include <QList>
#include <QPointer>
#include <QString>

class QObject;
class QPixmap;
class QWidget;

namespace vt {

class TVtGenelCmp;
namespace vcl {
class TAction;
class TActionList;
class TImageList;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TToolButton;
class TTreeView;
}  // namespace vcl

namespace genel {

// The count badge on a copy of AImage (of 32 x 32 pixels): the count's decimal text, bold and
// white, over a red ellipse 14 pixels high at the top right, 14 wide or the text's width + 8 when
// that is wider, the text centred on it; a null pixmap when AImage is null.
QPixmap CountBadge(const QPixmap& AImage, int ACount);

}  // namespace genel

class TVtGenelCmpMenu {
public:
    // --- actions and menus ---------------------------------------------------------------------
    // Sets Enabled of every action of ActLst that is visible; hidden ones keep theirs. Nothing for
    // nullptr.
    void ActionListEnabled(vcl::TActionList* ActLst, bool Enabled);
    // Sets Visible, then Enabled, of Act to Value.
    void ActionVsbEnb(vcl::TAction* Act, bool Value);
    // A new item owned by AMenuItem with that caption and image, appended to AMenuItem's submenu;
    // nullptr without AMenuItem.
    vcl::TMenuItem* AddMenuItem(vcl::TMenuItem* AMenuItem, const QString& ACaption, int AImageIndex);
    // Copies image AImageIndex of SourceImageList to the end of DestImageList and returns its new
    // index; with -1 copies every image in order and returns -1. -1 when a list is missing.
    int ImageListCopy(vcl::TImageList* SourceImageList, vcl::TImageList* DestImageList, int AImageIndex);
    // 1 when one of AMenuItems' items before AItem (all of them when AItem is not among them) is
    // visible and no separator line, else 0: whether a separator before AItem separates anything.
    int MenuItemChildVisibleCount(vcl::TMenuItem* AMenuItems, vcl::TMenuItem* AItem);
    // The item and each item above it are visible; false for nullptr.
    bool MenuItemParentKontrol(vcl::TMenuItem* MenuItem);
    // Clears TreeView and gives it one node per visible top-level item of Menu whose Tag is 2, in
    // menu order: the caption without "&", ImageIndex and, while selected, StateIndex. Selects the
    // first node. Nothing without a tree view; an empty tree without a menu.
    void MenuTreeViewAktar(vcl::TMainMenu* Menu, vcl::TTreeView* TreeView, int ImageIndex, int StateIndex);
    // The component APopupMenu was opened for; for a tool bar, the first of its visible buttons
    // whose Left is the x of the popup point in the bar (the last button when none is), nullptr
    // when it has no buttons.
    QObject* PopupMenuToPopupComponent(vcl::TPopupMenu* APopupMenu);
    // Pops aPopup up at the screen point of aControl's top-right corner, one pixel further right.
    void ShowPopupMenu(vcl::TPopupMenu* aPopup, QWidget* aControl);
    // Opens the drop-down menu of a visible, enabled button of a tool bar, as its arrow does.
    void SendDropdownMsg(vcl::TToolButton* Button);

    // --- badges ----------------------------------------------------------------------------------
    // Gives aAction the image of its count: aRecordCount when above 0, else the files of BagKodu
    // in the archive of VtDBDosya (a TVtDBDosya), else none. No count: aDefaultIndex. A count gets
    // genel::CountBadge of image aDefaultIndex added to aImageList once; the badge is then reused
    // for that list, default image and count. Never fails: any error gives aDefaultIndex.
    void MakeFileImageIcon(QObject* VtDBDosya, const QString& BagKodu, vcl::TAction* aAction, vcl::TImageList* aImageList,
                           int aDefaultIndex, int aRecordCount);

    // --- the field-name action -----------------------------------------------------------------
    // A new enabled action owned by the component, in MainActionList, with the shortcut
    // "Ctrl+Alt+F9" and GetActiveDBField as its handler; nullptr (and nothing made) without
    // MainActionList. SetComponent keeps what it returns as the component's action.
    vcl::TAction* ActionDBFieldStrCreate();
    // When the component's owner form has an active MDI child whose focused control has a string
    // property "DataField": puts its value on the clipboard and tells the user so (style
    // MesajTipi, at the control). Otherwise nothing.
    void GetActiveDBField(QObject* Sender);

protected:
    // Puts ActionDBFieldStrCreate into the component's wiring unless the program set another.
    TVtGenelCmpMenu();
    ~TVtGenelCmpMenu();
    TVtGenelCmpMenu(const TVtGenelCmpMenu&) = delete;
    TVtGenelCmpMenu& operator=(const TVtGenelCmpMenu&) = delete;

private:
    TVtGenelCmp& Cmp();

    // A badge drawn into a list: its list, default image, count and index there. A list that goes
    // leaves a null pointer behind, which no list matches.
    struct TBadge {
        QPointer<vcl::TImageList> List;
        int DefaultIndex;
        int Count;
        int Index;
    };
    QList<TBadge> FBadges;
};

}  // namespace vt
