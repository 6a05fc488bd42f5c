#include "platform/zip/zipnames.h"

namespace vt::zip {

namespace {

// Iterative wildcard match with one backtrack point per "*", linear enough for file names.
bool GlobMatch(const QString& name, const QString& mask)
{
    qsizetype n = 0, m = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
        } else if (m < mask.size() &&
                   (mask[m] == u'?' || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++m;
            ++n;
        } else if (starM >= 0) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

}  // namespace

QStringList SplitMasks(const QString& AList)
{
    QStringList masks;
    for (const QString& part : AList.split(u',')) {
        const QString mask = part.trimmed();
        if (!mask.isEmpty())
            masks << mask;
    }
    return masks;
}

bool MatchesWildcard(const QString& AName, const QString& AMask)
{
    if (AMask == QLatin1String("*") || AMask == QLatin1String("*.*"))
        return true;
    if (GlobMatch(AName, AMask))
        return true;
    // Windows lets "readme.*" pick "readme" too.
    return AMask.endsWith(QLatin1String(".*")) && !AName.contains(u'.') &&
           GlobMatch(AName, AMask.chopped(2));
}

bool MatchesAnyMask(const QString& AEntryPath, const QStringList& AMasks)
{
    if (AMasks.isEmpty())
        return true;
    QString path = AEntryPath;
    path.replace(u'\\', u'/');
    while (path.endsWith(u'/'))
        path.chop(1);
    const QString lastPart = path.mid(path.lastIndexOf(u'/') + 1);
    for (QString mask : AMasks) {
        mask.replace(u'\\', u'/');
        const bool withFolder = mask.contains(u'/');
        if (MatchesWildcard(withFolder ? path : lastPart, mask))
            return true;
    }
    return false;
}

bool SafeEntryPath(const QString& AEntryName, QString* ARelPath, QString* AReason)
{
    auto refuse = [&](const QString& reason) {
        if (AReason)
            *AReason = reason;
        return false;
    };
    QString name = AEntryName;
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/'))
        return refuse(QStringLiteral("absolute name refused"));
    QStringList parts;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return refuse(QStringLiteral("name with a \"..\" part refused"));
        if (part != QLatin1String("."))
            parts << part;
    }
    if (parts.isEmpty())
        return refuse(QStringLiteral("empty name refused"));
    const QString& first = parts.first();
    if (first.size() >= 2 && first[1] == u':' && first[0].isLetter() && first[0].unicode() < 128)
        return refuse(QStringLiteral("name with a drive letter refused"));
    if (ARelPath)
        *ARelPath = parts.join(u'/');
    return true;
}

}  // namespace vt::zip
