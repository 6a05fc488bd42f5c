#pragma once
// The cells of the grid's tab-separated text export as the spreadsheet's text import reads them
// (tab as the separator, the double quote as the text delimiter, Turkish numbers and dates,
// formulas evaluated), and the forms that keep a cell what it is meant to be: a text shows its
// text, a number or a date stays a value, and nothing is computed.

#include <QString>

namespace vt::gridtext {

// ACell without the characters the import drops wherever they stand (NUL), so that what is
// judged is what the spreadsheet gets.
QString Imported(const QString& ACell);

// Whether the import computes ACell, or takes it for a quoted cell whose quotes it drops before
// it judges the rest: a leading "=", "@", "+" or "-" (a signed number excepted) or a leading
// quote, blanks before them included.
bool ReadAsFormula(const QString& ACell);

// Whether the import reads ACell as a number, a date, a time, a percentage or a truth value
// instead of as its text: it holds a digit and no word but those numbers and dates are written
// with (month and day names, the halves of the day, an exponent's "E", a time's "T"), or it is
// "DOĞRU" or "YANLIŞ".
bool ReadAsValue(const QString& ACell);

// ACell in the ="..." form, which the spreadsheet shows as the text it holds; its quotes are
// doubled, as the formula's text needs. A text of more than 1,000 characters is written in pieces
// of at most 1,000 joined with "&" (="..."&"..."), as one string of a formula holds no more than
// 1,022; of a text too long for one cell of the import (65,535 characters) the end that does not
// fit is left out.
QString TextForm(const QString& ACell);

// The cell of a text (a string, memo or blob field, a caption, a cipher text) that shows that
// text: in the text form when the import would compute it or read it as a value.
QString TextCell(const QString& ACell);

// The cell of any other field (a number, a date): as it stands, so that it stays a value, or in
// the text form when the import would compute it.
QString ValueCell(const QString& ACell);

}  // namespace vt::gridtext
