/*
 * Keeps skinned panels current: each panel repaints when the shared notifier sends skinChanged or
 * when its skin section really changes, and Paint goes through the overridable OurPaint.
 */
#include "platform/vcl/spanel.h"

#include "platform/vcl/sskinmanager.h"

namespace vt::vcl {

TsPanel::TsPanel(QWidget* AParent) : TPanel(AParent)
{
    connect(TsSkinManager::Notifier(), &TsSkinManagerNotifier::skinChanged, this,
            qOverload<>(&QWidget::update));
}

void TsPanel::SetSkinSection(const QString& AValue)
{
    if (AValue == FSkinSection)
        return;
    FSkinSection = AValue;
    update();
}

void TsPanel::Paint(QPainter& ACanvas)
{
    OurPaint(ACanvas);
}

void TsPanel::OurPaint(QPainter& ACanvas)
{
    TPanel::Paint(ACanvas);
}

}  // namespace vt::vcl
