// The framework's data grid against a plain QTableView over a TDataSetModel of the same memory
// table, offscreen, in one run. Run by hand on a Release build:
//   QT_QPA_PLATFORM=offscreen bench_grid [rows] [rounds]   (100,000 rows and 4 rounds by default)
// Each round measures both views, the grid first in every other round (whichever runs second
// meets caches and a heap the first has warmed); each figure is the median over the rounds, and
// each ratio the median of the rounds' ratios.
// The table has 12 columns: texts, integers, floats with a display format, a date-time, a lookup
// and a calculated field. The grid draws alternate rows and keeps two columns fixed.
// Measured for each view: showing the data set (first full paint), paging from the top to the
// bottom with a full repaint per page (median and total), 500 random jumps of the cursor each
// followed by a repaint, and a Post and a Delete in the middle, each followed by a repaint.
// Targets: the grid within twice the plain view's time, a median page under 16 ms.
// Then the summary footer: Calc with five boxes (sum, average, count, largest, smallest of ID,
// QTY, PRICE, RATE and STATUS) against a bare First/Next loop that reads the same five fields
// with the controls disabled, median of seven runs each. Target: at most 1.5 times the loop.
#include "platform/db/datasetmodel.h"
#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/column.h"
#include "vtlib/controls/vtfootercalcedit.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtsummaryfooter.h"

#include <QApplication>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(const std::function<void()>& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Fill(db::TMemTable& cities, db::TMemTable& table, int rows)
{
    cities.FieldDefs().Add("CODE", db::ftString, 5);
    cities.FieldDefs().Add("TITLE", db::ftString, 30);
    cities.CreateDataSet();
    const char* titles[] = {"Ankara", "İstanbul", "İzmir", "Çorum", "Muğla", "Iğdır", "Şırnak", "Düzce"};
    for (int i = 0; i < 8; ++i)
        cities.AppendRecord({QStringLiteral("C%1").arg(i), QString::fromUtf8(titles[i])});

    auto add = [&](std::unique_ptr<db::TField> field, const char* name) {
        field->SetFieldName(QString::fromLatin1(name));
        return table.AddField(std::move(field));
    };
    add(std::make_unique<db::TIntegerField>(), "ID");
    add(std::make_unique<db::TStringField>(), "CODE")->SetSize(10);
    add(std::make_unique<db::TStringField>(), "NAME")->SetSize(40);
    add(std::make_unique<db::TStringField>(), "CITY")->SetSize(5);
    db::TField* city = add(std::make_unique<db::TStringField>(), "CITY_TITLE");
    city->SetSize(30);
    city->SetFieldKind(db::fkLookup);
    city->SetLookupDataSet(&cities);
    city->SetKeyFields("CITY");
    city->SetLookupKeyFields("CODE");
    city->SetLookupResultField("TITLE");
    add(std::make_unique<db::TIntegerField>(), "QTY");
    static_cast<db::TFloatField*>(add(std::make_unique<db::TFloatField>(), "PRICE"))->SetDisplayFormat("#,##0.00");
    auto* total = static_cast<db::TFloatField*>(add(std::make_unique<db::TFloatField>(), "TOTAL"));
    total->SetFieldKind(db::fkCalculated);
    total->SetDisplayFormat("#,##0.00");
    add(std::make_unique<db::TDateTimeField>(), "CREATED");
    add(std::make_unique<db::TStringField>(), "NOTE")->SetSize(60);
    static_cast<db::TFloatField*>(add(std::make_unique<db::TFloatField>(), "RATE"))->SetDisplayFormat("0.000");
    add(std::make_unique<db::TIntegerField>(), "STATUS");
    table.OnCalcFields = [](db::TDataSet& ds) {
        ds.FieldByName("TOTAL")->SetAsFloat(ds.FieldByName("QTY")->AsInteger() * ds.FieldByName("PRICE")->AsFloat());
    };
    table.CreateDataSet();
    table.DisableControls();
    for (int i = 1; i <= rows; ++i)
        table.AppendRecord({i, QStringLiteral("K%1").arg(i % 9973, 5, 10, QLatin1Char('0')),
                            QStringLiteral("Ürün adı %1 – Çağ").arg(i), QStringLiteral("C%1").arg(i % 8), Variant(),
                            i % 50, i * 1.25, Variant(), Variant::FromDate(45000.0 + i / 24.0),
                            QStringLiteral("Açıklama satırı %1").arg(i * 7), i % 1000 / 7.0, i % 3});
    table.EnableControls();
    table.First();
}

