/*
 * Carries out TFbServices through the client library's Services API, holding one service handle in
 * FHandle. Attach drops any earlier attachment, builds a service parameter block and attaches.
 * RootDirectory asks the attached service for its environment item, and Detach ends the
 * attachment, also from the destructor. Every library call runs inside a TFbClientScope.
 */
#include "platform/db/firebird/fbservices.h"

#include "platform/db/dberror.h"
#include "platform/db/firebird/fbcharset_p.h"
#include "platform/db/firebird/firebird.h"

#include <QByteArray>
#include <QDir>

#include <ibase.h>

namespace vt::db {

namespace {

[[noreturn]] void Raise(const ISC_STATUS* AStatus)
{
    throw EIBInterBaseError(FirebirdStatusText(AStatus), int(isc_sqlcode(AStatus)));
}

// One item of a service parameter block: its tag, a one-byte length and the bytes.
void AddItem(QByteArray& ABlock, char ATag, const QByteArray& AValue)
{
    ABlock.append(ATag);
    // The length is a single byte, so a value longer than 255 bytes is cut to its first 255.
    ABlock.append(char(std::min<qsizetype>(AValue.size(), 255)));
    ABlock.append(AValue.left(255));
}

class TClientServices final : public TFbServices {
public:
    ~TClientServices() override { Detach(); }

    void Attach(const QString& AServer, const QString& AUser, const QString& APassword) override
    {
        // Detaching first keeps a repeated Attach from losing the handle of the earlier one.
        Detach();
        TFbClientScope scope;
        if (AServer.isEmpty())
            PrepareFirebirdEmbedded();
        const QByteArray service =
            (AServer.isEmpty() ? QString() : AServer + QLatin1Char(':')).toUtf8() + QByteArrayLiteral("service_mgr");
        QByteArray spb;
        spb.append(char(isc_spb_version));
        spb.append(char(isc_spb_current_version));
        // The user name and password go in UTF-8 and say so, as they do to a database.
        spb.append(char(isc_spb_utf8_filename));
        // The flag takes an empty value: a zero length byte follows its tag.
        spb.append(char(0));
        AddItem(spb, char(isc_spb_user_name), AUser.toUtf8());
        AddItem(spb, char(isc_spb_password), APassword.toUtf8());
        ISC_STATUS_ARRAY status = {};
        isc_svc_handle handle = 0;
        if (isc_service_attach(status, 0, service.constData(), &handle, short(spb.size()), spb.constData()))
            Raise(status);
        FHandle = handle;
    }

    QString RootDirectory() override
    {
        if (!FHandle)
            throw EIBClientError(QStringLiteral("Service is not attached"));
        TFbClientScope scope;
        const char request[] = {isc_info_svc_get_env};
        char buffer[2048] = {};
        ISC_STATUS_ARRAY status = {};
        if (isc_service_query(status, &FHandle, nullptr, 0, nullptr, sizeof request, request, sizeof buffer, buffer))
            Raise(status);
        // The answer is the item tag, a two-byte length and the text bytes.
        if (buffer[0] != isc_info_svc_get_env)
            throw EIBClientError(QStringLiteral("The service did not tell its root folder"));
        const int length = int(isc_vax_integer(buffer + 1, 2));
        // The length must fit in the buffer after the three-byte header.
        if (length < 0 || length > int(sizeof buffer) - 3)
            throw EIBClientError(QStringLiteral("The service's answer is damaged"));
        const QString root = QString::fromUtf8(buffer + 3, length);
        return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    }

    void Detach() override
    {
        if (!FHandle)
            return;
        TFbClientScope scope;
        ISC_STATUS_ARRAY status = {};
        // A failed detach is ignored and the handle is cleared anyway, so Detach and the
        // destructor never raise.
        isc_service_detach(status, &FHandle);
        FHandle = 0;
    }

private:
    isc_svc_handle FHandle = 0;
};

}  // namespace

std::unique_ptr<TFbServices> NewFbServices()
{
    return std::make_unique<TClientServices>();
}

QString FbClientVersion()
{
    // Zero-filled so the text the library writes is terminated.
    char version[256] = {};
    TFbClientScope scope;
    isc_get_client_version(version);
    return QString::fromLatin1(version);
}

}  // namespace vt::db
