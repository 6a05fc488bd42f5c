// The chart control and its series in the class registry.

#include "platform/chart/chart.h"
#include "platform/chart/series.h"
#include "platform/rtti/classbuilder.h"

// Registers the chart types with the class registry so they can be reached by name: the two enums
// with their value names, TChartSeries with its point methods, the nine kinds of series with no
// members of their own, and TChart with its series, zoom and output methods.
VT_RTTI_REGISTRATION(chart)
{
    using namespace vt;
    using namespace vt::chart;
    // The names are listed in the same order as the values of TSeriesMarksStyle, so each name sits
    // at the position of its value; keep the two lists in step when either changes.
    rtti::Enum<TSeriesMarksStyle>(r, "TSeriesMarksStyle",
                                  {"smsValue", "smsPercent", "smsLabel", "smsLabelPercent", "smsLabelValue",
                                   "smsLegend", "smsPercentTotal", "smsLabelPercentTotal", "smsXValue"});
    rtti::Enum<TLegendAlignment>(r, "TLegendAlignment", {"laLeft", "laRight", "laTop", "laBottom"});
    // The parameter texts repeat the C++ defaults of Add and AddXY, so a caller can leave out the
    // label and colour and get an empty label and the automatic colour.
    rtti::Class<TChartSeries>(r, "TChartSeries", "TeEngine")
        .Method("Add", &TChartSeries::Add, "AValue, ALabel = '', AColor = clTeeColor")
        .Method("AddXY", &TChartSeries::AddXY, "AX, AY, ALabel = '', AColor = clTeeColor")
        .Method("Clear", &TChartSeries::Clear)
        .Method("XValue", &TChartSeries::XValue, "AIndex")
        .Method("YValue", &TChartSeries::YValue, "AIndex")
        .Method("Label", &TChartSeries::Label, "AIndex")
        .Method("ValueColor", &TChartSeries::ValueColor, "AIndex")
        .Method("SetValueColor", &TChartSeries::SetValueColor, "AIndex, AValue")
        .Method("MarkText", &TChartSeries::MarkText, "AIndex")
        .Method("ParentChart", &TChartSeries::ParentChart);
    rtti::Class<TLineSeries>(r, "TLineSeries", "Series");
    rtti::Class<TBarSeries>(r, "TBarSeries", "Series");
    rtti::Class<THorizBarSeries>(r, "THorizBarSeries", "Series");
    rtti::Class<TAreaSeries>(r, "TAreaSeries", "Series");
    rtti::Class<TPointSeries>(r, "TPointSeries", "Series");
    rtti::Class<TPieSeries>(r, "TPieSeries", "Series");
    rtti::Class<TFastLineSeries>(r, "TFastLineSeries", "Series");
    rtti::Class<TArrowSeries>(r, "TArrowSeries", "ArrowCha");
    rtti::Class<TGanttSeries>(r, "TGanttSeries", "GanttCh");
    // LegendAlignment is declared as an int property on TChart; Retype gives it the name of the
    // enum registered above.
    rtti::Class<TChart>(r, "TChart", "Chart")
        .Retype("LegendAlignment", "TLegendAlignment")
        .Method("Series", &TChart::Series, "AIndex")
        .Method("AddSeries", &TChart::AddSeries, "ASeries")
        .Method("RemoveSeries", &TChart::RemoveSeries, "ASeries")
        .Method("FreeAllSeries", &TChart::FreeAllSeries)
        .Method("ZoomPercent", &TChart::ZoomPercent, "APercent")
        .Method("UndoZoom", &TChart::UndoZoom)
        .Method("SaveToBitmapFile", &TChart::SaveToBitmapFile, "AFileName")
        .Method("PrintLandscape", &TChart::PrintLandscape)
        .Method("PrintPortrait", &TChart::PrintPortrait);
}
