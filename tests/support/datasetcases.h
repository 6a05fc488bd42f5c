#pragma once
// One table of cursor and search cases that every data-set class passes. A test binary includes
// this header in one source and instantiates the suite with a maker per class it owns:
//
//   INSTANTIATE_TEST_SUITE_P(Classes, DataSetCases, ::testing::Values(TDataSetClass{...}, ...),
//                            vt::test::DataSetClassName);
//
// Every maker opens a data set over the same 205 people (CaseRows): ID, an integer key; NAME and
// CITY, texts (CITY null in row 3, cities repeating in several spellings); SCORE, an integer that
// is null in every seventh row. Query classes read them from the table PEOPLE, which
// CaseSqliteDatabase and CaseFirebirdDatabase hold, in ID order.

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/ibx.h"
#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"
#include "tests/support/firebirddb.h"
#include "tests/support/raised.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vt::test {

// An open data set of the case rows and what it needs (a connection, a database object), which
// goes after it.
struct TCaseDataSet {
    std::vector<std::shared_ptr<void>> Keep;
    std::unique_ptr<db::TDataSet> DataSet;
};

// A data-set class of the suite: its name (letters, digits and "_") and its maker.
struct TDataSetClass {
    const char* Name;
    std::function<std::unique_ptr<TCaseDataSet>()> Make;
};

inline std::string DataSetClassName(const ::testing::TestParamInfo<TDataSetClass>& info)
{
    return info.param.Name;
}

// GoogleTest prints a class of the suite by its name.
inline void PrintTo(const TDataSetClass& dataSetClass, std::ostream* out)
{
    *out << dataSetClass.Name;
}

inline constexpr int CaseRowCount = 205;

// The people: ID, NAME, CITY, SCORE.
inline QList<QVariantList> CaseRows()
{
    QList<QVariantList> rows = {
        {1, QStringLiteral("Ayşe"), QStringLiteral("Ankara"), 10},
        {2, QStringLiteral("Burak"), QStringLiteral("İzmir"), 20},
        {3, QStringLiteral("Cem"), QVariant(), 30},
        {4, QStringLiteral("Deniz"), QStringLiteral("ankara"), 40},
        {5, QStringLiteral("Ece"), QStringLiteral("Bursa"), 50},
    };
    const QString cities[] = {QStringLiteral("Van"), QStringLiteral("Muş"), QStringLiteral("Bursa"),
                              QStringLiteral("bursa"), QStringLiteral("İstanbul")};
    for (int id = 6; id <= CaseRowCount; ++id)
        rows.append({id, QStringLiteral("Kişi %1").arg(id - 5, 3, 10, QLatin1Char('0')), cities[id % 5],
                     id % 7 == 0 ? QVariant() : QVariant(id * 10)});
    return rows;
}

inline const QString& CaseSelect()
{
    static const QString sql = QStringLiteral("SELECT ID, NAME, CITY, SCORE FROM PEOPLE ORDER BY ID");
    return sql;
}

// Creates PEOPLE with the case rows through a connection.
inline void FillCaseTable(db::TADConnection& c)
{
    c.ExecSQL(QStringLiteral("CREATE TABLE PEOPLE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30), "
                             "CITY VARCHAR(20), SCORE INTEGER)"));
    c.StartTransaction();
    for (const QVariantList& row : CaseRows()) {
        c.ExecSQL(QStringLiteral("INSERT INTO PEOPLE (ID, NAME, CITY, SCORE) VALUES (:ID, :NAME, :CITY, :SCORE)"),
                  {db::TDbParamValue{QStringLiteral("ID"), db::ftInteger, db::ptInput, row[0], false},
                   db::TDbParamValue{QStringLiteral("NAME"), db::ftWideString, db::ptInput, row[1], false},
                   db::TDbParamValue{QStringLiteral("CITY"), db::ftWideString, db::ptInput, row[2], row[2].isNull()},
                   db::TDbParamValue{QStringLiteral("SCORE"), db::ftInteger, db::ptInput, row[3], row[3].isNull()}});
    }
    c.Commit();
}

