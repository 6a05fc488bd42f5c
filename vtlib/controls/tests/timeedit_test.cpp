// The time editors: masks, bringing a typed time into range, the value 1.0 for no time, the
// typing filter, paste, and the data-aware form on null and date-time fields.
#include "vtlib/controls/vtdbtimeedit.h"
#include "vtlib/controls/vttimeedit.h"

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/form.h"
#include "platform/vcl/properties.h"
#include "platform/vcl/tests/windowtest.h"
#include "tests/support/modaldriver.h"
#include "platform/vcl/windowmessage.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace vt {
namespace {

using vcl::test::Pump;

// The mask is a leading "!", two digit places per part joined by the separator, then ";1;" and the
// blank character, so AtfSSDD gives two parts and AtfSSDDSS three.
TEST(TimeEditText, MasksFollowTheSeparatorCharacterAndFormat)
{
    EXPECT_EQ(TimeEditMask(u':', u'_', AtfSSDD), "!99:99;1;_");
    EXPECT_EQ(TimeEditMask(u':', u'_', AtfSSDDSS), "!99:99:99;1;_");
    EXPECT_EQ(TimeEditMask(u'.', u'#', AtfSSDDSS), "!99.99.99;1;#");
}

TEST(TimeEditText, NormalisesHalfTypedTimes)
{
    // Each case carries its own name, which SCOPED_TRACE prints so that a failing row can be told
    // apart from the others in the loop.
    struct Row {
        const char* Name;
        const char* Text;
        TVtTimeFormat Format;
        const char* Normal;
    };
    // One digit typed in a part is read as its tens digit when that still fits the range, and as
    // its units digit otherwise: "1" becomes 10 and "2" becomes 20 for hours, but "7" becomes 07
    // because 70 is past 23; for minutes "4" becomes 40, but "6" becomes 06 because 60 is past 59.
    // A part that is out of range falls to 00. While the hours are blank, every part stays blank.
    const Row rows[] = {
        {"empty stays empty", "  :  ", AtfSSDD, "  :  "},
        {"one hour digit gets a 0 after it", "1 :  ", AtfSSDD, "10:00"},
        {"two stays twenty", "2 :  ", AtfSSDD, "20:00"},
        {"seven is seven o'clock, not seventy", "7 :  ", AtfSSDD, "07:00"},
        {"three is three o'clock", "3 :30", AtfSSDD, "03:30"},
        {"a blank before a digit gets a 0", " 5:  ", AtfSSDD, "05:00"},
        {"hours past 23", "24:10", AtfSSDD, "00:10"},
        {"blank minutes become 00", "12:  ", AtfSSDD, "12:00"},
        {"one minute digit within range", "12:4 ", AtfSSDD, "12:40"},
        {"six minutes, not sixty", "12:6 ", AtfSSDD, "12:06"},
        {"a blank before a minute digit", "12: 7", AtfSSDD, "12:07"},
        {"minutes past 59", "12:75", AtfSSDD, "12:00"},
        {"without hours minutes stay blank", "  :45", AtfSSDD, "  :  "},
        {"seconds like minutes", "12:30:9 ", AtfSSDDSS, "12:30:09"},
        {"blank seconds", "12:30:  ", AtfSSDDSS, "12:30:00"},
        {"seconds past 59", "12:30:61", AtfSSDDSS, "12:30:00"},
        {"without hours seconds stay blank", "  :  :15", AtfSSDDSS, "  :  :  "},
        {"a short text", "9", AtfSSDDSS, "09:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(NormalizedTimeText(QString::fromUtf8(row.Text), u':', row.Format), QString::fromUtf8(row.Normal));
    }
    // The separator passed in is used both to split the typed text and to join the result, so "1
    // .5 " comes back as "10.50".
    EXPECT_EQ(NormalizedTimeText(QStringLiteral("1 .5 "), u'.', AtfSSDD), "10.50");
}

TEST(TimeEditText, ReadsAndWritesTimes)
{
    // Blank hours give 1.0 even when minutes are typed, so 1.0 is the value that means no time,
    // not a real time.
    EXPECT_EQ(TimeOfText(QStringLiteral("  :  ")), 1.0);
    EXPECT_EQ(TimeOfText(QStringLiteral("  :30")), 1.0);
    EXPECT_EQ(TimeOfText(QStringLiteral("12:30")), EncodeTime(12, 30, 0, 0));
    EXPECT_EQ(TimeOfText(QStringLiteral("12:30:15")), EncodeTime(12, 30, 15, 0));
    // A part that does not read as a number counts as 0 (a blank after a digit, as typed).
    EXPECT_EQ(TimeOfText(QStringLiteral("12:3 ")), EncodeTime(12, 0, 0, 0));
    EXPECT_EQ(TimeOfText(QStringLiteral(" 9:05")), EncodeTime(9, 5, 0, 0));
    // An hour past 23 is not brought into range here; the encoding raises EConvertError, the same
    // error the data-aware editor passes on when a record is posted.
    try {
        TimeOfText(QStringLiteral("25:00"));
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }

    // 1.0 writes back as blank places while 0.0 is midnight; only the time of day is written, so
    // the date part is dropped, and 23:59:59 in the short format is cut to "23.59", not rounded
    // up.
    EXPECT_EQ(TextOfTime(1.0, u':', AtfSSDD), "  :  ");
    EXPECT_EQ(TextOfTime(0.0, u':', AtfSSDD), "00:00");
    EXPECT_EQ(TextOfTime(EncodeDateTime(2024, 1, 5, 7, 8, 9, 0), u':', AtfSSDDSS), "07:08:09");
    EXPECT_EQ(TextOfTime(EncodeTime(23, 59, 59, 0), u'.', AtfSSDD), "23.59");
}

TEST(TVtTimeEdit, EmptyIsOneAndSecondsGoWithTheShortFormat)
{
    // A new editor uses the short format, ':' and '_', and it starts empty: it reads 1.0, while
    // GetDate gives 0.
    TVtTimeEdit edit;
    EXPECT_EQ(edit.EditText(), "__:__");
    EXPECT_EQ(edit.Time(), 1.0);
    EXPECT_TRUE(edit.IsEmpty());
    EXPECT_EQ(edit.GetDate(), 0);
    EXPECT_EQ(edit.EditMask(), "!99:99;1;_");

    // 0.0 is midnight, so the editor is no longer empty, unlike with 1.0.
    edit.SetTime(0.0);
    EXPECT_EQ(edit.EditText(), "00:00");
    EXPECT_FALSE(edit.IsEmpty());
    EXPECT_EQ(edit.GetDate(), 0.0);
    // The short format drops the seconds on the way in: after SetTime of 13:45:50, both Time and
    // GetDate return 13:45:00. The seconds are kept only once the format has a part for them.
    edit.SetTime(EncodeTime(13, 45, 50, 0));
    EXPECT_EQ(edit.EditText(), "13:45");
    EXPECT_EQ(edit.Time(), EncodeTime(13, 45, 0, 0));
    EXPECT_EQ(edit.GetDate(), EncodeTime(13, 45, 0, 0));
    edit.SetTime(1.0);
    EXPECT_EQ(edit.EditText(), "__:__");

    edit.SetTimeFormat(AtfSSDDSS);
    edit.SetTime(EncodeTime(13, 45, 50, 0));
    EXPECT_EQ(edit.EditText(), "13:45:50");
    EXPECT_EQ(edit.Time(), EncodeTime(13, 45, 50, 0));
}

TEST(TVtTimeEdit, RebuildsTheMaskWhenItsPropertiesChange)
{
    TVtTimeEdit edit;
    edit.SetTime(EncodeTime(9, 5, 0, 0));

    // The separator, the mask character and the format through their published names.
    vcl::SetPropValue(&edit, QStringLiteral("TimeSeperator"), QChar(u'.'));
    EXPECT_EQ(edit.EditMask(), "!99.99;1;_");
    EXPECT_EQ(edit.EditText(), "09.05");
    EXPECT_EQ(edit.Time(), EncodeTime(9, 5, 0, 0));
    vcl::SetPropValue(&edit, QStringLiteral("TimeFormat"), int(AtfSSDDSS));
    EXPECT_EQ(edit.EditMask(), "!99.99.99;1;_");
    EXPECT_EQ(edit.EditText(), "09.05.00");  // the new seconds are normalised to 00
    vcl::SetPropValue(&edit, QStringLiteral("MaskChar"), QChar(u'#'));
    EXPECT_EQ(edit.EditMask(), "!99.99.99;1;#");
    edit.SetTime(1.0);
    EXPECT_EQ(edit.EditText(), "##.##.##");
    EXPECT_EQ(vcl::GetPropValue(&edit, QStringLiteral("TimeSeperator")).toString(), ".");

    // A half-typed text is brought into range by the rebuild too.
    edit.SetTimeFormat(AtfSSDD);
    // The rebuild passes this text through the same normalising: the lone 7 becomes 07, and the
    // blank before the minute digit makes 03.
    edit.SetText(QStringLiteral("7 . 3"));
    edit.SetTimeSeperator(u':');
    EXPECT_EQ(edit.EditText(), "07:03");

    // The About text and the three lines of GetTanim are fixed strings, pinned here as they are
    // published.
    EXPECT_EQ(vcl::GetPropValue(&edit, QStringLiteral("About")).toString(), "s1.03");
    EXPECT_EQ(edit.GetTanim().split(QStringLiteral("\r\n")).size(), 3);
}

TEST(TVtTimeEdit, OnlyDigitsAndSeparatorsAreTyped)
{
    TVtTimeEdit edit;
    QString pressed;
    // The handler sees only the characters the filter lets through, so letters, spaces and '-'
    // never reach it. A typed separator moves on to the next part, which is why the 4 lands in the
    // minutes and "1_:4_" results.
    edit.OnKeyPress = [&pressed](vcl::TsMaskEdit&, QChar& Key) { pressed += Key; };
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("a1 x:4-"));
    EXPECT_EQ(edit.EditText(), "1_:4_");
    EXPECT_EQ(pressed, "1:4");

    // The clipboard keys are characters that are dropped: nothing pasted, copied or cut.
    QGuiApplication::clipboard()->setText(QStringLiteral("2359"));
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.EditText(), "1_:4_");
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.EditText(), "1_:4_");

    // Shift+Insert is the edit's own paste (a key, not a character): through the mask, line
    // breaks and all that is no digit left out.
    QGuiApplication::clipboard()->setText(QStringLiteral("2\r\n3:5\n9"));
    edit.SetText(QString());
    edit.setCursorPosition(0);
    QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit.EditText(), "23:59");
    EXPECT_EQ(edit.cursorPosition(), 5);
}

