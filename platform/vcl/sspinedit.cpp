/*
 * Forwards every change of the spin box's value, whether typed, spun or set in code, to OnChange
 * through CallEventHandler.
 */
#include "platform/vcl/sspinedit.h"

#include "platform/vcl/handleexception.h"

namespace vt::vcl {

TsSpinEdit::TsSpinEdit(QWidget* AParent) : QSpinBox(AParent)
{
    setRange(0, 100);
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (OnChange)
            CallEventHandler([this] { OnChange(this); });
    });
}

TsSpinEdit::~TsSpinEdit() = default;

}  // namespace vt::vcl
