/*
 * Emulates Delphi's Align and Anchors on widgets with no Qt layout, keeping both as dynamic
 * properties on each control. One application-wide event filter calls Realign when a watched
 * parent is resized, shown or loses a child, or when an aligned control moves, resizes, shows,
 * hides or changes parent. Realign docks aligned children against the edges of the parent's
 * contents rect, then moves anchored ones by how much the parent has changed since its last
 * layout. A busy set stops the re-entry that its own geometry changes cause.
 */
#include "platform/vcl/controls.h"

#include "platform/rtl/exception.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace vt::vcl {

namespace {

const char kAlignProperty[] = "_vt_vcl_align";
const char kAnchorsProperty[] = "_vt_vcl_anchors";
// Where an anchored control was put, against which size of its parent, and where its anchors
// put it last (anything else means code moved it since).
const char kAnchorOriginProperty[] = "_vt_vcl_anchor_origin";
const char kAnchorParentSizeProperty[] = "_vt_vcl_anchor_parent";
const char kAnchorLastProperty[] = "_vt_vcl_anchor_last";
// On a parent: its size when its anchored children were last placed.
const char kLaidOutProperty[] = "_vt_vcl_anchor_laid";

// Left and top is the default: it is stored as no property, and a control with it is never moved
// by ApplyAnchors.
constexpr TAnchors kDefaultAnchors = AnchorSet({akLeft, akTop});

void DockAligned(QWidget* parent);

TAnchors AnchorsOfAlign(TAlign align)
{
    switch (align) {
    case alTop:
        return AnchorSet({akLeft, akTop, akRight});
    case alBottom:
        return AnchorSet({akLeft, akRight, akBottom});
    case alLeft:
        return AnchorSet({akLeft, akTop, akBottom});
    case alRight:
        return AnchorSet({akRight, akTop, akBottom});
    case alClient:
        return AnchorSet({akLeft, akTop, akRight, akBottom});
    default:
        return kDefaultAnchors;
    }
}

// Only non-window, unaligned controls with anchors other than left-top are placed by ApplyAnchors;
// aligned ones are placed by DockAligned.
bool Anchored(const QWidget* control)
{
    return !control->isWindow() && GetAlign(control) == alNone && GetAnchors(control) != kDefaultAnchors;
}

// Takes the control's present place as the one its anchors keep, against AParentSize.
void SetAnchorOrigin(QWidget* control, const QSize& parentSize)
{
    control->setProperty(kAnchorOriginProperty, control->geometry());
    control->setProperty(kAnchorParentSizeProperty, parentSize);
    control->setProperty(kAnchorLastProperty, control->geometry());
}

// Records the parent's size only when none is recorded yet, so the size from the last layout,
// which growth is measured from, is never overwritten.
void NoteLaidOut(QWidget* parent)
{
    if (parent && !parent->property(kLaidOutProperty).isValid())
        parent->setProperty(kLaidOutProperty, parent->size());
}

// One axis: the new start and length of a control placed at pos/len when its parent was p0 long
// and now is p1.
void AnchorAxis(bool near, bool far, int pos, int len, int p0, int p1, int& newPos, int& newLen)
{
    // Both edges: the length follows the parent's growth, but not below zero. Far edge only: the
    // start moves by the growth. Neither: the centre is scaled, so pos 10, len 20, parent 100 to
    // 200 moves the centre from 20 to 40 and the start to 30. Near edge only, or a parent once
    // zero long, keeps the origin.
    newPos = pos;
    newLen = len;
    if (near && far)
        newLen = std::max(len + p1 - p0, 0);
    else if (far)
        newPos = pos + p1 - p0;
    else if (!near && p0 > 0)
        newPos = qRound(double(pos + len / 2) * p1 / p0) - len / 2;
}

void ApplyAnchors(QWidget* parent)
{
    const QSize now = parent->size();
    const QVariant laidOut = parent->property(kLaidOutProperty);
    const QSize before = laidOut.isValid() ? laidOut.toSize() : now;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || !Anchored(w))
            continue;
        const QVariant last = w->property(kAnchorLastProperty);
        // A control that is not where its anchors last put it was moved by code: its present place
        // becomes the new origin, taken against the parent's size at the last layout, so only
        // later growth moves it.
        if (!last.isValid() || last.toRect() != w->geometry())
            SetAnchorOrigin(w, before);
        const QRect origin = w->property(kAnchorOriginProperty).toRect();
        const QSize p0 = w->property(kAnchorParentSizeProperty).toSize();
        const TAnchors anchors = GetAnchors(w);
        int x, width, y, height;
        AnchorAxis(anchors & (1 << akLeft), anchors & (1 << akRight), origin.x(), origin.width(), p0.width(),
                   now.width(), x, width);
        AnchorAxis(anchors & (1 << akTop), anchors & (1 << akBottom), origin.y(), origin.height(), p0.height(),
                   now.height(), y, height);
        const QRect placed(x, y, width, height);
        if (placed != w->geometry())
            w->setGeometry(placed);
        // Read back after setGeometry, so a size clamped by the widget's own limits is not taken
        // for a move by code on the next pass.
        w->setProperty(kAnchorLastProperty, w->geometry());
    }
    parent->setProperty(kLaidOutProperty, now);
}

