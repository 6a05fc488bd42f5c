// Reading an object of n members should take time in proportion to n: each doubling of n should
// about double the time (a square law would make it four times). Also times writing a tree
// nested 50,000 levels deep. Run by hand on a Release build: bench_json [members] (20000 by
// default; that, twice and four times as many are read).
#include "platform/json/json.h"
#include "vtlib/script/json.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <functional>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

// The best of three runs, in seconds.
double Best(const std::function<void()>& run)
{
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

QByteArray LongObject(int members)
{
    QByteArray text = "{";
    for (int i = 0; i < members; ++i)
        text += (i ? ",\"member" : "\"member") + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return text + "}";
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int base = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 20000;
    double previousLib = 0, previousScript = 0;
    std::printf("%-10s %14s %8s %16s %8s\n", "members", "TJson::Parse", "ratio", "TJSON::SetCode", "ratio");
    for (int n = base; n <= 4 * base; n *= 2) {
        const QByteArray utf8 = LongObject(n);
        const QString text = QString::fromUtf8(utf8);
        const double lib = Best([&] {
            if (json::TJson::Parse(utf8).Count() != n)
                std::abort();
        });
        const double script = Best([&] {
            TJSON tree;
            tree.SetCode(text);
            if (tree.Count() != n)
                std::abort();
        });
        std::printf("%-10d %12.3f s %8.2f %14.3f s %8.2f\n", n, lib, previousLib ? lib / previousLib : 0.0, script,
                    previousScript ? script / previousScript : 0.0);
        previousLib = lib;
        previousScript = script;
    }

    const int levels = 50000;
    QString path = QStringLiteral("a");
    for (int i = 1; i < levels; ++i)
        path += QStringLiteral(".a");
    json::TJson deep;
    deep.Set(path, 1);
    const double libWrite = Best([&] {
        if (deep.ToUtf8().size() != 6 * levels + 1)
            std::abort();
    });
    TJSON tree;
    TJSON* node = &tree;
    for (int i = 0; i < levels; ++i)
        node = node->Item(QStringLiteral("a"));
    const double scriptWrite = Best([&] {
        if (tree.Code().size() != 5 * levels + 2 + levels)
            std::abort();
    });
    std::printf("writing %d levels: TJson %.3f s, TJSON %.3f s\n", levels, libWrite, scriptWrite);
    return 0;
}