TEST(TVtTimeEdit, LeavingNormalisesWithoutTheMaskCheckOrTheExitEvent)
{
    vcl::TForm form;
    auto* edit = new TVtTimeEdit(&form);
    auto* next = new TVtTimeEdit(&form);
    next->move(0, 40);
    int exits = 0;
    edit->OnExit = [&exits](vcl::TsMaskEdit&) { ++exits; };
    form.show();
    form.activateWindow();
    Pump();
    edit->setFocus();
    Pump();
    edit->setCursorPosition(0);
    // Text gives the unfilled places as spaces, whereas EditText shows them with the mask
    // character.
    QTest::keyClicks(edit, QStringLiteral("7"));
    EXPECT_EQ(edit->Text(), "7 :  ");
    // Moving the focus away normalises "7 :  " to 07:00 and stores that time, yet the OnExit
    // counter stays at 0.
    next->setFocus();
    Pump();
    EXPECT_EQ(edit->EditText(), "07:00");
    EXPECT_EQ(edit->Time(), EncodeTime(7, 0, 0, 0));
    EXPECT_EQ(exits, 0);
}

// --- the data-aware time editor ------------------------------------------------------------

struct TTimeTable {
    // The fixture's three rows are a full date-time, a null, and the date value 1.0, and the
    // editor is bound to STAMP. The table stands on the first row before the binding, so the
    // editor shows 09:30 as soon as it is built.
    TTimeTable()
    {
        Table.FieldDefs().Add(QStringLiteral("ID"), db::ftInteger);
        Table.FieldDefs().Add(QStringLiteral("STAMP"), db::ftDateTime);
        Table.CreateDataSet();
        Table.AppendRecord({1, Variant::FromDate(EncodeDateTime(2024, 1, 5, 9, 30, 0, 0))});
        Table.AppendRecord({2, Null()});
        Table.AppendRecord({3, Variant::FromDate(1.0)});  // 31.12.1899 at midnight
        Table.First();
        Source.SetDataSet(&Table);
        Edit.SetDataSource(&Source);
        Edit.SetDataField(QStringLiteral("STAMP"));
    }
    db::TField* Stamp() { return Table.FieldByName(QStringLiteral("STAMP")); }

