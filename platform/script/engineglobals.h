#pragma once
// The engine-wide values every compiler and executor of the process shares. Scripts run on the
// main thread only; nothing here is locked.

#include "platform/script/callcontext.h"

#include <QString>

namespace vt::script {

class TPSRuntimeClass;

// The engine's binding of a script call to a host routine; for a class member it names the member
// and the host class whose member it binds.
struct TPSExternalProcRec {
    QString Name;
    const TPSRuntimeClass* SoruceClass = nullptr;
};

// Set: an exception a host procedure raises reaches the script as the same class with the
// script error prefix. Clear: it is dropped. Set again after every host procedure call.
extern bool ScriptErrorForwarding;
// The record of the latest property read or write (kept after the call).
extern const TPSExternalProcRec* CurrentExternalProc;
// The arguments of the property write in progress; null outside one.
extern const TPSArgumentList* CurrentArguments;

// "Script Hatası :", a line break, then the message: how host errors reach scripts.
QString ScriptErrorText(const QString& AMessage);

}  // namespace vt::script
