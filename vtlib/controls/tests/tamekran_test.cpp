// The grid's full-screen view: what it takes of the grid, the screen it covers, its settings file
// (written in Windows-1254, read back, damaged), the font zoom and the timed refresh of queries
// and memory tables.

#include "vtlib/controls/k_vtrxdbgridtamekranf.h"
#include "vtlib/controls/tests/griddialogfixture.h"
#include "vtlib/controls/vtsummaryfooter.h"

#include "platform/db/customquery.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/application.h"
#include "platform/vcl/font.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sbitbtn.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sspinedit.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/timer.h"
#include "tests/support/modaldriver.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace vt {
namespace {

using vcl::test::Pump;

// Font sizes set in pixels report a point size of -1, so the size is then taken from QFontInfo,
// which gives the point size the font resolves to. This lets every size comparison in the tests
// work whichever way a font was set.
int PointSize(const QFont& AFont)
{
    return AFont.pointSize() > 0 ? AFont.pointSize() : QFontInfo(AFont).pointSize();
}

// A query whose records come from the test: each fetch counts, and keeps the parameters it got.
class TCountingQuery : public db::TCustomQuery {
public:
    // Counts every call to RunStatement. The first Open is fetch 1, so a refresh that runs the
    // query again shows up as 2.
    int Fetches = 0;
    // Keeps the parameters of each fetch in order, so Sent[1] holds what the second fetch, the
    // refresh, was given.
    QList<QList<db::TDbParamValue>> Sent;

protected:
    // Answers every statement with one string column ADI and one row "Getiriş N", where N is the
    // fetch count. After a refresh, ADI reads "Getiriş 2", which tells a fetched record apart from
    // the first one. Rows are handed on only when a sink is given; the result is returned either
    // way.
    db::TDbResult RunStatement(const QString&, const QList<db::TDbParamValue>& params, db::IDbRowSink* sink) override
    {
        ++Fetches;
        Sent.append(params);
        db::TDbResult result;
        db::TDbColumn column;
        column.Name = QStringLiteral("ADI");
        column.DataType = db::ftString;
        column.Size = 30;
        result.Columns.append(column);
        result.Rows.append({QStringLiteral("Getiriş %1").arg(Fetches)});
        if (sink)
            db::SendRows(result, *sink);
        return result;
    }
    void CheckRunnable() override {}
};

// Where two pictures of one size differ: the first differing pixel and how many differ; empty when none.
QString Differences(const QImage& A, const QImage& B)
{
    // The size check comes first, so the pixel loop never reads B outside its bounds.
    if (A.size() != B.size())
        return QStringLiteral("sizes differ");
    int count = 0;
    QString first;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y) && count++ == 0)
                first = QStringLiteral("(%1, %2): %3 / %4").arg(x).arg(y).arg(A.pixel(x, y), 8, 16).arg(B.pixel(x, y), 8, 16);
    // An empty QString means the cells match, so EXPECT_EQ against QString() passes. On failure,
    // the message gives the count and the first position.
    return count ? QStringLiteral("%1 pixels, first at %2").arg(count).arg(first) : QString();
}

// Builds on the dialog fixture with two more records. It renames the grid so that the settings key
// carries Turkish letters, and the expected file bytes then show the file's encoding.
class TamEkranTest : public test::GridDialogTest {
protected:
    void SetUp() override
    {
        GridDialogTest::SetUp();
        Add(QStringLiteral("Kalem"), 10, QStringLiteral("kırmızı"), 0);
        Add(QStringLiteral("Silgi"), 20, QStringLiteral("yumuşak"), 1);
        // A Turkish letter in the grid's name shows the file's code page.
        grid->setObjectName(QStringLiteral("GridÜrün"));
        // The caption does not reach the settings key: SettingsKey later reads "TForm_GridÜrün",
        // built from the form's class and the grid's name.
        form.SetCaption(QStringLiteral("Ürünler"));
    }

