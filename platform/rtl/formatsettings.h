#pragma once
// Delphi's TFormatSettings: the separators, date and time formats and names that Format,
// FormatFloat, FormatDateTime and the conversions read. The process-wide set starts as the
// Turkish system defaults; the locale-1033 (English, United States) set is at hand as well.

#include <QChar>
#include <QString>
#include <array>

namespace vt {

struct TFormatSettings {
    QString CurrencyString;
    quint8 CurrencyFormat = 0;     // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    quint8 NegCurrFormat = 0;
    quint8 CurrencyDecimals = 2;
    QChar DateSeparator;
    QChar TimeSeparator;
    QChar ListSeparator;
    QString ShortDateFormat;       // Delphi form: "dd.mm.yyyy"
    QString LongDateFormat;
    QString TimeAMString;
    QString TimePMString;
    QString ShortTimeFormat;       // Delphi form: "hh:nn"
    QString LongTimeFormat;
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;   // index 0 is Sunday, as in Delphi
    std::array<QString, 7> LongDayNames;
    QChar ThousandSeparator;
    QChar DecimalSeparator;
    quint16 TwoDigitYearCenturyWindow = 50;

    // The settings of a Windows locale id: 1055 (Turkish) and 1033 (English, United States)
    // are known; any other id gives the Turkish set.
    static TFormatSettings Create(int localeId);
    static TFormatSettings Turkish();
    static TFormatSettings EnglishUS();
};

// The process-wide settings (Delphi's global FormatSettings), Turkish at start.
TFormatSettings& FormatSettings();

}  // namespace vt
