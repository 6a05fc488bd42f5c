// The grid's exports as other programs read them: the file name the office program and the
// desktop's opener are started with, written down by programs in their place.

#include "vtlib/controls/tests/hostilegrid.h"
#include "vtlib/controls/vtgridexport.h"

#include "platform/win/shellopen.h"
#include "platform/win/spreadsheetlauncher.h"
#include "platform/win/tests/winfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

class GridExportReadersTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    test::THostileGrid Hostile;
};

class GridExportLaunchTest : public GridExportReadersTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The office and the opener write down each argument they get.
        Office = Recorder(QStringLiteral("office/libreoffice"));
        Opener = Recorder(QStringLiteral("opener/xdg-open"));
        win::SetShellOpener(Opener);
    }
    void TearDown() override
    {
        win::SetSpreadsheetOffice(QString());
        win::SetShellOpener(QString());
    }
    QString Recorder(const QString& AName) const
    {
        const QString file = Dir.filePath(AName);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile script(file);
        if (script.open(QIODevice::WriteOnly))
            script.write(test::ArgsScript(QStringLiteral("args.txt")));
        script.close();
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner);
        return file;
    }
    // The arguments the recorder of AProgram got, once written; the list is taken away.
    static QStringList Arguments(const QString& AProgram)
    {
        const QString list = QFileInfo(AProgram).dir().filePath(QStringLiteral("args.txt"));
        if (!test::WaitForFile(list))
            return {QStringLiteral("(not started)")};
        QFile file(list);
        QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        QFile::remove(list);
        text.chop(1);
        return text.split(u'\n');
    }

    QString Office;
    QString Opener;
};

TEST_F(GridExportLaunchTest, TheExportedFileReachesTheOfficeAndTheOpenerAsOneArgument)
{
    const QString folder = Dir.filePath(QStringLiteral(R"(a\" --norestore "macro:Standard.Module1.Main" "b\)"));
    win::SetSpreadsheetOffice(Office);
    const QString file = TVtGridExport(*Hostile.Grid).Excel(folder + QStringLiteral("/Rapor"), 3, QString());
    EXPECT_EQ(file, folder + QStringLiteral("/Rapor1.txt"));
    EXPECT_EQ(Arguments(Office), (QStringList{QStringLiteral("--calc"), QStringLiteral("-o"), file}));
    TVtGridExport(*Hostile.Grid).Excel(folder + QStringLiteral("/Rapor"), 1, QString());
    EXPECT_EQ(Arguments(Office), (QStringList{QStringLiteral("--calc"), file}));

    // Without the office the desktop opens it.
    win::SetSpreadsheetOffice(Dir.filePath(QStringLiteral("no-office")));
    EXPECT_EQ(TVtGridExport(*Hostile.Grid).Excel(folder + QStringLiteral("/Rapor"), 3, QString()), file);
    EXPECT_EQ(Arguments(Opener), QStringList{file});
}

}  // namespace
}  // namespace vt
