// The chart control: series and their points, marks texts, colours, hit testing of what is drawn,
// zoom, the bitmap and the printed page.

#include "platform/chart/chart.h"
#include "platform/chart/series.h"
#include "platform/rtl/formatsettings.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/registrycheck.h"
#include "tests/support/tempdir.h"

#include <QAbstractScrollArea>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QWheelEvent>
#include <QPrinter>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vt::chart {
namespace {

using vcl::test::Pump;
using vcl::test::SavePicture;

// Each test gets its own TChart, sized 640 by 420 so the position and hit checks have room, and
// with a title set. TempDirTest's Path names the files that the saving and printing tests write.
class ChartTest : public vt::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        Chart = std::make_unique<TChart>();
        Chart->resize(640, 420);
        Chart->SetTitleText(QStringLiteral("Satışlar"));
    }

    // A series of the kind with three points.
    TChartSeries* Fill(TSeriesKind AKind, const QString& ATitle, vcl::TColor AColor, std::initializer_list<double> AValues)
    {
        // The chart is passed as owner, so the series is its child. This is why the freeing test
        // at the end can find no TChartSeries children.
        TChartSeries* series = TChartSeries::Create(AKind, Chart.get());
        series->SetTitle(ATitle);
        series->SetSeriesColor(AColor);
        // There are labels for up to four values. QStringList::value returns an empty string past
        // the end, so a fifth value would get a blank label instead of failing.
        const QStringList labels{QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"),
                                 QStringLiteral("Nisan")};
        int i = 0;
        for (double value : AValues)
            series->Add(value, labels.value(i++));
        Chart->AddSeries(series);
        return series;
    }

    // The texts the category axis shows, without the invisible marks that keep them apart.
    QStringList ShownCategories() const
    {
        // An empty list comes back both when there is no QChartView child and when its chart has
        // no QBarCategoryAxis.
        const auto* view = Chart->findChild<QChartView*>();
        if (!view)
            return {};
        // The first category axis found is the one whose texts are returned.
        for (QAbstractAxis* axis : view->chart()->axes())
            if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
                QStringList shown = categories->categories();
                for (QString& text : shown)
                    text.remove(QChar(0x200B));
                return shown;
            }
        return {};
    }

    std::unique_ptr<TChart> Chart;
};

// The loop needs the kinds to run without gaps from skLine to skGantt in the order of names, with
// skLine equal to 0, because names.at(kind) indexes by the enum value.
TEST_F(ChartTest, EveryKindHasThePacksClassAndTakesPoints)
{
    const QStringList names{"TLineSeries", "TBarSeries", "THorizBarSeries", "TAreaSeries", "TPointSeries",
                            "TPieSeries",  "TFastLineSeries", "TArrowSeries", "TGanttSeries"};
    for (int kind = skLine; kind <= skGantt; ++kind) {
        std::unique_ptr<TChartSeries> series(TChartSeries::Create(TSeriesKind(kind)));
        EXPECT_EQ(series->ClassName(), names.at(kind));
        EXPECT_EQ(series->Kind(), kind);
        EXPECT_EQ(series->Add(5, QStringLiteral("a")), 0);
        EXPECT_EQ(series->AddXY(7, 9), 1);
        // A point added with Add has its index as x, so the first point has x 0. AddXY keeps the x
        // it is given, 7.
        EXPECT_EQ(series->XValue(0), 0);
        EXPECT_EQ(series->XValue(1), 7);
        EXPECT_EQ(series->YValue(1), 9);
        EXPECT_EQ(series->Label(0), QStringLiteral("a"));
    }
}

TEST_F(ChartTest, MarksTextFollowsTheStyle)
{
    // Switching to a comma decimal and a dot thousands separator shows that mark texts use
    // FormatSettings. The saved settings are put back at the end, since only EXPECTs come before
    // it.
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    TChartSeries* series = Fill(skBar, "Ciro", vcl::clRed, {1500, 500, 0});
    // The values are 1500, 500 and 0, a total of 2000, so point 0 is 1500 / 2000 = 75 %. smsXValue
    // gives "0" because the first Add put x at index 0.
    struct {
        TSeriesMarksStyle Style;
        QString Text;
    } const cases[] = {
        {smsValue, "1.500"},
        {smsPercent, "75 %"},
        {smsLabel, "Ocak"},
        {smsLabelPercent, "Ocak 75 %"},
        {smsLabelValue, "Ocak 1.500"},
        {smsLegend, "Ocak"},
        {smsPercentTotal, "75 % / 2.000"},
        {smsLabelPercentTotal, "Ocak 75 % / 2.000"},
        {smsXValue, "0"},
    };
    for (const auto& c : cases) {
        series->Marks().SetStyle(c.Style);
        // Streaming the style into the failure message names the case that failed.
        EXPECT_EQ(series->MarkText(0), c.Text) << c.Style;
    }
    series->Marks().SetStyle(smsPercent);
    EXPECT_EQ(series->MarkText(2), QStringLiteral("0 %"));
    // After Clear, a single 0 gives a total of 0. The percent still reads "0 %" rather than a
    // division error.
    series->Clear();
    series->Add(0);
    EXPECT_EQ(series->MarkText(0), QStringLiteral("0 %")) << "a total of nothing divides by nothing";
    FormatSettings() = saved;
}

