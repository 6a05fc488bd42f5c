#pragma once
// Message digests over OpenSSL's default provider.

#include <QByteArray>

#include <memory>

namespace vt::crypto {

// The 16-byte MD5 digest of the data.
QByteArray Md5(const QByteArray& data);
// The 32-byte SHA-256 digest of the data.
QByteArray Sha256(const QByteArray& data);

// MD5 over data that arrives in pieces, for files too large to hold at once.
class Md5Stream {
public:
    // A fresh digest; EOSError when OpenSSL cannot set one up.
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;

    // Adds size bytes at data to the digest.
    void Update(const char* data, qsizetype size);
    void Update(const QByteArray& data) { Update(data.constData(), data.size()); }
    // The 16-byte digest of everything added since construction or the last Final; the
    // object then starts over.
    QByteArray Final();

private:
    struct Ctx;
    std::unique_ptr<Ctx> FCtx;
};

}  // namespace vt::crypto
