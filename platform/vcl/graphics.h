#pragma once
// Delphi's font styles.

#include <QFlags>

namespace vt::vcl {

// Delphi's TFontStyle; the set TFontStyles holds bit n for style n.
enum TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)

}  // namespace vt::vcl

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::vcl::TFontStyles)
