// The smaller classes: timer, alignment, image list, skin manager, shortcuts, labels, navigator
// and data grid.
#include "platform/db/datasetmodel.h"
#include "platform/db/datasource.h"
#include "platform/db/memtable.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/dbgrid.h"
#include "platform/vcl/imagelist.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sdbnavigator.h"
#include "platform/vcl/shortcut.h"
#include "platform/vcl/form.h"
#include "platform/vcl/slabel.h"
#include "platform/vcl/spanel.h"
#include "platform/vcl/sskinmanager.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/vcl/timer.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

TEST(Timer, EnabledWhenMadeRestartedByANewIntervalStoppedWhenDisabled)
{
    TTimer timer;
    // TTimer owns a QTimer child, which is read here to check the real timer state.
    auto* qt = timer.findChild<QTimer*>();
    ASSERT_NE(qt, nullptr);
    // A new timer is enabled, has an interval of 1000 and is already running.
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_TRUE(qt->isActive());

    timer.SetInterval(600000);
    // The old wait had at most 1000 ms left, so more than 1000 remaining after setting 600000
    // shows that a new wait began.
    EXPECT_GT(qt->remainingTime(), 1000);  // a new wait of the new length, not the rest of the old one
    // Interval 0 stops the QTimer but keeps Enabled true. While disabled, even a positive interval
    // does not start it.
    timer.SetInterval(0);
    EXPECT_FALSE(qt->isActive());
    EXPECT_TRUE(timer.Enabled());
    timer.SetEnabled(false);
    timer.SetInterval(1);
    EXPECT_FALSE(qt->isActive());

    // Ticks reach OnTimer until the handler switches the timer off.
    int ticks = 0;
    // The handler counts ticks and disables its sender on the third one, so the wait below ends
    // with exactly three ticks.
    timer.OnTimer = [&](TTimer& sender) {
        if (++ticks == 3)
            sender.SetEnabled(false);
    };
    timer.SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.Enabled(); }, 10000));
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(qt->isActive());
}

TEST(Align, ControlsDockInTheParentAndFollowItsSize)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* header = new TsPanel(&parent);
    header->resize(50, 30);
    header->SetAlign(alTop);
    // TsStatusBar docks at the bottom without any SetAlign call.
    auto* status = new TsStatusBar(&parent);  // bottom-aligned by itself
    status->resize(50, 20);
    auto* left = new TPanel(&parent);
    left->resize(80, 10);
    left->SetAlign(alLeft);
    auto* client = new TPanel(&parent);
    client->SetAlign(alClient);
    auto* loose = new TPanel(&parent);
    loose->setGeometry(5, 5, 10, 10);

    // In the 400x300 parent, the header takes the top 30 rows and the status bar the bottom 20 (y
    // 280). The left panel takes 80 pixels of the 250-high band between them, and the client gets
    // the rest, 320x250 at (80,30). The unaligned panel keeps its own geometry.
    EXPECT_EQ(header->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(status->geometry(), QRect(0, 280, 400, 20));
    EXPECT_EQ(left->geometry(), QRect(0, 30, 80, 250));
    EXPECT_EQ(client->geometry(), QRect(80, 30, 320, 250));
    EXPECT_EQ(loose->geometry(), QRect(5, 5, 10, 10));

    // The parent is shown before the resize so the docked controls are laid out again.
    parent.show();  // a hidden widget hears of its new size only when it shows
    parent.resize(500, 200);
    // At 500x200 the status bar sits at y=180, and the client is 420 wide (500-80) and 150 high
    // (200-30-20).
    EXPECT_EQ(header->geometry(), QRect(0, 0, 500, 30));
    EXPECT_EQ(status->geometry(), QRect(0, 180, 500, 20));
    EXPECT_EQ(client->geometry(), QRect(80, 30, 420, 150));

    // A second top panel placed below the first docks below it; a hidden one gives its room up.
    auto* second = new TPanel(&parent);
    // Placed at y=100, below the header, this second alTop panel docks under the header at y=30.
    second->setGeometry(0, 100, 10, 20);
    second->SetAlign(alTop);
    second->show();
    EXPECT_EQ(second->geometry(), QRect(0, 30, 500, 20));
    // Hiding the header gives up its 30 rows: the second panel moves to y=0, and the client starts
    // at 20 with height 160.
    header->hide();
    EXPECT_EQ(second->geometry(), QRect(0, 0, 500, 20));
    EXPECT_EQ(client->geometry(), QRect(80, 20, 420, 160));
    header->show();
    // A 40-row header plus the 20-row second panel put the client at y=60, with height
    // 200-60-20=120.
    header->resize(500, 40);  // a taller header pushes the rest down
    EXPECT_EQ(client->geometry(), QRect(80, 60, 420, 120));

    // A panel's bevels are its border: controls docked in it stay inside them.
    client->SetBevelOuter(bvLowered);
    client->SetBevelWidth(2);
    client->SetBevelInner(bvRaised);
    auto* inner = new TPanel(client);
    inner->SetAlign(alClient);
    inner->show();
    EXPECT_EQ(inner->geometry(), QRect(4, 4, 420 - 8, 120 - 8));
}

