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

// Aes128CbcDecrypt of data that comes in pieces. Update keeps the last block back until it knows
// whether more follows, since that block carries the padding; Final checks and removes it.
// Raises as Aes128CbcDecrypt does, Final also for data that was not a whole number of blocks.
class TAes128CbcDecryptor {
public:
    TAes128CbcDecryptor(const QByteArray& key, const QByteArray& iv);
    ~TAes128CbcDecryptor();
    TAes128CbcDecryptor(const TAes128CbcDecryptor&) = delete;
    TAes128CbcDecryptor& operator=(const TAes128CbcDecryptor&) = delete;

    // Deciphers the next piece into out (at most size + 16 bytes, since a block held back
    // before may come out now); returns the bytes written.
    qsizetype Update(const char* data, qsizetype size, char* out);
    // The rest of the last block without its padding, into out (room for 16 bytes); returns the
    // bytes written.
    qsizetype Final(char* out);

private:
    struct TContext;
    std::unique_ptr<TContext> FContext;
};

}  // namespace vt::crypto
