/*
 * Turns script text into tokens through a stack of frames, one per module being read: the script
 * at the bottom and each open include above it. Next pops used-up frames and asks Scan for one
 * item from the top frame. Scan returns false for blanks, comments and directives, and a token
 * reaches the caller only while the innermost conditional branch counts. Directive updates the
 * shared define set and condition stack, and pushes a frame for each include, so included tokens
 * come before the rest of the including text. Every error goes through Fail, which records it and
 * throws CompileAbort; Next then marks the lexer failed.
 */
#include "platform/script/lexer.h"

#include <cstring>
#include <iterator>
#include <limits>

namespace vt::script {

namespace {

// The script is read at depth 0 and each include one level deeper. A directive in a frame already
// at depth 16 fails, so at most 16 includes nest.
constexpr int kMaxIncludeDepth = 16;
// FTotalChars adds up the size of each text pushed, the script and every include, and Push fails
// once the sum passes this many characters.
constexpr qint64 kMaxTotalChars = 32 * 1024 * 1024;

struct Keyword {
    const char* Text;
    Tok Kind;
};

// KeywordOf binary-searches this table with strcmp, so the entries must stay in strcmp order and
// be upper-case ASCII. A keyword shorter than 2 or longer than 11 characters would also need the
// length check and buffer in KeywordOf widened.
constexpr Keyword kKeywords[] = {
    {"AND", Tok::KwAnd}, {"ARRAY", Tok::KwArray}, {"AS", Tok::KwAs}, {"BEGIN", Tok::KwBegin},
    {"CASE", Tok::KwCase}, {"CLASS", Tok::KwClass}, {"CONST", Tok::KwConst},
    {"CONSTRUCTOR", Tok::KwConstructor}, {"DESTRUCTOR", Tok::KwDestructor}, {"DIV", Tok::KwDiv},
    {"DO", Tok::KwDo}, {"DOWNTO", Tok::KwDownto}, {"ELSE", Tok::KwElse}, {"END", Tok::KwEnd},
    {"EXCEPT", Tok::KwExcept}, {"FILE", Tok::KwFile}, {"FINALLY", Tok::KwFinally},
    {"FOR", Tok::KwFor}, {"FUNCTION", Tok::KwFunction}, {"GOTO", Tok::KwGoto}, {"IF", Tok::KwIf},
    {"IN", Tok::KwIn}, {"INHERITED", Tok::KwInherited}, {"IS", Tok::KwIs}, {"LABEL", Tok::KwLabel},
    {"MOD", Tok::KwMod}, {"NIL", Tok::KwNil}, {"NOT", Tok::KwNot}, {"OBJECT", Tok::KwObject},
    {"OF", Tok::KwOf}, {"OR", Tok::KwOr}, {"PACKED", Tok::KwPacked}, {"PROCEDURE", Tok::KwProcedure},
    {"PROGRAM", Tok::KwProgram}, {"PROPERTY", Tok::KwProperty}, {"RAISE", Tok::KwRaise},
    {"RECORD", Tok::KwRecord}, {"REPEAT", Tok::KwRepeat}, {"SET", Tok::KwSet}, {"SHL", Tok::KwShl},
    {"SHR", Tok::KwShr}, {"THEN", Tok::KwThen}, {"TO", Tok::KwTo}, {"TRY", Tok::KwTry},
    {"TYPE", Tok::KwType}, {"UNIT", Tok::KwUnit}, {"UNTIL", Tok::KwUntil}, {"USES", Tok::KwUses},
    {"VAR", Tok::KwVar}, {"WHILE", Tok::KwWhile}, {"WITH", Tok::KwWith}, {"XOR", Tok::KwXor},
};

// The keyword an identifier spells, without allocating: keywords are short and ASCII.
Tok KeywordOf(QStringView word)
{
    // The table's keywords are 2 to 11 characters long (AS to CONSTRUCTOR), so any other length is
    // an identifier without a lookup.
    if (word.size() < 2 || word.size() > 11)
        return Tok::Ident;
    // Eleven characters plus the terminating zero that strcmp needs.
    char up[12];
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        // ASCII letters are folded to upper case. A digit, underscore or non-ASCII character
        // appears in no keyword, so it ends the search: "Begin" becomes "BEGIN" and KwBegin, while
        // "Begin1" stays an identifier.
        if (c >= u'a' && c <= u'z')
            up[i] = char(c - 32);
        else if (c >= u'A' && c <= u'Z')
            up[i] = char(c);
        else
            return Tok::Ident;
    }
    up[word.size()] = 0;
    // kKeywords is in alphabetical order.
    const Keyword* lo = std::begin(kKeywords);
    const Keyword* hi = std::end(kKeywords);
    while (lo < hi) {
        const Keyword* mid = lo + (hi - lo) / 2;
        // A negative result means the middle entry sorts before the word, so the search keeps the
        // upper half.
        const int c = std::strcmp(mid->Text, up);
        if (c == 0)
            return mid->Kind;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return Tok::Ident;
}

bool IsIdentStart(QChar c)
{
    // ASCII letters and the underscore start an identifier; above 127, any character Qt counts as
    // a letter does.
    return c == u'_' || (c.unicode() < 128 ? (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') : c.isLetter());
}

bool IsIdentPart(QChar c)
{
    // Parts add ASCII digits and, above 127, any character Qt counts as a number; the Unicode
    // tables are consulted only above 127.
    return IsIdentStart(c) || (c >= u'0' && c <= u'9') || (c.unicode() >= 128 && c.isNumber());
}

int HexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    // -1 marks a non-hex character; the scanning loops stop on it.
    return -1;
}

}  // namespace

QString TokName(Tok kind)
{
    // Literal kinds and punctuation have fixed names here; keyword kinds fall through to the table
    // below.
    switch (kind) {
    case Tok::Eof: return QStringLiteral("end of file");
    case Tok::Ident: return QStringLiteral("identifier");
    case Tok::IntLit: return QStringLiteral("integer constant");
    case Tok::RealLit: return QStringLiteral("real constant");
    case Tok::StrLit: return QStringLiteral("string constant");
    case Tok::Plus: return QStringLiteral("'+'");
    case Tok::Minus: return QStringLiteral("'-'");
    case Tok::Star: return QStringLiteral("'*'");
    case Tok::Slash: return QStringLiteral("'/'");
    case Tok::Eq: return QStringLiteral("'='");
    case Tok::NotEq: return QStringLiteral("'<>'");
    case Tok::Less: return QStringLiteral("'<'");
    case Tok::Greater: return QStringLiteral("'>'");
    case Tok::LessEq: return QStringLiteral("'<='");
    case Tok::GreaterEq: return QStringLiteral("'>='");
    case Tok::Assign: return QStringLiteral("':='");
    case Tok::Dot: return QStringLiteral("'.'");
    case Tok::DotDot: return QStringLiteral("'..'");
    case Tok::Comma: return QStringLiteral("','");
    case Tok::Semicolon: return QStringLiteral("';'");
    case Tok::Colon: return QStringLiteral("':'");
    case Tok::LParen: return QStringLiteral("'('");
    case Tok::RParen: return QStringLiteral("')'");
    case Tok::LBracket: return QStringLiteral("'['");
    case Tok::RBracket: return QStringLiteral("']'");
    case Tok::Caret: return QStringLiteral("'^'");
    case Tok::At: return QStringLiteral("'@'");
    default:
        break;
    }
    // A keyword is named by its upper-case table text, so KwBegin gives BEGIN. A kind found in
    // neither place gives "?".
    for (const Keyword& k : kKeywords)
        if (k.Kind == kind)
            return QString::fromLatin1(k.Text);
    return QStringLiteral("?");
}

Lexer::Lexer(MessageList& AMessages, const LexerOptions& AOptions) : FMsgs(AMessages), FOpt(AOptions)
{
    // Names are stored trimmed and upper-case, and Directive upper-cases the names it tests, so
    // defines match without regard to case.
    for (const QString& d : FOpt.Defines)
        FDefines.insert(d.trimmed().toUpper());
}

const QString& Lexer::Intern(QStringView word)
{
    // The lookup uses the view itself, so a name already in the table costs no allocation.
    auto it = FNames.find(word);
    if (it != FNames.end())
        return it->second;
    // The names of one stretch of text repeat; a script of thousands of routines would
    // otherwise keep every name it ever read in the table. The tokens, and whatever took their
    // names, keep their own references.
    if (FNames.size() >= kMaxNames)
        FNames.clear();
    // The key views the stored string's own characters, which stay put when the string moves in.
    QString copy = word.toString();
    const QStringView key(copy);
    // unordered_map nodes do not move when the table grows, so the returned reference holds until
    // the next clear. Callers copy it at once, as Scan does into the token.
    return FNames.emplace(key, std::move(copy)).first->second;
}

void Lexer::Fail(const SrcPos& pos, const QString& text)
{
    // The message is recorded before the throw, so whoever catches CompileAbort finds the error
    // already in the list.
    FMsgs.Add(mkError, pos, text);
    throw CompileAbort{};
}

bool Lexer::Run(const QString& AText, std::vector<Token>& AOut)
{
    // Tokens are appended to AOut; nothing already in it is removed.
    Start(AText);
    try {
        do {
            // The token is built in place in the vector's last slot, and the loop stops right
            // after the Eof token has been appended.
            AOut.emplace_back();
            Next(AOut.back());
        } while (AOut.back().Kind != Tok::Eof);
    } catch (const CompileAbort&) {
        AOut.pop_back();  // the place the failed token was to go: the tokens read before it stay
        return false;
    }
    return true;
}

void Lexer::Start(const QString& AText)
{
    // Only the frames and the two flags are reset here. Defines, open conditions, the name table
    // and the character total carry over to the next text.
    FStack.clear();
    FFailed = false;
    FEnded = false;
    // The script frame points at the caller's string rather than a copy, hence the rule that the
    // text outlives the lexer. It is module 0 at depth 0.
    Push(&AText, QString(), 0, 0);
}

bool Lexer::Drain()
{
    // Each token overwrites the previous one, so memory stays flat. If the lexer had already
    // failed, the first Next throws and the result is false.
    try {
        Token t;
        do
            Next(t);
        while (t.Kind != Tok::Eof);
    } catch (const CompileAbort&) {
        return false;
    }
    return true;
}

void Lexer::Push(const QString* text, QString own, int module, int depth)
{
    // Frames live on the heap so that S, which may point into the frame's own Own string, stays
    // valid when the stack vector reallocates. The same holds for the frame references held by
    // Next and Scan.
    auto f = std::make_unique<Frame>();
    f->Own = std::move(own);
    // With no outside text, the frame reads the string it owns, which is an include's text.
    const QString& t = text ? *text : f->Own;
    f->S = t.constData();
    f->Size = int(t.size());
    f->Module = module;
    f->Depth = depth;
    if (FOpt.Map)
        f->Rows = FOpt.Map->BeginModule(module, f->Size);
    FStack.push_back(std::move(f));
    FTotalChars += FStack.back()->Size;
    // The total grows with each module; the failure is reported at row 1, column 1 of the module
    // being pushed.
    if (FTotalChars > kMaxTotalChars)
        Fail(SrcPos{0, 1, 1, module}, QStringLiteral("Script text too large"));
    Frame& c = *FStack.back();
    // A byte-order mark at the very start is stepped over here; Scan also treats one found
    // elsewhere as a blank.
    if (c.Peek() == QChar(0xFEFF))
        c.Next();
}

void Lexer::Next(Token& AToken)
{
    // After an error, every call throws again without reading, so a caller cannot resume mid-text.
    if (FFailed)
        throw CompileAbort{};
    try {
        while (!FStack.empty()) {
            Frame& f = *FStack.back();
            // A used-up frame is popped, and reading continues in the frame below, just after the
            // include directive that pushed it.
            if (f.AtEnd()) {
                // FEnd, the Eof token's position, is taken only from the end of the script's own
                // text, never from an include's.
                if (f.Module == 0)
                    FEnd = f.Here();
                if (f.Rows) {
                    f.Rows->Finish(quint32(f.Size) + 1);
                    // Clearing Rows stops recording for this module, which is finished.
                    f.Rows = nullptr;
                }
                FStack.pop_back();
                // The condition stack is shared across modules, so an {$IFDEF} opened in an
                // include may close in the including text. Only one still open after the last
                // frame is an error, reported at that {$IFDEF}.
                if (FStack.empty() && !FConds.empty())
                    Fail(FConds.back().Pos, QStringLiteral("Missing {$ENDIF}"));
                continue;
            }
            Token t;
            // Scan may push an include frame; f refers to the heap frame rather than the vector
            // slot, so it stays valid. Tokens in a branch that does not count are still scanned,
            // so they must be well formed, and are then dropped.
            if (Scan(f, t) && Active()) {
                AToken = std::move(t);
                return;
            }
        }
    } catch (const CompileAbort&) {
        FFailed = true;
        throw;
    }
    // With the stack empty, the loop is skipped, so every call after the end gives the same Eof at
    // FEnd.
    AToken = Token();
    AToken.Kind = Tok::Eof;
    AToken.Pos = FEnd;
    FEnded = true;
}

bool Lexer::Scan(Frame& c, Token& t)
{
    // Base of the frame's text; SrcPos offsets index into it.
    const QChar* text = c.S;
    {
        const QChar ch = c.Peek();
        const SrcPos start = c.Here();
        // Every control character and the space, plus the byte-order mark and the no-break space,
        // are blanks, consumed one per call.
        if (ch.unicode() <= ' ' || ch == QChar(0xFEFF) || ch == QChar(0xA0)) {
            c.Next();
            return false;
        }
        // Comments and directives.
        if (ch == u'{' || (ch == u'(' && c.Peek(1) == u'*')) {
            const bool brace = ch == u'{';
            c.Next();
            if (!brace)
                c.Next();
            // The body excludes the opener: for '{$IFDEF X}' it runs from '$' up to just before
            // '}'.
            const int bodyStart = c.I;
            for (;;) {
                // Reaching the end of the module first is an error at the comment's opening.
                if (c.AtEnd())
                    Fail(start, QStringLiteral("Unterminated comment"));
                if (brace ? c.Peek() == u'}' : (c.Peek() == u'*' && c.Peek(1) == u')'))
                    break;
                c.Next();
            }
            const int bodyEnd = c.I;
            c.Next();
            if (!brace)
                c.Next();
            // Only a '$' right after the opener makes a directive, and only with the preprocessor
            // on. Directive gets the body without the '$', e.g. "IFDEF X", plus the frame's depth
            // for include nesting.
            if (bodyEnd > bodyStart && text[bodyStart] == u'$' && FOpt.UsePreprocessor)
                Directive(QString(text + bodyStart + 1, bodyEnd - bodyStart - 1), start, c.Depth);
            return false;
        }
        if (ch == u'/' && c.Peek(1) == u'/') {
            // The line break is left for the next call, which takes it as a blank.
            while (!c.AtEnd() && c.Peek() != u'\n' && c.Peek() != u'\r')
                c.Next();
            return false;
        }
        t.Pos = start;
        if (IsIdentStart(ch)) {
            while (!c.AtEnd() && IsIdentPart(c.Peek()))
                c.Next();
            // The view points into the module text; only identifiers are interned, and keywords
            // carry no text.
            const QStringView word(text + start.Pos, c.I - start.Pos);
            t.Kind = KeywordOf(word);
            if (t.Kind == Tok::Ident)
                t.Text = Intern(word);
        } else if (ch.isDigit() && ch.unicode() < 128) {
            // Digits accumulate in 64 unsigned bits. Overflow is noted but reported only if the
            // number turns out not to be a real, since a real is parsed again from its text.
            quint64 v = 0;
            bool overflow = false;
            while (!c.AtEnd() && c.Peek() >= u'0' && c.Peek() <= u'9') {
                const quint64 d = quint64(c.Peek().unicode() - u'0');
                // This is true exactly when v * 10 + d would pass 2^64 - 1. With v =
                // 1844674407370955161, d = 5 passes (the result is the maximum), while d = 6 sets
                // overflow.
                if (v > (std::numeric_limits<quint64>::max() - d) / 10)
                    overflow = true;
                v = v * 10 + d;
                c.Next();
            }
            // A dot makes a fraction only when a digit follows. So '1..5' gives 1, '..' and 5 for
            // a range, and '1.' stays an integer followed by a dot.
            const bool fraction = c.Peek() == u'.' && c.Peek(1).isDigit();
            // An exponent needs a digit, or a sign and a digit, after the E. Otherwise the E
            // starts the next token, so '3east' gives 3 and the identifier east.
            const bool exponent = (c.Peek() == u'e' || c.Peek() == u'E') &&
                                  (c.Peek(1).isDigit() || ((c.Peek(1) == u'+' || c.Peek(1) == u'-') && c.Peek(2).isDigit()));
            if (fraction || exponent) {
                if (fraction) {
                    c.Next();
                    while (!c.AtEnd() && c.Peek().isDigit() && c.Peek().unicode() < 128)
                        c.Next();
                }
                // Tested again because the exponent flag looked just after the integer digits;
                // after a fraction, as in 1.5e3, the E is only reached now.
                if (c.Peek() == u'e' || c.Peek() == u'E') {
                    if (c.Peek(1).isDigit() || ((c.Peek(1) == u'+' || c.Peek(1) == u'-') && c.Peek(2).isDigit())) {
                        c.Next();
                        if (c.Peek() == u'+' || c.Peek() == u'-')
                            c.Next();
                        while (!c.AtEnd() && c.Peek().isDigit() && c.Peek().unicode() < 128)
                            c.Next();
                    }
                }
                bool ok = false;
                // The whole spelling is converted at once by Qt, whose conversion uses '.' as the
                // decimal point; a text it reports as failed is an error.
                t.Real = QStringView(text + start.Pos, c.I - start.Pos).toDouble(&ok);
                if (!ok)
                    Fail(start, QStringLiteral("Invalid real constant"));
                t.Kind = Tok::RealLit;
            } else {
                if (overflow)
                    Fail(start, QStringLiteral("Integer constant too large"));
                t.Kind = Tok::IntLit;
                t.Int = qint64(v);
                // Values above the signed maximum keep their bits in Int and are flagged:
                // 18446744073709551615 gives Int -1 with IntIsUnsigned set.
                t.IntIsUnsigned = v > quint64(std::numeric_limits<qint64>::max());
            }
        } else if (ch == u'$') {
            c.Next();
            quint64 v = 0;
            int digits = 0;
            while (!c.AtEnd() && HexValue(c.Peek()) >= 0) {
                // Sixteen hex digits fill 64 bits, so counting digits is the whole overflow check.
                // Leading zeros count too, so a 17-digit constant fails even when its value is
                // small.
                if (++digits > 16)
                    Fail(start, QStringLiteral("Integer constant too large"));
                v = v * 16 + quint64(HexValue(c.Peek()));
                c.Next();
            }
            // A '$' with no hex digit after it is an error.
            if (digits == 0)
                Fail(start, QStringLiteral("Invalid hexadecimal constant"));
            t.Kind = Tok::IntLit;
            t.Int = qint64(v);
            t.IntIsUnsigned = v > quint64(std::numeric_limits<qint64>::max());
        } else if (ch == u'\'' || ch == u'#') {
            // 'text', #13, #$0D and their runs make one literal.
            QString value;
            // Pieces join only while the next character is a quote or '#' right away; a blank
            // between them ends the literal.
            for (;;) {
                if (c.Peek() == u'\'') {
                    const SrcPos quote = c.Here();
                    c.Next();
                    for (;;) {
                        // A quoted piece may not cross a line break or the end of the module; the
                        // error points at its opening quote.
                        if (c.AtEnd() || c.Peek() == u'\n' || c.Peek() == u'\r')
                            Fail(quote, QStringLiteral("Unterminated string"));
                        if (c.Peek() == u'\'') {
                            // A doubled quote stands for one quote, so 'it''s' reads as it's.
                            if (c.Peek(1) == u'\'') {
                                value += u'\'';
                                c.Next();
                                c.Next();
                                continue;
                            }
                            c.Next();
                            break;
                        }
                        value += c.Peek();
                        c.Next();
                    }
                } else if (c.Peek() == u'#') {
                    const SrcPos hash = c.Here();
                    c.Next();
                    quint32 code = 0;
                    int digits = 0;
                    // '#$' takes hex digits and plain '#' takes decimal ones. In both cases a code
                    // with no digits, or above $FFFF, is an error.
                    if (c.Peek() == u'$') {
                        c.Next();
                        while (!c.AtEnd() && HexValue(c.Peek()) >= 0) {
                            code = code * 16 + quint32(HexValue(c.Peek()));
                            if (++digits > 6)
                                break;
                            c.Next();
                        }
                    } else {
                        while (!c.AtEnd() && c.Peek() >= u'0' && c.Peek() <= u'9') {
                            code = code * 10 + quint32(c.Peek().unicode() - u'0');
                            if (++digits > 7)
                                break;
                            c.Next();
                        }
                    }
                    if (digits == 0 || code > 0xFFFF)
                        Fail(hash, QStringLiteral("Invalid character code"));
                    // Each code adds one UTF-16 unit; no surrogate pair is ever formed from a '#'
                    // code.
                    value += QChar(char16_t(code));
                } else {
                    break;
                }
            }
            t.Kind = Tok::StrLit;
            t.Text = value;
        } else {
            // One character of lookahead picks the two-character operators: two() consumes both
            // characters, one() only the first.
            const QChar n = c.Peek(1);
            auto two = [&](Tok k) {
                c.Next();
                c.Next();
                t.Kind = k;
            };
            auto one = [&](Tok k) {
                c.Next();
                t.Kind = k;
            };
            switch (ch.unicode()) {
            case u'+': one(Tok::Plus); break;
            case u'-': one(Tok::Minus); break;
            case u'*': one(Tok::Star); break;
            case u'/': one(Tok::Slash); break;
            case u'=': one(Tok::Eq); break;
            case u'<':
                if (n == u'>')
                    two(Tok::NotEq);
                else if (n == u'=')
                    two(Tok::LessEq);
                else
                    one(Tok::Less);
                break;
            case u'>':
                if (n == u'=')
                    two(Tok::GreaterEq);
                else
                    one(Tok::Greater);
                break;
            case u':':
                if (n == u'=')
                    two(Tok::Assign);
                else
                    one(Tok::Colon);
                break;
            // '.)' is another spelling of ']', as '(.' below is of '['. '(*' never reaches here
            // because comments are taken first.
            case u'.':
                if (n == u'.')
                    two(Tok::DotDot);
                else if (n == u')')
                    two(Tok::RBracket);
                else
                    one(Tok::Dot);
                break;
            case u',': one(Tok::Comma); break;
            case u';': one(Tok::Semicolon); break;
            case u'(':
                if (n == u'.')
                    two(Tok::LBracket);
                else
                    one(Tok::LParen);
                break;
            case u')': one(Tok::RParen); break;
            case u'[': one(Tok::LBracket); break;
            case u']': one(Tok::RBracket); break;
            case u'^': one(Tok::Caret); break;
            case u'@': one(Tok::At); break;
            default:
                // Any other character, ASCII or not, ends the scan with an error at its position.
                Fail(start, QStringLiteral("Invalid character '%1'").arg(ch));
            }
        }
    }
    return true;
}

void Lexer::Directive(const QString& body, const SrcPos& pos, int depth)
{
    int i = 0;
    // The name is the leading run of letters, digits and underscores. The trimmed rest is the
    // argument, and its upper-cased first word is the define name: '{$ifdef debug}' gives IFDEF
    // and DEBUG.
    while (i < body.size() && (body[i].isLetterOrNumber() || body[i] == u'_'))
        ++i;
    const QString name = body.left(i).toUpper();
    const QString arg = body.mid(i).trimmed();
    const QString word = arg.section(u' ', 0, 0, QString::SectionSkipEmpty).toUpper();

    // Conditionals are handled before the Active test, so that nesting inside text that does not
    // count still pairs up with its {$ENDIF}.
    if (name == QLatin1StringView("IFDEF") || name == QLatin1StringView("IFNDEF")) {
        if (word.isEmpty())
            Fail(pos, QStringLiteral("Missing name in {$%1}").arg(name));
        const bool defined = FDefines.contains(word);
        const bool parent = Active();
        // A new branch counts only when the text around it counts and its test holds.
        FConds.push_back(Cond{parent && (name == QLatin1StringView("IFDEF") ? defined : !defined), parent, false, pos});
        return;
    }
    if (name == QLatin1StringView("ELSE")) {
        if (FConds.empty() || FConds.back().SeenElse)
            Fail(pos, QStringLiteral("{$ELSE} without {$IFDEF}"));
        Cond& c = FConds.back();
        c.SeenElse = true;
        // The else branch counts when the text around it counts and the first branch did not;
        // inside a branch that does not count, both stay off.
        c.Active = c.ParentActive && !c.Active;
        return;
    }
    if (name == QLatin1StringView("ENDIF")) {
        if (FConds.empty())
            Fail(pos, QStringLiteral("{$ENDIF} without {$IFDEF}"));
        FConds.pop_back();
        return;
    }
    if (!Active())
        return;  // other directives in text that does not count are not looked at
    if (name == QLatin1StringView("DEFINE") || name == QLatin1StringView("UNDEF")) {
        if (word.isEmpty())
            Fail(pos, QStringLiteral("Missing name in {$%1}").arg(name));
        if (name == QLatin1StringView("DEFINE"))
            FDefines.insert(word);
        else
            FDefines.remove(word);
        return;
    }
    if (name == QLatin1StringView("I") || name == QLatin1StringView("INCLUDE")) {
        QString file = arg;
        // Quotes are stripped only when they wrap the whole argument.
        if (file.size() >= 2 && file.startsWith(u'\'') && file.endsWith(u'\''))
            file = file.mid(1, file.size() - 2);
        if (file.isEmpty())
            Fail(pos, QStringLiteral("Missing file name in {$%1}").arg(name));
        if (depth >= kMaxIncludeDepth)
            Fail(pos, QStringLiteral("Includes nested too deeply"));
        QString text;
        // The loader gets the name as written and the name of the module holding the directive,
        // which is empty for the script. Without a loader, every include fails.
        if (!FOpt.LoadInclude || !FOpt.LoadInclude(file, FMsgs.Modules.value(pos.Module), text))
            Fail(pos, QStringLiteral("Cannot include '%1'").arg(file));
        // Each include gets a new module number, the index of its name in Modules, even when the
        // same file was included before.
        FMsgs.Modules.append(file);
        // The new frame sits on top, so Next reads the included text before whatever follows the
        // directive.
        Push(nullptr, std::move(text), int(FMsgs.Modules.size() - 1), depth + 1);
        return;
    }
    // The name is shown as written, not upper-cased. With no name at all, the first character of
    // the body is shown, so '{$+}' reports '$+'.
    Fail(pos, QStringLiteral("Unknown directive '$%1'").arg(body.left(qMax(i, 1))));
}

}  // namespace vt::script
