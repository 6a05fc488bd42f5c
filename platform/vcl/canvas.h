#pragma once
// Delphi's TCanvas with its TPen and TBrush, drawing through QPainter on a picture's pixels (a
// bitmap's Canvas). Figures follow Windows' rules: Rectangle and Ellipse outline with the pen and
// fill with the brush the box from (X1, Y1) up to but not including (X2, Y2); FillRect fills with
// the brush only; LineTo draws from the pen position and leaves it at the end; TextOut writes in
// the canvas's font with its top left corner at (X, Y), on the brush's colour unless the brush is
// bsClear, and moves the pen position to the text's end. A canvas without a picture (one made on
// its own) raises EInvalidOperation "Canvas does not allow drawing" when drawn on.

#include "platform/vcl/color.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace vt::vcl {

class TFont;
class TGraphic;

// Delphi's TPenStyle, TPenMode and TBrushStyle, in their order.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen, pmMaskNotPen,
    pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TPen : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TGraphicsObject TPersistent")
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
    explicit TPen(QObject* AParent = nullptr) : QObject(AParent) {}

    // clBlack, psSolid, width 1 and pmCopy after creation.
    TColor Color() const { return FColor; }
    void SetColor(int AValue) { FColor = AValue; }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle AValue) { FStyle = AValue; }
    int Width() const { return FWidth; }
    void SetWidth(int AValue) { FWidth = qMax(AValue, 0); }
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode AValue) { FMode = AValue; }
    void Assign(const TPen* ASource);

private:
    TColor FColor = clBlack;
    TPenStyle FStyle = psSolid;
    int FWidth = 1;
    TPenMode FMode = pmCopy;
};

class TBrush : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TGraphicsObject TPersistent")
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    explicit TBrush(QObject* AParent = nullptr) : QObject(AParent) {}

    // clWhite and bsSolid after creation.
    TColor Color() const { return FColor; }
    void SetColor(int AValue) { FColor = AValue; }
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle AValue) { FStyle = AValue; }
    void Assign(const TBrush* ASource);

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

class TCanvas : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TPersistent")

public:
    // The picture drawn on: AGet reads it, ASet takes it back after a drawing (nullptr for both: a
    // canvas that does not allow drawing).
    using TGetImage = std::function<QImage()>;
    using TSetImage = std::function<void(const QImage&)>;

    explicit TCanvas(QObject* AParent = nullptr);
    TCanvas(TGetImage AGet, TSetImage ASet, QObject* AParent = nullptr);

    TPen* Pen() const { return FPen; }
    TBrush* Brush() const { return FBrush; }
    // A new font (the application's, in clWindowText) after creation.
    TFont* Font() const { return FFont; }
    QPoint PenPos() const { return FPenPos; }
    void SetPenPos(const QPoint& AValue) { FPenPos = AValue; }

    // Rectangles are Qt's (left, top, width, height); the class library's TRect (Left, Top,
    // Right, Bottom) is QRect(Left, Top, Right - Left, Bottom - Top).
    void MoveTo(int X, int Y) { FPenPos = QPoint(X, Y); }
    void LineTo(int X, int Y);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    // Corners rounded by ellipses X3 wide and Y3 high.
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void FillRect(const QRect& ARect);
    // A one-pixel frame in the brush's colour.
    void FrameRect(const QRect& ARect);
    void TextOut(int X, int Y, const QString& Text);
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;
    // The graphic at its size with its top left corner at (X, Y); nothing for nil or an empty one.
    void Draw(int X, int Y, const TGraphic* Graphic);
    // The graphic scaled to fill ARect.
    void StretchDraw(const QRect& ARect, const TGraphic* Graphic);
    // The colour of a pixel; -1 outside the picture.
    TColor Pixel(int X, int Y) const;
    void SetPixel(int X, int Y, TColor AColor);

private:
    // Runs ADraw with a painter on the picture (pen, brush and font not yet set).
    void Paint(const std::function<void(QPainter&)>& ADraw);
    void UsePen(QPainter& APainter) const;
    void UseBrush(QPainter& APainter) const;

    TGetImage FGet;
    TSetImage FSet;
    TPen* FPen;
    TBrush* FBrush;
    TFont* FFont;
    QPoint FPenPos;
};

class TBitmap;

// The canvas of a bitmap (Delphi's TBitmap.Canvas): made on first need, kept with the bitmap, and
// drawing on its pixels.
TCanvas* BitmapCanvas(TBitmap* ABitmap);
// The size of a bitmap (TBitmap.Width and Height): its picture's, or the size given last while
// one side of it is 0.
QSize BitmapSize(const TBitmap* ABitmap);
// Gives a bitmap the size AWidth x AHeight: the pixels it had stay at the top left, new ones are
// white; with a side of 0 it has no pixels.
void SetBitmapSize(TBitmap* ABitmap, int AWidth, int AHeight);

}  // namespace vt::vcl
