/*
 * Streams a one-sheet XLSX workbook: each row's cells are built in a memory buffer, the finished
 * row element is appended to a temporary body file beside the target, and Close writes the package
 * parts into the zip, copying the body file into the worksheet's sheetData. While rows are
 * written, cell styles, fonts, fills, number formats and texts are gathered into deduplicated
 * tables, which become styles.xml and sharedStrings.xml at the end. Sheet name, frozen rows and
 * compression must be set before the first BeginRow. Cells follow BeginRow in strictly increasing
 * column order. After Close, whether it succeeded or failed, BeginRow and every cell write fail,
 * and the temporary file is gone.
 */
#include "vtlib/vtrapor/xlsxwriter.h"

#include "vtlib/vtrapor/xlsxbuf.h"
#include "vtlib/vtrapor/xlsxwriter_p.h"
#include "vtlib/vtrapor/xlsxzip.h"

#include "platform/rtl/exception.h"
#include "platform/xml/xmlchars.h"

#include <QFile>

#include <cmath>
#include <cstdio>

namespace vt {

namespace {

// The XLSX limits: BeginRow refuses a row past 1048576, and CheckCell refuses column indexes
// outside 0..16383.
constexpr qint32 MaxRows = 1048576;
constexpr qint32 MaxCols = 16384;
// The progress handler runs on every 500th row, so its cost stays small on large exports.
constexpr qint32 ProgressStep = 500;

// Builds the lookup key that deduplicates fonts, for example "Calibri|11|0|" followed by the
// colour number; the constructor registers font 0 under this same form.
QString FontKey(const QString& AName, qint32 ASize, bool ABold, vcl::TColor AColor)
{
    return AName + u'|' + QString::number(ASize) + u'|' + (ABold ? u'1' : u'0') + u'|' +
           QString::number(AColor);
}

[[noreturn]] void Fail(const QString& AMessage)
{
    throw EVtXlsxError(AMessage);
}

QString ClosedMessage()
{
    return QStringLiteral("VtXlsxWriter: yazici kapatildi, artik yazilamaz");
}

}  // namespace

// Hashes every field of TStyleKey so that ResolveStyle's cache can tell apart styles that differ
// in any one of them.
size_t qHash(const TXlsxWriter::TStyleKey& AKey, size_t ASeed)
{
    return qHashMulti(ASeed, AKey.FontName, AKey.NumFmt, AKey.FontSize, AKey.FontColor, AKey.FillColor,
                      AKey.Flags);
}

void XlsxDefaultStyle(TXlsxStyle& AStyle)
{
    AStyle = TXlsxStyle();
}

std::shared_ptr<IXlsxWriter> CreateXlsxWriter(const QString& AFileName)
{
    return std::make_shared<TXlsxWriter>(AFileName);
}

// Seeds the tables that must exist before any style is added: font 0 is Calibri 11, fills 0 and 1
// are placeholders that WriteStyles writes as "none" and "gray125", and xf 0 has the key
// "0|0|0|0". A style with no number format, default font, no fill and alignment value 0 therefore
// resolves to xf 0.
TXlsxWriter::TXlsxWriter(const QString& AFileName)
    : FFileName(AFileName), FBodyPath(AFileName + QStringLiteral(".body.tmp"))
{
    const QString calibri = QStringLiteral("Calibri");
    FFonts.append(TXlsxFontDef{calibri, 11, false, vcl::clNone});
    FFontKey.insert(FontKey(calibri, 11, false, vcl::clNone), 0);
    FFills = {vcl::clNone, vcl::clNone};
    FXfs.append(TXlsxXfDef());
    FXfKey.insert(QStringLiteral("0|0|0|0"), 0);
}

TXlsxWriter::~TXlsxWriter()
{
    // Close failing here means the workbook is incomplete, so the zip is dropped and the output
    // file deleted. Release then runs again; it only resets members and removes the body file if
    // it still exists.
    if (!FClosed) {
        try {
            Close();
        } catch (...) {
            // Nobody is left to hear of it: drop the unfinished workbook.
            FZip.reset();
            QFile::remove(FFileName);
        }
    }
    Release();
}

// Converts a zero-based column to its letters in bijective base 26: 0 gives "A", 25 gives "Z", and
// 27 gives n=28, digit 1 ("B"), then n=1, digit 0 ("A"), so "AB".
QByteArray TXlsxWriter::ColumnLetters(qint32 ACol)
{
    QByteArray letters;
    qint32 n = ACol + 1;
    while (n > 0) {
        const qint32 digit = (n - 1) % 26;
        letters.prepend(char('A' + digit));
        n = (n - 1) / 26;
    }
    return letters;
}

// Makes the name fit the rules for sheet names: characters XML does not allow are removed, the
// seven forbidden characters become '_', an empty result becomes "Sheet1", and names are cut to 31
// characters.
QString TXlsxWriter::SheetNameAsWritten(const QString& AName)
{
    QString name = XmlAllowedText(AName);
    for (QChar& ch : name) {
        switch (ch.unicode()) {
        case '*': case '/': case ':': case '?': case '[': case '\\': case ']':
            ch = u'_';
            break;
        default:
            break;
        }
    }
    if (name.isEmpty())
        return QStringLiteral("Sheet1");
    if (name.size() >= 32)
        name.truncate(31);
    return name;
}

// Caches each column's letters so that the per-cell reference in CellStart does not recompute
// them; FColR grows only as far as the highest column asked for.
const QByteArray& TXlsxWriter::Letters(qint32 ACol)
{
    if (ACol >= FColR.size())
        FColR.resize(ACol + 1);
    QByteArray& letters = FColR[ACol];
    if (letters.isEmpty())
        letters = ColumnLetters(ACol);
    return letters;
}

// ---- settings -----------------------------------------------------------------------------

void TXlsxWriter::CheckNotStarted(const char* ASetting) const
{
    // Once Start has run, either from the first BeginRow or from Close, any setting guarded by
    // this check throws instead of being silently ignored.
    if (FStarted)
        Fail(QStringLiteral("VtXlsxWriter: %1 ilk satirdan once ayarlanmalidir").arg(QLatin1StringView(ASetting)));
}

IXlsxWriter& TXlsxWriter::SheetName(const QString& AName)
{
    CheckNotStarted("SheetName");
    FSheet = AName;
    return *this;
}

IXlsxWriter& TXlsxWriter::FreezeRows(qint32 ACount)
{
    CheckNotStarted("FreezeRows");
    // A negative count is treated as no frozen rows.
    FFreeze = qMax(ACount, 0);
    return *this;
}

IXlsxWriter& TXlsxWriter::AutoFitColumns(bool AValue)
{
    // This setting is not guarded, so it can change mid-stream; Candidate records widths only
    // while it is on, and WriteSheet reads it at Close.
    FAutoFit = AValue;
    return *this;
}

IXlsxWriter& TXlsxWriter::CompressionLevel(qint32 ALevel)
{
    CheckNotStarted("CompressionLevel");
    // Clamped to 1..9 and handed to the zip when Start creates it, which is why it must come
    // before the first row.
    FLevel = qBound(1, ALevel, 9);
    return *this;
}

IXlsxWriter& TXlsxWriter::SetOnProgress(const TXlsxProgressEvent& AHandler)
{
    FOnProg = AHandler;
    return *this;
}

// ---- rows and cells -----------------------------------------------------------------------

void TXlsxWriter::Start()
{
    // The zip is made first; members are assigned only after the body file has also opened. On
    // failure the zip is dropped and the half-created output file removed before EFCreateError is
    // thrown.
    auto zip = std::make_unique<TXlsxZip>(FFileName, FLevel);
    auto bodyFile = std::make_unique<QFile>(FBodyPath);
    if (!bodyFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString reason = bodyFile->errorString();
        zip.reset();
        QFile::remove(FFileName);
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FBodyPath, reason));
    }
    FZip = std::move(zip);
    FBodyFile = std::move(bodyFile);
    FBody = std::make_unique<TXlsxBuf>();
    FBody->SetTarget(FBodyFile.get());
    // The row buffer writes into FRowBytes through FRowMem. EndRow copies those bytes into the
    // body and rewinds them for the next row.
    FRowMem.setBuffer(&FRowBytes);
    FRowMem.open(QIODevice::WriteOnly);
    FRowBuf = std::make_unique<TXlsxBuf>();
    FRowBuf->SetTarget(&FRowMem);
    FStarted = true;
}

