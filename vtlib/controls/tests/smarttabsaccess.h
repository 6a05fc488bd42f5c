#pragma once
// What the smart tab strip's tests look at and drive inside the strip: its layout and hover
// state, its clock, and the timers' ticks, which the tests run by hand.

#include "vtlib/controls/f_smarttabsf.h"
#include "vtlib/controls/vtsmarttabs.h"

#include <QImage>

namespace vt {

struct TSmartTabsTestAccess {
    static TSmartTabsLayout& Layout(TVtSmartTabs& ATabs) { return ATabs.CalcLayout(); }
    static void SetClock(TVtSmartTabs& ATabs, std::function<qint64()> AClock) { ATabs.FClock = std::move(AClock); }
    static void HintTick(TVtSmartTabs& ATabs) { ATabs.HintTimerTimer(); }
    static void ScrollTick(TVtSmartTabs& ATabs) { ATabs.ScrollTimerTimer(); }
    static void SearchBarTick(TVtSmartTabs& ATabs) { ATabs.SearchBarTimer(); }
    static bool SearchBarTimerOn(TVtSmartTabs& ATabs);
    static bool ScrollTimerOn(TVtSmartTabs& ATabs);
    static bool HintTimerOn(TVtSmartTabs& ATabs);
    // The balloon's text while it shows, else empty.
    static QString Balloon(TVtSmartTabs& ATabs)
    {
        if (ATabs.FBalloonShownAt < 0)
            return QString();
        return ATabs.FBalloonText;
    }
    static bool Dragging(const TVtSmartTabs& ATabs) { return ATabs.FDragging; }
    static int HotIdx(const TVtSmartTabs& ATabs) { return ATabs.FHotIdx; }
    static int TabX(const TVtSmartTabs& ATabs) { return ATabs.FTabX; }
    static bool AramaDurum(const TVtSmartTabs& ATabs) { return ATabs.AramaDurum; }
    static TF_SmartTabsF* Results(const TVtSmartTabs& ATabs) { return ATabs.FResults.get(); }
    static TVtPopup* Popup(const TVtSmartTabs& ATabs) { return ATabs.VtPopupArama; }
    static bool ResultsShowing(const TVtSmartTabs& ATabs) { return ATabs.ResultsShowing(); }
    static const TStringList* Shortcuts(const TVtSmartTabs& ATabs) { return ATabs.MainMenu_MacroList.get(); }
    // The strip as it paints now.
    static QImage Picture(TVtSmartTabs& ATabs);
};

}  // namespace vt
