/*
 * Paints one picture of the image list at the widget's top-left corner through TImageList::Draw,
 * greyed as the list draws it when the widget is disabled. Any change of index, list or the list's
 * pictures repaints, and Transparent only switches the background fill.
 */
#include "platform/vcl/simage.h"

#include <QPainter>

namespace vt::vcl {

TsImage::TsImage(QWidget* AParent) : QWidget(AParent)
{
    SetTransparent(true);
}

void TsImage::SetImages(TImageList* AValue)
{
    if (FImages == AValue)
        return;
    // The old list's link goes first, so a list no longer shown cannot trigger repaints.
    disconnect(FChangeLink);
    FImages = AValue;
    if (AValue)
        FChangeLink = connect(AValue, &TImageList::changed, this, qOverload<>(&QWidget::update));
    update();
}

void TsImage::SetImageIndex(int AValue)
{
    if (FImageIndex == AValue)
        return;
    FImageIndex = AValue;
    update();
}

void TsImage::SetTransparent(bool AValue)
{
    FTransparent = AValue;
    setAutoFillBackground(!AValue);
    update();
}

void TsImage::paintEvent(QPaintEvent*)
{
    if (!FImages)
        return;
    QPainter painter(this);
    FImages->Draw(painter, 0, 0, FImageIndex, isEnabled());
}

}  // namespace vt::vcl
