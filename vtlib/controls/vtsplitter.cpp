/*
 * Paints the splitter as colour bands blending from Vt_ColorA to Vt_ColorB across its thickness,
 * with a row of grip dots whose extent each paint records for the cursor to test. Loaded links the
 * action's tooltip and execution to Toggle, and with Vt_AutoResize finds the neighbouring control,
 * remembers its size and routes double clicks to Toggle. Toggle collapses or restores that control
 * and moves the bar to its edge. Grip cursors work only after a paint.
 */
#include "vtlib/controls/vtsplitter.h"

#include "platform/vcl/actionlist.h"  // before action.h, whose inline members need it
#include "platform/vcl/action.h"
#include "platform/vcl/color.h"
#include "platform/vcl/shortcut.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vt {

namespace {

// Ten dots four pixels apart span 36 pixels along the bar.
constexpr int kDots = 10;
constexpr int kDotStep = 4;

bool Horizontal(int AAlign)
{
    return AAlign == vcl::alTop || AAlign == vcl::alBottom;
}

}  // namespace

TVtSplitter::TVtSplitter(QWidget* AParent)
    : vcl::TsSplitter(AParent), FColorA(vcl::clWhite), FColorB(vcl::clSilver)
{
    SetShowHint(false);
    SetMinSize(1);
    SetWidth(7);
}

TVtSplitter::~TVtSplitter() = default;

vcl::TAction* TVtSplitter::Action() const
{
    return FAction;
}

void TVtSplitter::SetAction(vcl::TAction* AValue)
{
    FAction = AValue;
}

QObject* TVtSplitter::ActionObject() const
{
    return FAction;
}

void TVtSplitter::SetActionObject(QObject* AValue)
{
    // An object that is not an action gives nullptr here and so unlinks the action.
    FAction = qobject_cast<vcl::TAction*>(AValue);
}

void TVtSplitter::SetVt_ColorA(int AValue)
{
    FColorA = AValue;
    update();
}

void TVtSplitter::SetVt_ColorB(int AValue)
{
    FColorB = AValue;
    update();
}

int TVtSplitter::GripStart() const
{
    return Horizontal(Align()) ? FX1 : FY1;
}

int TVtSplitter::GripEnd() const
{
    return Horizontal(Align()) ? FX2 : FY2;
}

void TVtSplitter::Loaded()
{
    if (vcl::ComponentState(this) & vcl::csDesigning)
        return;
    if (FAction && FAction->isEnabled()) {
        if (FAction->ShortCut() != 0) {
            QString hint;
            // With a hint the tooltip reads like "Hint (Ctrl+K)"; without one it is just the
            // shortcut in brackets.
            if (!FAction->Hint().trimmed().isEmpty())
                hint = FAction->Hint() + u' ';
            setToolTip(hint + QStringLiteral("(%1)").arg(vcl::ShortCutToText(FAction->ShortCut())));
        }
        FAction->OnExecute = [this](vcl::TAction&) { Toggle(); };
    }
    if (!FAutoResize || !parentWidget())
        return;
    FControl = FindControl();
    if (!FControl)
        return;
    FControlWidth = FControl->width();
    FControlHeight = FControl->height();
    // A double-click handler present at load is kept, and Toggle still calls it first.
    if (OnDblClick)
        FOldOnDblClick = OnDblClick;
    OnDblClick = [this](QObject*) { Toggle(); };
}

void TVtSplitter::Toggle()
{
    // Marks the toggle so that MouseDown skips its drag once.
    FDBState = true;
    if (FOldOnDblClick)
        FOldOnDblClick(this);
    if (!FControl)
        return;
    QWidget* control = FControl;
    const int align = Align();
    if (Horizontal(align)) {
        // A height equal to HideMinSize counts as collapsed and goes back to the loaded height;
        // any other height collapses.
        control->resize(control->width(), control->height() == FHideMinSize ? FControlHeight : FHideMinSize);
        move(x(), align == vcl::alBottom ? control->y() : control->y() + control->height());
        return;
    }
    const int w = control->width();
    const double remembered = FControlWidth;
    int width = FControlWidth;
    // A width from half to one and a half times the loaded width counts as open. For a loaded
    // width of 200, widths 100 to 299 collapse, and 1 or 350 restore 200.
    if (w >= remembered / 2 && w < 1.5 * remembered)
        width = FHideMinSize;
    control->resize(width, control->height());
    move(align == vcl::alRight ? control->x() : control->x() + control->width(), y());
}

void TVtSplitter::Paint(QPainter& ACanvas)
{
    vcl::TsSplitter::Paint(ACanvas);
    const bool horizontal = Horizontal(Align());
    const int thickness = horizontal ? height() : width();
    // A 7-pixel bar gets 7 one-pixel bands; a 300-pixel bar gets 44.
    const int bands = thickness % 256;
    const QColor a = vcl::ColorToQColor(FColorA);
    const QColor b = vcl::ColorToQColor(FColorB);
    if (bands < 2) {
        ACanvas.fillRect(rect(), a);
    } else {
        for (int i = 0; i < bands; ++i) {
            // Band 0 is exactly colour A and the last band exactly colour B.
            const auto mix = [i, bands](int AFrom, int ATo) { return AFrom + (ATo - AFrom) * i / (bands - 1); };
            const QColor band(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
            const int from = i * thickness / bands;
            const int to = (i + 1) * thickness / bands;
            ACanvas.fillRect(horizontal ? QRect(0, from, width(), to - from) : QRect(from, 0, to - from, height()),
                             band);
        }
    }
    // Cleared first so that a disabled bar reports an empty grip.
    FX1 = FX2 = FY1 = FY2 = 0;
    if (!isEnabled())
        return;
    // The dots start 20 pixels before the middle: a 300-pixel length gives 130 to 166.
    const int along = (horizontal ? width() : height()) / 2 - 20;
    const int across = (horizontal ? height() : width()) / 2 - 1;
    const QColor dark = vcl::ColorToQColor(vcl::cl3DDkShadow);
    for (int i = 0; i < kDots; ++i) {
        const int at = along + i * kDotStep;
        const int x = horizontal ? at : across;
        const int y = horizontal ? across : at;
        ACanvas.fillRect(x, y, 2, 2, dark);
        ACanvas.fillRect(x + 1, y + 1, 2, 2, Qt::white);
        ACanvas.fillRect(x + 1, y + 1, 1, 1, a);
    }
    const int last = along + (kDots - 1) * kDotStep;
    if (horizontal) {
        FX1 = along;
        FX2 = last;
    } else {
        FY1 = along;
        FY2 = last;
    }
}

void TVtSplitter::MouseDown(QMouseEvent* AEvent)
{
    if (!FDBState)
        vcl::TsSplitter::MouseDown(AEvent);
    // Cleared on every press, so only the first press after a toggle is skipped.
    FDBState = false;
}

void TVtSplitter::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (FAutoResize) {
        const bool horizontal = Horizontal(Align());
        const int along = horizontal ? int(AEvent->position().x()) : int(AEvent->position().y());
        // The end-after-start test rejects the zeroed extent from a disabled or unpainted bar.
        const bool onGrip = along >= GripStart() && along <= GripEnd() && GripEnd() > GripStart();
        setCursor(!onGrip ? Qt::PointingHandCursor : horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    }
    vcl::TsSplitter::mouseMoveEvent(AEvent);
}

}  // namespace vt
