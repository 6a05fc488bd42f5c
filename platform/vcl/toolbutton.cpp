#include "platform/vcl/toolbutton.h"

namespace vt::vcl {

TToolButton::TToolButton(QWidget* AParent) : QToolButton(AParent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
}

void TToolButton::SetDown(bool AValue)
{
    setCheckable(true);
    setChecked(AValue);
}

}  // namespace vt::vcl
