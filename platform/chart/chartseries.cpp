/*
 * Keeps a series' points as four vectors (X, Y, label and colour) that always grow and clear
 * together, so one index reaches all four and Count is the length of any of them. Every setter,
 * and every point change, ends in Changed, which passes the change to the chart that holds the
 * series; the marks' setters go through their owning series the same way. PointColor turns the
 * automatic colour into a real one, from the series or from the palette. MarkText builds a point's
 * text from its label, its formatted value and its share of TotalAbs.
 */
#include "platform/chart/chartseries.h"

#include "platform/chart/chart.h"
#include "platform/chart/series.h"
#include "platform/rtl/sysutils.h"

#include <cmath>

namespace vt::chart {

vcl::TColor PaletteColor(int AIndex)
{
    static constexpr vcl::TColor palette[] = {
        vcl::clRed,    vcl::clGreen,  vcl::clYellow, vcl::clBlue,  0x4080FF,   vcl::clGray,
        vcl::clFuchsia, vcl::clTeal,  vcl::clNavy,   vcl::clMaroon, vcl::clLime, vcl::clOlive,
        vcl::clPurple, vcl::clSilver, vcl::clAqua};
    constexpr int count = int(sizeof(palette) / sizeof(palette[0]));
    // The double modulo keeps negative indexes in range: with 15 colours, index 16 gives colour 1
    // and index -1 gives colour 14.
    return palette[((AIndex % count) + count) % count];
}

// --- marks ---------------------------------------------------------------------------------------

void TSeriesMarks::SetVisible(bool AValue)
{
    FVisible = AValue;
    // Each marks setter tells the owning series, so a change to the marks redraws the chart that
    // series is on.
    FSeries.Changed();
}

void TSeriesMarks::SetTransparent(bool AValue)
{
    FTransparent = AValue;
    FSeries.Changed();
}

void TSeriesMarks::SetStyle(TSeriesMarksStyle AValue)
{
    FStyle = AValue;
    FSeries.Changed();
}

void TSeriesMarks::SetBackColor(vcl::TColor AValue)
{
    FBackColor = AValue;
    FSeries.Changed();
}

void TSeriesMarks::SetFont(const QFont& AValue)
{
    FFont = AValue;
    FSeries.Changed();
}

void TSeriesMarks::SetFontColor(vcl::TColor AValue)
{
    FFontColor = AValue;
    FSeries.Changed();
}

// --- series --------------------------------------------------------------------------------------

TChartSeries::TChartSeries(QObject* AOwner) : QObject(AOwner) {}

TChartSeries::~TChartSeries()
{
    // FParentChart is a QPointer and is null once its chart has been destroyed, so the series only
    // unregisters from a chart that still exists.
    if (FParentChart)
        FParentChart->RemoveSeries(this);
}

TChartSeries* TChartSeries::Create(TSeriesKind AKind, QObject* AOwner)
{
    switch (AKind) {
    case skLine: return new TLineSeries(AOwner);
    case skBar: return new TBarSeries(AOwner);
    case skHorizBar: return new THorizBarSeries(AOwner);
    case skArea: return new TAreaSeries(AOwner);
    case skPoint: return new TPointSeries(AOwner);
    case skPie: return new TPieSeries(AOwner);
    case skFastLine: return new TFastLineSeries(AOwner);
    case skArrow: return new TArrowSeries(AOwner);
    case skGantt: return new TGanttSeries(AOwner);
    }
    // Only reached for a value outside TSeriesKind, which becomes a bar series.
    return new TBarSeries(AOwner);
}

void TChartSeries::SetParentChart(TChart* AChart)
{
    // Putting a series on the chart it is already on does nothing, so it is never added twice.
    if (FParentChart == AChart)
        return;
    if (FParentChart)
        FParentChart->RemoveSeries(this);
    if (AChart)
        AChart->AddSeries(this);
}

void TChartSeries::Changed()
{
    // A series on no chart changes silently; it is drawn from its current state once a chart takes
    // it.
    if (FParentChart)
        FParentChart->SeriesChanged();
}

void TChartSeries::SetTitle(const QString& AValue)
{
    FTitle = AValue;
    Changed();
}

void TChartSeries::SetSeriesColor(vcl::TColor AValue)
{
    FColor = AValue;
    Changed();
}

void TChartSeries::SetActive(bool AValue)
{
    FActive = AValue;
    Changed();
}

void TChartSeries::SetColorEachPoint(bool AValue)
{
    FColorEachPoint = AValue;
    Changed();
}

void TChartSeries::SetValueFormat(const QString& AValue)
{
    FValueFormat = AValue;
    Changed();
}

int TChartSeries::Add(double AValue, const QString& ALabel, vcl::TColor AColor)
{
    // X is the point count before the add, so points added with Add get X 0, 1, 2 and so on; after
    // AddXY(100, …) as the only point, the next Add still gets X 1, not 101.
    return AddXY(Count(), AValue, ALabel, AColor);
}

int TChartSeries::AddXY(double AX, double AY, const QString& ALabel, vcl::TColor AColor)
{
    FX.append(AX);
    FY.append(AY);
    FLabels.append(ALabel);
    FColors.append(AColor);
    Changed();
    // The new point is the last one, so its index is one less than the new count.
    return Count() - 1;
}

void TChartSeries::Clear()
{
    FX.clear();
    FY.clear();
    FLabels.clear();
    FColors.clear();
    Changed();
}

void TChartSeries::SetValueColor(int AIndex, vcl::TColor AValue)
{
    FColors[AIndex] = AValue;
    Changed();
}

vcl::TColor TChartSeries::PointColor(int AIndex) const
{
    // A colour set on the point wins; only clTeeColor falls through to the automatic colours
    // below.
    const vcl::TColor own = FColors.at(AIndex);
    if (own != clTeeColor)
        return own;
    // Slices of a pie are told apart by colour, as the pack draws them.
    if (FColorEachPoint || Kind() == skPie)
        return PaletteColor(AIndex);
    // The series' colour may itself still be clTeeColor.
    return FColor;
}

double TChartSeries::TotalAbs() const
{
    double total = 0;
    // Magnitudes are summed, so negative values add to the total instead of cancelling positive
    // ones.
    for (double value : FY)
        total += std::abs(value);
    return total;
}

QString TChartSeries::FormatValue(double AValue) const
{
    return FormatFloat(FValueFormat, AValue);
}

QString TChartSeries::MarkText(int AIndex) const
{
    const QString label = FLabels.at(AIndex);
    const QString value = FormatValue(FY.at(AIndex));
    // A worked case: with Y values 30, -10 and 60 the total is 100, and point 1 gets 10 * 100 /
    // 100 = 10 before the format. A total of zero gives 0 instead of a division by zero.
    const double total = TotalAbs();
    const QString percent =
        FormatFloat(QStringLiteral("##0.##"), total == 0 ? 0 : std::abs(FY.at(AIndex)) * 100 / total) + QStringLiteral(" %");
    // A point without a label shows its formatted value wherever a style asks for the label.
    const QString labelOrValue = label.isEmpty() ? value : label;
    switch (FMarks.Style()) {
    case smsValue: return value;
    case smsPercent: return percent;
    case smsLabel:
    // The legend style shows the same text as the label style.
    case smsLegend: return labelOrValue;
    case smsLabelPercent: return labelOrValue + u' ' + percent;
    case smsLabelValue: return labelOrValue + u' ' + value;
    case smsPercentTotal: return percent + QStringLiteral(" / ") + FormatValue(total);
    case smsLabelPercentTotal: return labelOrValue + u' ' + percent + QStringLiteral(" / ") + FormatValue(total);
    case smsXValue: return FormatValue(FX.at(AIndex));
    }
    // Only reached for a style value outside the enum.
    return value;
}

}  // namespace vt::chart
