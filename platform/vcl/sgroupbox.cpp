/*
 * Maps ParentBackground onto autoFillBackground, inverted.
 */
#include "platform/vcl/sgroupbox.h"

namespace vt::vcl {

TsGroupBox::TsGroupBox(QWidget* AParent) : QGroupBox(AParent) {}

void TsGroupBox::SetParentBackground(bool AValue)
{
    setAutoFillBackground(!AValue);
    update();
}

}  // namespace vt::vcl
