/*
 * Adds the system's report functions at start-up: a named expression in the global environment and
 * two function classes in the library, each with its description, vendor and argument code,
 * guarded by a static flag so any later call does nothing.
 */
#include "vtlib/vtrapor/qrfunctions.h"

#include "vtlib/vtrapor/qrevenvironment.h"
#include "vtlib/vtrapor/qrevreplacefunction.h"
#include "vtlib/vtrapor/qrevyaziilefunction.h"
#include "vtlib/vtrapor/qrfunctionlibrary.h"

namespace vt {

void QRFunctionsStartup()
{
    // The flag is set before anything is registered, so a call made during registration also
    // returns at once.
    static bool done = false;
    if (done)
        return;
    done = true;
    QRGlobalEnvironment().AddFunction(QStringLiteral("LineBreak"), QStringLiteral("'\r\n'"));
    RegisterQRFunction<TQREvReplaceFunction>(QStringLiteral("STRINGREPLACE"),
                                             QStringLiteral("STRINGREPLACE(<INPUTVAL>, <OLDVAL>, <NEWVAL>)|StringReplace Function"),
                                             QStringLiteral("VELTROSA"), QStringLiteral("5ZVV"));
    RegisterQRFunction<TQREvYaziIleFunction>(
        QStringLiteral("YAZIILE"), QStringLiteral("YAZIILE(<INPUTVAL>, <PARASIMGE>, <KURUSSIMGE>, <DIL>)|SayiyiYaziyaCevir Function"),
        QStringLiteral("VELTROSA"), QStringLiteral("5ZVY"));
}

}  // namespace vt
