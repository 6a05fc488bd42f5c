// The script's JSON tree: the lenient parser and its one error, the writer, keys and navigation,
// kind changes, number reads and writes, files in the ANSI code page, and the fuzzer's seeds.
#include "vtlib/script/json.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/formatsettings.h"
#include "tests/fuzz/json_fuzz_input.h"
#include "tests/support/fuzzreplay.h"
#include "tests/support/raised.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Runs SetCode on a fresh tree inside test::Raised and returns the text that helper gives for the
// raised exception, so each error row can be compared against one whole message.
QString ParseError(const QString& AText)
{
    TJSON json;
    return test::Raised([&] { json.SetCode(AText); });
}

// Pins what the writer gives back for lenient input; for example "[1 2]" keeps only 2 because,
// without a comma, the second value lands in the slot of the first, and "{abc:1}" keeps "b" as its
// key because the key is cut between the first and the last character before the colon.
TEST(Json, ParsesAndWritesBack)
{
    // name labels a failing row, input goes to SetCode, and code is the text Code() must then
    // return.
    struct Row {
        const char* name;
        QString input;
        QString code;
    } rows[] = {
        {"compact text comes back", R"({"n":12,"a":[true,null,"x"]})", R"({"n":12,"a":[true,null,"x"]})"},
        {"keys are lower-cased", R"({"KeyA":1,"B":{"C":2}})", R"({"keya":1,"b":{"c":2}})"},
        {"a repeated key reuses its member", R"({"a":1,"A":2,"b":3})", R"({"a":2,"b":3})"},
        {"a second comma leaves an empty slot", "[1,,2]", R"([1,"",2])"},
        {"no comma overwrites the slot", "[1 2]", "[2]"},
        {"a trailing comma adds nothing", "[1,]", "[1]"},
        {"extra commas between members", R"({"a":1,,"b":2,})", R"({"a":1,"b":2})"},
        {"blanks and line breaks", " \r\n{ \"a\":\t[ 1 ,\n2 ] }", R"({"a":[1,2]})"},
        {"text after the value is ignored", "[1]xyz", "[1]"},
        {"escapes stay as written", R"(["a\"b\\","\u00e7\n"])", R"(["a\"b\\","\u00e7\n"])"},
        {"numbers keep their text", "[-1.50,+2,3.,0.25]", "[-1.50,+2,3.,0.25]"},
        {"words in any case", "[TRUE,False,NULL]", "[true,false,null]"},
        {"a key is the text between the first and the last before the colon", "{abc:1}", R"({"b":1})"},
        {"a member with an empty key is written without one", R"({"":1})", "{1}"},
        {"empty object and array", R"({"o":{},"a":[]})", R"({"o":{},"a":[]})"},
        {"a lone value", "-7", "-7"},
        {"a lone text", "\"x y\"", "\"x y\""},
    };
    // A fresh tree per row, so nothing read by an earlier row carries over.
    for (const Row& row : rows) {
        TJSON json;
        json.SetCode(row.input);
        EXPECT_EQ(json.Code(), row.code) << row.name;
    }
}

// The quoted part of each message is the text left where parsing stopped; for example "[1e5]"
// stops after the 1, leaving "e5]", and a member cut after its colon leaves nothing.
TEST(Json, ParseErrorsNameTheRestOfTheText)
{
    struct Row {
        const char* name;
        QString input;
        QString rest;
    } rows[] = {
        {"an exponent is no part of a number", "[1e5]", "e5]"},
        {"a stray character", "[1,x]", "x]"},
        {"a comma before the first element", "[,1]", ",1]"},
        {"an empty text", "", ""},
        {"a blank text", " \t\r\n", ""},
        {"an unterminated text", "[\"abc", "\"abc"},
        {"a backslash at the end", "\"ab\\", "\"ab\\"},
        {"an array without its end", "[1,2", "[1,2"},
        {"an object without its end", R"({"a":1)", R"({"a":1)"},
        {"a member without a colon", R"({"a"})", R"({"a"})"},
        {"a member without a value", R"({"a":)", ""},
        {"a cut true", "tru", "tru"},
        {"a word that is not true or false", "[trux]", "trux]"},
        {"a cut false", "fals", "fals"},
        {"a cut null", "[nul", "nul"},
        {"a word that is not null", "none", "none"},
    };
    // Every message is the same fixed prefix and suffix around the remainder, so only the
    // remainder differs between rows.
    for (const Row& row : rows)
        EXPECT_EQ(ParseError(row.input), QStringLiteral("Exception: JSON parsing error \"") + row.rest + QStringLiteral("\" is a bullshit")) << row.name;
}

