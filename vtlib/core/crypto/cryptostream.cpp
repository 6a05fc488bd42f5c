#include "vtlib/core/crypto/cryptostream.h"
#include "vtlib/core/crypto/cryptoio_p.h"

#include "platform/crypto/aes.h"
#include "platform/crypto/base64.h"
#include "platform/json/json.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/crypto/cryptoutils.h"
#include "vtlib/core/crypto/jvcustomcipher.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/base/vtexception.h"

#include <QBuffer>
#include <QFile>
#include <QFileDevice>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

#include <fcntl.h>
#include <sys/mman.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace vt {

namespace {

const QByteArray BlockMarker = QByteArrayLiteral("VT1");
const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
constexpr quint32 MaxMetadataSize = 1024 * 1024;

[[noreturn]] void Fail(const QString& AFormat, std::initializer_list<FormatArg> AArgs)
{
    throw EVtCryptoStreamError(Format(AFormat, AArgs));
}

// Exactly ACount bytes from the device's position; a short read means the file changed under
// the reader.
QByteArray ReadExactly(QIODevice& ADevice, qint64 ACount)
{
    QByteArray data = ADevice.read(ACount);
    if (data.size() != ACount)
        throw EReadError(QStringLiteral("Stream read error"));
    return data;
}

// The text of a block: "VT1", an optional byte-order mark, UTF-8. False when the block does not
// decipher to a marked one; the failures a damaged block or a wrong key cause count as that.
bool DecipherBlock(const QByteArray& ARaw, const QByteArray& AKey, TCryptoStream::TCryptoAlgo AAlgo,
                   QString& AText)
{
    QByteArray plain;
    try {
        plain = TCryptoStream::CipherBytes(ARaw, AKey, AAlgo, false);
    } catch (const EOSError&) {
        return false;
    } catch (const EStreamError&) {
        return false;
    } catch (const EConvertError&) {
        return false;
    } catch (const EEncodingError&) {
        return false;
    } catch (const EVtCryptoStreamError&) {
        return false;
    }
    if (!plain.startsWith(BlockMarker))
        return false;
    QByteArrayView body = QByteArrayView(plain).sliced(BlockMarker.size());
    if (body.startsWith(Utf8Bom))
        body = body.sliced(Utf8Bom.size());
    AText = QString::fromUtf8(body);
    return true;
}

// A large buffer not yet written is asked for in huge pages where the system offers them: the
// memory is then mapped in a few hundred steps instead of one step per 4 KiB page, which is most
// of the time a large content takes to land otherwise.
void AdviseLarge(void* AData, qint64 ABytes)
{
    constexpr quintptr Huge = 2 * 1024 * 1024;
    if (ABytes < qint64(4 * Huge))
        return;
    const quintptr from = (quintptr(AData) + Huge - 1) & ~(Huge - 1);
    const quintptr to = (quintptr(AData) + quintptr(ABytes)) & ~(Huge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// A block deciphered and converted as it is read, piece by piece, into the text DecipherBlock
// gives for the whole block; a large content is never held as bytes beside its text. AES runs as
// a stream; a byte cipher takes whole turns of its key at a time, so that every piece starts at
// the key's first byte. The UTF-8 goes to the text in pieces that end on a whole character, so
// that each converts as it would within the whole.
class TBlockReader {
public:
    // The block of ASize bytes at the device's position; false when it does not decipher to a
    // marked block, the failures a damaged block or a wrong key cause counted as that. Errors of
    // the device are raised.
    static bool Read(QIODevice& ADevice, qint64 ASize, const QByteArray& AKey, TCryptoStream::TCryptoAlgo AAlgo,
                     QString& AText)
    {
        AText.clear();
        if (AAlgo > TCryptoStream::caAES128)
            return false;
        TBlockReader reader(AKey, AAlgo, std::max<qint64>(ASize, 0));
        if (!reader.Guard([&] { reader.Start(); }))
            return false;
        // An empty block deciphers to nothing, which is not a marked block.
        if (ASize <= 0)
            return false;
        QByteArray piece(qsizetype(std::min<qint64>(ASize, PieceBytes)), Qt::Uninitialized);
        for (qint64 left = ASize; left > 0;) {
            const qint64 want = std::min<qint64>(left, piece.size());
            if (ADevice.read(piece.data(), want) != want)
                throw EReadError(QStringLiteral("Stream read error"));
            left -= want;
            if (!reader.Guard([&] { reader.Decipher(QByteArrayView(piece.constData(), want), left == 0); }))
                return false;
            if (reader.FRefused)
                return false;
        }
        if (!reader.FMarked)
            return false;
        reader.FinishText();
        AText = std::move(reader.FText);
        return true;
    }

private:
    static constexpr qint64 PieceBytes = 1024 * 1024;

    TBlockReader(const QByteArray& AKey, TCryptoStream::TCryptoAlgo AAlgo, qint64 ASize)
        : FKey(AKey), FAlgo(AAlgo), FSize(ASize)
    {
    }

    template <typename F>
    bool Guard(F&& AStep)
    {
        try {
            AStep();
            return true;
        } catch (const EOSError&) {
        } catch (const EStreamError&) {
        } catch (const EConvertError&) {
        } catch (const EEncodingError&) {
        } catch (const EVtCryptoStreamError&) {
        }
        return false;
    }

    void Start()
    {
        if (FAlgo == TCryptoStream::caAES128)
            FAes = std::make_unique<crypto::TAes128CbcDecryptor>(DeriveAesKey(FromAnsi(FKey)), QByteArray(16, '\0'));
        // UTF-8 never takes more UTF-16 units than bytes; what is left over goes at the end.
        FText.resize(qsizetype(FSize));
        FOut = FText.data();
        AdviseLarge(FOut, FSize * qint64(sizeof(QChar)));
    }

    void Decipher(QByteArrayView APiece, bool ALast)
    {
        if (FAes) {
            FPlain.resize(APiece.size() + 16);
            qsizetype n = FAes->Update(APiece.data(), APiece.size(), FPlain.data());
            if (ALast)
                n += FAes->Final(FPlain.data() + n);
            Plain(QByteArrayView(FPlain.constData(), n), ALast);
            return;
        }
        FPending.append(APiece);
        const qsizetype turn = FKey.size();
        const qsizetype ready = ALast || turn == 0 ? FPending.size() : FPending.size() / turn * turn;
        if (ready == 0)
            return;
        const QByteArray plain = TCryptoStream::CipherBytes(FPending.first(ready), FKey, FAlgo, false);
        FPending.remove(0, ready);
        Plain(plain, ALast);
    }

    // The next deciphered bytes: the marker and an optional byte-order mark first, then text.
    void Plain(QByteArrayView ABytes, bool ALast)
    {
        if (FMarked) {
            Utf8(ABytes);
            return;
        }
        FHead.append(ABytes);
        if (FHead.size() < BlockMarker.size() + Utf8Bom.size() && !ALast)
            return;
        if (!FHead.startsWith(BlockMarker)) {
            FRefused = true;
            return;
        }
        FMarked = true;
        QByteArrayView body = QByteArrayView(FHead).sliced(BlockMarker.size());
        if (body.startsWith(Utf8Bom))
            body = body.sliced(Utf8Bom.size());
        Utf8(body);
        FHead.clear();
    }

    // Converts the bytes up to the last whole character and keeps the rest for the next piece.
    void Utf8(QByteArrayView ABytes)
    {
        if (!FTail.isEmpty()) {
            FTail.append(ABytes);
            const QByteArray joined = std::move(FTail);
            FTail.clear();
            Utf8Whole(joined);
            return;
        }
        Utf8Whole(ABytes);
    }

    void Utf8Whole(QByteArrayView ABytes)
    {
        const qsizetype whole = WholeCharacters(ABytes);
        if (whole > 0)
            FOut = FDecoder.appendToBuffer(FOut, ABytes.first(whole));
        FTail.append(ABytes.sliced(whole));
    }

    // How many of the bytes end on a whole character: the cut falls before a byte that starts one
    // and after an ASCII byte or a character of all its bytes, so that the converter holds nothing
    // back at it (a cut-off sequence before the next character's start would convert differently
    // than within the whole).
    static qsizetype WholeCharacters(QByteArrayView ABytes)
    {
        const qsizetype n = ABytes.size();
        const auto at = [&](qsizetype i) { return static_cast<unsigned char>(ABytes[i]); };
        const auto starts = [&](qsizetype i) { return i >= n || at(i) < 0x80 || at(i) >= 0xC0; };
        for (qsizetype cut = n; cut > 0 && cut >= n - 64; --cut) {
            if (!starts(cut))
                continue;
            if (at(cut - 1) < 0x80)
                return cut;
            // The character before the cut: its lead byte and every byte it asks for.
            for (qsizetype back = 1; back <= 4 && back <= cut; ++back) {
                const unsigned char b = at(cut - back);
                if (b < 0x80)
                    break;
                if (b >= 0xC0) {
                    const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                    if (length == back)
                        return cut;
                    break;
                }
            }
        }
        // Then before the last character's start when it is cut off.
        for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
            const unsigned char b = at(n - back);
            if (b < 0x80)
                return n;
            if (b >= 0xC0) {
                const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
                return length > back ? n - back : n;
            }
        }
        return n;
    }

    void FinishText()
    {
        qsizetype used = FOut - FText.constData();
        FText.truncate(used);
        if (!FTail.isEmpty()) {
            // A character cut off by the block's end converts as it would at the end of the whole.
            FText += QString::fromUtf8(FTail);
            used = FText.size();
        }
        // Texts with many characters beyond ASCII leave much room unused.
        if (FText.capacity() - used > used / 4)
            FText.squeeze();
    }

    QByteArray FKey;
    TCryptoStream::TCryptoAlgo FAlgo;
    qint64 FSize;
    std::unique_ptr<crypto::TAes128CbcDecryptor> FAes;
    QByteArray FPlain;
    QByteArray FPending;
    QByteArray FHead;
    bool FMarked = false;
    bool FRefused = false;
    QByteArray FTail;
    QStringDecoder FDecoder{QStringDecoder::Utf8};
    QString FText;
    QChar* FOut = nullptr;
};

QByteArray MarkedBlock(const QString& AText)
{
    return BlockMarker + AText.toUtf8();
}

// The metadata as stored: "" for blank text, else the JSON object in compact form.
QString NormaliseMetadata(const QString& AMetadataJson)
{
    const QString trimmed = Trim(AMetadataJson);
    if (trimmed.isEmpty())
        return {};
    const json::TJson doc = json::TJson::Parse(trimmed);
    if (!doc.IsObject())
        throw EVtCryptoStreamError(QStringLiteral(
            "Metadata bir JSON NESNESI olmali (orn '{\"tip\":\"lisans\"}'). Dizi/null/bozuk metin kabul edilmez."));
    // The standard escapes: control characters written raw would make the stored text
    // unreadable as JSON, and a later save of it would fail.
    return doc.ToString(json::jlCompact);
}

// Opens a container file for reading; a missing one is the format's own error.
void OpenForReading(QFile& AFile, const QString& AFileName)
{
    if (!FileExists(AFileName))
        Fail(QStringLiteral("\"%s\" dosya bulunamadi."), {AFileName});
    if (!AFile.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, AFile.errorString()));
}

// Sets the size of a device that holds its data: a buffer or a file.
void SetDeviceSize(QIODevice& ADevice, qint64 ASize)
{
    if (auto* buffer = qobject_cast<QBuffer*>(&ADevice)) {
        buffer->buffer().resize(ASize);
        return;
    }
    if (auto* file = qobject_cast<QFileDevice*>(&ADevice)) {
        if (!file->resize(ASize))
            throw EStreamError(QStringLiteral("Stream size cannot be changed: %1").arg(file->errorString()));
        return;
    }
    throw EStreamError(QStringLiteral("Stream size cannot be changed"));
}

// UTF-16 units of the content converted and enciphered at a time: enough to keep the cipher
// busy, little enough to stay in the processor's caches.
constexpr qsizetype SliceUnits = 256 * 1024;

// Writes a file through write and puts it in place of the old one only once it is whole.
void SaveAtomic(const QString& AFileName, const std::function<void(QIODevice&)>& AWrite)
{
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, file.errorString()));
    AWrite(file);
    if (!file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, file.errorString()));
}

