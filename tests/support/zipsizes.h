#pragma once
// Zip archives that declare other sizes than they hold, and the free space they are measured
// against: for tests of what is refused before anything is written.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/statvfs.h>

namespace vt::test {

// AZip with the uncompressed size of every entry, in its local and its central header, set to
// ASize.
inline QByteArray DeclareSizes(QByteArray AZip, quint32 ASize)
{
    for (const QByteArray& signature : {QByteArray("PK\x03\x04", 4), QByteArray("PK\x01\x02", 4)}) {
        const qsizetype field = signature[2] == 3 ? 22 : 24;
        for (qsizetype at = AZip.indexOf(signature); at >= 0; at = AZip.indexOf(signature, at + 4))
            for (int i = 0; i < 4; ++i)
                AZip[at + field + i] = char(ASize >> (8 * i));
    }
    return AZip;
}

// Bytes free to an ordinary user on the volume of AFolder; -1 when the system cannot tell.
inline qint64 FreeBytes(const QString& AFolder)
{
    struct statvfs st;
    if (::statvfs(QFile::encodeName(AFolder).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

// The size each entry declares in an archive made to pass the free space of a volume, and how
// many entries of that size it takes for the volume of AFolder.
constexpr quint32 kLargeEntrySize = 0xFFFFFFF0u;
inline int EntriesToPass(const QString& AFolder)
{
    return int(FreeBytes(AFolder) / kLargeEntrySize + 1);
}

}  // namespace vt::test
