#pragma once
// The data grid's exports: its data set's records, in the grid's visible columns, as a
// tab-separated text file for the spreadsheet (optionally enciphered), an XLS workbook written by
// the spreadsheet program (IVtGridSheet), an XML file, an HTML page and an HTML text for mail
// bodies. Every export walks the whole data set with its after-scroll handler detached and its
// controls disabled, and shows its progress on the grid's status bar; both are given back also
// when the export fails.
//
// What goes into a spreadsheet is read there as it was meant and never becomes a formula: a cell
// or caption that the spreadsheet would compute ("=", "@", "+" or "-" before anything but a
// number, or a quote), and a text (a string, memo or blob field, a caption) that it would read as
// a number, a date or a truth value, is written in the ="..." text form, as leading zeros are;
// numbers and dates stay values. A caption is one header cell. What goes into HTML is escaped;
// in XML no value ends its CDATA section and a field name that is no XML name is written encoded.

#include <QString>

namespace vt {

class TVTRXDBGrid;

class TVtGridExport {
public:
    explicit TVtGridExport(TVTRXDBGrid& AGrid) : FGrid(AGrid) {}

    // Whether the grid has a data source whose data set is open (every export needs it).
    bool CanExport() const;
    // The numbered text file "<ADosyaAdi><n>.txt" (AAcilis 1 opened as Excel would be, 3 as Calc
    // would), or with any other AAcilis the workbook "<ADosyaAdi>0.XLS"; ASifre enciphers the text
    // file's cells when it is not blank. Returns the file written.
    QString Excel(const QString& ADosyaAdi, quint16 AAcilis, const QString& ASifre);
    // "<ADosyaAdi>.xml", then opened; returns the file written.
    QString Xml(const QString& ADosyaAdi);
    // "<ADosyaAdi>.html", then opened; returns the file written.
    QString Html(const QString& ADosyaAdi);
    // The HTML text of a mail body; no file.
    QString MailHtml();

private:
    QString Text(const QString& ADosyaAdi, quint16 AAcilis, const QString& ASifre);
    QString Xls(const QString& ADosyaAdi);

    TVTRXDBGrid& FGrid;
};

// The spreadsheet's name of column ACol (1 "A", 26 "Z", 27 "AA").
QString VtGridColumnLetters(int ACol);
// The number format an XLS column of a number field gets from the field's display format.
QString VtGridXlsNumberFormat(const QString& ADisplayFormat);

}  // namespace vt