void TXlsxWriter::BeginRow()
{
    if (FClosed)
        Fail(ClosedMessage());
    // Start is deferred to the first row, so settings made before then still take effect.
    if (!FStarted)
        Start();
    // A row left open is finished here, so callers may skip EndRow between rows.
    if (FInRow)
        EndRow();
    // The check runs before the increment, so the last row allowed is number 1048576.
    if (FRow >= MaxRows)
        Fail(QStringLiteral("VtXlsxWriter: XLSX satir siniri (%1) asildi. Aktarimi filtreleyerek kucultun veya "
                            "CSV kullanin.")
                 .arg(MaxRows));
    ++FRow;
    FInRow = true;
    FRowFirstCol = -1;
    FLastCol = -1;
    // The one-based row number as text, reused in every cell reference of the row and in the row
    // element.
    FRowText = QByteArray::number(FRow);
    if (FOnProg && FRow % ProgressStep == 0) {
        bool cancel = false;
        // A handler that sets cancel causes Abort to be called from inside BeginRow.
        FOnProg(FRow, cancel);
        if (cancel)
            Abort();
    }
}

void TXlsxWriter::CheckCell(qint32 ACol) const
{
    if (FClosed)
        Fail(ClosedMessage());
    if (!FInRow)
        Fail(QStringLiteral("VtXlsxWriter: BeginRow cagrilmadan hucre yazilamaz"));
    if (ACol < 0 || ACol >= MaxCols)
        Fail(QStringLiteral("VtXlsxWriter: kolon indeksi %1 gecersiz. XLSX kolon siniri %2. Detayli aktarimda "
                            "girinti nedeniyle kolon sayisi bekleneden fazla olabilir.")
                 .arg(ACol)
                 .arg(MaxCols));
    // FLastCol is -1 at row start, so any first column passes. Writing to a column equal to or
    // left of the last one throws, which keeps cells in the order XLSX requires.
    if (ACol <= FLastCol)
        Fail(QStringLiteral("VtXlsxWriter: hucreler satir icinde artan kolon sirasiyla yazilmalidir (istenen kolon "
                            "%1, son yazilan %2)")
                 .arg(ACol)
                 .arg(FLastCol));
}

