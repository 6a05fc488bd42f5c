// The text family: phone and identity numbers, e-mail, case mapping under both locale presets,
// parts and tagged blocks, the search score, URL and base64 codings and text measurement.
#include "vtlib/genel/tests/genelfixture.h"
#include "vtlib/genel/tests/localepreset.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;
using test::LocalePresetTest;

// Each case-mapping check runs once per locale preset, and the fixture's Turkish() tells which
// preset is active, so every row carries one expectation for each preset.
class CaseMapping : public LocalePresetTest {};
INSTANTIATE_TEST_SUITE_P(Presets, CaseMapping, ::testing::Values(test::kTurkish, test::kEnglishUS),
                         test::PresetName);

TEST_P(CaseMapping, FollowsTheSystemDefaultLocale)
{
    // Only the dotted and dotless i differ between the presets when upper-casing. The "straße" row
    // shows that the length is kept, so ß is not expanded to SS.
    const struct {
        const char* Name;
        QString Value;
        QString TurkishResult;
        QString EnglishResult;
    } upper[] = {
        {"DottedAndDotlessI", u"istanbul ığdır"_s, u"İSTANBUL IĞDIR"_s, u"ISTANBUL IĞDIR"_s},
        {"LengthKept", u"straße"_s, u"STRAßE"_s, u"STRAßE"_s},
        {"Empty", u""_s, u""_s, u""_s},
        {"NoLetters", u"12 + 3"_s, u"12 + 3"_s, u"12 + 3"_s},
    };
    for (const auto& row : upper) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(TVtGenelCmp::VtUpperCase(row.Value), Turkish() ? row.TurkishResult : row.EnglishResult);
    }
    const struct {
        const char* Name;
        QString Value;
        QString TurkishResult;
        QString EnglishResult;
    } lower[] = {
        {"DottedAndDotlessI", u"İSTANBUL IĞDIR"_s, u"istanbul ığdır"_s, u"istanbul iğdir"_s},
        {"Empty", u""_s, u""_s, u""_s},
    };
    for (const auto& row : lower) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(TVtGenelCmp::VtLowerCase(row.Value), Turkish() ? row.TurkishResult : row.EnglishResult);
    }
}

TEST(TextFamily, PlainLatinCapitals)
{
    // Turkish letters fold to their plain Latin capitals, so "Çağrı" gives "CAGRI" and "ÜĞİ" gives
    // "UGI". Digits and blanks pass through unchanged.
    EXPECT_EQ(TVtGenelCmp::FUPEng(u"Çağrı'nın şöyle ÜĞİ xyz 1"_s), u"CAGRI\u0000NIN SOYLE UGI XYZ 1"_s);
    // A letter outside the Turkish set comes back as it is and is not even upper-cased, so é stays
    // é.
    EXPECT_EQ(TVtGenelCmp::CharFUpEng(u'é'), u'é');
    EXPECT_EQ(TVtGenelCmp::FUPEng(u""_s), u""_s);
}

TEST(TextFamily, SmsSafeText)
{
    // A bare & becomes &#38;, and an existing &#38; is not escaped a second time. Angle brackets,
    // double quotes, apostrophes and tabs turn into blanks, so "& <Şük>" gives "&#38;  Suk " with
    // two blanks. Turkish letters lose their marks but keep their case, so ı gives i.
    const struct {
        QString Value;
        QString Expected;
    } rows[] = {
        {u"Çağrı & <Şük>"_s, u"Cagri &#38;  Suk "_s},
        {u"A &#38; B & C"_s, u"A &#38; B &#38; C"_s},
        {u"\"İzmir\"\t'Öğe' ÜÇ ı"_s, u" Izmir   Oge  UC i"_s},
        {u""_s, u""_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Value.toStdString());
        EXPECT_EQ(TVtGenelCmp::CepTelHarfDuzelt(row.Value), row.Expected);
    }
}

