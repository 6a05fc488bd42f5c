#include "platform/vcl/sspinedit.h"

#include "platform/vcl/handleexception.h"

namespace vt::vcl {

TsSpinEdit::TsSpinEdit(QWidget* AParent) : QSpinBox(AParent)
{
    setRange(0, 100);
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (!OnChange)
            return;
        try {
            OnChange(this);
        } catch (const std::exception& error) {
            HandleException(error);
        }
    });
}

TsSpinEdit::~TsSpinEdit() = default;

}  // namespace vt::vcl
