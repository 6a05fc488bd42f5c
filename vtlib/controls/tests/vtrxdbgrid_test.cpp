// The framework's data grid: its layout files (the written form, loading, the record files of
// old, the original and user layouts, the suffix, the digest name), the Enter-order file, the
// selected-rows condition and the handlers it takes over.

#include "vtlib/controls/tests/fakevtgenel.h"
#include "vtlib/controls/detailgrids.h"
#include "vtlib/controls/vt_summaryfootercollection.h"
#include "vtlib/controls/vtdbgridsorter.h"
#include "vtlib/controls/vtgridfile.h"
#include "vtlib/controls/vtgridlayout.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtti/classregistry.h"
#include "platform/vcl/action.h"
#include "platform/vcl/actionlist.h"
#include "platform/vcl/bookmarklist.h"
#include "platform/vcl/column.h"
#include "platform/vcl/form.h"
#include "platform/vcl/popupmenu.h"
#include "platform/vcl/sstatusbar.h"
#include "vtlib/core/log/logger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Tests the data grid against a fake helper component that gives it a folder for each test. A
// fixture builds a three-field table with field origins, a data source, and a form holding a grid
// with one 100-wide column per field. Small helpers read and write raw bytes, build layout INI
// text, find columns by field name, list the column order and select records by zero-based row.
// Each test drives loading, saving, linking the helper, the suffix, the digest and Enter-order
// files, the close-time filter, handler chaining and the defaults. It checks the files on disk,
// column properties and the log.
QByteArray ReadAll(const QString& AFileName)
{
    QFile file(AFileName);
    // A file that cannot be opened reads as an empty array, so a missing file compares equal to
    // empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& AFileName, const QByteArray& AData)
{
    QFile file(AFileName);
    // As with any gtest assertion in a void helper, a failed open leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << AFileName.toStdString();
    file.write(AData);
}

// An INI text as the layouts are written: UTF-8 with its mark, Windows line breaks.
QByteArray Ini(const QStringList& ALines)
{
    // A line break also follows the last line, so a list ending in "" ends the text with an empty
    // line, as the written layout does.
    return "\xEF\xBB\xBF" + ALines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

class VtRxDBGridTest : public ::testing::Test {
protected:
    // Fields are built by hand, rather than from field definitions, so that each one carries an
    // origin such as STOK.KOD, which the selected-rows condition matches against.
    void SetUp() override
    {
        fake.User = QStringLiteral("ADMIN");
        auto add = [&](std::unique_ptr<db::TField> field, const char* name, const char* origin) {
            field->SetFieldName(QString::fromLatin1(name));
            field->SetOrigin(QString::fromLatin1(origin));
            return table.AddField(std::move(field));
        };
        add(std::make_unique<db::TStringField>(), "ACIKLAMA", "STOK.ACIKLAMA")->SetSize(30);
        add(std::make_unique<db::TIntegerField>(), "KOD", "STOK.KOD");
        add(std::make_unique<db::TFloatField>(), "TUTAR", "STOK.TUTAR");
        table.CreateDataSet();
        // The table holds four records: KOD 10, 20, 30 and 40, and TUTAR 1.5 to 6.0.
        Fill();
        source.SetDataSet(&table);

        // The grid is owned by the form, which is declared after the table and source. It is
        // therefore destroyed before them, while the handlers it hooked into them still exist.
        grid = new TVTRXDBGrid(&form);
        grid->setObjectName(QStringLiteral("Grid1"));
        vcl::SetOwner(grid, &form);
        for (const char* name : {"ACIKLAMA", "KOD", "TUTAR"}) {
            vcl::TColumn* column = grid->Columns()->Add();
            column->SetFieldName(QString::fromLatin1(name));
            column->SetWidth(100);
        }
        grid->SetDataSource(&source);
        grid->resize(400, 160);
    }
    QString Folder() { return fake.GridDizini(); }
    // Returns null when no column shows that field, so a test that asks for a removed field
    // dereferences null.
    vcl::TColumn* Column(const char* AField) const
    {
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            if (grid->Columns()->Items(i)->FieldName() == QLatin1String(AField))
                return grid->Columns()->Items(i);
        return nullptr;
    }
    QStringList Order() const
    {
        QStringList names;
        for (int i = 0; i < grid->Columns()->Count(); ++i)
            names.append(grid->Columns()->Items(i)->FieldName());
        return names;
    }
    // Opens the table only when it is closed, so tests can call this again after a Close to refill
    // before selecting.
    void Fill()
    {
        const char* texts[] = {"Kalem", "Ali'nin defteri", "Silgi", "Cetvel"};
        if (!table.Active())
            table.Open();
        for (int i = 0; i < 4; ++i)
            table.AppendRecord({QString::fromUtf8(texts[i]), (i + 1) * 10, 1.5 * (i + 1)});
        table.First();
    }
    // Rows are zero-based here and record numbers one-based, so row 2 is record 3, KOD 30.
    void Select(std::initializer_list<int> ARows)
    {
        for (int row : ARows) {
            table.SetRecNo(row + 1);
            grid->SelectedRows()->SetCurrentRowSelected(true);
        }
    }

    // Declaration order matters: the fake needs the directory's path, and the scope needs the
    // fake, so each is built after what it uses and destroyed before it.
    QTemporaryDir dir;
    test::TFakeVtGenel fake{dir.path()};
    test::TFakeVtGenelScope scope{fake};
    db::TMemTable table;
    db::TDataSource source;
    vcl::TForm form;
    TVTRXDBGrid* grid = nullptr;
};

TEST_F(VtRxDBGridTest, WritesTheLayoutAsTheExampleShowsByteForByte)
{
    // Clearing leaves one known column, so the written text can be compared byte for byte.
    grid->Columns()->Clear();
    vcl::TColumn* column = grid->Columns()->Add();
    column->SetFieldName(QStringLiteral("ACIKLAMA"));
    column->SetWidth(120);
    column->SetFont(QFont(QStringLiteral("Tahoma"), 8));
    grid->SetAutoSizeRows(false);
    grid->SetRowsHeight(17);
    const QString file = dir.filePath(QStringLiteral("example.ini"));
    // Save is given an ".ini" name but writes the ".agr" file of the same base name, which is the
    // file read back below.
    grid->Save(file);
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("example.agr"))),
              Ini({"[ACIKLAMA]", "INDEX=0", "COLOR=clWindow", "VISIBLE=1", "WIDTH=120", "FONT_NAME=Tahoma",
                   "FONT_COLOR=clWindowText", "FONT_SIZE=8", "FONT_BOLD=0", "FONT_ITALIC=0", "FONT_UNDERLINE=0",
                   "FONT_STRIKEOUT=0", "", "[SELFGRID]", "FIXEDCOLS=0", "ROWSHEIGHT=17", ""}));
}

