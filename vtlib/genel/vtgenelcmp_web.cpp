// The web family of TVtGenelCmp: opening addresses and the mail program, HTTP calls, the
// multipart upload, the JSON readers, the virtual telephone exchange, the e-government
// integrator codes and the silent version check.
#include "vtlib/genel/vtgenelcmp_web.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtsurumkontrol.h"

#include "vtlib/core/log/logger.h"
#include "vtlib/core/net/utils_web.h"
#include "vtlib/core/settings/caches.h"

#include "platform/http/httpclient.h"
#include "platform/http/httperror.h"
#include "platform/http/multipartform.h"
#include "platform/http/urlencode.h"
#include "platform/json/json.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/application.h"
#include "platform/win/shellopen.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

constexpr int kUploadConnectMs = 10000;
constexpr int kSantralConnectMs = 10000;
constexpr int kSantralJsonConnectMs = 1000000;

// A client set up as the web calls want it: redirects followed, the CA file of the web set-up,
// and the caller's time-outs unless the set-up bounds them.
void SetUp(http::THttpClient& AClient, int AConnectMs, int AReadMs)
{
    const TWebHttpSettings s = WebHttpSettings();
    AClient.SetFollowRedirects(true);
    if (!s.CaFile.isEmpty())
        AClient.SetCaFile(s.CaFile);
    AClient.SetConnectTimeout(s.ConnectTimeoutMs > 0 ? s.ConnectTimeoutMs : AConnectMs);
    AClient.SetReadTimeout(s.ReadTimeoutMs > 0 ? s.ReadTimeoutMs : AReadMs);
}

// Runs the request with the two no-cache headers; the reply's text, or EHttpError.
QString Exchange(http::THttpRequest ARequest, int ATimeOut)
{
    http::THttpClient client;
    SetUp(client, ATimeOut, ATimeOut);
    ARequest.Headers << qMakePair(QByteArray("Pragma"), QByteArray("no-cache"))
                     << qMakePair(QByteArray("Cache-Control"), QByteArray("no-cache"));
    const http::THttpResponse response = client.Execute(ARequest);
    http::EHttpError::Check(response, true);
    return genel::YanitMetni(response);
}

QString Digits(const QString& AText)
{
    QString digits;
    for (QChar c : AText) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

// The call's id from the exchange's reply.
QString CagriNo(const QString& AReply)
{
    TStringList lines;
    lines.Assign(genel::BasitJsonSatirlari(AReply));
    const QString id = lines.Values(u"uniqueId"_s);
    return id == u"<unknown>"_s ? QString() : id;
}

}  // namespace

// --- free functions -----------------------------------------------------------------------

namespace genel {

QString WebAyari(const char* AEnvName, const QString& ACacheName, const QString& ADefault)
{
    QString value = Trim(qEnvironmentVariable(AEnvName));
    if (value.isEmpty())
        value = Trim(VarToStr(GlobalCache()->Get(ACacheName)));
    return value.isEmpty() ? ADefault : value;
}

QString SanalSantralJsonDomain()
{
    return WebAyari("TAMRIX_SANALSANTRAL_DOMAIN", u"SanalSantral.JsonDomain"_s,
                    QString::fromLatin1(SanalSantralJsonDomainDefault));
}

QString YanitMetni(const http::THttpResponse& AResponse)
{
    const QByteArray type = AResponse.ContentType();
    const qsizetype at = type.toLower().indexOf("charset=");
    if (at >= 0) {
        QByteArray charset = type.mid(at + 8);
        if (const qsizetype end = charset.indexOf(';'); end >= 0)
            charset.truncate(end);
        charset = charset.trimmed();
        if (charset.startsWith('"') && charset.endsWith('"') && charset.size() >= 2)
            charset = charset.mid(1, charset.size() - 2);
        // Turkish pages name the system's own code page or its ISO twin, which Qt may not know.
        charset = charset.toLower();
        if (charset == "windows-1254" || charset == "cp1254" || charset == "iso-8859-9")
            return FromAnsi(AResponse.Body);
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(AResponse.Body);
    }
    return QString::fromUtf8(AResponse.Body);
}

QStringList BasitJsonSatirlari(const QString& JsonStr)
{
    QString text = JsonStr;
    text.remove(u'{').remove(u'}').remove(u'"');
    text.replace(u':', u'=');
    text.replace(u',', u'\n');
    // Loaded as a string list loads a text: CR LF, CR and LF each end a line.
    TStringList list;
    list.SetText(text);
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list[i];
    return lines;
}

QString EDevletEntegratorStr(int AIntegratorIndex)
{
    static const char* const codes[] = {"", "DTP", "EDM", "IZIBIZ", "QNB", "SUPER"};
    if (AIntegratorIndex < 0 || AIntegratorIndex >= int(std::size(codes)))
        return QString();
    return QString::fromLatin1(codes[AIntegratorIndex]);
}

}  // namespace genel

