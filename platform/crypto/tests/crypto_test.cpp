#include "platform/crypto/aes.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/blowfish.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/random.h"
#include "platform/rtl/exception.h"
#include "tests/support/opensslcli.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace vt::crypto {
namespace {

QByteArray Pattern(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed * 7 + (i >> 8)) & 0xFF);
    return b;
}

TEST(CryptoDigest, KnownAnswers)
{
    EXPECT_EQ(Md5("abc").toHex(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5("").toHex(), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Sha256("abc").toHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256("").toHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(CryptoDigest, Md5StreamMatchesOneShotAcrossPieceBoundaries)
{
    // Pieces that split MD5's 64-byte blocks at odd places, and a second round on the same
    // object after Final.
    const QByteArray data = Pattern(100000, 3);
    Md5Stream md5;
    for (int round = 0; round < 2; ++round) {
        qsizetype at = 0;
        for (qsizetype step : {0, 1, 63, 64, 65, 4095, 70000}) {
            md5.Update(data.constData() + at, std::min(step, data.size() - at));
            at += std::min(step, data.size() - at);
        }
        md5.Update(data.mid(at));
        EXPECT_EQ(md5.Final(), Md5(data)) << "round " << round;
    }
    EXPECT_EQ(md5.Final().toHex(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(CryptoAes, AgreesWithOpenSslCommandLine)
{
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray iv(16, '\0');
    struct Row {
        const char* name;
        int size;
    };
    for (const Row& row : {Row{"empty", 0}, Row{"one byte", 1}, Row{"block less one", 15},
                           Row{"one block", 16}, Row{"block and one", 17}, Row{"many", 4099}}) {
        SCOPED_TRACE(row.name);
        const QByteArray plain = Pattern(row.size, row.size);
        bool ok = false;
        const QByteArray expected = vt::test::OpenSslEnc("aes-128-cbc", key, iv, plain, true, true, &ok);
        ASSERT_TRUE(ok) << "openssl enc failed";
        const QByteArray cipher = Aes128CbcEncrypt(key, iv, plain);
        EXPECT_EQ(cipher.toHex(), expected.toHex());
        EXPECT_EQ(cipher.size(), (row.size / 16 + 1) * 16);
        EXPECT_EQ(Aes128CbcDecrypt(key, iv, cipher), plain);
    }
}

// Pieces of any size, empty ones included, encipher as the whole does.
TEST(CryptoAes, PiecesEncipherAsTheWhole)
{
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = Pattern(5000, 7);
    for (const QList<int>& cuts : {QList<int>{}, QList<int>{0, 0, 5000}, QList<int>{1, 15, 16, 17},
                                   QList<int>{4095, 4096, 4097}, QList<int>{33, 4999}}) {
        SCOPED_TRACE(testing::PrintToString(cuts));
        TAes128CbcEncryptor encryptor(key, iv);
        QByteArray out, piece;
        int from = 0;
        for (int cut : cuts) {
            encryptor.Update(plain.constData() + from, cut - from, piece);
            EXPECT_EQ(piece.size() % 16, 0);
            out += piece;
            from = cut;
        }
        encryptor.Update(plain.constData() + from, plain.size() - from, piece);
        out += piece;
        encryptor.Final(piece);
        out += piece;
        EXPECT_EQ(out, Aes128CbcEncrypt(key, iv, plain));
    }
    EXPECT_THROW(TAes128CbcEncryptor(QByteArray(15, 'k'), iv), EArgumentException);
}

TEST(CryptoAes, RejectsWrongKeyDamageAndBadSizes)
{
    const QByteArray key(16, 'k');
    const QByteArray iv(16, '\0');
    const QByteArray cipher = Aes128CbcEncrypt(key, iv, "a secret text that spans blocks");
    EXPECT_THROW(Aes128CbcDecrypt(QByteArray(16, 'x'), iv, cipher), EOSError);
    EXPECT_THROW(Aes128CbcDecrypt(key, iv, cipher.left(cipher.size() - 1)), EOSError);
    EXPECT_THROW(Aes128CbcDecrypt(key, iv, QByteArray()), EOSError);
    EXPECT_THROW(Aes128CbcEncrypt(QByteArray(15, 'k'), iv, "x"), EArgumentException);
    EXPECT_THROW(Aes128CbcEncrypt(key, QByteArray(8, '\0'), "x"), EArgumentException);
    try {
        Aes128CbcDecrypt(QByteArray(16, 'x'), iv, cipher);
        ADD_FAILURE() << "a wrong key deciphered";
    } catch (const EOSError& e) {
        EXPECT_TRUE(e.Message().startsWith("AES-128-CBC decryption failed: wrong key or damaged data"))
            << e.Message().toStdString();
    }
}

TEST(CryptoBlowfish, AgreesWithOpenSslCommandLine)
{
    // The command line sets 16-byte Blowfish keys only.
    const QByteArray key = "0123456789abcdef";
    const QByteArray plain = Pattern(8 * 37, 3);
    bool ok = false;
    const QByteArray expected = vt::test::OpenSslEnc("bf-ecb", key, {}, plain, true, false, &ok);
    ASSERT_TRUE(ok) << "openssl enc -bf-ecb failed";
    EXPECT_EQ(BlowfishEcb(key, plain, true).toHex(), expected.toHex());
    EXPECT_EQ(BlowfishEcb(key, expected, false), plain);
}

TEST(CryptoBlowfish, VariableKeyLengthsMatchThePublishedVectors)
{
    // Eric Young's set_key vectors: the first n bytes of one key over one block.
    const QByteArray fullKey = QByteArray::fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const QByteArray plain = QByteArray::fromHex("FEDCBA9876543210");
    const char* const expected[24] = {
        "f9ad597c49db005e", "e91d21c1d961a6d6", "e9c2b70a1bc65cf3", "be1e639408640f05",
        "b39e44481bdb1e6e", "9457aa83b1928c0d", "8bb77032f960629d", "e87a244e2cc85e82",
        "15750e7a4f4ec577", "122ba70b3ab64ae0", "3a833c9affc537f6", "9409da87a90f6bf2",
        "884f80625060b8b4", "1f85031c19e11968", "79d9373a714ca34f", "93142887ee3be15c",
        "03429e838ce2d14b", "a4299e27469ff67b", "afd5aed1c1bc96a8", "10851c0e3858da9f",
        "e6f51ed79b9db21f", "64a6e14afd36b46f", "80c7d7d45a5479ad", "05044b62fa52d080"};
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(BlowfishEcb(fullKey.left(n), plain, true).toHex(), expected[n - 1]) << n << " key bytes";
    // The all-zero vector.
    EXPECT_EQ(BlowfishEcb(QByteArray(8, '\0'), QByteArray(8, '\0'), true).toHex(), "4ef997456198dd78");
    // Bytes past the 72nd do not count.
    const QByteArray longKey = Pattern(72, 9);
    EXPECT_EQ(BlowfishEcb(longKey + "more", plain, true), BlowfishEcb(longKey, plain, true));
}

TEST(CryptoBlowfish, RefusesEmptyKeyAndPartialBlocks)
{
    EXPECT_THROW(BlowfishEcb({}, QByteArray(8, 'a'), true), EArgumentException);
    EXPECT_THROW(BlowfishEcb("k", QByteArray(9, 'a'), true), EArgumentException);
    EXPECT_EQ(BlowfishEcb("k", {}, true), QByteArray());
}

TEST(CryptoBlowfish, LeavesTheDefaultLibraryContextAlone)
{
    BlowfishEcb("key", QByteArray(8, 'a'), true);
    EVP_CIPHER* bf = EVP_CIPHER_fetch(nullptr, "BF-ECB", nullptr);
    EXPECT_EQ(bf, nullptr) << "the legacy provider leaked into the default context";
    EVP_CIPHER_free(bf);
}

TEST(CryptoBase64, FlavoursEncodeAndDecode)
{
    const QByteArray data = Pattern(100, 1);
    const QByteArray flat = Base64Encode(data);
    EXPECT_EQ(flat.size(), 136);
    EXPECT_FALSE(flat.contains('\n'));
    const QByteArray mime = Base64EncodeMime(data);
    EXPECT_EQ(mime, flat.left(76) + "\r\n" + flat.mid(76));
    EXPECT_EQ(Base64EncodeMime(Pattern(57, 2)), Base64Encode(Pattern(57, 2)));  // exactly one line
    EXPECT_EQ(Base64Decode(flat), data);
    EXPECT_EQ(Base64DecodeMime(mime), data);
    EXPECT_EQ(Base64Encode("ab"), "YWI=");
    EXPECT_EQ(Base64Decode(""), QByteArray());
    for (const char* bad : {"YWI", "YW=I", "YW*=", "Y\nWI="})
        EXPECT_THROW(Base64Decode(bad), EConvertError) << bad;
}

TEST(CryptoBase64, GroupDecoderIsLenientAsTheBlowfishFormWants)
{
    struct Row {
        const char* name;
        QByteArray text;
        QByteArray expected;
    };
    const Row rows[] = {
        {"plain", "YWJj", "abc"},
        {"one pad", "YWI=", "ab"},
        {"two pads", "YQ==", "a"},
        {"stops at first pad", "YQ==YWJj", "a"},
        {"length five", "YWJjZ", ""},
        {"empty", "", ""},
        {"foreign character", "YW*j", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Base64DecodeGroups(row.text), row.expected) << row.name;
}

TEST(CryptoRandom, GivesFreshBytes)
{
    EXPECT_EQ(RandomBytes(0), QByteArray());
    const QByteArray a = RandomBytes(32), b = RandomBytes(32);
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, b);
    EXPECT_THROW(RandomBytes(-1), EArgumentException);
}

}  // namespace
}  // namespace vt::crypto
