#pragma once
// Owning handles of libcurl's objects, shared by the HTTP and the SMTP client.

#include <curl/curl.h>

#include <memory>

namespace vt::http {

struct TEasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
// An easy handle, cleaned up when it goes.
using TEasyPtr = std::unique_ptr<CURL, TEasyFree>;

struct TSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
// A string list (headers, recipients), freed whole when it goes.
using TSlistPtr = std::unique_ptr<curl_slist, TSlistFree>;

}  // namespace vt::http
