#pragma once
// The wait panel of the list filter forms: a 300 x 74 panel with a large navy text, put in the
// middle of a list form while its list is filtered (TVtGenelCmp::FFormFiltreBasla) and freed when
// the filtering ends.

#include "platform/vcl/spanel.h"

namespace vt {

class TVtGenelCmp;
namespace vcl {
class TsLabel;
}

class TPanelFiltreA : public vcl::TsPanel {
    Q_OBJECT

public:
    // A panel owned by AOwner, on no parent yet, with the framework's panel background, the
    // caption " " and its label (owned by AOwner too) filling it.
    TPanelFiltreA(QObject* AOwner, TVtGenelCmp* VtGenelA);
    // Frees Label1.
    ~TPanelFiltreA() override;

    // The text of the notice; nullptr once it is gone.
    vcl::TsLabel* Label1 = nullptr;
    // The component that made the panel; nullptr once it is gone.
    TVtGenelCmp* VtGenel = nullptr;
};

}  // namespace vt
