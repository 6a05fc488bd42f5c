// Rows appended and posted per second into TVtTempData, against a bare QSqlQuery insert with a
// commit per row into a SQLite file of the same kind, in one run; then the memory-data text of a
// large memory data set written (JvMemorySaveToFile) and read back (JvMemoryLoadFromFile). Run by
// hand on a Release build:
//   bench_tempdata [rows [memory-rows]]   (1,000 rows per round, 5 rounds of each path taken in
//                                         turn, medians; 100,000 memory rows)
// Both paths write the same four columns into a table with an AUTOINCREMENT key, each row in a
// transaction of its own, on files in one temporary folder; the target is at least half the bare
// rate. Each commit waits for the disk, so the figures follow the disk as much as the code.
#include "vtlib/core/data/vtmemorydata.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vttempdata.h"

#include "platform/db/fieldclasses.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/variant.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 5;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Seconds(const std::function<void()>& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QString Adi(int i)
{
    return QStringLiteral("Ürün %1").arg(i);
}

[[noreturn]] void Fail(const QSqlError& e)
{
    throw Exception(e.text());
}

// The bare path: one prepared insert, each row in a transaction committed at once.
double Bare(const QString& AFile, int ARows)
{
    double seconds = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(AFile);
        if (!db.open())
            Fail(db.lastError());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE T (KOD INTEGER  NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                   "ADI VARCHAR(30), TUTAR FLOAT, TARIH DATETIME)")))
            Fail(q.lastError());
        if (!q.prepare(QStringLiteral("INSERT INTO T (ADI, TUTAR, TARIH) VALUES (?, ?, ?)")))
            Fail(q.lastError());
        seconds = Seconds([&] {
            for (int i = 0; i < ARows; ++i) {
                db.transaction();
                q.addBindValue(Adi(i));
                q.addBindValue(i * 1.25);
                q.addBindValue(QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime(12, 0)));
                if (!q.exec())
                    Fail(q.lastError());
                if (!db.commit())
                    Fail(db.lastError());
            }
        });
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return seconds;
}

// The same rows appended and posted into a temporary data set.
double Temp(const QString& AFile, int ARows)
{
    TVtTempData data;
    data.SetDatabaseName(AFile);
    for (auto [name, cls, size] : {std::tuple{"KOD", &db::TIntegerField::ClassInfo, 0},
                                   std::tuple{"ADI", &db::TStringField::ClassInfo, 30},
                                   std::tuple{"TUTAR", &db::TFloatField::ClassInfo, 0},
                                   std::tuple{"TARIH", &db::TDateTimeField::ClassInfo, 0}}) {
        std::unique_ptr<db::TField> field = db::CreateField(cls);
        field->SetFieldName(QLatin1String(name));
        if (size > 0)
            field->SetSize(size);
        data.AddField(std::move(field));
    }
    data.Open();
    db::TField* adi = data.FieldByName(QStringLiteral("ADI"));
    db::TField* tutar = data.FieldByName(QStringLiteral("TUTAR"));
    db::TField* tarih = data.FieldByName(QStringLiteral("TARIH"));
    const double seconds = Seconds([&] {
        for (int i = 0; i < ARows; ++i) {
            data.Append();
            adi->SetAsString(Adi(i));
            tutar->SetAsFloat(i * 1.25);
            tarih->SetAsDateTime(45292.5 + i % 365);
            data.Post();
        }
    });
    if (data.RecordCount() != ARows)
        throw Exception(QStringLiteral("%1 rows posted, %2 held").arg(ARows).arg(data.RecordCount()));
    return seconds;
}

void MemoryFields(db::TDataSet& ADs)
{
    for (auto [name, cls, size] : {std::tuple{"KOD", &db::TIntegerField::ClassInfo, 0},
                                   std::tuple{"ADI", &db::TStringField::ClassInfo, 30},
                                   std::tuple{"TUTAR", &db::TFloatField::ClassInfo, 0},
                                   std::tuple{"TARIH", &db::TDateTimeField::ClassInfo, 0},
                                   std::tuple{"AKTIF", &db::TBooleanField::ClassInfo, 0},
                                   std::tuple{"NOTLAR", &db::TStringField::ClassInfo, 60}}) {
        std::unique_ptr<db::TField> field = db::CreateField(cls);
        field->SetFieldName(QLatin1String(name));
        if (size > 0)
            field->SetSize(size);
        ADs.AddField(std::move(field));
    }
}

int Run(int argc, char** argv)
{
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int memoryRows = argc > 2 ? std::max(1, atoi(argv[2])) : 100000;
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_tempdata-XXXXXX"));
    if (!dir.isValid())
        throw Exception(QStringLiteral("no temporary folder"));

    std::vector<double> bare, temp;
    for (int round = 0; round < Rounds; ++round) {
        bare.push_back(rows / Bare(dir.filePath(QStringLiteral("bare%1.vtdb").arg(round)), rows));
        temp.push_back(rows / Temp(dir.filePath(QStringLiteral("temp%1.vtdb").arg(round)), rows));
    }
    const double bareRate = Median(bare);
    const double tempRate = Median(temp);
    std::printf("rows posted per second (%d rows, median of %d rounds, a commit per row)\n", rows, Rounds);
    std::printf("  bare QSqlQuery insert  %10.0f\n", bareRate);
    std::printf("  TVtTempData post       %10.0f   %.2f of the bare rate (target 0.50): %s\n", tempRate,
                tempRate / bareRate, tempRate >= bareRate / 2 ? "met" : "NOT MET");

    TVtGenelCmp genel;
    TVtMemoryData source;
    MemoryFields(source);
    source.CreateDataSet();
    for (int i = 0; i < memoryRows; ++i)
        source.AppendRecord({Variant(i + 1), Variant(Adi(i)), Variant(i * 1.25), Variant::FromDate(45292.5 + i % 365),
                             Variant(i % 2 == 0), Variant(QStringLiteral("satır %1\r\nikinci satır & son").arg(i))});
    const QString file = dir.filePath(QStringLiteral("memory.txt"));
    QString text;
    const double save = Seconds([&] { text = genel.JvMemorySaveToFile(&source, file, true); });
    TVtMemoryData back;
    MemoryFields(back);
    const double load = Seconds([&] { genel.JvMemoryLoadFromFile(&back, file, QString(), true); });
    if (back.RecordCount() != memoryRows)
        throw Exception(QStringLiteral("%1 rows written, %2 read").arg(memoryRows).arg(back.RecordCount()));
    std::printf("memory-data text of %d rows (%lld bytes)\n", memoryRows, QFileInfo(file).size());
    std::printf("  JvMemorySaveToFile     %8.2f s   %10.0f rows/s\n", save, memoryRows / save);
    std::printf("  JvMemoryLoadFromFile   %8.2f s   %10.0f rows/s\n", load, memoryRows / load);
    return tempRate >= bareRate / 2 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_tempdata: %s\n", ExceptionMessage(e).toLocal8Bit().constData());
        return 2;
    }
}
