#include "vtlib/controls/vtgridexport.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/column.h"
#include "platform/vcl/sstatusbar.h"
#include "platform/win/process.h"
#include "platform/win/shellrunner.h"
#include "platform/win/spreadsheetlauncher.h"
#include "platform/xml/xmlchars.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/controls/ivtgridsheet.h"
#include "vtlib/controls/vtdetachedwalk_p.h"
#include "vtlib/controls/vtgridtextcells_p.h"
#include "vtlib/controls/vtprogress.h"
#include "vtlib/controls/vtrxdbgrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vt {

namespace {

// User-defined fields carry this in their names; their time stamps stay one cell.
const QString OzelAlan = QStringLiteral("OZELALANTANIM_");
// What the reader of an enciphered text file deciphers to know the password (the check text),
// and the marker that tells it the file is enciphered.
const QString SifreKontrol = QStringLiteral("VELTROSA");
const QString SifreIsaret = QStringLiteral("RUNEL??483");
// Excel's xlCenter.
constexpr int xlCenter = -4108;
// A numbered text file is looked for this far before the folder counts as unwritable.
constexpr int MaxNumbered = 1000;

IVtGenel* GenelOf(const TVTRXDBGrid& AGrid)
{
    if (IVtGenel* linked = VtGenelOf(AGrid.VtGenel1()))
        return linked;
    return DefaultVtGenel();
}

QString Tr(IVtGenel* AGenel, const QString& AText)
{
    return AGenel ? AGenel->_(AText) : AText;
}

db::TDataSet* DataSetOf(const TVTRXDBGrid& AGrid)
{
    return AGrid.DataSource() ? AGrid.DataSource()->DataSet() : nullptr;
}

// A visible column of the grid and its field (nullptr when the data set has none of its name:
// such a column exports empty cells).
struct TExportColumn {
    vcl::TColumn* Column;
    db::TField* Field;
    QString FieldName() const { return Column->FieldName(); }
    QString Caption() const { return Column->Title()->Caption(); }
};

QList<TExportColumn> ExportColumns(const TVTRXDBGrid& AGrid)
{
    QList<TExportColumn> columns;
    for (int i = 0; i < AGrid.Columns()->Count(); ++i) {
        vcl::TColumn* column = AGrid.Columns()->Items(i);
        if (column->Visible())
            columns.append({column, column->Field()});
    }
    return columns;
}

// A time stamp that the text export writes as a date cell and a time cell.
bool SplitsTimeStamp(const db::TField* AField)
{
    return AField && AField->InheritsFrom(QStringLiteral("TSQLTimeStampField")) && !AField->FieldName().contains(OzelAlan);
}

bool IsBlob(const db::TField* AField)
{
    return AField && AField->InheritsFrom(QStringLiteral("TBlobField"));
}

// String and wide-string fields.
bool IsTextField(const db::TField* AField)
{
    return AField && AField->InheritsFrom(QStringLiteral("TStringField"));
}

bool IsNumber(const db::TField* AField)
{
    return AField && (AField->InheritsFrom(QStringLiteral("TFloatField")) || AField->InheritsFrom(QStringLiteral("TIntegerField")));
}

QString NoTabs(QString AText)
{
    return AText.replace(u'\t', u' ');
}

// The cell for the text export: a time stamp is two cells (date, tab, time; a lone tab when it
// has no value), a blob its whole text.
QString TextModeCell(const db::TField* AField)
{
    if (!AField)
        return QString();
    if (SplitsTimeStamp(AField)) {
        const TDateTime value = AField->AsDateTime();
        if (!(value > 0))
            return QStringLiteral("\t");
        const TFormatSettings& fs = FormatSettings();
        return FormatDateTime(fs.ShortDateFormat, value) + u'\t' + FormatDateTime(fs.ShortTimeFormat, value);
    }
    return NoTabs(IsBlob(AField) ? AField->AsString() : AField->DisplayText());
}

// The cell for XML and HTML.
QString MarkupCell(const db::TField* AField)
{
    if (!AField)
        return QString();
    return NoTabs(IsBlob(AField) ? AField->AsString() : AField->DisplayText());
}

// Every line break (CR LF, CR, LF) as one space, so that a cell stays on its record's line and
// never takes its neighbour's separator with it.
QString OneLine(QString AText)
{
    AText.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    AText.replace(u'\r', u' ');
    AText.replace(u'\n', u' ');
    return AText;
}

// The file writes "TL" for the lira sign. A cell is formed from its text with that done, so that
// the pieces of a text form keep their length.
QString WithoutLiraSign(QString AText)
{
    return AText.replace(QStringLiteral("₺"), QStringLiteral("TL"));
}

// A cell as the spreadsheet reads it: double quotes dropped, "||" standing for one.
QString PlainCell(const QString& AText)
{
    QString cell = WithoutLiraSign(OneLine(AText));
    cell.remove(u'"');
    cell.replace(QStringLiteral("||"), QStringLiteral("\""));
    return cell;
}

// The cells of a tab-separated text (a time stamp's two), each kept a value or guarded on its own.
QStringList ValueCells(const QString& AText)
{
    QStringList cells = AText.split(u'\t');
    for (QString& cell : cells)
        cell = gridtext::ValueCell(cell);
    return cells;
}

// A caption as one header cell: its line breaks and tabs are blanks, and it shows its text.
QString CaptionCell(const QString& ACaption)
{
    return gridtext::TextCell(WithoutLiraSign(NoTabs(OneLine(ACaption))));
}

QString ReplaceFirst(QString AText, const QString& AOld, const QString& ANew)
{
    const qsizetype at = AOld.isEmpty() ? -1 : AText.indexOf(AOld);
    return at < 0 ? AText : AText.replace(at, AOld.size(), ANew);
}

QString HtmlText(const QString& AText)
{
    return AText.toHtmlEscaped();
}

// Lines as the class library's string lists write them: each followed by CR LF.
QByteArray FileBytes(const QStringList& ALines, TEncoding AEncoding)
{
    QString text;
    for (const QString& line : ALines)
        text += line + QStringLiteral("\r\n");
    return AEncoding.GetPreamble() + AEncoding.GetBytes(text);
}

// Makes the folder of a file name that is about to be written.
void ForceFolderOf(const QString& AFileName)
{
    const QString folder = QFileInfo(AFileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw EFCreateError(QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(folder)));
}

void WriteFile(const QString& AFileName, const QByteArray& AData)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(AData) != AData.size())
        throw EFCreateError(QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(AFileName, file.errorString()));
}

