/*
 * Drives a spreadsheet document through office automation. Connect builds the chain from the
 * service manager to the desktop, then to a document that is loaded or created hidden, and then to
 * its sheets and the sheet FSayfaNo counts from 1. The references live in d, and every other call
 * starts from them, usually through Ref, which turns an empty reference into the automation's own
 * error. Cell methods take a 1-based column and row and convert them to the office's 0-based
 * positions. When FVeriSifre is not blank, text written through SetDeger2 is enciphered with it,
 * and GetStrValue and GetValue decipher what they read. Failures while connecting or saving drop
 * the connection and rethrow as Exception with the original message.
 */
#include "vtlib/vtrapor/vtexcel.h"

#include "vtlib/vtrapor/vtexcel_p.h"

#include "vtlib/core/crypto/utils_cipher.h"

#include "platform/ole/oleobject.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/component.h"
#include "platform/win/drives.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <limits>

#if VT_HAVE_UNO
#include "platform/ole/uno/unoautomation.h"
#endif

namespace vt {

using ole::OleVariant;
using ole::TDispatchPtr;

namespace {

// The class name CreateOleObject is asked for; it is the root every other object is created from.
const QString ServiceManagerClass = QStringLiteral("com.sun.star.ServiceManager");
// com.sun.star.table.TableOrientation ROWS.
constexpr int TableOrientationRows = 1;
// Hundredths of a millimetre per unit of the sizes callers pass.
constexpr double SizeToCalc = 28.368794326241134;

// The message CheckConnected throws when no document is open.
QString NotConnected()
{
    return QStringLiteral("Baglanti Kurulmadı...");
}

// What automation says of a call on a reference that is empty.
QString InvalidVariantOperation()
{
    return QStringLiteral("Invalid variant operation");
}

// The reference, or the automation failure of using it while it is empty.
const TDispatchPtr& Ref(const TDispatchPtr& AObject)
{
    // Returns the reference itself, so a call can chain straight on it.
    if (!AObject)
        throw ole::EOleError(InvalidVariantOperation());
    return AObject;
}

// The automation server for the workbook; both kinds are served by Calc.
TDispatchPtr CreateServiceManager()
{
#if VT_HAVE_UNO
    // Present only in builds with UNO support, and done before the object is created.
    ole::uno::RegisterUnoAutomation();
#endif
    return ole::CreateOleObject(ServiceManagerClass);
}

// The local path a file name stands for: Windows names through the drive map.
QString LocalPath(const QString& AFileName)
{
    // A name that holds a file URL anywhere is turned back into a local path by QUrl. Any other
    // name goes through the drive map and is made absolute.
    if (AFileName.contains(QStringLiteral("file:///")))
        return QUrl(AFileName).toLocalFile();
    return QFileInfo(win::MapWindowsPath(AFileName)).absoluteFilePath();
}

// The URL the office opens a file by.
QString FileUrl(const QString& AFileName)
{
    if (AFileName.contains(QStringLiteral("file:///")))
        return AFileName;
    return QUrl::fromLocalFile(LocalPath(AFileName)).toString(QUrl::FullyEncoded);
}

// A platform colour as Calc takes it: red in the high byte.
qint64 CalcRgb(vcl::TColor AColor)
{
    const quint32 c = quint32(vcl::ColorToDefaultRGB(AColor));
    // Swaps the low byte and the third byte and keeps the middle one, so 0x0000FF becomes 0xFF0000
    // and 0x123456 becomes 0x563412.
    return qint64(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

}  // namespace

TVtExcel::TVtExcel(QObject* AOwner)
    : FHucreOzellik(std::make_unique<THucreOzellikClass>()), d(std::make_unique<TVtExcelPrivate>())
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
}

TVtExcel::~TVtExcel()
{
    // Only an open connection is dropped. Errors cannot leave a destructor, so they are swallowed.
    if (d->Connected()) {
        try {
            Disconnect();
        } catch (...) {
            // Nobody is left to hear of it; the references are gone either way.
        }
    }
}

TDispatchPtr TVtExcel::WorkSheet() const
{
    // Empty until Connect has run; SayfaSec and AddSheet replace it.
    return d->WorkSheet;
}

// ---- connection ---------------------------------------------------------------------------

void TVtExcel::SetActive(bool AValue)
{
    // Setting the same value again does nothing, so SetActive(true) on an open connection does not
    // reconnect.
    if (AValue == FActive)
        return;
    // FActive is set before Connect runs, and Connect sets it back to false when it fails.
    FActive = AValue;
    if (AValue)
        Connect();
    else
        Disconnect();
}

void TVtExcel::OpenFile(const QString& FileName, const QString& DataPassword, qint32 PageNumber, TVtGenelCmp* AVtGenel,
                        TExcelTuru ExcelType)
{
    // The old document is dropped first; the fields below are what Connect reads when it reopens.
    SetActive(false);
    FDosyaAdi = FileName;
    FSayfaNo = PageNumber;
    FVtGenel = AVtGenel;
    FExcelTuru = ExcelType;
    FVeriSifre = DataPassword;
    SetActive(true);
}

void TVtExcel::Connect()
{
    try {
        TVtExcelPrivate& p = *d;
        p.ServiceManager = CreateServiceManager();
        p.Desktop = p.ServiceManager->Call(QStringLiteral("createInstance"), {"com.sun.star.frame.Desktop"}).ToDispatch();
        TDispatchPtr reflection =
            p.ServiceManager->Call(QStringLiteral("createInstance"), {"com.sun.star.reflection.CoreReflection"}).ToDispatch();
        // createObject hands its result back through an out parameter, so Invoke gets a list whose
        // first slot receives the new structure.
        QList<OleVariant> made{OleVariant()};
        reflection->Call(QStringLiteral("forName"), {"com.sun.star.beans.PropertyValue"})
            .ToDispatch()
            ->Invoke(QStringLiteral("createObject"), made);
        p.PropValue = made.first().ToDispatch();
        // One PropertyValue structure is kept in d and reused: here it asks for a hidden load,
        // while SaveAs and the create-new branch below rewrite it to Overwrite.
        p.PropValue->Set(QStringLiteral("Name"), "Hidden");
        p.PropValue->Set(QStringLiteral("Value"), true);
        p.LoadArgs = OleVariant(QList<OleVariant>{p.PropValue});
        // A blank name gives a new hidden document with no file. An existing file is loaded. Any
        // other name gives a new document that is stored at once under that name, replacing
        // nothing unexpected since the file is missing.
        if (Trim(FDosyaAdi).isEmpty()) {
            // No file yet: SaveAs gives it one.
            p.Document =
                p.Desktop->Call(QStringLiteral("LoadComponentFromURL"), {"private:factory/scalc", "_blank", 0, p.LoadArgs})
                    .ToDispatch();
        } else if (QFileInfo(LocalPath(FDosyaAdi)).isFile()) {
            p.Document = p.Desktop->Call(QStringLiteral("LoadComponentFromURL"), {FileUrl(FDosyaAdi), "_blank", 0, p.LoadArgs})
                             .ToDispatch();
        } else {
            p.Document =
                p.Desktop->Call(QStringLiteral("LoadComponentFromURL"), {"private:factory/scalc", "_blank", 0, p.LoadArgs})
                    .ToDispatch();
            p.PropValue->Set(QStringLiteral("Name"), "Overwrite");
            p.PropValue->Set(QStringLiteral("Value"), true);
            p.SaveArgs = OleVariant(QList<OleVariant>{p.PropValue});
            p.Document->Call(QStringLiteral("StoreAsUrl"), {FileUrl(FDosyaAdi), p.SaveArgs});
        }
        p.WorkBook = p.Document->Get(QStringLiteral("Sheets")).ToDispatch();
        // PageNumber 1 is the first sheet; 0 or a number past the last sheet makes getByIndex
        // fail, and the connection is dropped.
        p.WorkSheet = p.WorkBook->Call(QStringLiteral("getByIndex"), {FSayfaNo - 1}).ToDispatch();
    } catch (const std::exception& e) {
        // The message is taken before Disconnect runs, since Disconnect may throw and must not
        // replace it.
        const QString message = ExceptionMessage(e);
        FActive = false;
        try {
            Disconnect();
        } catch (...) {
            // The connection's own failure is the one to report.
        }
        throw Exception(message);
    }
}

void TVtExcel::Disconnect()
{
    // The document is kept in a local so Clear can empty every reference first and the document
    // can still be disposed afterwards.
    TDispatchPtr document = d->Document;
    d->Clear();
    // Dropping the last reference ends the office; the document goes first.
    if (document)
        document->Call(QStringLiteral("Dispose"));
}

void TVtExcel::CheckConnected() const
{
    if (!d->Connected())
        throw Exception(NotConnected());
}

bool TVtExcel::IsActive() const
{
    // Never returns false: an unconnected object throws instead, with a message of its own.
    if (!d->Connected())
        throw Exception(QStringLiteral("Bağlantı Kurulamadı..."));
    return true;
}

void TVtExcel::Save()
{
    try {
        // Writes back to the file the document was loaded from or last stored as; a document
        // without a file makes the call fail, and the connection is dropped.
        Ref(d->Document)->Call(QStringLiteral("Store"));
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        try {
            Disconnect();
        } catch (...) {
        }
        throw Exception(message);
    }
}

void TVtExcel::SaveAs(const QString& DosyaAdi)
{
    try {
        Ref(d->Document);
        // Rewrites the shared PropValue, so the argument list replaces an existing file of that
        // name.
        d->PropValue->Set(QStringLiteral("Name"), "Overwrite");
        d->PropValue->Set(QStringLiteral("Value"), true);
        d->SaveArgs = OleVariant(QList<OleVariant>{d->PropValue});
        d->Document->Call(QStringLiteral("StoreAsUrl"), {FileUrl(DosyaAdi), d->SaveArgs});
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        try {
            Disconnect();
        } catch (...) {
        }
        throw Exception(message);
    }
}

void TVtExcel::SaveAsFormat(const QString& DosyaAdi, const QString& AFiltre)
{
    try {
        Ref(d->Document);
        // Fresh structures are made here, so the shared PropValue keeps its state; the filter name
        // is passed to the office as given.
        const TDispatchPtr overwrite = NewStruct(QStringLiteral("com.sun.star.beans.PropertyValue"));
        overwrite->Set(QStringLiteral("Name"), "Overwrite");
        overwrite->Set(QStringLiteral("Value"), true);
        const TDispatchPtr filter = NewStruct(QStringLiteral("com.sun.star.beans.PropertyValue"));
        filter->Set(QStringLiteral("Name"), "FilterName");
        filter->Set(QStringLiteral("Value"), AFiltre);
        d->Document->Call(QStringLiteral("StoreAsUrl"), {FileUrl(DosyaAdi), QList<OleVariant>{overwrite, filter}});
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        try {
            Disconnect();
        } catch (...) {
        }
        throw Exception(message);
    }
}

// A new UNO structure of the type named, made through the office's reflection.
TDispatchPtr TVtExcel::NewStruct(const QString& AType) const
{
    // A new reflection instance is asked for on every call; the structure comes back through
    // createObject's out parameter, as in Connect.
    TDispatchPtr reflection = Ref(d->ServiceManager)
                                  ->Call(QStringLiteral("createInstance"), {"com.sun.star.reflection.CoreReflection"})
                                  .ToDispatch();
    QList<OleVariant> made{OleVariant()};
    reflection->Call(QStringLiteral("forName"), {AType}).ToDispatch()->Invoke(QStringLiteral("createObject"), made);
    return made.first().ToDispatch();
}

// ---- sheets -------------------------------------------------------------------------------

void TVtExcel::SayfaSec(const QString& SayfaAdi)
{
    // The sheet is looked up by name, and a missing name throws from getByName. It becomes both
    // the view's active sheet and the sheet for later cell calls.
    TDispatchPtr sheet =
        Ref(d->Document)->Call(QStringLiteral("getSheets")).ToDispatch()->Call(QStringLiteral("getByName"), {SayfaAdi}).ToDispatch();
    d->Document->Call(QStringLiteral("getCurrentController")).ToDispatch()->Call(QStringLiteral("setActiveSheet"), {sheet});
    d->WorkSheet = sheet;
}

void TVtExcel::AddSheet(const QString& SheetName)
{
    TDispatchPtr sheets = Ref(d->Document)->Call(QStringLiteral("getSheets")).ToDispatch();
    // Inserting at the position equal to the count appends the sheet after the last one; it is
    // then selected.
    const OleVariant count = sheets->Call(QStringLiteral("getCount"));
    sheets->Call(QStringLiteral("insertNewByName"), {SheetName, count});
    SayfaSec(SheetName);
}

void TVtExcel::DeleteSheet(qint32 SheetIndex)
{
    // A sheet cannot delete itself in Calc: its collection removes it by name.
    TDispatchPtr sheets = Ref(d->Document)->Get(QStringLiteral("Sheets")).ToDispatch();
    // SheetIndex goes straight to GetByIndex, so it counts from 0, unlike the 1-based positions of
    // the cell methods.
    const OleVariant name = sheets->Call(QStringLiteral("GetByIndex"), {SheetIndex}).ToDispatch()->Call(QStringLiteral("getName"));
    sheets->Call(QStringLiteral("removeByName"), {name});
}

// ---- reading ------------------------------------------------------------------------------

TDispatchPtr TVtExcel::Cell(qint32 Sutun, qint32 Satir) const
{
    // Column first, then row, both moved to 0-based, so Cell(1, 1) is A1 and Cell(3, 2) is C2.
    return Ref(d->WorkSheet)->Call(QStringLiteral("getCellByPosition"), {Sutun - 1, Satir - 1}).ToDispatch();
}

QString TVtExcel::GetStrValue(qint32 Sutun, qint32 Satir)
{
    CheckConnected();
    // String is the cell's text as the sheet shows it, so numbers come back formatted.
    const QString text = Cell(Sutun, Satir)->Get(QStringLiteral("String")).ToString();
    if (Trim(FVeriSifre).isEmpty())
        return text;
    return TUtils::MadSifreCoz(text, FVeriSifre);
}

// The kind of a number format (com.sun.star.util.NumberFormat flags), asked once per key.
int TVtExcel::NumberFormatKind(qint32 AKey)
{
    // Kinds are cached in d->FormatKinds by key, so a column of cells with one format asks the
    // document once.
    const auto known = d->FormatKinds.constFind(AKey);
    if (known != d->FormatKinds.cend())
        return *known;
    const TDispatchPtr format =
        Ref(d->Document)->Call(QStringLiteral("getNumberFormats")).ToDispatch()->Call(QStringLiteral("getByKey"), {AKey}).ToDispatch();
    const int kind = format->Get(QStringLiteral("Type")).ToInt();
    d->FormatKinds.insert(AKey, kind);
    return kind;
}

// The document's day 0 as a date-time here: 30 December 1899 unless the file counts from
// another day (1 January 1904 in workbooks of that kind).
double TVtExcel::NullDate()
{
    // Read from the document once and kept in d; EncodeDate turns the day into this platform's
    // date-time value.
    if (!d->NullDate) {
        const TDispatchPtr date = Ref(d->Document)->Get(QStringLiteral("NullDate")).ToDispatch();
        d->NullDate = EncodeDate(date->Get(QStringLiteral("Year")).ToInt(), date->Get(QStringLiteral("Month")).ToInt(),
                                 date->Get(QStringLiteral("Day")).ToInt());
    }
    return *d->NullDate;
}

Variant TVtExcel::GetValue(qint32 Sutun, qint32 Satir)
{
    // com.sun.star.table.CellContentType and com.sun.star.sheet.FormulaResult.
    enum { ctEmpty = 0, ctValue = 1, ctText = 2, ctFormula = 3 };
    enum { frValue = 1, frString = 2 };
    // com.sun.star.util.NumberFormat.
    enum { nfDate = 2, nfTime = 4, nfLogical = 1024 };
    CheckConnected();
    const TDispatchPtr cell = Cell(Sutun, Satir);
    // Empty cells give an empty Variant. Value cells and formulas with a number result go on as
    // numbers, and everything else is read as deciphered text.
    const int type = cell->Call(QStringLiteral("getType")).ToInt();
    if (type == ctEmpty)
        return Variant();
    bool number = type == ctValue;
    if (type == ctFormula)
        number = cell->Get(QStringLiteral("FormulaResultType2")).ToInt() == frValue;
    if (!number) {
        const QString text = cell->Get(QStringLiteral("String")).ToString();
        if (Trim(FVeriSifre).isEmpty())
            return text;
        return TUtils::MadSifreCoz(text, FVeriSifre);
    }
    const double value = cell->Get(QStringLiteral("Value")).ToDouble();
    const int kind = NumberFormatKind(cell->Get(QStringLiteral("NumberFormat")).ToInt());
    // A number under a logical format becomes a bool, nonzero meaning true.
    if (kind & nfLogical)
        return value != 0;
    if (kind & (nfDate | nfTime)) {
        // The sheet counts time straight on; before day 0 a date-time keeps the day negative and
        // the time of day positive.
        const double serial = value + NullDate();
        const double day = std::floor(serial);
        // The serial is shifted by the document's day 0. A serial of −1.25 has floor −2 and
        // fraction 0.75, so it becomes −2 − 0.75 = −2.75, which means day −2 at 18:00. A positive
        // serial such as 45000.5 is kept as it is.
        return Variant::FromDate(day < 0 ? day - (serial - day) : serial);
    }
    return value;
}

double TVtExcel::GetExtValue(qint32 Sutun, qint32 Satir)
{
    const QString text = GetStrValue(Sutun, Satir);
    const QChar decimal = FormatSettings().DecimalSeparator;
    // Keeps only minus signs, digits and the local decimal separator. With a comma separator,
    // "1.234,56 TL" becomes "1234,56", which parses as 1234.56.
    QString kept;
    for (const QChar c : text)
        if (c == u'-' || (c >= u'0' && c <= u'9') || c == decimal)
            kept += c;
    double value = 0;
    // Text that still does not parse, an empty cell among others, gives 0.
    if (!TryStrToFloat(kept, value))
        return 0;
    return value;
}

qint32 TVtExcel::GetIntValue(qint32 Sutun, qint32 Satir)
{
    // The fraction is dropped toward zero, then the value is clamped to the qint32 range, so 5e9
    // gives 2147483647 and −7.9 gives −7.
    const double value = std::trunc(GetExtValue(Sutun, Satir));
    if (value <= std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    if (value >= std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

qint32 TVtExcel::UsedArea(bool ARows)
{
    CheckConnected();
    // Works on the sheet at FSayfaNo, not on the one SayfaSec or AddSheet made current.
    TDispatchPtr sheet = d->WorkBook->Call(QStringLiteral("getByIndex"), {FSayfaNo - 1}).ToDispatch();
    TDispatchPtr cursor =
        sheet->Call(QStringLiteral("createCursorByRange"), {sheet->Call(QStringLiteral("GetCellbyPosition"), {0, 0})})
            .ToDispatch();
    // The cursor starts at A1 and is stretched to the last used cell. Its 0-based end plus 1 is
    // the count: data reaching C10 gives 10 rows and 3 columns.
    cursor->Call(QStringLiteral("GotoEndOfUsedArea"), {true});
    TDispatchPtr address = cursor->Get(QStringLiteral("RangeAddress")).ToDispatch();
    return address->Get(ARows ? QStringLiteral("EndRow") : QStringLiteral("EndColumn")).ToInt() + 1;
}

qint32 TVtExcel::UsedRows()
{
    return UsedArea(true);
}

qint32 TVtExcel::UsedColums()
{
    return UsedArea(false);
}

// ---- writing ------------------------------------------------------------------------------

QString TVtExcel::Encipher(const QString& AText) const
{
    // A key of spaces only counts as none, and the text goes through unchanged.
    if (Trim(FVeriSifre).isEmpty())
        return AText;
    return TUtils::MadSifrele(AText, FVeriSifre);
}

void TVtExcel::SetValue(qint32 Sutun, qint32 Satir, const QString& Value)
{
    THucreOzellikRec rec;
    AssignHucreOzellikleri(rec);
    QString text = Value;
    // OnSetValue may change the attributes and the text, or set write to false to skip the cell
    // entirely.
    bool write = true;
    if (OnSetValue)
        OnSetValue(Sutun, Satir, rec, text, write);
    if (!write)
        return;
    // Formatting goes first. The text is then written as given, without the Encipher step that the
    // record overload applies through SetValueEncrypt.
    SetHucreOzellikleri(Sutun, Satir, rec);
    Cell(Sutun, Satir)->Call(QStringLiteral("SetString"), {text});
}

void TVtExcel::SetValue(qint32 Sutun, qint32 Satir, const QString& Value, const THucreOzellikRec& AHucreOzellik)
{
    THucreOzellikRec rec = AHucreOzellik;
    QString text = Value;
    bool write = true;
    if (OnSetValue)
        OnSetValue(Sutun, Satir, rec, text, write);
    if (!write)
        return;
    // Here the text is enciphered and written first, and the attributes are applied after it.
    SetValueEncrypt(Sutun, Satir, text);
    SetHucreOzellikleri(Sutun, Satir, rec);
}

void TVtExcel::SetValueEncrypt(qint32 Sutun, qint32 Satir, const QString& Value)
{
    SetDeger2(Sutun, Satir, Value);
}

void TVtExcel::SetDeger2(qint32 Sutun, qint32 Satir, const QString& Value)
{
    // Enciphered with FVeriSifre when it is set; SetDeger3 writes the same text plain.
    Cell(Sutun, Satir)->Call(QStringLiteral("setstring"), {Encipher(Value)});
}

void TVtExcel::SetDeger3(qint32 Sutun, qint32 Satir, const QString& Value)
{
    Cell(Sutun, Satir)->Call(QStringLiteral("setstring"), {Value});
}

void TVtExcel::SetDegerExt(qint32 Sutun, qint32 Satir, double Value, const QString& DisplayFormat)
{
    // The number is written as the cell's value.
    Cell(Sutun, Satir)->Call(QStringLiteral("SetValue"), {Value});
}

void TVtExcel::SetDeger(qint32 Sutun, qint32 Satir, const QString& Deger, THucreFormati HucreFormati,
                        qint32 FontSize, const QString& FontName, vcl::TColor FontColor, vcl::TColor Backcolor,
                        THucreHiza HucreHiza, qint32 FontBold, qint32 FontItalic, qint32 FontUnderline)
{
    // Each attribute has a value that means "leave it": hfNone, a negative size or style flag, an
    // empty name, a colour of 0 or below, and hhNone. A style flag of 1 turns the style on, and
    // any other value of 0 or above turns it off.
    SetDeger2(Sutun, Satir, Deger);
    if (HucreFormati != hfNone)
        SetHucreFormati(Sutun, Satir, HucreFormati);
    if (FontSize >= 0)
        SetFontSize(Sutun, Satir, FontSize);
    if (!FontName.isEmpty())
        SetFontName(Sutun, Satir, FontName);
    if (FontColor > 0)
        SetFontColor(Sutun, Satir, FontColor);
    if (Backcolor > 0)
        SetBackColor(Sutun, Satir, Backcolor);
    if (HucreHiza != hhNone)
        SetHucreHiza(Sutun, Satir, HucreHiza);
    if (FontBold >= 0)
        SetFontBold(Sutun, Satir, FontBold == 1);
    if (FontItalic >= 0)
        SetFontItalic(Sutun, Satir, FontItalic == 1);
    if (FontUnderline >= 0)
        SetFontUnderline(Sutun, Satir, FontUnderline == 1);
}

// ---- formatting ---------------------------------------------------------------------------

void TVtExcel::SetHucreOzellikleri(qint32 Sutun, qint32 Satir, const THucreOzellikRec& AHucreOzellik)
{
    const THucreOzellikRec& r = AHucreOzellik;
    if (r.Format != hfNone)
        SetHucreFormati(Sutun, Satir, r.Format);
    if (r.Font.Size >= 0)
        SetFontSize(Sutun, Satir, r.Font.Size);
    if (!r.Font.Name.isEmpty())
        SetFontName(Sutun, Satir, r.Font.Name);
    if (r.Font.Color > 0)
        SetFontColor(Sutun, Satir, r.Font.Color);
    if (r.Font.BackColor > 0)
        SetBackColor(Sutun, Satir, r.Font.BackColor);
    if (r.Hiza != hhNone)
        SetHucreHiza(Sutun, Satir, r.Hiza);
    // Unlike the fields above, the three style flags are always written, so a clear flag removes
    // bold, italic or underline already set on the cell.
    SetFontBold(Sutun, Satir, r.Font.Style.testFlag(vcl::fsBold));
    SetFontItalic(Sutun, Satir, r.Font.Style.testFlag(vcl::fsItalic));
    SetFontUnderline(Sutun, Satir, r.Font.Style.testFlag(vcl::fsUnderline));
}

void TVtExcel::SetHucreOzellikleri(qint32 Sutun, qint32 Satir, const THucreOzellikClass* AHucreOzellik)
{
    // Every attribute is written unconditionally, with no values meaning "leave it"; the pointer
    // must not be null.
    const THucreOzellikClass& o = *AHucreOzellik;
    SetHucreFormati(Sutun, Satir, o.HucreFormati());
    SetFontSize(Sutun, Satir, o.Font()->Size);
    SetFontName(Sutun, Satir, o.Font()->Name);
    SetBackColor(Sutun, Satir, o.Color());
    SetFontColor(Sutun, Satir, o.Font()->Color);
    SetHucreHiza(Sutun, Satir, o.HucreHiza());
    SetFontBold(Sutun, Satir, o.Font()->Style.testFlag(vcl::fsBold));
    SetFontItalic(Sutun, Satir, o.Font()->Style.testFlag(vcl::fsItalic));
    SetFontUnderline(Sutun, Satir, o.Font()->Style.testFlag(vcl::fsUnderline));
}

void TVtExcel::SetHucreFormati(qint32 Sutun, qint32 Satir, THucreFormati AValue)
{
    // Each cell kind maps to a fixed number format key of the document. hfNone, hfMetin, hfGenel
    // and any unlisted value all get 100.
    int key = 100;
    switch (AValue) {
    case hfTarih: key = 37; break;
    case hfPara: key = 106; break;
    case hfSayi: key = 0; break;
    case hfNone: case hfMetin: case hfGenel: key = 100; break;
    }
    Cell(Sutun, Satir)->Set(QStringLiteral("NumberFormat"), key);
}

void TVtExcel::SetHucreHiza(qint32 Sutun, qint32 Satir, THucreHiza AValue)
{
    // Values as com.sun.star.style.ParagraphAdjust numbers them; hhNone writes left alignment
    // rather than leaving the cell alone.
    int adjust = 0;
    switch (AValue) {
    case hhCenter: adjust = 3; break;
    case hhRight: adjust = 1; break;
    case hhNone: case hhLeft: adjust = 0; break;
    }
    Cell(Sutun, Satir)->Call(QStringLiteral("setPropertyValue"), {"ParaAdjust", adjust});
}

void TVtExcel::SetFontName(qint32 Sutun, qint32 Satir, const QString& AValue)
{
    Cell(Sutun, Satir)->Call(QStringLiteral("setPropertyValue"), {"CharFontName", AValue});
}

void TVtExcel::SetFontSize(qint32 Sutun, qint32 Satir, qint32 AValue)
{
    // CharHeight is in points.
    Cell(Sutun, Satir)->Call(QStringLiteral("setPropertyValue"), {"CharHeight", AValue});
}

void TVtExcel::SetFontColor(qint32 Sutun, qint32 Satir, vcl::TColor AValue)
{
    Cell(Sutun, Satir)->Set(QStringLiteral("Charcolor"), CalcRgb(AValue));
}

void TVtExcel::SetBackColor(qint32 Sutun, qint32 Satir, vcl::TColor AValue)
{
    Cell(Sutun, Satir)->Call(QStringLiteral("setPropertyValue"), {"CellBackColor", CalcRgb(AValue)});
}

void TVtExcel::SetFontBold(qint32 Sutun, qint32 Satir, bool AValue)
{
    // The weight is set through a text cursor over the cell's text rather than on the cell itself.
    TDispatchPtr cursor = Cell(Sutun, Satir)->Call(QStringLiteral("getText")).ToDispatch()->Call(QStringLiteral("createTextCursor")).ToDispatch();
    cursor->Set(QStringLiteral("CharWeight"), AValue ? 150 : 0);
}

void TVtExcel::SetFontItalic(qint32 Sutun, qint32 Satir, bool AValue)
{
    TDispatchPtr cell = Cell(Sutun, Satir);
    // FontSlant is an enumeration, so its member is fetched by name through reflection. get with
    // an empty argument reads the static field, so the office receives a real enum value rather
    // than a number.
    const OleVariant posture = Ref(d->ServiceManager)->Call(QStringLiteral("createInstance"), {"com.sun.star.reflection.CoreReflection"})
                                   .ToDispatch()
                                   ->Call(QStringLiteral("ForName"), {"com.sun.star.awt.FontSlant"})
                                   .ToDispatch()
                                   ->Call(QStringLiteral("getField"), {AValue ? "ITALIC" : "NONE"})
                                   .ToDispatch()
                                   ->Call(QStringLiteral("get"), {OleVariant()});
    cell->Call(QStringLiteral("setPropertyValue"), {"CharPosture", posture});
}

void TVtExcel::SetFontUnderline(qint32 Sutun, qint32 Satir, bool AValue)
{
    Cell(Sutun, Satir)->Call(QStringLiteral("setPropertyValue"), {"CharUnderline", AValue ? 1 : 0});
}

void TVtExcel::AssignHucreOzellikleri(THucreOzellikRec& ARec) const
{
    // Copies the component's default attributes into ARec, which the three-argument SetValue then
    // hands to OnSetValue.
    const THucreOzellikClass& o = *FHucreOzellik;
    ARec.Font.Name = o.Font()->Name;
    ARec.Format = o.HucreFormati();
    ARec.Font.Size = o.Font()->Size;
    ARec.Font.Color = o.Font()->Color;
    ARec.Font.BackColor = o.Color();
    ARec.Font.Style = o.Font()->Style;
    ARec.Hiza = o.HucreHiza();
}

void TVtExcel::AssignHucreOzellikleri(const THucreOzellikClass* ASource, THucreOzellikClass* ATarget)
{
    // Either pointer null: nothing is copied.
    if (!ASource || !ATarget)
        return;
    ATarget->SetHucreFormati(ASource->HucreFormati());
    ATarget->SetHucreHiza(ASource->HucreHiza());
    ATarget->SetColor(ASource->Color());
    *ATarget->Font() = *ASource->Font();
}

void TVtExcel::AssignHucreOzellikleri(const THucreOzellikRec& ASource, THucreOzellikClass* ATarget)
{
    if (!ATarget)
        return;
    ATarget->SetHucreFormati(ASource.Format);
    ATarget->SetHucreHiza(ASource.Hiza);
    ATarget->SetColor(ASource.Font.BackColor);
    ATarget->Font()->Name = ASource.Font.Name;
    ATarget->Font()->Size = ASource.Font.Size;
    ATarget->Font()->Color = ASource.Font.Color;
    ATarget->Font()->Style = ASource.Font.Style;
}

// ---- layout -------------------------------------------------------------------------------

void TVtExcel::SetColumsAutoWidth(qint32 Sutun)
{
    // OptimalWidth makes the office size column Sutun (1-based) to its contents.
    Ref(d->WorkSheet)->Call(QStringLiteral("getColumns"))
        .ToDispatch()
        ->Call(QStringLiteral("getByIndex"), {Sutun - 1})
        .ToDispatch()
        ->Call(QStringLiteral("setPropertyValue"), {"OptimalWidth", true});
}

void TVtExcel::SetAutoWidth()
{
    // Covers columns 1 to the used count that UsedColums reads from the sheet at FSayfaNo.
    const qint32 columns = UsedColums();
    for (qint32 col = 1; col <= columns; ++col)
        SetColumsAutoWidth(col);
}

// The document's key of a number format in Excel's notation, which is that of the US English
// locale (an empty one: the general format); a format the document lacks is added.
qint32 TVtExcel::NumberFormatKey(const QString& AFormat) const
{
    // Formats are looked up and added in US English notation, so "DD.MM.YYYY" means the same key
    // whatever the document's own locale is.
    const TDispatchPtr formats = Ref(d->Document)->Call(QStringLiteral("getNumberFormats")).ToDispatch();
    const TDispatchPtr locale = NewStruct(QStringLiteral("com.sun.star.lang.Locale"));
    locale->Set(QStringLiteral("Language"), "en");
    locale->Set(QStringLiteral("Country"), "US");
    if (AFormat.isEmpty())
        return formats->Call(QStringLiteral("getStandardFormat"), {0, locale}).ToInt();
    const qint32 key = formats->Call(QStringLiteral("queryKey"), {AFormat, locale, false}).ToInt();
    // queryKey answers −1 for a format the document lacks; addNew then creates it and returns its
    // new key.
    if (key != -1)
        return key;
    return formats->Call(QStringLiteral("addNew"), {AFormat, locale}).ToInt();
}

void TVtExcel::SetColumsNumberFormat(qint32 Sutun, const QString& AFormat)
{
    const qint32 key = NumberFormatKey(AFormat);
    Ref(d->WorkSheet)->Call(QStringLiteral("getColumns"))
        .ToDispatch()
        ->Call(QStringLiteral("getByIndex"), {Sutun - 1})
        .ToDispatch()
        ->Call(QStringLiteral("setPropertyValue"), {"NumberFormat", key});
}

void TVtExcel::SetRangeValues(const QString& IlkHucre, const QString& SonHucre, const QList<QList<Variant>>& AValues)
{
    // Calc takes numbers and texts in a data array; a date goes in as its day number.
    enum TDates { dtNone, dtDays, dtTimes };
    // dates holds one entry per column and grows to the longest row. Its order, dtNone < dtDays <
    // dtTimes, lets std::max keep the widest kind seen. A column holding 45000 and 45000.25 ends
    // as dtTimes.
    QList<TDates> dates;
    QList<OleVariant> rows;
    rows.reserve(AValues.size());
    for (const QList<Variant>& values : AValues) {
        QList<OleVariant> row;
        row.reserve(values.size());
        for (int c = 0; c < values.size(); ++c) {
            const Variant& value = values[c];
            if (dates.size() <= c)
                dates.append(dtNone);
            const TVarType type = VarType(value) & varTypeMask;
            if (value.IsEmpty() || value.IsNull()) {
                // Calc leaves a cell of an empty text empty; nothing at all would be an error cell.
                row.append(QString());
            } else if (type == varDate) {
                const double day = value.ToDouble();
                // A date with a fraction of a day needs the format with hours and minutes.
                dates[c] = std::max(dates[c], day != std::floor(day) ? dtTimes : dtDays);
                row.append(day);
            } else if (type == varSmallint || type == varInteger || type == varSingle || type == varDouble ||
                       type == varCurrency || type == varShortInt || type == varByte || type == varWord ||
                       type == varLongWord || type == varInt64 || type == varUInt64) {
                row.append(value.ToDouble());
            } else {
                // Values of any other type, strings among them, go in as text.
                row.append(value.ToString());
            }
        }
        rows.append(OleVariant(row));
    }
    const TDispatchPtr range = Range(IlkHucre, SonHucre);
    // The office rejects a data array whose shape differs from the named range, so AValues must
    // match the range rows for rows and cells for cells.
    range->Call(QStringLiteral("setDataArray"), {OleVariant(rows)});
    for (int c = 0; c < dates.size(); ++c) {
        if (dates[c] == dtNone)
            continue;
        const qint32 key = NumberFormatKey(dates[c] == dtTimes ? QStringLiteral("DD.MM.YYYY HH:MM") : QStringLiteral("DD.MM.YYYY"));
        // Positions are relative to the range: column c from its first row to row AValues.size() −
        // 1. Every cell of that column in the range gets the date format, including cells that
        // held no date.
        range->Call(QStringLiteral("getCellRangeByPosition"), {c, 0, c, int(AValues.size()) - 1})
            .ToDispatch()
            ->Call(QStringLiteral("setPropertyValue"), {"NumberFormat", key});
    }
}

void TVtExcel::SetColumsWidth(qint32 Sutun, qint32 Boyut)
{
    // Width is in hundredths of a millimetre: Boyut 100 becomes 100 × 28.3688 ≈ 2836.88, about
    // 28.4 mm.
    Ref(d->WorkSheet)->Call(QStringLiteral("getColumns"))
        .ToDispatch()
        ->Call(QStringLiteral("getByIndex"), {Sutun - 1})
        .ToDispatch()
        ->Set(QStringLiteral("Width"), Boyut * SizeToCalc);
}

void TVtExcel::SetRowsHeight(qint32 Satir, qint32 Boyut)
{
    // The same scale as column width, applied to row Satir (1-based).
    Ref(d->WorkSheet)->Call(QStringLiteral("getRows"))
        .ToDispatch()
        ->Call(QStringLiteral("getByIndex"), {Satir - 1})
        .ToDispatch()
        ->Set(QStringLiteral("height"), Boyut * SizeToCalc);
}

// Calc's dispatcher runs view commands (".uno:GoToCell", ".uno:Group", ".uno:ToggleMergeCells") on
// the caller's thread, which in an office without a window brings it down now and then, taking
// the unsaved workbook with it; the sheet and its view do the same through their own methods.

TDispatchPtr TVtExcel::Range(const QString& AFirst, const QString& ALast) const
{
    // Cell names are joined into one range name: "A1" and "C5" give "A1:C5".
    return Ref(d->WorkSheet)->Call(QStringLiteral("getCellRangeByName"), {AFirst + u':' + ALast}).ToDispatch();
}

void TVtExcel::Select(const TDispatchPtr& ARange)
{
    // Selection goes through the document's controller rather than a dispatched view command.
    Ref(d->Document)->Call(QStringLiteral("getCurrentController")).ToDispatch()->Call(QStringLiteral("select"), {ARange});
}

void TVtExcel::SelectRows(const QString& IlkSatir, const QString& Sonsatir)
{
    // Only selects the range; the names are cell names, such as "A3" and "A9".
    Select(Range(IlkSatir, Sonsatir));
}

void TVtExcel::SatirGruplandir(const QString& IlkSatir, const QString& Sonsatir)
{
    // The rows are selected, then grouped through the sheet's group method on the range's address,
    // with the orientation set to rows.
    const TDispatchPtr rows = Range(IlkSatir, Sonsatir);
    Select(rows);
    Ref(d->WorkSheet)->Call(QStringLiteral("group"), {rows->Call(QStringLiteral("getRangeAddress")), TableOrientationRows});
}

void TVtExcel::SetHucreBirlestir(const QString& IlkHucre, const QString& SonHucre)
{
    // A range that is already merged is split, and any other range is merged.
    const TDispatchPtr cells = Range(IlkHucre, SonHucre);
    Select(cells);
    // A toggle, as the menu command is: merged cells are split again.
    cells->Call(QStringLiteral("merge"), {!cells->Call(QStringLiteral("getIsMerged")).ToBool()});
}

}  // namespace vt
