#pragma once
// The Services API of the Firebird client library (what IBX's server-properties service used): a
// connection to a server's service manager that tells the server's configuration, and the client
// library's own version.

#include <QString>

#include <memory>

namespace vt::db {

class TFbServices {
public:
    virtual ~TFbServices() = default;

    // Attaches to the service manager of AServer (a host name or address over TCP; "" for the
    // embedded engine of this process) as AUser with APassword. EIBInterBaseError with the client
    // library's message when the server refuses or cannot be reached.
    virtual void Attach(const QString& AServer, const QString& AUser, const QString& APassword) = 0;
    // The server's base location (its root folder), with a trailing "/". EIBInterBaseError when
    // the service does not answer; EIBClientError when not attached.
    virtual QString RootDirectory() = 0;
    // Ends the attachment; nothing when not attached.
    virtual void Detach() = 0;
};

// A services connection through the client library (libfbclient), not attached.
std::unique_ptr<TFbServices> NewFbServices();

// The client library's version text, as it tells it ("LI-V3.0.11.33703 Firebird 3.0").
QString FbClientVersion();

}  // namespace vt::db
