#pragma once
// A reader of Internet mail messages for tests that check what a sender wrote: the head with its
// folded lines joined, the MIME tree by its boundaries, the bodies decoded (quoted-printable,
// base64) and RFC 2047 words decoded. Written apart from the sending code, so that a fault there
// is not mirrored here.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace vt::test {

struct TMimeEntity {
    QList<QPair<QByteArray, QByteArray>> headers;  // names as written, values unfolded
    QByteArray mediaType;                          // lower case, "text/plain"; "text/plain" when absent
    QList<QPair<QByteArray, QByteArray>> params;   // Content-Type parameters, names in lower case, values unquoted
    QByteArray rawBody;                            // as it stood in the message
    QByteArray body;                               // decoded by its Content-Transfer-Encoding
    QList<TMimeEntity> parts;                      // a multipart's children
    bool malformed = false;                        // a multipart without its closing boundary, ...

    // The first header of that name (any case); empty when absent.
    QByteArray header(const QByteArray& name) const;
    // How many headers of that name there are.
    int headerCount(const QByteArray& name) const;
    // A Content-Type parameter (name in any case); empty when absent.
    QByteArray param(const QByteArray& name) const;
    // A parameter of the Content-Disposition header, RFC 2231 forms decoded; empty when absent.
    QString dispositionParam(const QByteArray& name) const;
};

// Reads a message (CR LF or LF line ends).
TMimeEntity ParseMime(const QByteArray& message);
// A header value with its RFC 2047 words ("B" or "Q", utf-8) decoded; blanks between two
// encoded words dropped, as the RFC asks.
QString DecodeWords(const QByteArray& value);

}  // namespace vt::test
