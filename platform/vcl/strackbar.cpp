/*
 * Gives the track bar its starting range and ticks, and passes the slider's value changes and
 * mouse releases on to OnChange and OnMouseUp through CallEventHandler.
 */
#include "platform/vcl/strackbar.h"

#include "platform/vcl/handleexception.h"

#include <QMouseEvent>

namespace vt::vcl {

TsTrackBar::TsTrackBar(QWidget* AParent) : QSlider(Qt::Horizontal, AParent)
{
    setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    setPageStep(1);
    // valueChanged fires on every change of value, so OnChange also runs when code calls
    // SetPosition, not only when the user drags.
    connect(this, &QSlider::valueChanged, this, [this] {
        if (OnChange)
            CallEventHandler([this] { OnChange(this); });
    });
}

TsTrackBar::~TsTrackBar() = default;

void TsTrackBar::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QSlider::mouseReleaseEvent(AEvent);
    if (!OnMouseUp)
        return;
    CallEventHandler([this, AEvent] {
        OnMouseUp(this, AEvent->button(), AEvent->modifiers(), int(AEvent->position().x()),
                  int(AEvent->position().y()));
    });
}

}  // namespace vt::vcl
