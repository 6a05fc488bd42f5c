// TChart drawn on Qt Charts: every build makes the Qt series anew from the chart's series.

#include "platform/chart/chart_p.h"

#include "platform/vcl/color.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBrush>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QValueAxis>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace vt::chart {

namespace {

// BarRect works out bar positions from this share, so it must match the width given to the Qt bar
// series in Build.
constexpr double kBarWidth = 0.5;  // Qt's default share of a category that its bars fill

QColor Paint(vcl::TColor AColor)
{
    return vcl::ColorToQColor(AColor);
}

// Category labels must differ on a category axis and be texts: Qt's axis takes no empty and no
// repeated category. An empty label becomes an invisible mark, a repeated one gets marks added, so
// that the axis shows what the points say and the points keep their labels.
QStringList DistinctLabels(const QStringList& ALabels)
{
    QStringList result;
    // For example, labels "A", "A", "A" become "A", then "A" with one mark, then "A" with two
    // marks; two empty labels become one mark and then two marks.
    for (QString label : ALabels) {
        if (label.isEmpty())
            label = QChar(0x200B);
        while (result.contains(label))
            label += QChar(0x200B);
        result.append(label);
    }
    return result;
}

Qt::Alignment LegendSide(TLegendAlignment AAlignment)
{
    switch (AAlignment) {
    case laLeft: return Qt::AlignLeft;
    case laTop: return Qt::AlignTop;
    case laBottom: return Qt::AlignBottom;
    case laRight: break;
    }
    // laRight, and any int outside the enum that SetLegendAlignment lets through, puts the legend
    // on the right.
    return Qt::AlignRight;
}

}  // namespace

QChart* TChart::TView::NewChart()
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    // The view is the context of the connection, so it lives as long as the view does. Each time
    // Qt Charts moves the plot area (a resize, the legend, the axes), the overlays are placed
    // again.
    QObject::connect(chart, &QChart::plotAreaChanged, View, [this](const QRectF&) { PlaceOverlays(); });
    return chart;
}

TChart::TView::TView(TChart& AOwner) : FOwner(AOwner)
{
    // The view is a child widget of the chart control, so Qt destroys it with the control; the
    // view owns the QChart given to setChart.
    View = new QChartView(&AOwner);
    Chart = NewChart();
    View->setChart(Chart);
    View->setObjectName(QStringLiteral("ChartView"));
    View->setRenderHint(QPainter::Antialiasing);
    View->setRubberBand(QChartView::NoRubberBand);
    View->setFrameShape(QFrame::NoFrame);
}

TChart::TView::~TView()
{
    ClearOverlays();
}

// Deleting a graphics item takes it out of the chart's scene; the list is emptied so the next
// placement starts from nothing.
void TChart::TView::ClearOverlays()
{
    for (QGraphicsItem* item : Overlays)
        delete item;
    Overlays.clear();
}

// The pointer points into Drawn and is valid only until the next Build clears that list.
const TChart::TView::TDrawn* TChart::TView::Find(const TChartSeries* ASeries) const
{
    for (const TDrawn& drawn : Drawn)
        if (drawn.Series == ASeries)
            return &drawn;
    return nullptr;
}

