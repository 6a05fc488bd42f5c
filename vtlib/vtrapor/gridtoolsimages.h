#pragma once
// The grid tools menu's 32 x 32 pictures, drawn rather than loaded so that the program carries
// no image files of its own for them.

namespace vt {

namespace vcl {
class TImageList;
}

// How many pictures the menu has.
inline constexpr int GridToolsImageCount = 23;

// Fills AList (made 32 x 32, emptied first) with the menu's pictures in index order: 0 save,
// 1 load, 2 design layout, 3 spreadsheet, 4 office spreadsheet, 5 web page, 6 printer,
// 7 customise, 8 full screen, 9 multi-select, 10 XML, 11 chart, 12 new chart, 13 chart preview,
// 14 delete chart, 15 design chart, 16 pie, 17 line, 18 export, 19 import, 20 filter,
// 21 table layout, 22 sum.
void DrawGridToolsImages(vcl::TImageList& AList);

}  // namespace vt
