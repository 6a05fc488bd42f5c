/*
 * Draws by reading the picture through FGet, painting a copy with QPainter and handing it back
 * through FSet, one round trip per drawing call. Pen, brush and font are plain value holders read
 * at each call, and UsePen and UseBrush turn them into Qt's pen, brush and composition mode.
 * FigureBox shifts boxes by half a pixel, so a one-pixel pen lands on whole pixels. A bitmap gets
 * a child canvas made on first need and a remembered size kept in dynamic properties.
 */
#include "platform/vcl/canvas.h"

#include "platform/rtl/exception.h"
#include "platform/vcl/font.h"
#include "platform/vcl/graphic.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>

namespace vt::vcl {

namespace {

// The figures' raster operations of Windows (SetROP2), in TPenMode's order; pmBlack, pmWhite and
// pmNop are drawn otherwise.
QPainter::CompositionMode ModeOf(TPenMode AMode)
{
    switch (AMode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    // pmBlack, pmWhite, pmNop and pmCopy land here; UsePen replaces the colour for the first two
    // and draws no pen for pmNop.
    default: return QPainter::CompositionMode_SourceOver;
    }
}

Qt::BrushStyle BrushStyleOf(TBrushStyle AStyle)
{
    switch (AStyle) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    // bsSolid lands here.
    default: return Qt::SolidPattern;
    }
}

Qt::PenStyle PenStyleOf(TPenStyle AStyle)
{
    switch (AStyle) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    // psSolid and psInsideFrame both give a solid line.
    default: return Qt::SolidLine;
    }
}

// The box of a figure from (X1, Y1) up to (X2, Y2) excluded, as a one-pixel pen strokes its edge
// pixels.
QRectF FigureBox(int X1, int Y1, int X2, int Y2)
{
    // normalized accepts the corners in any order, so (10, 10, 0, 0) is treated like (0, 0, 10,
    // 10).
    const QRect box = QRect(QPoint(X1, Y1), QPoint(X2, Y2)).normalized();
    // A QRect built from two points includes both, so 0..10 is 11 wide. Taking 2 off leaves 9, and
    // the half-pixel offset centres the pen on pixels 0 and 9, the last pixel before X2 = 10.
    return QRectF(box.left() + 0.5, box.top() + 0.5, box.width() - 2, box.height() - 2);
}

}  // namespace

void TPen::Assign(const TPen* ASource)
{
    // A null source leaves the pen as it is.
    if (!ASource)
        return;
    FColor = ASource->FColor;
    FStyle = ASource->FStyle;
    FWidth = ASource->FWidth;
    FMode = ASource->FMode;
}

void TBrush::Assign(const TBrush* ASource)
{
    if (!ASource)
        return;
    FColor = ASource->FColor;
    FStyle = ASource->FStyle;
}

TCanvas::TCanvas(QObject* AParent) : TCanvas(nullptr, nullptr, AParent) {}

TCanvas::TCanvas(TGetImage AGet, TSetImage ASet, QObject* AParent)
    : QObject(AParent), FGet(std::move(AGet)), FSet(std::move(ASet)), FPen(new TPen(this)), FBrush(new TBrush(this)),
      FFont(new TFont(this))
{
}

void TCanvas::Paint(const std::function<void(QPainter&)>& ADraw)
{
    // Both callbacks are needed; a canvas made without a picture raises here on every drawing
    // call.
    if (!FGet || !FSet)
        throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
    QImage image = FGet();
    // With a null picture nothing is drawn and FSet is not called.
    if (image.isNull())
        return;
    // Raster operations need one of these formats.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The painter is scoped so that it ends, finishing its drawing, before FSet takes the
        // image.
        QPainter painter(&image);
        ADraw(painter);
    }
    // The picture is written back even when ADraw changed nothing.
    FSet(image);
}

