/*
 * Runs the web API calls and the HTTP GET helpers over one process-wide state: the last-error
 * slot, the identity provider, the message hook and the HTTP settings, all behind a single mutex.
 * Hooks are copied under that lock and called outside it. RunApi serves both TamrixApiV1 and
 * TamrixApiBase. It completes the request, optionally enciphers it, posts it, checks the status,
 * deciphers and parses the reply, and checks the echoed request id. Each failure goes through
 * MakeError, which throws into RunApi's own catch, where the slot is set and the reply object is
 * settled. The GET helpers set up their clients through SetUpClient, so later calls pick up
 * changed settings.
 */
#include "vtlib/core/net/utils_web.h"

#include "platform/crypto/digest.h"
#include "platform/http/httpclient.h"
#include "platform/http/httperror.h"
#include "platform/http/urlencode.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/threads/synchronize.h"
#include "vtlib/core/settings/caches.h"
#include "vtlib/core/crypto/keyprovider.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/helpers/utils.h"
#include "vtlib/core/crypto/utils_cipher.h"
#include "vtlib/core/base/vtexception.h"
#include "vtlib/core/task/vttask.h"

#include <QDateTime>

#include <memory>
#include <mutex>
#include <thread>

namespace vt {

namespace {

// Everything here is process-wide and may be reached from any thread at once.
struct TWebState {
    // Guards every field below, and is held only while a value is copied, never across a callback
    // or a request.
    std::mutex Lock;
    QString LastError;
    int LastErrorNo = 0;
    TWebApiIdentityProvider Identity;
    TWebApiMessageProc Message;
    TWebHttpSettings Http;
};

// A function-local static is built on first use, and the language makes that first construction
// happen once even with several threads.
TWebState& State()
{
    static TWebState state;
    return state;
}

void SetLastErrorSlot(const QString& AMessage, int AErrorNo)
{
    TWebState& s = State();
    std::lock_guard lock(s.Lock);
    s.LastError = AMessage;
    s.LastErrorNo = AErrorNo;
}

// The provider is copied under the lock and run after it is released, so a provider that itself
// calls a setter here does not block on this non-recursive mutex.
TWebApiIdentity CurrentIdentity()
{
    TWebApiIdentityProvider provider;
    {
        TWebState& s = State();
        std::lock_guard lock(s.Lock);
        provider = s.Identity;
    }
    return provider ? provider() : TWebApiIdentity{};
}

// Same copy-then-call pattern as CurrentIdentity; with no hook set, the message goes to the log at
// warning level.
void ShowUserMessage(const QString& AMessage)
{
    TWebApiMessageProc proc;
    {
        TWebState& s = State();
        std::lock_guard lock(s.Lock);
        proc = s.Message;
    }
    if (proc)
        proc(AMessage);
    else
        TVtLogger::Instance()->Warning(AMessage);
}

// The error number of any failure that carries no code of its own.
constexpr int OtherFailureNo = -999;

// EVtException gives its code, which covers the numbers RunApi passes to MakeError. An HTTP error
// gives its ErrorNo, except that heNone becomes -999.
int FailureNoOf(const std::exception& e)
{
    if (const auto* coded = dynamic_cast<const EVtException*>(&e))
        return coded->ErrorCode;
    if (const auto* failure = dynamic_cast<const http::EHttpError*>(&e))
        return failure->ErrorNo != http::heNone ? failure->ErrorNo : OtherFailureNo;
    return OtherFailureNo;
}

// A setting read from the environment, then from the persistent settings cache, then the
// built-in value; the address is used without a trailing "/" since the calls append paths.
QString AddressSetting(const char* AEnvName, const QString& ACacheName, const char* ADefault)
{
    QString value = Trim(qEnvironmentVariable(AEnvName));
    if (value.isEmpty())
        value = Trim(VarToStr(GlobalCache()->Get(ACacheName)));
    if (value.isEmpty())
        value = QString::fromLatin1(ADefault);
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}

// A client set up as the web calls want it; ADefaultTimeoutMs 0 keeps the HTTP layer's bounds.
void SetUpClient(http::THttpClient& AClient, int ADefaultTimeoutMs)
{
    // The settings are copied once under the lock. Example: ConnectTimeoutMs 0 with a default of
    // 5000 gives 5000, and 3000 gives 3000 whatever the default.
    const TWebHttpSettings s = WebHttpSettings();
    AClient.SetFollowRedirects(true);
    if (!s.CaFile.isEmpty())
        AClient.SetCaFile(s.CaFile);
    AClient.SetConnectTimeout(s.ConnectTimeoutMs > 0 ? s.ConnectTimeoutMs : ADefaultTimeoutMs);
    AClient.SetReadTimeout(s.ReadTimeoutMs > 0 ? s.ReadTimeoutMs : ADefaultTimeoutMs);
}

// Keeps only the first 100 characters after leading white space.
QString FailureHead(const QString& AReplyText)
{
    return TrimLeft(AReplyText).left(100);
}

// Has the same shape as a server's failure reply, so callers read "success" and "error_message"
// the same way in both cases.
json::TJson FailureObject(int AStatus, const QString& AReplyText)
{
    json::TJson result = json::TJson::Object();
    result.SetMember(QStringLiteral("success"), false);
    result.SetMember(QStringLiteral("error_message"),
                     QStringLiteral("Başarısız istek ! (") + QString::number(AStatus)
                         + QStringLiteral("\r\n") + FailureHead(AReplyText));
    return result;
}

// The version and hash go into "PARAMS" by name. When the extra values made "PARAMS" an array,
// they go in one object after the extra values, so that these keep their places.
void AddProgramParams(json::TJson& ARequest, const TWebApiIdentity& AIdentity)
{
    // Example: Code "QVA" gives member "QVA" set to the version and member "QVA_HASH" set to the
    // hash.
    json::TJson program = json::TJson::Object();
    program.SetMember(AIdentity.Code, AIdentity.VersiyonStr);
    program.SetMember(AIdentity.Code + QStringLiteral("_HASH"), AIdentity.ExeHash);

    // The edited value is written back to the request after the branches.
    json::TJson params = ARequest.Member(QStringLiteral("PARAMS"));
    if (params.IsArray()) {
        params.Append(program);
    } else if (params.IsNil() || params.IsNull()) {
        params = program;
    } else if (params.IsObject()) {
        // Members already in the object are kept; any with the same name as a program member are
        // overwritten.
        program.ForEach([&](const QString& AName, const json::TJson& AValue) {
            params.SetMember(AName, AValue);
        });
    } else {
        return;  // a caller's scalar "PARAMS" is left as it is
    }
    ARequest.SetMember(QStringLiteral("PARAMS"), params);
}

enum TApiForm {
    afV1,    // the maker's web API: key 1, full request, failure object, logged request and reply
    afBase,  // the general form: caller's address and password, bare request and errors
};

json::TJson RunApi(TApiForm AForm, const QString& AAddress, const QString& APassword,
                   json::TJson ARequest, const QList<json::TJson>& AParams)
{
    const bool full = AForm == afV1;
    // Cleared first, so a call that succeeds leaves number 0 rather than an earlier call's error.
    SetLastErrorSlot(QString(), 0);
    json::TJson result;

    // With "KOMUT" missing or empty nothing is sent, the result is nil and the slot stays cleared.
    if (ARequest.GetString(QStringLiteral("KOMUT")).isEmpty()) {
        ShowUserMessage(QStringLiteral("Komut Bulunamadı."));
        return result;
    }

    // A fresh id for each call; the server must echo it as "request_id", which is checked after
    // parsing.
    const QString requestId = GuidToText(NewGuid());
    ARequest.SetMember(QStringLiteral("REQUEST_ID"), requestId);
    if (full)
        ARequest.SetMember(QStringLiteral("timestamp"),
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
    // Non-empty AParams replace any "PARAMS" the caller set. In the V1 form AddProgramParams then
    // appends the program object to this array.
    if (!AParams.isEmpty()) {
        json::TJson params = json::TJson::Array();
        for (const json::TJson& value : AParams)
            params.Append(value);
        ARequest.SetMember(QStringLiteral("PARAMS"), params);
    }
    if (full) {
        const TWebApiIdentity identity = CurrentIdentity();
        // Without an own entry, no code, version or hash is added to the request.
        if (identity.HasOwnEntry) {
            if (ARequest.GetString(QStringLiteral("PROGRAM_KODU")).isEmpty())
                ARequest.SetMember(QStringLiteral("PROGRAM_KODU"), identity.Code);
            if (ARequest.GetString(QStringLiteral("SURUM_NO")).isEmpty())
                ARequest.SetMember(QStringLiteral("SURUM_NO"), identity.VersiyonStr);
            ARequest.SetMember(QStringLiteral("HASH"), identity.ExeHash);
            AddProgramParams(ARequest, identity);
        }
        // Logged in plain text before enciphering, and only in the V1 form.
        TUtils::xLog()->Debug(QStringLiteral("Request:  ") + ARequest.ToString());
    }

    int status = 0;
    QString replyText;
    try {
        // The V1 form always enciphers with key 1; the base form enciphers only when the password
        // is not empty.
        const QString key = full ? KeyByIndex(1) : APassword;
        const bool enciphered = full || !APassword.isEmpty();
        QByteArray body;
        if (enciphered) {
            json::TJson wrapper = json::TJson::Object();
            wrapper.SetMember(QStringLiteral("reqdata"), TUtils::AES128_Encrypt(ARequest.ToString(), key));
            body = wrapper.ToUtf8();
        } else {
            body = ARequest.ToUtf8();
        }

        http::THttpClient client;
        SetUpClient(client, 0);
        http::THttpRequest request = http::THttpRequest::Post(
            full ? AAddress + QStringLiteral("/api/TamrixApi/v1") : AAddress, body, "application/json");
        request.Headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("UTF-8")));
        const http::THttpResponse response = client.Execute(request);
        // Status and text are kept before Check, so the catch can still build a failure object
        // from them if Check throws.
        status = response.Status;
        replyText = Trim(response.BodyText());
        http::EHttpError::Check(response, false);

        // A 200 reply that is an HTML page counts as a failed request, and its error number is the
        // status.
        if (status == 200 && !replyText.startsWith(QLatin1String("<!DOCTYPE"))) {
            const QString plain = enciphered ? TUtils::AES128_Decrypt(replyText, key) : replyText;
            if (full)
                TUtils::xLog()->Debug(QStringLiteral("Response:  ") + plain);
            result = json::TJson::Parse(plain);
            // Callers read members of the reply, so anything but an object counts as unreadable.
            if (!result.IsObject()) {
                result = json::TJson();
                // MakeError with true throws, so nothing below runs. The result is reset to nil
                // first, so the V1 catch replaces it with a failure object.
                TUtils::MakeError(QStringLiteral("Çözümleme Hatası"), -100, true);
            }
            const bool idMatches = result.GetString(QStringLiteral("request_id")) == requestId;
            // The base form strips the echoed id. An id that did not match is removed below, but
            // only when "success" is true.
            if (!full && idMatches)
                result.RemoveMember(QStringLiteral("request_id"));
            if (result.GetBool(QStringLiteral("success"))) {
                // A success reply whose id does not match becomes a failure. The catch sees a
                // non-nil result and keeps this object for both forms.
                if (!idMatches) {
                    if (!full) {
                        result.RemoveMember(QStringLiteral("request_id"));
                        result.RemoveMember(QStringLiteral("timestamp"));
                    }
                    result.SetMember(QStringLiteral("success"), false);
                    result.SetMember(QStringLiteral("error_message"), QStringLiteral("Yetkisiz istek !"));
                    TUtils::MakeError(QStringLiteral("Yetkisiz istek !"), -101, true);
                }
            } else {
                // When "error_message" is empty, "data.MESAJ_TR" is used instead; the server's
                // reply itself is returned unchanged.
                QString message = result.GetString(QStringLiteral("error_message"));
                if (message.isEmpty())
                    message = result.GetString(QStringLiteral("data.MESAJ_TR"));
                TUtils::MakeError(message, -102, true);
            }
        } else {
            // Built before the throw, so both forms return it. Example: status 503 gives
            // LastErrorNo 503.
            result = FailureObject(status, replyText);
            TUtils::MakeError(QStringLiteral("Başarısız istek ! - ") + FailureHead(replyText), status, true);
        }
    } catch (...) {
        // Every failure ends here and goes no further: the slot and the reply tell the caller.
        int errorNo = OtherFailureNo;
        QString message;
        QString className = QStringLiteral("Exception");
        try {
            // Rethrown only to find the exception's type. Anything not derived from std::exception
            // keeps -999 and an empty message.
            throw;
        } catch (const std::exception& e) {
            errorNo = FailureNoOf(e);
            message = ExceptionMessage(e);
            className = ExceptionClassName(e);
        } catch (...) {
        }
        // The V1 form wraps the message with the exception's class name and replaces a nil result
        // with a failure object. The base form leaves a nil result nil, so a transfer failure
        // gives nil.
        if (full) {
            SetLastErrorSlot(QStringLiteral("Başarısız istek ! :%1 - (%2)").arg(message, className), errorNo);
            if (result.IsNil())
                result = FailureObject(status, replyText);
        } else {
            SetLastErrorSlot(message, errorNo);
        }
        // A failure while logging is swallowed too, so the call never raises.
        try {
            TUtils::xLog()->Exception(message + QStringLiteral(" (") + QString::number(errorNo)
                                      + QStringLiteral(")"));
        } catch (...) {
        }
    }
    return result;
}

}  // namespace

