#pragma once
// AES-128 in CBC mode with PKCS#7 padding, over OpenSSL's default provider.

#include <QByteArray>

#include <memory>

namespace vt::crypto {

// Enciphers data with a 16-byte key and a 16-byte IV; the result is 1 to 16 bytes longer than
// the data, a multiple of 16. EArgumentException for a key or IV of another length; EOSError
// when OpenSSL fails.
QByteArray Aes128CbcEncrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& data);
// Deciphers and removes the padding. EOSError when the data is not a whole number of blocks or
// its padding does not check out (a wrong key or damaged data); EArgumentException as above.
QByteArray Aes128CbcDecrypt(const QByteArray& key, const QByteArray& iv, const QByteArray& data);

// Aes128CbcEncrypt of data that comes in pieces: what Update and Final give, put together, is
// the encryption of the pieces put together. Raises as Aes128CbcEncrypt does.
class TAes128CbcEncryptor {
public:
    TAes128CbcEncryptor(const QByteArray& key, const QByteArray& iv);
    ~TAes128CbcEncryptor();
    TAes128CbcEncryptor(const TAes128CbcEncryptor&) = delete;
    TAes128CbcEncryptor& operator=(const TAes128CbcEncryptor&) = delete;

    // Enciphers the next piece; out gets the cipher bytes complete so far (whole blocks).
    void Update(const char* data, qsizetype size, QByteArray& out);
    // The last block with the padding.
    void Final(QByteArray& out);

private:
    struct TContext;
    std::unique_ptr<TContext> FContext;
};

}  // namespace vt::crypto
