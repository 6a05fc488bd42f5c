#include "platform/vcl/sgauge.h"

namespace vt::vcl {

TsGauge::TsGauge(QWidget* AParent) : QProgressBar(AParent)
{
    setRange(0, 100);
    setValue(0);
    setAlignment(Qt::AlignCenter);
}

void TsGauge::SetProgress(int AValue)
{
    setValue(qBound(minimum(), AValue, maximum()));
}

void TsGauge::SetMinValue(int AValue)
{
    setMinimum(AValue);
}

void TsGauge::SetMaxValue(int AValue)
{
    setMaximum(AValue);
}

void TsGauge::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    update();
}

void TsGauge::SetSuffix(const QString& AValue)
{
    FSuffix = AValue;
    update();
}

QString TsGauge::text() const
{
    // Written here, not through QProgressBar's format: a caption holding "%" stays as it is.
    const QString number = QString::number(value()) + FSuffix;
    return FCaption.isEmpty() ? number : FCaption + u' ' + number;
}

}  // namespace vt::vcl
