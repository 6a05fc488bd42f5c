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

class TVtGenelCmpMetin {
public:
    // Upper case by the linguistic casing of the system default locale (Turkish: "i" gives "İ",
    // "ı" gives "I"); the length is kept, a letter whose mapping would lengthen the text (ß) stays.
    static QString VtUpperCase(const QString& Value);
    // The same with lower case (Turkish: "I" gives "ı", "İ" gives "i").
    static QString VtLowerCase(const QString& Value);

protected:
    TVtGenelCmpMetin() = default;
    ~TVtGenelCmpMetin() = default;
    TVtGenelCmpMetin(const TVtGenelCmpMetin&) = delete;
    TVtGenelCmpMetin& operator=(const TVtGenelCmpMetin&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
