/*
 * Lays a 21-pixel tool button inside the right edge of the masked edit. PlaceButton runs after
 * construction, on each resize and on each ShowButton change. It sizes the button to the height
 * inside the frame and reserves a right text margin so text never runs under it. Clicks reach
 * ButtonClick, and from there OnButtonClick, through CallEventHandler.
 */
#include "platform/vcl/scomboedit.h"

#include "platform/vcl/handleexception.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace vt::vcl {

namespace {

constexpr int kButtonWidth = 21;

}  // namespace

TsComboEdit::TsComboEdit(QWidget* AParent) : TsMaskEdit(AParent), FButton(new QToolButton(this))
{
    FButton->setObjectName(QStringLiteral("Button"));
    FButton->setText(QStringLiteral("…"));
    // NoFocus keeps the focus and caret in the edit when the button is clicked.
    FButton->setFocusPolicy(Qt::NoFocus);
    FButton->setAutoRaise(true);
    FButton->setCursor(Qt::ArrowCursor);
    connect(FButton, &QToolButton::clicked, this, [this] { CallEventHandler([this] { ButtonClick(); }); });
    resize(121, 21);
    PlaceButton();
}

TsComboEdit::~TsComboEdit() = default;

void TsComboEdit::SetShowButton(bool AValue)
{
    FShowButton = AValue;
    PlaceButton();
}

void TsComboEdit::ButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(*this);
}

void TsComboEdit::resizeEvent(QResizeEvent* AEvent)
{
    TsMaskEdit::resizeEvent(AEvent);
    PlaceButton();
}

void TsComboEdit::PlaceButton()
{
    FButton->setVisible(FShowButton);
    if (!FShowButton) {
        // Without the button the reserved right margin is given back to the text.
        setTextMargins(0, 0, 0, 0);
        return;
    }
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // Example: a 121x21 edit with a 1-pixel frame puts the button at x 99, y 1, 21 wide and 19
    // high. std::max keeps the height from going negative on a tiny edit.
    FButton->setGeometry(width() - frame - kButtonWidth, frame, kButtonWidth, std::max(height() - 2 * frame, 0));
    setTextMargins(0, 0, kButtonWidth, 0);
}

}  // namespace vt::vcl
