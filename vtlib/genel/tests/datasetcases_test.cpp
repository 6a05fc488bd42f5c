// The shared cursor and search cases over the temporary data set: persistent fields over a kept
// SQLite table that holds the case rows.
#include "tests/support/datasetcases.h"

#include "vtlib/genel/vttempdata.h"

#include "platform/db/fieldclasses.h"
#include "platform/rtl/stringlist.h"

#include <QFile>

#include <atomic>

namespace vt::test {
namespace {

template <class F>
void AddField(db::TDataSet& dataSet, const QString& name, int size = 0)
{
    auto field = std::make_unique<F>();
    field->SetFieldName(name);
    if (size > 0)
        field->SetSize(size);
    dataSet.AddField(std::move(field));
}

std::unique_ptr<TCaseDataSet> TempData()
{
    // A copy of the case database per data set: the file is the data set's own.
    static std::atomic<int> copies = 0;
    const QString file = CaseFolder() + QStringLiteral("/temp%1.vtdb").arg(++copies);
    EXPECT_TRUE(QFile::copy(CaseSqliteDatabase(), file));
    auto data = std::make_unique<TCaseDataSet>();
    auto table = std::make_unique<TVtTempData>();
    table->SetDatabaseName(file);
    table->SetDatabaseDelete(false);
    table->SetTableName(QStringLiteral("PEOPLE"));
    table->SetTableDelete(false);
    TStringList select;
    select.SetText(CaseSelect());
    table->SetVT_SQL(&select);
    AddField<db::TIntegerField>(*table, QStringLiteral("ID"));
    AddField<db::TStringField>(*table, QStringLiteral("NAME"), 30);
    AddField<db::TStringField>(*table, QStringLiteral("CITY"), 20);
    AddField<db::TIntegerField>(*table, QStringLiteral("SCORE"));
    table->Open();
    data->DataSet = std::move(table);
    return data;
}

const TDataSetClass Classes[] = {
    {"TVtTempData", TempData},
};

INSTANTIATE_TEST_SUITE_P(Classes, DataSetCases, ::testing::ValuesIn(Classes), DataSetClassName);

}  // namespace
}  // namespace vt::test
