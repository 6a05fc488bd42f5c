#pragma once
// Where a piece of script text came from: module (0 the script itself, then each included file in
// the order it was read), 1-based row and column, and the 0-based character offset in its module.

#include <QtGlobal>

namespace vt::script {

struct SrcPos {
    qint32 Pos = 0;
    qint32 Row = 0;
    qint32 Col = 0;
    qint32 Module = 0;
};

}  // namespace vt::script