// A point takes the series colour by default, and PaletteColor(index) when ColorEachPoint is on. A
// colour set with SetValueColor wins in both modes and stays after ColorEachPoint is switched off.
TEST_F(ChartTest, PointColoursAreOwnOrAutomatic)
{
    TChartSeries* series = Fill(skBar, "Ciro", vcl::clBlue, {1, 2, 3});
    EXPECT_EQ(series->PointColor(1), vcl::clBlue);
    series->SetColorEachPoint(true);
    EXPECT_EQ(series->PointColor(0), PaletteColor(0));
    EXPECT_EQ(series->PointColor(1), PaletteColor(1));
    EXPECT_NE(series->PointColor(0), series->PointColor(1));
    series->SetValueColor(1, vcl::clLime);
    EXPECT_EQ(series->PointColor(1), vcl::clLime);
    series->SetColorEachPoint(false);
    EXPECT_EQ(series->PointColor(0), vcl::clBlue);
    EXPECT_EQ(series->PointColor(1), vcl::clLime);

    // Pie slices get different colours even with ColorEachPoint off.
    TChartSeries* pie = Fill(skPie, "Pay", vcl::clBlue, {1, 2});
    EXPECT_NE(pie->PointColor(0), pie->PointColor(1)) << "slices are told apart without ColorEachPoint";
}

// Deleting a series takes it out of the chart's list. An inactive series drops out of
// ActiveSeries, and FreeAllSeries deletes the rest so no children remain.
TEST_F(ChartTest, SeriesLeaveTheChartWhenFreed)
{
    TChartSeries* a = Fill(skLine, "A", vcl::clRed, {1, 2});
    Fill(skLine, "B", vcl::clBlue, {3, 4});
    EXPECT_EQ(Chart->SeriesCount(), 2);
    delete a;
    ASSERT_EQ(Chart->SeriesCount(), 1);
    EXPECT_EQ(Chart->Series(0)->Title(), QStringLiteral("B"));
    Chart->Series(0)->SetActive(false);
    EXPECT_TRUE(Chart->ActiveSeries().isEmpty());
    Chart->FreeAllSeries();
    EXPECT_EQ(Chart->SeriesCount(), 0);
    EXPECT_TRUE(Chart->findChildren<TChartSeries*>().isEmpty());
}

TEST_F(ChartTest, ClickFindsThePointDrawnThere)
{
    // Every point is checked against the second series, so the hit test must tell series apart and
    // not just find the first one. FreeAllSeries leaves exactly two series for each kind.
    for (TSeriesKind kind : {skBar, skHorizBar, skLine, skPoint, skPie, skGantt}) {
        Chart->FreeAllSeries();
        Fill(kind, "A", vcl::clRed, {10, 40, 25});
        TChartSeries* second = Fill(kind, "B", vcl::clBlue, {30, 5, 20});
        Chart->show();
        Chart->Repaint();
        for (int i = 0; i < 3; ++i) {
            const QPoint at = Chart->PointPos(second, i);
            ASSERT_TRUE(Chart->rect().contains(at)) << kind << " " << i;
            // A bar is hit a little inside its far end, a slice at its middle, a point on it.
            QPoint inside = at;
            // A vertical bar is probed 3 pixels below the position PointPos gives, and horizontal
            // and Gantt bars 3 pixels to its left, so the probe lands inside the bar.
            if (kind == skBar)
                inside += QPoint(0, 3);
            else if (kind == skHorizBar || kind == skGantt)
                inside -= QPoint(3, 0);
            TChartSeries* series = nullptr;
            int index = -1;
            ASSERT_TRUE(Chart->PointAt(inside, series, index)) << kind << " " << i;
            EXPECT_EQ(series, second) << kind;
            EXPECT_EQ(index, i) << kind;
        }
        TChartSeries* series = nullptr;
        int index = -1;
        // The top-left corner at (2, 2) lies outside anything drawn, so PointAt must report
        // nothing there.
        EXPECT_FALSE(Chart->PointAt(QPoint(2, 2), series, index)) << kind;
    }
}

