// The mail family of TVtGenelCmp: mail and SMS templates, and one mail over SMTP.
#include "vtlib/genel/vtgenelcmp_mail.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "vtlib/core/net/utils_web.h"

#include "platform/db/dataset.h"
#include "platform/db/fields.h"
#include "platform/http/smtpclient.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtti/classbuilder.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// The mail as the sender builds it: the texts under multipart/related (of type
// multipart/alternative) under multipart/mixed, the attachments after them.
http::TMimePart MailGovdesi(const QString& AMesaj)
{
    http::TMimePart alternative = http::TMimePart::Multipart("alternative");
    if (AMesaj.toLower().contains(u"<html>"_s)) {
        alternative.Parts << http::TMimePart::Text("text/plain", u"HTML MESSAGE"_s)
                          << http::TMimePart::Text("text/html", AMesaj);
    } else {
        alternative.Parts << http::TMimePart::Text("text/plain", AMesaj);
    }
    http::TMimePart related = http::TMimePart::Multipart("related");
    related.Params = {{"type", "multipart/alternative"}};
    related.Parts << alternative;
    http::TMimePart mixed = http::TMimePart::Multipart("mixed");
    mixed.Parts << related;
    return mixed;
}

// Puts AValue in place of the placeholder of ALength characters at AAt; the scan goes on after
// the value, so that a value holding an opening character or its own placeholder is never filled
// again. Later occurrences of the same placeholder get the same value when the scan reaches them.
qsizetype Doldur(QString& AText, qsizetype AAt, qsizetype ALength, const QString& AValue)
{
    AText.replace(AAt, ALength, AValue);
    return AAt + AValue.size();
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpMail::TVtGenelCmpMail() = default;

TVtGenelCmp& TVtGenelCmpMail::Cmp()
{
    return static_cast<TVtGenelCmp&>(*this);
}

QString TVtGenelCmpMail::MakeMailSMSSablon(const QString& AStr, const QStringList& ADataSetNames,
                                           const QList<db::TDataSet*>& ADataSets, bool AHataVer, QChar AOpen,
                                           QChar AClose)
{
    QString result = AStr;
    qsizetype pos = 0;
    for (qsizetype open = result.indexOf(AOpen, pos); open >= 0; open = result.indexOf(AOpen, pos)) {
        const qsizetype close = result.indexOf(AClose, open + 1);
        if (close < 0) {
            result.remove(open, 1);
            pos = open;
            continue;
        }
        const QString inner = result.mid(open + 1, close - open - 1);
        const qsizetype length = close - open + 1;
        const qsizetype dot = inner.indexOf(u'.');
        const QString dataSetName = dot < 0 ? QString() : inner.left(dot);
        const QString fieldName = dot < 0 ? inner : inner.mid(dot + 1);

        db::TDataSet* dataSet = nullptr;
        bool found = false;
        for (qsizetype i = 0; i < ADataSetNames.size() && i < ADataSets.size(); ++i) {
            if (ADataSetNames[i].compare(dataSetName, Qt::CaseInsensitive) == 0) {
                dataSet = ADataSets[i];
                found = true;
                break;
            }
        }
        if (!found) {
            if (AHataVer)
                throw Exception(Cmp()._(u"Tanımlanamayan Tablo Adı : "_s) + u"\r\n"_s + dataSetName);
            pos = Doldur(result, open, length, QString());
            continue;
        }
        db::TField* field = dataSet ? dataSet->FindField(fieldName) : nullptr;
        if (!field && AHataVer)
            throw Exception(Cmp()._(u"Tanımlanamayan Alan Adı : "_s) + u"\r\n"_s + fieldName);
        pos = Doldur(result, open, length, field ? field->DisplayText() : QString());
    }
    return result;
}

QString TVtGenelCmpMail::OtmMailGonder(const QString& MailSunucu, const QString& GoruntuAdi,
                                       const QString& MailAdresi, const QString& KullaniciAdi,
                                       const QString& KullaniciPwd, const QString& Alici, const QString& Konu,
                                       const QString& Mesaj, int Port, bool SSL, const TStringList* AAttachments)
{
    const auto hata = [this](const QString& AMessage) {
        return Cmp()._(u"Hata"_s) + u" : "_s + FormatDateTime(u"dd.mm.yyyy:hh:nn "_s, Now()) + AMessage;
    };
    http::TMailMessage message;
    message.Body = MailGovdesi(Mesaj);
    if (AAttachments) {
        for (int i = 0; i < AAttachments->Count(); ++i) {
            // An attachment that cannot be read is one of the failures the caller gets as text,
            // and no mail leaves without it.
            const QString name = AAttachments->Strings(i);
            http::TMimePart part;
            QFile file(name);
            const QString reason = QFileInfo(name).isDir() ? qt_error_string(EISDIR)
                                   : !file.open(QIODevice::ReadOnly) ? file.errorString()
                                                                     : QString();
            file.close();
            QString error;
            if (!reason.isEmpty() || !http::TMimePart::Attachment(name, &part, &error))
                return hata(u"Cannot open file \"%1\". %2"_s.arg(name, reason.isEmpty() ? error : reason));
            message.Body.Parts << part;
        }
    }
    message.From = http::ParseMailAddress(Trim(GoruntuAdi).isEmpty()
                                              ? MailAdresi
                                              : GoruntuAdi + u"<"_s + MailAdresi + u">"_s);
    message.ReplyTo = http::ParseMailAddressList(MailAdresi);
    message.To = http::ParseMailAddressList(Alici);
    message.Subject = Konu;

    const TWebHttpSettings web = WebHttpSettings();
    http::TSmtpSettings smtp;
    smtp.Host = MailSunucu;
    smtp.Port = Port;
    smtp.StartTls = SSL;
    // The login goes only over TLS, so the password never travels in clear.
    if (SSL) {
        smtp.UserName = KullaniciAdi;
        smtp.Password = KullaniciPwd;
    }
    smtp.CaFile = web.CaFile;
    smtp.ConnectTimeoutMs = web.ConnectTimeoutMs;
    smtp.ReadTimeoutMs = web.ReadTimeoutMs;
    const http::TSmtpResult sent = http::TSmtpClient(smtp).Send(message);
    if (sent.Ok)
        return QString();
    return hata(sent.ErrorText);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_mail)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("OtmMailGonder", &TVtGenelCmp::OtmMailGonder,
                "MailSunucu, GoruntuAdi, MailAdresi, KullaniciAdi, KullaniciPwd, Alici, Konu, Mesaj, Port, SSL, AAttachments").AcceptsNil("AAttachments")
        .Method("MakeMailSMSSablon", &TVtGenelCmp::MakeMailSMSSablon, "AStr, ADataSetNames, ADataSets, AHataVer, AOpen, AClose");
}
