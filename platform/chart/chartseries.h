#pragma once
// One series of a chart (TeeChart's TChartSeries): its points (an X value, a Y value, a label and
// a colour each), its title, colour, value format, marks and whether it is shown. The nine kinds
// of the chart pack are the classes of series.h; a series draws on the chart that holds it
// (TChart::AddSeries), which redraws when a series changes.
//
// The X value of a point added with Add is its index, as the pack gives it. A point's colour
// clTeeColor means "automatic": the series' colour, or with ColorEachPoint a colour of the
// chart's palette by the point's index.

#include "platform/vcl/color.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

namespace vt::chart {

class TChart;

// The automatic colour of a point or a series.
inline constexpr vcl::TColor clTeeColor = vcl::clDefault;

// TeeChart's kinds of series, in the order the chart form lists them.
enum TSeriesKind { skLine, skBar, skHorizBar, skArea, skPoint, skPie, skFastLine, skArrow, skGantt };

// TeeChart's TSeriesMarksStyle: what the mark of a point shows.
enum TSeriesMarksStyle {
    smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue, smsLegend, smsPercentTotal,
    smsLabelPercentTotal, smsXValue
};

class TChartSeries;

// The marks of a series: a small label at every point.
class TSeriesMarks {
public:
    explicit TSeriesMarks(TChartSeries& ASeries) : FSeries(ASeries) {}

    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    // Without a background box.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    TSeriesMarksStyle Style() const { return FStyle; }
    void SetStyle(TSeriesMarksStyle AValue);
    // The box's colour.
    vcl::TColor BackColor() const { return FBackColor; }
    void SetBackColor(vcl::TColor AValue);
    QFont Font() const { return FFont; }
    void SetFont(const QFont& AValue);
    vcl::TColor FontColor() const { return FFontColor; }
    void SetFontColor(vcl::TColor AValue);

private:
    TChartSeries& FSeries;
    bool FVisible = false;
    bool FTransparent = false;
    TSeriesMarksStyle FStyle = smsLabel;
    vcl::TColor FBackColor = vcl::clWhite;
    QFont FFont;
    vcl::TColor FFontColor = vcl::clBlack;
};

class TChartSeries : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomSeries TCustomChartElement TComponent")
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(int SeriesColor READ SeriesColor WRITE SetSeriesColor)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool ColorEachPoint READ ColorEachPoint WRITE SetColorEachPoint)
    Q_PROPERTY(QString ValueFormat READ ValueFormat WRITE SetValueFormat)
    Q_PROPERTY(int Count READ Count)

public:
    ~TChartSeries() override;

    // The pack's class name ("TBarSeries").
    virtual QString ClassName() const = 0;
    virtual TSeriesKind Kind() const = 0;
    // A new, empty series of the kind, owned by AOwner.
    static TChartSeries* Create(TSeriesKind AKind, QObject* AOwner = nullptr);

    // The chart that shows the series; nullptr while it is on none.
    TChart* ParentChart() const { return FParentChart; }
    // Puts the series on AChart (taking it off the chart it was on); nullptr takes it off.
    void SetParentChart(TChart* AChart);

    QString Title() const { return FTitle; }
    void SetTitle(const QString& AValue);
    vcl::TColor SeriesColor() const { return FColor; }
    void SetSeriesColor(vcl::TColor AValue);
    // The series is drawn (and listed in the legend).
    bool Active() const { return FActive; }
    void SetActive(bool AValue);
    // Every point with an automatic colour takes a colour of its own.
    bool ColorEachPoint() const { return FColorEachPoint; }
    void SetColorEachPoint(bool AValue);
    // The FormatFloat format of values in marks and hints ("#,##0.###" at first).
    QString ValueFormat() const { return FValueFormat; }
    void SetValueFormat(const QString& AValue);
    TSeriesMarks& Marks() { return FMarks; }
    const TSeriesMarks& Marks() const { return FMarks; }

    // Adds a point at the next index; returns its index.
    int Add(double AValue, const QString& ALabel = QString(), vcl::TColor AColor = clTeeColor);
    // Adds a point at X; returns its index.
    int AddXY(double AX, double AY, const QString& ALabel = QString(), vcl::TColor AColor = clTeeColor);
    void Clear();
    int Count() const { return int(FY.size()); }
    double XValue(int AIndex) const { return FX.at(AIndex); }
    double YValue(int AIndex) const { return FY.at(AIndex); }
    QString Label(int AIndex) const { return FLabels.at(AIndex); }
    // The point's own colour (clTeeColor when automatic).
    vcl::TColor ValueColor(int AIndex) const { return FColors.at(AIndex); }
    void SetValueColor(int AIndex, vcl::TColor AValue);
    // The colour the point is drawn in.
    vcl::TColor PointColor(int AIndex) const;
    // The sum of the Y values' magnitudes.
    double TotalAbs() const;
    // A value in the series' format.
    QString FormatValue(double AValue) const;
    // The text of the point's mark by the marks style.
    QString MarkText(int AIndex) const;

protected:
    explicit TChartSeries(QObject* AOwner);
    // Tells the chart that the series changed.
    void Changed();

private:
    friend class TSeriesMarks;
    friend class TChart;
    QPointer<TChart> FParentChart;
    QString FTitle;
    vcl::TColor FColor = clTeeColor;
    bool FActive = true;
    bool FColorEachPoint = false;
    QString FValueFormat = QStringLiteral("#,##0.###");
    TSeriesMarks FMarks{*this};
    QVector<double> FX;
    QVector<double> FY;
    QVector<QString> FLabels;
    QVector<vcl::TColor> FColors;
};

// A colour of the chart's palette: the automatic colour of series AIndex, or of point AIndex
// when every point has a colour of its own.
vcl::TColor PaletteColor(int AIndex);

}  // namespace vt::chart
