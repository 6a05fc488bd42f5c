// The data grid beneath the framework's grid: its columns, the live view of its data set, fixed
// columns, the bottom strip, multi-selection, the steps the framework hooks into and the keys.

#include "platform/db/datasetmodel.h"
#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/font.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/jvdbgrid.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/tests/windowtest.h"
#include "platform/vcl/windowmessage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

using test::Pump;

// A shop's items: ID, NAME, CITY, QTY, PRICE (a display format), LABEL (calculated) and
// CITY_TITLE (looked up in cities).
void FillShop(db::TMemTable& cities, db::TMemTable& table, int ARows = 6)
{
    // The lookup table for CITY_TITLE: a shop row's CITY is matched against CODE and TITLE is
    // shown, so "IZM" rows show "Ege" and "ANK" rows show "Başkent".
    cities.FieldDefs().Add("CODE", db::ftString, 5);
    cities.FieldDefs().Add("TITLE", db::ftString, 20);
    cities.CreateDataSet();
    cities.AppendRecord({"ANK", "Başkent"});
    cities.AppendRecord({"IZM", "Ege"});

    // Names each field and adds it to the table, returning AddField's result so the caller can go
    // on setting size, kind or format on that same field, as the lines below do.
    auto add = [&](std::unique_ptr<db::TField> field, const QString& name) {
        field->SetFieldName(name);
        return table.AddField(std::move(field));
    };
    add(std::make_unique<db::TIntegerField>(), "ID");
    add(std::make_unique<db::TStringField>(), "NAME")->SetSize(20);
    add(std::make_unique<db::TStringField>(), "CITY")->SetSize(5);
    add(std::make_unique<db::TIntegerField>(), "QTY");
    // The cast is needed because add hands back the base field type. The format groups thousands
    // and keeps two decimals, so row 1's 2469.0 comes out as "2.469,00" in FollowsItsDataSetLive.
    static_cast<db::TFloatField*>(add(std::make_unique<db::TFloatField>(), "PRICE"))->SetDisplayFormat("#,##0.00");
    db::TField* label = add(std::make_unique<db::TStringField>(), "LABEL");
    // A calculated field stores nothing; OnCalcFields fills it each time a record is read.
    label->SetFieldKind(db::fkCalculated);
    db::TField* title = add(std::make_unique<db::TStringField>(), "CITY_TITLE");
    // For each record, the value of KeyFields (CITY) is searched for in LookupKeyFields (CODE) of
    // the lookup data set, and LookupResultField (TITLE) becomes this field's value.
    title->SetFieldKind(db::fkLookup);
    title->SetLookupDataSet(&cities);
    title->SetKeyFields("CITY");
    title->SetLookupKeyFields("CODE");
    title->SetLookupResultField("TITLE");
    // Builds LABEL as NAME, '#' and ID, e.g. "Burak#2" for the second row. The cell-colouring test
    // relies on this to check that the record being read is the one being drawn.
    table.OnCalcFields = [](db::TDataSet& ds) {
        ds.FieldByName("LABEL")->SetAsString(ds.FieldByName("NAME")->AsString() + u'#' + ds.FieldByName("ID")->AsString());
    };
    table.CreateDataSet();
    // With eight names, ARows up to 8 gives each row its own name; beyond that the modulo repeats
    // them.
    const QStringList names = {"Ayşe", "Burak", "Cem", "Deniz", "Ece", "Fatma", "Gül", "Hakan"};
    for (int i = 0; i < ARows; ++i)
        table.AppendRecord({i + 1, names[i % names.size()], i % 2 ? "IZM" : "ANK", i * 3, 1234.5 * (i + 1)});
    // Every test starts with the cursor on record 1.
    table.First();
}

// Each test gets fresh tables, a source and a grid of six shop rows. The grid is not shown here;
// tests that need painting, focus or geometry show it themselves.
class DBGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillShop(cities, table);
        source.SetDataSet(&table);
        grid.resize(520, 200);
        // Linking last means the grid meets a source whose data set is already open.
        grid.SetDataSource(&source);
    }
    // Maps the field to its model column through the grid's own model and reads the display text,
    // so expected strings are formatted just as the grid shows them.
    QString Cell(int row, const char* field)
    {
        const int column = grid.Model()->ColumnOf(table.FieldByName(field));
        return grid.model()->data(grid.model()->index(row, column)).toString();
    }
    QPoint CellCenter(int row, int section) const
    {
        // Section is a model column and row a model row; the point is in viewport coordinates,
        // which the mouse clicks on the viewport need.
        return grid.visualRect(grid.model()->index(row, section)).center();
    }
    // The bookmarks of the records at these 0-based rows.
    QList<db::TBookmark> Bookmarks(std::initializer_list<int> rows)
    {
        QList<db::TBookmark> result;
        // Read through the model by view row, so taking bookmarks never moves the data set's
        // cursor.
        for (int row : rows)
            result.append(grid.Model()->RowBookmark(row));
        return result;
    }
    QList<db::TBookmark> Selected() const
    {
        // Kept in the selection list's own order, which the multi-select test compares with the
        // order rows were picked.
        QList<db::TBookmark> result;
        for (int i = 0; i < grid.SelectedRows()->Count(); ++i)
            result.append(grid.SelectedRows()->Items(i));
        return result;
    }

    db::TMemTable cities;
    db::TMemTable table;
    db::TDataSource source;
    // Declared last, so it is destroyed first, before the source and tables it points to.
    TJvDBGrid grid;
};

