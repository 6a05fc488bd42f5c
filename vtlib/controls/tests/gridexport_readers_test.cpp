// The grid's exports as other programs read them: the text file through Python's csv reader
// (no cell, caption included, that a spreadsheet would compute), the XML file through Python's
// xml.etree and xml.dom whatever the field names, and the file name the office program and the
// desktop's opener are started with, written down by programs in their place (also for files that
// have the execute bit).

#include "vtlib/controls/tests/hostilegrid.h"
#include "vtlib/controls/vtgridexport.h"

#include "platform/win/shellopen.h"
#include "platform/win/spreadsheetlauncher.h"
#include "platform/win/tests/winfixture.h"
#include "tests/support/python.h"
#include "tests/support/recordingshell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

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
    test::TQuietLauncher launcher;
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

TEST_F(GridExportReadersTest, TheXmlFileParsesAndGivesEveryFieldNameBack)
{
    db::TMemTable table;
    const QStringList names{QStringLiteral("TUTAR TL"), QStringLiteral("A&B"),   QStringLiteral("1KOD"),
                            QStringLiteral("a:b"),      QStringLiteral("<x/>"),  QStringLiteral("Order_x0020_"),
                            QStringLiteral("MÜŞTERİ_ADI"), QStringLiteral("Ω"), QStringLiteral("KOD")};
    for (const QString& name : names) {
        auto field = std::make_unique<db::TStringField>();
        field->SetFieldName(name);
        field->SetSize(20);
        table.AddField(std::move(field));
    }
    table.CreateDataSet();
    table.Append();
    for (int i = 0; i < names.size(); ++i)
        table.FieldByName(names[i])->SetAsString(QStringLiteral("v%1 ]]> <&>").arg(i));
    table.Post();
    db::TDataSource source;
    source.SetDataSet(&table);
    vcl::TForm form;
    auto* grid = new TVTRXDBGrid(&form);
    for (const QString& name : names)
        grid->Columns()->Add()->SetFieldName(name);
    grid->SetDataSource(&source);
    test::TRecordingShell shell;

    const QString file = TVtGridExport(*grid).Xml(Dir.filePath(QStringLiteral("Rapor")));
    // Both readers, names decoded by the rule of XML tools' names (_xHHHH_ for one character).
    VT_RUN_PYTHON(read, QStringLiteral(R"PY(
import json, re, sys, xml.dom.minidom, xml.etree.ElementTree as ET
def name(text):
    return re.sub(r"_x([0-9A-Fa-f]{8}|[0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)
row = ET.parse(sys.argv[1]).getroot().find("ROW")
tree = [[name(e.tag), e.text] for e in row]
dom = xml.dom.minidom.parse(sys.argv[1]).getElementsByTagName("ROW")[0]
cells = [e for e in dom.childNodes if e.nodeType == e.ELEMENT_NODE]
print(json.dumps({"etree": tree, "dom": [[name(e.tagName), "".join(t.data for t in e.childNodes)] for e in cells]}))
)PY"), {file});
    const QJsonObject got = QJsonDocument::fromJson(read.Output).object();
    QJsonArray expected;
    for (int i = 0; i < names.size(); ++i)
        expected.append(QJsonArray{names[i], QStringLiteral("v%1 ]]> <&>").arg(i)});
    EXPECT_EQ(got["etree"].toArray(), expected);
    EXPECT_EQ(got["dom"].toArray(), expected);
    // An XML name is written as it is.
    QFile xml(file);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    const QByteArray bytes = xml.readAll();
    EXPECT_TRUE(bytes.contains("<MÜŞTERİ_ADI><![CDATA[") && bytes.contains("<KOD><![CDATA[")) << bytes.toStdString();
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
    // The text's import options come before it, one argument whatever the folder's name.
    QStringList args = Arguments(Office);
    ASSERT_EQ(args.size(), 4) << args.join(u'|').toStdString();
    EXPECT_TRUE(args.takeAt(1).startsWith(QStringLiteral("--infilter=Text - txt - csv (StarCalc):9,34,65535,1,")));
    EXPECT_EQ(args, (QStringList{QStringLiteral("--calc"), QStringLiteral("-o"), file}));
    TVtGridExport(*Hostile.Grid).Excel(folder + QStringLiteral("/Rapor"), 1, QString());
    args = Arguments(Office);
    ASSERT_EQ(args.size(), 3) << args.join(u'|').toStdString();
    EXPECT_TRUE(args.takeAt(1).startsWith(QStringLiteral("--infilter=Text - txt - csv (StarCalc):9,34,65535,1,")));
    EXPECT_EQ(args, (QStringList{QStringLiteral("--calc"), file}));

    // Without the office the desktop opens it.
    win::SetSpreadsheetOffice(Dir.filePath(QStringLiteral("no-office")));
    EXPECT_EQ(TVtGridExport(*Hostile.Grid).Excel(folder + QStringLiteral("/Rapor"), 3, QString()), file);
    EXPECT_EQ(Arguments(Opener), QStringList{file});
}

// On a FAT, NTFS or network folder (a USB stick, a share) every file has the execute bit: the
// exports there are opened by the desktop's opener all the same, never started as programs. The
// export writes over a file that has the bit and keeps it, as such a folder gives it.
TEST_F(GridExportLaunchTest, AnExportOnAFolderWhereEveryFileHasTheExecuteBitIsOpened)
{
    const QString folder = Dir.filePath(QStringLiteral("usb"));
    QDir().mkpath(folder);
    const auto executable = [&](const QString& AName) {
        const QString file = folder + u'/' + AName;
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.close();
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                        QFileDevice::ExeOther);
        return file;
    };
    for (const char* name : {"Rapor.xml", "Rapor.html", "Rapor1.txt"})
        executable(QString::fromLatin1(name));
    win::SetSpreadsheetOffice(Dir.filePath(QStringLiteral("no-office")));

    const QString xml = TVtGridExport(*Hostile.Grid).Xml(folder + QStringLiteral("/Rapor"));
    EXPECT_TRUE(QFileInfo(xml).isExecutable());
    EXPECT_EQ(Arguments(Opener), QStringList{xml});
    const QString html = TVtGridExport(*Hostile.Grid).Html(folder + QStringLiteral("/Rapor"));
    EXPECT_TRUE(QFileInfo(html).isExecutable());
    EXPECT_EQ(Arguments(Opener), QStringList{html});
    const QString text = TVtGridExport(*Hostile.Grid).Excel(folder + QStringLiteral("/Rapor"), 3, QString());
    EXPECT_EQ(text, folder + QStringLiteral("/Rapor1.txt"));
    EXPECT_TRUE(QFileInfo(text).isExecutable());
    EXPECT_EQ(Arguments(Opener), QStringList{text});
}

}  // namespace
}  // namespace vt
