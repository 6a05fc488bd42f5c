#include "platform/zip/zipentryreader_p.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace vt::zip {

namespace {

constexpr int ReadBufferSize = 256 * 1024;  // a multiple of the AES block
constexpr int AesBlock = 16;
constexpr int AesAuthCodeSize = 10;
constexpr int AesPasswordCheckSize = 2;
constexpr int AesIterations = 1000;

bool IsAes(zip_uint16_t method)
{
    return method == ZIP_EM_AES_128 || method == ZIP_EM_AES_192 || method == ZIP_EM_AES_256;
}

QString LibzipText(zip_file_t* file)
{
    return QString::fromUtf8(zip_file_strerror(file));
}

QString OpenErrorText(zip_t* zip, const TEntryInfo& entry)
{
    zip_error_t* e = zip_get_error(zip);
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("wrong password");
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("encrypted, and no password was given");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("compression method %1 not supported").arg(entry.CompMethod);
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("encryption method %1 not supported").arg(entry.EncryptionMethod);
    default:
        return QString::fromUtf8(zip_error_strerror(e));
    }
}

// Exactly size bytes of the entry's raw data; false at an early end or a read error.
bool ReadExactly(zip_file_t* file, char* out, qint64 size, QString* error)
{
    qint64 done = 0;
    while (done < size) {
        const zip_int64_t n = zip_fread(file, out + done, zip_uint64_t(size - done));
        if (n < 0) {
            *error = LibzipText(file);
            return false;
        }
        if (n == 0) {
            *error = QStringLiteral("the entry's data ends early");
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

// WinZip AES (AE-1 and AE-2): salt, password check value, AES-CTR data with a little-endian
// counter starting at 1, and the first 10 bytes of HMAC-SHA1 over the encrypted data; keys from
// PBKDF2-HMAC-SHA1 with 1000 rounds.
class TAesDecoder {
public:
    ~TAesDecoder()
    {
        EVP_CIPHER_CTX_free(FCipher);
        EVP_MAC_CTX_free(FMac);
    }

    // Reads the salt and the password check value; false with the cause.
    bool Open(zip_file_t* file, const TEntryInfo& entry, const QByteArray& password, QString* error)
    {
        FFile = file;
        const int keySize = entry.EncryptionMethod == ZIP_EM_AES_128   ? 16
                            : entry.EncryptionMethod == ZIP_EM_AES_192 ? 24
                                                                       : 32;
        const int saltSize = keySize / 2;
        const qint64 overhead = saltSize + AesPasswordCheckSize + AesAuthCodeSize;
        if (!entry.HasCompSize || qint64(entry.CompSize) < overhead) {
            *error = QStringLiteral("damaged encryption header");
            return false;
        }
        FLeft = qint64(entry.CompSize) - overhead;

        unsigned char salt[16 + AesPasswordCheckSize];
        if (!ReadExactly(file, reinterpret_cast<char*>(salt), saltSize + AesPasswordCheckSize, error))
            return false;
        unsigned char keys[2 * 32 + AesPasswordCheckSize];
        const int keysSize = 2 * keySize + AesPasswordCheckSize;
        if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), salt, saltSize,
                              AesIterations, EVP_sha1(), keysSize, keys) != 1)
            return CryptoFailure(error);
        const bool passwordMatches =
            CRYPTO_memcmp(keys + 2 * keySize, salt + saltSize, AesPasswordCheckSize) == 0;
        if (!passwordMatches) {
            OPENSSL_cleanse(keys, sizeof keys);
            *error = QStringLiteral("wrong password");
            return false;
        }

        const EVP_CIPHER* cipher = keySize == 16   ? EVP_aes_128_ecb()
                                   : keySize == 24 ? EVP_aes_192_ecb()
                                                   : EVP_aes_256_ecb();
        FCipher = EVP_CIPHER_CTX_new();
        bool ok = FCipher && EVP_EncryptInit_ex(FCipher, cipher, nullptr, keys, nullptr) == 1 &&
                  EVP_CIPHER_CTX_set_padding(FCipher, 0) == 1;
        if (ok) {
            EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
            FMac = mac ? EVP_MAC_CTX_new(mac) : nullptr;
            EVP_MAC_free(mac);
            char digest[] = "SHA1";
            const OSSL_PARAM params[] = {
                OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                OSSL_PARAM_construct_end()};
            ok = FMac && EVP_MAC_init(FMac, keys + keySize, size_t(keySize), params) == 1;
        }
        OPENSSL_cleanse(keys, sizeof keys);
        return ok || CryptoFailure(error);
    }

    // Up to size (at least one AES block) decrypted bytes of the compressed stream; 0 at its end
    // once the authentication code matched; -1 on failure with the cause.
    qint64 Read(char* out, size_t size, QString* error)
    {
        if (FLeft == 0)
            return FAuthenticated ? 0 : Authenticate(error);
        qint64 chunk = std::min<qint64>(FLeft, qint64(std::min<size_t>(size, INT_MAX)));
        if (chunk < FLeft)
            chunk -= chunk % AesBlock;  // keeps the counter on block boundaries between calls
        if (!ReadExactly(FFile, out, chunk, error))
            return -1;
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        if (EVP_MAC_update(FMac, bytes, size_t(chunk)) != 1 || !Decrypt(bytes, chunk)) {
            CryptoFailure(error);
            return -1;
        }
        FLeft -= chunk;
        return chunk;
    }

private:
    bool Decrypt(unsigned char* data, qint64 size)
    {
        const qint64 blocks = (size + AesBlock - 1) / AesBlock;
        FCounters.resize(size_t(blocks) * AesBlock);
        FStream.resize(FCounters.size());
        for (qint64 b = 0; b < blocks; ++b) {
            ++FCounter;
            unsigned char* block = FCounters.data() + b * AesBlock;
            std::memset(block, 0, AesBlock);
            for (int i = 0; i < 8; ++i)
                block[i] = static_cast<unsigned char>(FCounter >> (8 * i));
        }
        int produced = 0;
        if (EVP_EncryptUpdate(FCipher, FStream.data(), &produced, FCounters.data(),
                              int(FCounters.size())) != 1 ||
            produced != int(FCounters.size()))
            return false;
        for (qint64 i = 0; i < size; ++i)
            data[i] ^= FStream[size_t(i)];
        return true;
    }

    qint64 Authenticate(QString* error)
    {
        unsigned char stored[AesAuthCodeSize];
        if (!ReadExactly(FFile, reinterpret_cast<char*>(stored), AesAuthCodeSize, error))
            return -1;
        unsigned char computed[EVP_MAX_MD_SIZE];
        size_t computedSize = 0;
        if (EVP_MAC_final(FMac, computed, &computedSize, sizeof computed) != 1 ||
            computedSize < AesAuthCodeSize) {
            CryptoFailure(error);
            return -1;
        }
        if (CRYPTO_memcmp(stored, computed, AesAuthCodeSize) != 0) {
            *error = QStringLiteral("authentication failed (wrong password or damaged data)");
            return -1;
        }
        FAuthenticated = true;
        return 0;
    }

    static bool CryptoFailure(QString* error)
    {
        *error = QStringLiteral("the AES decryption could not run");
        return false;
    }

    zip_file_t* FFile = nullptr;
    EVP_CIPHER_CTX* FCipher = nullptr;
    EVP_MAC_CTX* FMac = nullptr;
    quint64 FCounter = 0;
    qint64 FLeft = 0;
    bool FAuthenticated = false;
    std::vector<unsigned char> FCounters;
    std::vector<unsigned char> FStream;
};

