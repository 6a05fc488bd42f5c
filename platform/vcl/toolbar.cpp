/*
 * Lays out tool buttons left to right in FButtons order, holding them as guarded pointers. A
 * button joins through InsertButton, from its own constructor or from a ChildAdded event, and
 * leaves on ChildRemoved. Every change to a property, the image list, a button's visibility, the
 * font or the style ends in Arrange. Arrange first sets each button's icon and caption style and
 * finds the shared height, then places the visible buttons. FArranging stops Arrange from running
 * again while it resizes.
 */
#include "platform/vcl/toolbar.h"

#include "platform/vcl/imagelist.h"
#include "platform/vcl/toolbutton.h"

#include <QChildEvent>
#include <QEvent>
#include <QIcon>

namespace vt::vcl {

namespace {

// The width of a separator or divider.
constexpr int kSeparatorWidth = 8;

// Tells the bar when one of its buttons is shown or hidden, which Qt tells only the button.
class TButtonWatch : public QObject {
public:
    explicit TButtonWatch(TToolBar* ABar) : QObject(ABar), FBar(ABar) {}

    // Only the two visibility events reach the bar; every event still passes on to the watched
    // button, since nothing is filtered out.
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::ShowToParent || AEvent->type() == QEvent::HideToParent)
            FBar->ButtonChanged();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    TToolBar* FBar;
};

}  // namespace

TToolBar::TToolBar(QWidget* AParent) : QWidget(AParent)
{
    // The bar owns this single filter as a child, and InsertButton finds it again by type among
    // the direct children.
    new TButtonWatch(this);
    resize(150, 29);
}

TToolBar::~TToolBar() = default;

void TToolBar::SetAutoSize(bool AValue)
{
    FAutoSize = AValue;
    Arrange();
}

void TToolBar::SetShowCaptions(bool AValue)
{
    FShowCaptions = AValue;
    Arrange();
}

void TToolBar::SetButtonHeight(int AValue)
{
    FButtonHeight = AValue;
    Arrange();
}

void TToolBar::SetImages(TImageList* AValue)
{
    // Cutting the old list's connections keeps its changed signal from rearranging a bar that no
    // longer uses it.
    if (FImages)
        disconnect(FImages, nullptr, this, nullptr);
    FImages = AValue;
    if (FImages)
        connect(FImages, &TImageList::changed, this, &TToolBar::ButtonChanged);
    Arrange();
}

TToolButton* TToolBar::Buttons(int AIndex) const
{
    return AIndex >= 0 && AIndex < FButtons.size() ? FButtons.at(AIndex).data() : nullptr;
}

void TToolBar::ButtonChanged()
{
    Arrange();
}

void TToolBar::InsertButton(TToolButton* AButton)
{
    // A button reported twice, from its constructor and again from ChildAdded, is added only once.
    for (const QPointer<TToolButton>& b : std::as_const(FButtons))
        if (b == AButton)
            return;
    FButtons.append(AButton);
    AButton->installEventFilter(findChild<TButtonWatch*>(QString(), Qt::FindDirectChildrenOnly));
    Arrange();
}

bool TToolBar::event(QEvent* AEvent)
{
    switch (AEvent->type()) {
    case QEvent::ChildAdded:
        // A button made with the bar as its parent joins from its own constructor, when it is
        // whole; this one is a button moved onto the bar.
        if (auto* button = qobject_cast<TToolButton*>(static_cast<QChildEvent*>(AEvent)->child()))
            InsertButton(button);
        break;
    case QEvent::ChildRemoved: {
        QObject* child = static_cast<QChildEvent*>(AEvent)->child();
        // Entries already null are swept here as well, so ButtonCount stops counting buttons that
        // were destroyed.
        FButtons.removeIf([child](const QPointer<TToolButton>& b) { return !b || b == child; });
        Arrange();
        break;
    }
    case QEvent::FontChange:
    case QEvent::StyleChange:
        Arrange();
        break;
    default:
        break;
    }
    return QWidget::event(AEvent);
}

void TToolBar::Arrange()
{
    if (FArranging)
        return;
    FArranging = true;
    const auto isSeparator = [](const TToolButton* b) { return b->Style() == tbsSeparator || b->Style() == tbsDivider; };
    int height = FButtonHeight;
    for (const QPointer<TToolButton>& button : std::as_const(FButtons)) {
        if (!button)
            continue;
        // With Images set, a button with ImageIndex 2 shows picture 2; separators, and every
        // button on a bar without Images, get an empty icon.
        const QPixmap image = FImages && !isSeparator(button) ? FImages->GetBitmap(button->ImageIndex()) : QPixmap();
        button->setIcon(image.isNull() ? QIcon() : QIcon(image));
        button->setToolButtonStyle(FShowCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        // The height is the larger of ButtonHeight and the tallest hint of a visible,
        // non-separator button. For example, ButtonHeight 22 with hints of 20 and 26 gives 26 for
        // every button, separators included.
        if (!button->isHidden() && !isSeparator(button))
            height = qMax(height, button->sizeHint().height());
    }
    int x = 0;
    for (const QPointer<TToolButton>& button : std::as_const(FButtons)) {
        if (!button || button->isHidden())
            continue;
        // Buttons 40 and 30 wide around a separator stand at x 0, 40 and 48, and AutoSize makes
        // the bar 78 wide.
        const int width = isSeparator(button) ? kSeparatorWidth : button->sizeHint().width();
        button->setGeometry(x, 0, width, height);
        x += width;
    }
    if (FAutoSize)
        resize(x, height);
    FArranging = false;
}

TsToolBar::TsToolBar(QWidget* AParent) : TToolBar(AParent) {}

}  // namespace vt::vcl
