/*
 * Runs the workbook dump script under the system python3 and returns its standard output parsed as
 * a JSON object. Every failure path returns an empty object and sets AReason. The reason starts
 * with "skip:" only when the interpreter is missing or the script exits with 77; any other failure
 * gets a plain reason.
 */
#include "openpyxl.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>

namespace vt::test {

QJsonObject OpenpyxlDump(const QString& APath, bool AReadOnly, QString& AReason)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable()) {
        AReason = QStringLiteral("skip: /usr/bin/python3 is not installed");
        return {};
    }
    QProcess p;
    p.start(python, {QStringLiteral(VT_XLSXDUMP_PY), APath,
                     AReadOnly ? QStringLiteral("readonly") : QStringLiteral("full")});
    // Waits up to two minutes. On timeout the process is killed and waited for before returning,
    // so it is not left running.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        AReason = QStringLiteral("openpyxl did not finish");
        return {};
    }
    // Exit code 77 is checked before the general failure test, so a missing openpyxl becomes a
    // skip rather than an error.
    if (p.exitCode() == 77) {
        AReason = QStringLiteral("skip: python3-openpyxl is not installed");
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        AReason = QStringLiteral("openpyxl could not read %1: %2").arg(APath, QString::fromUtf8(p.readAllStandardError()));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    if (!doc.isObject()) {
        AReason = QStringLiteral("unreadable dump: ") + error.errorString();
        return {};
    }
    return doc.object();
}

}  // namespace vt::test
