#pragma once
// The data grid's enumerations: its popup menu kinds, its options, the footer's operations and
// the kinds of its related grids.

#include <QFlags>

namespace vt {

// How much of the shared grid popup menu a grid offers (gptExcel: the reduced menu).
enum TVtGridPopupMenuType { gptFullMenu, gptExcel };

// The grid's options; Export_Graphics makes the shared popup offer the chart report.
enum TVtOption { Export_Graphics = 0x1 };
Q_DECLARE_FLAGS(TVtOptions, TVtOption)

// The footer's operation of a column: none, sum, average, count, largest, smallest.
enum TMathType { mtnone, mttoplami, mtortlamasi, mtsayisi, mtmax, mtmin };

// What a related grid of a grid is.
enum TVTDBGridDGType { dgtDetail, dgtSubTotal, dgtHeader };

}  // namespace vt

Q_DECLARE_OPERATORS_FOR_FLAGS(vt::TVtOptions)