// --- the family ---------------------------------------------------------------------------

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpWeb::TVtGenelCmpWeb() = default;

TVtGenelCmp& TVtGenelCmpWeb::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpWeb::WebTo(const QString& Adress)
{
    try {
        win::ShellOpen(Adress);
    } catch (const std::exception& e) {
        TVtLogger::Instance()->Error(QStringLiteral("Adres açılamadı (") + Adress + QStringLiteral("): ")
                                     + ExceptionMessage(e));
    }
}

void TVtGenelCmpWeb::MailTo(const QString& Adress)
{
    try {
        win::ShellOpen(u"mailto:"_s + Adress);
    } catch (const std::exception& e) {
        TVtLogger::Instance()->Error(u"Posta programı açılamadı ("_s + Adress + u"): "_s + ExceptionMessage(e));
    }
}

QString TVtGenelCmpWeb::HTTPGetData(const QString& AUrl, bool ASSL, int ATimeOut)
{
    return Exchange(http::THttpRequest::Get(AUrl), ATimeOut);
}

QString TVtGenelCmpWeb::HTTPPostData(const QString& AUrl, const QString& ABody, bool ASSL, int ATimeOut)
{
    return Exchange(http::THttpRequest::Post(AUrl, ABody.toUtf8(), "text/plain; charset=utf-8"), ATimeOut);
}

QString TVtGenelCmpWeb::PostDataToServer(const QString& AUrl, const QStringList& AParams, bool ASSL)
{
    http::TMultipartForm form;
    for (const QString& param : AParams) {
        const qsizetype eq = param.indexOf(u'=');
        const QString name = eq < 0 ? param : param.left(eq);
        const QString value = eq < 0 ? QString() : param.mid(eq + 1);
        if (name.contains(u"file_"_s)) {
            if (QFileInfo(value).isFile())
                form.AddFile(name, value);
        } else {
            form.AddField(name, value);
        }
    }
    QString result;
    http::THttpClient client;
    SetUp(client, kUploadConnectMs, 0);
    const http::THttpResponse response = client.Post(AUrl, form.Body(), form.ContentType());
    try {
        http::EHttpError::Check(response, true);
        result = genel::YanitMetni(response);
    } catch (const http::EHttpError& e) {
        result = u"CONNECTIONERROR"_s + e.Message();
    }
    return result.replace(u"<br>"_s, u"\r\n"_s);
}

QString TVtGenelCmpWeb::JsonValue(const QString& AJsonValue, const QString& AName)
{
    return json::TJson::Parse(AJsonValue).Find(AName).AsString();
}

std::unique_ptr<TStringList> TVtGenelCmpWeb::ParseSimpleJson(const QString& JsonStr)
{
    auto list = std::make_unique<TStringList>();
    list->Assign(genel::BasitJsonSatirlari(JsonStr));
    return list;
}

