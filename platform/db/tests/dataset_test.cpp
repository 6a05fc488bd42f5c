/*
 * Exercises TScriptedDataSet, a TDataSet whose rows come from its Result and whose outgoing row
 * changes are recorded in Writes. The tests cover cursor moves, editing, events, error handling,
 * cached updates, refresh and field setup. Most tests start from the fixture, which opens the five
 * PeopleResult records in browse state, and build extra data sets only where they need other rows
 * or fields. Store lets a test throw from the write path, and Fetches counts how often rows were
 * fetched. Error text is compared through DbErrorOf, so the exact messages are part of what is
 * pinned down.
 */
#include "platform/db/dataset.h"

#include "platform/db/fieldclasses.h"
#include "platform/db/tests/dbtestdata.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::db;
using namespace vt::db::test;

namespace {

class DataSetTest : public ::testing::Test {
protected:
    // Result must be set before Open, because Open builds the default fields from its columns and
    // loads its rows; Refresh reads Result again later.
    void SetUp() override
    {
        ds.Result = PeopleResult();
        ds.Open();
    }
    // FieldByName matches names without regard to case, as F("name") in the first test shows, and
    // returns the field of the current record's column.
    TField* F(const char* name) { return ds.FieldByName(QString::fromLatin1(name)); }
    QString Name() { return F("NAME")->AsString(); }

    TScriptedDataSet ds;
};

}  // namespace

TEST_F(DataSetTest, OpenMakesDefaultFieldsFromTheColumns)
{
    // Three default fields, one per column of PeopleResult, with type, size, origin, required flag
    // and key flag all taken from the column description.
    ASSERT_EQ(ds.FieldCount(), 3);
    EXPECT_TRUE(ds.DefaultFields());
    EXPECT_EQ(ds.Fields()[0]->ClassName(), "TIntegerField");
    EXPECT_EQ(F("name")->ClassName(), "TStringField");
    EXPECT_EQ(F("NAME")->Size(), 20);
    EXPECT_EQ(F("NAME")->Origin(), "PEOPLE.NAME");
    EXPECT_TRUE(F("NAME")->Required());
    EXPECT_TRUE(F("ID")->ProviderFlags().testFlag(pfInKey));
    EXPECT_FALSE(F("NAME")->ProviderFlags().testFlag(pfInKey));
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(ds.State(), dsBrowse);

    // A text column whose size the driver does not know is not cut.
    TScriptedDataSet sqlite;
    // Size -1 marks a length the driver does not know; the 600-character value written below shows
    // no limit is applied to such a field.
    sqlite.Result.Columns = {TDbColumn{QStringLiteral("NOTE"), QString(), ftWideString, -1}};
    const QString longText(300, QLatin1Char('x'));
    sqlite.Result.Rows = {{longText}};
    sqlite.Open();
    sqlite.Edit();
    sqlite.FieldByName("NOTE")->SetAsString(longText + longText);
    EXPECT_EQ(sqlite.FieldByName("NOTE")->AsString().size(), 600);

    // Closing frees default fields along with the records, so FieldCount falls to 0 and RecNo to
    // -1, and any cursor move then raises.
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 0);  // default fields go with the records
    EXPECT_EQ(ds.RecNo(), -1);
    EXPECT_EQ(DbErrorOf([&] { ds.First(); }), "Cannot perform this operation on a closed dataset");
}

TEST_F(DataSetTest, CursorMovesSetBofAndEofAsDelphi)
{
    // Each step runs one cursor action; moved is what MoveBy returns, the number of records
    // actually passed, and is 0 for steps that do not call it.
    struct Step {
        const char* name;
        std::function<int(TDataSet&)> move;
        int recNo;
        bool bof, eof;
        int moved;
    };
    // The steps share one cursor and each starts where the previous one left it. Bof is set only
    // when a move tries to go before the first record: stepping back onto record 1 leaves it
    // false, and trying again returns 0 and sets it. MoveBy(-10) from record 5 returns -4.
    const Step steps[] = {
        {"Open", [](TDataSet&) { return 0; }, 1, true, false, 0},
        {"Next", [](TDataSet& d) { return d.MoveBy(1); }, 2, false, false, 1},
        {"Prior back to first", [](TDataSet& d) { return d.MoveBy(-1); }, 1, false, false, -1},
        {"Prior at first", [](TDataSet& d) { return d.MoveBy(-1); }, 1, true, false, 0},
        {"Last", [](TDataSet& d) { d.Last(); return 0; }, 5, false, true, 0},
        {"Prior from last", [](TDataSet& d) { return d.MoveBy(-1); }, 4, false, false, -1},
        {"MoveBy past the end", [](TDataSet& d) { return d.MoveBy(10); }, 5, false, true, 1},
        {"Next at end", [](TDataSet& d) { return d.MoveBy(1); }, 5, false, true, 0},
        {"MoveBy past the start", [](TDataSet& d) { return d.MoveBy(-10); }, 1, true, false, -4},
        {"RecNo 3", [](TDataSet& d) { d.SetRecNo(3); return 0; }, 3, false, false, 0},
        {"RecNo out of range ignored", [](TDataSet& d) { d.SetRecNo(9); return 0; }, 3, false, false, 0},
        {"First", [](TDataSet& d) { d.First(); return 0; }, 1, true, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.move(ds), s.moved);
        EXPECT_EQ(ds.RecNo(), s.recNo);
        EXPECT_EQ(ds.Bof(), s.bof);
        EXPECT_EQ(ds.Eof(), s.eof);
    }

    // The classic loop visits every record once.
    QStringList seen;
    // Eof turns true only after Next fails at the last record, so this loop reads all five names
    // exactly once.
    for (ds.First(); !ds.Eof(); ds.Next())
        seen.append(Name());
    EXPECT_EQ(seen, Names(ds));

    // With no rows, RecNo is 0 rather than -1, Bof and Eof are both true, and fields read as null.
    TScriptedDataSet empty;
    empty.Result = PeopleResult();
    empty.Result.Rows.clear();
    empty.Open();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_TRUE(empty.FieldByName("NAME")->IsNull());
    empty.Next();
    EXPECT_TRUE(empty.Eof());
}

