// The mail family: templates filled from data sets, and mails sent to the loopback SMTP server,
// read back with the tests' own MIME reader.
#include "vtlib/genel/tests/genelfixture.h"

#include "vtlib/core/net/utils_web.h"

#include "platform/db/memtable.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "tests/support/mimeparse.h"
#include "tests/support/smtpserver.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

// Fixture with two one-record memory tables: Cari with ADI = Demo and BORC = 100, and Fatura with
// NO = F-1.
class SablonTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        Cari.FieldDefs().Add(u"ADI"_s, db::ftString, 60);
        Cari.FieldDefs().Add(u"BORC"_s, db::ftString, 20);
        Cari.CreateDataSet();
        Cari.AppendRecord({"Demo", "100"});
        Fatura.FieldDefs().Add(u"NO"_s, db::ftString, 20);
        Fatura.CreateDataSet();
        Fatura.AppendRecord({"F-1"});
    }

    QString Doldur(const QString& AText, bool AHataVer = false, QChar AOpen = u'[', QChar AClose = u']')
    {
        // The names are given as "cari" and "FATURA", yet templates write CARI, Cari and fatura,
        // so the rows show that table names match regardless of case.
        return Genel->MakeMailSMSSablon(AText, {u"cari"_s, u"FATURA"_s}, {&Cari, &Fatura}, AHataVer, AOpen, AClose);
    }

    db::TMemTable Cari;
    db::TMemTable Fatura;
};

TEST_F(SablonTest, FillsPlaceholdersFromTheDataSets)
{
    // Without AHataVer, an unknown table or field becomes empty text, and an unclosed bracket is
    // dropped while its contents stay.
    const struct {
        QString text;
        QString expected;
    } rows[] = {
        {u"Sayın [CARI.ADI]"_s, u"Sayın Demo"_s},
        {u"[Cari.ADI] [fatura.NO] [CARI.ADI]: [CARI.BORC] TL"_s, u"Demo F-1 Demo: 100 TL"_s},
        {u"[X.Y"_s, u"X.Y"_s},
        {u"a [YOK.ADI] b [YOK.ADI]"_s, u"a  b "_s},
        {u"[CARI.YOK]!"_s, u"!"_s},
        {u"[ADI] ]"_s, u" ]"_s},  // no data set has the empty name
        {u"[[CARI.ADI]"_s, u""_s},  // "[CARI.ADI" names no data set
        {u""_s, u""_s},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Doldur(row.text), row.expected) << row.text.toStdString();
    // With braces as delimiters, bracketed text is left as it is.
    EXPECT_EQ(Genel->MakeMailSMSSablon(u"{CARI.ADI} [CARI.ADI]"_s, {u"CARI"_s}, {&Cari}, false, u'{', u'}'),
              u"Demo [CARI.ADI]"_s);
    // With an empty data set name, "<.ADI>" reaches the one data set even with errors turned on.
    EXPECT_EQ(Genel->MakeMailSMSSablon(u"<.ADI>"_s, {u""_s}, {&Cari}, true, u'<', u'>'), u"Demo"_s);
}

TEST_F(SablonTest, AValueIsNeverFilledAgain)
{
    // A value that holds the opening character, or its own placeholder, comes out as it is.
    for (const QString& value : {u"[CARI.ADI]"_s, u"[["_s, u"[FATURA.NO] ve ["_s, u"[CARI.ADI][CARI.ADI]"_s}) {
        SCOPED_TRACE(value.toStdString());
        // Each value is posted into ADI before filling, so the output shows the value inserted
        // verbatim, even when it looks like another placeholder.
        Cari.Edit();
        Cari.FieldByName(u"ADI"_s)->SetAsString(value);
        Cari.Post();
        EXPECT_EQ(Doldur(u"<[CARI.ADI]> <[CARI.ADI]> [FATURA.NO]"_s),
                  u"<"_s + value + u"> <"_s + value + u"> F-1"_s);
    }
}

TEST_F(SablonTest, UnknownNamesRaiseWhenAsked)
{
    try {
        Doldur(u"[YOK.ADI]"_s, true);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // The message has a fixed prefix, CR LF, then the unknown name. The first case reports the
        // table YOK.
        EXPECT_EQ(e.Message(), u"Tanımlanamayan Tablo Adı : \r\nYOK"_s);
    }
    try {
        Doldur(u"[CARI.ADI] [CARI.SOYADI]"_s, true);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // With a known table, the unknown field SOYADI is reported. Filling stops with this error
        // even though [CARI.ADI] before it was valid.
        EXPECT_EQ(e.Message(), u"Tanımlanamayan Alan Adı : \r\nSOYADI"_s);
    }
}

