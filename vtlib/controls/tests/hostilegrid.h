#pragma once
// A data grid over texts an attacker or an ordinary user would put into its exports: cells that a
// spreadsheet would take for formulas, before and after the text export turns "||" into a double
// quote or behind a NUL, texts it would read as numbers, dates or truth values, in a text, a memo
// and a blob field, beside amounts and time stamps; column captions that would compute or split
// the header. Each comes with what a reader of the export must show for it. Shared by the
// exports' own tests and the tests that read the exports back with Calc.

#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "platform/vcl/column.h"
#include "platform/vcl/component.h"
#include "platform/vcl/form.h"
#include "platform/win/spreadsheetlauncher.h"

#include <QList>
#include <QString>

#include <memory>

namespace vt::test {

// Takes the spreadsheet's opens while it is in place, so that an export only writes its file.
class TQuietLauncher : public win::TSpreadsheetLauncher {
public:
    TQuietLauncher() { FPrevious = win::SetSpreadsheetLauncher(this); }
    ~TQuietLauncher() override { win::SetSpreadsheetLauncher(FPrevious); }
    TQuietLauncher(const TQuietLauncher&) = delete;
    TQuietLauncher& operator=(const TQuietLauncher&) = delete;
    bool Launch(const QString&, const QString&) override { return true; }

private:
    win::TSpreadsheetLauncher* FPrevious = nullptr;
};

// A text a record holds, and what the spreadsheet shows for it once exported: the text, with its
// double quotes dropped, "||" for a quote, its line breaks as blanks and what the import drops
// (NUL) left out, always as text; beside it, the record's amount and time stamp (none: 0) with
// what the spreadsheet shows for them, a number and a date and a time.
struct THostileText {
    const char* Name;
    QString Value;
    QString Shown;
    double Amount = -5;
    QString AmountShown = QStringLiteral("-5,00");
    TDateTime Stamp = 0;
    QString DateShown = QString();
    QString TimeShown = QString();
};

// A text with a NUL before AText.
inline QString AfterNul(const QString& AText)
{
    return QChar(u'\0') + AText;
}

inline const QList<THostileText>& HostileTexts()
{
    static const QList<THostileText> rows = {
        {"Formula", QStringLiteral("=1+1"), QStringLiteral("=1+1")},
        {"FormulaOnceTheQuoteIsGone", QStringLiteral("\"=1+1"), QStringLiteral("=1+1")},
        {"LinkOnceBarsAreQuotes", QStringLiteral("\"=HYPERLINK(||http://evil.test/||;||tikla||)"),
         QStringLiteral("=HYPERLINK(\"http://evil.test/\";\"tikla\")")},
        {"Plus", QStringLiteral("+1+1"), QStringLiteral("+1+1")},
        {"Minus", QStringLiteral("-1+1"), QStringLiteral("-1+1")},
        {"At", QStringLiteral("@SUM(1;2)"), QStringLiteral("@SUM(1;2)")},
        // A cell that starts with a quote is a quoted cell to the reader, which would drop the
        // quotes and read on over the next tab.
        {"QuotedFormula", QStringLiteral("||=1+1||"), QStringLiteral("\"=1+1\"")},
        {"QuoteOverATab", QStringLiteral("||=1+1\t||x"), QStringLiteral("\"=1+1 \"x")},
        {"FormulaOnASecondLine", QStringLiteral("a\r\n=1+1"), QStringLiteral("a =1+1")},
        {"Plain", QStringLiteral("Ali \"Usta\""), QStringLiteral("Ali Usta")},
        // Blanks before a quote still make a quoted cell.
        {"QuotedFormulaAfterBlanks", QStringLiteral("  ||=1+1||"), QStringLiteral("  \"=1+1\"")},
        // The import drops a NUL wherever it stands, also before "=".
        {"LinkAfterNul", AfterNul(QStringLiteral("=HYPERLINK(||http://evil.test/||;||tikla||)")),
         QStringLiteral("=HYPERLINK(\"http://evil.test/\";\"tikla\")")},
        {"LinkWithQuotesAfterNul", AfterNul(QStringLiteral("=HYPERLINK(\"http://evil.test/\"; \"tikla\")")),
         QStringLiteral("=HYPERLINK(http://evil.test/; tikla)")},
        {"NulInside", QStringLiteral("+9") + AfterNul(QStringLiteral("05")), QStringLiteral("+905")},
        // Texts the spreadsheet would read as numbers, dates or truth values.
        {"Phone", QStringLiteral("+905321234567"), QStringLiteral("+905321234567")},
        {"SignedLeadingZero", QStringLiteral("-0123"), QStringLiteral("-0123")},
        {"SignedNumber", QStringLiteral("+5"), QStringLiteral("+5")},
        {"SignedExponent", QStringLiteral("-1e5"), QStringLiteral("-1e5")},
        {"Code", QStringLiteral("12"), QStringLiteral("12")},
        {"TurkishAmount", QStringLiteral("1.234,56"), QStringLiteral("1.234,56")},
        {"DateText", QStringLiteral("12.03.2024"), QStringLiteral("12.03.2024")},
        {"MonthName", QStringLiteral("5 Ocak"), QStringLiteral("5 Ocak")},
        {"TruthWord", QStringLiteral("Doğru"), QStringLiteral("Doğru")},
        {"Percent", QStringLiteral("5%"), QStringLiteral("5%")},
        {"TrailingMinus", QStringLiteral("5-"), QStringLiteral("5-")},
        {"NumberAfterBlanks", QStringLiteral("  7"), QStringLiteral("  7")},
        // Ordinary business values: they show as they always did, amounts and dates as values.
        {"LeadingZero", QStringLiteral("0123"), QStringLiteral("0123")},
        {"Dash", QStringLiteral("-"), QStringLiteral("-")},
        {"Dashes", QStringLiteral("--"), QStringLiteral("--")},
        {"DashCell", QStringLiteral("-A1"), QStringLiteral("-A1")},
        {"Amount", QStringLiteral("Şükrü Öğütçü"), QStringLiteral("Şükrü Öğütçü"), 1234.56, QStringLiteral("1.234,56"),
         EncodeDateTime(2024, 3, 5, 14, 30, 0, 0), QStringLiteral("05.03.2024"), QStringLiteral("14:30")},
        {"NegativeAmount", QStringLiteral("IĞDIR ılık çay, 3 kg"), QStringLiteral("IĞDIR ılık çay, 3 kg"), -1234.56,
         QStringLiteral("-1.234,56"), EncodeDateTime(2023, 12, 31, 8, 5, 0, 0), QStringLiteral("31.12.2023"),
         QStringLiteral("08:05")},
    };
    return rows;
}

// Column captions, each with what the spreadsheet shows for it in its one header cell; the time
// stamp's caption comes twice, its second "Saati" for "Tarihi".
struct THostileCaption {
    const char* Field;
    QString Caption;
    QString Shown;
};

inline const QList<THostileCaption>& HostileCaptions()
{
    static const QList<THostileCaption> rows = {
        {"KOD", QStringLiteral("=1+2"), QStringLiteral("=1+2")},
        {"NOTLAR", QStringLiteral("\"=1+2\""), QStringLiteral("\"=1+2\"")},
        {"VERI", QStringLiteral("@Veri"), QStringLiteral("@Veri")},
        {"TUTAR", QStringLiteral("-Tutar"), QStringLiteral("-Tutar")},
        {"ZAMAN", QStringLiteral("+Kayıt Tarihi"), QStringLiteral("+Kayıt Tarihi")},
        // Line breaks and tabs would split the header: each is a blank in the one cell.
        {"KOD", QStringLiteral("Birim\r\nFiyat"), QStringLiteral("Birim Fiyat")},
        {"NOTLAR", QStringLiteral("Tutar\t(TL)"), QStringLiteral("Tutar (TL)")},
        {"VERI", QStringLiteral("Açıklama\n=1+1"), QStringLiteral("Açıklama =1+1")},
        {"KOD", QStringLiteral("\r\n=HYPERLINK(\"http://evil.test/\";\"tikla\")"),
         QStringLiteral(" =HYPERLINK(\"http://evil.test/\";\"tikla\")")},
        {"NOTLAR", QStringLiteral("\r\"=1+1\""), QStringLiteral(" \"=1+1\"")},
        {"VERI", AfterNul(QStringLiteral("=1+2")), QStringLiteral("=1+2")},
        {"KOD", QStringLiteral("2024"), QStringLiteral("2024")},
    };
    return rows;
}

// A form with a grid over a memory table: a text, a memo and a blob field each holding every
// hostile text (one record per text), a number and a time stamp.
struct THostileGrid {
    THostileGrid()
    {
        const auto add = [this](std::unique_ptr<db::TField> AField, const char* AName) {
            AField->SetFieldName(QString::fromLatin1(AName));
            return Table.AddField(std::move(AField));
        };
        add(std::make_unique<db::TStringField>(), "KOD")->SetSize(80);
        add(std::make_unique<db::TMemoField>(), "NOTLAR");
        add(std::make_unique<db::TBlobField>(), "VERI");
        static_cast<db::TFloatField*>(add(std::make_unique<db::TFloatField>(), "TUTAR"))
            ->SetDisplayFormat(QStringLiteral("#,##0.00;-#,##0.00"));
        add(std::make_unique<db::TSQLTimeStampField>(), "ZAMAN");
        Table.CreateDataSet();
        for (const THostileText& text : HostileTexts()) {
            Table.Append();
            for (const char* field : {"KOD", "NOTLAR", "VERI"})
                Table.FieldByName(QString::fromLatin1(field))->SetAsString(text.Value);
            Table.FieldByName(QStringLiteral("TUTAR"))->SetAsFloat(text.Amount);
            if (text.Stamp > 0)
                Table.FieldByName(QStringLiteral("ZAMAN"))->SetAsDateTime(text.Stamp);
            Table.Post();
        }
        Table.First();
        Source.SetDataSet(&Table);
        Grid = new TVTRXDBGrid(&Form);
        Grid->setObjectName(QStringLiteral("Grid1"));
        vcl::SetOwner(Grid, &Form);
        for (const THostileCaption& caption : HostileCaptions()) {
            vcl::TColumn* column = Grid->Columns()->Add();
            column->SetFieldName(QString::fromLatin1(caption.Field));
            column->Title()->SetCaption(caption.Caption);
        }
        Grid->SetDataSource(&Source);
    }

