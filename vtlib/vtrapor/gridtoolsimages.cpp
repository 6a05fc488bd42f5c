/*
 * Draws the grid tools menu's pictures in code, each on a transparent 32 x 32 pixmap in a 32-unit
 * space. Small shape helpers (sheet, table, badge, arrow, bars and the rest) each set the pen and
 * brush they need, and Draw combines them per picture index. Within one picture, later shapes
 * paint over earlier ones, so the order of calls inside a case decides what shows on top. The pen,
 * brush and font a helper leaves behind carry over to the next call in the same case.
 * DrawGridToolsImages makes one painter per picture and appends the pictures to the image list in
 * index order.
 */
#include "vtlib/vtrapor/gridtoolsimages.h"

#include "platform/vcl/imagelist.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <QPixmap>

namespace vt {

namespace {

// The shared palette. Ink draws outlines and Paper fills sheets and cells, so all pictures keep
// the same look.
const QColor Ink(0x30, 0x3a, 0x48);
const QColor Paper(0xfd, 0xfd, 0xfb);
const QColor Green(0x1d, 0x7a, 0x45);
const QColor Blue(0x1f, 0x5f, 0xb0);
const QColor Orange(0xe0, 0x7b, 0x1a);
const QColor Red(0xc8, 0x2b, 0x2b);
const QColor Sky(0x8c, 0xb8, 0xe8);

// Round caps and joins keep the ends of short strokes soft at this size. Widths are in the 32-unit
// space, so the default 1.6 is about one and a half pixels.
QPen Line(const QColor& AColor, qreal AWidth = 1.6)
{
    return QPen(AColor, AWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A sheet of paper with a folded corner.
void Sheet(QPainter& p, const QColor& AEdge = Ink)
{
    // The half-unit coordinates put stroke centres on pixel centres, which keeps thin antialiased
    // edges sharp. The outline cuts the top right corner from (20.5, 3.5) to (26.5, 9.5), and the
    // polyline below draws the folded flap into that gap.
    QPainterPath page;
    page.moveTo(6.5, 3.5);
    page.lineTo(20.5, 3.5);
    page.lineTo(26.5, 9.5);
    page.lineTo(26.5, 28.5);
    page.lineTo(6.5, 28.5);
    page.closeSubpath();
    p.setPen(Line(AEdge, 1.4));
    p.setBrush(Paper);
    p.drawPath(page);
    p.drawPolyline(QPolygonF({QPointF(20.5, 3.5), QPointF(20.5, 9.5), QPointF(26.5, 9.5)}));
}

// A table of ARows by ACols cells in ARect with a coloured title row.
void Table(QPainter& p, const QRectF& ARect, int ARows, int ACols, const QColor& ATitle)
{
    // ARows and ACols are at least 4 and 2 in every call here. For example, case 2 passes a height
    // of 17 and 4 rows, so each row is 4.25 units tall.
    const qreal rowHeight = ARect.height() / ARows;
    // Paper and the title band are filled with no pen first, and the outline and grid lines are
    // drawn afterwards, so the title fill never covers the border.
    p.setPen(Qt::NoPen);
    p.setBrush(Paper);
    p.drawRect(ARect);
    p.setBrush(ATitle);
    p.drawRect(QRectF(ARect.left(), ARect.top(), ARect.width(), rowHeight));
    p.setPen(Line(Ink, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(ARect);
    // Only the inner lines are drawn (r starts at 1); the outer rectangle already supplies the
    // first and last edges.
    for (int r = 1; r < ARows; ++r) {
        const qreal y = ARect.top() + r * rowHeight;
        p.drawLine(QPointF(ARect.left(), y), QPointF(ARect.right(), y));
    }
    for (int c = 1; c < ACols; ++c) {
        // For case 21 (width 25, 4 columns), the column lines fall at 6.25-unit steps: x = 9.75,
        // 16 and 22.25.
        const qreal x = ARect.left() + c * ARect.width() / ACols;
        p.drawLine(QPointF(x, ARect.top()), QPointF(x, ARect.bottom()));
    }
}

// A letter badge in the lower right corner.
void Badge(QPainter& p, const QColor& AColor, const QString& AText)
{
    // The box covers x and y from 14 to 31, so the badge overlaps the lower right part of the
    // sheet and table drawn before it.
    const QRectF box(14, 14, 17, 17);
    p.setPen(Qt::NoPen);
    p.setBrush(AColor);
    p.drawRoundedRect(box, 3, 3);
    QFont font(QStringLiteral("DejaVu Sans"));
    // Text of more than one character gets the smaller 8-pixel size so it fits the 17-unit box;
    // every call here passes a single letter, which gets 12.
    font.setPixelSize(AText.size() > 1 ? 8 : 12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, AText);
}

void Arrow(QPainter& p, QPointF AFrom, QPointF ATo, const QColor& AColor)
{
    p.setPen(Line(AColor, 2.4));
    p.drawLine(AFrom, ATo);
    // u is the shaft's unit direction and n is its normal; each head arm runs 5 units back along
    // the shaft and 4 to one side. For example, (19, 3) to (19, 14) gives u = (0, 1), n = (-1, 0)
    // and arm ends (15, 9) and (23, 9). AFrom must differ from ATo, or length is zero; every call
    // here passes distinct points.
    const QPointF d = ATo - AFrom;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    p.drawPolyline(QPolygonF({ATo - 5 * u + 4 * n, ATo, ATo - 5 * u - 4 * n}));
}

void Bars(QPainter& p, qreal AScale = 1)
{
    // Draws the axes first, then three bars standing on y = 27.5, one unit above the axis at 28.5,
    // each 5.5 wide and 7.5 apart.
    p.setPen(Line(Ink, 1.2));
    p.drawLine(QPointF(3.5, 3), QPointF(3.5, 28.5));
    p.drawLine(QPointF(3.5, 28.5), QPointF(29, 28.5));
    const QColor colours[] = {Blue, Orange, Green};
    const qreal heights[] = {12, 20, 15};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        // AScale 0.8 shrinks the heights 12, 20 and 15 to 9.6, 16 and 12. This leaves the upper
        // right free for the plus, cross, magnifier or pencil drawn over the chart.
        const qreal h = heights[i] * AScale;
        p.drawRect(QRectF(6 + i * 7.5, 27.5 - h, 5.5, h));
    }
}

// Both strokes reach 5 units from ACentre, so the plus spans 10 units.
void Plus(QPainter& p, QPointF ACentre, const QColor& AColor)
{
    p.setPen(Line(AColor, 3));
    p.drawLine(ACentre - QPointF(5, 0), ACentre + QPointF(5, 0));
    p.drawLine(ACentre - QPointF(0, 5), ACentre + QPointF(0, 5));
}

// ASize is the half-extent of each diagonal: 4.5 gives a 9-unit cross.
void Cross(QPainter& p, QPointF ACentre, qreal ASize, const QColor& AColor)
{
    p.setPen(Line(AColor, 3));
    p.drawLine(ACentre - QPointF(ASize, ASize), ACentre + QPointF(ASize, ASize));
    p.drawLine(ACentre + QPointF(-ASize, ASize), ACentre + QPointF(ASize, -ASize));
}

void Floppy(QPainter& p)
{
    // The body is filled in Blue; the shutter at the top and the label at the bottom are Paper;
    // the small Ink rectangle is the shutter's slot.
    p.setPen(Line(Ink, 1.4));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(4.5, 4.5, 23, 23), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(9.5, 4.5, 13, 8));
    p.drawRect(QRectF(8.5, 17.5, 15, 10));
    p.setBrush(Ink);
    p.drawRect(QRectF(18, 6, 2.5, 5));
}

void Folder(QPainter& p)
{
    // The back with its tab is drawn first, and the lighter front flap is drawn after it as a
    // slanted quadrilateral so it covers the back's lower part.
    p.setPen(Line(Ink, 1.3));
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    QPainterPath back;
    back.moveTo(3.5, 9.5);
    back.lineTo(11.5, 9.5);
    back.lineTo(14, 12);
    back.lineTo(25.5, 12);
    back.lineTo(25.5, 26.5);
    back.lineTo(3.5, 26.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xf8, 0xd7, 0x7a));
    p.drawPolygon(QPolygonF({QPointF(3.5, 26.5), QPointF(8, 16.5), QPointF(30, 16.5), QPointF(25.5, 26.5)}));
}

void Magnifier(QPainter& p, QPointF ACentre)
{
    p.setPen(Line(Ink, 2.2));
    // The lens colour has alpha 200, so the bars drawn before it still show faintly through the
    // lens. The handle starts at offset (4.5, 4.5), about 6.4 units from the centre, just outside
    // the 6-unit rim.
    p.setBrush(QColor(0xdd, 0xee, 0xff, 200));
    p.drawEllipse(ACentre, 6, 6);
    p.setPen(Line(Ink, 3.2));
    p.drawLine(ACentre + QPointF(4.5, 4.5), ACentre + QPointF(9.5, 9.5));
}

void Pencil(QPainter& p)
{
    p.setPen(Line(Ink, 1.2));
    p.setBrush(Orange);
    p.drawPolygon(QPolygonF({QPointF(15, 27), QPointF(16.5, 21.5), QPointF(27, 11), QPointF(31, 15),
                             QPointF(20.5, 25.5)}));
    // The tip triangle shares three corners with the body polygon and is painted over the body's
    // point in Ink.
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF({QPointF(15, 27), QPointF(16.5, 21.5), QPointF(20.5, 25.5)}));
}

// Every index from 0 to GridToolsImageCount - 1 (23 indices) has a case here, in the order listed
// in the header. Any other index draws nothing and leaves the picture transparent.
void Draw(QPainter& p, int AIndex)
{
    switch (AIndex) {
    case 0:  // save
        Floppy(p);
        break;
    case 1:  // load
        Folder(p);
        Arrow(p, QPointF(19, 3), QPointF(19, 14), Green);
        break;
    case 2:  // the design-time layout
        Table(p, QRectF(3.5, 5.5, 21, 17), 4, 3, Sky);
        p.setPen(Line(Green, 2.4));
        p.setBrush(Qt::NoBrush);
        // Qt measures arc angles in sixteenths of a degree: the arc starts at 90 degrees and runs
        // 270, three quarters of a circle. The polyline that follows draws the arrowhead at its
        // end.
        p.drawArc(QRectF(15, 15, 14, 14), 90 * 16, 270 * 16);
        p.drawPolyline(QPolygonF({QPointF(22, 11.5), QPointF(22, 15), QPointF(25.5, 15)}));
        break;
    case 3:  // spreadsheet
        Sheet(p);
        Table(p, QRectF(9, 12, 14, 12), 4, 2, QColor(0xb9, 0xde, 0xc6));
        Badge(p, Green, QStringLiteral("X"));
        break;
    case 4:  // the office suite's spreadsheet
        Sheet(p);
        Table(p, QRectF(9, 12, 14, 12), 4, 2, QColor(0xc8, 0xdc, 0xf0));
        Badge(p, Blue, QStringLiteral("C"));
        break;
    case 5:  // web page
        p.setPen(Line(Blue, 1.6));
        p.setBrush(QColor(0xe4, 0xf0, 0xfc));
        p.drawEllipse(QPointF(16, 16), 12.5, 12.5);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 5.5, 12.5);
        p.drawLine(QPointF(3.5, 16), QPointF(28.5, 16));
        p.drawLine(QPointF(6, 9), QPointF(26, 9));
        p.drawLine(QPointF(6, 23), QPointF(26, 23));
        break;
    case 6:  // printer
        p.setPen(Line(Ink, 1.4));
        p.setBrush(Paper);
        p.drawRect(QRectF(9.5, 3.5, 13, 9));
        p.setBrush(QColor(0x9a, 0xa4, 0xb0));
        p.drawRoundedRect(QRectF(3.5, 11.5, 25, 11), 2, 2);
        p.setBrush(Paper);
        p.drawRect(QRectF(9.5, 18.5, 13, 10));
        p.setPen(Line(Ink, 1));
        p.drawLine(QPointF(12, 22), QPointF(20, 22));
        p.drawLine(QPointF(12, 25), QPointF(20, 25));
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawEllipse(QPointF(24.5, 15), 1.5, 1.5);
        break;
    case 7: {  // customise: a gear over a table
        Table(p, QRectF(3.5, 3.5, 20, 16), 4, 3, Sky);
        const QPointF c(21.5, 21.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        // Each of the eight teeth is the same rectangle rotated a further 45 degrees about the
        // gear's centre. save and restore undo each translate and rotate, so the rotations do not
        // add up from one tooth to the next. The body circle drawn afterwards covers the teeth's
        // inner ends.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(45 * i);
            p.drawRect(QRectF(-1.8, -9.5, 3.6, 4));
            p.restore();
        }
        p.drawEllipse(c, 7, 7);
        p.setBrush(Paper);
        p.drawEllipse(c, 2.8, 2.8);
        break;
    }
    case 8:  // full screen
        p.setPen(Line(Ink, 1.2));
        p.setBrush(QColor(0xe4, 0xf0, 0xfc));
        p.drawRect(QRectF(5.5, 7.5, 21, 17));
        Arrow(p, QPointF(12, 13), QPointF(4, 5), Blue);
        Arrow(p, QPointF(20, 13), QPointF(28, 5), Blue);
        Arrow(p, QPointF(12, 19), QPointF(4, 27), Blue);
        Arrow(p, QPointF(20, 19), QPointF(28, 27), Blue);
        break;
    case 9:  // multi-select: ticked rows
        for (int r = 0; r < 3; ++r) {
            // The rows are 8.5 units apart. Rows 0 and 2 get a tick and the middle row stays
            // empty, so the picture shows a partial selection.
            const qreal y = 5.5 + r * 8.5;
            p.setPen(Line(Ink, 1.2));
            p.setBrush(Paper);
            p.drawRect(QRectF(3.5, y, 6, 6));
            p.setPen(Line(Ink, 2));
            p.drawLine(QPointF(13, y + 3), QPointF(28, y + 3));
            if (r != 1) {
                p.setPen(Line(Green, 2.2));
                p.drawPolyline(QPolygonF({QPointF(4.5, y + 3), QPointF(6.5, y + 5), QPointF(11, y - 1)}));
            }
        }
        break;
    case 10: {  // XML
        Sheet(p);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Orange);
        p.drawText(QRectF(6, 11, 21, 14), Qt::AlignCenter, QStringLiteral("</>"));
        break;
    }
    case 11:  // chart
        Bars(p);
        break;
    case 12:  // new chart
        Bars(p, 0.8);
        Plus(p, QPointF(24, 8), Green);
        break;
    case 13:  // chart preview
        Bars(p, 0.8);
        Magnifier(p, QPointF(20, 11));
        break;
    case 14:  // delete chart
        Bars(p, 0.8);
        Cross(p, QPointF(24, 8), 4.5, Red);
        break;
    case 15:  // design chart
        Bars(p, 0.8);
        Pencil(p);
        break;
    case 16:  // pie
        p.setPen(Line(Ink, 1.2));
        p.setBrush(Blue);
        // The three slices together span 360 degrees. Blue runs from 90 through 290, orange from
        // 290 through 390 (which is 30), and green from 30 through 90. The green slice's rectangle
        // is moved 2 units right and 1 up, so that slice stands out from the pie.
        p.drawPie(QRectF(3.5, 3.5, 25, 25), 90 * 16, 200 * 16);
        p.setBrush(Orange);
        p.drawPie(QRectF(3.5, 3.5, 25, 25), 290 * 16, 100 * 16);
        p.setBrush(Green);
        p.drawPie(QRectF(5.5, 2.5, 25, 25), 30 * 16, 60 * 16);
        break;
    case 17:  // line chart
        p.setPen(Line(Ink, 1.2));
        p.drawLine(QPointF(3.5, 3), QPointF(3.5, 28.5));
        p.drawLine(QPointF(3.5, 28.5), QPointF(29, 28.5));
        p.setPen(Line(Blue, 2.2));
        p.drawPolyline(QPolygonF({QPointF(6, 23), QPointF(12, 15), QPointF(18, 19), QPointF(27, 7)}));
        p.setPen(Line(Orange, 2.2));
        p.drawPolyline(QPolygonF({QPointF(6, 18), QPointF(12, 21), QPointF(18, 12), QPointF(27, 16)}));
        break;
    case 18:  // export
        Table(p, QRectF(3.5, 7.5, 16, 18), 4, 2, Sky);
        Arrow(p, QPointF(15, 16.5), QPointF(29, 16.5), Green);
        break;
    case 19:  // import
        Table(p, QRectF(12.5, 7.5, 16, 18), 4, 2, Sky);
        Arrow(p, QPointF(2, 16.5), QPointF(17, 16.5), Blue);
        break;
    case 20:  // filter
        p.setPen(Line(Ink, 1.3));
        p.setBrush(Sky);
        p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(28, 5), QPointF(18.5, 16.5), QPointF(18.5, 26),
                                 QPointF(13.5, 28.5), QPointF(13.5, 16.5)}));
        break;
    case 21:  // table layout
        Table(p, QRectF(3.5, 4.5, 25, 23), 5, 4, Sky);
        break;
    case 22: {  // sum
        QFont font(QStringLiteral("DejaVu Sans"));
        // A 26-pixel bold glyph fills most of the 32-unit square; the text is centred in the whole
        // picture.
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Blue);
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, QString(QChar(0x03A3)));
        break;
    }
    default:
        break;
    }
}

}  // namespace

void DrawGridToolsImages(vcl::TImageList& AList)
{
    // The size is set before the list is emptied and refilled, and every picture added is 32 x 32
    // to match it.
    AList.SetWidth(32);
    AList.SetHeight(32);
    AList.Clear();
    for (int index = 0; index < GridToolsImageCount; ++index) {
        QPixmap picture(32, 32);
        // A new QPixmap's contents are undefined, so the picture is filled with transparent pixels
        // before painting.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        Draw(p, index);
        // Painting is finished before the pixmap is handed to the list.
        p.end();
        AList.Add(picture);
    }
}

}  // namespace vt
