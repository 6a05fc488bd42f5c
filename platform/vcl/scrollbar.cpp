/*
 * Makes a horizontal 0-to-100 bar whose every value change, from the user or SetPosition, fires
 * OnChange through CallEventHandler.
 */
#include "platform/vcl/scrollbar.h"

#include "platform/vcl/handleexception.h"

namespace vt::vcl {

TScrollBar::TScrollBar(QWidget* AParent) : QScrollBar(Qt::Horizontal, AParent)
{
    setRange(0, 100);
    connect(this, &QScrollBar::valueChanged, this, [this](int) {
        if (OnChange)
            CallEventHandler([this] { OnChange(*this); });
    });
}

}  // namespace vt::vcl
