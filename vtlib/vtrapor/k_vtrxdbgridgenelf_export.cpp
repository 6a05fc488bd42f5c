// The tools form's "Aktar" commands: the grid's own text, HTML and XML exports, and the formatted
// workbook written by the XLSX writer.
#include "vtlib/vtrapor/k_vtrxdbgridgenelf.h"

#include "vtlib/vtrapor/k_vtrxdbgridgenelf_p.h"
#include "vtlib/vtrapor/xlsxnumfmt.h"
#include "vtlib/vtrapor/xlsxwriter.h"

#include "platform/db/datasource.h"
#include "platform/db/fieldclasses.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/vcl/color.h"
#include "platform/vcl/column.h"
#include "platform/vcl/font.h"
#include "platform/vcl/menuitem.h"
#include "platform/vcl/popupmenu.h"
#include "platform/win/shellrunner.h"
#include "platform/win/spreadsheetlauncher.h"
#include "vtlib/controls/detailgrids.h"
#include "vtlib/controls/vtrxdbgrid.h"
#include "vtlib/controls/vtrxdbgridpopup.h"
#include "vtlib/core/helpers/utils.h"
#include "vtlib/core/product/tamrixapp.h"
#include "vtlib/genel/vtgenelcmp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace vt {

using gridtools::Tr;

namespace {

// How many numbered names the formatted export tries before it takes a dated one.
constexpr int ExportNames = 51;

// The export's base name: the program's temporary folder and "Temp"; the exports add their
// numbers and extensions.
QString ExportBaseName(TVtGenelCmp* AGenel)
{
    // AGenel must not be null; each caller checks VtGenel() first.
    return AGenel->ProgramDizini() + QLatin1String(FolderNameTemp) + QStringLiteral("/Temp");
}

TVTRXDBGrid* PopupComponentGrid(const vcl::TPopupMenu* AMenu)
{
    return qobject_cast<TVTRXDBGrid*>(AMenu->PopupComponent());
}

// Enables the data set's controls again however the walk ends.
class TControlsDisabled {
public:
    // Controls are disabled on construction and enabled again in the destructor, also when a write
    // throws.
    explicit TControlsDisabled(db::TDataSet& ADataSet) : FDataSet(ADataSet) { FDataSet.DisableControls(); }
    ~TControlsDisabled() { FDataSet.EnableControls(); }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;

private:
    db::TDataSet& FDataSet;
};

vcl::TColor FileColor(vcl::TColor AColor)
{
    return vcl::ColorToDefaultRGB(AColor);
}

void FontStyle(TXlsxStyle& AStyle, const QFont& AFont, vcl::TColor AColor)
{
    // Each call starts from the default style, so a fill colour or number format set for the
    // previous cell does not carry over; callers set FillColor after this.
    XlsxDefaultStyle(AStyle);
    AStyle.FontName = AFont.family();
    AStyle.FontSize = AFont.pointSize();
    AStyle.Bold = AFont.bold();
    AStyle.FontColor = FileColor(AColor);
}

// One cell of a record by its field's kind.
void WriteCell(IXlsxWriter& AWriter, int AColumn, const db::TField& AField, TXlsxStyle& AStyle)
{
    // With an OnGetText handler, integer, time and date-time fields are written as their display
    // text. Float-like fields stay numbers, and their format may be derived from that text.
    const bool ownText = bool(AField.OnGetText);
    if (AField.InheritsFrom(QStringLiteral("TFloatField")) || AField.InheritsFrom(QStringLiteral("TBCDField"))
        || AField.InheritsFrom(QStringLiteral("TFMTBCDField"))) {
        QString code;
        // Float, BCD and FMTBCD fields: the display format is converted when possible; otherwise,
        // with ownText, a format is derived from the shown text; else the default format stays.
        if (XlsxNumFmtFromFloatFormat(static_cast<const db::TNumericField&>(AField).DisplayFormat(), code))
            AStyle.NumFmt = code;
        else if (ownText)
            AStyle.NumFmt = XlsxNumFmtFromDisplayText(AField.DisplayText());
        AStyle.HAlign = xhaRight;
        AWriter.WriteNumber(AColumn, AField.AsFloat(), AStyle);
    } else if ((AField.InheritsFrom(QStringLiteral("TIntegerField"))
                || AField.InheritsFrom(QStringLiteral("TLargeintField")))
               && !ownText) {
        AStyle.NumFmt = QStringLiteral("0");
        AStyle.HAlign = xhaRight;
        AWriter.WriteNumber(AColumn, double(AField.AsLargeInt()), AStyle);
    } else if (AField.InheritsFrom(QStringLiteral("TTimeField")) && !ownText) {
        // A time is the fraction of a day shown as a time. The writer's date path takes every value
        // before the spreadsheet's leap day for a date and writes it as text with 30.12.1899.
        QString code;
        if (!AField.IsNull()
            && XlsxNumFmtFromDateTimeFormat(static_cast<const db::TDateTimeField&>(AField).DisplayFormat(), code)) {
            const double value = AField.AsDateTime();
            AStyle.NumFmt = code;
            // Example: 45000.75 becomes 0.75, shown as 18:00; the fabs makes -1.25 give 0.25.
            AWriter.WriteNumber(AColumn, std::fabs(value - std::trunc(value)), AStyle);
        } else {
            AWriter.WriteText(AColumn, AField.DisplayText(), AStyle);
        }
    } else if (AField.InheritsFrom(QStringLiteral("TDateTimeField")) && !ownText) {
        QString code;
        if (XlsxNumFmtFromDateTimeFormat(static_cast<const db::TDateTimeField&>(AField).DisplayFormat(), code)) {
            AStyle.NumFmt = code;
            AWriter.WriteDateTime(AColumn, AField.AsDateTime(), AStyle);
        } else {
            AWriter.WriteText(AColumn, AField.DisplayText(), AStyle);
        }
    } else if (AField.InheritsFrom(QStringLiteral("TMemoField"))) {
        // A memo is written with its full value, not its display text.
        AWriter.WriteText(AColumn, AField.AsString(), AStyle);
    } else {
        AWriter.WriteText(AColumn, AField.DisplayText(), AStyle);
    }
}

// The grids being written, so that related grids that name each other end.
QList<const TVTRXDBGrid*>& GridsBeingWritten()
{
    // One list for the whole process, shared by every WriteGrid call and every nested call.
    static QList<const TVTRXDBGrid*> grids;
    return grids;
}

}  // namespace

