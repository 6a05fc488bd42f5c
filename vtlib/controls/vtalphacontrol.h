#pragma once
// The framework's bit button: a double click or a bouncing key must not run a button's work
// twice (save a record twice, close a dialog and act on the window beneath it), so a click that
// comes less than 500 ms after the last accepted one is dropped.

#include <QPushButton>
#include <QString>
#include <functional>

namespace vt {

class TsBitBtnVT : public QPushButton {
    Q_OBJECT
public:
    // The button's events and settings as the class library names them.
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TsBitBtnVT(QWidget* AParent = nullptr);
    ~TsBitBtnVT() override;

    // Milliseconds of the tick count at the last accepted click; 0 at creation.
    quint32 LatestClickTime = 0;
    // The tick count the button reads: the system's monotonic milliseconds, cut to 32 bits as
    // Windows' tick count is. Tests put a clock of their own here.
    std::function<quint32()> TickCount;
    // Runs on every accepted click, after the form has taken the modal result.
    TNotifyEvent OnClick;

    // The result the button gives its dialog when clicked; 0 (none) keeps the dialog open.
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int AValue) { FModalResult = AValue; }

    // The click (mouse, Space, Enter as default button, click()): dropped when less than 500 ms
    // (unsigned difference, so a wrap of the counter is harmless) have passed since
    // LatestClickTime; otherwise remembers the time, then gives the dialog the modal result and
    // runs OnClick.
    virtual void Click();

    // The system's monotonic milliseconds as a 32-bit tick count.
    static quint32 SystemTickCount();

private:
    int FModalResult = 0;
};

}  // namespace vt
