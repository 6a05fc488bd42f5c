/*
 * Wraps QCheckBox so that each toggled signal, whether from a click or from SetChecked, runs
 * OnClick through CallEventHandler. An auto-sized box resizes to its size hint whenever the
 * caption or AutoSize is set.
 */
#include "platform/vcl/scheckbox.h"

#include "platform/vcl/handleexception.h"

#include <QEvent>

namespace vt::vcl {

TsCheckBox::TsCheckBox(QWidget* AParent) : QCheckBox(AParent)
{
    connect(this, &QAbstractButton::toggled, this, [this] {
        if (OnClick)
            CallEventHandler([this] { OnClick(*this); });
    });
}

TsCheckBox::TsCheckBox(const QString& ACaption, QWidget* AParent) : TsCheckBox(AParent)
{
    SetCaption(ACaption);
}

void TsCheckBox::SetCaption(const QString& AValue)
{
    setText(AValue);
    if (FAutoSize)
        resize(sizeHint());
}

void TsCheckBox::SetAutoSize(bool AValue)
{
    FAutoSize = AValue;
    if (FAutoSize)
        resize(sizeHint());
}

bool TsCheckBox::event(QEvent* AEvent)
{
    // Returning true marks the tooltip event as handled, so no hint appears while ShowsHint says
    // no.
    if (AEvent->type() == QEvent::ToolTip && !ShowsHint(this))
        return true;
    return QCheckBox::event(AEvent);
}

}  // namespace vt::vcl
