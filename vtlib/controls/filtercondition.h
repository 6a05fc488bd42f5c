#pragma once
// The SQL conditions of the filter edits, as pure functions of an edit's state. Each condition
// is a Firebird-dialect fragment that begins with " AND ", so that the conditions of a filter
// group can be appended to a WHERE clause one after another; the query classes resolve the
// markers "#004" (a LIKE wildcard on SQL Server) and "#005" (the time part of a field) when the
// query opens.
//
// What a user types is data and reaches the server as typed: apostrophes in it are doubled, and
// where it holds the start of a marker ("#00") or a temporary table's prefix ("PTMP_"), which the
// query classes would act on, its literal is cut there and the pieces joined with "||", which the
// rewrite turns into SQL Server's "+" (SqlQuotedValue). An integer-kind value that is not a whole
// number goes in as quoted text, which the server refuses rather than runs. The same holds for a
// designer's template: where its "%v" stands outside quotes, only a number goes in bare.

#include "platform/rtl/datetime.h"
#include "vtlib/controls/vtfiltretypes.h"
#include "vtlib/controls/vttimeedit.h"

#include <QString>

namespace vt {

// The condition of a text or combo filter: " AND " and the operator's condition of each value in
// AText (values split at the first character of AAyirac, trimmed, blank ones dropped), several
// values in parentheses joined by " OR " (" AND " for the three negative operators). ftIsNull,
// ftIsNotNull and ftEmpty ignore the text. Empty for a blank field, no values, and ftSQLCode.
QString BuildEditFilterCondition(const QString& AFieldName, const QString& AText, const QString& AAyirac,
                                 TVTFSQLUpperType AUpperType, TFilterType AFilterType, TVtFFieldType AFieldType);

// A designer's SQL template filled: " " and ATemplate with every "%c" (any case) replaced by
// " COLLATE " and ACollate, then every "%v" as FillTemplateValue puts it.
QString FilterSqlTemplate(const QString& ATemplate, const QString& ACollate, const QString& AText,
                          TVtFFieldType AFieldType = FtString);
// ATemplate with every "%v" (any case) replaced by AText as a value, whatever the template does
// around it. Between apostrophes AText goes in as FilterQuotedValue writes it; between double
// quotes its markers are taken out and its double quotes doubled; in a comment it is left out.
// Elsewhere a number, or a comma list of them, goes in as typed (only whole numbers for an integer
// field), and so does one complete string literal for a text field (its value written as above);
// any other text goes in as a quoted literal.
QString FillTemplateValue(const QString& ATemplate, const QString& AText, TVtFFieldType AFieldType);

// A typed value made to stand between single quotes as itself: apostrophes doubled, and cut as
// the head of this file says.
QString FilterQuotedValue(const QString& AValue);
// AValue without the markers "#001" to "#005" (also those that form once others are taken out):
// what a typed value becomes inside a quoted name, which no concatenation can cut.
QString RemoveFilterMarkers(const QString& AValue);

// True when the whole text reads as a floating-point number by the run-time library's Val:
// leading blanks, a sign, "." as the decimal point whatever the locale, an optional exponent;
// nothing may follow.
bool IsNumericText(const QString& AText);

// "=", "<", ">", "<>", "<=" or ">=" for dftEsit to dftBuyukEsit; empty for the others.
QString FilterCompareOperator(TDateFilterType AFilterType);
// " AND field IS NULL", " AND field IS NOT NULL" or " AND COALESCE(field,0)=0" for dftIsNull,
// dftIsNotNull and dftEmpty; empty for the others.
QString FilterNullCondition(const QString& AField, TDateFilterType AFilterType);
// A date as the filters write it: day without a leading zero, ".", the English month
// abbreviation, ".", the four-digit year ("5.Jan.2024").
QString FilterDateText(TDateTime ADate);
// A time of day as the filters write it: hours, minutes and seconds without leading zeros,
// separated by ":" on SQL Server (ADatabaseType 1) and "." on any other; empty for 1.0 (no time).
QString FilterTimeText(TDateTime ATime, int ADatabaseType);
// A number as SQL: the shortest text of the value with "." as the decimal point.
QString FilterNumberText(double AValue);

}  // namespace vt