// The folder of the case databases, made once per process.
inline QString CaseFolder()
{
    static QTemporaryDir dir;
    return dir.path();
}

// Sets a connection's parameters for the case database of the engine.
inline void UseCaseSqlite(db::TADConnection& c)
{
    c.Params().Clear();
    c.Params().Add(QStringLiteral("DriverID=SQLite"));
    c.Params().Add(QStringLiteral("Database=") + CaseFolder() + QStringLiteral("/cases.db"));
}

inline void UseCaseFirebird(db::TADConnection& c)
{
    c.Params().Clear();
    c.Params().Add(QStringLiteral("DriverID=IB"));
    c.Params().Add(QStringLiteral("Database=") + CaseFolder() + QStringLiteral("/cases.fdb"));
    c.Params().Add(QStringLiteral("User_Name=") + QLatin1String(kFirebirdUser));
    c.Params().Add(QStringLiteral("Password=") + QLatin1String(kFirebirdPassword));
    c.Params().Add(QStringLiteral("CharacterSet=UTF8"));
}

// The path of the SQLite / Firebird database that holds PEOPLE, made at the first call.
inline QString CaseSqliteDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::TADConnection c;
        UseCaseSqlite(c);
        FillCaseTable(c);
    });
    return CaseFolder() + QStringLiteral("/cases.db");
}

inline QString CaseFirebirdDatabase()
{
    static QString error;
    static std::once_flag once;
    std::call_once(once, [] {
        error = CreateFirebirdDatabase(CaseFolder() + QStringLiteral("/cases.fdb"));
        if (!error.isEmpty())
            return;
        db::TADConnection c;
        UseCaseFirebird(c);
        FillCaseTable(c);
    });
    if (!error.isEmpty())
        ADD_FAILURE() << error.toStdString();
    return CaseFolder() + QStringLiteral("/cases.fdb");
}

// An IBX query of class TQuery over the case database, opened on the case statement; its database
// and transaction go with it.
template <class TQuery>
std::unique_ptr<TCaseDataSet> CaseIbQuery()
{
    auto data = std::make_unique<TCaseDataSet>();
    auto database = std::make_shared<db::TIBDatabase>();
    database->SetDatabaseName(CaseFirebirdDatabase());
    database->Params().Add(QStringLiteral("user_name=") + QLatin1String(kFirebirdUser));
    database->Params().Add(QStringLiteral("password=") + QLatin1String(kFirebirdPassword));
    database->Params().Add(QStringLiteral("lc_ctype=UTF8"));
    auto transaction = std::make_shared<db::TIBTransaction>(database.get());
    database->SetDefaultTransaction(transaction.get());
    auto query = std::make_unique<TQuery>();
    query->SetDatabase(database.get());
    query->SQL().SetText(CaseSelect());
    query->Open();
    data->Keep = {database, transaction};
    data->DataSet = std::move(query);
    return data;
}

// Defines the case fields of a memory table (ID, NAME, CITY, SCORE), opens it and appends the
// case rows.
inline void FillCaseMemoryTable(db::TMemTable& table)
{
    table.FieldDefs().Add(QStringLiteral("ID"), db::ftInteger, 0, true);
    table.FieldDefs().Add(QStringLiteral("NAME"), db::ftString, 30);
    table.FieldDefs().Add(QStringLiteral("CITY"), db::ftString, 20);
    table.FieldDefs().Add(QStringLiteral("SCORE"), db::ftInteger);
    table.CreateDataSet();
    for (const QVariantList& row : CaseRows()) {
        QList<Variant> values;
        for (const QVariant& value : row)
            values.append(value.isNull() ? Null() : Variant::FromQVariant(value));
        table.AppendRecord(values);
    }
    table.First();
}

class DataSetCases : public ::testing::TestWithParam<TDataSetClass> {
protected:
    void SetUp() override
    {
        Data = GetParam().Make();
        ASSERT_TRUE(Data && Data->DataSet);
        ds = Data->DataSet.get();
        ASSERT_TRUE(ds->Active());
        ASSERT_EQ(ds->RecordCount(), CaseRowCount);
    }

