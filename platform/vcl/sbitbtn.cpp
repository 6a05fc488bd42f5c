/*
 * Feeds TsBitBtn's icon from an image list and its state from a linked action. Setting Images,
 * ImageIndex or an action, and any change they signal, ends in ShowImage, which shows the list's
 * bitmap or falls back to the button's Glyph.
 */
#include "platform/vcl/sbitbtn.h"

#include "platform/vcl/actionlist.h"  // before action.h, whose inline members need it
#include "platform/vcl/action.h"
#include "platform/vcl/imagelist.h"

#include <QIcon>

namespace vt::vcl {

TsBitBtn::~TsBitBtn()
{
    disconnect(FImagesChanged);
}

TImageList* TsBitBtn::Images() const
{
    return FImages;
}

TAction* TsBitBtn::Action() const
{
    return FAction;
}

void TsBitBtn::SetImages(TImageList* AValue)
{
    if (AValue == FImages)
        return;
    // Only the current list's changes may repaint the button, so the old connection goes first.
    disconnect(FImagesChanged);
    FImages = AValue;
    if (AValue)
        FImagesChanged = connect(AValue, &TImageList::changed, this, [this] { ShowImage(); });
    ShowImage();
}

QObject* TsBitBtn::ImagesObject() const
{
    return FImages;
}

void TsBitBtn::SetImagesObject(QObject* AValue)
{
    SetImages(qobject_cast<TImageList*>(AValue));
}

void TsBitBtn::SetImageIndex(int AValue)
{
    FImageIndex = AValue;
    ShowImage();
}

void TsBitBtn::SetAction(TAction* AValue)
{
    if (AValue == FAction)
        return;
    // Every connection from the old action to this button is cut before the new action is linked.
    if (FAction)
        disconnect(FAction, nullptr, this, nullptr);
    FAction = AValue;
    if (!AValue)
        return;
    const auto changed = [this] {
        // FAction is a QPointer and may already be null when the signal arrives.
        if (FAction)
            ActionChange(false);
    };
    connect(AValue, &QAction::changed, this, changed);
    connect(AValue, &TAction::imageIndexChanged, this, changed);
    ActionChange(false);
}

QObject* TsBitBtn::ActionObject() const
{
    return FAction;
}

void TsBitBtn::SetActionObject(QObject* AValue)
{
    SetAction(qobject_cast<TAction*>(AValue));
}

void TsBitBtn::ActionChange(bool CheckDefaults)
{
    if (!FAction)
        return;
    if (!CheckDefaults || Caption().isEmpty())
        SetCaption(FAction->Caption());
    if (!CheckDefaults || toolTip().isEmpty())
        setToolTip(FAction->Hint());
    // With CheckDefaults the action can only disable an enabled button, never enable a disabled
    // one.
    if (!CheckDefaults || isEnabled())
        setEnabled(FAction->isEnabled());
    // A button without a parent is a window of its own: the action must not show it.
    if (!FAction->isVisible())
        hide();
    else if (!CheckDefaults && parentWidget() && isHidden())
        show();
    if (!CheckDefaults || FImageIndex == -1)
        FImageIndex = FAction->ImageIndex();
    // The action list's images replace any Images set on the button.
    if (TActionList* list = FAction->ActionList(); list && list->Images())
        SetImages(list->Images());
    ShowImage();
}

void TsBitBtn::Clicked()
{
    // Decided before the base class runs OnClick; FAction is checked again because the link may be
    // gone by then.
    const bool runAction = !OnClick && FAction;
    TBitBtn::Clicked();
    if (runAction && FAction)
        FAction->Execute();
}

void TsBitBtn::ShowImage()
{
    const QPixmap image = FImages ? FImages->GetBitmap(FImageIndex) : QPixmap();
    // With no list, or no bitmap at ImageIndex, the button's Glyph is put back.
    if (image.isNull()) {
        SetGlyph(Glyph());
        return;
    }
    setIcon(QIcon(image));
    // The icon keeps the bitmap's own size.
    setIconSize(image.size());
}

}  // namespace vt::vcl
