/*
 * Tests TStringList through its public calls: splitting and joining text by line breaks, delimited
 * and quoted text, sorted lists with their duplicate and case rules, name=value lines, index
 * checks, change notifications, and loading and saving files in several encodings. Table-driven
 * tests build a fresh list for each row and compare its whole contents through Lines. ErrorOf
 * turns an expected EStringListError into its message, so tests can compare the exact text. File
 * tests derive from test::TempDirTest and go through its WriteFile, Path and ReadFile helpers.
 */
#include "platform/rtl/stringlist.h"

#include "platform/rtl/exception.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/tempdir.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace vt {

// Lets GoogleTest print encodings by name.
void PrintTo(const TEncoding& e, std::ostream* os)
{
    *os << (e.IsNil() ? std::string("nil") : e.EncodingName().toStdString());
}

namespace {

// Flattens a list into a QStringList so a test can check all its lines, in order, with one
// EXPECT_EQ.
QStringList Lines(const TStringList& list)
{
    return list.ToStringList();
}

// Runs f and returns the message of the EStringListError it throws. If f returns normally, the
// marker text comes back instead, so an error that never happens fails the comparison. Any other
// exception type leaves the test.
template <typename F>
QString ErrorOf(F&& f)
{
    try {
        f();
    } catch (const EStringListError& e) {
        return e.Message();
    }
    return QStringLiteral("<no EStringListError>");
}

TEST(StringListText, SplitsAndJoinsLikeDelphi)
{
    // Each row sets a line break, loads text through SetText and gives the lines expected. Under
    // the default CRLF break a lone LF or CR also ends a line. A custom break such as '|' splits
    // only on itself, so 'a|b\nc|' gives the two lines 'a' and 'b\nc'.
    struct Row {
        const char* name;
        QString lineBreak;
        QString text;
        QStringList lines;
    } rows[] = {
        {"TrailingBreak", "\r\n", "a\r\nb\r\n", {"a", "b"}},
        {"NoTrailingBreak", "\r\n", "a\r\nb", {"a", "b"}},
        {"LoneLfAndCr", "\r\n", "a\nb\rc", {"a", "b", "c"}},
        {"LfThenCrIsTwoBreaks", "\r\n", "a\n\rb", {"a", "", "b"}},
        {"BlankLastLineKept", "\r\n", "a\r\n\r\n", {"a", ""}},
        {"OnlyBreak", "\r\n", "\r\n", {""}},
        {"Empty", "\r\n", "", {}},
        {"OtherBreakSplitsOnlyOnIt", "|", "a|b\nc|", {"a", "b\nc"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TStringList list;
        list.SetLineBreak(row.lineBreak);
        list.SetText(row.text);
        EXPECT_EQ(Lines(list), row.lines);
    }

    // Text joins with CRLF and by default ends the last line with a break too, so lines a and b
    // give 'a\r\nb\r\n'. SetTrailingLineBreak(false) drops only that final break, and an empty
    // list yields an empty string.
    TStringList list;
    list.SetText(QStringLiteral("a\nb"));
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\nb\r\n"));
    list.SetTrailingLineBreak(false);
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\nb"));
    list.Clear();
    EXPECT_EQ(list.Text(), QString());
}

TEST(StringListDelimited, CommaTextRoundTripsBlanksQuotesAndEmptyItems)
{
    TStringList list;
    list.AddStrings(QStringList{"a b", "c\"d", ""});
    // An item holding a blank or a quote is quoted, with inner quotes doubled. The empty third
    // item leaves nothing after the last comma, yet reading the text back restores it as an empty
    // line.
    EXPECT_EQ(list.CommaText(), QStringLiteral("\"a b\",\"c\"\"d\","));

    TStringList back;
    back.SetCommaText(list.CommaText());
    EXPECT_EQ(Lines(back), (QStringList{"a b", "c\"d", ""}));

    TStringList single;
    // A single empty item is written as a pair of quotes rather than as empty text.
    single.Add(QString());
    EXPECT_EQ(single.CommaText(), QStringLiteral("\"\""));
}

TEST(StringListDelimited, ParsesWithAndWithoutStrictDelimiter)
{
    // Without strict mode, blanks also separate items and blanks around items are skipped. Strict
    // mode splits only on the delimiter and keeps blanks. A quote protects delimiters and is
    // escaped by doubling it. Text after a closing quote starts a new item, an unclosed quote runs
    // to the end, and a NUL character ends parsing.
    struct Row {
        const char* name;
        bool strict;
        QString text;
        QStringList items;
    } rows[] = {
        {"BlanksSplit", false, "a b;c", {"a", "b", "c"}},
        {"BlanksAroundItemsSkipped", false, "  a ;  b ", {"a", "b"}},
        {"StrictKeepsBlanks", true, " a b ;c", {" a b ", "c"}},
        {"QuotedDelimiter", false, "\"x;y\";z", {"x;y", "z"}},
        {"DoubledQuote", true, "\"say \"\"hi\"\"\";z", {"say \"hi\"", "z"}},
        {"TrailingDelimiterAddsEmpty", false, "a;", {"a", ""}},
        {"EmptyBetween", true, "a;;b", {"a", "", "b"}},
        {"UnclosedQuoteTakesRest", false, "\"ab;c", {"ab;c"}},
        {"TextAfterQuoteIsNextItem", false, "\"ab\"cd;e", {"ab", "cd", "e"}},
        {"NulEndsText", false, QString("a;b") + QChar(0) + "c", {"a", "b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TStringList list;
        list.SetDelimiter(u';');
        list.SetStrictDelimiter(row.strict);
        list.SetDelimitedText(row.text);
        EXPECT_EQ(Lines(list), row.items);
    }
}

// Quoting follows the same rules as parsing. A blank forces quotes only when blanks would
// otherwise split an item, while an item holding the delimiter is always quoted.
TEST(StringListDelimited, QuotesOnlyWhatNeedsIt)
{
    TStringList list;
    list.SetDelimiter(u';');
    list.AddStrings(QStringList{"a b", "c", "d;e"});
    EXPECT_EQ(list.DelimitedText(), QStringLiteral("\"a b\";c;\"d;e\""));
    list.SetStrictDelimiter(true);
    EXPECT_EQ(list.DelimitedText(), QStringLiteral("a b;c;\"d;e\""));
    // CommaText borrows "," and '"' for the call only.
    EXPECT_EQ(list.CommaText(), QStringLiteral("a b,c,d;e"));
    EXPECT_EQ(list.Delimiter(), QChar(u';'));
}

TEST(StringListSorted, DuplicatesFollowTheSetting)
{
    // With no SetDuplicates call, a sorted list drops an entry that compares equal to an existing
    // one ignoring case, so 'B' is not added. Add then returns the index of the line already
    // there, 2 for 'C' against 'c'.
    TStringList ignore;
    ignore.SetSorted(true);
    for (const char* s : {"b", "a", "B", "c"})
        ignore.Add(QString::fromUtf8(s));
    EXPECT_EQ(Lines(ignore), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ignore.Add(QStringLiteral("C")), 2);
    EXPECT_EQ(ignore.IndexOf(QStringLiteral("A")), 0);

    TStringList error;
    error.SetSorted(true);
    // dupError raises and leaves the list as it was, so Count stays 1.
    error.SetDuplicates(dupError);
    error.Add(QStringLiteral("x"));
    EXPECT_EQ(ErrorOf([&] { error.Add(QStringLiteral("X")); }),
              QStringLiteral("String list does not allow duplicates"));
    EXPECT_EQ(error.Count(), 1);

    TStringList accept;
    accept.SetSorted(true);
    accept.SetDuplicates(dupAccept);
    for (const char* s : {"b", "a", "b", "b"})
        accept.Add(QString::fromUtf8(s));
    // Find returns true with the index of a match, or false with the insertion point. The three
    // copies of 'b' sit at 1 to 3. 'aa' sorts after 'a' and before 'b', so both calls leave 1.
    int index = -1;
    EXPECT_TRUE(accept.Find(QStringLiteral("b"), index));
    EXPECT_EQ(index, 1);  // the first of the equal lines
    EXPECT_FALSE(accept.Find(QStringLiteral("aa"), index));
    EXPECT_EQ(index, 1);  // where it would go

    // An unsorted list keeps duplicates whatever the setting.
    TStringList unsorted;
    unsorted.Add(QStringLiteral("a"));
    unsorted.Add(QStringLiteral("a"));
    EXPECT_EQ(unsorted.Count(), 2);
}

TEST(StringListSorted, RefusesPositionalChanges)
{
    TStringList list;
    list.AddStrings(QStringList{"b", "a"});
    // SetSorted(true) reorders b,a into a,b. Insert, SetStrings and Move would break that order,
    // so each one raises and the lines stay as sorted.
    list.SetSorted(true);
    const QString sortedError = QStringLiteral("Operation not allowed on sorted list");
    EXPECT_EQ(ErrorOf([&] { list.Insert(0, QStringLiteral("z")); }), sortedError);
    EXPECT_EQ(ErrorOf([&] { list.SetStrings(0, QStringLiteral("z")); }), sortedError);
    EXPECT_EQ(ErrorOf([&] { list.Move(0, 1); }), sortedError);
    EXPECT_EQ(Lines(list), (QStringList{"a", "b"}));
}

TEST(StringListSorted, OrdersLikeATurkishWindows)
{
    TStringList list;
    // The list is filled unsorted and sorted in one step by SetSorted. The expected order puts the
    // underscore before digits and digits before letters. Each lower-case letter comes before its
    // capital and each accented letter after its base letter. '-x' sorts as if the hyphen were
    // absent, just before 'z'.
    list.AddStrings(QStringList{"z", "ş", "s", "İ", "ı", "i", "h", "I", "ç", "c", "B", "b", "1", "-x", "_"});
    list.SetCaseSensitive(true);
    list.SetSorted(true);
    // "I" and "İ" are capitals of "i"; "ı" is the letter before it.
    EXPECT_EQ(Lines(list), (QStringList{"_", "1", "b", "B", "c", "ç", "h", "ı", "i", "I", "İ", "s", "ş",
                                        "-x", "z"}));
    // Switching off case sensitivity resorts the list, but Count stays 15: no line is dropped even
    // though 'i', 'I' and 'İ' now compare equal. 'ışık' sorts before 'IŞIK' because 'I' folds to
    // 'i', not to 'ı'.
    list.SetCaseSensitive(false);
    EXPECT_EQ(list.Count(), 15);
    EXPECT_EQ(list.IndexOf(QStringLiteral("ı")), 7);
    EXPECT_LT(TStringList::CompareStrings(QStringLiteral("ışık"), QStringLiteral("IŞIK"), false), 0);
}

TEST(StringListSorted, CaseSensitiveSwitchResorts)
{
    TStringList list;
    list.SetDuplicates(dupAccept);
    list.AddStrings(QStringList{"B", "a", "b", "A"});
    list.SetSorted(true);
    // The lines were added before sorting, so all four remain. With case sensitivity on, each
    // lower-case letter precedes its capital, and IndexOf finds 'B' exactly at 3 rather than its
    // twin 'b'.
    list.SetCaseSensitive(true);
    EXPECT_EQ(Lines(list), (QStringList{"a", "A", "b", "B"}));
    EXPECT_EQ(list.IndexOf(QStringLiteral("B")), 3);
}

TEST(StringListSort, CustomSortUsesTheGivenOrder)
{
    TStringList list;
    list.AddStrings(QStringList{"ccc", "a", "bb", "dddd"});
    list.CustomSort([](TStringList* l, int i, int j) {
        // The compare returns the length of j minus the length of i, so a longer string counts as
        // smaller and comes first: dddd, ccc, bb, a.
        return int(l->Strings(j).size() - l->Strings(i).size());
    });
    EXPECT_EQ(Lines(list), (QStringList{"dddd", "ccc", "bb", "a"}));

    // A compare that is no order must not run off the list.
    TStringList noise;
    for (int i = 0; i < 50; ++i)
        noise.Add(QString::number(i));
    // Every pair reports less-than, so the only check is that all 50 lines remain after the sort.
    noise.CustomSort([](TStringList*, int, int) { return -1; });
    EXPECT_EQ(noise.Count(), 50);
}

TEST(StringListValues, NameValueLinesLikeDelphi)
{
    TStringList list;
    list.SetText(QStringLiteral("Host=localhost\nPort=3056\nplain\nEmpty="));
    // Names match ignoring case, and a missing name gives an empty value. A line without '=' has
    // an empty name and value, but KeyNames returns the whole line. An index of -1 also yields an
    // empty value.
    EXPECT_EQ(list.Values(QStringLiteral("port")), QStringLiteral("3056"));
    EXPECT_EQ(list.Values(QStringLiteral("missing")), QString());
    EXPECT_EQ(list.IndexOfName(QStringLiteral("EMPTY")), 3);
    EXPECT_EQ(list.Names(2), QString());
    EXPECT_EQ(list.KeyNames(2), QStringLiteral("plain"));
    EXPECT_EQ(list.ValueFromIndex(2), QString());
    EXPECT_EQ(list.ValueFromIndex(-1), QString());

    // SetValues keeps the line's position and rewrites it with the name as given, so 'Port=3056'
    // becomes 'PORT=80'.
    list.SetValues(QStringLiteral("PORT"), QStringLiteral("80"));
    EXPECT_EQ(list.Strings(1), QStringLiteral("PORT=80"));
    list.SetValues(QStringLiteral("Host"), QString());  // an empty value deletes the line
    // A name that is not present is appended at the end.
    list.SetValues(QStringLiteral("New"), QStringLiteral("1"));
    EXPECT_EQ(Lines(list), (QStringList{"PORT=80", "plain", "Empty=", "New=1"}));

    // After the separator is switched to ':', SetValueFromIndex with -1 appends a new line with an
    // empty name, ':v'.
    list.SetNameValueSeparator(u':');
    list.SetValueFromIndex(-1, QStringLiteral("v"));
    EXPECT_EQ(list.Strings(list.Count() - 1), QStringLiteral(":v"));

    TStringList sorted;
    // In a sorted list, SetValues puts a new name at its sorted place and replaces an existing one
    // in place: c=3 goes after b=2, and a=1 becomes a=0.
    sorted.SetSorted(true);
    sorted.AddStrings(QStringList{"b=2", "a=1"});
    sorted.SetValues(QStringLiteral("c"), QStringLiteral("3"));
    sorted.SetValues(QStringLiteral("a"), QStringLiteral("0"));
    EXPECT_EQ(Lines(sorted), (QStringList{"a=0", "b=2", "c=3"}));
}

TEST(StringListEdit, BadIndexesRaiseAndLoseNothing)
{
    TStringList list;
    // Each bad index raises the list's out-of-bounds message with the index in parentheses. Insert
    // accepts Count as an index but not Count+1, and a capacity below Count is refused. None of
    // these calls changes the three lines.
    list.AddStrings(QStringList{"a", "b", "c"});
    EXPECT_EQ(ErrorOf([&] { list.Strings(3); }), QStringLiteral("List index out of bounds (3)"));
    EXPECT_EQ(ErrorOf([&] { list.Delete(-1); }), QStringLiteral("List index out of bounds (-1)"));
    EXPECT_EQ(ErrorOf([&] { list.Insert(4, QString()); }), QStringLiteral("List index out of bounds (4)"));
    EXPECT_EQ(ErrorOf([&] { list.Objects(7); }), QStringLiteral("List index out of bounds (7)"));
    EXPECT_EQ(ErrorOf([&] { list.Move(0, 3); }), QStringLiteral("List index out of bounds (3)"));
    EXPECT_EQ(ErrorOf([&] { list.SetCapacity(2); }), QStringLiteral("List capacity out of bounds (2)"));
    EXPECT_EQ(Lines(list), (QStringList{"a", "b", "c"}));
}

TEST(StringListEdit, MovesExchangesAndCopiesWithObjects)
{
    int one = 1, two = 2;
    TStringList list;
    list.AddObject(QStringLiteral("a"), &one);
    list.AddObject(QStringLiteral("b"), &two);
    // Objects travel with their strings. Insert puts c first, Move(0, 2) takes it to the end to
    // give a,b,c, and Exchange swaps a and b together with their pointers.
    list.Insert(0, QStringLiteral("c"));
    list.Move(0, 2);
    EXPECT_EQ(Lines(list), (QStringList{"a", "b", "c"}));
    list.Exchange(0, 1);
    EXPECT_EQ(list.Objects(0), &two);
    EXPECT_EQ(list.IndexOfObject(&one), 1);

    // Assign makes an exact copy even into a sorted list that drops duplicates.
    TStringList copy;
    copy.SetSorted(true);
    // The extra 'a' is a duplicate that a sorted list with the default setting would drop. Assign
    // also carries over the source's unsorted state.
    list.Add(QStringLiteral("a"));
    copy.Assign(list);
    EXPECT_TRUE(copy.Equals(list));
    EXPECT_FALSE(copy.Sorted());
    EXPECT_EQ(copy.Objects(0), &two);

    // AddStrings of the list into itself copies only the four lines it held at the start, giving
    // 8.
    list.AddStrings(list);
    EXPECT_EQ(list.Count(), 8);
}

TEST(StringListEvents, UpdatesBatchTheNotifications)
{
    TStringList list;
    QStringList log;
    // OnChanging fires before and OnChange after a change. The change handler logs Count, so each
    // entry shows the state once the change is done.
    list.OnChanging = [&](TStringList*) { log << "changing"; };
    list.OnChange = [&](TStringList* sender) { log << QStringLiteral("change %1").arg(sender->Count()); };

    list.Add(QStringLiteral("a"));
    EXPECT_EQ(log, (QStringList{"changing", "change 1"}));
    log.clear();

    // SetText reports as a single change of three lines, not one per line.
    list.SetText(QStringLiteral("x\ny\nz"));
    // Update calls nest, and the inner EndUpdate sends nothing. The two deletes produce one
    // changing/change pair, with Count already 1 when the outer EndUpdate ends the batch.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Delete(0);
    list.EndUpdate();
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(log, (QStringList{"changing", "change 3", "changing", "change 1"}));
}

class StringListFileTest : public test::TempDirTest {};

TEST_F(StringListFileTest, LoadsByByteOrderMarkOrDefaultEncoding)
{
    const QString turkish = QStringLiteral("şğİı");
    // Each row writes bytes to a file, loads it with a default encoding and an optional given
    // encoding, and checks the two lines, the encoding found and whether a mark was seen. A byte
    // order mark decides the encoding even over the given one. Without a mark, valid UTF-8 is
    // taken as UTF-8 only under a UTF-8 default, and invalid UTF-8 falls back to ANSI.
    struct Row {
        const char* name;
        QByteArray bytes;
        TEncoding defaultEncoding;
        TEncoding given;
        QString firstLine;
        TEncoding found;
        bool bom;
    } rows[] = {
        {"Utf8Bom", QByteArray("\xEF\xBB\xBF") + turkish.toUtf8() + "\r\nx", TEncoding::ANSI, {},
         turkish, TEncoding::UTF8, true},
        {"AnsiBytes", QByteArray("\xFE\xF0\xDD\xFD\r\nx"), TEncoding::ANSI, {}, turkish,
         TEncoding::ANSI, false},
        {"Utf16LeBom", QByteArray("\xFF\xFE", 2) + QByteArray("\x5F\x01\x1F\x01\x30\x01\x31\x01\r\0x\0", 12),
         TEncoding::ANSI, {}, turkish, TEncoding::Unicode, true},
        {"Utf16BeBom", QByteArray("\xFE\xFF\x01\x5F\x01\x1F\x01\x30\x01\x31\0\r\0x", 14),
         TEncoding::ANSI, {}, turkish, TEncoding::BigEndianUnicode, true},
        {"Utf8WithoutBomUnderAnsiDefault", turkish.left(1).toUtf8() + "\nx", TEncoding::ANSI, {},
         QStringLiteral("Å\u0178"), TEncoding::ANSI, false},
        {"Utf8WithoutBomUnderUtf8Default", turkish.toUtf8() + "\nx", TEncoding::UTF8, {}, turkish,
         TEncoding::UTF8, false},
        {"InvalidUtf8FallsBackToAnsi", QByteArray("\xFE\xF0\xDD\xFD\nx"), TEncoding::UTF8, {},
         turkish, TEncoding::ANSI, false},
        // As Python's decode("utf-8", "replace"): the bad byte alone becomes U+FFFD.
        {"MarkedUtf8WithABadByteStaysUtf8", QByteArray("\xEF\xBB\xBF") + turkish.toUtf8() + "\xFF\r\nx",
         TEncoding::ANSI, {}, turkish + QChar(0xFFFD), TEncoding::UTF8, true},
        {"MarkBeatsGivenEncoding", QByteArray("\xEF\xBB\xBF") + turkish.toUtf8() + "\nx",
         TEncoding::ANSI, TEncoding::Unicode, turkish, TEncoding::UTF8, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = WriteFile(QStringLiteral("in.txt"), row.bytes);
        TStringList list;
        list.SetDefaultEncoding(row.defaultEncoding);
        list.LoadFromFile(file, row.given);
        // ASSERT ends the row early, so Strings(1) is never read from a list that is too short.
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.Strings(0), row.firstLine);
        EXPECT_EQ(list.Strings(1), QStringLiteral("x"));
        // The load sets Encoding and WriteBOM, which the next test relies on when saving a loaded
        // list back.
        EXPECT_EQ(list.Encoding(), row.found);
        EXPECT_EQ(list.WriteBOM(), row.bom);
    }
}

TEST_F(StringListFileTest, SavesInTheChosenOrLoadedEncoding)
{
    TStringList list;
    list.SetText(QStringLiteral("ş"));
    const QString file = Path(QStringLiteral("out.txt"));

    list.SaveToFile(file);  // never loaded: the default encoding, ANSI
    EXPECT_EQ(ReadFile(file), QByteArray("\xFE\r\n"));
    // Saving with an encoding writes its mark by default. Every line ends in CRLF, which takes two
    // bytes per character in UTF-16.
    list.SaveToFile(file, TEncoding::UTF8);
    EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF\xC5\x9F\r\n"));
    list.SaveToFile(file, TEncoding::Unicode);
    EXPECT_EQ(ReadFile(file), QByteArray("\xFF\xFE\x5F\x01\r\0\n\0", 8));
    // SetWriteBOM(false) drops the mark from the next save.
    list.SetWriteBOM(false);
    list.SaveToFile(file, TEncoding::UTF8);
    EXPECT_EQ(ReadFile(file), QByteArray("\xC5\x9F\r\n"));

    // A loaded file is saved back in its own form.
    TStringList reloaded;
    // The unmarked UTF-8 file loads as UTF-8 only because of the UTF-8 default. Saving without an
    // encoding then keeps UTF-8 with no mark, as the expected bytes show.
    reloaded.SetDefaultEncoding(TEncoding::UTF8);
    reloaded.LoadFromFile(file);
    reloaded.Add(QStringLiteral("ğ"));
    reloaded.SaveToFile(file);
    EXPECT_EQ(ReadFile(file), QByteArray("\xC5\x9F\r\n\xC4\x9F\r\n"));

    // With a mark written to the buffer, LoadFromStream finds big-endian UTF-16 without being
    // told, and the lines compare equal.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    reloaded.SetWriteBOM(true);
    reloaded.SaveToStream(buffer, TEncoding::BigEndianUnicode);
    buffer.seek(0);
    TStringList fromStream;
    fromStream.LoadFromStream(buffer);
    EXPECT_EQ(fromStream.Encoding(), TEncoding::BigEndianUnicode);
    EXPECT_TRUE(fromStream.Equals(reloaded));
}

TEST_F(StringListFileTest, ASaveThatCannotFinishKeepsTheOldFile)
{
    TStringList lines;
    // 3000 lines make a file larger than 16 KB, so the limit set below is reached part way through
    // the next save.
    for (int i = 0; i < 3000; ++i)
        lines.Add(QStringLiteral("[FIELD%1]").arg(i));
    const QString file = Path(QStringLiteral("layout.txt"));
    lines.SaveToFile(file, TEncoding::UTF8);
    // The file gets owner-only read and write permissions so the replacing save can be checked to
    // keep them.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const QByteArray before = ReadFile(file);
    ASSERT_GT(before.size(), 16 * 1024);

    // Files may not grow past 16 KB: the save fails half way, as on a full disk.
    lines.Add(QStringLiteral("[MORE]"));
    // RunWithFileSizeLimit reports Raised when the save throws. Afterwards the file still holds
    // its earlier bytes and the folder has no leftover file, hidden ones included.
    EXPECT_EQ(test::RunWithFileSizeLimit(16 * 1024, [&] { lines.SaveToFile(file, TEncoding::UTF8); }),
              test::TLimitedRun::Raised);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(QDir(Path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("layout.txt")});

    // Without the limit the same save replaces the file and keeps who may read it.
    lines.SaveToFile(file, TEncoding::UTF8);
    EXPECT_EQ(ReadFile(file), before + "[MORE]\r\n");
    // The mask keeps the owner, group and other bits and leaves out Qt's flags for the current
    // user, so only the stored permissions are compared.
    const QFileDevice::Permissions forAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(file) & forAll, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(StringListFileTest, FileErrorsCarryDelphiTexts)
{
    TStringList list;
    const QString missing = Path(QStringLiteral("missing.txt"));
    try {
        // Loading a missing path raises EFOpenError with the quoted path followed by the system's
        // reason. Loading the folder itself also fails to open.
        list.LoadFromFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(missing));
        EXPECT_EQ(e.ClassName(), QStringLiteral("EFOpenError"));
    }
    EXPECT_THROW(list.LoadFromFile(Path()), EFOpenError);

    const QString noFolder = Path(QStringLiteral("no/such/out.txt"));
    try {
        // Saving into a folder that does not exist raises EFCreateError. Only the start of the
        // message is checked, and the text after it is left open.
        list.SaveToFile(noFolder);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(noFolder)))
            << e.Message().toStdString();
    }
    EXPECT_THROW(list.SaveToFile(Path()), EFCreateError);
}

}  // namespace
}  // namespace vt
