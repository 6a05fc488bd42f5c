/*
 * Wraps a chart view in a widget whose settings are stored here and turned into a drawing by
 * Build. Each setter calls Invalidate, which posts at most one queued Build per event-loop turn;
 * Repaint builds at once when dirty, so zooming, export, printing and hit tests call it first to
 * work on current geometry. Series are kept by pointer, and each one's FParentChart points back;
 * links are cleared when a series leaves or the chart is destroyed, and only FreeAllSeries deletes
 * series. Mouse events on the view's viewport are caught by the event filter and passed to the
 * On... handlers through vcl::CallEventHandler.
 */
#include "platform/chart/chart.h"

#include "platform/chart/chart_p.h"
#include "platform/vcl/handleexception.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QWheelEvent>

#include <cmath>

namespace vt::chart {

TChart::TChart(QWidget* AParent) : QWidget(AParent), FView(std::make_unique<TView>(*this))
{
    // The filter on the viewport is what routes clicks, drags and wheel turns into eventFilter.
    FView->View->viewport()->installEventFilter(this);
    FView->View->setGeometry(rect());
    Invalidate();
}

TChart::~TChart()
{
    // Series are not deleted here; clearing the back link keeps them from pointing at a destroyed
    // chart.
    for (TChartSeries* series : FSeries)
        series->FParentChart = nullptr;
}

void TChart::SetTitleText(const QString& AValue)
{
    FTitleText = AValue;
    Invalidate();
}

void TChart::SetLegendVisible(bool AValue)
{
    FLegendVisible = AValue;
    Invalidate();
}

void TChart::SetLegendAlignment(int AValue)
{
    FLegendAlignment = TLegendAlignment(AValue);
    Invalidate();
}

void TChart::SetAxisVisible(bool AValue)
{
    FAxisVisible = AValue;
    Invalidate();
}

void TChart::SetBottomAxisLabelsAngle(int AValue)
{
    FBottomAxisLabelsAngle = AValue;
    Invalidate();
}

void TChart::SetGradientVisible(bool AValue)
{
    FGradientVisible = AValue;
    Invalidate();
}

void TChart::SetGradientColors(vcl::TColor AStart, vcl::TColor AEnd)
{
    FGradientStart = AStart;
    FGradientEnd = AEnd;
    Invalidate();
}

void TChart::AddSeries(TChartSeries* ASeries)
{
    // Null and already-listed series are ignored, so adding twice keeps a single entry.
    if (!ASeries || FSeries.contains(ASeries))
        return;
    // A series belongs to one chart at a time; it first leaves its previous chart.
    if (ASeries->FParentChart)
        ASeries->FParentChart->RemoveSeries(ASeries);
    ASeries->FParentChart = this;
    FSeries.append(ASeries);
    Invalidate();
}

void TChart::RemoveSeries(TChartSeries* ASeries)
{
    if (FSeries.removeOne(ASeries)) {
        ASeries->FParentChart = nullptr;
        Invalidate();
    }
}

void TChart::FreeAllSeries()
{
    // The list is emptied before the deletes, so nothing looking at the chart while a series is
    // destroyed finds it still listed.
    const QList<TChartSeries*> series = FSeries;
    FSeries.clear();
    for (TChartSeries* one : series) {
        one->FParentChart = nullptr;
        delete one;
    }
    Invalidate();
}

QList<TChartSeries*> TChart::ActiveSeries() const
{
    QList<TChartSeries*> result;
    for (TChartSeries* series : FSeries)
        if (series->Active())
            result.append(series);
    return result;
}

void TChart::SeriesChanged()
{
    Invalidate();
}

void TChart::ZoomPercent(double APercent)
{
    if (APercent <= 0)
        return;
    // Any pending rebuild runs before FZoom changes; otherwise Build would apply the new total and
    // zoom() would multiply it again.
    Repaint();
    // FZoom is the product of all zooms since the last reset: 200 then 50 gives 1.0.
    FZoom *= APercent / 100;
    FView->Chart->zoom(APercent / 100);
    FView->PlaceOverlays();
}

void TChart::UndoZoom()
{
    FZoom = 1;
    FView->Chart->zoomReset();
    FView->PlaceOverlays();
}

void TChart::Invalidate()
{
    FDirty = true;
    // Several changes in one turn share one Build: SetTitleText then SetLegendVisible post a
    // single call.
    if (FBuildPosted)
        return;
    FBuildPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FBuildPosted = false;
            // A Repaint in the meantime may already have built and cleared FDirty, in which case
            // the queued call does nothing.
            if (FDirty)
                Build();
        },
        Qt::QueuedConnection);
}

void TChart::Build()
{
    FDirty = false;
    FView->Build();
    FView->Layout();
    // A rebuild shows the whole chart again; a zoom in force is taken up anew.
    if (FZoom != 1)
        FView->Chart->zoom(FZoom);
    FView->PlaceOverlays();
}

void TChart::Repaint()
{
    // Without pending changes only the layout is redone, for example after a resize.
    if (FDirty)
        Build();
    else
        FView->Layout();
}

void TChart::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    FView->View->setGeometry(rect());
}

QImage TChart::ToImage()
{
    Repaint();
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    render(&painter);
    return image;
}

bool TChart::SaveToBitmapFile(const QString& AFileName)
{
    return ToImage().save(AFileName, "BMP");
}

QPrinter* TChart::Printer()
{
    // Made on first use and kept, so page orientation and other settings carry over between
    // prints.
    if (!FPrinter)
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return FPrinter.get();
}