    db::TField* F(const char* name) const { return ds->FieldByName(QString::fromLatin1(name)); }
    QString Name() const { return F("NAME")->AsString(); }

    std::unique_ptr<TCaseDataSet> Data;
    db::TDataSet* ds = nullptr;
};

TEST_P(DataSetCases, CursorMovesAsDelphi)
{
    struct Step {
        const char* name;
        std::function<int(db::TDataSet&)> move;
        int recNo;
        bool bof, eof;
        int moved;
    };
    const Step steps[] = {
        {"Open", [](db::TDataSet&) { return 0; }, 1, true, false, 0},
        {"Next", [](db::TDataSet& d) { return d.MoveBy(1); }, 2, false, false, 1},
        {"Prior back to first", [](db::TDataSet& d) { return d.MoveBy(-1); }, 1, false, false, -1},
        {"Prior at first", [](db::TDataSet& d) { return d.MoveBy(-1); }, 1, true, false, 0},
        {"Last", [](db::TDataSet& d) { d.Last(); return 0; }, CaseRowCount, false, true, 0},
        {"Prior from last", [](db::TDataSet& d) { return d.MoveBy(-1); }, CaseRowCount - 1, false, false, -1},
        {"MoveBy past the end", [](db::TDataSet& d) { return d.MoveBy(10); }, CaseRowCount, false, true, 1},
        {"Next at end", [](db::TDataSet& d) { return d.MoveBy(1); }, CaseRowCount, false, true, 0},
        {"MoveBy back", [](db::TDataSet& d) { return d.MoveBy(-100); }, CaseRowCount - 100, false, false, -100},
        {"MoveBy past the start", [](db::TDataSet& d) { return d.MoveBy(-1000); }, 1, true, false, 1 - (CaseRowCount - 100)},
        {"RecNo 150", [](db::TDataSet& d) { d.SetRecNo(150); return 0; }, 150, false, false, 0},
        {"RecNo out of range ignored", [](db::TDataSet& d) { d.SetRecNo(999); return 0; }, 150, false, false, 0},
        {"First", [](db::TDataSet& d) { d.First(); return 0; }, 1, true, false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.move(*ds), s.moved);
        EXPECT_EQ(ds->RecNo(), s.recNo);
        EXPECT_EQ(ds->Bof(), s.bof);
        EXPECT_EQ(ds->Eof(), s.eof);
        EXPECT_EQ(F("ID")->AsInteger(), s.recNo);
    }

    // The classic loop visits every record once, in order, with its values.
    const QList<QVariantList> rows = CaseRows();
    int seen = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QVariantList& row = rows[seen++];
        ASSERT_EQ(F("ID")->AsInteger(), row[0].toInt());
        ASSERT_EQ(Name(), row[1].toString());
        ASSERT_EQ(F("CITY")->IsNull(), row[2].isNull());
        ASSERT_EQ(F("CITY")->AsString(), row[2].toString());
        ASSERT_EQ(F("SCORE")->IsNull(), row[3].isNull());
        ASSERT_EQ(F("SCORE")->AsInteger(), row[3].toInt());
    }
    EXPECT_EQ(seen, CaseRowCount);
}

TEST_P(DataSetCases, BookmarksNameRecords)
{
    ds->SetRecNo(150);
    const db::TBookmark mark = ds->GetBookmark();
    ds->First();
    const db::TBookmark first = ds->GetBookmark();
    EXPECT_TRUE(ds->BookmarkValid(mark));
    ds->GotoBookmark(mark);
    EXPECT_EQ(ds->RecNo(), 150);
    EXPECT_EQ(Name(), QStringLiteral("Kişi 145"));
    EXPECT_EQ(ds->CompareBookmarks(first, mark), -1);
    EXPECT_EQ(ds->CompareBookmarks(mark, first), 1);
    EXPECT_EQ(ds->CompareBookmarks(mark, mark), 0);
    EXPECT_EQ(ds->CompareBookmarks(db::TBookmark(), mark), -1);
    EXPECT_FALSE(ds->BookmarkValid(db::TBookmark("nonsense")));
}

