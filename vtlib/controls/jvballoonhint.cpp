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
    FLastShown = TShown{AControl, AHeader, AText, AIcon, AVisibleTime};
    ++FShownCount;
    if (!AControl)
        return;
    // Rich text only for the bold header: the texts themselves are escaped, never markup.
    QString html;
    if (!AHeader.isEmpty())
        html = QStringLiteral("<b>") + AHeader.toHtmlEscaped() + QStringLiteral("</b><br>");
    html += AText.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    const QPoint at = AControl->mapToGlobal(QPoint(AControl->width() / 2, AControl->height()));
    QToolTip::showText(at, html, AControl, QRect(), AVisibleTime);
}

void TJvBalloonHint::CancelHint()
{
    QToolTip::hideText();
}

}  // namespace vt
