#pragma once
// The System unit's parts, each declaring its routines to the checker.

namespace vt::script {

class Checker;

void DeclareStringNatives(Checker& c);
void DeclareNumberNatives(Checker& c);
void DeclareDateNatives(Checker& c);
void DeclareObjectNatives(Checker& c);

}  // namespace vt::script
