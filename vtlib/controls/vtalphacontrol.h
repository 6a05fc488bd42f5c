#pragma once
// The framework's bit button: a double click or a bouncing key must not run a button's work
// twice (save a record twice, close a dialog and act on the window beneath it), so a click that
// comes less than 500 ms after the last accepted one is dropped. A linked action does not take
// its image list and image index from it: the button keeps its own.

#include "platform/vcl/sbitbtn.h"

#include <functional>

namespace vt {

class TsBitBtnVT : public vcl::TsBitBtn {
    Q_OBJECT
public:
    explicit TsBitBtnVT(QWidget* AParent = nullptr);
    ~TsBitBtnVT() override;

    // Milliseconds of the tick count at the last accepted click; 0 at creation.
    quint32 LatestClickTime = 0;
    // The tick count the button reads: the system's monotonic milliseconds, cut to 32 bits as
    // Windows' tick count is. Tests put a clock of their own here.
    std::function<quint32()> TickCount;

    // The system's monotonic milliseconds as a 32-bit tick count.
    static quint32 SystemTickCount();

protected:
    // A click (mouse, Space, Enter on the default button, click()) is dropped when less than
    // 500 ms (unsigned difference, so a wrap of the counter is harmless) have passed since
    // LatestClickTime; otherwise the time is kept and the button's click runs (modal result,
    // OnClick or the action).
    void Clicked() override;
    // The action's state, with the button's own image list and image index kept.
    void ActionChange(bool CheckDefaults) override;
};

}  // namespace vt