// Records the row's first and last columns for EndRow's spans, and the highest column of the sheet
// for the dimension and the column widths.
void TXlsxWriter::CommitCell(qint32 ACol)
{
    if (FRowFirstCol < 0)
        FRowFirstCol = ACol;
    FLastCol = ACol;
    if (ACol > FMaxCol)
        FMaxCol = ACol;
}

// The cache is keyed on the raw style. Bold is packed as bit 0x10 in Flags next to the alignment
// value. Raw keys that differ only in ways AddStyle normalises, such as an empty font name versus
// "Calibri", still end at the same xf, because AddStyle deduplicates again.
qint32 TXlsxWriter::ResolveStyle(const TXlsxStyle& AStyle)
{
    TStyleKey key{AStyle.FontName, AStyle.NumFmt, AStyle.FontSize, AStyle.FontColor, AStyle.FillColor,
                  (AStyle.Bold ? 0x10 : 0) | qint32(AStyle.HAlign)};
    const auto cached = FStyleCache.constFind(key);
    if (cached != FStyleCache.cend())
        return *cached;
    const qint32 xf = AddStyle(AStyle);
    FStyleCache.insert(std::move(key), xf);
    return xf;
}

qint32 TXlsxWriter::AddStyle(const TXlsxStyle& AStyle)
{
    // Custom number formats get ids from 164 upward, the first id free after the spreadsheet's
    // built-in formats. WriteStyles numbers FNumFmts in this same way.
    qint32 numFmtId = 0;
    if (!AStyle.NumFmt.isEmpty()) {
        // Formats that differ only in letter case share one id, and the spelling seen first is the
        // one written.
        const QString folded = AStyle.NumFmt.toCaseFolded();
        auto it = FNumFmtKey.constFind(folded);
        if (it == FNumFmtKey.cend()) {
            it = FNumFmtKey.insert(folded, qint32(FNumFmts.size()));
            FNumFmts.append(AStyle.NumFmt);
        }
        numFmtId = 164 + *it;
    }

    // An empty name or a size of zero or less falls back to the Calibri 11 of font 0, so such
    // styles reuse the default font.
    const QString name = AStyle.FontName.isEmpty() ? QStringLiteral("Calibri") : AStyle.FontName;
    const qint32 size = AStyle.FontSize <= 0 ? 11 : AStyle.FontSize;
    const QString fontKey = FontKey(name, size, AStyle.Bold, AStyle.FontColor);
    auto font = FFontKey.constFind(fontKey);
    if (font == FFontKey.cend()) {
        font = FFontKey.insert(fontKey, qint32(FFonts.size()));
        FFonts.append(TXlsxFontDef{name, size, AStyle.Bold, AStyle.FontColor});
    }

    // clNone means no fill and uses fill 0. Coloured fills start at index 2 because the
    // constructor put two placeholders in FFills.
    qint32 fillId = 0;
    if (AStyle.FillColor != vcl::clNone) {
        const QString fillKey = QString::number(AStyle.FillColor);
        auto fill = FFillKey.constFind(fillKey);
        if (fill == FFillKey.cend()) {
            fill = FFillKey.insert(fillKey, qint32(FFills.size()));
            FFills.append(AStyle.FillColor);
        }
        fillId = *fill;
    }

    // The xf key joins the four resolved ids, for example "164|2|0|3", so different styles that
    // come out the same share one xf.
    const QString xfKey = QString::number(numFmtId) + u'|' + QString::number(*font) + u'|' +
                          QString::number(fillId) + u'|' + QString::number(int(AStyle.HAlign));
    auto xf = FXfKey.constFind(xfKey);
    if (xf == FXfKey.cend()) {
        xf = FXfKey.insert(xfKey, qint32(FXfs.size()));
        FXfs.append(TXlsxXfDef{numFmtId, *font, fillId, AStyle.HAlign});
    }
    return *xf;
}

