#pragma once
// The words family of TVtGenelCmp: amounts of money in Turkish, Azerbaijani and English words for
// cheques, invoices and receipts, and durations as days, hours and minutes.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). The word tables and the
// rules that join them are free functions in vt::genel that need no component: the methods pass
// them the component's translation of the Turkish words.

#include "vtlib/genel/langcoding.h"

#include <QString>

namespace vt {

class TVtGenelCmp;

namespace genel {

// The Turkish words of a text of decimal digits, each group of three capitalised by
// TVtGenelCmp::VtUpperCase ("1001" gives "BinBir"); empty for zeros. EConvertError for a character
// that is no digit.
QString TurkceSayiYazi(const QString& ADigits, const TKelimeCevir& ACevir = {});
// The Azerbaijani words of a text of decimal digits, each word behind a blank, "ə" still written
// "|"; EConvertError for a character that is no digit.
QString AzerbaycancaSayiYazi(const QString& ADigits);
// The English words of one to three digits, each word followed by a blank ("101" gives
// "one hundred and one ").
QString IngilizceUcluYazi(const QString& ADigits);

// The absolute amount in Turkish words: the whole part, " . ", ParaSimge and a blank, then the
// first ParaOran decimals (cut, not rounded), " . ", KurusSimge and a blank; EConvertError from
// 10^15 on.
QString SayiyiYaziyaCevir(long double Sayi, int ParaOran, const QString& ParaSimge, const QString& KurusSimge,
                          const TKelimeCevir& ACevir = {});
// The same in Azerbaijani words joined by single blanks, the currency words without " . ".
QString SayiyiYaziyaCevirAzr(long double Sayi, int ParaOran, const QString& ParaSimge, const QString& KurusSimge);
// The amount in English words with "and" before two sub-unit digits, a final ".", "minus " before a
// negative amount and "s" after "dollar" and its sub-unit above one; "ERROR:" for an amount
// of 10^18 or more, infinite or not a number.
QString SayiyiYaziyaCevirEng(long double Sayi, int ParaOran, const QString& ParaSimge, const QString& KurusSimge);
// Seconds as "<d> Gün <h> Saat <m> Dk.", days and hours only when above 0, minutes always.
QString SureyiYaziyaCevir(int aSaniye, const TKelimeCevir& ACevir = {});

}  // namespace genel

class TVtGenelCmpYazi {
public:
    // genel::SayiyiYaziyaCevir with the component's translation.
    QString SayiyiYaziyaCevir(long double Sayi, int ParaOran, const QString& ParaSimge, const QString& KurusSimge);
    // genel::SayiyiYaziyaCevirAzr.
    static QString SayiyiYaziyaCevirAzr(long double Sayi, int ParaOran, const QString& ParaSimge,
                                 const QString& KurusSimge);
    // genel::SayiyiYaziyaCevirEng.
    static QString SayiyiYaziyaCevirEng(long double Sayi, int ParaOran, const QString& ParaSimge,
                                        const QString& KurusSimge);
    // genel::SureyiYaziyaCevir with the component's translation.
    QString SureyiYaziyaCevir(int aSaniye);

protected:
    TVtGenelCmpYazi();
    ~TVtGenelCmpYazi() = default;
    TVtGenelCmpYazi(const TVtGenelCmpYazi&) = delete;
    TVtGenelCmpYazi& operator=(const TVtGenelCmpYazi&) = delete;

private:
    TVtGenelCmp& Cmp();
    // The component's translation function.
    genel::TKelimeCevir Cevir();
};

}  // namespace vt
