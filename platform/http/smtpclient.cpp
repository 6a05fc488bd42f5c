#include "platform/http/smtpclient.h"
#include "platform/http/curlhandles_p.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace vt::http {

namespace {

struct TUpload {
    QByteArray Data;
    qsizetype Pos = 0;
};

size_t OnRead(char* buffer, size_t size, size_t count, void* userData)
{
    auto* u = static_cast<TUpload*>(userData);
    const size_t n = qMin<size_t>(size * count, size_t(u->Data.size() - u->Pos));
    std::memcpy(buffer, u->Data.constData() + u->Pos, n);
    u->Pos += qsizetype(n);
    return n;
}


TSmtpResult Failed(const QString& AText)
{
    TSmtpResult r;
    r.ErrorText = AText;
    return r;
}

}  // namespace

TSmtpClient::TSmtpClient(const TSmtpSettings& ASettings) : FSettings(ASettings)
{
    if (FSettings.ConnectTimeoutMs <= 0)
        FSettings.ConnectTimeoutMs = TSmtpSettings().ConnectTimeoutMs;
    if (FSettings.ReadTimeoutMs <= 0)
        FSettings.ReadTimeoutMs = TSmtpSettings().ReadTimeoutMs;
}

TSmtpResult TSmtpClient::Send(const TMailMessage& AMessage)
{
    // Addresses go into MAIL and RCPT commands: one that could end a command line or hold a
    // second path is refused before anything is sent.
    QString invalid;
    if (!AMessage.AddressesValid(&invalid))
        return Failed(QStringLiteral("Invalid mail address: \"%1\"").arg(invalid));
    const QList<QString> recipients = AMessage.Recipients();
    if (recipients.isEmpty())
        return Failed(QStringLiteral("The message has no recipient"));

    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    url.setHost(FSettings.Host.trimmed(), QUrl::StrictMode);
    url.setPort(FSettings.Port);
    if (FSettings.Host.trimmed().isEmpty() || !url.isValid() || FSettings.Port <= 0 || FSettings.Port > 65535)
        return Failed(QStringLiteral("Invalid mail server: %1:%2").arg(FSettings.Host).arg(FSettings.Port));

    static const CURLcode initCode = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initCode != CURLE_OK)
        return Failed(QString::fromUtf8(curl_easy_strerror(initCode)));
    const TEasyPtr easy(curl_easy_init());
    if (!easy)
        return Failed(QStringLiteral("Out of memory for a transfer"));
    CURL* const h = easy.get();

    TSlistPtr rcpt;
    for (const QString& r : recipients) {
        curl_slist* grown = curl_slist_append(rcpt.get(), ('<' + r.toUtf8() + '>').constData());
        if (!grown)
            return Failed(QStringLiteral("Out of memory for a transfer"));
        rcpt.release();
        rcpt.reset(grown);
    }
    TUpload upload{AMessage.ToBytes()};
    const QByteArray urlText = url.toEncoded();
    const QByteArray from = '<' + AMessage.From.Address.toUtf8() + '>';
    const QByteArray user = FSettings.UserName.toUtf8();
    const QByteArray password = FSettings.Password.toUtf8();
    const QByteArray caFile = QFile::encodeName(FSettings.CaFile);
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_URL, urlText.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp");
#else
    curl_easy_setopt(h, CURLOPT_PROTOCOLS, long(CURLPROTO_SMTP));
#endif
    curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(FSettings.StartTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_READFUNCTION, &OnRead);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.Data.size()));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(FSettings.ConnectTimeoutMs));
    // A server that stops answering: each reply is awaited for the read time-out, and a transfer
    // that moves nothing for as long fails too.
    const long readSeconds = (FSettings.ReadTimeoutMs + 999) / 1000;
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, readSeconds);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, readSeconds);

    const CURLcode code = curl_easy_perform(h);
    TSmtpResult result;
    long reply = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &reply);
    result.ReplyCode = int(reply);
    result.Ok = code == CURLE_OK;
    if (!result.Ok)
        result.ErrorText = errorBuffer[0] ? QString::fromUtf8(errorBuffer)
                                          : QString::fromUtf8(curl_easy_strerror(code));
    return result;
}

}  // namespace vt::http
