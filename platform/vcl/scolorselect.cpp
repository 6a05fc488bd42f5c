/*
 * Drives the colour button. The constructor and SetColorValue redraw a swatch icon from
 * FColorValue. Click runs the colour dialog first and only then the inherited click handling.
 */
#include "platform/vcl/scolorselect.h"

#include "platform/vcl/colordialog.h"

#include <QPainter>
#include <QPixmap>

namespace vt::vcl {

TsColorSelect::TsColorSelect(QWidget* AParent) : TsSpeedButton(AParent)
{
    setIconSize(QSize(22, 14));
    ShowSwatch();
}

void TsColorSelect::Click()
{
    // The dialog finishes before TsSpeedButton::Click runs, so code reached from the inherited
    // Click already sees a newly chosen ColorValue.
    ChooseColor();
    TsSpeedButton::Click();
}

void TsColorSelect::SetColorValue(int AValue)
{
    FColorValue = AValue;
    ShowSwatch();
}

bool TsColorSelect::ChooseColor()
{
    TColorDialog dialog;
    dialog.SetColor(FColorValue);
    if (!dialog.Execute())
        return false;
    SetColorValue(dialog.Color());
    if (OnChange)
        OnChange(this);
    return true;
}

void TsColorSelect::ShowSwatch()
{
    QPixmap swatch(iconSize());
    const QColor color = ColorToQColor(FColorValue, &palette());
    // A colour that ColorToQColor cannot map gives an invalid QColor, and the swatch is then
    // transparent inside its dark outline.
    swatch.fill(color.isValid() ? color : QColor(Qt::transparent));
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::Dark));
    // The adjustment keeps the outline inside the pixmap: a 22x14 swatch is outlined from 0,0 to
    // 21,13.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
    ApplyStyle();
}

}  // namespace vt::vcl
