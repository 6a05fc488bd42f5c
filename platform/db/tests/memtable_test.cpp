/*
 * Checks the memory tables without a database: their class names and ancestry, defining fields or
 * letting persistent fields define them, appending, emptying and closing, cached updates, and
 * copying or appending from another data set. A TScriptedDataSet filled with PeopleResult is the
 * source, and its scroll counter, record number and Writes show that copying neither moves nor
 * changes it.
 */
#include "platform/db/memtable.h"

#include "platform/db/fieldclasses.h"
#include "platform/db/tests/dbtestdata.h"

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::db;
using namespace vt::db::test;

TEST(MemTable, DefinedOpenedFilledAndEmptied)
{
    TADMemTable table;
    EXPECT_EQ(table.ClassName(), "TADMemTable");
    // Class names match without regard to case, as the lower-case tmemtable shows.
    EXPECT_TRUE(table.InheritsFrom("tmemtable"));
    EXPECT_TRUE(table.InheritsFrom("TDataSet"));
    EXPECT_FALSE(table.InheritsFrom("TJvMemoryData"));
    EXPECT_EQ(TJvMemoryData().ClassName(), "TJvMemoryData");

    table.FieldDefs().Add("CODE", ftString, 10, true);
    table.FieldDefs().Add("QTY", ftInteger);
    table.FieldDefs().Add("PRICE", ftBCD, 2);
    // A second field differing only in case is a duplicate; the message names it as it was asked
    // for.
    EXPECT_EQ(DbErrorOf([&] { table.FieldDefs().Add("qty", ftFloat); }), "Duplicate field name 'qty'");
    table.CreateDataSet();
    EXPECT_EQ(table.GetFieldNames(), QStringList({"CODE", "QTY", "PRICE"}));
    EXPECT_TRUE(table.FieldByName("CODE")->Required());
    EXPECT_EQ(table.FieldByName("PRICE")->ClassName(), "TBCDField");
    EXPECT_TRUE(table.IsEmpty());

    table.AppendRecord({"A", 2, Variant(Currency::FromScaled(15000))});
    table.AppendRecord({"B", Null(), Variant()});
    EXPECT_EQ(table.RecordCount(), 2);
    // CODE is required, so this append raises and leaves its insert open; Cancel drops it and the
    // count stays two.
    EXPECT_EQ(DbErrorOf([&] { table.AppendRecord({Null(), 1}); }), "Field 'CODE' must have a value");
    table.Cancel();
    table.Refresh();  // a memory table keeps its records
    EXPECT_EQ(table.RecordCount(), 2);

    table.EmptyTable();
    EXPECT_TRUE(table.Active());
    EXPECT_TRUE(table.IsEmpty());
    table.AppendRecord({"C", 3, Null()});
    table.Close();
    table.Open();
    EXPECT_TRUE(table.IsEmpty());  // the records went with the close
}

TEST(MemTable, PersistentFieldsAloneDefineTheRecords)
{
    TJvMemoryData table;
    auto name = std::make_unique<TWideStringField>();
    name->SetFieldName("NAME");
    name->SetSize(30);
    table.AddField(std::move(name));
    auto born = std::make_unique<TDateField>();
    born->SetFieldName("BORN");
    table.AddField(std::move(born));
    table.Open();
    // The two persistent fields become the field definitions on Open.
    EXPECT_EQ(table.FieldDefs().Count(), 2);
    table.AppendRecord({"Nur", Variant::FromDate(45000.9)});
    // A date field keeps only the day: 45000.9 reads back as 45000.
    EXPECT_EQ(table.FieldByName("BORN")->AsDateTime(), 45000);

    // Cached updates work without a store: applying has nothing to refuse.
    table.SetCachedUpdates(true);
    table.Edit();
    table.FieldByName("NAME")->SetAsString("Nil");
    table.Post();
    EXPECT_TRUE(table.UpdatesPending());
    EXPECT_EQ(table.ApplyUpdates(0), 0);
    EXPECT_FALSE(table.UpdatesPending());
}

TEST(MemTable, LoadsAnotherDataSetWithoutMovingIt)
{
    TScriptedDataSet source;
    source.Result = PeopleResult();
    source.Open();
    source.FieldByName("NAME")->SetDisplayLabel("Ad");
    source.SetRecNo(3);
    int scrolls = 0;
    source.AfterScroll = [&](TDataSet&) { ++scrolls; };

    TMemTable copy;
    // The copy returns its count of five records, keeps field types and display labels, and is
    // made without scrolling the source, whose record 3 stays current.
    EXPECT_EQ(copy.CopyFromDataSet(source), 5);
    EXPECT_EQ(copy.GetFieldNames(), QStringList({"ID", "NAME", "CITY"}));
    EXPECT_EQ(copy.FieldByName("ID")->ClassName(), "TIntegerField");
    EXPECT_EQ(copy.FieldByName("NAME")->DisplayLabel(), "Ad");
    EXPECT_EQ(Names(copy), Names(source));
    copy.Last();
    EXPECT_EQ(copy.FieldByName("CITY")->AsString(), "Bursa");
    EXPECT_EQ(source.RecNo(), 3);
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(source.Writes.isEmpty());

    // Appending takes the fields by name; a field the source lacks stays null.
    TMemTable target;
    target.FieldDefs().Add("NAME", ftWideString, 40);
    target.FieldDefs().Add("NOTE", ftMemo);
    target.CreateDataSet();
    target.AppendRecord({"Önce", "kept"});
    // Two records are taken and appended after the one already there.
    EXPECT_EQ(target.LoadFromDataSet(source, 2, lmAppend), 2);
    EXPECT_EQ(Names(target), QStringList({"Önce", "Ayşe", "Burak"}));
    target.Last();
    EXPECT_TRUE(target.FieldByName("NOTE")->IsNull());
    EXPECT_FALSE(target.UpdatesPending());
}
