// Mail messages of our own making, read back by the tests' own MIME reader and by Python's email
// package, and sent over SMTP to the loopback server, plain and through STARTTLS.
#include "platform/http/mailmessage.h"
#include "platform/http/smtpclient.h"

#include "tests/support/mimeparse.h"
#include "tests/support/python.h"
#include "tests/support/smtpserver.h"
#include "tests/support/tempdir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace vt::http {
namespace {

using namespace Qt::StringLiterals;
using test::ParseMime;
using test::TMimeEntity;

// The longest line of a message, without its line end.
qsizetype LongestLine(const QByteArray& AText)
{
    qsizetype longest = 0;
    for (const QByteArray& line : AText.split('\n'))
        longest = qMax(longest, line.endsWith('\r') ? line.size() - 1 : line.size());
    return longest;
}

TEST(MailAddress, ParsesTheFormsOfAList)
{
    struct Row {
        const char* name;
        QString text;
        QList<std::pair<QString, QString>> expected;  // name, address
    };
    const Row rows[] = {
        {"bare", u"ali@example.com"_s, {{u""_s, u"ali@example.com"_s}}},
        {"angled", u"<ali@example.com>"_s, {{u""_s, u"ali@example.com"_s}}},
        {"named", u"Ali Veli <ali@example.com>"_s, {{u"Ali Veli"_s, u"ali@example.com"_s}}},
        {"namedNoBlank", u"Şirket<info@example.com>"_s, {{u"Şirket"_s, u"info@example.com"_s}}},
        {"quotedComma", u"\"Veli, Ali\" <a@example.com>, b@example.com"_s,
         {{u"Veli, Ali"_s, u"a@example.com"_s}, {u""_s, u"b@example.com"_s}}},
        {"semicolons", u" a@example.com ; ; b@example.com;"_s,
         {{u""_s, u"a@example.com"_s}, {u""_s, u"b@example.com"_s}}},
        {"empty", u"  "_s, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QList<TMailAddress> list = ParseMailAddressList(row.text);
        ASSERT_EQ(list.size(), row.expected.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].Name, row.expected[i].first);
            EXPECT_EQ(list[i].Address, row.expected[i].second);
            EXPECT_TRUE(list[i].IsValid());
        }
    }
}

TEST(MailAddress, RefusesAddressesThatCouldBreakACommand)
{
    for (const QString& address : {u"a b@example.com"_s, u"a@example.com>\r\nRCPT TO:<x@y.z"_s,
                                   u"noat"_s, u"@example.com"_s, u"a@"_s, u"a@b@c"_s, u"a@b\nc"_s,
                                   u"a@b;c"_s, u""_s}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_FALSE((TMailAddress{QString(), address}.IsValid()));
    }
}

