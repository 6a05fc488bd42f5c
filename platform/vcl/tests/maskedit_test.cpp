// Edit masks and the masked, combo and date edits: typing over a fixed-width text, every paste
// road, leaving an edit with a required place blank, the empty date, the calendar, and the
// data-aware date edit and combo box on a memory table.
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/checklistbox.h"
#include "platform/vcl/form.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/scomboedit.h"
#include "platform/vcl/sdateedit.h"
#include "platform/vcl/sdbcombobox.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/smaskedit.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

using test::Pump;

// --- the mask ------------------------------------------------------------------------------

TEST(TEditMask, ReadsItsFieldsAndPlaces)
{
    // The mask text, the digit that says whether literals are saved, and the blank character are
    // split at ';'. The leading '!' takes no place, so the five places are "99:99": 0, 1, 3 and 4
    // take input, and 2 holds the ':' literal.
    const TEditMask time(QStringLiteral("!99:99;1;_"));
    EXPECT_TRUE(time.IsMasked());
    EXPECT_EQ(time.Length(), 5);
    EXPECT_EQ(time.BlankChar(), u'_');
    EXPECT_TRUE(time.SavesLiterals());
    EXPECT_EQ(time.EmptyEditText(), "__:__");
    EXPECT_FALSE(time.IsInputPlace(2));
    // Stepping skips the literal both ways: from 2 the next input place is 3, and from 3 the prior
    // one is 1. At 5, past the last place, the answer is -1.
    EXPECT_EQ(time.NextInputPlace(2), 3);
    EXPECT_EQ(time.PriorInputPlace(3), 1);
    EXPECT_EQ(time.NextInputPlace(5), -1);

    // ":" and "/" are the separators of the format settings; "\" makes a literal of anything.
    TFormatSettings fs = TFormatSettings::Turkish();
    // Turkish settings are changed here so the output shows the two separators taken from the
    // settings, not from the mask text.
    fs.TimeSeparator = u'.';
    fs.DateSeparator = u'-';
    EXPECT_EQ(TEditMask(QStringLiteral("99:99/99;1; "), fs).EmptyEditText(), "  .  -  ");
    // The C++ source "\\" is one backslash, so "\9" is a literal 9. Places 0, 1 and 3 show the '*'
    // blank, giving "**9*" of length 4.
    EXPECT_EQ(TEditMask(QStringLiteral("99\\99;1;*")).EmptyEditText(), "**9*");
    // A mask made only of literals has nothing to type into, so it counts as not masked. The
    // default-constructed mask below does not count as masked either.
    EXPECT_FALSE(TEditMask(QStringLiteral("::;1;_")).IsMasked());  // no input place
    EXPECT_FALSE(TEditMask().IsMasked());
}

TEST(TEditMask, TextAndEditTextGoBothWays)
{
    const TEditMask saved(QStringLiteral("!99:99;1;_"));
    const TEditMask bare(QStringLiteral("!99:99;0;_"));
    // Each row converts Text to EditText, then converts that EditText back. TextBack differs from
    // Text wherever blanks become spaces or foreign characters are dropped.
    struct Row {
        const char* Name;
        // The mask is held by reference, which works because saved and bare outlive the loop that
        // reads the rows.
        const TEditMask& Mask;
        QString Text;
        QString EditText;
        QString TextBack;
    };
    const Row rows[] = {
        {"full", saved, "12:30", "12:30", "12:30"},
        {"blanks read as spaces", saved, "1 :  ", "1_:__", "1 :  "},
        {"a letter leaves its place blank", saved, "1x:3y", "1_:3_", "1 :3 "},
        {"the literal in the text is not taken", saved, "12.30", "12:30", "12:30"},
        {"a short text", saved, "7", "7_:__", "7 :  "},
        {"without saved literals the text fills the places", bare, "1230", "12:30", "1230"},
        {"without saved literals, blanks", bare, "1 3", "1_:3_", "1 3 "},
    };
    // With saved literals, each text character goes to its own position. In "12.30" the '.' sits
    // on the literal and is replaced by ':'. Without saved literals the text only fills input
    // places in order, so "1230" becomes "12:30" and turns back into "1230".
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(row.Mask.EditTextOf(row.Text), row.EditText);
        EXPECT_EQ(row.Mask.TextOf(row.EditText), row.TextBack);
    }
}