TEST_F(DBGridTest, ColumnsCarryTheirLooksAndCopyToAnotherGrid)
{
    // Adding columns replaces the default columns with these three, at indices 0, 1 and 2.
    TColumn* name = grid.Columns()->Add();
    name->SetFieldName("NAME");
    TColumn* price = grid.Columns()->Add();
    price->SetFieldName("PRICE");
    TColumn* qty = grid.Columns()->Add();
    qty->SetFieldName("QTY");

    // Until set, a column follows its grid and its field.
    EXPECT_EQ(name->Color(), clWindow);
    EXPECT_EQ(name->Title()->Color(), clBtnFace);
    // PRICE is a numeric field, so an unset column takes right alignment from it, while the text
    // NAME aligns left.
    EXPECT_EQ(price->Alignment(), taRightJustify);
    EXPECT_EQ(name->Alignment(), taLeftJustify);
    EXPECT_EQ(name->FontColor(), clWindowText);
    // An unset colour is read from the grid each time, so changing the grid changes the column.
    grid.SetColor(clInfoBk);
    EXPECT_EQ(name->Color(), clInfoBk);

    name->SetColor(0x00D2E9FF);
    name->SetFontColor(clRed);
    name->SetAlignment(taCenter);
    name->Title()->SetColor(clYellow);
    name->Title()->SetFontColor(clNavy);
    name->SetButtonStyle(cbsEllipsis);
    EXPECT_EQ(name->ButtonStyle(), cbsEllipsis);

    // The font adaptor of a column reads and writes its colour through FontColor.
    TFont* adaptor = FontAdaptor(name, "Font", [name] { return name->Font(); }, [name](const QFont& f) { name->SetFont(f); });
    EXPECT_EQ(adaptor->Color(), clRed);
    adaptor->SetColor(clGreen);
    EXPECT_EQ(name->FontColor(), clGreen);

    // A settable Index moves the column; the model's columns follow.
    qty->SetIndex(0);
    EXPECT_EQ(grid.Columns()->Items(0), qty);
    EXPECT_EQ(grid.Model()->FieldAt(0), table.FieldByName("QTY"));
    // An index past the end puts the column last: QTY, PRICE, NAME.
    name->SetIndex(99);
    EXPECT_EQ(name->Index(), 2);
    EXPECT_EQ(grid.Model()->FieldAt(2), table.FieldByName("NAME"));

    // Copies carry what was set; what was not follows the other grid.
    TJvDBGrid other;
    other.SetDataSource(&source);
    other.SetColor(clAqua);
    // The copy keeps the order QTY, PRICE, NAME, so item 2 is NAME.
    other.Columns()->Assign(*grid.Columns());
    ASSERT_EQ(other.Columns()->Count(), 3);
    const TColumn* copy = other.Columns()->Items(2);
    EXPECT_EQ(copy->FieldName(), "NAME");
    EXPECT_EQ(copy->Color(), 0x00D2E9FF);
    // The colour set through the adaptor is copied like any other set value.
    EXPECT_EQ(copy->FontColor(), clGreen);
    EXPECT_EQ(copy->Alignment(), taCenter);
    EXPECT_EQ(copy->Title()->Color(), clYellow);
    EXPECT_EQ(copy->Title()->FontColor(), clNavy);
    EXPECT_EQ(copy->ButtonStyle(), cbsEllipsis);
    // QTY's colour was never set, so in the other grid it follows that grid's clAqua.
    EXPECT_EQ(other.Columns()->Items(0)->Color(), clAqua);
    EXPECT_EQ(other.Columns()->State(), csCustomized);

    // Freeing columns closes them up; freeing the last brings the default columns back.
    other.Columns()->Delete(1);
    other.Columns()->Delete(7);
    ASSERT_EQ(other.Columns()->Count(), 2);
    EXPECT_EQ(other.Columns()->Items(1)->FieldName(), "NAME");
    EXPECT_EQ(other.Model()->FieldAt(1), table.FieldByName("NAME"));
    // With no customized columns left, the grid goes back to one column per field.
    other.Columns()->Delete(0);
    other.Columns()->Delete(0);
    EXPECT_EQ(other.Columns()->State(), csDefault);
    EXPECT_GT(other.Columns()->Count(), 0);
}

