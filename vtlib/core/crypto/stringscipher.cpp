/*
 * Loads and saves a TStringList through the Vigenere cipher keyed with the legacy key. Loading
 * reads the rest of the stream, deciphers it in memory and hands it to LoadFromBytes. Saving lets
 * the base list write plain text, then enciphers the written stream in place from position 0.
 * Saving to a file goes through a memory buffer and an atomic write, and LastLoadFile ties Save to
 * the last successful file load.
 */
#include "vtlib/core/crypto/stringscipher.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/crypto/cryptostream.h"
#include "vtlib/core/crypto/jvcustomcipher.h"
#include "vtlib/core/base/vtexception.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

namespace vt {

// Both constructors take the key from TCryptoStream::LegacyKey, so only files written with that
// key read back as text.
TStringsCipher::TStringsCipher() : FKey(TCryptoStream::LegacyKey()) {}

TStringsCipher::TStringsCipher(const QString& AFile, bool ACipher)
    : FCipher(ACipher), FKey(TCryptoStream::LegacyKey())
{
    // This goes through the one-argument form, so a missing file leaves an empty list with
    // LastLoadFile unset.
    LoadFromFile(AFile);
}

void TStringsCipher::LoadFromFile(const QString& AFileName)
{
    if (FileExists(AFileName))
        LoadFromFile(AFileName, TEncoding::UTF8);
}

void TStringsCipher::LoadFromFile(const QString& AFileName, TEncoding AEncoding)
{
    if (!FileExists(AFileName))
        return;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    LoadFromStream(file, AEncoding);
    // LastLoadFile is set only after a load that did not throw, so Save writes only to a file that
    // was actually read.
    FLastLoadFile = AFileName;
}

void TStringsCipher::LoadFromStream(QIODevice& AStream, TEncoding AEncoding)
{
    if (FCipher) {
        const qint64 left = AStream.size() - AStream.pos();
        QByteArray data = left > 0 ? AStream.read(left) : QByteArray();
        // The newer header is rejected before deciphering, which would otherwise turn it silently
        // into meaningless text.
        if (data.startsWith("VEF1"))
            throw EVtCryptoStreamError(QStringLiteral("TStringsCipher yeni baslikli VTK bicimini okuyamaz."));
        TJvVigenereCipher().Decode(FKey, data.data(), data.size());
        LoadFromBytes(data, AEncoding);
    } else {
        TStringList::LoadFromStream(AStream, AEncoding);
    }
    DOEvent(true);
}

void TStringsCipher::SaveToStream(QIODevice& AStream, TEncoding AEncoding)
{
    DOEvent(false);
    TStringList::SaveToStream(AStream, AEncoding);
    if (FCipher) {
        // EncodeStream works from the current position to the end, so the rewind makes it cover
        // everything in the stream.
        if (!AStream.seek(0))
            throw EStreamError(QStringLiteral("Stream seek error"));
        TJvVigenereCipher().EncodeStream(FKey, AStream);
    }
}

void TStringsCipher::SaveToFile(const QString& AFileName, TEncoding AEncoding)
{
    // Built in memory first: the cipher pass rereads the whole stream.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    SaveToStream(buffer, AEncoding);
    TCryptoStream::WriteFileAtomic(AFileName, buffer.data());
}

bool TStringsCipher::LoadFile(const QString& AFileName)
{
    if (!FileExists(AFileName))
        return false;
    try {
        LoadFromFile(AFileName);
        return true;
    } catch (...) {
        return false;
    }
}

bool TStringsCipher::Save(bool ACreate)
{
    if (FLastLoadFile.isEmpty())
        return false;
    // Without ACreate a blank list never overwrites an existing file, and a file deleted since
    // loading is not created again.
    if (!ACreate && (!FileExists(FLastLoadFile) || Trim(Text()).isEmpty()))
        return false;
    try {
        SaveToFile(FLastLoadFile, TEncoding::UTF8);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace vt
