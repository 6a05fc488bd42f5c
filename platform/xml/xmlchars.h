#pragma once
// The characters an XML 1.0 document may hold. Every writer of XML text in the system keeps to
// them, so that a value typed or imported with a stray control character or noncharacter still
// gives a file that parsers (and the spreadsheet programs) read.

#include <QString>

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

}  // namespace vt