TEST_F(DBGridTest, FollowsItsDataSetLive)
{
    // Six rows, FillShop's default.
    ASSERT_EQ(grid.model()->rowCount(), 6);
    // 1234.5 * 2 = 2469.0 formatted as "#,##0.00".
    EXPECT_EQ(Cell(1, "PRICE"), "2.469,00");  // the Turkish separators
    // Row 1 is Burak, ID 2, in IZM: its label is "Burak#2" and its city title "Ege".
    EXPECT_EQ(Cell(1, "LABEL"), "Burak#2");
    EXPECT_EQ(Cell(1, "CITY_TITLE"), "Ege");

    // Posts, inserts, appends, cancels and deletes show at once.
    table.SetRecNo(2);
    table.Edit();
    table.FieldByName("NAME")->SetAsString("Berk");
    table.Post();
    EXPECT_EQ(Cell(1, "NAME"), "Berk");
    EXPECT_EQ(Cell(1, "LABEL"), "Berk#2");
    // Insert puts a new record before the current one, so it takes row 1 and the current row stays
    // 1.
    table.Insert();
    EXPECT_EQ(grid.model()->rowCount(), 7);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    // Cancel drops the unposted record and its row.
    table.Cancel();
    EXPECT_EQ(grid.model()->rowCount(), 6);
    // Append adds at the end: row 6, seven rows. Its CITY "ANK" is looked up as "Başkent" on
    // posting.
    table.Append();
    table.FieldByName("ID")->SetAsInteger(7);
    table.FieldByName("NAME")->SetAsString("Yeni");
    table.FieldByName("CITY")->SetAsString("ANK");
    table.Post();
    EXPECT_EQ(grid.model()->rowCount(), 7);
    EXPECT_EQ(Cell(6, "CITY_TITLE"), "Başkent");
    EXPECT_EQ(grid.currentIndex().row(), 6);
    table.SetRecNo(1);
    // Deletes Ayşe, record 1, so Berk moves up to row 0 and six rows remain.
    table.Delete();
    EXPECT_EQ(grid.model()->rowCount(), 6);
    EXPECT_EQ(Cell(0, "NAME"), "Berk");
    table.Refresh();
    EXPECT_EQ(grid.model()->rowCount(), 6);

    // Moves made by code choose the row.
    ASSERT_TRUE(table.Locate("NAME", Variant("Deniz")));
    EXPECT_EQ(grid.currentIndex().row(), table.RecNo() - 1);
    const db::TBookmark mark = table.GetBookmark();
    table.First();
    table.GotoBookmark(mark);
    EXPECT_EQ(grid.currentIndex().row(), table.RecNo() - 1);

    // A walk with the controls disabled draws nothing; enabling them catches up once.
    grid.show();
    Pump();
    int paints = 0;
    // Counts viewport paints without stopping them, since eventFilter returns false.
    struct PaintCounter : QObject {
        int* Count;
        explicit PaintCounter(int* ACount) : Count(ACount) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*Count;
            return false;
        }
    } counter(&paints);
    grid.viewport()->installEventFilter(&counter);
    int resets = 0;
    int changes = 0;
    // Counted while the counters live: the grid outlives them.
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, &counter, [&] { ++resets; });
    QObject::connect(grid.model(), &QAbstractItemModel::dataChanged, &counter, [&] { ++changes; });
    // While controls are disabled, the edits send no model signals. processEvents gives queued
    // paints a chance to run, yet none may be counted.
    table.DisableControls();
    for (table.First(); !table.Eof(); table.Next()) {
        table.Edit();
        table.FieldByName("QTY")->SetAsInteger(table.FieldByName("QTY")->AsInteger() + 100);
        table.Post();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(resets + changes, 0);
    table.EnableControls();
    // Enabling the controls sends exactly one reset or dataChanged for the whole walk.
    EXPECT_EQ(resets + changes, 1);
    Pump();
    EXPECT_GT(paints, 0);
    // Berk is row 0 after the delete; his QTY was 3, so the walk leaves 103 in both the grid and
    // the data set.
    EXPECT_EQ(Cell(0, "QTY"), QString::number(table.Lookup("NAME", Variant("Berk"), "QTY").ToInt64()));
    grid.viewport()->removeEventFilter(&counter);
}

