#pragma once
// The numbers family of TVtGenelCmp: rounding, on which every money and tax figure stands, tax
// and withholding, debit and credit, the overlap of two ranges, number checks, spreadsheet column
// letters, and the value conversions: Booleans, variants, copying properties by name and the silent
// stop of an operation.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Delphi's Extended is
// long double here. All but VtAbort need nothing of a component and are static.

#include <QList>
#include <QString>
#include <QStringList>


class QObject;
class QWidget;

namespace vt {

class TVtGenelCmp;
class Variant;
namespace db {
class TDataSet;
}
namespace vcl {
class TActionList;
}

// How SayiYuvarla rounds.
enum TSayiYuvarlaDrmA : quint8 {
    sydOtomatik,  // half up, with a tolerance for products that fall just short of the half
    sydAsagi,     // towards zero
    sydYukari     // up to the next unit (towards zero for negative values)
};

class TVtGenelCmpSayi {
public:
    // --- numbers, money and tax ---------------------------------------------------------------
    // GelSayi rounded to Hassasiyet decimals; 0 stays 0. sydOtomatik rounds up when the fraction
    // of GelSayi × 10^Hassasiyet exceeds 0.49, 0.499, 0.4999 ... (one nine per decimal past the
    // first), so 1.005 gives 1.01 to two decimals; a negative value goes away from zero from the
    // half on.
    static long double SayiYuvarla(long double GelSayi, long double Hassasiyet, TSayiYuvarlaDrmA YuvarlamaTuru);
    // |Value| rounded to Ondalik decimals (sydOtomatik).
    static long double VtABS(long double Value, int Ondalik);
    // The fractional part as the general text of Value + 1e-10 (away from zero) shows it, without
    // sign: 2.75 gives 0.7500000001; 0 when that text has no decimal separator.
    static long double VtFrac(long double Value);
    // The smaller value; with ZeroCnt a 0 on either side gives the larger instead.
    static long double VtMin(long double Value1, long double Value2, bool ZeroCnt);
    // The general text of Numara left-filled with "0" to BasSay characters.
    static QString NumaraUret(long double Numara, int BasSay);
    // Matrah / 100 × KDVOrani, rounded to Ondalik decimals.
    static long double KDVTutariHesapla(long double Matrah, long double KDVOrani, int Ondalik);
    // "5/10" gives 5 and 10; a part that is no integer gives 0; without "/" Tev1 is 0 and Tev2 the
    // whole text.
    static void StringToTevkifat(const QString& Str, int& Tev1, int& Tev2);
    // The withheld part KDVTutari × Tev1 / Tev2, rounded to Ondalik decimals; 0 when Tev2 <= 0.
    static long double TevkifatHesaplaAlis(long double KDVTutari, int Tev1, int Tev2, int Ondalik);
    // The seller's part KDVTutari × (1 - Tev1 / Tev2), rounded the same way; 0 when Tev2 <= 0.
    static long double TevkifatHesaplaSatis(long double KDVTutari, int Tev1, int Tev2, int Ondalik);
    // Which side the balance of the two totals (rounded to Ondalik decimals) is on: AlacakStr when
    // the credit is larger, BorcStr when the debit is, SifirStr when they match; an empty text
    // gives the translated "Alacak", "Borç" or "Sıfır".
    QString BorcAlacakHesapla(long double Deg1, long double Deg2, int Ondalik, const QString& BorcStr,
                              const QString& AlacakStr, const QString& SifirStr);
    // The length of the overlap of the ranges Baslangic1..Bitis1 and Baslangic2..Bitis2; 0 when
    // they do not overlap.
    static long double KesisenSureExt(long double Baslangic1, long double Bitis1, long double Baslangic2,
                                      long double Bitis2);
    // The overlap of two time ranges in whole minutes: 10:00 .. 11:00 counts 60, ranges that only
    // touch count 0.
    static int KesisenSureInt(double Baslangic1, double Bitis1, double Baslangic2, double Bitis2);
    // The whole text is a 64-bit integer: blanks before it, a sign and "$", "x", "0x" allowed.
    static bool IsNumeric(const QString& AValue);
    // The spreadsheet letters of the 1-based column (27 gives "AA"); empty below 1.
    static QString GridCollNameBul(int ACollIndex);

    // --- conversions --------------------------------------------------------------------------
    static QString BooleanToStr(bool Bool, const QString& TrueStr, const QString& FalseStr);
    // True when Str is TrueStr, false when it is FalseStr (exact comparison), else Default.
    static bool StrToBoolean(const QString& Str, const QString& TrueStr, const QString& FalseStr, bool Default);
    static int BooleanToInt(bool Bool, int TrueValue, int FalseValue);
    // True when Bool is TrueValue, false when it is FalseValue, else Default.
    static bool IntToBoolean(int Bool, int TrueValue, int FalseValue, bool Default);
    static Variant VtIfThenV(bool AValue, const Variant& ATrue, const Variant& AFalse);
    // Default for Null or a value that is no number; the value as a float otherwise.
    static long double VarToFloat(const Variant& Value, long double Default);
    // Default for Null or a blank text; the value as an integer otherwise (EVariantError when it is
    // none).
    static int VarToInteger(const Variant& Value, int Default);
    // Default for Null; the value as a 64-bit integer otherwise (EVariantError when it is none).
    static qint64 VarToLargeint(const Variant& Value, qint64 Default);
    // Copies the published properties AProps by name from ASource to each of ATargets in turn. An
    // object-valued property is handed to the target's own object through its invokable
    // Assign(QObject*). The first property that cannot be read or written ends the whole copy; with
    // AShowError an error box then shows its name followed by " property not found.".
    static void AssignObject(QObject* ASource, const QList<QObject*>& ATargets, const QStringList& AProps,
                             bool AShowError);
    // Stops the current operation silently: ends the list filter's wait notice on Form
    // (FFormFiltreBitir), gives Ds's controls back however often they were disabled, then raises
    // EAbort.
    [[noreturn]] void VtAbort(QWidget* Form, vcl::TActionList* ActionList, db::TDataSet* Ds);

protected:
    TVtGenelCmpSayi();
    ~TVtGenelCmpSayi() = default;
    TVtGenelCmpSayi(const TVtGenelCmpSayi&) = delete;
    TVtGenelCmpSayi& operator=(const TVtGenelCmpSayi&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
