/*
 * Stores the glyph and shows it as the button's icon at the pixmap's own size; a null pixmap
 * clears the icon.
 */
#include "platform/vcl/bitbtn.h"

#include <QIcon>

namespace vt::vcl {

void TBitBtn::SetGlyph(const QPixmap& AValue)
{
    FGlyph = AValue;
    setIcon(AValue.isNull() ? QIcon() : QIcon(AValue));
    if (!AValue.isNull())
        setIconSize(AValue.size());
}

}  // namespace vt::vcl
