/*
 * Keeps a status bar's panels as QLabel widgets added to the bar, one per TStatusPanel, in the
 * order held by TStatusPanels. A panel carries its text and fixed width into its label. ShowState
 * shows SimpleText as a Qt status message while SimplePanel is on. Labels are deleted by Clear, or
 * by a panel's destructor only when the panel is still listed, so no label is deleted twice.
 */
#include "platform/vcl/sstatusbar.h"

#include "platform/vcl/controls.h"

#include <QLabel>

#include <utility>

namespace vt::vcl {

TStatusPanel::TStatusPanel(QObject* AParent, QLabel* ALabel) : QObject(AParent), FLabel(ALabel)
{
    // Applies the default width of 50 to the new label.
    FLabel->setFixedWidth(FWidth);
}

TStatusPanel::~TStatusPanel()
{
    // Once the panels are going they no longer answer as such, and keep no list to leave.
    if (auto* panels = qobject_cast<TStatusPanels*>(parent()); panels && panels->FItems.removeOne(this))
        delete FLabel;
}

void TStatusPanel::SetText(const QString& AValue)
{
    FText = AValue;
    FLabel->setText(AValue);
}

void TStatusPanel::SetWidth(int AValue)
{
    // Negative widths become 0.
    FWidth = std::max(AValue, 0);
    FLabel->setFixedWidth(FWidth);
}

TStatusPanels::TStatusPanels(TsStatusBar* ABar) : QObject(ABar), FBar(ABar)
{
}

TStatusPanel* TStatusPanels::Add()
{
    auto* label = new QLabel(FBar);
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // After each added panel, ShowState reapplies the message for the current SimplePanel setting.
    FBar->addWidget(label);
    auto* panel = new TStatusPanel(this, label);
    FItems.append(panel);
    FBar->ShowState();
    return panel;
}

TStatusPanel* TStatusPanels::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < FItems.size() ? FItems[AIndex] : nullptr;
}

void TStatusPanels::Clear()
{
    // The list is emptied before the panels are deleted, so each destructor finds itself unlisted
    // and leaves its label alone.
    for (TStatusPanel* panel : std::exchange(FItems, {})) {
        delete panel->FLabel;
        delete panel;
    }
}

TsStatusBar::TsStatusBar(QWidget* AParent) : QStatusBar(AParent), FPanels(new TStatusPanels(this))
{
    setSizeGripEnabled(false);
    // The bar starts docked at the bottom of its parent.
    SetAlign(this, alBottom);
}

void TsStatusBar::SetSimpleText(const QString& AValue)
{
    FSimpleText = AValue;
    ShowState();
}

void TsStatusBar::SetSimplePanel(bool AValue)
{
    FSimplePanel = AValue;
    ShowState();
}

void TsStatusBar::ShowState()
{
    // Qt's message hides the panels while it is shown, as the simple panel does.
    if (FSimplePanel)
        showMessage(FSimpleText);
    else
        clearMessage();
}

}  // namespace vt::vcl
