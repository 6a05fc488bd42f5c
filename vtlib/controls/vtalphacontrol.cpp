#include "vtlib/controls/vtalphacontrol.h"

#include <QDialog>

#include <chrono>

namespace vt {

namespace {

constexpr quint32 kClickGapMs = 500;

}  // namespace

TsBitBtnVT::TsBitBtnVT(QWidget* AParent) : QPushButton(AParent), TickCount(&TsBitBtnVT::SystemTickCount)
{
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

TsBitBtnVT::~TsBitBtnVT() = default;

quint32 TsBitBtnVT::SystemTickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void TsBitBtnVT::Click()
{
    const quint32 now = TickCount ? TickCount() : SystemTickCount();
    if (quint32(now - LatestClickTime) < kClickGapMs)
        return;
    LatestClickTime = now;
    // The class library's button hands its modal result to the form before its click handler
    // runs; the dialog ends once the handler is done.
    if (OnClick)
        OnClick(this);
    if (FModalResult != 0)
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->done(FModalResult);
}

}  // namespace vt
