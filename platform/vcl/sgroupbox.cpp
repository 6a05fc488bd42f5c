#include "platform/vcl/sgroupbox.h"

namespace vt::vcl {

TsGroupBox::TsGroupBox(QWidget* AParent) : QGroupBox(AParent) {}

}  // namespace vt::vcl