TEST(ImageList, AddsDrawsAndTellsItsUsersOfChanges)
{
    // The list is made with new so it can be deleted later, to check that its users drop it.
    auto* images = new TImageList;
    QSignalSpy changed(images, &TImageList::changed);
    // Added to the list, the 48x16 strip splits into three 16x16 images with the middle one blue.
    // Add returns the index of the first image.
    QPixmap strip(48, 16);  // three images side by side
    strip.fill(Qt::white);
    {
        QPainter p(&strip);
        p.fillRect(16, 0, 16, 16, Qt::blue);
    }
    EXPECT_EQ(images->Add(strip), 0);
    EXPECT_EQ(images->Count(), 3);
    QPixmap big(32, 32);
    big.fill(Qt::red);
    // The fourth image gets index 3 and is scaled from 32x32 to the list's 16x16.
    EXPECT_EQ(images->Add(big), 3);  // scaled to the list's size
    EXPECT_EQ(images->GetBitmap(3).size(), QSize(16, 16));
    // A null pixmap adds nothing and returns -1. changed fired once per successful Add, so the
    // count is 2.
    EXPECT_EQ(images->Add(QPixmap()), -1);
    EXPECT_EQ(changed.count(), 2);

    QImage canvas(40, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::black);
    {
        QPainter p(&canvas);
        // Image 1 drawn at x=10 covers x 10..25, so (12,5) is blue and (9,5) stays black. Index 99
        // draws nothing at x=30.
        images->Draw(p, 10, 2, 1);
        images->Draw(p, 30, 2, 99);  // nothing outside the list
    }
    EXPECT_EQ(canvas.pixelColor(12, 5), QColor(Qt::blue));
    EXPECT_EQ(canvas.pixelColor(9, 5), QColor(Qt::black));
    EXPECT_EQ(canvas.pixelColor(32, 5), QColor(Qt::black));

    // Delete and SetWidth each emit changed, which brings the count to 4. The new width also
    // empties the list.
    images->Delete(0);
    images->SetWidth(24);  // a new size drops the images
    EXPECT_EQ(images->Count(), 0);
    EXPECT_EQ(changed.count(), 4);

    // Users hear that the list is gone.
    QPointer<TImageList> link(images);
    // The navigator uses the list; deleting the list must set its Images back to null.
    TsDBNavigator navigator;
    navigator.SetImages(images);
    delete images;
    EXPECT_TRUE(link.isNull());
    EXPECT_EQ(navigator.Images(), nullptr);
}

TEST(SkinManager, OffUntilSwitchedOnAndGivesSectionColours)
{
    // With no manager made yet, skins are off and no section colour is given.
    EXPECT_FALSE(SkinManagerActive());
    EXPECT_FALSE(SkinSectionFontColor(QStringLiteral("TOOLBAR")).has_value());
    {
        TsSkinManager manager;
        // The second manager does not become the default; DefaultManager stays the first one made.
        TsSkinManager second;  // only the first is the program's
        EXPECT_EQ(TsSkinManager::DefaultManager(), &manager);
        // A section colour set while the manager is inactive is not reported.
        manager.SetSectionFontColor(QStringLiteral("TOOLBAR"), Qt::yellow);
        EXPECT_FALSE(SkinManagerActive());
        EXPECT_FALSE(SkinSectionFontColor(QStringLiteral("toolbar")).has_value());

        QSignalSpy changed(TsSkinManager::Notifier(), &TsSkinManagerNotifier::skinChanged);
        manager.SetActive(true);
        // Activating the second manager adds no signal: skinChanged fires once, for the default
        // manager.
        second.SetActive(true);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(SkinManagerActive());
        // The lookup ignores case: "toolbar" finds the colour set for "TOOLBAR".
        EXPECT_EQ(SkinSectionFontColor(QStringLiteral("toolbar")), QColor(Qt::yellow));
        // A section without its own colour gets none until SetFontColor sets a general colour,
        // which then answers for PANEL.
        EXPECT_FALSE(SkinSectionFontColor(QStringLiteral("PANEL")).has_value());
        manager.SetFontColor(Qt::green);
        EXPECT_EQ(SkinSectionFontColor(QStringLiteral("PANEL")), QColor(Qt::green));
    }
    // Leaving the scope destroys both managers, and skins are off again.
    EXPECT_FALSE(SkinManagerActive());
}

