#pragma once
// The classes a script can use, as the compiler knows them: declared by the host (or by the
// engine's own System unit) by name under a parent, with methods given as declaration texts and
// properties given as a type text and an access. Scripts cannot declare classes of their own.

#include "platform/script/types.h"

#include <QString>

#include <memory>
#include <vector>

namespace vt::script {

class TPSPascalCompiler;
struct TPSExceptionClass;

// Property access: read-only, write-only, read and write.
enum TPSPropType { iptR, iptW, iptRW };

struct TPSMethodDecl {
    QString Name;
    QString DeclText;
    std::shared_ptr<Signature> Sig;
    bool IsConstructor = false;
    class TPSCompileTimeClass* Owner = nullptr;
    const struct RoutineInfo* Native = nullptr;  // a member the engine itself implements
};

struct TPSPropertyDecl {
    QString Name;
    const Type* T = nullptr;
    std::vector<const Type*> Index;  // the types of the index parameters of an indexed property
    TPSPropType Access = iptRW;
    class TPSCompileTimeClass* Owner = nullptr;
    const struct RoutineInfo* NativeRead = nullptr;   // members the engine itself implements
    const struct RoutineInfo* NativeWrite = nullptr;
};

class TPSCompileTimeClass {
public:
    TPSCompileTimeClass(TPSPascalCompiler* ACompiler, const QString& AName, TPSCompileTimeClass* AParent);

    QString Name;
    TPSCompileTimeClass* Parent = nullptr;
    Type* ClassT = nullptr;  // the type of a reference to an object of the class
    std::vector<std::unique_ptr<TPSMethodDecl>> Methods;
    std::vector<std::unique_ptr<TPSPropertyDecl>> Properties;
    TPSPropertyDecl* DefaultProperty = nullptr;
    // For exception classes: how objects of the class are made and recognised.
    const TPSExceptionClass* ExceptionClass = nullptr;
    // The class whose objects stand for classes (the host's TClass): a class's name written where
    // such an object is expected ("TCollection.Create(TCollectionItem)") gives the object the host
    // keeps for that class (Runner::ClassReferenceOf).
    bool StandsForClasses = false;

    // Adds a method from its declaration text ("function Add(const S: String): Integer;"); false
    // (and nothing added) when the text cannot be read or names an unknown type. Only while the
    // compiler declares.
    bool RegisterMethod(const QString& ADecl);
    // Adds a property from its type text: the type's name, then the type of each index
    // parameter ("TColumn Integer" is an indexed property of type TColumn). False (and nothing
    // added) for an unknown type.
    bool RegisterProperty(const QString& AName, const QString& AType, TPSPropType AAccess);
    // Makes the named property (of this class or a parent) the default one, so obj[i] reads it.
    bool SetDefaultPropery(const QString& AName);

    // The methods of that name in the nearest class that has any (overloads), empty when none.
    std::vector<const TPSMethodDecl*> FindMethods(const QString& AName) const;
    // The property of that name here or in a parent; null when none.
    const TPSPropertyDecl* FindProperty(const QString& AName) const;
    // The default property here or in a parent; null when none.
    const TPSPropertyDecl* FindDefaultProperty() const;
    // This class is AClass or descends from it.
    bool InheritsFrom(const TPSCompileTimeClass* AClass) const;
    // This class descends from a class of that name (or is one).
    bool InheritsFrom(const QString& AName) const;

private:
    TPSPascalCompiler* FCompiler;
};

}  // namespace vt::script
