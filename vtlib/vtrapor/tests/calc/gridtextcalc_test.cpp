// The grid's tab-separated text export as Calc opens it for the user: the export runs with the
// office's start recorded, and the file is opened with the import options of the arguments the
// launcher gave the office, in the mode that opened Calc and in the one that opened Excel. No
// cell and no caption is computed (a formula cell is at most the ="..." text form, in pieces
// joined with "&"), none shows an error, each shows what the record or the column held, a text
// stays a text (not a number, date or truth value), amounts, counts, dates and time stamps are
// values, and every caption is one cell of the one header row.
#include "calcfixture.h"

#include "vtlib/controls/tests/businessgrid.h"
#include "vtlib/controls/tests/hostilegrid.h"
#include "vtlib/controls/vtgridexport.h"

#include "platform/ole/oleobject.h"
#include "platform/ole/uno/unoautomation.h"
#include "platform/rtl/datetime.h"
#include "platform/win/process.h"
#include "platform/win/spreadsheetlauncher.h"
#include "tests/support/recordingshell.h"

#include <QDate>
#include <QDir>
#include <QTime>
#include <QUrl>

#include <cmath>
#include <iostream>
#include <optional>

namespace vt {
namespace {

using ole::TDispatchPtr;

class GridTextCalcTest : public test::CalcTest {
protected:
    // Exports AGrid in AMode (3 opened as Calc would, 1 as Excel would) with the office's start
    // recorded, then opens the file with the arguments the launcher gave the office. Returns the
    // document, null (with a failure) when it did not open.
    TDispatchPtr ExportAndOpen(TVTRXDBGrid& AGrid, quint16 AMode)
    {
        test::TRecordingShell shell;
        win::SetSpreadsheetOffice(QDir(ole::uno::OfficeProgramFolder()).filePath(QStringLiteral("soffice")));
        const QString file = TVtGridExport(AGrid).Excel(Path(QStringLiteral("Rapor")), AMode, QString());
        win::SetSpreadsheetOffice(QString());
        if (shell.Calls.size() != 1 || !shell.Calls[0].IsExecute) {
            ADD_FAILURE() << "the office was not started";
            return {};
        }
        return OpenAsCommanded(win::SplitCommandLine(shell.Calls[0].Params), file);
    }

    // Opens AFile in the suite's office as soffice opens the file its command line AArgs names
    // (its open request sets these load arguments): "--infilter=" gives the filter's name up to
    // the first ":" and its options after it, "--calc" asks for a spreadsheet, "-o" opens for
    // editing, which a text is opened for anyway, and the file comes last. The office runs
    // without a window and would not take the arguments from a second soffice, so they are
    // replayed here; one this replay does not know fails the test.
    static TDispatchPtr OpenAsCommanded(const QStringList& AArgs, const QString& AFile)
    {
        static const QString inFilter = QStringLiteral("--infilter=");
        QList<ole::OleVariant> load{Property("Hidden", true)};
        for (qsizetype i = 0; i + 1 < AArgs.size(); ++i) {
            const QString& arg = AArgs[i];
            if (arg.startsWith(inFilter)) {
                const QString filter = arg.mid(inFilter.size());
                const qsizetype colon = filter.indexOf(u':');
                load.append(Property("FilterName", filter.left(colon)));
                if (colon >= 0)
                    load.append(Property("FilterOptions", filter.mid(colon + 1)));
            } else if (arg == QStringLiteral("--calc")) {
                load.append(Property("DocumentService", QStringLiteral("com.sun.star.sheet.SpreadsheetDocument")));
            } else if (arg != QStringLiteral("-o")) {
                ADD_FAILURE() << "an argument the replay does not know: " << arg.toStdString();
                return {};
            }
        }
        if (AArgs.value(AArgs.size() - 1) != AFile) {
            ADD_FAILURE() << "the office was not given the file: " << AArgs.join(u' ').toStdString();
            return {};
        }
        TDispatchPtr desktop = Manager->Call(QStringLiteral("createInstance"), {"com.sun.star.frame.Desktop"}).ToDispatch();
        TDispatchPtr document =
            desktop
                ->Call(QStringLiteral("loadComponentFromURL"),
                       {QUrl::fromLocalFile(AFile).toString(QUrl::FullyEncoded), "_blank", 0, load})
                .ToDispatch();
        if (document && !document->Call(QStringLiteral("supportsService"), {"com.sun.star.sheet.SpreadsheetDocument"}).ToBool()) {
            ADD_FAILURE() << "not opened as a spreadsheet";
            Close(document);
            return {};
        }
        return document;
    }

    static TDispatchPtr Property(const char* AName, const ole::OleVariant& AValue)
    {
        TDispatchPtr value = Manager->Call(QStringLiteral("Bridge_GetStruct"), {"com.sun.star.beans.PropertyValue"}).ToDispatch();
        value->Set(QStringLiteral("Name"), QString::fromLatin1(AName));
        value->Set(QStringLiteral("Value"), AValue);
        return value;
    }