TEST_F(ChartTest, MouseReachesTheEvents)
{
    TChartSeries* series = Fill(skBar, "A", vcl::clRed, {10, 40, 25});
    Chart->show();
    Chart->Repaint();
    TChartSeries* clicked = nullptr;
    int clickedIndex = -1;
    QList<Qt::MouseButton> downs;
    int doubles = 0;
    Chart->OnClickSeries = [&](TChart&, TChartSeries* ASeries, int AIndex, Qt::MouseButton, const QPoint&) {
        clicked = ASeries;
        clickedIndex = AIndex;
    };
    Chart->OnMouseDown = [&](TChart&, Qt::MouseButton AButton, const QPoint&) { downs.append(AButton); };
    Chart->OnDblClick = [&](TChart&) { ++doubles; };
    int wheel = 0;
    Chart->OnMouseWheel = [&](TChart&, int ADelta, const QPoint&, bool& AHandled) {
        wheel = ADelta;
        AHandled = true;
    };
    // The mouse events are sent to the scroll area's viewport. Chart coordinates are mapped into
    // the viewport's coordinates first.
    QWidget* viewport = Chart->findChild<QAbstractScrollArea*>()->viewport();
    ASSERT_NE(viewport, nullptr);
    // The same 3-pixel offset as in the hit test places the press inside bar 1.
    const QPoint at = Chart->PointPos(series, 1) + QPoint(0, 3);
    QMouseEvent press(QEvent::MouseButtonPress, viewport->mapFrom(Chart.get(), at), viewport->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // One press on a bar fires both OnClickSeries, with the series and index, and OnMouseDown,
    // with the button.
    QCoreApplication::sendEvent(viewport, &press);
    EXPECT_EQ(clicked, series);
    EXPECT_EQ(clickedIndex, 1);
    EXPECT_EQ(downs, QList<Qt::MouseButton>{Qt::LeftButton});
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &dbl);
    EXPECT_EQ(doubles, 1);
    // The angle delta (0, -120) is one notch, and it reaches OnMouseWheel as -120.
    QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &turn);
    EXPECT_EQ(wheel, -120);
}

TEST_F(ChartTest, ZoomMultipliesAndUndoes)
{
    TChartSeries* series = Fill(skLine, "A", vcl::clRed, {10, 40, 25});
    Chart->show();
    Chart->Repaint();
    const QPoint before = Chart->PointPos(series, 0);
    // ZoomPercent scales the current zoom, not the original one: 1.2 × 0.8 = 0.96. A further 150 %
    // gives 1.44 and moves the points, and UndoZoom returns to 1 and to the same pixel.
    Chart->ZoomPercent(120);
    Chart->ZoomPercent(80);
    EXPECT_DOUBLE_EQ(Chart->ZoomFactor(), 0.96);
    Chart->ZoomPercent(150);
    EXPECT_NE(Chart->PointPos(series, 0), before);
    Chart->UndoZoom();
    EXPECT_EQ(Chart->ZoomFactor(), 1);
    EXPECT_EQ(Chart->PointPos(series, 0), before);
}

TEST_F(ChartTest, ThreeDimensionalOptionsAreKeptAndDrawNothingDifferent)
{
    Fill(skBar, "A", vcl::clRed, {10, 40, 25});
    Chart->show();
    const QImage flat = Chart->ToImage();
    // The 3D setters only store their values, even an elevation of 300, and the drawn image stays
    // identical to the flat one.
    Chart->SetView3D(false);
    Chart->SetChart3DPercent(60);
    Chart->SetOrthogonal(false);
    Chart->SetElevation(300);
    Chart->SetRotation(280);
    EXPECT_FALSE(Chart->View3D());
    EXPECT_EQ(Chart->Chart3DPercent(), 60);
    EXPECT_FALSE(Chart->Orthogonal());
    EXPECT_EQ(Chart->Elevation(), 300);
    EXPECT_EQ(Chart->Rotation(), 280);
    EXPECT_EQ(Chart->ToImage(), flat);
}

