#pragma once
// The nine kinds of series of the chart pack. They differ only in how the chart draws them
// (see TChart): line and fast line as lines, bar and horizontal bar as grouped bars, area as the
// area under a line, point as separate points, pie as slices, arrow as segments from point to
// point, Gantt as stacked horizontal bars.

#include "platform/chart/chartseries.h"

namespace vt::chart {

class TLineSeries : public TChartSeries {
    Q_OBJECT
public:
    explicit TLineSeries(QObject* AOwner = nullptr) : TChartSeries(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TLineSeries"); }
    TSeriesKind Kind() const override { return skLine; }
};

class TBarSeries : public TChartSeries {
    Q_OBJECT
public:
    explicit TBarSeries(QObject* AOwner = nullptr) : TChartSeries(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TBarSeries"); }
    TSeriesKind Kind() const override { return skBar; }
};

class THorizBarSeries : public TChartSeries {
    Q_OBJECT
public:
    explicit THorizBarSeries(QObject* AOwner = nullptr) : TChartSeries(AOwner) {}
    QString ClassName() const override { return QStringLiteral("THorizBarSeries"); }
    TSeriesKind Kind() const override { return skHorizBar; }
};

class TAreaSeries : public TChartSeries {
    Q_OBJECT
public:
    explicit TAreaSeries(QObject* AOwner = nullptr) : TChartSeries(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TAreaSeries"); }
    TSeriesKind Kind() const override { return skArea; }
};

class TPointSeries : public TChartSeries {
    Q_OBJECT
public:
    explicit TPointSeries(QObject* AOwner = nullptr) : TChartSeries(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TPointSeries"); }
    TSeriesKind Kind() const override { return skPoint; }
};

class TPieSeries : public TChartSeries {
    Q_OBJECT
public:
    explicit TPieSeries(QObject* AOwner = nullptr) : TChartSeries(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TPieSeries"); }
    TSeriesKind Kind() const override { return skPie; }
};

class TFastLineSeries : public TChartSeries {
    Q_OBJECT
public:
    explicit TFastLineSeries(QObject* AOwner = nullptr) : TChartSeries(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TFastLineSeries"); }
    TSeriesKind Kind() const override { return skFastLine; }
};

class TArrowSeries : public TChartSeries {
    Q_OBJECT
public:
    explicit TArrowSeries(QObject* AOwner = nullptr) : TChartSeries(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TArrowSeries"); }
    TSeriesKind Kind() const override { return skArrow; }
};

class TGanttSeries : public TChartSeries {
    Q_OBJECT
public:
    explicit TGanttSeries(QObject* AOwner = nullptr) : TChartSeries(AOwner) {}
    QString ClassName() const override { return QStringLiteral("TGanttSeries"); }
    TSeriesKind Kind() const override { return skGantt; }
};

}  // namespace vt::chart