TEST_F(DataSetTest, ScrollPostsAChangedEditAndCancelsAnUntouchedInsert)
{
    ds.Edit();
    F("CITY")->SetAsString("Konya");
    ASSERT_TRUE(ds.Modified());
    // Scrolling away from a modified edit posts it, which produces one ukModify write carrying
    // both the old and the new CITY.
    ds.Next();
    EXPECT_EQ(ds.State(), dsBrowse);
    ASSERT_EQ(ds.Writes.size(), 1);
    EXPECT_EQ(ds.Writes[0].Kind, ukModify);
    EXPECT_EQ(ds.Writes[0].Old.value("CITY"), "Ankara");
    EXPECT_EQ(ds.Writes[0].New.value("CITY"), "Konya");
    ds.First();
    EXPECT_EQ(F("CITY")->AsString(), "Konya");

    // OnNewRecord's values do not make the record modified: leaving it drops it.
    ds.OnNewRecord = [](TDataSet& d) { d.FieldByName("CITY")->SetAsString("Van"); };
    // Insert adds a row (RowCount 6) that RecordCount does not count until posted; values set in
    // OnNewRecord leave Modified false.
    ds.Insert();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RowCount(), 6);
    EXPECT_FALSE(ds.Modified());
    // Leaving an unmodified insert cancels it: the row goes, and no write is sent.
    ds.Last();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.Writes.size(), 1);
    EXPECT_EQ(Names(ds), QStringList({"Ayşe", "Burak", "Cem", "Deniz", "Ece"}));
}

TEST_F(DataSetTest, InsertAppendAndPostPlaceTheRecord)
{
    ds.SetRecNo(2);
    // Insert places the new record before the current one, so after Post, Fatma sits at RecNo 2
    // and Burak moves to 3.
    ds.Insert();
    F("ID")->SetAsInteger(10);
    F("NAME")->SetAsString("Fatma");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 2);
    // Append always places the record last: six records plus Gül gives RecNo 7.
    ds.Append();
    F("ID")->SetAsInteger(11);
    F("NAME")->SetAsString("Gül");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 7);
    EXPECT_EQ(Names(ds), QStringList({"Ayşe", "Fatma", "Burak", "Cem", "Deniz", "Ece", "Gül"}));
    ASSERT_EQ(ds.Writes.size(), 2);
    EXPECT_EQ(ds.Writes[0].Kind, ukInsert);
    // An insert's Old map carries no value for the key, while New holds the posted values.
    EXPECT_FALSE(ds.Writes[0].Old.value("ID").isValid());
    EXPECT_EQ(ds.Writes[0].New.value("NAME"), "Fatma");

    // Edit of an empty data set inserts.
    TScriptedDataSet empty;
    empty.Result = PeopleResult();
    empty.Result.Rows.clear();
    empty.Open();
    // Edit on a data set with no records switches to insert instead of editing.
    empty.Edit();
    EXPECT_EQ(empty.State(), dsInsert);
}

