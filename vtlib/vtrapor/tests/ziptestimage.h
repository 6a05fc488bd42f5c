#pragma once
// Reads back an archive the way a ZIP reader does, field by field, so tests can check every
// header the container writes and the inflated text of every entry.

#include <QByteArray>
#include <QList>
#include <QString>

namespace vt::test {

struct TZipLocalHeader {
    qint64 Offset = 0;
    quint32 Signature = 0;
    quint16 VersionNeeded = 0, Flags = 0, Method = 0;
    quint32 DosTime = 0, Crc32 = 0, ZipSize = 0, FullSize = 0;
    quint16 NameLength = 0, ExtraLength = 0;
    QByteArray Name;
    QByteArray Data;  // the compressed bytes, ZipSize of them
};

struct TZipCentralHeader {
    quint32 Signature = 0;
    quint16 VersionMadeBy = 0, VersionNeeded = 0, Flags = 0, Method = 0;
    quint32 DosTime = 0, Crc32 = 0, ZipSize = 0, FullSize = 0;
    quint16 NameLength = 0, ExtraLength = 0, CommentLength = 0, DiskStart = 0, InternalAttributes = 0;
    quint32 ExternalAttributes = 0, LocalOffset = 0;
    QByteArray Name;
};

struct TZipEndRecord {
    quint32 Signature = 0;
    quint16 Disk = 0, DirectoryDisk = 0, EntriesOnDisk = 0, Entries = 0;
    quint32 DirectorySize = 0, DirectoryOffset = 0;
    quint16 CommentLength = 0;
    qint64 Offset = 0;
};

struct TZipImage {
    QList<TZipLocalHeader> Locals;       // in file order, found through the central directory
    QList<TZipCentralHeader> Centrals;
    TZipEndRecord End;
    QString Error;                       // empty when the whole archive could be read

    // The inflated bytes of the named entry; an empty array when it is missing.
    QByteArray Entry(const QByteArray& AName) const;
};

// Parses an archive from its bytes (the end record is expected at the very end).
TZipImage ReadZip(const QByteArray& ABytes);
// Parses an archive file.
TZipImage ReadZipFile(const QString& APath);
// Raw inflate of a deflate stream; AOk tells whether the stream was complete and valid.
QByteArray InflateRaw(const QByteArray& AData, bool* AOk = nullptr);
// The CRC-32 of bytes.
quint32 Crc32Of(const QByteArray& ABytes);

}  // namespace vt::test