TEST_F(DBGridTest, FixedColumnsStayWhileTheOthersScroll)
{
    // Seven columns of 90 pixels, 630 in all, are wider than the 330-pixel grid, so it must scroll
    // sideways.
    for (const char* name : {"ID", "NAME", "CITY", "QTY", "PRICE", "LABEL", "CITY_TITLE"}) {
        TColumn* column = grid.Columns()->Add();
        column->SetFieldName(name);
        column->SetWidth(90);
    }
    grid.resize(330, 200);
    // ID and NAME are fixed in grid columns 1 and 2, right after the indicator at 0; the first
    // scrolling column, LeftCol, is 3.
    grid.SetFixedCols(2);
    grid.show();
    Pump();
    const QRect id = grid.CellRect(1, 1);
    const QRect name = grid.CellRect(2, 1);
    ASSERT_FALSE(id.isEmpty());
    // QRect::right is inclusive, so ID starts one pixel past the indicator.
    EXPECT_EQ(id.left(), grid.CellRect(0, 1).right() + 1);
    EXPECT_EQ(name.left(), id.left() + 90);
    EXPECT_EQ(grid.LeftCol(), 3);
    EXPECT_EQ(grid.CellRect(3, 1).left(), name.left() + 90);

    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    Pump();
    EXPECT_GT(grid.LeftCol(), 3);
    EXPECT_EQ(grid.CellRect(1, 1), id);
    EXPECT_EQ(grid.CellRect(2, 1), name);
    // A scrolled-out column has an empty rect instead of a rect hidden under the fixed ones.
    EXPECT_TRUE(grid.CellRect(3, 1).isEmpty());  // scrolled out, under nothing
    // Whichever column scrolls in first starts right after NAME.
    EXPECT_EQ(grid.CellRect(grid.LeftCol(), 1).left(), name.left() + 90);

    // A fixed column is never the current cell; a click on one chooses its row.
    grid.SetSelectedIndex(0);
    EXPECT_GE(grid.SelectedIndex(), 2);
    const int column = grid.SelectedIndex();
    QWidget* fixed = nullptr;
    // The fixed columns are drawn by a direct child table view; the loop keeps the last one found.
    for (QWidget* child : grid.findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
        fixed = child;
    ASSERT_NE(fixed, nullptr);
    // Three row heights plus 3 pixels down lands in the fourth row of that view, so record 4
    // becomes current while the column stays.
    QTest::mouseClick(static_cast<QTableView*>(fixed)->viewport(), Qt::LeftButton, {},
                      QPoint(20, grid.RowHeights(1) * 3 + 3));
    EXPECT_EQ(table.RecNo(), 4);
    EXPECT_EQ(grid.SelectedIndex(), column);
}

TEST_F(DBGridTest, TheBottomStripIsNeverCoveredAndTheTopLeftIsTold)
{
    // 34 more rows, 40 in all, so the grid scrolls vertically.
    for (int i = 7; i <= 40; ++i)
        table.AppendRecord({i, "Satır", "ANK", i, double(i)});
    int strip = 0;
    int notices = 0;
    // Handles WM_GRIDDRAWINFO in two ways. With both parameters -1 it is a notice that the first
    // record shown changed. Otherwise LParam points to an int height; the handler subtracts the
    // strip from it, and the grid keeps that much free at the bottom.
    struct Handler : QObject {
        int* Strip;
        int* Notices;
        Handler(int* AStrip, int* ANotices) : Strip(AStrip), Notices(ANotices) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (auto* m = TWindowMessageEvent::From(e); m && m->Msg() == WM_GRIDDRAWINFO) {
                if (m->WParam() == quintptr(-1) && m->LParam() == -1)
                    ++*Notices;
                else
                    *reinterpret_cast<int*>(m->LParam()) -= *Strip;
            }
            return false;
        }
    } handler(&strip, &notices);
    grid.installEventFilter(&handler);
    grid.show();
    Pump();
    // The strip is 0 at first, so there is no bottom strip.
    EXPECT_TRUE(grid.BottomStrip().isEmpty());

    strip = 25;
    // Makes the grid ask for the height again, now with 25 taken off.
    grid.LayoutChanged();
    Pump();
    const QRect area = grid.DrawingArea();
    EXPECT_EQ(grid.BottomStrip().height(), 25);
    // The strip starts right below the drawing area, so no row is drawn under it.
    EXPECT_EQ(grid.BottomStrip().top(), area.bottom() + 1);
    notices = 0;
    // The current record stays in sight when the strip takes its place.
    EXPECT_LE(grid.rowViewportPosition(table.RecNo() - 1) + grid.rowHeight(0), grid.viewport()->height());
    table.First();
    notices = 0;
    // Going to the last of 40 records scrolls, so the first record shown changes and at least one
    // notice comes.
    table.Last();
    EXPECT_GE(notices, 1);  // the first record shown changed
    const int last = grid.model()->rowCount() - 1;
    EXPECT_LE(grid.rowViewportPosition(last) + grid.rowHeight(last), grid.viewport()->height());
    EXPECT_FALSE(grid.CellRect(1, grid.Row()).isEmpty());
    // The current cell ends above the drawing area's bottom, so the strip never covers it.
    EXPECT_LE(grid.CellRect(1, grid.Row()).bottom(), area.bottom());
    const int top = grid.TopRecord();
    notices = 0;
    // Scrolling up by one step moves TopRecord back by one and gives exactly one notice.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() - 1);
    EXPECT_EQ(grid.TopRecord(), top - 1);
    EXPECT_EQ(notices, 1);
    grid.removeEventFilter(&handler);
}

