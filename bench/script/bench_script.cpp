// The script engine against Lua 5.4 ("lua5.4", from scripts/setup) on the same algorithms: an
// integer loop, building a text, recursive calls and sorting an array; and the cost of compiling
// a generated 5 MB script of 23,000 routines (Lua: loading the same program).
//
// Both sides are timed by the CPU time of their own process (Lua's os.clock), never one by wall
// clock and the other by CPU. A kernel's figure is the best of three rounds in one process. The
// compile is measured in fresh processes, one compile each, because the first compile of a
// process is what a user waits for: its CPU time and the whole process's peak resident memory.
// Each child reports its own peak (VmHWM of /proc/self/status as it ends): the system's account
// of a finished child (wait4's ru_maxrss) also holds the peak of the memory it was started from,
// which for a fork or posix_spawn is this parent's. Our process and Lua's take turns, and the
// median of the rounds is printed. The warm figure is the third compile in one process.
// The machine's load average is printed first and last. Run by hand on a Release build:
//   bench_script [lua5.4 path] [rounds]
// The child form, used by the benchmark itself:
//   bench_script --compile FILE COUNT   compiles FILE COUNT times, printing each compile's CPU seconds
//                                       and last "peak KB", the process's peak resident memory
#include "bench/support/procstatus.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"

#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

using namespace vt;
using namespace vt::script;

namespace {

constexpr int Rounds = 3;

const char* const kPascal = R"(
function IntLoop(N: Integer): Integer;
var i, x: Integer;
begin
  x := 0;
  for i := 1 to N do
    x := (x + i * 3) mod 1000003;
  Result := x;
end;

function BuildText(N: Integer): Integer;
var i: Integer; s: String;
begin
  s := '';
  for i := 1 to N do
    s := s + IntToStr(i) + ',';
  Result := Length(s);
end;

function Fib(N: Integer): Integer;
begin
  if N < 2 then Result := N else Result := Fib(N - 1) + Fib(N - 2);
end;

var A: array of Integer;

procedure QuickSort(Lo, Hi: Integer);
var i, j, p, t: Integer;
begin
  i := Lo; j := Hi; p := A[(Lo + Hi) div 2];
  repeat
    while A[i] < p do Inc(i);
    while A[j] > p do Dec(j);
    if i <= j then begin
      t := A[i]; A[i] := A[j]; A[j] := t;
      Inc(i); Dec(j);
    end;
  until i > j;
  if Lo < j then QuickSort(Lo, j);
  if i < Hi then QuickSort(i, Hi);
end;

function SortArray(N: Integer): Integer;
var i, seed: Integer;
begin
  SetLength(A, N);
  seed := 12345;
  for i := 0 to N - 1 do begin
    seed := (seed * 1103515245 + 12345) and $7FFFFFFF;
    A[i] := seed mod 1000000;
  end;
  QuickSort(0, N - 1);
  Result := 1;
  for i := 1 to N - 1 do
    if A[i - 1] > A[i] then Result := 0;
end;

begin
end.
)";

const char* const kLuaKernels = R"(
local function IntLoop(n)
  local x = 0
  for i = 1, n do x = (x + i * 3) % 1000003 end
  return x
end

local function BuildText(n)
  local parts = {}
  for i = 1, n do parts[#parts + 1] = tostring(i) .. "," end
  return #table.concat(parts)
end

local function Fib(n)
  if n < 2 then return n end
  return Fib(n - 1) + Fib(n - 2)
end

local A
local function QuickSort(lo, hi)
  local i, j, p = lo, hi, A[(lo + hi) // 2]
  repeat
    while A[i] < p do i = i + 1 end
    while A[j] > p do j = j - 1 end
    if i <= j then
      A[i], A[j] = A[j], A[i]
      i = i + 1; j = j - 1
    end
  until i > j
  if lo < j then QuickSort(lo, j) end
  if i < hi then QuickSort(i, hi) end
end

local function SortArray(n)
  A = {}
  local seed = 12345
  for i = 0, n - 1 do
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    A[i] = seed % 1000000
  end
  QuickSort(0, n - 1)
  for i = 1, n - 1 do if A[i - 1] > A[i] then return 0 end end
  return 1
end

local function best(f, arg)
  local b, r = math.huge
  for _ = 1, 3 do
    local t = os.clock(); r = f(arg); local d = os.clock() - t
    if d < b then b = d end
  end
  return b, r
end

local kernels = { {"IntLoop", IntLoop}, {"BuildText", BuildText}, {"Fib", Fib}, {"SortArray", SortArray} }
for _, k in ipairs(kernels) do
  local t, r = best(k[2], tonumber(arg[_]))
  print(string.format("%s %.6f %d", k[1], t, r))
end
)";

// Loads the program arg[2] times in this process and prints each load's CPU seconds, then its peak
// resident memory.
const char* const kLuaLoad = R"(
local src = io.open(arg[1]):read("a")
local keep = {}
for i = 1, tonumber(arg[2]) do
  local t = os.clock(); keep[i] = assert(load(src)); print(string.format("%.6f", os.clock() - t))
end
print('peak ' .. io.open('/proc/self/status'):read('a'):match('VmHWM:%s*(%d+)'))
)";