TEST(Json, DeepNestingReadsAndAnUnclosedOneIsAParseErrorNotACrash)
{
    // A text that ends inside nested arrays is refused at the innermost one, whatever the depth.
    EXPECT_EQ(ParseError("[[1,2"), QStringLiteral("Exception: JSON parsing error \"[1,2\" is a bullshit"));
    // 100000 opening brackets and nothing else: the innermost array finds the text ended, so the
    // remainder is a single bracket.
    const QString deep = QString(100000, u'[');
    EXPECT_EQ(ParseError(deep), QStringLiteral("Exception: JSON parsing error \"[\" is a bullshit"));
    // With a 1 after the brackets, the innermost array holds "1" before the text runs out, so the
    // remainder is "[1".
    EXPECT_EQ(ParseError(deep + u'1'), QStringLiteral("Exception: JSON parsing error \"[1\" is a bullshit"));
    // Each repeated member opens a new object, and the last one has no value, so, as with a single
    // cut member, the remainder is empty.
    EXPECT_EQ(ParseError(QStringLiteral("{\"a\":").repeated(100000)), QStringLiteral("Exception: JSON parsing error \"\" is a bullshit"));
    TJSON json;
    // A balanced nest 100000 deep must both parse and write back: 100000 opening plus 100000
    // closing brackets gives 200000 characters.
    json.SetCode(QString(100000, u'[') + QString(100000, u']'));
    EXPECT_EQ(json.Code().size(), 200000);
}

TEST(Json, SetCodeReplacesTheChildrenAndKeepsTheKey)
{
    TJSON root;
    TJSON* member = root.Item("Member");
    // A member can be given a whole object by SetCode.
    member->SetCode(R"({"x":1})");
    // The second SetCode drops the object's "x" child instead of merging it, while the member
    // keeps its key.
    member->SetCode("[5]");
    EXPECT_EQ(root.Code(), R"({"member":[5]})");
    // Code of a member includes its key, while getJSON gives only the value's text.
    EXPECT_EQ(member->Code(), R"("member":[5])");
    EXPECT_EQ(member->getJSON(), "[5]");
}

TEST(Json, TextValuesAreNeitherEscapedNorUnescaped)
{
    TJSON json;
    json.SetCode(R"({"t":"say \"hi\""})");
    // getStr hands back the backslashes as they stood in the parsed text.
    EXPECT_EQ(json.Item("t")->getStr("d"), R"(say \"hi\")");
    // setStr stores its argument as written, so "\n" here stays two characters and is written out
    // the same way.
    json.Item("u")->setStr(R"(a\nb)");
    EXPECT_EQ(json.Code(), R"({"t":"say \"hi\"","u":"a\nb"})");
}

TEST(Json, ItemMakesAnObjectAndAddsMissingKeys)
{
    TJSON json;
    // Starts as a plain value so the next line shows Item turning it into an object.
    json.setStr("was a value");
    // Item on a value node turns it into an object, drops the old text and adds the missing member
    // as an empty text.
    TJSON* item = json.Item("Key");
    EXPECT_EQ(json.getType(dtUnset), dtObject);
    EXPECT_EQ(json.Code(), R"({"key":""})");
    EXPECT_EQ(item->Name(), "key");
    // Keys compare without case, so any spelling finds the same node pointer.
    EXPECT_EQ(json.Item("KEY"), item);
    EXPECT_TRUE(json.Has("kEy"));
    EXPECT_FALSE(json.Has("other"));
    EXPECT_EQ(json.Count(), 1);
    // Reading a missing key adds it.
    EXPECT_EQ(json.Item("new")->getStr("d"), "");
    // The read on the line above added the member "new", so the count rises from 1 to 2.
    EXPECT_EQ(json.Count(), 2);
}

