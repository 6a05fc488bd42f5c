#pragma once
// The byte ciphers of the TJvCustomCipher family: Vigenere, XOR and Caesar over ANSI keys. Each
// transforms a byte buffer in place and knows nothing of its length or content, so the stream,
// string and file forms below are the same transformation over different carriers. None keeps
// state between calls: the key index starts again at the first key byte for every call.

#include <QByteArray>
#include <QString>

class QIODevice;

namespace vt {

class TJvCustomCipher {
public:
    virtual ~TJvCustomCipher() = default;

    // Transforms ASize bytes at ABuffer in place with AKey (enciphering).
    virtual void Encode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const = 0;
    // The reverse transformation.
    virtual void Decode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const = 0;

    // Transforms the stream from its position to its end in place; the position ends at the end.
    // EWriteError when the stream takes back less than it gave.
    void EncodeStream(const QByteArray& AKey, QIODevice& AStream) const;
    void DecodeStream(const QByteArray& AKey, QIODevice& AStream) const;
    // A transformed copy of AValue, of the same length.
    QByteArray EncodeString(const QByteArray& AKey, const QByteArray& AValue) const;
    QByteArray DecodeString(const QByteArray& AKey, const QByteArray& AValue) const;
    // Transforms the whole file in place. EFOpenError when it cannot be opened for reading and
    // writing, EWriteError when it cannot be written back.
    void EncodeFile(const QByteArray& AKey, const QString& AFileName) const;
    void DecodeFile(const QByteArray& AKey, const QString& AFileName) const;

    // Published Key: the ANSI key of Encoded and Decoded.
    QByteArray Key() const { return FKey; }
    void SetKey(const QByteArray& Value) { FKey = Value; }
    // Published Encoded: the cipher bytes.
    QByteArray Encoded() const { return FEncoded; }
    void SetEncoded(const QByteArray& Value) { FEncoded = Value; }
    // Published Decoded: Encoded deciphered with Key.
    QByteArray Decoded() const { return DecodeString(FKey, FEncoded); }
    // Stores Value enciphered with Key in Encoded.
    void SetDecoded(const QByteArray& Value) { FEncoded = EncodeString(FKey, Value); }
    // Whether Key and Encoded are stored with the form that holds the component.
    bool IsStored() const { return FIsStored; }
    void SetIsStored(bool Value) { FIsStored = Value; }

private:
    void TransformStream(const QByteArray& AKey, QIODevice& AStream, bool AEncode) const;
    void TransformFile(const QByteArray& AKey, const QString& AFileName, bool AEncode) const;

    QByteArray FKey;
    QByteArray FEncoded;
    bool FIsStored = true;
};

// Adds (enciphering) or subtracts the next key byte, modulo 256; an empty key changes nothing.
class TJvVigenereCipher : public TJvCustomCipher {
public:
    void Encode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const override;
    void Decode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const override;
};

// XOR with the next key byte; enciphering and deciphering are the same; an empty key changes
// nothing.
class TJvXORCipher : public TJvCustomCipher {
public:
    void Encode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const override;
    void Decode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const override;
};

// Adds (enciphering) or subtracts one shift from every byte, modulo 256: the key read as an
// integer, 13 when it is none or lies outside 1 to 255.
class TJvCaesarCipher : public TJvCustomCipher {
public:
    void Encode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const override;
    void Decode(const QByteArray& AKey, char* ABuffer, qsizetype ASize) const override;
    // The shift the key gives.
    static int Shift(const QByteArray& AKey);
};

}  // namespace vt