struct Kernel {
    const char* Name;
    int Arg;
};
const Kernel kKernels[] = {{"IntLoop", 20000000}, {"BuildText", 1000000}, {"Fib", 30}, {"SortArray", 300000}};

constexpr int kRoutines = 23000;

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// A generated program of some 230,000 lines: 23,000 routines of ten lines each.
QByteArray GeneratedPascal()
{
    QString s;
    for (int i = 0; i < kRoutines; ++i) {
        s += QStringLiteral("function F%1(A: Integer; const B: String): String;\n").arg(i);
        s += QStringLiteral("var i, n: Integer;\nbegin\n");
        s += QStringLiteral("  n := A * %1 + Length(B);\n").arg(i);
        s += QStringLiteral("  for i := 1 to 3 do\n    if Odd(i + n) then n := n + i else n := n - 1;\n");
        s += QStringLiteral("  Result := B + IntToStr(n) + 'x%1';\n").arg(i);
        s += QStringLiteral("end;\n\n");
    }
    return (s + QStringLiteral("begin\nend.\n")).toUtf8();
}

QByteArray GeneratedLua()
{
    QString s;
    for (int i = 0; i < kRoutines; ++i) {
        s += QStringLiteral("function F%1(A, B)\n").arg(i);
        s += QStringLiteral("  local n\n");
        s += QStringLiteral("  n = A * %1 + #B\n").arg(i);
        s += QStringLiteral("  for i = 1, 3 do\n    if (i + n) % 2 == 1 then n = n + i else n = n - 1 end\n  end\n");
        s += QStringLiteral("  return B .. tostring(n) .. 'x%1'\n").arg(i);
        s += QStringLiteral("end\n\n");
    }
    return s.toUtf8();
}

