#pragma once
// The codings under which texts stand in a language file. An entry is one line, so a line break
// inside a text is written "^M"; an apostrophe is written "^T". Texts translated in code drop
// every "&"; form texts drop only their first "&" (the accelerator mark) and also write "=" as
// "^E", so that a "=" in a caption cannot end the key early.
//
// These live in their own namespace: the general utilities of vtlib/core have an EncodeLineBreak
// and a DecodeLineBreak of their own, which treat "&&" as an escaped "&".

#include <QString>

#include <functional>

namespace vt::genel {

// A translation of user-interface texts, such as TVtGenelCmp::_ passed to a rule that needs no
// component; an empty one leaves the texts as they are.
using TKelimeCevir = std::function<QString(const QString&)>;

// Every CR LF, then every remaining CR, then every remaining LF becomes Seperator; then every "&"
// is removed.
QString EncodeLineBreak(const QString& Value, const QString& Seperator);
// Every Seperator becomes CR LF; an empty Seperator changes nothing.
QString DecodeLineBreak(const QString& Value, const QString& Seperator);
// The key of a text translated in code: EncodeLineBreak with "^M", then every "'" as "^T".
QString LangStrEncode(const QString& Value);
// The text of a key or value: DecodeLineBreak with "^M", then every "^T" as "'".
QString LangStrDecode(const QString& Value);
// The caption without its accelerator marks: every "&" removed.
QString AccellTemizle(const QString& MenuCaption);

// The key of a form text: CR LF, then CR, then LF as "^M", "'" as "^T", "=" as "^E", then the
// first "&" removed.
QString FormStrEncode(const QString& Value);
// A form text from its coded form: "^M" as CR LF, "^T" as "'", "^E" as "=".
QString FormStrDecode(const QString& Value);

}  // namespace vt::genel