struct Figures {
    double Show = 0;
    double MedianPage = 0;
    double Paging = 0;
    int Pages = 0;
    double Jumps = 0;
    double Post = 0;
    double Delete = 0;
};

// Runs every step against AView, whose model follows ATable.
Figures Measure(QAbstractItemView& AView, db::TMemTable& ATable, const std::function<void()>& AShow)
{
    Figures f;
    AView.resize(1200, 700);
    f.Show = Ms([&] {
        AShow();
        AView.show();
        // The window system exposes the window; then the first paint.
        QCoreApplication::processEvents();
        AView.repaint();
    });
    if (!AView.windowHandle() || !AView.windowHandle()->isExposed())
        std::printf("the view was not exposed: its paints are not measured\n");
    QScrollBar* bar = AView.verticalScrollBar();
    bar->setValue(0);
    std::vector<double> pages;
    const auto start = Clock::now();
    for (int value = 0;; value += bar->pageStep()) {
        pages.push_back(Ms([&] {
            bar->setValue(value);
            AView.repaint();
        }));
        if (value >= bar->maximum())
            break;
    }
    f.Paging = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    f.Pages = int(pages.size());
    f.MedianPage = Median(pages);

    QRandomGenerator random(23);
    f.Jumps = Ms([&] {
        for (int i = 0; i < 500; ++i) {
            ATable.SetRecNo(1 + int(random.bounded(ATable.RecordCount())));
            AView.repaint();
        }
    });
    ATable.SetRecNo(ATable.RecordCount() / 2);
    f.Post = Ms([&] {
        ATable.Edit();
        ATable.FieldByName("QTY")->SetAsInteger(ATable.FieldByName("QTY")->AsInteger() + 1);
        ATable.Post();
        AView.repaint();
    });
    f.Delete = Ms([&] {
        ATable.Delete();
        AView.repaint();
    });
    AView.hide();
    return f;
}

void Print(const char* AWhat, double AGrid, double APlain, bool ARatio = true)
{
    if (ARatio)
        std::printf("%-26s %12.2f %12.2f %8.2fx\n", AWhat, AGrid, APlain, APlain > 0 ? AGrid / APlain : 0);
    else
        std::printf("%-26s %12.2f %12.2f\n", AWhat, AGrid, APlain);
}