TEST(Json, ValueAndKeyByIndex)
{
    TJSON object;
    object.SetCode(R"({"a":1,"b":2})");
    EXPECT_EQ(object.Key(1), "b");
    EXPECT_EQ(object.Value(1)->getInt(0), 2);
    // On an object an index past the end gives no node and an empty key, and the count does not
    // change.
    EXPECT_EQ(object.Value(2), nullptr);
    EXPECT_EQ(object.Key(2), "");
    EXPECT_EQ(object.Value(-1), nullptr);
    EXPECT_EQ(object.Count(), 2);

    TJSON array;
    array.SetCode("[1,2]");
    // On an array, asking for index 4 of two elements pads with empty texts up to that index, so
    // the count goes from 2 to 5.
    ASSERT_NE(array.Value(4), nullptr);
    EXPECT_EQ(array.Count(), 5);
    EXPECT_EQ(array.Code(), R"([1,2,"","",""])");
    // Array elements carry no key.
    EXPECT_EQ(array.Key(0), "");

    TJSON value;
    value.setInt(3);
    // A plain value has no children to index.
    EXPECT_EQ(value.Value(0), nullptr);
}

TEST(Json, SetArrayNeverShortens)
{
    TJSON json;
    // setArray(3) fills three empty text slots.
    json.setArray(3);
    EXPECT_EQ(json.Code(), R"(["","",""])");
    // A smaller count keeps the three slots already there.
    json.setArray(1);
    EXPECT_EQ(json.Count(), 3);
}

TEST(Json, RemoveClosesTheGapAndIgnoresBadIndexes)
{
    TJSON json;
    json.SetCode("[1,2,3]");
    // Index 3 on three elements and index -1 are both outside the range and are passed over
    // without an error.
    json.Remove(3);
    json.Remove(-1);
    EXPECT_EQ(json.Count(), 3);
    // Removing index 1 moves the 3 down into its place.
    json.Remove(1);
    EXPECT_EQ(json.Code(), "[1,3]");
    // Clear drops the children but keeps the array kind, so it writes "[]".
    json.Clear();
    EXPECT_EQ(json.Code(), "[]");
}

TEST(Json, KindChanges)
{
    TJSON json;
    json.SetCode("[1,2]");
    // Turning an array into an object makes each element's index, as text, its key.
    json.setType(dtObject);
    EXPECT_EQ(json.Code(), R"({"0":1,"1":2})");
    // Back to an array, the keys are dropped and the order is kept.
    json.setType(dtArray);
    EXPECT_EQ(json.Code(), "[1,2]");
    json.setType(dtUnset);
    EXPECT_EQ(json.Code(), R"("")");
    EXPECT_EQ(json.Count(), 2);  // unset keeps the children
    // Becoming a value is what drops the children that unset kept.
    json.setType(dtValue);
    EXPECT_EQ(json.Count(), 0);
    EXPECT_EQ(json.Code(), R"("")");

    TJSON value;
    value.setInt(5);
    // A number turned into an array no longer reads as text, so the default comes back.
    value.setType(dtArray);
    EXPECT_EQ(value.getStr("d"), "d");
    // Back to a value, the number's text is gone, so the result is an empty text rather than the
    // default.
    value.setType(dtValue);
    EXPECT_EQ(value.getStr("d"), "");  // the text was emptied

    TJSON null;
    null.setNull();
    // The null flag outlives the change of kind, while the object itself is written as empty
    // braces.
    null.setType(dtObject);
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(null.Code(), "{}");
}

TEST(Json, TypedSetters)
{
    TJSON json;
    json.Item("i")->setInt(-12);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an exact round trip shows
    // setInt64 and getInt64 keep the integer exactly.
    json.Item("l")->setInt64(9007199254740993LL);
    json.Item("b")->setBool(true);
    json.Item("f")->setBool(false);
    json.Item("n")->setNull();
    json.Item("s")->setStr("x");
    EXPECT_EQ(json.Code(), R"({"i":-12,"l":9007199254740993,"b":true,"f":false,"n":null,"s":"x"})");
    EXPECT_EQ(json.Item("l")->getInt64(0), 9007199254740993LL);
}