void TCanvas::UsePen(QPainter& APainter) const
{
    // With pmNop no outline is drawn, but the brush still fills.
    if (FPen->Mode() == pmNop) {
        APainter.setPen(Qt::NoPen);
        return;
    }
    TColor color = FPen->Color();
    if (FPen->Mode() == pmBlack)
        color = clBlack;
    else if (FPen->Mode() == pmWhite)
        color = clWhite;
    // Square caps and miter joins keep line ends and corners square; a width of 0 gives Qt's
    // one-pixel cosmetic pen.
    QPen pen(ColorToQColor(color), FPen->Width(), PenStyleOf(FPen->Style()), Qt::SquareCap, Qt::MiterJoin);
    APainter.setPen(pen);
    // The mode stays on the painter for the rest of this drawing, so it also applies to the fill
    // drawn with the figure.
    APainter.setCompositionMode(ModeOf(FPen->Mode()));
}

void TCanvas::UseBrush(QPainter& APainter) const
{
    APainter.setBrush(QBrush(ColorToQColor(FBrush->Color()), BrushStyleOf(FBrush->Style())));
}

void TCanvas::LineTo(int X, int Y)
{
    const QPoint from = FPenPos;
    Paint([&](QPainter& p) {
        UsePen(p);
        // Both ends sit at pixel centres, and the square cap reaches half a pixel past the end, so
        // the end point's pixel is covered too.
        p.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(X, Y) + QPointF(0.5, 0.5));
    });
    // Set only after Paint returns, so a canvas that raises keeps its pen position.
    FPenPos = QPoint(X, Y);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    Paint([&](QPainter& p) {
        UseBrush(p);
        UsePen(p);
        p.drawRect(FigureBox(X1, Y1, X2, Y2));
    });
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    Paint([&](QPainter& p) {
        UseBrush(p);
        UsePen(p);
        p.drawEllipse(FigureBox(X1, Y1, X2, Y2));
    });
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    Paint([&](QPainter& p) {
        UseBrush(p);
        UsePen(p);
        // Qt takes corner radii, and X3 and Y3 are the corner ellipse's size, so both are halved:
        // X3 = 20 gives a radius of 10.
        p.drawRoundedRect(FigureBox(X1, Y1, X2, Y2), X3 / 2.0, Y3 / 2.0);
    });
}

void TCanvas::FillRect(const QRect& ARect)
{
    // Unlike Rectangle, there is no pen and no half-pixel shift: the rectangle's pixels are filled
    // as given. With bsClear the brush is Qt::NoBrush and nothing is filled.
    Paint([&](QPainter& p) { p.fillRect(ARect.normalized(), QBrush(ColorToQColor(FBrush->Color()), BrushStyleOf(FBrush->Style()))); });
}

void TCanvas::FrameRect(const QRect& ARect)
{
    const QRect box = ARect.normalized();
    // An empty rectangle draws nothing and does not fetch the picture.
    if (box.isEmpty())
        return;
    Paint([&](QPainter& p) {
        const QColor color = ColorToQColor(FBrush->Color());
        // Four one-pixel strips along the edges, each drawn in the brush's colour whatever its
        // style.
        p.fillRect(QRect(box.left(), box.top(), box.width(), 1), color);
        p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), color);
        p.fillRect(QRect(box.left(), box.top(), 1, box.height()), color);
        p.fillRect(QRect(box.right(), box.top(), 1, box.height()), color);
    });
}

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    Paint([&](QPainter& p) {
        const QFontMetrics metrics(FFont->Font(), p.device());
        // The background box is the text's advance wide and one line high, starting at (X, Y).
        const QRect box(X, Y, metrics.horizontalAdvance(Text), metrics.height());
        if (FBrush->Style() != bsClear)
            p.fillRect(box, ColorToQColor(FBrush->Color()));
        p.setFont(FFont->Font());
        p.setPen(ColorToQColor(FFont->Color()));
        // drawText takes the baseline, so Y is moved down by the ascent to put the text's top at
        // Y.
        p.drawText(QPoint(X, Y + metrics.ascent()), Text);
    });
    FPenPos = QPoint(X + TextWidth(Text), Y);
}

int TCanvas::TextWidth(const QString& Text) const
{
    return QFontMetrics(FFont->Font()).horizontalAdvance(Text);
}

