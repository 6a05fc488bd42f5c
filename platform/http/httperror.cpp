#include "platform/http/httperror.h"

namespace vt::http {

EHttpError::EHttpError(const QString& AMessage, int AErrorNo, int AStatus)
    : Exception(AMessage), ErrorNo(AErrorNo), Status(AStatus)
{
}

QString EHttpError::ClassName() const
{
    switch (ErrorNo) {
    case heProtocol:
        return QStringLiteral("EIdHTTPProtocolException");
    case heSocket:
        return QStringLiteral("EIdSocketError");
    case heTls:
        return QStringLiteral("EIdOSSLUnderlyingCryptoError");
    case heTlsUnavailable:
        return QStringLiteral("EIdOSSLCouldNotLoadSSLLibrary");
    default:
        return QStringLiteral("EIdException");
    }
}

void EHttpError::Check(const THttpResponse& AResponse, bool AStatusErrors)
{
    if (!AResponse.Completed())
        throw EHttpError(AResponse.ErrorText, AResponse.ErrorNo);
    if (AStatusErrors && AResponse.Status >= 400) {
        throw EHttpError(QStringLiteral("HTTP/1.1 %1 %2")
                             .arg(AResponse.Status)
                             .arg(QString::fromLatin1(AResponse.ReasonPhrase)),
                         heProtocol, AResponse.Status);
    }
}

}  // namespace vt::http
