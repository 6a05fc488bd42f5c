#pragma once
// A string list whose file form is its whole text enciphered with the Vigenere byte cipher: the
// form of older list files, byte for byte the legacy container form. With Cipher off it reads
// and writes plain text files. It takes no lock.
//
// The load and save functions hide those of TStringList (which are not virtual): call them on a
// TStringsCipher, not through a TStringList reference.

#include "platform/rtl/stringlist.h"

namespace vt {

class TStringsCipher : public TStringList {
public:
    // Cipher on, key 3 of the key provider.
    TStringsCipher();
    // Cipher set to ACipher, then LoadFromFile(AFile).
    TStringsCipher(const QString& AFile, bool ACipher);

    // When the file exists: LoadFromFile(AFileName, UTF-8); a missing file leaves the list as it is.
    void LoadFromFile(const QString& AFileName);
    // When the file exists: its bytes through LoadFromStream, then LastLoadFile := AFileName.
    // EFOpenError when it cannot be read.
    void LoadFromFile(const QString& AFileName, TEncoding AEncoding);
    // With Cipher: EVtCryptoStreamError "TStringsCipher yeni baslikli VTK bicimini okuyamaz." when
    // the rest starts with "VEF1", else the rest deciphered and loaded as text of AEncoding (a
    // byte-order mark decides over it). Without Cipher the list's own load. Then DOEvent(true).
    void LoadFromStream(QIODevice& AStream, TEncoding AEncoding = TEncoding());
    // DOEvent(false); the list's own save (the encoding's byte-order mark, lines ended by CR LF);
    // with Cipher the whole stream from position 0 is then enciphered.
    void SaveToStream(QIODevice& AStream, TEncoding AEncoding = TEncoding());
    // SaveToStream into the file, which is replaced only once it is complete. EFCreateError when
    // it cannot be written.
    void SaveToFile(const QString& AFileName, TEncoding AEncoding = TEncoding());
    // False when the file is missing or loading raises; else true.
    bool LoadFile(const QString& AFileName);
    // Saves in UTF-8 to LastLoadFile: with ACreate whenever that name is set, without only when
    // that file exists and the text is not blank. False when nothing was saved or the save raised.
    bool Save(bool ACreate);

    bool Cipher() const { return FCipher; }
    void SetCipher(bool Value) { FCipher = Value; }
    QString LastLoadFile() const { return FLastLoadFile; }
    void SetLastLoadFile(const QString& Value) { FLastLoadFile = Value; }
    // The ANSI key of the byte cipher.
    QByteArray Key() const { return FKey; }
    void SetKey(const QByteArray& Value) { FKey = Value; }

protected:
    // Called with true after every load from a stream and with false before every save to one.
    virtual void DOEvent(bool AIsLoad) {}

private:
    bool FCipher = true;
    QString FLastLoadFile;
    QByteArray FKey;
};

}  // namespace vt