// Fixture that points the mail code at the loopback SMTP server. SetUp swaps in its CA file and a
// short read timeout, and TearDown restores the saved settings.
class MailTest : public test::GenelTest {
protected:
    void SetUp() override
    {
        GenelTest::SetUp();
        // Every test here needs the server, so a server that failed to bind stops the test at
        // once.
        ASSERT_TRUE(Smtp.isListening());
        FOld = WebHttpSettings();
        TWebHttpSettings s = FOld;
        s.CaFile = Smtp.caFile();
        // A one-second read timeout keeps the stalled-server case from waiting long.
        s.ReadTimeoutMs = 1000;
        SetWebHttpSettings(s);
    }
    void TearDown() override
    {
        SetWebHttpSettings(FOld);
        GenelTest::TearDown();
    }

    QString Gonder(const QString& AMesaj, bool ASSL, const TStringList* AEkler = nullptr,
                   const QString& AGoruntuAdi = u"Çağrı Yazılım"_s)
    {
        // The recipient text mixes a semicolon list with a display-name form. An empty return
        // means the send succeeded.
        return Genel->OtmMailGonder(u"127.0.0.1"_s, AGoruntuAdi, u"info@example.com"_s, u"kullanici"_s,
                                    u"gizli"_s, u"ali@example.org; Veli <veli@example.org>"_s,
                                    u"Sipariş onayı"_s, AMesaj, Smtp.port(), ASSL, AEkler);
    }

    test::TLoopbackSmtpServer Smtp;

private:
    TWebHttpSettings FOld;
};

