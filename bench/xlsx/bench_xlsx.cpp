// XLSX export speed and memory: our streaming writer against libxlsxwriter in constant-memory
// mode, the same rows in the same run. Ten columns per row: texts from a pool of 2,000 (a third
// of the cells), whole and decimal numbers, dates, and four styles. Each writer runs in a fresh
// process of this program, which reports its own peak resident memory when the file is closed
// (VmHWM of /proc/self/status, counted from the program's start) and what writing added to the
// memory it held before (mostly the pages of its libraries, the same for every writer): the
// system's account of a finished child (wait4's ru_maxrss) would also hold the peak of the parent
// it was forked from, and the pages its libraries touch as the program ends. The parent reports
// cells per second, file size and each writer's two figures. Run by hand on a Release build:
//   bench_xlsx [rows, default 1000000] [folder, default TMPDIR]
#include "bench/support/procstatus.h"
#include "vtlib/vtrapor/xlsxwriter.h"

#include "platform/rtl/datetime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <xlsxwriter.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Columns = 10;
constexpr int PoolSize = 2000;

QStringList TextPool()
{
    static const char16_t* const first[] = {u"Ahmet", u"Ay\u015Fe", u"Mehmet", u"Fatma", u"\u00D6zg\u00FCr",
                                           u"\u015Eule", u"\u0130brahim", u"\u00C7a\u011Flar"};
    static const char16_t* const last[] = {u"Y\u0131lmaz", u"Kaya", u"Demir", u"\u015Eahin", u"\u00C7elik",
                                          u"Y\u0131ld\u0131z", u"\u00D6zt\u00FCrk", u"Ayd\u0131n"};
    QStringList pool;
    for (int i = 0; i < PoolSize; ++i)
        pool.append(QString::fromUtf16(first[i % 8]) + u' ' + QString::fromUtf16(last[(i / 8) % 8]) +
                    QStringLiteral(" %1").arg(i));
    return pool;
}

// The value of a cell, the same for both writers.
struct TRowSource {
    QStringList Pool = TextPool();
    std::vector<std::string> PoolUtf8;
    TRowSource()
    {
        for (const QString& s : Pool)
            PoolUtf8.push_back(s.toStdString());
    }
    static int Text(int row, int col) { return (row * 7 + col * 13) % PoolSize; }
    static double Whole(int row) { return row; }
    static double Amount(int row, int col) { return (row % 100000) * 1.37 + col; }
    static double Day(int row) { return 40000 + row % 3650; }
};

void WriteOurs(const QString& AFile, int ARows, int ALevel)
{
    const TRowSource src;
    auto w = CreateXlsxWriter(AFile);
    w->SheetName(QStringLiteral("Veri")).FreezeRows(1).AutoFitColumns(true).CompressionLevel(ALevel);
    TXlsxStyle head;
    head.Bold = true;
    head.FillColor = vcl::clBtnFace;
    TXlsxStyle plain;
    TXlsxStyle money;
    money.NumFmt = QStringLiteral("#,##0.00");
    money.HAlign = xhaRight;
    TXlsxStyle date;
    date.NumFmt = QStringLiteral("dd.mm.yyyy");
    w->BeginRow();
    for (int c = 0; c < Columns; ++c)
        w->WriteText(c, QStringLiteral("Kolon %1").arg(c), head);
    for (int r = 1; r < ARows; ++r) {
        w->BeginRow();
        w->WriteText(0, src.Pool[TRowSource::Text(r, 0)], plain);
        w->WriteNumber(1, TRowSource::Whole(r), plain);
        w->WriteNumber(2, TRowSource::Amount(r, 2), money);
        w->WriteDateTime(3, TRowSource::Day(r), date);
        w->WriteText(4, src.Pool[TRowSource::Text(r, 4)], plain);
        w->WriteNumber(5, TRowSource::Amount(r, 5), plain);
        w->WriteNumber(6, TRowSource::Amount(r, 6), money);
        w->WriteText(7, src.Pool[TRowSource::Text(r, 7)], plain);
        w->WriteDateTime(8, TRowSource::Day(r) + 0.5, date);
        w->WriteNumber(9, TRowSource::Whole(r) * 3, plain);
    }
    w->Close();
}

