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

TEST(Ansi, EveryByteRoundTripsExceptTheUnassignedOnes)
{
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QString s = FromAnsi(one);
        const bool hole = b == 0x81 || b == 0x8D || b == 0x8E || b == 0x8F || b == 0x90 ||
                          b == 0x9D || b == 0x9E;
        if (hole)
            EXPECT_EQ(s, QString(QChar(0xFFFD))) << b;
        else
            EXPECT_EQ(ToAnsi(s), one) << b;
    }
}

TEST(Ansi, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // Latin-1's Ð and Ý have no byte here: Windows-1254 gave theirs to Ğ and İ.
    EXPECT_EQ(ToAnsi(QStringLiteral("aÐbÝ€😀")), QByteArray("a?b?\x80?"));
    EXPECT_FALSE(IsAnsiRepresentable(QStringLiteral("Ω")));
    EXPECT_TRUE(IsAnsiRepresentable(QStringLiteral("Şişli İstanbul")));
}