    // The captions' line as the spreadsheet shows it.
    static QStringList ShownCaptions()
    {
        QStringList shown;
        for (const THostileCaption& caption : HostileCaptions()) {
            shown.append(caption.Shown);
            if (QLatin1String(caption.Field) == QLatin1String("ZAMAN"))
                shown.append(QString(caption.Shown).replace(QStringLiteral("Tarihi"), QStringLiteral("Saati")));
        }
        return shown;
    }
    // Whether the column of AField holds a text (the string, memo and blob fields).
    static bool IsText(const char* AField)
    {
        const QLatin1String field(AField);
        return field == QLatin1String("KOD") || field == QLatin1String("NOTLAR") || field == QLatin1String("VERI");
    }
    // A record's cells as the spreadsheet shows them (the number in the export's format, the
    // time stamp as a date and a time, two empty cells when the record has none).
    static QStringList ShownCells(const THostileText& AText)
    {
        QStringList shown;
        for (const THostileCaption& caption : HostileCaptions()) {
            if (IsText(caption.Field))
                shown.append(AText.Shown);
            else if (QLatin1String(caption.Field) == QLatin1String("TUTAR"))
                shown.append(AText.AmountShown);
            else
                shown << AText.DateShown << AText.TimeShown;
        }
        return shown;
    }

    db::TMemTable Table;
    db::TDataSource Source;
    vcl::TForm Form;
    TVTRXDBGrid* Grid = nullptr;
};

}  // namespace vt::test
