// Failed exchanges raised under the original library's class names.
#include "platform/http/httperror.h"

#include <gtest/gtest.h>

namespace vt::http {
namespace {

TEST(HttpError, ChecksTransfersAndStatuses)
{
    THttpResponse ok;
    ok.Outcome = hoCompleted;
    ok.Status = 200;
    EXPECT_NO_THROW(EHttpError::Check(ok, true));

    THttpResponse notFound = ok;
    notFound.Status = 404;
    notFound.ReasonPhrase = "Not Found";
    EXPECT_NO_THROW(EHttpError::Check(notFound, false));
    try {
        EHttpError::Check(notFound, true);
        ADD_FAILURE() << "no error";
    } catch (const EHttpError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 404 Not Found"));
        EXPECT_EQ(e.ClassName(), QStringLiteral("EIdHTTPProtocolException"));
        EXPECT_EQ(e.Status, 404);
    }

    struct Row {
        THttpOutcome Outcome;
        int ErrorNo;
        const char* ClassName;
    };
    const Row rows[] = {
        {hoFailed, heSocket, "EIdSocketError"},
        {hoFailed, heTls, "EIdOSSLUnderlyingCryptoError"},
        {hoFailed, heTlsUnavailable, "EIdOSSLCouldNotLoadSSLLibrary"},
        {hoFailed, heProtocol, "EIdHTTPProtocolException"},
        {hoFailed, heOther, "EIdException"},
        {hoAborted, heNone, "EIdException"},
    };
    for (const Row& row : rows) {
        THttpResponse r;
        r.Outcome = row.Outcome;
        r.ErrorNo = row.ErrorNo;
        r.ErrorText = QStringLiteral("why");
        try {
            EHttpError::Check(r, false);
            ADD_FAILURE() << row.ClassName;
        } catch (const EHttpError& e) {
            EXPECT_EQ(e.ClassName(), QLatin1String(row.ClassName));
            EXPECT_EQ(e.Message(), QStringLiteral("why"));
            EXPECT_EQ(e.ErrorNo, row.ErrorNo);
        }
    }
}

}  // namespace
}  // namespace vt::http