TEST(Json, NumbersUseAFullStopUnderEverySetting)
{
    TFormatSettings& fs = FormatSettings();
    // FormatSettings gives a shared reference, so the settings are copied here and put back on the
    // last line, or later tests would see the changed separators.
    const TFormatSettings saved = fs;
    // Tries a comma as the decimal separator with a full stop for thousands, then the reverse.
    for (QChar separator : {QChar(u','), QChar(u'.')}) {
        fs.DecimalSeparator = separator;
        fs.ThousandSeparator = separator == u',' ? u'.' : u',';
        TJSON json;
        json.setNum(1.5);
        EXPECT_EQ(json.Code(), "1.5");
        EXPECT_EQ(json.getNum(0), 1.5);
        json.setNum(-0.000000125);
        // Small magnitudes are written with a capital E exponent and no trailing zeros.
        EXPECT_EQ(json.Code(), "-1.25E-7");
        EXPECT_EQ(json.getNum(0), -0.000000125);
        json.setNum(1e20);
        EXPECT_EQ(json.Code(), "1E20");
        EXPECT_EQ(json.getNum(0), 1e20);
        json.setNum(1.0 / 3);
        // 1/3 is written with 15 significant digits.
        EXPECT_EQ(json.Code(), "0.333333333333333");
    }
    fs = saved;
}

// Row traces: "1.9" reads as 1 and "-1.9" as -1, so the fraction is dropped toward zero; numbers
// above zero read as true and zero or below as false; "3000000000" is too big for int, so getInt
// gives its default while getInt64 reads it; "99999999999999999999" is too big for both integer
// reads but still reads as the double 1e20.
TEST(Json, ReadsFallBackToTheirDefault)
{
    struct Row {
        QString code;
        int asInt;
        qint64 asInt64;
        double asNum;
        bool asBool;
    } rows[] = {
        // Defaults: 7, 70, 0.5, true.
        {"12", 12, 12, 12, true},
        {"1.9", 1, 1, 1.9, true},
        {"-1.9", -1, -1, -1.9, false},
        {"0", 0, 0, 0, false},
        {"0.25", 0, 0, 0.25, true},
        {"true", 1, 1, 1, true},
        {"false", 0, 0, 0, false},
        {R"("TRUE")", 7, 70, 0.5, true},
        {R"("False")", 7, 70, 0.5, false},
        {R"("abc")", 7, 70, 0.5, true},
        {R"("")", 7, 70, 0.5, true},
        {R"("12")", 12, 12, 12, true},
        {R"("1E3")", 1000, 1000, 1000, true},
        {"3000000000", 7, 3000000000LL, 3e9, true},
        {"-2147483648", -2147483648, -2147483648LL, -2147483648.0, false},
        {"9223372036854775807", 7, 9223372036854775807LL, 9223372036854775807.0, true},
        {"99999999999999999999", 7, 70, 1e20, true},
        {"null", 7, 70, 0.5, true},
        {"[1]", 7, 70, 0.5, true},
        {"{}", 7, 70, 0.5, true},
    };
    // A fresh tree per row; each getter gets a different default so a row shows exactly which
    // reads fell back.
    for (const Row& row : rows) {
        TJSON json;
        json.SetCode(row.code);
        EXPECT_EQ(json.getInt(7), row.asInt) << row.code.toStdString();
        EXPECT_EQ(json.getInt64(70), row.asInt64) << row.code.toStdString();
        EXPECT_DOUBLE_EQ(json.getNum(0.5), row.asNum) << row.code.toStdString();
        EXPECT_EQ(json.getBool(true), row.asBool) << row.code.toStdString();
    }
    // A text that is no number counts the default as 1 or 0.
    TJSON text;
    // With the default false, "abc" reads as false, matching the comment above.
    text.setStr("abc");
    EXPECT_FALSE(text.getBool(false));
    EXPECT_EQ(text.getStr("d"), "abc");
    TJSON object;
    object.SetCode("{}");
    // An object has no text, so getStr gives its default while the kind stays object.
    EXPECT_EQ(object.getStr("d"), "d");
    EXPECT_EQ(object.getType(dtUnset), dtObject);
}

TEST(Json, NilNodesGiveDefaultsAndIgnoreSetters)
{
    // The static overloads take a node pointer that may be null: reads then return the default
    // passed in, Item gives null and every setter does nothing.
    TJSON* nil = nullptr;
    // A null node is written as an empty text.
    EXPECT_EQ(TJSON::Code(nil), R"("")");
    EXPECT_EQ(TJSON::getJSON(nil), R"("")");
    EXPECT_EQ(TJSON::getStr(nil, "d"), "d");
    EXPECT_EQ(TJSON::getInt(nil, 3), 3);
    EXPECT_EQ(TJSON::getInt64(nil, 4), 4);
    EXPECT_EQ(TJSON::getNum(nil, 2.5), 2.5);
    EXPECT_TRUE(TJSON::getBool(nil, true));
    EXPECT_EQ(TJSON::getType(nil, dtUnset), dtUnset);
    EXPECT_FALSE(TJSON::isNull(nil));
    EXPECT_EQ(TJSON::Item(nil, "k"), nullptr);
    TJSON::setStr(nil, "x");
    TJSON::setInt(nil, 1);
    TJSON::setInt64(nil, 1);
    TJSON::setNum(nil, 1);
    TJSON::setBool(nil, true);
    TJSON::setNull(nil);
    TJSON::setType(nil, dtArray);

    // A missing object member read by index is such a nil node.
    TJSON json;
    json.SetCode("{}");
    EXPECT_EQ(TJSON::getStr(json.Value(0), "none"), "none");
    // On a real node the static setter acts like the member setter.
    TJSON node;
    TJSON::setInt(&node, 9);
    EXPECT_EQ(TJSON::Code(&node), "9");
}