struct TLocateCase {
    const char* name;
    const char* fields;
    Variant keys;
    db::TLocateOptions options;
    int recNo;  // 0: not found
};

inline const std::vector<TLocateCase>& LocateCases()
{
    using namespace vt::db;
    const TLocateOptions ci = loCaseInsensitive;
    const TLocateOptions partial = loPartialKey;
    static const std::vector<TLocateCase> cases = {
        {"key", "ID", Variant(150), {}, 150},
        {"key missing", "ID", Variant(999), {}, 0},
        {"key as text", "ID", Variant("3"), {}, 3},
        {"key as text with an option", "ID", Variant("3"), ci, 3},
        {"key as a double", "ID", Variant(42.0), {}, 42},
        {"key as a large integer", "ID", Variant(qint64(77)), {}, 77},
        {"one-element array", "ID", VarArrayOf({Variant(5)}), {}, 5},
        {"text", "CITY", Variant("ankara"), {}, 4},
        {"text, first of many", "CITY", Variant("bursa"), {}, 8},
        {"text without case", "CITY", Variant("ANKARA"), ci, 1},
        {"text without case, first of many", "CITY", Variant("BURSA"), ci, 5},
        {"text with case misses", "CITY", Variant("ANKARA"), {}, 0},
        {"dotted capital I folds as Windows folds it", "CITY", Variant("izmir"), ci, 2},
        {"capital dotted I of a later row", "CITY", Variant("İSTANBUL"), ci, 9},
        {"partial", "NAME", Variant("De"), partial, 4},
        {"partial needs the option", "NAME", Variant("De"), {}, 0},
        {"partial without case", "CITY", Variant("BUR"), partial | ci, 5},
        {"partial of most rows", "NAME", Variant("Kişi"), partial, 6},
        {"partial of a few rows", "NAME", Variant("Kişi 12"), partial, 125},
        {"partial of a few rows without case", "NAME", Variant("KİŞİ 12"), partial | ci, 125},
        {"partial, the whole text", "NAME", Variant("Ece"), partial, 5},
        {"partial, empty key", "NAME", Variant(""), partial, 1},
        {"partial misses", "NAME", Variant("Zz"), partial, 0},
        {"null text", "CITY", Null(), {}, 3},
        {"unassigned is null", "CITY", Variant(), {}, 3},
        {"null integer", "SCORE", Null(), {}, 7},
        {"integer", "SCORE", Variant(500), {}, 50},
        {"integer as text", "SCORE", Variant("20"), {}, 2},
        {"integer missing", "SCORE", Variant(70), {}, 0},
        {"two fields", "NAME;CITY", VarArrayOf({Variant("Deniz"), Variant("ankara")}), {}, 4},
        {"two fields, one wrong", "NAME;CITY", VarArrayOf({Variant("Deniz"), Variant("Ankara")}), {}, 0},
        {"text and integer without case", "CITY;SCORE", VarArrayOf({Variant("BURSA"), Variant(80)}), ci, 8},
        {"key and text", "ID;NAME", VarArrayOf({Variant(130), Variant("Kişi 125")}), {}, 130},
        {"key and wrong text", "ID;NAME", VarArrayOf({Variant(130), Variant("x")}), {}, 0},
        {"key and null", "ID;CITY", VarArrayOf({Variant(3), Null()}), {}, 3},
        {"fields in another order", "SCORE;ID", VarArrayOf({Variant(1500), Variant(150)}), {}, 150},
    };
    return cases;
}

TEST_P(DataSetCases, LocateFindsTheFirstMatchingRecord)
{
    // Twice: the second round meets the indexes the first one built.
    for (int round = 0; round < 2; ++round) {
        for (const TLocateCase& c : LocateCases()) {
            SCOPED_TRACE(std::string(c.name) + (round ? " (again)" : ""));
            ds->SetRecNo(17);
            EXPECT_EQ(ds->Locate(QString::fromLatin1(c.fields), c.keys, c.options), c.recNo != 0);
            EXPECT_EQ(ds->RecNo(), c.recNo != 0 ? c.recNo : 17);
        }
    }
    EXPECT_EQ(Raised([&] { ds->Locate(QStringLiteral("NOPE"), 1); }),
              QStringLiteral("EDatabaseError: Field 'NOPE' not found"));
}

