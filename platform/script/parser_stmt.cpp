// Statements.
#include "platform/script/parser_p.h"

namespace vt::script {

namespace {

AStmtP MakeStmt(AStmt::Kind k, const SrcPos& pos)
{
    auto s = std::make_unique<AStmt>();
    s->K = k;
    s->Pos = pos;
    return s;
}

}  // namespace

// Statements are separated by semicolons. Empty statements are dropped, so "begin ; ; end" gives
// an empty body. The list ends without consuming end1 or end2; end2 defaults to Eof, which lets
// the caller's Expect report a missing END there.
void Parser::ParseStmtList(std::vector<AStmtP>& out, Tok end1, Tok end2)
{
    for (;;) {
        AStmtP s = ParseStatement();
        if (s->K != AStmt::Empty)
            out.push_back(std::move(s));
        if (Accept(Tok::Semicolon))
            continue;
        if (Is(end1) || Is(end2))
            return;
        Unexpected(TokName(Tok::Semicolon));
    }
}

// The guard bounds statement nesting. A token that can only follow a statement yields an Empty
// statement without being consumed, which allows "begin end", trailing semicolons and "if c then
// else".
AStmtP Parser::ParseStatement()
{
    DepthGuard guard(*this);
    const SrcPos pos = Cur().Pos;
    switch (Cur().Kind) {
    case Tok::KwBegin: return ParseCompound();
    case Tok::KwIf: return ParseIf();
    case Tok::KwCase: return ParseCase();
    case Tok::KwFor: return ParseFor();
    case Tok::KwWhile: return ParseWhile();
    case Tok::KwRepeat: return ParseRepeat();
    case Tok::KwWith: return ParseWith();
    case Tok::KwTry: return ParseTry();
    case Tok::KwRaise: return ParseRaise();
    // Fail does not return, so control never reaches the empty-statement cases.
    case Tok::KwGoto: Fail(pos, QStringLiteral("GOTO is not supported"));
    case Tok::Semicolon:
    case Tok::KwEnd:
    case Tok::KwUntil:
    case Tok::KwExcept:
    case Tok::KwFinally:
    case Tok::KwElse:
        return MakeStmt(AStmt::Empty, pos);
    default:
        break;
    }
    // A statement is parsed first as an expression. ":=" turns it into an assignment; otherwise it
    // stays an expression statement, such as a call.
    AExprP target = ParseExpr();
    if (Accept(Tok::Assign)) {
        AStmtP s = MakeStmt(AStmt::Assign, pos);
        s->Target = std::move(target);
        s->Value = ParseExpr();
        return s;
    }
    // An identifier followed by ":" is a label, which is refused.
    if (Is(Tok::Colon) && target->K == AExpr::Ident)
        Fail(Cur().Pos, QStringLiteral("Labels are not supported"));
    AStmtP s = MakeStmt(AStmt::Expr, pos);
    s->Value = std::move(target);
    return s;
}

AStmtP Parser::ParseCompound()
{
    AStmtP s = MakeStmt(AStmt::Compound, Cur().Pos);
    Expect(Tok::KwBegin);
    ParseStmtList(s->Body, Tok::KwEnd);
    Expect(Tok::KwEnd);
    return s;
}

AStmtP Parser::ParseIf()
{
    AStmtP s = MakeStmt(AStmt::If, Cur().Pos);
    Expect(Tok::KwIf);
    s->Value = ParseExpr();
    Expect(Tok::KwThen);
    s->Then = ParseStatement();
    if (Accept(Tok::KwElse))
        s->Else = ParseStatement();
    return s;
}

// Arms are separated by semicolons, and a label may be a range such as "1..3". A missing semicolon
// ends the arms, so ELSE, OTHERWISE or END must come next.
AStmtP Parser::ParseCase()
{
    AStmtP s = MakeStmt(AStmt::Case, Cur().Pos);
    Expect(Tok::KwCase);
    s->Value = ParseExpr();
    Expect(Tok::KwOf);
    while (!Is(Tok::KwElse) && !Is(Tok::KwEnd) && !IsWord("OTHERWISE")) {
        ACaseArm arm;
        do {
            AExprP lo = ParseExpr();
            if (Is(Tok::DotDot)) {
                auto r = std::make_unique<AExpr>();
                r->K = AExpr::Range;
                r->Pos = Cur().Pos;
                ++P;
                r->Kids.push_back(std::move(lo));
                r->Kids.push_back(ParseExpr());
                lo = std::move(r);
            }
            arm.Labels.push_back(std::move(lo));
        } while (Accept(Tok::Comma));
        Expect(Tok::Colon);
        arm.Body = ParseStatement();
        s->Arms.push_back(std::move(arm));
        if (!Accept(Tok::Semicolon))
            break;
    }
    // The comma expression consumes OTHERWISE only when it matched. The else part is a statement
    // list, not a single statement.
    if (Accept(Tok::KwElse) || (IsWord("OTHERWISE") && (++P, true)))
        ParseStmtList(s->ElseBody, Tok::KwEnd);
    Expect(Tok::KwEnd);
    return s;
}

AStmtP Parser::ParseFor()
{
    AStmtP s = MakeStmt(AStmt::For, Cur().Pos);
    Expect(Tok::KwFor);
    // The control variable is a plain identifier node, so "for a.b := ..." is refused by
    // ExpectIdent.
    auto v = std::make_unique<AExpr>();
    v->K = AExpr::Ident;
    v->Name = ExpectIdent(&v->Pos);
    s->Target = std::move(v);
    Expect(Tok::Assign);
    s->Value = ParseExpr();
    if (Accept(Tok::KwDownto))
        s->Downto = true;
    else if (!Accept(Tok::KwTo))
        Unexpected(QStringLiteral("TO or DOWNTO"));
    s->Value2 = ParseExpr();
    Expect(Tok::KwDo);
    s->Then = ParseStatement();
    return s;
}

AStmtP Parser::ParseWhile()
{
    AStmtP s = MakeStmt(AStmt::While, Cur().Pos);
    Expect(Tok::KwWhile);
    s->Value = ParseExpr();
    Expect(Tok::KwDo);
    s->Then = ParseStatement();
    return s;
}

AStmtP Parser::ParseRepeat()
{
    AStmtP s = MakeStmt(AStmt::Repeat, Cur().Pos);
    Expect(Tok::KwRepeat);
    // The body is a statement list ended by UNTIL, so no BEGIN is needed.
    ParseStmtList(s->Body, Tok::KwUntil);
    Expect(Tok::KwUntil);
    s->Value = ParseExpr();
    return s;
}

AStmtP Parser::ParseWith()
{
    AStmtP s = MakeStmt(AStmt::With, Cur().Pos);
    Expect(Tok::KwWith);
    do {
        s->WithObjs.push_back(ParseExpr());
    } while (Accept(Tok::Comma));
    Expect(Tok::KwDo);
    s->Then = ParseStatement();
    return s;
}

AStmtP Parser::ParseTry()
{
    const SrcPos pos = Cur().Pos;
    Expect(Tok::KwTry);
    std::vector<AStmtP> body;
    // The body runs up to EXCEPT or FINALLY, and the following token decides between the two node
    // kinds. Both share the try's position.
    ParseStmtList(body, Tok::KwExcept, Tok::KwFinally);
    if (Accept(Tok::KwFinally)) {
        AStmtP s = MakeStmt(AStmt::TryFinally, pos);
        s->Body = std::move(body);
        ParseStmtList(s->Body2, Tok::KwEnd);
        Expect(Tok::KwEnd);
        return s;
    }
    Expect(Tok::KwExcept);
    AStmtP s = MakeStmt(AStmt::TryExcept, pos);
    s->Body = std::move(body);
    // Without ON, the except part is a plain statement list.
    if (!IsWord("ON")) {
        s->BareExcept = true;
        ParseStmtList(s->Body2, Tok::KwEnd);
        Expect(Tok::KwEnd);
        return s;
    }
    while (IsWord("ON")) {
        AHandler h;
        h.Pos = Cur().Pos;
        ++P;
        QString first = ExpectIdent();
        // "on E: Exception do" names a variable; "on Exception do" gives only the type.
        if (Accept(Tok::Colon)) {
            h.VarName = first;
            h.TypeName = ExpectIdent();
        } else {
            h.TypeName = first;
        }
        Expect(Tok::KwDo);
        h.Body = ParseStatement();
        s->Handlers.push_back(std::move(h));
        if (!Accept(Tok::Semicolon))
            break;
    }
    // Statements after ELSE handle exceptions that match no ON handler.
    if (Accept(Tok::KwElse))
        ParseStmtList(s->ElseBody, Tok::KwEnd);
    Expect(Tok::KwEnd);
    return s;
}

AStmtP Parser::ParseRaise()
{
    AStmtP s = MakeStmt(AStmt::Raise, Cur().Pos);
    Expect(Tok::KwRaise);
    // Followed by a token that ends a statement, RAISE has no operand. Otherwise it takes an
    // expression and, after AT, a second one.
    if (Is(Tok::Semicolon) || Is(Tok::KwEnd) || Is(Tok::KwElse) || Is(Tok::KwUntil) || Is(Tok::KwExcept) ||
        Is(Tok::KwFinally))
        return s;
    s->Value = ParseExpr();
    if (IsWord("AT")) {
        ++P;
        s->Value2 = ParseExpr();
    }
    return s;
}

}  // namespace vt::script