int TCanvas::TextHeight(const QString& Text) const
{
    // The height does not depend on the text: it is the font's line height.
    Q_UNUSED(Text);
    return QFontMetrics(FFont->Font()).height();
}

void TCanvas::Draw(int X, int Y, const TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    // Drawn unscaled, at the graphic's own size.
    Paint([&](QPainter& p) { p.drawImage(QPoint(X, Y), Graphic->Image()); });
}

void TCanvas::StretchDraw(const QRect& ARect, const TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    Paint([&](QPainter& p) {
        // Smooth transform filters the image when ARect differs from its size.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(ARect.normalized(), Graphic->Image());
    });
}

TColor TCanvas::Pixel(int X, int Y) const
{
    // Reads the picture directly, so a canvas without one gives -1 for every pixel instead of
    // raising.
    const QImage image = FGet ? FGet() : QImage();
    if (!image.valid(X, Y))
        return -1;
    return QColorToColor(image.pixelColor(X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor AColor)
{
    Paint([&](QPainter& p) {
        // Points outside the picture are ignored, though the picture is still fetched and written
        // back.
        if (p.device() && QRect(0, 0, p.device()->width(), p.device()->height()).contains(X, Y))
            p.fillRect(QRect(X, Y, 1, 1), ColorToQColor(AColor));
    });
}

TCanvas* BitmapCanvas(TBitmap* ABitmap)
{
    if (!ABitmap)
        return nullptr;
    // Looked up by name among the bitmap's direct children, so each bitmap gets one canvas, reused
    // on later calls.
    if (auto* canvas = ABitmap->findChild<TCanvas*>(QStringLiteral("Canvas"), Qt::FindDirectChildrenOnly))
        return canvas;
    // The bitmap owns the canvas, so the canvas and the bitmap pointer its lambdas capture are
    // destroyed together.
    auto* canvas = new TCanvas([ABitmap] { return ABitmap->Image(); }, [ABitmap](const QImage& AImage) { ABitmap->SetImage(AImage); },
                               ABitmap);
    canvas->setObjectName(QStringLiteral("Canvas"));
    return canvas;
}

namespace {

// A bitmap keeps the size it was given while one side is 0 and it has no pixels.
const char* const kWidthProperty = detail::kBitmapWidthProperty;
const char* const kHeightProperty = detail::kBitmapHeightProperty;

}  // namespace

QSize BitmapSize(const TBitmap* ABitmap)
{
    if (!ABitmap)
        return QSize();
    // Once the bitmap has pixels, the picture's size wins over the stored properties.
    if (!ABitmap->Empty())
        return ABitmap->Image().size();
    // An unset property reads as 0, so a bitmap never sized reports 0 x 0.
    return QSize(ABitmap->property(kWidthProperty).toInt(), ABitmap->property(kHeightProperty).toInt());
}

void SetBitmapSize(TBitmap* ABitmap, int AWidth, int AHeight)
{
    if (!ABitmap)
        return;
    // Negative sizes are clamped to 0.
    AWidth = qMax(AWidth, 0);
    AHeight = qMax(AHeight, 0);
    // Stored on every call, so BitmapSize still reports, e.g., 100 x 0 after the pixels are
    // dropped.
    ABitmap->setProperty(kWidthProperty, AWidth);
    ABitmap->setProperty(kHeightProperty, AHeight);
    // With the same size and pixels already there, the picture is left untouched.
    if (BitmapSize(ABitmap) == QSize(AWidth, AHeight) && !ABitmap->Empty())
        return;
    if (AWidth == 0 || AHeight == 0) {
        ABitmap->SetImage(QImage());
        return;
    }
    // A new RGB32 picture filled white; the old pixels are copied to its top left. E.g. 10 x 10
    // grown to 20 x 10 keeps columns 0 to 9 and leaves the rest white, while shrinking crops to
    // the top left.
    QImage sized(AWidth, AHeight, QImage::Format_RGB32);
    sized.fill(Qt::white);
    if (!ABitmap->Empty()) {
        QPainter p(&sized);
        p.drawImage(QPoint(0, 0), ABitmap->Image());
    }
    ABitmap->SetImage(sized);
}

}  // namespace vt::vcl
