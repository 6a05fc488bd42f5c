#pragma once
// The text family of TVtGenelCmp: SMS-safe texts, Turkish mobile and identity numbers, e-mail
// addresses, case mapping by the system default locale, splitting texts and picking their parts,
// tagged blocks, the fuzzy search score of the list searches, URL and base64 codings, the barcode
// picture and text measurement.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Nearly all of these
// need nothing of a component and are static: callable as TVtGenelCmp::VtUpperCase(...) without
// one. Every function here takes any text without raising, except where its comment names the
// error.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class QBuffer;
class QFont;
class QIODevice;
class QWidget;

namespace vt {

class TEncoding;
class TStringList;
class TVtGenelCmp;
namespace vcl {
class TStBarCode;
}

namespace genel {

// The invalid-number marker of the mobile-number check.
inline constexpr char16_t CepTelGecersiz[] = u"????????????";

// A mobile number in the form "90-5xx-xxxxxxx" (ATurkce: the user interface is Turkish), or the
// bare digits under another interface; CepTelGecersiz when it is no such number or has no digit.
QString CepTelDuzenle(const QString& CepTel, bool ATurkce);

}  // namespace genel

class TVtGenelCmpMetin {
public:
    // --- phone numbers, identity numbers, e-mail ---------------------------------------------
    // The text with tabs, quotes and angle brackets as blanks, Turkish letters as their plain Latin
    // ones, and every "&" as "&#38;" (existing "&#38;" kept single).
    static QString CepTelHarfDuzelt(const QString& AStr);
    // genel::CepTelDuzenle under the component's interface language; callers treat a result that
    // holds "?" as an invalid number.
    QString CepTelKontrol(const QString& CepTel);
    // aCepTel's digits without one leading "0", behind aUlkeKodu; a blank aCepTel unchanged.
    static QString CepTelKontrolInt(const QString& aCepTel, const QString& aUlkeKodu);
    // The offline check of a Turkish identity number: 11 characters that read as a number and
    // whose two check digits hold.
    static bool CheckTCNoA(const QString& TCNo);
    // With a Turkish interface, tells the user at Control (focused first) that a non-blank TCNo
    // fails CheckTCNoA; nothing otherwise.
    void CheckTCNoB(const QString& TCNo, QWidget* Control);
    // One address or several separated by ";", each of the plain form name@domain.tld; false for
    // an empty entry or no entry at all.
    static bool ValidateEMail(const QString& aMail);

    // --- case and characters ------------------------------------------------------------------
    // Upper case by the linguistic casing of the system default locale (Turkish: "i" gives "İ",
    // "ı" gives "I"); the length is kept, a letter whose mapping would lengthen the text (ß) stays.
    static QString VtUpperCase(const QString& Value);
    // The same with lower case (Turkish: "I" gives "ı", "İ" gives "i").
    static QString VtLowerCase(const QString& Value);
    // Plain Latin upper case: a-z, the Turkish letters as their Latin base letter ("ı" and "İ" as
    // "I"), the apostrophe as the character 0; others unchanged.
    static QChar CharFUpEng(QChar AStr);
    // CharFUpEng of every character.
    static QString FUPEng(const QString& AStr);
    // The text without double quotes.
    static QString GetOrigin(const QString& Origin);
    // A colour value (0x00BBGGRR) as "#RRGGBB".
    static QString ColorToHTML(int aColor);
    // The bytes decoded with the encoding.
    static QString BytesToString(const QByteArray& AValue, const TEncoding& AByteEncoding);
    // 32 upper-case hexadecimal digits from the clock and a clock-seeded random number: a
    // throw-away name, predictable by design; never use it as a secret, key or token.
    static QString GenerateRandomString();