TEST(MailMessage, WritesTheTreeHeadersAndBodies)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"Fatura Ağustos.pdf"_s);
    const QByteArray pdfBytes = QByteArray("%PDF-1.4\n") + QByteArray(300, '\0') + "\xff\xfe=_x\r\n.";
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdfBytes);
    }
    const QString data = dir.filePath(u"liste.xyz"_s);
    {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a;b\r\n");
    }

    TMailMessage m;
    m.From = {u"Çağrı Şirketi"_s, u"info@example.com"_s};
    m.ReplyTo = {{QString(), u"info@example.com"_s}};
    m.To = ParseMailAddressList(u"Ali <ali@example.org>, \"Veli, B.\" <veli@example.org>"_s);
    m.Bcc = {{QString(), u"arsiv@example.org"_s}};
    m.Subject = u"Sipariş onayı – Ağustos ayı faturanız ektedir, lütfen kontrol ediniz"_s;
    m.Date = QDateTime(QDate(2026, 2, 7), QTime(14, 5, 9), QTimeZone(3 * 3600));
    const QString text = u"Sayın müşterimiz,\r\n.\r\nsatır sonunda boşluk \r\n"_s + QString(200, u'x')
                         + u"\nyalnız LF ve = işareti"_s;
    const QString html = u"<html><body>Merhaba <b>dünya</b></body></html>"_s;
    TMimePart alternative = TMimePart::Multipart("alternative");
    alternative.Parts << TMimePart::Text("text/plain", text) << TMimePart::Text("text/html", html);
    TMimePart related = TMimePart::Multipart("related");
    related.Params = {{"type", "multipart/alternative"}};
    related.Parts << alternative;
    m.Body = TMimePart::Multipart("mixed");
    m.Body.Parts << related;
    for (const QString& file : {pdf, data}) {
        TMimePart a;
        QString error;
        ASSERT_TRUE(TMimePart::Attachment(file, &a, &error)) << error.toStdString();
        m.Body.Parts << a;
    }

    const QByteArray bytes = m.ToBytes();
    EXPECT_EQ(bytes, m.ToBytes()) << "one message, one form";
    EXPECT_LE(LongestLine(bytes), 78);
    EXPECT_FALSE(bytes.contains("arsiv@")) << "Bcc stays in the envelope";
    EXPECT_EQ(m.Recipients(), (QList<QString>{u"ali@example.org"_s, u"veli@example.org"_s, u"arsiv@example.org"_s}));
    EXPECT_TRUE(m.AddressesValid());

    const TMimeEntity e = ParseMime(bytes);
    EXPECT_FALSE(e.malformed);
    EXPECT_EQ(e.header("MIME-Version"), "1.0");
    EXPECT_EQ(e.header("Date"), "Sat, 07 Feb 2026 14:05:09 +0300");
    EXPECT_TRUE(e.header("Message-ID").startsWith('<'));
    EXPECT_TRUE(e.header("Message-ID").endsWith("@example.com>"));
    EXPECT_EQ(test::DecodeWords(e.header("From")), u"Çağrı Şirketi <info@example.com>"_s);
    EXPECT_EQ(e.header("Reply-To"), "info@example.com");
    EXPECT_EQ(e.header("To"), "Ali <ali@example.org>, \"Veli, B.\" <veli@example.org>");
    EXPECT_EQ(test::DecodeWords(e.header("Subject")), m.Subject);
    EXPECT_EQ(e.headerCount("Bcc"), 0);

    EXPECT_EQ(e.mediaType, "multipart/mixed");
    ASSERT_EQ(e.parts.size(), 3);
    const TMimeEntity& rel = e.parts[0];
    EXPECT_TRUE(rel.header("Content-Type").startsWith("multipart/related; type=\"multipart/alternative\";"));
    ASSERT_EQ(rel.parts.size(), 1);
    const TMimeEntity& alt = rel.parts[0];
    EXPECT_EQ(alt.mediaType, "multipart/alternative");
    ASSERT_EQ(alt.parts.size(), 2);
    EXPECT_EQ(alt.parts[0].header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(alt.parts[0].body, text.toUtf8());
    EXPECT_EQ(alt.parts[1].header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(alt.parts[1].body, html.toUtf8());

    const TMimeEntity& att = e.parts[1];
    EXPECT_EQ(att.mediaType, "application/pdf");
    EXPECT_EQ(att.body, pdfBytes);
    EXPECT_EQ(att.dispositionParam("filename"), u"Fatura Ağustos.pdf"_s);
    EXPECT_EQ(test::DecodeWords(att.param("name")), u"Fatura Ağustos.pdf"_s);
    EXPECT_TRUE(att.header("Content-Disposition").startsWith("attachment;"));
    EXPECT_EQ(e.parts[2].mediaType, "application/octet-stream");
    EXPECT_EQ(e.parts[2].dispositionParam("filename"), u"liste.xyz"_s);
    EXPECT_EQ(e.parts[2].body, "a;b\r\n");

    TMimePart missing;
    QString error;
    EXPECT_FALSE(TMimePart::Attachment(dir.filePath(u"yok.pdf"_s), &missing, &error));
    EXPECT_TRUE(error.contains(u"yok.pdf"_s));
}

TEST(MailMessage, HeaderTextsNeverStartALineOfTheirOwn)
{
    TMailMessage m;
    m.From = {u"Ad\r\nBcc: x@example.org"_s, u"a@example.com"_s};
    m.To = {{u"\"tırnak\" \\ ters"_s, u"b@example.com"_s}, {u"Ali (muhasebe)"_s, u"c@example.com"_s}};
    m.Subject = u"Konu\r\nBcc: kurban@example.org"_s;
    m.Body = TMimePart::Text("text/plain", u"x"_s);
    const TMimeEntity e = ParseMime(m.ToBytes());
    EXPECT_EQ(e.headerCount("Bcc"), 0);
    EXPECT_EQ(test::DecodeWords(e.header("Subject")), m.Subject);
    EXPECT_EQ(test::DecodeWords(e.header("From")), u"Ad\r\nBcc: x@example.org <a@example.com>"_s);
    EXPECT_EQ(test::DecodeWords(e.header("To")),
              u"\"tırnak\" \\ ters <b@example.com>, \"Ali (muhasebe)\" <c@example.com>"_s);
    EXPECT_EQ(e.header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(e.body, "x");
}

// What Python's email package reads from a message's head: the subject, and the mailboxes with
// their names decoded by its header decoder (its newer parser keeps a blank between two encoded
// words of a display name, which RFC 2047 drops), from the fields unfolded as RFC 5322 unfolds.
const char* const ReadHead = R"PY(
import email, json, re, sys
from email import policy
from email.header import decode_header, make_header
from email.utils import getaddresses
data = sys.stdin.buffer.read()
out = {"Subject": str(email.message_from_bytes(data, policy=policy.default)["Subject"])}
raw = email.message_from_bytes(data)
for name in ("From", "To"):
    field = re.sub(r"\r?\n(?=[ \t])", "", raw[name])
    out[name] = [[str(make_header(decode_header(n))), a] for n, a in getaddresses([field])]
print(json.dumps(out))
)PY";

TEST(MailMessage, LongHeaderLinesAreFoldedAndReadBackAsWritten)
{
    QString words;  // ASCII words, 1,200 characters
    for (int i = 1; words.size() < 1200; ++i)
        words += u"Siparis %1 onaylandi; "_s.arg(i);
    words.chop(1);
    QString blanks;  // runs of blanks and tabs, kept as they are
    for (int i = 0; i < 30; ++i)
        blanks += u"a  b\t\tc \t "_s;
    struct Row {
        const char* Name;
        QString Subject;
        QString FromName;
        QString ToName;
        bool Short;  // every line within 78 characters
    };
    const Row rows[] = {
        {"LongAsciiSubject", words, u"Ali"_s, u"Veli"_s, true},
        {"RunWithoutBlanks", QString(1200, u'x'), u"Ali"_s, u"Veli"_s, true},
        {"RunLongerThanALineButWithinTheLimit", u"Konu "_s + QString(80, u'y') + u" son"_s, u"Ali"_s, u"Veli"_s, false},
        {"BlanksAndTabs", blanks, u"Ali"_s, u"Veli"_s, true},
        {"NotAscii", QString(300, u'ş'), u"Ali"_s, u"Veli"_s, true},
        {"LongDisplayNames", u"Konu"_s, words, u"Muhasebe, "_s + words.left(300), true},
        {"DisplayNameWithoutBlanks", u"Konu"_s, QString(1100, u'n'), u"Veli"_s, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TMailMessage m;
        m.From = {row.FromName, u"info@example.com"_s};
        m.To = {{row.ToName, u"to@example.org"_s}, {u"Ayşe"_s, u"ayse@example.org"_s}};
        m.Subject = row.Subject;
        m.Body = TMimePart::Text("text/plain", u"x"_s);
        const QByteArray bytes = m.ToBytes();
        const QByteArray head = bytes.left(bytes.indexOf("\r\n\r\n") + 2);
        EXPECT_LE(LongestLine(head), row.Short ? 78 : 998) << head.toStdString();
        for (const QByteArray& line : head.split('\n'))
            EXPECT_FALSE(line.trimmed().isEmpty() && !line.isEmpty() && line != "\r") << "a line of blanks alone";

        VT_RUN_PYTHON(read, QString::fromLatin1(ReadHead), {}, bytes);
        const QJsonObject got = QJsonDocument::fromJson(read.Output).object();
        EXPECT_EQ(got["Subject"].toString(), row.Subject);
        const auto json = [](const QJsonArray& AArray) { return QJsonDocument(AArray).toJson(QJsonDocument::Compact).toStdString(); };
        QJsonArray from;  // braces around one array would copy it
        from.append(QJsonArray{row.FromName, u"info@example.com"_s});
        EXPECT_EQ(json(got["From"].toArray()), json(from));
        EXPECT_EQ(json(got["To"].toArray()),
                  json({QJsonArray{row.ToName, u"to@example.org"_s}, QJsonArray{u"Ayşe"_s, u"ayse@example.org"_s}}));
    }
}

TEST(QuotedPrintable, KeepsEveryByteAndShortLines)
{
    const QByteArray rows[] = {
        "",
        "plain",
        "trailing blank \r\nand tab\t",
        QByteArray(500, 'a'),
        QByteArray(100, '=') + "\r\n" + QByteArray(80, ' ') + "x",
        "lone\nLF and lone\rCR\r\n\r\n",
        "\xc3\xa7\xc4\x9f\xc3\xbc \x00 \xff",
        ".\r\n..\r\nFrom here\r\n",
    };
    for (const QByteArray& row : rows) {
        SCOPED_TRACE(row.toStdString());
        const QByteArray encoded = QuotedPrintableEncode(row);
        EXPECT_LE(LongestLine(encoded), 76);
        for (char c : encoded)
            EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f));
        TMimeEntity e = ParseMime("Content-Transfer-Encoding: quoted-printable\r\n\r\n" + encoded);
        EXPECT_EQ(e.body, row);
    }
}

