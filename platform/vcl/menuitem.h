#pragma once
// Delphi's TMenuItem over QAction: Caption keeps its "&" accelerator mark and "-" makes the item
// a separator line, ImageIndex points into the menu's image list, ShortCut is the class library's
// shortcut number. Items added to an item make its submenu; an item frees the items of its
// submenu when it goes, as in the class library.
//
// Check marks are the item's own: Checked shows a mark, choosing the item changes it only with
// AutoCheck (Qt would toggle any checkable action), and checking a RadioItem clears the other
// radio items of its GroupIndex in the same submenu.

#include "platform/vcl/shortcut.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <functional>

class QMenu;

namespace vt::vcl {

class TImageList;

// The caption that makes an item a separator line.
inline const QString cLineCaption = QStringLiteral("-");

class TMenuItem : public QAction {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int ShortCut READ ShortCut WRITE SetShortCut)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool AutoCheck READ AutoCheck WRITE SetAutoCheck)
    Q_PROPERTY(bool RadioItem READ RadioItem WRITE SetRadioItem)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)

public:
    explicit TMenuItem(QObject* AOwner = nullptr);
    ~TMenuItem() override;

    QString Caption() const { return isSeparator() ? cLineCaption : text(); }
    // "-" turns the item into a separator line.
    void SetCaption(const QString& AValue);
    QString Hint() const { return statusTip(); }
    void SetHint(const QString& AValue);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue);
    int ShortCut() const { return FShortCut; }
    void SetShortCut(int AValue);
    bool Checked() const { return FChecked; }
    void SetChecked(bool AValue);
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool AValue);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool AValue);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int AValue);

    // The submenu: items in order.
    void Add(TMenuItem* AItem);
    // Puts AItem at AIndex (0 to Count); raises EListError "List index out of bounds (n)" outside.
    void Insert(int AIndex, TMenuItem* AItem);
    // Takes AItem out of the submenu without freeing it.
    void Remove(TMenuItem* AItem);
    // Takes the item at AIndex out without freeing it; raises EListError outside the list.
    void Delete(int AIndex);
    // Frees every item of the submenu.
    void Clear();
    int Count() const;
    TMenuItem* Items(int AIndex) const;
    // The position of AItem in the submenu, or -1.
    int IndexOf(const TMenuItem* AItem) const;
    // The item's position in its parent's submenu, or -1 without a parent.
    int MenuIndex() const;
    // The item whose submenu holds this one, or nullptr.
    TMenuItem* Parent() const { return FParent; }
    // The Qt menu showing the submenu; nullptr while the item has none.
    QMenu* SubMenu() const { return FMenu; }

    // Draws the items' images from AImages (nullptr: none); the submenus follow.
    void SetImages(TImageList* AImages);

    // Runs OnClick as choosing the item does (AutoCheck first changes the mark); what OnClick
    // raises reaches the caller, where the user's choice goes to the application's error box.
    void Click();

    std::function<void(TMenuItem& Sender)> OnClick;

signals:
    // ImageIndex changed.
    void imageIndexChanged();
    // Items were added to the submenu or left it.
    void itemsChanged();

private:
    void Attach(int AIndex, TMenuItem* AItem);
    void Compact();
    void TurnSiblingsOff();
    void UpdateIcon();

    QList<QPointer<TMenuItem>> FItems;
    QPointer<TMenuItem> FParent;
    QMenu* FMenu = nullptr;
    QPointer<TImageList> FImages;
    int FImageIndex = -1;
    TShortCut FShortCut = scNone;
    bool FChecked = false;
    bool FAutoCheck = false;
    bool FRadioItem = false;
    int FGroupIndex = 0;
};

}  // namespace vt::vcl
