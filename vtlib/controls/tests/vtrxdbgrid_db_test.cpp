// The data grid over real databases: the selected-rows condition in the statements of embedded
// Firebird and SQLite, and the grid following a query's changes.

#include "vtlib/controls/vtgridlayout.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/adquery.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/datasource.h"
#include "platform/db/tests/dbtestutil.h"
#include "platform/vcl/bookmarklist.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Each test runs once per backend, named in the output by the generator below.
enum TBackend { bkSQLite, bkFirebird };

class GridDbTest : public test::FirebirdDbTest, public ::testing::WithParamInterface<TBackend> {
protected:
    // Each test gets a database file of its own through the counter, so rows never carry over from
    // one test to the next. The table is filled, including a name with an apostrophe, before the
    // query opens, and Loaded runs last, on an open query with multi-select and the filter group
    // "G" set.
    void SetUp() override
    {
        test::FirebirdDbTest::SetUp();
        if (HasFatalFailure())
            return;
        static int counter = 0;
        const QString name = QStringLiteral("grid%1").arg(++counter);
        if (GetParam() == bkFirebird) {
            path = NewDatabase(name + QStringLiteral(".fdb"));
            ASSERT_FALSE(path.isEmpty());
            db::test::UseFirebird(conn, path);
        } else {
            path = Folder() + u'/' + name + QStringLiteral(".db");
            db::test::UseSqlite(conn, path);
        }
        for (const char* sql : {"CREATE TABLE KISI (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(40))",
                                "INSERT INTO KISI VALUES (1, 'Ayşe')", "INSERT INTO KISI VALUES (2, 'O''Brien')",
                                "INSERT INTO KISI VALUES (3, 'Cem')", "INSERT INTO KISI VALUES (4, 'Deniz')"})
            conn.ExecSQL(QString::fromUtf8(sql));
        query.SetConnection(&conn);
        query.SQL().SetText(QStringLiteral("SELECT ID, AD FROM KISI ORDER BY ID"));
        source.SetDataSet(&query);
        grid.SetDataSource(&source);
        grid.SetOptions(grid.Options() | vcl::dgMultiSelect);
        grid.SetF_FilterGroup(QStringLiteral("G"));
        query.Open();
        grid.Loaded();
    }
    // The rows are selected in the order given, and that order shows again in the IN list the grid
    // builds.
    void Select(std::initializer_list<int> AIds)
    {
        for (int id : AIds) {
            ASSERT_TRUE(query.Locate(QStringLiteral("ID"), Variant(id)));
            grid.SelectedRows()->SetCurrentRowSelected(true);
        }
    }
    // The IDs the statement with the condition finds.
    QList<int> Found(const QString& ACondition)
    {
        db::TADQuery found;
        found.SetConnection(&conn);
        // The condition begins with " AND", so it is joined onto "WHERE 1=1"; the IDs come back in
        // ascending order.
        found.SQL().SetText(QStringLiteral("SELECT ID FROM KISI WHERE 1=1") + ACondition + QStringLiteral(" ORDER BY ID"));
        found.Open();
        QList<int> ids;
        for (found.First(); !found.Eof(); found.Next())
            ids.append(found.FieldByName(QStringLiteral("ID"))->AsInteger());
        return ids;
    }

    QString path;
    db::TADConnection conn;
    db::TADQuery query;
    db::TDataSource source;
    TVTRXDBGrid grid;
};

TEST_P(GridDbTest, TheSelectedRowsConditionRunsInTheDatabasesStatements)
{
    // The key's origin is what the driver tells.
    const QString id = query.FieldByName(QStringLiteral("ID"))->Origin();
    const QString name = query.FieldByName(QStringLiteral("AD"))->Origin();
    ASSERT_EQ(id.toUpper(), "KISI.ID");
    grid.SetF_FieldOrigin(id);
    Select({3, 2});
    // The code is asked for with the query closed, so it comes from the selection the grid holds,
    // not from reading the rows.
    query.Close();
    const QString byId = grid.GetSelectedFilterCode(QStringLiteral("G"));
    // The list starts with -1 ('-1' for a text key) and then gives the selected keys in the order
    // they were selected; a quote inside a text is doubled, as in O''Brien.
    EXPECT_EQ(byId, QStringLiteral(" AND %1 IN (-1,3,2)").arg(id));
    EXPECT_EQ(Found(byId), QList<int>({2, 3}));

    grid.SetF_FieldOrigin(name);
    query.Open();
    Select({3, 2});
    query.Close();
    const QString byName = grid.GetSelectedFilterCode(QStringLiteral("G"));
    EXPECT_EQ(byName, QStringLiteral(" AND %1 IN ('-1','Cem','O''Brien')").arg(name));
    EXPECT_EQ(Found(byName), QList<int>({2, 3}));

    // A text that tries to end the list stays a text.
    conn.ExecSQL(QStringLiteral("INSERT INTO KISI VALUES (5, ''') OR (1=1')"));
    query.Open();
    Select({5});
    query.Close();
    EXPECT_EQ(Found(grid.GetSelectedFilterCode(QStringLiteral("G"))), QList<int>({5}));
}

TEST_P(GridDbTest, TheGridFollowsTheQuerysChanges)
{
    db::TDataSetModel* model = grid.Model();
    ASSERT_EQ(model->rowCount(), 4);
    const auto cell = [&](int row, int column) { return model->data(model->index(row, column)).toString(); };
    // RecNo counts from 1, so record 2 is model row 1.
    query.SetRecNo(2);
    query.Edit();
    query.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Burak"));
    query.Post();
    EXPECT_EQ(cell(1, 1), "Burak");
    query.Append();
    query.FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
    query.FieldByName(QStringLiteral("AD"))->SetAsString(QStringLiteral("Yeni"));
    query.Post();
    EXPECT_EQ(model->rowCount(), 5);
    // The appended record becomes the grid's current row, the fifth.
    EXPECT_EQ(grid.currentIndex().row(), 4);
    query.First();
    query.Delete();
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(cell(0, 1), "Burak");

    // Someone else's record comes with a refresh; a move by code chooses its row.
    db::TADConnection other;
    if (GetParam() == bkFirebird)
        db::test::UseFirebird(other, path);
    else
        db::test::UseSqlite(other, path);
    other.ExecSQL(QStringLiteral("INSERT INTO KISI VALUES (7, 'Başkası')"));
    other.Close();
    query.Refresh();
    EXPECT_EQ(model->rowCount(), 5);
    ASSERT_TRUE(query.Locate(QStringLiteral("AD"), Variant(QStringLiteral("Başkası"))));
    // Locate moves the grid to the found record, at model row RecNo − 1.
    EXPECT_EQ(grid.currentIndex().row(), query.RecNo() - 1);
    EXPECT_EQ(cell(query.RecNo() - 1, 0), "7");
}

INSTANTIATE_TEST_SUITE_P(Backends, GridDbTest, ::testing::Values(bkSQLite, bkFirebird),
                         [](const ::testing::TestParamInfo<TBackend>& info) {
                             // The generator gives each instance a readable name instead of the
                             // index of its parameter.
                             return info.param == bkFirebird ? "Firebird" : "SQLite";
                         });

}  // namespace
}  // namespace vt
