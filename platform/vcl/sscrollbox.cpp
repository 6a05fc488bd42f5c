/*
 * Keeps the scroll box's client sized to its controls. The box filters events of the client and of
 * each widget added to it, and any move, resize, show, hide, addition or removal reruns
 * UpdateRange. So does a resize of the box itself. With AutoScroll off the client simply matches
 * the viewport.
 */
#include "platform/vcl/sscrollbox.h"

#include <QChildEvent>
#include <QEvent>

#include <algorithm>

namespace vt::vcl {

TsScrollBox::TsScrollBox(QWidget* AParent) : QScrollArea(AParent)
{
    setFrameShape(QFrame::StyledPanel);
    // Left false so the client keeps the size UpdateRange gives it, instead of the area fitting it
    // to the viewport.
    setWidgetResizable(false);
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("_vt_vcl_scrollclient"));
    setWidget(client);
    client->installEventFilter(this);
    UpdateRange();
}

void TsScrollBox::SetAutoScroll(bool AValue)
{
    FAutoScroll = AValue;
    setHorizontalScrollBarPolicy(AValue ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(AValue ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateRange();
}

void TsScrollBox::UpdateRange()
{
    QWidget* client = widget();
    if (!client)
        return;
    QSize size = viewport()->size();
    if (FAutoScroll) {
        for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden()) {
                // right() is the last pixel column, so +1 gives the extent: a child at x 10 with
                // width 50 needs a client 60 wide.
                size.setWidth(std::max(size.width(), child->geometry().right() + 1));
                size.setHeight(std::max(size.height(), child->geometry().bottom() + 1));
            }
    }
    if (client->size() != size)
        client->resize(size);
}

bool TsScrollBox::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == widget()) {
        switch (AEvent->type()) {
        case QEvent::ChildAdded:
            // Only the client's direct children get the filter, which matches the check below that
            // the watched object's parent is the client.
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(AEvent)->child()))
                child->installEventFilter(this);
            UpdateRange();
            break;
        case QEvent::ChildRemoved:
            UpdateRange();
            break;
        default:
            break;
        }
    } else if (AWatched->parent() == widget()) {
        switch (AEvent->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            UpdateRange();
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(AWatched, AEvent);
}

void TsScrollBox::resizeEvent(QResizeEvent* AEvent)
{
    QScrollArea::resizeEvent(AEvent);
    UpdateRange();
}

}  // namespace vt::vcl
