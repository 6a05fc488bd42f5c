/*
 * Prints a column report of a data set on a QPrinter. The constructor resolves field names to
 * fields once. Print lays out the columns from each field's DisplayWidth and walks the data set
 * from First to Eof, drawing a title, a bold heading under a rule and one line per record. It
 * starts a new page with a repeated heading whenever the next line would pass the bottom. Preview
 * hands Print to QPrintPreviewDialog, which calls it whenever it needs the pages.
 */
#include "vtlib/controls/vtlistreport.h"

#include "platform/db/dataset.h"
#include "platform/db/fields.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace vt {

namespace {

// The space left between two columns, in average characters.
constexpr double ColumnGap = 1.0;

// The longest start of AText that fits in AWidth.
QString Fitting(const QFontMetricsF& AMetrics, const QString& AText, double AWidth)
{
    // The whole text is tried first, then a binary search runs over prefix lengths; mid rounds up
    // so low always moves. For "abcdef" with four characters fitting: mid 3 fits, mid 5 fails, mid
    // 4 fits, giving "abcd".
    if (AMetrics.horizontalAdvance(AText) <= AWidth)
        return AText;
    qsizetype low = 0;
    qsizetype high = AText.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (AMetrics.horizontalAdvance(AText.left(mid)) <= AWidth)
            low = mid;
        else
            high = mid - 1;
    }
    return AText.left(low);
}

Qt::Alignment AlignmentOf(const db::TField* AField)
{
    switch (AField->Alignment()) {
    case db::taRightJustify:
        return Qt::AlignRight;
    case db::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

}  // namespace

TVtListReport::TVtListReport(db::TDataSet& ADataSet, const QStringList& AFieldNames, const QString& ATitle,
                             int AFontSize)
    : FDataSet(ADataSet), FTitle(ATitle), FFont(QStringLiteral("Arial"))
{
    // Field pointers are stored, so the data set's fields must outlive the report.
    FFont.setPointSize(AFontSize);
    for (const QString& name : AFieldNames)
        if (db::TField* field = ADataSet.FindField(name))
            FFields.append(field);
}

int TVtListReport::Print(QPrinter& APrinter)
{
    QPainter painter;
    if (!painter.begin(&APrinter))
        return 0;
    // Measured on the printer, so that widths are the same on paper, in PDF and in the preview.
    const QFontMetricsF metrics(FFont, &APrinter);
    QFont bold = FFont;
    bold.setBold(true);
    QFont titleFont = bold;
    titleFont.setPointSizeF(FFont.pointSizeF() * 1.75);
    const QFontMetricsF boldMetrics(bold, &APrinter);
    const QFontMetricsF titleMetrics(titleFont, &APrinter);

    // The paint rectangle is moved to (0,0) because a painter on a QPrinter draws relative to the
    // printable area.
    const QRectF page = APrinter.pageLayout().paintRectPixels(APrinter.resolution()).translated(
        -APrinter.pageLayout().paintRectPixels(APrinter.resolution()).topLeft());
    const double charWidth = metrics.averageCharWidth();
    QList<double> lefts;
    QList<double> widths;
    double x = 0;
    for (const db::TField* field : FFields) {
        // For example, DisplayWidth 10 with a 50-pixel average character gives a 500-pixel column,
        // and the next column starts at 550.
        const double width = field->DisplayWidth() * charWidth;
        lefts.append(x);
        widths.append(width);
        x += width + ColumnGap * charWidth;
    }
    const double lineHeight = metrics.height() * 1.25;
    const double headHeight = boldMetrics.height() * 1.5;

    int pages = 1;
    double y = 0;
    const auto drawRow = [&](const QStringList& ATexts, const QFontMetricsF& AMetrics, bool AAligned) {
        for (int i = 0; i < FFields.size(); ++i) {
            // A column reaching past the right edge is clipped. Once a column starts at or beyond
            // the edge, it and every later one are dropped instead of wrapping.
            const double width = std::min(widths[i], page.width() - lefts[i]);
            if (width <= 0)
                break;
            const QRectF cell(lefts[i], y, width, AMetrics.height());
            painter.drawText(cell, (AAligned ? AlignmentOf(FFields[i]) : Qt::AlignLeft) | Qt::AlignVCenter,
                             Fitting(AMetrics, ATexts[i], width));
        }
    };
    const auto drawHead = [&] {
        painter.setFont(bold);
        QStringList labels;
        for (const db::TField* field : FFields)
            labels.append(field->DisplayLabel());
        drawRow(labels, boldMetrics, false);
        // The rule sits a fifth of a bold line below the heading text and runs to x, capped at the
        // page width.
        const double line = y + boldMetrics.height() + boldMetrics.height() * 0.2;
        painter.drawLine(QPointF(0, line), QPointF(std::min(x, page.width()), line));
        y += headHeight;
        painter.setFont(FFont);
    };

    painter.setFont(titleFont);
    painter.drawText(QRectF(0, 0, page.width(), titleMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter, FTitle);
    // Only the first page has a title; later pages start their heading at 0.
    y = titleMetrics.height() * 1.5;
    drawHead();
    for (FDataSet.First(); !FDataSet.Eof(); FDataSet.Next()) {
        // The check happens before drawing, so no row crosses the bottom; after a page break the
        // row is drawn below the new heading.
        if (y + lineHeight > page.height()) {
            APrinter.newPage();
            ++pages;
            y = 0;
            drawHead();
        }
        QStringList texts;
        for (const db::TField* field : FFields)
            texts.append(field->DisplayText());
        drawRow(texts, metrics, true);
        y += lineHeight;
    }
    painter.end();
    // The count includes the first page, which exists even with no records.
    return pages;
}

void TVtListReport::Preview(QWidget* AParent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FTitle);
    QPrintPreviewDialog preview(&printer, AParent);
    preview.setObjectName(QStringLiteral("QRPreview"));
    preview.setWindowTitle(FTitle);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [this](QPrinter* APrinter) { Print(*APrinter); });
    preview.exec();
}

}  // namespace vt
