// Number-format codes from display formats and displayed numbers.
#include "vtlib/vtrapor/xlsxnumfmt.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Each row gives a display format, whether conversion succeeds, and the code expected. A leading
// "." gains a 0. An exponent with no digits is padded to two, and a lowercase e is raised to E.
// Literal text ends up in double quotes, whether it came bare, single-quoted or as a "$". Empty
// sections after a semicolon are kept. A format with no digit placeholder fails, and so does a
// blank or empty one.
TEST(XlsxNumFmt, FromFloatFormat)
{
    struct Row {
        const char* format;
        bool ok;
        const char* code;
    };
    const Row rows[] = {
        {"0.00", true, "0.00"},
        {"#,##0.00", true, "#,#####0.00"},
        {"#,##0.00 TL", true, "#,#####0.00 \"TL\""},
        {"0.00;-0.00", true, "0.00;-0.00"},
        {"0.00E+00", true, "0.00E+00"},
        {"#.##e-0", true, "#.##E-0"},
        {"0E-", true, "0E-00"},
        {"0.0E+", true, "0.0E+00"},
        {".00", true, "0.00"},
        {"TL", false, ""},
        {"   ", false, ""},
        {"", false, ""},
        {"0.00;", true, "0.00;"},
        {"0;;", true, "0;;"},
        {"0;Yok", true, "0;\"Yok\""},
        {"\"a;b\" 0", true, "\"a;b\" 0"},
        {"'x;y'0", true, "\"x;y\"0"},
        {"(#,##0)", true, "(#,#####0)"},
        {"+0.0 \"kg\"", true, "+0.0 \"kg\""},
        {"0.00 'T\"L'", true, "0.00 \"TL\""},
        {"$#,##0", true, "\"$\"#,#####0"},
        {"0x0", true, "00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        // The output is seeded with a non-empty value so a successful call is seen to replace it.
        // On failure the output is not compared here.
        QString code = QStringLiteral("stale");
        EXPECT_EQ(XlsxNumFmtFromFloatFormat(QString::fromUtf8(r.format), code), r.ok);
        if (r.ok) {
            EXPECT_EQ(code, QString::fromUtf8(r.code));
        }
    }
}

TEST(XlsxNumFmt, FromDateTimeFormat)
{
    // The four regional formats set here are what the shortcut letters expand to. "ddddd" is the
    // short date, "dddddd" the long date, "t" the short time and "tt" the long time. "c" is the
    // short date and long time joined by a space. Repeated shortcuts such as "cc" or "ttt"
    // concatenate their expansions with nothing between.
    TFormatSettings fs = TFormatSettings::Turkish();
    fs.ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    fs.LongDateFormat = QStringLiteral("d mmmm yyyy dddd");
    fs.ShortTimeFormat = QStringLiteral("hh:nn");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    struct Row {
        const char* format;
        const char* code;  // nullptr: fails
    };
    // "n" becomes the spreadsheet's "m" for minutes. "zzz" becomes "000", with a dot added when
    // none precedes it. Over-long runs of y, h, n, s and m are clipped, and both am/pm spellings
    // become AM/PM. A letter with no spreadsheet meaning, such as "q", fails the whole format.
    const Row rows[] = {
        {"dd.mm.yyyy", "dd.mm.yyyy"},
        {"dd.mm.yyyy hh:nn:ss", "dd.mm.yyyy hh:mm:ss"},
        {"hh:nn ampm", "hh:mm AM/PM"},
        {"h:n AM/PM", "h:m AM/PM"},
        {"h a/p", "h AM/PM"},
        {"y", "yy"},
        {"yyy", "yy"},
        {"yyyyy", "yyyy"},
        {"DDDD", "dddd"},
        {"hh:nn:ss.zzz", "hh:mm:ss.000"},
        {"sszzz", "ss.000"},
        {"zzzz", ".000"},
        {"hhh:nnn:sss", "hh:mm:ss"},
        {"mmmmm", "mmmm"},
        {"dd/mm/yy", "dd/mm/yy"},
        {"q", nullptr},
        {"dd q", nullptr},
        {"ax", nullptr},
        {"'saat' hh", "\"saat\" hh"},
        {"\"g\"\"\" d", "\"g\" d"},
        {"''dd", "dd"},
        {"'x", "\"x\""},
        {"ddddd", "dd.mm.yyyy"},
        {"dddddd", "d mmmm yyyy dddd"},
        {"c", "dd.mm.yyyy hh:mm:ss"},
        {"cc", "dd.mm.yyyy hh:mm:ssdd.mm.yyyy hh:mm:ss"},
        {"t", "hh:mm"},
        {"tt", "hh:mm:ss"},
        {"ttt", "hh:mm:sshh:mm"},
        {"   ", nullptr},
        {"", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.format);
        // The output is preset and also compared on failure, where it must come back empty, so
        // every call is seen to overwrite it.
        QString code = QStringLiteral("stale");
        EXPECT_EQ(XlsxNumFmtFromDateTimeFormat(QString::fromUtf8(r.format), code, fs), r.code != nullptr);
        EXPECT_EQ(code, r.code ? QString::fromUtf8(r.code) : QString());
    }

    // A regional format that refers back to itself ends at the depth limit instead of looping.
    TFormatSettings loop = fs;
    // A short date made of the short-date shortcut expands into itself, so only the depth limit
    // ends it. The result is false with an empty code.
    loop.ShortDateFormat = QStringLiteral("ddddd");
    QString code;
    EXPECT_FALSE(XlsxNumFmtFromDateTimeFormat(QStringLiteral("ddddd"), code, loop));
    EXPECT_TRUE(code.isEmpty());
    // A regional format with a letter the spreadsheet lacks fails the whole conversion.
    loop.ShortTimeFormat = QStringLiteral("hh:nn q");
    // "t" pulls in the short time, whose "q" has no spreadsheet meaning, so the failure inside the
    // expansion fails "dd t" as a whole.
    EXPECT_FALSE(XlsxNumFmtFromDateTimeFormat(QStringLiteral("dd t"), code, loop));
}

TEST(XlsxNumFmt, FromDisplayText)
{
    // The rows below rely on a comma for decimals and a dot for thousands, so both are checked
    // first.
    const TFormatSettings tr = TFormatSettings::Turkish();
    ASSERT_EQ(tr.DecimalSeparator, u',');
    ASSERT_EQ(tr.ThousandSeparator, u'.');
    struct Row {
        const char* text;
        const char* code;
    };
    // Digits after the decimal comma give as many zeros after the point, capped at 20: the last
    // row's 25 digits give 20. A dot between digits adds "#,##0" grouping. A sign, a blank after
    // it, or parentheses are accepted. Trailing text, empty or blank input, or a lone sign give
    // "".
    const Row rows[] = {
        {"1.234,50", "#,##0.00"},
        {"12", "0"},
        {"-5,5", "0.0"},
        {"(1.000)", "#,##0"},
        {"+ 7,125", "0.000"},
        {"12 TL", ""},
        {"", ""},
        {"   ", ""},
        {"-", ""},
        {"1,2,345", "0.000"},
        {"1,2345678901234567890123456", "0.00000000000000000000"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(XlsxNumFmtFromDisplayText(QString::fromUtf8(r.text), tr), QString::fromUtf8(r.code));
    }
    // With equal or missing separators there are no thousands.
    TFormatSettings same = tr;
    // When both separators are the comma, the comma is read as decimal, so "1,5" gets one decimal
    // and no grouping.
    same.ThousandSeparator = u',';
    EXPECT_EQ(XlsxNumFmtFromDisplayText(QStringLiteral("1,5"), same), QStringLiteral("0.0"));
    TFormatSettings none = tr;
    // With no thousands separator, "1.000" yields no code, while the decimal comma still gives
    // "0.00".
    none.ThousandSeparator = QChar();
    EXPECT_EQ(XlsxNumFmtFromDisplayText(QStringLiteral("1.000"), none), QString());
    EXPECT_EQ(XlsxNumFmtFromDisplayText(QStringLiteral("1000,25"), none), QStringLiteral("0.00"));
}

}  // namespace
}  // namespace vt
