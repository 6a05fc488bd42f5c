#pragma once
// TUtils' web share: the maker's web API (enciphered JSON commands over HTTPS), the plain GET of
// the control-panel catalogue, the user-information query of the customer-relations service, the
// class-wide last-error slot with MakeError, and the small helpers MakeStr and xLog.
//
// The web API calls never raise to their callers: every failure leaves a reply object whose
// "success" is false, and the last-error slot (LastError, LastErrorNo) tells what went wrong:
// -100 reply not readable, -101 request id not echoed, -102 server reported failure, the HTTP
// status for any status but 200 or an HTML page, -200 TLS library not loadable, -201 HTTP
// protocol error, -202 socket error (refused, stalled), -203 TLS error, -999 anything else.
//
// Besides TUtils this header holds the seams the calls depend on: the running program's identity,
// the service addresses, the message shown for a request without a command, and the HTTP set-up
// (a CA file and time-outs, for tests).

#include "platform/json/json.h"

#include <QChar>
#include <QList>
#include <QString>

#include <atomic>

#include <functional>

namespace vt {

class TVtLogger;

// What the web API calls send about the running program.
struct TWebApiIdentity {
    bool HasOwnEntry = false;  // the program's own product entry exists; nothing is sent without
    QString Code;              // its three-letter product code ("QVA")
    QString VersiyonStr;       // VersiyonStr of its release version ("s26.02.07")
    QString ExeHash;           // MD5 of the running executable, 32 lower-case hexadecimal digits
};

// Tells the running program's identity; called on the thread of each web API call.
using TWebApiIdentityProvider = std::function<TWebApiIdentity()>;
// Replaces the identity provider; an empty function restores the default, which reports no own
// product entry.
void SetWebApiIdentityProvider(TWebApiIdentityProvider AProvider);

// Shows a message to the user; called on the thread of the web API call, so an implementation
// that opens a window must hand the call to the main thread itself.
using TWebApiMessageProc = std::function<void(const QString& AMessage)>;
// Replaces the message hook; an empty function restores the default, which logs the message at
// warning level.
void SetWebApiMessageProc(TWebApiMessageProc AProc);

// How the web calls set up their HTTP clients. Certificates are always checked, with TLS 1.2 or
// newer; a CA file only adds to the system's store.
struct TWebHttpSettings {
    QString CaFile;            // PEM file of extra trusted authorities; empty: system store only
    int ConnectTimeoutMs = 0;  // 0: the call's own bound (the HTTP layer's default; StrGetHttp 5000)
    int ReadTimeoutMs = 0;     // 0: the call's own bound (the HTTP layer's default; StrGetHttp 5000)
};
// Replaces the HTTP set-up of later calls.
void SetWebHttpSettings(const TWebHttpSettings& ASettings);
// The HTTP set-up in force.
TWebHttpSettings WebHttpSettings();

// Built-in base address of the maker's customer web service.
inline constexpr char DefaultServiceUrl[] = "https://musteri.tamrix.example";
// Built-in base address of the maker's customer-relations service.
inline constexpr char DefaultCrmUrl[] = "https://crm.tamrix.example";
// The customer web service's base address without a trailing "/": the environment variable
// TAMRIX_SERVICE_URL, else the persistent setting "ServiceUrl", else DefaultServiceUrl.
QString WebApiServiceUrl();
// The customer-relations service's base address without a trailing "/": TAMRIX_CRM_URL, else the
// persistent setting "CrmUrl", else DefaultCrmUrl.
QString WebApiCrmUrl();

namespace TUtils {

// The text of the last error of a web API call or of MakeError; shared by all threads, so read
// it right after one's own call.
QString LastError();
// The number of the last error (0: none); shared like LastError.
int LastErrorNo();

// Sets LastError and LastErrorNo; with AExcept it then raises EVtException with that message and
// error code.
void MakeError(const QString& AMessage, int AErrorNo, bool AExcept);
// C repeated Count times; empty for a Count of 0 or less.
QString MakeStr(QChar C, int Count);
// The process-wide logger.
TVtLogger* xLog();

// Completes the request (request id, time stamp, extra values as "PARAMS", the program's code,
// version and hash), posts it enciphered with the web API key to the customer web service and
// returns the deciphered reply. Never raises; on failure the reply has "success" false and the
// last-error slot is set. Without "KOMUT" the user is told and the result is nil (nothing sent).
json::TJson TamrixApiV1(const json::TJson& AJson, const QList<json::TJson>& AParams = {});
// The general form: posts the request, with only "REQUEST_ID" and "PARAMS" added, to AAddress as
// it is; enciphered in the "reqdata" wrapper with APassword when that is not empty, as plain JSON
// otherwise. The echoed "request_id" is removed from the reply. Never raises; a transfer failure
// gives nil and a failure reply "success" false, with the last-error slot set either way.
json::TJson TamrixApiBase(const QString& AAddress, const json::TJson& AJson,
                          const QString& APassword, const QList<json::TJson>& AParams = {});
// Command "VERSIYON_LISTESI": the reply's "data" lists "PROG_KODU", "VERSIYON", "DOWNLOAD_URL".
json::TJson TamrixApiAppVersiyonlar();
// Command "KONTOR_KONTROL" for the tax number, program code and version, with the extra values
// "CACHE_TEMIZLE" and ACachTemizle.
json::TJson TamrixApiKontor(const QString& VergiNo, const QString& AProgramKod,
                            const QString& ASurumNo, bool ACachTemizle);
// Asks the customer-relations service for the user's information on a task thread and waits for
// it (the window keeps working); the parsed reply, or nil when the request failed or gave nothing.
json::TJson TamrixApiUserInfo(const QString& AUserName, const QString& APasss);
// GETs AURL (redirects followed, 5 s connect and read bounds) and returns the body as UTF-8
// text; "" on any failure, a status other than 2xx included.
QString StrGetHttp(const QString& AURL);
// StrGetHttp with the request on a thread of its own, while the calling thread keeps dispatching
// its events and handed-over calls in 10 ms slices (the window is drawn and its buttons answer).
// When AStop turns true the request ends at once and the result is "".
QString StrGetHttp(const QString& AURL, const std::atomic<bool>& AStop);

}  // namespace TUtils
}  // namespace vt