TEST_F(VtRxDBGridTest, LoadsSectionsOntoTheirColumnsAndKeepsTheOthersWhenSaving)
{
    const QString file = dir.filePath(QStringLiteral("user.ini"));
    // ESKI_ALAN names no column. It is kept only to see that saving does not drop it.
    WriteAll(dir.filePath(QStringLiteral("user.agr")),
             Ini({"[ESKI_ALAN]", "WIDTH=55", "", "[TUTAR]", "INDEX=99", "COLOR=clBlack", "VISIBLE=0", "WIDTH=77",
                  "FONT_COLOR=$000000FF", "FONT_BOLD=2", "FONT_ITALIC=1", "", "[KOD]", "FONT_SIZE=12", "",
                  "[SELFGRID]", "FIXEDCOLS=1", "ROWSHEIGHT=22"}));
    int customized = 0;
    grid->OnCustomize = [&](QObject* sender) { customized += sender == grid; };
    grid->Load(file);

    // TUTAR goes to the end (INDEX past the last); KOD to its position in the file, 2.
    EXPECT_EQ(Order(), QStringList({"ACIKLAMA", "TUTAR", "KOD"}));
    const vcl::TColumn* tutar = Column("TUTAR");
    EXPECT_EQ(tutar->Color(), vcl::clWindow);  // black reads as the window colour
    EXPECT_FALSE(tutar->Visible());
    EXPECT_EQ(tutar->Width(), 77);
    EXPECT_EQ(tutar->FontColor(), vcl::clRed);
    EXPECT_FALSE(tutar->Font().bold());  // only 1 is bold
    EXPECT_TRUE(tutar->Font().italic());
    const vcl::TColumn* kod = Column("KOD");
    EXPECT_EQ(kod->Font().family(), "MS Sans Serif");
    EXPECT_EQ(kod->Font().pointSize(), 12);
    // KOD's section has no FONT_COLOR or font name, and the test expects clWindow and "MS Sans
    // Serif" for them rather than the column's earlier values.
    EXPECT_EQ(kod->FontColor(), vcl::clWindow);
    EXPECT_EQ(kod->Width(), 100);
    EXPECT_EQ(Column("ACIKLAMA")->Width(), 100);  // no section: as it was
    EXPECT_EQ(grid->FixedCols(), 1);
    // A nonzero FIXEDCOLS brings the classic drawing style, as SetFixedCols does in the defaults
    // test.
    EXPECT_EQ(grid->DrawingStyle(), vcl::gdsClassic);
    EXPECT_FALSE(grid->AutoSizeRows());
    EXPECT_EQ(grid->RowsHeight(), 22);
    EXPECT_EQ(customized, 0);  // Load alone tells nobody

    grid->Save(file);
    TMemIniFile saved(dir.filePath(QStringLiteral("user.agr")));
    TStringList sections;
    saved.ReadSections(sections);
    EXPECT_EQ(sections.ToStringList(), QStringList({"ESKI_ALAN", "ACIKLAMA", "TUTAR", "KOD", "SELFGRID"}));
    EXPECT_EQ(saved.ReadString("ESKI_ALAN", "WIDTH", ""), "55");
    // The saved INDEX is the column's position after the load, 2, not a value from the file.
    EXPECT_EQ(saved.ReadString("KOD", "INDEX", ""), "2");
    EXPECT_EQ(saved.ReadString("TUTAR", "FONT_COLOR", ""), "clRed");
    EXPECT_EQ(saved.ReadString("TUTAR", "VISIBLE", ""), "0");

    // A value that is no colour stops the reading where it is, without a word.
    WriteAll(dir.filePath(QStringLiteral("bad.agr")), Ini({"[KOD]", "WIDTH=33", "", "[ACIKLAMA]", "COLOR=kırmızı", "WIDTH=44"}));
    grid->Load(dir.filePath(QStringLiteral("bad.ini")));
    // KOD's section comes before the bad value and is applied, while ACIKLAMA's WIDTH follows the
    // bad colour and stays at 100.
    EXPECT_EQ(Column("KOD")->Width(), 33);
    EXPECT_EQ(Column("ACIKLAMA")->Width(), 100);
}

