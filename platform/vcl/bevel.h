#pragma once
// The class library's TBevel: a lowered or raised box, frame or line that groups controls; it
// takes no input. TsBevel is the skin library's, drawn the same way here.

#include <QWidget>

namespace vt::vcl {

// Delphi's TBevelShape and TBevelStyle.
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TGraphicControl TControl")
    Q_PROPERTY(int Shape READ Shape WRITE SetShape)
    Q_PROPERTY(int Style READ Style WRITE SetStyle)

public:
    // A lowered box 50 x 50.
    explicit TBevel(QWidget* AParent = nullptr);
    ~TBevel() override;

    int Shape() const { return FShape; }
    void SetShape(int AValue);
    int Style() const { return FStyle; }
    void SetStyle(int AValue);

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

class TsBevel : public TBevel {
    Q_OBJECT

public:
    using TBevel::TBevel;
};

}  // namespace vt::vcl
