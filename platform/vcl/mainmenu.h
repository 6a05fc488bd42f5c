#pragma once
// Delphi's TMainMenu: the menu a form shows in a bar along its top (TForm::SetMenu). The bar
// follows the top-level items as they are added, removed, shown or hidden; their shortcuts work
// while the form is the active window.

#include "platform/vcl/menu.h"

class QMenuBar;
class QWidget;

namespace vt::vcl {

class TMainMenu : public TMenu {
    Q_OBJECT

public:
    explicit TMainMenu(QObject* AOwner = nullptr);
    ~TMainMenu() override;

    // The bar showing the menu on AForm (made on the first call, moved to another form later);
    // nullptr for no form, which takes the bar away.
    QMenuBar* ShowIn(QWidget* AForm);
    // The bar, nullptr while no form shows the menu.
    QMenuBar* Bar() const;

private:
    void Fill();

    QPointer<QMenuBar> FBar;
};

}  // namespace vt::vcl
