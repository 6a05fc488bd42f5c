/*
 * TPicture owns a clone of the graphic it is handed and reports each change through one callback.
 * TImage sets that callback to update(), so giving its picture a new graphic leads to a repaint.
 * paintEvent asks DestRect where to draw, and DestRect derives that rectangle from the graphic's
 * size, the control's size and the Center, Stretch and Proportional flags. The registration block
 * exposes both classes, and the picture and graphic properties, to the RTTI layer.
 */
#include "platform/vcl/image.h"

#include "platform/rtl/ownerkept.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/graphic.h"

#include <QPainter>

namespace vt::vcl {

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::SetGraphic(const TGraphic* AGraphic)
{
    // Clone gives a copy of the same class, so the caller keeps its own graphic; assigning the
    // unique_ptr destroys the previous copy.
    FGraphic = AGraphic ? AGraphic->Clone() : nullptr;
    // The copy is the picture's own: nobody else frees it, and replacing it frees the old one.
    KeepForOwner(FGraphic.get());
    if (FOnChange)
        FOnChange();
}

TImage::TImage(QWidget* AParent) : QWidget(AParent)
{
    // The lambda captures this, which is safe to hold because FPicture is a member and cannot
    // outlive the image.
    FPicture.SetOnChange([this] { update(); });
    // The picture is a part of the image.
    KeepForOwner(&FPicture);
}

TImage::~TImage() = default;

void TImage::SetCenter(bool AValue)
{
    FCenter = AValue;
    update();
}

void TImage::SetProportional(bool AValue)
{
    FProportional = AValue;
    update();
}

void TImage::SetStretch(bool AValue)
{
    FStretch = AValue;
    update();
}

QRect TImage::DestRect() const
{
    const TGraphic* graphic = FPicture.Graphic();
    if (!graphic || graphic->Empty())
        return QRect();
    int w = graphic->Width();
    int h = graphic->Height();
    const int cw = width();
    const int ch = height();
    // Example with Proportional only: a 400x200 graphic in a 100x100 control overflows, ratio is
    // 2, 100 / 2 = 50 <= 100, so the rectangle is 100x50. A 50x40 graphic in the same control fits
    // and keeps its own size unless Stretch is set.
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        if (FProportional && w > 0 && h > 0) {
            // The class library's rule: fit the width first, then the height if it still overflows.
            const double ratio = double(w) / h;
            if (cw / ratio <= ch) {
                w = cw;
                h = int(cw / ratio);
            } else {
                h = ch;
                w = int(ch * ratio);
            }
        } else {
            // Reached without Proportional, or with a side of zero that gives no usable ratio: the
            // graphic fills the whole control.
            w = cw;
            h = ch;
        }
    }
    QRect rect(0, 0, w, h);
    // The difference may be negative, so a graphic larger than the control is cropped about
    // equally on both sides.
    if (FCenter)
        rect.moveTo((cw - w) / 2, (ch - h) / 2);
    return rect;
}

void TImage::paintEvent(QPaintEvent*)
{
    if (const TGraphic* graphic = FPicture.Graphic(); graphic && !graphic->Empty()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(DestRect(), graphic->Image());
    }
}

}  // namespace vt::vcl

VT_RTTI_REGISTRATION(vcl_image)
{
    using namespace vt::vcl;
    using vt::rtti::Class;
    Class<TPicture>(r, "TPicture", "Graphics")
        .Property("Graphic", &TPicture::Graphic, [](TPicture& APicture, TGraphic* AGraphic) { APicture.SetGraphic(AGraphic); }).AcceptsNil();
    Class<TImage>(r, "TImage", "ExtCtrls").Property("Picture", &TImage::Picture);
}
