#pragma once
// Delphi's TPanel: a container that paints its bevels and a centred caption and docks by Align.
// The bevels and the border width are its contents margins, so aligned children dock inside
// them as in the class library.

#include "platform/vcl/controls.h"

#include <QColor>
#include <QFrame>
#include <QString>

#include <functional>

class QPainter;

namespace vt::vcl {

class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(int Align READ Align WRITE SetAlign)
    Q_PROPERTY(int Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool ParentBackground READ ParentBackground WRITE SetParentBackground)

public:
    explicit TPanel(QWidget* AParent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    int BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(int AValue);
    int BevelInner() const { return FBevelInner; }
    void SetBevelInner(int AValue);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int AValue);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int AValue);
    int Align() const { return GetAlign(this); }
    void SetAlign(int AValue) { vcl::SetAlign(this, TAlign(AValue)); }
    int Alignment() const { return FAlignment; }
    void SetAlignment(int AValue);
    QColor Color() const;
    void SetColor(const QColor& AValue);
    // The parent's background shows through instead of the panel's own colour.
    bool ParentBackground() const { return !autoFillBackground(); }
    void SetParentBackground(bool AValue);

    // A double click of the left button on the panel itself (not on a control in it).
    std::function<void(QObject* Sender)> OnDblClick;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
    // Paints the panel: background, bevels and caption. Subclasses paint over it.
    virtual void Paint(QPainter& ACanvas);

private:
    void UpdateMargins();

    QString FCaption;
    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TAlignment FAlignment = taCenter;
};

}  // namespace vt::vcl