void TChart::Print(QPrinter& APrinter)
{
    Repaint();
    QPainter painter;
    // If the printer cannot be opened, nothing is printed and no error is reported.
    if (!painter.begin(&APrinter))
        return;
    const QRect page = APrinter.pageLayout().paintRectPixels(APrinter.resolution());
    const QRect target(0, 0, page.width(), page.height());
    // The chart keeps its proportions on the page.
    QSize drawn = size();
    // Example: an 800x400 chart on a 4800x6800 page is drawn at 4800x2400 from the top-left
    // corner.
    drawn.scale(target.size(), Qt::KeepAspectRatio);
    FView->View->render(&painter, QRectF(QPointF(0, 0), drawn), FView->View->rect());
    painter.end();
}

void TChart::PrintLandscape()
{
    Printer()->setPageOrientation(QPageLayout::Landscape);
    Print(*Printer());
}

void TChart::PrintPortrait()
{
    Printer()->setPageOrientation(QPageLayout::Portrait);
    Print(*Printer());
}

bool TChart::PointAt(const QPoint& APos, TChartSeries*& ASeries, int& AIndex)
{
    Repaint();
    const QPointF scene = FView->View->mapToScene(FView->View->viewport()->mapFrom(this, APos));
    // Searched from the last drawn series back, so the one painted on top wins where items
    // overlap.
    for (int k = int(FView->Drawn.size()) - 1; k >= 0; --k) {
        const TView::TDrawn& drawn = FView->Drawn.at(k);
        TChartSeries* series = drawn.Series;
        if (series->Kind() == skPie) {
            const int slice = FView->SliceAt(drawn, scene);
            if (slice >= 0) {
                ASeries = series;
                AIndex = slice;
                return true;
            }
            continue;
        }
        for (int i = 0; i < series->Count(); ++i) {
            bool hit = false;
            if (series->Kind() == skBar || series->Kind() == skHorizBar || series->Kind() == skGantt) {
                // Bars are hit inside their rectangle grown by one unit on each side; other kinds
                // within 6 scene units of the point.
                hit = FView->BarRect(drawn, i).adjusted(-1, -1, 1, 1).contains(scene);
            } else {
                const QPointF at = FView->PointScene(drawn, i);
                hit = std::hypot(at.x() - scene.x(), at.y() - scene.y()) <= 6;
            }
            if (hit) {
                ASeries = series;
                AIndex = i;
                return true;
            }
        }
    }
    return false;
}

QPoint TChart::PointPos(TChartSeries* ASeries, int AIndex)
{
    Repaint();
    const TView::TDrawn* drawn = FView->Find(ASeries);
    // An unknown series or an index outside 0..Count-1 gives (-1, -1).
    if (!drawn || AIndex < 0 || AIndex >= ASeries->Count())
        return QPoint(-1, -1);
    const QPoint inView = FView->View->mapFromScene(FView->PointScene(*drawn, AIndex));
    return FView->View->viewport()->mapTo(this, inView);
}

bool TChart::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched != FView->View->viewport())
        return QWidget::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* event = static_cast<QMouseEvent*>(AEvent);
        const QPoint pos = FView->View->viewport()->mapTo(this, event->position().toPoint());
        TChartSeries* series = nullptr;
        int index = -1;
        // Records where a middle-button drag starts; MouseMove scrolls from there.
        if (event->button() == Qt::MiddleButton)
            FScrollFrom = pos;
        // The series click fires before the general mouse-down handler, and both run inside one
        // CallEventHandler call.
        vcl::CallEventHandler([&] {
            if (OnClickSeries && PointAt(pos, series, index))
                OnClickSeries(*this, series, index, event->button(), pos);
            if (OnMouseDown)
                OnMouseDown(*this, event->button(), pos);
        });
        return true;
    }
    case QEvent::MouseMove: {
        // The middle button drags the chart about.
        auto* event = static_cast<QMouseEvent*>(AEvent);
        if (event->buttons() & Qt::MiddleButton) {
            const QPoint pos = FView->View->viewport()->mapTo(this, event->position().toPoint());
            const QPoint delta = pos - FScrollFrom;
            // The x move is negated and y is not, so the chart follows the cursor on both axes.
            FView->Chart->scroll(-delta.x(), delta.y());
            FView->PlaceOverlays();
            FScrollFrom = pos;
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonDblClick:
        if (OnDblClick)
            vcl::CallEventHandler([this] { OnDblClick(*this); });
        return true;
    case QEvent::Wheel: {
        auto* event = static_cast<QWheelEvent*>(AEvent);
        bool handled = false;
        if (OnMouseWheel) {
            // A handler that raised has had the turn.
            handled = true;
            vcl::CallEventHandler([&] {
                bool taken = false;
                OnMouseWheel(*this, event->angleDelta().y(),
                             FView->View->viewport()->mapTo(this, event->position().toPoint()), taken);
                handled = taken;
            });
        }
        // A turn the chart leaves goes on to its parents, as the class library passes it up.
        for (QWidget* parent = parentWidget(); !handled && parent; parent = parent->parentWidget()) {
            QWheelEvent up(parent->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                           event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                           event->phase(), event->inverted());
            QCoreApplication::sendEvent(parent, &up);
            // The walk stops at the first parent that accepts the copy or at the top-level window.
            handled = up.isAccepted() || parent->isWindow();
        }
        // The wheel event is always consumed here, whether or not anyone took it.
        return true;
    }
    default:
        return false;
    }
}

}  // namespace vt::chart