void WriteLibxlsxwriter(const QString& AFile, int ARows)
{
    const TRowSource src;
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    const QByteArray path = AFile.toUtf8();
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Veri");
    worksheet_freeze_panes(sheet, 1, 0);
    lxw_format* head = workbook_add_format(book);
    format_set_bold(head);
    format_set_bg_color(head, 0xF0F0F0);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    format_set_align(money, LXW_ALIGN_RIGHT);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    for (int c = 0; c < Columns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), ("Kolon " + std::to_string(c)).c_str(), head);
    for (int r = 1; r < ARows; ++r) {
        const lxw_row_t row = lxw_row_t(r);
        worksheet_write_string(sheet, row, 0, src.PoolUtf8[TRowSource::Text(r, 0)].c_str(), nullptr);
        worksheet_write_number(sheet, row, 1, TRowSource::Whole(r), nullptr);
        worksheet_write_number(sheet, row, 2, TRowSource::Amount(r, 2), money);
        worksheet_write_number(sheet, row, 3, TRowSource::Day(r), date);
        worksheet_write_string(sheet, row, 4, src.PoolUtf8[TRowSource::Text(r, 4)].c_str(), nullptr);
        worksheet_write_number(sheet, row, 5, TRowSource::Amount(r, 5), nullptr);
        worksheet_write_number(sheet, row, 6, TRowSource::Amount(r, 6), money);
        worksheet_write_string(sheet, row, 7, src.PoolUtf8[TRowSource::Text(r, 7)].c_str(), nullptr);
        worksheet_write_number(sheet, row, 8, TRowSource::Day(r) + 0.5, date);
        worksheet_write_number(sheet, row, 9, TRowSource::Whole(r) * 3, nullptr);
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        std::_Exit(2);
}

struct TResult {
    double Seconds = 0;
    long PeakKb = 0;
    long AddedKb = 0;
    qint64 Size = 0;
    bool Ok = false;
};

// The option that makes this program a writer's child process: --write WRITER FILE ROWS.
constexpr char WriteOption[] = "--write";

// Runs the writer AWriter in a fresh process of this program: the time from outside, the peak as
// the child reports it on its standard output ("peak KB ADDED_KB").
TResult Measure(const char* ASelf, const char* AWriter, const QString& AFile, int ARows)
{
    TResult result;
    std::fflush(nullptr);
    const QByteArray file = AFile.toLocal8Bit();
    const std::string rows = std::to_string(ARows);
    int out[2];
    if (pipe(out) != 0)
        return result;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl("/proc/self/exe", ASelf, WriteOption, AWriter, file.constData(), rows.c_str(), nullptr);
        std::_Exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const size_t at = text.find("peak ");
    if (at != std::string::npos) {
        char* end = nullptr;
        result.PeakKb = std::strtol(text.c_str() + at + 5, &end, 10);
        result.AddedKb = std::strtol(end, nullptr, 10);
    }
    result.Size = QFileInfo(AFile).size();
    result.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && result.PeakKb > 0;
    return result;
}

// The child's side: writes the file with the writer named and ends.
int WriteChild(const char* AWriter, const QString& AFile, int ARows)
{
    const std::string writer = AWriter;
    const qint64 before = bench::ProcStatusKb("VmRSS");
    if (writer == "ours1")
        WriteOurs(AFile, ARows, 1);
    else if (writer == "ours6")
        WriteOurs(AFile, ARows, 6);
    else if (writer == "lxw")
        WriteLibxlsxwriter(AFile, ARows);
    else
        return 2;
    const qint64 peak = bench::ProcStatusKb("VmHWM");
    std::printf("peak %lld %lld\n", static_cast<long long>(peak), static_cast<long long>(peak - before));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == WriteOption)
        return WriteChild(argv[2], QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QDir::tempPath();
    const double cells = double(rows) * Columns;
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("%d rows x %d columns (%.0f cells), load average %.2f %.2f %.2f, %ld cores\n", rows, Columns, cells,
                load[0], load[1], load[2], sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-34s %10s %14s %12s %12s %12s\n", "writer", "seconds", "cells/s", "file MB", "peak MB",
                "added MB");

    struct TRun {
        const char* name;
        const char* writer;
        QString file;
    };
    const std::vector<TRun> runs = {
        {"ours (deflate level 1, default)", "ours1", folder + "/bench_ours.xlsx"},
        {"libxlsxwriter (constant memory)", "lxw", folder + "/bench_lxw.xlsx"},
        {"ours (deflate level 6)", "ours6", folder + "/bench_ours6.xlsx"},
    };
    int failures = 0;
    for (const TRun& run : runs) {
        const TResult r = Measure(argv[0], run.writer, run.file, rows);
        if (!r.Ok) {
            std::printf("%-34s failed\n", run.name);
            ++failures;
            continue;
        }
        std::printf("%-34s %10.2f %14.0f %12.1f %12.1f %12.1f\n", run.name, r.Seconds, cells / r.Seconds,
                    r.Size / 1e6, r.PeakKb / 1024.0, r.AddedKb / 1024.0);
        QFile::remove(run.file);
    }
    return failures == 0 ? 0 : 1;
}