// One block enciphered as it is written, piece by piece, into the bytes CipherBytes gives for the
// whole block. AES runs as a stream; a byte cipher takes whole turns of its key at a time, so
// that every piece starts at the key's first byte.
class TBlockEncoder {
public:
    TBlockEncoder(const QByteArray& AKey, TCryptoStream::TCryptoAlgo AAlgo) : FKey(AKey), FAlgo(AAlgo)
    {
        if (AAlgo > TCryptoStream::caAES128)
            throw EVtCryptoStreamError(QStringLiteral("TCryptoStream.Cipher: bilinmeyen algoritma."));
        if (AAlgo == TCryptoStream::caAES128)
            FAes = std::make_unique<crypto::TAes128CbcEncryptor>(DeriveAesKey(FromAnsi(AKey)), QByteArray(16, '\0'));
    }

    void Add(QIODevice& AOut, QByteArrayView APlain)
    {
        if (FAes) {
            FAes->Update(APlain.data(), APlain.size(), FBuffer);
            WriteAll(AOut, FBuffer);
            return;
        }
        FPending.append(APlain);
        const qsizetype turn = FKey.size();
        const qsizetype ready = turn == 0 ? FPending.size() : FPending.size() / turn * turn;
        if (ready == 0)
            return;
        WriteAll(AOut, TCryptoStream::CipherBytes(FPending.first(ready), FKey, FAlgo, true));
        FPending.remove(0, ready);
    }

