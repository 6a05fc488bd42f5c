#pragma once
// The office suite's Calc as an automation server, reached over UNO the way its Windows
// automation bridge is: the class "com.sun.star.ServiceManager" gives the office's service
// manager as a late-bound object, through which documents are loaded and driven by name.
//
// The first such object starts an office of its own: soffice without a window, with a private
// profile in a temporary folder, accepting a named pipe only this process knows. So an office
// the user has open is never touched. Every object handed out keeps that office alive; when the
// last one goes, the office is ended and its folder removed.

#include <QString>

namespace vt::ole::uno {

// The class name the server is registered under.
inline constexpr char ServiceManagerClass[] = "com.sun.star.ServiceManager";

// Registers the server under ServiceManagerClass unless a factory is registered there already.
void RegisterUnoAutomation();
// The folder of the office program this server starts (where soffice.bin lives, with the type
// and service registries): the one set by SetOfficeProgramFolder, else that of soffice on the
// PATH, else /usr/lib/libreoffice/program; "" when none of them holds an office.
QString OfficeProgramFolder();
// Makes AFolder the office program folder ("" goes back to searching for it).
void SetOfficeProgramFolder(const QString& AFolder);
// The process id of the office this server started, 0 while none runs.
qint64 OfficeProcessId();

}  // namespace vt::ole::uno