// The child form: compiles the file COUNT times and prints each compile's CPU seconds.
int CompileChild(const char* file, int count)
{
    // The text as the engine takes it, read in pieces so that the file's bytes and the text are
    // not in memory at once: the peak is the compile's, over the text it compiles.
    QFile f(QString::fromLocal8Bit(file));
    if (!f.open(QIODevice::ReadOnly))
        return 2;
    QString text;
    text.reserve(qsizetype(f.size()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (!f.atEnd())
        text += utf8.decode(f.read(256 * 1024));
    f.close();
    for (int i = 0; i < count; ++i) {
        TPSPascalCompiler c;
        const double t = CpuSeconds();
        if (!c.Compile(text)) {
            std::printf("%s\n", qPrintable(c.Msg(0).MessageToString()));
            return 1;
        }
        std::printf("%.6f\n", CpuSeconds() - t);
    }
    const qint64 peak = vt::bench::ProcStatusKb("VmHWM");
    if (peak < 0)
        return 2;
    std::printf("peak %lld\n", static_cast<long long>(peak));
    return 0;
}

struct ChildRun {
    QList<double> Figures;  // the seconds it printed, one a line
    double PeakMB = 0;      // the whole process's peak resident memory, as it reported it
    bool Ok = false;
};

// Runs a command and reads what it prints: figures, one a line, and its peak memory ("peak KB").
ChildRun Run(const std::vector<std::string>& argv)
{
    ChildRun r;
    int out[2];
    if (pipe(out) != 0)
        return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    QByteArray text;
    if (rc == 0) {
        char buf[4096];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
            text.append(buf, n);
    }
    close(out[0]);
    if (rc != 0)
        return r;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return r;
    r.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    bool peak = false;
    for (const QByteArray& line : text.split('\n')) {
        bool ok = false;
        if (line.startsWith("peak ")) {
            r.PeakMB = line.mid(5).trimmed().toDouble(&peak) / 1024.0;
            continue;
        }
        const double v = line.trimmed().toDouble(&ok);
        if (ok)
            r.Figures << v;
        else if (!line.trimmed().isEmpty())
            std::printf("%s\n", line.constData());
    }
    r.Ok = r.Ok && peak;
    return r;
}

double Median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

bool WriteFile(const QString& name, const QByteArray& data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

void PrintLoad()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s", load.readAll().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--compile")
        return CompileChild(argv[2], std::atoi(argv[3]));
    const std::string lua = argc > 1 ? argv[1] : "lua5.4";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    PrintLoad();

    TPSPascalCompiler c;
    if (!c.Compile(QString::fromUtf8(kPascal))) {
        std::printf("%s\n", qPrintable(c.Msg(0).MessageToString()));
        return 1;
    }
    TPSExec e;
    if (!e.LoadData(c.GetOutput()) || !e.RunScript())
        return 1;
    QList<double> ours;
    QList<qint64> results;
    for (const Kernel& k : kKernels) {
        double best = 1e9;
        qint64 result = 0;
        for (int round = 0; round < Rounds; ++round) {
            const double t = CpuSeconds();
            result = e.RunProc(QString::fromLatin1(k.Name), {Variant(k.Arg)}).ToInt64();
            best = std::min(best, CpuSeconds() - t);
        }
        ours << best;
        results << result;
    }

    QTemporaryDir dir;
    const QString kernels = dir.filePath(QStringLiteral("kernels.lua"));
    const QString loader = dir.filePath(QStringLiteral("load.lua"));
    const QString pas = dir.filePath(QStringLiteral("program.pas"));
    const QString luaProgram = dir.filePath(QStringLiteral("program.lua"));
    const QByteArray pasText = GeneratedPascal();
    if (!WriteFile(kernels, kLuaKernels) || !WriteFile(loader, kLuaLoad) || !WriteFile(pas, pasText) ||
        !WriteFile(luaProgram, GeneratedLua()))
        return 1;

    QStringList args{kernels};
    for (const Kernel& k : kKernels)
        args << QString::number(k.Arg);
    QProcess p;
    p.start(QString::fromStdString(lua), args);
    p.waitForFinished(-1);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 4)
        std::printf("lua5.4 gave no figures: %s\n", qPrintable(QString::fromUtf8(p.readAllStandardError())));

    std::printf("%-10s %10s %10s %7s  %s\n", "kernel", "script s", "lua s", "ratio", "results (script / lua)");
    for (int i = 0; i < 4; ++i) {
        const QStringList f = lines.value(i).split(u' ');
        const double theirs = f.value(1).toDouble();
        std::printf("%-10s %10.4f %10.4f %7.2f  %lld / %s\n", kKernels[i].Name, ours[i], theirs,
                    theirs > 0 ? ours[i] / theirs : 0.0, static_cast<long long>(results[i]), qPrintable(f.value(2)));
    }

    // Fresh processes, ours and Lua's in turn.
    const std::string self = QFile::decodeName(argv[0]).toStdString();
    QList<double> firstOurs, firstLua, peakOurs, peakLua;
    for (int round = 0; round < rounds; ++round) {
        const ChildRun a = Run({self, "--compile", pas.toStdString(), "1"});
        const ChildRun b = Run({lua, loader.toStdString(), luaProgram.toStdString(), "1"});
        if (!a.Ok || !b.Ok || a.Figures.isEmpty() || b.Figures.isEmpty()) {
            std::printf("a compile failed\n");
            return 1;
        }
        firstOurs << a.Figures[0];
        firstLua << b.Figures[0];
        peakOurs << a.PeakMB;
        peakLua << b.PeakMB;
    }
    const ChildRun warmA = Run({self, "--compile", pas.toStdString(), "3"});
    const ChildRun warmB = Run({lua, loader.toStdString(), luaProgram.toStdString(), "3"});
    const double sourceMB = double(pasText.size()) / (1024.0 * 1024.0);
    std::printf("\ncompile of a %.2f MB script of %d routines (medians of %d fresh processes each)\n", sourceMB,
                kRoutines, rounds);
    std::printf("%-22s %10s %10s %7s\n", "", "script", "lua", "ratio");
    std::printf("%-22s %10.4f %10.4f %7.2f\n", "first compile, CPU s", Median(firstOurs), Median(firstLua),
                Median(firstOurs) / Median(firstLua));
    if (warmA.Figures.size() == 3 && warmB.Figures.size() == 3)
        std::printf("%-22s %10.4f %10.4f %7.2f\n", "third compile, CPU s", warmA.Figures[2], warmB.Figures[2],
                    warmA.Figures[2] / warmB.Figures[2]);
    std::printf("%-22s %10.1f %10.1f %7.2f\n", "peak memory, MB", Median(peakOurs), Median(peakLua),
                Median(peakOurs) / Median(peakLua));
    std::printf("%-22s %10.2f %10.2f\n", "peak / source size", Median(peakOurs) / sourceMB, Median(peakLua) / sourceMB);
    PrintLoad();
    return 0;
}
