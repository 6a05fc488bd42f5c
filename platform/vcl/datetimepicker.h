#pragma once
// The class library's date picker (TDateTimePicker, a date with a calendar under its button) over
// QDateEdit. It shows its date in the program's short date form, as every other date of the
// program shows ("01.03.2024" with the Turkish settings), whatever the desktop's locale.

#include <QString>

class QDateEdit;

namespace vt {
struct TFormatSettings;
}

namespace vt::vcl {

// A new date picker at today's date, its calendar opening under it.
QDateEdit* NewDateTimePicker();

// The Qt display format of a date format of the program (FormatDateTime's letters: d, m and y
// runs; "/" the date separator of fs; text in quotes as it stands): "dd.mm.yyyy" gives
// "dd'.'MM'.'yyyy". Other characters stand for themselves.
QString QtDateDisplayFormat(const QString& format, const TFormatSettings& fs);

}  // namespace vt::vcl