TEST(HeaderText, EncodesOnlyWhatIsNotPlain)
{
    EXPECT_EQ(EncodeHeaderText(u"Plain subject"_s), "Plain subject");
    // Text that reads like an encoded word is encoded itself, so that it arrives as written.
    EXPECT_TRUE(EncodeHeaderText(u"=?utf-8?B?eA==?="_s).startsWith("=?utf-8?B?"));
    const QString emoji = QString(30, u'ş') + u"😀😀😀"_s + QString(30, u'ğ');
    const QByteArray words = EncodeHeaderText(emoji);
    EXPECT_LE(LongestLine(words), 75);
    EXPECT_EQ(test::DecodeWords(words), emoji);
}

class SmtpClientTest : public test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(Server.isListening()) << Server.errorString().toStdString();
        Message.From = {u"Gönderen"_s, u"from@example.com"_s};
        Message.To = ParseMailAddressList(u"to1@example.org; to2@example.org"_s);
        Message.Cc = {{QString(), u"cc@example.org"_s}};
        Message.Subject = u"Deneme"_s;
        Message.Date = QDateTime(QDate(2026, 2, 7), QTime(9, 0), QTimeZone(0));
        Message.Body = TMimePart::Text("text/plain", u"Birinci satır\r\n.\r\n..iki nokta\r\nson"_s);
    }

    TSmtpSettings Settings() const
    {
        TSmtpSettings s;
        s.Host = u"127.0.0.1"_s;
        s.Port = Server.port();
        s.CaFile = Server.caFile();
        s.ReadTimeoutMs = 1000;
        return s;
    }

    test::TLoopbackSmtpServer Server;
    TMailMessage Message;
};