// Writes the start of a cell, such as <c r="B12" s="3" t="s", leaving the element open for the
// caller to close either empty or with a value. t="s" marks the value as an index into the shared
// strings.
void TXlsxWriter::CellStart(qint32 ACol, qint32 AXf, bool AShared)
{
    TXlsxBuf& b = *FRowBuf;
    b.AddA("<c r=\"");
    b.AddA(Letters(ACol));
    b.AddA(FRowText);
    b.AddA("\" s=\"");
    b.AddInt(AXf);
    b.AddA(AShared ? "\" t=\"s\"" : "\"");
}

void TXlsxWriter::Candidate(qint32 ACol, qint32 AWidth)
{
    if (!FAutoFit)
        return;
    // Grows in steps of 64 columns so that widening a row does not resize the vector at each new
    // column; new entries start at width 0.
    if (ACol >= FColW.size())
        FColW.resize(ACol + 64, 0);
    if (AWidth > FColW[ACol])
        FColW[ACol] = AWidth;
}

void TXlsxWriter::WriteEmptyCell(qint32 ACol, const TXlsxStyle& AStyle)
{
    CheckCell(ACol);
    CommitCell(ACol);
    CellStart(ACol, ResolveStyle(AStyle), false);
    FRowBuf->AddA("/>");
}

