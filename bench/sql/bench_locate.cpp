// Locate, Lookup and a lookup field over a large data set. Run by hand on a Release build:
//   bench_locate [rows] [seconds]   (1,000,000 rows, at most 10 seconds per figure by default)
// A memory table holds the people: ID (integer), CODE (text, unique), NAME (text, repeating every
// 1000 rows) and CITY (one of a few texts); the same rows are read into an AnyDAC query on SQLite,
// where ID is the table's key. Keys are drawn at random (the same sequence in every run).
// The first call of a figure builds the index its search uses (when there is one to build) and
// is timed on its own ("first call"); the rate is that of the calls after it ("steady"). A figure
// whose calls take longer than the time allowed stops early and gives the time the whole number of
// calls would take at the steady rate (marked "projected").
#include "platform/db/adquery.h"
#include "platform/db/connection.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

using namespace vt;
using namespace vt::db;
using Clock = std::chrono::steady_clock;

namespace {

double Budget = 10;

QString Code(int id)
{
    return QStringLiteral("C%1").arg(id, 7, 10, QLatin1Char('0'));
}

QString Name(int id)
{
    return QStringLiteral("Kişi %1").arg(id % 1000);
}

QString City(int id)
{
    static const QString cities[] = {QStringLiteral("Ankara"), QStringLiteral("İzmir"), QStringLiteral("Bursa"),
                                     QStringLiteral("Van"), QStringLiteral("Muş")};
    return cities[id % 5];
}

// Runs call(i) for i = 0 .. count-1 or until the budget is spent; prints the time of the first
// call apart, the rate of the calls after it and the time of all count calls at that rate.
void Measure(const char* what, int count, const std::function<bool(int)>& call)
{
    auto start = Clock::now();
    int found = call(0) ? 1 : 0;
    const double first = std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    int done = 0;
    double seconds = 0;
    while (1 + done < count) {
        found += call(1 + done) ? 1 : 0;
        ++done;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (seconds > Budget)
            break;
    }
    const double rate = done > 0 && seconds > 0 ? done / seconds : 1 / first;
    const double total = first + (count - 1) / rate;
    std::printf("%-58s first call %9.4f s | steady %10.0f calls/s | %d calls in %8.3f s%s (%d found)\n", what,
                first, rate, count, total, 1 + done < count ? " projected" : "", found);
    std::fflush(stdout);
}

void FillTable(TMemTable& table, int rows)
{
    table.FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
    table.FieldDefs().Add(QStringLiteral("CODE"), ftString, 10);
    table.FieldDefs().Add(QStringLiteral("NAME"), ftString, 20);
    table.FieldDefs().Add(QStringLiteral("CITY"), ftString, 20);
    table.CreateDataSet();
    table.DisableControls();
    for (int id = 1; id <= rows; ++id)
        table.AppendRecord({id, Code(id), Name(id), City(id)});
    table.EnableControls();
    table.First();
}

void FillSqlite(TADConnection& c, int rows)
{
    c.ExecSQL(QStringLiteral("CREATE TABLE PEOPLE (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10), "
                             "NAME VARCHAR(20), CITY VARCHAR(20))"));
    c.StartTransaction();
    QSqlQuery q(QSqlDatabase::database(c.QtConnectionName()));
    q.prepare(QStringLiteral("INSERT INTO PEOPLE (ID, CODE, NAME, CITY) VALUES (?, ?, ?, ?)"));
    for (int id = 1; id <= rows; ++id) {
        q.addBindValue(id);
        q.addBindValue(Code(id));
        q.addBindValue(Name(id));
        q.addBindValue(City(id));
        q.exec();
    }
    c.Commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 1000000;
    if (argc > 2)
        Budget = std::max(1.0, atof(argv[2]));
    constexpr int Calls = 10000;
    std::printf("%d rows; %d calls each, at most %.0f s per figure\n", rows, Calls, Budget);
    std::fflush(stdout);

    std::mt19937 random(15);
    std::vector<int> keys(Calls);
    for (int& key : keys)
        key = int(random() % rows) + 1;

    TMemTable people;
    FillTable(people, rows);
    Measure("memory table, Locate by integer (ID)", Calls,
            [&](int i) { return people.Locate(QStringLiteral("ID"), keys[i]); });
    Measure("memory table, Locate by text (CODE)", Calls,
            [&](int i) { return people.Locate(QStringLiteral("CODE"), Code(keys[i])); });
    Measure("memory table, Locate by text without case (CODE)", Calls, [&](int i) {
        return people.Locate(QStringLiteral("CODE"), Code(keys[i]).toLower(), loCaseInsensitive);
    });
    Measure("memory table, Locate by partial key (CODE)", Calls, [&](int i) {
        return people.Locate(QStringLiteral("CODE"), Code(keys[i]).left(7), loPartialKey);
    });
    Measure("memory table, Locate by two fields (NAME;CITY)", Calls, [&](int i) {
        return people.Locate(QStringLiteral("NAME;CITY"), VarArrayOf({Name(keys[i]), City(keys[i])}));
    });
    Measure("memory table, Lookup by integer (ID -> NAME)", Calls, [&](int i) {
        return !people.Lookup(QStringLiteral("ID"), keys[i], QStringLiteral("NAME")).IsNull();
    });

    // A second table of as many rows whose lookup field reads the people's name.
    TMemTable orders;
    auto person = std::make_unique<TIntegerField>();
    person->SetFieldName(QStringLiteral("PERSON"));
    orders.AddField(std::move(person));
    auto name = std::make_unique<TStringField>();
    name->SetFieldName(QStringLiteral("PERSON_NAME"));
    name->SetFieldKind(fkLookup);
    name->SetLookupDataSet(&people);
    name->SetKeyFields(QStringLiteral("PERSON"));
    name->SetLookupKeyFields(QStringLiteral("ID"));
    name->SetLookupResultField(QStringLiteral("NAME"));
    orders.AddField(std::move(name));
    orders.CreateDataSet();
    // Filled without calculating: the lookups are what the walk below measures.
    orders.SetAutoCalcFields(false);
    orders.DisableControls();
    for (int i = 0; i < rows; ++i)
        orders.AppendRecord({int(random() % rows) + 1});
    orders.EnableControls();
    orders.SetAutoCalcFields(true);
    orders.First();
    TField* lookup = orders.FieldByName(QStringLiteral("PERSON_NAME"));
    Measure("lookup field, every record of a table as large (ID -> NAME)", rows, [&](int) {
        const bool found = !lookup->IsNull();
        orders.Next();
        return found;
    });

    QTemporaryDir dir;
    TADConnection c;
    c.Params().Add(QStringLiteral("DriverID=SQLite"));
    c.Params().Add(QStringLiteral("Database=") + dir.filePath(QStringLiteral("locate.db")));
    c.Open();
    FillSqlite(c, rows);
    TADQuery query;
    query.SetConnection(&c);
    query.SQL().SetText(QStringLiteral("SELECT ID, CODE, NAME, CITY FROM PEOPLE ORDER BY ID"));
    query.Open();
    Measure("SQLite query, Locate by its key (ID)", Calls,
            [&](int i) { return query.Locate(QStringLiteral("ID"), keys[i]); });
    query.SetCachedUpdates(true);
    Measure("SQLite query, Locate by its key, then Edit and Post", Calls, [&](int i) {
        if (!query.Locate(QStringLiteral("ID"), keys[i]))
            return false;
        query.Edit();
        query.FieldByName(QStringLiteral("CITY"))->SetAsString(QStringLiteral("Konya"));
        query.Post();
        return true;
    });
    query.CancelUpdates();
    return 0;
}
