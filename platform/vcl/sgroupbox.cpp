#include "platform/vcl/sgroupbox.h"

namespace vt::vcl {

TsGroupBox::TsGroupBox(QWidget* AParent) : QGroupBox(AParent)
{
    setAutoFillBackground(true);
}

void TsGroupBox::SetParentBackground(bool AValue)
{
    setAutoFillBackground(!AValue);
    update();
}

}  // namespace vt::vcl
