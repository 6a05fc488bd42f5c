// The spreadsheet import against a real Calc started under a C and under a Turkish locale: a
// workbook of decimals, thousands formats, dates, times and texts (made by openpyxl, and the same
// stored by Calc as .ods) goes in with the cells' values, whatever the office's locale makes of
// their formats.
#include "../gridtoolsfixture.h"

#include "calcfixture.h"

#include "vtlib/vtrapor/vtexcel.h"

#include "platform/ole/oleobject.h"
#include "platform/ole/uno/unoautomation.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/scheckbox.h"
#include "platform/vcl/sfilenameedit.h"
#include "tests/support/modaldriver.h"

#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QUrl>

#include <clocale>

namespace vt {
namespace {

// Headings, then three rows: numbers in the general format and in thousands formats, dates and
// times in several formats, a number in a text column, a text in a number column, blank cells.
const char* const MakeWorkbook = R"(
import datetime, sys
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.append(["Kod", "Tutar", "Adet", "Tarih", "Saat", "Zaman", "Aciklama"])
rows = [
    ["K1", 1234.5, 1234567, datetime.datetime(2024, 3, 15), datetime.time(12, 30),
     datetime.datetime(2024, 3, 15, 12, 30), 1001],
    ["K2", 1234.5, -42, datetime.datetime(2024, 12, 31), datetime.time(8, 5, 30),
     datetime.datetime(1999, 1, 2, 23, 59, 59), "not"],
    ["K3", "2,5", None, None, None, None, None],
]
formats = [
    [None, "General", "#,##0", "DD.MM.YYYY", "hh:mm", "dd.mm.yyyy hh:mm", "0"],
    [None, "#,##0.00", "0", "yyyy-mm-dd", "h:mm:ss AM/PM", "m/d/yyyy h:mm:ss", None],
]
for r, row in enumerate(rows, start=2):
    for c, value in enumerate(row, start=1):
        cell = ws.cell(row=r, column=c, value=value)
        if r - 2 < len(formats) and formats[r - 2][c - 1]:
            cell.number_format = formats[r - 2][c - 1]
wb.save(sys.argv[1])
)";

class ImportLocaleTest : public test::GridToolsTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        if (!test::OfficeInstalled())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: the import is not tested";
        if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
            GTEST_SKIP() << "python3 is not installed: no workbook to import";
        const char* locale = GetParam();
        FOldLocale = std::setlocale(LC_ALL, nullptr);
        if (!std::setlocale(LC_ALL, locale))
            GTEST_SKIP() << "the locale " << locale << " is missing (scripts/setup generates it)";
        // The office takes its locale from the environment when it starts, so none may run yet.
        ASSERT_EQ(ole::uno::OfficeProcessId(), 0) << "an office of another test still runs";
        for (const char* name : {"LC_ALL", "LANG"}) {
            FOldEnv.append({name, qgetenv(name)});
            qputenv(name, locale);
        }
        QLocale::setDefault(QLocale(QString::fromLatin1(locale).section(u'.', 0, 0)));
        GridToolsTest::SetUp();

        Imported = std::make_unique<db::TMemTable>();
        const auto add = [&](std::unique_ptr<db::TField> AField, const char* AName, int ASize = 0) {
            AField->SetFieldName(QString::fromLatin1(AName));
            if (ASize)
                AField->SetSize(ASize);
            Imported->AddField(std::move(AField));
        };
        add(std::make_unique<db::TStringField>(), "KOD", 10);
        add(std::make_unique<db::TFloatField>(), "TUTAR");
        add(std::make_unique<db::TIntegerField>(), "ADET");
        add(std::make_unique<db::TDateField>(), "TARIH");
        add(std::make_unique<db::TTimeField>(), "SAAT");
        add(std::make_unique<db::TDateTimeField>(), "ZAMAN");
        add(std::make_unique<db::TStringField>(), "ACIKLAMA", 20);
        Imported->CreateDataSet();
        ImportedSource = std::make_unique<db::TDataSource>();
        ImportedSource->SetDataSet(Imported.get());
        const char* const fields[] = {"KOD", "TUTAR", "ADET", "TARIH", "SAAT", "ZAMAN", "ACIKLAMA"};
        ImportGrid = MakeGrid(Form.get(), "GridGiris", fields, ImportedSource.get());