TEST_F(VtRxDBGridTest, RecordFilesOfOldAreConvertedOrDropped)
{
    // Builds one fixed-size binary record of the old format, with every title and column property
    // set. Widths of 50 or less make the column hidden.
    auto record = [](const char* field, const char* caption, int width) {
        TVtGridFile r;
        r.TitleFontName = QStringLiteral("Tahoma");
        r.TitleFontSize = 9;
        r.TitleFontStyle = vcl::fsBold;
        r.TitleFontColor = vcl::clNavy;
        r.TitleColor = vcl::clYellow;
        r.TitleCaption = QString::fromUtf8(caption);
        r.ColumnFontName = QStringLiteral("Arial");
        r.ColumnFontSize = 10;
        r.ColumnFontStyle = vcl::fsItalic | vcl::fsUnderline;
        r.ColumnFontColor = vcl::clMaroon;
        r.ColumnColor = vcl::clBlack;
        r.ColumnWidth = width;
        r.ColumnVisible = width > 50;
        r.ColumnFieldName = QString::fromLatin1(field);
        r.ReadOnly = true;
        r.ButtonStyle = vcl::cbsEllipsis;
        r.PickList = QStringLiteral("bir");
        return r.ToBytes();
    };
    // One record per column: applied in order, then kept as ".agr" and dropped.
    const QString file = dir.filePath(QStringLiteral("eski.ini"));
    const QByteArray three = record("KOD", "Kodu", 60) + record("ACIKLAMA", "Açıklaması", 150) + record("TUTAR", "Tutarı", 40);
    // Each record is 492 bytes, whatever the text lengths.
    ASSERT_EQ(three.size(), 3 * 492);
    // The caption at offset 64 is a length byte followed by its text, then zero padding to 11
    // bytes in all.
    EXPECT_EQ(three.mid(64, 11), QByteArray("\x04Kodu", 5) + QByteArray(6, '\0'));
    WriteAll(file, three);
    grid->Load(file);
    const vcl::TColumn* first = grid->Columns()->Items(0);
    EXPECT_EQ(first->FieldName(), "KOD");
    EXPECT_EQ(first->Title()->Caption(), "Kodu");
    EXPECT_EQ(grid->Columns()->Items(1)->Title()->Caption(), "Açıklaması");
    EXPECT_EQ(first->Title()->Font().family(), "Tahoma");
    EXPECT_TRUE(first->Title()->Font().bold());
    EXPECT_EQ(first->Title()->FontColor(), vcl::clNavy);
    EXPECT_EQ(first->Title()->Color(), vcl::clYellow);
    EXPECT_EQ(first->Font().pointSize(), 10);
    EXPECT_TRUE(first->Font().underline());
    EXPECT_EQ(first->FontColor(), vcl::clMaroon);
    // The stored black again reads as the window colour.
    EXPECT_EQ(first->Color(), vcl::clWindow);
    EXPECT_EQ(first->Width(), 60);
    // TUTAR's width of 40 is not over 50, so its record says hidden.
    EXPECT_FALSE(grid->Columns()->Items(2)->Visible());
    EXPECT_TRUE(first->ReadOnly());
    EXPECT_EQ(first->ButtonStyle(), vcl::cbsEllipsis);
    // The pick list is not taken over from the record.
    EXPECT_TRUE(first->PickList().isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    TMemIniFile converted(dir.filePath(QStringLiteral("eski.agr")));
    EXPECT_EQ(converted.ReadString("ACIKLAMA", "WIDTH", ""), "150");

    // Another count: dropped unread, and the layout as it is goes to ".agr".
    const QString other = dir.filePath(QStringLiteral("baska.ini"));
    // Two records against three columns is the other count, so neither 300 width is applied.
    WriteAll(other, record("ACIKLAMA", "X", 300) + record("KOD", "Y", 300));
    grid->Load(other);
    // Column 1 is still ACIKLAMA at 150 from the conversion above.
    EXPECT_EQ(grid->Columns()->Items(1)->Width(), 150);
    EXPECT_FALSE(QFile::exists(other));
    TMemIniFile current(dir.filePath(QStringLiteral("baska.agr")));
    EXPECT_EQ(current.ReadString("ACIKLAMA", "WIDTH", ""), "150");
}

TEST_F(VtRxDBGridTest, AnOldFileWithNothingToApplyNeverCostsAGoodLayout)
{
    auto records = [](std::initializer_list<const char*> AFields) {
        QByteArray data;
        for (const char* field : AFields) {
            TVtGridFile r;
            r.ColumnFieldName = QString::fromLatin1(field);
            r.ColumnWidth = 300;
            data += r.ToBytes();
        }
        return data;
    };
    // Each case is an old file that gives nothing to apply: empty, shorter than one record, or
    // records for a different number of columns.
    const struct {
        const char* Name;
        QByteArray Old;
    } cases[] = {
        {"Empty", QByteArray()},
        {"LessThanARecord", QByteArray(100, 'x')},
        {"AnotherCount", records({"ACIKLAMA", "KOD"})},
    };
    const QString old = dir.filePath(QStringLiteral("user.ini"));
    const QString layout = dir.filePath(QStringLiteral("user.agr"));
    const QByteArray good = Ini({"[ACIKLAMA]", "WIDTH=200", "", "[KOD]", "VISIBLE=0"});
    // Both files are rewritten and the columns reset in every pass, so each case starts from the
    // same state.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteAll(old, c.Old);
        WriteAll(layout, good);
        Column("ACIKLAMA")->SetWidth(100);
        Column("KOD")->SetVisible(true);
        grid->Load(old);
        EXPECT_EQ(Column("ACIKLAMA")->Width(), 200);
        EXPECT_FALSE(Column("KOD")->Visible());
        // Unlike the conversion above, an existing ".agr" is what gets applied, and neither file
        // is rewritten or removed.
        EXPECT_EQ(ReadAll(layout), good);
        EXPECT_EQ(ReadAll(old), c.Old);
        EXPECT_TRUE(QFile::exists(old));
    }
}

