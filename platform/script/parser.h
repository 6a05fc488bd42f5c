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

class Lexer;

// Takes a script's global declarations as the parser reads them, so that the syntax tree of the
// whole script never has to be in memory at once.
class ProgramSink {
public:
    virtual ~ProgramSink() = default;
    virtual void Uses(const QStringList& ANames, const std::vector<SrcPos>& APositions) = 0;
    // Each global declaration in the order written; the declaration dies after the call.
    virtual void Decl(const ADecl& ADeclaration) = 0;
};

class Parser {
public:
    Parser(const std::vector<Token>& ATokens, MessageList& AMessages);
    // Reads the tokens from the lexer as it needs them.
    Parser(Lexer& ALexer, MessageList& AMessages);

    // A whole script: [program X;] [uses ...;] declarations, begin ... end. Null after an error.
    std::unique_ptr<AProgram> ParseProgram();
    // The same, handing the uses clause and each global declaration to the sink as it is read;
    // gives the main block, null after an error (a lexer's error included).
    AStmtP ParseProgram(ProgramSink& ASink);
    // One routine header with its directives, as host declaration texts are written (the closing
    // semicolon may be missing). Null after an error.
    std::shared_ptr<AHeader> ParseHeaderOnly();
    // One type, as host type declaration texts are written ("(a, b);", "set of X", "record ...
    // end"). Null after an error.
    ATypeP ParseTypeOnly();

private:
    friend struct DepthGuard;
    // The tokens: a whole list, or a window on the lexer's, kept in chunks so that a token stays
    // put while the window grows (chunks before FFirstChunk are gone).
    static constexpr size_t kChunk = 256;
    const std::vector<Token>* FList = nullptr;
    Lexer* FLex = nullptr;
    std::vector<std::unique_ptr<Token[]>> FChunks;
    std::unique_ptr<Token[]> FSpare;
    size_t FFirstChunk = 0;
    size_t FFilled = 0;  // tokens read from the lexer
    bool FLexEnded = false;
    MessageList& FMsgs;
    size_t P = 0;
    int FDepth = 0;
    ProgramSink* FSink = nullptr;

    // The token at index i; past the end, the Eof token. References stay valid until Release.
    const Token& At(size_t i)
    {
        if (FList)
            return (*FList)[std::min(i, FList->size() - 1)];
        return i < FFilled ? FChunks[i / kChunk - FFirstChunk][i % kChunk] : Fill(i);
    }
    const Token& Fill(size_t i);
    // Forgets the tokens before the current one.
    void Release();
    const Token& Cur() { return At(P); }
    const Token& Ahead(int n = 1) { return At(P + size_t(n)); }
    const Token& Take() { return At(P++); }
    bool Is(Tok k) { return At(P).Kind == k; }
    bool IsWord(const char* upper);  // identifier spelled so (a directive)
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