    void Finish(QIODevice& AOut)
    {
        if (FAes) {
            FAes->Final(FBuffer);
            WriteAll(AOut, FBuffer);
            return;
        }
        if (!FPending.isEmpty())
            WriteAll(AOut, TCryptoStream::CipherBytes(FPending, FKey, FAlgo, true));
        FPending.clear();
    }

private:
    QByteArray FKey;
    TCryptoStream::TCryptoAlgo FAlgo;
    std::unique_ptr<crypto::TAes128CbcEncryptor> FAes;
    QByteArray FBuffer;
    QByteArray FPending;
};

// The UTF-8 of a text in slices, each converted as the whole text converts (a pair of surrogates
// stays in one slice). A large text is converted on a second thread a few slices ahead, while the
// caller enciphers and writes the slices before.
class TUtf8Slices {
public:
    explicit TUtf8Slices(const QString& AText) : FText(AText)
    {
        if (AText.size() > 4 * SliceUnits)
            FThread = std::thread([this] { Convert(); });
    }

    ~TUtf8Slices()
    {
        if (!FThread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStop = true;
        }
        FRoom.notify_all();
        FThread.join();
    }

    // The next slice; false when the text is done.
    bool Next(QByteArray& ASlice)
    {
        if (!FThread.joinable()) {
            if (FAt >= FText.size())
                return false;
            ASlice = NextSlice();
            return true;
        }
        std::unique_lock<std::mutex> lock(FMutex);
        FReady.wait(lock, [this] { return !FQueue.empty() || FDone; });
        if (FError)
            std::rethrow_exception(FError);
        if (FQueue.empty())
            return false;
        ASlice = std::move(FQueue.front());
        FQueue.pop_front();
        lock.unlock();
        FRoom.notify_one();
        return true;
    }

private:
    QByteArray NextSlice()
    {
        qsizetype count = std::min(SliceUnits, FText.size() - FAt);
        if (FAt + count < FText.size() && FText.at(FAt + count - 1).isHighSurrogate())
            --count;
        const qsizetype at = FAt;
        FAt += count;
        return QStringView(FText).sliced(at, count).toUtf8();
    }

