#pragma once
// TEncoding: the text encodings of the system's files, and how a file's bytes tell theirs.

#include <QByteArray>
#include <QString>

namespace vt {

// The text encodings of Delphi's TEncoding that files of the system use. A default-constructed
// value is Delphi's nil: "not chosen", so the reader detects and the writer picks its default.
class TEncoding {
public:
    enum Kind { Nil, ANSI, UTF8, Unicode, BigEndianUnicode };

    constexpr TEncoding() = default;
    // Implicit so that TEncoding::UTF8 can be passed where Delphi passes TEncoding.UTF8.
    constexpr TEncoding(Kind kind) : FKind(kind) {}

    constexpr Kind GetKind() const { return FKind; }
    constexpr bool IsNil() const { return FKind == Nil; }
    // Delphi's TEncoding.Default: the ANSI code page (Windows-1254).
    static constexpr TEncoding Default() { return TEncoding(ANSI); }

    // The byte-order mark of the encoding; empty for ANSI and nil.
    QByteArray GetPreamble() const;
    // The text as bytes of this encoding (ANSI turns unknown characters into "?"); nil acts as ANSI.
    QByteArray GetBytes(const QString& text) const;
    // The bytes as text of this encoding, without looking for a byte-order mark; nil acts as ANSI.
    QString GetString(const QByteArray& bytes) const;
    // "ANSI", "UTF-8", "UTF-16LE", "UTF-16BE" or "" for nil.
    QString EncodingName() const;

    // Picks the encoding of a file's bytes: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark decides
    // (an invalid sequence after a UTF-8 mark decodes as one replacement character each); without
    // one, encoding when it is not nil, else defaultEncoding, and bytes that should then be UTF-8
    // but are not valid UTF-8 are taken as ANSI. Sets encoding and returns the length of the mark.
    static int Detect(const QByteArray& buffer, TEncoding& encoding,
                      TEncoding defaultEncoding = Default());

    friend constexpr bool operator==(TEncoding a, TEncoding b) { return a.FKind == b.FKind; }

private:
    Kind FKind = Nil;
};

}  // namespace vt
