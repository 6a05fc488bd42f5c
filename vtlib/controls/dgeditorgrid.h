#pragma once
// What each in-cell editor of the data grid keeps of its grid: a reference that reads nullptr
// once the grid is gone (the check box may outlive it).

#include <QPointer>

namespace vt {

class TVTRXDBGrid;

class TDGEditorGrid {
public:
    // The grid the editor serves, or nullptr.
    TVTRXDBGrid* Grid() const;
    void SetGrid(TVTRXDBGrid* AValue);

private:
    QPointer<QObject> FGrid;
};

}  // namespace vt