void TChart::TView::Build()
{
    // A new chart each time: Qt Charts leaves pieces of removed axes in the scene for a while.
    ClearOverlays();
    // The axes are reset because a chart holding only pies gets none, and attach and the hit tests
    // go by whether CategoryAxis is set.
    Drawn.clear();
    CategoryAxis = ValueAxis = nullptr;
    QChart* old = Chart;
    Chart = NewChart();
    View->setChart(Chart);
    // QChartView gives up ownership of a chart it replaces, so the old chart is deleted here,
    // after the view has stopped showing it.
    delete old;

    Chart->setTitle(FOwner.TitleText());
    Chart->legend()->setVisible(FOwner.LegendVisible());
    Chart->legend()->setAlignment(LegendSide(FOwner.LegendAlignment()));
    if (FOwner.GradientVisible()) {
        QLinearGradient gradient(0, 0, 0, 1);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, Paint(FOwner.FGradientStart));
        gradient.setColorAt(1, Paint(FOwner.FGradientEnd));
        Chart->setBackgroundBrush(gradient);
    } else {
        Chart->setBackgroundBrush(Qt::white);
    }

    // Series are drawn in three groups (bars, then other series, then pies), so Drawn follows that
    // order and not the order of ActiveSeries.
    const QList<TChartSeries*> active = FOwner.ActiveSeries();
    QList<TChartSeries*> pies;
    QList<TChartSeries*> bars;
    QList<TChartSeries*> others;
    for (TChartSeries* series : active) {
        if (series->Kind() == skPie)
            pies.append(series);
        else if (IsBar(series->Kind()))
            bars.append(series);
        else
            others.append(series);
    }
    Horizontal = false;
    // The first active series that is not a pie sets the orientation for the whole chart: for Pie,
    // HorizBar, Line the chart is horizontal, and the line series lies on the same turned axes.
    for (TChartSeries* series : active)
        if (series->Kind() != skPie) {
            Horizontal = series->Kind() == skHorizBar || series->Kind() == skGantt;
            break;
        }
    // Only a Gantt series at the head of the bars makes them stacked; every bar series then goes
    // into one horizontal stacked series.
    const bool stacked = !bars.isEmpty() && bars.first()->Kind() == skGantt;

    // The axes every series other than pies shares.
    int categories = 0;
    TChartSeries* labelled = nullptr;
    // The range starts at 0 and 0, so the value axis always includes zero even when every value is
    // positive.
    double low = 0, high = 0;
    for (TChartSeries* series : bars + others) {
        categories = std::max(categories, series->Count());
        if (!labelled && series->Count() > 0)
            labelled = series;
        // Stacked Gantt values are left out here, because their stack heights are added up below.
        if (stacked && series->Kind() == skGantt)
            continue;
        for (int i = 0; i < series->Count(); ++i) {
            low = std::min(low, series->YValue(i));
            high = std::max(high, series->YValue(i));
        }
    }
    if (stacked)
        for (int i = 0; i < categories; ++i) {
            double sum = 0;
            for (TChartSeries* series : bars)
                if (i < series->Count())
                    sum += series->YValue(i);
            high = std::max(high, sum);
        }
    if (!bars.isEmpty() || !others.isEmpty()) {
        // The pack's automatic label style: the points' labels when the series has any, a point
        // without one left blank; the points' numbers when it has none.
        bool hasLabels = false;
        for (int i = 0; labelled && i < labelled->Count() && !hasLabels; ++i)
            hasLabels = !labelled->Label(i).isEmpty();
        QStringList labels;
        for (int i = 0; i < categories; ++i)
            labels.append(!hasLabels ? QString::number(i) : i < labelled->Count() ? labelled->Label(i) : QString());
        auto* categoryAxis = new QBarCategoryAxis;
        categoryAxis->append(DistinctLabels(labels));
        auto* valueAxis = new QValueAxis;
        // The angle is the bottom axis's, whichever axis lies there.
        (Horizontal ? static_cast<QAbstractAxis*>(valueAxis) : categoryAxis)
            ->setLabelsAngle((360 - FOwner.BottomAxisLabelsAngle() % 360) % 360);
        // All values equal (for example all zero) would leave an empty range, so the axis is given
        // a span of one.
        if (high == low)
            high = low + 1;
        valueAxis->setRange(low, high);
        valueAxis->applyNiceNumbers();
        Chart->addAxis(categoryAxis, Horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        Chart->addAxis(valueAxis, Horizontal ? Qt::AlignBottom : Qt::AlignLeft);
        for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(categoryAxis), static_cast<QAbstractAxis*>(valueAxis)})
            axis->setVisible(FOwner.AxisVisible());
        CategoryAxis = categoryAxis;
        ValueAxis = valueAxis;
    }
    // Pies are never passed through here. The other series are attached to both shared axes when
    // those axes exist.
    const auto attach = [this](QAbstractSeries* ASeries) {
        Chart->addSeries(ASeries);
        if (CategoryAxis) {
            ASeries->attachAxis(CategoryAxis);
            ASeries->attachAxis(ValueAxis);
        }
    };

    if (!bars.isEmpty()) {
        QAbstractBarSeries* barSeries = nullptr;
        if (stacked)
            barSeries = new QHorizontalStackedBarSeries;
        else if (Horizontal)
            barSeries = new QHorizontalBarSeries;
        else
            barSeries = new QBarSeries;
        // The same share as kBarWidth, which BarRect uses to find the bars again.
        barSeries->setBarWidth(kBarWidth);
        for (int k = 0; k < bars.size(); ++k) {
            TChartSeries* series = bars.at(k);
            auto* set = new QBarSet(series->Title());
            set->setColor(Paint(series->SeriesColor()));
            set->setBorderColor(Paint(series->SeriesColor()).darker(130));
            // Each series is one bar set. A shorter series is padded with zero bars up to the
            // category count, so all sets line up by category.
            for (int i = 0; i < categories; ++i)
                set->append(i < series->Count() ? series->YValue(i) : 0);
            barSeries->append(set);
            // All bar series share one Qt series. SetIndex and SetCount give this set's place
            // within a category, which BarRect uses.
            Drawn.append({series, barSeries, k, int(bars.size())});
        }
        attach(barSeries);
    }

    for (TChartSeries* series : others) {
        const QColor color = Paint(series->SeriesColor());
        QXYSeries* xy = nullptr;
        QAbstractSeries* shown = nullptr;
        if (series->Kind() == skPoint) {
            auto* scatter = new QScatterSeries;
            scatter->setMarkerSize(10);
            scatter->setColor(color);
            scatter->setBorderColor(color.darker(130));
            xy = scatter;
            shown = scatter;
        } else {
            auto* line = new QLineSeries;
            QPen pen(color);
            pen.setWidth(series->Kind() == skFastLine ? 1 : 2);
            line->setPen(pen);
            // Points are shown for arrows and for series with a colour per point, so that those
            // colours have something to appear on.
            line->setPointsVisible(series->Kind() == skArrow || series->ColorEachPoint());
            xy = line;
            shown = line;
            if (series->Kind() == skArea) {
                auto* area = new QAreaSeries(line);
                area->setColor(color);
                area->setBorderColor(color.darker(130));
                shown = area;
            }
        }
        // X values are used as given, so points added with Add land on categories 0, 1, 2 of the
        // category axis.
        for (int i = 0; i < series->Count(); ++i)
            xy->append(series->XValue(i), series->YValue(i));
        shown->setName(series->Title());
        // Points are recoloured only where their colour differs from the series'. Area series keep
        // one colour.
        if (series->Kind() != skArea)
            for (int i = 0; i < series->Count(); ++i)
                if (series->PointColor(i) != series->SeriesColor())
                    xy->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, Paint(series->PointColor(i)));
        attach(shown);
        Drawn.append({series, shown, 0, 1});
    }

    for (int k = 0; k < pies.size(); ++k) {
        TChartSeries* series = pies.at(k);
        auto* pie = new QPieSeries;
        pie->setName(series->Title());
        // Pies share the width evenly, each centred in its own part: two pies sit at 0.25 and
        // 0.75, and their size is min(0.8, 0.9 / n), which gives 0.8 for one pie, 0.45 for two and
        // 0.3 for three.
        pie->setHorizontalPosition((k + 0.5) / pies.size());
        pie->setPieSize(std::min(0.8, 0.9 / pies.size()));
        for (int i = 0; i < series->Count(); ++i) {
            // The slice takes the value's magnitude, matching the percentages that TotalAbs gives
            // the marks.
            QPieSlice* slice = pie->append(series->Label(i), std::abs(series->YValue(i)));
            slice->setColor(Paint(series->PointColor(i)));
            slice->setBorderColor(Qt::white);
            const TSeriesMarks& marks = series->Marks();
            // A slice's label is its mark text and shows only when the marks are visible;
            // PlaceOverlays skips pies, so their marks are not drawn twice.
            slice->setLabel(series->MarkText(i));
            slice->setLabelVisible(marks.Visible());
            slice->setLabelFont(marks.Font());
            slice->setLabelColor(Paint(marks.FontColor()));
        }
        Chart->addSeries(pie);
        Drawn.append({series, pie, k, int(pies.size())});
    }
    // The legend names slices by their labels, whatever their marks show.
    for (const TDrawn& drawn : Drawn)
        if (auto* pie = qobject_cast<QPieSeries*>(drawn.Qt))
            for (int i = 0; i < pie->count() && i < drawn.Series->Count(); ++i)
                if (QLegendMarker* marker = Chart->legend()->markers(pie).value(i))
                    marker->setLabel(drawn.Series->Label(i));
    // Before the first layout the plot area is empty and this returns early; the plotAreaChanged
    // connection places the overlays once there is room.
    PlaceOverlays();
}

