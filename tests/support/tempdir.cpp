#include "tests/support/tempdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vt::test {

void TempDirTest::SetUp()
{
    ASSERT_TRUE(Dir.isValid()) << "cannot create a scratch folder";
}

QString TempDirTest::Path(const QString& name) const
{
    return name.isEmpty() ? Dir.path() : Dir.filePath(name);
}

QString TempDirTest::WriteFile(const QString& name, const QByteArray& data) const
{
    const QString full = Path(name);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(data);
    return full;
}

QByteArray TempDirTest::ReadFile(const QString& fullPath)
{
    QFile f(fullPath);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

}  // namespace vt::test
