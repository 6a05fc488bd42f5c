// The cipher primitives: the password AES cipher, the byte ciphers, the Blowfish text cipher,
// the key provider and TUtils' cipher helpers. Known answers come from the openssl command line
// or from a second, plain computation in the test.
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/threads/synchronize.h"
#include "tests/support/opensslcli.h"
#include "vtlib/core/tests/cipher_reference.h"
#include "tests/support/tempdir.h"
#include "vtlib/core/crypto/cryptoutils.h"
#include "vtlib/core/crypto/jvcustomcipher.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/crypto/madcrypt.h"
#include "vtlib/core/crypto/utils_cipher.h"

#include <QBuffer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

#include <gtest/gtest.h>


namespace vt {

using namespace Qt::StringLiterals;
namespace {

using test::CliAes;
using test::CliBlowfishEcb;
using test::Utf16Le;

template <typename E, typename F>
QString ErrorOf(F f)
{
    try {
        f();
    } catch (const E& e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("<none>");
}

// Every test here sees the built-in keys in the in-process store.
class CipherKeyed : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        SetKeyStore({});
        SetKeySettingReader({});
        BuildBuiltInKeys();
    }
};

// --- password AES cipher -------------------------------------------------------------------

TEST(CipherAes, TextAgreesWithOpenSsl)
{
    struct Row {
        const char* name;
        QString text;
        QString password;
    };
    const Row rows[] = {
        {"ascii", "Merhaba", "parola"},
        {"turkish, one block of UTF-16", u"İğüşöç ĞÜŞÖÇ ı"_s, u"şifre"_s},
        {"exactly sixteen bytes", "abcdefgh", "p"},
        {"long", QString(300, QChar(u'x')), "a long password with blanks"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray expected = CliAes(row.password, Utf16Le(row.text), true);
        const QString cipher = EncryptText(row.text, row.password);
        EXPECT_EQ(cipher, QString::fromLatin1(expected.toBase64()));
        EXPECT_EQ(DecryptText(cipher, row.password), row.text);
        EXPECT_EQ(EncryptTextToHex(row.text, row.password), TextToHex(cipher));
        EXPECT_EQ(DecryptTextFromHex(TextToHex(cipher), row.password), row.text);
    }
}

TEST(CipherAes, EmptyTextsPasswordsAndFailures)
{
    EXPECT_EQ(EncryptText("", "p"), "");
    EXPECT_EQ(DecryptText("", "p"), "");
    EXPECT_EQ(ErrorOf<EAssertionFailed>([] { EncryptText("", ""); }), u"EAssertionFailed: Şifre Boş Olamaz"_s);
    EXPECT_EQ(ErrorOf<EAssertionFailed>([] { DecryptText("x", ""); }), u"EAssertionFailed: Şifre Boş Olamaz"_s);
    // Blanks and control characters at the ends of the plain text do not survive.
    EXPECT_EQ(DecryptText(EncryptText(" \tpadded\r\n", "p"), "p"), "padded");
    const QString cipher = EncryptText("a secret that spans blocks", "right");
    EXPECT_THROW(DecryptText(cipher, "wrong"), EOSError);
    EXPECT_THROW(DecryptText(cipher.left(cipher.size() - 4), "right"), EOSError);
    EXPECT_THROW(DecryptText("not base64!", "right"), EConvertError);
}

TEST(CipherAes, StreamsFromTheirPosition)
{
    QBuffer source, target, back;
    source.setData("HEAD" + QByteArray(100, 'z'));
    source.open(QIODevice::ReadOnly);
    source.seek(4);
    target.open(QIODevice::ReadWrite);
    target.write("T:");
    EncryptStreamAes(source, target, "pw");
    EXPECT_EQ(target.data(), "T:" + CliAes("pw", QByteArray(100, 'z'), true));

    target.seek(2);
    back.open(QIODevice::ReadWrite);
    DecryptStreamAes(target, back, "pw");
    EXPECT_EQ(back.data(), QByteArray(100, 'z'));

    QBuffer empty, untouched;
    empty.open(QIODevice::ReadOnly);
    untouched.open(QIODevice::ReadWrite);
    EncryptStreamAes(empty, untouched, "pw");
    EXPECT_EQ(untouched.size(), 0);
    EXPECT_THROW(EncryptStreamAes(empty, untouched, ""), EAssertionFailed);
}

TEST(CipherAes, HexAndBase64Forms)
{
    EXPECT_EQ(TextToHex("AB"), "4142");
    EXPECT_EQ(TextToHex(u"ğ"_s), "11F");
    EXPECT_EQ(HexToText("414"), QString("A") + QChar(4));
    EXPECT_THROW(HexToText("4G"), EConvertError);
    EXPECT_EQ(EncodeBytesBase64("\xFF\x00\x10"_ba), "/wAQ");
    EXPECT_EQ(DecodeBytesBase64("/wAQ"), "\xFF\x00\x10"_ba);
    EXPECT_THROW(DecodeBytesBase64(u"/wĞQ"_s), EConvertError);
}

// --- byte ciphers --------------------------------------------------------------------------

QByteArray Reference(const char* kind, const QByteArray& key, const QByteArray& data, bool encode)
{
    return test::ReferenceByteCipher(kind, key, data, encode);
}

TEST(CipherByte, AgreesWithThePlainComputation)
{
    const TJvVigenereCipher vigenere;
    const TJvXORCipher xorCipher;
    const TJvCaesarCipher caesar;
    struct Row {
        const char* name;
        const char* kind;
        const TJvCustomCipher* cipher;
        QByteArray key;
        QByteArray data;
    };
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const Row rows[] = {
        {"vigenere short key", "vigenere", &vigenere, "\x01\x02\x03", "\x10\x20"},
        {"vigenere wraps bytes and key", "vigenere", &vigenere, "\xF0k\x7F", all},
        {"vigenere empty key", "vigenere", &vigenere, "", all},
        {"xor", "xor", &xorCipher, "key", all},
        {"xor empty key", "xor", &xorCipher, "", all},
        {"caesar 1", "caesar", &caesar, "1", all},
        {"caesar 255", "caesar", &caesar, "255", all},
        {"caesar too big", "caesar", &caesar, "300", all},
        {"caesar zero", "caesar", &caesar, "0", all},
        {"caesar not a number", "caesar", &caesar, "abc", all},
        {"caesar empty key", "caesar", &caesar, "", all},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray encoded = row.cipher->EncodeString(row.key, row.data);
        EXPECT_EQ(encoded.toHex(), Reference(row.kind, row.key, row.data, true).toHex());
        EXPECT_EQ(row.cipher->DecodeString(row.key, encoded), row.data);
    }
    EXPECT_EQ(vigenere.EncodeString("\x01\x02\x03", "\x10\x20"), "\x11\x22");
    EXPECT_EQ(TJvCaesarCipher::Shift("300"), 13);
    EXPECT_EQ(TJvCaesarCipher::Shift("abc"), 13);
    EXPECT_EQ(TJvCaesarCipher::Shift("1"), 1);
    EXPECT_EQ(caesar.EncodeString("5", ""), "");
}

TEST_F(CipherKeyed, ByteCipherStreamFileAndProperties)
{
    const TJvVigenereCipher cipher;
    QBuffer buffer;
    buffer.setData("keep" + QByteArray("\x10\x20\x30"));
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(4);
    cipher.EncodeStream("\x01\x02", buffer);
    EXPECT_EQ(buffer.pos(), 7);
    EXPECT_EQ(buffer.data(), "keep\x11\x22\x31");
    buffer.seek(4);
    cipher.DecodeStream("\x01\x02", buffer);
    EXPECT_EQ(buffer.data(), "keep\x10\x20\x30");

    const QString file = WriteFile("f.bin", "plain bytes");
    cipher.EncodeFile("key", file);
    EXPECT_EQ(ReadFile(file), cipher.EncodeString("key", "plain bytes"));
    cipher.DecodeFile("key", file);
    EXPECT_EQ(ReadFile(file), "plain bytes");
    EXPECT_THROW(cipher.EncodeFile("key", Path("missing.bin")), EFOpenError);
    EXPECT_FALSE(QFile::exists(Path("missing.bin")));

    TJvXORCipher component;
    EXPECT_TRUE(component.IsStored());
    component.SetKey("k");
    component.SetDecoded("abc");
    EXPECT_EQ(component.Encoded(), Reference("xor", "k", "abc", true));
    EXPECT_EQ(component.Decoded(), "abc");
}

// --- Blowfish text cipher ------------------------------------------------------------------

TEST(CipherBlowfish, PaddedEcbAgreesWithOpenSsl)
{
    const QByteArray password = "0123456789abcdef";  // the command line sets 16-byte keys only
    for (int length = 1; length <= 17; ++length) {
        SCOPED_TRACE(length);
        const QByteArray plain(length, 'q');
        QByteArray data = plain;
        madCrypt::BlowfishEncryptPadded(data, password);
        const int n = 8 - length % 8;
        EXPECT_EQ(data.size(), length + n);
        EXPECT_EQ(data.toHex(), CliBlowfishEcb(password, plain + QByteArray(n, char(n)), true).toHex());
        madCrypt::BlowfishDecryptPadded(data, password);
        EXPECT_EQ(data, plain);
    }
    QByteArray empty;
    madCrypt::BlowfishEncryptPadded(empty, password);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(CipherBlowfish, CounterModeAndPartialBlocks)
{
    const QByteArray password = "0123456789abcdef";
    const quint64 iv = 0xFFFFFFFFFFFFFFFEull;  // the counter wraps after one block
    const QByteArray plain = "twenty bytes of text";
    QByteArray data = plain;
    madCrypt::BlowfishCryptBuffer(data.data(), data.size(), true, iv, password);

    QByteArray counters(16, Qt::Uninitialized);
    qToBigEndian<quint64>(iv + 1, counters.data());
    qToBigEndian<quint64>(iv + 2, counters.data() + 8);
    const QByteArray stream = CliBlowfishEcb(password, counters, true);
    QByteArray expected = plain;
    for (int i = 0; i < 16; ++i)
        expected[i] = char(expected[i] ^ stream[i]);
    EXPECT_EQ(data.toHex(), expected.toHex());
    EXPECT_EQ(data.right(4), plain.right(4));  // the trailing part stays

    madCrypt::BlowfishCryptBuffer(data.data(), data.size(), true, iv, password);  // same both ways
    EXPECT_EQ(data, plain);

    QByteArray shortText = "seven!!";
    madCrypt::BlowfishCryptBuffer(shortText.data(), shortText.size(), true, 0, password);
    EXPECT_EQ(shortText, "seven!!");
}

TEST(CipherBlowfish, BadPaddingIsLeftAsItIs)
{
    QByteArray data = "12345678";
    madCrypt::BlowfishCryptBuffer(data.data(), data.size(), true, 0, "pw");
    madCrypt::BlowfishDecryptPadded(data, "pw");
    EXPECT_EQ(data, "12345678");  // '8' is no padding byte
    QByteArray tail = "1234567\x02";
    madCrypt::BlowfishCryptBuffer(tail.data(), tail.size(), true, 0, "pw");
    madCrypt::BlowfishDecryptPadded(tail, "pw");
    EXPECT_EQ(tail, "1234567\x02");  // one 2 alone is no padding
    EXPECT_EQ(madCrypt::DecodeBase64("YWJjZ"), "");
}

TEST(CipherBlowfish, MadSifreleRoundTrip)
{
    const QString text = u"Sipariş #42 hazır"_s;
    const QString cipher = TUtils::MadSifrele(text, "0123456789abcdef");
    QByteArray padded = ToAnsi(text);
    padded += QByteArray(8 - padded.size() % 8, char(8 - padded.size() % 8));
    EXPECT_EQ(cipher.toLatin1(), CliBlowfishEcb("0123456789abcdef", padded, true).toBase64());
    EXPECT_EQ(TUtils::MadSifreCoz(cipher, "0123456789abcdef"), text);
    EXPECT_EQ(TUtils::MadSifrele("", "pw"), "");
    EXPECT_THROW(TUtils::MadSifrele("x", ""), EArgumentException);
}

// --- key provider --------------------------------------------------------------------------

TEST_F(CipherKeyed, KeysHaveTheirFormsAndLiveEnciphered)
{
    QList<QPair<QString, QString>> entries;
    QHash<QString, QString> table;
    SetKeyStore({[&](const QString& n) { return table.value(n); },
                 [&](const QString& n, const QString& v) {
                     entries.append({n, v});
                     table.insert(n, v);
                 }});
    InitKeyMaterial("fixed random value");
    BuildBuiltInKeys();
    ASSERT_EQ(entries.size(), 4);
    const QString prefix = entries[0].first.chopped(3);
    QStringList names;
    for (const auto& e : entries)
        names << e.first;
    EXPECT_EQ(names, QStringList({prefix + "001", prefix + "002", prefix + "000", prefix + "003"}));
    for (int i = 0; i < 4; ++i) {
        const int index = names[i].right(3).toInt();
        EXPECT_EQ(DecryptTextFromHex(entries[i].second, prefix + QString::asprintf("*%.3d", index)),
                  KeyByIndex(index).left(index == 3 ? 18 : -1));
        EXPECT_FALSE(entries[i].second.contains(KeyByIndex(index).left(8))) << "stored in the clear";
    }
    EXPECT_EQ(KeyByIndex(1).size(), 36);
    EXPECT_EQ(KeyByIndex(-1), KeyByIndex(1));
    EXPECT_EQ(KeyByIndex(2).size(), 36);
    EXPECT_NE(KeyByIndex(2), KeyByIndex(1));
    EXPECT_EQ(KeyByIndex(3).size(), 19);
    EXPECT_LT(KeyByIndex(3).back().unicode(), 32);
    const Rec_Sig sig = KeyMaterial();
    EXPECT_EQ(sig.A.size(), 10);
    EXPECT_EQ(KeyByIndex(0), QString::fromLatin1(CombineSig(sig)));
    EXPECT_EQ(KeyByIndex(4), "");
    EXPECT_EQ(KeyByIndex(-2), "");

    // Another process (another random value) stores under other names, with the same keys.
    const QString key3 = KeyByIndex(3);
    InitKeyMaterial("another random value");
    EXPECT_EQ(KeyByIndex(3), "");  // nothing stored under the new names yet
    BuildBuiltInKeys();
    EXPECT_NE(entries[4].first.chopped(3), prefix);
    EXPECT_EQ(KeyByIndex(3), key3);
    SetKeyStore({});
}

TEST_F(CipherKeyed, SettingsReplaceBuiltInKeys)
{
    const QString builtIn1 = KeyByIndex(1), builtIn2 = KeyByIndex(2), builtIn3 = KeyByIndex(3);
    qputenv("TAMRIX_KEY_1", "  from-the-environment ");
    SetKeySettingReader([](const QString& name) {
        return name == "Key1" || name == "Key2" || name == "Key3" ? QStringLiteral("from-") + name : QString();
    });
    BuildBuiltInKeys();
    EXPECT_EQ(KeyByIndex(1), "from-the-environment");  // the environment comes first
    EXPECT_EQ(KeyByIndex(2), "from-Key2");
    EXPECT_EQ(KeyByIndex(3), QStringLiteral("from-Key3") + builtIn3.back());

    qunsetenv("TAMRIX_KEY_1");
    SetKeySettingReader({});
    BuildBuiltInKeys();
    EXPECT_EQ(KeyByIndex(1), builtIn1);
    EXPECT_EQ(KeyByIndex(2), builtIn2);
    EXPECT_EQ(KeyByIndex(3), builtIn3);
}

TEST(CipherKeys, MissingEntryGivesEmptyKey)
{
    SetKeyStore({[](const QString&) { return QString(); }, [](const QString&, const QString&) {}});
    for (int index = -1; index <= 3; ++index)
        EXPECT_EQ(KeyByIndex(index), "") << index;
    SetKeyStore({});
    BuildBuiltInKeys();
}

// --- TUtils cipher helpers -----------------------------------------------------------------

TEST_F(CipherKeyed, AesAndJsonHelpers)
{
    EXPECT_EQ(TUtils::AES128_Encrypt("value", "pw"), EncryptText("value", "pw"));
    EXPECT_EQ(TUtils::AES128_Decrypt(TUtils::AES128_Encrypt("value", "pw"), "pw"), "value");
    EXPECT_EQ(TUtils::AES128_Decrypt(TUtils::AES128_Encrypt("value", "pw"), "other"), "");
    EXPECT_EQ(TUtils::AES128_Decrypt("value", ""), "");
    EXPECT_THROW(TUtils::AES128_Encrypt("value", ""), EAssertionFailed);

    const QString json = u"{ \"a\": 1, \"b\": \"ş/\" }"_s;
    const QString wrapped = TUtils::Json_Encrypt(json, "", "d");
    EXPECT_EQ(wrapped, "{\"d\":\"" + EncryptText(json, KeyByIndex(1)) + "\"}");
    EXPECT_EQ(TUtils::Json_Decrypt(wrapped, "", "d"), "{\"a\":1,\"b\":\"\\u015f\\/\"}");
    EXPECT_EQ(TUtils::Json_Decrypt(TUtils::Json_Encrypt(json, "own", "x"), "own", "x"),
              "{\"a\":1,\"b\":\"\\u015f\\/\"}");
    EXPECT_EQ(TUtils::Json_Decrypt(wrapped, "wrong key", "d"), "");
    EXPECT_EQ(TUtils::Json_Decrypt(wrapped, "", "missing"), "");
    EXPECT_EQ(TUtils::Json_Decrypt("not json", "", "d"), "");
    EXPECT_EQ(TUtils::Json_Decrypt(TUtils::Json_Encrypt("not json", "", "d"), "", "d"), "");
}

TEST_F(CipherKeyed, StrCipher1AndStreamCipher)
{
    const QByteArray key3 = ToAnsi(KeyByIndex(3));
    const QString text = u"Satır|^13||^10|ikinci ğ"_s;
    const QString b64 = TUtils::StrCipher1(text, true, true);
    EXPECT_EQ(b64.toLatin1(), Reference("vigenere", key3, ToAnsi(text), true).toBase64());
    const QString plain = u"Satır\r\nikinci ğ"_s;
    EXPECT_EQ(TUtils::StrCipher1(b64, false, true), plain);
    // Base64 broken over lines still reads.
    EXPECT_EQ(TUtils::StrCipher1(b64.left(10) + "\r\n" + b64.mid(10), false, true), plain);
    EXPECT_EQ(TUtils::StrCipher1("@@@", false, true), "");

    // The ANSI form carries every cipher byte back, the code page's holes included.
    QString allBytes;
    for (int i = 1; i < 256; ++i)
        if (FromAnsi(QByteArray(1, char(i))) != QChar(0xFFFD))
            allBytes += FromAnsi(QByteArray(1, char(i)));
    const QString ansi = TUtils::StrCipher1(allBytes, true, false);
    EXPECT_EQ(TUtils::StrCipher1(ansi, false, false), allBytes);

    QBuffer buffer;
    buffer.setData("stream content");
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(6);
    TUtils::StreamCipher(buffer, true);
    EXPECT_EQ(buffer.pos(), 14);
    EXPECT_EQ(buffer.data(), Reference("vigenere", key3, "stream content", true));
    TUtils::StreamCipher(buffer, false);
    EXPECT_EQ(buffer.data(), "stream content");
}

TEST(CipherUtils, EncodeBase64OfAStreamBreaksLines)
{
    QBuffer buffer;
    buffer.setData(QByteArray(120, 'm'));
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(50);
    const QString text = TUtils::EncodeBase64(buffer);
    const QString flat = QString::fromLatin1(QByteArray(120, 'm').toBase64());
    EXPECT_EQ(text, flat.left(76) + "\r\n" + flat.mid(76, 76) + "\r\n" + flat.mid(152));
}

// --- line messages -------------------------------------------------------------------------

// A loopback server that answers each enciphered line with AReply enciphered, or not at all.
class LineServer {
public:
    explicit LineServer(QString AReply) : FReply(std::move(AReply))
    {
        QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = FServer.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                FReceived += s->readAll();
                if (!FReceived.endsWith("\r\n"))
                    return;
                if (!FReply.isNull())
                    s->write(TUtils::MadSifrele(FReply, KeyByIndex(0)).toLatin1() + "\r\n");
            });
        });
        EXPECT_TRUE(FServer.listen(QHostAddress::LocalHost));
    }
    quint16 Port() const { return FServer.serverPort(); }
    QString Request() const { return TUtils::MadSifreCoz(QString::fromLatin1(FReceived.trimmed()), KeyByIndex(0)); }
    QByteArray Raw() const { return FReceived; }

