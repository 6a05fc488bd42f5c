#pragma once
// TVtExcel drives a spreadsheet program through automation: it opens a workbook (or creates one
// under the given name), reads and writes cells by column and row (both counted from 1), formats
// them, merges cells, selects and groups rows, sizes columns and rows, selects, adds and deletes
// sheets, and saves. Cell texts can be enciphered with a data password, so a workbook carries
// values only the system reads back.
//
// There is no Excel here: both kinds are served by the office suite's Calc, reached as the
// automation object "com.sun.star.ServiceManager" (platform/ole). File names go through the
// drive map and become file URLs.
//
// Usual order: OpenFile (or the properties and SetActive(true)), reads and writes, Save or
// SaveAs, SetActive(false) or destruction. A blank file name makes a new workbook that is not
// stored until SaveAs, as Excel's WorkBooks.Add does.

#include "vtlib/vtrapor/hucreozellikclass.h"

#include "platform/rtl/variant.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vt {

class TVtGenelCmp;
class TVtExcelPrivate;
namespace ole {
class IDispatch;
}

// Called before a cell is written by SetValue: it may change the format and the text, or set
// aYazilsin (true on entry) to false to write nothing.
using TOnSetValue = std::function<void(qint32 aSutun, qint32 aSatir, THucreOzellikRec& aHucreOzellik,
                                       QString& aValue, bool& aYazilsin)>;

class TVtExcel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DosyaAdi READ DosyaAdi WRITE SetDosyaAdi)
    Q_PROPERTY(int SayfaNo READ SayfaNo WRITE SetSayfaNo)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString VeriSifre READ VeriSifre WRITE SetVeriSifre STORED false)

