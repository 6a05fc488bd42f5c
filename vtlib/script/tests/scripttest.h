#pragma once
// A script compiled the way the script host compiles one that may use every class: the global
// classes, the standard units, a Print routine collecting what it prints, and host variables
// holding the test's objects.

#include "platform/rtl/stringlist.h"
#include "platform/rtti/objectref.h"
#include "platform/script/script.h"

#include <QStringList>

#include <functional>
#include <tuple>

namespace vt::test {

class TTestScript {
public:
    TTestScript();

    // A host variable of the script type, holding the object when the script runs.
    void AddObject(const QString& AName, const QString& AType, const rtti::TObjectRef& AObject);
    // Compiles the text (the used-class list and debug flag as given) and runs its main block;
    // false with Errors set when either fails.
    bool Run(const QString& AText);

    script::TPSScript Script;
    TStringList UsedClasses;
    bool DebugMode = false;
    // What Print printed, one item a call.
    QStringList Out;
    QString Errors;
    // Extra declarations and bindings of a test.
    std::function<void(script::TPSPascalCompiler&)> Declare;
    std::function<void(script::TPSExec&)> Bind;

private:
    QList<std::tuple<QString, QString, rtti::TObjectRef>> FVars;
};

}  // namespace vt::test
