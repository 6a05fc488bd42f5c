#include "installer/e2e/seenbyuser.h"

#include "platform/vcl/slabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyle>
#include <QWidget>

namespace vt::e2e {

namespace {

// The scroll box whose content AChild is, when AParent is that box's viewport.
bool IsScrolledContent(const QWidget* AChild, const QWidget* AParent)
{
    const auto* box = AParent ? qobject_cast<const QAbstractScrollArea*>(AParent->parentWidget()) : nullptr;
    return box && box->viewport() == AParent && AChild->parentWidget() == AParent;
}

bool InsideItsParents(const QWidget* AControl)
{
    for (const QWidget* w = AControl; !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent || parent->isHidden())
            return false;
        const QRect box = w->geometry();
        if (IsScrolledContent(w, parent)) {
            if (box.left() < 0 || box.right() >= parent->width())
                return false;
            continue;
        }
        if (!parent->rect().contains(box))
            return false;
    }
    return true;
}

// A label's text, laid out as the label lays it out, within the label's box. A label that shows
// "..." where its text does not fit was made so on purpose.
bool LabelTextFits(const QLabel* ALabel)
{
    if (ALabel->text().isEmpty() || ALabel->textFormat() == Qt::RichText)
        return true;
    if (const auto* label = qobject_cast<const vcl::TsLabel*>(ALabel); label && label->EllipsisPosition() != 0)
        return true;
    const QRect room = ALabel->contentsRect().adjusted(ALabel->margin(), ALabel->margin(), -ALabel->margin(),
                                                       -ALabel->margin());
    const int flags = int(ALabel->alignment()) | (ALabel->wordWrap() ? int(Qt::TextWordWrap) : 0);
    return room.contains(ALabel->fontMetrics().boundingRect(room, flags, ALabel->text()));
}

// A button's caption within the room its style gives the caption (beside the mark of a check
// box, inside the frame of a push button, less its picture).
bool ButtonTextFits(const QAbstractButton* AButton)
{
    if (AButton->text().isEmpty())
        return true;
    QStyleOptionButton option;
    option.initFrom(AButton);
    option.text = AButton->text();
    const bool marked = qobject_cast<const QCheckBox*>(AButton) || qobject_cast<const QRadioButton*>(AButton);
    QRect room = AButton->style()->subElementRect(
        marked ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, AButton);
    if (!marked && !AButton->icon().isNull())
        room.setLeft(room.left() + AButton->iconSize().width() + 4);
    const QRect need = AButton->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextShowMnemonic,
                                                           AButton->text());
    return room.contains(need);
}

}  // namespace

bool SeenByUser(const QWidget* AControl)
{
    if (!AControl || AControl->isHidden() || AControl->width() <= 0 || AControl->height() <= 0)
        return false;
    if (!InsideItsParents(AControl))
        return false;
    if (const auto* label = qobject_cast<const QLabel*>(AControl))
        return LabelTextFits(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(AControl))
        return ButtonTextFits(button);
    return true;
}

}  // namespace vt::e2e
