// vt_pewriter: writes a small Windows executable with a chosen version resource, for trying the
// installer against "installed" programs by hand.
//
//   vt_pewriter --out f.exe [--set Name=Value]... [--lang 041F04E6] [--pe32plus]
//               [--named] [--no-version] [--no-resources]
#include "tests/support/pewriter.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace {

int Usage(const QString& message)
{
    std::fprintf(stderr,
                 "vt_pewriter: %s\n"
                 "usage: vt_pewriter --out f.exe [--set Name=Value]... [--lang 041F04E6]\n"
                 "                   [--pe32plus] [--named] [--no-version] [--no-resources]\n",
                 qPrintable(message));
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QString out;
    vt::test::TVersionStrings strings;
    vt::test::TPeOptions options;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--pe32plus") {
            options.Pe32Plus = true;
        } else if (arg == u"--named") {
            options.NamedVersion = true;
        } else if (arg == u"--no-version") {
            options.WithVersion = false;
        } else if (arg == u"--no-resources") {
            options.WithResources = false;
        } else if (arg == u"--out" || arg == u"--set" || arg == u"--lang") {
            if (i + 1 >= argc)
                return Usage(QStringLiteral("missing value after ") + arg);
            const QString value = QString::fromLocal8Bit(argv[++i]);
            if (arg == u"--out") {
                out = value;
            } else if (arg == u"--lang") {
                options.Language = value;
            } else {
                const qsizetype eq = value.indexOf(u'=');
                if (eq <= 0)
                    return Usage(QStringLiteral("--set needs Name=Value, got ") + value);
                strings.append({value.left(eq), value.mid(eq + 1)});
            }
        } else {
            return Usage(QStringLiteral("unknown option ") + arg);
        }
    }
    if (out.isEmpty())
        return Usage(QStringLiteral("--out is required"));
    if (options.Language.size() != 8)
        return Usage(QStringLiteral("--lang needs 8 hex digits"));
    try {
        if (!vt::test::WritePeWithVersion(out, strings, options)) {
            std::fprintf(stderr, "vt_pewriter: cannot write %s\n", qPrintable(out));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vt_pewriter: %s\n", e.what());
        return 1;
    }
    return 0;
}
