#pragma once
// Delphi's TScrollBar: a slider whose Position runs from Min to Max, with OnChange after each
// change of the position.

#include <QScrollBar>

#include <functional>

namespace vt::vcl {

class TScrollBar : public QScrollBar {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TWinControl TControl")
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int Min READ Min WRITE SetMin)
    Q_PROPERTY(int Max READ Max WRITE SetMax)

public:
    // A horizontal bar from 0 to 100.
    explicit TScrollBar(QWidget* AParent = nullptr);

    int Position() const { return value(); }
    // Kept within Min and Max.
    void SetPosition(int AValue) { setValue(AValue); }
    int Min() const { return minimum(); }
    void SetMin(int AValue) { setMinimum(AValue); }
    int Max() const { return maximum(); }
    void SetMax(int AValue) { setMaximum(AValue); }

    std::function<void(TScrollBar& Sender)> OnChange;
};

}  // namespace vt::vcl
