/*
 * Draws a splitter bar and resizes a neighbouring sibling while the left button is held. A press
 * asks FindControl for the control and records the pointer's screen position and the control's
 * size along the drag axis. Each move then applies the pointer's offset to that size and clamps
 * the result. Release ends the drag and fires OnMoved. Sizing is true only while FDragControl is
 * set.
 */
#include "platform/vcl/ssplitter.h"

#include "platform/vcl/color.h"
#include "platform/vcl/handleexception.h"

#include <QMouseEvent>
#include <QPainter>

namespace vt::vcl {

TsSplitter::TsSplitter(QWidget* AParent) : QWidget(AParent)
{
    resize(3, 100);
    // The class library hears every move over a control, not only drags.
    setMouseTracking(true);
    // The splitter starts left-aligned.
    SetAlign(alLeft);
}

TsSplitter::~TsSplitter() = default;

void TsSplitter::SetAlign(int AValue)
{
    vcl::SetAlign(this, TAlign(AValue));
    // Any align other than top or bottom, alNone included, gets the horizontal sizing cursor.
    setCursor(AValue == alTop || AValue == alBottom ? Qt::SplitVCursor : Qt::SplitHCursor);
}

QWidget* TsSplitter::FindControl() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    // Probes the pixel just past the aligned edge. For example, a left-aligned splitter at x 100
    // probes x 99, and a right-aligned one 3 wide probes x 103.
    QPoint p = geometry().topLeft();
    const TAlign align = GetAlign(this);
    switch (align) {
    case alLeft:
        p.rx() -= 1;
        break;
    case alRight:
        p.rx() += width();
        break;
    case alTop:
        p.ry() -= 1;
        break;
    case alBottom:
        p.ry() += height();
        break;
    // Splitters with no side alignment have no control to size.
    default:
        return nullptr;
    }
    for (QObject* child : parent->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control == this || control->isWindow() || control->isHidden() ||
            control->testAttribute(Qt::WA_Disabled))
            continue;
        // Edges as the class library keeps them: right and bottom outside the control.
        int l = control->x(), t = control->y(), r = l + control->width(), b = t + control->height();
        const bool before = align == alTop || align == alLeft;
        // A zero-width or zero-height control is widened by one pixel toward the splitter, so the
        // probe can still hit it.
        if (r == l)
            before ? --l : ++r;
        if (b == t)
            before ? --t : ++b;
        if (p.x() >= l && p.x() < r && p.y() >= t && p.y() < b)
            return control;
    }
    return nullptr;
}

void TsSplitter::Paint(QPainter& ACanvas)
{
    ACanvas.fillRect(rect(), ColorToQColor(clBtnFace));
}

void TsSplitter::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TsSplitter::MouseDown(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return;
    FDragControl = FindControl();
    if (!FDragControl)
        return;
    FDragStart = AEvent->globalPosition().toPoint();
    const TAlign align = GetAlign(this);
    // Top and bottom splitters size the control's height; all others size its width.
    FDragSize = align == alTop || align == alBottom ? FDragControl->height() : FDragControl->width();
}

void TsSplitter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void TsSplitter::mousePressEvent(QMouseEvent* AEvent)
{
    MouseDown(AEvent);
}

void TsSplitter::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    // The class library hears a double click as the click itself, then a second press.
    CallEventHandler([this] { DblClick(); });
    // Starts a drag from the second press as well.
    MouseDown(AEvent);
}

void TsSplitter::mouseMoveEvent(QMouseEvent* AEvent)
{
    // Moves without a drag are ignored.
    if (!FDragControl)
        return;
    const QPoint delta = AEvent->globalPosition().toPoint() - FDragStart;
    const TAlign align = GetAlign(this);
    const bool vertical = align == alTop || align == alBottom;
    const int moved = vertical ? delta.y() : delta.x();
    // On a left or top splitter the control grows with the pointer's movement. From 150 a move of
    // +20 gives 170, while a right splitter gives 130.
    int size = align == alLeft || align == alTop ? FDragSize + moved : FDragSize - moved;
    // The control gets at least MinSize and leaves room for the splitter itself.
    if (QWidget* parent = parentWidget()) {
        const int room = (vertical ? parent->contentsRect().height() - height() : parent->contentsRect().width() - width());
        // Caps the size at the parent's content extent minus the bar. A 400-wide parent with a
        // 3-wide bar caps it at 397, unless MinSize is larger.
        size = std::min(size, std::max(room, FMinSize));
    }
    size = std::max(size, FMinSize);
    if (vertical)
        FDragControl->resize(FDragControl->width(), size);
    else
        FDragControl->resize(size, FDragControl->height());
}

void TsSplitter::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton || !FDragControl)
        return;
    // Cleared before OnMoved, so Sizing is already false inside the handler.
    FDragControl = nullptr;
    if (OnMoved)
        CallEventHandler([this] { OnMoved(this); });
}

}  // namespace vt::vcl