TEST_F(DBGridTest, MultiSelectKeepsTheOrderRowsWerePicked)
{
    grid.SetOptions(grid.Options() | dgMultiSelect);
    grid.show();
    Pump();
    // Taken before any change, so the checks below compare records and not row positions.
    const QList<db::TBookmark> rows = Bookmarks({0, 1, 2, 3, 4, 5});
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(3, 1));
    EXPECT_EQ(Selected(), QList<db::TBookmark>({rows[3]}));
    // Ctrl adds row 1 after row 3: the list keeps the order of picking, not the order of rows.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(1, 1));
    EXPECT_EQ(Selected(), QList<db::TBookmark>({rows[3], rows[1]}));
    // A Ctrl-click on a selected row takes it out.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(3, 1));
    EXPECT_EQ(Selected(), QList<db::TBookmark>({rows[1]}));
    // Shift stretches the selection from the row last clicked, and gives back what it returns over.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCenter(5, 1));
    EXPECT_EQ(Selected(), QList<db::TBookmark>({rows[1], rows[3], rows[4], rows[5]}));
    // Shift+Up steps back from row 5 to row 4, and row 5 is given back.
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), QList<db::TBookmark>({rows[1], rows[3], rows[4]}));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(0, 1));
    EXPECT_EQ(Selected(), QList<db::TBookmark>({rows[0]}));
    // Starting from the plain click on row 0, two Shift+Down add rows 1 and 2, and the Ctrl-click
    // adds row 4.
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, CellCenter(4, 1));
    EXPECT_EQ(Selected(), QList<db::TBookmark>({rows[0], rows[1], rows[2], rows[4]}));

    // The selection names records: a record added before them leaves it as it was.
    table.First();
    // The new record takes row 0 and shifts the others down by one; the bookmarks still name the
    // same records.
    table.Insert();
    table.FieldByName("ID")->SetAsInteger(99);
    table.Post();
    EXPECT_EQ(Selected(), QList<db::TBookmark>({rows[0], rows[1], rows[2], rows[4]}));
    // View row 1 is now the old row 0, which is selected; the new row 0 and the old row 3, now at
    // row 4, are not.
    EXPECT_TRUE(grid.SelectedRows()->Contains(grid.Model()->RowBookmark(1)));
    EXPECT_FALSE(grid.SelectedRows()->Contains(grid.Model()->RowBookmark(0)));
    EXPECT_FALSE(grid.SelectedRows()->Contains(grid.Model()->RowBookmark(4)));

    // A plain arrow drops the selection; closing the data set forgets it.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_TRUE(grid.SelectedRows()->IsEmpty());
    // Even a bookmark added directly is forgotten when the data set closes and opens again.
    grid.SelectedRows()->Add(rows[5]);
    table.Close();
    table.Open();
    EXPECT_TRUE(grid.SelectedRows()->IsEmpty());
}

// A grid whose steps a test watches.
class HookedGrid : public TJvDBGrid {
public:
    // The steps heard, in order; tests clear it before the part they check.
    QStringList Steps;
    int SwallowKey = 0;
    QChar ClearChar;
    int TakeShortCut = 0;
    QPoint CornerDown;

protected:
    // Setting Key to 0 before calling the base means the base sees no key, so a swallowed Down
    // does not move the cursor.
    void KeyDown(int& Key, Qt::KeyboardModifiers Shift) override
    {
        Steps.append(QStringLiteral("KeyDown %1").arg(Key));
        if (Key == SwallowKey)
            Key = 0;
        TJvDBGrid::KeyDown(Key, Shift);
    }
    void KeyPress(QChar& Key) override
    {
        Steps.append(QStringLiteral("KeyPress %1").arg(Key));
        // A null QChar passed on makes the base start no edit.
        if (Key == ClearChar)
            Key = QChar();
        TJvDBGrid::KeyPress(Key);
    }
    bool ShortCutKey(int AShortCut) override
    {
        Steps.append(QStringLiteral("ShortCut %1").arg(ShortCutToText(AShortCut)));
        // Returning true takes the key, and then neither KeyDown nor KeyPress runs.
        return AShortCut == TakeShortCut;
    }
    void ColExit() override { Steps.append(QStringLiteral("ColExit")); }
    void DoExit() override { Steps.append(QStringLiteral("DoExit")); }
    bool CornerMouseDown(const QPoint& APos) override
    {
        // Returning true claims the press; the position is kept for the test to check.
        CornerDown = APos;
        return true;
    }
};

