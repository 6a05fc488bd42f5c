#pragma once
// A data grid over texts an attacker would put into its exports: cells that a spreadsheet would
// take for formulas, before and after the text export turns "||" into a double quote, in a text,
// a memo and a blob field, hostile column captions and field names that are no XML names. Each
// text comes with what a reader of the export must show for it. Shared by the exports' own tests
// and the tests that read the exports back with Calc.

#include "vtlib/controls/vtrxdbgrid.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/db/memtable.h"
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

// A text a record holds, and what the spreadsheet shows for it once exported.
struct THostileText {
    const char* Name;
    QString Value;
    QString Shown;
};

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
    };
    return rows;
}

// Column captions, each with what the spreadsheet shows for it; the time stamp's caption comes
// twice, its second "Saati" for "Tarihi".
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
            Table.FieldByName(QStringLiteral("TUTAR"))->SetAsFloat(-5);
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
    // A record's cells as the spreadsheet shows them (the number in the export's format, the
    // empty time stamp as two empty cells).
    static QStringList ShownCells(const THostileText& AText)
    {
        return {AText.Shown, AText.Shown, AText.Shown, QStringLiteral("-5,00"), QString(), QString()};
    }

    db::TMemTable Table;
    db::TDataSource Source;
    vcl::TForm Form;
    TVTRXDBGrid* Grid = nullptr;
};

}  // namespace vt::test
