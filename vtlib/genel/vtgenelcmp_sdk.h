#pragma once
// The SDK family of TVtGenelCmp: a client of the product family's SDK web server, through which
// outside programs log in to a company database and post business documents as XML. Every
// request is a command text of name=value pairs, sent base64-encoded in the form field "DATA"
// over plain HTTP to the database server's computer on Server_UpdatePort; every reply is base64
// text. The server speaks only this form: its command texts go unescaped, as it reads them.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). The HTTP client is the
// caller's; every method returns without raising when the server is down.

#include <QString>

namespace vt {

class TVtGenelCmp;
namespace http {
class THttpClient;
}

// How an SDK request travels.
enum TMessageType : quint8 { HTTP_POST = 0, HTTP_GET = 1 };

namespace genel {

// The developer code sent at login: TAMRIX_SDK_DEVCODE, else the setting "Sdk.DevCode", else
// the built-in one. Never logged.
QString SdkGelistiriciKodu();
// The developer password of the SDK database kind (0, 1, any other): TAMRIX_SDK_DEVPASS<kind>,
// else the setting "Sdk.DevPass<kind>" (kind 0, 1 or 2), else the built-in one. Never logged.
QString SdkGelistiriciSifresi(int ADBTuru);
// The password as the login sends it: a text of exactly 32 characters as it is (taken to be an
// MD5 already), else the MD5 of its Windows-1254 bytes in 32 upper-case hexadecimal digits.
QString SdkSifre(const QString& ASifre);
// The "postxml" command text: "&tpwd=...&command=<ACommand>&sirketKodu=...&calismaYili=...
// &xmlValue=...&", every CR LF of AXML a blank.
QString SdkXmlKomutu(const QString& ACommand, const QString& ATrsfPass, const QString& AAktifSirketKodu,
                     const QString& AAktifCalismaYili, const QString& AXML);

}  // namespace genel

class TVtGenelCmpSdk {
public:
    // The SDK database kind of the products whose server this component talks to: it picks the
    // developer password (0, 1, or any other).
    int SDK_DBTuru = 0;

    // Logs in with LoginUserName and LoginUserPass; the transfer password, or "" when the login
    // failed (a reply that does not begin with "1").
    QString SDK_Login(http::THttpClient& IdHttp);
    // The server's reply to the logout.
    QString SDK_Logout(http::THttpClient& IdHttp, const QString& ATrsfPass);
    // The current-account balances as the server's XML reply.
    QString SDK_CariBakiyeleri(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AAktifSirketKodu,
                               const QString& AAktifCalismaYili, const QString& AEkSart, const QString& AField);
    // Posts a document; the server's reply.
    QString SDK_FaturaKaydet(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                             const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    QString SDK_FaturaIptal(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                            const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    QString SDK_SiparisKaydet(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                              const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    QString SDK_StokKaydet(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                           const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    QString SDK_IrsaliyeKaydet(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                               const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    QString SDK_IrsaliyeIptal(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                              const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    QString SDK_CariKaydet(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                           const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    QString SDK_CariHrKaydet(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                             const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    QString SDK_CariHrkIptal(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                             const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    QString SDK_TeklifKaydet(http::THttpClient& IdHttp, const QString& ATrsfPass, const QString& AXML,
                             const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);

    // Sends the command text AData (UTF-8, standard base64) and returns the decoded reply (read as
    // UTF-8); the client's read time-out becomes ATimeOut seconds. "" when the request fails, the
    // server answers with an error status or the reply is no base64.
    QString _SDK_HttpMessage(http::THttpClient& IdHttp, const QString& AData, TMessageType AMessageType,
                             int ATimeOut);
    // "http://<KPServer>:<Server_UpdatePort>/getdata.html?" for HTTP_GET, ".../" for HTTP_POST.
    QString _SDK_GetLinkOrj(TMessageType AMessageType);

    // The command texts, filled with the arguments as they are.
    QString _SDK_GetLoginUrl();
    static QString _SDK_GetLogoutUrl(const QString& ATrsfPass);
    static QString _SDK_GetFaturaUrl(const QString& ATrsfPass, const QString& AXML, const QString& AAktifSirketKodu,
                                     const QString& AAktifCalismaYili);
    static QString _SDK_GetFaturaIptalUrl(const QString& ATrsfPass, const QString& AXML,
                                          const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    static QString _SDK_GetSiparisUrl(const QString& ATrsfPass, const QString& AXML, const QString& AAktifSirketKodu,
                                      const QString& AAktifCalismaYili);
    static QString _SDK_StokUrl(const QString& ATrsfPass, const QString& AXML, const QString& AAktifSirketKodu,
                                const QString& AAktifCalismaYili);
    static QString _SDK_GetIrsaliyeUrl(const QString& ATrsfPass, const QString& AXML,
                                       const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    static QString _SDK_GetIrsaliyeIptalUrl(const QString& ATrsfPass, const QString& AXML,
                                            const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    static QString _SDK_CariBakiyeUrl(const QString& ATrsfPass, const QString& AAktifSirketKodu,
                                      const QString& AAktifCalismaYili, const QString& AEkSart,
                                      const QString& AField);
    static QString _SDK_CariUrl(const QString& ATrsfPass, const QString& AXML, const QString& AAktifSirketKodu,
                                const QString& AAktifCalismaYili);
    static QString _SDK_CariHrUrl(const QString& ATrsfPass, const QString& AXML, const QString& AAktifSirketKodu,
                                  const QString& AAktifCalismaYili);
    static QString _SDK_CariHrIptalUrl(const QString& ATrsfPass, const QString& AXML,
                                       const QString& AAktifSirketKodu, const QString& AAktifCalismaYili);
    static QString _SDK_TeklifUrl(const QString& ATrsfPass, const QString& AXML, const QString& AAktifSirketKodu,
                                  const QString& AAktifCalismaYili);

    // DBServer up to its first "\" (the whole text when it holds none).
    QString KPServer();

protected:
    TVtGenelCmpSdk();
    ~TVtGenelCmpSdk() = default;
    TVtGenelCmpSdk(const TVtGenelCmpSdk&) = delete;
    TVtGenelCmpSdk& operator=(const TVtGenelCmpSdk&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