TEST(ShortCut, NumbersTextsAndQtKeys)
{
    struct Case {
        const char* Text;
        int Value;
        QKeySequence Keys;
    };
    // Each case gives the text, the number (modifier flags ORed with a key number) and the Qt key
    // sequence.
    const Case cases[] = {
        {"Esc", 27, QKeySequence(Qt::Key_Escape)},
        {"Ctrl+F2", scCtrl | 113, QKeySequence(Qt::CTRL | Qt::Key_F2)},
        {"Alt+F2", scAlt | 113, QKeySequence(Qt::ALT | Qt::Key_F2)},
        {"PgUp", 33, QKeySequence(Qt::Key_PageUp)},
        {"Ctrl+T", scCtrl | 'T', QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"Shift+Ctrl+Alt+A", scShift | scCtrl | scAlt | 'A', QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_A)},
        {"Ctrl+Alt+F9", scCtrl | scAlt | 120, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F9)},
        {"Del", 46, QKeySequence(Qt::Key_Delete)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // For every case, text to number, number to text and number to Qt keys must all agree.
        EXPECT_EQ(TextToShortCut(QLatin1String(c.Text)), c.Value);
        EXPECT_EQ(ShortCutToText(TShortCut(c.Value)), QLatin1String(c.Text));
        EXPECT_EQ(ShortCutToKeySequence(TShortCut(c.Value)), c.Keys);
    }
    // Parsing ignores case. Empty text and an unknown key both give scNone, and scNone turns into
    // empty text.
    EXPECT_EQ(TextToShortCut(QStringLiteral("ctrl+f2")), scCtrl | 113);
    EXPECT_EQ(TextToShortCut(QString()), scNone);
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+Nothing")), scNone);
    EXPECT_EQ(ShortCutToText(scNone), QString());

    TMenuItem item;
    item.SetShortCut(TextToShortCut(QStringLiteral("Ctrl+G")));
    // The menu item's ShortCut reads back as the number through the property, and as the Qt
    // sequence through shortcut().
    EXPECT_EQ(GetPropValue(&item, QStringLiteral("ShortCut")).toInt(), scCtrl | 'G');
    EXPECT_EQ(item.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
}

TEST(Label, AutoSizeEllipsisAndHints)
{
    TForm form;
    auto* label = new TsLabel(&form);
    // "&&" in a caption stands for one literal ampersand in the shown text.
    label->SetCaption(QStringLiteral("Program && Sürüm"));
    EXPECT_EQ(label->text(), QStringLiteral("Program & Sürüm"));
    const int wide = label->width();
    label->SetCaption(QStringLiteral("Kısa"));
    // An auto-sized label shrinks when given a shorter text.
    EXPECT_LT(label->width(), wide);  // auto-sized to its text

    // Not auto-sized: keeps its size, and the end of a text too long makes way for "...".
    label->SetAutoSize(false);
    // With AutoSize off, the width stays 60 whatever the caption is.
    label->resize(60, label->height());
    label->SetCaption(QStringLiteral("Çok uzun bir açıklama metni burada"));
    EXPECT_EQ(label->width(), 60);
    // The grabs before and after epEndEllipsis must differ, which shows the end of the long text
    // was drawn differently.
    form.resize(200, 50);
    const QImage plain = label->grab().toImage();
    label->SetEllipsisPosition(epEndEllipsis);
    const QImage elided = label->grab().toImage();
    EXPECT_NE(plain, elided);

    // Hints follow ShowHint, else the parent's, up to the form's.
    auto* check = new TsCheckBox(QStringLiteral("Hızlı Kurulum"), &form);
    // The label takes its hint setting from its parent: off at first, on once the form's ShowHint
    // is set.
    EXPECT_FALSE(ShowsHint(label));
    form.SetShowHint(true);
    EXPECT_TRUE(ShowsHint(label));
    // With ParentShowHint off, the check box ignores the form and follows only its own ShowHint.
    check->SetParentShowHint(false);
    EXPECT_FALSE(ShowsHint(check));
    check->SetShowHint(true);
    EXPECT_TRUE(ShowsHint(check));
    // A plain QWidget child of a plain QWidget shows hints.
    EXPECT_TRUE(ShowsHint(new QWidget(new QWidget)));  // a plain Qt window shows them
}