QString FormattedExportFileName(const QString& AFolder)
{
    // A missing trailing slash is added and the folder is created before any name is tried.
    const QString folder = AFolder.endsWith(u'/') ? AFolder : AFolder + u'/';
    QDir().mkpath(folder);
    for (int number = 1; number <= ExportNames; ++number) {
        const QString name = QStringLiteral("Temp%1.xlsx").arg(number);
        const QString path = folder + name;
        // Linux lets anyone write over a workbook the office still holds open: its lock file or a
        // lock on the file itself says it is in use.
        if (win::SpreadsheetHoldsFile(path) || TUtils::IsFileInUse(path))
            continue;
        QFile probe(path);
        // Opening with Truncate both proves the name writable and leaves the file empty, so the
        // writer starts from an empty file.
        if (probe.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            probe.close();
            return path;
        }
    }
    const QString stamp = QStringLiteral("Temp_") + FormatDateTime(QStringLiteral("yyyymmdd_hhnnss"), Now());
    QString path = folder + stamp + QStringLiteral(".xlsx");
    // When the dated name exists, "_2", "_3" and so on are tried until a free one is found.
    for (int number = 2; QFileInfo::exists(path); ++number)
        path = folder + stamp + u'_' + QString::number(number) + QStringLiteral(".xlsx");
    return path;
}

// --- the grid's own exports --------------------------------------------------------------------

void TK_VtRxDBGridGenelF::ExceleAktar1Click(QObject* ASender)
{
    TVTRXDBGrid* grid = PopupComponentGrid(PopupGrid);
    TVtGenelCmp* genel = VtGenel();
    if (!grid || !genel)
        return;
    QString password;
    if (TVtRxDBGridPopup* owner = VtRxDBGridPopup()) {
        if (owner->OnExceleAktar)
            owner->OnExceleAktar(owner, grid, owner->ExcelSifreStr);
        // The password is read after the handler has run, so whatever the handler leaves in
        // ExcelSifreStr is used.
        password = owner->ExcelSifreStr;
    }
    // The third argument is 3 when the sender is OpenOfficeAktar1 and 1 for any other sender.
    grid->ExcelAktar(ExportBaseName(genel), 0, ASender == OpenOfficeAktar1 ? 3 : 1, password);
}

void TK_VtRxDBGridGenelF::HTMLyeAktar1Click()
{
    TVTRXDBGrid* grid = PopupComponentGrid(PopupGrid);
    if (TVtGenelCmp* genel = VtGenel(); grid && genel)
        grid->HTMLAktar(ExportBaseName(genel));
}

void TK_VtRxDBGridGenelF::XMLAktar1Click()
{
    TVTRXDBGrid* grid = PopupComponentGrid(PopupGrid);
    if (TVtGenelCmp* genel = VtGenel(); grid && genel)
        grid->ExportToXML(ExportBaseName(genel));
}

// --- the formatted workbook --------------------------------------------------------------------

void TK_VtRxDBGridGenelF::DetayliAktarClick(QObject* ASender)
{
    if (TVTRXDBGrid* grid = PopupComponentGrid(PopupGrid))
        ExportGridToExcel(grid, ASender == ExceleAktar3);
}