void TXlsxWriter::WriteText(qint32 ACol, const QString& AText, const TXlsxStyle& AStyle)
{
    // What XML does not allow is left out here already, so that the shared string, its blanks
    // at either end and the column width are those of the text that is written.
    const QString text = XmlAllowedText(AText);
    if (text.isEmpty()) {
        WriteEmptyCell(ACol, AStyle);
        return;
    }
    // Checks run only after the empty-text case has been routed, because WriteEmptyCell does its
    // own checks.
    CheckCell(ACol);
    CommitCell(ACol);
    const qint32 xf = ResolveStyle(AStyle);
    // Counts every shared-string reference, repeats included, for the sst count attribute;
    // uniqueCount is the size of FStrList.
    ++FStrRefs;
    auto it = FStrKey.constFind(text);
    if (it == FStrKey.cend()) {
        it = FStrKey.insert(text, qint32(FStrList.size()));
        FStrList.append(text);
    }
    CellStart(ACol, xf, true);
    FRowBuf->AddA("><v>");
    FRowBuf->AddInt(*it);
    FRowBuf->AddA("</v></c>");
    // The width candidate is the character count of the written text. WriteSheet adds 2 and clamps
    // it to 8..60.
    Candidate(ACol, qint32(text.size()));
}

void TXlsxWriter::WriteNumberCell(qint32 ACol, double AValue, const TXlsxStyle& AStyle, qint32 AWidth)
{
    // The column is checked and the value formatted before CommitCell, so a refusal from either
    // leaves the row's column tracking untouched.
    CheckCell(ACol);
    char text[XlsxFloatTextMax];
    const int length = XlsxFormatFloat(AValue, text);
    CommitCell(ACol);
    CellStart(ACol, ResolveStyle(AStyle), false);
    FRowBuf->AddA("><v>");
    FRowBuf->AddRaw(text, length);
    FRowBuf->AddA("</v></c>");
    // The column is made wide for the digits the spreadsheet shows, not for the full stored form.
    Candidate(ACol, AWidth < 0 ? XlsxFloatDisplayLength(AValue) + 2 : AWidth);
}

void TXlsxWriter::WriteNumber(qint32 ACol, double AValue, const TXlsxStyle& AStyle)
{
    WriteNumberCell(ACol, AValue, AStyle, -1);
}

void TXlsxWriter::WriteDateTime(qint32 ACol, TDateTime AValue, const TXlsxStyle& AStyle)
{
    // A zero date-time becomes an empty styled cell rather than a value.
    if (AValue == 0) {
        WriteEmptyCell(ACol, AStyle);
    } else if (AValue >= 61 || !std::isfinite(AValue)) {
        // Not a day: NaN and the infinities are refused as numbers are.
        const qint32 width = AStyle.NumFmt.size() <= 10 ? 12 : qint32(AStyle.NumFmt.size()) + 2;
        WriteNumberCell(ACol, AValue, AStyle, width);
    } else {
        // Values below 61 that are not zero, negatives included, are written as DateTimeToStr
        // text. The column is checked before the conversion runs.
        CheckCell(ACol);
        WriteText(ACol, DateTimeToStr(AValue), AStyle);
    }
}

void TXlsxWriter::WriteBlank(qint32 ACol, const TXlsxStyle& AStyle)
{
    WriteEmptyCell(ACol, AStyle);
}

void TXlsxWriter::EndRow()
{
    if (!FInRow)
        return;
    // Moves the row's cells into FRowBytes before they are copied into the body file.
    FRowBuf->Flush();
    TXlsxBuf& b = *FBody;
    b.AddA("<row r=\"");
    b.AddA(FRowText);
    b.AddA("\" spans=\"");
    // A row with no cells is still written, as spans "1:1" and self-closed, so row numbering stays
    // continuous. Otherwise spans are one-based: cells in columns 2 and 5 of row 7 give <row r="7"
    // spans="3:6">.
    if (FRowFirstCol < 0) {
        b.AddA("1:1\"/>");
    } else {
        b.AddInt(FRowFirstCol + 1);
        b.AddA(":");
        b.AddInt(FLastCol + 1);
        b.AddA("\">");
        b.AddRaw(FRowBytes.constData(), FRowBytes.size());
        b.AddA("</row>");
    }
    // Both the size and the device position are reset; if only one were reset, the next row would
    // be written after the old bytes or leave stale bytes behind.
    FRowBytes.resize(0);
    FRowMem.seek(0);
    FInRow = false;
}

