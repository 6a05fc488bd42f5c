/*
 * A QLabel that always shows its caption as plain text, with accelerator marks taken out. When
 * auto-sized, it resizes to its text after each change of caption, wrapping, AutoSize or font. A
 * fixed-size, single-line label with an EllipsisPosition elides its text itself when painting, and
 * Qt's tooltip is suppressed when ShowsHint says no.
 */
#include "platform/vcl/slabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace vt::vcl {

TsLabel::TsLabel(QWidget* AParent) : QLabel(AParent)
{
    setTextFormat(Qt::PlainText);
}

TsLabel::TsLabel(const QString& ACaption, QWidget* AParent) : TsLabel(AParent)
{
    SetCaption(ACaption);
}

QString TsLabel::DisplayText(const QString& ACaption)
{
    // A mark makes the next character the accelerator, so "&&" is a plain "&".
    QString shown;
    shown.reserve(ACaption.size());
    for (qsizetype i = 0; i < ACaption.size(); ++i) {
        // For "A&&B&", the first "&" of the pair skips to the second, which is kept. The trailing
        // "&" has nothing after it, so the loop stops, giving "A&B".
        if (ACaption[i] == u'&' && ++i >= ACaption.size())
            break;
        shown += ACaption[i];
    }
    return shown;
}

void TsLabel::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    setText(DisplayText(AValue));
    AdjustBounds();
}

void TsLabel::SetAutoSize(bool AValue)
{
    FAutoSize = AValue;
    AdjustBounds();
}

void TsLabel::SetWordWrap(bool AValue)
{
    setWordWrap(AValue);
    AdjustBounds();
}

void TsLabel::SetEllipsisPosition(int AValue)
{
    FEllipsisPosition = TEllipsisPosition(AValue);
    update();
}

void TsLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    // A wrapping label keeps its width and takes the height its text needs at that width.
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else
        resize(sizeHint());
}

bool TsLabel::event(QEvent* AEvent)
{
    // Swallowing the tooltip event keeps Qt from showing the hint.
    if (AEvent->type() == QEvent::ToolTip && !ShowsHint(this))
        return true;
    if (AEvent->type() == QEvent::FontChange)
        AdjustBounds();
    return QLabel::event(AEvent);
}

void TsLabel::paintEvent(QPaintEvent* AEvent)
{
    // Auto-sized or wrapping labels, and those without an ellipsis, paint as QLabel does.
    if (FAutoSize || FEllipsisPosition == epNone || wordWrap()) {
        QLabel::paintEvent(AEvent);
        return;
    }
    QPainter painter(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // A path ellipsis cuts the middle; any other position cuts the end.
    const Qt::TextElideMode mode = FEllipsisPosition == epPathEllipsis ? Qt::ElideMiddle : Qt::ElideRight;
    const QString shown = fontMetrics().elidedText(text(), mode, r.width());
    style()->drawItemText(&painter, r, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shown, foregroundRole());
}

}  // namespace vt::vcl
