#pragma once
// An Internet mail message of our own making (RFC 5322 with MIME, RFC 2045-2047): addresses and
// address lists, a tree of MIME parts and the message's bytes as they go to an SMTP server.
//
// Texts from callers never become header lines of their own: display names and subjects that
// are not plain ASCII go as RFC 2047 encoded words, file names as RFC 2231 parameters, and an
// address that holds a blank, a line break or an angle bracket is refused as invalid. Header
// lines are folded at blanks to 78 characters where the text allows and never pass 998: a plain
// subject or display name with a run of text no line can hold goes as encoded words.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace vt::http {

// One mailbox: an optional display name and the address (local@domain).
struct TMailAddress {
    QString Name;
    QString Address;

    // True when Address is local@domain with both parts given and none of blanks, control
    // characters, "<", ">", ",", ";" or a second "@".
    bool IsValid() const;
    // "Name <address>" (the name encoded or quoted as it needs) or the bare address.
    QByteArray ToHeader() const;
};

// One mailbox of the forms "address", "<address>", "Name <address>" and "\"Name\" <address>"
// (the blank before "<" may be missing); the text is trimmed first. Not checked: see IsValid.
TMailAddress ParseMailAddress(const QString& AText);
// A list of mailboxes separated by "," or ";" (not inside double quotes or angle brackets);
// empty items are skipped.
QList<TMailAddress> ParseMailAddressList(const QString& AText);

// How a leaf part's content is written.
enum TMimeTransfer {
    mtQuotedPrintable,  // texts: readable, lines of at most 76 characters
    mtBase64,           // files
};

// A node of the MIME tree: a multipart with its children, or a leaf with its content.
struct TMimePart {
    QByteArray MediaType;                          // "text/plain", "multipart/mixed", ...
    QList<QPair<QByteArray, QByteArray>> Params;   // Content-Type parameters, in order
    QByteArray Content;                            // a leaf's bytes, as they are
    TMimeTransfer Transfer = mtBase64;
    QString FileName;                              // a leaf sent as an attachment with this name
    QList<TMimePart> Parts;                        // a multipart's children, in order

    // A text leaf: the UTF-8 bytes of AText with charset=utf-8, quoted-printable.
    static TMimePart Text(const QByteArray& AMediaType, const QString& AText);
    // An empty multipart of the given subtype ("mixed", "related", "alternative").
    static TMimePart Multipart(const QByteArray& ASubtype);
    // An attachment leaf of the file's bytes, named after the file without its folder, of the
    // content type its name suggests (application/octet-stream when none fits). False, with
    // AError set, when the file cannot be read.
    static bool Attachment(const QString& AFileName, TMimePart* APart, QString* AError);

    bool IsMultipart() const { return MediaType.startsWith("multipart/"); }
};

class TMailMessage {
public:
    // A message with its own random boundary stem and message id, so that ToBytes gives the same
    // bytes each time.
    TMailMessage();

    TMailAddress From;
    QList<TMailAddress> ReplyTo;
    QList<TMailAddress> To;
    QList<TMailAddress> Cc;
    QList<TMailAddress> Bcc;          // envelope only; never written into the message
    QString Subject;
    QDateTime Date;                   // now when not valid
    QByteArray MessageId;             // "<...@...>"; when empty, one of the message's own
    TMimePart Body;                   // the root part

    // The envelope's recipients: the addresses of To, Cc and Bcc, in that order.
    QList<QString> Recipients() const;
    // True when From and every address of Reply-To, To, Cc and Bcc is valid; else AInvalid (when
    // given) gets the first one that is not, as written.
    bool AddressesValid(QString* AInvalid = nullptr) const;
    // The message as sent: the header block, a blank line and the body, every line ending in
    // CR LF.
    QByteArray ToBytes() const;

private:
    QByteArray FBoundaryStem;
    QByteArray FIdStem;
};

// An unstructured header value: the text as it is when it is printable ASCII, else RFC 2047
// encoded words ("=?utf-8?B?...?=") of at most 75 characters, folded onto lines of their own.
QByteArray EncodeHeaderText(const QString& AText);
// The quoted-printable form of bytes (RFC 2045): CR LF pairs are the hard line breaks, lone CR
// and LF are encoded, lines are kept to 76 characters by soft breaks.
QByteArray QuotedPrintableEncode(const QByteArray& AData);

}  // namespace vt::http
