// The script engine against Lua 5.4 ("lua5.4", from scripts/setup) on the same algorithms: an
// integer loop, building a text, recursive calls and sorting an array, and the time to compile a
// generated 10,000-line script (Lua: loading the same program). Each figure is the best of three
// rounds; the machine's load average is printed first. Run by hand on a Release build:
//   bench_script [lua5.4 path]
#include "platform/script/compiler.h"
#include "platform/script/exec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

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

const char* const kLua = R"(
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
local src = io.open(arg[5]):read("a")
local b = math.huge
for _ = 1, 3 do
  local t = os.clock(); assert(load(src)); local d = os.clock() - t
  if d < b then b = d end
end
print(string.format("Compile %.6f 0", b))
)";

struct Kernel {
    const char* Name;
    int Arg;
};
const Kernel kKernels[] = {{"IntLoop", 20000000}, {"BuildText", 1000000}, {"Fib", 30}, {"SortArray", 300000}};

// A generated program of some 10,000 lines: 1,000 routines of ten lines each.
QString GeneratedPascal()
{
    QString s;
    for (int i = 0; i < 1000; ++i) {
        s += QStringLiteral("function F%1(A: Integer; const B: String): String;\n").arg(i);
        s += QStringLiteral("var i, n: Integer;\nbegin\n");
        s += QStringLiteral("  n := A * %1 + Length(B);\n").arg(i);
        s += QStringLiteral("  for i := 1 to 3 do\n    if Odd(i + n) then n := n + i else n := n - 1;\n");
        s += QStringLiteral("  Result := B + IntToStr(n) + 'x%1';\n").arg(i);
        s += QStringLiteral("end;\n\n");
    }
    return s + QStringLiteral("begin\nend.\n");
}

QString GeneratedLua()
{
    QString s;
    for (int i = 0; i < 1000; ++i) {
        s += QStringLiteral("function F%1(A, B)\n").arg(i);
        s += QStringLiteral("  local n\n");
        s += QStringLiteral("  n = A * %1 + #B\n").arg(i);
        s += QStringLiteral("  for i = 1, 3 do\n    if (i + n) %% 2 == 1 then n = n + i else n = n - 1 end\n  end\n").replace(
            QStringLiteral("%%"), QStringLiteral("%"));
        s += QStringLiteral("  return B .. tostring(n) .. 'x%1'\n").arg(i);
        s += QStringLiteral("end\n\n");
    }
    return s;
}

double Seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString lua = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("lua5.4");
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s", load.readAll().constData());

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
            QElapsedTimer t;
            t.start();
            result = e.RunProc(QString::fromLatin1(k.Name), {Variant(k.Arg)}).ToInt64();
            best = std::min(best, Seconds(t));
        }
        ours << best;
        results << result;
    }
    const QString big = GeneratedPascal();
    double compileBest = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        TPSPascalCompiler bc;
        QElapsedTimer t;
        t.start();
        if (!bc.Compile(big)) {
            std::printf("%s\n", qPrintable(bc.Msg(0).MessageToString()));
            return 1;
        }
        compileBest = std::min(compileBest, Seconds(t));
    }
    ours << compileBest;
    results << 0;

    // Lua in the same run.
    QTemporaryDir dir;
    QFile script(dir.filePath(QStringLiteral("kernels.lua")));
    QFile program(dir.filePath(QStringLiteral("program.lua")));
    if (!script.open(QIODevice::WriteOnly) || !program.open(QIODevice::WriteOnly))
        return 1;
    script.write(kLua);
    script.close();
    program.write(GeneratedLua().toUtf8());
    program.close();
    QStringList args{script.fileName()};
    for (const Kernel& k : kKernels)
        args << QString::number(k.Arg);
    args << program.fileName();
    QProcess p;
    p.start(lua, args);
    p.waitForFinished(-1);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

    std::printf("%-10s %10s %10s %7s  %s\n", "kernel", "script s", "lua s", "ratio", "results (script / lua)");
    const char* names[] = {"IntLoop", "BuildText", "Fib", "SortArray", "Compile"};
    for (int i = 0; i < 5; ++i) {
        const QStringList f = lines.value(i).split(u' ');
        const double theirs = f.value(1).toDouble();
        std::printf("%-10s %10.4f %10.4f %7.2f  %lld / %s\n", names[i], ours[i], theirs, theirs > 0 ? ours[i] / theirs : 0.0,
                    static_cast<long long>(results[i]), qPrintable(f.value(2)));
    }
    if (lines.size() < 5)
        std::printf("lua5.4 gave no figures: %s\n", qPrintable(QString::fromUtf8(p.readAllStandardError())));
    return 0;
}
