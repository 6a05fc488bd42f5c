/*
 * Keeps the grid in a guarded pointer and casts it back to the grid type when read.
 */
#include "vtlib/controls/dgeditorgrid.h"

#include "vtlib/controls/vtrxdbgrid.h"

namespace vt {

TVTRXDBGrid* TDGEditorGrid::Grid() const
{
    return qobject_cast<TVTRXDBGrid*>(FGrid.data());
}

void TDGEditorGrid::SetGrid(TVTRXDBGrid* AValue)
{
    FGrid = AValue;
}

}  // namespace vt