public:
    // Registers with AOwner (which frees it).
    explicit TVtExcel(QObject* AOwner = nullptr);
    // Disconnects first when connected; a failure then is not reported.
    ~TVtExcel() override;

    // --- properties ---------------------------------------------------------------------------
    TExcelTuru ExcelTuru() const { return FExcelTuru; }
    void SetExcelTuru(TExcelTuru AValue) { FExcelTuru = AValue; }
    QString DosyaAdi() const { return FDosyaAdi; }
    void SetDosyaAdi(const QString& AValue) { FDosyaAdi = AValue; }
    // The sheet worked on, counted from 1.
    qint32 SayfaNo() const { return FSayfaNo; }
    void SetSayfaNo(qint32 AValue) { FSayfaNo = AValue; }
    bool Active() const { return FActive; }
    // Stores the flag, then connects (true) or disconnects (false); nothing when it is unchanged.
    // A failed connection disconnects and raises Exception with the failure's message.
    void SetActive(bool AValue);
    // The data password; blank means texts are written and read as they are. Never logged, and
    // not stored by a walk of the stored properties.
    QString VeriSifre() const { return FVeriSifre; }
    void SetVeriSifre(const QString& AValue) { FVeriSifre = AValue; }
    // The current sheet's automation object; empty while not connected.
    std::shared_ptr<ole::IDispatch> WorkSheet() const;
    // The default cell format SetValue starts from; owned by the component.
    THucreOzellikClass* HucreOzellik() const { return FHucreOzellik.get(); }
    TOnSetValue OnSetValue;

    // --- connection ---------------------------------------------------------------------------
    // Disconnects, takes the file, sheet, helper component (not owned), kind and password, and
    // connects.
    void OpenFile(const QString& FileName, const QString& DataPassword, qint32 PageNumber, TVtGenelCmp* AVtGenel,
                  TExcelTuru ExcelType);
    // True when connected; raises Exception "Bağlantı Kurulamadı..." otherwise.
    bool IsActive() const;
    // Stores the workbook; a failure disconnects and raises Exception with its message.
    void Save();
    // Stores the workbook under a new name, overwriting; failures as for Save.
    void SaveAs(const QString& DosyaAdi);
    // SaveAs in the office's file format AFiltre (Calc's filter name, "MS Excel 97").
    void SaveAsFormat(const QString& DosyaAdi, const QString& AFiltre);

    // --- sheets -------------------------------------------------------------------------------
    // Makes the named sheet the active and current one.
    void SayfaSec(const QString& SayfaAdi);
    // Adds a sheet of that name after the last and makes it the active and current one.
    void AddSheet(const QString& SheetName);
    // Deletes the sheet at SheetIndex as the office counts its sheets (from 0).
    void DeleteSheet(qint32 SheetIndex);

    // --- reading (raise Exception "Baglanti Kurulmadı..." when not connected) -----------------
    // The cell's text, deciphered with the data password.
    QString GetStrValue(qint32 Sutun, qint32 Satir);
    // The cell's value as the sheet holds it, whatever its format shows and whatever the office's
    // locale: a number as a double, one in a date or time format as a date (varDate), one in a
    // Boolean format as a Boolean, a text deciphered as by GetStrValue, a formula as its result
    // (an error as its text), an empty cell as Unassigned.
    Variant GetValue(qint32 Sutun, qint32 Satir);
    // GetExtValue cut toward zero (to the nearest 32-bit value beyond their range).
    qint32 GetIntValue(qint32 Sutun, qint32 Satir);
    // The number in the cell's text: only "-", digits and the regional decimal separator are kept
    // and read with the regional settings; 0 when that is no number.
    double GetExtValue(qint32 Sutun, qint32 Satir);
    // The last used row and column of sheet SayfaNo, counted from 1.
    qint32 UsedRows();
    qint32 UsedColums();

    // --- writing ------------------------------------------------------------------------------
    // Fills a format from HucreOzellik, lets OnSetValue see it, then applies it and writes the
    // text as it is.
    void SetValue(qint32 Sutun, qint32 Satir, const QString& Value);
    // Lets OnSetValue see a copy of AHucreOzellik, then writes the text enciphered and applies
    // the copy.
    void SetValue(qint32 Sutun, qint32 Satir, const QString& Value, const THucreOzellikRec& AHucreOzellik);
    // Writes the text enciphered with the data password.
    void SetValueEncrypt(qint32 Sutun, qint32 Satir, const QString& Value);
    // Writes the text enciphered, then applies each format member under its condition (see
    // SetHucreOzellikleri); the last three are 1 for on, 0 or more for off, below 0 untouched.
    void SetDeger(qint32 Sutun, qint32 Satir, const QString& Deger, THucreFormati HucreFormati, qint32 FontSize,
                  const QString& FontName, vcl::TColor FontColor, vcl::TColor Backcolor, THucreHiza HucreHiza,
                  qint32 FontBold, qint32 FontItalic, qint32 FontUnderline);
    // Writes the text enciphered.
    void SetDeger2(qint32 Sutun, qint32 Satir, const QString& Value);
    // Writes the text as it is.
    void SetDeger3(qint32 Sutun, qint32 Satir, const QString& Value);
    // Writes a number (the display format is not used by Calc).
    void SetDegerExt(qint32 Sutun, qint32 Satir, double Value, const QString& DisplayFormat);

    // --- formatting ---------------------------------------------------------------------------
    // The format, when not hfNone; the size, when 0 or more; the name, when not empty; the font
    // and background colours, when greater than 0; the alignment, when not hhNone; then always
    // bold, italic and underline from the style.
    void SetHucreOzellikleri(qint32 Sutun, qint32 Satir, const THucreOzellikRec& AHucreOzellik);
    // All nine members without conditions, in the order format, size, name, background, font
    // colour, alignment, bold, italic, underline.
    void SetHucreOzellikleri(qint32 Sutun, qint32 Satir, const THucreOzellikClass* AHucreOzellik);
    void SetHucreFormati(qint32 Sutun, qint32 Satir, THucreFormati AValue);
    void SetHucreHiza(qint32 Sutun, qint32 Satir, THucreHiza AValue);
    void SetFontName(qint32 Sutun, qint32 Satir, const QString& AValue);
    void SetFontSize(qint32 Sutun, qint32 Satir, qint32 AValue);
    // Colours are the platform's (red in the low byte); system colours take Windows' defaults.
    void SetFontColor(qint32 Sutun, qint32 Satir, vcl::TColor AValue);
    void SetBackColor(qint32 Sutun, qint32 Satir, vcl::TColor AValue);
    void SetFontBold(qint32 Sutun, qint32 Satir, bool AValue);
    void SetFontItalic(qint32 Sutun, qint32 Satir, bool AValue);
    void SetFontUnderline(qint32 Sutun, qint32 Satir, bool AValue);
    // Fills ARec from HucreOzellik.
    void AssignHucreOzellikleri(THucreOzellikRec& ARec) const;
    // Copies ASource into ATarget; nothing when either is missing.
    static void AssignHucreOzellikleri(const THucreOzellikClass* ASource, THucreOzellikClass* ATarget);
    // Copies ASource into ATarget; nothing when it is missing.
    static void AssignHucreOzellikleri(const THucreOzellikRec& ASource, THucreOzellikClass* ATarget);

    // --- layout (ranges in the spreadsheet's notation: "3", "A1") ------------------------------
    // Selection, row groups and merged cells go through the sheet and its view, not through the
    // dispatcher's menu commands, which bring down an office without a window now and then.
    void SetColumsAutoWidth(qint32 Sutun);
    // Fits columns 1 to UsedColums.
    void SetAutoWidth();
    // The number format of column Sutun, in Excel's notation (empty: the general format).
    void SetColumsNumberFormat(qint32 Sutun, const QString& AFormat);
    // Writes the rows of AValues (one list per row) into the cells IlkHucre to SonHucre, whose
    // size they must have: numbers as numbers, dates as numbers shown as dates (with the time
    // when a value of the column has one), empty and null values as empty cells, anything else
    // as its text.
    void SetRangeValues(const QString& IlkHucre, const QString& SonHucre, const QList<QList<Variant>>& AValues);
    // Sets the width and height from a size in screen units: Boyut times 28.37 hundredths of a
    // millimetre in Calc.
    void SetColumsWidth(qint32 Sutun, qint32 Boyut);
    void SetRowsHeight(qint32 Satir, qint32 Boyut);
    // Selects the rows (or cells) IlkSatir to Sonsatir.
    void SelectRows(const QString& IlkSatir, const QString& Sonsatir);
    // Selects the rows and groups them.
    void SatirGruplandir(const QString& IlkSatir, const QString& Sonsatir);
    // Selects the cells and merges them, or splits them when they are merged.
    void SetHucreBirlestir(const QString& IlkHucre, const QString& SonHucre);

private:
    void Connect();
    void Disconnect();
    void CheckConnected() const;
    std::shared_ptr<ole::IDispatch> Cell(qint32 Sutun, qint32 Satir) const;
    QString Encipher(const QString& AText) const;
    std::shared_ptr<ole::IDispatch> Range(const QString& AFirst, const QString& ALast) const;
    std::shared_ptr<ole::IDispatch> NewStruct(const QString& AType) const;
    qint32 NumberFormatKey(const QString& AFormat) const;
    int NumberFormatKind(qint32 AKey);
    double NullDate();
    void Select(const std::shared_ptr<ole::IDispatch>& ARange);
    qint32 UsedArea(bool ARows);

    TExcelTuru FExcelTuru = MSExcel;
    QString FDosyaAdi;
    qint32 FSayfaNo = 1;
    bool FActive = false;
    QString FVeriSifre;
    TVtGenelCmp* FVtGenel = nullptr;
    std::unique_ptr<THucreOzellikClass> FHucreOzellik;
    std::unique_ptr<TVtExcelPrivate> d;
};

}  // namespace vt
