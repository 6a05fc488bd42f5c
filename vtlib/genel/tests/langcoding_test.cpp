// The codings of texts in language files.
#include "vtlib/genel/langcoding.h"

#include <gtest/gtest.h>

#include <functional>

namespace vt::genel {
namespace {

TEST(LangCoding, Codings)
{
    // Each row holds its coding as a std::function, so free functions and lambdas with a fixed
    // separator sit in one table.
    struct Row {
        const char* name;
        std::function<QString(const QString&)> coding;
        const char* text;
        const char* expected;
    };
    const auto lines = [](const QString& v) { return EncodeLineBreak(v, "^M"); };
    // Worked row: '\r\n' gives one ^M and a single '\n' or '\r' one each, but '\n\r' counts as two
    // breaks. The language coding turns an apostrophe into ^T and drops every ampersand. The form
    // coding also turns '=' into ^E but drops only the first ampersand.
    const Row rows[] = {
        {"EncodeEachBreakOnce", lines, "a\r\nb\nc\rd\n\re", "a^Mb^Mc^Md^M^Me"},
        {"EncodeDropsEveryAmpersand", lines, "&Dosya && Kay&det", "Dosya  Kaydet"},
        {"EncodeOtherSeparator", [](const QString& v) { return EncodeLineBreak(v, "|"); }, "a\r\nb", "a|b"},
        {"Decode", [](const QString& v) { return DecodeLineBreak(v, "^M"); }, "a^Mb^M", "a\r\nb\r\n"},
        {"DecodeEmptySeparator", [](const QString& v) { return DecodeLineBreak(v, ""); }, "ab", "ab"},
        {"LangEncode", LangStrEncode, "Ali'nin\r\n&Dosya=1", "Ali^Tnin^MDosya=1"},
        {"LangDecode", LangStrDecode, "Ali^Tnin^MDosya", "Ali'nin\r\nDosya"},
        {"Accelerators", AccellTemizle, "&Dosya &Aç", "Dosya Aç"},
        {"FormEncodeDropsFirstMarkOnly", FormStrEncode, "&Ad='x'\r\n&Soyad", "Ad^E^Tx^T^M&Soyad"},
        {"FormDecode", FormStrDecode, "Ad^E^Tx^T^M&Soyad", "Ad='x'\r\n&Soyad"},
    };
    for (const Row& row : rows) {
        // SCOPED_TRACE names the row in any failure.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.coding(QString::fromUtf8(row.text)), QString::fromUtf8(row.expected));
    }
}

}  // namespace
}  // namespace vt::genel
