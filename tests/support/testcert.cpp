#include "tests/support/testcert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace vt::test {

namespace {

struct EvpPkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct X509Free {
    void operator()(X509* p) const { X509_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};

QByteArray BioBytes(BIO* bio)
{
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(len));
}

bool AddExtension(X509* cert, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

bool WriteAll(const QString& fileName, const QByteArray& data, bool secret)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (secret)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(data) == data.size();
}

// The scratch folder that certificates made without a folder go to; removed at exit.
QString ProcessScratchDir()
{
    static QTemporaryDir dir;
    static std::atomic<int> counter{0};
    if (!dir.isValid())
        return QString();
    const QString sub = dir.filePath(QStringLiteral("cert%1").arg(counter.fetch_add(1)));
    return QDir().mkpath(sub) ? sub : QString();
}

}  // namespace

bool TTestCertificate::isValid() const
{
    return !certPem.isEmpty() && !keyPem.isEmpty() && QFile::exists(certFile)
           && QFile::exists(keyFile);
}

TTestCertificate MakeTestCertificate(const QString& dir)
{
    const QString folder = dir.isEmpty() ? ProcessScratchDir() : dir;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};

    std::unique_ptr<EVP_PKEY, EvpPkeyFree> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, X509Free> cert(X509_new());
    if (!key || !cert)
        return {};

    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return {};
    serial[0] &= 0x7f;  // serial numbers are positive
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialOk = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    if (!serialOk)
        return {};

    X509_NAME* name = X509_get_subject_name(cert.get());
    bool ok = X509_set_version(cert.get(), 2) == 1
              && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                            reinterpret_cast<const unsigned char*>("localhost"),
                                            -1, -1, 0) == 1
              && X509_set_issuer_name(cert.get(), name) == 1
              && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600)
              && X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600)
              && X509_set_pubkey(cert.get(), key.get()) == 1
              && AddExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE")
              && AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature")
              && AddExtension(cert.get(), NID_ext_key_usage, "serverAuth")
              && AddExtension(cert.get(), NID_subject_key_identifier, "hash")
              && AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1")
              && X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
    if (!ok)
        return {};

    std::unique_ptr<BIO, BioFree> certBio(BIO_new(BIO_s_mem()));
    std::unique_ptr<BIO, BioFree> keyBio(BIO_new(BIO_s_mem()));
    if (!certBio || !keyBio || PEM_write_bio_X509(certBio.get(), cert.get()) != 1
        || PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                    nullptr) != 1)
        return {};

    TTestCertificate result;
    result.certPem = BioBytes(certBio.get());
    result.keyPem = BioBytes(keyBio.get());
    const QDir d(folder);
    const QString certFile = d.filePath(QStringLiteral("cert.pem"));
    const QString keyFile = d.filePath(QStringLiteral("key.pem"));
    if (!WriteAll(certFile, result.certPem, false) || !WriteAll(keyFile, result.keyPem, true))
        return {};
    result.certFile = certFile;
    result.keyFile = keyFile;
    return result;
}

const TTestCertificate& SharedTestCertificate()
{
    static const TTestCertificate cert = MakeTestCertificate();
    return cert;
}

}  // namespace vt::test
