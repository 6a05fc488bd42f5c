/*
 * Writes a ZIP archive in one pass. BeginEntry writes a local header whose CRC and size fields are
 * zero, then points the shared TXlsxBuf at a new TXlsxDeflater that compresses straight into the
 * file. EndEntry flushes that buffer, ends the deflate stream, seeks back to fill in the CRC-32
 * and both sizes, and records the entry. Finish appends a central directory built from those
 * records, then the end record. Only one entry may be open at a time. Each entry's uncompressed
 * size comes from the buffer's running Total, sampled when the entry begins.
 */
#include "vtlib/vtrapor/xlsxzip.h"

#include "vtlib/vtrapor/xlsxbuf.h"
#include "vtlib/vtrapor/xlsxerror.h"
#include "vtlib/vtrapor/xlsxzip_p.h"

#include "platform/rtl/exception.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

namespace vt {

namespace {

// The little-endian fields of a header, appended in order.
class THeader {
public:
    // Keeps only the low 16 bits of AValue, so 0x12345 is appended as the bytes 0x45 0x23.
    THeader& U16(quint32 AValue)
    {
        char b[2];
        qToLittleEndian(quint16(AValue), b);
        FBytes.append(b, 2);
        return *this;
    }
    THeader& U32(quint32 AValue)
    {
        char b[4];
        qToLittleEndian(AValue, b);
        FBytes.append(b, 4);
        return *this;
    }
    THeader& Bytes(const QByteArray& AValue)
    {
        FBytes.append(AValue);
        return *this;
    }
    const QByteArray& Data() const { return FBytes; }

private:
    QByteArray FBytes;
};

// These are the standard ZIP record signatures; written little-endian, each begins with the bytes
// 'P' 'K'.
constexpr quint32 LocalSignature = 0x04034B50;
constexpr quint32 CentralSignature = 0x02014B50;
constexpr quint32 EndSignature = 0x06054B50;
// Version 2.0 is the lowest the format allows for deflate. It is written both as "version made by"
// and as "version needed".
constexpr quint32 Version = 20;
constexpr quint32 MethodDeflate = 8;
constexpr int LocalHeaderSize = 30;

}  // namespace

// ---- TXlsxDeflater ------------------------------------------------------------------------

TXlsxDeflater::TXlsxDeflater(QFile& AFile, int ALevel) : FFile(AFile), FOut(65536, Qt::Uninitialized)
{
    // Negative window bits make zlib emit raw deflate, with no zlib header or Adler-32 trailer,
    // which ZIP entries require; memory level 8 is zlib's default.
    if (deflateInit2(&FZ, ALevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Exception(QStringLiteral("ZCompress"));
    // FOpen is set only after deflateInit2 succeeded, so the destructor never calls deflateEnd on
    // a stream that was never initialised.
    FOpen = true;
    // crc32 with a null buffer returns the starting CRC value, which writeData then extends piece
    // by piece.
    FCrc = quint32(crc32(0, nullptr, 0));
    // QIODevice refuses write() until the device is open; Unbuffered hands every write straight to
    // writeData.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TXlsxDeflater::~TXlsxDeflater()
{
    // When Finish throws, FOpen stays true, and the second test below still releases zlib's state.
    // After a successful Finish, FOpen is false and deflateEnd has already run.
    if (FOpen) {
        try {
            Finish();
        } catch (...) {
            // An entry abandoned after a failure: its stream end no longer matters.
        }
    }
    if (FOpen)
        deflateEnd(&FZ);
}

// Calls deflate repeatedly, writing each filled part of the 64 KiB FOut to the file. It stops once
// zlib has taken all input and left output room, or, with Z_FINISH, once the stream end has been
// produced.
void TXlsxDeflater::Deflate(const char* AData, qint64 ALength, int AFlush)
{
    FZ.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData));
    FZ.avail_in = uInt(ALength);
    do {
        FZ.next_out = reinterpret_cast<Bytef*>(FOut.data());
        FZ.avail_out = uInt(FOut.size());
        const int rc = deflate(&FZ, AFlush);
        if (rc == Z_STREAM_ERROR)
            throw Exception(QStringLiteral("ZCompress"));
        const qint64 have = FOut.size() - FZ.avail_out;
        // A short write to the archive file raises EWriteError, so an entry is never silently
        // truncated.
        if (have > 0 && FFile.write(FOut.constData(), have) != have)
            throw EWriteError(QStringLiteral("Stream write error: %1").arg(FFile.errorString()));
        if (AFlush == Z_FINISH && rc == Z_STREAM_END)
            break;
    } while (FZ.avail_out == 0 || FZ.avail_in > 0 || AFlush == Z_FINISH);
}

qint64 TXlsxDeflater::writeData(const char* AData, qint64 ALength)
{
    // After Finish, -1 makes QIODevice::write report failure rather than feed a closed stream.
    if (!FOpen)
        return -1;
    // zlib counts in 32 bits: feed it in pieces.
    qint64 done = 0;
    while (done < ALength) {
        // Pieces of at most 1 GiB fit zlib's unsigned int counters; a 3 GiB write goes through as
        // three 1 GiB pieces.
        const qint64 piece = qMin<qint64>(ALength - done, 1 << 30);
        // The CRC covers the uncompressed bytes, which is what the ZIP headers must carry.
        FCrc = quint32(crc32(FCrc, reinterpret_cast<const Bytef*>(AData + done), uInt(piece)));
        Deflate(AData + done, piece, Z_NO_FLUSH);
        done += piece;
    }
    return ALength;
}

void TXlsxDeflater::Finish()
{
    // A second call does nothing, so the destructor and EndEntry cannot end the stream twice.
    if (!FOpen)
        return;
    Deflate(nullptr, 0, Z_FINISH);
    deflateEnd(&FZ);
    FOpen = false;
}

// ---- TXlsxZip -----------------------------------------------------------------------------

TXlsxZipLimits& TXlsxZip::DefaultLimits()
{
    // The constructor copies these values, so changing them affects only archives created
    // afterwards.
    static TXlsxZipLimits limits;
    return limits;
}

quint32 TXlsxZip::DosDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond)
{
    if (AYear < 1980) {
        AYear = 1980;
        AMonth = 1;
        ADay = 1;
    }
    const quint32 date = (quint32(AYear - 1980) << 9) | (quint32(AMonth) << 5) | quint32(ADay);
    // Seconds are stored in 2-second units. For example, 13:45:31 gives (13<<11)|(45<<5)|15 =
    // 28079, and 31 seconds reads back as 30.
    const quint32 time = (quint32(AHour) << 11) | (quint32(AMinute) << 5) | quint32(ASecond / 2);
    return (date << 16) | time;
}

TXlsxZip::TXlsxZip(const QString& AFileName, int ALevel)
    : FFile(std::make_unique<QFile>(AFileName)), FLevel(ALevel), FLimits(DefaultLimits()),
      FBuf(std::make_unique<TXlsxBuf>())
{
    if (!FFile->open(QIODevice::ReadWrite | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, FFile->errorString()));
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // The time is taken once, so every entry and directory record carries the same stamp.
    FDosTime = DosDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

TXlsxZip::~TXlsxZip()
{
    // The buffer may still point at the compressor of an abandoned entry.
    FBuf.reset();
    // Destroying the deflater of an abandoned entry ends its stream through its destructor, which
    // swallows any failure.
    FComp.reset();
}

void TXlsxZip::WriteBytes(const char* AData, qint64 ALength)
{
    if (FFile->write(AData, ALength) != ALength)
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(FFile->errorString()));
}

TXlsxBuf& TXlsxZip::BeginEntry(const QByteArray& AName)
{
    if (FInEntry)
        throw EVtXlsxError(QStringLiteral("VtXlsxWriter: ic hata - onceki zip girdisi kapatilmadi"));
    FCurName = AName;
    // This offset is used by EndEntry to patch the header and is then stored as the entry's local
    // offset in the directory.
    FCurOffset = FFile->pos();
    THeader h;
    // The CRC, compressed size and uncompressed size are written as zeros and patched by EndEntry.
    // Flags, the extra field length and the extra field itself stay empty.
    h.U32(LocalSignature).U16(Version).U16(0).U16(MethodDeflate).U32(FDosTime)
        .U32(0).U32(0).U32(0).U16(quint32(AName.size())).U16(0).Bytes(AName);
    WriteBytes(h.Data().constData(), h.Data().size());
    // The compressed size is later the file position after the stream ends minus this data start.
    FCurData = FFile->pos();
    FComp = std::make_unique<TXlsxDeflater>(*FFile, FLevel);
    FBuf->SetTarget(FComp.get());
    // FBuf is shared by all entries and its Total keeps growing, so the entry size is measured
    // from this baseline. Total 5,000 here and 12,000 at EndEntry gives 7,000 bytes.
    FCurRaw0 = FBuf->Total();
    FInEntry = true;
    return *FBuf;
}

void TXlsxZip::EndEntry()
{
    if (!FInEntry)
        return;
    // Flushing first hands every buffered byte to the deflater before its CRC and the size are
    // read.
    FBuf->Flush();
    const qint64 fullSize = FBuf->Total() - FCurRaw0;
    // The refusal happens before any state changes, so FInEntry stays true and the entry remains
    // open.
    if (fullSize > FLimits.MaxEntrySize)
        throw EVtXlsxError(QStringLiteral("VtXlsxWriter: %1 parcasi 4 GB zip sinirini asiyor (%2 bayt). "
                                          "Daha az kolon secin veya CSV kullanin.")
                               .arg(QString::fromLatin1(FCurName))
                               .arg(fullSize));
    const quint32 crc = FComp->Crc32();
    // The buffer is detached before the stream ends, so nothing more can reach the finished
    // deflater.
    FBuf->SetTarget(nullptr);
    FComp->Finish();
    FComp.reset();
    const qint64 zipSize = FFile->pos() - FCurData;
    FInEntry = false;

    THeader sizes;
    sizes.U32(crc).U32(quint32(zipSize)).U32(quint32(fullSize));
    const qint64 end = FFile->pos();
    // Offset 14 is where the CRC field starts: signature 4, version 2, flags 2, method 2 and
    // time-date 4 bytes.
    if (!FFile->seek(FCurOffset + 14))
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(FFile->errorString()));
    WriteBytes(sizes.Data().constData(), sizes.Data().size());
    // Returning to the end means the next entry or the directory is appended after this entry's
    // data.
    if (!FFile->seek(end))
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(FFile->errorString()));

    TXlsxZipEntry entry;
    entry.Name = FCurName;
    entry.Crc32 = crc;
    entry.ZipSize = quint32(zipSize);
    entry.FullSize = quint32(fullSize);
    entry.LocalOffset = FCurOffset;
    FEntries.append(entry);
}

