// The System unit: the predefined types, constants and built-in routines every script has.
#include "platform/script/checker.h"

#include "platform/script/compiler.h"
#include "platform/script/lexer.h"
#include "platform/script/parser.h"
#include "platform/script/system_p.h"

#include <mutex>

namespace vt::script {

// The symbol keeps only its Intrinsic tag. No type or value is set, and SrcPos() ties it to no
// place in any script text.
void Checker::AddBuiltin(const char* name, Intrinsic i)
{
    Symbol* s = Declare(FSystem, QString::fromLatin1(name), Symbol::Builtin, SrcPos());
    s->Intr = i;
}

// The value lives in a TypedValue of the constant's own type, and WriteOrd writes it into that
// value's storage. So True and False become 1 and 0 in a Boolean's storage, and MaxInt a whole
// number in an Integer's.
void Checker::AddConstInt(const QString& name, const Type* t, qint64 v)
{
    Symbol* s = Declare(FSystem, name, Symbol::Const, SrcPos(), true);
    s->T = t;
    s->Value = std::make_shared<TypedValue>(t);
    WriteOrd(t, s->Value->Data(), v);
}

// A String constant's storage holds a QString, so the text is assigned straight into the
// TypedValue's data.
void Checker::AddConstStr(const QString& name, const QString& v)
{
    Symbol* s = Declare(FSystem, name, Symbol::Const, SrcPos(), true);
    s->T = TS.TString;
    s->Value = std::make_shared<TypedValue>(TS.TString);
    *static_cast<QString*>(s->Value->Data()) = v;
}

// An alias binds a name to a Type that already exists, so Integer and LongInt, for example, share
// one Type object and no new type is made.
void Checker::AddAlias(const char* name, const Type* t)
{
    Symbol* s = Declare(FSystem, QString::fromLatin1(name), Symbol::TypeName, SrcPos(), true);
    s->T = t;
}

namespace {

// The System unit's headers, read once for the process: every compile declares them again.
std::shared_ptr<const AHeader> ParsedHeader(const QString& header)
{
    // The cache and its lock are function statics, shared by every thread that compiles. The lock
    // is held through the lex and parse too, so each header is parsed once while other callers
    // wait.
    static std::mutex lock;
    static QHash<QString, std::shared_ptr<const AHeader>> cache;
    std::lock_guard<std::mutex> guard(lock);
    // The first lookup of a header inserts an empty pointer, which the branch below fills in; the
    // reference stays valid because the lock is held until the return.
    std::shared_ptr<const AHeader>& h = cache[header];
    if (!h) {
        MessageList msgs;
        std::vector<Token> toks;
        Lexer lex(msgs, LexerOptions{false, {}, {}});
        // A header that does not lex or parse is a fault in the built-in text rather than in a
        // script, so it ends the process instead of adding a message.
        if (!lex.Run(header, toks))
            qFatal("System unit header: %s", qPrintable(header));
        Parser parser(toks, msgs);
        h = parser.ParseHeaderOnly();
        if (!h)
            qFatal("System unit header: %s", qPrintable(header));
    }
    return h;
}

}  // namespace

// The routine's name comes back through the pointer, which must not be null; the parse itself is
// the shared, const one from the cache.
std::shared_ptr<Signature> Checker::ParseSignature(const QString& header, QString* name)
{
    const std::shared_ptr<const AHeader> h = ParsedHeader(header);
    *name = h->Name;
    return SignatureOf(*h, false);
}

// Unlike headers, a type's text is lexed and parsed on every call. It is resolved under the given
// name, then declared by AddType.
const Type* Checker::AddSystemType(const QString& name, const QString& text)
{
    MessageList msgs;
    std::vector<Token> toks;
    Lexer lex(msgs, LexerOptions{false, {}, {}});
    if (!lex.Run(text, toks))
        qFatal("System unit type: %s", qPrintable(text));
    Parser parser(toks, msgs);
    ATypeP a = parser.ParseTypeOnly();
    if (!a)
        qFatal("System unit type: %s", qPrintable(text));
    const Type* t = ResolveType(*a, name);
    AddType(name, t);
    return t;
}

// Builds the routine exactly as AddNative does, but never names it in the System scope. It reaches
// the program's routine list only, and the caller holds it through the returned pointer.
RoutineInfo* Checker::AddNativeMember(const QString& header, NativeFn fn)
{
    QString name;
    std::shared_ptr<Signature> sig = ParseSignature(header, &name);
    auto r = std::make_unique<RoutineInfo>(RoutineInfo::Engine);
    r->Name = name;
    r->Sig = std::move(sig);
    r->Native = fn;
    r->Layout = LayoutFor(*r->Sig);
    r->Layout.Seal();
    RoutineInfo* p = r.get();
    // The program now owns the routine; the returned pointer stays valid while the list holds it,
    // since the vector stores pointers and not the routines themselves.
    FProg.Routines.push_back(std::move(r));
    return p;
}

RoutineInfo* Checker::AddNative(const QString& header, NativeFn fn)
{
    QString name;
    std::shared_ptr<Signature> sig = ParseSignature(header, &name);
    auto r = std::make_unique<RoutineInfo>(RoutineInfo::Engine);
    r->Name = name;
    r->Sig = std::move(sig);
    r->Native = fn;
    r->Layout = LayoutFor(*r->Sig);
    r->Layout.Seal();
    RoutineInfo* p = r.get();
    FProg.Routines.push_back(std::move(r));
    // This is the one step beyond AddNativeMember: scripts can call the routine by its name.
    AddRoutineName(FSystem, p);
    return p;
}

void Checker::DeclareSystem()
{
    // The current scope is switched to System for the whole body and set back at the end. Code
    // that declares through FScope rather than FSystem, such as the Declare groups below, then
    // adds to System.
    Scope* saved = FScope;
    FScope = &FSystem;
    AddAlias("Boolean", TS.TBoolean);
    AddAlias("ByteBool", TS.TBoolean);
    AddAlias("WordBool", TS.TBoolean);
    AddAlias("LongBool", TS.TBoolean);
    AddAlias("Byte", TS.TByte);
    AddAlias("ShortInt", TS.TShortInt);
    AddAlias("Word", TS.TWord);
    AddAlias("SmallInt", TS.TSmallInt);
    AddAlias("Cardinal", TS.TCardinal);
    AddAlias("LongWord", TS.TCardinal);
    AddAlias("DWORD", TS.TCardinal);
    AddAlias("HWND", TS.TCardinal);
    AddAlias("THandle", TS.TCardinal);
    AddAlias("Integer", TS.TInteger);
    AddAlias("LongInt", TS.TInteger);
    AddAlias("Int64", TS.TInt64);
    AddAlias("LargeInt", TS.TInt64);
    AddAlias("NativeInt", TS.TInt64);
    AddAlias("UInt64", TS.TUInt64);
    AddAlias("Char", TS.TChar);
    AddAlias("WideChar", TS.TChar);
    AddAlias("AnsiChar", TS.TAnsiChar);
    AddAlias("Single", TS.TSingle);
    AddAlias("Double", TS.TDouble);
    AddAlias("Real", TS.TDouble);
    AddAlias("Extended", TS.TExtended);
    AddAlias("Currency", TS.TCurrency);
    AddAlias("TDateTime", TS.TDateTime);
    // TDate and TTime copy the whole TDateTime type and are then renamed, so each is a Type object
    // of its own with TDateTime's contents, unlike the shared aliases above.
    for (const char* n : {"TDate", "TTime"}) {
        Type* t = TS.New(TypeKind::Float, QString::fromLatin1(n));
        *t = *TS.TDateTime;
        t->Name = QString::fromLatin1(n);
        AddAlias(n, t);
    }
    AddAlias("String", TS.TString);
    AddAlias("UnicodeString", TS.TString);
    AddAlias("AnsiString", TS.TAnsiString);
    AddAlias("WideString", TS.TWideString);
    AddAlias("Variant", TS.TVariant);
    AddAlias("OleVariant", TS.TVariant);
    AddAlias("Pointer", TS.TPointer);

    AddConstInt(QStringLiteral("True"), TS.TBoolean, 1);
    AddConstInt(QStringLiteral("False"), TS.TBoolean, 0);
    AddConstInt(QStringLiteral("MaxInt"), TS.TInteger, 2147483647);
    AddConstInt(QStringLiteral("MaxLongInt"), TS.TInteger, 2147483647);
    // sLineBreak is carriage return followed by line feed.
    AddConstStr(QStringLiteral("sLineBreak"), QStringLiteral("\r\n"));

    AddBuiltin("Length", Intrinsic::Length);
    AddBuiltin("High", Intrinsic::High);
    AddBuiltin("Low", Intrinsic::Low);
    AddBuiltin("Ord", Intrinsic::Ord);
    AddBuiltin("Chr", Intrinsic::Chr);
    AddBuiltin("Succ", Intrinsic::Succ);
    AddBuiltin("Pred", Intrinsic::Pred);
    AddBuiltin("Odd", Intrinsic::Odd);
    AddBuiltin("Abs", Intrinsic::Abs);
    AddBuiltin("Sqr", Intrinsic::Sqr);
    AddBuiltin("Round", Intrinsic::Round);
    AddBuiltin("Trunc", Intrinsic::Trunc);
    AddBuiltin("Assigned", Intrinsic::Assigned);
    AddBuiltin("Copy", Intrinsic::Copy);
    AddBuiltin("SizeOf", Intrinsic::SizeOf);
    AddBuiltin("Inc", Intrinsic::Inc);
    AddBuiltin("Dec", Intrinsic::Dec);
    AddBuiltin("SetLength", Intrinsic::SetLength);
    AddBuiltin("Delete", Intrinsic::Delete);
    AddBuiltin("Insert", Intrinsic::Insert);
    AddBuiltin("Include", Intrinsic::Include);
    AddBuiltin("Exclude", Intrinsic::Exclude);
    AddBuiltin("Exit", Intrinsic::Exit);
    AddBuiltin("Break", Intrinsic::Break);
    AddBuiltin("Continue", Intrinsic::Continue);
    AddBuiltin("Concat", Intrinsic::Concat);

    // The native groups run after every alias and constant, so any type name their headers use is
    // already declared in the System scope.
    DeclareObjectNatives(*this);
    DeclareStringNatives(*this);
    DeclareNumberNatives(*this);
    DeclareDateNatives(*this);
    FScope = saved;
}

}  // namespace vt::script
