#pragma once
// The help text form: what the installer does and how a computer is set up with it, in Turkish
// and in English.

#include "platform/vcl/form.h"

namespace vt {

class TVTFormHeader;

namespace vcl {
class TAction;
class TsBitBtn;
class TsLabel;
class TsMemo;
class TsPanel;
}  // namespace vcl

class TYardimF : public vcl::TForm {
    Q_OBJECT
public:
    // Creates the form, puts the English text in place when the interface is not Turkish, shows
    // it modally and frees it.
    static void _Show();

    // The form, owned by AOwner; runs FormCreate (translation).
    explicit TYardimF(QObject* AOwner = nullptr);
    ~TYardimF() override;

    void FormCreate();
    void FormShow();
    // "Tamam" and Escape.
    void ButtonOKClick();

    TVTFormHeader* sFormHeader1 = nullptr;
    vcl::TsLabel* sLabelFX1 = nullptr;
    vcl::TsMemo* Memo1 = nullptr;    // the Turkish text, shown
    vcl::TsMemo* MemoEN = nullptr;   // the English text, hidden
    vcl::TsPanel* sPanel1 = nullptr;
    vcl::TsBitBtn* ButtonOK = nullptr;
    vcl::TAction* Kapat = nullptr;
};

}  // namespace vt