private:
    QTcpServer FServer;
    QString FReply;
    QByteArray FReceived;
};

TEST_F(CipherKeyed, SocketMsgSendsAndDeciphersTheReply)
{
    LineServer server(u"tamam^Mikinci satır  "_s);
    EXPECT_EQ(TUtils::SocketMsg(u"durum?"_s, 3, "127.0.0.1", server.Port()), u"tamam\r\nikinci satır"_s);
    EXPECT_EQ(server.Request(), u"durum?"_s);
    EXPECT_TRUE(server.Raw().endsWith("\r\n"));
}

TEST_F(CipherKeyed, SocketMsgWithoutWaitOnlySends)
{
    LineServer server(QString{});
    EXPECT_EQ(TUtils::SocketMsg("fire and forget", 0, "127.0.0.1", server.Port()), "");
    // The line was handed over before the socket closed.
    EXPECT_TRUE(WaitPumping([&] { return server.Raw().endsWith("\r\n"); }, 5000));
    EXPECT_EQ(server.Request(), "fire and forget");
}

TEST_F(CipherKeyed, SocketMsgToNobodyIsEmpty)
{
    quint16 port;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    EXPECT_EQ(TUtils::SocketMsg("anyone?", 1, "127.0.0.1", port), "");
}

}  // namespace
}  // namespace vt