TEST_P(DataSetCases, LookupGivesTheValuesAndLeavesTheCursor)
{
    ds->SetRecNo(30);
    int scrolls = 0;
    ds->AfterScroll = [&](db::TDataSet&) { ++scrolls; };
    const Variant both = ds->Lookup(QStringLiteral("ID"), 4, QStringLiteral("NAME;CITY"));
    ASSERT_TRUE(both.IsArray());
    EXPECT_EQ(both.At(0).ToString(), QStringLiteral("Deniz"));
    EXPECT_EQ(both.At(1).ToString(), QStringLiteral("ankara"));
    EXPECT_EQ(ds->Lookup(QStringLiteral("CITY"), QStringLiteral("Bursa"), QStringLiteral("NAME")).ToString(),
              QStringLiteral("Ece"));
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), 150, QStringLiteral("NAME")).ToString(), QStringLiteral("Kişi 145"));
    EXPECT_EQ(ds->Lookup(QStringLiteral("NAME"), QStringLiteral("Kişi 200"), QStringLiteral("ID")).ToInteger(), 205);
    EXPECT_TRUE(ds->Lookup(QStringLiteral("ID"), 999, QStringLiteral("NAME")).IsNull());
    EXPECT_TRUE(ds->Lookup(QStringLiteral("ID"), 3, QStringLiteral("CITY")).IsNull());
    EXPECT_EQ(ds->RecNo(), 30);
    EXPECT_EQ(scrolls, 0);
}

TEST_P(DataSetCases, LookupFieldsReadThroughTheDataSet)
{
    db::TMemTable orders;
    auto person = std::make_unique<db::TIntegerField>();
    person->SetFieldName(QStringLiteral("PERSON"));
    orders.AddField(std::move(person));
    auto city = std::make_unique<db::TStringField>();
    city->SetFieldName(QStringLiteral("TOWN"));
    orders.AddField(std::move(city));
    const auto lookup = [&](const char* name, const char* key, const char* lookupKey) {
        auto field = std::make_unique<db::TStringField>();
        field->SetFieldName(QString::fromLatin1(name));
        field->SetSize(30);
        field->SetFieldKind(db::fkLookup);
        field->SetLookupDataSet(ds);
        field->SetKeyFields(QString::fromLatin1(key));
        field->SetLookupKeyFields(QString::fromLatin1(lookupKey));
        field->SetLookupResultField(QStringLiteral("NAME"));
        orders.AddField(std::move(field));
    };
    lookup("BY_PERSON", "PERSON", "ID");
    lookup("BY_TOWN", "TOWN", "CITY");
    orders.CreateDataSet();
    orders.AppendRecord({4, QStringLiteral("bursa")});
    orders.AppendRecord({150, QStringLiteral("Van")});
    orders.AppendRecord({999, QStringLiteral("Konya")});
    orders.AppendRecord({Null(), Null()});
    ds->SetRecNo(60);

    const QStringList expected[] = {{QStringLiteral("Deniz"), QStringLiteral("Kişi 003")},
                                    {QStringLiteral("Kişi 145"), QStringLiteral("Kişi 005")},
                                    {QString(), QString()},
                                    // A null key finds the record whose key field is null.
                                    {QString(), QStringLiteral("Cem")}};
    int row = 0;
    for (orders.First(); !orders.Eof(); orders.Next(), ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(orders.FieldByName(QStringLiteral("BY_PERSON"))->AsString(), expected[row][0]);
        EXPECT_EQ(orders.FieldByName(QStringLiteral("BY_TOWN"))->AsString(), expected[row][1]);
    }
    EXPECT_EQ(ds->RecNo(), 60);
}