// Gives each file test the temporary folder with Path, ReadFile and WriteFile.
class JsonFile : public test::TempDirTest {};

TEST_F(JsonFile, SavesInTheAnsiCodePageAndLoadsTheSameTree)
{
    TJSON json;
    json.SetCode(R"({"şehir":"İstanbul","n":[1.5,true],"a":{"ğ":"Çç"}})");
    json.SaveToFile(Path("tree.json"));
    EXPECT_EQ(ReadFile(Path("tree.json")), ToAnsi(json.Code()));  // no mark, no line break

    TJSON loaded;
    // Starts as a text so the load below must replace the whole tree.
    loaded.setStr("old");
    // false reads the file in the ANSI code page, the same encoding SaveToFile wrote.
    loaded.LoadFromFile(Path("tree.json"), false);
    EXPECT_EQ(loaded.Code(), json.Code());
}

TEST_F(JsonFile, CharactersOutsideTheCodePageAreSavedAsEscapes)
{
    TJSON json;
    json.SetCode(QStringLiteral(R"({"ad":"Məmmədov 😀"})"));
    json.SaveToFile(Path("az.json"));
    EXPECT_EQ(ReadFile(Path("az.json")), QByteArray(R"({"ad":"M\u0259mm\u0259dov \uD83D\uDE00"})"));
}

TEST_F(JsonFile, LoadJoinsTrimmedLinesAndSkipsAUtf8Mark)
{
    // The file has a UTF-8 mark, CRLF line ends, indentation and a list split over two lines; each
    // line is trimmed and the lines are joined with nothing between them.
    const QString file = WriteFile("in.json", "\xEF\xBB\xBF{\r\n  \"ad\": \"\xC5\x9F\xC3\xBC\",\r\n\t\"l\": [1,\n   2]\r\n}\r\n");
    TJSON json;
    // true reads the bytes as UTF-8 and skips the mark.
    json.LoadFromFile(file, true);
    EXPECT_EQ(json.Code(), QStringLiteral(R"({"ad":"şü","l":[1,2]})"));

    // Read in the code page, the same bytes start with three letters that parse as nothing.
    EXPECT_THROW(json.LoadFromFile(file, false), Exception);

    const QString ansi = WriteFile("ansi.json", "{\"ad\":\"\xDE\xFD\"}");
    // The same tree read in the code page from bytes written without any mark.
    json.LoadFromFile(ansi, false);
    EXPECT_EQ(json.Item("ad")->getStr(""), QStringLiteral("Şı"));
}

TEST_F(JsonFile, FileErrorsNameTheFile)
{
    TJSON json;
    json.SetCode("[1]");
    const QString missing = Path("none/x.json");
    try {
        json.LoadFromFile(missing, true);
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The message names the path that failed to load.
        EXPECT_EQ(e.Message(), "JSON: Failed to load " + missing);
    }
    EXPECT_EQ(json.Count(), 0);  // the children went before the file was opened
    try {
        json.SaveToFile(missing);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "JSON: Failed to save " + missing);
    }
    // Path() with no name is the folder itself, which cannot be loaded as a file.
    EXPECT_THROW(json.LoadFromFile(Path(), true), Exception);  // a folder
}

// The fuzzer's seeds, whole and cut at every length, through the fuzzer's own checks.
TEST(Json, FuzzSeedsReplay)
{
    // Replays every seed file in the test data's json folder through FuzzJsonInput.
    test::ReplayFuzzSeeds(QStringLiteral(VT_TEST_DATA_DIR "/json"), fuzz::FuzzJsonInput);
}

}  // namespace
}  // namespace vt