TEST(TextFamily, MobileNumbers)
{
    // This fixed run of question marks is the failure result for any number that cannot be
    // normalised, empty and blank input included.
    const QString bad = u"????????????"_s;
    // In Turkish mode a leading 0 or +90 is dropped, and the remaining ten digits must start with
    // 5. They come back as country code, prefix and subscriber part joined by dashes. A landline
    // prefix such as 212 fails even with the country code in front. Without the Turkish flag only
    // the digits are kept, and a value with no digits fails.
    const struct {
        QString Value;
        bool Turkce;
        QString Expected;
    } rows[] = {
        {u"0532 123 45 67"_s, true, u"90-532-1234567"_s},
        {u"5321234567"_s, true, u"90-532-1234567"_s},
        {u"+90 532 123 45 67"_s, true, u"90-532-1234567"_s},
        {u"0212 123 45 67"_s, true, bad},
        {u"90 212 123 45 67"_s, true, bad},
        {u"12345"_s, true, bad},
        {u"53212"_s, true, bad},
        {u""_s, true, bad},
        {u"   "_s, true, bad},
        {u"(0532) 123"_s, false, u"0532123"_s},
        {u"abc"_s, false, bad},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Value.toStdString());
        EXPECT_EQ(genel::CepTelDuzenle(row.Value, row.Turkce), row.Expected);
    }
    // The international variant puts the given country code in front with no dashes. Blank input
    // comes back unchanged instead of as the failure marker.
    EXPECT_EQ(TVtGenelCmp::CepTelKontrolInt(u"0532 123 45 67"_s, u"90"_s), u"905321234567"_s);
    EXPECT_EQ(TVtGenelCmp::CepTelKontrolInt(u"532-1234567"_s, u"90"_s), u"905321234567"_s);
    EXPECT_EQ(TVtGenelCmp::CepTelKontrolInt(u"  "_s, u"90"_s), u"  "_s);
}

TEST(TextFamily, IdentityNumbers)
{
    // Each invalid row changes one thing in the valid 10000000146: the last digit, the tenth
    // digit, the length (10 or 12 digits), a letter in place of a digit, or empty input.
    const struct {
        QString Value;
        bool Valid;
    } rows[] = {
        {u"10000000146"_s, true},  {u"10000000147"_s, false}, {u"10000000136"_s, false},
        {u"1000000014"_s, false},  {u"100000001460"_s, false}, {u"1000000014a"_s, false},
        {u""_s, false},            {u"00000000000"_s, true},  {u"12345678950"_s, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Value.toStdString());
        EXPECT_EQ(TVtGenelCmp::CheckTCNoA(row.Value), row.Valid);
    }
}

