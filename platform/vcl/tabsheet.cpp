/*
 * Keeps a tab sheet and its page control in step. The sheet's setters pass each change to the
 * control (RemovePage, InsertPage, UpdateTabs, TabShowingChanged, MovePage), and its index getters
 * count through the control's pages. OnShow and OnHide fire only for show and hide events that are
 * not spontaneous.
 */
#include "platform/vcl/tabsheet.h"

#include "platform/vcl/component.h"
#include "platform/vcl/pagecontrol.h"

#include <QShowEvent>

namespace vt::vcl {

TTabSheet::TTabSheet(QObject* AOwner)
{
    if (AOwner)
        SetOwner(this, AOwner);
    // Hidden from the start, so a sheet added to a page control stays out of sight until it
    // becomes the active page.
    setVisible(false);
}

TTabSheet::~TTabSheet()
{
    // Takes the sheet out of the control's page list, so the control keeps no pointer to a
    // destroyed sheet.
    if (FPageControl)
        FPageControl->RemovePage(this);
}

TPageControl* TTabSheet::PageControl() const
{
    return FPageControl;
}

void TTabSheet::SetPageControl(TPageControl* APageControl)
{
    if (APageControl == FPageControl)
        return;
    if (FPageControl)
        FPageControl->RemovePage(this);
    setParent(APageControl);  // hidden until it is the active page
    if (APageControl)
        APageControl->InsertPage(this);
}

void TTabSheet::SetCaption(const QString& AValue)
{
    if (AValue == FCaption)
        return;
    FCaption = AValue;
    if (FPageControl)
        FPageControl->UpdateTabs();
}

void TTabSheet::SetTabVisible(bool AValue)
{
    if (AValue == FTabVisible)
        return;
    FTabVisible = AValue;
    if (FPageControl)
        FPageControl->TabShowingChanged(this);
}

int TTabSheet::PageIndex() const
{
    if (!FPageControl)
        return -1;
    for (int i = 0; i < FPageControl->PageCount(); ++i)
        if (FPageControl->Pages(i) == this)
            return i;
    return -1;
}

void TTabSheet::SetPageIndex(int AValue)
{
    if (FPageControl)
        FPageControl->MovePage(this, AValue);
}

int TTabSheet::TabIndex() const
{
    if (!FPageControl || !FTabVisible)
        return -1;
    int tab = 0;
    for (int i = 0; i < FPageControl->PageCount(); ++i) {
        TTabSheet* page = FPageControl->Pages(i);
        if (page == this)
            return tab;
        // Only sheets with a tab are counted: with pages A (tab), B (no tab) and C (tab), C's
        // TabIndex is 1.
        tab += page->FTabVisible ? 1 : 0;
    }
    return -1;
}

void TTabSheet::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    if (!AEvent->spontaneous() && OnShow)
        OnShow(*this);
}

void TTabSheet::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    if (!AEvent->spontaneous() && OnHide)
        OnHide(*this);
}

}  // namespace vt::vcl
