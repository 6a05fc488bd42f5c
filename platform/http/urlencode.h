#pragma once
// Percent-encoding of query values and the application/x-www-form-urlencoded body of a form.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vt::http {

// The UTF-8 bytes of text with every byte but A-Z, a-z, 0-9 and "-._~" as %XX (upper-case hex);
// safe inside a query value or a path segment.
QByteArray UrlEncode(const QString& text);

// A form body: name=value pairs joined by "&", names and values in UTF-8 with blanks as "+" and
// every byte but A-Z, a-z, 0-9 and "*-._" as %XX.
QByteArray FormEncode(const QList<QPair<QString, QString>>& fields);
// The same for name=value lines, each split at its first "=" (a line without one is a name with
// an empty value).
QByteArray FormEncode(const QStringList& nameValueLines);

// The content type of a FormEncode body.
inline constexpr char FormContentType[] = "application/x-www-form-urlencoded";

}  // namespace vt::http