TEST_P(DataSetCases, SearchesFollowEveryChangeOfTheRecords)
{
    if (!ds->CanModify())
        GTEST_SKIP() << "a read-only class";
    // Cached: the changes stay in the data set, the case table keeps its rows.
    ds->SetCachedUpdates(true);
    const auto locate = [&](const char* fields, const Variant& keys, db::TLocateOptions options = {}) {
        return ds->Locate(QString::fromLatin1(fields), keys, options) ? ds->RecNo() : 0;
    };
    EXPECT_EQ(locate("NAME", Variant("Deniz")), 4);
    EXPECT_EQ(locate("ID", Variant(4)), 4);
    EXPECT_EQ(locate("CITY", Variant("ANKARA"), db::loCaseInsensitive), 1);

    ds->SetRecNo(4);
    ds->Edit();
    F("NAME")->SetAsString(QStringLiteral("Dilek"));
    F("CITY")->SetAsString(QStringLiteral("ANKARA"));
    ds->Post();
    EXPECT_EQ(locate("NAME", Variant("Deniz")), 0);
    EXPECT_EQ(locate("NAME", Variant("Dilek")), 4);
    EXPECT_EQ(locate("NAME", Variant("Di"), db::loPartialKey), 4);
    EXPECT_EQ(locate("CITY", Variant("ANKARA")), 4);
    EXPECT_EQ(locate("ID", Variant(4)), 4);

    ds->Append();
    F("ID")->SetAsInteger(300);
    F("NAME")->SetAsString(QStringLiteral("Zeki"));
    ds->Post();
    EXPECT_EQ(locate("ID", Variant(300)), CaseRowCount + 1);
    EXPECT_EQ(locate("NAME", Variant("Zeki")), CaseRowCount + 1);
    EXPECT_EQ(ds->Lookup(QStringLiteral("ID"), 300, QStringLiteral("NAME")).ToString(), QStringLiteral("Zeki"));

    // A key that changes is found under its new value only.
    ASSERT_EQ(locate("ID", Variant(20)), 20);
    ds->Edit();
    F("ID")->SetAsInteger(2000);
    ds->Post();
    EXPECT_EQ(locate("ID", Variant(20)), 0);
    EXPECT_EQ(locate("ID", Variant(2000)), 20);

    ds->SetRecNo(150);
    const db::TBookmark gone = ds->GetBookmark();
    ds->Delete();
    EXPECT_FALSE(ds->BookmarkValid(gone));
    EXPECT_EQ(locate("ID", Variant(150)), 0);
    EXPECT_EQ(locate("ID", Variant(151)), 150);

    ds->SetRecNo(10);
    ds->Insert();
    F("ID")->SetAsInteger(301);
    F("NAME")->SetAsString(QStringLiteral("Kişi 120"));
    ds->Post();
    EXPECT_EQ(locate("ID", Variant(301)), 10);
    EXPECT_EQ(locate("ID", Variant(151)), 151);
    EXPECT_EQ(locate("NAME", Variant("Kişi 120")), 10);
    EXPECT_EQ(locate("NAME", Variant("Kişi 12"), db::loPartialKey), 10);

    // An edit that is cancelled leaves the records as they were.
    ds->SetRecNo(5);
    ds->Edit();
    F("NAME")->SetAsString(QStringLiteral("Eren"));
    ds->Cancel();
    EXPECT_EQ(locate("NAME", Variant("Eren")), 0);
    EXPECT_EQ(locate("NAME", Variant("Ece")), 5);

    ds->CancelUpdates();
    EXPECT_EQ(ds->RecordCount(), CaseRowCount);
    EXPECT_EQ(locate("ID", Variant(150)), 150);
    EXPECT_EQ(locate("ID", Variant(20)), 20);
    EXPECT_EQ(locate("ID", Variant(2000)), 0);
    EXPECT_EQ(locate("ID", Variant(300)), 0);
    EXPECT_EQ(locate("ID", Variant(301)), 0);
    EXPECT_EQ(locate("NAME", Variant("Deniz")), 4);
    EXPECT_EQ(locate("CITY", Variant("ANKARA"), db::loCaseInsensitive), 1);
    EXPECT_EQ(locate("NAME", Variant("Kişi 12"), db::loPartialKey), 125);
}

}  // namespace vt::test
