#include "platform/vcl/image.h"

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/graphic.h"

#include <QPainter>

namespace vt::vcl {

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::SetGraphic(const TGraphic* AGraphic)
{
    FGraphic = AGraphic ? AGraphic->Clone() : nullptr;
    if (FOnChange)
        FOnChange();
}

TImage::TImage(QWidget* AParent) : QWidget(AParent)
{
    FPicture.SetOnChange([this] { update(); });
}

TImage::~TImage() = default;

void TImage::paintEvent(QPaintEvent*)
{
    if (const TGraphic* graphic = FPicture.Graphic(); graphic && !graphic->Empty()) {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), graphic->Image());
    }
}

}  // namespace vt::vcl

VT_RTTI_REGISTRATION(vcl_image)
{
    using namespace vt::vcl;
    using vt::rtti::Class;
    Class<TPicture>(r, "TPicture", "Graphics")
        .Property("Graphic", &TPicture::Graphic, [](TPicture& APicture, TGraphic* AGraphic) { APicture.SetGraphic(AGraphic); });
    Class<TImage>(r, "TImage", "ExtCtrls").Property("Picture", &TImage::Picture);
}