TEST(TEditMask, InputFillsPlacesAndJumpsLiterals)
{
    // This test is three fields of two digits. Each InputChar call returns whether the character
    // was taken and moves the caret in place.
    const TEditMask mask(QStringLiteral("!99:99:99;1;_"));
    QString edit = mask.EmptyEditText();
    int caret = 0;
    EXPECT_TRUE(mask.InputChar(edit, caret, u'1'));
    EXPECT_EQ(caret, 1);
    EXPECT_TRUE(mask.InputChar(edit, caret, u'2'));
    EXPECT_EQ(caret, 3);  // past the literal, before the next place
    EXPECT_EQ(edit, "12:__:__");
    // A literal typed jumps past the next such literal; the places between stay as they are.
    EXPECT_TRUE(mask.InputChar(edit, caret, u':'));
    // From caret 3 the typed ':' jumps past the second ':' at 5, to 6. Places 3 and 4 keep their
    // blanks.
    EXPECT_EQ(caret, 6);
    // A letter is not a digit, and '.' is not the mask's literal, so both are refused and the
    // caret stays at 6.
    EXPECT_FALSE(mask.InputChar(edit, caret, u'a'));
    EXPECT_FALSE(mask.InputChar(edit, caret, u'.'));
    EXPECT_TRUE(mask.InputChar(edit, caret, u'5'));
    EXPECT_EQ(edit, "12:__:5_");
    EXPECT_TRUE(mask.InputChar(edit, caret, u'9'));
    // After '9' at 7 the caret stands at 8, which is the length of the text, so no place is left.
    EXPECT_EQ(caret, 8);
    EXPECT_FALSE(mask.InputChar(edit, caret, u'1'));  // nothing left to fill
    // Clear blanks positions 1 through 6 and keeps literals. Here "12:__:59" loses the '2' and the
    // '5', while the '9' at 7 stays.
    mask.Clear(edit, 1, 7);
    EXPECT_EQ(edit, "1_:__:_9");
}

TEST(TEditMask, RequiredPlacesAreValidated)
{
    // A '0' place must be filled and a '9' place may stay blank. FirstMissing gives the first
    // required blank position, here 1, or -1 when only optional places are blank.
    const TEditMask mask(QStringLiteral("00/99;1;_"));
    EXPECT_EQ(mask.FirstMissing(QStringLiteral("1_/__")), 1);
    EXPECT_EQ(mask.FirstMissing(QStringLiteral("12/__")), -1);
    // Validate throws once a required place is blank. A mask made only of '9' places passes with
    // every place blank.
    EXPECT_THROW(mask.Validate(QStringLiteral("_2/34")), EDBEditError);
    EXPECT_NO_THROW(TEditMask(QStringLiteral("99/99;1;_")).Validate(QStringLiteral("__/__")));
}

// --- the masked edit -----------------------------------------------------------------------

TEST(TsMaskEdit, TypesOverTheMask)
{
    TsMaskEdit edit;
    edit.SetEditMask(QStringLiteral("!99:99;1;_"));
    EXPECT_EQ(edit.EditText(), "__:__");
    edit.setCursorPosition(0);
    // 'a' is refused. After the ':' the '3' still lands at place 3, which leaves the caret at 4.
    QTest::keyClicks(&edit, QStringLiteral("1a2:3"));
    EXPECT_EQ(edit.EditText(), "12:3_");
    EXPECT_EQ(edit.Text(), "12:3 ");
    EXPECT_EQ(edit.cursorPosition(), 4);

    QTest::keyClick(&edit, Qt::Key_Backspace);  // blanks the place before the caret
    EXPECT_EQ(edit.EditText(), "12:__");
    EXPECT_EQ(edit.cursorPosition(), 3);
    // From caret 3 the Backspace skips the ':' and blanks place 1.
    QTest::keyClick(&edit, Qt::Key_Backspace);  // over the literal
    EXPECT_EQ(edit.EditText(), "1_:__");
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Delete);  // blanks the place at the caret, the caret stays
    EXPECT_EQ(edit.EditText(), "__:__");
    EXPECT_EQ(edit.cursorPosition(), 0);

    edit.SetText(QStringLiteral("12:34"));
    // The selection starts at 1 and is three long. Typing clears its places but keeps the literal,
    // then puts the '9' at 1, giving "19:_4".
    edit.setSelection(1, 3);  // "2:3"
    QTest::keyClicks(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.EditText(), "19:_4");

    // Changing the mask keeps the text place by place; an empty mask makes a plain edit.
    edit.SetEditMask(QStringLiteral("!99.99;1;*"));
    // The blank at 3 takes the new '*' blank character. Once the mask is empty, Text shows that
    // place as a space, and typing appends like a plain line edit.
    EXPECT_EQ(edit.EditText(), "19.*4");
    edit.SetEditMask(QString());
    EXPECT_EQ(edit.Text(), "19. 4");
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.Text(), "19. 4x");
}

