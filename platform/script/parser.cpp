// Declarations, routine headers and types.
#include "platform/script/parser_p.h"

#include "platform/script/lexer.h"

namespace vt::script {

Parser::Parser(const std::vector<Token>& ATokens, MessageList& AMessages) : FList(&ATokens), FMsgs(AMessages) {}

Parser::Parser(Lexer& ALexer, MessageList& AMessages) : FLex(&ALexer), FMsgs(AMessages) {}

// Pulls tokens from the lexer one at a time until index i is filled. Each chunk is a separately
// allocated array, so a push_back on FChunks moves only the owning pointers. Token references
// already handed out by At therefore stay valid while the window grows. Once the lexer has
// produced Eof, no more reads happen and any higher index returns that last token.
const Token& Parser::Fill(size_t i)
{
    while (i >= FFilled) {
        // FLexEnded is set only after a token has been stored, so FFilled is at least 1 here and
        // FFilled - 1 names the Eof token.
        if (FLexEnded)
            return At(FFilled - 1);
        const size_t chunk = FFilled / kChunk - FFirstChunk;
        // Index of the chunk that will hold token FFilled, counted from the first chunk still
        // kept. With kChunk 256, FFirstChunk 2 and FFilled 700, the chunk is 700/256 - 2 = 0 and
        // the slot is 700 % 256 = 188.
        if (chunk == FChunks.size())
            FChunks.push_back(FSpare ? std::move(FSpare) : std::make_unique<Token[]>(kChunk));
        Token& t = FChunks[chunk][FFilled % kChunk];
        // The lexer fills the slot in place, so the token never has to be moved afterwards.
        FLex->Next(t);
        ++FFilled;
        FLexEnded = t.Kind == Tok::Eof;
    }
    return At(i);
}

// Drops whole chunks that lie entirely before the kept token, and always keeps at least one chunk.
// With FFirstChunk 0, P 600 and FFilled 650, keep is 600. Chunk 0 ends at 256, which is at most
// 600, so it is dropped. Chunk 1 ends at 512, so it is dropped too. Chunk 2 ends at 768 and stays.
// FSpare holds only one chunk, so the earlier dropped chunks are freed. References from At that
// point into a dropped chunk are no longer usable after this call.
void Parser::Release()
{
    if (FList)
        return;
    // The last token read stays: past the end of the text it stands for every later one.
    const size_t keep = std::min(P, FFilled > 0 ? FFilled - 1 : 0);
    while (FChunks.size() > 1 && (FFirstChunk + 1) * kChunk <= keep) {
        FSpare = std::move(FChunks.front());
        FChunks.erase(FChunks.begin());
        ++FFirstChunk;
    }
}

// Raises the nesting count and aborts once it passes kMaxNesting (200). DepthGuard calls this and
// undoes the count when it goes out of scope.
void Parser::Enter()
{
    if (++FDepth > kMaxNesting)
        Fail(Cur().Pos, QStringLiteral("Nesting too deep"));
}

// Only identifier tokens can match, compared case-insensitively. This lets contextual words such
// as OUT, NAME, OTHERWISE, ON and AT act as keywords without being reserved.
bool Parser::IsWord(const char* upper)
{
    return Is(Tok::Ident) && Cur().Text.compare(QLatin1StringView(upper), Qt::CaseInsensitive) == 0;
}

// Consumes the token only on a match, so a failed Accept leaves the position unchanged for the
// next test.
bool Parser::Accept(Tok k)
{
    if (!Is(k))
        return false;
    ++P;
    return true;
}

// Returns the consumed token, so callers can read its text (for example a string literal) in the
// same step.
const Token& Parser::Expect(Tok k)
{
    if (!Is(k))
        Unexpected(TokName(k));
    return Take();
}

QString Parser::ExpectIdent(SrcPos* pos)
{
    if (!Is(Tok::Ident))
        Unexpected(TokName(Tok::Ident));
    // The position is read before Take advances P.
    if (pos)
        *pos = Cur().Pos;
    return Take().Text;
}

// Only the first error is recorded. The thrown CompileAbort unwinds through every parse routine to
// the public entry points, which turn it into a null result.
void Parser::Fail(const SrcPos& pos, const QString& text)
{
    FMsgs.Add(mkError, pos, text);
    throw CompileAbort{};
}

void Parser::Unexpected(const QString& expected)
{
    const Token& t = Cur();
    QString found = TokName(t.Kind);
    // An identifier is quoted with its own text so the message names what was written; other
    // tokens use their kind name.
    if (t.Kind == Tok::Ident)
        found = QStringLiteral("'%1'").arg(t.Text);
    Fail(t.Pos, QStringLiteral("%1 expected but %2 found").arg(expected, found));
}

// Builds the whole tree in memory. The program name and the uses clause are optional, the main
// block must be BEGIN ... END, and a closing dot is required. Tokens after the dot are not
// examined.
std::unique_ptr<AProgram> Parser::ParseProgram()
{
    try {
        auto prog = std::make_unique<AProgram>();
        if (Accept(Tok::KwProgram)) {
            prog->Name = ExpectIdent();
            Expect(Tok::Semicolon);
        }
        if (Accept(Tok::KwUses)) {
            do {
                SrcPos pos;
                prog->Uses << ExpectIdent(&pos);
                prog->UsesPos.push_back(pos);
            } while (Accept(Tok::Comma));
            Expect(Tok::Semicolon);
        }
        ParseDecls(prog->Decls, true);
        // Checked here so the message names BEGIN when declarations end on a token that starts no
        // section.
        if (!Is(Tok::KwBegin))
            Unexpected(QStringLiteral("BEGIN"));
        prog->Main = ParseCompound();
        Expect(Tok::Dot);
        return prog;
    } catch (const CompileAbort&) {
        return nullptr;
    }
}

AStmtP Parser::ParseProgram(ProgramSink& ASink)
{
    // FSink also switches ParseDecls into flushing mode. The Done guard clears it on every exit,
    // the exception path included, so a later call never writes to a sink that has gone.
    FSink = &ASink;
    struct Done {
        ProgramSink*& S;
        ~Done() { S = nullptr; }
    } done{FSink};
    try {
        if (Accept(Tok::KwProgram)) {
            // The program name is read only for its syntax and then discarded.
            ExpectIdent();
            Expect(Tok::Semicolon);
        }
        QStringList uses;
        std::vector<SrcPos> usesPos;
        if (Accept(Tok::KwUses)) {
            do {
                SrcPos pos;
                uses << ExpectIdent(&pos);
                usesPos.push_back(pos);
            } while (Accept(Tok::Comma));
            Expect(Tok::Semicolon);
        }
        {
            const AstPoolScope::Pause pause;
            // The uses clause reaches the sink once, before any declaration does.
            ASink.Uses(uses, usesPos);
        }
        std::vector<ADecl> decls;
        // The sink is set, so ParseDecls hands each section to the sink and clears decls at the
        // start of every loop pass. When it returns, decls is empty.
        ParseDecls(decls, true);
        if (!Is(Tok::KwBegin))
            Unexpected(QStringLiteral("BEGIN"));
        AStmtP main = ParseCompound();
        Expect(Tok::Dot);
        return main;
    } catch (const CompileAbort&) {
        return nullptr;
    }
}

// Parses one header in header-only mode. FORWARD and EXTERNAL are rejected, a missing last
// semicolon is tolerated, and nothing may follow but the end of input.
std::shared_ptr<AHeader> Parser::ParseHeaderOnly()
{
    try {
        auto h = ParseHeader(false);
        ParseDirectives(*h, true);
        if (!Is(Tok::Eof))
            Unexpected(TokName(Tok::Eof));
        return h;
    } catch (const CompileAbort&) {
        return nullptr;
    }
}

ATypeP Parser::ParseTypeOnly()
{
    try {
        ATypeP t = ParseType();
        // One trailing semicolon is optional, as in "(a, b);".
        Accept(Tok::Semicolon);
        if (!Is(Tok::Eof))
            Unexpected(TokName(Tok::Eof));
        return t;
    } catch (const CompileAbort&) {
        return nullptr;
    }
}

// Loops over declaration sections until the current token starts none, and leaves that token for
// the caller. Routines are accepted only when global is true; routine bodies call this with global
// false.
void Parser::ParseDecls(std::vector<ADecl>& out, bool global)
{
    for (;;) {
        // Each pass starts by handing the previous section's declarations to the sink and
        // forgetting the tokens before the current one. For "const a = 1; b = 2; var x: Integer;
        // begin", the first pass flushes nothing and the const section yields two declarations.
        // The second pass flushes both and parses the var section, and the third pass flushes x
        // and then returns at BEGIN. At most one section and its tokens are held at a time.
        if (global && FSink) {
            const AstPoolScope::Pause pause;
            for (const ADecl& d : out)
                FSink->Decl(d);
            out.clear();
            Release();
        }
        switch (Cur().Kind) {
        case Tok::KwConst:
            ++P;
            ParseConstSection(out);
            break;
        case Tok::KwType:
            ++P;
            ParseTypeSection(out);
            break;
        case Tok::KwVar:
            ++P;
            ParseVarSection(out);
            break;
        case Tok::KwProcedure:
        case Tok::KwFunction:
        case Tok::KwConstructor:
        case Tok::KwDestructor:
            if (!global)
                Fail(Cur().Pos, QStringLiteral("Nested routines are not supported"));
            {
                ADecl d;
                d.K = ADecl::Routine;
                d.RoutineD = ParseRoutine();
                out.push_back(std::move(d));
            }
            break;
        case Tok::KwLabel:
            // Fail does not return, so a label section never falls through into default.
            Fail(Cur().Pos, QStringLiteral("Labels are not supported"));
        default:
            return;
        }
    }
}

// Reads constants while the next token is an identifier. A typed constant uses ParseConstValue, so
// "(1, 2)" or "(x: 1)" can stand for an array or record value. An untyped constant takes a plain
// expression.
void Parser::ParseConstSection(std::vector<ADecl>& out)
{
    do {
        auto c = std::make_unique<AConstDecl>();
        c->Name = ExpectIdent(&c->Pos);
        if (Accept(Tok::Colon)) {
            c->Type = ParseType();
            Expect(Tok::Eq);
            c->Value = ParseConstValue();
        } else {
            Expect(Tok::Eq);
            c->Value = ParseExpr();
        }
        Expect(Tok::Semicolon);
        ADecl d;
        d.K = ADecl::Const;
        d.ConstD = std::move(c);
        out.push_back(std::move(d));
    } while (Is(Tok::Ident));
}

void Parser::ParseTypeSection(std::vector<ADecl>& out)
{
    do {
        auto t = std::make_unique<ATypeDecl>();
        t->Name = ExpectIdent(&t->Pos);
        Expect(Tok::Eq);
        // Rejected before ParseType, which has its own class message, so this text names the
        // declaration context.
        if (Is(Tok::KwClass))
            Fail(Cur().Pos, QStringLiteral("Class declarations are not supported in scripts"));
        t->Type = ParseType();
        Expect(Tok::Semicolon);
        ADecl d;
        d.K = ADecl::Type;
        d.TypeD = std::move(t);
        out.push_back(std::move(d));
    } while (Is(Tok::Ident));
}

// Names in one group share a type, as in "a, b: Integer;".
void Parser::ParseVarSection(std::vector<ADecl>& out)
{
    do {
        auto v = std::make_unique<AVarDecl>();
        do {
            SrcPos pos;
            v->Names << ExpectIdent(&pos);
            v->NamePos.push_back(pos);
        } while (Accept(Tok::Comma));
        Expect(Tok::Colon);
        v->Type = ParseType();
        if (Accept(Tok::Eq)) {
            // An initializer is accepted only for a single name. The error points at the second
            // name, so "a, b: Integer = 0" reports b.
            if (v->Names.size() > 1)
                Fail(v->NamePos[1], QStringLiteral("Only one variable can be initialized"));
            v->Init = ParseConstValue();
        }
        Expect(Tok::Semicolon);
        ADecl d;
        d.K = ADecl::Var;
        d.VarD = std::move(v);
        out.push_back(std::move(d));
    } while (Is(Tok::Ident));
}

std::unique_ptr<ARoutine> Parser::ParseRoutine()
{
    auto r = std::make_unique<ARoutine>();
    r->Header = ParseHeader(false);
    ParseDirectives(*r->Header, false);
    // A forward or external routine is complete after its directives: it has no local declarations
    // and no body.
    if (r->Header->Forward || r->Header->External)
        return r;
    ParseDecls(r->Decls, false);
    if (!Is(Tok::KwBegin))
        Unexpected(QStringLiteral("BEGIN"));
    r->Body = ParseCompound();
    Expect(Tok::Semicolon);
    return r;
}

// With inType false, a named routine header is read. With inType true, a procedural type is read:
// it has no name and may end in "of object". The position is that of the PROCEDURE or FUNCTION
// keyword.
std::shared_ptr<AHeader> Parser::ParseHeader(bool inType)
{
    auto h = std::make_shared<AHeader>();
    h->Pos = Cur().Pos;
    switch (Cur().Kind) {
    case Tok::KwProcedure: h->K = AHeader::Procedure; break;
    case Tok::KwFunction: h->K = AHeader::Function; break;
    case Tok::KwConstructor: h->K = AHeader::Constructor; break;
    case Tok::KwDestructor: h->K = AHeader::Destructor; break;
    // Unexpected does not return, so h->K is set whenever the code below runs.
    default: Unexpected(QStringLiteral("PROCEDURE or FUNCTION"));
    }
    ++P;
    if (!inType) {
        h->Name = ExpectIdent(&h->NamePos);
        // A qualified name such as "TFoo.Bar" is refused here.
        if (Is(Tok::Dot))
            Fail(Cur().Pos, QStringLiteral("Methods cannot be declared in scripts"));
    }
    if (Accept(Tok::LParen)) {
        // Empty parentheses "()" give an empty parameter list.
        if (!Accept(Tok::RParen)) {
            ParseParams(*h);
            Expect(Tok::RParen);
        }
    }
    if (h->K == AHeader::Function) {
        Expect(Tok::Colon);
        h->Result = ParseParamType();
    }
    if (inType && Is(Tok::KwOf)) {
        ++P;
        Expect(Tok::KwObject);
        h->OfObject = true;
    }
    return h;
}

// Reads semicolon-separated groups, and each group shares one mode, type and default. The type may
// be left out only for VAR, CONST or OUT parameters, which are then untyped.
void Parser::ParseParams(AHeader& h)
{
    do {
        AParam p;
        if (Accept(Tok::KwVar))
            p.Mode = ParamMode::Var;
        else if (Accept(Tok::KwConst))
            p.Mode = ParamMode::Const;
        else if (IsWord("OUT") && Ahead().Kind == Tok::Ident) {
            ++P;
            p.Mode = ParamMode::Out;
        }
        do {
            SrcPos pos;
            p.Names << ExpectIdent(&pos);
            p.NamePos.push_back(pos);
        } while (Accept(Tok::Comma));
        if (Accept(Tok::Colon)) {
            p.Type = ParseParamType();
            if (Accept(Tok::Eq))
                p.Default = ParseExpr();
        } else if (p.Mode != ParamMode::Var && p.Mode != ParamMode::Const && p.Mode != ParamMode::Out) {
            Unexpected(TokName(Tok::Colon));
        }
        h.Params.push_back(std::move(p));
    } while (Accept(Tok::Semicolon));
}

// Parameters allow only a type name, "array of const", or an open array whose element is again a
// parameter type, as in "array of array of Integer".
ATypeP Parser::ParseParamType()
{
    if (Is(Tok::KwArray) && Ahead().Kind == Tok::KwOf) {
        auto t = std::make_unique<AType>();
        t->Pos = Cur().Pos;
        // Skips both ARRAY and OF, which were already checked.
        P += 2;
        if (Accept(Tok::KwConst)) {
            t->K = AType::ArrayOfConst;
            return t;
        }
        t->K = AType::DynArray;
        t->Elem = ParseParamType();
        return t;
    }
    auto t = std::make_unique<AType>();
    t->Pos = Cur().Pos;
    t->K = AType::Named;
    t->Name = ExpectIdent();
    return t;
}

void Parser::ParseDirectives(AHeader& h, bool headerOnly)
{
    // The header's own semicolon, then "directive;" pairs. Host texts may omit the last semicolon.
    if (!Accept(Tok::Semicolon)) {
        if (headerOnly && Is(Tok::Eof))
            return;
        Unexpected(TokName(Tok::Semicolon));
    }
    // Directives are plain identifiers compared in upper case. The loop returns, without
    // consuming, at the first identifier that is not a directive or at any other token. For a
    // routine, that token begins its declarations or body.
    for (;;) {
        if (!Is(Tok::Ident))
            return;
        const QString w = Cur().Text.toUpper();
        const SrcPos pos = Cur().Pos;
        if (w == QLatin1StringView("OVERLOAD")) {
            h.Overload = true;
            ++P;
        } else if (w == QLatin1StringView("FORWARD")) {
            if (headerOnly)
                Fail(pos, QStringLiteral("FORWARD is not allowed here"));
            h.Forward = true;
            ++P;
        } else if (w == QLatin1StringView("STDCALL") || w == QLatin1StringView("CDECL") ||
                   w == QLatin1StringView("REGISTER") || w == QLatin1StringView("PASCAL") ||
                   w == QLatin1StringView("SAFECALL")) {
            // Stored in lower case; a later calling-convention directive replaces an earlier one.
            h.CallConv = w.toLower();
            ++P;
        } else if (w == QLatin1StringView("EXTERNAL")) {
            if (headerOnly)
                Fail(pos, QStringLiteral("EXTERNAL is not allowed here"));
            ++P;
            h.External = true;
            const QString target = Expect(Tok::StrLit).Text;
            const qsizetype at = target.indexOf(u'@');
            if (at >= 0) {
                // 'Name@library.dll [stdcall]'
                h.ExternalName = target.left(at).trimmed();
                // For 'Foo @ lib.dll  cdecl', the name is "Foo", and the rest splits into
                // "lib.dll" and "cdecl" because empty parts are skipped. Any further words are
                // ignored.
                const QStringList rest = target.mid(at + 1).split(u' ', Qt::SkipEmptyParts);
                h.ExternalLib = rest.value(0);
                if (rest.size() > 1)
                    h.CallConv = rest[1].toLower();
            } else {
                // Without '@', the whole string is the library and the imported name defaults to
                // the routine's own name, unless NAME 'x' follows.
                h.ExternalLib = target.trimmed();
                h.ExternalName = h.Name;
                if (IsWord("NAME")) {
                    ++P;
                    h.ExternalName = Expect(Tok::StrLit).Text;
                }
            }
            // Both 'Foo@' and a blank string leave the library empty.
            if (h.ExternalLib.isEmpty())
                Fail(pos, QStringLiteral("Missing library name"));
        } else {
            return;
        }
        if (!Accept(Tok::Semicolon)) {
            if (headerOnly && Is(Tok::Eof))
                return;
            Unexpected(TokName(Tok::Semicolon));
        }
    }
}

// The guard bounds nesting through set, array, record and procedural types. PACKED is accepted and
// dropped. An identifier followed by ".." starts a subrange; any other identifier is a named type.
ATypeP Parser::ParseType()
{
    DepthGuard guard(*this);
    auto t = std::make_unique<AType>();
    t->Pos = Cur().Pos;
    Accept(Tok::KwPacked);
    switch (Cur().Kind) {
    case Tok::Ident:
        if (Ahead().Kind != Tok::DotDot) {
            t->K = AType::Named;
            t->Name = Take().Text;
            // "string[20]" is refused; a plain "string" is a named type.
            if (Is(Tok::LBracket) && t->Name.compare(QLatin1StringView("string"), Qt::CaseInsensitive) == 0)
                Fail(Cur().Pos, QStringLiteral("Short strings are not supported"));
            return t;
        }
        break;
    case Tok::LParen:
        ++P;
        t->K = AType::Enum;
        do {
            SrcPos pos;
            t->Names << ExpectIdent(&pos);
            t->NamePos.push_back(pos);
            // Explicit values such as "(a = 1, b)" are refused.
            if (Is(Tok::Eq))
                Fail(Cur().Pos, QStringLiteral("Enumeration values cannot be assigned"));
        } while (Accept(Tok::Comma));
        Expect(Tok::RParen);
        return t;
    case Tok::KwSet:
        ++P;
        Expect(Tok::KwOf);
        t->K = AType::Set;
        t->Elem = ParseType();
        return t;
    case Tok::KwArray:
        ++P;
        if (Accept(Tok::LBracket)) {
            t->K = AType::StaticArray;
            do {
                // Each index range is itself a type, so "array[1..3, Boolean] of X" gives two
                // ranges: a subrange and a named type.
                t->Ranges.push_back(ParseType());
            } while (Accept(Tok::Comma));
            Expect(Tok::RBracket);
        } else {
            t->K = AType::DynArray;
        }
        Expect(Tok::KwOf);
        // ARRAY OF CONST is refused here and accepted only through ParseParamType.
        if (t->K == AType::DynArray && Is(Tok::KwConst))
            Fail(Cur().Pos, QStringLiteral("ARRAY OF CONST is only allowed for parameters"));
        t->Elem = ParseType();
        return t;
    case Tok::KwRecord:
        ++P;
        // The record takes the position of the type's first token, which is PACKED when that word
        // is present.
        return ParseRecord(t->Pos);
    case Tok::KwProcedure:
    case Tok::KwFunction:
        t->K = AType::Proc;
        // P still points at PROCEDURE or FUNCTION, which ParseHeader consumes.
        t->Sig = ParseHeader(true);
        return t;
    case Tok::KwClass:
        // Fail does not return, so these cases do not fall through into one another.
        Fail(Cur().Pos, QStringLiteral("Class types are not supported in scripts"));
    case Tok::Caret:
        Fail(Cur().Pos, QStringLiteral("Typed pointers are not supported"));
    case Tok::KwFile:
        Fail(Cur().Pos, QStringLiteral("File types are not supported"));
    default:
        break;
    }
    // Any other token starts a subrange with expression bounds, as in "-5..5" or "'a'..'z'".
    t->K = AType::Subrange;
    t->Lo = ParseSimple();
    Expect(Tok::DotDot);
    t->Hi = ParseSimple();
    return t;
}

// Fields are separated by semicolons, and a semicolon before END is optional. "record end" gives a
// record with no fields.
ATypeP Parser::ParseRecord(const SrcPos& pos)
{
    auto t = std::make_unique<AType>();
    t->Pos = pos;
    t->K = AType::Record;
    while (!Is(Tok::KwEnd)) {
        if (Is(Tok::KwCase))
            Fail(Cur().Pos, QStringLiteral("Variant records are not supported"));
        AType::Field f;
        do {
            SrcPos p;
            f.Names << ExpectIdent(&p);
            f.NamePos.push_back(p);
        } while (Accept(Tok::Comma));
        Expect(Tok::Colon);
        f.Type = ParseType();
        t->Fields.push_back(std::move(f));
        // A missing semicolon ends the field list, so END must follow directly.
        if (!Accept(Tok::Semicolon))
            break;
    }
    Expect(Tok::KwEnd);
    return t;
}

}  // namespace vt::script
