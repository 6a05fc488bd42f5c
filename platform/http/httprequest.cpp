#include "platform/http/httprequest.h"

namespace vt::http {

THttpRequest THttpRequest::Get(const QString& url)
{
    THttpRequest r;
    r.Url = url;
    return r;
}

THttpRequest THttpRequest::Post(const QString& url, const QByteArray& body,
                                const QByteArray& contentType)
{
    THttpRequest r;
    r.Url = url;
    r.Method = "POST";
    r.Body = body;
    r.ContentType = contentType;
    return r;
}

}  // namespace vt::http