    // What a cell shows; a computed cell other than string literals joined by "&" fails the test,
    // as does an error.
    static QString Shown(const TDispatchPtr& ACell)
    {
        if (ACell->Call(QStringLiteral("getType")).ToInt() == Formula) {
            const QString text = ACell->Call(QStringLiteral("getFormula")).ToString();
            EXPECT_TRUE(IsStringLiterals(text)) << "computed: " << text.left(200).toStdString();
            EXPECT_EQ(ACell->Call(QStringLiteral("getError")).ToInt(), 0) << text.left(200).toStdString();
        }
        return ACell->Get(QStringLiteral("String")).ToString();
    }
    // Whether AFormula is ="..." or such literals joined by "&", a quote in them doubled.
    static bool IsStringLiterals(const QString& AFormula)
    {
        const auto at = [&](qsizetype AIndex) { return AIndex < AFormula.size() ? AFormula[AIndex] : QChar(); };
        qsizetype i = 1;
        if (!AFormula.startsWith(u'='))
            return false;
        for (;;) {
            if (at(i++) != u'"')
                return false;
            // Up to the quote that is not doubled.
            for (;; ++i) {
                if (i >= AFormula.size())
                    return false;
                if (AFormula[i] == u'"' && at(i + 1) == u'"')
                    ++i;
                else if (AFormula[i] == u'"')
                    break;
            }
            if (++i == AFormula.size())
                return true;
            if (AFormula[i++] != u'&')
                return false;
        }
    }
    // What a cell of a text shows: it must hold text (as it stands or as a string literal), not a
    // number, a date or a truth value that happens to show alike.
    static QString ShownText(const TDispatchPtr& ACell)
    {
        const int type = ACell->Call(QStringLiteral("getType")).ToInt();
        EXPECT_TRUE(type == Text || type == Formula || type == Empty) << "read as a value";
        return Shown(ACell);
    }
    // The value of a cell that must hold a number (a date or a time is one too).
    static double Value(const TDispatchPtr& ACell)
    {
        EXPECT_EQ(ACell->Call(QStringLiteral("getType")).ToInt(), ValueType);
        return ACell->Call(QStringLiteral("getValue")).ToDouble();
    }
    static int Type(const TDispatchPtr& ACell) { return ACell->Call(QStringLiteral("getType")).ToInt(); }

