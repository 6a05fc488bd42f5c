#pragma once
// Sends one mail message to an SMTP server over libcurl: smtp:// on the given port, STARTTLS
// when asked for (and then required: a server that does not offer it fails the send), a login
// when a user is given. TLS checks the server's certificate and host name, with TLS 1.2 or newer.
// Every wait has a bound: the connect time-out, and the read time-out for each reply of the
// server.

#include "platform/http/mailmessage.h"

#include <QString>

namespace vt::http {

struct TSmtpSettings {
    QString Host;
    int Port = 25;
    // Logs in with these when UserName is not empty. Over a connection without STARTTLS the
    // password would travel in clear: callers that care ask for StartTls as well.
    QString UserName;
    QString Password;
    bool StartTls = false;
    QString CaFile;                  // PEM file of authorities trusted besides the system's
    int ConnectTimeoutMs = 15000;    // 0 or less: this default
    int ReadTimeoutMs = 30000;       // 0 or less: this default
};

// How a send went.
struct TSmtpResult {
    bool Ok = false;
    int ReplyCode = 0;   // the server's last reply code; 0 when none came
    QString ErrorText;   // why it failed; never holds the password
};

class TSmtpClient {
public:
    explicit TSmtpClient(const TSmtpSettings& ASettings);

    // Sends AMessage to its recipients (To, Cc and Bcc) with From's address as the sender; never
    // throws. A message with an invalid or no sender, or no recipient, fails without connecting.
    TSmtpResult Send(const TMailMessage& AMessage);

private:
    TSmtpSettings FSettings;
};

}  // namespace vt::http
