#pragma once
// A failed HTTP exchange as an exception, for callers whose contract is to raise the HTTP
// library's errors. Its class name is that of the original library's exception for the kind of
// failure, so that texts built from ClassName() read as they did.

#include "platform/http/httpresponse.h"
#include "platform/rtl/exception.h"

namespace vt::http {

class EHttpError : public Exception {
public:
    // AErrorNo is a THttpError (heProtocol for a status error); AStatus the response's status.
    EHttpError(const QString& AMessage, int AErrorNo, int AStatus = 0);

    // "EIdHTTPProtocolException" for heProtocol, "EIdSocketError" for heSocket,
    // "EIdOSSLUnderlyingCryptoError" for heTls, "EIdOSSLCouldNotLoadSSLLibrary" for
    // heTlsUnavailable, "EIdException" for the rest.
    QString ClassName() const override;
    VT_EXCEPTION_COPYABLE(EHttpError)

    // Raises the failure of AResponse: a transfer that did not complete, with its error text; and
    // with AStatusErrors a completed one whose status is 400 or more, as "HTTP/1.1 404 Not Found".
    // Nothing otherwise.
    static void Check(const THttpResponse& AResponse, bool AStatusErrors);

    const int ErrorNo;
    const int Status;
};

}  // namespace vt::http
