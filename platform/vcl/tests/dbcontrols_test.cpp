// The skinned data-aware check box and memo: what they show of their field, how a change asks
// the data set to edit first and reaches the field when the record is written, and read-only.
// For every skinned data-aware control: the published link properties, and a data source or a
// control freed before the other.

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/vcl/sdbcheckbox.h"
#include "platform/vcl/sdbcombobox.h"
#include "platform/vcl/sdbdateedit.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/windowmessage.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vt::vcl {
namespace {

struct TFlagTable {
    TFlagTable()
    {
        Table.FieldDefs().Add(QStringLiteral("AKTIF"), db::ftBoolean);
        Table.FieldDefs().Add(QStringLiteral("DURUM"), db::ftString, 5);
        Table.FieldDefs().Add(QStringLiteral("NOTLAR"), db::ftMemo);
        Table.CreateDataSet();
        Table.AppendRecord({true, QStringLiteral("E"), QStringLiteral("ilk\r\nsatır")});
        Table.AppendRecord({false, QStringLiteral("h"), Null()});
        Table.AppendRecord({Null(), QStringLiteral("?"), QStringLiteral("son")});
        Table.First();
        Source.SetDataSet(&Table);
    }
    db::TField* Field(const char* AName) { return Table.FieldByName(QString::fromLatin1(AName)); }

    db::TMemTable Table;
    db::TDataSource Source;
};

TEST(TsDBCheckBox, ShowsTheFieldAndWritesTheClickWithTheRecord)
{
    TFlagTable t;
    TsDBCheckBox box;
    box.SetDataSource(&t.Source);
    box.SetDataField(QStringLiteral("AKTIF"));
    EXPECT_EQ(box.checkState(), Qt::Checked);
    t.Table.Next();
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    t.Table.Next();
    EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);  // null

    // A click edits the record; the field takes the state when the record is written.
    box.click();
    EXPECT_EQ(t.Table.State(), db::dsEdit);
    EXPECT_EQ(box.checkState(), Qt::Checked);
    EXPECT_TRUE(t.Field("AKTIF")->IsNull());
    t.Table.Post();
    EXPECT_TRUE(t.Field("AKTIF")->AsBoolean());

    // Other fields by their value texts (";" lists, without regard to case); the first is written.
    box.SetDataField(QStringLiteral("DURUM"));
    box.SetValueChecked(QStringLiteral("E;Evet"));
    box.SetValueUnchecked(QStringLiteral("H;Hayır"));
    t.Table.First();
    EXPECT_EQ(box.checkState(), Qt::Checked);
    t.Table.Next();
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    t.Table.Next();
    EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
    box.click();
    box.click();
    t.Table.Post();
    EXPECT_EQ(t.Field("DURUM")->AsString(), "H");

    // Read-only, or with a data set that cannot edit, a click changes nothing.
    box.SetReadOnly(true);
    box.click();
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
    EXPECT_EQ(t.Table.State(), db::dsBrowse);
    EXPECT_EQ(SendWindowMessage(&box, CM_GETDATALINK), qintptr(box.DataLink()));
}

TEST(TsDBMemo, ShowsTheTextAndTypingEditsTheRecord)
{
    TFlagTable t;
    TsDBMemo memo;
    memo.SetDataSource(&t.Source);
    memo.SetDataField(QStringLiteral("NOTLAR"));
    EXPECT_EQ(memo.Lines(), QStringList({"ilk", "satır"}));
    EXPECT_EQ(t.Table.State(), db::dsBrowse);  // showing is no change
    t.Table.Next();
    EXPECT_EQ(memo.Text(), QString());

    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("yeni"));
    EXPECT_EQ(t.Table.State(), db::dsEdit);
    t.Table.Post();
    EXPECT_EQ(t.Field("NOTLAR")->AsString(), "yeni");
    // Escape drops what was typed.
    QTest::keyClicks(&memo, QStringLiteral("!"));
    QTest::keyClick(&memo, Qt::Key_Escape);
    EXPECT_EQ(memo.Text(), "yeni");
    t.Table.Cancel();

    // Read-only: no typing, no edit.
    memo.SetReadOnly(true);
    EXPECT_TRUE(memo.isReadOnly());
    QTest::keyClicks(&memo, QStringLiteral("x"));
    EXPECT_EQ(memo.Text(), "yeni");
    EXPECT_EQ(t.Table.State(), db::dsBrowse);
    memo.SetReadOnly(false);
    EXPECT_FALSE(memo.isReadOnly());
    t.Table.Close();
    EXPECT_TRUE(memo.isReadOnly());
}

// A field each kind of control can show: a day, empty in both records.
struct TDayTable {
    TDayTable()
    {
        Table.FieldDefs().Add(QStringLiteral("GUN"), db::ftDate);
        Table.CreateDataSet();
        Table.AppendRecord({Null()});
        Table.AppendRecord({Null()});
        Table.First();
        Source.SetDataSet(&Table);
    }
    db::TField* Day() { return Table.FieldByName(QStringLiteral("GUN")); }

    db::TMemTable Table;
    db::TDataSource Source;
};

template <class TControl>
class DBFieldControl : public testing::Test {};
using TDBFieldControls = testing::Types<TsDBCheckBox, TsDBComboBox, TsDBDateEdit, TsDBMemo>;
TYPED_TEST_SUITE(DBFieldControl, TDBFieldControls);

TYPED_TEST(DBFieldControl, PublishesItsLinkAndOutlivesItsSource)
{
    TDayTable t;
    auto source = std::make_unique<db::TDataSource>();
    source->SetDataSet(&t.Table);
    TypeParam control;
    // The published properties reach the link.
    EXPECT_TRUE(control.setProperty("DataSource", QVariant::fromValue(source.get())));
    EXPECT_TRUE(control.setProperty("DataField", QStringLiteral("GUN")));
    EXPECT_TRUE(control.setProperty("ReadOnly", true));
    EXPECT_EQ(control.DataLink()->DataSource(), source.get());
    EXPECT_EQ(control.DataLink()->FieldName(), "GUN");
    EXPECT_TRUE(control.DataLink()->ReadOnly());
    EXPECT_EQ(control.property("DataSource").template value<db::TDataSource*>(), source.get());
    EXPECT_EQ(control.property("DataField").toString(), "GUN");
    EXPECT_TRUE(control.property("ReadOnly").toBool());
    EXPECT_EQ(control.Field(), t.Day());
    EXPECT_EQ(SendWindowMessage(&control, CM_GETDATALINK), qintptr(control.DataLink()));

    // A freed source lets go of the control: no source, no field, and the data set moves on.
    source.reset();
    EXPECT_EQ(control.DataSource(), nullptr);
    EXPECT_EQ(control.Field(), nullptr);
    EXPECT_FALSE(control.DataLink()->Active());
    t.Table.Next();

    // A control freed first leaves its source, which keeps serving the others.
    auto linked = std::make_unique<TypeParam>();
    linked->SetDataSource(&t.Source);
    linked->SetDataField(QStringLiteral("GUN"));
    EXPECT_EQ(linked->Field(), t.Day());
    TypeParam other;
    other.SetDataSource(&t.Source);
    other.SetDataField(QStringLiteral("GUN"));
    linked.reset();
    t.Table.Next();
    EXPECT_EQ(other.Field(), t.Day());
    EXPECT_EQ(t.Table.State(), db::dsBrowse);
}

}  // namespace
}  // namespace vt::vcl
