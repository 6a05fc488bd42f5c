// The XLSX output buffer: escaped UTF-8, numbers that read back exactly, and the 64 KB block.
#include "vtlib/vtrapor/xlsxbuf.h"
#include "vtlib/vtrapor/xlsxerror.h"

#include "platform/rtl/formatsettings.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace vt {
namespace {

// The bytes a buffer writes into memory.
struct TSink {
    QByteArray Bytes;
    QBuffer Device{&Bytes};
    TXlsxBuf Buf;
    TSink()
    {
        Device.open(QIODevice::WriteOnly);
        Buf.SetTarget(&Device);
    }
    QByteArray Out()
    {
        Buf.Flush();
        return Bytes;
    }
};

// A UTF-16 literal with every unit, NULs included.
template <size_t N>
QString U16(const char16_t (&AText)[N])
{
    return QString::fromUtf16(AText, N - 1);
}

TEST(XlsxBuf, AddXmlEscapesAndEncodes)
{
    struct Row {
        const char* name;
        QString text;
        QByteArray expected;
    };
    const Row rows[] = {
        {"ControlCharacters", U16(u"a\tb\nc\fd\u0000e\rf\u0001\u000B\u001F"), "a\tb\nc" "d" "e\rf"},
        {"Entities", QStringLiteral("<a href=\"x\">Tom & 'Jerry'</a>"),
         "&lt;a href=&quot;x&quot;&gt;Tom &amp; &apos;Jerry&apos;&lt;/a&gt;"},
        {"TwoByte", U16(u"\u00E7\u011F\u0130\u0131\u015F\u07FF"), "\xC3\xA7\xC4\x9F\xC4\xB0\xC4\xB1\xC5\x9F\xDF\xBF"},
        {"ThreeByte", U16(u"\u0800\u20AC\uD7FF"), "\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF"},
        // U+FFFE and U+FFFF are no XML characters; U+FFFD is the last one below the surrogates' plane.
        {"PrivateUseAndLast", U16(u"\uE000\uFFFD\uFFFE\uFFFF"), "\xEE\x80\x80\xEF\xBF\xBD"},
        {"SurrogatePair", U16(u"x\U0001F600y"), "x\xF0\x9F\x98\x80y"},
        {"HighSurrogateAtEnd", U16(u"ab\xD83D"), "ab"},
        {"HighSurrogateBeforeLetter", U16(u"\xD83Dz"), "z"},
        {"LoneLowSurrogate", U16(u"a\xDE00" u"b"), "ab"},
        {"TwoHighThenLow", U16(u"\xD83D\xD83D\xDE00"), "\xF0\x9F\x98\x80"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TSink s;
        s.Buf.AddXml(row.text);
        EXPECT_EQ(s.Out(), row.expected);
        EXPECT_EQ(s.Buf.Total(), row.expected.size());
    }
}

TEST(XlsxBuf, NumbersInFixedForm)
{
    struct Row {
        double value;
        const char* expected;
    };
    // The shortest forms that read back exactly, as Python's repr() gives them.
    const Row rows[] = {
        {2.5, "2.5"},
        {-7.0, "-7"},
        {3.0, "3"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456.789, "123456.789"},
        {9.2e18, "9200000000000000000"},
        {-9.2e18, "-9200000000000000000"},
        {1.0e19, "1e+19"},
        {1.5e-7, "1.5e-07"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-123456789.12345679, "-123456789.12345679"},
        {1234567.5, "1234567.5"},
        {1.0e15 + 0.5, "1000000000000000.5"},
        {-1.0e-4 / 3.0, "-3.3333333333333335e-05"},
        {1.0e-4 / 3.0 * 3.0, "0.0001"},
    };
    // The regional separators must not matter.
    TFormatSettings saved = FormatSettings();
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        TSink s;
        s.Buf.AddFloat(row.value);
        EXPECT_EQ(s.Out(), QByteArray(row.expected));
    }
    FormatSettings() = saved;

    TSink ints;
    ints.Buf.AddInt(0);
    ints.Buf.AddA(" ");
    ints.Buf.AddInt(-2147483647 - 1);
    ints.Buf.AddA(" ");
    ints.Buf.AddInt64(std::numeric_limits<qint64>::min());
    EXPECT_EQ(ints.Out(), QByteArray("0 -2147483648 -9223372036854775808"));
}

TEST(XlsxBuf, NumbersReadBackToTheLastBit)
{
    // Every power of two with its neighbours (where the gaps between doubles change), then any
    // bit pattern of a finite double; the text must fit the buffer and parse to the same bits.
    QList<double> values;
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        values << p << std::nextafter(p, 0.0) << std::nextafter(p, HUGE_VAL) << -p;
    }
    std::mt19937_64 bits(20261213);
    while (values.size() < 30000) {
        const double value = std::bit_cast<double>(bits());
        if (std::isfinite(value))
            values << value;
    }
    for (const double value : values) {
        char text[XlsxFloatTextMax];
        const int length = XlsxFormatFloat(value, text);
        ASSERT_LE(length, XlsxFloatTextMax);
        double back = 0;
        const auto r = std::from_chars(text, text + length, back);
        ASSERT_EQ(r.ptr, text + length) << std::string(text, size_t(length));
        ASSERT_EQ(std::bit_cast<quint64>(back), std::bit_cast<quint64>(value) & ~(quint64(value == 0) << 63))
            << std::string(text, size_t(length));
    }
}

