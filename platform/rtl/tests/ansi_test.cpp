#include "platform/rtl/ansi.h"

#include <gtest/gtest.h>

using namespace vt;

TEST(Ansi, TurkishLettersUseWindows1254Bytes)
{
    const QString text = QStringLiteral("ĞÜŞİÖÇğüşıöç€");
    const QByteArray bytes("\xD0\xDC\xDE\xDD\xD6\xC7\xF0\xFC\xFE\xFD\xF6\xE7\x80");
    EXPECT_EQ(ToAnsi(text), bytes);
    EXPECT_EQ(FromAnsi(bytes), text);
}

TEST(Ansi, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(ToAnsi(FromAnsi(one)), one) << b;
    }
    // The unassigned bytes stand for the C1 controls of the same number, as on Windows.
    EXPECT_EQ(FromAnsi(QByteArray("\x81\x9E")), QString::fromUtf16(u"\u0081\u009E"));
}

TEST(Ansi, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // Latin-1's Ð and Ý have no byte here: Windows-1254 gave theirs to Ğ and İ.
    EXPECT_EQ(ToAnsi(QStringLiteral("aÐbÝ€😀")), QByteArray("a?b?\x80?"));
    EXPECT_FALSE(IsAnsiRepresentable(QStringLiteral("Ω")));
    EXPECT_TRUE(IsAnsiRepresentable(QStringLiteral("Şişli İstanbul")));
}
