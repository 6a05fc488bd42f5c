#pragma once
// The recursive-descent parser: a token list to a syntax tree. It stops at the first syntax error
// (added to the message list) and bounds how deeply constructs nest, so no input can exhaust the
// stack of the parser or of the passes after it.

#include "platform/script/ast.h"
#include "platform/script/messages.h"
#include "platform/script/token.h"

#include <memory>
#include <vector>

namespace vt::script {

class Parser {
public:
    Parser(const std::vector<Token>& ATokens, MessageList& AMessages);

    // A whole script: [program X;] [uses ...;] declarations, begin ... end. Null after an error.
    std::unique_ptr<AProgram> ParseProgram();
    // One routine header with its directives, as host declaration texts are written (the closing
    // semicolon may be missing). Null after an error.
    std::shared_ptr<AHeader> ParseHeaderOnly();
    // One type, as host type declaration texts are written ("(a, b);", "set of X", "record ...
    // end"). Null after an error.
    ATypeP ParseTypeOnly();

private:
    friend struct DepthGuard;
    const std::vector<Token>& T;
    MessageList& FMsgs;
    size_t P = 0;
    int FDepth = 0;

    const Token& Cur() const { return T[P]; }
    const Token& Ahead(int n = 1) const { return T[std::min(P + size_t(n), T.size() - 1)]; }
    bool Is(Tok k) const { return T[P].Kind == k; }
    bool IsWord(const char* upper) const;  // identifier spelled so (a directive)
    bool Accept(Tok k);
    const Token& Expect(Tok k);
    QString ExpectIdent(SrcPos* pos = nullptr);
    [[noreturn]] void Fail(const SrcPos& pos, const QString& text);
    [[noreturn]] void Unexpected(const QString& expected);
    void Enter();

    // declarations
    void ParseDecls(std::vector<ADecl>& out, bool global);
    void ParseConstSection(std::vector<ADecl>& out);
    void ParseTypeSection(std::vector<ADecl>& out);
    void ParseVarSection(std::vector<ADecl>& out);
    std::unique_ptr<ARoutine> ParseRoutine();
    std::shared_ptr<AHeader> ParseHeader(bool inType);
    void ParseParams(AHeader& h);
    void ParseDirectives(AHeader& h, bool headerOnly);
    ATypeP ParseType();
    ATypeP ParseParamType();
    ATypeP ParseRecord(const SrcPos& pos);

    // statements
    AStmtP ParseStatement();
    void ParseStmtList(std::vector<AStmtP>& out, Tok end1, Tok end2 = Tok::Eof);
    AStmtP ParseCompound();
    AStmtP ParseIf();
    AStmtP ParseCase();
    AStmtP ParseFor();
    AStmtP ParseWhile();
    AStmtP ParseRepeat();
    AStmtP ParseWith();
    AStmtP ParseTry();
    AStmtP ParseRaise();

    // expressions
    AExprP ParseExpr();
    AExprP ParseSimple();
    AExprP ParseTerm();
    AExprP ParseFactor();
    AExprP ParsePrimary();
    AExprP ParseSelectors(AExprP base);
    AExprP ParseSetCons();
    AExprP ParseConstValue();
    AExprP Binary(Tok op, const SrcPos& pos, AExprP l, AExprP r);
};

}  // namespace vt::script
