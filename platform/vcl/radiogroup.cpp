/*
 * Keeps TRadioGroup's items as radio buttons in a grid layout. Each button's toggled signal
 * records its index in FItemIndex and raises OnClick, so SetItemIndex only checks a button and
 * lets that signal update the state.
 */
#include "platform/vcl/radiogroup.h"

#include "platform/vcl/component.h"
#include "platform/vcl/handleexception.h"

#include <QGridLayout>
#include <QRadioButton>

namespace vt::vcl {

TRadioGroup::TRadioGroup(QWidget* AParent) : QGroupBox(AParent), FLayout(new QGridLayout(this))
{
}

QStringList TRadioGroup::Items() const
{
    QStringList items;
    for (const QRadioButton* button : FButtons)
        items.append(button->text());
    return items;
}

void TRadioGroup::SetItems(const QStringList& AValue)
{
    // With the same count only the texts change, and the checked button and ItemIndex stay.
    if (AValue.size() == FButtons.size()) {
        for (int i = 0; i < FButtons.size(); ++i)
            FButtons[i]->setText(AValue[i]);
        return;
    }
    // Otherwise every button is replaced and none is checked.
    qDeleteAll(FButtons);
    FButtons.clear();
    FItemIndex = -1;
    for (const QString& text : AValue) {
        auto* button = new QRadioButton(text, this);
        SetOwner(button, this);
        const int index = int(FButtons.size());
        connect(button, &QRadioButton::toggled, this, [this, index](bool on) {
            // Only the button turning on counts, and an index that is already current raises no
            // second OnClick.
            if (!on || FItemIndex == index)
                return;
            FItemIndex = index;
            if (OnClick)
                CallEventHandler([this] { OnClick(*this); });
        });
        FButtons.append(button);
    }
    Arrange();
}

void TRadioGroup::SetItemIndex(int AValue)
{
    // Out-of-range values, such as -5 or the item count, clear the selection.
    if (AValue < -1 || AValue >= FButtons.size())
        AValue = -1;
    if (AValue == FItemIndex)
        return;
    if (AValue < 0) {
        // Qt keeps one button of a group checked; take them out of the group to clear them.
        FItemIndex = -1;
        for (QRadioButton* button : FButtons) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
        return;
    }
    // This also fires OnClick, through the toggled handler.
    FButtons[AValue]->setChecked(true);
}

void TRadioGroup::SetColumns(int AValue)
{
    // Held to 1..16, so Arrange never divides by zero; for example, 0 becomes 1.
    FColumns = std::clamp(AValue, 1, 16);
    Arrange();
}

QRadioButton* TRadioGroup::Buttons(int AIndex) const
{
    return AIndex >= 0 && AIndex < FButtons.size() ? FButtons[AIndex] : nullptr;
}

void TRadioGroup::Arrange()
{
    for (QRadioButton* button : FButtons)
        FLayout->removeWidget(button);
    // Filled column by column, as the class library does.
    const int rows = (int(FButtons.size()) + FColumns - 1) / FColumns;
    for (int i = 0; i < FButtons.size(); ++i)
        FLayout->addWidget(FButtons[i], rows ? i % rows : 0, rows ? i / rows : 0);
}

}  // namespace vt::vcl