// NAME, CITY and QTY of four people.
void FillPeople(db::TMemTable& table)
{
    // The fields are defined and CreateDataSet is called before any record is appended. First
    // leaves the cursor on record 1 of 4.
    table.FieldDefs().Add("NAME", db::ftString, 20);
    table.FieldDefs().Add("CITY", db::ftString, 20);
    table.FieldDefs().Add("QTY", db::ftInteger);
    table.CreateDataSet();
    table.AppendRecord({"Ayşe", "Ankara", 3});
    table.AppendRecord({"Burak", "Bursa", 5});
    table.AppendRecord({"Cem", "Çorum", 8});
    table.AppendRecord({"Deniz", "Denizli", 1});
    table.First();
}

TEST(DBNavigator, TenOwnedButtonsThatMoveAndChangeTheDataSet)
{
    db::TMemTable table;
    FillPeople(table);
    db::TDataSource source;
    source.SetDataSet(&table);
    TsDBNavigator navigator;
    navigator.SetDataSource(&source);

    const QStringList names = {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post", "Cancel", "Refresh"};
    QStringList owned;
    // The owned components must be the ten buttons, in this order.
    for (QObject* c : Components(&navigator))
        owned.append(c->objectName());
    EXPECT_EQ(owned, names);
    EXPECT_EQ(ClassName(ComponentAt(&navigator, 0)), QStringLiteral("TNavButton"));
    EXPECT_EQ(GetStringsProp(&navigator, QStringLiteral("Hints")).Count(), 10);

    // One character per button, from First to Refresh: '1' if enabled, '0' if not.
    auto enabled = [&] {
        QString flags;
        for (int i = nbFirst; i <= nbRefresh; ++i)
            flags += navigator.Buttons(TNavigateBtn(i))->isEnabled() ? u'1' : u'0';
        return flags;
    };
    // On record 1 of 4, First and Prior are off, and in browse state Post and Cancel are off as
    // well.
    EXPECT_EQ(enabled(), QStringLiteral("0011111001"));
    navigator.Buttons(nbNext)->click();
    EXPECT_EQ(table.RecNo(), 2);
    // On record 2 every move button is on.
    EXPECT_EQ(enabled(), QStringLiteral("1111111001"));
    navigator.BtnClick(nbLast);
    EXPECT_EQ(table.RecNo(), 4);
    // On the last record, Next and Last are off.
    EXPECT_EQ(enabled(), QStringLiteral("1100111001"));
    navigator.BtnClick(nbEdit);
    EXPECT_EQ(table.State(), db::dsEdit);
    // In edit state, from Insert onwards: Insert on, Delete and Edit off, Post and Cancel on,
    // Refresh off.
    EXPECT_EQ(enabled().mid(nbInsert), QStringLiteral("100110"));
    table.FieldByName("QTY")->SetAsInteger(9);
    navigator.BtnClick(nbPost);
    EXPECT_EQ(table.State(), db::dsBrowse);
    EXPECT_EQ(table.FieldByName("QTY")->AsInteger(), 9);

    int befores = 0;
    // BeforeAction runs before each button's action, and throwing EAbort cancels that action. Here
    // First is cancelled and the record stays at 4.
    navigator.BeforeAction = [&](TsDBNavigator&, TNavigateBtn button) {
        ++befores;
        if (button == nbFirst)
            throw EAbort();
    };
    navigator.BtnClick(nbFirst);
    EXPECT_EQ(table.RecNo(), 4);  // stopped by the abort
    navigator.SetConfirmDelete(false);
    // With ConfirmDelete off, Delete runs without asking. BeforeAction was called for both First
    // and Delete, which makes 2.
    navigator.BtnClick(nbDelete);
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(befores, 2);

    // A closed data set disables every button.
    table.Close();
    EXPECT_EQ(enabled(), QStringLiteral("0000000000"));
}

TEST(DBGrid, ShowsTheColumnsInTheirOrderWithTheirTitles)
{
    db::TMemTable table;
    FillPeople(table);
    table.FieldByName("CITY")->SetDisplayLabel("Şehir");
    db::TDataSource source;
    source.SetDataSet(&table);
    TDBGrid grid;
    grid.resize(400, 200);
    grid.SetDataSource(&source);
    QHeaderView* header = grid.horizontalHeader();
    // Collects the titles of visible sections in visual order, read from the model's header data.
    auto shownTitles = [&] {
        QStringList titles;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (!header->isSectionHidden(section))
                titles.append(grid.model()->headerData(section, Qt::Horizontal).toString());
        }
        return titles;
    };

    // Without columns of its own, one per field, titled by the field's label.
    EXPECT_EQ(grid.Columns()->State(), csDefault);
    EXPECT_EQ(grid.Columns()->Count(), 3);
    EXPECT_EQ(shownTitles(), QStringList({"NAME", "Şehir", "QTY"}));

    // Columns added drop the default ones and show in their own order.
    TColumn* qty = grid.Columns()->Add();
    qty->SetFieldName("QTY");
    qty->Title()->SetCaption("Adet");
    qty->SetWidth(50);
    TColumn* name = grid.Columns()->Add();
    name->SetFieldName("NAME");
    name->Title()->SetCaption("Ad");
    name->SetPickList({"Ayşe", "Burak"});
    name->SetDropDownRows(4);
    TColumn* city = grid.Columns()->Add();
    city->SetFieldName("CITY");
    EXPECT_EQ(grid.Columns()->State(), csCustomized);
    EXPECT_EQ(grid.Columns()->Count(), 3);
    EXPECT_EQ(shownTitles(), QStringList({"Adet", "Ad", "Şehir"}));
    // ColumnOf maps a field to its model column, and the section width follows the column's Width
    // of 50.
    EXPECT_EQ(header->sectionSize(grid.Model()->ColumnOf(table.FieldByName("QTY"))), 50);
    city->SetVisible(false);
    EXPECT_EQ(shownTitles(), QStringList({"Adet", "Ad"}));
    QFont bold = grid.font();
    bold.setBold(true);
    qty->Title()->SetFont(bold);
    EXPECT_TRUE(grid.model()->headerData(grid.Model()->ColumnOf(table.FieldByName("QTY")), Qt::Horizontal,
                                         Qt::FontRole).value<QFont>().bold());

    // The current cell follows the data set and moves it.
    table.SetRecNo(3);
    EXPECT_EQ(grid.currentIndex().row(), 2);
    grid.SetSelectedField(table.FieldByName("NAME"));
    EXPECT_EQ(grid.SelectedField(), table.FieldByName("NAME"));
    // SelectedIndex is 1 for NAME because NAME is the second of the customized columns.
    EXPECT_EQ(grid.SelectedIndex(), 1);
    grid.setCurrentIndex(grid.model()->index(1, grid.currentIndex().column()));
    EXPECT_EQ(table.RecNo(), 2);

    // A pick list is edited in a drop-down of its values.
    const QModelIndex cell = grid.currentIndex();
    // For a column with a pick list, the delegate makes a QComboBox holding its two values, with
    // DropDownRows as maxVisibleItems. setModelData writes the chosen value into the field.
    QWidget* editor = grid.itemDelegate()->createEditor(grid.viewport(), QStyleOptionViewItem(), cell);
    auto* combo = qobject_cast<QComboBox*>(editor);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->maxVisibleItems(), 4);
    combo->setCurrentText("Ayşe");
    grid.itemDelegate()->setModelData(combo, grid.model(), cell);
    EXPECT_EQ(table.FieldByName("NAME")->AsString(), "Ayşe");
    delete editor;

    // Emptied, the columns are the default ones again; a new data set brings its own.
    grid.Columns()->Clear();
    EXPECT_EQ(grid.Columns()->State(), csDefault);
    EXPECT_EQ(shownTitles(), QStringList({"NAME", "Şehir", "QTY"}));
    db::TMemTable other;
    other.FieldDefs().Add("CODE", db::ftString, 5);
    other.CreateDataSet();
    // A new data set on the source rebuilds the default columns from its own fields, titled by
    // field name.
    source.SetDataSet(&other);
    EXPECT_EQ(shownTitles(), QStringList({"CODE"}));
    EXPECT_EQ(grid.Columns()->Items(0)->Title()->Caption(), "CODE");
    // other is destroyed before source and grid at the end of the test, so the source lets go of
    // it here.
    source.SetDataSet(nullptr);
}

}  // namespace
}  // namespace vt::vcl
