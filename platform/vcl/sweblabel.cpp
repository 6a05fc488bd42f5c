#include "platform/vcl/sweblabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace vt::vcl {

namespace {

TWebLabelOpener& Opener()
{
    static TWebLabelOpener opener;
    return opener;
}

}  // namespace

TsWebLabel::TsWebLabel(QWidget* AParent) : TsLabel(AParent) {}

TsWebLabel::TsWebLabel(const QString& ACaption, QWidget* AParent) : TsLabel(ACaption, AParent) {}

void TsWebLabel::SetURL(const QString& AValue)
{
    FURL = AValue;
    // The hand tells the user that the text leads somewhere; without an address it does not.
    if (FURL.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

void TsWebLabel::Open()
{
    if (FURL.isEmpty())
        return;
    if (const TWebLabelOpener opener = Opener())
        opener(FURL);
    else
        QDesktopServices::openUrl(QUrl(FURL));
}

TWebLabelOpener TsWebLabel::SetOpener(TWebLabelOpener AOpener)
{
    TWebLabelOpener before = std::move(Opener());
    Opener() = std::move(AOpener);
    return before;
}

void TsWebLabel::mousePressEvent(QMouseEvent* AEvent)
{
    FPressed = AEvent->button() == Qt::LeftButton;
    TsLabel::mousePressEvent(AEvent);
}

void TsWebLabel::mouseReleaseEvent(QMouseEvent* AEvent)
{
    // A click is a press and a release on the label: letting go elsewhere opens nothing.
    const bool click = FPressed && AEvent->button() == Qt::LeftButton
                       && rect().contains(AEvent->position().toPoint());
    FPressed = false;
    TsLabel::mouseReleaseEvent(AEvent);
    if (click)
        Open();
}

}  // namespace vt::vcl
