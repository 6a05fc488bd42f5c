#pragma once
// The web family of TVtGenelCmp: opening addresses and the mail program, plain HTTP GET and POST
// calls, a multipart upload, two small JSON readers, a call request to a virtual telephone
// exchange, the codes of the e-government integrators and the silent check for a newer version
// on the maker's web site.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Every HTTPS exchange
// checks the server's certificate and host name with TLS 1.2 or newer, whatever a method's SSL
// flag says; the flag is kept for callers. The CA file and the time-out bounds of the web calls'
// set-up (WebHttpSettings) apply here as well.

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace vt {

class TStringList;
class TVtGenelCmp;
namespace http {
class THttpResponse;
}

namespace genel {

// Default of the domain that marks the one telephone-exchange provider that takes a JSON body.
inline constexpr char SanalSantralJsonDomainDefault[] = "kobikom.com.tr";

// A setting: the environment variable AEnvName, else the persistent settings cache's ACacheName,
// else ADefault; blanks around it dropped.
QString WebAyari(const char* AEnvName, const QString& ACacheName, const QString& ADefault);
// The JSON-body provider's domain: TAMRIX_SANALSANTRAL_DOMAIN, else the setting
// "SanalSantral.JsonDomain", else SanalSantralJsonDomainDefault.
QString SanalSantralJsonDomain();
// The body of a response as text, by the charset its Content-Type names (UTF-8 when none or
// one Qt does not know).
QString YanitMetni(const http::THttpResponse& AResponse);
// A flat JSON object as name=value lines: every "{", "}" and double quote dropped, every ":"
// made "=", every "," a line break. Nested values and values holding ":" or "," come out cut.
QStringList BasitJsonSatirlari(const QString& JsonStr);
// The e-government integrator's code: 1 "DTP", 2 "EDM", 3 "IZIBIZ", 4 "QNB", 5 "SUPER", any
// other index "".
QString EDevletEntegratorStr(int AIntegratorIndex);

}  // namespace genel

class TVtGenelCmpWeb {
public:
    // Opens the address with the desktop's opener (the default browser for a web address) and
    // returns without waiting; a failure is logged, nothing is reported.
    static void WebTo(const QString& Adress);
    // Opens "mailto:" + Adress with the desktop's opener and returns without waiting; a failure
    // is logged, nothing is reported.
    static void MailTo(const QString& Adress);
    // A GET of AUrl (redirects followed, "no-cache" pragma and cache control, connect and read
    // time-outs ATimeOut ms); the body as text. Raises http::EHttpError for a failed transfer and
    // for a status of 400 or more.
    static QString HTTPGetData(const QString& AUrl, bool ASSL, int ATimeOut);
    // The same with a POST of ABody's UTF-8 bytes (as text/plain; charset=utf-8); the reply's
    // body as text.
    static QString HTTPPostData(const QString& AUrl, const QString& ABody, bool ASSL, int ATimeOut);
    // A multipart form post of the name=value texts (split at the first "="): a name that holds
    // "file_" sends the file its value names, skipped when the file cannot be read; others go as
    // fields. The reply's body, or "CONNECTIONERROR" + the failure's text; in either every "<br>"
    // becomes CR LF. Connect time-out 10 s.
    static QString PostDataToServer(const QString& AUrl, const QStringList& AParams, bool ASSL);
    // The text of the value at the path AName ("a.b[0].c") of the JSON text AJsonValue: strings
    // as they are, other values as their JSON text; "" for a missing value, null, or a text that
    // is no JSON.
    static QString JsonValue(const QString& AJsonValue, const QString& AName);
    // genel::BasitJsonSatirlari as a new string list that the caller owns.
    static std::unique_ptr<TStringList> ParseSimpleJson(const QString& JsonStr);
    // Asks a virtual telephone exchange to call Numara (its digits only); returns the call's id
    // ("uniqueId" of the reply; "" when it is "<unknown>") or "" after a failure, which is told
    // to the user. An address that holds genel::SanalSantralJsonDomain() is the provider that
    // takes the service address followed by a JSON object: its "ApiKey" goes as the header
    // "API" and never into the posted form. Main thread.
    QString SanalSantralCagri(const QString& ApiUrl, const QString& Numara, QWidget* HintCtrl);
    // genel::EDevletEntegratorStr.
    static QString EDevletEntegratorStr(int AIntegratorIndex);
    // Checks silently whether the maker's web site offers a newer version of aProgKodu, running
    // aVersiyon (a version text that begins with "s"), through a TVTSurumKontrol owned by the
    // main form for the call; the dialog shows only when there is one. True when there is.
    bool WebdeSurumKontrol(const QString& aProgKodu, const QString& aProgAdi, const QString& aVersiyon);

protected:
    TVtGenelCmpWeb();
    ~TVtGenelCmpWeb() = default;
    TVtGenelCmpWeb(const TVtGenelCmpWeb&) = delete;
    TVtGenelCmpWeb& operator=(const TVtGenelCmpWeb&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