TEST_F(ChartTest, SavesABitmapUnderTheNameGiven)
{
    Fill(skPie, "A", vcl::clRed, {10, 40, 25});
    Chart->show();
    // A double extension with an upper-case ending checks that the file is written under exactly
    // the name given. It must start with the BMP signature "BM" and match the widget's size.
    const QString file = Path("grafik.bmp.BMP");
    ASSERT_TRUE(Chart->SaveToBitmapFile(file));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.read(2), QByteArray("BM"));
    const QImage image(file, "BMP");
    EXPECT_EQ(image.size(), Chart->size());
}

TEST_F(ChartTest, PrintsOnePageInTheOrientationAsked)
{
    Fill(skBar, "A", vcl::clRed, {10, 40, 25});
    Chart->show();
    for (bool landscape : {true, false}) {
        const QString file = Path(landscape ? "yatay.pdf" : "dikey.pdf");
        // Printer output is sent to a PDF file so that the page can be read back.
        Chart->Printer()->setOutputFormat(QPrinter::PdfFormat);
        Chart->Printer()->setOutputFileName(file);
        if (landscape)
            Chart->PrintLandscape();
        else
            Chart->PrintPortrait();
        const QByteArray pdf = ReadFile(file);
        ASSERT_TRUE(pdf.startsWith("%PDF")) << file.toStdString();
        // "/Type /Page" is counted only when a newline, carriage return or space follows, so
        // "/Type /Pages" is left out of the count.
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
        // The page box is wider than high in landscape.
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdf));
        ASSERT_TRUE(box.hasMatch());
        // In landscape the MediaBox width, the first capture, must exceed its height; in portrait
        // it must not.
        EXPECT_EQ(box.captured(1).toDouble() > box.captured(2).toDouble(), landscape);
    }
}

TEST_F(ChartTest, PicturesOfEveryKind)
{
    // A label angle of 270 and the gradient are set once and apply to every kind drawn after them.
    Chart->SetBottomAxisLabelsAngle(270);
    Chart->SetGradientVisible(true);
    for (int kind = skLine; kind <= skGantt; ++kind) {
        Chart->FreeAllSeries();
        TChartSeries* a = Fill(TSeriesKind(kind), "Ciro", vcl::clRed, {120, 340, 250, 80});
        Fill(TSeriesKind(kind), "Adet", vcl::clBlue, {60, 90, 300, 150});
        a->Marks().SetVisible(true);
        a->Marks().SetStyle(smsValue);
        // Only the bar series colours each point, so one picture shows the palette colours.
        if (kind == skBar)
            a->SetColorEachPoint(true);
        Chart->show();
        Chart->Repaint();
        // Each picture is named after the series class, so every kind gets its own file.
        const QImage image = SavePicture(Chart.get(), QStringLiteral("chart_%1.png").arg(a->ClassName()));
        EXPECT_FALSE(image.isNull());
    }
}

// Under the bars each point's label, a point without one (the undated group of a report) left
// blank, as many times as there are such points; the points keep their labels. A series without
// any label shows the points' numbers.
TEST_F(ChartTest, TheCategoryAxisLeavesAnEmptyLabelBlank)
{
    // The series is built directly rather than with Fill, so some points can get a null label and
    // others an empty one.
    TChartSeries* series = TChartSeries::Create(skBar, Chart.get());
    series->SetTitle(QStringLiteral("Ciro"));
    series->Add(7, QString());
    series->Add(30, QStringLiteral("2024-03"));
    series->Add(12, QStringLiteral(""));
    series->Add(4, QStringLiteral("2024-05"));
    Chart->AddSeries(series);
    Chart->SetBottomAxisLabelsAngle(270);
    Chart->show();
    Chart->Repaint();
    EXPECT_EQ(ShownCategories(), QStringList({"", "2024-03", "", "2024-05"}));
    // A label reads back blank whether it went in as null or as empty.
    EXPECT_EQ(series->Label(0), QString());
    EXPECT_EQ(series->Label(2), QString());
    SavePicture(Chart.get(), QStringLiteral("chart_blank_label.png"));

    Chart->FreeAllSeries();
    TChartSeries* bare = TChartSeries::Create(skBar, Chart.get());
    for (double value : {3.0, 5.0, 2.0})
        bare->Add(value);
    Chart->AddSeries(bare);
    Chart->Repaint();
    // With no labels at all, the axis shows the point indexes 0, 1 and 2.
    EXPECT_EQ(ShownCategories(), QStringList({"0", "1", "2"}));
}

TEST_F(ChartTest, EveryClassAnswersInTheRegistry)
{
    vt::test::ExpectOneClassAnswerForEveryClass();
}

}  // namespace
}  // namespace vt::chart
