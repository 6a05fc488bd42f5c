#pragma once
// The drawing of TChart on Qt Charts: what each series became and where its points are drawn.

#include "platform/chart/chart.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;
class QGraphicsItem;
class QPieSeries;

namespace vt::chart {

class TChart::TView {
public:
    explicit TView(TChart& AOwner);
    ~TView();

    // One series as drawn: the Qt series, and for bars the set's place among the bar sets.
    struct TDrawn {
        TChartSeries* Series = nullptr;
        QAbstractSeries* Qt = nullptr;
        int SetIndex = 0;
        int SetCount = 1;
    };

    // Draws the chart's series and options anew.
    void Build();
    // Puts the marks and the point colours Qt Charts cannot draw over the chart.
    void PlaceOverlays();
    // Lays the chart out at the view's size now.
    void Layout();

    const TDrawn* Find(const TChartSeries* ASeries) const;
    // A bar's rectangle in the chart scene.
    QRectF BarRect(const TDrawn& ADrawn, int AIndex) const;
    // Where a point is drawn in the chart scene.
    QPointF PointScene(const TDrawn& ADrawn, int AIndex) const;
    // The slice of a pie series at a scene point; -1 for none.
    int SliceAt(const TDrawn& ADrawn, const QPointF& AScene) const;

    TChart& FOwner;
    QChartView* View = nullptr;
    QChart* Chart = nullptr;
    QAbstractAxis* CategoryAxis = nullptr;
    QAbstractAxis* ValueAxis = nullptr;
    bool Horizontal = false;
    QList<TDrawn> Drawn;
    QList<QGraphicsItem*> Overlays;

private:
    static bool IsBar(TSeriesKind AKind) { return AKind == skBar || AKind == skHorizBar || AKind == skGantt; }
    QChart* NewChart();
    QPointF Map(const TDrawn& ADrawn, double ACategory, double AValue) const;
    void ClearOverlays();
    void AddMark(const QString& AText, const QPointF& AAt, const TSeriesMarks& AMarks);
};

}  // namespace vt::chart