struct TEntryReader::TInflate {
    z_stream Z{};
};

TEntryReader::TEntryReader() = default;

TEntryReader::~TEntryReader()
{
    if (FInflating)
        inflateEnd(&FZ->Z);
    FAes.reset();
    if (FFile)
        zip_fclose(FFile);
}

bool TEntryReader::Open(zip_t* AZip, const TEntryInfo& AEntry, const QByteArray& APassword,
                        QString* AError)
{
    FEncrypted = AEntry.EncryptionMethod != ZIP_EM_NONE;
    const bool ownAes = IsAes(AEntry.EncryptionMethod) &&
                        (AEntry.CompMethod == ZIP_CM_STORE || AEntry.CompMethod == ZIP_CM_DEFLATE);
    if (IsAes(AEntry.EncryptionMethod) && !ownAes && AEntry.Crc == 0 && AEntry.Size >= 20) {
        // libzip would read it and then fail it on the CRC of 0.
        *AError = QStringLiteral("compression method %1 is not supported for AES entries "
                                 "without a CRC (AE-2)").arg(AEntry.CompMethod);
        return false;
    }
    if (!ownAes) {
        FFile = zip_fopen_index(AZip, AEntry.Index, 0);
        if (!FFile)
            *AError = OpenErrorText(AZip, AEntry);
        return FFile != nullptr;
    }

    if (APassword.isEmpty()) {
        *AError = QStringLiteral("encrypted, and no password was given");
        return false;
    }
    // The raw bytes of a stored entry pass libzip's CRC layer, which complains only once the
    // end is read past; the decoder reads exactly the entry's length and never does.
    FFile = zip_fopen_index(AZip, AEntry.Index, ZIP_FL_ENCRYPTED);
    if (!FFile) {
        *AError = OpenErrorText(AZip, AEntry);
        return false;
    }
    FAes = std::make_unique<TAesDecoder>();
    if (!FAes->Open(FFile, AEntry, APassword, AError))
        return false;
    // An AE-1 entry carries its real CRC; AE-2 stores 0 and relies on the authentication code.
    FCheckCrc = AEntry.Crc != 0;
    FExpectedCrc = AEntry.Crc;
    FCrc = crc32(0, nullptr, 0);
    FIn.resize(ReadBufferSize);
    if (AEntry.CompMethod == ZIP_CM_DEFLATE) {
        FZ = std::make_unique<TInflate>();
        if (inflateInit2(&FZ->Z, -MAX_WBITS) != Z_OK) {
            *AError = QStringLiteral("cannot start the inflater");
            return false;
        }
        FInflating = true;
    }
    return true;
}