TEST(XlsxBuf, NonFiniteNumbersAreRefused)
{
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        TSink s;
        s.Buf.AddA("x");
        try {
            s.Buf.AddFloat(v);
            ADD_FAILURE() << "accepted " << v;
        } catch (const EVtXlsxError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("VtXlsxWriter: "))) << e.Message().toStdString();
        }
        s.Buf.AddFloat(1.5);
        EXPECT_EQ(s.Out(), QByteArray("x1.5"));
    }
}

TEST(XlsxBuf, BlocksAndTargets)
{
    QByteArray first, second;
    QBuffer a(&first), b(&second);
    a.open(QIODevice::WriteOnly);
    b.open(QIODevice::WriteOnly);
    TXlsxBuf buf;

    // Without a target nothing is written and nothing is lost.
    buf.AddA("head");
    buf.Flush();
    buf.SetTarget(&a);
    EXPECT_TRUE(first.isEmpty());

    // Bytes wait in the block until it would overflow.
    const QByteArray chunk(40000, 'x');
    buf.AddRaw(chunk.constData(), chunk.size());
    EXPECT_TRUE(first.isEmpty());
    buf.AddRaw(chunk.constData(), chunk.size());
    EXPECT_EQ(first.size(), 4 + 40000);

    // A block of 64 KB or more bypasses the buffer after what waits.
    const QByteArray big(TXlsxBuf::BlockSize, 'y');
    buf.AddRaw(big.constData(), big.size());
    EXPECT_EQ(first.size(), 4 + 80000 + TXlsxBuf::BlockSize);

    // A new target gets only what comes after the change; the total runs on.
    buf.AddA("tail");
    buf.SetTarget(&b);
    EXPECT_TRUE(first.endsWith("tail"));
    buf.AddA("next");
    buf.AddRaw("ignored", 0);
    buf.AddRaw("ignored", -3);
    buf.Flush();
    EXPECT_EQ(second, QByteArray("next"));
    EXPECT_EQ(buf.Total(), 4 + 80000 + TXlsxBuf::BlockSize + 4 + 4);

    // Single bytes fill the block exactly before it is flushed.
    QByteArray third;
    QBuffer c(&third);
    c.open(QIODevice::WriteOnly);
    TXlsxBuf bytes;
    bytes.SetTarget(&c);
    const QString text(TXlsxBuf::BlockSize + 1, u'\u00E7');
    bytes.AddXml(text);
    EXPECT_EQ(third.size(), 2 * TXlsxBuf::BlockSize);
    bytes.Flush();
    EXPECT_EQ(third.size(), 2 * text.size());
}

TEST(XlsxBuf, FailingTargetRaises)
{
    QByteArray bytes;
    QBuffer readOnly(&bytes);
    readOnly.open(QIODevice::ReadOnly);
    TXlsxBuf buf;
    buf.SetTarget(&readOnly);
    buf.AddA("abc");
    EXPECT_THROW(buf.Flush(), EWriteError);
}

}  // namespace
}  // namespace vt
