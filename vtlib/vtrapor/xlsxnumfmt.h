#pragma once
// Number-format codes for XLSX cell styles, from the display formats of data fields (the
// patterns of FormatFloat and FormatDateTime) or, when no format is known, from a number as it is
// displayed. The regional separators and date and time formats come from AFormatSettings.

#include "platform/rtl/formatsettings.h"

#include <QString>

namespace vt {

// The code for a float display format ("#,##0.00 TL", "0.00;-0.00"); false when the format is
// blank or its first section holds no digit placeholder.
bool XlsxNumFmtFromFloatFormat(const QString& AFormat, QString& ACode);
// The code for a date-time display format ("dd.mm.yyyy hh:nn"); false with an empty code when
// the format is blank or holds a letter the spreadsheet has no counterpart for.
bool XlsxNumFmtFromDateTimeFormat(const QString& AFormat, QString& ACode,
                                  const TFormatSettings& AFormatSettings = FormatSettings());
// The code a displayed number implies ("1.234,50" gives "#,##0.00"); "" when the text is not a
// number in the regional form.
QString XlsxNumFmtFromDisplayText(const QString& AText,
                                  const TFormatSettings& AFormatSettings = FormatSettings());

}  // namespace vt
