#pragma once
// The chart control of the chart pack (TeeChart's TChart) drawn by Qt Charts: a title, a legend,
// shared axes and the series it holds (TChartSeries), with zoom, clicks on points, saving as a
// bitmap and printing.
//
// Qt Charts draws in two dimensions: the 3D options (View3D, Chart3DPercent, Orthogonal,
// Elevation, Rotation) are kept and can be read back, and change nothing on screen. All series
// share one category axis (the labels of the first shown series' points) and one value axis;
// pie series have none and stand side by side. Marks are labels drawn over the chart with the
// text the series' marks style gives (on pie slices, the slices' own labels).
//
// The chart is drawn again, once, after its options or series change (at the next pass of the
// event loop, or at once by Repaint); a click is found on the drawn chart.

#include "platform/chart/chartseries.h"

#include <QList>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;

namespace vt::chart {

// TeeChart's TLegendAlignment.
enum TLegendAlignment { laLeft, laRight, laTop, laBottom };

class TChart : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCustomChart TCustomAxisPanel TCustomTeePanelExtended TCustomTeePanel TWinControl TControl")
    Q_PROPERTY(QString TitleText READ TitleText WRITE SetTitleText)
    Q_PROPERTY(bool LegendVisible READ LegendVisible WRITE SetLegendVisible)
    Q_PROPERTY(int LegendAlignment READ LegendAlignment WRITE SetLegendAlignment)
    Q_PROPERTY(bool AxisVisible READ AxisVisible WRITE SetAxisVisible)
    Q_PROPERTY(bool View3D READ View3D WRITE SetView3D)
    Q_PROPERTY(int Chart3DPercent READ Chart3DPercent WRITE SetChart3DPercent)
    Q_PROPERTY(bool Orthogonal READ Orthogonal WRITE SetOrthogonal)
    Q_PROPERTY(int Elevation READ Elevation WRITE SetElevation)
    Q_PROPERTY(int Rotation READ Rotation WRITE SetRotation)
    Q_PROPERTY(int BottomAxisLabelsAngle READ BottomAxisLabelsAngle WRITE SetBottomAxisLabelsAngle)
    Q_PROPERTY(bool GradientVisible READ GradientVisible WRITE SetGradientVisible)
    Q_PROPERTY(int SeriesCount READ SeriesCount)

public:
    explicit TChart(QWidget* AParent = nullptr);
    ~TChart() override;

    // --- options ------------------------------------------------------------------------------
    QString TitleText() const { return FTitleText; }
    void SetTitleText(const QString& AValue);
    bool LegendVisible() const { return FLegendVisible; }
    void SetLegendVisible(bool AValue);
    TLegendAlignment LegendAlignment() const { return FLegendAlignment; }
    void SetLegendAlignment(int AValue);
    // Both axes, their labels and grid lines.
    bool AxisVisible() const { return FAxisVisible; }
    void SetAxisVisible(bool AValue);
    bool View3D() const { return FView3D; }
    void SetView3D(bool AValue) { FView3D = AValue; }
    int Chart3DPercent() const { return FChart3DPercent; }
    void SetChart3DPercent(int AValue) { FChart3DPercent = AValue; }
    bool Orthogonal() const { return FOrthogonal; }
    void SetOrthogonal(bool AValue) { FOrthogonal = AValue; }
    int Elevation() const { return FElevation; }
    void SetElevation(int AValue) { FElevation = AValue; }
    int Rotation() const { return FRotation; }
    void SetRotation(int AValue) { FRotation = AValue; }
    // The angle of the category labels, in degrees counter-clockwise (270 reads top to bottom).
    int BottomAxisLabelsAngle() const { return FBottomAxisLabelsAngle; }
    void SetBottomAxisLabelsAngle(int AValue);
    // A background running from GradientStartColor to GradientEndColor top to bottom.
    bool GradientVisible() const { return FGradientVisible; }
    void SetGradientVisible(bool AValue);
    void SetGradientColors(vcl::TColor AStart, vcl::TColor AEnd);

    // --- series -------------------------------------------------------------------------------
    int SeriesCount() const { return int(FSeries.size()); }
    TChartSeries* Series(int AIndex) const { return FSeries.at(AIndex); }
    // Shows ASeries (last); the chart does not take it over.
    void AddSeries(TChartSeries* ASeries);
    void RemoveSeries(TChartSeries* ASeries);
    // Frees every series the chart shows.
    void FreeAllSeries();
    // The series shown and active, in order.
    QList<TChartSeries*> ActiveSeries() const;

    // --- zoom ---------------------------------------------------------------------------------
    // Zooms by APercent around the middle (above 100 nearer).
    void ZoomPercent(double APercent);
    // Back to the whole chart.
    void UndoZoom();
    // The chart is zoomed: the product of the zooms since the last undo (1 when not zoomed).
    double ZoomFactor() const { return FZoom; }

    // --- output -------------------------------------------------------------------------------
    // Draws the chart now (it is otherwise drawn at the next pass of the event loop).
    void Repaint();
    // The chart as a picture of its size.
    QImage ToImage();
    // Saves the chart as a Windows bitmap under exactly AFileName; false when it cannot be written.
    bool SaveToBitmapFile(const QString& AFileName);
    // The printer the print commands use (the system's default printer at first).
    QPrinter* Printer();
    // Prints the chart on one page of APrinter, as large as the page allows.
    void Print(QPrinter& APrinter);
    // Prints on Printer() in landscape and in portrait.
    void PrintLandscape();
    void PrintPortrait();

    // --- hit testing --------------------------------------------------------------------------
    // The point of an active series drawn at APos (chart coordinates): its series and index;
    // false when there is none.
    bool PointAt(const QPoint& APos, TChartSeries*& ASeries, int& AIndex);
    // Where the point is drawn (chart coordinates): a line point's centre, a bar's far end, a
    // slice's middle; (-1, -1) when the series is not drawn.
    QPoint PointPos(TChartSeries* ASeries, int AIndex);

    // --- events -------------------------------------------------------------------------------
    // A point was pressed: the series, the point, the button and the position in the chart.
    std::function<void(TChart& Sender, TChartSeries* ASeries, int AValueIndex, Qt::MouseButton AButton,
                       const QPoint& APos)>
        OnClickSeries;
    std::function<void(TChart& Sender)> OnDblClick;
    std::function<void(TChart& Sender, Qt::MouseButton AButton, const QPoint& APos)> OnMouseDown;
    // A wheel turn over the chart: ADelta above 0 forward. Unless AHandled is set the turn goes
    // on to the chart's parents.
    std::function<void(TChart& Sender, int ADelta, const QPoint& APos, bool& AHandled)> OnMouseWheel;

    // Called by a series that changed.
    void SeriesChanged();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    class TView;
    void Invalidate();
    void Build();

    QString FTitleText;
    bool FLegendVisible = true;
    TLegendAlignment FLegendAlignment = laRight;
    bool FAxisVisible = true;
    bool FView3D = true;
    int FChart3DPercent = 15;
    bool FOrthogonal = true;
    int FElevation = 345;
    int FRotation = 345;
    int FBottomAxisLabelsAngle = 0;
    bool FGradientVisible = false;
    vcl::TColor FGradientStart = vcl::clWhite;
    vcl::TColor FGradientEnd = vcl::clWhite;
    QList<TChartSeries*> FSeries;
    double FZoom = 1;
    bool FDirty = true;
    bool FBuildPosted = false;
    QPoint FScrollFrom;
    std::unique_ptr<TView> FView;
    std::unique_ptr<QPrinter> FPrinter;
};

}  // namespace vt::chart
