#pragma once
// Reading one entry's uncompressed bytes for the extractor.
//
// Most entries go through libzip whole. WinZip AES entries that are stored or deflated are read
// as raw encrypted bytes and decrypted, authenticated and inflated here: libzip 1.7 checks their
// data against the CRC field, which AE-2 entries (all those of 7-Zip) leave at 0, and so fails
// every such entry of 20 bytes or more. The authentication code (HMAC-SHA1 over the encrypted
// data) is what protects an AE-2 entry; it is always checked, and an AE-1 entry's CRC as well.

#include <QByteArray>
#include <QString>

#include <zip.h>

#include <ctime>
#include <memory>

namespace vt::zip {

// One entry as the central directory describes it.
struct TEntryInfo {
    zip_uint64_t Index = 0;
    QString Name;  // as stored, for messages
    bool IsDir = false;
    zip_uint64_t Size = 0;
    bool HasSize = false;
    zip_uint64_t CompSize = 0;
    bool HasCompSize = false;
    time_t MTime = 0;
    bool HasMTime = false;
    zip_uint16_t CompMethod = ZIP_CM_STORE;
    zip_uint16_t EncryptionMethod = ZIP_EM_NONE;
    zip_uint32_t Crc = 0;
};

class TAesDecoder;

class TEntryReader {
public:
    TEntryReader();
    ~TEntryReader();
    TEntryReader(const TEntryReader&) = delete;
    TEntryReader& operator=(const TEntryReader&) = delete;

    // Opens the entry; false with the cause (wrong password, unsupported method, ...).
    bool Open(zip_t* AZip, const TEntryInfo& AEntry, const QByteArray& APassword, QString* AError);
    // Up to ASize uncompressed bytes into AOut; 0 at the end of the entry once every check has
    // passed, -1 on failure with the cause.
    qint64 Read(char* AOut, size_t ASize, QString* AError);

private:
    qint64 ReadPlain(char* out, size_t size, QString* error);
    qint64 ReadInflated(char* out, size_t size, QString* error);
    qint64 Finish(QString* error);
    QString DataErrorText(const QString& cause) const;

    zip_file_t* FFile = nullptr;
    std::unique_ptr<TAesDecoder> FAes;
    bool FEncrypted = false;
    bool FInflating = false;
    bool FInputEnd = false;
    bool FStreamEnd = false;
    bool FDone = false;
    bool FCheckCrc = false;
    zip_uint32_t FExpectedCrc = 0;
    unsigned long FCrc = 0;
    struct TInflate;
    std::unique_ptr<TInflate> FZ;
    QByteArray FIn;
};

}  // namespace vt::zip
