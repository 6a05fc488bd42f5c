// The grid's exports as other programs read them: the text file through Python's csv reader
// (no cell, caption included, that a spreadsheet would compute), and the file name the office
// program and the desktop's opener are started with, written down by programs in their place.

#include "vtlib/controls/tests/hostilegrid.h"
#include "vtlib/controls/vtgridexport.h"

#include "platform/win/shellopen.h"
#include "platform/win/spreadsheetlauncher.h"
#include "platform/win/tests/winfixture.h"
#include "tests/support/python.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Takes the spreadsheet's opens while it is in place.
class TQuietLauncher : public win::TSpreadsheetLauncher {
public:
    TQuietLauncher() { FPrevious = win::SetSpreadsheetLauncher(this); }
    ~TQuietLauncher() override { win::SetSpreadsheetLauncher(FPrevious); }
    bool Launch(const QString&, const QString&) override { return true; }

private:
    win::TSpreadsheetLauncher* FPrevious = nullptr;
};

QStringList Strings(const QJsonArray& AArray)
{
    QStringList out;
    for (const QJsonValue& value : AArray)
        out.append(value.toString());
    return out;
}

// What a spreadsheet shows for a cell of the text file: the text of the ="..." form, a number
// or text as it stands, and "(formula) ..." for what it would compute (a leading "=", "@", "+" or
// "-" before anything but a number, or a leading quote that makes it a quoted cell).
QString Shown(const QString& ACell)
{
    static const QRegularExpression textForm(QStringLiteral(R"re(^="((?:[^"]|"")*)"$)re"));
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?[0-9][0-9.,]*$)"));
    if (const QRegularExpressionMatch match = textForm.match(ACell); match.hasMatch())
        return match.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (!ACell.isEmpty() && QStringView(u"=@+-\"").contains(ACell.front()) && !number.match(ACell).hasMatch())
        return QStringLiteral("(formula) ") + ACell;
    return ACell;
}

class GridExportReadersTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    test::THostileGrid Hostile;
};

TEST_F(GridExportReadersTest, NoCellOfTheTextFileIsAFormulaToTheSpreadsheet)
{
    TQuietLauncher launcher;
    const QString file = TVtGridExport(*Hostile.Grid).Excel(Dir.filePath(QStringLiteral("Rapor")), 3, QString());
    VT_RUN_PYTHON(read, QStringLiteral(R"PY(
import csv, json, sys
with open(sys.argv[1], encoding="utf-16", newline="") as f:
    print(json.dumps(list(csv.reader(f, delimiter="\t"))))
)PY"), {file});
    const QJsonArray rows = QJsonDocument::fromJson(read.Output).array();
    ASSERT_EQ(rows.size(), test::HostileTexts().size() + 1) << read.Output.toStdString();
    QStringList captions;
    for (const QString& cell : Strings(rows[0].toArray()))
        captions.append(Shown(cell));
    EXPECT_EQ(captions, test::THostileGrid::ShownCaptions());
    for (int r = 1; r < rows.size(); ++r) {
        const test::THostileText& text = test::HostileTexts()[r - 1];
        SCOPED_TRACE(text.Name);
        QStringList cells;
        for (const QString& cell : Strings(rows[r].toArray()))
            cells.append(Shown(cell));
        EXPECT_EQ(cells, test::THostileGrid::ShownCells(text));
    }
}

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