TEST(TextFamily, EMailAddresses)
{
    // The address may be a semicolon-separated list, with each item checked on its own, and an
    // empty item between two semicolons fails the whole list. The domain needs a dot with text on
    // both sides. Blanks, parentheses, a second @ or any non-ASCII letter, dotless ı included,
    // make the address invalid.
    const struct {
        const char* Value;
        bool Valid;
    } rows[] = {
        {"ali@veltrosa.com", true},
        {"ali@veltrosa.com;veli@ornek.com.tr", true},
        {"ali@veltrosa.com;;veli@ornek.com", false},
        {"@veltrosa.com", false},
        {"ali@", false},
        {"ali@veltrosa@com.tr", false},
        {"ali@v", false},
        {"ali@.com", false},
        {"ali@veltrosa.", false},
        {"ali@veltrosa", false},
        {"ali veli@veltrosa.com", false},
        {"çiçek@veltrosa.com", false},
        {"ÇİÇEK@veltrosa.com", false},
        {"alı@veltrosa.com", false},
        {"ali(x)@veltrosa.com", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(TVtGenelCmp::ValidateEMail(QString::fromUtf8(row.Value)), row.Valid);
    }
}

TEST(TextFamily, SmallConversions)
{
    // Colour integers keep red in the low byte, so the bytes come out reversed for HTML. For
    // example, 0x123456 gives red 56, green 34 and blue 12, which is #563412.
    EXPECT_EQ(TVtGenelCmp::ColorToHTML(255), u"#FF0000"_s);
    EXPECT_EQ(TVtGenelCmp::ColorToHTML(0x00FF00), u"#00FF00"_s);
    EXPECT_EQ(TVtGenelCmp::ColorToHTML(0xFF0000), u"#0000FF"_s);
    EXPECT_EQ(TVtGenelCmp::ColorToHTML(0x123456), u"#563412"_s);
    // GetOrigin drops the double quotes around each part of a qualified field name and keeps the
    // dot between them.
    EXPECT_EQ(TVtGenelCmp::GetOrigin(u"\"MUSTERI\".\"ADI\""_s), u"MUSTERI.ADI"_s);
    // The bytes are read in the encoding that is passed in, so two different byte inputs both give
    // the expected text.
    EXPECT_EQ(TVtGenelCmp::BytesToString(QByteArray("\xC5\x9F" "a"), TEncoding::UTF8), u"şa"_s);
    EXPECT_EQ(TVtGenelCmp::BytesToString(QByteArray("\xFE" "a"), TEncoding::Default()), u"şa"_s);
    // The random string is checked only for its shape: exactly 32 upper-case hexadecimal
    // characters.
    const QRegularExpression hex(u"^[0-9A-F]{32}$"_s);
    EXPECT_TRUE(hex.match(TVtGenelCmp::GenerateRandomString()).hasMatch());
}

TEST(TextFamily, SplittingAndPicking)
{
    // Each character of the separator argument is a delimiter on its own. Empty pieces are kept,
    // including the one after a trailing delimiter. An empty separator returns the whole text as
    // one piece, while empty input gives no pieces at all.
    EXPECT_EQ(TVtGenelCmp::SplitString(u"a,,b"_s, u","_s), (QStringList{u"a"_s, u""_s, u"b"_s}));
    EXPECT_EQ(TVtGenelCmp::SplitString(u"a;b,c,"_s, u",;"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s, u""_s}));
    EXPECT_EQ(TVtGenelCmp::SplitString(u"abc"_s, u""_s), QStringList{u"abc"_s});
    EXPECT_TRUE(TVtGenelCmp::SplitString(u""_s, u","_s).isEmpty());

    // Tabs and line breaks count as blanks here as well.
    EXPECT_TRUE(TVtGenelCmp::StringEmpty(u" \t\r\n"_s));
    EXPECT_FALSE(TVtGenelCmp::StringEmpty(u" x "_s));

    // Items are counted from 1 and trimmed, and index 0 or an index past the end gives empty text.
    // With the two-character separator ";;" nothing is split: item 1 is the whole text and item 2
    // is empty.
    EXPECT_EQ(TVtGenelCmp::GetValueItems(u"a;b;c"_s, 2, u";"_s), u"b"_s);
    EXPECT_EQ(TVtGenelCmp::GetValueItems(u"a; b ;c"_s, 2, u";"_s), u"b"_s);
    EXPECT_EQ(TVtGenelCmp::GetValueItems(u"a;b;c"_s, 4, u";"_s), u""_s);
    EXPECT_EQ(TVtGenelCmp::GetValueItems(u"a;b;c"_s, 0, u";"_s), u""_s);
    EXPECT_EQ(TVtGenelCmp::GetValueItems(u"a;;b"_s, 1, u";;"_s), u"a;;b"_s);
    EXPECT_EQ(TVtGenelCmp::GetValueItems(u"a;;b"_s, 2, u";;"_s), u""_s);

    // The last word is taken as the surname and everything before it as the given names. A single
    // word gives empty text for both parts.
    EXPECT_EQ(TVtGenelCmp::AdSoyadAyir(u"Ad1 Ad2 Soyad"_s, 1), u"Ad1 Ad2"_s);
    EXPECT_EQ(TVtGenelCmp::AdSoyadAyir(u"Ad1 Ad2 Soyad"_s, 2), u"Soyad"_s);
    EXPECT_EQ(TVtGenelCmp::AdSoyadAyir(u"Tek"_s, 1), u""_s);
    EXPECT_EQ(TVtGenelCmp::AdSoyadAyir(u"Tek"_s, 2), u""_s);

    // VtIn compares exactly, so case matters, and an empty list contains nothing.
    EXPECT_TRUE(TVtGenelCmp::VtIn(u"b"_s, {u"a"_s, u"b"_s}));
    EXPECT_FALSE(TVtGenelCmp::VtIn(u"B"_s, {u"a"_s, u"b"_s}));
    EXPECT_FALSE(TVtGenelCmp::VtIn(u""_s, {}));
}

TEST(TextFamily, HundredSlots)
{
    // Without overwriting, the values fill only the empty slots, in index order. Slots 0 and 2 are
    // taken, so "a" lands in 1 and "b" in 3.
    std::array<QString, 100> yuvalar;
    yuvalar[0] = u"dolu"_s;
    yuvalar[2] = u"dolu"_s;
    TVtGenelCmp::SetStringArrayYuz(yuvalar, {u"a"_s, u"b"_s}, false);
    EXPECT_EQ(yuvalar[1], u"a"_s);
    EXPECT_EQ(yuvalar[3], u"b"_s);
    EXPECT_EQ(yuvalar[2], u"dolu"_s);

    // With overwriting, filling starts at slot 0. Here 120 values meet 100 slots and slot 99 ends
    // up holding "99", so the values past the last slot are dropped.
    QStringList many;
    for (int i = 0; i < 120; ++i)
        many << QString::number(i);
    TVtGenelCmp::SetStringArrayYuz(yuvalar, many, true);
    EXPECT_EQ(yuvalar[0], u"0"_s);
    EXPECT_EQ(yuvalar[99], u"99"_s);
}

