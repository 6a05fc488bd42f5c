#pragma once
// The computer family of TVtGenelCmp: facts about the computer and its system (word size,
// platform, install date, user, computer name, local address) and the queries of the Windows
// management service.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). The management service
// is a replaceable source (genel::SetWbemSource); this system has none, so the source in place by
// default reports failure and the answers built on it are the Windows program's failure answers
// (an empty install date). None of these needs a component: they are static.

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vt {

namespace genel {

// One instance the management service returns: its properties by name ("Caption", "Version",
// "InstallDate", ...).
using TWbemObject = QVariantMap;
// The instances of one query, in the service's order.
using TWbemResult = QList<TWbemObject>;
// Answers a query of the management service's query language ("SELECT * FROM CIM_OperatingSystem");
// nothing when the service cannot be reached or refuses the query.
using TWbemSource = std::function<std::optional<TWbemResult>(const QString& AQuery)>;

// Replaces the management service; an empty source brings back the system's, which answers no
// query.
void SetWbemSource(TWbemSource ASource);

// The computer's name as the network knows it: the host name, replaced by the registry value
// "ComputerName" of HKEY_LOCAL_MACHINE "SYSTEM\CurrentControlSet\Control\ComputerName\ComputerName"
// when that value exists.
QString GetMachine();

}  // namespace genel

class TVtGenelCmpBilgisayar {
public:
    // True when this program runs as a 32-bit program on a 64-bit system (the emulation the
    // Windows question asks about).
    static bool Is64BitOS();
    // True: every system this program runs on has the traits of the NT platform the Windows
    // question tells apart (one kernel for all users, Unicode names); the 9x platform does not
    // exist here.
    static bool IsOSNT();
    // The system's install date "yyyymmddHHMMSS": the InstallDate of the last operating-system
    // instance, cut before its first "."; empty when the management service does not answer.
    static QString GetWindowsInstallDate();
    // The user name of this process; empty when it has none.
    static QString GetWindowsCurrentUser();
    // genel::GetMachine.
    static QString GetMachine();
    // The last IPv4 address (dotted) that resolving the computer's host name gives; empty when the
    // name does not resolve.
    static QString GetLocalIP();
    // The instances of "SELECT * FROM aTable" from the management service; nothing on any failure.
    static std::optional<genel::TWbemResult> GetWIN32_WBEM(const QString& aTable);
    // GetWIN32_WBEM("CIM_OperatingSystem").
    static std::optional<genel::TWbemResult> GetWIN32_WBEM_Windows();

protected:
    TVtGenelCmpBilgisayar();
    ~TVtGenelCmpBilgisayar() = default;
    TVtGenelCmpBilgisayar(const TVtGenelCmpBilgisayar&) = delete;
    TVtGenelCmpBilgisayar& operator=(const TVtGenelCmpBilgisayar&) = delete;
};

}  // namespace vt