// The shell's open of a written file, as a document whatever its mode bits (its failure, as the
// shell's, goes unreported).
void ShellOpenFile(const QString& AFileName)
{
    win::ShellRunner().OpenDocument(QStringLiteral("open"), AFileName, false);
}

// The program that showed the Windows program's exports, with the file in double quotes after
// AParamsBefore, quoted so that a name holding quotes stays one argument; a failed start is
// reported (the file stays).
void LaunchSpreadsheet(IVtGenel* AGenel, const QString& AProgram, const QString& AParamsBefore, const QString& AFileName)
{
    if (!win::SpreadsheetLauncher().Launch(AProgram, AParamsBefore + win::QuoteArgument(AFileName)))
        throw EOSError(Tr(AGenel, QStringLiteral("Dosya hesap tablosunda açılamadı: %1")).arg(AFileName));
}

// The progress bar of an export on the grid's status bar, for the export's duration.
class TExportProgress {
public:
    TExportProgress(const TVTRXDBGrid& AGrid, const QString& AStatement) : FBar(AGrid.StatusBar())
    {
        if (!FBar)
            return;
        FProgress = new TVTProgress(FBar);
        FProgress->setObjectName(QStringLiteral("VTProgressExport"));
        vcl::TStatusPanels* panels = FBar->Panels();
        int max = 0;
        if (panels->Count() < 2 || !TryStrToInt(panels->Items(1)->Text(), max))
            max = 0;
        FProgress->SetMax(max);
        FProgress->setGeometry(230, 2, FBar->width() - 232, FBar->height() - 2);
        FProgress->SetForeColor(0xFF0000);
        FProgress->SetPosition(0);
        FProgress->SetStatement(AStatement);
        FProgress->show();
    }
    ~TExportProgress()
    {
        delete FProgress;
        if (!FBar)
            return;
        vcl::TStatusPanels* panels = FBar->Panels();
        if (panels->Count() > 0)
            panels->Items(0)->SetText(panels->Items(0)->Text());
        else
            FBar->SetSimpleText(QString());
    }
    TExportProgress(const TExportProgress&) = delete;
    TExportProgress& operator=(const TExportProgress&) = delete;

