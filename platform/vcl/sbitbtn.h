#pragma once
// The skin library's bit button; the skin section it is drawn with is kept for the skin.

#include "platform/vcl/bitbtn.h"

namespace vt::vcl {

class TsBitBtn : public TBitBtn {
    Q_OBJECT
    Q_PROPERTY(QString SkinSection READ SkinSection WRITE SetSkinSection)

public:
    using TBitBtn::TBitBtn;

    QString SkinSection() const { return FSkinSection; }
    void SetSkinSection(const QString& AValue) { FSkinSection = AValue; }

private:
    QString FSkinSection = QStringLiteral("BUTTON");
};

}  // namespace vt::vcl
