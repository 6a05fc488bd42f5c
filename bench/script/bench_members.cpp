// What a script pays for reading a host object's members through the script host: a form's
// Components[i] and ComponentCount, a published property of the form and of an edit, and a
// TList's Items[i], on a form that owns 306 components. Counted in machine instructions under
// callgrind, which neither the machine's load nor its clock changes.
//
// The benchmark starts itself under "valgrind --tool=callgrind" with collection off; the child
// compiles one script, runs each read loop once to warm it, then runs it again with collection on
// and dumps the count. A read's cost is its loop's count less the count of the same loop without
// the read (the loop's index arithmetic and the assignment of an Integer), over the reads. Run by
// hand on a Release or RelWithDebInfo build:
//   QT_QPA_PLATFORM=offscreen bench_members [reads]            (2,000 reads a loop by default)
// The child form, used by the benchmark itself:
//   bench_members --child READS                                 (under callgrind)
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/script/vtpascalscript.h"

#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/vcl/list.h"
#include "platform/vcl/spanel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define VT_HAVE_CALLGRIND 1
#endif

using namespace vt;

namespace {

constexpr int kEdits = 300;
constexpr int kPanels = 6;
constexpr int kDefaultReads = 2000;

struct TMemberLoop {
    // The dump's name and the script procedure.
    const char* Name;
    // What the loop's body reads, into the variable of its type (J: Integer, S: string, C: TObject).
    const char* Body;
};

// The first is the loop without a read.
const TMemberLoop kLoops[] = {
    {"Loop", "J := I mod N"},
    {"ComponentsIndex", "C := Frm.Components[I mod N]"},
    {"ComponentCount", "J := Frm.ComponentCount + I mod N"},
    {"FormCaption", "S := Frm.Caption; J := I mod N"},
    {"EditText", "S := Edit1.Text; J := I mod N"},
    {"ListItems", "C := L.Items[I mod L.Count]; J := I mod N"},
};

QString Script(int AReads)
{
    QString text;
    for (const TMemberLoop& l : kLoops)
        text += QStringLiteral("procedure %1;\nvar I, J, N: Integer; S: string; C: TObject;\nbegin\n  N := Frm.ComponentCount;\n"
                               "  for I := 0 to %2 do\n    begin %3; end;\nend;\n")
                    .arg(QString::fromLatin1(l.Name))
                    .arg(AReads - 1)
                    .arg(QString::fromLatin1(l.Body));
    return text + QStringLiteral("begin\nend.\n");
}

int RunChild(int AReads)
{
#ifdef VT_HAVE_CALLGRIND
    QTemporaryDir scratch;
    QDir().mkpath(scratch.filePath(QStringLiteral("VELTROSA/Tamrix9")));
    SetProgramExeFile(scratch.filePath(QStringLiteral("VELTROSA/Tamrix9/program")));
    TVtGenelCmp genel;

    vcl::TForm form;
    form.setObjectName(QStringLiteral("Frm"));
    QLineEdit* first = nullptr;
    for (int i = 0; i < kPanels; ++i) {
        auto* panel = new vcl::TsPanel(&form);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        vcl::SetOwner(panel, &form);
    }
    for (int i = 0; i < kEdits; ++i) {
        auto* edit = new QLineEdit(&form);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edit->setText(QStringLiteral("metin %1").arg(i));
        vcl::SetOwner(edit, &form);
        if (!first)
            first = edit;
    }
    vcl::TList list;
    for (int i = 0; i < 10; ++i)
        list.Add(rtti::TObjectRef::Of(vcl::ComponentAt(&form, i)));

    TVtPascalScript host;
    host.SetComponent(&genel, nullptr);
    host.SetRegisterAllClass(true);
    host.AddVariableObject(QStringLiteral("Frm"), QStringLiteral("TForm"), rtti::TObjectRef::Of(&form));
    host.AddVariableObject(QStringLiteral("Edit1"), QStringLiteral("TEdit"), rtti::TObjectRef::Of(first));
    host.AddVariableObject(QStringLiteral("L"), QStringLiteral("TList"), rtti::TObjectRef::Of(&list));
    const TCompileResult compiled = host.Compile(Script(AReads));
    if (!compiled.Compile) {
        std::fprintf(stderr, "compile: %s\n", qPrintable(compiled.HataMsg));
        return 2;
    }
    for (const TMemberLoop& l : kLoops) {
        const QString name = QString::fromLatin1(l.Name);
        host.ExecEvent(rtti::TObjectRef(), name, {});
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        host.ExecEvent(rtti::TObjectRef(), name, {});
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(l.Name);
    }
    return 0;
#else
    Q_UNUSED(AReads);
    std::fprintf(stderr, "built without valgrind/callgrind.h: nothing to count\n");
    return 2;
#endif
}

// The instructions of each dump, by the name it was dumped at.
std::map<QString, qint64> ReadDumps(const QString& ADir)
{
    std::map<QString, qint64> counts;
    static const QRegularExpression trigger(QStringLiteral("^desc: Trigger: Client Request: (\\S+)"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression totals(QStringLiteral("^(?:totals|summary): (\\d+)"), QRegularExpression::MultilineOption);
    for (const QString& file : QDir(ADir).entryList({QStringLiteral("cg.out*")}, QDir::Files)) {
        QFile f(QDir(ADir).filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        const QRegularExpressionMatch name = trigger.match(text);
        const QRegularExpressionMatch total = totals.match(text);
        if (name.hasMatch() && total.hasMatch())
            counts[name.captured(1)] = total.captured(1).toLongLong();
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0) {
        QApplication app(argc, argv);
        return RunChild(std::max(1, std::atoi(argv[2])));
    }
    QCoreApplication app(argc, argv);
    const int reads = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultReads;
    QTemporaryDir dumps;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QStringLiteral("valgrind"),
                {QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                 QStringLiteral("--callgrind-out-file=%1").arg(dumps.filePath(QStringLiteral("cg.out"))),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--child"), QString::number(reads)});
    if (!child.waitForStarted() || !child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "the counted child failed (is valgrind installed?)\n");
        return 1;
    }
    const std::map<QString, qint64> counts = ReadDumps(dumps.path());
    const auto loop = counts.find(QString::fromLatin1(kLoops[0].Name));
    if (loop == counts.end()) {
        std::fprintf(stderr, "no count of the bare loop\n");
        return 1;
    }
    std::printf("instructions per read (callgrind), %d reads a loop, form of %d components\n", reads, kEdits + kPanels);
    std::printf("  %-18s %10.0f  (the loop alone)\n", kLoops[0].Name, double(loop->second) / reads);
    for (const TMemberLoop& l : kLoops) {
        const auto it = counts.find(QString::fromLatin1(l.Name));
        if (it == counts.end() || it == loop)
            continue;
        std::printf("  %-18s %10.0f\n", l.Name, double(it->second - loop->second) / reads);
    }
    return 0;
}
