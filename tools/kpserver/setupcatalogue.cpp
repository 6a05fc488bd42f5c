#include "tools/kpserver/setupcatalogue.h"

#include "platform/win/versioninfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace vt::kpserver {

namespace {

const QString ExeSuffix = QStringLiteral(".exe");

// The first line of the side file, trimmed; null when there is no side file.
QString SideVersion(const QString& AFile)
{
    QFile side(AFile + QStringLiteral(".version"));
    if (!side.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(side.readLine(256)).trimmed();
}

}  // namespace

QMap<QString, QString> SetupVersions(const QString& AFolder)
{
    QMap<QString, QString> versions;
    const QFileInfoList files = QDir(AFolder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (!name.endsWith(ExeSuffix, Qt::CaseInsensitive) || name.size() <= ExeSuffix.size())
            continue;
        QString version = SideVersion(file.filePath());
        if (version.isNull())
            version = win::ReadVersionString(file.filePath(), QStringLiteral("ProductVersion")).trimmed();
        if (version.isEmpty())
            continue;
        versions.insert(name.left(name.size() - ExeSuffix.size()), version);
    }
    return versions;
}

QByteArray SetupCatalogueJson(const QString& AFolder)
{
    QJsonObject catalogue;
    const QMap<QString, QString> versions = SetupVersions(AFolder);
    for (auto it = versions.cbegin(); it != versions.cend(); ++it)
        catalogue.insert(it.key(), it.value());
    return QJsonDocument(catalogue).toJson(QJsonDocument::Compact);
}

}  // namespace vt::kpserver