TEST(TextFamily, TaggedBlocks)
{
    // A block sits between a <[NAME]> line and a </[NAME]> line. The name matches regardless of
    // case, and the result is the lines in between without the final break.
    const QString text = u"ilk\r\n<[AYAR]>\r\nx\r\ny\r\n</[AYAR]>\r\nson"_s;
    EXPECT_EQ(TVtGenelCmp::StringGetPart(text, u"AYAR"_s), u"x\r\ny"_s);
    EXPECT_EQ(TVtGenelCmp::StringGetPart(text, u"ayar"_s), u"x\r\ny"_s);
    EXPECT_EQ(TVtGenelCmp::StringGetPart(text, u"YOK"_s), u""_s);
    EXPECT_EQ(TVtGenelCmp::StringGetPart(u"<[B]>\r\n</[B]>"_s, u"B"_s), u""_s);
    // Deleting rewrites the text with CRLF breaks and a break after every line, even when no block
    // is found, as the "a\nb" row shows.
    EXPECT_EQ(TVtGenelCmp::StringDeletePart(text, u"AYAR"_s), u"ilk\r\nson\r\n"_s);
    EXPECT_EQ(TVtGenelCmp::StringDeletePart(u"a\nb"_s, u"AYAR"_s), u"a\r\nb\r\n"_s);
    // Setting a block removes the old one and appends the new one at the end, with every line
    // ending in CRLF.
    EXPECT_EQ(TVtGenelCmp::StringSetPart(text, u"AYAR"_s, u"z"_s), u"ilk\r\nson\r\n<[AYAR]>\r\nz\r\n</[AYAR]>\r\n"_s);
    EXPECT_EQ(TVtGenelCmp::StringSetPart(u""_s, u"A"_s, u"1"_s), u"<[A]>\r\n1\r\n</[A]>\r\n"_s);

    // Without its start line, or without an end line after it, the block is not there.
    const QString noStart = u"x\r\n</[AYAR]>\r\n"_s;
    EXPECT_EQ(TVtGenelCmp::StringGetPart(noStart, u"AYAR"_s), u""_s);
    EXPECT_EQ(TVtGenelCmp::StringDeletePart(noStart, u"AYAR"_s), noStart);
    const QString noEnd = u"<[AYAR]>\r\nx\r\n"_s;
    EXPECT_EQ(TVtGenelCmp::StringGetPart(noEnd, u"AYAR"_s), u""_s);
    EXPECT_EQ(TVtGenelCmp::StringDeletePart(noEnd, u"AYAR"_s), noEnd);
}

// The sort runs under both presets because each line's decimal separator is read in the active
// locale.
class NumberSort : public LocalePresetTest {};
INSTANTIATE_TEST_SUITE_P(Presets, NumberSort, ::testing::Values(test::kTurkish, test::kEnglishUS),
                         test::PresetName);

TEST_P(NumberSort, SortsByValueAndLeavesTheListWhenALineIsNoNumber)
{
    // A leading blank is accepted and 1E2 reads as 100, so it sorts after 10.
    const QString half = Turkish() ? u"9,5"_s : u"9.5"_s;
    TStringList list;
    list.Assign(QStringList{u"10"_s, half, u"-1"_s, u"1E2"_s, u" 2"_s});
    TVtGenelCmp::StringListExtendedSort(&list);
    EXPECT_EQ(list.Text(), u"-1\r\n 2\r\n"_s + half + u"\r\n10\r\n1E2\r\n"_s);

    // A line written with the other preset's separator is no number here. The sort then throws
    // EConvertError and the list keeps its original order.
    const QString wrong = Turkish() ? u"9.5"_s : u"9,5"_s;
    list.Assign(QStringList{u"10"_s, wrong, u"1"_s});
    EXPECT_THROW(TVtGenelCmp::StringListExtendedSort(&list), EConvertError);
    EXPECT_EQ(list.Text(), u"10\r\n"_s + wrong + u"\r\n1\r\n"_s);
}