// ---- the workbook's parts ------------------------------------------------------------------

namespace {

constexpr const char XmlDecl[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
constexpr const char MainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char RelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Declares the content types of the four overridden parts that WriteParts writes; each part's path
// must match its entry name there.
QByteArray ContentTypes()
{
    QByteArray x = XmlDecl;
    x += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "</Types>";
    return x;
}

QByteArray Relationship(const char* AId, const char* AType, const char* ATarget)
{
    return QByteArray("<Relationship Id=\"") + AId + "\" Type=\"" + RelNs + "/" + AType + "\" Target=\"" +
           ATarget + "\"/>";
}

// Points the package at xl/workbook.xml as its main document.
QByteArray PackageRels()
{
    return QByteArray(XmlDecl) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           Relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>";
}

// rId1 is the id that the sheet element in workbook.xml refers to through r:id. The styles and
// shared strings are linked as rId2 and rId3.
QByteArray WorkbookRels()
{
    return QByteArray(XmlDecl) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           Relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
           Relationship("rId2", "styles", "styles.xml") +
           Relationship("rId3", "sharedStrings", "sharedStrings.xml") + "</Relationships>";
}

// "FF" and the colour's red, green and blue in upper-case hexadecimal.
QByteArray Argb(vcl::TColor AColor)
{
    // The low byte is printed first: a value of 0x00336699 gives "FF996633".
    const quint32 rgb = quint32(vcl::ColorToDefaultRGB(AColor));
    char text[9];
    std::snprintf(text, sizeof text, "FF%02X%02X%02X", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return QByteArray(text, 8);
}

}  // namespace

// Writes the fixed parts first, then the workbook, sheet, styles and shared strings. Finish comes
// last, once every entry is closed. The styles and strings come after the sheet only in zip order;
// their tables are already complete when rows end.
void TXlsxWriter::WriteParts()
{
    FZip->AddEntry("[Content_Types].xml", ContentTypes());
    FZip->AddEntry("_rels/.rels", PackageRels());
    FZip->AddEntry("xl/_rels/workbook.xml.rels", WorkbookRels());

    TXlsxBuf& wb = FZip->BeginEntry("xl/workbook.xml");
    wb.AddA(XmlDecl);
    wb.AddA("<workbook xmlns=\"");
    wb.AddA(MainNs);
    wb.AddA("\" xmlns:r=\"");
    wb.AddA(RelNs);
    wb.AddA("\"><bookViews><workbookView xWindow=\"-120\" yWindow=\"-120\" windowWidth=\"29040\" "
            "windowHeight=\"15720\"/></bookViews><sheets><sheet name=\"");
    wb.AddXml(SheetNameAsWritten(FSheet));
    wb.AddA("\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    FZip->EndEntry();

    WriteSheet();
    WriteStyles();
    WriteSharedStrings();
    FZip->Finish();
}

void TXlsxWriter::WriteSheet()
{
    TXlsxBuf& b = FZip->BeginEntry("xl/worksheets/sheet1.xml");
    b.AddA(XmlDecl);
    b.AddA("<worksheet xmlns=\"");
    b.AddA(MainNs);
    b.AddA("\"><dimension ref=\"A1");
    // FRow counts empty rows as well, so the range runs to the last row even when that row has no
    // cells. Without any cell the reference stays "A1".
    if (FRow > 0 && FMaxCol >= 0) {
        b.AddA(":");
        b.AddA(ColumnLetters(FMaxCol));
        b.AddInt(FRow);
    }
    b.AddA("\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">");
    // The pane is frozen only when rows exist below it. Freezing 1 row of 10 gives ySplit 1 and
    // top-left cell "A2"; freezing 10 of 10 writes a plain selection.
    if (FFreeze > 0 && FFreeze < FRow) {
        const QByteArray cell = "A" + QByteArray::number(FFreeze + 1);
        b.AddA("<pane ySplit=\"");
        b.AddInt(FFreeze);
        b.AddA("\" topLeftCell=\"");
        b.AddA(cell);
        b.AddA("\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\" activeCell=\"");
        b.AddA(cell);
        b.AddA("\" sqref=\"");
        b.AddA(cell);
        b.AddA("\"/>");
    } else {
        b.AddA("<selection activeCell=\"A1\" sqref=\"A1\"/>");
    }
    b.AddA("</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>");
    if (FAutoFit && FMaxCol >= 0) {
        b.AddA("<cols>");
        for (qint32 col = 0; col <= FMaxCol; ++col) {
            // Columns never measured default to 10. Columns inside FColW with no candidate hold 0,
            // which becomes 2 and is clamped up to 8.
            qint32 width = col < FColW.size() ? FColW[col] + 2 : 10;
            width = qBound(8, width, 60);
            b.AddA("<col min=\"");
            b.AddInt(col + 1);
            b.AddA("\" max=\"");
            b.AddInt(col + 1);
            b.AddA("\" width=\"");
            b.AddInt(width);
            b.AddA("\" customWidth=\"1\"/>");
        }
        b.AddA("</cols>");
    }
    // The body file was closed by Close after flushing and is reopened here for reading; its row
    // elements are copied block by block without being parsed.
    QFile body(FBodyPath);
    if (!body.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FBodyPath, body.errorString()));
    if (body.size() == 0) {
        b.AddA("<sheetData/>");
    } else {
        b.AddA("<sheetData>");
        QByteArray block(TXlsxBuf::BlockSize, Qt::Uninitialized);
        for (;;) {
            const qint64 got = body.read(block.data(), block.size());
            if (got < 0)
                throw EReadError(QStringLiteral("Stream read error: %1").arg(body.errorString()));
            if (got == 0)
                break;
            b.AddRaw(block.constData(), got);
        }
        b.AddA("</sheetData>");
    }
    b.AddA("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/></worksheet>");
    FZip->EndEntry();
}

void TXlsxWriter::WriteStyles()
{
    TXlsxBuf& b = FZip->BeginEntry("xl/styles.xml");
    b.AddA(XmlDecl);
    b.AddA("<styleSheet xmlns=\"");
    b.AddA(MainNs);
    b.AddA("\">");
    // The numFmts element is omitted when no style used a custom format.
    if (!FNumFmts.isEmpty()) {
        b.AddA("<numFmts count=\"");
        b.AddInt(qint32(FNumFmts.size()));
        b.AddA("\">");
        for (qsizetype i = 0; i < FNumFmts.size(); ++i) {
            b.AddA("<numFmt numFmtId=\"");
            b.AddInt(qint32(164 + i));
            b.AddA("\" formatCode=\"");
            b.AddXml(FNumFmts[i]);
            b.AddA("\"/>");
        }
        b.AddA("</numFmts>");
    }
    b.AddA("<fonts count=\"");
    b.AddInt(qint32(FFonts.size()));
    b.AddA("\">");
    for (const TXlsxFontDef& f : FFonts) {
        b.AddA(f.Bold ? "<font><b/><sz val=\"" : "<font><sz val=\"");
        b.AddInt(f.Size);
        b.AddA("\"/>");
        if (f.Color != vcl::clNone) {
            b.AddA("<color rgb=\"");
            b.AddA(Argb(f.Color));
            b.AddA("\"/>");
        }
        b.AddA("<name val=\"");
        b.AddXml(f.Name);
        b.AddA("\"/><family val=\"2\"/></font>");
    }
    b.AddA("</fonts><fills count=\"");
    b.AddInt(qint32(FFills.size()));
    // Fills 0 and 1 are written here as fixed entries, so the loop starts at index 2, matching the
    // ids AddStyle hands out.
    b.AddA("\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>");
    for (qsizetype i = 2; i < FFills.size(); ++i) {
        b.AddA("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"");
        b.AddA(Argb(FFills[i]));
        b.AddA("\"/><bgColor indexed=\"64\"/></patternFill></fill>");
    }
    b.AddA("</fills><borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"");
    b.AddInt(qint32(FXfs.size()));
    b.AddA("\">");
    for (const TXlsxXfDef& x : FXfs) {
        b.AddA("<xf numFmtId=\"");
        b.AddInt(x.NumFmtId);
        b.AddA("\" fontId=\"");
        b.AddInt(x.FontId);
        b.AddA("\" fillId=\"");
        b.AddInt(x.FillId);
        b.AddA("\" borderId=\"0\" xfId=\"0\"");
        // The apply flags are written only for ids that differ from the default entry 0.
        if (x.NumFmtId != 0)
            b.AddA(" applyNumberFormat=\"1\"");
        if (x.FontId != 0)
            b.AddA(" applyFont=\"1\"");
        if (x.FillId != 0)
            b.AddA(" applyFill=\"1\"");
        switch (x.HAlign) {
        case xhaGeneral: b.AddA("/>"); break;
        case xhaLeft: b.AddA(" applyAlignment=\"1\"><alignment horizontal=\"left\"/></xf>"); break;
        case xhaCenter: b.AddA(" applyAlignment=\"1\"><alignment horizontal=\"center\"/></xf>"); break;
        case xhaRight: b.AddA(" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"); break;
        }
    }
    b.AddA("</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "<dxfs count=\"0\"/></styleSheet>");
    FZip->EndEntry();
}

void TXlsxWriter::WriteSharedStrings()
{
    TXlsxBuf& b = FZip->BeginEntry("xl/sharedStrings.xml");
    b.AddA(XmlDecl);
    b.AddA("<sst xmlns=\"");
    b.AddA(MainNs);
    b.AddA("\" count=\"");
    b.AddInt64(FStrRefs);
    b.AddA("\" uniqueCount=\"");
    b.AddInt(qint32(FStrList.size()));
    if (FStrList.isEmpty()) {
        b.AddA("\"/>");
    } else {
        b.AddA("\">");
        // Stored strings are never empty, since WriteText routes empty text to an empty cell, so
        // front and back are always valid. Text with blanks at either end is marked to preserve
        // space so those blanks are kept when the file is read.
        const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
        for (const QString& text : std::as_const(FStrList)) {
            const bool preserve = blank(text.front()) || blank(text.back());
            b.AddA(preserve ? "<si><t xml:space=\"preserve\">" : "<si><t>");
            b.AddCellText(text);
            b.AddA("</t></si>");
        }
        b.AddA("</sst>");
    }
    FZip->EndEntry();
}

// ---- closing ------------------------------------------------------------------------------

void TXlsxWriter::Release()
{
    // Each buffer is dropped before the device it targets, the body buffer before the body file
    // and the row buffer before the row device is closed. The temporary body file is then deleted.
    FBody.reset();
    FBodyFile.reset();
    FRowBuf.reset();
    FRowMem.close();
    FZip.reset();
    if (QFile::exists(FBodyPath))
        QFile::remove(FBodyPath);
}

void TXlsxWriter::Close()
{
    // A second Close does nothing.
    if (FClosed)
        return;
    try {
        EndRow();
        // With no rows written the writer is started here, so an empty workbook with an empty
        // sheetData is still produced.
        if (!FStarted)
            Start();
        FBody->Flush();
        // Both the buffer and the file are flushed and the file closed before WriteSheet reopens
        // it for reading; otherwise its last rows could be missing from the sheet.
        if (!FBodyFile->flush())
            throw EWriteError(QStringLiteral("Stream write error: %1").arg(FBodyFile->errorString()));
        FBodyFile->close();
        WriteParts();
    } catch (...) {
        // On failure the writer is marked closed and its resources released before the error is
        // rethrown, so later writes fail with the closed message. Release leaves the output file
        // in place; only the destructor deletes it.
        FClosed = true;
        FInRow = false;
        Release();
        throw;
    }
    FClosed = true;
    FInRow = false;
    Release();
}

}  // namespace vt
