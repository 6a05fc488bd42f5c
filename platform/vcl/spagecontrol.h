#pragma once
// The skin library's page control; the skin section it is drawn with is kept for the skin.

#include "platform/vcl/pagecontrol.h"

namespace vt::vcl {

class TsPageControl : public TPageControl {
    Q_OBJECT
    Q_PROPERTY(QString SkinSection READ SkinSection WRITE SetSkinSection)

public:
    using TPageControl::TPageControl;

    QString SkinSection() const { return FSkinSection; }
    void SetSkinSection(const QString& AValue) { FSkinSection = AValue; }

private:
    QString FSkinSection = QStringLiteral("PAGECONTROL");
};

}  // namespace vt::vcl