    // One file in the fake's grid folder serves every grid. Each line is prefixed with its grid's
    // key, as "<key>_Interval=" and "<key>_FontSize=".
    QString File() { return fake.GridDizini() + QStringLiteral("GridFullScreen.Ini"); }

    // Gives an empty array when the file is missing or cannot be opened, so tests can compare
    // exact bytes.
    QByteArray Read()
    {
        QFile file(File());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Truncates, so each case starts from exactly AContent. The ASSERT only leaves this helper,
    // not the calling test.
    void Write(const QByteArray& AContent)
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(AContent);
    }

    // The size of the view's grid font before anything changes it.
    static int OwnSize()
    {
        // A view that was never given a grid, so no stored size has been applied. Its grid's font
        // gives the baseline the "own" expectations use.
        const TK_VtRXDBGridTamEkranF view;
        return PointSize(view.VTRXDBGrid1->font());
    }

    // SetGrid is the call that hands the view the grid and the fake. The settings tests below
    // expect the file to be read and written around it and around the view's destruction.
    std::unique_ptr<TK_VtRXDBGridTamEkranF> View()
    {
        auto view = std::make_unique<TK_VtRXDBGridTamEkranF>(vcl::Application().AsOwner());
        view->SetGrid(grid, &fake);
        return view;
    }
};

TEST_F(TamEkranTest, ShowsTheGridsRecordsReadOnlyOverTheWholeScreen)
{
    int cellCalls = 0;
    // Counts its calls and paints yellow, so the view's handler can be shown to pass through to
    // this one.
    grid->OnGetCellParams = [&](QObject*, db::TField*, vcl::TFont*, vcl::TColor& Background, bool) {
        ++cellCalls;
        Background = vcl::clYellow;
    };
    QString clicked;
    grid->OnTitleClick = [&](vcl::TDBGrid&, vcl::TColumn* Column) { clicked = Column->FieldName(); };
    grid->Columns()->Items(2)->SetWidth(222);
    grid->SetVt_SummaryFooter(true);
    vcl::TPopupMenu menu;
    grid->SetPopupMenu(&menu);

    const auto view = View();
    EXPECT_EQ(view->BorderStyle(), vcl::bsNone);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The view covers the primary screen from its origin with no border.
    EXPECT_EQ(QRect(view->Left(), view->Top(), view->Width(), view->Height()), QRect(QPoint(0, 0), screen.size()));

    TVTRXDBGrid* shown = view->VTRXDBGrid1;
    EXPECT_EQ(view->Grid(), grid);
    EXPECT_EQ(shown->DataSource(), &source);
    ASSERT_EQ(shown->Columns()->Count(), 4);
    EXPECT_EQ(shown->Columns()->Items(2)->FieldName(), QStringLiteral("ACIKLAMA"));
    EXPECT_EQ(shown->Columns()->Items(2)->Width(), 222);
    EXPECT_TRUE(shown->ReadOnly());
    EXPECT_TRUE(shown->TitleButtons());
    // The grid's popup menu is not carried over to the view.
    EXPECT_EQ(shown->PopupMenu(), nullptr);
    EXPECT_TRUE(shown->Vt_SummaryFooter());
    EXPECT_EQ(shown->VtGenel1(), &fake);
    // The view's grid keeps its own layout files.
    EXPECT_TRUE(QFile::exists(fake.GridDizini() + QStringLiteral("TK_VtRXDBGridTamEkranF_VTRXDBGrid1_o.agr")));

    ASSERT_TRUE(shown->OnGetCellParams);
    vcl::TFont font;
    vcl::TColor background = vcl::clWindow;
    // Calls the view grid's handler directly. Exactly one call of the form's handler, plus its
    // yellow, proves the view forwards to it.
    shown->OnGetCellParams(shown, nullptr, &font, background, false);
    EXPECT_EQ(cellCalls, 1);
    EXPECT_EQ(background, vcl::clYellow);
    ASSERT_TRUE(shown->OnTitleClick);
    shown->OnTitleClick(*shown, shown->Columns()->Items(1));
    EXPECT_EQ(clicked, QStringLiteral("KOD"));
    EXPECT_EQ(view->SettingsKey(), QStringLiteral("TForm_GridÜrün"));
    // The footer of the view keeps its settings under the grid's form.
    EXPECT_EQ(TVtSummaryFooter::SettingsForm(*shown), &form);
    EXPECT_EQ(TVtSummaryFooter::SettingsForm(*grid), &form);
}

