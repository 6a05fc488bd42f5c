#pragma once
// The skin library's splitter (the class library's TSplitter): an aligned bar between a control
// and the rest of its parent; dragging it resizes that control, never below MinSize. The control
// is the first visible, enabled sibling that holds the point just outside the splitter's edge on
// its aligned side (FindControl), so it follows the parent's alignment docking.

#include "platform/vcl/controls.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vt::vcl {

class TsSplitter : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TSplitter TCustomSplitter TGraphicControl TControl")
    Q_PROPERTY(int Align READ Align WRITE SetAlign)
    Q_PROPERTY(int MinSize READ MinSize WRITE SetMinSize)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(int Width READ width WRITE SetWidth)
    Q_PROPERTY(QString SkinSection READ SkinSection WRITE SetSkinSection)

public:
    // A left-aligned splitter 3 wide.
    explicit TsSplitter(QWidget* AParent = nullptr);
    ~TsSplitter() override;

    int Align() const { return GetAlign(this); }
    // Also gives the bar the sizing cursor of its direction.
    void SetAlign(int AValue);
    // The smallest size a drag leaves the control.
    int MinSize() const { return FMinSize; }
    void SetMinSize(int AValue) { FMinSize = std::max(AValue, 1); }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool AValue) { FShowHint = AValue; }
    void SetWidth(int AValue) { resize(AValue, height()); }
    QString SkinSection() const { return FSkinSection; }
    void SetSkinSection(const QString& AValue) { FSkinSection = AValue; }

    // The control the splitter sizes: see above; nullptr when none (or the splitter is not aligned
    // to a side).
    QWidget* FindControl() const;
    // The splitter is being dragged.
    bool Sizing() const { return !FDragControl.isNull(); }

    // A drag ended.
    std::function<void(QObject* Sender)> OnMoved;
    // The splitter was double-clicked.
    std::function<void(QObject* Sender)> OnDblClick;

protected:
    // Paints the bar; a subclass paints over it.
    virtual void Paint(QPainter& ACanvas);
    // Fires OnDblClick.
    virtual void DblClick();
    // A press of the left button starts a drag.
    virtual void MouseDown(QMouseEvent* AEvent);

    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    int FMinSize = 30;
    bool FShowHint = false;
    QString FSkinSection = QStringLiteral("SPLITTER");
    QPointer<QWidget> FDragControl;
    QPoint FDragStart;
    int FDragSize = 0;
};

}  // namespace vt::vcl
