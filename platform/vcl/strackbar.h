#pragma once
// The skin library's track bar over a horizontal QSlider: Min, Max, Position and the tick
// Frequency, with OnChange and OnMouseUp (after the button is released over it).

#include <QSlider>

#include <functional>

namespace vt::vcl {

class TsTrackBar : public QSlider {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TTrackBar TWinControl TControl")
    Q_PROPERTY(int Min READ minimum WRITE setMinimum)
    Q_PROPERTY(int Max READ maximum WRITE setMaximum)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)
    Q_PROPERTY(int Frequency READ tickInterval WRITE setTickInterval)

public:
    // A bar from 0 to 10 with ticks below it.
    explicit TsTrackBar(QWidget* AParent = nullptr);
    ~TsTrackBar() override;

    int Position() const { return value(); }
    void SetPosition(int AValue) { setValue(AValue); }

    std::function<void(QObject* Sender)> OnChange;
    std::function<void(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseUp;

protected:
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
};

}  // namespace vt::vcl
