/*
 * Drives a compile: Compile builds a checker for a fresh program, lets the host declare the System
 * unit through OnUses, then streams the script through lexer, parser and checker, and keeps the
 * program only on success. The declaration methods work only while CallUses has FDeclaring set and
 * a checker is live; each records what it declared in FDeclarations. Header and type texts are
 * read by a separate lexer and parser with their own message lists, so a bad text does not add to
 * the compile's messages. TPSConstant writes a host-chosen value into a constant's storage
 * according to the constant's type kind.
 */
#include "platform/script/compiler.h"

#include "platform/script/checker.h"
#include "platform/script/parser.h"
#include "platform/script/values.h"

#include "platform/rtl/stringlist.h"

#include <exception>

namespace vt::script {

namespace {

// Reads one header or type text with the script's own lexer; the messages of a failure go to
// error.
std::vector<Token> LexText(const QString& text, QString* error)
{
    MessageList msgs;
    Lexer lex(msgs, LexerOptions{false, {}, {}});
    std::vector<Token> toks;
    // Callers treat an empty token list as the failure; the error text is the last lexer message,
    // or empty when none was recorded.
    if (!lex.Run(text, toks) && error)
        *error = msgs.Items().isEmpty() ? QString() : msgs.Items().last().Text;
    return toks;
}

}  // namespace

void TPSConstant::SetInt(qint64 v)
{
    // Currency is stored as an integer scaled by 10000, so SetInt(3) stores 30000; a type of any
    // other kind is left unchanged.
    if (FType->IsOrdinal())
        WriteOrd(FType, FValue->Data(), v);
    else if (FType->Kind == TypeKind::Float)
        WriteFloat(FType, FValue->Data(), double(v));
    else if (FType->Kind == TypeKind::Currency)
        *static_cast<qint64*>(FValue->Data()) = v * 10000;
}

void TPSConstant::SetString(const QString& v)
{
    // For a char-like type only the first character is written, so "Yes" stores the code of 'Y';
    // an empty string leaves the value as it was.
    if (FType->Kind == TypeKind::String)
        *static_cast<QString*>(FValue->Data()) = v;
    else if (FType->IsCharLike() && !v.isEmpty())
        WriteOrd(FType, FValue->Data(), v[0].unicode());
}

void TPSConstant::SetExtended(double v)
{
    if (FType->Kind == TypeKind::Float)
        WriteFloat(FType, FValue->Data(), v);
    else if (FType->Kind == TypeKind::Currency)
        *static_cast<qint64*>(FValue->Data()) = qint64(v * 10000.0);
}

bool TPSConstant::SetSet(const QStringList& AElements)
{
    if (FType->Kind != TypeKind::Set || !FType->Elem || FType->Elem->Kind != TypeKind::Enum)
        return false;
    // The set is built locally, so an unknown name returns false with the stored value untouched.
    // Each name is trimmed and matched case-insensitively; its position in the enum is the element
    // added, so with names (mbYes, mbNo) the input " mbNo" adds 1.
    SetVal s;
    for (const QString& e : AElements) {
        qsizetype found = -1;
        for (qsizetype j = 0; j < FType->Elem->EnumNames.size(); ++j)
            if (FType->Elem->EnumNames[j].compare(e.trimmed(), Qt::CaseInsensitive) == 0)
                found = j;
        if (found < 0)
            return false;
        s.Add(found);
    }
    *static_cast<SetVal*>(FValue->Data()) = s;
    return true;
}

TPSPascalCompiler::TPSPascalCompiler() = default;
TPSPascalCompiler::~TPSPascalCompiler() = default;

int TPSPascalCompiler::MsgCount() const
{
    return int(FMsgs.Items().size());
}

const TPSPascalCompilerMessage& TPSPascalCompiler::Msg(int i) const
{
    return FMsgs.Items().at(i);
}

const QList<TPSPascalCompilerMessage>& TPSPascalCompiler::Messages() const
{
    return FMsgs.Items();
}

void TPSPascalCompiler::AddDebugClassList(const QString& AClassName)
{
    // Nothing happens outside debug mode or without a list. Names added while a script is read are
    // also noted in FDebugAdded, so CompileScript can remove them again if the text does not read.
    if (!DebugMode || !UsedClassListHash)
        return;
    const QString name = AClassName.trimmed();
    if (name.isEmpty() || UsedClassListHash->IndexOf(name) >= 0)
        return;
    UsedClassListHash->Add(name);
    if (FDebugAdded)
        FDebugAdded->append(name);
}

bool TPSPascalCompiler::Compile(const QString& AScript, bool ADebugMode, TStringList* AUsedClassListHash)
{
    DebugMode = ADebugMode;
    UsedClassListHash = AUsedClassListHash;
    // Every compile starts from empty messages, constants, output and declarations; the previous
    // program is released here, so GetOutput is null after a failed compile.
    FMsgs.Clear();
    // The host's constants hold values of the program's types: they go before the program does.
    FConstants.clear();
    FOutput.reset();
    FDeclarations.clear();
    auto prog = std::make_shared<Program>();
    // The checker lives in this frame; FChecker points at it only until Compile returns.
    Checker checker(*this, *prog, FMsgs);
    FChecker = &checker;
    // The guard runs on every exit, exceptions included, so neither the checker pointer nor the
    // declaring flag outlives the compile.
    struct Reset {
        TPSPascalCompiler& C;
        ~Reset()
        {
            C.FChecker = nullptr;
            C.FDeclaring = false;
            // A failed compile's program dies here, and with it the types of the constants declared for it.
            if (!C.FOutput)
                C.FConstants.clear();
        }
    } reset{*this};
    try {
        // System's built-in types are declared before OnUses sees SYSTEM, so the host's
        // declarations can name them.
        checker.DeclareSystem();
        if (!CallUses(QStringLiteral("SYSTEM"))) {
            FMsgs.Add(mkError, SrcPos{0, 1, 1, 0}, QStringLiteral("The System unit could not be declared"));
            return false;
        }
        if (!CompileScript(AScript, checker))
            return false;
    } catch (const CompileAbort&) {
        return false;
    } catch (const std::exception& e) {
        FMsgs.Add(mkError, SrcPos{0, 1, 1, 0}, ExceptionMessage(e));
        return false;
    }
    prog->Modules = FMsgs.Modules;
    FOutput = std::move(prog);
    return true;
}

bool TPSPascalCompiler::CompileScript(const QString& AScript, Checker& checker)
{
    // The parser hands each global declaration to the checker as soon as it is read, and the
    // lexer gives the parser its tokens one at a time, so that neither the tokens nor the syntax
    // tree of a large script are ever in memory at once. The outcome stays that of reading the
    // whole text first: a text that does not read as tokens reports only the lexer's error, one
    // that does not read as a program only the parser's, and only a text that reads reports what
    // the checker found. What the checker did to the host's lists for a text that then does not
    // read is undone.
    const qsizetype before = FMsgs.Items().size();
    // These counts mark what undo truncates back to if the text does not read.
    const qsizetype declarations = FDeclarations.size();
    QStringList debugAdded;
    FDebugAdded = &debugAdded;
    struct StopTracking {
        QStringList*& P;
        // The pointer is cleared on every exit, so AddDebugClassList never writes into this local
        // list after it is gone.
        ~StopTracking() { P = nullptr; }
    } stop{FDebugAdded};

    // The checker's exceptions wait until the text is known to read.
    struct Sink final : ProgramSink {
        Checker& C;
        bool Failed = false;
        std::exception_ptr Thrown;
        explicit Sink(Checker& c) : C(c) {}
        void Uses(const QStringList& names, const std::vector<SrcPos>& pos) override
        {
            try {
                Failed = !C.BeginProgram(names, pos);
            } catch (...) {
                // The exception is held rather than thrown, since throwing from inside the parser
                // would end the read before the text is known to read.
                Thrown = std::current_exception();
                Failed = true;
            }
        }
        void Decl(const ADecl& d) override
        {
            // After the first failure or exception, later declarations are skipped while parsing
            // goes on, so a lexer or parser error later in the text can still take precedence.
            if (Failed)
                return;
            try {
                Failed = !C.CheckGlobalDecl(d);
            } catch (...) {
                Thrown = std::current_exception();
                Failed = true;
            }
        }
    } sink(checker);
    // Trims messages back to the earlier count (with keepLast when a reading error must be
    // reported), drops host declarations made during the read and removes the debug names this
    // read added.
    auto undo = [&](bool keepLast) {
        FMsgs.KeepFirst(before, keepLast);
        if (FDeclarations.size() > declarations)
            FDeclarations.resize(declarations);
        if (UsedClassListHash)
            for (const QString& name : debugAdded) {
                const int i = UsedClassListHash->IndexOf(name);
                if (i >= 0)
                    UsedClassListHash->Delete(i);
            }
    };

    Lexer lex(FMsgs, LexerOptions{UsePreprocessor, Defines, OnNeedFile, SourceMap::Packing()});
    // Before the tree's root, so that it outlives every node.
    const AstPoolScope astPool;
    AStmtP main;
    try {
        lex.Start(AScript);
        Parser parser(lex, FMsgs);
        main = parser.ParseProgram(sink);
        // Only a lexer that has not failed is drained, so the check below also sees a failure in
        // the text after the program.
        if (!lex.Failed())
            lex.Drain();
    } catch (const CompileAbort&) {
        undo(true);  // a text too large to read
        return false;
    } catch (...) {
        // The include loader's own failure.
        undo(false);
        throw;
    }
    // A reading failure wins: any exception or failure the checker recorded is discarded along
    // with its messages.
    if (lex.Failed() || !main) {
        undo(true);
        return false;
    }
    // The held checker exception now reaches Compile's handlers as if thrown directly.
    if (sink.Thrown)
        std::rethrow_exception(sink.Thrown);
    if (sink.Failed)
        return false;
    const AstPoolScope::Pause pause;
    return checker.EndProgram(*main);
}

bool TPSPascalCompiler::CallUses(const QString& AUnit)
{
    // FDeclaring is true only for the duration of OnUses; the guard resets it even if OnUses
    // throws.
    FDeclaring = true;
    struct Done {
        bool& F;
        ~Done() { F = false; }
    } done{FDeclaring};
    if (!OnUses)
        return AUnit == QLatin1StringView("SYSTEM");
    return OnUses(*this, AUnit);
}

void TPSPascalCompiler::RequireDeclaring() const
{
    if (!FDeclaring || !FChecker)
        throw EPSCompilerException(QStringLiteral("This function can only be called from within the OnUses event"));
}

std::shared_ptr<Signature> TPSPascalCompiler::ParseHeader(const QString& AText, QString* AName, QString* AError,
                                                           bool* AIsConstructor)
{
    // Unlike DeclareFunction this needs only a live checker, not the declaring phase, and reports
    // failure as null with the reason in AError instead of throwing.
    if (!FChecker)
        return nullptr;
    QString error;
    std::vector<Token> toks = LexText(AText, &error);
    if (toks.empty()) {
        if (AError)
            *AError = error;
        return nullptr;
    }
    MessageList msgs;
    Parser parser(toks, msgs);
    std::shared_ptr<AHeader> h = parser.ParseHeaderOnly();
    if (!h) {
        if (AError)
            *AError = msgs.Items().isEmpty() ? QString() : msgs.Items().last().Text;
        return nullptr;
    }
    if (AName)
        *AName = h->Name;
    if (AIsConstructor)
        *AIsConstructor = h->K == AHeader::Constructor;
    try {
        return FChecker->SignatureOf(*h, false);
    } catch (const CompileAbort&) {
        if (AError)
            *AError = FMsgs.TakeLast().Text;
        return nullptr;
    }
}

const RoutineInfo* TPSPascalCompiler::DeclareFunction(const QString& AText)
{
    // Failures throw EPSCompilerException carrying the header text and the reason, rather than
    // returning null.
    RequireDeclaring();
    QString error;
    std::vector<Token> toks = LexText(AText, &error);
    std::shared_ptr<AHeader> h;
    if (!toks.empty()) {
        MessageList msgs;
        Parser parser(toks, msgs);
        h = parser.ParseHeaderOnly();
        if (!h && !msgs.Items().isEmpty())
            error = msgs.Items().last().Text;
    }
    if (!h)
        throw EPSCompilerException(QStringLiteral("Unable to register function %1: %2").arg(AText, error));
    try {
        const RoutineInfo* r = FChecker->DeclareHostRoutine(*h);
        // The recorded entry lists parameters as "Name: Type", or the bare name for an untyped
        // parameter; a procedure gets an empty TypeName.
        TPSDeclaration d;
        d.K = TPSDeclaration::Routine;
        d.Name = r->Name;
        d.TypeName = r->Sig->Result ? r->Sig->Result->DisplayName() : QString();
        for (const ParamInfo& p : r->Sig->Params)
            d.Params << (p.T ? p.Name + QStringLiteral(": ") + p.T->DisplayName() : p.Name);
        FDeclarations.append(d);
        return r;
    } catch (const CompileAbort&) {
        throw EPSCompilerException(QStringLiteral("Unable to register function %1: %2").arg(AText, FMsgs.TakeLast().Text));
    }
}

const RoutineInfo* TPSPascalCompiler::AddFunction(const QString& AHeader)
{
    return DeclareFunction(AHeader);
}

const RoutineInfo* TPSPascalCompiler::AddDelphiFunction(const QString& AHeader)
{
    return DeclareFunction(AHeader);
}

const Type* TPSPascalCompiler::AddType(const QString& AName, TPSBaseType ABase)
{
    RequireDeclaring();
    TypeStore& ts = FChecker->Types();
    const Type* base = nullptr;
    // btString maps to the ansi string type and btUnicodeString to String; likewise btChar to
    // AnsiChar and btWideChar to Char. Any unlisted base returns null with nothing declared.
    switch (ABase) {
    case btU8: base = ts.TByte; break;
    case btS8: base = ts.TShortInt; break;
    case btU16: base = ts.TWord; break;
    case btS16: base = ts.TSmallInt; break;
    case btU32: base = ts.TCardinal; break;
    case btS32: base = ts.TInteger; break;
    case btS64: base = ts.TInt64; break;
    case btU64: base = ts.TUInt64; break;
    case btSingle: base = ts.TSingle; break;
    case btDouble: base = ts.TDouble; break;
    case btExtended: base = ts.TExtended; break;
    case btCurrency: base = ts.TCurrency; break;
    case btString: base = ts.TAnsiString; break;
    case btUnicodeString: base = ts.TString; break;
    case btWideString: base = ts.TWideString; break;
    case btChar: base = ts.TAnsiChar; break;
    case btWideChar: base = ts.TChar; break;
    case btVariant: base = ts.TVariant; break;
    case btPointer: base = ts.TPointer; break;
    default: return nullptr;
    }
    Type* t = ts.New(base->Kind, AName);
    *t = *base;
    t->Name = AName;
    FChecker->AddType(AName, t);
    FDeclarations.append(TPSDeclaration{TPSDeclaration::TypeDecl, AName, QString(), {}});
    return t;
}

const Type* TPSPascalCompiler::AddTypeS(const QString& AName, const QString& ADecl)
{
    RequireDeclaring();
    QString error;
    std::vector<Token> toks = LexText(ADecl, &error);
    // Failures return null without an error text, and the checker's message is removed from the
    // compile's list.
    if (toks.empty())
        return nullptr;
    MessageList msgs;
    Parser parser(toks, msgs);
    ATypeP a = parser.ParseTypeOnly();
    if (!a)
        return nullptr;
    try {
        const Type* t = FChecker->ResolveTypeText(*a, AName);
        FChecker->AddType(AName, t);
        FDeclarations.append(TPSDeclaration{TPSDeclaration::TypeDecl, AName, QString(), {}});
        return t;
    } catch (const CompileAbort&) {
        FMsgs.TakeLast();
        return nullptr;
    }
}

const Type* TPSPascalCompiler::FindType(const QString& AName) const
{
    return FChecker ? FChecker->FindType(AName) : nullptr;
}

TPSCompileTimeClass* TPSPascalCompiler::AddClassN(TPSCompileTimeClass* AParent, const QString& AName)
{
    RequireDeclaring();
    // A null parent means TObject, looked up through the checker.
    TPSCompileTimeClass* parent = AParent ? AParent : FChecker->FindClass(QStringLiteral("TObject"));
    TPSCompileTimeClass* c = FChecker->AddClass(AName, parent);
    FDeclarations.append(TPSDeclaration{TPSDeclaration::TypeDecl, AName, QString(), {}});
    return c;
}

TPSCompileTimeClass* TPSPascalCompiler::FindClass(const QString& AName) const
{
    return FChecker ? FChecker->FindClass(AName) : nullptr;
}

TPSConstant* TPSPascalCompiler::AddConstant(const QString& AName, const QString& AType)
{
    RequireDeclaring();
    const Type* t = FChecker->FindType(AType);
    if (!t)
        return nullptr;
    // The constant object shares the symbol's value, so later SetInt, SetString and similar calls
    // change what scripts read.
    Symbol* s = FChecker->AddHostConst(AName, t);
    FConstants.push_back(std::make_unique<TPSConstant>(t, s->Value));
    FDeclarations.append(TPSDeclaration{TPSDeclaration::Constant, AName, t->DisplayName(), {}});
    return FConstants.back().get();
}

bool TPSPascalCompiler::AddUsedVariable(const QString& AName, const QString& AType)
{
    RequireDeclaring();
    const Type* t = FChecker->FindType(AType);
    // An unknown type or a variable the checker refuses returns false with nothing recorded.
    if (!t || !FChecker->AddHostVar(AName, t, false))
        return false;
    FDeclarations.append(TPSDeclaration{TPSDeclaration::Variable, AName, t->DisplayName(), {}});
    return true;
}

bool TPSPascalCompiler::AddUsedPtrVariable(const QString& AName, const QString& AType)
{
    RequireDeclaring();
    const Type* t = FChecker->FindType(AType);
    // Same as AddUsedVariable except that AddHostVar is told the variable lives on host memory.
    if (!t || !FChecker->AddHostVar(AName, t, true))
        return false;
    FDeclarations.append(TPSDeclaration{TPSDeclaration::Variable, AName, t->DisplayName(), {}});
    return true;
}

}  // namespace vt::script