TEST(TsMaskEdit, KeyStepsMaySwallowKeysAndTheFormStillHearsItsDialogKeys)
{
    TForm form;
    auto* edit = new TsMaskEdit(&form);
    int formKeys = 0;
    form.SetKeyPreview(false);
    form.OnKeyDown = [&formKeys](TForm&, int&, Qt::KeyboardModifiers) { ++formKeys; };
    QStringList seen;
    // Setting Key to 0 in OnKeyDown swallows the key before OnKeyPress. So 'q' is logged only as
    // "down 81", with no press entry.
    edit->OnKeyDown = [&seen](TsMaskEdit&, int& Key, Qt::KeyboardModifiers) {
        seen << QStringLiteral("down %1").arg(Key);
        if (Key == 'Q')
            Key = 0;
    };
    // Clearing Key in OnKeyPress keeps the 'z' out of the text even though its press was heard.
    // Only 'a' reaches the edit.
    edit->OnKeyPress = [&seen](TsMaskEdit&, QChar& Key) {
        seen << QStringLiteral("press %1").arg(Key.unicode());
        if (Key == u'z' || Key == u'\r')
            Key = QChar();
    };
    QTest::keyClicks(edit, QStringLiteral("qza"));
    EXPECT_EQ(edit->Text(), "a");
    EXPECT_EQ(seen, QStringList({"down 81", "down 90", "press 122", "down 65", "press 97"}));

    // Ctrl+V is sent as character 22, Ctrl+X as 24.
    seen.clear();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringList({"down 86", "press 22", "down 88", "press 24"}));

    // Enter swallowed by KeyPress is still the form's: it goes on to the parent.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The event is marked accepted before it is sent, so a false afterwards shows that the edit
    // itself ignored the swallowed Enter.
    enter.setAccepted(true);
    QCoreApplication::sendEvent(edit, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

// The paste roads, each from the same start: "12:__" with the caret after "12:".
TEST(TsMaskEdit, EveryPasteRoadGoesThroughTheMask)
{
    struct Road {
        const char* Name;
        std::function<void(TsMaskEdit&)> Paste;
    };
    const Road roads[] = {
        {"Ctrl+V", [](TsMaskEdit& e) { QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](TsMaskEdit& e) { QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context menu",
         [](TsMaskEdit& e) {
             // The menu comes up as the active popup. Its paste action is found by the object name
             // that the line edit's standard menu gives it.
             QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), e.mapToGlobal(QPoint(2, 2)));
             QCoreApplication::sendEvent(&e, &event);
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             QAction* paste = nullptr;
             for (QAction* a : menu->actions())
                 if (a->objectName() == u"edit-paste")
                     paste = a;
             ASSERT_NE(paste, nullptr);
             paste->trigger();
             // Closing the menu stops it from being taken as the active popup when this road runs
             // again on the read-only edit.
             menu->close();
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.Name);
        // SetText("12") gives "12:__". The pasted line break and the 'x' are dropped, so '4' and
        // '5' fill places 3 and 4, and the caret ends at 5.
        QGuiApplication::clipboard()->setText(QStringLiteral("4\r\n5x"));
        TsMaskEdit edit;
        edit.SetEditMask(QStringLiteral("!99:99;1;_"));
        edit.SetText(QStringLiteral("12"));
        edit.setCursorPosition(3);
        road.Paste(edit);
        EXPECT_EQ(edit.EditText(), "12:45");
        EXPECT_EQ(edit.cursorPosition(), 5);

        // A read-only edit takes nothing.
        edit.SetText(QString());
        edit.SetReadOnly(true);
        road.Paste(edit);
        EXPECT_EQ(edit.EditText(), "__:__");
    }
}

TEST(TsMaskEdit, LeavingWithARequiredPlaceBlankShowsTheErrorAndKeepsTheFocus)
{
    TForm form;
    auto* edit = new TsMaskEdit(&form);
    // Every place in "00:00" is required, so the "1" set below leaves place 1 blank ("1_:__").
    edit->SetEditMask(QStringLiteral("00:00;1;_"));
    auto* other = new QLineEdit(&form);
    other->move(0, 40);
    int exits = 0;
    edit->OnExit = [&exits](TsMaskEdit&) { ++exits; };
    // The form is shown and activated first so that the later setFocus calls produce real focus
    // changes.
    form.show();
    form.activateWindow();
    Pump();
    edit->setFocus();
    Pump();
    edit->SetText(QStringLiteral("1"));

    // The driver is set up before the focus moves, because the error box appears during that move
    // and would otherwise block. It presses OK on that box.
    vt::test::TModalDriver driver;
    driver.Press(QStringLiteral("OK"));
    other->setFocus();
    Pump();
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Text, "Invalid input value.  Use escape key to abandon changes");
    // The failed check stops the exit, so OnExit does not run and the focus returns to the edit
    // with its whole text selected.
    EXPECT_EQ(exits, 0);
    form.activateWindow();  // back from the error box
    Pump();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "1_:__");

    edit->SetText(QStringLiteral("12:34"));
    other->setFocus();
    Pump();
    // With every required place filled, leaving runs OnExit once and shows no second box.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(driver.Seen().size(), 1);
}

