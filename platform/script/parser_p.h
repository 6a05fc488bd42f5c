#pragma once
// What the parser's three source files share.

#include "platform/script/parser.h"

namespace vt::script {

constexpr int kMaxNesting = 200;     // statements, types and parenthesised expressions
constexpr int kMaxExprDepth = 1000;  // height of an expression tree

// Counts one level of nesting for as long as it lives.
struct DepthGuard {
    explicit DepthGuard(Parser& p) : P(p) { P.Enter(); }
    ~DepthGuard() { --P.FDepth; }
    Parser& P;
};

}  // namespace vt::script
