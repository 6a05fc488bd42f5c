/*
 * Builds a small menu of buttons whose Tag is the code the caller reads back from Durum once the
 * form has closed. The constructor only creates the controls; FormShow sizes and stacks them each
 * time the form appears, so buttons the caller hides are left out of the layout and translated
 * captions widen the form. Any button stores its Tag and closes; Escape closes and leaves Durum at
 * -1.
 */
#include "installer/yardimpopup.h"

#include "installer/dialogs_p.h"
#include "installer/installer_p.h"
#include "installer/installerglobals.h"

#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/component.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/slabel.h"

#include <QFontMetrics>

#include <algorithm>

namespace vt {

using installer::Own;

namespace {

// Layout in pixels: button height, and the gap around and between buttons.
constexpr int kButtonHeight = 37;
constexpr int kMargin = 6;
constexpr int kMinClientWidth = 300;

}  // namespace

TYardimPopup::TYardimPopup(QObject* AOwner) : vcl::TForm(AOwner)
{
    setObjectName(QStringLiteral("YardimPopup"));
    SetBorderStyle(vcl::bsSingle);
    SetBorderIcons(vcl::biSystemMenu);
    SetPosition(vcl::poScreenCenter);
    setFont(installer::TahomaFont(-11, true));
    SetClientWidth(kMinClientWidth);

    sFormHeader1 = installer::MakeDialogHeader(this, QStringLiteral("Yardım Konuları"), sLabelFX1);

    // Every button shares one click handler, which tells them apart by Tag.
    auto button = [this](const char* AName, int ATag, const QString& ACaption) {
        auto* result = Own(this, new vcl::TsBitBtn(this), AName);
        result->SetCaption(ACaption);
        vcl::SetTag(result, ATag);
        result->OnClick = [this](vcl::TButton& Sender) { ButtonYardimClick(&Sender); };
        return result;
    };
    ButtonYardim = button("ButtonYardim", 1, QStringLiteral("Bu Program Nasıl Kullanılır ?"));
    ButtontamYardim = button("ButtontamYardim", 2, QStringLiteral("Tamrix Nasıl Kurulur ?"));
    ButtonTam7Upgrade = button("ButtonTam7Upgrade", 6, QStringLiteral("Tamrix 8 den Nasıl Upgrade Yaparım ?"));
    sButton2 = button("sButton2", 4, QStringLiteral("VELTROSA Bilgi Bankası"));
    sButton3 = button("sButton3", 5, QStringLiteral("VELTROSA İletişim Bilgileri"));

    auto* actions = Own(this, new vcl::TActionList(), "ActionList1");
    Kapat = Own(this, new vcl::TAction(), "Kapat");
    Kapat->SetCaption(QStringLiteral("Kapat"));
    Kapat->SetShortCut(vcl::VK_ESCAPE);
    Kapat->OnExecute = [this](vcl::TAction&) { KapatExecute(); };
    actions->AddAction(Kapat);

    sFormHeader1->Loaded();
    OnShow = [this](vcl::TForm&) { FormShow(); };
    OnCreate = [this](vcl::TForm&) { FormCreate(); };
    DoCreate();
}

TYardimPopup::~TYardimPopup() = default;

void TYardimPopup::FormCreate()
{
    // Reset here as well as in the initializer, so a form reused after a choice starts again at
    // "nothing chosen".
    Durum = -1;
    installer::TranslateDialog(this);
}

void TYardimPopup::FormShow()
{
    SetCaption(MainCaption());
    // The form takes the size of what it shows: the caller may have hidden the upgrade button,
    // and a translation may have made the captions longer.
    vcl::TsBitBtn* const buttons[] = {ButtonYardim, ButtontamYardim, ButtonTam7Upgrade, sButton2, sButton3};
    // The width starts from the header label's right edge plus a margin on each side, and never
    // goes below 300.
    int width = std::max(kMinClientWidth, sLabelFX1->x() + sLabelFX1->width() + 2 * kMargin);
    for (vcl::TsBitBtn* b : buttons)
        width = std::max(width, QFontMetrics(b->font()).horizontalAdvance(b->text()) + 6 * kMargin + 2 * kMargin);
    SetClientWidth(width);
    sFormHeader1->resize(width, installer::kDialogHeaderHeight);
    // Buttons stack from just under the header, 43 pixels apart; with all five shown the last one
    // ends at header + 6 + 5 * 43 - 6.
    int top = installer::kDialogHeaderHeight + kMargin;
    for (vcl::TsBitBtn* b : buttons) {
        if (!installer::IsShown(b))
            continue;
        b->setGeometry(kMargin, top, width - 2 * kMargin, kButtonHeight);
        top += kButtonHeight + kMargin;
    }
    // Height ends one margin below the last shown button.
    SetClientHeight(top);
}

void TYardimPopup::ButtonYardimClick(QObject* Sender)
{
    // Sender is the clicked button, whose Tag becomes the code returned to the caller.
    Durum = int(vcl::Tag(Sender));
    Close();
}

void TYardimPopup::KapatExecute()
{
    Close();
}

}  // namespace vt