    void Convert()
    {
        try {
            while (FAt < FText.size()) {
                QByteArray slice = NextSlice();
                std::unique_lock<std::mutex> lock(FMutex);
                FRoom.wait(lock, [this] { return FQueue.size() < 4 || FStop; });
                if (FStop)
                    return;
                FQueue.push_back(std::move(slice));
                lock.unlock();
                FReady.notify_one();
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(FMutex);
            FError = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FDone = true;
        }
        FReady.notify_one();
    }

    const QString& FText;
    qsizetype FAt = 0;
    std::mutex FMutex;
    std::condition_variable FReady;
    std::condition_variable FRoom;
    std::deque<QByteArray> FQueue;
    bool FDone = false;
    bool FStop = false;
    std::exception_ptr FError;
    std::thread FThread;
};

// Starts the disk writing of what a large file has got so far, so that the sync before it replaces
// the old file waits only for the last part instead of the whole file.
class TWriteBehind {
public:
    explicit TWriteBehind(QIODevice& AOut) : FFile(qobject_cast<QFileDevice*>(&AOut)) {}

    void Written()
    {
        static constexpr qint64 Step = 8 * 1024 * 1024;
        if (!FFile)
            return;
        const qint64 at = FFile->pos();
        if (at - FStarted < Step || !FFile->flush())
            return;
        ::sync_file_range(FFile->handle(), FStarted, at - FStarted, SYNC_FILE_RANGE_WRITE);
        FStarted = at;
    }

private:
    QFileDevice* FFile;
    qint64 FStarted = 0;
};

// A headed container ready to be written: everything that can fail on the arguments is checked
// when it is made, before a file is touched; the content is converted and enciphered in slices as
// it is written, so that a large content is never held a second time.
class TContainerWriter {
public:
    TContainerWriter(const QString& AContent, const QByteArray& AKey, TCryptoStream::TCryptoAlgo AAlgo,
                     const QString& AMetadataJson, quint32 AKeyVersion, quint16 AFileVersion)
        : FContent(AContent)
    {
        if (AFileVersion != 1)
            throw EVtCryptoStreamError(QStringLiteral("Desteklenmeyen dosya yazma surumu."));
        const QByteArray key = TCryptoStream::EffectiveKey(AKey, AKeyVersion);
        const QString metadata = NormaliseMetadata(AMetadataJson);
        FMetaBlock = metadata.isEmpty() ? QByteArray()
                                        : TCryptoStream::CipherBytes(MarkedBlock(metadata), key, AAlgo, true);
        FEncoder = std::make_unique<TBlockEncoder>(key, AAlgo);
        if (FMetaBlock.size() > qsizetype(0xFFFFFFFFu - TVtkHeader::Size))
            throw EVtCryptoStreamError(QStringLiteral("Metadata blogu cok buyuk."));
        FHeader.Magic = TVtkHeader::VtkMagic;
        FHeader.FileVersion = 1;
        FHeader.VeriBaslangici = quint32(TVtkHeader::Size + FMetaBlock.size());
        FHeader.Algo = AAlgo;
        FHeader.KeyVersion = AKeyVersion;
    }

