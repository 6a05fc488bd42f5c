#pragma once
// The tokens of the script language. Keywords are case-insensitive; identifiers keep the case
// they were written in, and every comparison of names folds case.

#include "platform/script/srcpos.h"

#include <QString>

namespace vt::script {

enum class Tok : quint8 {
    Eof,
    Ident,
    IntLit,
    RealLit,
    StrLit,
    // symbols
    Plus, Minus, Star, Slash, Eq, NotEq, Less, Greater, LessEq, GreaterEq, Assign, Dot, DotDot,
    Comma, Semicolon, Colon, LParen, RParen, LBracket, RBracket, Caret, At,
    // keywords
    KwAnd, KwArray, KwAs, KwBegin, KwCase, KwClass, KwConst, KwConstructor, KwDestructor, KwDiv,
    KwDo, KwDownto, KwElse, KwEnd, KwExcept, KwFile, KwFinally, KwFor, KwFunction, KwGoto, KwIf,
    KwIn, KwInherited, KwIs, KwLabel, KwMod, KwNil, KwNot, KwObject, KwOf, KwOr, KwPacked,
    KwProcedure, KwProgram, KwProperty, KwRaise, KwRecord, KwRepeat, KwSet, KwShl, KwShr, KwThen,
    KwTo, KwTry, KwType, KwUnit, KwUntil, KwUses, KwVar, KwWhile, KwWith, KwXor,
};

struct Token {
    SrcPos Pos;
    QString Text;       // identifier as written, string literal's value
    qint64 Int = 0;     // integer literal (unsigned 64-bit values keep their bits)
    double Real = 0;    // real literal
    Tok Kind = Tok::Eof;
    bool IntIsUnsigned = false;  // an integer literal above the signed 64-bit range
};

// The spelling of a token kind for messages ("identifier", "';'", "BEGIN").
QString TokName(Tok kind);

}  // namespace vt::script
