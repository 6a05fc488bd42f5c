#include "platform/vcl/menu.h"

#include "platform/rtl/ownerkept.h"
#include "platform/vcl/component.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuitem.h"

namespace vt::vcl {

TMenu::TMenu(QObject* AOwner) : FItems(std::make_unique<TMenuItem>())
{
    // The root item is a part of the menu.
    KeepForOwner(FItems.get());
    if (AOwner)
        SetOwner(this, AOwner);
}

TMenu::~TMenu() = default;

TImageList* TMenu::Images() const
{
    return FImages;
}

void TMenu::SetImages(TImageList* AValue)
{
    FImages = AValue;
    FItems->SetImages(AValue);
}

}  // namespace vt::vcl
