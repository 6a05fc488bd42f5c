/*
 * Parses a ZIP archive back into the structs of ziptestimage.h. ReadZip takes the end record from
 * the last 22 bytes and walks the central directory from its offset. For each central header it
 * jumps to the local header at LocalOffset and takes the compressed data by the directory's
 * ZipSize. TReader is a bounded little-endian cursor whose failure sticks, so each group of reads
 * needs only one check. On failure Error is set and the image keeps what was read so far;
 * InflateRaw and Crc32Of wrap zlib for checking contents.
 */
#include "ziptestimage.h"

#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace vt::test {

namespace {

// Once a read would run past the end, Ok stays false, and every later read returns 0 or an empty
// array without moving the position.
class TReader {
public:
    // FBytes is a reference, so the array must outlive the reader.
    TReader(const QByteArray& ABytes, qint64 AOffset) : FBytes(ABytes), FPos(AOffset) {}
    bool Ok() const { return FOk; }
    quint16 U16()
    {
        if (!Need(2))
            return 0;
        const quint16 v = qFromLittleEndian<quint16>(FBytes.constData() + FPos);
        FPos += 2;
        return v;
    }
    quint32 U32()
    {
        if (!Need(4))
            return 0;
        const quint32 v = qFromLittleEndian<quint32>(FBytes.constData() + FPos);
        FPos += 4;
        return v;
    }
    QByteArray Bytes(qint64 ACount)
    {
        if (!Need(ACount))
            return QByteArray();
        const QByteArray v = FBytes.mid(FPos, ACount);
        FPos += ACount;
        return v;
    }
    qint64 Pos() const { return FPos; }

private:
    bool Need(qint64 ACount)
    {
        if (FPos + ACount > FBytes.size())
            FOk = false;
        return FOk;
    }
    const QByteArray& FBytes;
    qint64 FPos;
    bool FOk = true;
};

}  // namespace

QByteArray InflateRaw(const QByteArray& AData, bool* AOk)
{
    z_stream z{};
    // Negative window bits make zlib read raw deflate with no zlib header or trailer, which is how
    // ZIP stores entry data.
    inflateInit2(&z, -MAX_WBITS);
    QByteArray out;
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.constData()));
    z.avail_in = uInt(AData.size());
    int rc = Z_OK;
    // Inflates in 64 KiB pieces until inflate returns something other than Z_OK: Z_STREAM_END at
    // the end, or an error such as running out of input first. Output produced before an error is
    // kept.
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, qsizetype(sizeof buf - z.avail_out));
    } while (rc == Z_OK);
    inflateEnd(&z);
    if (AOk)
        *AOk = rc == Z_STREAM_END && z.avail_in == 0;
    return out;
}

quint32 Crc32Of(const QByteArray& ABytes)
{
    // A start value of 0 gives the standard CRC-32 that ZIP headers carry.
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(ABytes.constData()), uInt(ABytes.size())));
}

QByteArray TZipImage::Entry(const QByteArray& AName) const
{
    // The first local entry with the name wins. No AOk is passed, so a broken stream yields its
    // partial output unnoticed.
    for (const TZipLocalHeader& h : Locals)
        if (h.Name == AName)
            return InflateRaw(h.Data);
    return QByteArray();
}

TZipImage ReadZip(const QByteArray& ABytes)
{
    TZipImage image;
    if (ABytes.size() < 22) {
        image.Error = QStringLiteral("shorter than an end record");
        return image;
    }
    TZipEndRecord& e = image.End;
    // The end record is taken to carry no comment; an archive with one fails the signature check
    // below.
    e.Offset = ABytes.size() - 22;
    TReader end(ABytes, e.Offset);
    e.Signature = end.U32();
    e.Disk = end.U16();
    e.DirectoryDisk = end.U16();
    e.EntriesOnDisk = end.U16();
    e.Entries = end.U16();
    e.DirectorySize = end.U32();
    e.DirectoryOffset = end.U32();
    e.CommentLength = end.U16();
    if (e.Signature != 0x06054B50) {
        image.Error = QStringLiteral("no end record at the end");
        return image;
    }
    TReader dir(ABytes, e.DirectoryOffset);
    // The Entries field drives the loop, and the central headers are read one after another from
    // DirectoryOffset.
    for (int i = 0; i < e.Entries; ++i) {
        TZipCentralHeader c;
        c.Signature = dir.U32();
        c.VersionMadeBy = dir.U16();
        c.VersionNeeded = dir.U16();
        c.Flags = dir.U16();
        c.Method = dir.U16();
        c.DosTime = dir.U32();
        c.Crc32 = dir.U32();
        c.ZipSize = dir.U32();
        c.FullSize = dir.U32();
        c.NameLength = dir.U16();
        c.ExtraLength = dir.U16();
        c.CommentLength = dir.U16();
        c.DiskStart = dir.U16();
        c.InternalAttributes = dir.U16();
        c.ExternalAttributes = dir.U32();
        c.LocalOffset = dir.U32();
        c.Name = dir.Bytes(c.NameLength);
        // The extra field and the comment are skipped; only their lengths matter for finding the
        // next header.
        dir.Bytes(c.ExtraLength + c.CommentLength);
        if (!dir.Ok()) {
            image.Error = QStringLiteral("central directory cut short");
            return image;
        }
        image.Centrals.append(c);

        TReader local(ABytes, c.LocalOffset);
        TZipLocalHeader h;
        h.Offset = c.LocalOffset;
        h.Signature = local.U32();
        h.VersionNeeded = local.U16();
        h.Flags = local.U16();
        h.Method = local.U16();
        h.DosTime = local.U32();
        h.Crc32 = local.U32();
        h.ZipSize = local.U32();
        h.FullSize = local.U32();
        h.NameLength = local.U16();
        h.ExtraLength = local.U16();
        h.Name = local.Bytes(h.NameLength);
        local.Bytes(h.ExtraLength);
        // Other writers may put the sizes in a data descriptor after the data: the directory has them.
        h.Data = local.Bytes(c.ZipSize);
        if (!local.Ok()) {
            image.Error = QStringLiteral("local entry %1 cut short").arg(QString::fromLatin1(c.Name));
            return image;
        }
        image.Locals.append(h);
    }
    // After the last header, the cursor must sit exactly at DirectoryOffset + DirectorySize. A
    // mismatch sets Error but keeps every entry read.
    if (dir.Pos() != e.DirectoryOffset + qint64(e.DirectorySize))
        image.Error = QStringLiteral("directory size does not match its entries");
    return image;
}

TZipImage ReadZipFile(const QString& APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly)) {
        TZipImage image;
        image.Error = QStringLiteral("cannot open ") + APath;
        return image;
    }
    return ReadZip(f.readAll());
}

}  // namespace vt::test
