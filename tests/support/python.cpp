#include "tests/support/python.h"

#include <QFileInfo>
#include <QProcess>

namespace vt::test {

TPythonRun RunPython(const QString& AProgram, const QStringList& AArguments, const QByteArray& AInput)
{
    TPythonRun run;
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable()) {
        run.Failure = QStringLiteral("skip: /usr/bin/python3 is not installed");
        return run;
    }
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), AProgram} + AArguments);
    if (!process.waitForStarted()) {
        run.Failure = QStringLiteral("python3 did not start: ") + process.errorString();
        return run;
    }
    process.write(AInput);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.Failure = QStringLiteral("python3 did not finish");
        return run;
    }
    run.Output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        run.Failure = QStringLiteral("python3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace vt::test
