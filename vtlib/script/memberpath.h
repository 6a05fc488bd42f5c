#pragma once
// Member paths: a script names a member of an object by text at run time ("Font.Size",
// "Caption := 'a,b'", "Lines.Add('x')", "FindComponent('Edit1').Text"), and the class registry
// reads, writes or calls it.

#include "platform/rtl/variant.h"
#include "platform/rtti/objectref.h"
#include "platform/rtti/value.h"

#include <QList>
#include <QString>

namespace vt {

// What a path does with its last member.
enum TMemberPathKind { mpRead, mpCall, mpAssign };

// The arguments of a path's argument text: for an assignment the one value after ":=", for a
// call the texts between the parentheses split at every "," (quotes and nesting are not looked
// at); a trailing ";" is dropped. Each argument is read by ParseScriptArgument.
QList<Variant> ParseScriptArguments(const QString& AText, TMemberPathKind AKind);
// One argument: digits and "." without a sign as a 64-bit integer, else as a number in the
// system's format; TRUE and FALSE (any case) as Booleans; anything else as text, one pair of
// single and then of double quotes taken off.
Variant ParseScriptArgument(const QString& AText);
// Evaluates the path against the object: the value read, the result of the call, or empty for an
// assignment and for a last member that does not exist. Failures (a wrong argument count or type,
// an intermediate call that gives no object) are raised.
rtti::TValue EvaluateMemberPath(const rtti::TObjectRef& AObject, const QString& APath);
// A path's result as scripts receive it: integers as 64-bit integers, characters and text as
// text, floating-point numbers as numbers, anything else empty.
Variant MemberPathResult(const rtti::TValue& AValue);

}  // namespace vt