void TK_VtRxDBGridGenelF::ExportGridToExcel(TVTRXDBGrid* aGrid, bool detailExport)
{
    TVtGenelCmp* genel = VtGenel();
    if (!aGrid || !genel)
        return;
    // The wait notice stands over the form while the workbook is written, and goes however it ends.
    genel->FFormFiltreBasla(this, nullptr, QString());
    struct TWaitDone {
        TVtGenelCmp* Genel;
        QWidget* Form;
        ~TWaitDone() { Genel->FFormFiltreBitir(Form, nullptr); }
    } waitDone{genel, this};
    vcl::TFont font;
    const QString file = FormattedExportFileName(genel->TempDizini());
    bool written = false;
    // Only std::exception is caught; the error is shown, written stays false, and nothing is
    // opened.
    try {
        std::shared_ptr<IXlsxWriter> writer = CreateXlsxWriter(file);
        // One sheet, with its first row (the title row) frozen and its columns fitted to their
        // contents.
        writer->SheetName(genel->_(QStringLiteral("Veri"))).FreezeRows(1).AutoFitColumns(true);
        WriteGrid(*writer, aGrid, 0, detailExport, font);
        writer->Close();
        written = true;
    } catch (const std::exception& error) {
        genel->MesajBilgi(genel->_(QStringLiteral("Excel aktarımı sırasında hata oluştu:"))
                          + QStringLiteral("\r\n\r\n") + ExceptionMessage(error));
    }
    if (written)
        // The workbook is a document, opened whatever the temporary folder's mode bits.
        win::ShellRunner().OpenDocument(QStringLiteral("open"), file, false);
}

void TK_VtRxDBGridGenelF::WriteGrid(IXlsxWriter& AWriter, TVTRXDBGrid* AGrid, int AColumn, bool ADetail,
                                     vcl::TFont& AFont)
{
    db::TDataSet* dataSet = AGrid && AGrid->DataSource() ? AGrid->DataSource()->DataSet() : nullptr;
    // Grids without an active, non-empty data set are skipped. A grid already on the current chain
    // of nested calls is skipped too, which ends cycles of grids that name each other.
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty() || GridsBeingWritten().contains(AGrid))
        return;
    GridsBeingWritten().append(AGrid);
    struct TDone {
        const TVTRXDBGrid* Grid;
        ~TDone() { GridsBeingWritten().removeOne(Grid); }
    } done{AGrid};

    // Runs only for a detailed export; it writes every related grid of the given type,
    // recursively, starting at the given column.
    const auto related = [&](TVTDBGridDGType AType, int AAt) {
        if (!ADetail)
            return;
        TDetailGrids* items = AGrid->VT_DetailGrid();
        for (int i = 0; i < items->Count(); ++i)
            if (TDetailGrid* item = items->Items(i); item->GridType() == AType)
                WriteGrid(AWriter, item->Grid(), AAt, ADetail, AFont);
    };
    QList<vcl::TColumn*> columns;
    // Only visible columns bound to a field are written, in the grid's column order.
    for (int i = 0; i < AGrid->Columns()->Count(); ++i)
        if (vcl::TColumn* column = AGrid->Columns()->Items(i); column->Visible() && column->Field())
            columns.append(column);

    // Header grids come above this grid's title row, in the same starting column.
    related(dgtHeader, AColumn);

    TXlsxStyle style;
    AWriter.BeginRow();
    int at = AColumn;
    for (vcl::TColumn* column : columns) {
        vcl::TColumnTitle* title = column->Title();
        FontStyle(style, title->Font(), title->FontColor());
        // Only a title colour other than clBtnFace gives a fill.
        if (title->Color() != vcl::clBtnFace)
            style.FillColor = FileColor(title->Color());
        AWriter.WriteText(at++, title->Caption(), style);
    }
    AWriter.EndRow();

    {
        TControlsDisabled disabled(*dataSet);
        // The cursor is moved to the first record and walked to the end.
        dataSet->First();
        while (!dataSet->Eof()) {
            AWriter.BeginRow();
            at = AColumn;
            for (vcl::TColumn* column : columns) {
                db::TField* field = column->Field();
                vcl::TColor colour = column->Color();
                // The shared font is reset from the column for every cell, so changes made by
                // OnGetCellParams for one cell do not leak into the next.
                AFont.Assign(column->Font());
                AFont.SetColor(column->FontColor());
                if (AGrid->OnGetCellParams)
                    AGrid->OnGetCellParams(AGrid, field, &AFont, colour, false);
                FontStyle(style, AFont.Font(), AFont.Color());
                if (colour != vcl::clWhite && colour != vcl::clWindow)
                    style.FillColor = FileColor(colour);
                WriteCell(AWriter, at++, *field, style);
            }
            AWriter.EndRow();
            // Detail grids follow their master's record: its rows go under it, one column in.
            related(dgtDetail, AColumn + 1);
            dataSet->Next();
        }
    }

    // An empty row separates this grid's records from its subtotal grids and from whatever is
    // written next.
    AWriter.BeginRow();
    AWriter.EndRow();
    related(dgtSubTotal, AColumn);
}

}  // namespace vt