// The view draws with the grid's cell handler: every row shows what it shows in the grid, the
// grid's own alternate rows (the first, third, ... record) as much as a form's handler that reads
// the drawn record.
TEST_F(TamEkranTest, TheViewDrawsEveryRowAsTheGridDoes)
{
    // A third record gives three rows, enough to show the alternate, white, alternate pattern.
    Add(QStringLiteral("Cetvel"), 30, QStringLiteral("tahta"), 2);
    table.First();
    const QColor alternate(0xD2, 0xE9, 0xFF);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor yellow(0xFF, 0xFF, 0x00);
    const QColor aqua(0x00, 0xFF, 0xFF);
    struct TCase {
        const char* Name;
        vcl::TGetCellParamsEvent Handler;
        QList<QColor> Rows;
    };
    const QList<TCase> cases = {
        {"the grid's alternate rows", {}, {alternate, white, alternate}},
        {"a form's handler reading the drawn record",
         [&](QObject*, db::TField* Field, vcl::TFont* AFont, vcl::TColor& Background, bool) {
             // The colour depends on RecNo at the time of the call. Aqua on the second row only
             // therefore proves that the data set stands on the drawn record while each row is
             // drawn.
             Background = table.RecNo() == 2 ? vcl::clAqua : vcl::clYellow;
             if (Field && table.FieldByName(QStringLiteral("KOD"))->AsInteger() >= 20) {
                 AFont->SetColor(vcl::clRed);
                 AFont->SetStyle(vcl::TFontStyles(vcl::fsBold));
             }
         },
         {yellow, aqua, yellow}},
    };
    // The view's font on the grid's form too, so that each cell can be compared pixel for pixel.
    form.setFont(TK_VtRXDBGridTamEkranF().font());
    form.resize(776, 136);
    form.show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A grid of its own for each case, as the form loads it: with the form's handler, if any.
        auto* loaded = new TVTRXDBGrid(&form);
        loaded->setObjectName(grid->objectName());
        loaded->setGeometry(8, 8, 760, 120);
        loaded->Columns()->Assign(*grid->Columns());
        loaded->SetDataSource(&source);
        delete grid;
        grid = loaded;
        grid->OnGetCellParams = c.Handler;
        grid->Loaded();
        grid->show();
        const auto view = View();
        TVTRXDBGrid* shown = view->VTRXDBGrid1;
        view->show();
        shown->resize(grid->size());
        Pump();
        // The case's index, taken by pointer difference, names the pictures, as in
        // "tamekran_rows_1".
        const QString name = QStringLiteral("tamekran_rows_%1").arg(&c - cases.data());
        const QImage drawn = vcl::test::SavePicture(grid->viewport(), name + QStringLiteral("_grid.png"))
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage viewed = vcl::test::SavePicture(shown->viewport(), name + QStringLiteral("_view.png"))
                                  .convertToFormat(QImage::Format_RGB32);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < grid->Columns()->Count(); ++column) {
                const QRect cell = grid->visualRect(grid->model()->index(row, column));
                // Both grids must lay the cell out at the same place; otherwise comparing the two
                // copies would mean nothing.
                ASSERT_EQ(shown->visualRect(shown->model()->index(row, column)), cell);
                ASSERT_TRUE(grid->viewport()->rect().contains(cell));
                EXPECT_EQ(Differences(viewed.copy(cell), drawn.copy(cell)), QString()) << "row " << row << ", column " << column;
            }
            const QRect description = grid->visualRect(grid->model()->index(row, 2));
            // The pixel one in from the cell's corner avoids the grid lines and shows the row's
            // background.
            EXPECT_EQ(drawn.pixelColor(description.topLeft() + QPoint(1, 1)), c.Rows[row]) << "row " << row;
            EXPECT_EQ(viewed.pixelColor(description.topLeft() + QPoint(1, 1)), c.Rows[row]) << "row " << row;
        }
    }
}