    // One record more, and the window's waiting messages handled.
    void Step()
    {
        if (FProgress)
            FProgress->SetPosition(FProgress->Position() + 1);
        vcl::Application().ProcessMessages();
    }

private:
    QPointer<vcl::TsStatusBar> FBar;
    QPointer<TVTProgress> FProgress;
};

// Runs ARecord for every record from the first, and AProgress's step after each one.
template <class TRecord>
void WalkRecords(db::TDataSet& ADataSet, TExportProgress* AProgress, TRecord ARecord)
{
    TDetachedWalk walk(ADataSet);
    ADataSet.First();
    while (!ADataSet.Eof()) {
        ARecord();
        if (AProgress)
            AProgress->Step();
        ADataSet.Next();
    }
    walk.Finish();
}

}  // namespace

QString VtGridColumnLetters(int ACol)
{
    // Bijective base 26: the letters A..Z are the digits 1..26, there is no zero.
    QString name;
    for (int n = ACol; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString VtGridXlsNumberFormat(const QString& ADisplayFormat)
{
    // The decimals of the display format, at most ten characters of it, up to its first ";".
    const qsizetype dot = ADisplayFormat.indexOf(u'.');
    const QString decimals = ADisplayFormat.mid(dot + 1, 10);
    if (decimals.isEmpty())
        return QString();
    const qsizetype semicolon = decimals.indexOf(u';');
    return QStringLiteral("0,") + (semicolon < 0 ? QString() : decimals.left(semicolon));
}

bool TVtGridExport::CanExport() const
{
    const db::TDataSet* dataSet = DataSetOf(FGrid);
    return dataSet && dataSet->Active();
}

QString TVtGridExport::Excel(const QString& ADosyaAdi, quint16 AAcilis, const QString& ASifre)
{
    if (!CanExport())
        return QString();
    if (AAcilis == 1 || AAcilis == 3)
        return Text(ADosyaAdi, AAcilis, ASifre);
    return Xls(ADosyaAdi);
}

QString TVtGridExport::Text(const QString& ADosyaAdi, quint16 AAcilis, const QString& ASifre)
{
    IVtGenel* genel = GenelOf(FGrid);
    db::TDataSet& dataSet = *DataSetOf(FGrid);
    ForceFolderOf(ADosyaAdi);
    TExportProgress progress(FGrid, Tr(genel, QStringLiteral("Excel e Aktarılıyor... ")));
    const bool enciphered = !Trim(ASifre).isEmpty();
    const auto encipher = [&ASifre](const QString& AData) { return VtGenelClass().MadSifrele(AData, ASifre); };
    const QList<TExportColumn> columns = ExportColumns(FGrid);

    // A caption is one header cell that shows its text, never something the spreadsheet computes.
    QStringList captions;
    for (const TExportColumn& column : columns) {
        captions.append(CaptionCell(column.Caption()));
        if (SplitsTimeStamp(column.Field))
            captions.append(CaptionCell(
                ReplaceFirst(column.Caption(), Tr(genel, QStringLiteral("Tarihi")), Tr(genel, QStringLiteral("Saati")))));
    }
    if (enciphered)
        captions << gridtext::TextCell(encipher(SifreKontrol)) << SifreIsaret;
    QStringList lines{captions.join(u'\t')};

    // Every cell is judged as the spreadsheet will read the file, once its quotes are gone and
    // "||" stands for a quote: a text (and a cipher text) shows its text, a number or a date stays
    // a value, and nothing is computed.
    WalkRecords(dataSet, &progress, [&] {
        QStringList cells;
        for (const TExportColumn& column : columns) {
            const QString text = TextModeCell(column.Field);
            // Leading zeros survive only as text.
            const bool leadingZero = IsTextField(column.Field) && text.startsWith(u'0');
            if (enciphered)
                cells.append(gridtext::TextCell(
                    PlainCell(encipher(leadingZero ? QStringLiteral("=||") + text + QStringLiteral("||") : text))));
            else if (leadingZero)
                cells.append(gridtext::TextForm(gridtext::Imported(PlainCell(text))));
            else if (IsTextField(column.Field) || IsBlob(column.Field))
                cells.append(gridtext::TextCell(PlainCell(text)));
            else
                cells.append(ValueCells(PlainCell(text)));
        }
        lines.append(cells.join(u'\t'));
    });

    for (QString& line : lines)
        line = WithoutLiraSign(line);
    // Numbered names: a file the spreadsheet still holds is passed over for the next number. Here
    // nothing stops a write over a file Calc has open, so its lock file is what says so; the
    // probe comes after that check, as it empties the file.
    const QString folder = QFileInfo(ADosyaAdi).absolutePath();
    QString fileName;
    for (int n = 1; n <= MaxNumbered && fileName.isEmpty(); ++n) {
        const QString candidate = ADosyaAdi + QString::number(n) + QStringLiteral(".txt");
        if (win::SpreadsheetHoldsFile(candidate))
            continue;
        QFile probe(candidate);
        if (probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fileName = candidate;
    }
    if (fileName.isEmpty())
        throw EFCreateError(QStringLiteral("Klasörde dosya oluşturulamadı: %1").arg(QDir::toNativeSeparators(folder)));
    WriteFile(fileName, FileBytes(lines, TEncoding::Unicode));

    if (AAcilis == 1)
        LaunchSpreadsheet(genel, QStringLiteral("Excel.exe"), QString(), fileName);
    else
        LaunchSpreadsheet(genel, QStringLiteral("scalc.exe"), QStringLiteral("-o "), fileName);
    return fileName;
}

QString TVtGridExport::Xls(const QString& ADosyaAdi)
{
    IVtGenel* genel = GenelOf(FGrid);
    db::TDataSet& dataSet = *DataSetOf(FGrid);
    ForceFolderOf(ADosyaAdi);
    TExportProgress progress(FGrid, Tr(genel, QStringLiteral("Excel e Aktarılıyor... ")));
    std::unique_ptr<IVtGridSheet> sheet = CreateVtGridSheet();
    sheet->AddWorkBook();

    const QList<TExportColumn> columns = ExportColumns(FGrid);
    for (int c = 1; c <= columns.size(); ++c) {
        const TExportColumn& column = columns[c - 1];
        sheet->SetCellValue(1, c, column.Caption());
        sheet->SetCellBold(1, c, true);
        sheet->SetCellHorizontalAlignment(1, c, xlCenter);
        if (IsNumber(column.Field))
            sheet->SetColumnNumberFormat(c, VtGridXlsNumberFormat(static_cast<const db::TNumericField*>(column.Field)->DisplayFormat()));
    }

    struct TCursorBack {
        TCursorBack() { vcl::Application().SetCursor(vcl::crHourGlass); }
        ~TCursorBack() { vcl::Application().SetCursor(vcl::crDefault); }
    } cursor;
    QList<QList<Variant>> rows;
    {
        TDetachedWalk walk(dataSet);
        dataSet.Last();
        const int count = dataSet.RecordCount();
        rows.reserve(count);
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
            QList<Variant> row;
            row.reserve(columns.size());
            for (const TExportColumn& column : columns) {
                if (!column.Field)
                    row.append(Variant());
                // Zero stays an empty cell; negative numbers are written as the positive ones.
                else if (IsNumber(column.Field))
                    row.append(column.Field->AsFloat() != 0 ? column.Field->AsVariant() : Variant());
                else
                    row.append(column.Field->AsVariant());
            }
            rows.append(row);
        }
        walk.Finish();
    }
    // Without records (or columns) there is no range below the titles to fill.
    if (!rows.isEmpty() && !columns.isEmpty())
        sheet->SetRangeValue(QStringLiteral("A2"), VtGridColumnLetters(int(columns.size())) + QString::number(rows.size() + 1),
                             rows);
    for (int c = 1; c <= columns.size(); ++c)
        sheet->AutoFitColumn(c);

    const QString fileName = ADosyaAdi + QStringLiteral("0.XLS");
    if (QFileInfo::exists(fileName) && !QFile::remove(fileName))
        throw EFCreateError(QStringLiteral("Dosya silinemedi: %1").arg(fileName));
    sheet->SaveAs(fileName);
    vcl::Application().SetCursor(vcl::crDefault);
    sheet->Close();
    sheet->Quit();
    sheet.reset();
    LaunchSpreadsheet(genel, QStringLiteral("Excel.exe"), QString(), fileName);
    return fileName;
}

QString TVtGridExport::Xml(const QString& ADosyaAdi)
{
    if (!CanExport())
        return QString();
    db::TDataSet& dataSet = *DataSetOf(FGrid);
    const QString fileName = ADosyaAdi + QStringLiteral(".xml");
    ForceFolderOf(fileName);
    TExportProgress progress(FGrid, Tr(GenelOf(FGrid), QStringLiteral("XML e Aktarılıyor...")));
    const QList<TExportColumn> columns = ExportColumns(FGrid);
    // A field name that is no XML name (a blank, "&", a leading digit) is written encoded, as XML
    // tools write such names, so that the file parses and a reader can decode the name.
    QStringList names;
    for (const TExportColumn& column : columns)
        names.append(XmlEncodeName(column.FieldName()));
    QStringList lines{QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"), QStringLiteral("<ROWS>")};
    WalkRecords(dataSet, &progress, [&] {
        lines.append(QStringLiteral("<ROW>"));
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // A value that holds the end of a CDATA section goes on in a second one; characters
            // XML does not allow (a control character in a memo, say) are left out.
            QString value = XmlAllowedText(MarkupCell(columns[c].Field));
            value.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
            lines.append(QStringLiteral("<%1><![CDATA[%2]]></%1>").arg(names[c], value));
        }
        lines.append(QStringLiteral("</ROW>"));
    });
    lines.append(QStringLiteral("</ROWS>"));
    WriteFile(fileName, FileBytes(lines, TEncoding::UTF8));
    ShellOpenFile(fileName);
    return fileName;
}

QString TVtGridExport::Html(const QString& ADosyaAdi)
{
    if (!CanExport())
        return QString();
    db::TDataSet& dataSet = *DataSetOf(FGrid);
    const QString fileName = ADosyaAdi + QStringLiteral(".html");
    ForceFolderOf(fileName);
    TExportProgress progress(FGrid, Tr(GenelOf(FGrid), QStringLiteral("HTML e Aktarılıyor...")));
    const QList<TExportColumn> columns = ExportColumns(FGrid);
    const auto nbsp = [](QString AText) { return AText.replace(u' ', QStringLiteral("&nbsp")); };

    QStringList lines{
        QStringLiteral("<HTML>"),
        QStringLiteral(R"(<STYLE TYPE="TEXT/CSS"> TD {HEIGHT:12PX;FONT-FAMILY:TAHOMA;FONT-SIZE:12PX;BORDER-RIGHT:#000000 1px Solid;BORDER-BOTTOM:#000000 1px Solid}  .ALIGNRIGHT {TEXT-ALIGN : RIGHT} .ALIGNCENTER {TEXT-ALIGN:CENTER} </STYLE>)"),
        QStringLiteral("<title>Rapor</title>"),
        QStringLiteral("<BODY>"),
        QStringLiteral(R"(<TABLE BORDER= "0" CELLSPACING="0" CELLPADDING="3" style="BORDER-LEFT:#000000 1px Solid;BORDER-TOP:#000000 1px Solid">)")};
    QString header = QStringLiteral(R"(<TR style="BACKGROUND=silver; color:black">)");
    for (const TExportColumn& column : columns)
        header += QStringLiteral("<TD><strong>") + nbsp(HtmlText(column.Caption())) + QStringLiteral("</strong></TD>");
    lines.append(header + QStringLiteral("</TR>"));

    WalkRecords(dataSet, &progress, [&] {
        QString line = QStringLiteral("<TR>");
        for (const TExportColumn& column : columns) {
            // The record's line loses its double quotes; the rest of a value is escaped.
            const QString text = MarkupCell(column.Field).remove(u'"');
            if (Trim(text).isEmpty()) {
                line += QStringLiteral("<TD>&nbsp</TD>");
                continue;
            }
            const vcl::TAlignment alignment = column.Column->Alignment();
            line += alignment == vcl::taRightJustify ? QStringLiteral("<TD class=ALIGNRIGHT>")
                    : alignment == vcl::taCenter     ? QStringLiteral("<TD class=ALIGNCENTER>")
                                                     : QStringLiteral("<TD>");
            line += nbsp(HtmlText(text)) + QStringLiteral("</TD>");
        }
        lines.append(line + QStringLiteral("</TR>"));
    });
    lines.append(QStringLiteral("</TABLE>"));
    lines.append(QStringLiteral("</BODY> </HTML>"));
    WriteFile(fileName, FileBytes(lines, TEncoding::UTF8));
    ShellOpenFile(fileName);
    return fileName;
}

QString TVtGridExport::MailHtml()
{
    if (!CanExport())
        return QString();
    db::TDataSet& dataSet = *DataSetOf(FGrid);
    TExportProgress progress(FGrid, Tr(GenelOf(FGrid), QStringLiteral("HTML e Aktarılıyor...")));
    const QList<TExportColumn> columns = ExportColumns(FGrid);
    const QString style = QStringLiteral(
        "height:12px;font-family:Tahoma;font-size:12px;border-right:#000000 1px solid;border-bottom:#000000 1px solid\">");
    const QString plain = QStringLiteral("<td style=\"") + style;

    QStringList lines{
        QStringLiteral("<html>"), QStringLiteral("<title>Rapor</title>"), QStringLiteral("<body>"),
        QStringLiteral(R"(<table border= "0" cellspacing="0" cellpadding="3" style="border-left:#000000 1px solid;border-top:#000000 1px solid">)")};
    QString header = QStringLiteral(R"(<tr style="background: silver; color:black;font-weight: bold">)");
    for (const TExportColumn& column : columns)
        header += plain + HtmlText(column.Caption()) + QStringLiteral("</td>");
    lines.append(header + QStringLiteral("</tr>"));

    WalkRecords(dataSet, &progress, [&] {
        QString line = QStringLiteral("<tr>");
        for (const TExportColumn& column : columns) {
            const QString text = MarkupCell(column.Field);
            if (Trim(text).isEmpty()) {
                line += plain + QStringLiteral(" </td>");
                continue;
            }
            const vcl::TAlignment alignment = column.Column->Alignment();
            line += alignment == vcl::taRightJustify ? QStringLiteral("<td style=\"text-align:right;") + style
                    : alignment == vcl::taCenter     ? QStringLiteral("<td style=\"text-align:center;") + style
                                                     : plain;
            line += HtmlText(text) + QStringLiteral(" </td>");
        }
        lines.append(line + QStringLiteral("</tr>"));
    });
    lines.append(QStringLiteral("</table></body> </html>"));
    QString result;
    for (const QString& line : lines)
        result += line + QStringLiteral("\r\n");
    return result;
}

}  // namespace vt
