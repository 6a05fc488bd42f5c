/*
 * Wraps QToolButton as a flat button whose glyph comes from an image list and whose drop-down
 * arrow opens a TPopupMenu instead of a QMenu. Every setter that touches caption, glyph or Layout
 * ends in ApplyStyle, which picks the Qt tool button style from the current icon, ShowCaption and
 * Layout. The image list is followed through one stored connection, replaced on each SetImages and
 * dropped in the destructor. Clicks and arrow presses run through CallEventHandler, and a press on
 * the arrow never reaches the base handler.
 */
#include "platform/vcl/sspeedbutton.h"

#include "platform/vcl/handleexception.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuarrow_p.h"
#include "platform/vcl/popupmenu.h"

namespace vt::vcl {

TsSpeedButton::TsSpeedButton(QWidget* AParent) : QToolButton(AParent)
{
    setAutoRaise(true);
    // A click runs Click, so a subclass that overrides Click also changes what a mouse click does.
    connect(this, &QToolButton::clicked, this, [this] { CallEventHandler([this] { Click(); }); });
    ApplyStyle();
}

TsSpeedButton::~TsSpeedButton()
{
    // Stops the image list's changed signal from calling ShowGlyph on a button that is being
    // destroyed.
    disconnect(FImagesChanged);
}

void TsSpeedButton::SetCaption(const QString& AValue)
{
    setText(AValue);
    ApplyStyle();
}

void TsSpeedButton::SetButtonStyle(int AValue)
{
    FButtonStyle = AValue;
    // MenuButtonPopup gives the button a separate arrow part, which mousePressEvent takes over;
    // every other style gets DelayedPopup.
    setPopupMode(FButtonStyle == tbsDropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    update();
}

TPopupMenu* TsSpeedButton::DropdownMenu() const
{
    return FDropdownMenu;
}

void TsSpeedButton::SetDropdownMenu(TPopupMenu* AValue)
{
    FDropdownMenu = AValue;
}

TImageList* TsSpeedButton::Images() const
{
    return FImages;
}

void TsSpeedButton::SetImages(TImageList* AValue)
{
    // The old list is disconnected first, so a later change of that list no longer replaces this
    // button's glyph.
    disconnect(FImagesChanged);
    FImages = AValue;
    if (AValue)
        FImagesChanged = connect(AValue, &TImageList::changed, this, [this] { ShowGlyph(); });
    ShowGlyph();
}

void TsSpeedButton::SetImageIndex(int AValue)
{
    FImageIndex = AValue;
    ShowGlyph();
}

void TsSpeedButton::SetLayout(int AValue)
{
    FLayout = AValue;
    ApplyStyle();
}

void TsSpeedButton::SetShowCaption(bool AValue)
{
    FShowCaption = AValue;
    ApplyStyle();
}

void TsSpeedButton::ShowGlyph()
{
    // An index outside 0..Count-1, or no list, clears the icon rather than failing.
    const bool has = FImages && FImageIndex >= 0 && FImageIndex < FImages->Count();
    setIcon(has ? QIcon(FImages->GetBitmap(FImageIndex)) : QIcon());
    if (has)
        setIconSize(QSize(FImages->Width(), FImages->Height()));
    ApplyStyle();
}

void TsSpeedButton::ApplyStyle()
{
    // Checks run in order: without a caption and with an icon, only the icon shows; without an
    // icon, the text shows even when ShowCaption is off.
    if (!FShowCaption && !icon().isNull())
        setToolButtonStyle(Qt::ToolButtonIconOnly);
    else if (icon().isNull())
        setToolButtonStyle(Qt::ToolButtonTextOnly);
    else if (FLayout == blGlyphTop || FLayout == blGlyphBottom)
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    else
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // blGlyphRight is drawn by mirroring the text-beside-icon layout, which puts the glyph after
    // the caption.
    setLayoutDirection(FLayout == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TsSpeedButton::Click()
{
    // OnClick takes precedence, so a drop-down button with an OnClick only opens its menu through
    // the arrow.
    if (OnClick)
        OnClick(this);
    else if (FButtonStyle == tbsDropDown)
        CheckMenuDropdown();
}

bool TsSpeedButton::CheckMenuDropdown()
{
    if (!FDropdownMenu)
        return false;
    FDropdownMenu->SetPopupComponent(this);
    // Maps the bottom-left corner to screen coordinates, so the menu opens just below the button.
    const QPoint at = mapToGlobal(QPoint(0, height()));
    FDropdownMenu->Popup(at.x(), at.y());
    return true;
}

void TsSpeedButton::mousePressEvent(QMouseEvent* AEvent)
{
    // The arrow opens the class library's menu, not a QMenu of Qt's own.
    if (FButtonStyle == tbsDropDown) {
        QStyleOptionToolButton option;
        initStyleOption(&option);
        if (PressOnMenuArrow(this, option, AEvent)) {
            CallEventHandler([this] { CheckMenuDropdown(); });
            AEvent->accept();
            // Returning without the base handler means this press cannot also become a click of
            // the button.
            return;
        }
    }
    QToolButton::mousePressEvent(AEvent);
}

}  // namespace vt::vcl
