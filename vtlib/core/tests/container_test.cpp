// The container format: the exact bytes of headed and legacy files, every error text of a damaged
// file, TCryptoFile's open, save, legacy save and upgrade, and TStringsCipher's file form.
#include "platform/crypto/digest.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/format.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/crypto/cryptofile.h"
#include "vtlib/core/crypto/cryptostream.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/crypto/stringscipher.h"
#include "vtlib/core/tests/cipher_reference.h"
#include "vtlib/core/base/vtexception.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

namespace vt {

using namespace Qt::StringLiterals;

namespace {

using Algo = TCryptoStream::TCryptoAlgo;

QByteArray Le16(quint16 v)
{
    // Le16 writes v as two little-endian bytes, so 1 becomes 01 00; the tests build header fields
    // byte for byte with it.
    QByteArray b(2, Qt::Uninitialized);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le32(quint32 v)
{
    // Le32 writes four little-endian bytes, so a start offset of 15 becomes 0F 00 00 00.
    QByteArray b(4, Qt::Uninitialized);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Header(quint16 fileVersion, quint32 start, quint8 algo, quint32 keyVersion)
{
    // The expected prefix is 4 magic bytes, 2 of file version, 4 of data start, 1 of algorithm and
    // 4 of key version, 15 bytes in all. That is why every start offset below is 15 plus the
    // metadata block's size, why the start is read at byte 6 and why the key version sits at bytes
    // 11 to 14.
    return "VEF1" + Le16(fileVersion) + Le32(start) + QByteArray(1, char(algo)) + Le32(keyVersion);
}

// A block enciphered by the second implementations.
QByteArray ExpectedBlock(const QByteArray& plain, const QByteArray& key, Algo algo)
{
    // Each algorithm goes to its reference implementation; AES gets the key turned back from ANSI
    // bytes into a string.
    switch (algo) {
    case TCryptoStream::caVigenere:
        return test::ReferenceByteCipher("vigenere", key, plain, true);
    case TCryptoStream::caXOR:
        return test::ReferenceByteCipher("xor", key, plain, true);
    case TCryptoStream::caCaesar:
        return test::ReferenceByteCipher("caesar", key, plain, true);
    case TCryptoStream::caAES128:
        return test::CliAes(FromAnsi(key), plain, true);
    }
    // Reached only for an algorithm code outside the four enumerators, giving an empty block.
    return {};
}

QByteArray Key3()
{
    // Key3 gives the ANSI bytes of built-in key 3, which legacy files are enciphered under. It
    // needs the built-in keys that SetUp builds.
    return ToAnsi(KeyByIndex(3));
}

class VtkContainer : public test::TempDirTest {
protected:
    // Each test starts from an empty key store with the built-in keys rebuilt after it, so keys
    // added by one test do not reach the next.
    void SetUp() override
    {
        TempDirTest::SetUp();
        SetKeyStore({});
        BuildBuiltInKeys();
    }
    // CurrentKeyVersion is global and some tests raise it, so it is put back to 0 after each test.
    void TearDown() override { CurrentKeyVersion = 0; }

    // The message of the format error that f raises, with ErrorCode 0, or a note of what else.
    template <typename F>
    static QString FormatError(F f)
    {
        try {
            f();
        } catch (const EVtCryptoStreamError& e) {
            return e.ErrorCode == 0 ? e.Message() : QStringLiteral("<code %1>").arg(e.ErrorCode);
        } catch (const std::exception& e) {
            return QStringLiteral("<%1: %2>").arg(ExceptionClassName(e), ExceptionMessage(e));
        }
        return QStringLiteral("<none>");
    }

    QString Legacy(const QString& name, const QString& content)
    {
        // Writes the legacy bytes of content under the temp directory and returns the file's path.
        return WriteFile(name, TCryptoStream::BuildLegacy(content));
    }
};

// --- file layout ---------------------------------------------------------------------------

TEST_F(VtkContainer, HeadedFileHasTheLayoutBytes)
{
    // metadata is what the save is given; storedMetadata is what must come back. JSON is stored
    // compacted, and blank metadata is stored as no metadata block at all.
    struct Row {
        const char* name;
        Algo algo;
        QByteArray key;
        quint32 keyVersion;
        QString metadata;
        QString storedMetadata;
    };
    const Row rows[] = {
        {"vigenere", TCryptoStream::caVigenere, "k3y", 0, u" {\"tip\": \"lisans\", \"ad\":\"Ayşe\"} "_s,
         u"{\"tip\":\"lisans\",\"ad\":\"Ayşe\"}"_s},
        {"xor without metadata", TCryptoStream::caXOR, "k3y", 0, "  ", ""},
        {"caesar", TCryptoStream::caCaesar, "7", 0, "{}", "{}"},
        {"aes, key version 7", TCryptoStream::caAES128, ToAnsi(u"anahtar-ş"_s), 7,
         "{\"n\":[1,2]}", "{\"n\":[1,2]}"},
    };
    // Turkish letters and a CRLF check that the UTF-8 and the line ends survive the round trip
    // unchanged.
    const QString content = u"İçerik satırı\r\nikinci"_s;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = Path(QString::fromLatin1(row.name) + ".vtk");
        // The last argument is the file version to write; 1 is the headed form.
        TCryptoStream::SaveToFileEx(file, content, row.key, row.algo, row.metadata, row.keyVersion, 1);

        // A nonzero key version is appended to the key as decimal digits, so the AES row enciphers
        // under the bytes of "anahtar-ş" followed by "7".
        const QByteArray key = row.keyVersion ? row.key + QByteArray::number(row.keyVersion) : row.key;
        // With no metadata the block is left out entirely. Otherwise it is "VT1" plus the JSON's
        // UTF-8, enciphered like the content.
        const QByteArray meta = row.storedMetadata.isEmpty()
                                    ? QByteArray()
                                    : ExpectedBlock("VT1" + row.storedMetadata.toUtf8(), key, row.algo);
        const QByteArray body = ExpectedBlock("VT1" + content.toUtf8(), key, row.algo);
        // The xor row has no metadata block, so its start offset is exactly 15.
        const QByteArray expected =
            Header(1, quint32(15 + meta.size()), quint8(row.algo), row.keyVersion) + meta + body;
        // Comparing hex strings makes a mismatch readable in the test output.
        EXPECT_EQ(ReadFile(file).toHex(), expected.toHex());

        QString metadata;
        TVtkHeader header;
        // AllKeyVersions lets the reader accept key version 7.
        EXPECT_EQ(TCryptoStream::LoadFromFileEx(file, row.key, AllKeyVersions, metadata, header), content);
        EXPECT_EQ(metadata, row.storedMetadata);
        EXPECT_EQ(header.Algo, row.algo);
        EXPECT_EQ(header.KeyVersion, row.keyVersion);
        EXPECT_EQ(header.VeriBaslangici, quint32(15 + meta.size()));
        // HeaderOku reads only the prefix, and it must agree with the header that the full load
        // filled.
        EXPECT_EQ(TCryptoStream::HeaderOku(file), header);
    }
}

// Stored files must keep opening: a save writes the very bytes it wrote before, for every
// algorithm, with and without metadata, for contents that end on and off a cipher block and for
// a content of several MiB whose two- to four-byte characters fall on every boundary.
TEST_F(VtkContainer, SavedBytesStayAsTheyWere)
{
    QString big;
    big.reserve(3 * 1024 * 1024);
    // The pieces take one, two, three and four UTF-8 bytes, plus CRLF. The pieces are walked in
    // the order (i*7 + i/5) % 6, so characters of each width land on many byte offsets.
    const QString pieces[] = {u"Çağ "_s, u"ıİşŞ"_s, u"€ "_s, u"\U0001F600"_s, u"x"_s, u"\r\n"_s};
    for (int i = 0; big.size() < 3 * 1024 * 1024; ++i)
        big += pieces[(i * 7 + i / 5) % 6];
    struct Row {
        const char* name;
        Algo algo;
        QByteArray key;
        quint32 keyVersion;
        QString metadata;
        QString content;
        const char* sha256;
    };
    // The digests pin the saved files. Content "0123456789" plus "VT1" is 13 bytes, part of an AES
    // block; "0123456789abc" plus "VT1" is 16 bytes, exactly one block.
    const Row rows[] = {
        {"aes empty", TCryptoStream::caAES128, "k", 0, "", "",
         "62cb320b94b26e7c0da8354ad8e3d61788a7e453ff59346afc9fb4c64fd1cf51"},
        {"aes 13 bytes", TCryptoStream::caAES128, "k", 0, "", u"0123456789"_s,
         "0eba879c2263abfc2e54e0bd7bb8ead8e5a99ebc0e3d3d0b9cdca20ef9df746c"},
        {"aes one block", TCryptoStream::caAES128, "k", 0, "", u"0123456789abc"_s,
         "2e9eeb6ce9ee42edc946eb7e3858c12c28a68c73f60e4ac4ddb29917bf3119a8"},
        {"aes metadata", TCryptoStream::caAES128, ToAnsi(u"anahtar-ş"_s), 3, "{\"tip\":\"lisans\"}",
         u"İçerik satırı\r\nikinci"_s,
         "35963c00c03b14f670f97ab7db2afcb164c35a49f74dc62509aa01061520f446"},
        {"aes big", TCryptoStream::caAES128, "bench key", 0, "{\"n\":1}", big,
         "c5b098d66382a40ac172d60d51ae14c95f1464b66eff035443668f9eab773f4c"},
        {"vigenere big", TCryptoStream::caVigenere, "k3y", 0, "{\"n\":1}", big,
         "01f42cfd3520e92b039953b5a18e1e65e27b425f49bf71095721a68f1ec0f604"},
        {"xor big", TCryptoStream::caXOR, "k3y", 2, "", big,
         "bac1e92610947cca33dd7b531a5f73c01ec2b3edc5135e480c6ea2255aed080a"},
        {"caesar", TCryptoStream::caCaesar, "7", 0, "{}", u"Çağ"_s,
         "c494a48f501a7db15cea5be2568a4d4379faf9215cc7cd2961489329ef1ce6ae"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = Path(QString::fromLatin1(row.name) + ".vtk");
        TCryptoStream::SaveToFileEx(file, row.content, row.key, row.algo, row.metadata, row.keyVersion, 1);
        const QByteArray bytes = ReadFile(file);
        EXPECT_EQ(crypto::Sha256(bytes).toHex(), QByteArray(row.sha256));
        // The in-memory BuildContainer must give the same bytes that SaveToFileEx wrote.
        EXPECT_EQ(TCryptoStream::BuildContainer(row.content, row.key, row.algo, row.metadata, row.keyVersion, 1),
                  bytes);
        QString metadata;
        TVtkHeader header;
        EXPECT_EQ(TCryptoStream::LoadFromFileEx(file, row.key, AllKeyVersions, metadata, header), row.content);
    }
}

TEST_F(VtkContainer, LegacyFileIsTheBomAndContentUnderKey3)
{
    const QString content = u"eski biçim"_s;
    const QString file = Legacy("old.vtk", content);
    // A legacy file is Vigenère under key 3 over a UTF-8 byte-order mark followed by the content,
    // with no header.
    EXPECT_EQ(ReadFile(file), test::ReferenceByteCipher("vigenere", Key3(), "\xEF\xBB\xBF" + content.toUtf8(), true));
    // metadata and header start with stale values to show that loading a legacy file resets them.
    // The key passed in does not matter because legacy files use key 3.
    QString metadata = "stale";
    TVtkHeader header;
    header.Algo = 9;
    EXPECT_EQ(TCryptoStream::LoadFromFileEx(file, "whatever key", 0, metadata, header), content);
    EXPECT_EQ(metadata, "");
    EXPECT_EQ(header, TVtkHeader{});
    EXPECT_EQ(TCryptoStream::LoadMetadata(file, "k"), "");

    // The same bytes as an enciphered string list.
    TStringsCipher list;
    list.LoadFromFile(file);
    // The string list ends its last line with CRLF.
    EXPECT_EQ(list.Text(), content + "\r\n");
}

TEST_F(VtkContainer, TextAndStreamCiphersByAlgorithm)
{
    for (Algo algo : {TCryptoStream::caVigenere, TCryptoStream::caXOR, TCryptoStream::caCaesar, TCryptoStream::caAES128}) {
        SCOPED_TRACE(int(algo));
        const QString text = u"metin ğ"_s;
        // The text form returns the Base64 of the enciphered UTF-8, checked as Latin-1 bytes;
        // ciphering with false returns the text.
        const QString cipher = TCryptoStream::Cipher(text, "key", algo, true);
        EXPECT_EQ(cipher.toLatin1(), ExpectedBlock(text.toUtf8(), "key", algo).toBase64());
        EXPECT_EQ(TCryptoStream::Cipher(cipher, "key", algo, false), text);

        QBuffer buffer;
        // The 4-byte "HEAD" prefix with the buffer seeked past it checks that the stream form
        // changes only the bytes from the current position to the end.
        buffer.setData("HEAD" + QByteArray(40, 's'));
        buffer.open(QIODevice::ReadWrite);
        buffer.seek(4);
        TCryptoStream::Cipher(buffer, "key", algo, true);
        EXPECT_EQ(buffer.data(), "HEAD" + ExpectedBlock(QByteArray(40, 's'), "key", algo));
        // After enciphering, AES leaves the position at 4; the other algorithms leave it at the
        // end.
        EXPECT_EQ(buffer.pos(), algo == TCryptoStream::caAES128 ? 4 : buffer.size());
        buffer.seek(4);
        TCryptoStream::Cipher(buffer, "key", algo, false);
        EXPECT_EQ(buffer.data(), "HEAD" + QByteArray(40, 's'));  // AES shrinks it back
    }
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Codes 4 and 200 lie outside the enumerators. Both the stream form and the byte form raise a
    // format error with code 0.
    EXPECT_EQ(FormatError([&] { TCryptoStream::Cipher(buffer, "key", Algo(4), true); }),
              "TCryptoStream.Cipher: bilinmeyen algoritma.");
    EXPECT_EQ(FormatError([&] { TCryptoStream::CipherBytes("x", "key", Algo(200), false); }),
              "TCryptoStream.Cipher: bilinmeyen algoritma.");
    // An empty key is an assertion failure for AES, but Vigenère gives the input back unchanged.
    EXPECT_THROW(TCryptoStream::CipherBytes("x", "", TCryptoStream::caAES128, true), EAssertionFailed);
    EXPECT_EQ(TCryptoStream::CipherBytes("x", "", TCryptoStream::caVigenere, true), "x");
}

TEST_F(VtkContainer, KeyVersionIsAppendedToTheKey)
{
    const QString a = Path("a.vtk"), b = Path("b.vtk");
    // Key "base" with key version 1 must encipher like key "base1" with version 0. The files
    // differ only in the key-version field at bytes 11 to 14.
    TCryptoStream::SaveToFileEx(a, "text", "base", TCryptoStream::caAES128, "", 1, 1);
    TCryptoStream::SaveToFileEx(b, "text", "base1", TCryptoStream::caAES128, "", 0, 1);
    EXPECT_EQ(ReadFile(a).mid(15), ReadFile(b).mid(15));
    EXPECT_EQ(ReadFile(a).mid(11, 4), Le32(1));
}

// --- errors --------------------------------------------------------------------------------

TEST_F(VtkContainer, EveryDamageHasItsMessage)
{
    const QByteArray key = "key";
    const auto good = [&](Algo algo, const QString& metadata) {
        return TCryptoStream::BuildContainer("content", key, algo, metadata, 0, 1);
    };
    const QByteArray vig = good(TCryptoStream::caVigenere, "{\"m\":1}");
    // The start offset at byte 6, minus the 15 header bytes, is the length of the metadata block.
    const int metaLen = int(qFromLittleEndian<quint32>(vig.constData() + 6)) - 15;
    QByteArray brokenMeta = vig, brokenBody = vig;
    // Flipping bit 0x40 of the first byte of the metadata block, then of the content block,
    // damages each block on its own.
    brokenMeta[15] = char(brokenMeta[15] ^ 0x40);
    brokenBody[15 + metaLen] = char(brokenBody[15 + metaLen] ^ 0x40);
    const QByteArray aes = good(TCryptoStream::caAES128, "");
    QByteArray truncatedAes = aes;
    // One byte short, the AES content block is no longer a whole number of blocks.
    truncatedAes.chop(1);
    // A metadata block of 1 MiB plus one byte is refused by its size alone. One of exactly 1 MiB
    // passes that check and fails only because its bytes carry no frame.
    const QByteArray bigMeta = Header(1, 15 + 1048577, 0, 0) + QByteArray(1048577, 'm');
    const QByteArray oneMiB = Header(1, 15 + 1048576, 0, 0) + QByteArray(1048576, 'm') + "VT1";

    struct Row {
        const char* name;
        QByteArray bytes;
        QString message;  // %s is the file name
    };
    // Each message has "%s" in place of the file name. "short header" is 10 bytes, enough for the
    // version but not for the prefix. In "start past the end" the file is 19 bytes, so 20 lies
    // beyond it. "newer key version" is refused because the default accepted key versions do not
    // include 1.
    const Row rows[] = {
        {"five bytes", "abcde", "\"%s\" gecerli bir \"vtk\" dosyasi degil (dosya cok kucuk)."},
        {"five header bytes", "VEF1\x01", "\"%s\" gecerli bir \"vtk\" dosyasi degil (dosya cok kucuk)."},
        {"newer version", "VEF1" + Le16(2) + QByteArray(20, 0),
         "\"%s\" daha yeni bir \"vtk\" surumu tasiyor (2); bu surum okuyamaz."},
        {"version 0", "VEF1" + Le16(0) + QByteArray(20, 0), "\"%s\" desteklenmeyen bir \"vtk\" surumu tasiyor (0)."},
        {"short header", "VEF1" + Le16(1) + "1234", "\"%s\" gecerli bir \"vtk\" dosyasi degil (onek eksik)."},
        {"algorithm 4", Header(1, 15, 4, 0) + "data", "\"%s\" bilinmeyen bir sifreleme algoritmasi kodu tasiyor."},
        {"start before the header end", Header(1, 14, 0, 0) + "data",
         "\"%s\" gecersiz bir veri baslangic ofseti tasiyor (14)."},
        {"start past the end", Header(1, 20, 0, 0) + "data", "\"%s\" gecersiz bir veri baslangic ofseti tasiyor (20)."},
        {"start at the top", Header(1, 0xFFFFFFFF, 0, 0) + "data",
         "\"%s\" gecersiz bir veri baslangic ofseti tasiyor (4294967295)."},
        {"metadata over 1 MiB", bigMeta, "\"%s\" makul olmayan buyuklukte bir metadata blogu bildiriyor (1048577 bayt)."},
        {"metadata of 1 MiB", oneMiB, "\"%s\" cozulemedi: data cercevesi tutmuyor (bozuk dosya)."},
        {"newer key version", Header(1, 15, 0, 1) + "VT1x", "\"%s\" bilinmeyen bir dosya türü."},
        {"damaged metadata", brokenMeta, "\"%s\" cozulemedi: data cercevesi tutmuyor (bozuk dosya)."},
        {"damaged content", brokenBody, "\"%s\" cozulemedi: icerik cercevesi tutmuyor (bozuk dosya)."},
        {"aes cut short", truncatedAes, "\"%s\" cozulemedi: icerik cercevesi tutmuyor (bozuk dosya)."},
        {"empty content block", Header(1, 15, 0, 0), "\"%s\" cozulemedi: icerik cercevesi tutmuyor (bozuk dosya)."},
        {"blank legacy", test::ReferenceByteCipher("vigenere", Key3(), "\xEF\xBB\xBF  \r\n\t", true),
         "\"%s\" gecerli bir \"vtk\" dosyasi degil."},
    };
    // Each damaged file is checked through the raising LoadFromFile and through TryLoadFromFile;
    // both must give the same text.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = WriteFile(QString::fromLatin1(row.name) + ".vtk", row.bytes);
        EXPECT_EQ(FormatError([&] { TCryptoStream::LoadFromFile(file, key); }), Format(row.message, {file}));
        const TResult<QString> r = TCryptoStream::TryLoadFromFile(file, key);
        EXPECT_FALSE(r.FSuccess);
        EXPECT_EQ(r.FErrorMsg, Format(row.message, {file}));
    }

    const QString missing = Path("missing.vtk");
    EXPECT_EQ(FormatError([&] { TCryptoStream::LoadFromFile(missing, key); }), Format("\"%s\" dosya bulunamadi.", {missing}));
    EXPECT_EQ(FormatError([&] { TCryptoStream::HeaderOku(missing); }), Format("\"%s\" dosya bulunamadi.", {missing}));
    const QString legacy = Legacy("legacy.vtk", "content");
    // HeaderOku refuses a legacy file because it has no prefix to read.
    EXPECT_EQ(FormatError([&] { TCryptoStream::HeaderOku(legacy); }),
              Format("\"%s\" eski headersiz bicimde; okunacak onek yok.", {legacy}));
    const QString wrongKey = WriteFile("aes.vtk", aes);
    // A wrong key gives the same message as a damaged content block, so the two cannot be told
    // apart.
    EXPECT_EQ(FormatError([&] { TCryptoStream::LoadFromFile(wrongKey, "other key"); }),
              Format("\"%s\" cozulemedi: icerik cercevesi tutmuyor (bozuk dosya).", {wrongKey}));
}

// Open reads a content block in pieces; the text must be the whole block's UTF-8 read at once
// (Qt's QString::fromUtf8 of the bytes after the marker and one byte-order mark), whatever falls
// on a piece's edge: characters of two to four bytes, bytes no character has, a character cut off
// by the block's end, a second byte-order mark, a block of the marker alone.
TEST_F(VtkContainer, OpenReadsTheContentAsTheWholeBlocksText)
{
    QByteArray mixed;
    // Besides valid characters, the pieces hold bytes no character has (FF, 80), sequences cut
    // short and a byte-order mark inside the text.
    const QByteArray pieces[] = {"a", "\xC3\xA7", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFF", "\x80",
                                 "\xE2\x82", "\xC3", "\xEF\xBB\xBF", "\r\n"};
    // Just over 2 MiB, built by the order (i*7 + i/3) % 10 so the pieces fall at shifting offsets.
    for (int i = 0; mixed.size() < 2 * 1024 * 1024 + 100; ++i)
        mixed += pieces[(i * 7 + i / 3) % 10];
    // The marker plus these bytes is 1048577 bytes, so the character after them starts at that
    // offset of the block.
    QByteArray ascii(1024 * 1024 - 2, 'x');
    // Six pieces: more edges, among them one after a cut-off sequence and before a four-byte character.
    const QByteArray large = mixed + mixed + mixed;
    struct Row {
        const char* name;
        QByteArray body;  // after "VT1"
    };
    const Row rows[] = {
        {"marker alone", ""},
        {"byte-order mark alone", "\xEF\xBB\xBF"},
        {"part of a byte-order mark", "\xEF\xBB"},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBFtext"},
        {"cut at the end", "abc\xF0\x9F\x98"},
        {"mixed, over two pieces", mixed},
        {"mixed with a byte-order mark", "\xEF\xBB\xBF" + mixed},
        {"a character on the piece's edge", ascii + "\xF0\x9F\x98\x80\xC3\xA7" + ascii},
        {"a cut character on the piece's edge", ascii + "\xF0\x9F\x98" + ascii},
        {"mixed, over six pieces, cut at the end", large + "\xF0\x9F"},
    };
    const Algo algos[] = {TCryptoStream::caAES128, TCryptoStream::caVigenere, TCryptoStream::caXOR};
    const QByteArray key = "k3y";
    for (const Row& row : rows) {
        for (const Algo algo : algos) {
            SCOPED_TRACE(std::string(row.name) + ", algorithm " + std::to_string(int(algo)));
            // Only one leading byte-order mark is removed before QString::fromUtf8; a second one
            // stays part of the bytes that are decoded.
            QByteArrayView text(row.body);
            if (text.startsWith("\xEF\xBB\xBF"))
                text = text.sliced(3);
            const QString expected = QString::fromUtf8(text);
            // The start is 15 with no metadata, so the content block follows the header directly.
            const QString file = WriteFile("open.vtk", Header(1, 15, quint8(algo), 0) +
                                                            ExpectedBlock("VT1" + row.body, key, algo));
            EXPECT_EQ(TCryptoStream::LoadFromFile(file, key), expected);
        }
    }
    // Blocks that do not decipher to a marked one, short or long.
    const QByteArray unmarked[] = {"VT", "VT2", "vt1" + mixed, "vt1" + large};
    for (const QByteArray& plain : unmarked) {
        for (const Algo algo : algos) {
            SCOPED_TRACE(plain.left(3).toStdString() + ", algorithm " + std::to_string(int(algo)));
            const QString file =
                WriteFile("unmarked.vtk", Header(1, 15, quint8(algo), 0) + ExpectedBlock(plain, key, algo));
            EXPECT_EQ(FormatError([&] { TCryptoStream::LoadFromFile(file, key); }),
                      Format("\"%s\" cozulemedi: icerik cercevesi tutmuyor (bozuk dosya).", {file}));
        }
    }
}

TEST_F(VtkContainer, MetadataOnlyReadsAreQuiet)
{
    const QString file = WriteFile("meta.vtk", TCryptoStream::BuildContainer("c", "key", TCryptoStream::caAES128,
                                                                             "{\"tip\":\"lisans\"}", 0, 1));
    EXPECT_EQ(TCryptoStream::LoadMetadata(file, "key"), "{\"tip\":\"lisans\"}");
    // A wrong key makes the metadata read return an empty string instead of raising.
    EXPECT_EQ(TCryptoStream::LoadMetadata(file, "wrong"), "");
    // The content block empty: the full read fails, the metadata read does not.
    QByteArray noBody = ReadFile(file);
    const quint32 start = qFromLittleEndian<quint32>(noBody.constData() + 6);
    // Cutting at the start offset keeps the header and the metadata block and drops the whole
    // content block.
    noBody.truncate(start);
    const QString cut = WriteFile("cut.vtk", noBody);
    EXPECT_EQ(TCryptoStream::LoadMetadata(cut, "key"), "{\"tip\":\"lisans\"}");
    EXPECT_EQ(FormatError([&] { TCryptoStream::LoadFromFile(cut, "key"); }),
              Format("\"%s\" cozulemedi: icerik cercevesi tutmuyor (bozuk dosya).", {cut}));
    const QString small = WriteFile("small.vtk", "VEF");
    // A file too small for a header still raises, even from the metadata read.
    EXPECT_EQ(FormatError([&] { TCryptoStream::LoadMetadata(small, "key"); }),
              Format("\"%s\" gecerli bir \"vtk\" dosyasi degil (dosya cok kucuk).", {small}));
}

TEST_F(VtkContainer, WritingRefusesBadMetadataAndVersions)
{
    const QString file = WriteFile("kept.vtk", "old bytes");
    const QString metadataError =
        "Metadata bir JSON NESNESI olmali (orn '{\"tip\":\"lisans\"}'). Dizi/null/bozuk metin kabul edilmez.";
    // Arrays, null, numbers, strings, truncated JSON and trailing text are all refused; only a
    // JSON object is accepted.
    for (const char* bad : {"[]", "null", "5", "\"text\"", "{\"a\":", "{} x"}) {
        EXPECT_EQ(FormatError([&] { TCryptoStream::SaveToFile(file, "c", "k", TCryptoStream::caAES128, bad); }),
                  metadataError)
            << bad;
    }
    EXPECT_EQ(FormatError([&] { TCryptoStream::SaveToFileEx(file, "c", "k", TCryptoStream::caAES128, "", 0, 2); }),
              "Desteklenmeyen dosya yazma surumu.");
    // Every refused save above failed before touching the file.
    EXPECT_EQ(ReadFile(file), "old bytes");  // nothing was written
    // Control characters keep their escapes, so the stored metadata reads as JSON again.
    TCryptoStream::SaveToFile(file, "c", "k", TCryptoStream::caXOR, "{\"a\":\"x\\ny\\u0000\"}");
    EXPECT_EQ(TCryptoStream::LoadMetadata(file, "k"), "{\"a\":\"x\\ny\\u0000\"}");

    // The test expects Turkish letters to convert to ANSI and Cyrillic to be refused.
    EXPECT_EQ(TCryptoStream::AnahtarDogrula(u"Anahtar-İş"_s), ToAnsi(u"Anahtar-İş"_s));
    EXPECT_EQ(FormatError([] { TCryptoStream::AnahtarDogrula(u"ключ"_s); }),
              "Sifre anahtari bu makinenin ANSI kod sayfasinda kayipsiz temsil edilemiyor. Anahtari temsil "
              "edilebilir karakterlerle (tercihen ASCII) secin; aksi halde dosya baska kod sayfali makinelerde "
              "acilamaz.");
}

// Every truncation and every single-bit change of valid files, through the reader over a buffer.
// Only the format's own error may come out.
TEST_F(VtkContainer, DamagedFilesNeverCrashOrOverread)
{
    TVtLogger* log = TVtLogger::Instance();
    const TLogEventTypes allowed = log->AllowedTypes();
    log->SetAllowedTypes(TLogEventTypes());  // thousands of raises need no log lines

    // The seeds are three headed files, one of them with no metadata, and one legacy file.
    QList<QByteArray> seeds = {
        TCryptoStream::BuildContainer("content ğ", "key", TCryptoStream::caAES128, "{\"m\":1}", 0, 1),
        TCryptoStream::BuildContainer("content", "key", TCryptoStream::caVigenere, "{\"m\":1}", 0, 1),
        TCryptoStream::BuildContainer("x", "key", TCryptoStream::caCaesar, "", 0, 1),
        TCryptoStream::BuildLegacy("legacy content"),
    };
    // The fuzzer's seed files.
    const QDir corpus(QStringLiteral(VT_TEST_DATA_DIR "/container"));
    for (const QString& name : corpus.entryList(QDir::Files)) {
        seeds << ReadFile(corpus.filePath(name));
        // The sound seeds were written by a separate script from the layout: they must open.
        if (!name.startsWith("damaged")) {
            QString metadata;
            TVtkHeader header;
            EXPECT_NO_THROW(TCryptoStream::LoadFromFileEx(corpus.filePath(name), "key", AllKeyVersions, metadata, header))
                << name.toStdString();
        }
    }
    // More than the four built-in seeds means at least one corpus file was found.
    ASSERT_GT(seeds.size(), 4) << "the seed corpus is missing: " << corpus.path().toStdString();

    int cases = 0, opened = 0;
    const auto read = [&](const QByteArray& bytes) {
        // Every input is read twice, once in full and once for its metadata only. A format error
        // must leave content and metadata empty, and any other exception fails the test.
        for (bool metadataOnly : {false, true}) {
            QByteArray copy = bytes;  // the reader must not need more than the bytes it is given
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            TVtkHeader header;
            QString content, metadata;
            ++cases;
            try {
                TCryptoStream::ReadContainer(buffer, "damaged", "key", metadataOnly, AllKeyVersions, header,
                                             content, metadata);
                ++opened;
            } catch (const EVtCryptoStreamError&) {
                EXPECT_TRUE(content.isEmpty() && metadata.isEmpty()) << "results left after a failure";
            } catch (const std::exception& e) {
                ADD_FAILURE() << "unexpected " << ExceptionClassName(e).toStdString() << ": "
                              << ExceptionMessage(e).toStdString();
            }
        }
    };
    for (const QByteArray& seed : seeds) {
        // Every prefix, from 0 bytes up to the whole file, is read.
        for (int n = 0; n <= seed.size(); ++n)
            read(seed.left(n));
        // Each bit of the first 64 bytes is flipped, which covers the header and the start of the
        // blocks: at most 512 flips per seed.
        for (int i = 0; i < std::min<int>(seed.size(), 64); ++i)
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray flipped = seed;
                flipped[i] = char(flipped[i] ^ (1 << bit));
                read(flipped);
            }
    }
    log->SetAllowedTypes(allowed);
    EXPECT_GT(opened, 0);
    // The count guards against the loops silently running over nothing.
    EXPECT_GT(cases, 1000);
}

// --- TCryptoFile ---------------------------------------------------------------------------

TEST_F(VtkContainer, CryptoFileOpensSavesAndTracksChanges)
{
    TCryptoFile file;
    // A fresh object uses key 3, AES and file version 1, with nothing loaded.
    EXPECT_EQ(file.Key(), Key3());
    EXPECT_EQ(file.Algo(), TCryptoStream::caAES128);
    EXPECT_EQ(file.FileVersion(), 1);
    EXPECT_FALSE(file.IsLoaded());

    const QString name = Path("doc.vtk");
    // NewFile sets the name and key and marks the object modified, but writes nothing until Save.
    file.NewFile(name, "k");
    EXPECT_TRUE(file.Modified());
    EXPECT_FALSE(QFileInfo::exists(name));
    file.SetContent("body");
    file.SetMetadata("{\"v\":2}");
    file.Save();
    EXPECT_FALSE(file.Modified());
    EXPECT_TRUE(file.IsLoaded());

    TCryptoFile other;
    // The algorithm set before Open is replaced by the one the file's header names.
    other.SetAlgo(TCryptoStream::caXOR);
    other.Open(name, "k");
    EXPECT_EQ(other.Content(), "body");
    EXPECT_EQ(other.Metadata(), "{\"v\":2}");
    EXPECT_EQ(other.Algo(), TCryptoStream::caAES128);
    EXPECT_EQ(other.FileName(), name);
    EXPECT_FALSE(other.Modified());
    // Setting a value equal to the current one, the key version 0 or the master and auto-upgrade
    // flags does not mark the object modified; a new key does.
    other.SetContent("body");
    EXPECT_FALSE(other.Modified());  // the same value is no change
    other.SetKeyVersion(0);
    EXPECT_FALSE(other.Modified());
    other.SetMaster(true);
    other.SetAutoUpgradeOnOpen(true);
    EXPECT_FALSE(other.Modified());
    other.SetKey("k2");
    EXPECT_TRUE(other.Modified());

    // SaveAs moves the object to the new name and writes under the current key, k2.
    other.SaveAs(Path("copy.vtk"));
    EXPECT_EQ(other.FileName(), Path("copy.vtk"));
    EXPECT_EQ(TCryptoStream::LoadFromFile(Path("copy.vtk"), "k2"), "body");
    EXPECT_EQ(other.HeaderInfo().VeriBaslangici, quint32(15 + 16));  // "VT1" and 7 bytes, one AES block

    // Clear drops the content and the loaded state but keeps the file name and the key.
    other.Clear();
    EXPECT_FALSE(other.IsLoaded());
    EXPECT_EQ(other.Content(), "");
    EXPECT_EQ(other.FileName(), Path("copy.vtk"));
    EXPECT_EQ(other.Key(), "k2");

    // A name of only blanks counts as empty, and so does the missing name of a fresh object.
    EXPECT_EQ(FormatError([&] { other.SaveAs("  "); }), "TCryptoFile: dosya adi bos.");
    TCryptoFile unnamed;
    EXPECT_EQ(FormatError([&] { unnamed.Save(); }), "TCryptoFile: dosya adi bos.");
}

TEST_F(VtkContainer, FailedOpenLeavesTheObjectAsItWas)
{
    const QString name = Path("doc.vtk");
    TCryptoStream::SaveToFile(name, "first", "k", TCryptoStream::caAES128);
    TCryptoFile file;
    file.Open(name, "k");
    // The failed TryOpen reports through its result, and the previously opened name, key and
    // content stay.
    const TResult<QString> r = file.TryOpen(Path("missing.vtk"), "x");
    EXPECT_FALSE(r.FSuccess);
    EXPECT_EQ(r.FErrorMsg, Format("\"%s\" dosya bulunamadi.", {Path("missing.vtk")}));
    EXPECT_EQ(file.FileName(), name);
    EXPECT_EQ(file.Key(), "k");
    EXPECT_EQ(file.Content(), "first");
    EXPECT_TRUE(file.IsLoaded());
    // A successful TryOpen carries the opened name in FValue.
    EXPECT_EQ(file.TryOpen(name).FValue, name);
}

TEST_F(VtkContainer, KeyVersionsNeedMasterOrALargerAcceptedVersion)
{
    const QString name = Path("v1.vtk");
    TCryptoStream::SaveToFileEx(name, "versioned", "base", TCryptoStream::caAES128, "", 1, 1);
    TCryptoFile file;
    // With key version 1 in the file, CurrentKeyVersion at 0 and no master flag, the file is
    // refused as an unknown type.
    EXPECT_EQ(FormatError([&] { file.Open(name, "base"); }), Format("\"%s\" bilinmeyen bir dosya türü.", {name}));
    file.SetMaster(true);
    file.Open(name, "base");
    EXPECT_EQ(file.Content(), "versioned");
    EXPECT_EQ(file.KeyVersion(), 1u);

    // Raising the global CurrentKeyVersion to 1 lets a plain load accept the file.
    CurrentKeyVersion = 1;
    EXPECT_EQ(TCryptoStream::LoadFromFile(name, "base"), "versioned");
}

class FailingHooks : public TCryptoFile {
public:
    bool FailLoad = false;
    // 0 never matches, because the count starts at 1.
    int FailSaveAt = 0;  // the save that raises, counted from 1
    int Saves = 0;

protected:
    void DoAfterLoad() override
    {
        if (FailLoad)
            throw EConvertError("content does not parse");
    }
    void DoBeforeSave() override
    {
        // Every save is counted, and only the save whose number equals FailSaveAt raises.
        if (++Saves == FailSaveAt)
            throw EWriteError("serialiser failed");
    }
};

TEST_F(VtkContainer, ThrowingAfterLoadResetsTheObject)
{
    const QString name = Path("doc.vtk");
    TCryptoStream::SaveToFile(name, "content", "k", TCryptoStream::caXOR, "{\"a\":1}");
    FailingHooks file;
    file.FailLoad = true;
    // A raise from DoAfterLoad puts the object back to its defaults, not to the state it had
    // before Open: no name, content or metadata, key 3, AES, and neither loaded nor modified.
    EXPECT_THROW(file.Open(name, "k"), EConvertError);
    EXPECT_EQ(file.FileName(), "");
    EXPECT_EQ(file.Content(), "");
    EXPECT_EQ(file.Metadata(), "");
    EXPECT_EQ(file.Key(), Key3());
    EXPECT_EQ(file.Algo(), TCryptoStream::caAES128);
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_FALSE(file.Modified());
}

TEST_F(VtkContainer, OpeningWithAutoUpgradeRewritesLegacyFilesInPlace)
{
    const QString name = Legacy("old.vtk", "legacy text");
    const auto rights = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    // Fixed permissions let the test check that the rewrite keeps them.
    QFile::setPermissions(name, rights);
    TCryptoFile file;
    file.SetAutoUpgradeOnOpen(true);
    // The key passed in does not matter: the legacy file is read under key 3 and rewritten in
    // place as a headed version-1 AES file under key 3.
    file.Open(name, "ignored");
    EXPECT_EQ(file.FileName(), name);
    EXPECT_EQ(file.FileVersion(), 1);
    EXPECT_EQ(file.Key(), Key3());
    const TVtkHeader header = TCryptoStream::HeaderOku(name);
    EXPECT_EQ(header.Algo, TCryptoStream::caAES128);
    EXPECT_EQ(TCryptoStream::LoadFromFile(name, Key3()), "legacy text");
    EXPECT_EQ(QDir(Path()).entryList(QDir::Files), QStringList({"old.vtk"}));  // no "VCF" file left
    // 0x7077 keeps Qt's owner, group and other permission bits and masks out the user bits.
    EXPECT_EQ(QFile::permissions(name) & 0x7077, rights);  // owner, group and others; not the "user" view
}

TEST_F(VtkContainer, UpgradeRaisesTheKeyVersion)
{
    const QString name = Path("doc.vtk");
    // The file is saved with key version 1; opening it with auto-upgrade once CurrentKeyVersion is
    // 2 rewrites it with version 2 and keeps Vigenère.
    TCryptoStream::SaveToFileEx(name, "text", "k", TCryptoStream::caVigenere, "", 1, 1);
    CurrentKeyVersion = 2;
    TCryptoFile file;
    file.SetAutoUpgradeOnOpen(true);
    file.Open(name, "k");
    EXPECT_EQ(file.KeyVersion(), 2u);
    EXPECT_EQ(TCryptoStream::HeaderOku(name).KeyVersion, 2u);
    EXPECT_EQ(TCryptoStream::HeaderOku(name).Algo, TCryptoStream::caVigenere);
    EXPECT_EQ(TCryptoStream::LoadFromFile(name, "k"), "text");
}

TEST_F(VtkContainer, FailedUpgradeKeepsTheFileAndTheState)
{
    const QString name = Legacy("old.vtk", "legacy text");
    const QByteArray before = ReadFile(name);
    FailingHooks file;
    // The upgrade's save is the first save, so DoBeforeSave raises inside Open. The file's bytes,
    // the directory and the loaded legacy state, with file version 0, all stay as they were.
    file.FailSaveAt = 1;
    file.SetAutoUpgradeOnOpen(true);
    EXPECT_THROW(file.Open(name, "k"), EWriteError);
    EXPECT_EQ(ReadFile(name), before);
    EXPECT_EQ(file.FileName(), name);
    EXPECT_EQ(file.FileVersion(), 0);
    EXPECT_EQ(file.Content(), "legacy text");
    EXPECT_EQ(QDir(Path()).entryList(QDir::Files), QStringList({"old.vtk"}));
}

TEST_F(VtkContainer, LegacySave)
{
    TCryptoFile file;
    file.SetContent("ab");
    const QString name = Path("legacy.vtk");
    // Content of two characters, or of only blanks, is too short. A blank name and any metadata
    // are refused as well, and none of these checks writes a file.
    EXPECT_EQ(FormatError([&] { file.SaveAsLegacy(name); }), "Legacy icerik cok kisa veya bos.");
    file.SetContent("   \r\n");
    EXPECT_EQ(FormatError([&] { file.SaveAsLegacy(name); }), "Legacy icerik cok kisa veya bos.");
    EXPECT_EQ(FormatError([&] { file.SaveAsLegacy(" "); }), "TCryptoFile: dosya adi bos.");
    file.SetContent("abc");
    file.SetMetadata("{}");
    EXPECT_EQ(FormatError([&] { file.SaveAsLegacy(name); }), "Legacy bicim metadata tasiyamaz.");
    EXPECT_FALSE(QFileInfo::exists(name));
    file.SetMetadata("");
    // A successful legacy save sets file version 0, clears the modified flag and writes exactly
    // the BuildLegacy bytes.
    file.SaveAsLegacy(name);
    EXPECT_EQ(file.FileVersion(), 0);
    EXPECT_EQ(file.FileName(), name);
    EXPECT_FALSE(file.Modified());
    EXPECT_EQ(ReadFile(name), TCryptoStream::BuildLegacy("abc"));

    TCryptoFile reader;
    // Opening a legacy file loads it with file version 0 but leaves the algorithm at AES.
    reader.Open(name, "any");
    EXPECT_EQ(reader.Content(), "abc");
    EXPECT_EQ(reader.FileVersion(), 0);
    EXPECT_EQ(reader.Algo(), TCryptoStream::caAES128);  // the next save writes the headed form
}

// --- TStringsCipher ------------------------------------------------------------------------

class EventList : public TStringsCipher {
public:
    using TStringsCipher::TStringsCipher;
    // Records the flag of each DOEvent call in order.
    QList<bool> Events;

protected:
    void DOEvent(bool AIsLoad) override { Events << AIsLoad; }
};

TEST_F(VtkContainer, StringsCipherFileForms)
{
    const QString headed = Path("headed.vtk");
    TCryptoStream::SaveToFile(headed, "x", "k", TCryptoStream::caXOR);
    EventList list;
    // A headed file is refused, by a raise from LoadFromFile and by false from LoadFile, the same
    // result LoadFile gives for a missing file.
    EXPECT_EQ(FormatError([&] { list.LoadFromFile(headed); }), "TStringsCipher yeni baslikli VTK bicimini okuyamaz.");
    EXPECT_FALSE(list.LoadFile(headed));
    EXPECT_FALSE(list.LoadFile(Path("missing.txt")));

    // With false the file is read as plain text, so its raw "VEF1" prefix shows in the text.
    TStringsCipher plain(headed, false);
    EXPECT_TRUE(plain.Text().startsWith("VEF1"));
    EXPECT_EQ(plain.LastLoadFile(), headed);

    const QString name = Path("list.txt");
    list.SetText(u"bir\niki ş"_s);
    list.SetLastLoadFile(name);
    // Save(false) only replaces a file that exists; Save(true) also creates it.
    EXPECT_FALSE(list.Save(false));  // the file does not exist yet
    EXPECT_TRUE(list.Save(true));
    // The saved form is Vigenère under key 3 over a byte-order mark and the lines joined by CRLF,
    // with a final CRLF.
    EXPECT_EQ(ReadFile(name), test::ReferenceByteCipher("vigenere", Key3(), u"\uFEFFbir\r\niki ş\r\n"_s.toUtf8(), true));
    list.SetText("  ");
    EXPECT_FALSE(list.Save(false));  // blank text does not replace a file
    list.SetText("üç");
    EXPECT_TRUE(list.Save(false));

    EventList back(name, true);
    EXPECT_EQ(back.Text(), u"üç\r\n"_s);
    // Only the two saves that succeeded fired an event; the failed saves and the refused loads
    // fired none.
    EXPECT_EQ(list.Events, QList<bool>({false, false}));
    // The constructor's load may have recorded an event, so the list is cleared before checking
    // that LoadFile adds exactly one true.
    back.Events.clear();
    EXPECT_TRUE(back.LoadFile(name));
    EXPECT_EQ(back.Events, QList<bool>({true}));
    TStringsCipher none;
    none.SetLastLoadFile("");
    // With an empty LastLoadFile, even Save(true) returns false.
    EXPECT_FALSE(none.Save(true));
}

}  // namespace
}  // namespace vt
