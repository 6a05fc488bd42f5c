// The memory table's sort by field names.

#include "platform/db/dberror.h"
#include "platform/db/memtable.h"

#include <gtest/gtest.h>

namespace vt::db {
namespace {

// Reads one field of every record as text, a null giving an empty string, and leaves the table at
// Eof.
QStringList Column(TMemTable& ATable, const QString& AField)
{
    QStringList result;
    for (ATable.First(); !ATable.Eof(); ATable.Next())
        result.append(ATable.FieldByName(AField)->AsString());
    return result;
}

TEST(MemTableSort, SortsByFieldsWithoutRegardToCaseNullsFirst)
{
    TMemTable table;
    table.FieldDefs().Add(QStringLiteral("AD"), ftString, 10);
    table.FieldDefs().Add(QStringLiteral("N"), ftInteger);
    table.CreateDataSet();
    table.AppendRecord({Variant(QStringLiteral("b")), Variant(2)});
    table.AppendRecord({Variant(QStringLiteral("A")), Variant(9)});
    table.AppendRecord({Variant(QStringLiteral("a")), Variant(1)});
    table.AppendRecord({Variant(), Variant(5)});
    table.AppendRecord({Variant(QStringLiteral("B")), Variant(1)});

    // Rows are b2, A9, a1, null5, B1; ignoring case with the null first gives 5, 9, 1, 2, 1, A
    // before a and b before B as appended.
    table.SortOnFields(QStringLiteral("AD"));
    EXPECT_EQ(Column(table, QStringLiteral("N")), QStringList({"5", "9", "1", "2", "1"})) << "equal texts keep their order";
    // Field names match without regard to case, and N breaks ties: a1 before A9, B1 before b2.
    table.SortOnFields(QStringLiteral("ad;N"));
    EXPECT_EQ(Column(table, QStringLiteral("N")), QStringList({"5", "1", "9", "1", "2"}));
    // The third argument sorts descending.
    table.SortOnFields(QStringLiteral("N"), true, true);
    EXPECT_EQ(Column(table, QStringLiteral("N")), QStringList({"9", "5", "2", "1", "1"}));
    // With false, case counts: capitals sort before lower case.
    table.SortOnFields(QStringLiteral("AD"), false);
    EXPECT_EQ(Column(table, QStringLiteral("AD")), QStringList({"", "A", "B", "a", "b"}));
    EXPECT_THROW(table.SortOnFields(QStringLiteral("YOK")), EDatabaseError);
    table.Close();
    EXPECT_THROW(table.SortOnFields(QStringLiteral("AD")), EDatabaseError);
}

}  // namespace
}  // namespace vt::db
