// The shared cursor and search cases over every data-set class of this layer: the base class over
// a result, the memory tables, the AnyDAC query on SQLite, embedded Firebird and the recording
// connection, and the IBX query.
#include "platform/db/adquery.h"
#include "platform/db/ibquery.h"
#include "platform/db/memtable.h"
#include "platform/db/recordingconnection.h"
#include "platform/db/tests/dbtestdata.h"
#include "tests/support/datasetcases.h"

namespace vt::test {
namespace {

template <typename Table>
std::unique_ptr<TCaseDataSet> MemoryTable()
{
    auto data = std::make_unique<TCaseDataSet>();
    auto table = std::make_unique<Table>();
    FillCaseMemoryTable(*table);
    data->DataSet = std::move(table);
    return data;
}

// The rows as a result with the key marked, as a driver describes them.
db::TDbResult CaseResult()
{
    db::TDbResult r;
    r.Columns = {db::TDbColumn{QStringLiteral("ID"), QStringLiteral("PEOPLE.ID"), db::ftInteger, 0, 0, 0, true, true},
                 db::TDbColumn{QStringLiteral("NAME"), QStringLiteral("PEOPLE.NAME"), db::ftWideString, 30},
                 db::TDbColumn{QStringLiteral("CITY"), QStringLiteral("PEOPLE.CITY"), db::ftWideString, 20},
                 db::TDbColumn{QStringLiteral("SCORE"), QStringLiteral("PEOPLE.SCORE"), db::ftInteger}};
    r.Rows = CaseRows();
    return r;
}

std::unique_ptr<TCaseDataSet> BaseDataSet()
{
    auto data = std::make_unique<TCaseDataSet>();
    auto ds = std::make_unique<db::test::TScriptedDataSet>();
    ds->Result = CaseResult();
    ds->Open();
    data->DataSet = std::move(ds);
    return data;
}

std::unique_ptr<TCaseDataSet> AdQuery(const std::function<std::shared_ptr<db::TADConnection>()>& connect)
{
    auto data = std::make_unique<TCaseDataSet>();
    std::shared_ptr<db::TADConnection> connection = connect();
    auto query = std::make_unique<db::TADQuery>();
    query->SetConnection(connection.get());
    query->SQL().SetText(CaseSelect());
    query->Open();
    data->Keep.push_back(connection);
    data->DataSet = std::move(query);
    return data;
}

const TDataSetClass Classes[] = {
    {"TDataSet", BaseDataSet},
    {"TMemTable", MemoryTable<db::TMemTable>},
    {"TADMemTable", MemoryTable<db::TADMemTable>},
    {"TJvMemoryData", MemoryTable<db::TJvMemoryData>},
    {"TADQuery_SQLite", [] {
         return AdQuery([] {
             CaseSqliteDatabase();
             auto c = std::make_shared<db::TADConnection>();
             UseCaseSqlite(*c);
             return c;
         });
     }},
    {"TADQuery_Firebird", [] {
         return AdQuery([] {
             CaseFirebirdDatabase();
             auto c = std::make_shared<db::TADConnection>();
             UseCaseFirebird(*c);
             return c;
         });
     }},
    {"TADQuery_Recording", [] {
         return AdQuery([] {
             auto c = std::make_shared<db::TRecordingConnection>();
             c->Recording().AnswerMatch(QStringLiteral("^SELECT ID, NAME, CITY, SCORE FROM PEOPLE"), CaseResult());
             return c;
         });
     }},
    {"TIBQuery", CaseIbQuery<db::TIBQuery>},
};

INSTANTIATE_TEST_SUITE_P(Classes, DataSetCases, ::testing::ValuesIn(Classes), DataSetClassName);

}  // namespace
}  // namespace vt::test