    db::TMemTable Table;
    db::TDataSource Source;
    TVtDBTimeEdit Edit;
};

TEST(TVtDBTimeEdit, ShowsTheTimeOfDayAndWritesItKeepingTheDate)
{
    TTimeTable t;
    EXPECT_EQ(t.Edit.EditText(), "09:30");
    // The widget reports read-only while the table is browsing, yet the digits typed below still
    // put the table into dsEdit.
    EXPECT_TRUE(t.Edit.isReadOnly());

    t.Edit.setCursorPosition(0);
    // Four digits fill the hours and the minutes; after Post the stored value keeps its date and
    // takes only the new time.
    QTest::keyClicks(&t.Edit, QStringLiteral("1415"));
    EXPECT_EQ(t.Table.State(), db::dsEdit);
    EXPECT_EQ(t.Edit.EditText(), "14:15");
    t.Table.Post();
    EXPECT_EQ(t.Stamp()->AsDateTime(), EncodeDateTime(2024, 1, 5, 14, 15, 0, 0));

    // A null field: empty places; a time typed there lands on day 0.
    t.Table.Next();
    EXPECT_EQ(t.Edit.EditText(), "__:__");
    t.Edit.setCursorPosition(0);
    QTest::keyClicks(&t.Edit, QStringLiteral("8"));
    // Nothing moves the focus here, so the text "8 :  " is brought to 08:00 by an explicit call
    // before Post writes it.
    t.Edit.NormalizeTimeText();
    t.Table.Post();
    EXPECT_EQ(t.Stamp()->AsDateTime(), EncodeTime(8, 0, 0, 0));

    // Midnight of 31.12.1899 is a time, not the empty value.
    t.Table.Next();
    EXPECT_EQ(t.Edit.EditText(), "00:00");

    // Blank places, or no digit at all, clear the field.
    t.Table.First();
    t.Table.Edit();
    t.Edit.SetTime(1.0);
    t.Table.Post();
    EXPECT_TRUE(t.Stamp()->IsNull());
}