TEST_F(TamEkranTest, TheFirstViewWritesSizeZeroAndKeepsOtherGridsLines)
{
    ASSERT_FALSE(QFile::exists(File()));
    {
        const auto view = View();
        EXPECT_EQ(view->FontSize(), 0);
        EXPECT_EQ(view->sSpinEdit1->Value(), 0);
        EXPECT_FALSE(view->Timer1->Enabled());
    }
    // Both values are written as 0 for this grid, and this grid's lines alone make up the new
    // file.
    EXPECT_EQ(Read(), QByteArray("TForm_Grid\xDCr\xFCn_Interval=0\r\nTForm_Grid\xDCr\xFCn_FontSize=0\r\n"));

    // Another grid's lines stay; this grid's are replaced.
    Write("TCariF_Grid1_Interval=7\r\nTCariF_Grid1_FontSize=11\r\nTForm_Grid\xDCr\xFCn_Interval=0\r\n");
    // The stored size is 0, so "Büyüt" grows from the grid's own size by one.
    const int enlarged = OwnSize() + 1;
    {
        const auto view = View();
        view->sSpinEdit1->SetValue(3);
        view->BtnBuyut->click();
        EXPECT_EQ(view->FontSize(), enlarged);
    }
    // The other grid's lines keep their place. This grid's old interval line is replaced, and the
    // spin edit's 3 and the new size follow.
    EXPECT_EQ(Read(), QByteArray("TCariF_Grid1_Interval=7\r\nTCariF_Grid1_FontSize=11\r\n"
                                 "TForm_Grid\xDCr\xFCn_Interval=3\r\nTForm_Grid\xDCr\xFCn_FontSize=") +
                          QByteArray::number(enlarged) + "\r\n");
}

TEST_F(TamEkranTest, ReadsTheStoredIntervalAndFontSize)
{
    Write("TForm_Grid\xDCr\xFCn_Interval=5\r\nTForm_Grid\xDCr\xFCn_FontSize=14\r\n");
    const auto view = View();
    EXPECT_EQ(view->sSpinEdit1->Value(), 5);
    EXPECT_TRUE(view->Timer1->Enabled());
    // The interval is stored in minutes: 5 gives 5 × 60000 = 300000 ms.
    EXPECT_EQ(view->Timer1->Interval(), 5 * 60000);
    EXPECT_EQ(view->FontSize(), 14);
    EXPECT_EQ(PointSize(view->VTRXDBGrid1->font()), 14);
    for (int i = 0; i < view->VTRXDBGrid1->Columns()->Count(); ++i)
        EXPECT_EQ(PointSize(view->VTRXDBGrid1->Columns()->Items(i)->Font()), 14);

    // The spin edit sets the refresh; 0 stops it.
    view->sSpinEdit1->SetValue(0);
    EXPECT_FALSE(view->Timer1->Enabled());
    view->sSpinEdit1->SetValue(2);
    // Two minutes: 2 × 60000 = 120000 ms.
    EXPECT_EQ(view->Timer1->Interval(), 120000);
    EXPECT_TRUE(view->Timer1->Enabled());
}

