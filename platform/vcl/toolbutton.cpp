#include "platform/vcl/toolbutton.h"

#include "platform/vcl/handleexception.h"
#include "platform/vcl/menuarrow_p.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/toolbar.h"

namespace vt::vcl {

TToolButton::TToolButton(QWidget* AParent) : QToolButton(AParent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick)
            CallEventHandler([this] { OnClick(*this); });
    });
    if (TToolBar* bar = ToolBar())
        bar->InsertButton(this);
}

void TToolButton::SetCaption(const QString& AValue)
{
    setText(AValue);
    if (TToolBar* bar = ToolBar())
        bar->ButtonChanged();
}

void TToolButton::SetImageIndex(int AValue)
{
    FImageIndex = AValue;
    if (TToolBar* bar = ToolBar())
        bar->ButtonChanged();
}

void TToolButton::SetDown(bool AValue)
{
    setCheckable(true);
    setChecked(AValue);
}

void TToolButton::SetStyle(int AValue)
{
    FStyle = TToolButtonStyle(AValue);
    setCheckable(FStyle == tbsCheck);
    // The arrow part of a drop-down button opens the menu; the rest clicks the button.
    setPopupMode(FStyle == tbsDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    if (TToolBar* bar = ToolBar())
        bar->ButtonChanged();
}

TPopupMenu* TToolButton::DropdownMenu() const
{
    return FDropdownMenu;
}

void TToolButton::SetDropdownMenu(TPopupMenu* AValue)
{
    FDropdownMenu = AValue;
}

TToolBar* TToolButton::ToolBar() const
{
    return qobject_cast<TToolBar*>(parentWidget());
}

int TToolButton::Index() const
{
    const TToolBar* bar = ToolBar();
    if (!bar)
        return -1;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i) == this)
            return i;
    return -1;
}

bool TToolButton::CheckMenuDropdown()
{
    if (!FDropdownMenu)
        return false;
    if (TToolBar* bar = ToolBar())
        FDropdownMenu->SetPopupComponent(bar);
    const QPoint at = mapToGlobal(QPoint(0, height()));
    FDropdownMenu->Popup(at.x(), at.y());
    return true;
}

void TToolButton::mousePressEvent(QMouseEvent* AEvent)
{
    // Qt opens only a QMenu of its own from the arrow, and runs it modally; the class library
    // pops the drop-down menu up and lets the tool bar go on.
    if (FStyle == tbsDropDown) {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        if (PressOnMenuArrow(this, option, AEvent)) {
            CallEventHandler([this] { CheckMenuDropdown(); });
            AEvent->accept();
            return;
        }
    }
    QToolButton::mousePressEvent(AEvent);
}

}  // namespace vt::vcl