// --- the combo edit and the date edit ------------------------------------------------------

TEST(TsComboEdit, KeepsItsButtonInsideTheRightEdge)
{
    TsComboEdit edit;
    edit.resize(150, 24);
    edit.show();
    Pump();
    int clicks = 0;
    edit.OnButtonClick = [&clicks](TsComboEdit&) { ++clicks; };
    edit.Button()->click();
    EXPECT_EQ(clicks, 1);
    // The button must end inside the edit and start within 25 pixels of its right edge.
    EXPECT_EQ(edit.Button()->geometry().right() < edit.width(), true);
    EXPECT_GE(edit.Button()->x(), edit.width() - 25);
    edit.SetShowButton(false);
    EXPECT_TRUE(edit.Button()->isHidden());
    // The property system sets ShowButton too, which shows the button again.
    SetPropValue(&edit, QStringLiteral("ShowButton"), true);
    EXPECT_FALSE(edit.Button()->isHidden());
}

TEST(TsDateEdit, IsEmptyAtZeroAndReadsTheTypedDay)
{
    TsDateEdit edit;
    // A date of 0 stands for "no date", shown as the mask with space blanks in the day, month and
    // year places.
    EXPECT_EQ(edit.EditText(), "  .  .    ");
    EXPECT_EQ(edit.Date(), 0);

    struct Row {
        const char* Typed;
        TDateTime Date;
    };
    const Row rows[] = {
        {"05012024", EncodeDate(2024, 1, 5)},
        {"050124", EncodeDate(2024, 1, 5)},  // a two-digit year in the century window
        {"3112", 0},                         // no year: not a date yet
        {"32132024", 0},                     // no such day
    };
    // "050124" fills only two of the four year places, yet it reads as 2024. A text with no year,
    // or with an impossible day and month, reads as 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Typed);
        // The date is reset to 0 before each row so that characters typed for an earlier row do
        // not carry over.
        edit.SetDate(0);
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, QString::fromLatin1(row.Typed));
        EXPECT_EQ(edit.Date(), row.Date);
    }

    // The time of day is dropped, so Date gives the start of the day. The Date property returns
    // the same value as a double.
    edit.SetDate(EncodeDateTime(2023, 12, 31, 18, 30, 0, 0));
    EXPECT_EQ(edit.EditText(), "31.12.2023");
    EXPECT_EQ(edit.Date(), EncodeDate(2023, 12, 31));  // no time of day
    EXPECT_EQ(GetPropValue(&edit, QStringLiteral("Date")).toDouble(), EncodeDate(2023, 12, 31));
    SetPropValue(&edit, QStringLiteral("Date"), 0.0);
    EXPECT_EQ(edit.EditText(), "  .  .    ");
}

