#pragma once
// What the class library's drop-down buttons share: their arrow opens the library's own menu, not
// a QMenu of Qt's.

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace vt::vcl {

// Whether AEvent is a left press on the drop-down arrow of AButton, drawn with AOption.
inline bool PressOnMenuArrow(const QToolButton* AButton, const QStyleOptionToolButton& AOption,
                             const QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton)
        return false;
    const QRect arrow =
        AButton->style()->subControlRect(QStyle::CC_ToolButton, &AOption, QStyle::SC_ToolButtonMenu, AButton);
    return arrow.isValid() && arrow.contains(AEvent->position().toPoint());
}

}  // namespace vt::vcl