TEST_F(DataSetTest, RequiredFieldMustHaveAValue)
{
    ds.Append();
    F("ID")->SetAsInteger(9);
    EXPECT_EQ(DbErrorOf([&] { ds.Post(); }), "Field 'NAME' must have a value");
    // A failed Post leaves the data set in dsInsert so the user can supply the missing value.
    EXPECT_EQ(ds.State(), dsInsert);
    // The required-field message names the display label once one is set.
    F("NAME")->SetDisplayLabel("Ad");
    EXPECT_EQ(DbErrorOf([&] { ds.Post(); }), "Field 'Ad' must have a value");
    F("NAME")->SetAsString("Hale");
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 6);
    // Read-only fields are not checked; they cannot be given a value.
    ds.Edit();
    // NAME is cleared first and then made read-only; Post succeeds because read-only fields skip
    // the required check.
    F("NAME")->Clear();
    F("NAME")->SetReadOnly(true);
    ds.Post();
    // Writing to a read-only field raises, and the message again uses the display label.
    EXPECT_EQ(DbErrorOf([&] { ds.Edit(); F("NAME")->SetAsString("x"); }),
              "Field 'Ad' cannot be modified");
}

TEST_F(DataSetTest, CancelRestoresValuesAndPosition)
{
    ds.SetRecNo(3);
    ds.Edit();
    F("NAME")->SetAsString("Changed");
    F("CITY")->SetAsString("Sivas");
    ds.Cancel();
    EXPECT_EQ(Name(), "Cem");
    // Cem's CITY was null before the edit, and Cancel restores that null and sends no write.
    EXPECT_TRUE(F("CITY")->IsNull());
    EXPECT_TRUE(ds.Writes.isEmpty());

    // Cancelling an Insert or Append drops the new row and returns the cursor to the record that
    // was current before.
    ds.Insert();
    F("NAME")->SetAsString("New");
    ds.Cancel();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(Name(), "Cem");
    ds.Append();
    ds.Cancel();
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(DataSetTest, BookmarksSurviveInsertsAndDeletesOfOtherRecords)
{
    // Trace: Deniz starts at 4; deleting Ayşe moves Deniz to 3, inserting Zeki before Burak moves
    // Deniz back to 4, and deleting Ece does not affect it.
    ds.SetRecNo(4);
    const TBookmark deniz = ds.GetBookmark();
    ds.First();
    const TBookmark ayse = ds.GetBookmark();
    ds.Delete();  // Ayşe
    ds.Insert();
    F("ID")->SetAsInteger(20);
    F("NAME")->SetAsString("Zeki");
    ds.Post();
    ds.Last();
    ds.Delete();  // Ece

    EXPECT_TRUE(ds.BookmarkValid(deniz));
    EXPECT_FALSE(ds.BookmarkValid(ayse));
    ds.GotoBookmark(deniz);
    EXPECT_EQ(Name(), "Deniz");
    EXPECT_EQ(ds.RecNo(), 4);
    // A bookmark to a deleted record is no longer valid, and going to it raises rather than
    // moving.
    EXPECT_EQ(DbErrorOf([&] { ds.GotoBookmark(ayse); }), "Record not found");

    ds.First();
    const TBookmark first = ds.GetBookmark();
    // Bookmarks compare by record position; a nil bookmark sorts before any real one and equals
    // another nil one.
    EXPECT_EQ(ds.CompareBookmarks(first, deniz), -1);
    EXPECT_EQ(ds.CompareBookmarks(deniz, first), 1);
    EXPECT_EQ(ds.CompareBookmarks(deniz, deniz), 0);
    EXPECT_EQ(ds.CompareBookmarks(TBookmark(), deniz), -1);
    EXPECT_EQ(ds.CompareBookmarks(TBookmark(), TBookmark()), 0);
    ds.GotoBookmark(TBookmark());  // nil does nothing
    EXPECT_EQ(ds.RecNo(), 1);
}

TEST_F(DataSetTest, LocateAndLookupWithOptions)
{
    // recNo is the record Locate should land on, and 0 means it should return false and leave the
    // cursor where it was.
    struct Case {
        const char* name;
        const char* fields;
        Variant keys;
        TLocateOptions options;
        int recNo;  // 0: not found
    };
    // PeopleResult has "Ankara" in record 1 and "ankara" in record 4, so which record matches
    // shows whether the comparison ignored case. The "ANKARA" case finding record 1 while starting
    // at 2 shows the search begins at the first record, not at the cursor.
    const Case cases[] = {
        {"exact text", "CITY", Variant("ankara"), {}, 4},
        {"case-insensitive", "CITY", Variant("ANKARA"), loCaseInsensitive, 1},
        {"case-sensitive misses", "CITY", Variant("ANKARA"), {}, 0},
        {"partial key", "NAME", Variant("De"), loPartialKey, 4},
        {"partial needs the option", "NAME", Variant("De"), {}, 0},
        {"partial and case", "CITY", Variant("BUR"), TLocateOptions(loPartialKey | loCaseInsensitive), 5},
        {"dotted capital I folds as Windows folds it", "CITY", Variant("izmir"), loCaseInsensitive, 2},
        {"number as text", "ID", Variant("3"), {}, 3},
        {"null key finds null", "CITY", Null(), {}, 3},
        {"two fields", "NAME;CITY", VarArrayOf({"Deniz", "ankara"}), {}, 4},
        {"two fields, one wrong", "NAME;CITY", VarArrayOf({"Deniz", "Ankara"}), {}, 0},
        {"one-element array", "ID", VarArrayOf({5}), {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from record 2, so a failed Locate must leave the cursor at 2.
        ds.SetRecNo(2);
        EXPECT_EQ(ds.Locate(c.fields, c.keys, c.options), c.recNo != 0);
        EXPECT_EQ(ds.RecNo(), c.recNo != 0 ? c.recNo : 2);
    }

    // AfterScroll is counted to prove that Lookup, unlike Locate, neither moves the cursor nor
    // fires scroll events.
    int scrolls = 0;
    ds.AfterScroll = [&](TDataSet&) { ++scrolls; };
    ds.First();
    scrolls = 0;
    // With two result fields Lookup returns an array in the order listed, so At(1) is CITY of
    // record 4.
    EXPECT_EQ(ds.Lookup("ID", 4, "NAME;CITY").At(1).ToString(), "ankara");
    EXPECT_EQ(ds.Lookup("CITY", "Bursa", "NAME").ToString(), "Ece");
    // When no record matches, Lookup returns Null instead of raising.
    EXPECT_TRUE(ds.Lookup("ID", 42, "NAME").IsNull());
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_EQ(scrolls, 0);
    // A field name that does not exist raises from Locate, not a false result.
    EXPECT_EQ(DbErrorOf([&] { ds.Locate("NOPE", 1); }), "Field 'NOPE' not found");
}

TEST_F(DataSetTest, EventsComeInDelphisOrder)
{
    QStringList log;
    TScriptedDataSet d;
    d.Result = PeopleResult();
    // RecordEvents appends each event's name to log as it fires.
    RecordEvents(d, log);

    // run clears the log, performs the action, and returns the events it caused joined by commas,
    // so each check sees only its own action's events.
    const auto run = [&](const std::function<void()>& action) {
        log.clear();
        action();
        return log.join(QLatin1Char(','));
    };
    EXPECT_EQ(run([&] { d.Open(); }), "BeforeOpen,AfterOpen,AfterScroll");
    EXPECT_EQ(run([&] { d.Next(); }), "BeforeScroll,AfterScroll");
    // Next at the end asks BeforeScroll but, not moving, fires no AfterScroll.
    EXPECT_EQ(run([&] { d.Last(); d.Next(); }), "BeforeScroll,AfterScroll,BeforeScroll");
    EXPECT_EQ(run([&] { d.Edit(); }), "BeforeEdit,AfterEdit");
    EXPECT_EQ(run([&] {
                  d.FieldByName("CITY")->SetAsString("Muş");
                  d.Post();
              }),
              "BeforePost,AfterPost");
    // Append fires BeforeScroll before OnNewRecord and AfterScroll after AfterInsert, because the
    // new record moves the cursor.
    EXPECT_EQ(run([&] { d.Append(); }), "BeforeInsert,BeforeScroll,OnNewRecord,AfterInsert,AfterScroll");
    EXPECT_EQ(run([&] { d.Cancel(); }), "BeforeCancel,AfterCancel");
    // Delete also scrolls, since the cursor lands on a neighbouring record.
    EXPECT_EQ(run([&] { d.Delete(); }), "BeforeDelete,BeforeScroll,AfterDelete,AfterScroll");
    // Scrolling from a modified edit posts it first, so the Post events come before the Scroll
    // events.
    EXPECT_EQ(run([&] {
                  d.Edit();
                  d.FieldByName("CITY")->SetAsString("Rize");
                  d.First();
              }),
              "BeforeEdit,AfterEdit,BeforePost,AfterPost,BeforeScroll,AfterScroll");
    EXPECT_EQ(run([&] { d.Refresh(); }), "BeforeRefresh,AfterRefresh");
    EXPECT_EQ(run([&] { d.Close(); }), "BeforeClose,AfterClose");
}

TEST_F(DataSetTest, AbortInABeforeEventStopsTheOperationSilently)
{
    int postErrors = 0;
    // OnPostError is counted to show that an abort from BeforePost is not treated as a post error.
    ds.OnPostError = [&](TDataSet&, EDatabaseError&, TDataAction&) { ++postErrors; };
    ds.BeforePost = [](TDataSet&) { Abort(); };
    ds.Edit();
    F("CITY")->SetAsString("Hatay");
    // EAbort still propagates out of Post, but the data set stays in dsEdit with the typed value,
    // and nothing is written.
    EXPECT_THROW(ds.Post(), EAbort);
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(F("CITY")->AsString(), "Hatay");
    EXPECT_TRUE(ds.Writes.isEmpty());
    EXPECT_EQ(postErrors, 0);
    ds.Cancel();

    ds.BeforeScroll = [](TDataSet&) { Abort(); };
    // Aborting in BeforeScroll keeps the cursor on record 1.
    EXPECT_THROW(ds.Next(), EAbort);
    EXPECT_EQ(ds.RecNo(), 1);
    ds.BeforeScroll = nullptr;

    ds.BeforeDelete = [](TDataSet&) { Abort(); };
    EXPECT_THROW(ds.Delete(), EAbort);
    EXPECT_EQ(ds.RecordCount(), 5);

    ds.BeforeInsert = [](TDataSet&) { Abort(); };
    // Aborting in BeforeInsert stops Append before any row is added, so RowCount stays 5.
    EXPECT_THROW(ds.Append(), EAbort);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.RowCount(), 5);

    TScriptedDataSet closed;
    closed.Result = PeopleResult();
    closed.BeforeOpen = [](TDataSet&) { Abort(); };
    // An abort in BeforeOpen happens before any rows are fetched, so Fetches stays 0 and the data
    // set stays closed.
    EXPECT_THROW(closed.Open(), EAbort);
    EXPECT_FALSE(closed.Active());
    EXPECT_EQ(closed.Fetches, 0);
}

TEST_F(DataSetTest, PostErrorEventDecidesFailAbortOrRetry)
{
    int refusals = 0;
    // Store refuses while the counter is positive; the post-decrement means a count of 2 makes the
    // first two calls throw and the third succeed.
    ds.Store = [&](TApplyRow&) {
        if (refusals-- > 0)
            throw EDatabaseError("lock conflict");
    };
    struct Case {
        const char* name;
        TDataAction action;
        int refusals;
        const char* outcome;  // what Post raises, "" for nothing
        TDataSetState state;
        int writes;
        int events;
    };
    // For daRetry with two refusals: the first call throws and OnPostError asks to retry, the
    // second throws again, the third succeeds, so there are two events, one write and dsBrowse.
    const Case cases[] = {
        {"daFail raises the error", daFail, 1, "EDatabaseError", dsEdit, 0, 1},
        {"daAbort raises the silent exception", daAbort, 1, "EAbort", dsEdit, 0, 1},
        {"daRetry tries again", daRetry, 2, "", dsBrowse, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ds.Writes.clear();
        int events = 0;
        QString message;
        ds.OnPostError = [&](TDataSet&, EDatabaseError& e, TDataAction& action) {
            ++events;
            message = e.Message();
            action = c.action;
        };
        refusals = c.refusals;
        ds.Edit();
        // Each case writes its own name into CITY so the record is modified and Post has something
        // to send.
        F("CITY")->SetAsString(QString::fromLatin1(c.name));
        QString raised;
        try {
            ds.Post();
        } catch (const std::exception& e) {
            raised = ExceptionClassName(e);
        }
        EXPECT_EQ(raised, c.outcome);
        EXPECT_EQ(message, "lock conflict");
        EXPECT_EQ(ds.State(), c.state);
        EXPECT_EQ(ds.Writes.size(), c.writes);
        EXPECT_EQ(events, c.events);
        // Cancel resets the state between cases; after the retry case the data set is already in
        // browse, where Cancel changes nothing.
        ds.Cancel();
    }
}

TEST_F(DataSetTest, DeleteErrorEventAndEmptyDataSet)
{
    ds.Store = [](TApplyRow& row) {
        if (row.Kind() == ukDelete)
            throw EDatabaseError("foreign key");
    };
    QString seen;
    ds.OnDeleteError = [&](TDataSet&, EDatabaseError& e, TDataAction&) { seen = e.Message(); };
    // OnDeleteError sees the message but leaves the default action, so the error still reaches the
    // caller and the record stays.
    EXPECT_EQ(DbErrorOf([&] { ds.Delete(); }), "foreign key");
    EXPECT_EQ(seen, "foreign key");
    EXPECT_EQ(ds.RecordCount(), 5);

    ds.Store = nullptr;
    // With Store cleared every delete succeeds and each one sends its own write, five in all.
    while (!ds.IsEmpty())
        ds.Delete();
    EXPECT_EQ(ds.Writes.size(), 5);
    EXPECT_EQ(DbErrorOf([&] { ds.Delete(); }), "Cannot perform this operation on an empty dataset");
}

TEST_F(DataSetTest, CachedUpdatesApplyCountErrorsAndCancel)
{
    ds.SetCachedUpdates(true);
    ds.First();
    ds.Edit();
    F("CITY")->SetAsString("Kars");  // Ayşe modified
    ds.Post();
    ds.Next();
    ds.Delete();  // Burak deleted
    ds.Append();
    F("ID")->SetAsInteger(6);
    F("NAME")->SetAsString("Filiz");  // inserted
    ds.Post();
    ds.Append();
    F("ID")->SetAsInteger(7);
    F("NAME")->SetAsString("Gone");
    ds.Post();
    // An insert deleted before being applied cancels out in the cache, so no change for Gone is
    // kept.
    ds.Delete();  // an inserted record deleted again never reaches the store

    // With cached updates on, Post and Delete send nothing until ApplyUpdates.
    EXPECT_TRUE(ds.Writes.isEmpty());
    EXPECT_TRUE(ds.UpdatesPending());
    ds.First();
    // UpdateStatus and OldValue show the cached change of the current record: the modified row
    // keeps "Ankara" as its old value, the inserted row has a null one.
    EXPECT_EQ(ds.UpdateStatus(), usModified);
    EXPECT_EQ(F("CITY")->OldValue().ToString(), "Ankara");
    EXPECT_EQ(F("CITY")->AsString(), "Kars");
    ds.Last();
    EXPECT_EQ(ds.UpdateStatus(), usInserted);
    EXPECT_TRUE(F("NAME")->OldValue().IsNull());

    // The store refuses the delete: one error, the other changes go through in order.
    ds.Store = [](TApplyRow& row) {
        if (row.Kind() == ukDelete)
            throw EDatabaseError("in use");
    };
    QStringList kinds;
    ds.OnUpdateError = [&](TDataSet&, EDatabaseError& e, TUpdateKind kind, TUpdateAction& action) {
        kinds.append(e.Message() + QLatin1Char('/') + QString::number(kind));
        action = uaFail;
    };
    // ApplyUpdates returns the number of errors; with uaFail the refused delete counts once and
    // the rest are still applied.
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    EXPECT_EQ(kinds, QStringList({"in use/2"}));
    // Successful changes are written in the order they were made: Ayşe's modify, then Filiz's
    // insert, with Burak's refused delete in between.
    ASSERT_EQ(ds.Writes.size(), 2);
    EXPECT_EQ(ds.Writes[0].Kind, ukModify);
    EXPECT_EQ(ds.Writes[0].Old.value("CITY"), "Ankara");
    EXPECT_EQ(ds.Writes[1].Kind, ukInsert);
    EXPECT_EQ(ds.Writes[1].New.value("NAME"), "Filiz");
    EXPECT_TRUE(ds.UpdatesPending());  // the refused delete

    // Applied changes left the cache: cancelling brings back only the refused delete.
    ds.CancelUpdates();
    EXPECT_FALSE(ds.UpdatesPending());
    EXPECT_EQ(Names(ds), QStringList({"Ayşe", "Burak", "Cem", "Deniz", "Ece", "Filiz"}));
    ds.First();
    // Ayşe's applied modify is no longer in the cache, so CancelUpdates keeps "Kars".
    EXPECT_EQ(F("CITY")->AsString(), "Kars");
}

TEST_F(DataSetTest, ApplyUpdatesStopsAfterMaxErrors)
{
    ds.SetCachedUpdates(true);
    // Four cached edits, one for each of records 1 to 4, all of which the store below refuses.
    for (int i = 0; i < 4; ++i) {
        ds.SetRecNo(i + 1);
        ds.Edit();
        F("CITY")->SetAsString(QStringLiteral("X%1").arg(i));
        ds.Post();
    }
    ds.Store = [](TApplyRow&) { throw EDatabaseError("offline"); };
    // Failed changes stay pending, so each call tries all four again. A limit of 0 stops at the
    // first error, 1 stops after the second, and -1 has no limit and reports all four.
    EXPECT_EQ(ds.ApplyUpdates(0), 1);  // stops at the first
    EXPECT_EQ(ds.ApplyUpdates(1), 2);
    EXPECT_EQ(ds.ApplyUpdates(-1), 4);

    // uaAbort stops and still counts the change that did not go.
    ds.OnUpdateError = [](TDataSet&, EDatabaseError&, TUpdateKind, TUpdateAction& a) { a = uaAbort; };
    // uaAbort stops after the first refused change and still counts it.
    EXPECT_EQ(ds.ApplyUpdates(-1), 1);
    // uaSkip leaves it pending without counting; uaApplied takes it as written.
    ds.OnUpdateError = [](TDataSet&, EDatabaseError&, TUpdateKind, TUpdateAction& a) { a = uaSkip; };
    EXPECT_EQ(ds.ApplyUpdates(-1), 0);
    EXPECT_TRUE(ds.UpdatesPending());
    ds.OnUpdateError = [](TDataSet&, EDatabaseError&, TUpdateKind, TUpdateAction& a) { a = uaApplied; };
    // uaApplied treats the change as written, so nothing stays pending even though no write was
    // recorded.
    EXPECT_EQ(ds.ApplyUpdates(-1), 0);
    EXPECT_FALSE(ds.UpdatesPending());
    EXPECT_TRUE(ds.Writes.isEmpty());

    // CommitUpdates forgets the cache and keeps the values.
    ds.First();
    ds.Delete();
    // CommitUpdates drops the cached delete without writing it, so the later CancelUpdates cannot
    // restore Ayşe.
    ds.CommitUpdates();
    EXPECT_FALSE(ds.UpdatesPending());
    ds.CancelUpdates();
    EXPECT_EQ(ds.RecordCount(), 4);
    // With nothing pending, turning cached updates off is allowed.
    EXPECT_NO_THROW(ds.SetCachedUpdates(false));  // nothing pending
}

TEST_F(DataSetTest, CancelUpdatesPutsDeletedRecordsBackInPlace)
{
    ds.SetCachedUpdates(true);
    // Trace: deleting Burak leaves Cem current and deleting Cem leaves Deniz; then Ece is removed
    // from the end and Ayşe from the start, leaving only Deniz.
    ds.SetRecNo(2);
    ds.Delete();  // Burak
    ds.Delete();  // Cem
    ds.Last();
    ds.Delete();  // Ece
    ds.First();
    ds.Delete();  // Ayşe
    EXPECT_EQ(Names(ds), QStringList({"Deniz"}));
    // While changes are pending, neither switching cached updates off nor refreshing is allowed.
    EXPECT_EQ(DbErrorOf([&] { ds.SetCachedUpdates(false); }),
              "Cannot perform this operation with pending updates");
    EXPECT_EQ(DbErrorOf([&] { ds.Refresh(); }), "Must apply updates before refreshing data");
    // Cancelling restores every deleted record at its original position, not at the end.
    ds.CancelUpdates();
    EXPECT_EQ(Names(ds), QStringList({"Ayşe", "Burak", "Cem", "Deniz", "Ece"}));
}

TEST_F(DataSetTest, RefreshFetchesAgainAndKeepsTheRecordByKey)
{
    ds.SetRecNo(4);
    // Remove Ayşe and rename Burak, whose row is now first (column 1 is NAME), so the refetch both
    // shifts and changes records.
    ds.Result.Rows.removeFirst();
    ds.Result.Rows[0][1] = QStringLiteral("Berk");
    ds.Refresh();
    EXPECT_EQ(ds.Fetches, 2);
    EXPECT_EQ(Name(), "Deniz");
    // Refresh fetches again and finds the current record by key, so Deniz stays current, now at
    // RecNo 3.
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(Names(ds).first(), "Berk");
}

TEST_F(DataSetTest, OpenFailureLeavesTheDataSetClosed)
{
    TScriptedDataSet d;
    d.Result = PeopleResult();
    d.Result.Rows.append({QStringLiteral("x"), QStringLiteral("Bad"), QVariant()});
    // A value that cannot convert makes Open fail as a whole, so the data set stays closed and its
    // default fields are removed again.
    EXPECT_EQ(DbErrorOf([&] { d.Open(); }), "'x' is not a valid integer value for field 'ID'");
    EXPECT_FALSE(d.Active());
    EXPECT_EQ(d.FieldCount(), 0);

    // A persistent field must find its column.
    TScriptedDataSet p;
    // A named data set prefixes the field-not-found message with its name.
    p.SetName("Query1");
    p.Result = PeopleResult();
    auto extra = std::make_unique<TStringField>();
    extra->SetFieldName("SURNAME");
    p.AddField(std::move(extra));
    EXPECT_EQ(DbErrorOf([&] { p.Open(); }), "Query1: Field 'SURNAME' not found");
    EXPECT_FALSE(p.Active());
    // A failed Open keeps the persistent field it could not bind.
    EXPECT_EQ(p.FieldCount(), 1);
}

TEST_F(DataSetTest, PersistentAndRunTimeFields)
{
    TScriptedDataSet d;
    d.Result = PeopleResult();
    auto name = std::make_unique<TWideStringField>();
    name->SetFieldName("NAME");
    name->SetDisplayLabel("Ad");
    d.AddField(std::move(name));
    auto id = std::make_unique<TLargeintField>();
    id->SetFieldName("ID");
    // InsertField at 0 puts ID before NAME; persistent fields define the whole field list, so CITY
    // gets none.
    d.InsertField(0, std::move(id));
    auto calc = std::make_unique<TStringField>();
    calc->SetFieldName("LABEL");
    calc->SetFieldKind(fkCalculated);
    d.AddField(std::move(calc));
    // OnCalcFields fills LABEL for each record and, as checked below, after each change to a field
    // during an edit.
    d.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName("LABEL")->SetAsString(ds.FieldByName("ID")->AsString() + QLatin1Char('-') +
                                             ds.FieldByName("NAME")->AsString());
    };
    d.Open();
    EXPECT_FALSE(d.DefaultFields());
    EXPECT_EQ(d.GetFieldNames(), QStringList({"ID", "NAME", "LABEL"}));  // no CITY field
    EXPECT_EQ(d.FieldByName("ID")->ClassName(), "TLargeintField");
    EXPECT_EQ(d.FieldByName("LABEL")->AsString(), "1-Ayşe");
    d.Next();
    EXPECT_EQ(d.FieldByName("LABEL")->AsString(), "2-Burak");
    // Calculated fields follow edits at once.
    d.Edit();
    d.FieldByName("NAME")->SetAsString("Bora");
    EXPECT_EQ(d.FieldByName("LABEL")->AsString(), "2-Bora");
    d.Post();
    // The field list cannot change while the data set is open.
    EXPECT_EQ(DbErrorOf([&] { d.AddField(std::make_unique<TIntegerField>()); }),
              "Cannot perform this operation on an open dataset");
    d.Close();
    EXPECT_EQ(d.FieldCount(), 3);  // persistent fields stay

    auto dup = std::make_unique<TIntegerField>();
    dup->SetFieldName("name");
    // The duplicate check ignores case, so "name" clashes with NAME.
    EXPECT_EQ(DbErrorOf([&] { d.AddField(std::move(dup)); }), "Duplicate field name 'name'");
    d.FieldByName("NAME")->SetIndex(0);
    EXPECT_EQ(d.GetFieldNames(), QStringList({"NAME", "ID", "LABEL"}));
    // RemoveField hands back ownership and detaches the field from the data set.
    std::unique_ptr<TField> removed = d.RemoveField(d.FieldByName("LABEL"));
    EXPECT_EQ(removed->DataSet(), nullptr);
    EXPECT_EQ(d.FieldCount(), 2);
}

TEST_F(DataSetTest, LookupFieldsReadAndWriteThroughTheirDataSet)
{
    TMemTable cities;
    cities.FieldDefs().Add("CODE", ftString, 10);
    cities.FieldDefs().Add("TITLE", ftString, 30);
    cities.CreateDataSet();
    cities.AppendRecord({"Ankara", "Başkent"});
    cities.AppendRecord({"Bursa", "Yeşil"});

    TScriptedDataSet d;
    d.Result = PeopleResult();
    // All three key fields are declared as string fields, so ID reads as text.
    for (const char* n : {"ID", "NAME", "CITY"}) {
        auto f = std::make_unique<TStringField>();
        f->SetFieldName(n);
        d.AddField(std::move(f));
    }
    auto title = std::make_unique<TStringField>();
    title->SetFieldName("CITY_TITLE");
    title->SetFieldKind(fkLookup);
    title->SetLookupDataSet(&cities);
    title->SetKeyFields("CITY");
    title->SetLookupKeyFields("CODE");
    title->SetLookupResultField("TITLE");
    d.AddField(std::move(title));
    d.Open();
    // cities is put on record 1 so the check at the end can show lookups leave its cursor alone.
    cities.First();

    TField* lookup = d.FieldByName("CITY_TITLE");
    EXPECT_EQ(lookup->AsString(), "Başkent");
    d.SetRecNo(2);
    // The record 2 city has no row in cities, so the lookup value is null instead of an error.
    EXPECT_TRUE(lookup->IsNull());  // İzmir has no title
    d.Edit();
    // Writing a lookup field searches LookupDataSet by result value and copies the matching CODE
    // into the key field CITY.
    lookup->SetAsString("Yeşil");  // choosing the title sets the key
    EXPECT_EQ(d.FieldByName("CITY")->AsString(), "Bursa");
    d.Post();
    EXPECT_EQ(lookup->AsString(), "Yeşil");
    EXPECT_EQ(cities.RecNo(), 1);  // the lookup table's cursor stays
}

TEST_F(DataSetTest, DisableControlsNests)
{
    EXPECT_FALSE(ds.ControlsDisabled());
    // DisableControls nests: controls stay disabled until each call has a matching EnableControls.
    ds.DisableControls();
    ds.DisableControls();
    ds.EnableControls();
    EXPECT_TRUE(ds.ControlsDisabled());
    ds.EnableControls();
    EXPECT_FALSE(ds.ControlsDisabled());
    // An extra EnableControls keeps the count from going below zero.
    ds.EnableControls();  // one too many does no harm
    EXPECT_FALSE(ds.ControlsDisabled());
}

TEST_F(DataSetTest, ReadOnlyDataSetRefusesChanges)
{
    // Edit, Append and Delete all refuse with the read-only message, and no record is lost.
    ds.SetReadOnly(true);
    EXPECT_EQ(DbErrorOf([&] { ds.Edit(); }), "Cannot modify a read-only dataset");
    EXPECT_EQ(DbErrorOf([&] { ds.Append(); }), "Cannot modify a read-only dataset");
    EXPECT_EQ(DbErrorOf([&] { ds.Delete(); }), "Cannot modify a read-only dataset");
    // Writing a field while browsing fails on the state check instead of the read-only check.
    EXPECT_EQ(DbErrorOf([&] { F("NAME")->SetAsString("x"); }), "Dataset not in edit or insert mode");
    EXPECT_EQ(ds.RecordCount(), 5);
}