TEST_F(TamEkranTest, StoredValuesOutOfTheirRangeOrDamagedEndCleanly)
{
    // Cases whose size ends as 0 expect the grid's font to keep this own size.
    const int own = OwnSize();
    struct TCase {
        const char* Name;
        QByteArray Content;
        int Interval;
        int FontSize;  // 0: none set
    } cases[] = {
        {"size missing: the grid's own", "TForm_Grid\xDCr\xFCn_Interval=2\r\n", 2, own},
        {"size 0 of a first view", "TForm_Grid\xDCr\xFCn_FontSize=0\r\n", 0, 0},
        {"negative size", "TForm_Grid\xDCr\xFCn_FontSize=-4\r\n", 0, 0},
        {"not numbers", "TForm_Grid\xDCr\xFCn_Interval=on\r\nTForm_Grid\xDCr\xFCn_FontSize=big\r\n", 0, own},
        {"interval past the edit's range", "TForm_Grid\xDCr\xFCn_Interval=999\r\n", 30, own},
        {"negative interval", "TForm_Grid\xDCr\xFCn_Interval=-5\r\n", 0, own},
        {"binary", QByteArray("\xFF\xFE=\x01\r\n\x80\x81=\x8D\x00", 11), 0, own},
        {"empty", QByteArray(), 0, own},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Write(c.Content);
        const auto view = View();
        EXPECT_EQ(view->sSpinEdit1->Value(), c.Interval);
        EXPECT_EQ(view->Timer1->Enabled(), c.Interval > 0);
        EXPECT_EQ(view->FontSize(), c.FontSize);
        EXPECT_EQ(PointSize(view->VTRXDBGrid1->font()), c.FontSize > 0 ? c.FontSize : own);
    }

    // A folder in the file's place reads as no file and cannot be written: the view goes quietly.
    QFile::remove(File());
    // A directory created at the file's path: it cannot be opened as a file for reading or
    // writing.
    ASSERT_TRUE(QDir().mkpath(File()));
    {
        const auto view = View();
        EXPECT_EQ(view->FontSize(), 0);
        EXPECT_EQ(view->sSpinEdit1->Value(), 0);
    }
    // The directory is still there after the view is gone.
    EXPECT_TRUE(QFileInfo(File()).isDir());
}

// From 2, "Küçült" reaches 1 and stays there, and the size reaches the columns' fonts too. Two
// clicks of "Büyüt" then give 3.
TEST_F(TamEkranTest, TheZoomStopsAtOneAndNeedsColumns)
{
    {
        const auto view = View();
        view->SetFontSize(2);
        view->BtnKucult->click();
        EXPECT_EQ(view->FontSize(), 1);
        view->BtnKucult->click();
        EXPECT_EQ(view->FontSize(), 1);
        EXPECT_EQ(PointSize(view->VTRXDBGrid1->Columns()->Items(0)->Font()), 1);
        view->BtnBuyut->click();
        view->BtnBuyut->click();
        EXPECT_EQ(view->FontSize(), 3);
    }
    // A grid without columns: its default size is 12 (the file exists now), and the buttons
    // leave it.
    vcl::TDBGrid bare;
    bare.setObjectName(QStringLiteral("Bare"));
    TK_VtRXDBGridTamEkranF view;
    view.SetGrid(&bare, &fake);
    ASSERT_EQ(view.VTRXDBGrid1->Columns()->Count(), 0);
    // Without columns, the stored size is not taken up. The view reports 12, and neither button
    // changes that size or the grid's font.
    EXPECT_EQ(view.FontSize(), 12);
    const QFont before = view.VTRXDBGrid1->font();
    view.BtnBuyut->click();
    view.BtnKucult->click();
    EXPECT_EQ(view.FontSize(), 12);
    EXPECT_EQ(view.VTRXDBGrid1->font(), before);
}