TEST_F(SmtpClientTest, SendsPlainWithoutTlsOrLogin)
{
    const TSmtpResult r = TSmtpClient(Settings()).Send(Message);
    ASSERT_TRUE(r.Ok) << r.ErrorText.toStdString();
    const QList<test::TSmtpMessage> got = Server.messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_FALSE(got[0].tls);
    EXPECT_TRUE(got[0].authMechanism.isEmpty());
    EXPECT_FALSE(Server.commands().contains("STARTTLS")) << "offered, but not asked for";
    EXPECT_EQ(got[0].mailFrom, "from@example.com");
    EXPECT_EQ(got[0].rcptTo, (QList<QByteArray>{"to1@example.org", "to2@example.org", "cc@example.org"}));
    EXPECT_EQ(got[0].data, Message.ToBytes());
}

TEST_F(SmtpClientTest, SendsThroughStartTlsWithLogin)
{
    Server.setRequireTls(true);
    Server.setCredentials("kullanici", "gizli:şifre");
    TSmtpSettings s = Settings();
    s.StartTls = true;
    s.UserName = u"kullanici"_s;
    s.Password = u"gizli:şifre"_s;
    const TSmtpResult r = TSmtpClient(s).Send(Message);
    ASSERT_TRUE(r.Ok) << r.ErrorText.toStdString();
    const QList<test::TSmtpMessage> got = Server.messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].tls);
    EXPECT_EQ(got[0].authUser, "kullanici");
    EXPECT_EQ(got[0].authPassword, u"gizli:şifre"_s.toUtf8());
    EXPECT_EQ(got[0].data, Message.ToBytes());
}

