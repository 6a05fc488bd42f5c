#include "platform/rtl/exception.h"
#include "platform/win/drives.h"
#include "platform/win/tests/winfixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vt::win {
namespace {

class Drives : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        for (const char* name : {"c", "D", "e", "xy"})
            QDir().mkpath(Path(QStringLiteral("drives/") + QLatin1String(name)));
        WriteFile(QStringLiteral("drives/f"), "not a folder");
    }
    QString Root() const { return Path(QStringLiteral("drives")); }

    test::TEnvGuard Env{"TAMRIX_DRIVES_ROOT", Path(QStringLiteral("drives"))};
};

TEST_F(Drives, OneLetterFoldersAreTheFixedDrives)
{
    EXPECT_EQ(FixedDrives(), (QList<QChar>{u'C', u'D', u'E'}));
    EXPECT_EQ(DriveRoot(u'c'), Root() + QStringLiteral("/c"));
    EXPECT_EQ(DriveRoot(u'd'), Root() + QStringLiteral("/D"));
    EXPECT_EQ(DriveRoot(u'F'), QString()) << "a file is no drive";
    EXPECT_EQ(DriveRoot(u'1'), QString());
}

TEST_F(Drives, MapsWindowsPathsBelowTheDriveFolder)
{
    struct Row {
        const char* Name;
        const char* Windows;
        QString Linux;
    };
    const Row rows[] = {
        {"InstallFolder", "D:\\VELTROSA\\Tamrix9", Root() + "/D/VELTROSA/Tamrix9"},
        {"LowerCaseDriveAndSlashes", "d:/VELTROSA/Tamrix9/", Root() + "/D/VELTROSA/Tamrix9"},
        {"DriveAlone", "C:", Root() + "/c"},
        {"DriveRoot", "C:\\", Root() + "/c"},
        {"DotsAndDoubledSeparators", "D:\\a\\.\\b\\\\c", Root() + "/D/a/b/c"},
        {"DotDotStopsAtTheDriveRoot", "E:\\a\\..\\..\\..\\etc\\passwd", Root() + "/e/etc/passwd"},
        {"LinuxPathUnchanged", "/usr/share/x", "/usr/share/x"},
        {"RelativePath", "Temp\\setup\\", "Temp/setup/"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MapWindowsPath(QString::fromUtf8(row.Windows)), row.Linux) << row.Name;
}

TEST_F(Drives, UnmappedDrivesAndNetworkPathsAreErrors)
{
    struct Row {
        const char* Path;
        const char* MessagePart;
    };
    const Row rows[] = {
        {"Q:\\VELTROSA", "Drive Q: is not mapped (TAMRIX_DRIVES_ROOT has no folder \"Q\"): Q:\\VELTROSA"},
        {"\\\\server\\share\\x", "Network paths are not supported"},
        {"\\VELTROSA\\Tamrix9", "The path names no drive"},
    };
    for (const Row& row : rows) {
        try {
            const QString mapped = MapWindowsPath(QString::fromUtf8(row.Path));
            ADD_FAILURE() << row.Path << " mapped to " << qPrintable(mapped);
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(row.MessagePart))) << qPrintable(e.Message());
        }
    }
}

TEST(DrivesDefault, OnlyDriveCInAPerUserFolder)
{
    const bool had = qEnvironmentVariableIsSet("TAMRIX_DRIVES_ROOT");
    const QByteArray old = qgetenv("TAMRIX_DRIVES_ROOT");
    qunsetenv("TAMRIX_DRIVES_ROOT");
    EXPECT_EQ(FixedDrives(), QList<QChar>{u'C'});
    EXPECT_TRUE(DriveRoot(u'C').endsWith(QStringLiteral("/tamrix/drive_c"))) << qPrintable(DriveRoot(u'C'));
    EXPECT_EQ(MapWindowsPath(QStringLiteral("c:\\VELTROSA")), DriveRoot(u'C') + QStringLiteral("/VELTROSA"));
    EXPECT_THROW(MapWindowsPath(QStringLiteral("D:\\VELTROSA")), EInOutError);
    if (had)
        qputenv("TAMRIX_DRIVES_ROOT", old);
}

}  // namespace
}  // namespace vt::win