void SetWebApiIdentityProvider(TWebApiIdentityProvider AProvider)
{
    TWebState& s = State();
    std::lock_guard lock(s.Lock);
    s.Identity = std::move(AProvider);
}

void SetWebApiMessageProc(TWebApiMessageProc AProc)
{
    TWebState& s = State();
    std::lock_guard lock(s.Lock);
    s.Message = std::move(AProc);
}

void SetWebHttpSettings(const TWebHttpSettings& ASettings)
{
    TWebState& s = State();
    std::lock_guard lock(s.Lock);
    s.Http = ASettings;
}

// Returns a copy, so the caller never holds a reference into the shared state.
TWebHttpSettings WebHttpSettings()
{
    TWebState& s = State();
    std::lock_guard lock(s.Lock);
    return s.Http;
}

QString WebApiServiceUrl()
{
    return AddressSetting("TAMRIX_SERVICE_URL", QStringLiteral("ServiceUrl"), DefaultServiceUrl);
}

QString WebApiCrmUrl()
{
    return AddressSetting("TAMRIX_CRM_URL", QStringLiteral("CrmUrl"), DefaultCrmUrl);
}

namespace TUtils {

QString LastError()
{
    TWebState& s = State();
    std::lock_guard lock(s.Lock);
    return s.LastError;
}

int LastErrorNo()
{
    TWebState& s = State();
    std::lock_guard lock(s.Lock);
    return s.LastErrorNo;
}

void MakeError(const QString& AMessage, int AErrorNo, bool AExcept)
{
    SetLastErrorSlot(AMessage, AErrorNo);
    if (AExcept)
        throw EVtException(AMessage, AErrorNo);
}

QString MakeStr(QChar C, int Count)
{
    return Count > 0 ? QString(Count, C) : QString();
}

TVtLogger* xLog()
{
    return TVtLogger::Instance();
}

// The address is read on every call, so a changed environment or setting applies to the next call.
json::TJson TamrixApiV1(const json::TJson& AJson, const QList<json::TJson>& AParams)
{
    return RunApi(afV1, WebApiServiceUrl(), QString(), AJson, AParams);
}

json::TJson TamrixApiBase(const QString& AAddress, const json::TJson& AJson,
                          const QString& APassword, const QList<json::TJson>& AParams)
{
    return RunApi(afBase, AAddress, APassword, AJson, AParams);
}

json::TJson TamrixApiAppVersiyonlar()
{
    json::TJson request = json::TJson::Object();
    request.SetMember(QStringLiteral("KOMUT"), QStringLiteral("VERSIYON_LISTESI"));
    return TamrixApiV1(request);
}

json::TJson TamrixApiKontor(const QString& VergiNo, const QString& AProgramKod,
                            const QString& ASurumNo, bool ACachTemizle)
{
    json::TJson request = json::TJson::Object();
    request.SetMember(QStringLiteral("KOMUT"), QStringLiteral("KONTOR_KONTROL"));
    request.SetMember(QStringLiteral("VERGI_NO"), VergiNo);
    request.SetMember(QStringLiteral("PROGRAM_KODU"), AProgramKod);
    request.SetMember(QStringLiteral("SURUM_NO"), ASurumNo);
    // Two values, name then flag, become the array ["CACHE_TEMIZLE", flag], and the program object
    // is appended after them.
    return TamrixApiV1(request, {QStringLiteral("CACHE_TEMIZLE"), ACachTemizle});
}

json::TJson TamrixApiUserInfo(const QString& AUserName, const QString& APasss)
{
    // The user name is a query value: encoded, so that "&", "#" or "+" in it reach the service
    // as written. The password goes as the upper-case MD5 of its ANSI bytes; the address holds
    // it, so the address is never logged.
    const QString url = WebApiCrmUrl() + QStringLiteral("/module/api/authapi/userinfo?username=")
                        + QString::fromLatin1(http::UrlEncode(Trim(AUserName)))
                        + QStringLiteral("&md5password=")
                        + QString::fromLatin1(crypto::Md5(ToAnsi(Trim(APasss))).toHex().toUpper());

    // The task writes the reply here; the wait below ends only after the task has ended.
    auto reply = std::make_shared<QString>();
    // The reply is shared by value with the task, so the string stays alive as long as either side
    // holds it. A failure to create or run the task gives nil.
    try {
        TVtTask::Create([url, reply](TVtTask*) {
            http::THttpClient client;
            SetUpClient(client, 0);
            const http::THttpResponse response = client.Get(url);
            if (response.IsSuccess())
                *reply = response.BodyText();
        })
            ->SetName(QStringLiteral("TamrixApiUserInfo"))
            ->StartWait(true);
    } catch (...) {
        return {};
    }
    // A status other than success, or an empty body, leaves the string empty and gives nil without
    // parsing.
    if (reply->isEmpty())
        return {};
    return json::TJson::Parse(*reply);
}

QString StrGetHttp(const QString& AURL)
{
    constexpr int TimeoutMs = 5000;
    try {
        http::THttpClient client;
        SetUpClient(client, TimeoutMs);
        const http::THttpResponse response = client.Get(AURL);
        return response.IsSuccess() ? response.BodyText() : QString();
    } catch (...) {
        return QString();
    }
}

QString StrGetHttp(const QString& AURL, const std::atomic<bool>& AStop)
{
    constexpr int TimeoutMs = 5000;
    // Shared with the request's thread, which may be the last to let go of it.
    struct TState {
        http::THttpClient Client;
        std::atomic<bool> Done{false};
        QString Body;
    };
    // Shared with the thread, which keeps the client and the body alive even if this function has
    // already returned.
    const auto state = std::make_shared<TState>();
    SetUpClient(state->Client, TimeoutMs);
    // A stop already set returns "" before any thread starts.
    if (AStop.load())
        return QString();
    std::thread request([state, AURL] {
        try {
            const http::THttpResponse response = state->Client.Get(AURL);
            if (response.IsSuccess())
                state->Body = response.BodyText();
        } catch (...) {
            // An empty body: the request failed.
        }
        state->Done.store(true);
    });
    // Events are dispatched in 10 ms slices until the request ends or a stop is seen.
    WaitPumping([&] { return state->Done.load() || AStop.load(); }, -1, 10);
    // A stop ends the transfer at once, so the thread is joined without a wait worth the name.
    if (!state->Done.load())
        state->Client.Abort();
    // Always joined before returning; a std::thread that is destroyed while still joinable calls
    // std::terminate.
    request.join();
    // The stop is checked again, so a stop that arrives after the body is in still gives "".
    return AStop.load() ? QString() : state->Body;
}

}  // namespace TUtils
}  // namespace vt
