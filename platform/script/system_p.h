#pragma once
// The System unit's parts, each declaring its routines to the checker.

#include <QList>

namespace vt {
class FormatArg;
}

namespace vt::script {

class Checker;
class TPSValueRef;

void DeclareStringNatives(Checker& c);
void DeclareNumberNatives(Checker& c);
void DeclareDateNatives(Checker& c);
void DeclareObjectNatives(Checker& c);

// A script's array of const as Format reads it (Format and the exceptions' CreateFmt).
QList<FormatArg> FormatArgs(const TPSValueRef& args);

}  // namespace vt::script
