/*
 * Keeps a TBoundLabel beside a line edit. The label is a sibling in the edit's parent, not its
 * child. So the edit places it from its own geometry when it moves, resizes or changes parent, and
 * when the caption changes. event() copies the edit's visibility and enabled state to the label.
 * The destructor deletes the label, which would otherwise stay with the parent.
 */
#include "platform/vcl/labelededit.h"

#include "platform/vcl/component.h"
#include "platform/vcl/slabel.h"

#include <QEvent>

namespace vt::vcl {

TBoundLabel::TBoundLabel(QWidget* AParent) : QLabel(AParent)
{
    // With plain text, markup in a caption is shown as characters.
    setTextFormat(Qt::PlainText);
}

void TBoundLabel::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    setText(TsLabel::DisplayText(AValue));
    // The label is sized to the new text before captionChanged makes the edit place it by its size
    // hint.
    adjustSize();
    emit captionChanged();
}

TLabeledEdit::TLabeledEdit(QWidget* AParent) : QLineEdit(AParent), FLabel(new TBoundLabel(AParent))
{
    SetOwner(FLabel, this);
    FLabel->setBuddy(this);
    connect(FLabel, &TBoundLabel::captionChanged, this, &TLabeledEdit::PlaceLabel);
    PlaceLabel();
}

TLabeledEdit::~TLabeledEdit()
{
    // FLabel is a QPointer, so a label already deleted gives null here.
    delete FLabel.data();
}

void TLabeledEdit::SetLabelPosition(int AValue)
{
    FLabelPosition = TLabelPosition(AValue);
    PlaceLabel();
}

void TLabeledEdit::SetLabelSpacing(int AValue)
{
    FLabelSpacing = AValue;
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel()
{
    if (!FLabel)
        return;
    const QSize size = FLabel->sizeHint();
    QPoint at;
    switch (FLabelPosition) {
    case lpAbove:
        // Example: edit at y 50, label 20 high, spacing 3: the label's top is 50 − 20 − 3 = 27.
        at = QPoint(x(), y() - size.height() - FLabelSpacing);
        break;
    case lpBelow:
        at = QPoint(x(), y() + height() + FLabelSpacing);
        break;
    case lpLeft:
        // Left and right positions centre the label vertically. For an edit 24 high and a label 16
        // high, the offset is (24 − 16) / 2 = 4.
        at = QPoint(x() - size.width() - FLabelSpacing, y() + (height() - size.height()) / 2);
        break;
    case lpRight:
        at = QPoint(x() + width() + FLabelSpacing, y() + (height() - size.height()) / 2);
        break;
    }
    FLabel->setGeometry(QRect(at, size));
}

bool TLabeledEdit::event(QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        PlaceLabel();
        break;
    case QEvent::ParentChange:
        if (FLabel) {
            FLabel->setParent(parentWidget());
            // isHidden reports only the edit's own hidden flag, so the label copies whether the
            // edit was explicitly hidden.
            FLabel->setVisible(!isHidden());
            PlaceLabel();
        }
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (FLabel)
            FLabel->setVisible(AEvent->type() == QEvent::ShowToParent);
        break;
    case QEvent::EnabledChange:
        if (FLabel)
            FLabel->setEnabled(isEnabled());
        break;
    default:
        break;
    }
    return QLineEdit::event(AEvent);
}

}  // namespace vt::vcl
