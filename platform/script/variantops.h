#pragma once
// Arithmetic, logic and comparison on Variants, as the run-time library's Variant rules do them:
// Null spreads through arithmetic, Unassigned counts as zero or empty text, text meets a number
// as a number, two texts join with "+".

#include "platform/script/token.h"

#include "platform/rtl/variant.h"

namespace vt::script {

Variant VarBinaryOp(Tok op, const Variant& a, const Variant& b);
Variant VarUnaryOp(Tok op, const Variant& a);
bool VarCompareOp(Tok op, const Variant& a, const Variant& b);

}  // namespace vt::script
