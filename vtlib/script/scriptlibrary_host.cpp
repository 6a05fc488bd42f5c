// The function library's ties to the host, the helper component, paths and programs.
#include "vtlib/script/scriptlibrary_p.h"

#include "vtlib/core/base/vtexception.h"
#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgeneltypes.h"

#include "platform/db/dbrtti.h"
#include "platform/db/connection.h"
#include "platform/db/ibx.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classregistry.h"
#include "platform/rtti/rtticlass.h"
#include "platform/win/drives.h"
#include "platform/win/shellrunner.h"

#include <QRegularExpression>

namespace vt::scriptlib {

// The procedure keeps the host's address, not a copy of the host, so it works only while that host
// still exists.
THostProcMaker HostCall(std::function<void(TVtPascalScript& AHost, TPSCallContext& c)> AFunc)
{
    return [AFunc](TVtPascalScript& AHost) {
        TVtPascalScript* host = &AHost;
        return script::TPSNativeProc([AFunc, host](TPSCallContext& c) { AFunc(*host, c); });
    };
}

// A nil object gives an empty link; a connection is tried before a TIBDatabase, and any other
// class raises EInvalidCast.
TDBLink DBLinkArg(const TScriptRef& AObject)
{
    const rtti::TObjectRef ref = ArgumentObjectOf(AObject);
    if (ref.IsNil())
        return TDBLink();
    if (db::TADConnection* connection = ref.As<db::TADConnection>())
        return TDBLink(connection);
    if (db::TIBDatabase* database = ref.As<db::TIBDatabase>())
        return TDBLink(database);
    throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

TVtGenelCmp& Genel(TVtPascalScript& AHost, const char* AOperation)
{
    TVtGenelCmp* genel = AHost.VtGenel();
    if (!genel)
        throw EVtException(QStringLiteral("TVtGenelCmp.%1 needs a general helper component").arg(QLatin1StringView(AOperation)));
    return *genel;
}

rtti::TValue CallGenelMethod(TVtPascalScript& AHost, const char* AOperation, QList<rtti::TValue> AArgs)
{
    const QString name = QString::fromLatin1(AOperation);
    // The method is chosen by name and parameter count alone; when several overloads share the
    // count, the last one listed wins. A missing class or method is reported before the helper
    // component is looked up, so that error comes first even when there is no helper.
    const rtti::TRttiClass* cls = rtti::FindRttiClass(QStringLiteral("TVtGenelCmp"));
    const rtti::TRttiMethod* method = nullptr;
    if (cls)
        for (const rtti::TRttiMethod* m : cls->FindMethods(name))
            if (m->Parameters().size() == AArgs.size())
                method = m;
    if (!method)
        throw EVtException(QStringLiteral("TVtGenelCmp.%1 is not available in this build").arg(name));
    return method->Invoke(rtti::TObjectRef::Of(&Genel(AHost, AOperation)), AArgs);
}

QString ScriptPath(const QString& APath)
{
    return win::MapWindowsPath(APath);
}

QString ScriptPathOrEmpty(const QString& APath)
{
    // Blank or whitespace-only paths give an empty text without trying the map; any Exception from
    // mapping also turns into an empty text.
    if (APath.trimmed().isEmpty())
        return QString();
    try {
        return ScriptPath(APath);
    } catch (const Exception&) {
        return QString();
    }
}

void StringSaveToFileUTF8(const QString& AStr, const QString& AFileName)
{
    TStringList lines;
    lines.SetText(AStr);
    lines.SetWriteBOM(true);
    lines.SaveToFile(AFileName, TEncoding::UTF8);
}

bool ShellTarget(const QString& AFileName, QString& ATarget)
{
    // Matches a drive letter and colon at the end or before a slash or backslash, or a leading
    // double backslash: "C:\data" and "\\server\share" are mapped, while "notepad.exe" or "C:data"
    // pass as written.
    static const QRegularExpression drivePath(QStringLiteral("^([A-Za-z]:($|[\\\\/])|\\\\\\\\)"));
    ATarget = drivePath.match(AFileName).hasMatch() ? ScriptPathOrEmpty(AFileName) : AFileName;
    // An empty name, or a mapped path that came back empty, yields false, so ShellRun starts
    // nothing.
    return !ATarget.isEmpty();
}

bool ShellRun(const QString& AVerb, const QString& AFileName, const QString& AParams, int AShowCommand, bool AWait)
{
    QString target;
    if (!ShellTarget(AFileName, target))
        return false;
    // The show command only tells a window whether to come up; SW_HIDE is 0.
    const win::TShowCmd show = AShowCommand == 0 ? win::swHide : win::swShowNormal;
    return win::ShellRunner().ShellExecute(AVerb, target, AParams, show, AWait);
}

}  // namespace vt::scriptlib