// Watches aligned controls and their parents; one for the whole program.
class TAligner : public QObject {
public:
    static TAligner* Instance()
    {
        static QPointer<TAligner> aligner;
        if (!aligner)
            aligner = new TAligner(QCoreApplication::instance());
        return aligner;
    }

    void Watch(QWidget* control)
    {
        control->installEventFilter(this);
        if (QWidget* parent = control->parentWidget())
            parent->installEventFilter(this);
    }

    // Parents being realigned now: Realign skips them, so the Resize and Move events that its own
    // setGeometry calls send back through the filter do not recurse.
    QSet<QWidget*> Busy;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        const QEvent::Type type = event->type();
        // As a parent: its client area changed or a child went.
        if (type == QEvent::Resize || type == QEvent::Show || type == QEvent::ChildRemoved)
            Realign(widget);
        // As an anchored control: a new parent's size is what it keeps its distances against.
        if (type == QEvent::ParentChange && Anchored(widget) && widget->parentWidget()) {
            widget->parentWidget()->installEventFilter(this);
            NoteLaidOut(widget->parentWidget());
            SetAnchorOrigin(widget, widget->parentWidget()->size());
        }
        // As an aligned control: its place among its siblings may have changed.
        if (GetAlign(widget) != alNone && !widget->isWindow()) {
            if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::ShowToParent ||
                type == QEvent::HideToParent)
                Realign(widget->parentWidget());
            if (type == QEvent::ParentChange && widget->parentWidget()) {
                widget->parentWidget()->installEventFilter(this);
                Realign(widget->parentWidget());
            }
        }
        return false;
    }

private:
    using QObject::QObject;
};

}  // namespace

TAlign GetAlign(const QWidget* AControl)
{
    return AControl ? TAlign(AControl->property(kAlignProperty).toInt()) : alNone;
}

void SetAlign(QWidget* AControl, TAlign AValue)
{
    if (!AControl || GetAlign(AControl) == AValue)
        return;
    AControl->setProperty(kAlignProperty, int(AValue));
    // Anchors follow the Align; an aligned control is not Anchored, so SetAnchors only stores
    // them.
    SetAnchors(AControl, AnchorsOfAlign(AValue));
    // Going back to alNone keeps the filter, and the control stays where docking last put it,
    // since the realign below no longer docks it.
    if (AValue != alNone)
        TAligner::Instance()->Watch(AControl);
    Realign(AControl->parentWidget());
}

TAnchors GetAnchors(const QWidget* AControl)
{
    const QVariant own = AControl ? AControl->property(kAnchorsProperty) : QVariant();
    return own.isValid() ? own.toInt() : kDefaultAnchors;
}

void SetAnchors(QWidget* AControl, TAnchors AValue)
{
    if (!AControl)
        return;
    AValue &= AnchorSet({akLeft, akTop, akRight, akBottom});
    AControl->setProperty(kAnchorsProperty, AValue == kDefaultAnchors ? QVariant() : QVariant(AValue));
    if (!Anchored(AControl))
        return;
    QWidget* parent = AControl->parentWidget();
    NoteLaidOut(parent);
    SetAnchorOrigin(AControl, parent ? parent->size() : QSize());
    TAligner::Instance()->Watch(AControl);
}

