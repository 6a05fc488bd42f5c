#include "platform/win/shellfileops.h"

#include "platform/rtl/exception.h"
#include "platform/win/drives.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace vt::win {

namespace {

QString Clean(const QString& APath)
{
    return QDir::cleanPath(QFileInfo(APath).absoluteFilePath());
}

// Where the shell puts a folder copied or moved to ANew.
QString TargetOf(const QString& ASource, const QString& ANew)
{
    const QFileInfo target(ANew);
    return target.isDir() ? Clean(ANew + u'/' + QFileInfo(ASource).fileName()) : Clean(ANew);
}

bool Inside(const QString& AFolder, const QString& APath)
{
    return APath == AFolder || APath.startsWith(AFolder + u'/');
}

// A copy of one file that replaces what is there; links are copied as links.
bool CopyEntry(const QFileInfo& ASource, const QString& ATarget)
{
    const QFileInfo target(ATarget);
    if (target.isDir() && !target.isSymLink())
        return false;
    if (target.exists() || target.isSymLink())
        QFile::remove(ATarget);
    if (ASource.isSymLink())
        return QFile::link(ASource.symLinkTarget(), ATarget);
    return QFile::copy(ASource.filePath(), ATarget);
}

bool CopyTree(const QString& ASource, const QString& ATarget)
{
    if (!QDir().mkpath(ATarget))
        return false;
    bool ok = true;
    QDirIterator it(ASource, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString target = ATarget + u'/' + QDir(ASource).relativeFilePath(entry.filePath());
        if (entry.isDir() && !entry.isSymLink())
            ok = QDir().mkpath(target) && ok;
        else
            ok = CopyEntry(entry, target) && ok;
    }
    return ok;
}

// The separator a path text uses: "\" unless it has only "/".
QChar SeparatorOf(const QString& APath)
{
    return APath.contains(u'/') && !APath.contains(u'\\') ? u'/' : u'\\';
}

bool NamesFolder(const QString& APath)
{
    try {
        return QFileInfo(MapWindowsPath(APath)).isDir();
    } catch (const Exception&) {
        return false;
    }
}

// The root of the path text ("C:\", "\", "\\server\" or nothing) and its folder levels.
struct TPathParts {
    QString Root;
    QStringList Levels;
};

TPathParts PartsOf(const QString& APath)
{
    QString folder = APath;
    if (!NamesFolder(APath)) {
        const qsizetype last = std::max(APath.lastIndexOf(u'\\'), APath.lastIndexOf(u'/'));
        folder = last < 0 ? QString() : APath.left(last + 1);
    }
    const QChar sep = SeparatorOf(APath);
    TPathParts parts;
    QStringList items = folder.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    if (folder.startsWith(QStringLiteral("\\\\")) || folder.startsWith(QStringLiteral("//"))) {
        parts.Root = QString(2, sep) + (items.isEmpty() ? QString() : items.takeFirst() + sep);
    } else if (!items.isEmpty() && items.first().contains(u':')) {
        parts.Root = items.takeFirst() + sep;
    } else if (folder.startsWith(u'\\') || folder.startsWith(u'/')) {
        parts.Root = sep;
    }
    for (const QString& item : items)
        if (!item.contains(u':'))
            parts.Levels << item;
    return parts;
}

// Where a copy or move of the folder AExisting to ANew reads and writes; false when it cannot
// be: no such folder, the target inside the source, or a file in the target's place.
bool TreeEnds(const QString& AExisting, const QString& ANew, QString& ASource, QString& ATarget)
{
    if (AExisting.isEmpty() || ANew.isEmpty() || !QFileInfo(AExisting).isDir())
        return false;
    ASource = Clean(AExisting);
    ATarget = TargetOf(ASource, ANew);
    return !Inside(ASource, ATarget) && !QFileInfo(ATarget).isFile();
}

}  // namespace

bool CopyDirectory(const QString& AExisting, const QString& ANew)
{
    QString source;
    QString target;
    return TreeEnds(AExisting, ANew, source, target) && CopyTree(source, target);
}

bool MoveDirectory(const QString& AExisting, const QString& ANew)
{
    QString source;
    QString target;
    if (!TreeEnds(AExisting, ANew, source, target))
        return false;
    if (!QFileInfo::exists(target)) {
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QDir().rename(source, target))
            return true;
    }
    return CopyTree(source, target) && QDir(source).removeRecursively();
}

bool DeleteDirectory(const QString& ADirectory, bool AMoveToRecycleBin)
{
    const QFileInfo folder(ADirectory);
    if (ADirectory.isEmpty() || !folder.isDir() || folder.isSymLink())
        return false;
    if (AMoveToRecycleBin)
        return QFile::moveToTrash(folder.absoluteFilePath());
    return QDir(folder.absoluteFilePath()).removeRecursively();
}

bool FileCopy(const QString& AExisting, const QString& ANew, bool AReplaceExisting)
{
    const QFileInfo source(AExisting);
    if (AExisting.isEmpty() || ANew.isEmpty() || !source.isFile())
        return false;
    QString target = ANew;
    if (QFileInfo(ANew).isDir())
        target = ANew + u'/' + source.fileName();
    if (Clean(target) == Clean(AExisting))
        return false;
    if (QFileInfo::exists(target)) {
        if (!AReplaceExisting || QFileInfo(target).isDir() || !QFile::remove(target))
            return false;
    }
    return QFile::copy(AExisting, target);
}

int PathGetDepth(const QString& APath)
{
    return int(PartsOf(APath).Levels.size());
}

QString PathExtractPathDepth(const QString& APath, int ADepth)
{
    const TPathParts parts = PartsOf(APath);
    const QChar sep = SeparatorOf(APath);
    QString result = parts.Root;
    for (qsizetype i = 0; i < qMin<qsizetype>(qMax(ADepth, 0), parts.Levels.size()); ++i)
        result += parts.Levels[i] + sep;
    return result;
}

}  // namespace vt::win