    void WriteTo(QIODevice& AOut)
    {
        WriteAll(AOut, FHeader.ToBytes());
        WriteAll(AOut, FMetaBlock);
        FEncoder->Add(AOut, BlockMarker);
        TUtf8Slices slices(FContent);
        TWriteBehind writeBehind(AOut);
        QByteArray slice;
        while (slices.Next(slice)) {
            FEncoder->Add(AOut, slice);
            writeBehind.Written();
        }
        FEncoder->Finish(AOut);
    }

private:
    const QString& FContent;
    QByteArray FMetaBlock;
    std::unique_ptr<TBlockEncoder> FEncoder;
    TVtkHeader FHeader;
};

}  // namespace

QByteArray TVtkHeader::ToBytes() const
{
    QByteArray out(Size, Qt::Uninitialized);
    char* p = out.data();
    qToLittleEndian<quint32>(Magic, p);
    qToLittleEndian<quint16>(FileVersion, p + 4);
    qToLittleEndian<quint32>(VeriBaslangici, p + 6);
    p[10] = char(Algo);
    qToLittleEndian<quint32>(KeyVersion, p + 11);
    return out;
}

TVtkHeader TVtkHeader::FromBytes(const char* ABytes)
{
    TVtkHeader h;
    h.Magic = qFromLittleEndian<quint32>(ABytes);
    h.FileVersion = qFromLittleEndian<quint16>(ABytes + 4);
    h.VeriBaslangici = qFromLittleEndian<quint32>(ABytes + 6);
    h.Algo = quint8(ABytes[10]);
    h.KeyVersion = qFromLittleEndian<quint32>(ABytes + 11);
    return h;
}

