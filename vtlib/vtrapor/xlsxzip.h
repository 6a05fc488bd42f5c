#pragma once
// TXlsxZip streams a ZIP archive entry by entry: each entry is deflated as its bytes come, and
// its local header gets the CRC-32 and sizes patched in place once the entry is complete; then
// the central directory and the end record follow. The layout is fixed: version 20, no flags,
// every entry deflated with the time stamp of the archive's creation, no data descriptors,
// extra fields, comments or ZIP64 records. So nothing past 4 GiB can be described: an entry
// larger than the entry limit is refused when it ends, and an archive whose offsets or directory
// would pass 4 GiB is refused by Finish.

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QFile;

namespace vt {

class TXlsxBuf;
class TXlsxDeflater;

// One finished entry as the central directory lists it.
struct TXlsxZipEntry {
    QByteArray Name;
    quint32 Crc32 = 0;
    quint32 ZipSize = 0;
    quint32 FullSize = 0;
    qint64 LocalOffset = 0;  // stored in 32 bits; Finish refuses what does not fit
};

// The size limits of an archive, in bytes.
struct TXlsxZipLimits {
    qint64 MaxEntrySize = 4000000000LL;      // uncompressed bytes of one entry
    qint64 MaxArchiveSize = 0xFFFFFFFFLL;    // highest offset the 32-bit fields can hold
};

class TXlsxZip {
public:
    // Creates (or truncates) AFileName and stamps the archive with the present local time; the
    // limits are those of DefaultLimits(). A file that cannot be created raises EFCreateError.
    TXlsxZip(const QString& AFileName, int ALevel);
    // Closes the file without finishing the archive.
    ~TXlsxZip();
    TXlsxZip(const TXlsxZip&) = delete;
    TXlsxZip& operator=(const TXlsxZip&) = delete;

    // Writes the local header of a new entry and returns the buffer that feeds its compressor.
    // Raises EVtXlsxError while another entry is open.
    TXlsxBuf& BeginEntry(const QByteArray& AName);
    // Completes the open entry (nothing when none is open). An entry past the entry limit raises
    // EVtXlsxError and stays open.
    void EndEntry();
    // BeginEntry, the whole text, EndEntry.
    void AddEntry(const QByteArray& AName, const QByteArray& AText);
    // Ends an open entry, then writes the central directory and the end record. An archive past
    // the archive limit raises EVtXlsxError and stays unfinished.
    void Finish();

    // The entries finished so far, in order.
    const QList<TXlsxZipEntry>& Entries() const { return FEntries; }
    // The MS-DOS time (low word) and date (high word) every entry carries.
    quint32 DosTime() const { return FDosTime; }

    // The limits new archives take (the defaults above); tests lower them to reach the limits
    // without writing gigabytes.
    static TXlsxZipLimits& DefaultLimits();

    // The MS-DOS time and date of a local date and time; dates before 1980 become 1 January 1980
    // with the time of day kept.
    static quint32 DosDateTime(int AYear, int AMonth, int ADay, int AHour, int AMinute, int ASecond);

private:
    void WriteBytes(const char* AData, qint64 ALength);

    std::unique_ptr<QFile> FFile;
    QList<TXlsxZipEntry> FEntries;
    quint32 FDosTime = 0;
    int FLevel = 1;
    TXlsxZipLimits FLimits;
    std::unique_ptr<TXlsxDeflater> FComp;
    std::unique_ptr<TXlsxBuf> FBuf;
    QByteArray FCurName;
    qint64 FCurOffset = 0;
    qint64 FCurData = 0;
    qint64 FCurRaw0 = 0;
    bool FInEntry = false;
};

}  // namespace vt