qint64 TEntryReader::Read(char* AOut, size_t ASize, QString* AError)
{
    if (FDone)
        return 0;
    if (!FAes) {
        const zip_int64_t n = zip_fread(FFile, AOut, ASize);
        if (n < 0) {
            *AError = DataErrorText(LibzipText(FFile));
            return -1;
        }
        FDone = n == 0;
        return n;
    }
    if (FInflating)
        return ReadInflated(AOut, ASize, AError);
    return ReadPlain(AOut, ASize, AError);
}

qint64 TEntryReader::ReadPlain(char* out, size_t size, QString* error)
{
    const qint64 n = FAes->Read(out, size, error);
    if (n < 0)
        return -1;
    if (n == 0)
        return Finish(error);
    FCrc = crc32(FCrc, reinterpret_cast<const Bytef*>(out), uInt(n));
    return n;
}

qint64 TEntryReader::ReadInflated(char* out, size_t size, QString* error)
{
    z_stream& z = FZ->Z;
    const uInt room = uInt(std::min<size_t>(size, UINT_MAX));
    for (;;) {
        if (FStreamEnd) {
            // Whatever follows the deflate stream still counts for the authentication code.
            for (;;) {
                const qint64 n = FAes->Read(FIn.data(), size_t(FIn.size()), error);
                if (n < 0)
                    return -1;
                if (n == 0)
                    return Finish(error);
            }
        }
        if (z.avail_in == 0 && !FInputEnd) {
            const qint64 n = FAes->Read(FIn.data(), size_t(FIn.size()), error);
            if (n < 0)
                return -1;
            FInputEnd = n == 0;
            z.next_in = reinterpret_cast<Bytef*>(FIn.data());
            z.avail_in = uInt(n);
        }
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = room;
        const int r = inflate(&z, Z_NO_FLUSH);
        const qint64 produced = qint64(room - z.avail_out);
        if (r == Z_STREAM_END) {
            FStreamEnd = true;
        } else if (r == Z_DATA_ERROR || r == Z_NEED_DICT || r == Z_MEM_ERROR) {
            *error = DataErrorText(QStringLiteral("damaged compressed data"));
            return -1;
        } else if (r == Z_BUF_ERROR && FInputEnd && produced == 0) {
            *error = DataErrorText(QStringLiteral("compressed data ends early"));
            return -1;
        }
        if (produced > 0) {
            FCrc = crc32(FCrc, reinterpret_cast<const Bytef*>(out), uInt(produced));
            return produced;
        }
    }
}

qint64 TEntryReader::Finish(QString* error)
{
    FDone = true;
    if (FCheckCrc && FCrc != FExpectedCrc) {
        *error = DataErrorText(QStringLiteral("CRC error"));
        return -1;
    }
    return 0;
}

// A wrong ZipCrypto password passes its one-byte check now and then and shows as bad data.
QString TEntryReader::DataErrorText(const QString& cause) const
{
    return FEncrypted ? cause + QStringLiteral(" (wrong password or damaged data)") : cause;
}

}  // namespace vt::zip
