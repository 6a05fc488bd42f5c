#pragma once
// The framework's splitter: a two-colour gradient bar with a row of grip dots. A double click,
// or its action, collapses the control beside it to HideMinSize and restores it to the size it
// had when the form was loaded; the sizing cursor shows only over the grip.

#include "platform/vcl/component.h"
#include "platform/vcl/ssplitter.h"

#include <QPointer>

namespace vt {

namespace vcl {
class TAction;
}

class TVtSplitter : public vcl::TsSplitter, public vcl::IComponentLifeCycle {
    Q_OBJECT
    Q_PROPERTY(QObject* Action READ ActionObject WRITE SetActionObject)
    Q_PROPERTY(int HideMinSize READ HideMinSize WRITE SetHideMinSize)
    Q_PROPERTY(int Vt_ColorA READ Vt_ColorA WRITE SetVt_ColorA)
    Q_PROPERTY(int Vt_ColorB READ Vt_ColorB WRITE SetVt_ColorB)
    Q_PROPERTY(bool Vt_AutoResize READ Vt_AutoResize WRITE SetVt_AutoResize)
    Q_PROPERTY(QString About READ About)

public:
    // Seven wide, MinSize 1, collapsing to 1, white to silver.
    explicit TVtSplitter(QWidget* AParent = nullptr);
    ~TVtSplitter() override;

    // Linked when the form loads: its execution toggles, its hint gets the shortcut.
    vcl::TAction* Action() const;
    void SetAction(vcl::TAction* AValue);
    QObject* ActionObject() const;
    void SetActionObject(QObject* AValue);
    int HideMinSize() const { return FHideMinSize; }
    void SetHideMinSize(int AValue) { FHideMinSize = AValue; }
    // The gradient's colours (TColor values).
    int Vt_ColorA() const { return FColorA; }
    void SetVt_ColorA(int AValue);
    int Vt_ColorB() const { return FColorB; }
    void SetVt_ColorB(int AValue);
    // Find the control beside the bar when loaded, and show the grip cursors.
    bool Vt_AutoResize() const { return FAutoResize; }
    void SetVt_AutoResize(bool AValue) { FAutoResize = AValue; }
    QString About() const { return QStringLiteral("VtSplitter s1.02"); }

    // The control beside the bar, found when loaded; nullptr when none (or once it goes).
    QWidget* Control() const { return FControl; }
    // That control's size when loaded.
    int ControlWidth() const { return FControlWidth; }
    int ControlHeight() const { return FControlHeight; }
    // The grip's extent along the bar from the last paint (both 0 while disabled).
    int GripStart() const;
    int GripEnd() const;

    // Collapses the control, or restores it (the double click and the action).
    void Toggle();

    // Links the action and finds the control (not while designing).
    void Loaded() override;

protected:
    // The gradient and the grip dots.
    void Paint(QPainter& ACanvas) override;
    // A press that comes with the double click that toggled starts no drag.
    void MouseDown(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;

private:
    QPointer<vcl::TAction> FAction;
    bool FDBState = false;
    QPointer<QWidget> FControl;
    int FControlWidth = 0;
    int FControlHeight = 0;
    int FHideMinSize = 1;
    std::function<void(QObject* Sender)> FOldOnDblClick;
    int FColorA;
    int FColorB;
    int FX1 = 0;
    int FX2 = 0;
    int FY1 = 0;
    int FY2 = 0;
    bool FAutoResize = true;
};

}  // namespace vt