QString TVtGenelCmpWeb::SanalSantralCagri(const QString& ApiUrl, const QString& Numara, QWidget* HintCtrl)
{
    const QString numara = Digits(Numara);
    const QString basladi = Cmp()._(u"Çağrı başlatılmadı ise ayarlarını kontrol ediniz ya da tekrar deneyiniz."_s);
    http::THttpClient client;
    QString result;

    if (!ApiUrl.contains(genel::SanalSantralJsonDomain())) {
        QString url = ApiUrl;
        url.replace(u"[PHONE]"_s, numara);
        SetUp(client, kSantralConnectMs, 0);
        try {
            const http::THttpResponse response = client.Get(url);
            http::EHttpError::Check(response, true);
            result = CagriNo(genel::YanitMetni(response));
        } catch (const http::EHttpError& e) {
            Cmp().MesajBilgi(Cmp()._(u"Sanal santral bağlantısı yapılamadı. API linkinin doğruluğunu kontrol ediniz."_s)
                                 + u"\r\n"_s + e.Message(),
                             1, nullptr);
            return QString();
        }
        Cmp().MesajBilgi(Cmp()._(u"Telefon çağrısı isteği gönderildi."_s) + u"\r\n"_s + basladi, 2, HintCtrl);
        return result;
    }

    // The service address, then a JSON object of the form's fields with the key among them.
    const qsizetype brace = ApiUrl.indexOf(u'{');
    const QString address = brace < 0 ? QString() : ApiUrl.left(brace);
    QString body = brace < 0 ? QString() : ApiUrl.mid(brace);
    body.replace(u"[PHONE]"_s, numara);
    QStringList fields = genel::BasitJsonSatirlari(body);
    QString apiKey;
    for (qsizetype i = fields.size() - 1; i >= 0; --i) {
        if (fields[i].section(u'=', 0, 0) == u"ApiKey"_s) {
            apiKey = fields[i].section(u'=', 1);
            fields.removeAt(i);
        }
    }
    SetUp(client, kSantralJsonConnectMs, 0);
    http::THttpRequest request = http::THttpRequest::Post(address, http::FormEncode(fields), http::FormContentType);
    if (!apiKey.isEmpty())
        request.Headers << qMakePair(QByteArray("API"), apiKey.toUtf8());
    try {
        const http::THttpResponse response = client.Execute(request);
        http::EHttpError::Check(response, true);
        result = CagriNo(genel::YanitMetni(response));
    } catch (const http::EHttpError& e) {
        Cmp().MesajBilgi(
            Cmp()._(u"Kobikom Sanal santral bağlantısı yapılamadı. API linkinin doğruluğunu kontrol ediniz."_s)
                + u"\r\n"_s + e.Message(),
            1, nullptr);
        return QString();
    }
    Cmp().MesajBilgi(Cmp()._(u"Kobikom telefon çağrısı isteği gönderildi."_s) + u"\r\n"_s + basladi, 2, HintCtrl);
    return result;
}

QString TVtGenelCmpWeb::EDevletEntegratorStr(int AIntegratorIndex)
{
    return genel::EDevletEntegratorStr(AIntegratorIndex);
}

bool TVtGenelCmpWeb::WebdeSurumKontrol(const QString& aProgKodu, const QString& aProgAdi, const QString& aVersiyon)
{
    QWidget* mainForm = vcl::Application().MainForm();
    // Freed when the check ends, also when it raises.
    const auto kontrol = std::make_unique<TVTSurumKontrol>(mainForm);
    kontrol->VtGenel = &Cmp();
    kontrol->SetCaption(mainForm ? mainForm->windowTitle() : QString());
    kontrol->SetProgName(aProgAdi);
    kontrol->SetProgKod(aProgKodu);
    kontrol->SetProgVers(aVersiyon);
    return kontrol->Execute(true);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_web)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("WebTo", &TVtGenelCmp::WebTo, "Adress").OfInstance()
        .Method("MailTo", &TVtGenelCmp::MailTo, "Adress").OfInstance()
        .Method("HTTPGetData", &TVtGenelCmp::HTTPGetData, "AUrl, ASSL, ATimeOut").OfInstance()
        .Method("HTTPPostData", &TVtGenelCmp::HTTPPostData, "AUrl, ABody, ASSL, ATimeOut").OfInstance()
        .Method("PostDataToServer", &TVtGenelCmp::PostDataToServer, "AUrl, AParams, ASSL").OfInstance()
        .Method("JsonValue", &TVtGenelCmp::JsonValue, "AJsonValue, AName").OfInstance()
        .Method("ParseSimpleJson",
                +[](const QString& JsonStr) { return HandOver(TVtGenelCmp::ParseSimpleJson(JsonStr)); },
                "JsonStr").OfInstance()
        .Method("SanalSantralCagri", &TVtGenelCmp::SanalSantralCagri, "ApiUrl, Numara, HintCtrl").AcceptsNil("HintCtrl")
        .Method("EDevletEntegratorStr", &TVtGenelCmp::EDevletEntegratorStr, "AIntegratorIndex").OfInstance()
        .Method("WebdeSurumKontrol", &TVtGenelCmp::WebdeSurumKontrol, "aProgKodu, aProgAdi, aVersiyon");
}
