#include "platform/rtl/formatsettings.h"

namespace vt {

TFormatSettings TFormatSettings::Turkish()
{
    TFormatSettings s;
    s.CurrencyString = QStringLiteral("₺");
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 1;
    s.CurrencyDecimals = 2;
    s.DateSeparator = u'.';
    s.TimeSeparator = u':';
    s.ListSeparator = u';';
    s.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    s.LongDateFormat = QStringLiteral("d mmmm yyyy dddd");
    s.TimeAMString = QStringLiteral("ÖÖ");
    s.TimePMString = QStringLiteral("ÖS");
    s.ShortTimeFormat = QStringLiteral("hh:nn");
    s.LongTimeFormat = QStringLiteral("hh:nn:ss");
    s.ShortMonthNames = {QStringLiteral("Oca"), QStringLiteral("Şub"), QStringLiteral("Mar"),
                         QStringLiteral("Nis"), QStringLiteral("May"), QStringLiteral("Haz"),
                         QStringLiteral("Tem"), QStringLiteral("Ağu"), QStringLiteral("Eyl"),
                         QStringLiteral("Eki"), QStringLiteral("Kas"), QStringLiteral("Ara")};
    s.LongMonthNames = {QStringLiteral("Ocak"), QStringLiteral("Şubat"), QStringLiteral("Mart"),
                        QStringLiteral("Nisan"), QStringLiteral("Mayıs"), QStringLiteral("Haziran"),
                        QStringLiteral("Temmuz"), QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
                        QStringLiteral("Ekim"), QStringLiteral("Kasım"), QStringLiteral("Aralık")};
    s.ShortDayNames = {QStringLiteral("Paz"), QStringLiteral("Pzt"), QStringLiteral("Sal"),
                       QStringLiteral("Çar"), QStringLiteral("Per"), QStringLiteral("Cum"),
                       QStringLiteral("Cmt")};
    s.LongDayNames = {QStringLiteral("Pazar"), QStringLiteral("Pazartesi"), QStringLiteral("Salı"),
                      QStringLiteral("Çarşamba"), QStringLiteral("Perşembe"), QStringLiteral("Cuma"),
                      QStringLiteral("Cumartesi")};
    s.ThousandSeparator = u'.';
    s.DecimalSeparator = u',';
    s.TwoDigitYearCenturyWindow = 50;
    return s;
}

TFormatSettings TFormatSettings::EnglishUS()
{
    TFormatSettings s;
    s.CurrencyString = QStringLiteral("$");
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 0;
    s.CurrencyDecimals = 2;
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ListSeparator = u',';
    s.ShortDateFormat = QStringLiteral("M/d/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    s.TimeAMString = QStringLiteral("AM");
    s.TimePMString = QStringLiteral("PM");
    s.ShortTimeFormat = QStringLiteral("h:mm AMPM");
    s.LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    s.ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                         QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                         QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                         QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    s.LongMonthNames = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                        QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
                        QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
                        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    s.ShortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                       QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                       QStringLiteral("Sat")};
    s.LongDayNames = {QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
                      QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                      QStringLiteral("Saturday")};
    s.ThousandSeparator = u',';
    s.DecimalSeparator = u'.';
    s.TwoDigitYearCenturyWindow = 50;
    return s;
}

TFormatSettings TFormatSettings::Create(int localeId)
{
    return localeId == 1033 ? EnglishUS() : Turkish();
}

TFormatSettings& FormatSettings()
{
    static TFormatSettings settings = TFormatSettings::Turkish();
    return settings;
}

}  // namespace vt
