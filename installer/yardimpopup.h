#pragma once
// The help menu: five buttons, each giving the main window a code to act on.

#include "platform/vcl/form.h"

namespace vt {

class TVTFormHeader;

namespace vcl {
class TAction;
class TsBitBtn;
class TsLabel;
}  // namespace vcl

class TYardimPopup : public vcl::TForm {
    Q_OBJECT
public:
    // The menu, owned by AOwner; runs FormCreate (Durum -1, translation).
    explicit TYardimPopup(QObject* AOwner = nullptr);
    ~TYardimPopup() override;

    // The chosen code (the button's Tag); -1 until a button is pressed.
    int Durum = -1;

    void FormCreate();
    void FormShow();
    // Every button: Durum := its Tag, close.
    void ButtonYardimClick(QObject* Sender);
    // Escape: close with Durum unchanged.
    void KapatExecute();

    TVTFormHeader* sFormHeader1 = nullptr;
    vcl::TsLabel* sLabelFX1 = nullptr;
    vcl::TsBitBtn* ButtonYardim = nullptr;       // Tag 1
    vcl::TsBitBtn* ButtontamYardim = nullptr;    // Tag 2
    vcl::TsBitBtn* ButtonTam7Upgrade = nullptr;  // Tag 6
    vcl::TsBitBtn* sButton2 = nullptr;           // Tag 4
    vcl::TsBitBtn* sButton3 = nullptr;           // Tag 5
    vcl::TAction* Kapat = nullptr;
};

}  // namespace vt