TEST(TVtDBTimeEdit, TPutsTheCurrentDateAndTimeIntoTheField)
{
    TTimeTable t;
    // The stored value must fall between the clock readings taken around the key press, each
    // widened by one second (1/SecsPerDay of a day).
    const TDateTime before = Now();
    QTest::keyClicks(&t.Edit, QStringLiteral("t"));
    const TDateTime after = Now();
    EXPECT_EQ(t.Table.State(), db::dsEdit);
    EXPECT_GE(t.Stamp()->AsDateTime(), before - 1.0 / SecsPerDay);
    EXPECT_LE(t.Stamp()->AsDateTime(), after + 1.0 / SecsPerDay);
    // The text shown is the short-format text of the value just written, so the seconds are not
    // shown.
    EXPECT_EQ(t.Edit.EditText(), TextOfTime(t.Stamp()->AsDateTime(), u':', AtfSSDD));
    // Cancel throws away the edit the key started, so nothing is written to the table.
    t.Table.Cancel();

    // Without a data source the key is only dropped.
    TVtDBTimeEdit unbound;
    unbound.SetTime(EncodeTime(10, 0, 0, 0));
    QTest::keyClicks(&unbound, QStringLiteral("T"));
    EXPECT_EQ(unbound.EditText(), "10:00");
}

TEST(TVtDBTimeEdit, TimeTextOutOfRangeFailsThePostWithAClearError)
{
    TTimeTable t;
    t.Table.Edit();
    // SetText puts the out-of-range text straight into the widget; it is only converted when Post
    // asks the editor for its value.
    t.Edit.SetText(QStringLiteral("25:00"));
    try {
        t.Table.Post();
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }
    // The failed post leaves the field at its old value, and Cancel ends the edit.
    EXPECT_EQ(t.Stamp()->AsDateTime(), EncodeDateTime(2024, 1, 5, 9, 30, 0, 0));
    t.Table.Cancel();
}

