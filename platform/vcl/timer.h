#pragma once
// Delphi's TTimer: fires OnTimer every Interval milliseconds while Enabled. A timer is enabled
// when made; changing Interval or switching it back on starts the wait anew, and a timer with
// Interval 0 never fires.

#include <QObject>
#include <QTimer>
#include <functional>

namespace vt::vcl {

class TTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)

public:
    explicit TTimer(QObject* AOwner = nullptr);

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    int Interval() const { return FInterval; }
    void SetInterval(int AValue);

    std::function<void(TTimer& Sender)> OnTimer;

private:
    void UpdateTimer();
    void Tick();

    bool FEnabled = true;
    int FInterval = 1000;
    QTimer FTimer;
};

}  // namespace vt::vcl