TEST_F(VtRxDBGridTest, AFolderInPlaceOfALayoutFileIsLoggedAndChangesNothing)
{
    // The logger is shared by the whole process, so its file is put back at the end.
    const QString oldLog = TVtLogger::Instance()->DefaultLogFile();
    TVtLogger::Instance()->SetDefaultLogFile(dir.filePath(QStringLiteral("test.log")));
    auto log = [&] {
        // Flushing first makes the log file hold every entry written so far.
        EXPECT_TRUE(TVtLogger::Instance()->Flush());
        return QString::fromUtf8(ReadAll(dir.filePath(QStringLiteral("test.log"))));
    };

    // The ".agr" of a file of old that is being converted.
    TVtGridFile record;
    record.ColumnFieldName = QStringLiteral("ACIKLAMA");
    const QString old = dir.filePath(QStringLiteral("eski.ini"));
    WriteAll(old, record.ToBytes() + record.ToBytes() + record.ToBytes());
    // A directory with the layout's name makes writing the converted layout fail.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("eski.agr"))));
    EXPECT_NO_THROW(grid->Load(old));
    EXPECT_TRUE(QFile::exists(old));  // kept for a later conversion
    EXPECT_TRUE(log().contains(QStringLiteral("LoadVtGridLayout -> %1 is a folder, not a layout file")
                                   .arg(dir.filePath(QStringLiteral("eski.agr")))))
        << log().toStdString();

    // The Enter-order file, read as the helper component is linked.
    ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("TForm_Grid1_TabOrder.ini")));
    // The Enter-order file is read when the helper is linked, here with a directory in its place.
    grid->SetVt_CustomTabOrder(true);
    EXPECT_NO_THROW(grid->SetVtGenel1(&fake));
    EXPECT_TRUE(grid->TabOrderList()->ToStringList().isEmpty());
    // An unreadable file leaves the list empty and custom order off, even with the property set.
    EXPECT_FALSE(grid->GetIsCustomTabOrder());
    EXPECT_TRUE(log().contains(QStringLiteral("LoadVtTabOrder -> Cannot open file \"%1\"")
                                   .arg(Folder() + QStringLiteral("TForm_Grid1_TabOrder.ini"))))
        << log().toStdString();
    TVtLogger::Instance()->SetDefaultLogFile(oldLog);
}