        ole::uno::RegisterUnoAutomation();
        Office = ole::CreateOleObject(QString::fromLatin1(ole::uno::ServiceManagerClass));
    }

    void TearDown() override
    {
        // The next locale needs an office of its own.
        Office.reset();
        if (ImportGrid) {
            delete ImportGrid;
            ImportGrid = nullptr;
            ImportedSource.reset();
            Imported.reset();
            GridToolsTest::TearDown();
        }
        for (const auto& [name, value] : FOldEnv) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
        if (!FOldLocale.empty())
            std::setlocale(LC_ALL, FOldLocale.c_str());
        QLocale::setDefault(QLocale::c());
    }

    QString Path(const QString& AName) const { return Dir.filePath(AName); }

    // The workbook made by openpyxl, and the same stored by Calc as .ods.
    QStringList Workbooks()
    {
        const QString xlsx = Path(QStringLiteral("giris.xlsx"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(MakeWorkbook), xlsx});
        python.waitForFinished(120000);
        if (python.exitCode() != 0) {
            ADD_FAILURE() << "openpyxl: " << python.readAllStandardError().toStdString();
            return {};
        }
        const QString ods = Path(QStringLiteral("giris.ods"));
        const auto property = [&](const char* AName, const ole::OleVariant& AValue) {
            ole::TDispatchPtr value =
                Office->Call(QStringLiteral("Bridge_GetStruct"), {"com.sun.star.beans.PropertyValue"}).ToDispatch();
            value->Set(QStringLiteral("Name"), QString::fromLatin1(AName));
            value->Set(QStringLiteral("Value"), AValue);
            return value;
        };
        ole::TDispatchPtr desktop =
            Office->Call(QStringLiteral("createInstance"), {"com.sun.star.frame.Desktop"}).ToDispatch();
        ole::TDispatchPtr document =
            desktop
                ->Call(QStringLiteral("loadComponentFromURL"),
                       {QUrl::fromLocalFile(xlsx).toString(), "_blank", 0, QList<ole::OleVariant>{property("Hidden", true)}})
                .ToDispatch();
        document->Call(QStringLiteral("storeToURL"),
                       {QUrl::fromLocalFile(ods).toString(), QList<ole::OleVariant>{property("FilterName", "calc8")}});
        document->Call(QStringLiteral("dispose"));
        return {xlsx, ods};
    }

    // Opens the panel over the import grid and presses "Tamam" with AFile; true when the panel
    // closed with OK.
    bool Import(const QString& AFile)
    {
        test::TModalDriver driver;
        bool closed = true;
        driver.Handle([&](QWidget* AWindow) {
            Tools->FilenameEditExcel->SetFileName(AFile);
            Tools->CheckBASLIK->SetChecked(true);
            test::TModalDriver::PressButton(AWindow, QStringLiteral("Tamam"));
            if (qobject_cast<vcl::TForm*>(AWindow)->ModalResult() != vcl::mrOk) {
                closed = false;
                test::TModalDriver::PressButton(AWindow, QStringLiteral("İptal"));
            }
        });
        Tools->PopupGrid->SetPopupComponent(ImportGrid);
        Tools->ExceldenAktar1->Click();
        EXPECT_EQ(driver.Seen().size(), 1);
        return closed;
    }

    // The imported records, each field in a form that does not depend on any locale.
    QStringList Records()
    {
        QStringList rows;
        for (Imported->First(); !Imported->Eof(); Imported->Next()) {
            QStringList cells;
            for (int i = 0; i < Imported->FieldCount(); ++i) {
                db::TField* field = Imported->Fields()[i];
                if (field->IsNull())
                    cells.append(QStringLiteral("null"));
                else if (field->InheritsFrom(QStringLiteral("TDateTimeField")))
                    cells.append(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), field->AsDateTime()));
                else if (field->InheritsFrom(QStringLiteral("TNumericField")))
                    cells.append(QString::number(field->AsFloat(), 'g', 17));
                else
                    cells.append(field->AsString());
            }
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    std::unique_ptr<db::TMemTable> Imported;
    std::unique_ptr<db::TDataSource> ImportedSource;
    TVTRXDBGrid* ImportGrid = nullptr;
    ole::TDispatchPtr Office;
    QTemporaryDir Dir;

private:
    std::string FOldLocale;
    QList<std::pair<const char*, QByteArray>> FOldEnv;
};

TEST_P(ImportLocaleTest, CellsGoInWithTheirValuesWhateverTheirFormatShows)
{
    const bool turkish = QByteArray(GetParam()).startsWith("tr_TR");
    for (const QString& file : Workbooks()) {
        SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
        // What this office shows of the amounts, which the import used to parse.
        TVtExcel shown;
        shown.SetDosyaAdi(file);
        shown.SetActive(true);
        EXPECT_EQ(shown.GetStrValue(2, 2), turkish ? "1234,5" : "1234.5");
        EXPECT_EQ(shown.GetStrValue(2, 3), turkish ? "1.234,50" : "1,234.50");
        shown.SetActive(false);

        Imported->EmptyTable();
        Messages.clear();
        EXPECT_TRUE(Import(file));
        EXPECT_EQ(Messages, QStringList({"İşlem tamamlandı."}));
        // A date field keeps the day, a time field the time of day. The number in the text column
        // and the text in the number column go through the program's own settings.
        EXPECT_EQ(Records(), QStringList({
                                 "K1|1234.5|1234567|2024-03-15 00:00:00|1899-12-30 12:30:00|2024-03-15 12:30:00|1001",
                                 "K2|1234.5|-42|2024-12-31 00:00:00|1899-12-30 08:05:30|1999-01-02 23:59:59|not",
                                 "K3|2.5|null|null|null|null|null",
                             }));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ImportLocaleTest, ::testing::Values("C.UTF-8", "tr_TR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& AInfo) {
                             return AInfo.index == 0 ? std::string("C") : std::string("Turkish");
                         });

}  // namespace
}  // namespace vt