    // The characters Calc's text import keeps of a cell (measured with Calc 7.4).
    static constexpr qsizetype MaxImportedCell = 65535;
    // com.sun.star.table.CellContentType
    static constexpr int Empty = 0;
    static constexpr int ValueType = 1;
    static constexpr int Text = 2;
    static constexpr int Formula = 3;
};

TEST_F(GridTextCalcTest, NoCellOrCaptionIsComputedAndEachShowsWhatItHeld)
{
    test::THostileGrid hostile;
    for (const quint16 mode : {3, 1}) {
        SCOPED_TRACE(mode);
        TDispatchPtr doc = ExportAndOpen(*hostile.Grid, mode);
        ASSERT_TRUE(doc);
        TDispatchPtr sheet = Sheet(doc, 0);
        // One header row, one cell a caption, each a text.
        const QStringList captions = test::THostileGrid::ShownCaptions();
        for (int c = 0; c < captions.size(); ++c)
            EXPECT_EQ(ShownText(CellAt(sheet, c, 0)), captions[c]) << c;
        EXPECT_EQ(Type(CellAt(sheet, int(captions.size()), 0)), Empty);
        for (int r = 1; r <= test::HostileTexts().size(); ++r) {
            const test::THostileText& text = test::HostileTexts()[r - 1];
            SCOPED_TRACE(text.Name);
            int c = 0;
            for (const test::THostileCaption& caption : test::HostileCaptions()) {
                SCOPED_TRACE(caption.Field);
                if (test::THostileGrid::IsText(caption.Field)) {
                    EXPECT_EQ(ShownText(CellAt(sheet, c++, r)), text.Shown) << c;
                } else if (QLatin1String(caption.Field) == QLatin1String("TUTAR")) {
                    // The amount stays a number, negative ones too.
                    EXPECT_EQ(Value(CellAt(sheet, c++, r)), text.Amount);
                } else if (text.Stamp > 0) {
                    // The time stamp is a date cell (days since 30.12.1899) and a time cell (the
                    // day's fraction).
                    const double day = std::floor(text.Stamp);
                    EXPECT_EQ(Value(CellAt(sheet, c++, r)), day);
                    EXPECT_NEAR(Value(CellAt(sheet, c++, r)), text.Stamp - day, 1e-9);
                } else {
                    EXPECT_EQ(Shown(CellAt(sheet, c++, r)), QString());
                    EXPECT_EQ(Shown(CellAt(sheet, c++, r)), QString());
                }
            }
        }
        // Every record is one row.
        EXPECT_EQ(Type(CellAt(sheet, 0, int(test::HostileTexts().size()) + 1)), Empty);
        Close(doc);
    }
}

// Codes, phone numbers and rates that read as numbers or dates, a "5," and memos of a thousand
// characters and more that read as numbers or begin with "- " show their text whole (of one too
// long for a cell of the import, what fits, and no error); amounts with thousands, counts, dates
// and time stamps are values, shown by the rule of the office's locale.
TEST_F(GridTextCalcTest, BusinessRecordsShowAsTheGridShowsThem)
{
    // Calc shows a value it read from text in the standard format: a number with no thousands, a
    // date in the locale's short form (days since 30.12.1899), a time with its seconds (the day's
    // fraction).
    const std::optional<test::TOfficeDisplay> rule = test::OfficeDisplay();
    if (!rule)
        std::cout << "No display rules for the locale " << test::OfficeLocale().toStdString()
                  << ": the values are checked, not how they show\n";
    const auto shownNumber = [&](double AValue) { return rule->Separators(QString::number(AValue, 'g', 15)); };
    const auto shownDate = [&](TDateTime AValue) {
        return QDate(1899, 12, 30).addDays(qint64(std::floor(AValue))).toString(rule->ShortDate);
    };
    const auto shownTime = [](TDateTime AValue) {
        return QTime(0, 0).addSecs(int(std::lround((AValue - std::floor(AValue)) * 86400))).toString(QStringLiteral("HH:mm:ss"));
    };

    test::TBusinessGrid business;
    for (const quint16 mode : {3, 1}) {
        SCOPED_TRACE(mode);
        TDispatchPtr doc = ExportAndOpen(*business.Grid, mode);
        ASSERT_TRUE(doc);
        TDispatchPtr sheet = Sheet(doc, 0);
        const QStringList captions = test::TBusinessGrid::ShownCaptions();
        for (int c = 0; c < captions.size(); ++c)
            EXPECT_EQ(ShownText(CellAt(sheet, c, 0)), captions[c]) << c;
        EXPECT_EQ(Type(CellAt(sheet, int(captions.size()), 0)), Empty);
        for (int r = 1; r <= test::BusinessRecords().size(); ++r) {
            const test::TBusinessRecord& record = test::BusinessRecords()[r - 1];
            SCOPED_TRACE(record.Name);
            EXPECT_EQ(ShownText(CellAt(sheet, 0, r)), test::ShownBusinessText(record.Kod));
            EXPECT_EQ(ShownText(CellAt(sheet, 1, r)), test::ShownBusinessText(record.Adi));
            const QString notes = test::ShownBusinessText(record.Notlar);
            if (notes.size() <= MaxImportedCell) {
                EXPECT_EQ(ShownText(CellAt(sheet, 7, r)), notes);
            } else {
                // What fits of it, no error in place of the text.
                const QString shown = ShownText(CellAt(sheet, 7, r));
                EXPECT_GT(shown.size(), MaxImportedCell - 1000);
                EXPECT_TRUE(notes.startsWith(shown)) << shown.left(100).toStdString();
            }
            EXPECT_EQ(Type(CellAt(sheet, 8, r)), Empty) << "a cell beyond the record";

            // The amount to the cent, the count, the day and the time to the minute.
            EXPECT_NEAR(Value(CellAt(sheet, 2, r)), record.Tutar, 1e-9);
            EXPECT_EQ(Value(CellAt(sheet, 3, r)), record.Adet);
            if (record.Tarih > 0) {
                EXPECT_EQ(Value(CellAt(sheet, 4, r)), record.Tarih);
            } else {
                EXPECT_EQ(Type(CellAt(sheet, 4, r)), Empty);
            }
            const double day = std::floor(record.Zaman);
            if (record.Zaman > 0) {
                EXPECT_EQ(Value(CellAt(sheet, 5, r)), day);
                EXPECT_NEAR(Value(CellAt(sheet, 6, r)), record.Zaman - day, 1e-9);
            } else {
                EXPECT_EQ(Type(CellAt(sheet, 5, r)), Empty);
                EXPECT_EQ(Type(CellAt(sheet, 6, r)), Empty);
            }
            if (rule) {
                EXPECT_EQ(Shown(CellAt(sheet, 2, r)), shownNumber(record.Tutar));
                EXPECT_EQ(Shown(CellAt(sheet, 3, r)), QString::number(record.Adet));
                if (record.Tarih > 0) {
                    EXPECT_EQ(Shown(CellAt(sheet, 4, r)), shownDate(record.Tarih));
                }
                if (record.Zaman > 0) {
                    EXPECT_EQ(Shown(CellAt(sheet, 5, r)), shownDate(day));
                    EXPECT_EQ(Shown(CellAt(sheet, 6, r)), shownTime(record.Zaman));
                }
            }
        }
        // Every record is one row.
        EXPECT_EQ(Type(CellAt(sheet, 0, int(test::BusinessRecords().size()) + 1)), Empty);
        Close(doc);
    }
}

}  // namespace
}  // namespace vt
