// Memory of the in-memory INI file and of the grid's layout reader. Run by hand on a Release build:
//   QT_QPA_PLATFORM=offscreen bench_inifile [megabytes]        (40 MB by default)
// Writes a grid layout of that size (one section of twelve keys per field, as the grid saves
// them), then reads it in a fresh process for each reader and reports the peak resident memory
// of that process (VmHWM) and what the read added to the memory the process had before it, both
// as multiples of the file's size. Target: at most 4 times the file's size added.
//   ini   TMemIniFile over the file, its section names read
//   grid  LoadVtGridLayout into a grid of 30 columns whose fields the layout holds
#include "bench/support/procstatus.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/stringlist.h"
#include "platform/vcl/column.h"
#include "vtlib/controls/vtgridlayout.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace vt;

namespace {

void WriteLayout(const QString& AFile, qint64 ABytes)
{
    QFile file(AFile);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(AFile));
    file.write("\xEF\xBB\xBF");
    QByteArray chunk;
    for (int i = 0; file.size() + chunk.size() < ABytes; ++i) {
        chunk += QStringLiteral("[FIELD%1]\r\nINDEX=%2\r\nCOLOR=clWindow\r\nVISIBLE=1\r\nWIDTH=%3\r\n"
                                "FONT_NAME=Tahoma\r\nFONT_COLOR=clWindowText\r\nFONT_SIZE=8\r\nFONT_BOLD=0\r\n"
                                "FONT_ITALIC=0\r\nFONT_UNDERLINE=0\r\nFONT_STRIKEOUT=0\r\n\r\n")
                     .arg(i)
                     .arg(i % 30)
                     .arg(60 + i % 100)
                     .toUtf8();
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk + "[SELFGRID]\r\nFIXEDCOLS=1\r\nROWSHEIGHT=18\r\n\r\n");
}

// One reader in this process: prints "<baseline kB> <peak kB> <ms>".
int Child(const QString& AMode, const QString& AFile)
{
    TVTRXDBGrid* grid = nullptr;
    if (AMode == u"grid") {
        grid = new TVTRXDBGrid(nullptr);
        for (int i = 0; i < 30; ++i)
            grid->Columns()->Add()->SetFieldName(QStringLiteral("FIELD%1").arg(i * 997));
    }
    const qint64 baseline = bench::ProcStatusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    if (grid) {
        LoadVtGridLayout(*grid, AFile);
        found = grid->Columns()->Items(0)->Width();
    } else {
        const TMemIniFile ini(AFile);
        TStringList sections;
        ini.ReadSections(sections);
        found = sections.Count();
    }
    const qint64 ms = timer.elapsed();
    std::printf("%lld %lld %lld %d\n", baseline, bench::ProcStatusKb("VmHWM"), ms, found);
    delete grid;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == u"--child")
        return Child(args.at(2), args.at(3));

    const qint64 megabytes = args.size() > 1 ? args.at(1).toLongLong() : 40;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("TForm_Grid1.agr"));
    WriteLayout(file, megabytes * 1024 * 1024);
    const double size = double(QFile(file).size());
    std::printf("layout: %.1f MB\n", size / 1048576.0);
    for (const char* mode : {"ini", "grid"}) {
        QProcess child;
        child.start(app.applicationFilePath(), {QStringLiteral("--child"), QString::fromLatin1(mode), file});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::printf("%-5s failed: %s\n", mode, child.readAllStandardError().constData());
            continue;
        }
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        const double baseline = out.value(0).toDouble() * 1024;
        const double peak = out.value(1).toDouble() * 1024;
        std::printf("%-5s peak %7.1f MB (%.2fx the file), added %7.1f MB (%.2fx the file), %s ms\n", mode,
                    peak / 1048576.0, peak / size, (peak - baseline) / 1048576.0, (peak - baseline) / size,
                    out.value(2).constData());
    }
    return 0;
}