TEST_F(DBGridTest, TheFrameworksStepsRunBeforeTheGridsOwn)
{
    QWidget window;
    // The window owns the grid and deletes it; the window lets focus leave the grid for another
    // control.
    auto& hooked = *new HookedGrid;
    hooked.setParent(&window);
    hooked.SetDataSource(&source);
    hooked.resize(520, 200);
    window.resize(520, 240);
    window.show();
    hooked.setFocus();
    Pump();
    table.SetRecNo(2);

    // With Down swallowed, the record stays 2; let through, the same key moves to 3.
    hooked.SwallowKey = VK_DOWN;
    QTest::keyClick(&hooked, Qt::Key_Down);
    EXPECT_EQ(table.RecNo(), 2);
    hooked.SwallowKey = 0;
    QTest::keyClick(&hooked, Qt::Key_Down);
    EXPECT_EQ(table.RecNo(), 3);

    // A character cleared starts no edit; one let through does.
    hooked.ClearChar = u'x';
    QTest::keyClick(&hooked, Qt::Key_X);
    EXPECT_FALSE(hooked.EditorMode());
    EXPECT_EQ(table.State(), db::dsBrowse);
    QTest::keyClick(&hooked, Qt::Key_Y);
    EXPECT_TRUE(hooked.EditorMode());
    EXPECT_EQ(table.State(), db::dsEdit);  // the record is edited until the cursor leaves it
    // The first Escape goes to the editor, which has focus, and closes it. The second, on the
    // grid, cancels the record's edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(hooked.EditorMode());
    QTest::keyClick(&hooked, Qt::Key_Escape);
    EXPECT_EQ(table.State(), db::dsBrowse);

    // The shortcut step comes before everything and can take the key.
    hooked.Steps.clear();
    // The code built from 'F' and Ctrl is the one whose text is "Ctrl+F".
    hooked.TakeShortCut = ShortCut('F', Qt::ControlModifier);
    QTest::keyClick(&hooked, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(hooked.Steps, QStringList({"ShortCut Ctrl+F"}));
    hooked.Steps.clear();
    QTest::keyClick(&hooked, Qt::Key_A);
    // A key the shortcut step leaves passes through KeyDown with code 65 and then KeyPress with
    // 'a'. The KeyPress opens the editor, hence the Escape that follows.
    EXPECT_EQ(hooked.Steps, QStringList({"ShortCut A", "KeyDown 65", "KeyPress a"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // An edit the user's handler refuses does not start.
    hooked.OnCanEditCell = [&](TJvDBGrid&, db::TField* f, bool& allow) { allow = f != table.FieldByName("NAME"); };
    hooked.SetSelectedField(table.FieldByName("NAME"));
    QTest::keyClick(&hooked, Qt::Key_F2);
    EXPECT_FALSE(hooked.EditorMode());
    hooked.SetSelectedField(table.FieldByName("CITY"));
    QTest::keyClick(&hooked, Qt::Key_F2);
    EXPECT_TRUE(hooked.EditorMode());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // Leaving a column and leaving the grid are told.
    hooked.Steps.clear();
    // Right moves to the next column, and the step just before it is ColExit.
    QTest::keyClick(&hooked, Qt::Key_Right);
    EXPECT_EQ(hooked.Steps.last(), "ColExit");
    QLineEdit outside(&window);
    outside.show();
    outside.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(hooked.Steps.last(), "DoExit");
    // The grid's own editor is inside it: the focus going there leaves nothing, going on from
    // there to another control leaves the grid.
    hooked.setFocus(Qt::TabFocusReason);
    hooked.Steps.clear();
    QTest::keyClick(&hooked, Qt::Key_F2);
    ASSERT_TRUE(hooked.EditorMode());
    EXPECT_FALSE(hooked.Steps.contains("DoExit"));
    outside.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(hooked.Steps.last(), "DoExit");

    // The corner cell hears its mouse in the grid's coordinates.
    QWidget* corner = hooked.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : hooked.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->geometry() == hooked.CellRect(0, 0))
            corner = child;
    ASSERT_EQ(corner->geometry(), hooked.CellRect(0, 0));
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(3, 4));
    // (3, 4) in the corner widget's coordinates is reported offset by the corner's top-left, in
    // grid coordinates.
    EXPECT_EQ(hooked.CornerDown, hooked.CellRect(0, 0).topLeft() + QPoint(3, 4));
    EXPECT_EQ(hooked.ColWidths(0), 11);
}

TEST_F(DBGridTest, EveryCellIsColouredThroughGetCellParamsWhileItsRecordIsRead)
{
    grid.show();
    grid.setFocus();
    Pump();
    table.SetRecNo(2);
    int cells = 0;
    int highlighted = 0;
    // Starts true and is ANDed at each cell, so a single cell drawn with the wrong record makes it
    // false.
    bool recordRead = true;
    grid.OnGetCellParams = [&](QObject* sender, db::TField* field, TFont* font, TColor& background, bool highlight) {
        EXPECT_EQ(sender, &grid);
        ++cells;
        // A bool adds 0 or 1.
        highlighted += highlight;
        // The data set reads the drawn record: the LABEL of that record holds its ID.
        recordRead &= table.FieldByName("LABEL")->AsString().endsWith(u'#' + table.FieldByName("ID")->AsString()) &&
                      grid.DrawingRow() + 1 == table.FieldByName("ID")->AsInteger();
        // Only QTY cells that are not highlighted are recoloured; the current cell keeps its
        // highlight colours.
        if (field == table.FieldByName("QTY") && !highlight) {
            background = clRed;
            font->SetColor(clWhite);
        }
    };
    // grab paints the viewport at once, calling the handler for each cell drawn.
    const QImage image = grid.viewport()->grab().toImage();
    int shown = 0;
    // Counts the columns that start inside the viewport; each of the 6 rows has one cell in each
    // of them.
    for (int section = 0; section < grid.Columns()->Count(); ++section)
        shown += grid.columnViewportPosition(section) < grid.viewport()->width();
    EXPECT_EQ(cells, 6 * shown);
    // Only the current cell, on record 2, is highlighted.
    EXPECT_EQ(highlighted, 1);
    EXPECT_TRUE(recordRead);
    const QRect qty = grid.visualRect(grid.model()->index(0, grid.Model()->ColumnOf(table.FieldByName("QTY"))));
    // Row 0 is not current, so its QTY cell is red; the pixel is one in from its top-left corner.
    EXPECT_EQ(image.pixelColor(qty.left() + 1, qty.top() + 1), QColor(Qt::red));
}

TEST_F(DBGridTest, KeysOfTheClassLibrarysGrid)
{
    grid.show();
    grid.setFocus();
    Pump();
    table.Last();
    // AutoAppend is on by default, so Down on the last record appends a new one.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(table.State(), db::dsInsert);
    EXPECT_EQ(grid.model()->rowCount(), 7);
    QTest::keyClick(&grid, Qt::Key_Down);  // the new record is untouched: no second one
    EXPECT_EQ(grid.model()->rowCount(), 7);
    // Escape cancels the untouched new record, and its row goes.
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(table.State(), db::dsBrowse);
    EXPECT_EQ(grid.model()->rowCount(), 6);

    // Without AutoAppend, or with a read-only grid, Down on the last record inserts nothing.
    grid.SetAutoAppend(false);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(table.State(), db::dsBrowse);
    grid.SetReadOnly(true);
    grid.SetAutoAppend(true);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(table.State(), db::dsBrowse);
    grid.SetReadOnly(false);

    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table.RecNo(), 1);
    // Insert adds a record before the current one, here at row 0.
    QTest::keyClick(&grid, Qt::Key_Insert);
    EXPECT_EQ(table.State(), db::dsInsert);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    QTest::keyClick(&grid, Qt::Key_Escape);
    // Without dgConfirmDelete, Ctrl+Delete deletes at once: six records become five.
    grid.SetOptions(grid.Options() & ~dgConfirmDelete);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(table.RecordCount(), 5);

    // F2 opens the editor; Alt+Down opens a pick list's values.
    TColumn* city = grid.Columns()->Add();
    city->SetFieldName("CITY");
    city->SetPickList({"ANK", "IZM"});
    grid.SetSelectedField(table.FieldByName("CITY"));
    QTest::keyClick(&grid, Qt::Key_F2);
    // A column with a pick list edits through a combo box, which takes focus.
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(combo->view()->isVisible());
    // Closed so the popup does not stay open after the test.
    combo->hidePopup();
}

TEST_F(DBGridTest, TitleButtonsMarkTheSortedColumnAndTitlesMoveColumns)
{
    QList<int> clicked;
    // col counts the indicator, so the field is the model's column col - 1.
    grid.OnTitleBtnClick = [&](QObject*, int col, db::TField* field) {
        clicked.append(col);
        EXPECT_EQ(field, grid.Model()->FieldAt(col - 1));
    };
    QHeaderView* titles = grid.horizontalHeader();
    const int name = grid.Model()->ColumnOf(table.FieldByName("NAME"));
    // Emits the header's signal directly instead of clicking it.
    emit titles->sectionClicked(name);
    EXPECT_EQ(grid.SortMarker(), smNone);  // plain titles mark nothing
    EXPECT_TRUE(clicked.isEmpty());

    grid.SetTitleButtons(true);
    // The first click on a column marks it smUp, a second click on it flips to smDown, and a new
    // column starts again at smUp.
    emit titles->sectionClicked(name);
    EXPECT_EQ(grid.SortedField(), "NAME");
    EXPECT_EQ(grid.SortMarker(), smUp);
    emit titles->sectionClicked(name);
    EXPECT_EQ(grid.SortMarker(), smDown);
    emit titles->sectionClicked(name + 1);
    EXPECT_EQ(grid.SortedField(), "CITY");
    EXPECT_EQ(grid.SortMarker(), smUp);
    // Reported as grid columns, one more than the sections clicked.
    EXPECT_EQ(clicked, QList<int>({name + 1, name + 1, name + 2}));

    // Title buttons hold their columns unless they may move; a dragged title moves its column.
    EXPECT_FALSE(titles->sectionsMovable());
    grid.SetTitleButtonAllowMove(true);
    EXPECT_TRUE(titles->sectionsMovable());
    // After the move, the grid reorders its columns and model so that visual and logical indices
    // agree again, and the columns become customized.
    titles->moveSection(titles->visualIndex(name), 0);
    EXPECT_EQ(grid.Columns()->Items(0)->FieldName(), "NAME");
    EXPECT_EQ(grid.Model()->FieldAt(0), table.FieldByName("NAME"));
    EXPECT_EQ(titles->visualIndex(0), 0);
    EXPECT_EQ(grid.Columns()->State(), csCustomized);
}

TEST_F(DBGridTest, CoordinatesAndPopupMenuOfTheClassLibrarysGrid)
{
    grid.show();
    Pump();
    // The indicator plus the seven fields ID, NAME, CITY, QTY, PRICE, LABEL and CITY_TITLE.
    EXPECT_EQ(grid.ColCount(), 1 + 7);
    table.SetRecNo(3);
    // Row 0 holds the titles and column 0 the indicator, so record 3 is Row 3 and index 1 is Col
    // 2.
    grid.SetSelectedIndex(1);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 3);
    // CellRect is in grid coordinates and CellCenter in the viewport's; grid cell (2, 3) is model
    // row 2, section 1.
    EXPECT_EQ(grid.CellRect(2, 3).center(), grid.viewport()->mapTo(&grid, CellCenter(2, 1)));
    EXPECT_EQ(grid.RowHeights(1), grid.DefaultRowHeight());
    // The default row height is the font's height plus 4.
    EXPECT_EQ(grid.DefaultRowHeight(), QFontMetrics(grid.font()).height() + 4);
    grid.SetAutoSizeRows(false);
    // With AutoSizeRows off, each row takes the 30 pixels given.
    grid.SetRowsHeight(30);
    EXPECT_EQ(grid.rowHeight(0), 30);
    // Without the indicator the same field is column 1, and column 0 starts at the drawing area's
    // left.
    grid.SetOptions(grid.Options() & ~dgIndicator);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.CellRect(0, 0).left(), grid.DrawingArea().left());

    TPopupMenu menu;
    menu.Items()->Add(new TMenuItem(&menu));
    grid.SetPopupMenu(&menu);
    EXPECT_EQ(grid.PopupMenu(), &menu);
    // Sent straight to the viewport at the centre of cell (1, 1). The menu records the grid as its
    // component and the global point it was asked at.
    QContextMenuEvent click(QContextMenuEvent::Mouse, CellCenter(1, 1), grid.viewport()->mapToGlobal(CellCenter(1, 1)));
    QCoreApplication::sendEvent(grid.viewport(), &click);
    EXPECT_EQ(menu.PopupComponent(), &grid);
    EXPECT_EQ(menu.PopupPoint(), grid.viewport()->mapToGlobal(CellCenter(1, 1)));
    // Closes the popup if one was opened.
    if (menu.Menu())
        menu.Menu()->close();
}

TEST_F(DBGridTest, TheCurrentColumnStaysWithoutRecordsAndWhileTheGridHides)
{
    QWidget window;
    grid.setParent(&window);
    window.show();
    // The window must be active before the grid can take focus.
    QApplication::setActiveWindow(&window);
    Pump();
    grid.setFocus();
    // Index 2 of the default columns is CITY.
    grid.SetSelectedIndex(2);
    EXPECT_EQ(grid.SelectedField(), table.FieldByName("CITY"));
    // Qt hands a hidden view's focus on as a Tab: the grid's cell stays.
    grid.hide();
    grid.show();
    EXPECT_EQ(grid.SelectedIndex(), 2);
    // Without records Qt has no current cell; the grid keeps its column.
    table.EmptyTable();
    EXPECT_FALSE(grid.currentIndex().isValid());
    EXPECT_EQ(grid.SelectedField(), table.FieldByName("CITY"));
    grid.SetSelectedIndex(1);
    EXPECT_EQ(grid.SelectedIndex(), 1);
    // Unparented so the window's destructor does not delete the fixture's grid, which the fixture
    // destroys itself.
    grid.setParent(nullptr);
}

}  // namespace
}  // namespace vt::vcl