TEST(TextFamily, SearchScore)
{
    // Each expected score is a points sum times 100 divided by the search length. An exact
    // three-letter match scores 400/3, an empty search scores 100 and a search with no common
    // letters scores 0.
    const struct {
        const char* Source;
        const char* Search;
        long double Expected;
    } rows[] = {
        {"ABC", "ABC", 400.0L / 3},
        {"ABC", "AC", 125},
        {"ABC", "", 100},
        {"ABC", "XYZ", 0},
        // A match after a blank of the source and a blank of the search get the word bonus.
        {"ALI VELI", "VE", (1 + 1 + 1) * 100.0L / 2},
        {"ALI VELI", "A V", (2 + 1 + 2) * 100.0L / 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Search);
        EXPECT_EQ(TVtGenelCmp::StringSearchScoreBase(QString::fromUtf8(row.Source), QString::fromUtf8(row.Search)),
                  row.Expected);
    }
}

TEST(TextFamily, SearchScoreListRanksKeepsObjectsAndCutsAtEquals)
{
    // The preset is fixed to Turkish because the ranking upper-cases both the lines and the search
    // text.
    test::TLocalePreset preset(test::kTurkish);
    int objects[4] = {};
    TStringList source;
    source.AddObject(u"Zeytinyağı"_s, &objects[0]);
    source.AddObject(u"İzmir şubesi"_s, &objects[1]);
    source.AddObject(u"izmir=merkez"_s, &objects[2]);
    source.AddObject(u"Ankara"_s, &objects[3]);

    TStringList ranked;
    // Passing 0 and 0 sets no score floor and no count limit, so all four lines come back, ranked.
    // The later calls show that 50 keeps only lines scoring at least that much, and 1 keeps just
    // the best line.
    TVtGenelCmp::StringSearchScoreList(&source, &ranked, u"izm"_s, 0, 0);
    // Both İzmir lines score alike and keep their order; the upper-casing is Turkish, so "izm"
    // matches "İZMİR".
    ASSERT_EQ(ranked.Count(), 4);
    EXPECT_EQ(ranked[0], u"İzmir şubesi"_s);
    EXPECT_EQ(ranked.Objects(0), &objects[1]);
    // "izmir=merkez" comes back cut at the equals sign, with its object still attached.
    EXPECT_EQ(ranked[1], u"izmir"_s);
    EXPECT_EQ(ranked.Objects(1), &objects[2]);

    TVtGenelCmp::StringSearchScoreList(&source, &ranked, u"izm"_s, 50, 0);
    EXPECT_EQ(ranked.Count(), 2);
    TVtGenelCmp::StringSearchScoreList(&source, &ranked, u"izm"_s, 0, 1);
    EXPECT_EQ(ranked.Count(), 1);

    // One list as source and destination.
    TVtGenelCmp::StringSearchScoreList(&source, &source, u"ank"_s, 0, 1);
    // When one list is both source and destination, its content is replaced by the ranking,
    // leaving only the best line with its object.
    ASSERT_EQ(source.Count(), 1);
    EXPECT_EQ(source[0], u"Ankara"_s);
    EXPECT_EQ(source.Objects(0), &objects[3]);
}