void TXlsxZip::AddEntry(const QByteArray& AName, const QByteArray& AText)
{
    BeginEntry(AName).AddA(AText);
    EndEntry();
}

void TXlsxZip::Finish()
{
    EndEntry();
    const qint64 dirStart = FFile->pos();
    THeader dir;
    for (const TXlsxZipEntry& e : FEntries) {
        // Fields in order: made-by version, needed version, flags, method, time-date, CRC, both
        // sizes, and name length. Then come extra length, comment length, start disk and internal
        // attributes (all 0), external attributes 0, the local offset and the name.
        dir.U32(CentralSignature).U16(Version).U16(Version).U16(0).U16(MethodDeflate).U32(FDosTime)
            .U32(e.Crc32).U32(e.ZipSize).U32(e.FullSize).U16(quint32(e.Name.size()))
            .U16(0).U16(0).U16(0).U16(0).U32(0).U32(quint32(e.LocalOffset)).Bytes(e.Name);
    }
    // A compressed size too large for its field pushes the offsets after it past the limit too.
    const qint64 dirSize = dir.Data().size();
    // The highest position is checked against every local offset as well as the directory end. One
    // oversized entry pushes all later offsets past the 32-bit fields.
    qint64 highest = dirStart + dirSize;
    for (const TXlsxZipEntry& e : FEntries)
        highest = qMax(highest, e.LocalOffset);
    if (highest > FLimits.MaxArchiveSize)
        throw EVtXlsxError(QStringLiteral("VtXlsxWriter: XLSX dosyasi 4 GB zip sinirini asiyor (%1 bayt). "
                                          "Daha az kolon secin veya CSV kullanin.")
                               .arg(highest + 22));
    const quint32 count = quint32(FEntries.size());
    // Both disk numbers are 0. The entry count appears twice, once for this disk and once in
    // total, followed by the directory size, its offset and a comment length of 0.
    dir.U32(EndSignature).U16(0).U16(0).U16(count).U16(count).U32(quint32(dirSize))
        .U32(quint32(dirStart)).U16(0);
    WriteBytes(dir.Data().constData(), dir.Data().size());
    // Flushing here makes a failed write surface as an error from Finish rather than pass
    // unnoticed later.
    if (!FFile->flush())
        throw EWriteError(QStringLiteral("Stream write error: %1").arg(FFile->errorString()));
}

}  // namespace vt
