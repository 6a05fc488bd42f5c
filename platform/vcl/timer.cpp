/*
 * Runs a QTimer owned by the object as a child, set to precise timing. Every change of Enabled or
 * Interval goes through UpdateTimer, which stops the timer and restarts it only when the timer is
 * enabled and its interval is positive. Each timeout calls OnTimer through CallEventHandler.
 */
#include "platform/vcl/timer.h"

#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"

namespace vt::vcl {

TTimer::TTimer(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
    FTimer.setParent(this);
    FTimer.setTimerType(Qt::PreciseTimer);
    // What OnTimer raises is shown, and the timer goes on.
    connect(&FTimer, &QTimer::timeout, this, [this] { CallEventHandler([this] { Tick(); }); });
    UpdateTimer();
}

void TTimer::SetEnabled(bool AValue)
{
    if (AValue == FEnabled)
        return;
    FEnabled = AValue;
    UpdateTimer();
}

void TTimer::SetInterval(int AValue)
{
    if (AValue == FInterval)
        return;
    // A negative interval is stored as 0, which UpdateTimer leaves stopped.
    FInterval = std::max(AValue, 0);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    FTimer.stop();
    if (FEnabled && FInterval > 0)
        FTimer.start(FInterval);
}

void TTimer::Tick()
{
    if (OnTimer)
        OnTimer(*this);
}

}  // namespace vt::vcl
