#include "platform/win/printers.h"

#include "platform/threads/synchronize.h"

#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

namespace vt::win {

namespace {

// lpstat answers from the local scheduler; a scheduler that does not answer in this time is taken
// as none.
constexpr int LpstatTimeoutMs = 10000;

// A CUPS program set up to run: English messages, so that its answers can be read, and no input.
void Prepare(QProcess& AProcess, const QString& AProgram, const QStringList& AArguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    AProcess.setProcessEnvironment(env);
    AProcess.setProgram(AProgram);
    AProcess.setArguments(AArguments);
    AProcess.setStandardInputFile(QProcess::nullDevice());
}

// lpstat's output lines; nothing when it could not be run or failed.
std::optional<QStringList> Lpstat(const QStringList& AArguments)
{
    QProcess process;
    Prepare(process, QStringLiteral("lpstat"), AArguments);
    process.start();
    if (!process.waitForFinished(LpstatTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

QString DefaultPrinter()
{
    const std::optional<QStringList> lines = Lpstat({QStringLiteral("-d")});
    static const QString prefix = QStringLiteral("system default destination:");
    if (lines)
        for (const QString& line : *lines)
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).trimmed();
    return QString();
}

QStringList Printers()
{
    const std::optional<QStringList> lines = Lpstat({QStringLiteral("-e")});
    QStringList printers;
    if (lines)
        for (const QString& line : *lines)
            if (!line.trimmed().isEmpty())
                printers.append(line.trimmed());
    return printers;
}

QString CurrentPrinter()
{
    const QString printer = DefaultPrinter();
    if (!printer.isEmpty())
        return printer;
    const QStringList printers = Printers();
    return printers.isEmpty() ? QString() : printers.first();
}

int PrintJobCount(const QString& APrinter)
{
    if (APrinter.isEmpty())
        return -1;
    const std::optional<QStringList> lines = Lpstat({QStringLiteral("-o"), APrinter});
    return lines ? int(lines->size()) : -1;
}

int PrintFile(const QString& AFile, const QString& APrinter, bool ARaw, int ATimeoutMs)
{
    if (APrinter.isEmpty())
        return ENODEV;
    if (!QFileInfo(AFile).isFile())
        return ENOENT;
    QStringList arguments{QStringLiteral("-d"), APrinter};
    if (ARaw)
        arguments << QStringLiteral("-o") << QStringLiteral("raw");
    arguments << QStringLiteral("--") << QFileInfo(AFile).absoluteFilePath();

    // Owned by itself: when lp outlives the wait it goes on, and its object goes once it ends.
    struct TState {
        bool Ended = false;
        int ExitCode = 0;
    };
    const auto state = std::make_shared<TState>();
    auto* process = new QProcess;
    Prepare(*process, QStringLiteral("lp"), arguments);
    QObject::connect(process, &QProcess::finished, process, [process, state](int ACode, QProcess::ExitStatus AStatus) {
        state->Ended = true;
        state->ExitCode = AStatus == QProcess::NormalExit ? ACode : EINTR;
        process->deleteLater();
    });
    process->start();
    if (!process->waitForStarted(LpstatTimeoutMs)) {
        delete process;
        return ENOENT;
    }
    WaitPumping(
        [&] {
            // The object lives until it has ended; the check also works off the main thread.
            if (!state->Ended)
                process->waitForFinished(0);
            return state->Ended;
        },
        std::max(ATimeoutMs, 0));
    return state->Ended ? state->ExitCode : ETIMEDOUT;
}

}  // namespace vt::win