void TChart::TView::Layout()
{
    // The view fills the control, and the chart is sized to the view's viewport. Activating the
    // layout brings plotArea up to date now, so hit tests and overlays use the new size without
    // waiting for the event loop.
    if (View->size() != FOwner.size())
        View->setGeometry(FOwner.rect());
    Chart->resize(View->viewport()->size());
    if (Chart->layout())
        Chart->layout()->activate();
    PlaceOverlays();
}

QPointF TChart::TView::Map(const TDrawn& ADrawn, double ACategory, double AValue) const
{
    // On a horizontal chart the category runs along the vertical axis, so the two coordinates are
    // swapped before mapping.
    return Chart->mapToPosition(Horizontal ? QPointF(AValue, ACategory) : QPointF(ACategory, AValue), ADrawn.Qt);
}

QRectF TChart::TView::BarRect(const TDrawn& ADrawn, int AIndex) const
{
    const TChartSeries* series = ADrawn.Series;
    const double value = series->YValue(AIndex);
    if (series->Kind() == skGantt) {
        // A Gantt bar starts on top of the earlier sets at the same index; for example, earlier
        // values 2 and 3 put a bar of value 4 at 5 to 9. It spans the full bar width.
        double base = 0;
        for (const TDrawn& other : Drawn)
            if (other.Qt == ADrawn.Qt && other.SetIndex < ADrawn.SetIndex && AIndex < other.Series->Count())
                base += other.Series->YValue(AIndex);
        return QRectF(Map(ADrawn, AIndex - kBarWidth / 2, base), Map(ADrawn, AIndex + kBarWidth / 2, base + value))
            .normalized();
    }
    // Side-by-side bars split the category's width: with 2 sets each is 0.25 wide, so in category
    // 3 set 0 covers 2.75 to 3.0 and set 1 covers 3.0 to 3.25. normalized() keeps negative bars
    // and flipped scene axes valid.
    const double width = kBarWidth / ADrawn.SetCount;
    const double from = AIndex - kBarWidth / 2 + ADrawn.SetIndex * width;
    return QRectF(Map(ADrawn, from, 0), Map(ADrawn, from + width, value)).normalized();
}