TEST(TsDateEdit, CheckValidDateWidensTheYearOrRefusesWhatIsNoDate)
{
    TsDateEdit edit;
    // A two-digit year is widened to four digits in place. An all-blank text is accepted as the
    // empty date, with no error.
    edit.SetText(QStringLiteral("05.01.24"));
    edit.CheckValidDate();
    EXPECT_EQ(edit.EditText(), "05.01.2024");
    edit.SetText(QStringLiteral("  .  .    "));
    edit.CheckValidDate();
    EXPECT_EQ(edit.Date(), 0);
    edit.SetText(QStringLiteral("31.02.2024"));
    // A day the month lacks throws EConvertError, and the message quotes the edit text.
    try {
        edit.CheckValidDate();
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'31.02.2024' is not a valid date");
    }
}

TEST(TsDateEdit, TheCalendarPicksADay)
{
    TForm form;
    form.resize(240, 260);
    auto* edit = new TsDateEdit(&form);
    edit->setGeometry(10, 10, 120, 22);
    form.show();
    Pump();
    edit->SetDate(EncodeDate(2024, 3, 14));
    edit->Button()->click();
    // Dropping down selects the edit's date in the calendar.
    ASSERT_TRUE(edit->DroppedDown());
    EXPECT_EQ(edit->Calendar()->selectedDate(), QDate(2024, 3, 14));
    QWidget* popup = edit->Calendar()->window();
    const QImage calendar = test::SavePicture(popup, QStringLiteral("sdateedit_calendar.png"));
    EXPECT_GT(calendar.width(), 150);

    edit->Calendar()->setSelectedDate(QDate(2024, 3, 21));
    // CloseUp(true) takes the calendar's date into the edit. Escape closes the calendar, and the
    // edit keeps the date it had.
    edit->CloseUp(true);
    EXPECT_FALSE(edit->DroppedDown());
    EXPECT_EQ(edit->Date(), EncodeDate(2024, 3, 21));

    edit->DropDown();
    QTest::keyClick(edit->Calendar()->window(), Qt::Key_Escape);
    EXPECT_FALSE(edit->DroppedDown());
    EXPECT_EQ(edit->Date(), EncodeDate(2024, 3, 21));
}

TEST(TsDateEdit, DrawnEmptyAndFilled)
{
    QWidget host;
    host.resize(260, 40);
    host.setAutoFillBackground(true);
    auto* empty = new TsDateEdit(&host);
    empty->setGeometry(5, 8, 120, 24);
    auto* filled = new TsDateEdit(&host);
    filled->setGeometry(135, 8, 120, 24);
    filled->SetDate(EncodeDate(2024, 1, 5));
    host.show();
    Pump();
    const QImage image = test::SavePicture(&host, QStringLiteral("sdateedit.png"));
    // The saved image is the host's logical size times its device pixel ratio.
    EXPECT_EQ(image.size(), host.size() * host.devicePixelRatio());
}

// --- the data-aware date edit and combo box ------------------------------------------------

struct TStampTable {
    // This test is a memory table with an integer ID, a date-time STAMP and a 20-character CITY.
    // Record 1 is filled in and record 2 is null apart from its ID. First places the cursor on
    // record 1 before the source is bound.
    TStampTable()
    {
        Table.FieldDefs().Add(QStringLiteral("ID"), db::ftInteger);
        Table.FieldDefs().Add(QStringLiteral("STAMP"), db::ftDateTime);
        Table.FieldDefs().Add(QStringLiteral("CITY"), db::ftString, 20);
        Table.CreateDataSet();
        Table.AppendRecord({1, Variant::FromDate(EncodeDateTime(2024, 1, 5, 9, 30, 0, 0)), QStringLiteral("Ankara")});
        Table.AppendRecord({2, Null(), Null()});
        Table.First();
        Source.SetDataSet(&Table);
    }
    db::TField* Stamp() { return Table.FieldByName(QStringLiteral("STAMP")); }

    db::TMemTable Table;
    db::TDataSource Source;
};