void SetParent(QWidget* AControl, QWidget* AParent)
{
    // A scroll box's controls sit on the widget it scrolls.
    if (auto* box = qobject_cast<QScrollArea*>(AParent); box && box->widget() && box->widget() != AControl)
        AParent = box->widget();
    if (!AControl || AControl->parentWidget() == AParent)
        return;
    // A parent inside the control itself would close a ring that Qt walks without end. (Qt's
    // isAncestorOf stops at a window, and forms sit on panels too.)
    for (const QWidget* up = AParent; up; up = up->parentWidget())
        if (up == AControl)
            throw EInvalidOperation(QStringLiteral("A control cannot have itself as its parent"));
    // Qt's setParent leaves a widget hidden, so its visibility is noted and restored, and the same
    // bounds are set again in the new parent's coordinates.
    const bool shown = !AControl->isHidden();
    const QRect bounds = AControl->geometry();
    AControl->setParent(AParent);
    if (!AParent)
        return;
    AControl->setGeometry(bounds);
    if (shown)
        AControl->show();
}

void Realign(QWidget* AParent)
{
    if (!AParent || AParent->layout())
        return;
    QSet<QWidget*>& busy = TAligner::Instance()->Busy;
    if (busy.contains(AParent))
        return;
    busy.insert(AParent);
    // ApplyAnchors then moves only unaligned anchored children, measured against the parent's
    // whole size, not against what docking leaves.
    DockAligned(AParent);
    ApplyAnchors(AParent);
    busy.remove(AParent);
}

namespace {

void DockAligned(QWidget* AParent)
{
    // One list per Align value below alCustom, indexed by that value; alNone and alCustom controls
    // are not docked.
    QList<QWidget*> children[alCustom];
    for (QObject* child : AParent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && !w->isHidden()) {
            const TAlign align = GetAlign(w);
            if (align != alNone && align != alCustom)
                children[align].append(w);
        }
    }
    bool any = false;
    for (const auto& list : children)
        any = any || !list.isEmpty();
    if (!any)
        return;

    // Stable sorts: among controls at the same place the one created first comes first.
    std::stable_sort(children[alTop].begin(), children[alTop].end(),
                     [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    std::stable_sort(children[alBottom].begin(), children[alBottom].end(),
                     [](QWidget* a, QWidget* b) { return a->y() + a->height() > b->y() + b->height(); });
    std::stable_sort(children[alLeft].begin(), children[alLeft].end(),
                     [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    std::stable_sort(children[alRight].begin(), children[alRight].end(),
                     [](QWidget* a, QWidget* b) { return a->x() + a->width() > b->x() + b->width(); });
    // Each band takes its strip off the rect in turn: tops and bottoms span the full width, left
    // and right ones take the height left between them, and client takes the rest. With contents
    // 300x200, a top 30 high goes to 0,0 300x30, a bottom 20 high to y 180, a left 50 wide to 0,30
    // 50x150 and a client to 50,30 250x150. Sizes stop at zero when space runs out.
    QRect r = AParent->contentsRect();
    for (QWidget* w : children[alTop]) {
        const int h = w->height();
        w->setGeometry(r.left(), r.top(), std::max(r.width(), 0), h);
        r.setTop(r.top() + h);
    }
    for (QWidget* w : children[alBottom]) {
        const int h = w->height();
        w->setGeometry(r.left(), r.bottom() + 1 - h, std::max(r.width(), 0), h);
        r.setBottom(r.bottom() - h);
    }
    for (QWidget* w : children[alLeft]) {
        const int wd = w->width();
        w->setGeometry(r.left(), r.top(), wd, std::max(r.height(), 0));
        r.setLeft(r.left() + wd);
    }
    for (QWidget* w : children[alRight]) {
        const int wd = w->width();
        w->setGeometry(r.right() + 1 - wd, r.top(), wd, std::max(r.height(), 0));
        r.setRight(r.right() - wd);
    }
    for (QWidget* w : children[alClient])
        w->setGeometry(r.left(), r.top(), std::max(r.width(), 0), std::max(r.height(), 0));
}

}  // namespace

bool ShowsHint(const QWidget* AControl)
{
    // Walks up to the window: an explicit ShowHint true shows hints; an explicit false hides them
    // only at a window or with ParentShowHint explicitly false, otherwise the parent decides; a
    // window without ShowHint shows them. So a button with ShowHint false and no ParentShowHint,
    // on a form with ShowHint true, shows hints.
    for (const QWidget* w = AControl; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant own = w->property("ShowHint");
        if (own.isValid()) {
            if (own.toBool())
                return true;
            const QVariant parent = w->property("ParentShowHint");
            if ((parent.isValid() && !parent.toBool()) || w->isWindow())
                return false;
        } else if (w->isWindow()) {
            return true;
        }
    }
    return true;
}

}  // namespace vt::vcl