TEST_F(MailTest, SendsThePlainTreeWithAttachmentsInOrder)
{
    TStringList ekler;
    // The explicit length keeps the NUL and 0xFF bytes, so the check shows binary attachments
    // arrive byte for byte.
    ekler.Add(WriteFile(u"fatura.pdf"_s, QByteArray("%PDF-1.4\0\xff", 10)));
    ekler.Add(WriteFile(u"Ağustos listesi.csv"_s, "a;b\r\n1;2\r\n"));
    // A line holding only a dot would end SMTP DATA if sent as is, so an identical body proves it
    // was carried through.
    const QString mesaj = u"Sayın müşterimiz,\r\nsiparişiniz alındı.\r\n.\r\nSaygılarımızla"_s;
    ASSERT_EQ(Gonder(mesaj, false, &ekler), u""_s);

    const QList<test::TSmtpMessage> got = Smtp.messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_FALSE(got[0].tls);
    EXPECT_TRUE(got[0].authMechanism.isEmpty()) << "no login without SSL";
    EXPECT_EQ(got[0].mailFrom, "info@example.com");
    // The envelope recipients are the bare addresses taken from both forms in the To text.
    EXPECT_EQ(got[0].rcptTo, (QList<QByteArray>{"ali@example.org", "veli@example.org"}));

    const test::TMimeEntity m = test::ParseMime(got[0].data);
    EXPECT_FALSE(m.malformed);
    // The non-ASCII display name travels as MIME encoded words and decodes back to the original.
    EXPECT_EQ(test::DecodeWords(m.header("From")), u"Çağrı Yazılım <info@example.com>"_s);
    EXPECT_EQ(m.header("Reply-To"), "info@example.com");
    EXPECT_EQ(m.header("To"), "ali@example.org, Veli <veli@example.org>");
    EXPECT_EQ(test::DecodeWords(m.header("Subject")), u"Sipariş onayı"_s);
    EXPECT_EQ(m.headerCount("Disposition-Notification-To"), 0);
    EXPECT_EQ(m.mediaType, "multipart/mixed");
    // Three parts: the body tree, then the two attachments in the order they were added.
    ASSERT_EQ(m.parts.size(), 3);
    // The nesting is mixed, then related, then alternative, then text/plain, even for a plain
    // message with no inline parts.
    EXPECT_TRUE(m.parts[0].header("Content-Type").startsWith("multipart/related; type=\"multipart/alternative\";"));
    ASSERT_EQ(m.parts[0].parts.size(), 1);
    const test::TMimeEntity& alternative = m.parts[0].parts[0];
    EXPECT_EQ(alternative.mediaType, "multipart/alternative");
    ASSERT_EQ(alternative.parts.size(), 1);
    EXPECT_EQ(alternative.parts[0].header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(alternative.parts[0].body, mesaj.toUtf8());
    EXPECT_EQ(m.parts[1].dispositionParam("filename"), u"fatura.pdf"_s);
    EXPECT_EQ(m.parts[1].body, QByteArray("%PDF-1.4\0\xff", 10));
    EXPECT_EQ(m.parts[2].dispositionParam("filename"), u"Ağustos listesi.csv"_s);
    EXPECT_EQ(m.parts[2].body, "a;b\r\n1;2\r\n");
}

TEST_F(MailTest, SendsHtmlOverStartTlsWithLogin)
{
    Smtp.setRequireTls(true);
    Smtp.setCredentials("kullanici", "gizli");
    const QString html = u"<HTML><body>Merhaba <b>Ayşe</b></body></HTML>"_s;
    // SSL true means STARTTLS with login. The blank display name checks the From fallback.
    ASSERT_EQ(Gonder(html, true, nullptr, u"  "_s), u""_s);
    const QList<test::TSmtpMessage> got = Smtp.messages();
    ASSERT_EQ(got.size(), 1);
    EXPECT_TRUE(got[0].tls);
    EXPECT_EQ(got[0].authUser, "kullanici");
    EXPECT_EQ(got[0].authPassword, "gizli");
    const test::TMimeEntity m = test::ParseMime(got[0].data);
    EXPECT_EQ(m.header("From"), "info@example.com") << "a blank name gives the bare address";
    ASSERT_EQ(m.parts.size(), 1);
    // value(0) gives an empty entity when the part is missing, so the assert below fails instead
    // of indexing out of range.
    const test::TMimeEntity& alternative = m.parts[0].parts.value(0);
    ASSERT_EQ(alternative.parts.size(), 2);
    EXPECT_EQ(alternative.parts[0].mediaType, "text/plain");
    // For an HTML message, the plain alternative holds this fixed text, not a rendering of the
    // HTML.
    EXPECT_EQ(alternative.parts[0].body, "HTML MESSAGE");
    EXPECT_EQ(alternative.parts[1].header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(alternative.parts[1].body, html.toUtf8());
}

TEST_F(MailTest, FailuresComeBackAsTheErrorText)
{
    // "Hata : " with the day and minute, then the reason.
    const QRegularExpression form(u"^Hata : \\d\\d\\.\\d\\d\\.\\d{4}:\\d\\d:\\d\\d .+"_s,
                                  QRegularExpression::DotMatchesEverythingOption);
    struct Row {
        const char* name;
        std::function<void(test::TLoopbackSmtpServer&)> setUp;
        bool ssl;
    };
    const Row rows[] = {
        {"refused", [](auto& s) { s.setRefuse(true); }, false},
        {"stalled", [](auto& s) { s.setStall("MAIL"); }, false},
        {"noStartTls", [](auto& s) { s.setStartTls(false); }, true},
        {"wrongLogin", [](auto& s) { s.setCredentials("kullanici", "baska"); }, true},
        {"recipientRefused", [](auto& s) { s.setFailCommand("RCPT", "550 5.1.1 No such user"); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Behaviours are reset and STARTTLS switched back on before each row, so every row starts
        // from the same server and changes one thing.
        Smtp.clearBehaviours();
        Smtp.setStartTls(true);
        row.setUp(Smtp);
        const QString result = Gonder(u"x"_s, row.ssl);
        EXPECT_TRUE(form.match(result).hasMatch()) << result.toStdString();
        // The password must never appear in the returned error text.
        EXPECT_FALSE(result.contains(u"gizli"_s));
    }
    // No failure case left a delivered message on the server.
    EXPECT_TRUE(Smtp.messages().isEmpty());
    // A recipient holding a line break followed by an SMTP command also yields the error text.
    EXPECT_TRUE(form.match(Genel->OtmMailGonder(u"127.0.0.1"_s, QString(), u"info@example.com"_s, QString(),
                                                QString(), u"a@b.c>\r\nRSET"_s, u"k"_s, u"m"_s, Smtp.port(),
                                                false, nullptr))
                    .hasMatch());

}

TEST_F(MailTest, AnAttachmentThatCannotBeReadComesBackAsTheErrorTextAndNothingIsSent)
{
    // A directory stands in a row where a readable file is expected, to give the is-a-directory
    // case.
    QDir().mkpath(Path(u"klasor"_s));
    const struct {
        QString file;
        QString reason;
    } rows[] = {
        // The system's reason as the program gets it (Qt's words for the error number, in the user's
        // language where the system has them).
        {Path(u"yok.pdf"_s), qt_error_string(ENOENT)},
        {Path(u"klasor"_s), qt_error_string(EISDIR)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file.toStdString());
        TStringList ekler;
        ekler.Add(WriteFile(u"fatura.pdf"_s, "%PDF-1.4"));
        ekler.Add(row.file);
        QString result;
        // An unreadable attachment comes back as the error text and never as an exception.
        EXPECT_NO_THROW(result = Gonder(u"x"_s, false, &ekler));
        const QRegularExpression form(u"^Hata : \\d\\d\\.\\d\\d\\.\\d{4}:\\d\\d:\\d\\d (.*)$"_s);
        const QRegularExpressionMatch match = form.match(result);
        ASSERT_TRUE(match.hasMatch()) << result.toStdString();
        // The reason part is the path in quotes followed by the system's error text for that
        // errno.
        EXPECT_EQ(match.captured(1), u"Cannot open file \"%1\". %2"_s.arg(row.file, row.reason));
    }
    // Nothing is sent, even though the first attachment was readable.
    EXPECT_TRUE(Smtp.messages().isEmpty());
}

}  // namespace
}  // namespace vt