QPointF TChart::TView::PointScene(const TDrawn& ADrawn, int AIndex) const
{
    const TChartSeries* series = ADrawn.Series;
    if (IsBar(series->Kind())) {
        const QRectF bar = BarRect(ADrawn, AIndex);
        const bool negative = series->YValue(AIndex) < 0;
        // The point is the bar's far end from zero: the top, or the right side when horizontal,
        // for positive values, and the bottom or left side for negative ones.
        if (Horizontal)
            return QPointF(negative ? bar.left() : bar.right(), bar.center().y());
        return QPointF(bar.center().x(), negative ? bar.bottom() : bar.top());
    }
    if (auto* pie = qobject_cast<QPieSeries*>(ADrawn.Qt)) {
        const QRectF area = Chart->plotArea();
        // This is the same pie geometry as in SliceAt, and the two must stay in step.
        const QPointF centre(area.left() + area.width() * pie->horizontalPosition(),
                             area.top() + area.height() * pie->verticalPosition());
        const double radius = pie->pieSize() * std::min(area.width(), area.height()) / 2;
        QPieSlice* slice = pie->slices().value(AIndex);
        if (!slice)
            return centre;
        // Qt's slice angles run clockwise from 12 o'clock, so x follows the sine and y the
        // negative cosine because scene y grows downwards; a slice from 0 to 90 degrees has its
        // point at 45 degrees, 70% of the way out.
        const double angle = qDegreesToRadians(slice->startAngle() + slice->angleSpan() / 2);
        return centre + QPointF(std::sin(angle), -std::cos(angle)) * radius * 0.7;
    }
    return Chart->mapToPosition(QPointF(series->XValue(AIndex), series->YValue(AIndex)), ADrawn.Qt);
}