QByteArray TCryptoStream::CipherBytes(const QByteArray& AData, const QByteArray& AKey,
                                      TCryptoAlgo AAlgo, bool AEncode)
{
    switch (AAlgo) {
    case caVigenere:
        return AEncode ? TJvVigenereCipher().EncodeString(AKey, AData)
                       : TJvVigenereCipher().DecodeString(AKey, AData);
    case caXOR:
        return TJvXORCipher().EncodeString(AKey, AData);
    case caCaesar:
        return AEncode ? TJvCaesarCipher().EncodeString(AKey, AData)
                       : TJvCaesarCipher().DecodeString(AKey, AData);
    case caAES128:
        return AEncode ? EncryptBytesAes(AData, FromAnsi(AKey)) : DecryptBytesAes(AData, FromAnsi(AKey));
    }
    throw EVtCryptoStreamError(QStringLiteral("TCryptoStream.Cipher: bilinmeyen algoritma."));
}

void TCryptoStream::Cipher(QIODevice& AStream, const QByteArray& AKey, TCryptoAlgo AAlgo, bool AEncode)
{
    if (AAlgo > caAES128)
        throw EVtCryptoStreamError(QStringLiteral("TCryptoStream.Cipher: bilinmeyen algoritma."));
    const qint64 start = AStream.pos();
    const qint64 left = AStream.size() - start;
    const QByteArray rest = left > 0 ? ReadExactly(AStream, left) : QByteArray();
    const QByteArray out = CipherBytes(rest, AKey, AAlgo, AEncode);
    if (!AStream.seek(start) || AStream.write(out) != out.size())
        throw EWriteError(QStringLiteral("Stream write error"));
    if (AAlgo == caAES128) {
        if (out.size() < rest.size())
            SetDeviceSize(AStream, start + out.size());
        AStream.seek(start);
    }
}

QString TCryptoStream::Cipher(const QString& AValue, const QByteArray& AKey, TCryptoAlgo AAlgo, bool AEncode)
{
    if (AEncode)
        return QString::fromLatin1(crypto::Base64Encode(CipherBytes(AValue.toUtf8(), AKey, AAlgo, true)));
    return QString::fromUtf8(CipherBytes(crypto::Base64Decode(AValue.toLatin1()), AKey, AAlgo, false));
}

QByteArray TCryptoStream::EffectiveKey(const QByteArray& AKey, quint32 AKeyVersion)
{
    return AKeyVersion == 0 ? AKey : AKey + QByteArray::number(AKeyVersion);
}

QByteArray TCryptoStream::LegacyKey()
{
    return ToAnsi(KeyByIndex(3));
}

QByteArray TCryptoStream::BuildContainer(const QString& AContent, const QByteArray& AKey, TCryptoAlgo AAlgo,
                                         const QString& AMetadataJson, quint32 AKeyVersion,
                                         quint16 AFileVersion)
{
    TContainerWriter writer(AContent, AKey, AAlgo, AMetadataJson, AKeyVersion, AFileVersion);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    writer.WriteTo(buffer);
    return out;
}

QByteArray TCryptoStream::BuildLegacy(const QString& AContent)
{
    return CipherBytes(Utf8Bom + AContent.toUtf8(), LegacyKey(), caVigenere, true);
}

