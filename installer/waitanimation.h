#pragma once
// The wait panel's animation: a ring of dots whose brightest dot goes round while the window
// waits for the catalogue, so that a long wait does not look like a window that hangs. Still
// (the brightest dot at the top) when it is not running.

#include <QTimer>
#include <QWidget>

namespace vt {

class TWaitAnimation : public QWidget {
    Q_OBJECT
public:
    explicit TWaitAnimation(QWidget* AParent = nullptr);

    // Sets the ring going from where it stands; nothing when it goes already.
    void Start();
    // Stops the ring where it stands.
    void Stop();
    // True while the ring goes.
    bool Running() const { return FTimer.isActive(); }
    // The step the ring is at, 0..Steps-1; one step a frame.
    int Frame() const { return FFrame; }

    static constexpr int Steps = 12;
    static constexpr int FrameMs = 80;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void NextFrame();

    QTimer FTimer;
    int FFrame = 0;
};

}  // namespace vt
