// The shared cursor and search cases over the runtime core's data-set classes: the memory data,
// the AnyDAC query on SQLite and embedded Firebird, and the IBX query.
#include "platform/db/ibx.h"
#include "tests/support/datasetcases.h"
#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"
#include "vtlib/core/data/vtmemorydata.h"

namespace vt::test {
namespace {

std::unique_ptr<TCaseDataSet> VtMemoryData()
{
    auto data = std::make_unique<TCaseDataSet>();
    auto table = std::make_unique<TVtMemoryData>();
    FillCaseMemoryTable(*table);
    data->DataSet = std::move(table);
    return data;
}

std::unique_ptr<TCaseDataSet> VtAdQuery(bool firebird)
{
    auto data = std::make_unique<TCaseDataSet>();
    auto connection = std::make_shared<TVtAdConnection>();
    if (firebird) {
        CaseFirebirdDatabase();
        UseCaseFirebird(*connection);
    } else {
        CaseSqliteDatabase();
        UseCaseSqlite(*connection);
    }
    auto query = std::make_unique<TVtAdQuery>();
    query->SetConnection(connection.get());
    query->SQL().SetText(CaseSelect());
    query->Open();
    data->Keep.push_back(connection);
    data->DataSet = std::move(query);
    return data;
}

const TDataSetClass Classes[] = {
    {"TVtMemoryData", VtMemoryData},
    {"TVtAdQuery_SQLite", [] { return VtAdQuery(false); }},
    {"TVtAdQuery_Firebird", [] { return VtAdQuery(true); }},
    {"TVtIBQuery", CaseIbQuery<TVtIBQuery>},
};

INSTANTIATE_TEST_SUITE_P(Classes, DataSetCases, ::testing::ValuesIn(Classes), DataSetClassName);

}  // namespace
}  // namespace vt::test