void TCryptoStream::WriteFileAtomic(const QString& AFileName, const QByteArray& AData)
{
    SaveAtomic(AFileName, [&](QIODevice& AOut) { WriteAll(AOut, AData); });
}

void TCryptoStream::SaveToFile(const QString& AFileName, const QString& AContent, const QByteArray& AKey,
                               TCryptoAlgo AAlgo, const QString& AMetadataJson)
{
    SaveToFileEx(AFileName, AContent, AKey, AAlgo, AMetadataJson, CurrentKeyVersion.load(), 1);
}

void TCryptoStream::SaveToFileEx(const QString& AFileName, const QString& AContent, const QByteArray& AKey,
                                 TCryptoAlgo AAlgo, const QString& AMetadataJson, quint32 AKeyVersion,
                                 quint16 AFileVersion)
{
    TContainerWriter writer(AContent, AKey, AAlgo, AMetadataJson, AKeyVersion, AFileVersion);
    SaveAtomic(AFileName, [&](QIODevice& AOut) { writer.WriteTo(AOut); });
}

void TCryptoStream::ReadContainer(QIODevice& ADevice, const QString& AFileName, const QByteArray& AKey,
                                  bool AMetadataOnly, quint32 AEnBuyukKeyVersion, TVtkHeader& AHeader,
                                  QString& AContent, QString& AMetadata)
{
    AHeader = TVtkHeader{};
    AContent.clear();
    AMetadata.clear();
    TVtkHeader header;
    const qint64 size = ADevice.size();

    if (!ReadContainerHeader(ADevice, AFileName, header)) {
        if (AMetadataOnly)
            return;
        ADevice.seek(0);
        QByteArray plain = CipherBytes(ReadExactly(ADevice, size), LegacyKey(), caVigenere, false);
        QByteArrayView body(plain);
        if (body.startsWith(Utf8Bom))
            body = body.sliced(Utf8Bom.size());
        const QString content = QString::fromUtf8(body);
        if (Trim(content).isEmpty())
            Fail(QStringLiteral("\"%s\" gecerli bir \"vtk\" dosyasi degil."), {AFileName});
        AContent = content;
        return;
    }

    if (header.KeyVersion > AEnBuyukKeyVersion)
        Fail(QStringLiteral("\"%s\" bilinmeyen bir dosya türü."), {AFileName});
    const QByteArray key = EffectiveKey(AKey, header.KeyVersion);
    const auto algo = TCryptoAlgo(header.Algo);
    QString metadata;
    const quint32 metaSize = header.VeriBaslangici - TVtkHeader::Size;
    if (metaSize > 0) {
        ADevice.seek(TVtkHeader::Size);
        if (!DecipherBlock(ReadExactly(ADevice, metaSize), key, algo, metadata)) {
            metadata.clear();
            if (!AMetadataOnly)
                Fail(QStringLiteral("\"%s\" cozulemedi: data cercevesi tutmuyor (bozuk dosya)."), {AFileName});
        }
    }
    QString content;
    if (!AMetadataOnly) {
        ADevice.seek(header.VeriBaslangici);
        if (!TBlockReader::Read(ADevice, size - header.VeriBaslangici, key, algo, content))
            Fail(QStringLiteral("\"%s\" cozulemedi: icerik cercevesi tutmuyor (bozuk dosya)."), {AFileName});
    }
    AHeader = header;
    AContent = content;
    AMetadata = metadata;
}