TEST_F(VtRxDBGridTest, LinkingSavesTheDesignAsTheOriginalAndLoadsTheUsersLayout)
{
    const QString user = Folder() + QStringLiteral("TForm_Grid1.agr");
    const QString orj = Folder() + QStringLiteral("TForm_Grid1_o.agr");
    WriteAll(user, Ini({"[ACIKLAMA]", "WIDTH=200", "", "[KOD]", "VISIBLE=0"}));
    // Any old-format original file is removed during linking.
    WriteAll(Folder() + QStringLiteral("TForm_Grid1_o.ini"), "eski");
    int customized = 0;
    grid->OnCustomize = [&](QObject*) { ++customized; };
    // Linking writes the design layout as the original, then loads the user's layout, raising
    // OnCustomize once.
    grid->SetVtGenel1(&fake);
    // The reported names end in ".ini", while the files actually read and written use ".agr".
    EXPECT_EQ(grid->GetIniFileNameUser(), Folder() + QStringLiteral("TForm_Grid1.ini"));
    EXPECT_EQ(grid->GetIniFileNameOrj(), Folder() + QStringLiteral("TForm_Grid1_o.ini"));
    EXPECT_EQ(TMemIniFile(orj).ReadString("ACIKLAMA", "WIDTH", ""), "100");
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("TForm_Grid1_o.ini")));  // a file of old goes
    EXPECT_EQ(Column("ACIKLAMA")->Width(), 200);
    EXPECT_FALSE(Column("KOD")->Visible());
    EXPECT_EQ(customized, 1);

    // What the helper component asks before it shows a named column again.
    EXPECT_FALSE(grid->GetUserColVisible(QStringLiteral("KOD")));
    EXPECT_TRUE(grid->GetUserColVisible(QStringLiteral("ACIKLAMA")));
    // A field with no column counts as visible, so only a column the user layout hid answers
    // false.
    EXPECT_TRUE(grid->GetUserColVisible(QStringLiteral("YOK")));

    // A second link writes the original again from the layout as it is then.
    grid->SetVtGenel1(&fake);
    // The original now holds the user's width, 200, not the design's 100.
    EXPECT_EQ(TMemIniFile(orj).ReadString("ACIKLAMA", "WIDTH", ""), "200");
    EXPECT_EQ(customized, 2);
}

TEST_F(VtRxDBGridTest, ASuffixSwitchRestoresTheDesignThenTakesTheNewSuffixsLayouts)
{
    WriteAll(Folder() + QStringLiteral("TForm_Grid1.agr"), Ini({"[ACIKLAMA]", "WIDTH=200"}));
    WriteAll(Folder() + QStringLiteral("TForm_Grid1_2024.agr"), Ini({"[KOD]", "WIDTH=250"}));
    grid->SetVtGenel1(&fake);
    EXPECT_EQ(Column("ACIKLAMA")->Width(), 200);

    // Changing the suffix restores the design, renames both files with the suffix and then writes
    // and loads them as linking does.
    grid->SetVT_IniEkParam(QStringLiteral("_2024"));
    EXPECT_EQ(grid->GetIniFileNameUser(), Folder() + QStringLiteral("TForm_Grid1_2024.ini"));
    EXPECT_EQ(Column("ACIKLAMA")->Width(), 100);  // the design layout, back first
    EXPECT_EQ(Column("KOD")->Width(), 250);
    // The new original is written from the restored design, before the suffixed user layout is
    // applied.
    EXPECT_EQ(TMemIniFile(Folder() + QStringLiteral("TForm_Grid1_2024_o.agr")).ReadString("ACIKLAMA", "WIDTH", ""), "100");

    // The same value again changes nothing.
    Column("KOD")->SetWidth(90);
    // The setter returns early for an unchanged suffix, so the width set by hand is kept.
    grid->SetVT_IniEkParam(QStringLiteral("_2024"));
    EXPECT_EQ(Column("KOD")->Width(), 90);
}

TEST_F(VtRxDBGridTest, WithoutTheHelperComponentNoFileIsTouched)
{
    // Without a linked helper the file names stay empty, and every call below must return without
    // reading or writing.
    const QStringList before = QDir::current().entryList(QDir::Files);
    grid->Load();
    grid->Save(grid->GetIniFileNameUser());
    grid->SetVT_IniEkParam(QStringLiteral("_X"));
    grid->LoadMD5();
    grid->SaveTabOrder();
    EXPECT_TRUE(grid->GetIniFileNameUser().isEmpty());
    EXPECT_TRUE(grid->GetMD5FileName().isEmpty());
    EXPECT_EQ(QDir::current().entryList(QDir::Files), before);
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
    // With no user layout to ask, every column counts as visible.
    EXPECT_TRUE(grid->GetUserColVisible(QStringLiteral("KOD")));
}

