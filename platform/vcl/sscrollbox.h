#pragma once
// The skin library's scroll box: a container whose controls may reach beyond its size, with
// scroll bars to reach them. The controls sit on its client (Client()), which grows to hold them
// all while AutoScroll is on; SetParent(control, box) puts a control on the client.

#include <QScrollArea>

namespace vt::vcl {

class TsScrollBox : public QScrollArea {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TScrollBox TScrollingWinControl TWinControl TControl")
    Q_PROPERTY(bool AutoScroll READ AutoScroll WRITE SetAutoScroll)

public:
    explicit TsScrollBox(QWidget* AParent = nullptr);

    // What the controls of the box sit on.
    QWidget* Client() const { return widget(); }
    // The client grows to hold every control on it (and no less than the box's own size).
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool AValue);
    // Sizes the client to its controls now.
    void UpdateRange();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    bool FAutoScroll = true;
};

}  // namespace vt::vcl