bool TCryptoStream::ReadContainerHeader(QIODevice& ADevice, const QString& AFileName, TVtkHeader& AHeader)
{
    AHeader = TVtkHeader{};
    const qint64 size = ADevice.size();
    if (!ADevice.seek(0))
        throw EReadError(QStringLiteral("Stream read error"));
    if (size < 6)
        Fail(QStringLiteral("\"%s\" gecerli bir \"vtk\" dosyasi degil (dosya cok kucuk)."), {AFileName});
    const QByteArray start = ReadExactly(ADevice, 6);
    if (qFromLittleEndian<quint32>(start.constData()) != TVtkHeader::VtkMagic)
        return false;
    const quint16 fileVersion = qFromLittleEndian<quint16>(start.constData() + 4);
    if (fileVersion > 1)
        Fail(QStringLiteral("\"%s\" daha yeni bir \"vtk\" surumu tasiyor (%d); bu surum okuyamaz."),
             {AFileName, int(fileVersion)});
    if (fileVersion != 1)
        Fail(QStringLiteral("\"%s\" desteklenmeyen bir \"vtk\" surumu tasiyor (%d)."), {AFileName, int(fileVersion)});
    if (size < TVtkHeader::Size)
        Fail(QStringLiteral("\"%s\" gecerli bir \"vtk\" dosyasi degil (onek eksik)."), {AFileName});
    ADevice.seek(0);
    const TVtkHeader header = TVtkHeader::FromBytes(ReadExactly(ADevice, TVtkHeader::Size).constData());
    if (header.Algo > caAES128)
        Fail(QStringLiteral("\"%s\" bilinmeyen bir sifreleme algoritmasi kodu tasiyor."), {AFileName});
    if (header.VeriBaslangici < quint32(TVtkHeader::Size) || qint64(header.VeriBaslangici) > size)
        Fail(QStringLiteral("\"%s\" gecersiz bir veri baslangic ofseti tasiyor (%d)."),
             {AFileName, header.VeriBaslangici});
    const quint32 metaSize = header.VeriBaslangici - TVtkHeader::Size;
    if (metaSize > MaxMetadataSize)
        Fail(QStringLiteral("\"%s\" makul olmayan buyuklukte bir metadata blogu bildiriyor (%d bayt)."),
             {AFileName, metaSize});
    AHeader = header;
    return true;
}

QString TCryptoStream::LoadFromFileEx(const QString& AFileName, const QByteArray& AKey,
                                      quint32 AEnBuyukKeyVersion, QString& AMetadata, TVtkHeader& AHeader)
{
    AMetadata.clear();
    AHeader = TVtkHeader{};
    QFile file(AFileName);
    OpenForReading(file, AFileName);
    QString content;
    ReadContainer(file, AFileName, AKey, false, AEnBuyukKeyVersion, AHeader, content, AMetadata);
    return content;
}

QString TCryptoStream::LoadFromFile(const QString& AFileName, const QByteArray& AKey)
{
    QString metadata;
    TVtkHeader header;
    return LoadFromFileEx(AFileName, AKey, CurrentKeyVersion.load(), metadata, header);
}

TResult<QString> TCryptoStream::TryLoadFromFile(const QString& AFileName, const QByteArray& AKey)
{
    TResult<QString> result;
    try {
        result.Ok(LoadFromFile(AFileName, AKey));
    } catch (const std::exception& e) {
        result.Fail(e);
    }
    return result;
}

QString TCryptoStream::LoadMetadata(const QString& AFileName, const QByteArray& AKey)
{
    QFile file(AFileName);
    OpenForReading(file, AFileName);
    TVtkHeader header;
    QString content, metadata;
    ReadContainer(file, AFileName, AKey, true, CurrentKeyVersion.load(), header, content, metadata);
    return metadata;
}

TVtkHeader TCryptoStream::HeaderOku(const QString& AFileName)
{
    QFile file(AFileName);
    OpenForReading(file, AFileName);
    TVtkHeader header;
    if (!ReadContainerHeader(file, AFileName, header))
        Fail(QStringLiteral("\"%s\" eski headersiz bicimde; okunacak onek yok."), {AFileName});
    return header;
}

QByteArray TCryptoStream::AnahtarDogrula(const QString& AKey)
{
    const QByteArray ansi = ToAnsi(AKey);
    if (FromAnsi(ansi) != AKey)
        throw EVtCryptoStreamError(QStringLiteral(
            "Sifre anahtari bu makinenin ANSI kod sayfasinda kayipsiz temsil edilemiyor. Anahtari "
            "temsil edilebilir karakterlerle (tercihen ASCII) secin; aksi halde dosya baska kod "
            "sayfali makinelerde acilamaz."));
    return ansi;
}

}  // namespace vt