TEST_F(TamEkranTest, TheRefreshFetchesQueriesAgainWithTheirParameters)
{
    TCountingQuery query;
    query.SQL().Add(QStringLiteral("SELECT ADI FROM STOK WHERE GRUP = :GRUP AND KOD > :KOD"));
    query.ParamByName(QStringLiteral("GRUP"))->SetAsString(QStringLiteral("KIRTASİYE"));
    query.ParamByName(QStringLiteral("KOD"))->SetAsInteger(7);
    // The Open is fetch 1, with GRUP and KOD bound in that order.
    query.Open();
    source.SetDataSet(&query);
    const auto view = View();
    // The timer's handler runs the query again with the same parameters, and the new row replaces
    // the old one.
    view->Timer1Timer();
    EXPECT_EQ(query.Fetches, 2);
    EXPECT_TRUE(query.Active());
    ASSERT_EQ(query.Sent.size(), 2);
    ASSERT_EQ(query.Sent[1].size(), 2);
    EXPECT_EQ(query.Sent[1][0].Value, QVariant(QStringLiteral("KIRTASİYE")));
    EXPECT_EQ(query.Sent[1][1].Value.toInt(), 7);
    EXPECT_EQ(query.FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("Getiriş 2"));

    // A record being edited is left alone.
    query.Edit();
    query.FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("yazılıyor"));
    view->Timer1Timer();
    EXPECT_EQ(query.Fetches, 2);
    EXPECT_EQ(query.State(), db::dsEdit);
    EXPECT_EQ(query.FieldByName(QStringLiteral("ADI"))->AsString(), QStringLiteral("yazılıyor"));
    query.Cancel();

    // Changes waiting to be applied are too.
    query.SetCachedUpdates(true);
    query.Edit();
    query.FieldByName(QStringLiteral("ADI"))->SetAsString(QStringLiteral("bekliyor"));
    query.Post();
    view->Timer1Timer();
    EXPECT_EQ(query.Fetches, 2);
    EXPECT_TRUE(query.UpdatesPending());
    query.CancelUpdates();
    // The source goes back to the fixture's table before the local query is destroyed.
    source.SetDataSet(&table);
}

TEST_F(TamEkranTest, TheRefreshKeepsAMemoryTablesRecords)
{
    const auto view = View();
    // The memory table keeps its two records and its position on record 2 through a refresh.
    table.SetRecNo(2);
    view->Timer1Timer();
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_EQ(table.RecNo(), 2);
    // A closed data set is not opened.
    table.Close();
    // A closed table stays closed after the refresh.
    view->Timer1Timer();
    EXPECT_FALSE(table.Active());
}

TEST_F(TamEkranTest, EscAndTheCloseButtonEndTheView)
{
    const auto view = View();
    test::TModalDriver driver;
    // When the view is still open after the step, it is ended with mrAbort so that a failure
    // cannot leave ShowModal waiting.
    const auto endAnyway = [&] {
        if (view->ModalResult() == vcl::mrNone) {
            ADD_FAILURE() << "the view stayed";
            view->SetModalResult(vcl::mrAbort);
        }
    };
    driver.Handle([&](QWidget*) {
        view->activateWindow();
        Pump();
        // Esc is sent to the grid inside the view; the view itself is expected to end with
        // mrCancel.
        QTest::keyClick(view->VTRXDBGrid1, Qt::Key_Escape);
        endAnyway();
    });
    EXPECT_EQ(view->ShowModal(), vcl::mrCancel);
    driver.Handle([&](QWidget*) {
        // The same view shown a second time; its close button also gives mrCancel.
        view->BtnKapat->click();
        endAnyway();
    });
    EXPECT_EQ(view->ShowModal(), vcl::mrCancel);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(TamEkranTest, Picture)
{
    // Thirty more records fill the screen for the pictures; this test makes no checks.
    for (int i = 0; i < 30; ++i)
        Add(QStringLiteral("Ürün %1").arg(i + 3), 30 + i, QStringLiteral("açıklama %1").arg(i), i + 2);
    grid->SetVt_SummaryFooter(true);
    const auto view = View();
    view->sSpinEdit1->SetValue(5);
    view->SetFontSize(12);
    view->show();
    Pump();
    vcl::test::SavePicture(view.get(), QStringLiteral("k_vtrxdbgridtamekranf.png"));
    vcl::test::SavePicture(view->Panel1, QStringLiteral("k_vtrxdbgridtamekranf_panel.png"));
}

}  // namespace
}  // namespace vt