TEST_F(SmtpClientTest, FailuresEndTheSendWithAReason)
{
    struct Row {
        const char* name;
        std::function<void(test::TLoopbackSmtpServer&, TSmtpSettings&)> setUp;
    };
    const Row rows[] = {
        {"refused", [](auto& srv, auto&) { srv.setRefuse(true); }},
        {"startTlsNotOffered", [](auto& srv, auto& s) { srv.setStartTls(false); s.StartTls = true; }},
        {"untrustedCertificate", [](auto&, auto& s) { s.StartTls = true; s.CaFile.clear(); }},
        {"wrongPassword",
         [](auto& srv, auto& s) {
             srv.setCredentials("u", "right");
             s.StartTls = true;
             s.UserName = u"u"_s;
             s.Password = u"wrong"_s;
         }},
        {"recipientRefused", [](auto& srv, auto&) { srv.setFailCommand("RCPT", "550 5.1.1 No such user"); }},
        {"messageRefused", [](auto& srv, auto&) { srv.setFailCommand(".", "554 5.7.1 Spam"); }},
        {"stallsAtGreeting", [](auto& srv, auto&) { srv.setStall(""); }},
        {"stallsAtData", [](auto& srv, auto&) { srv.setStall("DATA"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Server.clearBehaviours();
        Server.setStartTls(true);
        Server.clearLog();
        TSmtpSettings s = Settings();
        row.setUp(Server, s);
        const TSmtpResult r = TSmtpClient(s).Send(Message);
        EXPECT_FALSE(r.Ok);
        EXPECT_FALSE(r.ErrorText.isEmpty());
        EXPECT_FALSE(r.ErrorText.contains(u"wrong"_s));
        EXPECT_TRUE(Server.messages().isEmpty());
    }
}

TEST_F(SmtpClientTest, RefusesBadAddressesWithoutConnecting)
{
    TMailMessage noSender = Message;
    noSender.From = {};
    EXPECT_FALSE(noSender.AddressesValid());
    EXPECT_FALSE(TSmtpClient(Settings()).Send(noSender).Ok);

    Message.To << TMailAddress{QString(), u"x@example.org>\r\nRCPT TO:<y@example.org"_s};
    TSmtpResult r = TSmtpClient(Settings()).Send(Message);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.ErrorText.startsWith(u"Invalid mail address"_s));

    Message.To.clear();
    Message.Cc.clear();
    r = TSmtpClient(Settings()).Send(Message);
    EXPECT_FALSE(r.Ok);

    TSmtpSettings s = Settings();
    s.Host = u"127.0.0.1/evil"_s;
    Message.To = {{QString(), u"a@example.org"_s}};
    r = TSmtpClient(s).Send(Message);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(Server.connectionCount(), 0);
}

}  // namespace
}  // namespace vt::http
