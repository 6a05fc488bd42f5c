#pragma once
// The dates family of TVtGenelCmp: the labels of the analysis periods (day, week, month,
// quarter, half-year, year) that the products' analysis tables group by, the date and time parts
// of a value, and a wait that keeps the windows working.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). The period labels are
// free functions in vt::genel that need no component; the methods pass them the component's
// translation.

#include "vtlib/genel/langcoding.h"

#include "platform/rtl/datetime.h"

#include <QString>

namespace vt {

class TVtGenelCmp;

namespace genel {

// The label of the analysis period (Analiz 0 day, 1 week, 2 month, 3 quarter, 4 half-year,
// 5 year) that holds Tarih, and in YilSira the period's last day (a week's Saturday, Tarih itself
// for a day): "15.03.2024", "2020-12-53.Hafta", "2024-02", "2024 - 1.Dönem", "2024". Empty, YilSira
// untouched, for Tarih <= 0 or another Analiz; EConvertError for a date past the year 9999.
QString AnalizGunBul(int Analiz, TDateTime Tarih, TDateTime& YilSira, const TKelimeCevir& ACevir = {});
// The display label of a stored period key: the type digit, the four-figure year, then the
// type's fields ("2202403" gives "2024-Mart"); empty for an empty key, another type or a quarter
// or half out of range. EConvertError for a field that is no integer, a month outside 1..12 or a
// day key that is no date.
QString AnalizGunBulDB(const QString& Value, const TKelimeCevir& ACevir = {});

}  // namespace genel

class TVtGenelCmpTarih {
public:
    // genel::AnalizGunBul with the component's translation.
    QString AnalizGunBul(int Analiz, TDateTime Tarih, TDateTime& YilSira);
    // genel::AnalizGunBulDB with the component's translation.
    QString AnalizGunBulDB(const QString& Value);
    // The date part (truncated towards zero).
    static TDateTime GetDate(TDateTime Tarih);
    // The time part (the fraction, negative for a negative value).
    static TDateTime GetTime(TDateTime Tarih);
    // 23:59:59 and 59 milliseconds.
    static TDateTime GetLastTime();
    // Waits until more than MSec milliseconds have passed, keeping the windows working (other
    // handlers of the main thread may run meanwhile); a negative MSec returns at once.
    static void VtDelay(int MSec);

protected:
    TVtGenelCmpTarih();
    ~TVtGenelCmpTarih() = default;
    TVtGenelCmpTarih(const TVtGenelCmpTarih&) = delete;
    TVtGenelCmpTarih& operator=(const TVtGenelCmpTarih&) = delete;

private:
    TVtGenelCmp& Cmp();
    // The component's translation function.
    genel::TKelimeCevir Cevir();
};

}  // namespace vt
