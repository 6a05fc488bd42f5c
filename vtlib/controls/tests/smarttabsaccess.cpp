/*
 * Lets the tests check the strip's private timers and capture the strip as an image; the timer
 * checks report only whether each timer is enabled.
 */
#include "vtlib/controls/tests/smarttabsaccess.h"

#include "platform/vcl/timer.h"

namespace vt {

bool TSmartTabsTestAccess::SearchBarTimerOn(TVtSmartTabs& ATabs)
{
    // The search bar's timer may not exist yet, so it reads as off until it is made.
    return ATabs.FTimerAramaBar && ATabs.FTimerAramaBar->Enabled();
}

bool TSmartTabsTestAccess::ScrollTimerOn(TVtSmartTabs& ATabs)
{
    return ATabs.ScrollTimer->Enabled();
}

bool TSmartTabsTestAccess::HintTimerOn(TVtSmartTabs& ATabs)
{
    return ATabs.FHintTimer->Enabled();
}

QImage TSmartTabsTestAccess::Picture(TVtSmartTabs& ATabs)
{
    return ATabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace vt
