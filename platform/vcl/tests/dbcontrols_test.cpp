// The skinned data-aware check box and memo: what they show of their field, how a change asks
// the data set to edit first and reaches the field when the record is written, and read-only.

#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/db/memtable.h"
#include "platform/vcl/sdbcheckbox.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/windowmessage.h"

#include <QTest>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vt::vcl
