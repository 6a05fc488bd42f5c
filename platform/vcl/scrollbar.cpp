#include "platform/vcl/scrollbar.h"

namespace vt::vcl {

TScrollBar::TScrollBar(QWidget* AParent) : QScrollBar(Qt::Horizontal, AParent)
{
    setRange(0, 100);
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (OnChange)
            OnChange(*this);
    });
}

}  // namespace vt::vcl
