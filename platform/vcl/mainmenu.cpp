#include "platform/vcl/mainmenu.h"

#include "platform/vcl/menuitem.h"

#include <QMenuBar>

namespace vt::vcl {

TMainMenu::TMainMenu(QObject* AOwner) : TMenu(AOwner)
{
    connect(Items(), &TMenuItem::itemsChanged, this, &TMainMenu::Fill);
}

TMainMenu::~TMainMenu()
{
    // The items go with the base menu, after this part: their last changes must not refill the bar.
    if (Items())
        Items()->disconnect(this);
    delete FBar.data();
}

QMenuBar* TMainMenu::ShowIn(QWidget* AForm)
{
    if (!AForm) {
        delete FBar.data();
        return nullptr;
    }
    if (!FBar) {
        FBar = new QMenuBar(AForm);
        FBar->setNativeMenuBar(false);
        Fill();
    } else if (FBar->parentWidget() != AForm) {
        FBar->setParent(AForm);
    }
    FBar->show();
    return FBar;
}

QMenuBar* TMainMenu::Bar() const
{
    return FBar;
}

void TMainMenu::Fill()
{
    if (!FBar)
        return;
    FBar->clear();
    for (int i = 0; i < Items()->Count(); ++i)
        FBar->addAction(Items()->Items(i));
}

}  // namespace vt::vcl