TEST(TextFamily, HttpAndUrlCodings)
{
    // HttpEncode writes a blank as + and escapes & and ~ in lower-case hex. It leaves @!$'()*-._
    // as they are and writes a non-ASCII letter as one escaped byte.
    EXPECT_EQ(TVtGenelCmp::HttpEncode(u"a b&ş@!$'()*-._~"_s), u"a+b%26%fe@!$'()*-._%7e"_s);
    EXPECT_EQ(TVtGenelCmp::HttpDecode(u"a+b%26%fe%7E"_s), u"a b&ş~"_s);
    EXPECT_EQ(TVtGenelCmp::HttpDecode(TVtGenelCmp::HttpEncode(u"Çağrı 100%"_s)), u"Çağrı 100%"_s);
    // A % without two hex digits after it makes HttpDecode throw. A round trip through HttpEncode
    // and HttpDecode still gives back the text, a literal % included.
    EXPECT_THROW(TVtGenelCmp::HttpDecode(u"100%"_s), EConvertError);
    EXPECT_THROW(TVtGenelCmp::HttpDecode(u"%zz"_s), EConvertError);
    EXPECT_THROW(TVtGenelCmp::HttpDecode(u"%4"_s), EConvertError);

    // UrlEncode uses upper-case hex, escapes - as well as blanks, and writes non-ASCII letters as
    // their UTF-8 bytes. Dots and digits stay as they are.
    EXPECT_EQ(TVtGenelCmp::UrlEncode(u"a b-ş.1"_s), u"a%20b%2D%C5%9F.1"_s);
    EXPECT_EQ(TVtGenelCmp::UrlDecode(u"a%20b+%C5%9F"_s), u"a b ş"_s);
    // Bytes that are no UTF-8 are read in the ANSI code page.
    EXPECT_EQ(TVtGenelCmp::UrlDecode(u"%FE%FD"_s), u"şı"_s);
    // Unlike HttpDecode, UrlDecode leaves a malformed escape in the text instead of throwing.
    EXPECT_EQ(TVtGenelCmp::UrlDecode(u"100%"_s), u"100%"_s);
    EXPECT_EQ(TVtGenelCmp::UrlDecode(u"%zz%4"_s), u"%zz%4"_s);
}

TEST(TextFamily, StreamToBase64BreaksAfterEveryWholeLine)
{
    QBuffer abc;
    abc.setData("abc");
    abc.open(QIODevice::ReadOnly);
    // Three bytes fill exactly one base64 group, so there is no padding and no line break.
    EXPECT_EQ(TVtGenelCmp::StreamToBase64(abc), u"YWJj"_s);

    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    EXPECT_EQ(TVtGenelCmp::StreamToBase64(empty), u""_s);

    QByteArray data;
    for (int i = 0; i < 6000; ++i)
        data += char(i * 7);
    // Each line holds 57 input bytes as 76 characters. The sizes probe the edges: 57 is one whole
    // line and 58 spills one byte into a second line. 5700 is exactly 100 lines and 5701 is one
    // byte more.
    for (const int size : {57, 58, 5700, 5701, 6000}) {
        SCOPED_TRACE(size);
        QBuffer buffer;
        buffer.setData(data.left(size));
        buffer.open(QIODevice::ReadOnly);
        const QString text = TVtGenelCmp::StreamToBase64(buffer);
        const QStringList lines = text.split(u"\r\n"_s);
        // Every line but the last must be full. For example, 5700 bytes split into 100 full lines
        // and an empty piece, while 5701 bytes give 100 full lines and a final four-character
        // group.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].size(), 76);
        // A whole last line ends with its break; a partial one without.
        EXPECT_EQ(lines.last().isEmpty(), size % 57 == 0);
        // Decoding the produced text gives back exactly the input bytes, so the line breaks are
        // skipped on the way back.
        EXPECT_EQ(TVtGenelCmp::Base64ToDecodeStream(text.toLatin1())->readAll(), data.left(size));
    }

    // From the stream's position on.
    QBuffer tail;
    tail.setData("xxabc");
    tail.open(QIODevice::ReadOnly);
    tail.seek(2);
    // Encoding starts at the stream's current position, so after seeking past "xx" the result
    // matches plain "abc".
    EXPECT_EQ(TVtGenelCmp::StreamToBase64(tail), u"YWJj"_s);
}

class Base64Files : public test::TempDirTest {};

TEST_F(Base64Files, DecodesToStreamsAndFiles)
{
    // Line breaks inside the text are skipped, and the returned buffer is rewound to position 0,
    // ready to read.
    std::unique_ptr<QBuffer> stream = TVtGenelCmp::Base64ToDecodeStream("YWJj\r\nZA==");
    EXPECT_EQ(stream->pos(), 0);
    EXPECT_EQ(stream->readAll(), QByteArray("abcd"));
    EXPECT_THROW(TVtGenelCmp::Base64ToDecodeStream("YW*j"), EConvertError);

    const QString file = Path(u"out.bin"_s);
    WriteFile(u"out.bin"_s, "eski ve uzun içerik");
    // The file held longer content before, and decoding replaces all of it, not only its start.
    TVtGenelCmp::Base64ToDecodeFile("YWJj", file);
    EXPECT_EQ(ReadFile(file), QByteArray("abc"));
    // A target in a directory that does not exist cannot be created, which is reported as
    // EFCreateError.
    EXPECT_THROW(TVtGenelCmp::Base64ToDecodeFile("YWJj", Path(u"yok/out.bin"_s)), EFCreateError);
    // Text that is no base64 leaves the file alone.
    EXPECT_THROW(TVtGenelCmp::Base64ToDecodeFile("Y", file), EConvertError);
    EXPECT_EQ(ReadFile(file), QByteArray("abc"));
}