TEST_F(VtRxDBGridTest, TheDigestNameComesFromTheFieldNamesInTheSystemCodePage)
{
    grid->Columns()->Clear();
    for (const char* name : {"ŞUBE", "ÜRÜN_ADI", "İL"})
        grid->Columns()->Add()->SetFieldName(QString::fromUtf8(name));
    // The expected bytes are the three field names joined with no separator, each in the system
    // code page.
    const QByteArray cp1254("\xDE" "UBE" "\xDC" "R" "\xDC" "N_ADI" "\xDD" "L");
    // The digest is the MD5 of those bytes, in uppercase hexadecimal.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(cp1254, QCryptographicHash::Md5).toHex()).toUpper();
    EXPECT_EQ(grid->GetColumnsMD5(), digest);
    grid->SetVtGenel1(&fake);
    // The digest goes between the form's class and the grid's name.
    EXPECT_EQ(grid->GetMD5FileName(), Folder() + QStringLiteral("TForm_") + digest + QStringLiteral("_Grid1.ini"));

    WriteAll(Folder() + QStringLiteral("TForm_") + digest + QStringLiteral("_Grid1.agr"), Ini({"[İL]", "WIDTH=66"}));
    int customized = 0;
    grid->OnCustomize = [&](QObject*) { ++customized; };
    // LoadMD5 reads the ".agr" beside that ".ini" name and raises OnCustomize once.
    grid->LoadMD5();
    EXPECT_EQ(grid->Columns()->Items(0)->FieldName(), QString::fromUtf8("İL"));  // the first section: INDEX 0
    EXPECT_EQ(grid->Columns()->Items(0)->Width(), 66);
    EXPECT_EQ(customized, 1);
}