TEST(TVtDBTimeEdit, AFailedWriteOnLeavingKeepsTheFocusWithTheTextSelected)
{
    TTimeTable t;
    // The validator throws on every write, so the write made on leaving the editor fails.
    t.Stamp()->OnValidate = [](db::TField&) { throw EConvertError(QStringLiteral("Mesai dışı saat")); };
    vcl::TForm form;
    auto* edit = new TVtDBTimeEdit(&form);
    edit->SetDataSource(&t.Source);
    edit->SetDataField(QStringLiteral("STAMP"));
    auto* next = new QLineEdit(&form);
    next->move(0, 40);
    int exits = 0;
    edit->OnExit = [&exits](vcl::TsMaskEdit&) { ++exits; };
    form.show();
    form.activateWindow();
    Pump();
    edit->setFocus();
    Pump();
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("11"));

    // The driver presses OK on the message box the failed write opens and records its text.
    vt::test::TModalDriver driver;
    driver.Press(QStringLiteral("OK"));
    next->setFocus();
    Pump();
    ASSERT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.Seen()[0].Text, "Mesai dışı saat");
    EXPECT_EQ(exits, 0);
    form.activateWindow();
    Pump();
    EXPECT_TRUE(edit->hasFocus());
    // Only the hours were typed over, so the minutes of 09:30 remain and the whole text "11:30" is
    // selected again.
    EXPECT_EQ(edit->selectedText(), "11:30");

    // Without the validator, leaving writes the value and OnExit runs, once.
    t.Stamp()->OnValidate = nullptr;
    next->setFocus();
    Pump();
    EXPECT_EQ(exits, 1);
    t.Table.Post();
    EXPECT_EQ(t.Stamp()->AsDateTime(), EncodeDateTime(2024, 1, 5, 11, 30, 0, 0));
}

TEST(TVtDBTimeEdit, AnswersForItsDataLinkAndPublishesTheLinkProperties)
{
    TTimeTable t;
    // The data-link message answers with the address of the editor's own link, given as an
    // integer.
    EXPECT_EQ(vcl::SendWindowMessage(&t.Edit, vcl::CM_GETDATALINK), qintptr(t.Edit.DataLink()));
    EXPECT_EQ(vcl::GetPropValue(&t.Edit, QStringLiteral("DataField")).toString(), "STAMP");
    EXPECT_EQ(vcl::GetObjectProp(&t.Edit, QStringLiteral("DataSource")), &t.Source);
    vcl::SetPropValue(&t.Edit, QStringLiteral("ReadOnly"), true);
    EXPECT_TRUE(t.Edit.DataLink()->ReadOnly());
    // With the link read-only, a typed digit leaves the table browsing.
    QTest::keyClicks(&t.Edit, QStringLiteral("1"));
    EXPECT_EQ(t.Table.State(), db::dsBrowse);  // a read-only link never edits
}

TEST(TVtTimeEdit, DrawnEmptyAndFilled)
{
    QWidget host;
    host.resize(330, 40);
    host.setAutoFillBackground(true);
    auto* empty = new TVtTimeEdit(&host);
    empty->setGeometry(5, 8, 70, 24);
    auto* filled = new TVtTimeEdit(&host);
    filled->setGeometry(85, 8, 70, 24);
    filled->SetTime(EncodeTime(9, 5, 0, 0));
    auto* seconds = new TVtTimeEdit(&host);
    seconds->SetTimeFormat(AtfSSDDSS);
    seconds->setGeometry(165, 8, 80, 24);
    // The data-aware editor has no source here; it holds a half-typed text so that the unfilled
    // places are drawn as well.
    auto* half = new TVtDBTimeEdit(&host);
    half->setGeometry(255, 8, 70, 24);
    half->SetText(QStringLiteral("1 :3 "));
    host.show();
    Pump();
    vcl::test::SavePicture(&host, QStringLiteral("vttimeedit.png"));
    // The cast gives the list a single element type; each editor must be at least 4 pixels wider
    // than its text.
    for (TVtTimeEdit* edit : {empty, filled, seconds, static_cast<TVtTimeEdit*>(half)})
        EXPECT_GE(edit->width(), QFontMetrics(edit->font()).horizontalAdvance(edit->EditText()) + 4);
}

}  // namespace
}  // namespace vt
