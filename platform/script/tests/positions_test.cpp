// Where a run-time error is reported: the row, column and offset of the failing call in the text
// it was written in, whatever the line ends, in the script or in an included file.
#include "platform/script/compiler.h"
#include "platform/script/exec.h"
#include "platform/script/lexer.h"

#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <random>

using namespace vt;
using namespace vt::script;

namespace {

struct PosRow {
    const char* Name;
    const char* Script;
    const char* Include;  // the text of "lib.inc"
    quint32 Row;
    quint32 Col;
    quint32 Pos;          // 0-based character offset in its module
    const char* Module;   // "" for the script itself
};

// Compiles and runs the script (with "lib.inc" as given) and checks where its call of Boom is
// reported.
void ExpectBoomAt(const QString& name, const QString& script, const QString& include, quint32 row, quint32 col, quint32 pos,
                  const QString& module)
{
    SCOPED_TRACE(name.toStdString());
    TPSPascalCompiler c;
    c.OnNeedFile = [include](const QString& file, const QString&, QString& text) {
        if (file != QLatin1StringView("lib.inc"))
            return false;
        text = include;
        return true;
    };
    c.OnUses = [](TPSPascalCompiler& comp, const QString&) {
        comp.AddFunction(QStringLiteral("procedure Print(const V: Variant);"));
        comp.AddFunction(QStringLiteral("procedure Boom;"));
        return true;
    };
    ASSERT_TRUE(c.Compile(script)) << c.Msg(0).MessageToString().toStdString();
    TPSExec e;
    e.RegisterFunctionName(QStringLiteral("Print"), [](TPSCallContext&) {});
    e.RegisterFunctionName(QStringLiteral("Boom"), [](TPSCallContext&) { throw Exception(QStringLiteral("boom")); });
    ASSERT_TRUE(e.LoadData(c.GetOutput()));
    EXPECT_FALSE(e.RunScript());
    EXPECT_TRUE(e.ExceptionString().endsWith(QStringLiteral("boom")));
    EXPECT_EQ(e.ExceptionRow(), row);
    EXPECT_EQ(e.ExceptionCol(), col);
    EXPECT_EQ(e.ExceptionPos(), pos);
    EXPECT_EQ(e.ExceptionModule(), module);
}

TEST(ScriptPositions, RunTimeErrorsReportTheFailingCall)
{
    const PosRow rows[] = {
        {"line feeds", "begin\n  Print(1);\n  Boom;\nend.", "", 3, 3, 20, ""},
        {"carriage return and line feed", "begin\r\n  Print(1);\r\n  Boom;\r\nend.", "", 3, 3, 22, ""},
        {"carriage returns alone", "begin\r  Print(1);\r  Boom;\rend.", "", 3, 3, 20, ""},
        {"last line without a line end", "begin\n  Print(1); Boom; end.", "", 2, 13, 18, ""},
        {"on the first line", "begin Boom; end.", "", 1, 7, 6, ""},
        {"after a blank line", "begin\n\n\n    Boom;\nend.", "", 4, 5, 12, ""},
        {"in an included file",
         "{$I lib.inc}\nbegin\n  Print(1);\n  Fire;\nend.", "procedure Fire;\nbegin\n  Print(2);\n  Boom;\nend;", 4, 3, 36,
         "lib.inc"},
        {"after an include", "{$I lib.inc}\nbegin\n  Fire;\n  Boom;\nend.", "procedure Fire;\nbegin\nend;", 4, 3, 29, ""},
        {"in a routine far down", "procedure P;\nbegin\n  Print(1);\n  Print(2);\n  Boom\nend;\nbegin\n  P;\nend.", "", 5, 3,
         45, ""},
    };
    for (const PosRow& row : rows)
        ExpectBoomAt(QString::fromUtf8(row.Name), QString::fromUtf8(row.Script), QString::fromUtf8(row.Include), row.Row, row.Col,
                     row.Pos, QString::fromUtf8(row.Module));
}

// Rows far longer than most, and errors many rows down, on the rows around every 64th and on
// the last row of the text.
TEST(ScriptPositions, LongRowsAndManyRows)
{
    const QString print = QStringLiteral("  Print(1);\n");  // 12 characters
    ExpectBoomAt(QStringLiteral("a row of 300 characters before the call"),
                 QStringLiteral("begin\n") + QString(300, u' ') + QStringLiteral("Boom;\nend."), QString(), 2, 301, 306, QString());
    ExpectBoomAt(QStringLiteral("a row of 70000 characters before the call"),
                 QStringLiteral("begin\n") + QString(70000, u' ') + QStringLiteral("Boom;\nend."), QString(), 2, 70001, 70006,
                 QString());
    ExpectBoomAt(QStringLiteral("a long row before the call's row"),
                 QStringLiteral("begin\n  Print(1);") + QString(1000, u' ') + QStringLiteral("\n  Boom;\nend."), QString(), 3, 3,
                 1020, QString());
    for (const int n : {61, 62, 63, 64, 65, 126, 127, 128, 1000, 4095, 4096, 4097}) {
        QString lines;
        for (int i = 0; i < n; ++i)
            lines += print;
        // The call on row n + 2, then the last row; and the call on the last row, without a line end.
        ExpectBoomAt(QStringLiteral("the call after %1 rows").arg(n), QStringLiteral("begin\n") + lines + QStringLiteral("  Boom;\nend."),
                     QString(), quint32(n) + 2, 3, quint32(6 + 12 * n + 2), QString());
        ExpectBoomAt(QStringLiteral("the call on the last row, after %1 rows").arg(n),
                     QStringLiteral("begin\n") + lines + QStringLiteral("  Boom; end."), QString(), quint32(n) + 2, 3,
                     quint32(6 + 12 * n + 2), QString());
    }
    // Carriage return and line feed after every row, every third row 300 characters longer.
    QString mixed = QStringLiteral("begin\r\n");
    for (int i = 0; i < 200; ++i)
        mixed += (i % 3 == 0 ? QString(300, u' ') : QString()) + QStringLiteral("  Print(1);\r\n");
    ExpectBoomAt(QStringLiteral("long and short rows ended by carriage return and line feed"), mixed + QStringLiteral("  Boom;\r\nend."),
                 QString(), 202, 3, 7 + 200 * 13 + 67 * 300 + 2, QString());
    // In an included file whose first row is long, far down.
    QString include = QString(300, u' ') + QStringLiteral("procedure Fire;\nbegin\n");
    for (int i = 0; i < 100; ++i)
        include += print;
    ExpectBoomAt(QStringLiteral("in an included file"), QStringLiteral("{$I lib.inc}\nbegin\n  Fire;\nend."),
                 include + QStringLiteral("  Boom;\nend;"), 103, 3, 300 + 16 + 6 + 1200 + 2, QStringLiteral("lib.inc"));
}

// Every character of a text with rows of all lengths and all three line ends: its number in the
// map is its offset (the script is the first module), and the number gives back its row and
// column, the column counting every character from the row's start. A position whose column
// does not match its offset is kept whole, and comes back as it was.
TEST(ScriptPositions, EveryCharacterOfTheTextMapsToItsRowAndColumn)
{
    std::mt19937 random(44);
    QString text;
    std::vector<int> rowOf;   // row of each offset, 1-based
    std::vector<int> startOf; // start of that row
    int row = 1;
    int start = 0;
    const int lengths[] = {0, 1, 3, 20, 254, 255, 256, 257, 1000, 70000};
    const char* const ends[] = {"\n", "\r", "\r\n"};
    for (int r = 0; r < 700; ++r) {
        const int len = random() % 8 == 0 ? lengths[random() % std::size(lengths)] : int(random() % 40);
        const QString end = QString::fromLatin1(ends[random() % 3]);
        const QString line = QString(len, u'x') + end;
        for (int i = 0; i < line.size(); ++i) {
            rowOf.push_back(row);
            startOf.push_back(start);
        }
        text += line;
        ++row;
        start = int(text.size());
    }
    text += QStringLiteral("x y");  // a last row without a line end
    for (int i = 0; i <= 3; ++i) {  // the position after the last character belongs to the last row
        rowOf.push_back(row);
        startOf.push_back(start);
    }

    SourceMap map;
    MessageList msgs;
    std::vector<Token> tokens;
    {
        SourceMapScope scope(map);
        ASSERT_TRUE(Lexer(msgs, LexerOptions{true, {}, {}, &map}).Run(text, tokens));
    }
    for (int off = 0; off <= int(text.size()); ++off) {
        const SrcPos want{off, rowOf[size_t(off)], off - startOf[size_t(off)] + 1, 0};
        const SrcPos got = map.Unpack(CodePos::FromRaw(quint32(off)));
        ASSERT_EQ(got.Row, want.Row) << off;
        ASSERT_EQ(got.Col, want.Col) << off;
        ASSERT_EQ(got.Pos, off);
        ASSERT_EQ(got.Module, 0);
        ASSERT_EQ(map.Pack(want).Raw(), quint32(off)) << off;
        const SrcPos wrong{off, want.Row, want.Col + 1, 0};
        const CodePos kept = map.Pack(wrong);
        ASSERT_GT(kept.Raw(), quint32(text.size())) << off;
        const SrcPos back = map.Unpack(kept);
        ASSERT_EQ(back.Row, wrong.Row) << off;
        ASSERT_EQ(back.Col, wrong.Col) << off;
        ASSERT_EQ(back.Pos, off);
    }
}

// Positions are packed while the text is still being read, a token at a time: a row whose end
// is not read yet cannot be proven, and every position still comes back as it was.
TEST(ScriptPositions, PositionsPackedWhileTheTextIsRead)
{
    QString text;
    // Blank rows between some, so that the next token is rows further on.
    for (int r = 0; r < 300; ++r)
        text += QString(r % 5 == 0 ? 400 : r % 7, u' ') + QStringLiteral("a b") + QLatin1StringView(r % 2 ? "\r\n" : "\n") +
                QString(r % 4, u'\n');
    text += QStringLiteral("last");
    SourceMap map;
    MessageList msgs;
    SourceMapScope scope(map);
    Lexer lex(msgs, LexerOptions{true, {}, {}, &map});
    lex.Start(text);
    std::vector<std::pair<SrcPos, CodePos>> seen;
    for (Token t; lex.Next(t), t.Kind != Tok::Eof;) {
        seen.emplace_back(t.Pos, CodePos(t.Pos));
        // Further on in the same row, as far as the row's end may still be.
        const SrcPos ahead{t.Pos.Pos + 40, t.Pos.Row, t.Pos.Col + 40, 0};
        seen.emplace_back(ahead, CodePos(ahead));
    }
    ASSERT_EQ(seen.size(), (300u * 2 + 1) * 2);
    for (const auto& [pos, code] : seen) {
        const SrcPos back = map.Unpack(code);
        EXPECT_EQ(back.Pos, pos.Pos);
        EXPECT_EQ(back.Row, pos.Row);
        EXPECT_EQ(back.Col, pos.Col);
        EXPECT_EQ(back.Module, 0);
    }
    // Read to its end, every row is known: the tokens' positions now go into the rows.
    for (size_t i = 0; i < seen.size(); i += 2)
        EXPECT_EQ(map.Pack(seen[i].first).Raw(), quint32(seen[i].first.Pos)) << seen[i].first.Row;
}

}  // namespace
