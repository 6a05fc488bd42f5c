#pragma once
// The enciphered container format ("vtk" files) and the stream and text ciphers by algorithm code.
//
// Headed form (file version 1), little-endian:
//   0  4  Magic           "VEF1"
//   4  2  FileVersion     1
//   6  4  VeriBaslangici  offset of the content block = 15 + length of the metadata block
//  10  1  Algo            TCryptoAlgo
//  11  4  KeyVersion      key version of both blocks
// then the enciphered metadata block (absent when VeriBaslangici is 15) and the enciphered
// content block up to the end of the file. Each block is "VT1" and the UTF-8 bytes of its text,
// enciphered on its own from its first byte.
//
// Legacy form: no header; the UTF-8 byte-order mark and the content, enciphered as a whole with
// the Vigenere cipher and key 3 of the key provider, whatever key the caller holds. A file whose
// first four bytes are not "VEF1" is read as legacy.
//
// Keys are ANSI byte strings (AnahtarDogrula makes one from a text and refuses a lossy one). The
// effective key of a block is the base key, followed by the key version's decimal digits when
// the version is not 0. Every error of the format is an EVtCryptoStreamError naming the file,
// never the key or the content.

#include "vtlib/core/base/result.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class QIODevice;

namespace vt {

// The 15-byte header of a headed container file; all zero for a legacy file.
struct TVtkHeader {
    static constexpr int Size = 15;
    // "VEF1" read as a little-endian 32-bit number.
    static constexpr quint32 VtkMagic = 0x31464556u;

    quint32 Magic = 0;
    quint16 FileVersion = 0;
    quint32 VeriBaslangici = 0;
    quint8 Algo = 0;
    quint32 KeyVersion = 0;

    // The header's 15 bytes as stored.
    QByteArray ToBytes() const;
    // The header from 15 stored bytes (ABytes must hold at least 15).
    static TVtkHeader FromBytes(const char* ABytes);

    friend bool operator==(const TVtkHeader&, const TVtkHeader&) = default;
};

// The key version writers stamp and plain readers accept at most; 0, and nothing in the program
// changes it.
inline std::atomic<quint32> CurrentKeyVersion{0};

// The largest key version there is: a master reader accepts every version.
inline constexpr quint32 AllKeyVersions = 0xFFFFFFFFu;

class TCryptoStream {
public:
    enum TCryptoAlgo : quint8 { caVigenere = 0, caXOR = 1, caCaesar = 2, caAES128 = 3 };

    // The bytes enciphered or deciphered with AAlgo under AKey. AES works on the key read as ANSI
    // text; an empty key raises its assertion, while the byte ciphers leave the bytes as they
    // are. EVtCryptoStreamError "TCryptoStream.Cipher: bilinmeyen algoritma." for another code.
    static QByteArray CipherBytes(const QByteArray& AData, const QByteArray& AKey, TCryptoAlgo AAlgo,
                                  bool AEncode);
    // Transforms AStream from its position to its end in place. AES replaces the rest (the size
    // changes; the stream must be a QBuffer or a file) and leaves the position where it was;
    // the byte ciphers leave it at the end.
    static void Cipher(QIODevice& AStream, const QByteArray& AKey, TCryptoAlgo AAlgo, bool AEncode);
    // Enciphering: the UTF-8 bytes of AValue enciphered, as base64. Deciphering: the reverse.
    static QString Cipher(const QString& AValue, const QByteArray& AKey, TCryptoAlgo AAlgo, bool AEncode);

    // SaveToFileEx with CurrentKeyVersion and file version 1.
    static void SaveToFile(const QString& AFileName, const QString& AContent, const QByteArray& AKey,
                           TCryptoAlgo AAlgo, const QString& AMetadataJson = QString());
    // Writes a headed file, replacing an existing one only once the new one is complete. The
    // metadata, when not blank, must be a JSON object; it is stored as compact JSON.
    static void SaveToFileEx(const QString& AFileName, const QString& AContent, const QByteArray& AKey,
                             TCryptoAlgo AAlgo, const QString& AMetadataJson, quint32 AKeyVersion,
                             quint16 AFileVersion);
    // The content of a file of either form, accepting key versions up to AEnBuyukKeyVersion; the
    // metadata and the header come back too (all zero and empty for a legacy file).
    static QString LoadFromFileEx(const QString& AFileName, const QByteArray& AKey,
                                  quint32 AEnBuyukKeyVersion, QString& AMetadata, TVtkHeader& AHeader);
    // The content, accepting key versions up to CurrentKeyVersion.
    static QString LoadFromFile(const QString& AFileName, const QByteArray& AKey);
    // LoadFromFile; Ok with the content, or Fail with the message of any exception.
    static TResult<QString> TryLoadFromFile(const QString& AFileName, const QByteArray& AKey);
    // Only the metadata, from the header and the metadata block; "" for a legacy file or a
    // metadata block that does not decipher. Header errors raise.
    static QString LoadMetadata(const QString& AFileName, const QByteArray& AKey);
    // The checked header of a headed file; a missing or legacy file raises.
    static TVtkHeader HeaderOku(const QString& AFileName);
    // AKey in the ANSI code page; raises when it does not convert back to the same text.
    static QByteArray AnahtarDogrula(const QString& AKey);

    // The reader over any device: the container in ADevice (from its start) under the name
    // AFileName for messages. With AMetadataOnly the content is not read and a metadata block
    // that does not decipher gives "". Raises as LoadFromFileEx does.
    static void ReadContainer(QIODevice& ADevice, const QString& AFileName, const QByteArray& AKey,
                              bool AMetadataOnly, quint32 AEnBuyukKeyVersion, TVtkHeader& AHeader,
                              QString& AContent, QString& AMetadata);
    // Reads and checks the header of the container in ADevice; false (header all zero) for the
    // legacy form. Raises the header's errors.
    static bool ReadContainerHeader(QIODevice& ADevice, const QString& AFileName, TVtkHeader& AHeader);
    // The bytes of a headed file as SaveToFileEx writes them.
    static QByteArray BuildContainer(const QString& AContent, const QByteArray& AKey, TCryptoAlgo AAlgo,
                                     const QString& AMetadataJson, quint32 AKeyVersion,
                                     quint16 AFileVersion);
    // The bytes of a legacy file holding AContent.
    static QByteArray BuildLegacy(const QString& AContent);
    // The base key followed by the version's digits, or the base key alone for version 0.
    static QByteArray EffectiveKey(const QByteArray& AKey, quint32 AKeyVersion);
    // Key 3 of the key provider as ANSI bytes: the key of legacy files and enciphered lists.
    static QByteArray LegacyKey();
    // Writes AData as the whole file AFileName, replacing an existing one only once AData is on
    // disk. EFCreateError when it cannot be written.
    static void WriteFileAtomic(const QString& AFileName, const QByteArray& AData);
};

}  // namespace vt