TEST(TsDBDateEdit, ShowsTheDayAndWritesItBackKeepingTheTimeOfDay)
{
    TStampTable t;
    TsDBDateEdit edit;
    // The data source is passed as a QObject* inside the variant, so the property setter can link
    // it.
    SetPropValue(&edit, QStringLiteral("DataSource"), QVariant::fromValue<QObject*>(&t.Source));
    SetPropValue(&edit, QStringLiteral("DataField"), QStringLiteral("STAMP"));
    EXPECT_EQ(edit.DataSource(), &t.Source);
    EXPECT_EQ(edit.EditText(), "05.01.2024");
    EXPECT_TRUE(edit.isReadOnly());  // until the data set edits

    // Typing asks the data set to edit; the record keeps its time of day.
    edit.setCursorPosition(0);
    // Typing over the day puts the table into edit state, and the 9:30 time of day survives the
    // Post.
    QTest::keyClicks(&edit, QStringLiteral("07"));
    EXPECT_EQ(t.Table.State(), db::dsEdit);
    EXPECT_EQ(edit.EditText(), "07.01.2024");
    t.Table.Post();
    EXPECT_EQ(t.Stamp()->AsDateTime(), EncodeDateTime(2024, 1, 7, 9, 30, 0, 0));

    // A null field shows an empty date; an empty date clears the field.
    t.Table.Next();
    EXPECT_EQ(edit.EditText(), "  .  .    ");
    t.Table.First();
    t.Table.Edit();
    edit.SetDate(0);
    t.Table.Post();
    EXPECT_TRUE(t.Stamp()->IsNull());

    // What is no date is refused when the record is written, not taken as empty.
    t.Table.Edit();
    edit.SetDate(EncodeDate(2024, 2, 1));
    t.Table.Post();
    t.Table.Edit();
    edit.SetText(QStringLiteral("31.02.2024"));
    // Posting the invalid text throws, and the field keeps its last posted value. Cancel then
    // leaves the edit state, ready for the next part of the test.
    EXPECT_THROW(t.Table.Post(), EConvertError);
    EXPECT_EQ(t.Stamp()->AsDateTime(), EncodeDate(2024, 2, 1));
    t.Table.Cancel();

    // The source going away unlinks the edit.
    {
        // The source is destroyed at the end of the block, and the edit's DataSource becomes null
        // instead of pointing to a freed object.
        auto source = std::make_unique<db::TDataSource>();
        edit.SetDataSource(source.get());
    }
    EXPECT_EQ(edit.DataSource(), nullptr);
}

TEST(TsDBComboBox, ShowsTheFieldAndStoresTheChoice)
{
    TStampTable t;
    TsDBComboBox combo;
    combo.SetStyle(csDropDownList);
    combo.SetItems({QStringLiteral("Ankara"), QStringLiteral("İzmir")});
    combo.SetDataSource(&t.Source);
    combo.SetDataField(QStringLiteral("CITY"));
    EXPECT_EQ(combo.ItemIndex(), 0);

    // A choice by key edits the record and is written when it is posted.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(t.Table.State(), db::dsEdit);
    t.Table.Post();
    EXPECT_EQ(t.Table.FieldByName(QStringLiteral("CITY"))->AsString(), "İzmir");

    // A choice the data set cannot take is not made, or undone when it was.
    combo.SetReadOnly(true);
    QTest::keyClick(&combo, Qt::Key_Up);
    EXPECT_EQ(combo.ItemIndex(), 1);
    // The change is made here without the arrow key, then announced through activated(0). The
    // read-only combo returns to item 1, and the table stays in browse state.
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(t.Table.State(), db::dsBrowse);

    // The null CITY of record 2 matches no item, so ItemIndex is -1.
    t.Table.Next();  // a null field: no item
    EXPECT_EQ(combo.ItemIndex(), -1);
}

// --- the check list box --------------------------------------------------------------------

TEST(TCheckListBox, EveryItemHasItsBox)
{
    TCheckListBox list;
    // Items from SetItems and from addItem each get an unchecked box.
    list.SetItems({QStringLiteral("a"), QStringLiteral("b")});
    list.addItem(QStringLiteral("c"));
    ASSERT_EQ(list.count(), 3);
    int clicks = 0;
    list.OnClickCheck = [&clicks](TCheckListBox&) { ++clicks; };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.State(i), cbUnchecked);
    // Changes made in code through SetChecked, SetState and SetItemEnabled leave OnClickCheck
    // silent, so the count stays 0. A grayed box does not count as checked.
    list.SetChecked(2, true);
    list.SetState(1, cbGrayed);
    EXPECT_TRUE(list.Checked(2));
    EXPECT_FALSE(list.Checked(1));
    EXPECT_EQ(list.State(1), cbGrayed);
    list.SetItemEnabled(0, false);
    EXPECT_FALSE(list.ItemEnabled(0));
    EXPECT_EQ(clicks, 0);
    // Index 3 is past the last of the three items, so EListError is thrown.
    EXPECT_THROW(list.Checked(3), EListError);

    // The user's toggle is told.
    list.item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace vt::vcl
