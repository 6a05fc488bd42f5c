#pragma once
// Delphi's TBitBtn: a button with a glyph beside its caption.

#include "platform/vcl/button.h"

#include <QPixmap>

namespace vt::vcl {

class TBitBtn : public TButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)

public:
    using TButton::TButton;

    QPixmap Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& AValue);

private:
    QPixmap FGlyph;
};

}  // namespace vt::vcl