// A figure of both views over the rounds: the medians and the median of the rounds' ratios.
void PrintRounds(const char* AWhat, const std::vector<Figures>& AGrid, const std::vector<Figures>& APlain,
                 double Figures::*AFigure)
{
    std::vector<double> grid, plain, ratio;
    for (size_t i = 0; i < AGrid.size(); ++i) {
        grid.push_back(AGrid[i].*AFigure);
        plain.push_back(APlain[i].*AFigure);
        ratio.push_back(plain.back() > 0 ? grid.back() / plain.back() : 0);
    }
    std::printf("%-26s %12.2f %12.2f %8.2fx\n", AWhat, Median(grid), Median(plain), Median(ratio));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 4;
    db::TMemTable cities;
    db::TMemTable table;
    const double fill = Ms([&] { Fill(cities, table, rows); });
    std::printf("%d rows, 12 columns, filled in %.0f ms; %d rounds\n", rows, fill, rounds);

    // The plain view gets the grid's column widths and row height, so both draw the same cells;
    // the first round runs the grid first to learn them.
    QList<int> widths;
    int rowHeight = 0;
    const auto measureGrid = [&] {
        table.First();
        db::TDataSource source;
        TVTRXDBGrid view;
        const Figures f = Measure(view, table, [&] {
            source.SetDataSet(&table);
            view.SetDataSource(&source);
            view.Loaded();  // alternate rows
            view.SetFixedCols(2);
        });
        if (widths.isEmpty()) {
            std::printf("grid: %d pages of %d rows\n", f.Pages, view.VisibleRowCount());
            for (int i = 0; i < view.Columns()->Count(); ++i)
                widths.append(view.Columns()->Items(i)->Width());
            rowHeight = view.DefaultRowHeight();
        }
        return f;
    };
    const auto measurePlain = [&] {
        table.First();
        QTableView view;
        db::TDataSetModel model;
        return Measure(view, table, [&] {
            model.SetDataSet(&table);
            view.setModel(&model);
            new db::TDataSetSelectionSync(view.selectionModel(), &model);
            for (int i = 0; i < widths.size(); ++i)
                view.horizontalHeader()->resizeSection(i, widths[i]);
            view.verticalHeader()->setMinimumSectionSize(1);
            view.verticalHeader()->setDefaultSectionSize(rowHeight);
        });
    };
    std::vector<Figures> grids, plains;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            grids.push_back(measureGrid());
            plains.push_back(measurePlain());
        } else {
            plains.push_back(measurePlain());
            grids.push_back(measureGrid());
        }
        std::printf("round %d (%s first): show %.2f / %.2f ms, median page %.2f / %.2f ms\n", round + 1,
                    round % 2 == 0 ? "grid" : "plain view", grids.back().Show, plains.back().Show,
                    grids.back().MedianPage, plains.back().MedianPage);
    }
    std::printf("plain view: %d pages\n", plains.front().Pages);

    std::printf("\n%-26s %12s %12s %9s\n", "ms, median of rounds", "TVTRXDBGrid", "QTableView", "ratio");
    PrintRounds("show the data set", grids, plains, &Figures::Show);
    PrintRounds("median page", grids, plains, &Figures::MedianPage);
    PrintRounds("paging top to bottom", grids, plains, &Figures::Paging);
    PrintRounds("500 random jumps", grids, plains, &Figures::Jumps);
    PrintRounds("post in the middle", grids, plains, &Figures::Post);
    PrintRounds("delete in the middle", grids, plains, &Figures::Delete);
    std::vector<double> gridPages;
    for (const Figures& f : grids)
        gridPages.push_back(f.MedianPage);
    const bool pageOk = Median(gridPages) < 16;
    std::printf("\nmedian page under 16 ms: %s\n", pageOk ? "yes" : "NO");

    // The summary footer's walk against a bare loop over the same fields.
    const char* summed[] = {"ID", "QTY", "PRICE", "RATE", "STATUS"};
    const TMathType types[] = {mttoplami, mtortlamasi, mtsayisi, mtmax, mtmin};
    std::vector<double> footerRuns;
    std::vector<double> loopRuns;
    double checksum = 0;
    {
        db::TDataSource source;
        source.SetDataSet(&table);
        TVTRXDBGrid view;
        view.Columns()->Clear();
        for (const char* name : summed)
            view.Columns()->Add()->SetFieldName(QString::fromLatin1(name));
        view.SetDataSource(&source);
        view.resize(1200, 700);
        view.Loaded();
        view.SetVt_SummaryFooter(true);
        TVtSummaryFooter* footer = view.SummaryFooter();
        for (int run = 0; run < 7; ++run) {
            // Forgetting the count makes the next calculation walk.
            footer->CloseDataSet();
            footer->SetPositionRefresh();
            for (int i = 0; i < 5; ++i)
                view.GetSummaryFooterCalcEdit(QString::fromLatin1(summed[i]))->SetMathType(types[i]);
            footerRuns.push_back(Ms([&] { footer->Calc(); }));

            loopRuns.push_back(Ms([&] {
                db::TField* fields[5];
                for (int i = 0; i < 5; ++i)
                    fields[i] = table.FieldByName(QString::fromLatin1(summed[i]));
                double sums[5] = {};
                table.DisableControls();
                const db::TBookmark mark = table.GetBookmark();
                for (table.First(); !table.Eof(); table.Next())
                    for (int i = 0; i < 5; ++i)
                        sums[i] += fields[i]->IsNull() ? 0.0 : fields[i]->AsFloat();
                table.GotoBookmark(mark);
                table.EnableControls();
                checksum += sums[0];
            }));
        }
        const double footerSum = view.GetSummaryFooterValue(QStringLiteral("ID"));
        std::printf("\nfooter sum of ID %.0f, loop sum of ID %.0f\n", footerSum, checksum / 7);
    }
    const double footerMs = Median(footerRuns);
    const double loopMs = Median(loopRuns);
    std::printf("%-26s %12s %12s %9s\n", "ms", "footer Calc", "bare loop", "ratio");
    Print("5 boxes over the records", footerMs, loopMs);
    std::printf("footer within 1.5 times the loop: %s\n", footerMs <= 1.5 * loopMs ? "yes" : "NO");
    return 0;
}