TEST(TextFamily, TextWidthAndPathEllipsis)
{
    QWidget form;
    const QFontMetrics metrics(form.font());
    EXPECT_EQ(TVtGenelCmp::GetTextWidth(&form, u"Tamrix"_s), metrics.horizontalAdvance(u"Tamrix"_s));
    // The width is measured with the control's font, and without a control it is 0.
    EXPECT_EQ(TVtGenelCmp::GetTextWidth(nullptr, u"Tamrix"_s), 0);

    const QString path = u"D:\\VELTROSA\\Tamrix9\\Programlar\\Kurulum.exe"_s;
    const int full = metrics.horizontalAdvance(path);
    // A path that fits, with even one pixel to spare, comes back unchanged.
    EXPECT_EQ(TVtGenelCmp::GetEllipsisString(form.font(), path, full + 1), path);

    const int width = metrics.horizontalAdvance(u"D:\\VELT...\\Kurulum.exe"_s) + 1;
    const QString shortened = TVtGenelCmp::GetEllipsisString(form.font(), path, width);
    // The result may be no wider than the sample, which is width minus one, so the limit passed in
    // is exclusive.
    EXPECT_LE(metrics.horizontalAdvance(shortened), width - 1);
    EXPECT_TRUE(shortened.endsWith(u"...\\Kurulum.exe"_s)) << shortened.toStdString();
    // The shortened text keeps the start of the path, then "...", then the last backslash and the
    // file name.
    EXPECT_TRUE(path.startsWith(shortened.left(shortened.indexOf(u"..."_s))));
    // As much of the front as fits: one more character would not.
    const QString longer = path.left(shortened.indexOf(u"..."_s) + 1) + u"...\\Kurulum.exe"_s;
    EXPECT_GT(metrics.horizontalAdvance(longer), width - 1);

    // Too narrow for the name: the name loses its front; nothing fits: "...".
    const QString name = TVtGenelCmp::GetEllipsisString(form.font(), path, metrics.horizontalAdvance(u"...exe"_s) + 1);
    EXPECT_TRUE(name.startsWith(u"..."_s) && name.endsWith(u"exe"_s)) << name.toStdString();
    EXPECT_EQ(TVtGenelCmp::GetEllipsisString(form.font(), path, 1), u"..."_s);
    // A text with no backslash is treated as a single name, so it loses its front.
    EXPECT_EQ(TVtGenelCmp::GetEllipsisString(form.font(), u"Tamrix Kurulum"_s,
                                             metrics.horizontalAdvance(u"...urulum"_s) + 1),
              u"...urulum"_s);
}

class MetinTest : public test::GenelTest {};

TEST_F(MetinTest, IdentityNumberMessageOnlyUnderATurkishInterface)
{
    QStringList seen;
    Genel->FOnMessageHook = [&seen](bool& AAccept, TMesajHookType, const QString& AText, int&) {
        seen << AText;
        AAccept = true;
    };
    // Under the default Turkish interface, a valid number and a blank value raise no message. The
    // hook accepts every call, so it only collects the texts and no box appears.
    Genel->CheckTCNoB(u"10000000146"_s, nullptr);
    Genel->CheckTCNoB(u"   "_s, nullptr);
    EXPECT_TRUE(seen.isEmpty());
    Genel->CheckTCNoB(u"10000000147"_s, nullptr);
    EXPECT_EQ(seen, QStringList{u"Girilen TC No geçerli değildir.\r\n(Bu kontrol internet üzerinde yapılmamıştır.)"_s});
    EXPECT_EQ(Genel->CepTelKontrol(u"0532 123 45 67"_s), u"90-532-1234567"_s);

    seen.clear();
    LoadTable({}, u"English.lng"_s);
    // After an English language table is loaded, the identity check stays silent. Phone formatting
    // also switches to the non-Turkish mode, which keeps only the digits.
    Genel->CheckTCNoB(u"10000000147"_s, nullptr);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(Genel->CepTelKontrol(u"0532 123 45 67"_s), u"05321234567"_s);
}

}  // namespace
}  // namespace vt
