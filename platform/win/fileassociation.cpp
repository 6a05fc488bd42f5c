#include "platform/win/fileassociation.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace vt::win {

namespace {

// How long xdg-mime may take; it only reads configuration files.
constexpr int XdgMimeTimeoutMs = 10000;

// The default application's desktop id for AMimeType ("libreoffice-writer.desktop"); empty when
// none is set or xdg-mime cannot be run.
QString DefaultDesktopId(const QString& AMimeType)
{
    QProcess process;
    process.setProgram(QStringLiteral("xdg-mime"));
    process.setArguments({QStringLiteral("query"), QStringLiteral("default"), AMimeType});
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(XdgMimeTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QString();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    const QString id = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // One id only; anything that could climb out of the applications folders is no id.
    if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\n')) || !id.endsWith(QStringLiteral(".desktop")))
        return QString();
    return id;
}

// The "Exec" value of the desktop entry's main group.
QString ExecOfEntry(const QString& AFile)
{
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    bool mainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')))
            mainGroup = line == u"[Desktop Entry]";
        else if (mainGroup && line.startsWith(QStringLiteral("Exec"))) {
            const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
            if (key == u"Exec")
                return line.section(QLatin1Char('='), 1).trimmed();
        }
    }
    return QString();
}

}  // namespace

QString FileTypeCommand(const QString& AExtension)
{
    if (!AExtension.startsWith(QLatin1Char('.')) || AExtension.size() < 2)
        return QString();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + AExtension,
                                                          QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QString();
    const QString id = DefaultDesktopId(type.name());
    if (id.isEmpty())
        return QString();
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    return entry.isEmpty() ? QString() : ExecOfEntry(entry);
}

}  // namespace vt::win
