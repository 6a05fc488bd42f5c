/*
 * Wraps QProgressBar under the class library's names and builds its own text from the value,
 * caption and suffix.
 */
#include "platform/vcl/sgauge.h"

#include "platform/vcl/color.h"

#include <QPalette>

namespace vt::vcl {

TsGauge::TsGauge(QWidget* AParent) : QProgressBar(AParent), FForeColor(clDefault)
{
    setRange(0, 100);
    setValue(0);
    setAlignment(Qt::AlignCenter);
}

void TsGauge::SetProgress(int AValue)
{
    // Out-of-range values are clamped: with range 0..100, 150 is stored as 100 and -5 as 0.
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

void TsGauge::SetForeColor(int AValue)
{
    FForeColor = AValue;
    QPalette palette = this->palette();
    const QColor colour = ColorToQColor(AValue);
    // If the converted colour is not valid, the default palette's highlight is restored.
    palette.setColor(QPalette::Highlight, colour.isValid() ? colour : QPalette().color(QPalette::Highlight));
    setPalette(palette);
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
    // With caption "Copying" at 42 the text is "Copying 42%"; with no caption it is "42%".
    return FCaption.isEmpty() ? number : FCaption + u' ' + number;
}

}  // namespace vt::vcl
