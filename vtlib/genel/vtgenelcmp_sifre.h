#pragma once
// The ciphers family of TVtGenelCmp: the reversible text scrambler, the Blowfish password text
// cipher, and password-protected zip archives.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). None of these needs a
// component: they are static.

#include <QString>
#include <QStringList>

namespace vt {

class TVtGenelCmpSifre {
public:
    // Every UTF-16 code unit replaced by its bitwise complement ("A" gives 65470); its own inverse.
    static QString EnDeCrypt(const QString& Value);
    // The text in the ANSI code page, enciphered with Blowfish (IV 0, padded) under PasswordStr,
    // as one line of base64.
    static QString MadSifrele(const QString& DataStr, const QString& PasswordStr);
    // The reverse of MadSifrele; what is no such cipher text comes back empty or garbled, never
    // raises.
    static QString MadSifreCoz(const QString& DataStr, const QString& PasswordStr);
    // Adds the listed files (names or wildcard specifications; with ADizinleriEkle also folders,
    // kept with their names and empty folders) to the zip archive, created when missing. A
    // non-blank APassword enciphers the entries with the traditional zip encryption, which every
    // unzip program reads. Returns the number of files added; 0 when anything failed, the archive
    // then being left as it was.
    static int ZipFiles(const QStringList& AFilesList, const QString& AOutputFileName, const QString& APassword,
                        bool ADizinleriEkle);
    // Extracts the whole archive into AOutpuFileDir with the password, overwriting files and never
    // asking; ADizinleriEkle keeps the stored folders, otherwise every file lands in the folder
    // itself. Entries that would land outside the folder are refused. Returns the number of files
    // extracted, also when a later entry failed.
    static int ZipFileExtr(const QString& AZipFile, const QString& AOutpuFileDir, const QString& APassword,
                           bool ADizinleriEkle);

protected:
    TVtGenelCmpSifre();
    ~TVtGenelCmpSifre() = default;
    TVtGenelCmpSifre(const TVtGenelCmpSifre&) = delete;
    TVtGenelCmpSifre& operator=(const TVtGenelCmpSifre&) = delete;
};

}  // namespace vt
