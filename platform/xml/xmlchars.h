#pragma once
// The characters an XML 1.0 document may hold. Every writer of XML text in the system keeps to
// them, so that a value typed or imported with a stray control character or noncharacter still
// gives a file that parsers (and the spreadsheet programs) read.

#include <QString>
#include <QStringView>

namespace vt {

// Tab, line feed, carriage return, U+0020 to U+D7FF, U+E000 to U+FFFD and U+10000 to U+10FFFF.
constexpr bool IsXmlChar(char32_t ACode)
{
    return ACode == 0x9 || ACode == 0xA || ACode == 0xD || (ACode >= 0x20 && ACode <= 0xD7FF) ||
           (ACode >= 0xE000 && ACode <= 0xFFFD) || (ACode >= 0x10000 && ACode <= 0x10FFFF);
}

// The text without the characters XML 1.0 does not allow; a surrogate pair stands for its code
// point, a surrogate without its other half is left out.
QString XmlAllowedText(const QString& AText);

// Whether the escape "_x", ADigits hexadecimal digits and "_" starts at AIndex of AText: the form
// in which XML tools write a character of a name, and spreadsheets one of a cell's text.
bool IsXmlHexEscapeAt(QStringView AText, qsizetype AIndex, int ADigits);

// AName as an element name that every XML reader takes, namespaces or not, written reversibly as
// XML tools write names (XmlConvert.EncodeLocalName, Excel): a character a name may not hold at
// its place becomes "_xHHHH_" ("_xHHHHHHHH_" beyond U+FFFF), a leading digit too, and an
// underscore that would read as the start of such an escape "_x005F_". Kept as they are: ASCII
// letters, "_", the Latin letters of U+00C0 to U+017E that every edition of XML allows in names,
// and after the first place digits, "-", "." and U+00B7; a name of only these is unchanged. An
// empty name becomes "_".
QString XmlEncodeName(const QString& AName);

}  // namespace vt
