#pragma once
// The control family of TVtGenelCmp: helpers for the controls of a form: the parents above a
// component, switching the controls of a panel, finding components by name (frames included),
// measuring texts, the calculator edits' number format, the Enter and Tab keys, the focus, the
// captions of a tool bar that is too wide, and a gauge shown in a status bar.
//
// A component's parent is the control that shows it (a control's parent widget, a menu item's
// parent item, an action's list). Like every family of the component, this is a base class of
// TVtGenelCmp with no life of its own (see vtgenelcmp_mesaj.h for the pattern). Main thread only.

#include <QChar>
#include <QList>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace vt {

class TVtGenelCmp;
namespace vcl {
class TFont;
class TsGauge;
class TsStatusBar;
class TsToolBar;
}  // namespace vcl

namespace genel {

// The caption shortened to fit AWidth pixels as measured by AMeasure: the last character cut and
// the rest trimmed until the text with ".." measures at most AWidth or nothing is left, then "..".
QString KisaBaslik(const QString& ACaption, int AWidth, const std::function<int(const QString&)>& AMeasure);

}  // namespace genel

class TVtGenelCmpKontrol {
public:
    // --- parents and names -----------------------------------------------------------------------
    // The first parent of ActiveComp (not ActiveComp itself) that is of the class named CompClass
    // or descends from it, climbing no further than the first form; nullptr when none is.
    QObject* ComponentParentBulClass(QObject* ActiveComp, const QString& CompClass);
    // True when ParentComponent is one of ActiveComp's parents, up to and including its form.
    bool ComponentParentBulComp(QObject* ActiveComp, QObject* ParentComponent);
    // Every windowed control that ParentControl's owner owns and ParentControl shows directly is
    // enabled or disabled; while no skin is active, one with a colour (not a skinned check box)
    // takes clWindow or clBtnFace.
    void ControlsEnabled(QWidget* ParentControl, bool Enabled);
    // The first of the components Control owns named ComponentName (case counts); a frame is
    // searched in its place, its own name not compared. nullptr when none is.
    QObject* FindComponent(QObject* Control, const QString& ComponentName);
    // The component of that name the component owns (without regard to case), else one inside
    // its frames.
    QObject* _FindComponent(const QString& AName);

    // --- measuring and formats ---------------------------------------------------------------------
    // The width of AText in AFont, in pixels; 0 without a font.
    int FontCanvasWidthCalc(const QString& AText, vcl::TFont* AFont);
    // Each calculator edit (TJvCalcEdit) among JvCalc takes DisplayFormat and DecimalPlaces; other
    // controls are skipped.
    void JvCalcHassAyarla(const QList<QWidget*>& JvCalc, const QString& DisplayFormat, int DecimalPlaces);

    // --- keys and focus ----------------------------------------------------------------------------
    // An apostrophe is swallowed (Key becomes #0); Enter moves on as Tab does (TabMesaj) unless
    // the focused control is a combo box with its list open.
    void KeyPressKontrol(QWidget* Form, QChar& Key);
    // Key becomes #0, and a Tab key press is posted to Form's focused control, which moves the
    // focus as Tab does.
    void TabMesaj(QWidget* Form, QChar& Key);
    // Shows the tab pages that hold Comp, then focuses it when it can take the focus and its form
    // is visible and enabled; nothing for nullptr.
    void SetFocus(QWidget* Comp);

    // --- tool bars and status bars -----------------------------------------------------------------
    // When an auto-sized tool bar that shows captions is wider than its parent less 10 pixels, each
    // caption of its visible buttons (plain or drop-down, caption not blank) that does not fit its
    // share of that width is shortened (genel::KisaBaslik) in the bar's font.
    void SetToolBarWidth(vcl::TsToolBar* aToolBar);
    // Puts VtPBar into StBar from Left to its right end (2 pixels from the top, as high as the bar
    // less 2), empty (MaxValue and Progress 0), blue, showing Statement, and as visible as it was.
    void SBarProgressOlst(vcl::TsGauge* VtPBar, vcl::TsStatusBar* StBar, int Left, const QString& Statement);
    // The status bar's first part shows its first panel's text again.
    void StatusBarRefresh(vcl::TsStatusBar* StBar);

protected:
    TVtGenelCmpKontrol();
    ~TVtGenelCmpKontrol() = default;
    TVtGenelCmpKontrol(const TVtGenelCmpKontrol&) = delete;
    TVtGenelCmpKontrol& operator=(const TVtGenelCmpKontrol&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
