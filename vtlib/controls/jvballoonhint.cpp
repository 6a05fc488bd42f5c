/*
 * Shows balloons as Qt tool tips. Both public show calls funnel into Show, which records the
 * balloon and counts it before drawing anything, so the record and the count change even when no
 * control is given and nothing appears.
 */
#include "vtlib/controls/jvballoonhint.h"

#include "platform/vcl/component.h"

#include <QToolTip>
#include <QWidget>

namespace vt {

TJvBalloonHint::TJvBalloonHint(QObject* AOwner)
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
}

TJvBalloonHint::~TJvBalloonHint() = default;

void TJvBalloonHint::ShowBalloon(QWidget* AControl, const QString& AHeader, const QString& AText,
                                 TJvIconKind AIcon, int AVisibleTime)
{
    // The balloon points at the middle of the control's bottom edge in screen coordinates; for a
    // 100 x 20 control that is the local point (50, 20). Without a control the point is a default
    // QPoint.
    Show(AControl, AControl ? AControl->mapToGlobal(QPoint(AControl->width() / 2, AControl->height())) : QPoint(),
         AHeader, AText, AIcon, AVisibleTime);
}

void TJvBalloonHint::ActivateHintPos(QWidget* AControl, const QPoint& AAt, const QString& AHeader,
                                     const QString& AText, int AVisibleTime)
{
    Show(AControl, AAt, AHeader, AText, ikNone, AVisibleTime);
}

void TJvBalloonHint::Show(QWidget* AControl, const QPoint& AAt, const QString& AHeader, const QString& AText,
                          TJvIconKind AIcon, int AVisibleTime)
{
    FLastShown = TShown{AControl, AHeader, AText, AIcon, AVisibleTime, AAt};
    ++FShownCount;
    if (!AControl)
        return;
    // Rich text only for the bold header: the texts themselves are escaped, never markup.
    QString html;
    if (!AHeader.isEmpty())
        html = QStringLiteral("<b>") + AHeader.toHtmlEscaped() + QStringLiteral("</b><br>");
    html += AText.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    QToolTip::showText(AAt, html, AControl, QRect(), AVisibleTime);
}

void TJvBalloonHint::CancelHint()
{
    QToolTip::hideText();
}

}  // namespace vt