int TChart::TView::SliceAt(const TDrawn& ADrawn, const QPointF& AScene) const
{
    auto* pie = qobject_cast<QPieSeries*>(ADrawn.Qt);
    if (!pie)
        return -1;
    const QRectF area = Chart->plotArea();
    const QPointF centre(area.left() + area.width() * pie->horizontalPosition(),
                         area.top() + area.height() * pie->verticalPosition());
    const double radius = pie->pieSize() * std::min(area.width(), area.height()) / 2;
    const QPointF d = AScene - centre;
    if (std::hypot(d.x(), d.y()) > radius)
        return -1;
    // This angle is measured the same way as the slice angles: a point straight right of the
    // centre gives atan2(x, 0) = 90 degrees, and one straight left gives -90, which becomes 270.
    double angle = qRadiansToDegrees(std::atan2(d.x(), -d.y()));
    if (angle < 0)
        angle += 360;
    const QList<QPieSlice*> slices = pie->slices();
    for (int i = 0; i < slices.size(); ++i)
        if (angle >= slices.at(i)->startAngle() && angle < slices.at(i)->startAngle() + slices.at(i)->angleSpan())
            return i;
    return -1;
}

void TChart::TView::AddMark(const QString& AText, const QPointF& AAt, const TSeriesMarks& AMarks)
{
    auto* text = new QGraphicsSimpleTextItem(AText);
    text->setFont(AMarks.Font());
    text->setBrush(Paint(AMarks.FontColor()));
    const QRectF bounds = text->boundingRect();
    // The box is centred over the point and its bottom sits 6 px above it: the top is text height
    // + 10 above the point, and the box is 4 px taller than the text.
    const QPointF topLeft(AAt.x() - bounds.width() / 2 - 3, AAt.y() - bounds.height() - 10);
    if (!AMarks.Transparent()) {
        auto* box = new QGraphicsRectItem(QRectF(topLeft, bounds.size() + QSizeF(6, 4)));
        box->setBrush(Paint(AMarks.BackColor()));
        box->setPen(QPen(Qt::gray));
        // Marks lie above the recoloured bars (5) and the arrow heads (6); their text lies above
        // their box.
        box->setZValue(10);
        Chart->scene()->addItem(box);
        Overlays.append(box);
    }
    text->setPos(topLeft + QPointF(3, 2));
    text->setZValue(11);
    Chart->scene()->addItem(text);
    // The scene shows the items, but Overlays keeps track of them so that ClearOverlays can delete
    // them at the next placement.
    Overlays.append(text);
}

void TChart::TView::PlaceOverlays()
{
    // Overlays are made from scratch on every call, because they sit at scene positions that
    // change with the plot area.
    ClearOverlays();
    if (!Chart->scene() || Chart->plotArea().isEmpty())
        return;
    for (const TDrawn& drawn : Drawn) {
        TChartSeries* series = drawn.Series;
        // Qt Charts colours a bar set as one: bars of their own colour are painted over it.
        if (IsBar(series->Kind()))
            for (int i = 0; i < series->Count(); ++i)
                if (series->PointColor(i) != series->SeriesColor()) {
                    auto* bar = new QGraphicsRectItem(BarRect(drawn, i));
                    bar->setBrush(Paint(series->PointColor(i)));
                    bar->setPen(QPen(Paint(series->PointColor(i)).darker(130)));
                    bar->setZValue(5);
                    Chart->scene()->addItem(bar);
                    Overlays.append(bar);
                }
        // Each point from the second on gets a head pointing along the segment from the previous
        // point; a series with fewer than 2 points gets none.
        if (series->Kind() == skArrow)
            for (int i = 1; i < series->Count(); ++i) {
                const QPointF from = PointScene(drawn, i - 1);
                const QPointF to = PointScene(drawn, i);
                const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
                QPolygonF head;
                // The two back corners lie 10 px behind the tip, each 0.4 radians off the line of
                // the segment.
                head << to << to - QPointF(std::cos(angle - 0.4), std::sin(angle - 0.4)) * 10
                     << to - QPointF(std::cos(angle + 0.4), std::sin(angle + 0.4)) * 10;
                auto* item = new QGraphicsPolygonItem(head);
                item->setBrush(Paint(series->PointColor(i)));
                item->setPen(Qt::NoPen);
                item->setZValue(6);
                Chart->scene()->addItem(item);
                Overlays.append(item);
            }
        // Pie marks are left out here because Build already shows them as slice labels.
        if (series->Marks().Visible() && series->Kind() != skPie)
            for (int i = 0; i < series->Count(); ++i)
                AddMark(series->MarkText(i), PointScene(drawn, i), series->Marks());
    }
}

}  // namespace vt::chart
