#pragma once
// Delphi's TMenu, the base of the main menu and the popup menu: a tree of menu items under the
// root item Items, drawn with the images of one image list.

#include <QObject>
#include <QPointer>
#include <memory>

namespace vt::vcl {

class TImageList;
class TMenuItem;

class TMenu : public QObject {
    Q_OBJECT
    Q_PROPERTY(vt::vcl::TImageList* Images READ Images WRITE SetImages)

public:
    explicit TMenu(QObject* AOwner = nullptr);
    ~TMenu() override;

    // The root item: its submenu holds the menu's items. It goes with the menu.
    TMenuItem* Items() const { return FItems.get(); }
    TImageList* Images() const;
    void SetImages(TImageList* AValue);

private:
    std::unique_ptr<TMenuItem> FItems;
    QPointer<TImageList> FImages;
};

}  // namespace vt::vcl
