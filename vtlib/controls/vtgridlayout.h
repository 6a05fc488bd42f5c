#pragma once
// The data grid's files, apart from the grid: the names of its layout and Enter-order files, the
// column-list digest, reading and writing a column layout (INI sections named after the fields,
// and the grid's own section SELFGRID), the Enter-order file and the SQL condition of the
// selected rows.

#include "vtlib/controls/ivtgeneltypes.h"

#include <QString>
#include <QStringList>

namespace vt {

class TStringList;

namespace vcl {
class TDBGridColumns;
class TJvDBGrid;
}

// AFolder + AOwnerClass + "_" + AGridName + ASuffix + AEnd (AEnd ".ini", "_o.ini",
// "_TabOrder.ini").
QString VtGridFileName(const QString& AFolder, const QString& AOwnerClass, const QString& AGridName,
                       const QString& ASuffix, const QString& AEnd);
// The layout file named after the column list: AFolder + AOwnerClass + "_" + ADigest + "_" +
// AGridName + ASuffix + ".ini".
QString VtGridDigestFileName(const QString& AFolder, const QString& AOwnerClass, const QString& ADigest,
                             const QString& AGridName, const QString& ASuffix);
// The column-list digest: MD5 of every column's field name, in column order and without
// separator, in the system code page, as 32 upper-case hexadecimal digits.
QString VtGridColumnsMD5(const vcl::TDBGridColumns& AColumns);
// AFileName with its extension replaced by ".agr" (the layout itself).
QString VtGridLayoutFile(const QString& AFileName);

// Reads a layout into the grid: a file of old under an ".ini" name is applied when it has one
// record per column, then saved as ".agr"; one with nothing to apply is left, with the ".agr", as
// it is when an ".agr" exists, and is else deleted (another count) and the layout as it is saved
// as ".agr". Then the ".agr" sections move and dress the columns of their fields and SELFGRID sets
// the fixed columns and the row height. A missing file changes nothing; a failure in the ".agr"
// step stops it where it is; a failure to convert, or a folder in the place of the ".agr", is
// logged and leaves the columns as they are.
void LoadVtGridLayout(vcl::TJvDBGrid& AGrid, const QString& AFileName);
// Writes the grid's layout into AFileName's ".agr" file (an ".ini" of that name is deleted once
// the ".agr" is written): the sections of the columns' fields and SELFGRID are written anew, at
// the end; the others stay. Raises EIniFileException when the file cannot be written.
void SaveVtGridLayout(const vcl::TJvDBGrid& AGrid, const QString& AFileName);
// The stored VISIBLE of the field's section in a layout (".agr") file; true without one.
bool VtGridStoredVisible(const QString& ALayoutFile, const QString& AFieldName);

// Reads an Enter-order file into AList (the field names in order); returns its first line's flag
// ("1" on). A missing or empty file gives an empty list and off; so does one that cannot be read
// (a folder of that name, say), which is logged.
bool LoadVtTabOrder(const QString& AFileName, TStringList& AList);
// Writes AList (the flag line first) as UTF-8 with a byte-order mark.
void SaveVtTabOrder(const QString& AFileName, const TStringList& AList);

// " AND <origin> IN (-1,<values>)" for a numeric key (AValues already numbers), or with the -1
// quoted and every value a literal that reaches the server ADatabaseType as the value
// (SqlQuotedValue) for any other key.
QString VtSelectedRowsCondition(const QString& AOrigin, const QStringList& AValues, bool ANumeric,
                                TDatabaseType ADatabaseType);

}  // namespace vt