TEST_F(VtRxDBGridTest, TheEnterOrderFile)
{
    const QString file = Folder() + QStringLiteral("TForm_Grid1_TabOrder.ini");
    // Each case gives the file text, the fields expected in the list and whether custom order
    // turns on.
    struct Case {
        QByteArray Text;
        QStringList Fields;
        bool On;
    } cases[] = {
        {"\xEF\xBB\xBF" "1\r\nKOD\r\nTUTAR\r\n", {"KOD", "TUTAR"}, true},
        {"0\r\nKOD\r\n", {"KOD"}, false},
        {"evet\r\nKOD\r\n", {"KOD"}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        WriteAll(file, c.Text);
        // The property is switched off before linking, then on after, to show the file's flag only
        // counts while the property is on.
        grid->SetVt_CustomTabOrder(false);
        grid->SetVtGenel1(&fake);
        // The first line is the flag and is not kept in the list, so an empty file gives an empty
        // list.
        EXPECT_EQ(grid->TabOrderList()->ToStringList(), c.Fields);
        EXPECT_FALSE(grid->GetIsCustomTabOrder());
        grid->SetVt_CustomTabOrder(true);
        // Only a first line of exactly "1" turns custom order on; "0", other text and an empty
        // file leave it off.
        EXPECT_EQ(grid->GetIsCustomTabOrder(), c.On);
    }
    // As the tab-order dialog leaves it: the flag line first, then the fields.
    grid->TabOrderList()->Assign(QStringList({"1", "TUTAR", "ACIKLAMA"}));
    grid->SaveTabOrder();
    // Saving writes the list as it stands, with the mark and Windows line breaks, and then drops
    // the flag line from the list.
    EXPECT_EQ(ReadAll(file), QByteArray("\xEF\xBB\xBF" "1\r\nTUTAR\r\nACIKLAMA\r\n"));
    EXPECT_EQ(grid->TabOrderList()->ToStringList(), QStringList({"TUTAR", "ACIKLAMA"}));
    EXPECT_TRUE(grid->GetIsCustomTabOrder());
}

TEST_F(VtRxDBGridTest, TheSelectedRowsConditionIsBuiltAsTheDataSetCloses)
{
    QStringList closing;
    // The form's own BeforeClose handler reads the condition, to show that it is already built by
    // the time this handler runs.
    table.BeforeClose = [&](db::TDataSet&) { closing.append(grid->GetSelectedFilterCode(QStringLiteral("G1"))); };
    grid->Loaded();
    grid->SetF_FilterGroup(QStringLiteral("G1"));
    grid->SetF_FieldOrigin(QStringLiteral("STOK.KOD"));

    // Nothing selected: nothing to add.
    table.Close();
    // With no rows selected, the condition is empty rather than an empty IN list.
    EXPECT_EQ(grid->GetSelectedFilterCode(QStringLiteral("G1")), QString());
    EXPECT_EQ(closing.size(), 1);  // the form's own handler still runs, after the grid's step

    // Numbers as numbers, in the order the rows were selected.
    Fill();
    Select({2, 0});
    table.Close();
    // The list always starts with -1, then each selected record's value in selection order: row 2
    // is KOD 30, then row 0 is KOD 10.
    EXPECT_EQ(grid->GetSelectedFilterCode(QStringLiteral("G1")), " AND STOK.KOD IN (-1,30,10)");
    EXPECT_EQ(closing.last(), " AND STOK.KOD IN (-1,30,10)");
    // The group name is compared case-sensitively.
    EXPECT_EQ(grid->GetSelectedFilterCode(QStringLiteral("g1")), QString());  // the group exactly

    // Texts quoted, their apostrophes doubled; a record deleted meanwhile is left out.
    grid->SetF_FieldOrigin(QStringLiteral("STOK.ACIKLAMA"));
    Fill();
    Select({1, 3, 2});
    // Record 3 is Silgi, selected above as row 2, and is deleted before closing.
    table.SetRecNo(3);
    table.Delete();
    table.Close();
    EXPECT_EQ(grid->GetSelectedFilterCode(QStringLiteral("G1")), " AND STOK.ACIKLAMA IN ('-1','Ali''nin defteri','Cetvel')");

    // No field of that origin: nothing.
    grid->SetF_FieldOrigin(QStringLiteral("STOK.YOK"));
    Fill();
    Select({0});
    table.Close();
    EXPECT_EQ(grid->GetSelectedFilterCode(QStringLiteral("G1")), QString());
    // A blank origin matches no field, so the condition is empty.
    grid->SetF_FieldOrigin(QStringLiteral(" "));
    EXPECT_EQ(grid->GetSelectedFilterCode(QStringLiteral("G1")), QString());
}

TEST_F(VtRxDBGridTest, TakesOverHandlersAndGivesThemBack)
{
    int changes = 0;
    int userParams = 0;
    int closes = 0;
    // These are the form's handlers, set before the grids are loaded, so the grids must chain to
    // them.
    table.BeforeClose = [&](db::TDataSet&) { ++closes; };
    source.OnDataChange = [&](db::TDataSource&, db::TField*) {
        ++changes;
        throw Exception(QStringLiteral("form error"));
    };
    auto* other = new TVTRXDBGrid(&form);
    other->SetDataSource(&source);
    other->OnGetCellParams = [&](QObject*, db::TField*, vcl::TFont*, vcl::TColor&, bool) { ++userParams; };
    // Loaded is where each grid takes over the source and table handlers, each wrapping whatever
    // it finds.
    grid->Loaded();
    other->Loaded();
    EXPECT_NO_THROW(table.Next());  // the grid's step swallows what the form's handler raises
    EXPECT_EQ(changes, 1);

    // Alternate rows on the first, third ... records' white cells, unless the user colours cells.
    grid->show();
    other->show();
    const QImage plain = grid->viewport()->grab().toImage();
    const QRect first = grid->visualRect(grid->model()->index(0, 0));
    const QRect second = grid->visualRect(grid->model()->index(1, 0));
    // Record 1 takes the alternate colour and record 2 the plain window colour.
    EXPECT_EQ(plain.pixelColor(first.left() + 1, first.top() + 1), QColor(0xD2, 0xE9, 0xFF));
    EXPECT_EQ(plain.pixelColor(second.left() + 1, second.top() + 1),
              vcl::ColorToQColor(vcl::clWindow, &grid->palette()));
    other->viewport()->grab();
    // The second grid has its own OnGetCellParams, which is called while painting.
    EXPECT_GT(userParams, 0);

    // A grid that goes first leaves the other grid's chain whole, the form's handlers at its end.
    delete grid;
    grid = nullptr;
    EXPECT_NO_THROW(table.Next());
    EXPECT_EQ(changes, 2);
    table.Close();
    EXPECT_EQ(closes, 1);
    delete other;
    // Once both grids are gone, the source holds the form's handler again, and it throws directly.
    EXPECT_THROW(source.OnDataChange(source, nullptr), Exception);  // the form's handler is back
    table.BeforeClose(table);
    EXPECT_EQ(closes, 2);
}

TEST_F(VtRxDBGridTest, ComponentsThatGoAreForgotten)
{
    auto* bar = new vcl::TsStatusBar(&form);
    vcl::SetOwner(bar, &form);
    grid->SetStatusBar(bar);
    vcl::TActionList actions(&form);
    auto* action = new vcl::TAction(&form);
    vcl::SetOwner(action, &form);
    grid->Vt_Sorter()->SetFilterAction(action);
    auto* detail = new TVTRXDBGrid(&form);
    vcl::SetOwner(detail, &form);
    TDetailGrid* item = grid->VT_DetailGrid()->Add();
    item->SetGrid(detail);
    // A detail item with an unnamed grid shows its index, and it follows the grid's name once one
    // is set.
    EXPECT_EQ(item->DisplayName(), "Item 0");
    detail->setObjectName(QStringLiteral("Detay"));
    EXPECT_EQ(item->DisplayName(), "Detay");

    // Each component is deleted while the grid still refers to it, and the grid must clear its
    // reference.
    delete bar;
    delete action;
    delete detail;
    EXPECT_EQ(grid->StatusBar(), nullptr);
    EXPECT_EQ(grid->Vt_Sorter()->FilterAction(), nullptr);
    EXPECT_EQ(item->Grid(), nullptr);
}

TEST_F(VtRxDBGridTest, PublishedDefaultsAndTheSharedPopupMenu)
{
    EXPECT_EQ(grid->About(), "s1.09");
    // About is read-only, and the setter leaves the value as it was.
    grid->SetAbout(QStringLiteral("x"));
    EXPECT_EQ(grid->About(), "s1.09");
    EXPECT_TRUE(grid->KeyVK_END());
    EXPECT_TRUE(grid->DefaultPopupMenu());
    EXPECT_FALSE(grid->GridSaveMD5());
    EXPECT_EQ(grid->Vt_PopupMenuType(), gptFullMenu);
    EXPECT_FALSE(grid->HideScroll());
    EXPECT_FALSE(grid->Vt_CustomTabOrder());
    EXPECT_EQ(grid->Vt_Options(), TVtOptions());
    EXPECT_EQ(grid->FixedCols(), 0);
    EXPECT_FALSE(grid->Vt_SummaryFooter());
    EXPECT_TRUE(grid->Vt_SummaryFooterEnabled());
    EXPECT_TRUE(grid->Vt_KeyDownSearchEnabled());
    EXPECT_EQ(grid->AlternateColor(), 0x00FFE9D2);
    grid->SetBoolControlsList({"A", "B"});
    EXPECT_EQ(grid->BoolControlsList()->Count(), 2);

    grid->SetHideScroll(true);
    EXPECT_EQ(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    grid->SetFixedCols(2);
    EXPECT_EQ(grid->DrawingStyle(), vcl::gdsClassic);
    grid->SetFixedCols(0);
    EXPECT_EQ(grid->DrawingStyle(), vcl::gdsThemed);

    // Grids made while the shared popup exists take its menu; DefaultPopupMenu false gives it up.
    vcl::TPopupMenu shared;
    SetVtGridSharedPopupMenu(&shared);
    TVTRXDBGrid taker;
    // A grid built while a shared popup is set takes it as its menu.
    EXPECT_EQ(taker.PopupMenu(), &shared);
    taker.SetDefaultPopupMenu(true);
    EXPECT_EQ(taker.PopupMenu(), &shared);
    // Turning the default off drops the shared menu, but keeps a menu set by hand.
    taker.SetDefaultPopupMenu(false);
    EXPECT_EQ(taker.PopupMenu(), nullptr);
    vcl::TPopupMenu own;
    taker.SetPopupMenu(&own);
    taker.SetDefaultPopupMenu(false);
    EXPECT_EQ(taker.PopupMenu(), &own);
    // The shared popup is cleared, so grids made by later tests do not point at this local menu.
    SetVtGridSharedPopupMenu(nullptr);
}

TEST_F(VtRxDBGridTest, TheFooterOperationsOfTheDesign)
{
    TVt_SummaryFooterCollection* items = grid->Vt_SummaryFooterMT();
    TVt_SummaryFooterCollectionItem* tutar = items->Add();
    EXPECT_EQ(tutar->DisplayName(), "<.....>");
    // Names are trimmed and turned to upper case.
    tutar->SetFieldName(QStringLiteral("  tutar "));
    EXPECT_EQ(tutar->FieldName(), "TUTAR");
    tutar->SetMathType(mttoplami);
    TVt_SummaryFooterCollectionItem* kod = items->Insert(0);
    try {
        // Names are compared without regard to case, so "Tutar" clashes with TUTAR.
        kod->SetFieldName(QStringLiteral("Tutar"));
        ADD_FAILURE() << "a name held already";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "\"Tutar\" adında item mevcuttur.");
    }
    // Setting an item's own name again is refused as well.
    EXPECT_THROW(tutar->SetFieldName(QStringLiteral("TUTAR")), Exception);  // its own too
    kod->SetFieldName(QStringLiteral("kod"));
    // Insert(0) put this item first, ahead of the one added before it.
    EXPECT_EQ(items->Items(0), kod);
    EXPECT_EQ(items->FindItem(QStringLiteral("Kod")), kod);
    EXPECT_TRUE(items->DoesNameExist(QStringLiteral("tutar")));
    // A blank name is stored as empty.
    kod->SetFieldName(QStringLiteral(" "));
    EXPECT_EQ(kod->FieldName(), QString());
}

TEST_F(VtRxDBGridTest, TheClassesAreInTheRegistry)
{
    for (const char* name : {"TVTRXDBGrid", "TDetailGrids", "TDetailGrid", "TVtDBGridSorter",
                             "TVt_SummaryFooterCollection", "TVt_SummaryFooterCollectionItem", "TJvDBGrid"}) {
        SCOPED_TRACE(name);
        // Every listed class must be found by name in the runtime registry.
        EXPECT_NE(rtti::FindRttiClass(QString::fromLatin1(name)), nullptr);
    }
    EXPECT_TRUE(vcl::InheritsFrom(grid, QStringLiteral("TJvDBGrid")));
    EXPECT_TRUE(vcl::InheritsFrom(grid, QStringLiteral("TCustomDBGrid")));
    EXPECT_EQ(vcl::ClassName(grid), "TVTRXDBGrid");
    // The registry's list of problems must be empty, and it is printed line by line when it is
    // not.
    EXPECT_TRUE(rtti::RegistryProblems().isEmpty()) << rtti::RegistryProblems().join(u'\n').toStdString();
}

}  // namespace
}  // namespace vt
