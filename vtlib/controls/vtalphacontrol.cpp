/*
 * Drops a click that arrives less than 500 ms after the last accepted one, timed by a replaceable
 * millisecond clock. It also keeps the button's own image list and image index when a linked
 * action changes.
 */
#include "vtlib/controls/vtalphacontrol.h"

#include "platform/vcl/imagelist.h"

#include <QPointer>

#include <chrono>

namespace vt {

namespace {

constexpr quint32 kClickGapMs = 500;

}  // namespace

TsBitBtnVT::TsBitBtnVT(QWidget* AParent) : vcl::TsBitBtn(AParent), TickCount(&TsBitBtnVT::SystemTickCount)
{
}

TsBitBtnVT::~TsBitBtnVT() = default;

quint32 TsBitBtnVT::SystemTickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void TsBitBtnVT::Clicked()
{
    // With no clock assigned, the system tick count is read.
    const quint32 now = TickCount ? TickCount() : SystemTickCount();
    // The subtraction is unsigned, so a wrapped counter still gives the true gap. For example,
    // last 4294967040 and now 256 gives 512, so the click is accepted.
    if (quint32(now - LatestClickTime) < kClickGapMs)
        return;
    LatestClickTime = now;
    vcl::TsBitBtn::Clicked();
}

void TsBitBtnVT::ActionChange(bool CheckDefaults)
{
    // The images are read before the base handler, which may replace them from the action, and are
    // put back afterwards.
    const QPointer<vcl::TImageList> images = Images();
    const int imageIndex = ImageIndex();
    vcl::TsBitBtn::ActionChange(CheckDefaults);
    SetImages(images);
    SetImageIndex(imageIndex);
}

}  // namespace vt
