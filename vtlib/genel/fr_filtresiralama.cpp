// The sort frame of the list filter forms.
#include "vtlib/genel/fr_filtresiralama.h"

#include "vtlib/controls/vtlangcombobox.h"

#include "platform/vcl/component.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/scombobox.h"
#include "platform/vcl/slabel.h"

namespace vt {

namespace {

// Pixel layout: the title is 20 high, row i starts at y 24 + i*27, and every combo is 170 wide.
constexpr int kLabelHeight = 20;
constexpr int kRowTop = 24;
constexpr int kRowHeight = 27;
constexpr int kComboWidth = 170;

// Names the component and enters it among AOwner's components, so it can be found by that name
// (ComboSIRA1, CheckTERS3 and so on); returns it for chaining.
template <class C>
C* Owned(QObject* AOwner, C* AComponent, const QString& AName)
{
    AComponent->setObjectName(AName);
    vcl::SetOwner(AComponent, AOwner);
    return AComponent;
}

}  // namespace

TFR_FiltreSiralama::TFR_FiltreSiralama(QWidget* AParent) : vcl::TFrame(AParent)
{
    Label16 = Owned(this, new vcl::TsLabel(QStringLiteral("Sıralanacak Alanlar"), this), QStringLiteral("Label16"));
    Label16->SetAutoSize(false);
    Label16->setAlignment(Qt::AlignCenter);
    Label16->setGeometry(0, 2, kComboWidth + 80, kLabelHeight);
    vcl::SetAlign(Label16, vcl::alTop);

    for (int i = 0; i < 5; ++i) {
        const int top = kRowTop + i * kRowHeight;
        TVtLangComboBox* combo =
            Owned(this, new TVtLangComboBox(this), QStringLiteral("ComboSIRA%1").arg(i + 1));
        combo->SetStyle(vcl::csDropDownList);
        combo->setGeometry(8, top, kComboWidth, 23);
        FCombos[i] = combo;

        vcl::TsCheckBox* check = Owned(this, new vcl::TsCheckBox(QStringLiteral("Ters"), this),
                                       QStringLiteral("CheckTERS%1").arg(i + 1));
        // Centres the box on the 23-high combo: a box 17 high in the first row gets y 24 + (23 -
        // 17) / 2 = 27.
        check->move(8 + kComboWidth + 10, top + (23 - check->height()) / 2);
        FChecks[i] = check;
    }
    // The frame is 250 wide and 24 + 5*27 + 4 = 163 high, so the fifth row (top 132, bottom 155)
    // fits with a small margin.
    resize(kComboWidth + 80, kRowTop + 5 * kRowHeight + 4);
}

TFR_FiltreSiralama::~TFR_FiltreSiralama() = default;

}  // namespace vt