    // --- splitting and parts ------------------------------------------------------------------
    // S cut after every character that occurs in Delimiters, empty parts kept; empty for empty S.
    static QStringList SplitString(const QString& S, const QString& Delimiters);
    // The text is empty or only blanks and control characters.
    static bool StringEmpty(const QString& Text);
    // The ItemIndex-th (1-based) item of AValue split at the one-character AAyrac, trimmed; empty
    // when there are fewer. A longer AAyrac never matches.
    static QString GetValueItems(const QString& AValue, int ItemIndex, const QString& AAyrac);
    // A full name split at its last blank: DonusTipi 1 the given names, else the surname; empty for
    // a name without a blank.
    static QString AdSoyadAyir(const QString& Str, qint16 DonusTipi);
    // AValue equals one of AValues exactly.
    static bool VtIn(const QString& AValue, const QStringList& AValues);
    // Puts each of AValues in the first empty slot of AArray (cleared first with AClear); texts
    // for which no slot is left are dropped.
    static void SetStringArrayYuz(std::array<QString, 100>& AArray, const QStringList& AValues, bool AClear);
    // Tagged blocks: lines "<[" + name + "]>" ... "</[" + name + "]>", tag lines matched whole and
    // without case. A block is there when its start line is followed by its end line.
    // The block's content lines joined with CR LF; empty when the block is absent.
    static QString StringGetPart(const QString& Value, const QString& BlockName);
    // Value's lines without the block, each ending in CR LF.
    static QString StringDeletePart(const QString& Value, const QString& BlockName);
    // StringDeletePart, then the block with BlockValue as its content appended.
    static QString StringSetPart(const QString& OldValue, const QString& BlockName, const QString& BlockValue);
    // Sorts the lines by their number value, ascending; EConvertError (the list unchanged) when a
    // line is no number.
    static void StringListExtendedSort(TStringList* SList);
    // How well aSearchStr's characters appear in order in aSourceStr: 100 for an empty search,
    // 0 when none is found, above 100 through the bonuses for word starts.
    static long double StringSearchScoreBase(const QString& aSourceStr, const QString& aSearchStr);
    // aDestList := aSourceList's lines (with their objects) ranked by score, best first, equal
    // scores in source order; with aMinScore > 0 only those within aMinScore percent of
    // max(best, 100), with aFirstLine > 0 only the first aFirstLine. Lines are cut at their first
    // "=".
    static void StringSearchScoreList(TStringList* aSourceList, TStringList* aDestList, const QString& aSearchSt,
                                      long double aMinScore, int aFirstLine);

    // --- encodings ----------------------------------------------------------------------------
    // Form encoding of the text's ANSI bytes: letters, digits and @!$'()*-._ kept, blank as "+",
    // others as "%xx".
    static QString HttpEncode(const QString& Text);
    // The inverse, read as ANSI; EConvertError for a "%" without two hexadecimal digits.
    static QString HttpDecode(const QString& Text);
    // The UTF-8 bytes with all but ".", digits and letters as "%XX".
    static QString UrlEncode(const QString& Text);
    // "%XX" as bytes and "+" as blank, read as UTF-8 when valid, else as ANSI; a "%" without two
    // hexadecimal digits stays as it is.
    static QString UrlDecode(const QString& Text);
    // Base64 of AStream from its position to its end, CR LF after every 76 characters that stand
    // for a whole 57 bytes.
    static QString StreamToBase64(QIODevice& AStream);
    // A new in-memory stream of the decoded bytes, at position 0; EConvertError for text that is no
    // base64 (line breaks are skipped).
    static std::unique_ptr<QBuffer> Base64ToDecodeStream(const QByteArray& Base64);
    // Writes the decoded bytes to AFileName, replacing it; EConvertError as Base64ToDecodeStream,
    // EFCreateError when the file cannot be written.
    static void Base64ToDecodeFile(const QByteArray& Base64, const QString& AFileName);
    // The barcode painted at its client size as PNG, in base64 with CR LF after every 76
    // characters; empty for no barcode or an empty client area. Main thread.
    static QString StBarCodeToBase64(vcl::TStBarCode* AStBarCode);

    // --- measurement (main thread) ------------------------------------------------------------
    // The width in pixels of Str in Form's font; 0 without a form.
    static int GetTextWidth(QWidget* Form, const QString& Str);
    // Text shortened to fit Width - 1 pixels in Font by a path ellipsis: the part from the last
    // "\" on (the whole text without one) is kept as long as anything fits, the characters
    // before it are cut from their end and "..." takes their place; when "..." and that part
    // alone are too wide, that part loses characters from its start. Unchanged when it fits.
    static QString GetEllipsisString(const QFont& Font, const QString& Text, int Width);

protected:
    TVtGenelCmpMetin();
    ~TVtGenelCmpMetin() = default;
    TVtGenelCmpMetin(const TVtGenelCmpMetin&) = delete;
    TVtGenelCmpMetin& operator=(const TVtGenelCmpMetin&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
