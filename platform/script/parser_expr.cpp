// Expressions.
#include "platform/script/parser_p.h"

namespace vt::script {

namespace {

AExprP MakeExpr(AExpr::Kind k, const SrcPos& pos)
{
    auto e = std::make_unique<AExpr>();
    e->K = k;
    e->Pos = pos;
    return e;
}

}  // namespace

// Depth is the height of the tree. It is checked here because left-associative chains such as "a +
// b + c + ..." are built by the loops in ParseSimple and ParseTerm without recursion, so
// DepthGuard never counts them. Each further operator adds one level, and more than kMaxExprDepth
// (1000) aborts.
AExprP Parser::Binary(Tok op, const SrcPos& pos, AExprP l, AExprP r)
{
    AExprP e = MakeExpr(AExpr::Binary, pos);
    e->Op = op;
    e->Depth = 1 + std::max(l->Depth, r->Depth);
    if (e->Depth > kMaxExprDepth)
        Fail(pos, QStringLiteral("Expression too complex"));
    e->Kids.push_back(std::move(l));
    e->Kids.push_back(std::move(r));
    return e;
}

// The guard counts this level because parenthesised expressions recurse through ParsePrimary back
// into here. Relational operators are not associative: at most one is taken, so in "a < b < c" the
// second "<" is left for the caller.
AExprP Parser::ParseExpr()
{
    DepthGuard guard(*this);
    AExprP l = ParseSimple();
    switch (Cur().Kind) {
    case Tok::Eq:
    case Tok::NotEq:
    case Tok::Less:
    case Tok::Greater:
    case Tok::LessEq:
    case Tok::GreaterEq:
    case Tok::KwIn:
    case Tok::KwIs: {
        const Token& op = Take();
        return Binary(op.Kind, op.Pos, std::move(l), ParseSimple());
    }
    default:
        return l;
    }
}

// Additive level. It loops to the left, so "a - b - c" parses as "(a - b) - c".
AExprP Parser::ParseSimple()
{
    AExprP l = ParseTerm();
    for (;;) {
        switch (Cur().Kind) {
        case Tok::Plus:
        case Tok::Minus:
        case Tok::KwOr:
        case Tok::KwXor: {
            const Token& op = Take();
            l = Binary(op.Kind, op.Pos, std::move(l), ParseTerm());
            break;
        }
        default:
            return l;
        }
    }
}

// Multiplicative level; AS binds as tightly as "*".
AExprP Parser::ParseTerm()
{
    AExprP l = ParseFactor();
    for (;;) {
        switch (Cur().Kind) {
        case Tok::Star:
        case Tok::Slash:
        case Tok::KwDiv:
        case Tok::KwMod:
        case Tok::KwAnd:
        case Tok::KwShl:
        case Tok::KwShr:
        case Tok::KwAs: {
            const Token& op = Take();
            l = Binary(op.Kind, op.Pos, std::move(l), ParseFactor());
            break;
        }
        default:
            return l;
        }
    }
}

// Prefix operators nest by recursion, as in "- not x". The guard bounds that recursion, and the
// operand's Depth is carried up.
AExprP Parser::ParseFactor()
{
    switch (Cur().Kind) {
    case Tok::KwNot:
    case Tok::Minus:
    case Tok::Plus:
    case Tok::At: {
        DepthGuard guard(*this);
        AExprP e = MakeExpr(AExpr::Unary, Cur().Pos);
        e->Op = Take().Kind;
        AExprP operand = ParseFactor();
        e->Depth = operand->Depth + 1;
        e->Kids.push_back(std::move(operand));
        return e;
    }
    default:
        return ParsePrimary();
    }
}

AExprP Parser::ParsePrimary()
{
    // t stays valid across the ++P steps below because token references last until Release.
    const Token& t = Cur();
    AExprP e;
    switch (t.Kind) {
    case Tok::IntLit:
        e = MakeExpr(AExpr::IntLit, t.Pos);
        e->Int = t.Int;
        e->IntIsUnsigned = t.IntIsUnsigned;
        ++P;
        break;
    case Tok::RealLit:
        e = MakeExpr(AExpr::RealLit, t.Pos);
        e->Real = t.Real;
        ++P;
        break;
    case Tok::StrLit:
        e = MakeExpr(AExpr::StrLit, t.Pos);
        e->Str = t.Text;
        ++P;
        break;
    case Tok::KwNil:
        e = MakeExpr(AExpr::Nil, t.Pos);
        ++P;
        // NIL returns at once, so no selector can follow it.
        return e;
    case Tok::Ident:
        e = MakeExpr(AExpr::Ident, t.Pos);
        e->Name = t.Text;
        ++P;
        break;
    case Tok::KwInherited:
        Fail(t.Pos, QStringLiteral("INHERITED is not supported in scripts"));
    case Tok::LParen: {
        ++P;
        // No node is made for the parentheses, so "(a)" gives the same tree as "a". Selectors may
        // still follow, as in "(x).y".
        e = ParseExpr();
        Expect(Tok::RParen);
        break;
    }
    case Tok::LBracket:
        e = ParseSetCons();
        break;
    default:
        Unexpected(QStringLiteral("expression"));
    }
    return ParseSelectors(std::move(e));
}

// Applies postfix selectors in a loop. In an Index node, Kids[0] is the base and the remaining
// kids are its indices. In a Call node, Kids[0] is the callee and the rest are its arguments;
// HasParens tells "f()" apart from a bare name. Index and Call nodes take the base's position, not
// the bracket's.
AExprP Parser::ParseSelectors(AExprP base)
{
    for (;;) {
        const SrcPos pos = Cur().Pos;
        if (Accept(Tok::Dot)) {
            AExprP m = MakeExpr(AExpr::Member, pos);
            m->Name = ExpectIdent(&m->Pos);
            m->Depth = base->Depth + 1;
            m->Kids.push_back(std::move(base));
            base = std::move(m);
        } else if (Accept(Tok::LBracket)) {
            DepthGuard guard(*this);
            AExprP m = MakeExpr(AExpr::Index, base->Pos);
            m->Depth = base->Depth + 1;
            m->Kids.push_back(std::move(base));
            do {
                AExprP i = ParseExpr();
                m->Depth = std::max(m->Depth, i->Depth + 1);
                m->Kids.push_back(std::move(i));
            } while (Accept(Tok::Comma));
            Expect(Tok::RBracket);
            base = std::move(m);
        } else if (Accept(Tok::LParen)) {
            DepthGuard guard(*this);
            AExprP m = MakeExpr(AExpr::Call, base->Pos);
            m->HasParens = true;
            m->Depth = base->Depth + 1;
            m->Kids.push_back(std::move(base));
            if (!Is(Tok::RParen)) {
                do {
                    AExprP a = ParseExpr();
                    m->Depth = std::max(m->Depth, a->Depth + 1);
                    m->Kids.push_back(std::move(a));
                } while (Accept(Tok::Comma));
            }
            Expect(Tok::RParen);
            base = std::move(m);
        } else if (Accept(Tok::Caret)) {
            Fail(pos, QStringLiteral("Pointer dereference is not supported"));
        } else {
            // Chains such as "a.b.c..." grow without recursion, so their height is checked once
            // the loop ends.
            if (base->Depth > kMaxExprDepth)
                Fail(pos, QStringLiteral("Expression too complex"));
            return base;
        }
    }
}

// "[]" gives an empty set. "[1..3, 5]" gives two kids: a Range holding 1 and 3, then 5.
AExprP Parser::ParseSetCons()
{
    DepthGuard guard(*this);
    AExprP e = MakeExpr(AExpr::SetCons, Cur().Pos);
    Expect(Tok::LBracket);
    if (Accept(Tok::RBracket))
        return e;
    do {
        AExprP lo = ParseExpr();
        if (Is(Tok::DotDot)) {
            AExprP r = MakeExpr(AExpr::Range, Cur().Pos);
            ++P;
            AExprP hi = ParseExpr();
            r->Depth = 1 + std::max(lo->Depth, hi->Depth);
            r->Kids.push_back(std::move(lo));
            r->Kids.push_back(std::move(hi));
            lo = std::move(r);
        }
        e->Depth = std::max(e->Depth, lo->Depth + 1);
        e->Kids.push_back(std::move(lo));
    } while (Accept(Tok::Comma));
    Expect(Tok::RBracket);
    return e;
}

AExprP Parser::ParseConstValue()
{
    // A parenthesised list is an array or record constant; the checker reads a one-item list as
    // the parenthesised expression when the type is not an array.
    if (!Is(Tok::LParen))
        return ParseExpr();
    DepthGuard guard(*this);
    const SrcPos pos = Cur().Pos;
    // "(ident:" marks a record constant, as in "(x: 1; y: 2)". Fields are separated by semicolons,
    // the last one optional, and each value may itself be a parenthesised constant.
    if (Ahead().Kind == Tok::Ident && Ahead(2).Kind == Tok::Colon) {
        ++P;
        AExprP e = MakeExpr(AExpr::RecordConst, pos);
        while (!Is(Tok::RParen)) {
            e->Names << ExpectIdent();
            Expect(Tok::Colon);
            AExprP v = ParseConstValue();
            e->Depth = std::max(e->Depth, v->Depth + 1);
            e->Kids.push_back(std::move(v));
            if (!Accept(Tok::Semicolon))
                break;
        }
        Expect(Tok::RParen);
        return e;
    }
    // "(1, 2)" is a list; "(1 + 2) * 3" is an expression that starts with a parenthesis.
    const size_t save = P;
    // The first item is parsed tentatively. Rewinding to save works because no Release happens
    // inside a declaration. "(1, 2)" meets a comma and becomes an ArrayConst. "(5);" has a
    // non-operator item followed by ")" and ";", so it becomes a one-item ArrayConst. "(1 + 2) *
    // 3" has a Binary first item, and "(x) * 3" has "*" after ")", so both rewind and are
    // re-parsed as expressions.
    ++P;
    AExprP first = ParseConstValue();
    if (Is(Tok::Comma) || (Is(Tok::RParen) && first->K != AExpr::Binary && first->K != AExpr::Unary &&
                           (Ahead().Kind == Tok::Semicolon || Ahead().Kind == Tok::Comma ||
                            Ahead().Kind == Tok::RParen))) {
        AExprP e = MakeExpr(AExpr::ArrayConst, pos);
        e->Depth = first->Depth + 1;
        e->Kids.push_back(std::move(first));
        while (Accept(Tok::Comma)) {
            AExprP v = ParseConstValue();
            e->Depth = std::max(e->Depth, v->Depth + 1);
            e->Kids.push_back(std::move(v));
        }
        Expect(Tok::RParen);
        return e;
    }
    P = save;
    return ParseExpr();
}

}  // namespace vt::script
