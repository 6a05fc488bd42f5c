#include "platform/win/drives.h"

#include "platform/rtl/exception.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

namespace vt::win {

namespace {

// Windows' error numbers, kept in EInOutError for callers that tell the cases apart.
constexpr int ErrorInvalidDrive = 15;
constexpr int ErrorBadNetPath = 53;
constexpr int ErrorBadPathName = 161;

QString DrivesRoot()
{
    const QString env = qEnvironmentVariable("TAMRIX_DRIVES_ROOT");
    return env.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(env).absoluteFilePath());
}

QString DefaultDriveC()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/tamrix/drive_c");
}

bool IsDriveLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

QList<QChar> FixedDrives()
{
    const QString root = DrivesRoot();
    if (root.isEmpty())
        return {QLatin1Char('C')};
    QList<QChar> drives;
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name.size() == 1 && IsDriveLetter(name[0]) && !drives.contains(name[0].toUpper()))
            drives << name[0].toUpper();
    }
    std::sort(drives.begin(), drives.end());
    return drives;
}

QString DriveRoot(QChar ADrive)
{
    if (!IsDriveLetter(ADrive))
        return QString();
    const QChar letter = ADrive.toUpper();
    const QString root = DrivesRoot();
    if (root.isEmpty())
        return letter == u'C' ? DefaultDriveC() : QString();
    for (const QChar c : {letter, letter.toLower()}) {
        const QString dir = root + QLatin1Char('/') + c;
        if (QFileInfo(dir).isDir())
            return dir;
    }
    return QString();
}

QString MapWindowsPath(const QString& APath)
{
    if (APath.startsWith(QLatin1Char('/')) && !APath.startsWith(QLatin1String("//")))
        return APath;
    if (APath.startsWith(QLatin1String("\\\\")) || APath.startsWith(QLatin1String("//"))
        || APath.startsWith(QLatin1String("\\/")) || APath.startsWith(QLatin1String("/\\")))
        throw EInOutError(QStringLiteral("Network paths are not supported: %1").arg(APath),
                          ErrorBadNetPath);
    const bool hasDrive = APath.size() >= 2 && IsDriveLetter(APath[0]) && APath[1] == u':';
    if (!hasDrive) {
        if (APath.startsWith(QLatin1Char('\\')))
            throw EInOutError(QStringLiteral("The path names no drive: %1").arg(APath),
                              ErrorBadPathName);
        return QString(APath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    }

    const QChar letter = APath[0].toUpper();
    const QString root = DriveRoot(letter);
    if (root.isEmpty()) {
        const QString where = DrivesRoot().isEmpty()
                                  ? QStringLiteral("only C: is mapped while TAMRIX_DRIVES_ROOT is unset")
                                  : QStringLiteral("TAMRIX_DRIVES_ROOT has no folder \"%1\"").arg(letter);
        throw EInOutError(QStringLiteral("Drive %1: is not mapped (%2): %3").arg(letter, where, APath),
                          ErrorInvalidDrive);
    }
    QStringList parts;
    const QStringList given = APath.mid(2).split(QRegularExpression(QStringLiteral("[\\\\/]")));
    for (const QString& part : given) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    return parts.isEmpty() ? root : root + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

}  // namespace vt::win
