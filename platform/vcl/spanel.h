#pragma once
// The skin library's panel. It paints through OurPaint, the step a skinned control draws itself
// in, which subclasses extend (the form header paints its gradient and title there), and it
// repaints when the skin changes.

#include "platform/vcl/panel.h"

namespace vt::vcl {

class TsPanel : public TPanel {
    Q_OBJECT
    Q_PROPERTY(QString SkinSection READ SkinSection WRITE SetSkinSection)

public:
    explicit TsPanel(QWidget* AParent = nullptr);

    QString SkinSection() const { return FSkinSection; }
    void SetSkinSection(const QString& AValue);

protected:
    void Paint(QPainter& ACanvas) override;
    // Paints the panel; an override calls it first and paints over it.
    virtual void OurPaint(QPainter& ACanvas);

private:
    QString FSkinSection = QStringLiteral("PANEL");
};

}  // namespace vt::vcl
